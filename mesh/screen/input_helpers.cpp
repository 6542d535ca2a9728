/*
 * Edits number fields with a range check, runs the choice in a pull-down list, tests mouse
 * positions and prepares texts and tables for the screens. Numei1 loops around the field editor;
 * on a value out of range it builds a message with RangeMessage, places it with RangeBoxColumn and
 * edits again. Rumapd fills the shared pull-down record, edits one field over it and hands
 * page-end keys and mouse presses to the page-end routine. It and mausin read the pointer position
 * from shared state words, which Rumapd sets back once a press is dealt with. The text and table
 * helpers work in place on the caller's memory.
 */
#include "mesh/screen/input_helpers.h"

#include <algorithm>
#include <cmath>

#include "input/draw/field_editors.h"
#include "input/draw/page_end.h"
#include "runtime/fformat.h"
#include "runtime/text.h"
#include "screen/screen_image.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::mesh {

namespace {

// Lmgpma serves both directions: a first argument of 0 reads the word into value, 1 writes it.
std::int32_t StateWord(std::int32_t code) {
  std::int32_t get = 0, value = 0;
  Lmgpma(get, code, value);
  return value;
}

void SetStateWord(std::int32_t code, std::int32_t value) {
  std::int32_t put = 1;
  Lmgpma(put, code, value);
}

// The field width of a format: the digits after its letter.
std::int32_t FieldWidth(std::string_view format) {
  std::int32_t w = 0;
  // The scan stops at the first character that is not a digit, so "F7.3" gives 7 and "I4" gives 4;
  // a format without digits gives 0.
  for (std::size_t i = 1; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) w = w * 10 + (format[i] - '0');
  return w;
}

bool IsInteger(std::string_view format) { return !format.empty() && (format[0] == 'I' || format[0] == 'i'); }

}  // namespace

// The lower bound is tested first, and a value that is not below it is reported against the
// maximum. With "I4", 1 to 50 and the value 60, the text ends in "MAX =   50 <   60".
std::string RangeMessage(std::string_view format, float minimum, float maximum, float value) {
  std::string msg = "unzul\x84ssiger Wert  ";
  const std::string f(format);
  const std::string layout = "(A6," + f + ",A3," + f + ")";
  const bool low = minimum > value;
  const float bound = low ? minimum : maximum;
  fmt::Written w;
  if (IsInteger(format)) {
    const auto nint = [](float x) { return static_cast<std::int32_t>(std::round(x)); };
    w = fmt::Write(layout, {low ? "MIN = " : "MAX = ", nint(bound), low ? " > " : " < ", nint(value)});
  } else {
    w = fmt::Write(layout, {low ? "MIN = " : "MAX = ", bound, low ? " > " : " < ", value});
  }
  msg += w.records.empty() ? std::string() : w.records[0];
  return Padded(msg, 75);
}

std::int32_t RangeBoxColumn(std::int32_t column, std::int32_t n, std::string_view format) {
  // The box goes left of the field when there is room: column 60, 25 characters and "F5.3" give 60
  // - 25 + 5 - 2 = 38. Otherwise it starts at the field's column, or at 75 - n when it would reach
  // column 75.
  if (column - n > 4) return column - n + FieldWidth(format) - 2;
  if (column + n >= 75) return 75 - n;
  return column;
}

void Numei1(std::int32_t column, std::int32_t row, std::int32_t& formatLength, std::string_view format, float value,
            float defaultValue, std::int32_t& code, std::int32_t mode, float& result, float minimum, float maximum) {
  const std::string given(format.substr(0, std::min<std::size_t>(format.size(), 7)));
  std::string edit = given;
  // The editor works on reals, so "I4" is edited as "F4.0". The caller's formatLength grows by the
  // two added characters, while messages keep using the format as given.
  if (IsInteger(edit)) {
    edit[0] = 'F';
    edit += ".0";
    formatLength += 2;
  }
  char unused[1] = {' '};
  for (;;) {
    input::Fne(column, row, static_cast<std::int32_t>(edit.size()), edit, value, 'N', defaultValue, "", code, mode,
               result, unused);
    // A non-zero step code ends the edit before the range test, so result is only known to be in
    // range when code is 0.
    if (code != 0) return;
    if (minimum <= result && result <= maximum) return;
    const std::string msg = RangeMessage(given, minimum, maximum, result);
    const std::int32_t n = static_cast<std::int32_t>(TrimmedLength(msg));
    const std::int32_t x = RangeBoxColumn(column, n, given);
    // Row 24 has its message above the field; all other rows have it below.
    const std::int32_t y = row == 24 ? row - 1 : row + 1;
    Lmpaco(0);
    Lmphel(y, x, 1, n + 2, 0);
    Lmprin(17, 18, x + 1, y, n, msg, 0);
    Lmphel(y, x, 1, n + 2, 1);
    Lmtama();
    Lmpaco(1);
    // The rejected value becomes the start value of the next edit, so it can be corrected instead
    // of typed anew; defaultValue stays the same.
    value = result;
  }
}

// The list is one number field whose values are the entry numbers 1 to count. choice is set to 1
// at the start and changes only when the field ends with a code outside 1 to 5, so the other exits
// leave it at 1.
void Rumapd(std::int32_t helpNumber, std::int32_t entryMark, std::int32_t& choice, std::int32_t& status) {
  choice = 1;
  float fieldValue = 1.0f;
  Mpull& p = mpull();
  for (;;) {
    const std::int32_t count = std::clamp<std::int32_t>(p.count, 0, 25);
    for (std::int32_t i = 1; i <= count; ++i) {
      p.entryWords[static_cast<std::size_t>(i - 1)] = entryMark;
      p.values[static_cast<std::size_t>(i - 1)] = static_cast<float>(i);
    }
    // A zero follows the last entry while there is room for it; a full list of 25 has none.
    if (count < 25) p.values[static_cast<std::size_t>(count)] = 0.0f;
    p.workingKind = -11;
    p.MessageNumber = -helpNumber;
    float result = fieldValue;
    char unused[1] = {' '};
    input::Fne(p.listColumn, p.listRow, 4, "F1.0", fieldValue, 'N', fieldValue, "", status, 2, result, unused);
    bool mouse = false;
    bool keyBar = false;
    switch (status) {
      case 1: keyBar = true; break;
      // Code 2 builds the list again and restarts the edit.
      case 2: continue;
      case 3:
      case 5: SetStateWord(kStateInput, 1); return;
      case 4: mouse = true; break;
      default: choice = static_cast<std::int32_t>(std::round(result)); return;
    }
    for (;;) {
      if (mouse) {
        const std::int32_t s = StateWord(kStateInput);
        const std::int32_t r = StateWord(kStateTargetRow);
        const std::int32_t c = StateWord(kStateTargetColumn);
        // A press inside the list returns to its field. The last row and column belong to it:
        // listRow 5 with 3 entries covers rows 5 to 7. Any other press goes on to the page end.
        if ((s == 2 || s == 3) && r >= p.listRow && r <= p.listRow + count - 1 && c >= p.listColumn &&
            c <= p.listColumn + p.width - 1) {
          SetStateWord(kStateInput, 1);
          break;  // edit the list again
        }
        keyBar = true;
      }
      if (keyBar) {
        std::int32_t pageState = 2, endCode = 0;
        input::Endc(pageState, endCode);
        // Codes 2 and 5 from the page end leave the inner loop only, so the list is edited again.
        if (endCode == 2 || endCode == 5) break;
        if (endCode == 3) {
          SetStateWord(kStateInput, 1);
          return;
        }
        // A mouse press at the page end goes back to the rectangle test, as it may have hit the
        // list.
        if (endCode == 4) {
          mouse = true;
          keyBar = false;
          continue;
        }
        return;
      }
    }
  }
}

// Only input state 2 with button word 1 counts. The rectangle includes its first cell: firstRow 5
// and rows 3 accept rows 5, 6 and 7.
std::int32_t mausin(std::int32_t firstRow, std::int32_t firstColumn, std::int32_t rows, std::int32_t columns) {
  if (StateWord(kStateInput) != 2 || StateWord(kStateMouseButton) != 1) return 0;
  const std::int32_t r = StateWord(kStateTargetRow);
  const std::int32_t c = StateWord(kStateTargetColumn);
  return (firstRow <= r && r <= firstRow + rows - 1 && firstColumn <= c && c <= firstColumn + columns - 1) ? 1 : 0;
}

void Rmstr(std::int32_t length, std::span<char> text, std::int32_t& changed) {
  changed = 0;
  // The length is cut to the span and a negative one counts as 0, so nothing outside the text is
  // touched.
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(length, 0)));
  for (std::size_t i = 0; i < n; ++i)
    if (text[i] >= 'a' && text[i] <= 'z') {
      text[i] = static_cast<char>(text[i] - 'a' + 'A');
      changed = 1;
    }
}

void Stalib(std::int32_t length, std::span<char> text, std::int32_t& changed) {
  changed = 0;
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(length, 0)));
  for (std::size_t i = 0; i < n; ++i)
    if (text[i] == '\0') {
      text[i] = ' ';
      changed = 1;
    }
}

void FillBlock(float value, std::int32_t rowDim, std::int32_t firstRow, std::int32_t lastRow, std::int32_t colDim,
               std::int32_t firstColumn, std::int32_t lastColumn, float* table) {
  // The block is cut to the table first; one that lies wholly outside gives an empty loop. Cells
  // are held column by column: with rowDim 10, row 2 of column 3 is at index 2 * 10 + 1 = 21.
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, rowDim);
  firstColumn = std::max(firstColumn, 1);
  lastColumn = std::min(lastColumn, colDim);
  for (std::int32_t c = firstColumn; c <= lastColumn; ++c)
    for (std::int32_t r = firstRow; r <= lastRow; ++r)
      table[static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(rowDim) + static_cast<std::size_t>(r - 1)] = value;
}

void ClearTable(std::int32_t rowDim, std::int32_t colDim, float* table) {
  FillBlock(0.0f, rowDim, 1, rowDim, colDim, 1, colDim, table);
}

}  // namespace vx::mesh
