/*
 * Draws text, boxes and raised panels on the console surface in units of 80 columns and a variable
 * number of rows. SetTextGrid stores the geometry in maske(), and Lmxypi turns cells into pixels
 * for the drawing routines, so the grid must be set first. Text runs from Lmprin through Lmseti,
 * by way of Fnw in some modes, to outte68x, which converts the characters and writes them. Colours
 * are mostly given as slots, looked up in maske() and then in the palette. Blocks are moved by
 * getput and PutRectImage, which share one buffer.
 */
#include "screen/text_grid.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/tessera/tessera.h"
#include "runtime/numconv.h"
#include "runtime/text.h"
#include "screen/screen_image.h"
#include "screen/screen_records.h"
#include "screen/window_layer.h"

namespace vx {

namespace {

console::Surface& Screen() { return console::Current().surface(); }

constexpr std::int32_t kMaxText = 80;

// The move buffer of getput and PutRectImage: held from a take to the put.
struct MoveBuffer {
  std::vector<unsigned char> bytes;
  // True only between a successful take and the next put.
  bool held = false;
  std::int32_t status = 0;  // 1 when the last allocation failed
};
MoveBuffer& Moving() {
  static MoveBuffer b;
  return b;
}

// Empty until SetScrollBarDrawer is called, so it must be tested before use.
ScrollBarDrawer gScrollBar;

// Asserts in debug builds; with assertions disabled the clamp keeps the palette access inside its
// 16 entries, so 17 becomes 15.
std::int32_t CheckedIndex(std::int32_t index) {
  assert(index >= 0 && index <= 15 && "palette index out of range");
  return std::clamp(index, 0, 15);
}
std::int32_t CheckedSlot(std::int32_t slot) {
  assert(slot >= 1 && slot <= 19 && "colour slot out of range");
  return std::clamp(slot, 1, 19);
}
// A length of 0 becomes 1 and 81 becomes 80, which lets the fixed buffers below be indexed by
// length without further checks.
std::int32_t CheckedLength(std::int32_t length) {
  assert(length >= 1 && length <= kMaxText && "text length out of range");
  return std::clamp(length, 1, kMaxText);
}

// The first length bytes of a text in a blank-padded 80-byte buffer.
std::array<char, kMaxText> CellBuffer(std::string_view text, std::int32_t length) {
  std::array<char, kMaxText> b;
  b.fill(' ');
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), static_cast<std::size_t>(length)), b.begin());
  return b;
}

std::int32_t ResolutionClass() { return qwmeta().resolutionClass; }

// Rows of the grid; a grid without rows is taken as the 25 of every mask.
std::int32_t GridRows() {
  const std::int32_t n = maske()[kBottomRow];
  return n > 0 ? n : 25;
}
// Holds the last pixel offset and not the count: 799 for a grid 800 pixels wide. Callers add 1
// before dividing into cells.
std::int32_t GridW() { return maske()[kGridWidth]; }
std::int32_t GridH() { return maske()[kGridHeight]; }

// The number is recorded along with the switch because Lmseti picks its glyph offset by it;
// calling menufont alone would leave the two out of step.
void SelectFont(std::int32_t number) {
  textGrid().fontNumber = number;
  menufont(number);
}

// The console's action for a put mode; -1 for a mode that has none.
int PutAction(std::int32_t mode) {
  switch (mode) {
    case 0: return console::kPutCopy;
    case 1: return console::kPutAnd;
    case 2: return console::kPutOr;
    case 3: return console::kPutXor;
    default: return -1;
  }
}

// Saturates instead of wrapping, so 40000 becomes 32767 and a far-off coordinate does not reappear
// with the opposite sign.
std::int16_t Short(std::int32_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, INT16_MIN, INT16_MAX));
}

}  // namespace

TextGrid& textGrid() {
  static TextGrid g;
  return g;
}

// W and H are last pixel offsets: 799, 599 and 25 rows give cells of 10 by 24 pixels. Without rows
// the values are still stored, but the surface keeps its former grid, which avoids a division by
// zero. The font number is only recorded here; no font is selected.
void SetTextGrid(std::int32_t x0, std::int32_t y0, std::int32_t W, std::int32_t H, std::int32_t rows,
                 std::int32_t modelWidth, std::int32_t modelHeight) {
  Maske& m = maske();
  m[kGridLeft] = x0;
  m[kGridTop] = y0;
  m[kGridWidth] = W;
  m[kGridHeight] = H;
  m[kBottomRow] = rows;
  TextGrid& g = textGrid();
  g.modelWidth = modelWidth;
  g.modelHeight = modelHeight;
  g.fontNumber = 2;
  if (rows > 0 && W >= 0 && H >= 0)
    Screen().setGrid(x0, y0, (W + 1) / 80.0, (H + 1) / static_cast<double>(rows), rows);
}

// A slot's content comes from the configuration, which the mask-system
// start checks; one that still holds no palette index is cut to 0-15.
std::int32_t SlotColour(std::int32_t slot) { return std::clamp(maske()[CheckedSlot(slot)], 0, 15); }

// Columns and rows count from 1 and the returned edges are inclusive. In an 800 by 600 grid with
// 25 rows at the origin, column 3 over 5 columns gives x 20 to 69, and row 2 gives y 24 to 47.
void Lmxypi(std::int32_t column, std::int32_t columns, std::int32_t& x1, std::int32_t& x2, std::int32_t row,
            std::int32_t& y1, std::int32_t& y2) {
  const Maske& m = maske();
  const std::int32_t w1 = GridW() + 1, h1 = GridH() + 1, n = GridRows();
  const float fx1 = static_cast<float>(column - 1) * static_cast<float>(w1) / 80.0f;
  // The extent is an integer division while the start keeps its fraction. With 480 pixels and 25
  // rows, row 5 therefore covers 76 to 94 and row 6 begins at 96; code that needs seamless blocks
  // works from the start of the following cell, as Lmscro does.
  const float fx2 = static_cast<float>(w1 * columns / 80) + fx1 - 1.0f;
  const float fy1 = static_cast<float>(row - 1) * static_cast<float>(h1) / static_cast<float>(n);
  const float fy2 = static_cast<float>(h1 / n) + fy1 - 1.0f;
  x1 = TruncToInt(static_cast<float>(m[kGridLeft]) + fx1);
  x2 = TruncToInt(static_cast<float>(m[kGridLeft]) + fx2);
  y1 = TruncToInt(static_cast<float>(m[kGridTop]) + fy1);
  y2 = TruncToInt(static_cast<float>(m[kGridTop]) + fy2);
}

std::int32_t dostoqw(std::int32_t x) {
  return RoundHalfAway(static_cast<float>(x) * (static_cast<float>(textGrid().modelWidth) / 640.0f));
}
// The vertical counterpart uses a base of 350 lines, so the two directions can have different
// factors.
std::int32_t DosToQwY(std::int32_t y) {
  return RoundHalfAway(static_cast<float>(y) * (static_cast<float>(textGrid().modelHeight) / 350.0f));
}

// Palette entries hold red in the high bits, then green, then blue. The second parameter has no
// effect.
void tcolor(std::int32_t index, std::int32_t) {
  const std::uint32_t rgb = console::kPalette[CheckedIndex(index)];
  Screen().setColourRgb(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                        static_cast<int>(rgb & 0xFF));
}

// Leaves the fill colour as the current drawing colour, so text written afterwards needs its own
// tcolor call.
void eboxf(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int32_t index) {
  tcolor(index);
  console::Surface& s = Screen();
  s.setFillSolid();
  s.fillRect(x1, y1, x2, y2);
}

// Mode 1 draws a single line between the two points; every other mode draws the outline of the
// rectangle they span.
void Lmline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t slot,
            std::int32_t mode) {
  tcolor(SlotColour(slot));
  console::Surface& s = Screen();
  s.moveTo(x1, y1);
  if (mode == 1) {
    s.lineTo(x2, y2);
    return;
  }
  s.lineTo(x2, y1);
  s.lineTo(x2, y2);
  s.lineTo(x1, y2);
  s.lineTo(x1, y1);
}

// Measures from near the middle of a cell, not from its corner. With cells of 10 by 24 pixels h is
// 5 and v is 12 - 1 = 11, so column 3 with dx1 = -5 lands on x = 20. Mode 0 or below fills the
// area; a positive mode is passed on to Lmline.
void Lmumra(std::int32_t row1, std::int32_t column1, std::int32_t row2, std::int32_t column2, std::int32_t dx1,
            std::int32_t dy1, std::int32_t dx2, std::int32_t dy2, std::int32_t slot, std::int32_t mode) {
  const std::int32_t h = ((GridW() + 1) / 80) / 2;
  const std::int32_t v = ((GridH() + 1) / GridRows()) / 2 - 1;
  std::int32_t x1, x2, y1, y2, unused1, unused2;
  Lmxypi(column1, 1, x1, unused1, row1, y1, unused2);
  Lmxypi(column2, 1, x2, unused1, row2, y2, unused2);
  x1 += dx1 + h;
  x2 += dx2 + h;
  y1 += dy1 + v;
  y2 += dy2 + v;
  if (mode <= 0) eboxf(Short(x1), Short(y1), Short(x2), Short(y2), SlotColour(slot));
  else Lmline(x1, y1, x2, y2, slot, mode);
}

void Lmfill(std::int32_t row, std::int32_t column, std::int32_t rows, std::int32_t columns, std::int32_t slot) {
  std::int32_t x1, x2, y1, y2, top, bottom;
  Lmxypi(column, columns, x1, x2, row, y1, bottom);
  // The bottom edge comes from the last row itself, not from rows times a cell height, so
  // fractions of a pixel do not add up.
  Lmxypi(column, columns, x1, x2, row + rows - 1, top, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, GridW());
  y2 = std::min(y2, GridH());
  eboxf(Short(x1), Short(y1), Short(x2), Short(y2), SlotColour(slot));
}

// Raised look: two lines in slot 9 at the bottom and right, one in slot 10 at the top and left. A
// nonzero noFill redraws just the edges and leaves the content standing.
void Lmphel(std::int32_t row, std::int32_t column, std::int32_t rows, std::int32_t columns, std::int32_t noFill) {
  if (noFill == 0) Lmfill(row, column, rows, columns, 18);
  std::int32_t L, R, T, B, unused;
  Lmxypi(column, columns, L, R, row, T, unused);
  Lmxypi(column, columns, L, R, row + rows - 1, unused, B);
  Lmline(L, B, R - 1, B, 9, 1);
  Lmline(L + 1, B - 1, R - 1, B - 1, 9, 1);
  Lmline(R, T, R, B, 9, 1);
  Lmline(R - 1, T, R - 1, B, 9, 1);
  Lmline(L, T, R - 1, T, 10, 1);
  Lmline(L, T, L, B - 1, 10, 1);
  // This frame lies one pixel outside the cells and so takes a pixel from each neighbouring cell.
  Lmline(L - 1, T - 1, R + 1, B + 1, 2, 0);
}

void SetScrollBarDrawer(ScrollBarDrawer d) { gScrollBar = std::move(d); }

// Draws three outlines, each one pixel inside the one before, with offsets that depend on the
// resolution class. The scroll bar goes in the column left of column2, and scroll is handed on by
// reference, so the drawer may change it.
void Lmtumr(std::int32_t row1, std::int32_t row2, std::int32_t column1, std::int32_t column2, std::int32_t noScroll,
            std::int32_t& scroll) {
  std::array<std::int16_t, 4> o{};
  tessera::TAB_N1(o, ResolutionClass());
  const std::int32_t a = o[0], b = o[1], c = o[2], d = o[3];
  Lmumra(row1, column1, row2, column2, a, b, c, d, 11, 4);
  Lmumra(row1, column1, row2, column2, a + 1, b + 1, c - 1, d - 1, 9, 4);
  Lmumra(row1, column1, row2, column2, a + 2, b + 2, c - 2, d - 2, 11, 4);
  if (noScroll == 0 && gScrollBar) gScrollBar(0, scroll, column2 - 1, row1, row2);
}

// The sign of row picks the style: positive for a raised panel, otherwise plain text in slots 1
// and 2. Two columns are added to the length so that one stays free on either side of the text.
void Lmtueb(std::int32_t row, std::int32_t column, std::int32_t length, std::string_view text) {
  length = CheckedLength(length);
  const std::int32_t r = std::abs(row);
  if (row > 0) {
    Lmphel(r, column, 1, length + 2, 0);
    Lmprin(17, 18, column + 1, r, length, text, 1);
    // The background box of the text reaches down to the panel's inner bottom line and paints over
    // it, so the edges are drawn once more without the fill.
    Lmphel(r, column, 1, length + 2, 1);
  } else {
    Lmprin(1, 2, column + 1, r, length, text, 1);
  }
  // Shift -1 in mode 3 means one row up and half a row back down: with 24-pixel rows the heading
  // rises by 12 pixels. The copy leaves the old lower part on the screen, which the strip then
  // covers.
  Lmscro(3, r, column, 1, length + 2, -1, 0);
  // The strip under the lifted heading, by resolution class.
  static constexpr std::int32_t kStrip[5][4] = {
      {-4, 7, 3, 1}, {-4, 11, 4, 1}, {-5, 13, 5, 1}, {-6, 16, 6, 1}, {-8, 21, 8, 1}};
  const std::int32_t k = ResolutionClass();
  // A class outside the table gets the heading without a strip.
  if (k < 0 || k > 4) return;
  Lmumra(r, column, r, column + length + 1, kStrip[k][0], kStrip[k][1], kStrip[k][2], kStrip[k][3], 2, 0);
}

// One negative colour makes both count as palette indexes, so -7 and 0 mean colours 7 and 0;
// otherwise both are slots. Modes 0 and 2 write in font 1 through Fnw, 1 and 3 in the current
// font, 4 in font 3; other modes draw nothing.
void Lmprin(std::int32_t foreground, std::int32_t background, std::int32_t column, std::int32_t row,
            std::int32_t length, std::string_view text, std::int32_t mode) {
  length = CheckedLength(length);
  std::int32_t fg, bg;
  if (foreground < 0 || background < 0) {
    fg = CheckedIndex(std::abs(foreground));
    bg = CheckedIndex(std::abs(background));
  } else {
    fg = SlotColour(foreground);
    bg = SlotColour(background);
  }
  Maske& m = maske();
  if (mode == 0 || mode == 2) {
    // Fnw takes its colours from slots 1 and 2, so they are lent to it for the call. They must be
    // restored, because frames and other text use the same slots.
    const std::int32_t slot1 = m[1], slot2 = m[2];
    m[1] = fg;
    m[2] = bg;
    Fnw(column, row, length, text);
    m[1] = slot1;
    m[2] = slot2;
  } else if (mode == 1 || mode == 3 || mode == 4) {
    const auto buffer = CellBuffer(text, length);
    if (mode == 4) SelectFont(3);
    Lmseti(row, column, std::string_view(buffer.data(), buffer.size()), length, fg, bg);
    if (mode == 4) SelectFont(2);
  }
}

// The negated row makes Lmseti fill the whole cell height. Font 2 is selected afterwards whatever
// was active before.
void Fnw(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text) {
  length = CheckedLength(length);
  const auto buffer = CellBuffer(text, length);
  SelectFont(1);
  Lmseti(-row, column, std::string_view(buffer.data(), buffer.size()), length, SlotColour(1), SlotColour(2));
  SelectFont(2);
}

// Colours are palette indexes here, not slots. The sign of row only selects the height of the
// background; row 25 is left alone with either sign, even in a grid with more rows.
void Lmseti(std::int32_t row, std::int32_t column, std::string_view text, std::int32_t length,
            std::int32_t foreground, std::int32_t background) {
  length = CheckedLength(length);
  if (row == 25 || row == -25) return;
  // Not while a list covers the field: kinds 3, 4 and above 5 always, kinds
  // 1, 2 and 5 when the list is open at the cell of the field being edited.
  const Mpull& p = mpull();
  const std::int32_t kind = p.workingKind;
  if (kind == 3 || kind == 4 || kind > 5) return;
  if ((kind == 1 || kind == 2 || kind == 5) && p.listColumn == mskcom().firstColumn && p.listRow == mskcom().row)
    return;
  std::int32_t x1, x2, y1, y2;
  Lmxypi(column, length, x1, x2, std::abs(row), y1, y2);
  // A positive row spares the first and last pixel line of the cell, which keeps lines drawn there
  // visible.
  if (row < 0) eboxf(Short(x1), Short(y1), Short(x2), Short(y2), background);
  else eboxf(Short(x1), Short(y1 + 1), Short(x2), Short(y2 - 1), background);
  tcolor(std::abs(foreground));
  // Offset of the glyphs in the cell, by font number and resolution class.
  static constexpr std::int32_t kOffset[3][5] = {{0, 2, 2, 3, 4}, {2, 2, 3, 4, 5}, {-2, 0, 0, 0, 0}};
  const std::int32_t f = textGrid().fontNumber, k = ResolutionClass();
  // For font 2 and class 2 the offset is 3, so the text starts at y1 + 4, before the further
  // adjustment in outte68x. An unlisted font or class gets 0.
  const std::int32_t offset = (f >= 1 && f <= 3 && k >= 0 && k <= 4) ? kOffset[f - 1][k] : 0;
  const std::int16_t x = Short(x1), y = Short(y1 + 1 + offset);
  // A yes/no field shows one letter: J for a text beginning with 1, N for anything else, including
  // an empty text. The background has already been cleared over the full length.
  if (p.yesNo != 0) {
    WriteCellTextAlt(y, x, !text.empty() && text[0] == '1' ? "J" : "N", 1);
    return;
  }
  WriteCellTextAlt(y, x, text, length);
}

// Writes only as many bytes as length, source and target all allow; the rest of the target stays
// as the caller left it.
void OemToAnsiText(std::string_view source, std::span<char> target, std::int32_t length) {
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(length, 0)), source.size(), target.size()});
  const Text<30>& font = qwmeta().font;
  // Tests the T in a font such as t'Terminal'h18w10b. Terminal fonts use the OEM character set, so
  // their bytes pass through unchanged.
  if (font[2] == 'T' || font[2] == 't') {
    std::copy_n(source.begin(), n, target.begin());
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(source[i]);
    if (b == 0) {
      target[i] = '\0';
      continue;
    }
    // Goes from code page 850 through Unicode to 1252: 0x84, a small a with umlaut, becomes 0xE4.
    // A line-drawing character has no counterpart there and becomes a question mark.
    const int c = UnicodeToCp1252(Cp850ToUnicode(b));
    target[i] = c < 0 ? '?' : static_cast<char>(c);
  }
}

// Takes y before x, unlike the surface calls. The buffers have one byte more than the longest
// text, so the terminator fits even at length 80.
void outte68x(std::int16_t y, std::int16_t x, std::string_view text, std::int32_t length, std::int32_t) {
  length = CheckedLength(length);
  std::array<char, kMaxText + 1> buffer;
  buffer.fill(' ');
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), static_cast<std::size_t>(length)), buffer.begin());
  buffer[static_cast<std::size_t>(length)] = '\0';
  std::array<char, kMaxText + 1> converted;
  converted.fill(' ');
  OemToAnsiText(std::string_view(buffer.data(), static_cast<std::size_t>(length)), converted, length);
  converted[static_cast<std::size_t>(length)] = '\0';
  static constexpr std::int16_t kAdjust[5] = {0, 0, -2, 4, 1};
  const std::int32_t k = ResolutionClass();
  // Completes the glyph position begun in Lmseti: with font 2 and class 2, y1 + 4 becomes y1 + 2.
  const std::int32_t yy = y + (k >= 0 && k <= 4 ? kAdjust[k] : 0);
  console::Surface& s = Screen();
  s.moveTo(x, yy);
  s.outText(std::string_view(converted.data(), static_cast<std::size_t>(length)));
}

void WriteCellText(std::int16_t y, std::int16_t x, std::string_view text, std::int32_t length, std::int32_t unused) {
  outte68x(y, x, text, length, unused);
}
void WriteCellTextAlt(std::int16_t y, std::int16_t x, std::string_view text, std::int32_t length,
                      std::int32_t unused) {
  outte68x(y, x, text, length, unused);
}

// From mode 2 up, copies a block of cells by the given shifts. Its size is the distance to the
// start of the cell after the block, so rounding follows the grid: with 480 pixels and 25 rows,
// three rows from row 3 run from 38 to 96, which is 58 pixels.
void Lmscro(std::int32_t mode, std::int32_t row, std::int32_t column, std::int32_t rows, std::int32_t columns,
            std::int32_t rowShift, std::int32_t columnShift) {
  const Maske& m = maske();
  if (mode < 2) {
    Lmline(m[kGridLeft], m[kGridTop], GridW(), 1, 2, 0);
    return;
  }
  std::int32_t x1a, y1a, x1b, y1b, x1c, y1c, unused1, unused2;
  Lmxypi(column, 1, x1a, unused1, row, y1a, unused2);
  Lmxypi(column + columnShift, 1, x1b, unused1, row + rowShift, y1b, unused2);
  Lmxypi(column + columns, 1, x1c, unused1, row + rows, y1c, unused2);
  const std::int32_t width = std::abs(x1c - x1a), height = std::abs(y1c - y1a);
  // A purely vertical shift in mode 2 starts one pixel further in and is one line lower in height.
  // Mode 3 adds half a row to the target instead.
  if (columnShift != 0 || mode != 2) {
    if (mode == 3) y1b += ((GridH() + 1) / GridRows()) / 2;
    MoveRectImage(Short(x1a), Short(y1a), Short(x1b), Short(y1b), Short(width), Short(height), 0);
  } else {
    MoveRectImage(Short(x1a + 1), Short(y1a + 1), Short(x1b + 1), Short(y1b + 1), Short(width), Short(height - 1),
                  0);
  }
}

// Replaces whatever was held before, so each take needs its put before the next take. A failed
// take blocks the put through status.
void getput(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  MoveBuffer& b = Moving();
  b.held = TakeImage(b.bytes, x1, y1, x2, y2);
  b.status = b.held ? 0 : 1;
}

// A put uses up the image: a second call does nothing until getput has run again. An unknown mode
// draws nothing but still releases the buffer.
void PutRectImage(std::int16_t x, std::int16_t y, std::int32_t mode) {
  MoveBuffer& b = Moving();
  if (b.status != 0 || !b.held) return;
  const int action = PutAction(mode);
  if (action >= 0) Screen().putImage(x, y, b.bytes, action);
  b.held = false;
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<unsigned char>().swap(b.bytes);
}

// Source and target are both moved by one pixel, so the distance stays the same while the block
// gains the line above and the column to the left, where Lmphel puts its frame. For x = 20 and
// width 50 it takes columns 19 to 69. The whole image is taken before it is put, so the areas may
// overlap.
void MoveRectImage(std::int16_t x, std::int16_t y, std::int16_t tx, std::int16_t ty, std::int16_t width,
                   std::int16_t height, std::int32_t mode) {
  getput(Short(x - 1), Short(y - 1), Short(x + width - 1), Short(y + height - 1));
  PutRectImage(Short(tx - 1), Short(ty - 1), mode);
}

// Keeps the column and copies without the one-pixel move used above, so the given corner is the
// first pixel taken.
void MoveRectImageVertical(std::int16_t x, std::int16_t y, std::int16_t ty, std::int16_t width, std::int16_t height) {
  getput(x, y, Short(x + width), Short(y + height));
  PutRectImage(x, ty, 0);
}

}  // namespace vx
