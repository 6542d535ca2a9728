/*
 * Draws two pictures of a masonry wall as metafiles and puts them into the print list: a vertical
 * section with ceilings, supports and loads, and a plan with the elevation above it. Both open the
 * drawing, set the scale with Mwscal, draw bodies in wall dimensions, add dimension chains and a
 * caption, and close the file. Symbols and texts are offset in plot units from points converted by
 * PlotOf, so they keep their size at any scale. The segment list in metcom() is shared by the
 * chains: it is filled just before each Masli1 call, which rescales it in place.
 */
#include "masonry/input/report/sketches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "input/numpic.h"
#include "masonry/input/report/input_report.h"
#include "project/position_files.h"
#include "project/units.h"
#include "runtime/fformat.h"
#include "screen/drawing.h"

namespace vx::masonry {
namespace {

using input::Ird;
constexpr float kPi = std::numbers::pi_v<float>;

void PlotOf(float x, float y, float& px, float& py) { Mwtran(x, y, px, py); }

void Write(std::string_view text, std::int32_t count) { Mcplot(text, count, 0.0f, "", 0); }

// Fills the segment list of the drawing state.
void Segments(std::initializer_list<float> values) {
  // Starts a new list, unlike AddSegment, which appends. Values beyond the capacity of the array
  // are dropped silently.
  Metcom& m = metcom();
  m.segmentCount = 0;
  for (const float v : values) {
    if (m.segmentCount >= static_cast<std::int32_t>(m.segments.size())) break;
    m.segments[static_cast<std::size_t>(m.segmentCount++)] = v;
  }
}

// Appends to whatever the list still holds, so a caller building a chain step by step sets
// segmentCount to 0 first. A full list ignores further values.
void AddSegment(float v) {
  Metcom& m = metcom();
  if (m.segmentCount < static_cast<std::int32_t>(m.segments.size()))
    m.segments[static_cast<std::size_t>(m.segmentCount++)] = v;
}

// The next drawing file of the position, opened as a metafile; false when
// it cannot be named (the message was shown).
bool OpenDrawing(Text<14>& name, float left, float right, float lower, float upper) {
  Text<80> path;
  std::int32_t unit = 0, status = 0, length = 0;
  project::Pofnz(0, name, 0, unit, status, path, length);
  if (status != 0) return false;
  Metini(unit, path.view(), length, left, right, lower, upper);
  return true;
}

void CloseDrawing(const Text<14>& name, std::int32_t lines) {
  // The unit is fetched from the drawing state before Metend finishes the metafile. The file is
  // then closed before Mw_zeilz places it into the print list, and the status of closing is not
  // passed on.
  const std::int32_t unit = metcom().unit;
  Metend();
  std::int32_t status = 0;
  if (project::UnitOpen(unit)) project::CloseUnit(unit, status);
  Mw_zeilz(lines, name);
}

// Draws an upright box in wall dimensions and goes back to pen 1, so that following strokes do not
// inherit the pen of the box.
void Box(std::int32_t pen, float x, float y, float w, float h) {
  Mwbox(pen, 1, x, y, w, h, 0.0f);
  Mpen(1);
}

void Caption(const Mwein& rec, std::int32_t w, float px, float py) {
  Mpen(4);
  Mcsize(1.5f, 1.5f, 0.0f);
  Mmove(px, py);
  Write(Padded("Wand : " + std::string(rec.WallName(w).view()), 20), 20);
}

}  // namespace

// Draws the segment list as a dimension chain from the wall point (x, y), shifted by dx, dy in
// plot units. The lengths are multiplied by m.sx for drawing, and 1 / m.sx is handed over as the
// factor back to real lengths. The list holds plot lengths afterwards and must be refilled before
// the next chain.
void Masli1(float x, float y, float dx, float dy, float angle) {
  Metcom& m = metcom();
  std::int32_t n = 0;
  for (std::int32_t k = 0; k < std::min<std::int32_t>(m.segmentCount, 50); ++k) {
    const float v = m.segments[static_cast<std::size_t>(k)];
    // Zero lengths are squeezed out in place, which works because n never runs ahead of k. Callers
    // may therefore pass zeros for parts that do not exist: 0, 0, 2.5, 0.2, 0 becomes a chain of
    // two segments.
    if (Ird(v) == 0) continue;
    m.segments[static_cast<std::size_t>(n++)] = v * m.sx;
  }
  m.segmentCount = n;
  // Leaves before the division by m.sx when no scale is set or no segment remains.
  if (n == 0 || m.sx == 0.0f) return;
  float px = 0, py = 0;
  PlotOf(x, y, px, py);
  Mmasli(std::span<const float>(m.segments.data(), static_cast<std::size_t>(n)), n, px + dx, py + dy, angle,
         1.0f / m.sx, 1, 1, 0.0f);
}

// Builds the chain of the cross walls in rows f to l: distance and thickness of each row, then the
// rest up to the wall length. A wall of 5.0 with rows 1.0/0.2 and 2.0/0.2 gives 1.0, 0.2, 2.0,
// 0.2, 1.6. A first row of 0 or less means that there are no cross walls on this side.
void CrossWallBlockChain(const Mwein& rec, std::int32_t w, std::int32_t f, std::int32_t l, float y, float x,
                         float dy) {
  if (f <= 0) return;
  l = std::min(l, kCrossWallRows);
  metcom().segmentCount = 0;
  float sum = 0;
  for (std::int32_t e = f; e <= l; ++e) {
    AddSegment(rec.CrossWallDistance(e, w));
    AddSegment(rec.CrossWallThickness(e, w));
    sum += rec.CrossWallDistance(e, w) + rec.CrossWallThickness(e, w);
  }
  AddSegment(rec.WallLength(w) - sum);
  Masli1(x, y, 0.0f, dy, 0.0f);
}

// Draws two axis arrows from one point, one to the right and one downwards, each 7.5 plot units
// long with its letter near the tip. The strokes are relative, so each one depends on where the
// previous one ended.
void Mw_achse(float x, float y, char first, char second) {
  float px = 0, py = 0;
  PlotOf(x, y, px, py);
  Mmove(px, py);
  Miplot(7.5f, 0);
  Miplot(-3, 1);
  Mimove(0, -2);
  Miplot(3, 1);
  Mimove(0, -5);
  Mcsize(1, 1, 0);
  Write(std::string(1, first), 1);
  Mmove(px, py);
  Miplot(0, -7.5f);
  Miplot(-1, 3);
  Mimove(2, 0);
  Miplot(-1, -3);
  Mimove(2, 0);
  Write(std::string(1, second), 1);
}

// Draws the support symbol for code S or G at a wall point; any other code leaves before the
// position or angle is touched. The relative strokes follow the angle set by Msetwi, which is put
// back to 0 at the end.
void Mwauf(float x, float y, float angleS, float angleG, char code) {
  if (code != 'S' && code != 'G') return;
  float px = 0, py = 0;
  PlotOf(x, y, px, py);
  Msetwi(0);
  Mmove(px, py);
  if (code == 'S') {
    Mpen(4);
    Msetwi(angleS);
    Mimove(0, 3.5f);
    Miplot(0, -7.0f);
    Mpen(1);
    // The strokes run alternately away from the 7-unit support line and back to it. With the step
    // of 1 after each, they touch the line at -3.5, -2.5 and so on up to 3.5.
    for (int k = 0; k < 8; ++k) {
      if (k % 2 == 0) Miplot(-1.4f, -1);
      else Miplot(1.4f, 1);
      Mimove(0, 1);
    }
  } else {
    // The tip of the triangle lies on the support point and its base 4.2 below, so a support above
    // a wall needs the angle turned by half a circle.
    Msetwi(angleG);
    Miplot(2, -4.2f);
    Miplot(-4, 0);
    Miplot(2, 4.2f);
    Mimove(-2, -4.3f);
    Miplot(4, 0);
    for (int k = 0; k < 3; ++k) {
      Mimove(-1.0f - (k == 0 ? 0.5f : 0.0f), k == 0 ? 0.0f : 1.2f);
      Miplot(-1, -1.2f);
    }
  }
  Msetwi(0);
}

// Draws one hatched load block with its value. s is 1 to extend right from x and -1 to extend
// left, while length itself stays positive.
void LoadBlock(std::int32_t s, float x, float y, float length, float height, float value, char label, float textX) {
  std::string picture = input::Susing("f5.2");
  input::Using(static_cast<int>(picture.size()), std::span<char>(picture.data(), picture.size()), value);
  // Label 1, "= " 2, value 5 and unit 5 characters make up the 13 that are written below.
  std::string text = std::string(1, label) + "= " + Padded(picture, 5).substr(0, 5) + "kN/m2";
  Mpen(1);
  const float sf = static_cast<float>(s);
  Mbox(x, y, sf * length, height, 0.0f);
  // One hatch every 2 plot units: a block of length 20 gets 10, the last one on its far edge.
  const int hatches = static_cast<int>(length / 2.0f);
  for (int k = 1; k <= hatches; ++k) {
    Mmove(x + 2.0f * sf * static_cast<float>(k), y);
    Mplot(x + 2.0f * sf * static_cast<float>(k), y + height);
  }
  Mpen(3);
  Mcsize(1.2f, 1.2f, 0.0f);
  // The text starts 50 units left of textX for s = 1 and 20 units right of it for s = -1, so the
  // two sides of a ceiling are labelled on opposite sides of the picture.
  Mmove(textX - 35.0f * sf - 15.0f, y);
  Write(text, 13);
  Mpen(1);
}

// Draws the loads g and p of one ceiling side as two stacked blocks, each left out when its value
// is zero. Heights are relative to largest, which must be the greatest absolute load: with largest
// 10, a g of 6 becomes 3 units high. The g block starts 2 units above the ceiling point and p 9
// units, so blocks of at most 5 units do not overlap.
void CeilingLoads(std::int32_t s, float largest, float span, float start, float y, float x0, float drawnLength,
                  float g, float p, float referenceWidth) {
  if (Ird(span) != 1 || Ird(largest) != 1) return;
  float ps = 0, pe = 0, tx = 0, py = 0, unused = 0;
  PlotOf(start, y, ps, py);
  PlotOf(start + drawnLength, y, pe, unused);
  PlotOf(x0 - static_cast<float>(s) * referenceWidth, y, tx, unused);
  // The difference is taken from start towards larger x for both sides, so it is positive for a
  // positive drawnLength. LoadBlock applies the direction through s.
  const float length = pe - ps - 1.0f;
  Msetfa(1);
  if (Ird(g) != 0) LoadBlock(s, ps, py + 2.0f, length, 5.0f * g / largest, g, 'g', tx);
  Msetfa(14);
  if (Ird(p) != 0) LoadBlock(s, ps, py + 9.0f, length, 5.0f * p / largest, p, 'p', tx);
  Msetfa(0);
}

// Draws an arrow whose tip is at the wall point, with Nmax to the left and Nmin to the right of
// its shaft. A zero value loses its text, and with both zero nothing is drawn.
void NormalForceArrow(float x, float y, float largest, float smallest) {
  if (Ird(largest) == 0 && Ird(smallest) == 0) return;
  Msetfa(4);
  Mpen(3);
  float px = 0, py = 0;
  PlotOf(x, y, px, py);
  Mmove(px, py);
  Mplot(px, py + 14);
  Mmove(px, py);
  Mplot(px + 2, py + 3);
  Mmove(px, py);
  Mplot(px - 2, py + 3);
  Mcsize(1.2f, 1.2f, 0.0f);
  std::string text = "Nmax=       kN/m";
  const auto put = [&](float v) {
    const fmt::Written w = fmt::Write("(F6.2)", {v});
    // Overwrites exactly the 7 characters between "Nmax=" and "kN/m", so the text stays 16 long
    // and can be reused: 12.5 gives "Nmax= 12.50 kN/m".
    text.replace(5, 7, Padded(w.records.empty() ? std::string() : w.records.front(), 7).substr(0, 7));
  };
  if (Ird(largest) != 0) {
    put(largest);
    Mmove(px - 50, py + 16);
    Write(text, 16);
  }
  if (Ird(smallest) != 0) {
    // Turns "Nmax" into "Nmin" in the same text; put then replaces the old number.
    text.replace(2, 2, "in");
    put(smallest);
    Mmove(px + 4, py + 16);
    Write(text, 16);
  }
  Msetfa(7);
  Mpen(1);
}

// Draws the vertical section from bottom to top, with y as the running level. Wall type -1 gives
// the simplified picture of the wall and its upper ceiling; otherwise the lower ceiling and half
// of each neighbouring wall are added.
void Mw_iz1(const Mwein& rec, std::int32_t w) {
  Text<14> name;
  if (!OpenDrawing(name, 0, 0, 0, 8)) return;
  const bool simplified = rec.WallType(w) == -1;
  const float d = rec.WallThickness(w), h = rec.WallHeight(w);
  const float upL = rec.NeighbourValue8(1, w), upR = rec.NeighbourValue9(1, w);
  const float loL = rec.NeighbourValue8(2, w), loR = rec.NeighbourValue9(2, w);
  const float upT = rec.NeighbourThickness(1, w), loT = rec.NeighbourThickness(2, w);
  const float upC = rec.CeilingThickness(1, w), loC = rec.CeilingThickness(2, w);
  const float upH = rec.NeighbourHeight(1, w), loH = rec.NeighbourHeight(2, w);
  float T = 0, a = 0, b = 0;
  if (simplified) {
    T = upC + h;
    a = std::max(d / 2, upL);
    b = std::max(d / 2, upR);
  } else {
    // Neighbouring walls count with half their height because they are drawn only that far.
    // Heights of 2.5 for all three walls and ceilings of 0.2 give T = 5.4.
    T = (upH + loH) / 2 + upC + loC + h;
    a = std::max({upT / 2, loT / 2, upL, loL, d / 2});
    b = std::max({upT / 2, loT / 2, upR, loR, d / 2});
  }
  const float W = a + b;
  // A wall without extent has no picture: the caption alone.
  const bool drawable = Ird(W) == 1 && Ird(T) == 1;
  const Metcom& m = metcom();
  if (drawable) {
    // The window is larger than the body to leave room for texts, loads and chains. The body spans
    // 0.4 W to 1.4 W across, with x0 as the wall axis, and starts at 0.15 T.
    Mwscal(0, 2 * W, 0, 1.75f * T, m.x1, m.x2, m.y1, m.y2, 0);
    const float x0 = 0.4f * W + a;
    float y = 0.15f * T;
    if (!simplified) {
      Box(3, x0 - loT / 2, y, loT, loH / 2);
      if (Ird(loT) == 1) Mwauf(x0, y, 0, 0, 'G');
      y += loH / 2;
      const float l = std::max({loL, d / 2, loT / 2}), r = std::max({loR, d / 2, loT / 2});
      Box(3, x0 - l, y, l + r, loC);
      if (Ird(loL) == 1) Mwauf(x0 - loL, y, 0, 0, rec.NeighbourCodeA(2, w));
      if (Ird(loR) == 1) Mwauf(x0 + loR, y, kPi, 0, rec.NeighbourCodeB(2, w));
      y += loC;
    }
    Box(3, x0 - d / 2, y, d, h);
    y += h;
    {
      float l = std::max(upL, d / 2), r = std::max(upR, d / 2);
      if (simplified) {
        l = std::max(l, upT / 2);
        r = std::max(r, upT / 2);
      }
      Box(3, x0 - l, y, l + r, upC);
    }
    if (!simplified) {
      if (Ird(upL) == 1) Mwauf(x0 - upL, y, 0, 0, rec.NeighbourCodeA(1, w));
      if (Ird(upR) == 1) Mwauf(x0 + upR, y, kPi, 0, rec.NeighbourCodeB(1, w));
      y += upC;
      Box(3, x0 - upT / 2, y, upT, upH / 2);
      if (Ird(upT) == 1) Mwauf(x0, y + upH / 2, 0, kPi, 'G');
    }
    // Ceiling loads of the upper ceiling.
    if (simplified) {
      const float M = std::max(std::fabs(rec.NeighbourValue7(1, w)), std::fabs(rec.NeighbourValue4(1, w)));
      // g is passed as 0 here, so just the p block appears in the simplified section.
      CeilingLoads(1, M, upL, x0 - upL, y, x0, upL, 0, rec.NeighbourValue7(1, w), a);
      CeilingLoads(-1, M, upR, x0 + upR, y, x0, upR, 0, rec.NeighbourValue4(1, w), b);
    } else {
      float M = 0;
      for (int k = 1; k <= 2; ++k)
        M = std::max({M, std::fabs(rec.NeighbourValue4(k, w)), std::fabs(rec.NeighbourValue5(k, w)),
                      std::fabs(rec.NeighbourValue6(k, w)), std::fabs(rec.NeighbourValue7(k, w))});
      CeilingLoads(1, M, upL, x0 - upL, y, x0, upL - upT, rec.NeighbourValue5(1, w), rec.NeighbourValue7(1, w), a);
      CeilingLoads(-1, M, upR, x0 + upR, y, x0, upR - upT, rec.NeighbourValue6(1, w), rec.NeighbourValue4(1, w), b);
    }
    NormalForceArrow(x0 + rec.LoadOffset(1, w), y, rec.NeighbourValue13(1, w), rec.NeighbourValue14(1, w));
    Segments({upL, upR});
    y -= upC;
    Masli1(x0 - upL, y, 0, -8, 0);
    if (simplified) {
      Segments({0, 0, h, upC, 0});
    } else {
      // y is at the underside of the upper ceiling here. Going down by the wall height reaches the
      // top of the lower ceiling, where its loads and normal force are drawn.
      y -= h;
      float M = 0;
      for (int k = 1; k <= 2; ++k)
        M = std::max({M, std::fabs(rec.NeighbourValue4(k, w)), std::fabs(rec.NeighbourValue5(k, w)),
                      std::fabs(rec.NeighbourValue6(k, w)), std::fabs(rec.NeighbourValue7(k, w))});
      CeilingLoads(1, M, loL, x0 - loL, y, x0, loL - loT, rec.NeighbourValue5(2, w), rec.NeighbourValue7(2, w), a);
      CeilingLoads(-1, M, loR, x0 + loR, y, x0, loR - loT, rec.NeighbourValue6(2, w), rec.NeighbourValue4(2, w), b);
      NormalForceArrow(x0 + rec.LoadOffset(2, w), y, rec.NeighbourValue13(2, w), rec.NeighbourValue14(2, w));
      Segments({loL, loR});
      y -= loC;
      Masli1(x0 - loL, y, 0, -8, 0);
      // Listed from bottom to top, because the vertical chain starts at the lower edge of the
      // section. The sum equals T.
      Segments({loH / 2, loC, h, upC, upH / 2});
    }
    Masli1(x0 + b, 0.15f * T, 10, 0, kPi / 2);
  }
  Caption(rec, w, 10, 105);
  CloseDrawing(name, 16);
}

// Draws the next region number in a small box. The count lives in markers, so numbering continues
// across calls sharing it; after 11 nothing more is drawn and the count stays.
void RegionMarker(RegionMarkers& markers, float x, float y) {
  if (markers.count >= 11) return;
  const std::int32_t n = ++markers.count;
  float px = 0, py = 0;
  PlotOf(x, y, px, py);
  Mbox(px + 1, py - 3, 6, 6, 0);
  Mcsize(1, 1, 0);
  const std::string digits = std::to_string(n);
  // Moves the start left by one unit per digit to keep the number centred in the box: px + 3 for
  // one digit, px + 2 for two.
  Mmove(px + 4 - static_cast<float>(digits.size()), py - 1);
  Write(digits, static_cast<std::int32_t>(digits.size()));
}

// Draws the cross walls and regions of one wall side in the plan, and the same cross walls in the
// elevation at base. s is 1 for the side above the axis y and -1 for the side below. x must be the
// left wall end at 0.15 of the wall length, since the last region is closed against 1.15 of it.
void CrossWallBlockPlan(const Mwein& rec, std::int32_t w, std::int32_t s, std::int32_t f, std::int32_t l,
                        float y, float base, float x, RegionMarkers& markers) {
  if (f <= 0) return;
  l = std::min(l, kCrossWallRows);
  const float t = rec.WallThickness(w), sf = static_cast<float>(s);
  const float face = y + sf * t / 2;
  const float before = rec.CrossWallBefore(f, w);
  if (Ird(before) == 1) {
    const float dist = rec.CrossWallDistance(f, w);
    Mwbox(1, 1, x, face, dist, sf * (before - t / 2), 0);
    Segments({before});
    // The chain runs upwards, so it starts at the lower end of the region: at the axis for s = 1,
    // and at y - before for s = -1.
    Masli1(x + dist / 2, y - before * (1 - sf) / 2, 0, 0, kPi / 2);
    RegionMarker(markers, x + dist / 2, y + sf * before / 2);
  }
  x += rec.CrossWallDistance(f, w);
  for (std::int32_t e = f; e <= l; ++e) {
    // A cross wall reaches as far as the deeper of its two adjoining regions. Depths are measured
    // from the wall axis, hence the half thickness taken off: with t = 0.24 and regions of 1.5 and
    // 2.0 it is 1.88. Without a region it gets twice the wall thickness.
    float depth = e == f ? std::max(rec.CrossWallAfter(e, w), before) - t / 2
                         : std::max(rec.CrossWallAfter(e - 1, w), rec.CrossWallAfter(e, w)) - t / 2;
    if (Ird(depth) != 1) depth = 2 * t;
    const float thick = rec.CrossWallThickness(e, w);
    if (Ird(thick) == 1) {
      Mwbox(4, 1, x, face, thick, sf * depth, 0);
      if (s == 1) Mwbox(1, 2, x, base, thick, rec.WallHeight(w), 0);
      else Mwbox(4, 1, x, base, thick, rec.WallHeight(w), 0);
    }
    x += thick;
    // The gap runs to the next cross wall or, after the last one, to the right wall end. For a
    // length of 4 the wall starts at 0.6 and ends at 4.6.
    const float gap = e < l ? rec.CrossWallDistance(e + 1, w) : 1.15f * rec.WallLength(w) - x;
    const float after = rec.CrossWallAfter(e, w);
    if (Ird(after) == 1) {
      Mwbox(1, 1, x, face, gap, sf * (after - t / 2), 0);
      Segments({after});
      Masli1(x + gap / 2, y - after * (1 - sf) / 2, 0, 0, kPi / 2);
      RegionMarker(markers, x + gap / 2, y + sf * after / 2);
    }
    if (e < l) x += rec.CrossWallDistance(e + 1, w);
  }
  Mpen(1);
  Mltype(1);
}

// Draws the plan below and the elevation above at one common scale, so cross walls line up in
// both. The left side of the wall is the upper side of the plan. One set of markers serves both
// sides, so region numbers run on from left to right side.
void Mw_iz2(const Mwein& rec, std::int32_t w) {
  Text<14> name;
  if (!OpenDrawing(name, 0, 0, 1, 1)) return;
  RegionMarkers markers;
  const float t = rec.WallThickness(w), h = rec.WallHeight(w), L = rec.WallLength(w);
  // The space a side needs in the plan, measured from the wall axis: the deepest region on that
  // side, but at least twice the wall thickness.
  const auto depth = [&](char side, std::int32_t first) {
    float dep = 2 * t;
    if (first <= 0) return dep;
    dep = std::max(dep, rec.CrossWallBefore(first, w));
    for (std::int32_t j = 1; j <= std::min(rec.CrossWallCount(w), kCrossWallRows); ++j)
      if (rec.CrossWallSide(j, w) == side) dep = std::max(dep, rec.CrossWallAfter(j, w));
    return dep;
  };
  const std::int32_t leftFirst = rec.CrossWallRowsLeft(1, w), leftLast = rec.CrossWallRowsLeft(2, w);
  const std::int32_t rightFirst = rec.CrossWallRowsRight(1, w), rightLast = rec.CrossWallRowsRight(2, w);
  const float dL = depth('L', leftFirst), dR = depth('R', rightFirst);
  const float D = dL + dR, T = D + h;
  const Metcom& m = metcom();
  float elevationTop = 0;
  if (Ird(L) == 1 && Ird(T) == 1) {
    Mwscal(0, 1.3f * L, 0, 1.6f * T, m.x1, m.x2, m.y1, m.y2, 0);
    float pD = 0, pH = 0, unused = 0;
    Mwtran(0, D, unused, pD);
    Mwtran(0, h, unused, pH);
    // Plan, elevation and a gap of 21.6 plot units are stacked and centred on height 86.4. With pD
    // = 40 and pH = 50, tt is 111.6, the plan's upper edge level lies at 70.6 and the elevation's
    // lower edge base at 92.2. Mtranw turns these plot heights back into wall coordinates for the
    // boxes.
    const float tt = pD + pH + 21.6f;
    float level = 0, base = 0;
    Mtranw(0, pD + 86.4f - tt / 2, unused, level);
    Mtranw(0, tt / 2 + 86.4f - pH, unused, base);
    const float sx = 0.15f * L;
    Mwbox(4, 1, sx, base, L, h, 0);
    Mwbox(4, 1, sx, level - dL - t / 2, L, t, 0);
    const float axis = level - dL;
    CrossWallBlockPlan(rec, w, 1, leftFirst, leftLast, axis, base, sx, markers);
    CrossWallBlockPlan(rec, w, -1, rightFirst, rightLast, axis, base, sx, markers);
    const std::int32_t openings = std::min(rec.OpeningCount(w), kOpeningRows);
    float x = sx;
    for (std::int32_t j = 1; j <= openings; ++j) {
      // Each opening is placed by the pier before it, counted from the previous opening, so the
      // rows must be in order from left to right.
      x += rec.OpeningPier(j, w);
      Mwbox(4, 1, x, base + rec.OpeningSill(j, w), rec.OpeningWidth(j, w), rec.OpeningHeight(j, w), 0);
      x += rec.OpeningWidth(j, w);
    }
    Mpen(1);
    CrossWallBlockChain(rec, w, leftFirst, leftLast, level, sx, 5);
    CrossWallBlockChain(rec, w, rightFirst, rightLast, level - D, sx, -8);
    Segments({L});
    Masli1(sx, base + h, 0, 5, 0);
    Segments({h});
    Masli1(sx, base, -4, 0, kPi / 2);
    Segments({t});
    Masli1(sx, level - dL - t / 2, -4, 0, kPi / 2);
    if (openings > 0) {
      metcom().segmentCount = 0;
      float end = 0;
      for (std::int32_t j = 1; j <= openings; ++j) {
        AddSegment(rec.OpeningPier(j, w));
        AddSegment(rec.OpeningWidth(j, w));
        end += rec.OpeningPier(j, w) + rec.OpeningWidth(j, w);
      }
      AddSegment(1.15f * L - end);
      Masli1(sx, base, 0, -8, 0);
      x = sx;
      for (std::int32_t j = 1; j <= openings; ++j) {
        x += rec.OpeningPier(j, w) + rec.OpeningWidth(j, w);
        Segments({rec.OpeningSill(j, w), rec.OpeningHeight(j, w)});
        // x is the right edge of the opening here; half the width back puts the chain of sill and
        // height on its centre line.
        Masli1(x - rec.OpeningWidth(j, w) / 2, base, 0, 0, kPi / 2);
      }
    }
    Mw_achse(1.2f * L, base + h, 'X', 'Z');
    Mw_achse(1.2f * L, axis, 'X', 'Y');
    Mwtran(0, base + h, unused, elevationTop);
  } else {
    // Without a scale there is no elevation to measure from, so the caption gets a fixed plot
    // height.
    elevationTop = 160;
  }
  Caption(rec, w, 10, elevationTop + 8);
  CloseDrawing(name, 23);
}

}  // namespace vx::masonry
