// The display of a text metafile straight into the program window: the help
// picture over a rectangle of the text grid, drawn with the console's
// graphics at a rounded scale, centred in its rectangle, its pens as
// parallel pixel lines and its texts in the stroke font "ZGRA.DAT". The
// size of the screen and the rectangle come from "bconf" (lines 2, 3, 5
// and 14) in the current directory.
//
// A failure (no bconf, no font, no metafile) shows its error box and leaves
// the picture out; the program goes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/vector_font.h"

namespace vx {

struct MetaViewer {
  // Page data of bconf.
  float PW = 0, PH = 0;                        // screen width and height, cm
  std::int32_t X0 = 0, YMAX = 0, XMAX = 0, YREF = 0;
  std::int32_t C1 = 0, R2 = 0, C2 = 0, R1 = 0, NROWS = 0, NCOLS = 0;
  std::int32_t A1 = 0, A2 = 0;
  // Drawing state.
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // picture rectangle, pixels
  float pw = 0, ph = 0;                                   // its physical size
  float W = 0, H = 0;                                     // page of the metafile, plot units
  float sc = 0, sx = 0, sy = 0;
  float ox = 0, oy = 0, ox3 = 0, oy3 = 0;
  std::int32_t gx = 0, gy = 0;
  bool flip = false;
  float cx = 0, cy = 0;  // current point, pixels
  float charWidth = 0, charHeight = 0, charAngle = 0;
  std::int32_t scaleMode = 1;
  float minScale = 0;
  bool minScaleGiven = false;
  std::int32_t lines = 1;  // parallel lines per line
  std::uint16_t style = 0xFFFF;
  std::int32_t colour = 0;
  // Clip rectangle.
  std::int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  std::string file;  // the metafile's name
  VectorFont font;
};
MetaViewer& metaViewer();

// Draws the metafile of the name (a leading blank is dropped).
void ShowMetafile(std::string_view name);
// 0 when read, -1 after its error box.
std::int32_t ReadViewerBconf();
std::int32_t ReadVectorFont();
std::int32_t DrawMetafile();

void DrawMetaLine(float x1, float y1, float x2, float y2);
// An arc record: step, centre x, y, radius x, y, start, sweep, rotation (degrees).
void DrawMetaArc(const float* v);
void DrawMetaText(std::string_view text);
// 1 when something is visible; the ends clipped in place.
std::int32_t ClipToWindow(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2);
float RoundScaleStep(float s);
void ViewerErrorBox(std::string_view text);

void FreeResourceLibrary();
std::uint16_t cgraftof(std::uint16_t style);
void SetPenColorByIndex(std::int32_t index);
void ViewerMoveTo(std::int32_t x, std::int32_t y);
void ViewerLineTo(std::int32_t x, std::int32_t y);

}  // namespace vx
