// The drawing layer of the technical drawings: one plotting interface that
// writes a text metafile (a drawing file shown later by the help and picture
// displays) or draws at once on the screen through the screen drawer.
//
// Plot coordinates: a page of 240 x 180 units, y upwards; every point and
// vector given to the move and draw routines is rotated by the drawing
// angle about the plot origin. World coordinates are mapped into a viewport
// of plot coordinates by Mwscal.
//
// The metafile: a formatted sequential text file on the caller's unit, the
// line "ANFANG METAFILE", a line "0 0", then one record per command: a code
// line "(I2)" and its value lines (reals compacted by Mcreal).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vx {

// The shared drawing state (one per process).
struct Metcom {
  std::int32_t unit = 0;
  std::int32_t pen = 0;       // last pen written; kept from drawing to drawing
  std::int32_t lineType = 0;  // last line type written; likewise
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // plot window
  float marginLeft = 0, marginRight = 0, marginLower = 0, marginUpper = 0;  // in plot units
  float wx1 = 0, wx2 = 0, wy1 = 0, wy2 = 0;  // world window
  float sx = 0, sy = 0;                      // plot units per world unit
  float vx1 = 0, vx2 = 0, vy1 = 0, vy2 = 0;  // viewport
  float angle = 0;                           // drawing angle, radians
  float charWidth = 0, charHeight = 0;       // as last given
  float sizeFactor = 1;
  std::int32_t screen = 0;  // 1 on the screen, 0 into the metafile
  std::int32_t conf2 = 0, conf3 = 0, conf4 = 0, conf5 = 0;
  std::int32_t colour = 15;  // colour slot of the screen drawer
  float screenScale = 1;     // 1 / configuration value 66
  std::array<float, 50> segments{};
  std::int32_t segmentCount = 0;
};
Metcom& metcom();

// Opens a drawing: a metafile of the first nameLength characters of name on
// the unit, or the screen when nameLength is 0. Margins in the units of
// configuration values 11 (page width) and 10 (page height).
void Metini(std::int32_t unit, std::string_view name, std::int32_t nameLength, float left, float right,
            float lower, float upper);
// Closes the drawing's unit. A metafile that could not be written is shown
// and ends the program with an error status.
void Metend();

void Mmove(float x, float y);
void Mplot(float x, float y);
void Mimove(float dx, float dy);
void Miplot(float dx, float dy);
void Mcsize(float width, float height, float angle);
void Msetwi(float angle);
// A text of count characters, or (formatLength > 0) the value written with
// the format (an integer when the format holds "I").
void Mcplot(std::string_view text, std::int32_t count, float value, std::string_view format,
            std::int32_t formatLength);
void Mpen(std::int32_t pen);
void Mltype(std::int32_t lineType);
void Mcirc(float step, float cx, float cy, float rx, float ry, float start, float sweep, float rotation);
void Mscale(float x1, float x2, float y1, float y2);
void Mcmasz(std::int32_t mode);
void Msetfa(std::int32_t colour);
void Msetco(std::int32_t colour);
void Mbox(float x, float y, float width, float height, float angle);
void Mline(std::span<const float> x, std::span<const float> y, std::int32_t n);
void Mbline(float x1, float y1, float x2, float y2);
// Rotation by minus the angle.
void Mtrwin(float x, float y, float& xOut, float& yOut, float angle);

void Mwscal(float wx1, float wx2, float wy1, float wy2, float vx1, float vx2, float vy1, float vy2,
            std::int32_t anisotropic);
void Mwtran(float x, float y, float& px, float& py);
void Mtranw(float px, float py, float& wx, float& wy);
void Mwline(std::int32_t pen, std::int32_t lineType, float x1, float y1, float x2, float y2);
void Mwbox(std::int32_t pen, std::int32_t lineType, float x, float y, float width, float height, float angle);
void Mwcirc(std::int32_t pen, std::int32_t lineType, float step, float cx, float cy, float rx, float ry,
            float start, float sweep, float rotation);
void WorldMove(float x, float y);
void WorldDraw(float x, float y);
void Mwmopl(float dx, float dy);
void ScaledRelativeDraw(float dx, float dy);

// The compacted value line of up to ten reals.
std::string McrealLine(std::span<const float> values);
// Writes it as a line of the drawing (nothing on the screen).
void Mcreal(std::span<const float> values);

// A dimension chain of n pieces from (x, y) along the angle: ticks and dots
// at the division points, the value (length x factor) of each piece above
// it when textFlag is set, in number format mode, and an overall dimension
// at the offset when it is not 0 and there is more than one piece.
void Mmasli(std::span<const float> lengths, std::int32_t n, float x, float y, float angle, float factor,
            std::int32_t textFlag, std::int32_t mode, float offset);
// The text of a chain value and where it goes: the characters written over
// the piece, and the raised third decimal ("" when none).
struct DimensionText {
  std::string text;
  std::string raised;
};
DimensionText DimensionValueText(float value, std::int32_t mode);

}  // namespace vx
