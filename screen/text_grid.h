// The text grid over the program window: 80 columns by N rows of text cells
// laid over the pixel area, the 640 x 350 model scaled to the window, the
// 16-colour palette and the 19 colour slots of `maske`, filled boxes, lines,
// raised and triple frames, headings, texts written into cells or at a pixel
// position, and moves of a rectangle of the screen image.
//
// Everything runs on the logic thread and draws at once through the
// console's surface. Rows and columns count from 1, pixels from 0 with y
// growing downwards. A "slot" is a colour slot (1-19) whose palette index is
// looked up in `maske`; an "index" is a palette index (0-15) used directly.
// Out-of-range slots, indices and text lengths are a caller's fault: they
// trip a debug assertion and are otherwise clamped to the nearest valid value.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace vx {

// The words of the grid besides those kept in `maske` (origin, W, H, N and
// the colour slots): the window's pixel size that the 640 x 350 model scales
// to (the ini values x and y of the resolution class) and the font number
// (1, 2 or 3), which every routine here leaves at 2.
struct TextGrid {
  std::int32_t modelWidth = 640;
  std::int32_t modelHeight = 350;
  std::int32_t fontNumber = 2;
};
TextGrid& textGrid();

// Sets the grid words: origin (x0, y0), right and bottom pixel bounds W and
// H, N rows, and the model's pixel size; hands origin, cell size and rows to
// the console's cell model so that its cells are the rows and columns here.
void SetTextGrid(std::int32_t x0, std::int32_t y0, std::int32_t W, std::int32_t H, std::int32_t rows,
                 std::int32_t modelWidth, std::int32_t modelHeight);

// The palette index of a colour slot.
std::int32_t SlotColour(std::int32_t slot);

// Pixel rectangle of `columns` cells of one row starting at `column`.
void Lmxypi(std::int32_t column, std::int32_t columns, std::int32_t& x1, std::int32_t& x2, std::int32_t row,
            std::int32_t& y1, std::int32_t& y2);
// A point of the 640 x 350 model as a window pixel.
std::int32_t dostoqw(std::int32_t x);
std::int32_t DosToQwY(std::int32_t y);

// Filled rectangle, both corners included, in a palette index.
void eboxf(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int32_t index);
// Mode 1: a line; any other mode: the rectangle's outline. In a slot.
void Lmline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t slot,
            std::int32_t mode);
// A box through the centres of two cells, moved by pixel offsets: filled
// (mode <= 0) or drawn by Lmline (mode > 0).
void Lmumra(std::int32_t row1, std::int32_t column1, std::int32_t row2, std::int32_t column2, std::int32_t dx1,
            std::int32_t dy1, std::int32_t dx2, std::int32_t dy2, std::int32_t slot, std::int32_t mode);
// Fills a block of cells, cut to the window.
void Lmfill(std::int32_t row, std::int32_t column, std::int32_t rows, std::int32_t columns, std::int32_t slot);
// Raised frame around a block of cells, filled in slot 18 unless noFill.
void Lmphel(std::int32_t row, std::int32_t column, std::int32_t rows, std::int32_t columns, std::int32_t noFill);
// Triple frame over rows row1..row2 and columns column1..column2; unless
// noScroll, the scroll bar in column column2 - 1, whose value is returned.
void Lmtumr(std::int32_t row1, std::int32_t row2, std::int32_t column1, std::int32_t column2, std::int32_t noScroll,
            std::int32_t& scroll);
// Heading lifted by half a row over columns column .. column + length + 1,
// in a raised frame when the row is positive.
void Lmtueb(std::int32_t row, std::int32_t column, std::int32_t length, std::string_view text);
// A text into a row of cells. Both colours are slots, or both palette
// indices when either is negative. Modes 0 and 2 write through Fnw, modes
// 1, 3 and 4 through Lmseti (4 in font 3).
void Lmprin(std::int32_t foreground, std::int32_t background, std::int32_t column, std::int32_t row,
            std::int32_t length, std::string_view text, std::int32_t mode);
// A text into a row of cells in slots 1 on 2, font 1, full cell height.
void Fnw(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text);
// The cell-text writer: a text into a row of cells on a background box
// (full cell height for a negative row) in palette indices.
void Lmseti(std::int32_t row, std::int32_t column, std::string_view text, std::int32_t length,
            std::int32_t foreground, std::int32_t background);

// A text at a pixel position in the current colour and font.
void outte68x(std::int16_t y, std::int16_t x, std::string_view text, std::int32_t length, std::int32_t unused = 0);
void WriteCellText(std::int16_t y, std::int16_t x, std::string_view text, std::int32_t length,
                   std::int32_t unused = 0);
void WriteCellTextAlt(std::int16_t y, std::int16_t x, std::string_view text, std::int32_t length,
                      std::int32_t unused = 0);
// The first `length` bytes of source for the current font: unchanged for a
// font named with "T" (third character of the font string), else from code
// page 850 to Windows-1252 ("?" where it has no such character).
void OemToAnsiText(std::string_view source, std::span<char> target, std::int32_t length);
// Current drawing colour from a palette index.
void tcolor(std::int32_t index, std::int32_t unused = 0);

// Moves the image of a block of cells by a row and column shift (mode 3
// puts it half a row lower); mode < 2 outlines the top strip instead.
void Lmscro(std::int32_t mode, std::int32_t row, std::int32_t column, std::int32_t rows, std::int32_t columns,
            std::int32_t rowShift, std::int32_t columnShift);
// Takes the image of a pixel rectangle into the move buffer.
void getput(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// Puts the move buffer with its top-left at (x, y) (0 copy, 1 AND, 2 OR,
// 3 exclusive OR) and frees it; nothing without a buffer.
void PutRectImage(std::int16_t x, std::int16_t y, std::int32_t mode);
void MoveRectImage(std::int16_t x, std::int16_t y, std::int16_t tx, std::int16_t ty, std::int16_t width,
                   std::int16_t height, std::int32_t mode);
void MoveRectImageVertical(std::int16_t x, std::int16_t y, std::int16_t ty, std::int16_t width, std::int16_t height);

// The scroll bar of framed areas (mode, thumb row in/out, column, top row,
// bottom row). The table editor installs it; until then nothing is drawn
// and the thumb row stays as it is.
using ScrollBarDrawer = std::function<void(std::int32_t mode, std::int32_t& thumb, std::int32_t column,
                                           std::int32_t top, std::int32_t bottom)>;
void SetScrollBarDrawer(ScrollBarDrawer d);  // empty: draws nothing

}  // namespace vx
