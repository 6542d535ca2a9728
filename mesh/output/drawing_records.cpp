/*
 * Turns drawing operations into code lines and operand lines and keeps the drawing state in the
 * single Plott that PLOTT returns. An operation writes through Code, Reals and Line, then updates
 * the current point or the pen state. Line sends the text to the sink if one is set, otherwise to
 * the unit, and counts failures instead of returning them. Plmetaa must run first for a new file,
 * since it resets the state and the failure count. The state is shared by the whole process, so
 * one drawing is written at a time.
 */
#include "mesh/output/drawing_records.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "project/units.h"
#include "runtime/fformat.h"

namespace vx::mesh {

namespace {

DrawingLineSink& Sink() {
  static DrawingLineSink s;
  return s;
}
std::int32_t& Failures() {
  static std::int32_t n = 0;
  return n;
}

void Line(std::string_view line) {
  Plott& p = PLOTT();
  const bool ok = Sink() ? Sink()(line) : project::WriteLine(p.unit, line).ok();
  if (!ok) ++Failures();
}

// Also records the code as lastCode, which PlCode17 checks. Operations that need another value
// there set it after this call.
void Code(std::int32_t code) {
  Line(ListInteger(code));
  PLOTT().lastCode = code;
}

void Reals(std::initializer_list<float> values) {
  std::string l;
  for (float v : values) {
    if (!l.empty()) l += ' ';
    l += ListReal(v);
  }
  Line(l);
}

// True when at least one direction exceeds the minimum step. With the default of 0, only a step of
// zero length is dropped.
bool Step(float dx, float dy) {
  const float m = PLOTT().minimumStep;
  return std::fabs(dx) > m || std::fabs(dy) > m;
}

}  // namespace

Plott& PLOTT() {
  static Plott p;
  return p;
}

void SetDrawingLineSink(DrawingLineSink sink) { Sink() = std::move(sink); }

// NaN and infinity become 0.0, and a decimal point is always present: 3 gives 3.0 and 0.25 stays
// 0.25. Fixed notation of a float fits the 64 characters, even for the largest values.
std::string ListReal(float v) {
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

std::string ListInteger(std::int32_t v) { return std::to_string(v); }

void Plmetaa(std::int32_t unit, float spare) {
  PLOTT() = Plott{};
  PLOTT().unit = unit;
  PLOTT().spare = spare;
  Failures() = 0;
}

void PlLineType(std::int16_t type) {
  Plott& p = PLOTT();
  if (type == p.lineType) return;
  Code(14);
  Line(ListInteger(type));
  p.lineType = type;
}

void PlPage(float width, float height) {
  Code(1);
  Reals({width, height});
}

void PlWindow(float x1, float x2, float y1, float y2) {
  Code(2);
  Reals({x1, x2, y1, y2});
}

// The current point moves by the same amount as the origin: going from origin 0 to 10 takes a
// point at 5 to 15.
void PlOrigin(float x, float y) {
  Plott& p = PLOTT();
  Code(3);
  Reals({x, y});
  p.x += x - p.originX;
  p.y += y - p.originY;
  p.originX = x;
  p.originY = y;
}

void PlMove(float x, float y) {
  Code(4);
  Reals({x, y});
  PLOTT().x = x;
  PLOTT().y = y;
}

// While drawing is not visible the step goes out as code 7, the code of a relative move, so the
// position is still followed. lastCode becomes 5 in both cases.
void PlRelativeDraw(float dx, float dy) {
  Plott& p = PLOTT();
  if (!Step(dx, dy)) return;
  Line(ListInteger(p.visible ? 5 : 7));
  Reals({dx, dy});
  p.x += dx;
  p.y += dy;
  p.lastCode = 5;
}

void PlDraw(float x, float y) {
  Plott& p = PLOTT();
  Line(ListInteger(p.visible ? 6 : 4));
  Reals({x, y});
  p.x = x;
  p.y = y;
  p.lastCode = 6;
}

void PlRelativeMove(float dx, float dy) {
  Plott& p = PLOTT();
  if (!Step(dx, dy)) return;
  Code(7);
  Reals({dx, dy});
  p.x += dx;
  p.y += dy;
}

void PlRelativeDraw2(float dx, float dy) {
  Plott& p = PLOTT();
  if (!Step(dx, dy)) return;
  Line(ListInteger(p.visible ? 12 : 7));
  Reals({dx, dy});
  p.x += dx;
  p.y += dy;
  p.lastCode = 12;
}

// Visibility returns even when the length is refused. The text is cut or padded with blanks to
// exactly the length announced on the line before it.
void PlText(std::int32_t length, std::string_view text) {
  Plott& p = PLOTT();
  p.visible = 1;
  if (length > 254 || length < 0) return;
  Code(8);
  Line(ListInteger(length));
  std::string t(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(length))));
  t.resize(static_cast<std::size_t>(length), ' ');
  Line(t);
}

void PlCharacterSize(float width, float height, float angle) {
  Plott& p = PLOTT();
  // The angle is compared with a tolerance of 0.01, width and height exactly; an unchanged setting
  // writes nothing.
  if (std::fabs(angle - p.angle) < 0.01f && width == p.charWidth && height == p.charHeight) return;
  Code(9);
  Reals({width, height, angle});
  p.charWidth = width;
  p.charHeight = height;
  p.angle = angle;
}

void PlCode10(float a, float b) {
  if (!PLOTT().visible) return;
  Code(10);
  Reals({a, b});
}

void PlCode10Always(float a, float b) {
  Code(10);
  Reals({a, b});
  PLOTT().lastCode = 1;
}

void PlSecondMove(float x, float y) {
  Code(4);
  Reals({x, y});
  PLOTT().x = x;
  PLOTT().y = y;
  PLOTT().lastCode = 11;
}

// Writes no line and only moves the current point, turned by the text angle. At angle 0 with
// characters 2 wide and 3 high, an advance of 4 and 1 adds 8 to x and takes 3 from y.
void PlTextAdvance(float dx, float dy) {
  Plott& p = PLOTT();
  if (!p.visible) return;
  const float a = p.angle * 3.141592f / 180.0f;
  p.x = p.x + std::sin(a) * p.charHeight * dy + std::cos(a) * p.charWidth * dx;
  p.y = p.y - std::cos(a) * p.charHeight * dy + std::sin(a) * p.charWidth * dx;
  p.lastCode = 12;
}

// All eight values go on one line in fields of 20 characters, without separators. The second and
// third value become the current point.
void PlArc(const std::array<float, 8>& values) {
  Plott& p = PLOTT();
  if (!p.visible) return;
  Code(15);
  std::string l;
  for (float v : values) {
    const auto w = fmt::Write("(F20.6)", {v});
    l += w.records.empty() ? std::string(20, ' ') : w.records[0];
  }
  Line(l);
  p.x = values[1];
  p.y = values[2];
}

void PlCode18(std::int16_t p, float q) {
  if (!PLOTT().visible) return;
  Code(18);
  const float t = std::trunc(q);
  // The range check comes before the conversion, since converting an out-of-range float to an
  // integer is undefined. 2.9 gives 2, and 40000 gives 0.
  const std::int32_t iq = std::isfinite(t) && std::fabs(t) <= 32767.0f ? static_cast<std::int32_t>(t) : 0;
  Line(ListInteger(p) + " " + ListInteger(static_cast<std::int16_t>(iq)));
}

void PlCode18Status(std::int16_t p, std::int16_t q, std::int32_t& status) {
  Code(18);
  Line(ListInteger(p) + " " + ListInteger(q));
  status = 0;
}

void PlCode17(std::int16_t value) {
  // Directly after another code 17 nothing is written, even if the value differs.
  if (PLOTT().lastCode == 17) return;
  Code(17);
  Line(ListInteger(value));
}

// The first pen is written and makes drawing visible. Any later call writes nothing, adds the pen
// to the list if it is new and there is room, and turns visibility off, also when the pen is the
// same.
void PlPen(std::int16_t pen) {
  Plott& p = PLOTT();
  if (p.penCount == 0) {
    p.pens[0] = pen;
    p.penCount = 1;
    Code(13);
    Line(ListInteger(pen));
    p.pen = pen;
    p.visible = 1;
    return;
  }
  bool listed = false;
  for (std::int32_t i = 0; i < p.penCount; ++i) listed = listed || p.pens[static_cast<std::size_t>(i)] == pen;
  if (!listed && p.penCount < kPenListSize) p.pens[static_cast<std::size_t>(p.penCount++)] = pen;
  p.visible = 0;
}

void PlWriteLine(std::string_view line) { Line(line); }

std::int32_t DrawingWriteFailures() { return Failures(); }

// Position 7 gives DATE0007.DAT, which with the closing NUL fills the 13 characters exactly.
void Posns(std::int32_t position, Text<13>& name) {
  const auto w = fmt::Write("(I4.4)", {position});
  std::string n = "DATE" + (w.records.empty() ? std::string("****") : w.records[0]) + ".DAT";
  n += '\0';
  name = Text<13>(n);
}

}  // namespace vx::mesh
