// The mask system on the screen: its start (`Inimsk`, with the window
// geometry of the suite ini), the reader that draws a mask of a mask file
// (`rdmsk`), the activation of a pull-down definition (`rdpull`) and the
// take-over masks of a field (`Lmslun`).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "input/mask_file.h"
#include "runtime/text.h"

namespace vx::input {

// The window geometry from section [Graphic] of the suite ini (xpixels,
// ypixels, x, y; each 0 when missing), as `Inimsk` computed it.
struct MaskGeometry {
  std::int32_t windowWidth = 0, windowHeight = 0;
  std::int32_t cellWidth = 0, cellHeight = 0;
  std::int32_t leftMargin = 0, topMargin = 0;
  std::int32_t gridLeft = 0, gridTop = 0, gridWidth = 0, gridHeight = 0;
};
MaskGeometry GeometryFromIni(std::int32_t xpixels, std::int32_t ypixels, std::int32_t x, std::int32_t y);

// What `Inimsk` keeps besides the shared records: the geometry and the
// user's name.
struct MaskSystem {
  MaskGeometry geometry;
  Text<50> userName;
};
MaskSystem& maskSystem();

// The geometry values, one routine each, and the four grid words at once.
void pixels(std::int32_t& value);  // window width (xpixels)
void WindowHeightPixels(std::int32_t& value);
void CellWidthPixels(std::int32_t& value);
void CellHeightPixels(std::int32_t& value);
void LeftMarginPixels(std::int32_t& value);
void TopMarginPixels(std::int32_t& value);
void GridPixels(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height);

// Start of the mask system: reads "BCONF" (colour slots from line 19, the
// mouse flag from line 20, the start mouse position from line 32), sets the
// grid from the suite ini, the start values of `maske`, `mskcom` and
// `mpull`, installs the clock's face drawer and draws the status line. A
// missing or unreadable "BCONF" is reported naming the file and ends the
// program (ProgramEnd).
void Inimsk(std::int32_t mode, std::int32_t unused1 = 0, std::int32_t unused2 = 0, std::int32_t unused3 = 0,
            std::int32_t unused4 = 0);

// Reads mask abs(number) of the mask file and draws it; a negative number
// draws no text lines and framed boxes and shows each framed box's text as a
// message box ("Fehler") instead. A missing mask or a line that cannot be
// read is shown over row 15 until a key or click, and the reader returns.
void rdmsk(std::string_view fileName, std::int32_t number);

// The list of the next field from pull-down definition n of the loaded mask
// (0 nothing, 101 yes/no field); any other number above 10 is an error
// message and leaves the list as it was.
void rdpull(std::int32_t n);

// The four take-over masks of `maske` from a text of digits 0 and 1.
void Lmslun(std::string_view digits, std::int32_t count);

// The picture of a mask: the metafile `name` drawn into the cells of columns
// left..right and rows top..bottom (configuration values 6-9). The player is
// the drawing layer's metafile display unless another one is set.
using MetafileHook = std::function<void(std::string_view name, std::int32_t left, std::int32_t bottom,
                                        std::int32_t right, std::int32_t top)>;
void SetShowMetafileHook(MetafileHook hook);  // empty: the metafile display again

// The frame of a table element; until the table editor installs its frame
// routine nothing is drawn.
using TableFrameHook = std::function<void(const MaskElement& element)>;
void SetTableFrameHook(TableFrameHook hook);  // empty: draws nothing

}  // namespace vx::input
