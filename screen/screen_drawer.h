// The screen drawer: plot commands of a drawing opened for the screen, drawn
// at once into the window. The 240 x 180 plot page is mapped isotropically
// into a picture area, every line is clipped to it, arcs become chords,
// thick pens get parallel lines, line types become line styles, and texts
// are written with the stroke font "ZGRA.DAT".
//
// Drawer units: x in pixels times configuration value 66, y in pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/vector_font.h"

namespace vx {

struct ScreenDrawer {
  float cx = 0, cy = 0;                  // current point, plot units
  float wx1 = 0, wx2 = 0, wy1 = 0, wy2 = 0;  // window (after the aspect widening)
  float scale = 0;                       // drawer units per plot unit
  float vx1 = 0, vx2 = 0, vy1 = 0, vy2 = 0;  // picture area, drawer units
  float aspect = 0;
  float charWidth = 0, charHeight = 0, charAngle = 0;
  VectorFont font;
  std::int32_t clipResult = -1;          // -1: nothing visible
  float strokeX = 0, strokeY = 0;        // last stroke point of a text, drawer units
};
ScreenDrawer& screenDrawer();

// Resets the drawer, sets the picture area and loads the font.
void Oinioli(std::int32_t xFrom, std::int32_t xTo, std::int32_t yLow, std::int32_t yHigh, std::int32_t unused1,
             std::int32_t unused2);
void Oscale(float x1, float x2, float y1, float y2);
// A plot point in drawer units.
void OmapPoint(float x, float y, float& X, float& Y);

void Omove(float x, float y);
void Oimove(float dx, float dy);
void Oplot(float x, float y);
void Oiplot(float dx, float dy);
void Ocsize(float width, float height, float angle);
void Ocplot(std::int32_t count, std::string_view text);
void Okreis(float step, float cx, float cy, float rx, float ry, float start, float sweep, float rotation);
void Ocircl(float unused, float step, float cx, float cy, float rx, float ry, float start, float sweep,
            float rotation);

// One visible vector in drawer units, with the colour word, the style of the
// line type and the pen's parallel lines.
void Mdrwvec(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The 16-bit pattern of a line type, and setting it as the console's style.
std::uint16_t LineTypePattern(std::int32_t lineType);
void SetScreenLineStyle(std::int32_t lineType);

// Clips a segment to the picture area; result -1 when nothing is visible.
void Ochkvec(float& x1, float& y1, float& x2, float& y2, std::int32_t& result);
// Sorts n points along their first coordinate and returns points n/2 and
// n/2 + 1 (counted from 1).
struct FPoint {
  float x = 0, y = 0;
};
void Osorpoi(int n, FPoint* points, float& x1, float& y1, float& x2, float& y2);
// Intersections of the line through (ax, ay)-(bx, by) with an ellipse;
// flag 1 when there is none.
void Ozschn2(FPoint& p1, FPoint& p2, float ax, float ay, float bx, float by, float cx, float cy, float rx,
             float ry, float rotation, std::int32_t& flag);
// Roots of a x^2 + b x + c = 0 with the tolerance 0.01; flag 1 without roots.
void Ozquad(double& r1, double& r2, double a, double b, double c, std::int32_t& flag);

// Loads "ZGRA.DAT" from the current directory into the drawer. A missing or
// damaged file gives one message naming the file; the texts are then left
// out and the lines drawn.
void LoadVectorFont();

}  // namespace vx
