/*
 * Sends a text through FNWH3 under a current number and hands it on to the routine that draws it
 * as plain text, button, title or yes/no question. FnwhSetText sets that number, which stays in
 * force until the next call, so it has to come before the text it belongs to. Through pads the
 * text into an 80-character buffer and returns the length the wrappers then draw with. FNWHPD
 * works on the shared pull-down record instead, numbering its entries and placing the list. Print
 * lines go to a writer installed at run time.
 */
#include "mesh/screen/text_service.h"

#include <algorithm>

#include "input/draw/page_end.h"
#include "mesh/screen/stamsk.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"

namespace vx::mesh {

namespace {

std::int32_t g_textNumber = 0;
std::int32_t g_learnMode = 0;  // never switched on by this program
PrintLineWriter g_printLine;

// The caller's text in an 80-character buffer blank-padded after length,
// through FNWH3 under the current number; the length FNWH3 gives back.
std::int32_t Through(std::int32_t length, std::string_view text, Text<80>& buffer) {
  length = std::clamp<std::int32_t>(length, 0, 80);
  // A text shorter than length is not an error: the buffer stays blank behind it and the full
  // length is still returned. Five characters with length 12 thus fill a 12-character field.
  buffer.assign(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(length))));
  std::int32_t maxLength = length;
  FNWH3(g_textNumber, maxLength, length, buffer);
  return length;
}

}  // namespace

void FNWH3(std::int32_t /*ianr*/, std::int32_t& /*ilmax*/, std::int32_t& /*ilaeng*/, Text<80>& /*text*/) {
  // Mode 0: the text and its length come back unchanged.
}

void FnwhSetText(std::int32_t number, std::int32_t /*maxLength*/) { g_textNumber = number; }
std::int32_t CurrentTextNumber() { return g_textNumber; }

std::int32_t FnwhMode(std::int32_t which) { return which == 1 ? g_learnMode : -1; }

void Fnwhx(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text) {
  Text<80> b;
  const std::int32_t n = Through(length, text, b);
  Fnw(column, row, n, b.view());
}

void FnwhShow(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text) {
  // Goes past Through, so neither the current number nor the limit of 80 characters applies here.
  Fnw(column, row, length, text);
}

void Fnwhy(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text, std::int32_t hotKey,
           std::int32_t pressed) {
  Text<80> b;
  const std::int32_t n = Through(length, text, b);
  // The buffer is cut to n so that its blank padding does not reach the button.
  input::Lmknop(column, row, n, b.view().substr(0, static_cast<std::size_t>(n)), hotKey, pressed);
}

void FnwhyHit(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text,
              std::int32_t hotKey, std::int32_t& code, std::int32_t mode, std::int32_t selectedValue,
              std::int32_t& selected) {
  Text<80> b;
  const std::int32_t n = Through(length, text, b);
  input::Lmtein(column, row, n, b.view().substr(0, static_cast<std::size_t>(n)), hotKey, code, mode, selectedValue,
         selected);
}

void FnwhyTitle(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text) {
  Text<80> b;
  const std::int32_t n = Through(length, text, b);
  StamskTitle(column, row, n, b.view().substr(0, static_cast<std::size_t>(n)));
}

void FnwhyDigit(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text, float value,
                std::int32_t& code, std::int32_t& result) {
  Text<80> b;
  const std::int32_t n = Through(length, text, b);
  StamskYesNo(column, row, n, b.view().substr(0, static_cast<std::size_t>(n)), value, code, result);
}

void FNWHPD(std::int32_t /*firstNumber*/, std::int32_t /*maxLength*/, std::int32_t count, std::int32_t row,
            std::int32_t& ms, std::int32_t& irot) {
  Mpull& p = mpull();
  count = std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(p.entryTexts.size()));
  if (irot == 0) {
    // Four characters are written from this place on, so 46 is the last start that fits an entry
    // of 50 (places 46 to 49).
    const std::int32_t old = std::clamp<std::int32_t>(p.width, 0, 46);
    for (std::int32_t i = 1; i <= count; ++i) {
      Text<50>& e = p.entryTexts[static_cast<std::size_t>(i - 1)];
      e[static_cast<std::size_t>(old)] = ' ';
      e[static_cast<std::size_t>(old + 1)] = ' ';
      // Just the last digit is written: entry 10 shows 0 and entry 11 shows 1 again.
      e[static_cast<std::size_t>(old + 2)] = static_cast<char>('0' + i % 10);
      e[static_cast<std::size_t>(old + 3)] = ' ';
    }
    p.width = old + 4;
    // With an old width of 10 the new width is 14 and irot becomes 1301, the digit standing at
    // place 13 counted from 1. Being non-zero now, irot keeps a further call from numbering the
    // entries twice.
    irot = p.width * 100 - 99;
  }
  // A width of 14 gives column 33 on the 80-column screen. The caller gets the column back and
  // keeps it if it passes ms in again.
  if (ms == 0) ms = (80 - p.width) / 2;
  p.listRow = row;
  p.count = count;
  p.listColumn = ms;
}

void SetPrintLineWriter(PrintLineWriter writer) { g_printLine = std::move(writer); }

bool FnwhPrintLine(std::int32_t /*unused*/, std::int32_t length, std::string_view text) {
  // Calling an empty std::function would throw, so a missing writer is reported as false.
  if (!g_printLine) return false;
  g_printLine(length, text);
  return true;
}

void FnwhSaveStore() {}
void FnwhWriteSlots(std::int32_t /*nameLength*/, std::string_view /*name*/) {}

}  // namespace vx::mesh
