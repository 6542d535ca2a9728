// The mat program's numbered texts: every text its own screens and lists
// show under a number passes through `FNWH3`, and the display wrappers
// around it write it, draw it as a button or title, or build a pull-down
// list from it. The program never switches the learn mode on, so `FNWH3`
// gives every text back unchanged (mode 0) and the learn-mode stores are
// never written. Each caller keeps its text's default at its call site.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/text.h"

namespace vx::mesh {

// The text for number ianr (1 to 500); in mode 0 text and length unchanged.
void FNWH3(std::int32_t ianr, std::int32_t& ilmax, std::int32_t& ilaeng, Text<80>& text);
// Sets the number of the next text shown (the maximum length is not used).
void FnwhSetText(std::int32_t number, std::int32_t maxLength);
std::int32_t CurrentTextNumber();
// The learn mode for argument 1; -1 for any other argument.
std::int32_t FnwhMode(std::int32_t which);

void Fnwhx(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text);
void FnwhShow(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text);
void Fnwhy(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text, std::int32_t hotKey,
           std::int32_t pressed);
void FnwhyHit(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text,
              std::int32_t hotKey, std::int32_t& code, std::int32_t mode, std::int32_t selectedValue,
              std::int32_t& selected);
void FnwhyTitle(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text);
void FnwhyDigit(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text, float value,
                std::int32_t& code, std::int32_t& result);

// Prepares the current pull-down list from its entries: with irot 0 each
// entry gets "  i " after the old width (width + 4) and irot the digit's
// place x 100 + 1; with ms 0 the list is centred.
void FNWHPD(std::int32_t firstNumber, std::int32_t maxLength, std::int32_t count, std::int32_t row,
            std::int32_t& ms, std::int32_t& irot);

// One line of the print list. The mat list's line writer installs itself;
// until then a line goes nowhere and the call reports false.
using PrintLineWriter = std::function<void(std::int32_t length, std::string_view text)>;
void SetPrintLineWriter(PrintLineWriter writer);
bool FnwhPrintLine(std::int32_t unused, std::int32_t length, std::string_view text);

// End of an output run: the learn-mode store and slot file. The learn mode
// is off, so nothing is written.
void FnwhSaveStore();
void FnwhWriteSlots(std::int32_t nameLength, std::string_view name);

}  // namespace vx::mesh
