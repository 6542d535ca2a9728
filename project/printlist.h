// The print list: the text file of an input report or result list that the
// list viewer shows and prints. Plain text lines and control records
// "\" + code, value and text length (four columns each) + the text; the
// print states the programs share live in `comdru`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace vx::project {

// The text of a control record, as the list viewer reads it.
std::string ControlRecord(std::int32_t code, std::int32_t value, std::string_view text);

// Zeilzn(12, 1) starts a print (and clears the print status below).
void Zeilzn(std::int32_t code, std::int32_t value, std::int32_t& result, std::int32_t textLength,
            std::string_view text);
void Fnwz7(std::int32_t length, std::string_view text);
void Wprint(std::string_view text);
// The print status: 0 while every line of the current print reached its
// list, else the code (IoCode) of the first line that could not be written.
// Each failed line is shown as it happens; a program that marks its result
// by the list reads this before it does. A line counts as one "write" of the
// list file for the file layer's test seam (runtime/file_faults.h).
std::int32_t PrintListStatus();
// Text line n of the loaded mask; the mask system installs the source.
void SetMaskTextSource(std::function<std::string(std::int32_t)> source);
void Txtsch(std::int32_t n);

using Description = std::array<Text<66>, 25>;

// The data-file name "datPPPP.KKK" (14 characters); status 1 and a message
// for a number outside 1 to 9999 or a kind outside 0 to 999.
void Posnsr(std::int32_t number, std::int32_t kind, Text<14>& name, std::int32_t& status);
// Reads a position's description from the project directory; a missing file
// reads as 25 blank lines and is not created.
void Dat0(std::int32_t channel, std::string_view name, Description& text, std::int32_t& status);
// The position's description block at the head of a report.
void Potxa(std::int32_t& status, std::int32_t passThrough, std::int32_t mode, std::int32_t titleLength,
           std::string_view title);

// Sets up the position-list state of the project directory: size and count.
void plannf();

}  // namespace vx::project
