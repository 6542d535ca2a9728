// The cross-section sketches of the timber column: the type pictogram of
// input page 1 (Rup_typ) and the result sketch to scale in a drawing file
// of the position (Kolbaz), both through the drawing layer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "timber/column_record.h"

namespace vx::timber::output {

// The drawing calls the sketches make. The drawing layer stands behind the
// default; tests record the calls.
class SketchDrawing {
 public:
  virtual ~SketchDrawing() = default;
  virtual void Metini(std::int32_t unit, std::string_view name, std::int32_t nameLength, float left, float right,
                      float lower, float upper);
  // Ends the drawing and closes its unit: 0, or the status of a drawing
  // file that could not be written (the close has shown it).
  virtual std::int32_t Metend();
  virtual void Mwscal(float wx1, float wx2, float wy1, float wy2);
  virtual void Mwtran(float x, float y, float& px, float& py);
  virtual void ScaleFactors(float& sx, float& sy);
  virtual void Mwbox(std::int32_t pen, std::int32_t lineType, float x, float y, float width, float height);
  virtual void Mwline(std::int32_t pen, std::int32_t lineType, float x1, float y1, float x2, float y2);
  virtual void Mcsize(float width, float height);
  virtual void Mmove(float x, float y);
  virtual void Mcplot(std::string_view text, std::int32_t count);
  virtual void Mpen(std::int32_t pen);
  virtual void Mltype(std::int32_t lineType);
  virtual void Mmasli(std::span<const float> lengths, float x, float y, float angle, float factor,
                      std::int32_t textFlag, std::int32_t mode);
};
// The drawing layer itself.
SketchDrawing& DrawingLayer();

// The type pictogram in the world window 0..240 by 0..180 of the screen sketch.
void Rup_typ(const ColumnRecord& rec, SketchDrawing& d = DrawingLayer());
// Moves to (x, y) and writes the first n characters of the text.
void SketchText(float x, float y, std::string_view text, std::int32_t n, SketchDrawing& d = DrawingLayer());
// The value with line n of mask 100 of "rupaus.msk" at the page point (20, y).
void SketchValueLine(float value, float y, std::int32_t n, SketchDrawing& d = DrawingLayer());
// Dimension lines between n points (world coordinates): mode 0 along x, 1
// along y, 2 along the polyline; q the distance of the line (plot units,
// its sign the side), h the extra distance of an overall line, f the value
// format of the chain.
void Mwmasl(std::span<const float> x, std::span<const float> y, std::int32_t mode, float q, float h,
            std::int32_t f, SketchDrawing& d = DrawingLayer());

// The status of a result sketch that finds no free drawing number.
inline constexpr std::int32_t kNoFreeDrawing = 95;
// The result sketch into the position's next free drawing file; returns the
// file name (11 characters, "" when none could be had or the file could not
// be written). The status keeps the first failure (no free number, a failed
// write or close).
std::string Kolbaz(const ColumnRecord& rec, std::int32_t& status, SketchDrawing& d = DrawingLayer());

}  // namespace vx::timber::output
