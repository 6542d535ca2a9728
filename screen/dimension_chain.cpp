// Dimension chains of the technical drawings, drawn through the drawing
// layer: a dimension line along the pieces, a tick and a small hexagon dot
// at every division point, each piece's value above it, and an overall
// dimension further out. Values below one unit lose their leading zero and
// decimal point; in mode 1 the third decimal is a raised digit.
#include <cstdlib>
#include <numeric>

#include "runtime/fformat.h"
#include "screen/drawing.h"

namespace vx {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kCharStep = 2.54f;

struct Layout {
  std::string text;    // 21 characters, positions 1-21
  int s = 0, e = 0;    // first and last position written
  bool raised = false;
};

Layout Lay(float value, std::int32_t mode) {
  fmt::Written w = mode == 3 || mode == 1 ? fmt::Write("(F20.3)", {value})
                   : mode == 2           ? fmt::Write("(F20.1)", {value})
                                         : fmt::Write("(F19.2,A1)", {value, "0"});
  Layout l;
  l.text = Padded(w.records.empty() ? std::string() : w.records[0], 21);
  auto at = [&](int p) { return l.text[static_cast<std::size_t>(p - 1)]; };
  const int c = mode == 3 ? 0 : mode == 2 ? 19 : 17;
  l.s = 20;
  for (int p = 1; p <= 20; ++p)
    if (at(p) != ' ') {
      l.s = p;
      break;
    }
  l.e = 20;
  if (at(20) == '0') l.e = mode == 2 ? 18 : 19;
  if (mode == 3) {
    l.e = 19;
    if (at(19) == '0') {
      l.e = 18;
      if (at(18) == '0') l.e = 16;
    }
  }
  if (mode < 2 && std::strtod(l.text.substr(0, 20).c_str(), nullptr) < 0.1) l.s += 2;
  if (l.s == c || (l.s == c - 1 && at(l.s) == '0')) l.s = c + 1;
  if (mode != 2 && l.e == 20) {
    l.e = 19;
    l.raised = mode == 1;
  }
  return l;
}

void TickAndDot(float x, float h) {
  Mmove(x, h - 1.5f);
  Miplot(0, 3.0f);
  Mcirc(60, x, h, 0.4f, 0.4f, 0, kTwoPi, 0);
}

struct Chain {
  float x0, factor;
  std::int32_t textFlag, mode;

  void valueText(float v, float h, float xc) const {
    const Layout l = Lay(v * factor, mode);
    const float width = static_cast<float>(l.e - l.s + 1) * kCharStep;
    const float x = xc + v / 2 - width / 2;
    Mmove(x, h + 2.0f);
    if (l.e >= l.s) Mcplot(std::string_view(l.text).substr(static_cast<std::size_t>(l.s - 1)), l.e - l.s + 1, 0, "", 0);
    if (l.raised) {
      Mmove(x + static_cast<float>(19 - l.s + 1) * kCharStep, h + 3.27f);
      Mcplot(std::string_view(l.text).substr(19, 1), 1, 0, "", 0);
    }
  }

  void line(float h, std::span<const float> pieces) const {
    const float sum = std::accumulate(pieces.begin(), pieces.end(), 0.0f);
    Mmove(x0 - 1.5f, h);
    Miplot(sum + 3.0f, 0);
    TickAndDot(x0, h);
    float xc = x0;
    for (float v : pieces) {
      if (textFlag != 0) valueText(v, h, xc);
      xc += v;
      TickAndDot(xc, h);
    }
  }
};

}  // namespace

DimensionText DimensionValueText(float value, std::int32_t mode) {
  const Layout l = Lay(value, mode);
  DimensionText t;
  if (l.e >= l.s) t.text = l.text.substr(static_cast<std::size_t>(l.s - 1), static_cast<std::size_t>(l.e - l.s + 1));
  if (l.raised) t.raised = l.text.substr(19, 1);
  return t;
}

void Mmasli(std::span<const float> lengths, std::int32_t n, float x, float y, float angle, float factor,
            std::int32_t textFlag, std::int32_t mode, float offset) {
  Mpen(1);
  Mltype(1);
  Mcsize(1, 1, angle);
  Metcom& m = metcom();
  const float saved = m.angle;
  const std::size_t k = std::min(lengths.size(), static_cast<std::size_t>(std::max(n, 0)));
  const std::span<const float> pieces = lengths.first(k);
  const float total = std::accumulate(pieces.begin(), pieces.end(), 0.0f);
  if (!(total > 0.0f)) return;  // the drawing angle was not raised yet
  m.angle += angle;
  float x0, y0;
  Mtrwin(x, y, x0, y0, angle);
  const Chain chain{x0, factor, textFlag, mode};
  if (offset != 0.0f && k > 1) {
    Mmove(x0, y0 + offset);
    Mplot(x0, y0);
    Mmove(x0 + total, y0);
    Mplot(x0 + total, y0 + offset);
    const float one[1] = {total};
    chain.line(y0 + offset, one);
  }
  chain.line(y0, pieces);
  m.angle = saved;
}

}  // namespace vx
