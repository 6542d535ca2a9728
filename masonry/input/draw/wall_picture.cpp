/*
 * Draws the sketches beside the wall input: the wall in elevation and plan, its loads, its
 * supports in plan and the four edges of one support, and asks for the wall's percentage in a
 * small window. Each picture opens its plot window with Metini and sets the world scale with
 * Mwscal; after that the Mw calls take world coordinates, while symbols of fixed size are drawn in
 * plot units at points converted by Mwtran. The plot state from metcom is shared: it holds the
 * window, the scale and the segment list that must be filled anew before each dimension chain.
 */
#include "masonry/input/draw/wall_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/numpic.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/report/sketches.h"
#include "masonry/input/rules.h"
#include "screen/drawing.h"
#include "screen/saved_rects.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::masonry {
namespace {

using input::Ird;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::string_view kMaskFile = "mwein.msk";

void Write(std::string_view text) { Mcplot(text, static_cast<std::int32_t>(text.size()), 0, "", 0); }

// Replaces the shared segment list, so it belongs directly before the Masli1 call that uses it.
// Values past the fiftieth are dropped.
void Segments(std::initializer_list<float> values) {
  Metcom& m = metcom();
  m.segmentCount = 0;
  for (const float v : values)
    if (m.segmentCount < 50) m.segments[static_cast<std::size_t>(m.segmentCount++)] = v;
}

// The world height of the point the fraction up the plot window.
float WorldHeightAt(float fraction) {
  const Metcom& m = metcom();
  float wx = 0, wy = 0;
  Mtranw(m.x1, m.y1 + fraction * (m.y2 - m.y1), wx, wy);
  return wy;
}

}  // namespace

// The upper part shows the elevation. Below it stands the plan with cross walls and dimensions or,
// on page 6, a section of the wall with its loads.
void Mwgrafik(Mwein& rec) {
  const int w = rec.CurrentWall();
  const bool loads = rec.CurrentPage() == 6;
  input::rdmsk(kMaskFile, loads ? 97 : 98);
  Metini(0, " ", 0, 2, 2, 3, 5);
  if (w < 1 || w > kWalls) return;
  const float L = rec.WallLength(w), H = rec.WallHeight(w), d = rec.WallThickness(w);
  // The plan needs its thickness plus a stub of 0.4 H on either side. For H = 2.5 and d = 0.3 that
  // is 2.3, so H decides and the picture is 7.5 high.
  const float t = std::max(0.8f * H + d, H);
  // A wall without length or height has no picture: the window alone.
  if (Ird(L) != 1 || Ird(t) != 1) return;
  const Metcom& m = metcom();
  Mwscal(0, 1.2f * L, 0, 3 * t, m.x1, m.x2, m.y1, m.y2, 1);
  const float yE = WorldHeightAt(0.75f), yP = WorldHeightAt(0.25f);
  // The wall starts at 0.19 L of a width of 1.2 L, which leaves the room at the left for the
  // upright dimensions. yB puts the middle of the elevation on yE.
  const float x0 = 0.19f * L, yB = yE - 0.5f * H;
  Mwbox(4, 1, x0, yB, L, H, 0);
  const int openings = std::min(rec.OpeningCount(w), kOpeningRows);
  for (int k = 1; k <= openings; ++k)
    Mwbox(4, 1, x0 + OpeningRunSum(rec, k, 0, w) + rec.OpeningPier(k, w), yB + rec.OpeningSill(k, w),
          rec.OpeningWidth(k, w), rec.OpeningHeight(k, w), 0);
  const float yS = yP - 0.5f * d;
  if (!loads) Mwbox(4, 1, x0, yS, L, d, 0);
  const int rows = std::min(rec.CrossWallCount(w), kCrossWallRows);
  for (int r = 1; r <= rows; ++r) {
    const char side = rec.CrossWallSide(r, w);
    if (side != 'L' && side != 'R') continue;
    // Start of the cross wall: the run sum up to its row plus its own distance, measured from the
    // wall's left end.
    float xc = RowRunSum(rec, r, 0, w) + rec.CrossWallDistance(r, w) + x0;
    const float y = side == 'L' ? yS + d : yS;
    // Stubs of left cross walls rise from the plan's upper face, those of right ones drop from its
    // lower face.
    const float reach = side == 'L' ? 0.4f * H : -0.4f * H;
    if (!loads) Mwline(4, 1, xc, y, xc, y + reach);
    const float thick = rec.CrossWallThickness(r, w);
    if (thick > 0) {
      if (side == 'L') Mwbox(1, 2, xc, yB, thick, H, 0);
      else Mwbox(4, 1, xc, yB, thick, H, 0);
    }
    // Moves to the far face, so the second line closes the stub; with zero thickness both lines
    // coincide.
    xc += thick;
    if (!loads) Mwline(4, 1, xc, y, xc, y + reach);
  }
  Mpen(4);
  Mltype(1);
  if (loads) {
    // The section hangs down by H from its top edge and is centred on yP. Mwlastm gets the top
    // left corner of the elevation and the top right corner of the section as its two origins.
    Mwbox(4, 1, 0.59f * L, 0.5f * H + yP, d, -H, 0);
    Mwlastm(rec, 0.19f * L, 0.5f * H + yE, LargestLoadValue(rec), 0.59f * L + d, 0.5f * H + yP);
    return;
  }
  CrossWallBlockChain(rec, w, rec.CrossWallRowsLeft(1, w), rec.CrossWallRowsLeft(2, w), yS + d + 0.4f * H, x0, 4);
  CrossWallBlockChain(rec, w, rec.CrossWallRowsRight(1, w), rec.CrossWallRowsRight(2, w), yS - 0.4f * H, x0, -8);
  Segments({L});
  Masli1(x0, yB + H, 0, 4, 0);
  Segments({H});
  Masli1(x0, yB, -4, 0, kPi / 2);
  Segments({d});
  Masli1(x0, yS, -4, 0, kPi / 2);
  // The chain below the elevation runs pier, width, pier, width and ends with the rest of the
  // wall. It is filled without the limit in Segments, so the list must hold 2 * kOpeningRows + 1
  // values.
  if (openings > 0) {
    Metcom& mc = metcom();
    mc.segmentCount = 0;
    for (int k = 1; k <= openings; ++k) {
      mc.segments[static_cast<std::size_t>(mc.segmentCount++)] = rec.OpeningPier(k, w);
      mc.segments[static_cast<std::size_t>(mc.segmentCount++)] = rec.OpeningWidth(k, w);
    }
    // For L = 5 and two openings with piers and widths of 1, the run before the second is 2, and 5
    // - (1 + 1 + 2) leaves 1.
    mc.segments[static_cast<std::size_t>(mc.segmentCount++)] =
        L - (rec.OpeningPier(openings, w) + rec.OpeningWidth(openings, w) + OpeningRunSum(rec, openings, 0, w));
    Masli1(x0, yB, 0, -8, 0);
    for (int k = 1; k <= openings; ++k) {
      Segments({rec.OpeningSill(k, w), rec.OpeningHeight(k, w)});
      Masli1(x0 + OpeningRunSum(rec, k, 0, w) + rec.OpeningPier(k, w) + rec.OpeningWidth(k, w) / 2, yB, 0, 0,
             kPi / 2);
    }
  }
}

// Draws the counted loads of the current wall. Positions count from (ex, ey) in the elevation, and
// for kind 'F' from (sx, sy) at the section; depths count downwards. The largest load value sets
// the common scale of the blocks.
void Mwlastm(const Mwein& rec, float ex, float ey, float largest, float sx, float sy) {
  const int w = rec.CurrentWall();
  Msetfa(16);
  Mpen(1);
  const float scale = metcom().sx;
  const float H = rec.WallHeight(w), d = rec.WallThickness(w), L = rec.WallLength(w);
  for (int i = 1; i <= std::min(rec.LoadCount(w), kLoadRows); ++i) {
    float x = rec.LoadPosition(i, w) + ex, y = ey - rec.LoadDepth(i, w);
    // A negative depth would lie above the wall's top, so the load is skipped.
    if (y > ey) continue;
    const std::string code(rec.LoadCode(i, w).view());
    const char kind = rec.LoadKind(i, w);
    float px = 0, py = 0;
    // Point loads get a mark of fixed size and therefore come before the test for a zero largest
    // value.
    if (kind == 'E') {
      Mwtran(x, y, px, py);
      MarkPointLoad(px, py, code);
      continue;
    }
    // Keeps the divisions below from dividing by zero.
    if (largest == 0.0f) continue;
    if (kind == 'F') {
      x = rec.LoadPosition(i, w) + sx;
      y = sy - rec.LoadDepth(i, w);
    }
    Mwtran(x, y, px, py);
    // The largest value becomes 7 plot units: 10 out of 20 is drawn 3.5 long. The width is turned
    // into plot units by the scale.
    if (rec.LoadWidth(i, w) != 0.0f)
      DrawLoadBlock(7 * rec.LoadValue4(i, w) / largest, 7 * rec.LoadValue5(i, w) / largest, px, py,
                    scale * rec.LoadWidth(i, w), code);
    float b = rec.LoadWidth(i, w);
    // On a std::string code[0] is valid even when the code is empty; it is then the null character
    // and the branch is passed over.
    if (code[0] == 'w') {
      if (code == "wS") b = H;
      // A negative value moves the block to the opposite side: wS to the section's left face, wI
      // to the right end of the elevation.
      if (rec.LoadValue6(i, w) < 0) {
        if (code == "wS") x = sx - d;
        if (code == "wI") x = L + ex;
      }
      Mwtran(x, y, px, py);
    }
    DrawLoadBlock(7 * rec.LoadValue6(i, w) / largest, 7 * rec.LoadValue7(i, w) / largest, px, py, scale * b, code);
  }
  Msetfa(15);
}

void MarkPointLoad(float x, float y, std::string_view code) {
  if (code == "vG") DrawLoadArrow(x, y, 0);
  else if (code == "iL") DrawLoadArrow(x, y, kPi / 2);
}

// The tip lies on (x, y): two strokes of the head meet there and the shaft runs 8 units away from
// it. The angle turns all relative moves, so it must be set back to 0 or later symbols would come
// out turned.
void DrawLoadArrow(float x, float y, float angle) {
  Mmove(x, y);
  Msetwi(angle);
  Miplot(1.5f, 3.0f);
  Mimove(-3.0f, 0);
  Miplot(1.5f, -3.0f);
  Miplot(0, 8.0f);
  Msetwi(0);
}

// Draws a hatched trapezoid of length l whose height runs from a to b, in plot units. For vG it
// lies along a horizontal line; for other codes it hangs down from (x, y), with a at the top and b
// at the bottom.
void DrawLoadBlock(float a, float b, float x, float y, float l, std::string_view code) {
  Mmove(x, y);
  // Codes starting with 'w' are drawn uniform, so the b passed in is ignored for them.
  if (!code.empty() && code[0] == 'w') b = a;
  // Hatch strokes stand 2 units apart: a length of 7 gives three, at 2, 4 and 6.
  const int n = static_cast<int>(l / 2);
  if (code == "vG") {
    Miplot(l, 0);
    Miplot(0, b);
    Miplot(-l, a - b);
    Miplot(0, -a);
    Mimove(2, 0);
    for (int k = 1; k <= n; ++k) {
      // The stroke's height follows the sloping edge: with a = 2, b = 6 and l = 10 the first
      // stroke, at 2, is 2.8 high.
      const float t = 2.0f * static_cast<float>(k);
      const float h = l != 0 ? (b - a) * t / l + a : a;
      Miplot(0, h);
      Mimove(2, -h);
    }
    return;
  }
  // Positive values of sW and wS point to the right, those of the remaining codes to the left.
  const float s = (code == "sW" || code == "wS") ? 1.0f : -1.0f;
  Miplot(0, -l);
  Miplot(s * b, 0);
  Miplot((a - b) * s, l);
  Miplot(-s * a, 0);
  Mimove(0, -2);
  for (int k = 1; k <= n; ++k) {
    const float t = 2.0f * static_cast<float>(k);
    const float h = (l != 0 ? (b - a) * t / l + a : a) * s;
    Miplot(h, 0);
    Mimove(-h, -2);
  }
}

void Mwm7gr(Mwein& rec) {
  const int w = rec.CurrentWall();
  Metini(0, " ", 0, 2, 2, 13, 5);
  if (w < 1 || w > kWalls) return;
  const float L = rec.WallLength(w), d = rec.WallThickness(w);
  // The factor keeps the wall's thickness to at most 0.45 of the world height, leaving room for
  // cross walls and supports on both sides.
  const float t = std::max(2.2222223f * d, rec.WallHeight(w));
  if (Ird(L) != 1 || Ird(t) != 1) return;
  const Metcom& m = metcom();
  Mwscal(0, 1.1f * L, 0, t, m.x1, m.x2, m.y1, m.y2, 1);
  const float yT = WorldHeightAt(0.9f), x0 = 0.05f * L;
  Mwbox(4, 1, x0, t / 2 - d / 2, L, d, 0);
  // The distance from the wall's upper face to yT; the same reach is used downwards with the
  // opposite sign.
  const float h = yT - (t / 2 - d / 2) - d;
  for (int r = 1; r <= std::min(rec.CrossWallCount(w), kCrossWallRows); ++r) {
    const char side = rec.CrossWallSide(r, w);
    const float x = RowRunSum(rec, r, 0, w) + rec.CrossWallDistance(r, w) + x0;
    if (side == 'L') Mwbox(4, 1, x, t / 2 + d / 2, rec.CrossWallThickness(r, w), h, 0);
    else if (side == 'R') Mwbox(4, 1, x, t / 2 - d / 2, rec.CrossWallThickness(r, w), -h, 0);
  }
  for (int k = 1; k <= std::min(rec.SupportCount(w), kSupportRows); ++k) {
    // The sign of this value picks the side of the wall, and zero counts as the upper side.
    const float s = rec.SupportValue6(k, w) >= 0 ? 1.0f : -1.0f;
    Mwbox(1, 1, rec.SupportStart(k, w) + x0, t / 2 + s * d / 2, rec.SupportLength(k, w), s * h, 0);
    DrawSupportSymbol(k, rec.SupportStart(k, w) + rec.SupportLength(k, w) / 2 + x0, t / 2 + s * (d + h) / 2, h / 5,
                      rec.SupportLength(k, w));
  }
  // The key, in plot units: a hatched, a plain and a type 4 line, matching how SupportCodeSketch
  // draws the codes 'S', other codes and 'N'.
  Mpen(1);
  Mbline(156, 40, 176, 40);
  HatchEdge(156, 40, 20, 2);
  Mpen(4);
  Mbline(183, 40, 203, 40);
  Mltype(4);
  Mbline(210, 40, 230, 40);
  Mltype(1);
}

void DrawSupportSymbol(std::int32_t k, float x, float y, float r, float length) {
  Mwcirc(1, 1, 0.1f, x, y, r, r, 0, 2 * kPi, 0);
  Mcsize(1.2f, 1.2f, 0);
  float px = 0, py = 0;
  Mwtran(x, y, px, py);
  if (k < 10) {
    Mmove(px - 1.0f, py - 1.6f);
    Write(std::to_string(k));
  } else {
    Mmove(px - 2.9f, py - 1.6f);
    // Writes the numbers 10 to 19: support 12 becomes "1" followed by "2".
    Write("1" + std::to_string(k - 10));
  }
  // Angle of the line from the box corner to the centre. Mwm7gr passes a fifth of the box height
  // as r, so the corner lies 5r/2 below. With r = 1 and length 5 the angle is 45 degrees and the
  // line stops at the circle.
  const float p = length != 0 ? std::atan(5 * r / length) : kPi / 2;
  Mwline(1, 1, x - length / 2, y - 5 * r / 2, x - r * std::cos(p), y - r * std::sin(p));
  Mwline(1, 1, x + length / 2, y + 5 * r / 2, x + r * std::cos(p), y + r * std::sin(p));
}

// Draws the four edges of support k by their codes and sets off the edge numbered code; a code
// outside 1 to 4 sets off none.
void SupportCodeSketch(Mwein& rec, std::int32_t code, std::int32_t k) {
  const int w = rec.CurrentWall();
  if (w < 1 || w > kWalls || k < 1 || k > kSupportRows) return;
  Mpen(1);
  Msetfa(15);
  // If this support is already on show, the four edge strips alone are cleared and its number
  // stays. This relies on SketchSupport matching what the screen holds.
  if (rec.SketchSupport() == k) {
    Lmfill(14, 55, 1, 20, 2);
    Lmfill(18, 55, 1, 20, 2);
    Lmfill(14, 55, 5, 2, 2);
    Lmfill(14, 74, 5, 2, 2);
  } else {
    Lmfill(14, 55, 5, 21, 2);
    Mcirc(0.1f, 194, 68, 5, 5, 0, 2 * kPi, 0);
    Mcsize(1.2f, 1.2f, 0);
    if (k < 10) {
      Mmove(193, 66.4f);
      Write(std::to_string(k));
    } else {
      Mmove(191.1f, 66.4f);
      Write("1" + std::to_string(k - 10));
    }
    rec.SketchSupport() = k;
  }
  const char side = rec.SupportSide(k, w);
  for (int n = 1; n <= 4; ++n) {
    const char c = rec.SupportCodes(n, k, w);
    Mpen(4);
    Msetfa(n == code ? 16 : 15);
    Mltype(c == 'N' ? 4 : 1);
    switch (n) {
      case 1:
        Mbline(166, 80, 222, 80);
        if (side == 'R') Mbline(166, 78, 222, 78);
        if (c == 'S') HatchEdge(222, 80, 56, 4);
        break;
      case 2:
        Mbline(166, 56, 166, 80);
        if (c == 'S') HatchEdge(166, 80, 24, 1);
        break;
      case 3:
        Mbline(166, 56, 222, 56);
        if (side == 'L') Mbline(166, 58, 222, 58);
        if (c == 'S') HatchEdge(166, 56, 56, 2);
        break;
      default:
        Mbline(222, 56, 222, 80);
        if (c == 'S') HatchEdge(222, 56, 24, 3);
        break;
    }
    Mltype(1);
  }
  Msetfa(15);
}

// Draws slanting strokes outwards from an edge, 2 units apart; a length of 24 gives 13. The start
// depends on n: edge 1 runs down from its top, 2 to the right, 3 up from its bottom and 4 to the
// left, so callers must pass the matching corner.
void HatchEdge(float x, float y, float length, std::int32_t n) {
  Mpen(1);
  const int count = static_cast<int>((length + 2) / 2);
  if (n == 1 || n == 3) {
    const float q = static_cast<float>(2 * n - 4);
    for (int k = 0; k < count; ++k) {
      const float t = y + q * static_cast<float>(k);
      Mbline(x, t, x + q, t + q);
    }
  } else {
    const float q = static_cast<float>(6 - 2 * n);
    for (int k = 0; k < count; ++k) {
      const float t = x + q * static_cast<float>(k);
      Mbline(t, y, t - q, y - q);
    }
  }
}

bool PercentOfInput(float value, int& percent) {
  const float rounded = std::round(value);  // halves away from zero
  // The negated test also turns away NaN. 100.4 rounds to 100 and passes, 100.5 becomes 101 and
  // fails, and percent is left unchanged on failure.
  if (!(rounded >= 0.0f && rounded <= 100.0f)) return false;
  percent = static_cast<int>(rounded);
  return true;
}

void Mwhlst(Mwein& rec) {
  const int w = rec.CurrentWall();
  if (w < 1 || w > kWalls) return;
  Sarewin(1, 1, 0, 0);
  input::Lmfens(11, 25, 6, 32);
  input::rdmsk(kMaskFile, 63);
  std::int32_t put = 1, state = kStateInput, one = 1;
  Lmgpma(put, state, one);
  float value = static_cast<float>(rec.WallPercent(w));
  for (;;) {
    std::int32_t code = 4;
    float result = value;
    std::array<char, 1> unused{' '};
    input::Fne(46, 15, 4, "f3.0", value, 'N', value, " ", code, 2, result, unused);
    // These codes start the entry again from the same value, so what was typed in that round is
    // dropped; code 3 leaves without storing.
    if (code == 1 || code == 2 || code == 4 || code == 5) continue;
    if (code == 3) break;
    int percent = 0;
    if (PercentOfInput(result, percent)) {
      rec.SetWallPercent(w, percent);
      break;
    }
    input::Pomoc(-133);
    // The rejected number becomes the start of the next entry, so it can be corrected.
    value = result;
  }
  Sarewin(2, 1, 0, 0);
}

}  // namespace vx::masonry
