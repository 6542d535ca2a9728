/*
 * Turns drawing calls into either numbered records of a metafile or calls of the screen drawer.
 * Metini comes first: it picks the target, computes the drawing area and sets the starting
 * attributes; Metend closes a file. Between them the routines share one Metcom, which holds the
 * angle, pen, line type, character size and scales. The world routines map their coordinates with
 * the scales from Mwscal and then go through the plain plot routines, which apply the drawing
 * angle last.
 */
#include "screen/drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/tessera/tessera.h"
#include "project/bconf.h"
#include "project/units.h"
#include "runtime/fformat.h"
#include "runtime/numconv.h"
#include "runtime/program_end.h"
#include "screen/screen_drawer.h"

namespace vx {

namespace {

// The unit of a screen drawing is the null device: what is written there
// goes nowhere.
bool gNullUnit = true;

// All file output passes through here, so a screen drawing drops its records at one place. A
// failed write shows a message and ends the program by exception; callers need not test for it.
void Line(std::string_view text) {
  if (gNullUnit) return;
  const Metcom& m = metcom();
  if (IoStatus s = project::WriteLine(m.unit, text); !s.ok()) {
    const std::string name = project::UnitName(m.unit);
    tessera::Error_Message("Die Zeichnung " + name + " kann nicht geschrieben werden: " +
                           Utf8ToCp850(s.message()));
    throw ProgramEnd(1, "drawing file cannot be written");
  }
}

std::string I(std::string_view format, std::int32_t v) {
  const auto w = fmt::Write(format, {v});
  return w.records.empty() ? std::string() : w.records[0];
}

void Code(std::int32_t code) { Line(I("(I2)", code)); }

void Reals(std::initializer_list<float> v) { Mcreal(std::span<const float>(v.begin(), v.size())); }

// Turns counterclockwise about the origin: (1, 0) with a quarter turn gives (0, 1).
void Rotate(float x, float y, float a, float& xo, float& yo) {
  const float c = std::cos(a), s = std::sin(a);
  xo = x * c - y * s;
  yo = x * s + y * c;
}

}  // namespace

Metcom& metcom() {
  static Metcom m;
  return m;
}

std::string McrealLine(std::span<const float> values) {
  std::vector<fmt::Value> list;
  // A record holds ten values at most; further ones are dropped.
  const std::size_t n = std::min<std::size_t>(values.size(), 10);
  for (std::size_t i = 0; i < n; ++i) list.emplace_back(values[i]);
  const auto w = fmt::Write("(10G15.7)", list);
  std::string out;
  if (w.records.empty()) return out;
  const std::string& rec = w.records[0];
  std::size_t i = 0;
  // The fields are split at blanks. That works because a G15.7 number takes at most 14 characters,
  // which leaves a blank in front of each.
  for (std::size_t k = 0; k < n; ++k) {
    while (i < rec.size() && rec[i] == ' ') ++i;
    std::size_t j = i;
    while (j < rec.size() && rec[j] != ' ') ++j;
    std::string t = rec.substr(i, j - i);
    i = j;
    // Catches negative zero too, since it compares equal to zero.
    if (values[k] == 0.0f) {
      // A number with an exponent, such as 0.1000000E+10, has its E four places from the end and
      // stays whole; stripping zeros there would change the exponent. Otherwise 2.500000 becomes
      // 2.5 and 100.0000 becomes "100.", as the point stops the loop.
      t = "0";
    } else if (!(t.size() >= 4 && t[t.size() - 4] == 'E')) {
      while (t.size() > 1 && t.back() == '0') t.pop_back();
    }
    if (k != 0) out += ' ';
    out += t;
  }
  return out;
}

void Mcreal(std::span<const float> values) { Line(McrealLine(values)); }

// A nonzero nameLength selects a metafile, zero selects the screen.
void Metini(std::int32_t unit, std::string_view name, std::int32_t nameLength, float left, float right,
            float lower, float upper) {
  Metcom& m = metcom();
  m.angle = 0;
  std::int32_t status = 0;
  project::Lbconf(status, unit);
  std::int32_t v10 = project::BconfValue(10);
  std::int32_t v11 = project::BconfValue(11);
  // A page without height or width would divide by zero: the margins are
  // then taken as plot units.
  const float ph = v10 > 0 ? static_cast<float>(v10) : 180.0f;
  const float pw = v11 > 0 ? static_cast<float>(v11) : 240.0f;
  // Margins are converted from the configured page to a plot page of 240 by 180. With a page width
  // of 480, a left margin of 20 and a right one of 40 become 10 and 20, so the area runs from 10
  // to 220.
  m.marginLeft = left * 240.0f / pw;
  m.marginRight = right * 240.0f / pw;
  m.marginLower = lower * 180.0f / ph;
  m.marginUpper = upper * 180.0f / ph;
  m.x1 = m.marginLeft;
  m.x2 = 240.0f - m.marginRight;
  m.y1 = m.marginLower;
  m.y2 = 180.0f - m.marginUpper;
  m.unit = unit;
  if (nameLength != 0) {
    m.screen = 0;
    project::SetConfigValue(6, RoundHalfAway(left) + 1);
    project::SetConfigValue(7, v10 - RoundHalfAway(lower));
    project::SetConfigValue(8, v11 - RoundHalfAway(right));
    project::SetConfigValue(9, RoundHalfAway(upper) + 1);
    project::Sbconf(status, unit);
    std::int32_t open = 0;
    project::Openan(unit, open, nameLength, name, project::kOpenUnknown, project::kFormatted,
                    project::kSequential, 0, 0);
    // Has to be cleared before the header, or Line would drop it.
    gNullUnit = false;
    Line("ANFANG METAFILE");
    Line("0 0");
    Code(1);
    Reals({(m.x2 - m.x1) / 2.54f, (m.y2 - m.y1) / 2.54f});
  } else {
    m.screen = 1;
    gNullUnit = true;
    m.conf2 = project::BconfValue(2);
    m.conf3 = project::BconfValue(3);
    m.conf4 = project::BconfValue(4);
    m.conf5 = project::BconfValue(5);
    float v66 = project::BconfReal(66);
    // The negated comparison also catches NaN, which the division below would otherwise carry into
    // the scale.
    if (!(v66 > 0.0f) || !std::isfinite(v66)) v66 = 1.0f;
    m.screenScale = 1.0f / v66;
    Oinioli(RoundHalfAway(m.conf2 * v66), RoundHalfAway(m.conf4 * v66), std::min(m.conf3, m.conf5),
            std::max(m.conf3, m.conf5), 0, 0);
    Oscale(0, 240, 0, 180);
    m.colour = 15;
  }
  // The order matters: Mcmasz derives the size factor from the area, and Mcsize multiplies by that
  // factor.
  Mscale(m.x1, m.x2, m.y1, m.y2);
  Mcmasz(1);
  Mcsize(1, 1, 0);
  Mpen(1);
  Mltype(1);
}

void Metend() {
  Metcom& m = metcom();
  if (gNullUnit) return;
  // Set before closing, so that a second call does nothing even when this one ends in the
  // exception.
  gNullUnit = true;
  std::int32_t status = 0;
  // The name is fetched while the unit is still open, for use in the exception.
  const std::string name = project::UnitName(m.unit);
  project::CloseUnit(m.unit, status);
  // CloseUnit has shown the failure with the file's name.
  if (status != 0) throw ProgramEnd(1, "drawing file " + name + " cannot be written");
}

namespace {
// A point or vector rotated by the drawing angle: the record of its code, or
// the screen drawer's routine.
void PlotCommand(std::int32_t code, float x, float y, void (*screen)(float, float)) {
  const Metcom& m = metcom();
  float rx, ry;
  Rotate(x, y, m.angle, rx, ry);
  if (m.screen == 1) return screen(rx, ry);
  Code(code);
  Reals({rx, ry});
}
}  // namespace

// Points and relative steps can share one path because a rotation about the origin is linear: the
// turned step equals the difference of the turned points.
void Mmove(float x, float y) { PlotCommand(4, x, y, Omove); }
void Mplot(float x, float y) { PlotCommand(6, x, y, Oplot); }
void Mimove(float dx, float dy) { PlotCommand(7, dx, dy, Oimove); }
void Miplot(float dx, float dy) { PlotCommand(5, dx, dy, Oiplot); }

void Mcsize(float width, float height, float angle) {
  Metcom& m = metcom();
  // The sizes are stored without the factor, so that Msetwi can pass them in again without scaling
  // them twice.
  m.charWidth = width;
  m.charHeight = height;
  const float w = width * m.sizeFactor, h = height * m.sizeFactor, a = m.angle + angle;
  if (m.screen == 1) return Ocsize(w, h, a);
  Code(9);
  Reals({w, h, a});
}

void Msetwi(float angle) {
  Metcom& m = metcom();
  m.angle = angle;
  // Sends the character size again because the text direction travels with it; changing the angle
  // alone would leave text at the old slant.
  Mcsize(m.charWidth, m.charHeight, 0);
}

void Mcplot(std::string_view text, std::int32_t count, float value, std::string_view format,
            std::int32_t formatLength) {
  if (count <= 0) return;
  Metcom& m = metcom();
  // Line type 1 stays in force afterwards, so a caller that draws with another type must set it
  // again.
  Mltype(1);
  const std::size_t n = static_cast<std::size_t>(count);
  const bool formatted = formatLength > 0;
  std::string shown;
  if (formatted) {
    const std::string_view f = format.substr(0, std::min<std::size_t>(format.size(), formatLength));
    const bool integer = f.find_first_of("Ii") != std::string_view::npos;
    const auto w = integer ? fmt::Write(f, {TruncToInt(value)}) : fmt::Write(f, {value});
    shown = w.records.empty() ? std::string() : w.records[0];
  } else {
    shown = std::string(text.substr(0, std::min(n, text.size())));
    if (shown.size() < n) shown.resize(n, ' ');
  }
  if (m.screen == 1) {
    // A formatted value is brought to 20 characters and then cut to count, so a count of 25 still
    // shows 20.
    if (formatted) {
      shown = Padded(shown, 20);
      if (shown.size() > n) shown.resize(n);
    }
    Ocplot(static_cast<std::int32_t>(shown.size()), shown);
    return;
  }
  // Blank plain text leaves no record in the file; a formatted value is written in any case.
  if (!formatted && std::all_of(shown.begin(), shown.end(), [](char c) { return c == ' ' || c == '\0'; }))
    return;
  Code(8);
  Line(I("(I2)", count));
  Line(shown);
}

void Mpen(std::int32_t pen) {
  Metcom& m = metcom();
  // An unchanged pen writes no record. On the screen the number is merely remembered. Mltype works
  // the same way.
  if (pen == m.pen) return;
  m.pen = pen;
  if (m.screen == 1) return;
  Code(13);
  Line(I("(I2)", pen));
}

void Mltype(std::int32_t lineType) {
  Metcom& m = metcom();
  if (lineType == m.lineType) return;
  m.lineType = lineType;
  if (m.screen == 1) return;
  Code(14);
  Line(I("(I2)", lineType));
}

void Mcirc(float step, float cx, float cy, float rx, float ry, float start, float sweep, float rotation) {
  Metcom& m = metcom();
  float rcx, rcy;
  Rotate(cx, cy, m.angle, rcx, rcy);
  if (m.screen == 1) {
    const float cs = std::cos(start), ss = std::sin(start), cr = std::cos(rotation), sr = std::sin(rotation);
    // Moves to the first point of the arc. It passes unturned coordinates because Mmove applies
    // the drawing angle itself, whereas Okreis is given the turned centre.
    Mmove(cx + rx * cs * cr - ry * ss * sr, cy + rx * cs * sr + ry * ss * cr);
    Okreis(step, rcx, rcy, rx, ry, start, sweep, rotation + m.angle);
    return;
  }
  Code(15);
  // The rotation is written in degrees, while start and sweep stay in radians.
  Reals({step, rcx, rcy, rx, ry, start, sweep, (rotation + m.angle) * 180.0f / 3.1415927f});
}

void Mscale(float x1, float x2, float y1, float y2) {
  if (metcom().screen == 1) return;
  Code(2);
  Reals({x1, x2, y1, y2});
}

void Mcmasz(std::int32_t mode) {
  Metcom& m = metcom();
  // The longer side of the area sets the factor: 210 units give about 8.27. Mode 0 gives 1, and
  // the screen uses its fixed factor for either mode. A new factor takes effect with the next
  // Mcsize.
  m.sizeFactor = mode != 0 ? std::max(m.x2 - m.x1, m.y2 - m.y1) / 25.4f : 1.0f;
  if (m.screen == 1) {
    m.sizeFactor = 2.6f;
    return;
  }
  Code(91);
  Line(I("(I2)", mode));
}

void Msetfa(std::int32_t colour) {
  // Four digits are used because 140 does not fit the two-digit field of the other codes.
  Line(I("(I4)", 140));
  Line(I("(I4)", colour));
}

void Msetco(std::int32_t colour) { metcom().colour = colour; }

void Mbox(float x, float y, float width, float height, float angle) {
  Metcom& m = metcom();
  // The corner is placed under the old drawing angle; the added angle turns just the sides. These
  // are relative steps, so the box closes at its corner.
  Mmove(x, y);
  const float saved = m.angle;
  m.angle += angle;
  Miplot(width, 0);
  Miplot(0, height);
  Miplot(-width, 0);
  Miplot(0, -height);
  m.angle = saved;
}

void Mline(std::span<const float> x, std::span<const float> y, std::int32_t n) {
  // A negative n is raised to 0 before the conversion, which would otherwise make it huge. The
  // shorter array also limits the count. A single point gives a move without a line.
  const std::size_t k = std::min({static_cast<std::size_t>(std::max(n, 0)), x.size(), y.size()});
  if (k == 0) return;
  Mmove(x[0], y[0]);
  for (std::size_t i = 1; i < k; ++i) Mplot(x[i], y[i]);
}

void Mbline(float x1, float y1, float x2, float y2) {
  const float x[2] = {x1, x2}, y[2] = {y1, y2};
  Mline(x, y, 2);
}

// Turns by the opposite angle and so undoes Rotate: (0, 1) with a quarter turn gives (1, 0).
void Mtrwin(float x, float y, float& xOut, float& yOut, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float xo = x * c + y * s;
  const float yo = y * c - x * s;
  xOut = xo;
  yOut = yo;
}

void Mwscal(float wx1, float wx2, float wy1, float wy2, float vx1, float vx2, float vy1, float vy2,
            std::int32_t anisotropic) {
  Metcom& m = metcom();
  // A world window without width or height has no scale: the old one stays,
  // so that no undefined number reaches the drawing.
  const float dw = wx2 - wx1, dh = wy2 - wy1;
  if (dw == 0.0f || dh == 0.0f || !std::isfinite(dw) || !std::isfinite(dh)) return;
  m.wx1 = wx1;
  m.wx2 = wx2;
  m.wy1 = wy1;
  m.wy2 = wy2;
  // The viewport is clipped to the drawing area before the scales are taken, so they fit the
  // clipped size.
  m.vx1 = std::max(vx1, m.x1);
  m.vx2 = std::min(vx2, m.x2);
  m.vy1 = std::max(vy1, m.y1);
  m.vy2 = std::min(vy2, m.y2);
  m.sx = (m.vx2 - m.vx1) / dw;
  m.sy = (m.vy2 - m.vy1) / dh;
  // The smaller scale serves both axes and keeps shapes true: a world of 10 by 10 in a viewport of
  // 200 by 100 gives 20 and 10, so both become 10.
  if (anisotropic == 0) m.sx = m.sy = std::min(m.sx, m.sy);
}

void Mwtran(float x, float y, float& px, float& py) {
  const Metcom& m = metcom();
  // Centre maps to centre. With world 0 to 10, viewport 20 to 220 and scale 10, x = 0 lands at -50
  // + 120 = 70.
  const float ux = (x - (m.wx1 + m.wx2) / 2) * m.sx + (m.vx1 + m.vx2) / 2;
  const float uy = (y - (m.wy1 + m.wy2) / 2) * m.sy + (m.vy1 + m.vy2) / 2;
  // Turned back here because the plot routines turn forward by the same angle; the two cancel for
  // points.
  Mtrwin(ux, uy, px, py, m.angle);
}

void Mtranw(float px, float py, float& wx, float& wy) {
  const Metcom& m = metcom();
  // The strip left free on each side by the centring: (200 - 10 * 10) / 2 = 50 for a viewport from
  // 20 to 220, so px = 70 leads back to 0. The point is taken as not turned, and a zero scale
  // yields 0 in place of a division.
  const float mx = ((m.vx2 - m.vx1) - (m.wx2 - m.wx1) * m.sx) / 2;
  const float my = ((m.vy2 - m.vy1) - (m.wy2 - m.wy1) * m.sy) / 2;
  wx = m.sx != 0.0f ? (px - m.vx1 - mx) / m.sx : 0.0f;
  wy = m.sy != 0.0f ? (py - m.vy1 - my) / m.sy : 0.0f;
}

void Mwline(std::int32_t pen, std::int32_t lineType, float x1, float y1, float x2, float y2) {
  Mpen(pen);
  Mltype(lineType);
  WorldMove(x1, y1);
  WorldDraw(x2, y2);
}

void Mwbox(std::int32_t pen, std::int32_t lineType, float x, float y, float width, float height, float angle) {
  Mpen(pen);
  Mltype(lineType);
  float px, py;
  Mwtran(x, y, px, py);
  // The corner is mapped as a point, but width and height are lengths and take the scale without
  // the offset.
  Mbox(px, py, width * metcom().sx, height * metcom().sy, angle);
}

void Mwcirc(std::int32_t pen, std::int32_t lineType, float step, float cx, float cy, float rx, float ry,
            float start, float sweep, float rotation) {
  Mpen(pen);
  Mltype(lineType);
  float px, py;
  Mwtran(cx, cy, px, py);
  // Each radius takes the scale of its own axis, so with unequal scales a circle becomes an
  // ellipse.
  Mcirc(step, px, py, rx * metcom().sx, ry * metcom().sy, start, sweep, rotation);
}

void WorldMove(float x, float y) {
  float px, py;
  Mwtran(x, y, px, py);
  Mmove(px, py);
}

void WorldDraw(float x, float y) {
  float px, py;
  Mwtran(x, y, px, py);
  Mplot(px, py);
}

// A relative step is scaled without Mwtran's turn back, so the drawing angle does turn it, unlike
// the points of WorldMove and WorldDraw. The same holds for ScaledRelativeDraw.
void Mwmopl(float dx, float dy) { Mimove(dx * metcom().sx, dy * metcom().sy); }

void ScaledRelativeDraw(float dx, float dy) { Miplot(dx * metcom().sx, dy * metcom().sy); }

}  // namespace vx
