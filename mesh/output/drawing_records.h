// The drawing files of the cutting sketch: a record form of their own, read
// by the plotting outside the suite. Every drawing operation is a line with
// its code and a line with its operands, written list-directed (plain
// decimal numbers separated by blanks). The writer keeps the drawing state
// of the open file in `PLOTT`: current point, character size, pens, and
// whether drawing is visible (after a second pen selection it is not, until
// the next text).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace vx::mesh {

inline constexpr float kNoPoint = 1.0e38f;
inline constexpr int kPenListSize = 10;

struct Plott {
  std::int32_t unit = 0;
  std::int32_t lastCode = 0;
  std::int32_t lineType = 0;
  std::int32_t pen = 0;
  float x = kNoPoint, y = kNoPoint;
  float charWidth = 0, charHeight = 0, angle = 0;
  float originX = 0, originY = 0;
  float spare = 0;
  std::array<std::int32_t, kPenListSize> pens{};
  std::int32_t penCount = 0;
  std::int32_t visible = 1;
  float minimumStep = 0;
};
Plott& PLOTT();

// Where the records go: one call per line, false when the line could not
// be written. Without a sink the lines go to the unit of PLOTT.
using DrawingLineSink = std::function<bool(std::string_view line)>;
void SetDrawingLineSink(DrawingLineSink sink);

// The list-directed forms of the values of a record.
std::string ListReal(float v);
std::string ListInteger(std::int32_t v);

// Opens the drawing state for the file just opened on `unit`.
void Plmetaa(std::int32_t unit, float spare);

// The operations; each writes at most its code and operand lines. A write
// that fails is counted (DrawingWriteFailures) so that the caller can tell
// the engineer that the drawing file is incomplete.
void PlLineType(std::int16_t type);
void PlPage(float width, float height);
void PlWindow(float x1, float x2, float y1, float y2);
void PlOrigin(float x, float y);
void PlMove(float x, float y);
void PlRelativeDraw(float dx, float dy);
void PlDraw(float x, float y);
void PlRelativeMove(float dx, float dy);
void PlRelativeDraw2(float dx, float dy);
void PlText(std::int32_t length, std::string_view text);
void PlCharacterSize(float width, float height, float angle);
void PlCode10(float a, float b);
void PlCode10Always(float a, float b);
void PlSecondMove(float x, float y);
void PlTextAdvance(float dx, float dy);
void PlArc(const std::array<float, 8>& values);
void PlCode18(std::int16_t p, float q);
void PlCode18Status(std::int16_t p, std::int16_t q, std::int32_t& status);
void PlCode17(std::int16_t value);
void PlPen(std::int16_t pen);
// Lines the caller writes on the same unit (the first line, the scale
// record).
void PlWriteLine(std::string_view line);

std::int32_t DrawingWriteFailures();

// The name of a position's mat data file: "DATE" + (I4.4) + ".DAT" + NUL.
void Posns(std::int32_t position, Text<13>& name);

}  // namespace vx::mesh
