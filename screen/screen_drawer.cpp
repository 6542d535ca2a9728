/*
 * Turns plot commands into lines on the console at once. Oinioli must come first, since it resets
 * the one shared ScreenDrawer and sets the picture area; Oscale then derives the scale that
 * OmapPoint applies. Oplot maps the current and the new point, clips the vector with Ochkvec and
 * hands it to Mdrwvec, which applies pen, style and y direction. Arcs are cut into Oplot calls,
 * while Ocplot sends the font's strokes to Mdrwvec by way of DrawClipped.
 */
#include "screen/screen_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/console/console.h"
#include "platform/tessera/tessera.h"
#include "runtime/numconv.h"
#include "screen/drawing.h"
#include "screen/text_grid.h"

namespace vx {

namespace {

// The most chords of one arc: a step far below a degree is taken as that fine.
constexpr std::int32_t kMaxChords = 36000;

bool Outside(float x1, float y1, float x2, float y2, const ScreenDrawer& d) {
  return (x1 < d.vx1 && x2 < d.vx1) || (x1 > d.vx2 && x2 > d.vx2) || (y1 < d.vy1 && y2 < d.vy1) ||
         (y1 > d.vy2 && y2 > d.vy2);
}

void DrawClipped(float x1, float y1, float x2, float y2, bool clip) {
  if (clip) {
    std::int32_t r = -1;
    Ochkvec(x1, y1, x2, y2, r);
    if (r == -1) return;
  }
  Mdrwvec(RoundHalfAway(x1), RoundHalfAway(y1), RoundHalfAway(x2), RoundHalfAway(y2));
}

}  // namespace

ScreenDrawer& screenDrawer() {
  static ScreenDrawer d;
  return d;
}

void Oinioli(std::int32_t xFrom, std::int32_t xTo, std::int32_t yLow, std::int32_t yHigh, std::int32_t,
             std::int32_t) {
  ScreenDrawer& d = screenDrawer();
  // This discards the font too, which is why it is loaded again below, and leaves the scale at 0
  // until Oscale runs.
  d = ScreenDrawer{};
  d.vx1 = static_cast<float>(xFrom);
  d.vx2 = static_cast<float>(xTo);
  d.vy1 = static_cast<float>(yLow);
  d.vy2 = static_cast<float>(yHigh);
  d.aspect = xTo != xFrom ? static_cast<float>(yHigh - yLow) / static_cast<float>(xTo - xFrom) : 0.0f;
  LoadVectorFont();
}

void Oscale(float x1, float x2, float y1, float y2) {
  ScreenDrawer& d = screenDrawer();
  if (std::fabs(y2 - y1) < 0.000001f || std::fabs(x2 - x1) < 0.000001f || !(d.aspect > 0.0f)) return;
  const float a = d.aspect;
  // The window grows about its centre along one axis until its shape matches the picture area.
  // With aspect 0.5, a 240 x 180 page has 180 > 120, so w becomes 360 and x runs from -60 to 300.
  if (y2 - y1 > (x2 - x1) * a) {
    const float w = (y2 - y1) / a, c = (x1 + x2) / 2;
    x1 = c - w / 2;
    x2 = c + w / 2;
  } else {
    const float h = (x2 - x1) * a, c = (y1 + y2) / 2;
    y1 = c - h / 2;
    y2 = c + h / 2;
  }
  d.wx1 = x1;
  d.wx2 = x2;
  d.wy1 = y1;
  d.wy2 = y2;
  d.scale = (d.vx2 - d.vx1) / (x2 - x1);
}

void OmapPoint(float x, float y, float& X, float& Y) {
  const ScreenDrawer& d = screenDrawer();
  X = (x - d.wx1) * d.scale + d.vx1;
  Y = (y - d.wy1) * d.scale + d.vy1;
}

void Omove(float x, float y) {
  screenDrawer().cx = x;
  screenDrawer().cy = y;
}

void Oimove(float dx, float dy) { Omove(screenDrawer().cx + dx, screenDrawer().cy + dy); }

void Oplot(float x, float y) {
  ScreenDrawer& d = screenDrawer();
  float x1, y1, x2, y2;
  OmapPoint(d.cx, d.cy, x1, y1);
  OmapPoint(x, y, x2, y2);
  // The current point moves before anything can return, so a vector that is clipped away does not
  // displace the next one. It keeps the unclipped plot units.
  d.cx = x;
  d.cy = y;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  Ochkvec(x1, y1, x2, y2, d.clipResult);
  if (d.clipResult == -1) return;
  Mdrwvec(RoundHalfAway(x1), RoundHalfAway(y1), RoundHalfAway(x2), RoundHalfAway(y2));
}

void Oiplot(float dx, float dy) { Oplot(screenDrawer().cx + dx, screenDrawer().cy + dy); }

void Ocsize(float width, float height, float angle) {
  ScreenDrawer& d = screenDrawer();
  d.charWidth = width;
  d.charHeight = height;
  d.charAngle = angle;
}

// Checks the turned box around the whole text before walking through its strokes. The text starts
// at the current point and does not move it.
void Ocplot(std::int32_t count, std::string_view text) {
  ScreenDrawer& d = screenDrawer();
  if (count <= 0 || !d.font.loaded) return;
  const std::size_t n = std::min(static_cast<std::size_t>(count), text.size());
  float ox, oy;
  OmapPoint(d.cx, d.cy, ox, oy);
  const float su = d.charWidth * d.scale / kFontCell, sv = d.charHeight * d.scale / kFontCell;
  const float a = d.charAngle;
  const float h = d.charHeight * d.scale, w = static_cast<float>(n) * d.charWidth * d.scale;
  const float hx = h * std::cos(a + 1.570795f), hy = h * std::sin(a + 1.570795f);
  const float wx = w * std::cos(a), wy = w * std::sin(a);
  const float xs[4] = {ox, ox + hx, ox + wx, ox + hx + wx};
  const float ys[4] = {oy, oy + hy, oy + wy, oy + hy + wy};
  const float xmin = *std::min_element(xs, xs + 4), xmax = *std::max_element(xs, xs + 4);
  const float ymin = *std::min_element(ys, ys + 4), ymax = *std::max_element(ys, ys + 4);
  if (!std::isfinite(xmin + xmax + ymin + ymax)) return;
  if (xmax < d.vx1 || xmin > d.vx2 || ymax < d.vy1 || ymin > d.vy2) return;
  // The box's diagonal stands in for the text: when Ochkvec leaves its ends unchanged, the strokes
  // are drawn without a clip of their own.
  float cx1 = xmin, cy1 = ymin, cx2 = xmax, cy2 = ymax;
  std::int32_t r = -1;
  Ochkvec(cx1, cy1, cx2, cy2, r);
  if (r == -1) return;
  const bool clip = cx1 != xmin || cy1 != ymin || cx2 != xmax || cy2 != ymax;
  const float ca = std::cos(a), sa = std::sin(a);
  ForEachTextStroke(d.font, text.substr(0, n), [&](int pen, int x, int y) {
    float px = static_cast<float>(x) * su, py = static_cast<float>(y) * sv;
    if (a != 0.0f) {
      const float rx = px * ca - py * sa;
      py = px * sa + py * ca;
      px = rx;
    }
    px += ox;
    py += oy;
    if (pen == 1) DrawClipped(d.strokeX, d.strokeY, px, py, clip);
    d.strokeX = px;
    d.strokeY = py;
  });
}

// Skips an ellipse whose centre is outside the window and which meets none of the four border
// lines. Ozschn2 extends the borders endlessly, so some unseen ellipses still pass and are clipped
// in Oplot.
void Okreis(float step, float cx, float cy, float rx, float ry, float start, float sweep, float rotation) {
  const ScreenDrawer& d = screenDrawer();
  bool draw = cx > d.wx1 && cx < d.wx2 && cy > d.wy1 && cy < d.wy2;
  const float edges[4][4] = {{d.wx2, d.wy1, d.wx2, d.wy2},
                             {d.wx2, d.wy2, d.wx1, d.wy2},
                             {d.wx1, d.wy2, d.wx1, d.wy1},
                             {d.wx1, d.wy1, d.wx2, d.wy1}};
  for (int e = 0; e < 4 && !draw; ++e) {
    FPoint p1, p2;
    std::int32_t flag = 1;
    Ozschn2(p1, p2, edges[e][0], edges[e][1], edges[e][2], edges[e][3], cx, cy, rx, ry, rotation, flag);
    draw = flag == 0;
  }
  if (draw) Ocircl(0, step, cx, cy, rx, ry, start, sweep, rotation);
}

// The step is in degrees, the other angles in radians. The first chord starts at the current
// point, so the caller has to move to the start of the arc beforehand.
void Ocircl(float, float step, float cx, float cy, float rx, float ry, float start, float sweep, float rotation) {
  // A step of nothing would divide by zero: ten degrees, as the display takes it.
  if (!(step > 0.0f)) step = 10.0f;
  std::int32_t count = RoundHalfAway(sweep / (step * 0.017453292f));
  count = std::clamp<std::int32_t>(count, 1, kMaxChords);
  // Dividing by the rounded count makes the last chord end at start + sweep: a quarter turn with
  // step 7 gives 12.86, hence 13 chords of about 6.92 degrees.
  const float piece = sweep / static_cast<float>(count);
  const float cr = std::cos(rotation), sr = std::sin(rotation);
  for (std::int32_t k = 1; k <= count; ++k) {
    const float t = start + static_cast<float>(k) * piece;
    const float ct = std::cos(t), st = std::sin(t);
    Oplot(cx + rx * ct * cr - ry * st * sr, cy + rx * ct * sr + ry * st * cr);
  }
}

std::uint16_t LineTypePattern(std::int32_t lineType) {
  switch (lineType) {
    case 2: return 0xCCCC;
    case 3: return 0xFFF0;
    case 4: return 0xFF00;
    case 5: return 0xC7F8;
    default: return 0xFFFF;
  }
}

void SetScreenLineStyle(std::int32_t lineType) {
  console::Current().surface().setLineStyle(LineTypePattern(lineType));
}

void Mdrwvec(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const Metcom& m = metcom();
  if (m.conf5 < m.conf3) {
    y1 = m.conf3 - y1;
    y2 = m.conf3 - y2;
  }
  SetScreenLineStyle(m.lineType);
  const float f = m.screenScale;  // 1 / value 66
  const std::int32_t px1 = RoundHalfAway(x1 * static_cast<double>(f));
  const std::int32_t px2 = RoundHalfAway(x2 * static_cast<double>(f));
  // Parallel lines are set off up and down for a flat line, sideways for a steep one. Pens 3 and 4
  // give two lines, 5 and above three.
  const bool flat = std::abs(x2 - x1) > std::abs(y2 - y1);
  auto line = [&](std::int32_t o) {
    const std::int32_t ox = flat ? 0 : o, oy = flat ? o : 0;
    Lmline(px1 + ox, y1 + oy, px2 + ox, y2 + oy, m.colour, 1);
  };
  line(0);
  if (m.pen >= 3) line(-1);
  if (m.pen >= 5) line(1);
  // The style belongs to the console surface, so it goes back to solid for whatever is drawn next.
  SetScreenLineStyle(1);
}

// Sorts p in place. n must be at least 2, or the index n / 2 - 1 is negative; for 6 points the
// outputs are p[2] and p[3].
void Osorpoi(int n, FPoint* p, float& x1, float& y1, float& x2, float& y2) {
  for (int i = 0; i < n - 1; ++i)
    for (int j = i + 1; j < n; ++j)
      if (p[j].x < p[i].x) std::swap(p[i], p[j]);
  x1 = p[n / 2 - 1].x;
  y1 = p[n / 2 - 1].y;
  x2 = p[n / 2].x;
  y2 = p[n / 2].y;
}

// The clipped ends come back in sorted order, so the segment may run the other way round; with
// result -1 they are unchanged.
void Ochkvec(float& x1, float& y1, float& x2, float& y2, std::int32_t& result) {
  const ScreenDrawer& d = screenDrawer();
  result = -1;
  if (Outside(x1, y1, x2, y2, d)) return;
  const float dx = x2 - x1, dy = y2 - y1;
  if (std::fabs(dx) > 0.01f && std::fabs(dy) > 0.01f) {
    const float m = dy / dx, b = y1 - m * x1;
    const float yl = m * d.vx1 + b, yr = m * d.vx2 + b;
    if ((yl < d.vy1 && yr < d.vy1) || (yl > d.vy2 && yr > d.vy2)) return;
    // The ends and the line's crossings with the four borders, sorted by x: the middle two bound
    // the visible part. In an area 0..10 by 0..10, (-5, 1)-(5, 6) gives x = -7, -5, 0, 5, 10, 13
    // and so (0, 3.5)-(5, 6).
    FPoint p[6] = {{x1, y1}, {x2, y2}, {(d.vy1 - b) / m, d.vy1}, {d.vx1, yl}, {d.vx2, yr}, {(d.vy2 - b) / m, d.vy2}};
    float a1, b1, a2, b2;
    Osorpoi(6, p, a1, b1, a2, b2);
    if (Outside(a1, b1, a2, b2, d)) return;
    x1 = a1;
    y1 = b1;
    x2 = a2;
    y2 = b2;
    result = 1;
  } else if (std::fabs(dx) > 0.01f) {
    FPoint p[4] = {{x1, y1}, {x2, y2}, {d.vx1, y1}, {d.vx2, y1}};
    Osorpoi(4, p, x1, y1, x2, y2);
    result = 1;
  } else {
    // Coordinates are exchanged so that the sort runs along y. A segment of no length lands here
    // too and comes back as a point.
    FPoint p[4] = {{y1, x1}, {y2, x2}, {d.vy1, x1}, {d.vy2, x1}};
    Osorpoi(4, p, y1, x1, y2, x2);
    result = 1;
  }
}

// An a below 0.01 in size counts as zero and leaves a linear equation. A discriminant near zero
// gives one root twice; with flag 1 the roots are not set.
void Ozquad(double& r1, double& r2, double a, double b, double c, std::int32_t& flag) {
  flag = 0;
  if (std::fabs(a) >= 0.01) {
    const double D = b * b - 4 * a * c;
    if (D > 0.01) {
      r1 = (std::sqrt(D) - b) / (2 * a);
      r2 = (-b - std::sqrt(D)) / (2 * a);
    } else if (D <= -0.01) {
      flag = 1;
    } else {
      r1 = r2 = -b / (2 * a);
    }
  } else if (std::fabs(b) > 0.01) {
    r1 = r2 = -c / b;
  } else {
    flag = 1;
  }
}

// Works in the ellipse's own frame, shifted to its centre and turned by the rotation, where the
// equation has no mixed term, then turns the points back. p1 and p2 are set only when flag is 0.
void Ozschn2(FPoint& p1, FPoint& p2, float ax, float ay, float bx, float by, float cx, float cy, float rx,
             float ry, float rotation, std::int32_t& flag) {
  const double cr = std::cos(rotation), sr = std::sin(rotation);
  auto toFrame = [&](double x, double y, double& u, double& v) {
    x -= cx;
    y -= cy;
    u = x * cr + y * sr;
    v = -x * sr + y * cr;
  };
  double u1, v1, u2, v2;
  toFrame(ax, ay, u1, v1);
  toFrame(bx, by, u2, v2);
  const double du = u2 - u1, dv = v2 - v1;
  flag = 1;
  if (std::fabs(du) < 0.01 && std::fabs(dv) < 0.01) return;
  const double c = rx, dd = ry;
  double q1 = 0, q2 = 0, s1u, s1v, s2u, s2v;
  // A nearly upright line has no usable slope, so u is held and v solved for. The du test stands
  // first and keeps dv / du from dividing by zero.
  if (std::fabs(du) < 0.01 || std::fabs(dv / du) > 1000) {
    const double x = u1;
    Ozquad(q1, q2, c * c, 0, x * x * dd * dd - c * c * dd * dd, flag);
    s1u = s2u = x;
    s1v = q1;
    s2v = q2;
  } else {
    const double k = dv / du, t = v1 - k * u1;
    Ozquad(q1, q2, k * k * c * c + dd * dd, 2 * k * c * c * t, t * t * c * c - c * c * dd * dd, flag);
    s1u = q1;
    s2u = q2;
    s1v = k * q1 + t;
    s2v = k * q2 + t;
  }
  if (flag != 0) return;
  p1 = {static_cast<float>(s1u * cr - s1v * sr + cx), static_cast<float>(s1u * sr + s1v * cr + cy)};
  p2 = {static_cast<float>(s2u * cr - s2v * sr + cx), static_cast<float>(s2u * sr + s2v * cr + cy)};
}

void LoadVectorFont() {
  ScreenDrawer& d = screenDrawer();
  const std::filesystem::path path = FindFontFile();
  // Each Oinioli tries the load again; while font.loaded is false, Ocplot returns without drawing.
  const IoStatus s = ReadVectorFontFile(path, d.font);
  if (s.ok()) return;
  // Shown once per process: the on-screen pictures are drawn again and again.
  static bool shown = false;
  if (shown) return;
  shown = true;
  tessera::Error_Message("Die Zeichenschrift ZGRA.DAT kann nicht gelesen werden (" + Utf8ToCp850(s.message()) +
                         "); die Zeichnung wird ohne Texte gezeigt.");
}

}  // namespace vx
