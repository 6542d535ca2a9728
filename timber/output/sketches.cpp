/*
 * Draws two pictures of the column's cross-section: a pictogram of the type at fixed coordinates,
 * and the result sketch to scale with its dimensions in a drawing file of its own. SketchDrawing
 * passes each call on to the drawing layer, whose scale and state are shared, so Mwscal must have
 * set the world window before points are transformed or dimension lines drawn. Shapes are given in
 * world coordinates, whereas texts and dimension lines are placed in drawing coordinates after
 * Mwtran. Kolbaz opens the file with Metini, draws, and ends with Metend, whose failure it passes
 * on through the status.
 */
#include "timber/output/sketches.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "project/position_files.h"
#include "project/printlist.h"
#include "project/units.h"
#include "runtime/program_end.h"
#include "runtime/text.h"
#include "screen/drawing.h"
#include "timber/output/list_lines.h"

namespace vx::timber::output {

// ---- the drawing layer -------------------------------------------------------

void SketchDrawing::Metini(std::int32_t unit, std::string_view name, std::int32_t nameLength, float left,
                           float right, float lower, float upper) {
  vx::Metini(unit, name, nameLength, left, right, lower, upper);
}
std::int32_t SketchDrawing::Metend() {
  // The drawing layer ends the program on a drawing file it could not
  // write. The result sketch is part of a calculation run: the run keeps
  // the failure, leaves the position unmarked, hands the position back and
  // goes on to the batch driver. The unit is closed by then.
  try {
    vx::Metend();
  } catch (const ProgramEnd& end) {
    // An end with status 0 still means the drawing was not finished, so it is reported as 1.
    return end.status() != 0 ? end.status() : 1;
  }
  return 0;
}
void SketchDrawing::Mwscal(float wx1, float wx2, float wy1, float wy2) {
  // The world window is laid over the area the drawing layer holds in metcom, so Metini has to
  // come first in Kolbaz.
  const Metcom& m = metcom();
  vx::Mwscal(wx1, wx2, wy1, wy2, m.x1, m.x2, m.y1, m.y2, 0);
}
void SketchDrawing::Mwtran(float x, float y, float& px, float& py) { vx::Mwtran(x, y, px, py); }
void SketchDrawing::ScaleFactors(float& sx, float& sy) {
  sx = metcom().sx;
  sy = metcom().sy;
}
void SketchDrawing::Mwbox(std::int32_t pen, std::int32_t lineType, float x, float y, float width, float height) {
  vx::Mwbox(pen, lineType, x, y, width, height, 0);
}
void SketchDrawing::Mwline(std::int32_t pen, std::int32_t lineType, float x1, float y1, float x2, float y2) {
  vx::Mwline(pen, lineType, x1, y1, x2, y2);
}
void SketchDrawing::Mcsize(float width, float height) { vx::Mcsize(width, height, 0); }
void SketchDrawing::Mmove(float x, float y) { vx::Mmove(x, y); }
void SketchDrawing::Mcplot(std::string_view text, std::int32_t count) { vx::Mcplot(text, count, 0, "", 0); }
void SketchDrawing::Mpen(std::int32_t pen) { vx::Mpen(pen); }
void SketchDrawing::Mltype(std::int32_t lineType) { vx::Mltype(lineType); }
void SketchDrawing::Mmasli(std::span<const float> lengths, float x, float y, float angle, float factor,
                           std::int32_t textFlag, std::int32_t mode) {
  vx::Mmasli(lengths, static_cast<std::int32_t>(lengths.size()), x, y, angle, factor, textFlag, mode, 0);
}

SketchDrawing& DrawingLayer() {
  static SketchDrawing layer;
  return layer;
}

namespace {

bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }
constexpr float kHalfPi = 1.5707964f;

// A chain of world lengths from a world point, without value texts.
void Chain(SketchDrawing& d, std::vector<float> lengths, float x, float y, bool vertical) {
  // Mmasli wants drawing lengths, so the pieces are scaled along their own axis: with sx = 0.5 the
  // chain 4, 40, 4 becomes 2, 20, 2. The vector is taken by value because it is changed here.
  float px, py, sx, sy;
  d.Mwtran(x, y, px, py);
  d.ScaleFactors(sx, sy);
  for (float& l : lengths) l *= vertical ? sy : sx;
  d.Mmasli(lengths, px, py, vertical ? kHalfPi : 0.0f, 1.0f, 0, 1);
}

// A letter at a world point.
void Letter(SketchDrawing& d, float x, float y, std::string_view text) {
  float px, py;
  d.Mwtran(x, y, px, py);
  SketchText(px, py, text, static_cast<std::int32_t>(text.size()), d);
}

}  // namespace

void SketchText(float x, float y, std::string_view text, std::int32_t n, SketchDrawing& d) {
  d.Mmove(x, y);
  // The count is cut to the text and a negative n counts as 0, so substr and the count passed on
  // always agree.
  const std::size_t k = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(n, 0)));
  d.Mcplot(text.substr(0, k), static_cast<std::int32_t>(k));
}

void SketchValueLine(float value, float y, std::int32_t n, SketchDrawing& d) {
  // The status stays local: a format that cannot be used is shown by ValueLine and leaves a blank
  // text here, while the caller's status is unchanged.
  std::int32_t status = 0;
  const std::string line = ValueLine(n, {value}, status);
  d.Mmove(20, y);
  d.Mcplot(std::string_view(line).substr(0, 20), 20);
}

// ---- the type pictogram ----------------------------------------------------------

void Rup_typ(const ColumnRecord& rec, SketchDrawing& d) {
  const char type = rec.Type();
  // The clamp keeps the part count between 1 and 4, the range the fixed picture has room for.
  const int m = std::clamp(rec.N(3), 1, 4);
  constexpr float X = 160, W = 40, Y = 35;
  // Start and height of the stack move together so that its middle stays at 95, where the y axis
  // runs: four parts start at 35 and are 120 high, two start at 70 and are 50 high.
  const float y0 = Y + 17.5f * static_cast<float>(4 - m);
  const bool ae = IsOneOf(type, "ABCDE"), fg = IsOneOf(type, "FG"), h = type == 'H';
  const float stack = 120 - 35.0f * static_cast<float>(4 - m);

  // 1. Axes.
  const float dx = h ? 15 : 0;
  d.Mwline(1, 5, X - dx - 6, 95, X + W + dx + 6, 95);
  const float zb = ae ? y0 - 2 : fg ? 58 : 54;
  d.Mwline(1, 5, 180, zb, 180, 138);
  d.Mcsize(1.3f, 1.3f);
  Letter(d, X - dx - 9, 96, "y");
  Letter(d, 180, 140, "z");

  // 2. Single parts.
  if (h) {
    // Lower left corners of the four chords, counter-clockwise from the lower left; the fastener
    // step uses the same order.
    static constexpr float chords[4][2] = {{147, 60}, {198, 60}, {198, 110}, {147, 110}};
    for (const auto& c : chords) d.Mwbox(5, 1, c[0], c[1], 15, 20);
  } else {
    for (int i = 1; i <= m; ++i) {
      // Types A to E repeat every 35, a part of 15 and a gap of 20; types F and G have their parts
      // at 60 and 115.
      const float yi = ae ? y0 + 35.0f * static_cast<float>(i - 1) : 60 + 55.0f * static_cast<float>(i - 1);
      d.Mwbox(5, 1, 160, yi, 40, 15);
    }
  }

  // 3. Connecting members.
  if (IsOneOf(type, "ACE")) {
    d.Mwbox(1, 1, 160, y0, 40, stack);
  } else if (IsOneOf(type, "BD")) {
    // A negative width draws to the left, so this plate covers 156 to 160 beside the parts.
    d.Mwbox(1, 1, 160, y0, -4, stack);
    d.Mwbox(1, 1, 200, y0, 4, stack);
  } else if (fg) {
    d.Mwbox(1, 1, 160, 60, -4, 70);
    d.Mwbox(1, 1, 200, 60, 4, 70);
  } else if (h) {
    // Two overlapping boxes, each 4 wider than the chords in one direction, show the outlines of
    // the plates on all four sides.
    d.Mwbox(1, 1, 143, 60, 74, 70);
    d.Mwbox(1, 1, 147, 56, 66, 78);
  }

  // 4., 5. Dimension chains without values.
  float yh = 0, xv = 0;
  if (IsOneOf(type, "ACE")) {
    yh = y0 - 15;
    Chain(d, {40}, 160, yh, false);
  } else if (IsOneOf(type, "BD")) {
    yh = y0 - 15;
    // The chain starts at the outer edge of the left plate, 160 - 4 = 156, and ends at 204.
    Chain(d, {4, 40, 4}, 156, yh, false);
  } else if (fg) {
    yh = 45;
    Chain(d, {4, 40, 4}, 156, yh, false);
  } else if (h) {
    yh = 41;
    // The pieces add up to 74, the width of the plate box that starts at 143; the vertical chain
    // below adds up to 78 in the same way.
    Chain(d, {4, 15, 36, 15, 4}, 143, yh, false);
  }
  if (ae) {
    std::vector<float> v;
    // Parts and gaps alternate: three parts give 15, 20, 15, 20, 15, which is the stack height of
    // 85.
    for (int i = 0; i < 2 * m - 1; ++i) v.push_back(i % 2 == 0 ? 15.0f : 20.0f);
    xv = 215;
    Chain(d, v, xv, y0, true);
  } else if (fg) {
    xv = 215;
    Chain(d, {15, 40, 15}, xv, 60, true);
  } else if (h) {
    xv = 224;
    Chain(d, {4, 20, 30, 20, 4}, xv, 56, true);
  }

  // 6. Letters.
  d.Mcsize(1.5f, 1.2f);
  if (!h) {
    Letter(d, 179, yh + 3, "b");
    if (IsOneOf(type, "BD")) {
      Letter(d, 155, yh + 3, "b2");
      Letter(d, 199, yh + 3, "b2");
    } else if (fg) {
      Letter(d, 155, yh + 3, "bd");
      Letter(d, 199, yh + 3, "bd");
    }
    // Half the distance from part to part, so the letters fall in turn beside a part and beside a
    // gap. For types A to E the first stands at y0 + 6, the next at y0 + 23.5, inside the gap from
    // 15 to 35.
    const float s = ae ? 17.5f : 27.5f;
    Letter(d, xv + 3, yh + 21, "h1");
    const int parts = fg ? 2 : m;
    for (int j = 1; j <= parts - 1; ++j) {
      Letter(d, xv + 3, yh + 21 + static_cast<float>(2 * j - 1) * s, "a");
      Letter(d, xv + 3, yh + 21 + static_cast<float>(2 * j) * s, "h1");
    }
  } else {
    Letter(d, 142, yh + 3, "bd");
    Letter(d, 214, yh + 3, "bd");
    Letter(d, 149, yh - 6, "h1y");
    Letter(d, 200, yh - 6, "h1y");
    Letter(d, 178, yh - 6, "ay");
    Letter(d, xv + 3, yh + 15, "bd");
    Letter(d, xv + 3, yh + 26, "h1z");
    Letter(d, xv + 3, yh + 51, "az");
    Letter(d, xv + 3, yh + 76, "h1z");
    Letter(d, xv + 3, yh + 90, "bd");
  }

  // 7. Fasteners.
  switch (type) {
    case 'C':
      for (int k = 1; k <= 4; ++k) {
        // Four lines at 168, 176, 184 and 192, broken from 93 to 97 to leave the y axis clear.
        const float x = 160 + 8.0f * static_cast<float>(k);
        d.Mwline(2, 1, x, 70, x, 93);
        d.Mwline(2, 1, x, 97, x, 120);
      }
      break;
    case 'D':
      for (int i = 1; i <= m; ++i) {
        // Middle of a part 15 high; the two lines enter from the outer edges of the plates and
        // leave 176 to 184 free.
        const float y = y0 + 35.0f * static_cast<float>(i - 1) + 7.5f;
        d.Mwline(2, 1, 156, y, 176, y);
        d.Mwline(2, 1, 204, y, 184, y);
      }
      break;
    case 'E':
      for (int i = 1; i <= m; ++i) {
        const float yi = y0 + 35.0f * static_cast<float>(i - 1);
        // Each box lies half in the part and half in the gap next to it, 2 to either side of the
        // edge. The outer faces of the stack have no neighbour and get none.
        if (i > 1) d.Mwbox(2, 1, 172, yi - 2, 16, 4);
        if (i < m) d.Mwbox(2, 1, 172, yi + 13, 16, 4);
      }
      // The line passes the stack by 2 at both ends: 122 is the full height of 120 plus 2.
      d.Mwline(3, 1, 180, y0 - 2, 180, y0 + 122 - 35.0f * static_cast<float>(4 - m));
      break;
    case 'F':
    case 'G':
      for (float y : {67.5f, 122.5f})
        for (float s : {-1.0f, 1.0f}) {
          d.Mwline(2, 1, 156, y + s, 176, y + s);
          d.Mwline(2, 1, 204, y + s, 184, y + s);
        }
      break;
    case 'H': {
      static constexpr float chords[4][2] = {{147, 60}, {198, 60}, {198, 110}, {147, 110}};
      for (int i = 0; i < 4; ++i) {
        const float xc = chords[i][0], yc = chords[i][1];
        // For the upper chords the vertical line moves up to the top plate: it runs from 121 to
        // 134 there, and from 56 to 69 at the lower chords.
        const float d1 = (i == 2 || i == 3) ? 15.0f : 0.0f;
        const float d2 = (i == 1 || i == 2) ? 15.0f : 0.0f;
        d.Mwline(2, 1, xc + 7.5f, yc + d1 - 4, xc + 7.5f, yc + d1 + 9);
        d.Mwline(2, 1, xc + d2 - 4, yc + 10, xc + d2 + 7, yc + 10);
      }
      break;
    }
    default: break;
  }
}

// ---- dimension lines in world coordinates -------------------------------------------

void Mwmasl(std::span<const float> x, std::span<const float> y, std::int32_t mode, float q, float h,
            std::int32_t f, SketchDrawing& d) {
  // Mode 0 draws one chain of the x values, mode 1 one of the y values, and other modes one line
  // along each piece of the polyline. Points without a partner in the other span are ignored, and
  // fewer than two points draw nothing.
  const std::size_t n = std::min(x.size(), y.size());
  if (n < 2) return;
  float sx, sy;
  d.ScaleFactors(sx, sy);
  // The scales are divisors below, so nothing is drawn while one of them is 0.
  if (sx == 0 || sy == 0) return;
  const auto [xmin, xmax] = std::minmax_element(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  const auto [ymin, ymax] = std::minmax_element(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  if (mode == 0 || mode == 1) {
    std::vector<float> v;
    for (std::size_t i = 0; i < n && v.size() < 31; ++i) {
      const float c = mode == 0 ? x[i] : y[i];
      // Coordinates within 0.01 of one already taken count as the same point: 0, 0.005 and 0.2
      // leave 0 and 0.2, one piece. At most 31 points are kept, so at most 30 pieces.
      if (std::none_of(v.begin(), v.end(), [c](float t) { return std::fabs(t - c) <= 0.01f; })) v.push_back(c);
    }
    // Sorting makes the lengths positive and puts them in the order of the chain, whatever the
    // order of the points.
    std::sort(v.begin(), v.end());
    if (v.size() < 2) return;
    std::vector<float> lengths;
    for (std::size_t i = 1; i < v.size(); ++i) {
      float p1x, p1y, p2x, p2y;
      d.Mwtran(mode == 0 ? v[i - 1] : 0, mode == 0 ? 0 : v[i - 1], p1x, p1y);
      d.Mwtran(mode == 0 ? v[i] : 0, mode == 0 ? 0 : v[i], p2x, p2y);
      lengths.push_back(mode == 0 ? p2x - p1x : p2y - p1y);
    }
    float px, py;
    // A negative q starts from the lower left corner, otherwise the chain starts at the top or the
    // right edge. The distance q is added after the transformation, so it is in drawing units and
    // does not change with the scale.
    if (q < 0) d.Mwtran(*xmin, *ymin, px, py);
    else if (mode == 0) d.Mwtran(*xmin, *ymax, px, py);
    else d.Mwtran(*xmax, *ymin, px, py);
    if (mode == 0) py += q;
    else px += q;
    // The factor 1 / sx turns drawn lengths back into world values for the texts: with sx = 20, a
    // length of 0.1 is drawn as 2 and written as 0.1.
    d.Mmasli(lengths, px, py, mode == 0 ? 0.0f : kHalfPi, mode == 0 ? 1 / sx : 1 / sy, 1, f);
    return;
  }
  // Along the polyline.
  float first = 0, total = 0;
  bool same = true;
  float startX = 0, startY = 0;
  for (std::size_t i = 1; i < n; ++i) {
    float ax = x[i - 1], ay = y[i - 1], bx = x[i], by = y[i];
    float side = q;
    const bool vertical = std::fabs(bx - ax) <= 0.01f;
    // Pieces are turned to run to the right or upwards, which keeps their texts readable. The sign
    // of the distance turns with them, so the line stays on the same side of the polyline: from
    // (1, 0) to (0, 0) with q = -10 it lies 10 above either way.
    if ((vertical && by < ay) || (!vertical && bx < ax)) {
      std::swap(ax, bx);
      std::swap(ay, by);
      side = -q;
    }
    float p1x, p1y, p2x, p2y;
    d.Mwtran(ax, ay, p1x, p1y);
    d.Mwtran(bx, by, p2x, p2y);
    const float len = std::hypot(p2x - p1x, p2y - p1y);
    const float alpha = std::atan2(p2y - p1y, p2x - p1x);
    const float rho = metcom().angle;
    // The scales may differ in x and y, so the factor depends on the direction of the piece; with
    // equal scales s it is simply 1 / s.
    const float factor = 1 / std::hypot(std::cos(rho + alpha) * sx, std::sin(rho + alpha) * sy);
    // The start is moved at right angles to the piece by the signed distance.
    const float lx = p1x - side * std::sin(alpha), ly = p1y + side * std::cos(alpha);
    d.Mmasli(std::span<const float>(&len, 1), lx, ly, alpha, factor, 1, f);
    if (i == 1) {
      first = alpha;
      startX = p1x;
      startY = p1y;
    } else if (std::fabs(alpha - first) > 0.001f) {
      same = false;
    }
    total += len;
  }
  if (n == 2) return;  // one piece: its own line is the whole
  // A straight polyline gets one more line with its total length, h further out than the pieces.
  if (same) {
    const float factor = 1 / std::hypot(std::cos(first) * sx, std::sin(first) * sy);
    const float off = q + h;
    d.Mmasli(std::span<const float>(&total, 1), startX - off * std::sin(first), startY + off * std::cos(first),
             first, factor, 1, f);
    return;
  }
  // A bent one gets the overall width and height of its bounding box instead, below and to the
  // right at the distance q + h.
  float p1x, p1y, p2x, p2y;
  d.Mwtran(*xmin, *ymin, p1x, p1y);
  d.Mwtran(*xmax, *ymax, p2x, p2y);
  const float w = p2x - p1x, hh = p2y - p1y;
  d.Mmasli(std::span<const float>(&w, 1), p1x, p1y - (q + h), 0, 1 / sx, 1, f);
  d.Mmasli(std::span<const float>(&hh, 1), p2x + (q + h), p1y, kHalfPi, 1 / sy, 1, f);
}

// ---- the result sketch ---------------------------------------------------------------

std::string Kolbaz(const ColumnRecord& rec, std::int32_t& status, SketchDrawing& d) {
  // 1. The next drawing number whose file is not there: earlier sketches stay.
  Text<14> name;
  Text<80> path;
  std::int32_t unit = 0, length = 0, s = 0;
  for (;;) {
    s = 0;
    // Each round asks for a further number and tests its file; the loop ends at the first one not
    // reported as existing. A failure returns before Metini, so no drawing has been started.
    project::Pofnz(0, name, 0, unit, s, path, length);
    if (s != 0) {
      KeepFirst(status, kNoFreeDrawing);
      return {};
    }
    std::int32_t exists = 0;
    project::Openan(unit, exists, 11, name.view().substr(0, 11), project::kOpenTest, project::kFormatted,
                    project::kSequential, 0, 2);
    if (exists != 1) break;
  }
  // From here to Metend there is no early return: Metend closes the unit.
  d.Metini(unit, path.view(), length, 0, 0, 0, 8);

  const char type = rec.Type();
  const int m = std::clamp(rec.N(3), 1, 4);
  // The drawing works with the record's lengths times 0.01, while the value lines below print them
  // as they stand in the record.
  const float a = rec.R(23) * 0.01f, h = rec.R(24) * 0.01f, c = rec.R(25) * 0.01f, b = rec.R(27) * 0.01f,
              t = rec.R(28) * 0.01f, az = rec.R(29) * 0.01f;
  const bool hType = type == 'H';
  const bool sides = IsOneOf(type, "BDFG");
  const float fm = static_cast<float>(m);
  // 2. Extents.
  float bx, bi, by, hi;
  // bx and by include the plates, bi and hi are the inner section without them. Three parts with h
  // = 0.12 and a = 0.06 give hi = 2 * 0.06 + 3 * 0.12 = 0.48.
  if (hType) {
    bx = 2 * t + az + 2 * c;
    bi = 2 * c + az;
    by = 2 * t + 2 * h + a;
    hi = a + 2 * h;
  } else {
    bx = sides ? b + 2 * t : b;
    bi = b;
    by = hi = (fm - 1) * a + fm * h;
  }
  // 3. World window and tick unit.
  const float M = std::max(bx, by);
  // The window is two section widths plus margins of a quarter of M on each side: the left width
  // is kept for title and values, the right one takes the section.
  const float wx = 2 * bx + 0.5f * M, wy = by + 0.5f * M;
  d.Mwscal(0, wx, 0, wy);
  // A length that follows the window size, used for how far the axes stand out and how far off
  // their letters are.
  const float u = std::max(wx, wy) / 35;
  // 4. Title and values.
  std::int32_t maskStatus = 0;
  LoadListMask(100, maskStatus);
  KeepFirst(status, maskStatus);
  d.Mcsize(1.3f, 1.8f);
  // Title and values have fixed places in drawing coordinates, so they do not move with the size
  // of the section.
  SketchText(10, 100, MaskText(1), 25, d);
  d.Mcsize(1.2f, 1.4f);
  if (!hType) {
    SketchValueLine(rec.R(24), 80, 2, d);
    SketchValueLine(rec.R(23), 70, 3, d);
    SketchValueLine(rec.R(27), 60, 4, d);
    if (IsOneOf(type, "BD")) SketchValueLine(rec.R(28), 50, 6, d);
    if (IsOneOf(type, "FG")) SketchValueLine(rec.R(28), 50, 7, d);
  } else {
    SketchValueLine(rec.R(24), 80, 8, d);
    SketchValueLine(rec.R(25), 70, 9, d);
    SketchValueLine(rec.R(23), 60, 10, d);
    SketchValueLine(rec.R(29), 50, 11, d);
    SketchValueLine(rec.R(28), 40, 7, d);
  }
  // 5. Origin of the inner section.
  const float x0 = bx + 0.25f * M + ((sides || hType) ? t : 0.0f);
  const float y0 = 0.25f * M + (hType ? t : 0.0f);
  // 6. Axes.
  d.Mwline(1, 5, x0 - u, y0 + hi / 2, x0 + bi + u, y0 + hi / 2);
  d.Mwline(1, 5, x0 + bi / 2, y0 - u, x0 + bi / 2, y0 + hi + u);
  d.Mcsize(1.3f, 1.3f);
  float px, py;
  d.Mwtran(x0 - 2 * u, y0 + hi / 2 + u, px, py);
  SketchText(px, py, "y", 1, d);
  d.Mwtran(x0 + bi / 2 + u, y0 + hi + u, px, py);
  SketchText(px, py, "z", 1, d);
  // 7. Members.
  if (!hType) {
    for (int i = 1; i <= m; ++i) d.Mwbox(6, 1, x0, y0 + static_cast<float>(i - 1) * (h + a), b, h);
    // The fillers take the gaps between the parts, one fewer than the parts; a single part has
    // none.
    if (IsOneOf(type, "ACE"))
      for (int i = 1; i <= m - 1; ++i) d.Mwbox(1, 1, x0, y0 + h + static_cast<float>(i - 1) * (h + a), b, a);
    if (sides) {
      d.Mwbox(1, 1, x0 - t, y0, t, by);
      d.Mwbox(1, 1, x0 + b, y0, t, by);
    }
  } else {
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        d.Mwbox(6, 1, x0 + static_cast<float>(j - 1) * (c + az), y0 + static_cast<float>(i - 1) * (a + h), c, h);
    // The side plates have the height of the chords and the top and bottom plates their width, so
    // no two plates overlap and the corners stay open.
    d.Mwbox(1, 1, x0 - t, y0, t, 2 * h + a);
    d.Mwbox(1, 1, x0 + 2 * c + az, y0, t, 2 * h + a);
    d.Mwbox(1, 1, x0, y0 - t, 2 * c + az, t);
    d.Mwbox(1, 1, x0, y0 + 2 * h + a, 2 * c + az, t);
  }
  // 8. Dimensions.
  const auto pair = [&](float x1, float y1, float x2, float y2) {
    const float xs[2] = {x1, x2}, ys[2] = {y1, y2};
    // With two points Mwmasl draws a single line. At -10 it lies to the right of the direction of
    // travel: below a pair running to the right, and right of a pair running upwards. The pairs
    // below are therefore given in just these two directions.
    Mwmasl(xs, ys, 2, -10, 0, 1, d);
  };
  if (!hType) {
    pair(x0, y0, x0 + b, y0);
    if (sides) {
      pair(x0 - t, y0, x0, y0);
      pair(x0 + b, y0, x0 + b + t, y0);
    }
    // The heights stand outside the right plate, where there is one.
    const float x = x0 + b + (sides ? t : 0.0f);
    for (int i = 1; i <= m; ++i) {
      const float yi = y0 + static_cast<float>(i - 1) * (h + a);
      pair(x, yi, x, yi + h);
      if (i < m) pair(x, yi + h, x, yi + h + a);
    }
  } else {
    // Six points give five lengths, plate, chord, gap, chord, plate; the constant second
    // coordinate only says where the chain stands.
    const float xs[6] = {x0 - t, x0, x0 + c, x0 + c + az, x0 + 2 * c + az, x0 + 2 * c + az + t};
    const float yb[6] = {y0 - t, y0 - t, y0 - t, y0 - t, y0 - t, y0 - t};
    Mwmasl(xs, yb, 0, -10, 0, 1, d);
    const float xr[6] = {xs[5], xs[5], xs[5], xs[5], xs[5], xs[5]};
    const float ys[6] = {y0 - t, y0, y0 + h, y0 + h + a, y0 + 2 * h + a, y0 + 2 * h + a + t};
    // Mode 1 with a positive distance starts at the largest x and so stands 10 to the right of the
    // section.
    Mwmasl(xr, ys, 1, 10, 0, 1, d);
  }
  // 9. The end of the drawing; its unit is closed with it.
  if (const std::int32_t closed = d.Metend(); closed != 0) {
    // An empty name tells the caller that there is no finished drawing to place in the list.
    KeepFirst(status, closed);
    return {};
  }
  // The name is cut to the same 11 characters the existence test used and the list prints.
  return std::string(name.view().substr(0, 11));
}

}  // namespace vx::timber::output
