/*
 * Draws the status line, buttons, sunken fields and window boxes, and decides how a page ends. The
 * drawing routines turn text cells into pixels with Bounds or Lmxypi, paint the face first, then
 * the text, and the edges last. Lmtein and Endc share the input state, cursor, target and pending
 * hot key held in maske(): Lmtein tests one button against them, and Endc turns them into a page
 * code or edits the key bar's field. Eas relies on the state and geometry that Inimsk has set.
 */
#include "input/draw/page_end.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "project/records.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx::input {

namespace {

constexpr std::int32_t kForwardColumn = 76;
// The arrow character is at index 2, so a button starting in column 71 has it in column 73, and
// the one starting in column 76 has it in column 78.
constexpr std::string_view kBack = " [\xae] ";
constexpr std::string_view kForward = " [\xaf] ";
// The position in this string, counted from 1, is the key number that Lmtein works out: 1 is the
// digit 1, 16 is Q and 30 is A. The dots hold places for numbers in between, so removing one would
// shift every letter after it.
constexpr std::string_view kHotKeys = "1234567890\xe1....QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";

KeyBarEditor gKeyBar;

struct Cells {
  std::int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
Cells Bounds(std::int32_t row, std::int32_t column, std::int32_t length) {
  Cells c;
  Lmxypi(column, length, c.x1, c.x2, row, c.y1, c.y2);
  return c;
}

// Clamps before narrowing, so a coordinate of 40000 becomes 32767 and not a negative number on the
// other side of the screen.
std::int16_t S16(std::int32_t v) { return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767)); }

void Box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t slot) {
  eboxf(S16(x1), S16(y1), S16(x2), S16(y2), SlotColour(slot));
}
void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t slot) {
  Lmline(x1, y1, x2, y2, slot, 1);
}
void Frame(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t slot) {
  // The last argument is what separates this from Line: 0 draws the outline of the rectangle, 1 a
  // single stroke between the two points.
  Lmline(x1, y1, x2, y2, slot, 0);
}

bool OneCharacterWithBlank(std::string_view text, std::int32_t length) {
  return length == 2 && text.size() >= 2 && text[1] == ' ';
}

// A button's or field's text: one character with the cell writer, longer
// texts with the pixel writer; a two-character text with a blank second
// character as one character `shift` pixels further right.
void ButtonText(std::string_view text, std::int32_t length, std::int32_t x, std::int32_t y, std::int32_t shift) {
  // A length beyond the text is cut to its size, so the writers are never asked for characters
  // that are not there.
  length = std::clamp<std::int32_t>(length, 0, static_cast<std::int32_t>(text.size()));
  if (length <= 0) return;
  if (OneCharacterWithBlank(text, length)) WriteCellText(S16(y), S16(x + shift), text, 1);
  else if (length == 1) WriteCellText(S16(y), S16(x), text, 1);
  else outte68x(S16(y), S16(x), text, length);
}

// The arrow of a raised button: d 0 upward, 1 downward.
void Arrow(std::int32_t x1, std::int32_t y1, std::int32_t d) {
  struct Stroke {
    int count, a, b, base, k;
  };
  static constexpr Stroke kStrokes[5] = {
      {3, 4, 11, 8, 3}, {3, 4, 11, 10, 3}, {3, 6, 13, 13, 3}, {3, 7, 16, 16, 3}, {4, 10, 21, 23, 5}};
  struct Last {
    int from, to, y, dy;
  };
  // The strokes that finish the arrow, up to two for each resolution class. An entry from 0 to -1
  // is an empty place, which the loop below passes over.
  static constexpr Last kLast[5][2] = {
      {{7, 8, 5, 3}, {0, -1, 0, 0}},     {{7, 9, 7, 3}, {0, -1, 0, 0}},     {{9, 10, 10, 3}, {0, -1, 0, 0}},
      {{10, 13, 13, 3}, {11, 12, 12, 5}}, {{14, 17, 19, 3}, {15, 16, 18, 5}},
  };
  const int c = std::clamp<int>(qwmeta().resolutionClass, 0, 4);
  const Stroke& s = kStrokes[c];
  for (int i = 0; i < s.count; ++i)
    Line(x1 + s.a + i, y1 + s.base - i + d * (2 * i - s.k), x1 + s.b - i, y1 + s.base - i + d * (2 * i - s.k), 7);
  for (const Last& l : kLast[c])
    if (l.to >= l.from) Line(x1 + l.from, y1 + l.y + l.dy * d, x1 + l.to, y1 + l.y + l.dy * d, 7);
}

}  // namespace

void Lmknoa(std::int32_t row, std::int32_t column, std::string_view text, std::int32_t length) {
  const Cells b = Bounds(row, std::abs(column), length);
  // The flat face leaves out two pixels at the top and three at the bottom, and reaches two
  // further right.
  if (column < 0) Box(b.x1, b.y1 + 2, b.x2 + 2, b.y2 - 3, 8);
  else Box(b.x1, b.y1, b.x2, b.y2, 8);
  tcolor(SlotColour(7));
  // Read as unsigned, because 254 would be negative where char is signed and the comparison below
  // would fail.
  const auto first = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
  if (length == 2 && first == 24) Arrow(b.x1, b.y1, 0);
  else if (length == 2 && first == 25) Arrow(b.x1, b.y1, 1);
  else if (!(length == 2 && first == 254)) ButtonText(text, length, b.x1, b.y1 + 3, 4);
  if (column < 0) return;
  Frame(b.x1, b.y1, b.x2, b.y2, 11);
  Line(b.x1 + 1, b.y2 - 2, b.x1 + 1, b.y1 + 1, 10);
  Line(b.x1 + 2, b.y1 + 1, b.x2 - 2, b.y1 + 1, 10);
  Line(b.x1 + 1, b.y2 - 1, b.x2 - 1, b.y2 - 1, 9);
  Line(b.x1 + 2, b.y2 - 2, b.x2 - 2, b.y2 - 2, 9);
  Line(b.x2 - 1, b.y2 - 2, b.x2 - 1, b.y1 + 1, 9);
  Line(b.x2 - 2, b.y2 - 3, b.x2 - 2, b.y1 + 2, 9);
}

void Lmknoe(std::int32_t row, std::int32_t column, std::string_view text, std::int32_t length) {
  const Cells b = Bounds(row, column, length);
  Box(b.x1, b.y1, b.x2, b.y2, 13);
  tcolor(SlotColour(12));
  // Pressed text sits three pixels further right and one lower than in Lmknoa, which makes the
  // button look pushed in.
  ButtonText(text, length, b.x1 + 3, b.y1 + 4, 2);
  Frame(b.x1, b.y1, b.x2, b.y2, 11);
  Frame(b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1, 9);
}

void Lmkns1(std::int32_t row, std::int32_t column, char character, std::int32_t length, std::int32_t pressed,
            std::int32_t shift) {
  const Cells b = Bounds(row, column, std::max<std::int32_t>(length, 1));
  tcolor(SlotColour(19));
  const std::string_view ch(&character, 1);
  // The offsets must match those of the whole text, or the coloured character would not cover the
  // one already drawn. With shift 4, pressed gives 4 / 2 + 3 = 5, which is the 3 + 2 of Lmknoe;
  // raised gives the 4 of Lmknoa.
  if (pressed != 0) outte68x(S16(b.y1 + 4), S16(b.x1 + shift / 2 + 3), ch, 1);
  else outte68x(S16(b.y1 + 3), S16(b.x1 + shift), ch, 1);
}

// Takes column before row, while the routines it calls take row before column. hotKey counts
// characters from 1; 0 or a value past the text leaves the button without a marked character.
void Lmknop(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text, std::int32_t hotKey,
            std::int32_t pressed) {
  if (pressed != 0) Lmknoe(row, column, text, length);
  else Lmknoa(row, column, text, length);
  if (hotKey > 0 && hotKey <= length && static_cast<std::size_t>(hotKey) <= text.size()) {
    const std::int32_t shift = OneCharacterWithBlank(text, length) ? 4 : 0;
    Lmkns1(row, column + hotKey - 1, text[static_cast<std::size_t>(hotKey - 1)], 1, pressed, shift);
  }
}

void Lmtief(std::int32_t row, std::int32_t column, std::int32_t length, std::string_view text) {
  const Cells b = Bounds(row, column, length);
  Box(b.x1, b.y1, b.x2, b.y2, 8);
  tcolor(SlotColour(7));
  ButtonText(text, length, b.x1, b.y1 + 3, 4);
  // Dark on top and left, light at the bottom and right: the reverse of Lmknoa, so the field looks
  // sunken.
  Line(b.x1 - 1, b.y2 - 1, b.x1 - 1, b.y1 + 1, 9);
  Line(b.x1, b.y1 + 1, b.x2 - 1, b.y1 + 1, 9);
  Line(b.x1, b.y2 - 1, b.x2 - 2, b.y2 - 1, 10);
  Line(b.x2 - 1, b.y2 - 1, b.x2 - 1, b.y1 + 2, 10);
}

void Lmfens(std::int32_t row, std::int32_t column, std::int32_t rows, std::int32_t columns) {
  const Maske& m = maske();
  std::int32_t x1, x2, y1, y2, unused;
  Lmxypi(column, columns, x1, x2, row, y1, unused);
  // The first call supplies the top edge from the first row, this one the bottom edge from the
  // last: a box of 3 rows at row 5 asks for row 7.
  Lmxypi(column, columns, x1, x2, row + rows - 1, unused, y2);
  const std::int32_t cw = (m[kGridWidth] + 1) / 80, ch = (m[kGridHeight] + 1) / 25;
  // The shadow, one cell wide on the right and nine pixels high below. It is painted first so that
  // the window's fill and edges cover the part they share.
  Box(x2, y1 + ch / 2, x2 + cw, y2 + 9, 9);
  Box(x1 + cw, y2, x2 + cw, y2 + 9, 9);
  Lmfill(row, column, rows, columns, 2);
  Frame(x1, y1, x2, y2, 10);
  Line(x2, y1, x2, y2, 9);
  Line(x1, y2, x2, y2, 9);
  // The inner frame, four pixels in, reverses the light and dark sides of the outer one, so the
  // border looks like a raised rim.
  Frame(x1 + 4, y1 + 4, x2 - 4, y2 - 4, 9);
  Line(x2 - 4, y1 + 4, x2 - 4, y2 - 4, 10);
  Line(x1 + 4, y2 - 4, x2 - 4, y2 - 4, 10);
}

// Mode 1 only draws the button, and only if selectedValue is 1. Otherwise a pending hot key of 2
// or more is compared first, and a click is tested only when none is pending. A matching hot key
// sets selected to 1, a click sets it to selectedValue. The code is kPageStay in every case.
void Lmtein(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text, std::int32_t hotKey,
            std::int32_t& code, std::int32_t mode, std::int32_t selectedValue, std::int32_t& selected) {
  code = kPageStay;
  selected = 0;
  Maske& m = maske();
  if (mode == 1) {
    if (selectedValue == 1) Lmknop(column, row, length, text, hotKey, 0);
    return;
  }
  const std::int32_t pending = m[kPendingHotKey];
  if (pending >= 2) {
    if (hotKey < 1 || static_cast<std::size_t>(hotKey) > text.size()) return;
    char c = text[static_cast<std::size_t>(hotKey - 1)];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Folds higher key numbers back onto the table: 16 stays 16, while 120 becomes 120 - 119 = 1.
    const std::int32_t k = pending - 119 * (pending / 120);
    if (k < 1 || k > static_cast<std::int32_t>(kHotKeys.size())) return;
    if (kHotKeys[static_cast<std::size_t>(k - 1)] != c) return;
    selected = 1;
    // Moves the target onto the cursor and marks the hot key as used. The -1 also blocks the click
    // test below, so a later button does not answer to the same input.
    m[kTargetRow] = m[kCursorRow];
    m[kTargetColumn] = m[kCursorColumn];
    m[kPendingHotKey] = -1;
    return;
  }
  if (m[kInputState] >= 2 && m[kTargetRow] == row && m[kTargetColumn] >= column &&
      m[kTargetColumn] <= column + length - 1 && pending != -1)
    selected = selectedValue;
}

void DrawStatusSeparators() {
  const Maske& m = maske();
  const std::int32_t left = m[kGridLeft], right = m[kGridLeft] + m[kGridWidth], top = m[kGridTop];
  // Both top lines: this system is no Windows NT 3.x.
  Line(left, top, right, top, 9);
  Line(left, top + 1, right, top + 1, 10);
  std::int32_t cellHeight = 0;
  CellHeightPixels(cellHeight);
  // The pixel line just above the bottom row. With top 84, height 599 and cells 24 high it is 659,
  // and row 25 begins at 84 + 24 * 24 = 660.
  const std::int32_t y = top + m[kGridHeight] - cellHeight;
  Line(left, y, right, y, 10);
}

void Lmclbf() {}

void Eas() {
  Maske& m = maske();
  const MaskGeometry& g = maskSystem().geometry;
  if (m[kMouseButtonState] != -2) {
    // Height of the upper 24 of 25 rows, 576 of 600 pixels, so clearing the page leaves the status
    // line standing.
    const std::int32_t h = static_cast<std::int32_t>(std::lround((m[kGridHeight] + 1) * 24.0 / 25.0));
    Box(m[kGridLeft], m[kGridTop], g.leftMargin + m[kGridWidth], g.topMargin + h - 1, 2);
  }
  if (m[kMouseButtonState] == -1) {
    // Set to 0 at once, so later calls clear the page without building the status line again.
    m[kMouseButtonState] = 0;
    const std::int32_t row = m[kBottomRow];
    Lmknoa(row, 1, "            ", 12);
    Lmtief(row, 14, 12, project::vdx_pos().matProgram ? " Plan Nr. : " : " Position : ");
    Lmtief(row, 27, 43, std::string(43, ' '));
    Lmknoa(row, 71, kBack, 5);
    Lmkns1(row, 73, kBack[2], 1, 0, 0);
    Lmknoa(row, kForwardColumn, kForward, 5);
    Lmkns1(row, 78, kForward[2], 1, 0, 0);
    Lmtime();
  }
  // Drawn on every call, since the clearing above has painted over the top lines.
  DrawStatusSeparators();
  if (m[kMouseButtonState] == -2) Lmtime();
}

Text<1>& keyBarField() {
  static Text<1> f;
  return f;
}

void SetKeyBarEditor(KeyBarEditor editor) { gKeyBar = std::move(editor); }

// Works in three stages. The first call moves page state 1 to 2 and sends the page to its fields.
// Then a move under way is settled: with bottom row 25 and the cursor in row 10, a target in row
// 12 gives kPageToFields, and a target in row 25 without a pending hot key gives kPageForward.
// Only a cursor already in the bottom row, or no move at all, leads to editing the key bar.
void Endc(std::int32_t& pageState, std::int32_t& code) {
  Maske& m = maske();
  if (pageState == 1) {
    pageState = 2;
    code = kPageToFields;
    m[kInputState] = 1;
    m[kCursorRow] = 0;
    return;
  }
  const std::int32_t bottom = m[kBottomRow];
  if (m[kInputState] > 1) {
    const bool cursorAbove = m[kCursorRow] < bottom;
    if ((m[kTargetRow] < bottom && cursorAbove) || (m[kPendingHotKey] > 1 && cursorAbove)) {
      code = kPageToFields;
      return;
    }
    m[kInputState] = 1;
    if (m[kCursorRow] != bottom) {
      code = kPageForward;
      return;
    }
  }
  // Shown pressed while the field is edited and raised again afterwards, so the button tells the
  // user that the page end is waiting for input.
  Lmknop(kForwardColumn, bottom, 5, kForward, 3, 1);
  if (gKeyBar) {
    code = gKeyBar(pageState, keyBarField());
  } else {
    Text<1>& field = keyBarField();
    // A copy, because the editor gets the field itself to write into while it still holds views of
    // the old text.
    const Text<1> shown = field;
    Alfein(kForwardColumn, bottom, 1, shown.view(), shown.view(), code, pageState, std::span<char>(field.data(), 1));
  }
  if (code == kPageDown) m[kInputState] = 1;
  Lmknop(kForwardColumn, bottom, 5, kForward, 3, 0);
  DrawStatusSeparators();
}

}  // namespace vx::input
