/*
 * Draws one wall's results, read from the words of the result file, as an elevation with value
 * diagrams over its check levels. Mw_az1 opens the drawing unit and hands over to
 * DrawResultDrawing, which reads records and segments through the entries of the current wall,
 * fixes a common scale D from them and then draws levels, chains, openings, diagrams, spread
 * regions, maxima and legends. The result words, mwaus() and metcom() are shared state: the first
 * two must already belong to the wall, and Mwscal must set the scale before anything is drawn in
 * wall coordinates. Record bounds are checked before their words are read, and non-finite values
 * count as 0 in the drawing.
 */
#include "masonry/calc/draw/result_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "input/numpic.h"
#include "masonry/calc/list_hooks.h"
#include "masonry/calc/result_array.h"
#include "masonry/input/report/input_report.h"
#include "masonry/input/report/sketches.h"
#include "masonry/input/report/system_drawing.h"
#include "project/menu/batch_request.h"
#include "project/position_files.h"
#include "project/printlist.h"
#include "project/units.h"
#include "runtime/fformat.h"
#include "runtime/text.h"
#include "screen/drawing.h"

namespace vx::masonry {

namespace {

using input::Ird;

// Lengths below this count as nothing in the spread geometry, so that rounding at a piece's edge
// does not open a sliver of a new region.
constexpr float kTolerance = 0.00001f;
// The pair of combination i belongs to the piece that begins at this cut: the value at its start
// and the value at the next cut.
constexpr int kCutItemWords = 13;    // x and six pairs
constexpr int kLevelItemWords = 8;   // start, width and six values
constexpr int kPointLoadWords = 19;

// Words count from 1 and both ends are included. A range with its end before its start is refused,
// so a record without items fails this test too.
bool InFile(std::int64_t from, std::int64_t to) { return from >= 1 && to >= from && to <= RARRAY().size(); }

// The word of the record that entry e of the current wall names; -1 when the
// entry does not point into the file.
std::int64_t EntryRecord(int e) {
  // Entries count from 0 behind the wall's base word. An entry is four times a word number: 400
  // gives 100, and the record's own first word is then 101. Zero, negative or uneven entries mean
  // no record.
  const std::int64_t w = mwaus().wallBase + 1 + e;
  if (!InFile(w, w)) return -1;
  const std::int64_t entry = ResultWord(w);
  if (entry <= 0 || entry % 4 != 0) return -1;
  return entry / 4;
}

// One record to draw: a cut record (kind 1) or a level record (kind 2).
struct DrawnRecord {
  std::int64_t R = -1;  // the word before the record
  float depth = 0;
  int items = 0;
  // False for a cut record whose depth is not a listed level. It stays in the list, but the range,
  // diagram and maxima loops pass over it.
  bool drawn = false;

  // The depth is word R + 1 and the item count word R + 2, so items begin at R + 3. Item 2 of a
  // cut record begins at R + 3 + 26 = R + 29.
  std::int64_t Item(int kind, int j) const {
    return R + 3 + static_cast<std::int64_t>(j) * (kind == 1 ? kCutItemWords : kLevelItemWords);
  }
  // The pieces of the curve of combination i (1 to 6): start and end x from
  // the wall start, start and end value.
  template <class F>
  void CurveSpans(int kind, int i, F&& span) const {
    // Cuts bound the pieces, so n items give n - 1 pieces and a single cut gives none. Combination
    // 3 has its start and end values in words 5 and 6 after the x.
    if (kind == 1) {
      for (int j = 0; j + 1 < items; ++j) {
        const std::int64_t a = Item(kind, j), b = Item(kind, j + 1);
        span(ResultReal(a), ResultReal(b), ResultReal(a + 2 * i - 1), ResultReal(a + 2 * i));
      }
    } else {
      // Each level item is a piece of its own with a constant value. The values follow start and
      // width, so combination 1 is word 2 of the item and combination 6 word 7.
      for (int j = 0; j < items; ++j) {
        const std::int64_t a = Item(kind, j);
        const float x = ResultReal(a), v = ResultReal(a + 1 + i);
        span(x, x + ResultReal(a + 1), v, v);
      }
    }
  }
};

// The records of the drawing, each checked against the file.
std::vector<DrawnRecord> Records(int kind, const std::vector<float>& levels) {
  const ResultListState& st = mwaus();
  std::vector<DrawnRecord> out;
  // The cut entries come first and the three level entries follow. With 5 positions the cut
  // drawing takes entries 0 to 4 and the level drawing 5 to 7; the segment entries begin at 8.
  const int first = kind == 1 ? 0 : st.positions;
  const int count = kind == 1 ? st.positions : 3;
  for (int e = first; e < first + count; ++e) {
    DrawnRecord r;
    r.R = EntryRecord(e);
    if (r.R < 0 || !InFile(r.R + 1, r.R + 2)) continue;
    // The count is held twice in this word, and a record whose two counts differ is passed over as
    // not being a record of this kind.
    const int c = ResultWord(r.R + 2, 1);
    if (c < 0 || c != ResultWord(r.R + 2, 2)) continue;
    // The product is formed in 64 bits, so a huge count cannot wrap round to a range that seems to
    // fit. Once this holds, CurveSpans can read the items without further tests.
    if (!InFile(r.R + 3, r.R + 2 + static_cast<std::int64_t>(c) * (kind == 1 ? kCutItemWords : kLevelItemWords)))
      continue;
    r.items = c;
    r.depth = ResultReal(r.R + 1);
    if (!std::isfinite(r.depth)) continue;
    r.drawn = kind == 2 || IsListedLevel(levels, r.depth);
    out.push_back(r);
  }
  return out;
}

// One NaN or infinity would otherwise spread through the scale D into every coordinate of the
// drawing.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

void Text80(std::string_view text, int count) {
  Mcplot(Padded(text, static_cast<std::size_t>(count)), count, 0, "", 0);
}

// A value as the drawings print it: "(f20.1)" from 1 on, else "(f20.3)",
// from its first non-blank character.
std::string ValueText(double v) {
  // Values below 1, negative ones included, take three decimals: 0.5 gives "0.500" and 12.34 gives
  // "12.3".
  const fmt::Written w = fmt::Write(v >= 1 ? "(F20.1)" : "(F20.3)", {v});
  const std::string s = w.records.empty() ? std::string() : w.records.front();
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

void PlotOf(float x, float y, float& px, float& py) { Mwtran(x, y, px, py); }

// Overwrites the chain held in metcom(), so a caller that has collected links there must draw them
// first.
void OneLinkChain(float length, float x, float y, float dy) {
  Metcom& m = metcom();
  m.segments[0] = length;
  m.segmentCount = 1;
  Masli1(x, y, 0, dy, 0);
}

// A move to the curve's current point, the jump to the piece's start value
// and, when the piece is not 0, the draw along it.
void DrawDiagramPiece(int colour, int lineType, float& cx, float& cy, float xa, float xb, float base, float va,
                      float vb) {
  // cx and cy carry the curve's end from piece to piece. A piece that is 0 at both ends leaves no
  // line along the base but still moves the point on, so the next piece starts in the right place.
  Msetfa(colour);
  Mltype(lineType);
  WorldMove(cx, cy);
  WorldDraw(xa, base + va);
  if (Ird(va) != 0 || Ird(vb) != 0) WorldDraw(xb, base + vb);
  cx = xb;
  cy = base + vb;
}

// The segment number in a small box under the plot point.
void SegmentNumberLabel(int number, float px, float py) {
  // The box is centred on px. A character is 2.54 wide, so the text starts half its width to the
  // left: 1.27 for one digit, 2.54 for two. Segments() stops at 50, so two digits are enough.
  Mbox(px - 3, py - 21, 6, 6, 0);
  Mcsize(1, 1, 0);
  Mmove(px - (number < 10 ? 1.27f : 2.54f), py - 20);
  const std::string digits = std::to_string(number % 100);
  Text80(digits, static_cast<int>(digits.size()));
}

// All moves are relative, so the caller must first move to the marked point. The first three
// strokes form an arrowhead that returns to that point; then come a stem of 9 and a shelf of 10.
// The text is centred on the shelf: back 5 to its middle, then back half the text width.
void MaxValueMarker(float value) {
  Miplot(-2, 4);
  Mimove(4, 0);
  Miplot(-2, -4);
  Miplot(0, 9);
  Miplot(10, 0);
  const std::string t = ValueText(value);
  const float width = static_cast<float>(t.size()) * 2.54f;
  Mpen(1);
  Mcsize(1, 1, 0);
  Mimove(-5 - width / 2, 2);
  Text80(t, static_cast<int>(t.size()));
}

// The largest positive value of a linear piece within [s0, s1]: a piece
// partly outside is cut at the edge; a constant piece counts at the middle
// of its clipped part.
void RangeMax(float xa, float xb, float va, float vb, float s0, float s1, float& best, float& at) {
  // Refuses pieces without width, which would make the interpolation divide by zero.
  if (!(xb > xa)) return;
  const float a = std::max(xa, s0), b = std::min(xb, s1);
  // A piece that merely touches the range has a == b and still counts with that one point.
  if (b < a) return;
  const auto value = [&](float x) { return va + (vb - va) * (x - xa) / (xb - xa); };
  const float fa = value(a), fb = value(b);
  if (va == vb) {
    if (fa > best) {
      best = fa;
      at = (a + b) / 2;
    }
    return;
  }
  // A linear piece has its largest value at one end of the clipped part, so two tests suffice. A
  // piece from 0 to 4 with values 10 to 20, clipped to 1 to 3, gives 12.5 and 17.5, so 17.5 at 3
  // is kept. The strict comparison keeps the first place among equals.
  if (fa > best) {
    best = fa;
    at = a;
  }
  if (fb > best) {
    best = fb;
    at = b;
  }
}

// The largest value of the first four combinations of a record within the
// segment.
void SegmentRecordMax(const DrawnRecord& r, int kind, int combinations, float s0, float s1, float& best, float& at) {
  // Combinations 5 and 6 get no marker here, although they count in the drawing's scale and may be
  // drawn as curves.
  for (int i = 1; i <= std::min(4, combinations); ++i)
    r.CurveSpans(kind, i, [&](float xa, float xb, float va, float vb) {
      RangeMax(Finite(xa), Finite(xb), Finite(va), Finite(vb), s0, s1, best, at);
    });
}

struct Segment {
  float x = 0, length = 0;
};

// The segment entries follow the cut entries and the three level entries. An unusable entry is
// left out, so the segments after it move up and are numbered by their place in this list.
std::vector<Segment> Segments() {
  const ResultListState& st = mwaus();
  std::vector<Segment> out;
  for (int t = 0; t < std::min(st.segments, 50); ++t) {
    const std::int64_t S = EntryRecord(st.positions + 3 + t);
    if (S < 0 || !InFile(S + 1, S + 2)) continue;
    out.push_back({Finite(ResultReal(S + 1)), Finite(ResultReal(S + 2))});
  }
  return out;
}

// The segment maxima: the marker over the cut line of the record that holds
// the segment's largest value, the value and its distance from the
// segment's start.
void Mw_azm(const std::vector<DrawnRecord>& records, const std::vector<Segment>& segments, int kind, int C,
            float x0, float y0, float D, float H, float low) {
  for (const Segment& s : segments) {
    float best = 0, at = 0, depth = 0;
    for (const DrawnRecord& r : records) {
      if (!r.drawn) continue;
      // The search starts from the best value so far, so a record takes over only with a larger
      // value; among equal maxima the first record in file order keeps the marker.
      float b = best, x = at;
      SegmentRecordMax(r, kind, C, s.x, s.x + s.length, b, x);
      if (b > best) {
        best = b;
        at = x;
        depth = r.depth;
      }
    }
    // The search began at 0, so a segment without a positive value gets neither marker nor
    // distance.
    if (Ird(best) == 0) continue;
    Mpen(4);
    float px = 0, py = 0;
    // D must be the factor the diagrams were drawn with, or the marker would not sit on the curve.
    PlotOf(x0 + at, y0 + H - depth + D * best, px, py);
    Mmove(px, py);
    MaxValueMarker(best);
    OneLinkChain(at - s.x, x0 + s.x, y0 + low, -7);
  }
}

// A text line of mask 120 at its width.
std::string MaskText(const ResultMask& m, int line, std::size_t width) { return Padded(m.Line(line), width); }

}  // namespace

// The points are in wall coordinates and are converted one by one. The count is cut to the shorter
// of the two spans; no point draws nothing, and one point only moves the pen.
void Mwpoly(int pen, int lineType, std::span<const float> x, std::span<const float> y, int count) {
  count = std::min<int>(count, static_cast<int>(std::min(x.size(), y.size())));
  if (count < 1) return;
  Mpen(pen);
  Mltype(lineType);
  float px = 0, py = 0;
  Mwtran(x[0], y[0], px, py);
  Mmove(px, py);
  for (int i = 1; i < count; ++i) {
    Mwtran(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], px, py);
    Mplot(px, py);
  }
}

// Draws a scale bar for a round value just below v and returns that value, or 0 when nothing is
// drawn. The first loop finds the decade with 10^e < v <= 10^(e+1); a v outside 10^-10 to 10^11 or
// a NaN runs through to e = 11.
double Mierka(double v, double D) {
  int e = -10;
  for (; e <= 10; ++e)
    if (std::pow(10.0, e) < v && v <= std::pow(10.0, e + 1)) break;
  if (e > 10) return 0;
  // A ninth of the decade is 10^e wide, so the bar gets one leading digit. For v = 37, low and
  // step are 10 and the third step, 30 to 40, gives 30. The upper end belongs to the step, so v =
  // 30 gives 20.
  const double low = std::pow(10.0, e), step = (std::pow(10.0, e + 1) - low) / 9;
  double bar = std::pow(10.0, e + 1);
  for (int i = 1; i <= 9; ++i) {
    if (low + (i - 1) * step < v && v <= low + i * step) {
      bar = low + (i - 1) * step;
      break;
    }
  }
  const Metcom& m = metcom();
  // Plot length per unit of value: D turns a value into a wall length and sx turns that into a
  // plot length, so Mwscal must have run before.
  const double scale = static_cast<double>(m.sx) * D;
  const float b = static_cast<float>(scale * bar);
  if (!(scale > 0) || !std::isfinite(b)) return 0;
  const float length[1] = {b};
  Mmasli(length, 1, m.vx2 - 10 - b, 157, 0, static_cast<float>(1.0 / scale), 0, 0, 0);
  // The value ends in column 20, "kN/m" stands in columns 22 to 25.
  const std::string shown = ValueText(bar) + " kN/m";
  const float width = static_cast<float>(shown.size()) * 2.54f;
  Mpen(1);
  Mcsize(1, 1, 0);
  Mmove(m.vx2 - 10 - (width + b) / 2, 160);
  Text80(shown, static_cast<int>(shown.size()));
  return bar;
}

// Cuts the wall into pier, opening, pier and so on, with the remainder as last pier: e openings
// give 2e + 1 stretches. A pier of 1 and an opening of 2 in a wall of 5 give 0 to 1, 1 to 3 and 3
// to 5. The angle is measured from the vertical, since a depth t spreads sideways by tan_ * t.
SpreadRegions::SpreadRegions(const Mwein& rec, int wall, float x0, float yT, float angle)
    : rec_(rec), wall_(wall), x0_(x0), yT_(yT), height_(rec.WallHeight(wall)), tan_(std::tan(angle)) {
  const int e = std::clamp(rec.OpeningCount(wall), 0, kOpeningRows);
  float at = 0;
  for (int j = 1; j <= e; ++j) {
    stretches_.push_back({at, rec.OpeningPier(j, wall), 0});
    at += rec.OpeningPier(j, wall);
    stretches_.push_back({at, rec.OpeningWidth(j, wall), j});
    at += rec.OpeningWidth(j, wall);
  }
  stretches_.push_back({at, rec.WallLength(wall) - at, 0});
  if (!std::isfinite(tan_)) tan_ = 0;
}

// Pieces count from 1, so piece 0 ends at 0 and a number past the last gives the end of the last.
float SpreadRegions::PieceEnd(int n) const {
  float end = 0;
  for (int i = 1; i <= std::min(n, stretches()); ++i) end += stretches_[static_cast<std::size_t>(i - 1)].length;
  return end;
}

// On a boundary the side decides: with pieces ending at 1, 3 and 5, x = 3 is piece 2 for side 1
// and piece 3 for side 2. Left of the wall gives -1 and right of it a number past the last piece,
// so callers must test the range before they index.
int SpreadRegions::PieceAtX(float x, int side) const {
  if (x < 0) return -1;
  for (int n = 1; n <= stretches(); ++n) {
    const float end = PieceEnd(n);
    if (Ird(x - end) == 0) return side == 1 ? n : n + 1;
    if (x < end) return n;
  }
  return 100;
}

// Under an opening the load comes in from both sill corners, so two slants run inwards from them
// down to depth zb. If they would cross, they end where they meet: for width 1, depth 2 and a
// tangent of 0.5, r = 1 is cut to 0.5 and f = 1, so they meet 1 above the bottom line.
void SpreadRegions::SillTriangle(float xs, float Lp, int o, float zb) {
  const float zs = height_ - rec_.OpeningSill(o, wall_);
  const float yb = yT_ - zb, h = zb - zs;
  if (h < kTolerance) return;
  float r = tan_ * h, f = 0;
  if (r - Lp / 2 >= kTolerance) {
    f = (r - Lp / 2) * h / r;
    r = Lp / 2;
  }
  Mwline(3, 5, xs, yb + h, xs + r, yb + f);
  Mwline(3, 5, xs + Lp, yb + h, xs + Lp - r, yb + f);
  Mwline(3, 5, xs, yb, xs + Lp, yb);
}

// Draws the part of a region that lies in piece n, from a strip of width b at offset xo, and
// reports what passes on at either side. z and t are depths counted downwards from the wall's top
// while y counts upwards, hence yT_ - z. False means nothing was drawn, and both continuations are
// then empty.
bool SpreadRegions::SpreadPiece(int n, float xo, float b, float z, float t, Continuation& left, Continuation& right) {
  left = right = {};
  if (n < 1 || n > stretches()) return false;
  const Stretch& p = stretches_[static_cast<std::size_t>(n - 1)];
  const float xs = x0_ + p.start, Lp = p.length;
  const int o = p.opening;
  float zo = 0, zs = 0, yo = 0;
  if (o > 0) {
    zo = height_ - rec_.OpeningSill(o, wall_) - rec_.OpeningHeight(o, wall_);
    zs = height_ - rec_.OpeningSill(o, wall_);
    yo = yT_ - zo;
    // A level within the opening's height: the region starts at the sill.
    if (zo <= z + kTolerance && zs >= z - kTolerance) {
      // The depth lost inside the opening is taken off t: from z = 1.5 with the sill at 2, a t of
      // 1 leaves 0.5 below the sill.
      t -= zs - z;
      z = zs;
      if (t < kTolerance) return false;
    }
  }
  if (Ird(height_ - z) == 0) return false;
  // A region without depth has nothing to draw.
  if (t < kTolerance) return false;
  struct P {
    float x = 0, y = 0;
  };
  // The outline runs from top left to top right, down the right side (2, 3), back along the bottom
  // to the left side (4, 5) and closes at 6. Sides that need no bend repeat a point, so the count
  // stays at seven.
  std::array<P, 7> q;
  q[0] = {xs + xo, yT_ - z};
  q[1] = {q[0].x + b, yT_ - z};
  const float bottom = yT_ - z - t;
  const P cornerRight{q[1].x + tan_ * t, bottom};
  if (xs + Lp - cornerRight.x >= kTolerance) {
    q[2] = q[3] = cornerRight;
  } else {
    // The slant leaves the piece, so it is cut at the edge and the outline drops straight down
    // from there. With 1 to the edge, a tangent of 0.5 and t = 3, the edge is met 2 down, and the
    // neighbour goes on from there with the remaining depth of 1. A slant without sideways run is
    // cut at its top, which avoids dividing by zero.
    const float dx = cornerRight.x - q[1].x;
    const float y = dx > kTolerance ? q[1].y + (xs + Lp - q[1].x) * (cornerRight.y - q[1].y) / dx : q[1].y;
    q[2] = {xs + Lp, y};
    q[3] = {xs + Lp, bottom};
    const float depth = z + q[1].y - q[2].y;
    right = {n + 1, depth, z + t - depth};
  }
  const P cornerLeft{q[0].x - tan_ * t, bottom};
  if (cornerLeft.x - xs >= kTolerance) {
    q[4] = q[5] = cornerLeft;
  } else {
    const float dx = q[0].x - cornerLeft.x;
    const float y = dx > kTolerance ? q[0].y + (q[0].x - xs) * (cornerLeft.y - q[0].y) / dx : q[0].y;
    q[5] = {xs, y};
    q[4] = {xs, bottom};
    const float depth = z + q[0].y - q[5].y;
    left = {n - 1, depth, z + t - depth};
  }
  q[6] = q[0];
  if (o > 0) {
    const auto below = [](float a, float b) { return b - a >= kTolerance; };
    // The right slant passes the top edge of the opening: the region ends on that edge, and what
    // is left of the depth starts again at the sill of the same piece. A remainder that does not
    // reach below the sill is refused by the depth test of the next call. Point 5 now lies on the
    // edge, so neither of the two following cases can apply as well.
    if (below(yo, q[1].y) && below(q[2].y, yo)) {
      const float dy = q[1].y - q[2].y;
      q[2] = {dy > kTolerance ? q[1].x + (zo - z) * (q[2].x - q[1].x) / dy : q[1].x, yo};
      q[3] = q[2];
      q[4] = q[5] = {xs, yo};
      right = {n, zs, z + t - zs};
    }
    if (below(yo, q[0].y) && below(q[5].y, yo)) {
      const float dy = q[0].y - q[5].y;
      q[5] = {dy > kTolerance ? q[0].x + (zo - z) * (q[5].x - q[0].x) / dy : q[0].x, yo};
      q[4] = q[5];
      q[2] = q[3] = {xs + Lp, yo};
      left = {n, zs, z + t - zs};
    }
    // Both slants met the sides of the piece above the opening, so the region fills the whole
    // width. It is cut off at the top edge and resumes below the sill as the two corner slants;
    // the neighbours keep their continuations.
    if (below(yo, q[0].y) && below(yo, q[5].y) && below(yo, q[1].y) && below(yo, q[2].y) && !below(yo, q[3].y)) {
      q[4] = {xs, yo};
      q[3] = {xs + Lp, yo};
      SillTriangle(xs, Lp, o, z + t);
    }
  }
  std::array<float, 7> x{}, y{};
  for (std::size_t i = 0; i < 7; ++i) {
    x[i] = q[i].x;
    y[i] = q[i].y;
  }
  Mwpoly(3, 5, x, y, 7);
  drawn_ = true;
  return true;
}

// A chain of continuations ends at the wall's ends; every link moves one
// piece on or down to an opening's sill, so it is bounded; the bound below
// only guards against a wall input that contradicts itself.
void SpreadRegions::FollowLeft(Continuation c) {
  for (int guard = 0; c.stretch >= 1 && c.stretch <= stretches() && guard < 4 * stretches() + 4; ++guard) {
    Continuation l, r;
    // The load enters at the piece's right edge as a strip of width 0. The continuation to the
    // right would lead back towards the load and is dropped.
    SpreadPiece(c.stretch, stretches_[static_cast<std::size_t>(c.stretch - 1)].length, 0, c.z, c.t, l, r);
    c = l;
  }
}

void SpreadRegions::FollowRight(Continuation c) {
  for (int guard = 0; c.stretch >= 1 && c.stretch <= stretches() && guard < 4 * stretches() + 4; ++guard) {
    Continuation l, r;
    SpreadPiece(c.stretch, 0, 0, c.z, c.t, l, r);
    c = r;
  }
}

bool SpreadRegions::Mw_zlok(float x, float width, float z, float t) {
  drawn_ = false;
  // The right edge asks for the piece to its left and the left edge for the piece to its right, so
  // a load that ends exactly on a boundary does not reach into the next piece.
  const int nr = PieceAtX(x + width, 1), nl = PieceAtX(x, 2);
  const auto start = [&](int n) { return PieceEnd(n) - stretches_[static_cast<std::size_t>(n - 1)].length; };
  const auto valid = [&](int n) { return n >= 1 && n <= stretches(); };
  Continuation l, r;
  // Within one piece both sides are followed. A load across a boundary is split there, and each
  // part is followed only outwards: a load from 0.5 to 1.5 over a boundary at 1 gives two strips
  // of 0.5.
  if (nl == nr && valid(nl)) {
    SpreadPiece(nl, x - start(nl), width, z, t, l, r);
    FollowLeft(l);
    FollowRight(r);
  } else {
    if (valid(nl)) {
      SpreadPiece(nl, x - start(nl), PieceEnd(nl) - x, z, t, l, r);
      FollowLeft(l);
    }
    if (valid(nr)) {
      SpreadPiece(nr, 0, x + width - start(nr), z, t, l, r);
      FollowRight(r);
    }
  }
  return drawn_;
}

void Mw_az1(const Mwein& rec, int p, int wall, int kind, int C, const std::array<bool, 9>& smallOpenings,
            const ResultMaskSource& masks) {
  if (wall < 1 || wall > kWalls || (kind != 1 && kind != 2)) return;
  C = std::clamp(C, 0, 6);
  ListProgress& progress = listProgress();
  progress.SetStep("Zeichnen");
  progress.Show();
  Text<14> name;
  Text<80> path;
  std::int32_t unit = 0, status = 0, length = 0;
  // Without a unit there is no drawing; the progress display is still set back so that the list
  // can go on.
  project::Pofnz(0, name, 0, unit, status, path, length);
  if (status != 0) {
    progress.SetStep("  Text");
    progress.Show();
    return;
  }
  Metini(unit, path.view(), length, 0, 0, 0, 1.0f);
  DrawResultDrawing(rec, p, wall, kind, C, smallOpenings, masks);
  // The drawing must be ended while its unit is still open; the unit is closed after that.
  Metend();
  std::int32_t closed = 0;
  if (project::UnitOpen(unit)) project::CloseUnit(unit, closed);
  project::Txtsch(0);
  Mw_zeilz(24, name);
  progress.SetStep("  Text");
  progress.Show();
}

void DrawResultDrawing(const Mwein& rec, int p, int wall, int kind, int C, const std::array<bool, 9>& smallOpenings,
                       const ResultMaskSource& masks) {
  // Tested again because this function can also be called without Mw_az1. C bounds the indexes
  // into the colour and line type tables, which are read at C - 1.
  if (wall < 1 || wall > kWalls || (kind != 1 && kind != 2)) return;
  C = std::clamp(C, 0, 6);
  const float L = rec.WallLength(wall), H = rec.WallHeight(wall);
  const float x0 = 0.05f * L, y0 = 0.5f * H;
  // A wall without a positive length and height has no scale, so just the title and legends are
  // drawn.
  const bool extent = Ird(L) == 1 && Ird(H) == 1;
  const std::vector<float> levels = ListedLevels(rec, wall);
  const std::vector<DrawnRecord> records = Records(kind, levels);
  const std::vector<Segment> segments = Segments();
  bool spreadDrawn = false, markedDrawn = false;
  if (extent) {
    const Metcom& m = metcom();
    // The wall stands between 0.5 H and 1.5 H of a window 2.1 H high, which leaves room for chains
    // below and for texts and legends above.
    Mwscal(0, 1.08f * L, 0, 2.1f * H, m.x1, m.x2, m.y1, m.y2, 0);
    Mwbox(4, 1, x0, y0, L, H, 0);

    // The drawn records: their cut lines, the level chain and the range of
    // their values.
    float vmax = 0, vmin = 0, shortest = 100000;
    // The first value seeds vmin, so the minimum of an all-positive set is its smallest value and
    // not 0.
    bool anyValue = false;
    std::vector<float> links;
    float previous = 0, deepest = 0;
    bool first = true;
    for (const DrawnRecord& r : records) {
      if (!r.drawn) continue;
      Mwline(1, 3, x0, y0 + H - r.depth, x0 + L, y0 + H - r.depth);
      if (!first) {
        const float link = r.depth - previous;
        links.push_back(link);
        if (Ird(link) == 1) shortest = std::min(shortest, link);
      }
      first = false;
      previous = deepest = r.depth;
      for (int i = 1; i <= 6; ++i)
        r.CurveSpans(kind, i, [&](float, float, float va, float vb) {
          for (const float v : {Finite(va), Finite(vb)}) {
            vmax = std::max(vmax, std::fabs(v));
            vmin = anyValue ? std::min(vmin, v) : v;
            anyValue = true;
          }
        });
    }
    // The largest magnitude gets 90 percent of the smallest level spacing, or of H / 3 if that is
    // less, so that a diagram stays clear of the next level. With a spacing of 1, H = 2.7 and a
    // maximum of 100, D is 0.81 / 100. Without values D is 0 and the curves stay flat.
    const float D = vmax > 0 ? 0.9f * std::min(shortest, H / 3) / vmax : 0.0f;
    // The level chain up the wall from the deepest drawn level.
    {
      Metcom& mc = metcom();
      mc.segmentCount = 0;
      // The links were gathered from the top down but the chain starts at the deepest level, hence
      // the reverse order.
      for (auto it = links.rbegin(); it != links.rend() && mc.segmentCount < 50; ++it)
        mc.segments[static_cast<std::size_t>(mc.segmentCount++)] = *it;
      Masli1(x0, y0 + H - deepest, -4, 0, std::numbers::pi_v<float> / 2);
    }
    // Negative values hang below their base line, so the segment chains move down by the deepest
    // of them.
    const float low = D * vmin;
    if (vmax > 0) {
      Mierka(vmax, D);
      for (std::size_t t = 0; t < segments.size(); ++t) {
        const Segment& s = segments[t];
        Metcom& mc = metcom();
        mc.segmentCount = 0;
        float from = s.x;
        // The first chain also measures from the wall's start to the segment and the last one on
        // to the wall's end. A single segment from 0.5 to 4.5 in a wall of 5 gives the links 0.5,
        // 4 and 0.5.
        if (t == 0) {
          mc.segments[static_cast<std::size_t>(mc.segmentCount++)] = s.x;
          from = 0;
        }
        mc.segments[static_cast<std::size_t>(mc.segmentCount++)] = s.length;
        if (t + 1 == segments.size()) mc.segments[static_cast<std::size_t>(mc.segmentCount++)] = L - s.x - s.length;
        Masli1(x0 + from, y0 + low, 0, -14, 0);
        Mwline(1, 3, x0 + s.x, y0, x0 + s.x, y0 + H);
        Mwline(1, 3, x0 + s.x + s.length, y0, x0 + s.x + s.length, y0 + H);
        float px = 0, py = 0;
        PlotOf(x0 + s.x + s.length / 2, y0 + low, px, py);
        Mpen(1);
        Mltype(1);
        SegmentNumberLabel(static_cast<int>(t) + 1, px, py);
      }
    }

    // Openings and cross walls.
    float ox = x0;
    for (int j = 1; j <= std::clamp(rec.OpeningCount(wall), 0, kOpeningRows); ++j) {
      ox += rec.OpeningPier(j, wall);
      const bool marked = kind == 2 && smallOpenings[static_cast<std::size_t>(j - 1)];
      markedDrawn = markedDrawn || marked;
      Mwbox(marked ? 1 : 4, marked ? 2 : 1, ox, y0 + rec.OpeningSill(j, wall), rec.OpeningWidth(j, wall),
            rec.OpeningHeight(j, wall), 0);
      ox += rec.OpeningWidth(j, wall);
    }
    for (int run = 1; run <= 2; ++run) {
      const int firstRow = run == 1 ? rec.CrossWallRowsLeft(1, wall) : rec.CrossWallRowsRight(1, wall);
      const int lastRow = std::min(run == 1 ? rec.CrossWallRowsLeft(2, wall) : rec.CrossWallRowsRight(2, wall),
                                   kCrossWallRows);
      if (firstRow <= 0) continue;
      float x = x0;
      for (int e = firstRow; e <= lastRow; ++e) {
        // The distance is the clear gap from the end of the previous cross wall, so the thickness
        // is added after drawing. A row of thickness 0 still moves x on by its distance.
        x += rec.CrossWallDistance(e, wall);
        const float width = rec.CrossWallThickness(e, wall);
        if (Ird(width) != 0) Mwbox(run == 1 ? 1 : 4, run == 1 ? 2 : 1, x, y0, width, H, 0);
        x += width;
      }
    }

    // The diagrams.
    Mpen(1);
    Mltype(1);
    for (const DrawnRecord& r : records) {
      if (!r.drawn) continue;
      const float base = y0 + H - r.depth;
      for (int i = 1; i <= C; ++i) {
        const int colour = kCombinationColours[static_cast<std::size_t>(i - 1)];
        const int type = kCombinationLineTypes[static_cast<std::size_t>(i - 1)];
        // Each curve starts on the base at the wall's start and is brought back to the base after
        // its last piece, so the diagram is closed at both ends.
        float cx = x0, cy = base;
        r.CurveSpans(kind, i, [&](float xa, float xb, float va, float vb) {
          DrawDiagramPiece(colour, type, cx, cy, x0 + Finite(xa), x0 + Finite(xb), base, D * Finite(va),
                           D * Finite(vb));
        });
        WorldMove(cx, cy);
        WorldDraw(cx, base);
      }
    }

    // The spread regions of the point loads of a wall of the simplified
    // method.
    const ResultListState& st = mwaus();
    if (kind == 1 && rec.WallType(wall) == -1 && p >= 1 && p <= kSystemRows && rec.SystemRowFlag1(p) == 1 && C >= 1) {
      // One entry lies between the last segment and the point loads: with 5 positions and 2
      // segments, the segments are entries 8 and 9 and the loads entry 11.
      const std::int64_t Lw = EntryRecord(st.positions + 4 + st.segments);
      if (Lw >= 0 && InFile(Lw + 1, Lw + 1)) {
        const int loads = ResultWord(Lw + 1, 1);
        if (loads > 0 && loads == ResultWord(Lw + 1, 2) &&
            InFile(Lw + 2, Lw + 1 + static_cast<std::int64_t>(loads) * C * kPointLoadWords)) {
          Msetfa(14);
          const float angle = (90.0f - static_cast<float>(rec.SpreadAngle(wall))) * std::numbers::pi_v<float> / 180;
          SpreadRegions spread(rec, wall, x0, y0 + H, angle);
          for (int l = 0; l < loads; ++l) {
            // Each load has C blocks of 19 words, one per combination. Position, width and level
            // come from the first block, the depth from the last. With C = 2, the second load
            // starts 38 words after the first.
            const std::int64_t first = Lw + 2 + static_cast<std::int64_t>(l) * C * kPointLoadWords;
            const std::int64_t last = first + static_cast<std::int64_t>(C - 1) * kPointLoadWords;
            const float t = std::max(Finite(ResultReal(last + 5)), 0.0f);
            if (Ird(t) == 0) continue;
            // The call stands before the "or", so each load is drawn even when an earlier one has
            // already set the flag.
            spreadDrawn = spread.Mw_zlok(Finite(ResultReal(first + 1)), Finite(ResultReal(first + 2)),
                                         Finite(ResultReal(first + 3)), t) || spreadDrawn;
          }
        }
      }
    }

    Msetfa(7);
    Mltype(1);
    if (vmax > 0) Mw_azm(records, segments, kind, C, x0, y0, D, H, low);
  }

  // The title and the legends.
  const ResultMask m120 = masks(120);
  Mpen(3);
  Msetfa(7);
  std::string title;
  {
    const fmt::Written w = fmt::Write(m120.Line(kind), {std::string_view(rec.WallName(wall).view()).substr(0, 10), p});
    // If the mask line cannot be written, the bare wall name serves as title. The padding to 80
    // also guarantees the columns that are blanked below.
    title = Padded(w.status.ok() && !w.records.empty() ? w.records.front() : std::string(rec.WallName(wall).trimmed()),
                   80);
    if (rec.InputMode() != 1) title.replace(17, 27, 27, ' ');
  }
  Mcsize(1.2f, 1.3f, 0);
  Mmove(10, 165);
  Text80(title, 80);
  Mpen(1);
  Mcsize(1, 1, 0);
  for (int i = 1; i <= C; ++i) {
    Msetfa(7);
    Mltype(1);
    Mmove(20.0f * static_cast<float>(i) - 10, 157);
    Text80(MaskText(m120, i + 2, 3), 3);
    Msetfa(kCombinationColours[static_cast<std::size_t>(i - 1)]);
    Mltype(kCombinationLineTypes[static_cast<std::size_t>(i - 1)]);
    Mmove(20.0f * static_cast<float>(i) - 14, 154);
    Miplot(16, 0);
  }
  // The legend appears only if a region was really drawn; loads without depth or outside the wall
  // do not bring it up.
  if (spreadDrawn) {
    Msetfa(7);
    Mltype(1);
    Mmove(100, 157);
    Text80(MaskText(m120, 9, 27), 27);
    Msetfa(14);
    Mltype(5);
    Mmove(99, 154);
    Miplot(80, 0);
  }
  if (markedDrawn) {
    Msetfa(7);
    Mltype(2);
    Mbox(10, 3, 5, 4, 0);
    Mltype(1);
    Mmove(17, 3);
    Text80(MaskText(m120, 10, 34), 34);
  }
}

// Must run before the list is written, since the list reaches these drawings through the hooks.
// The hook for results adds the output masks, which its caller does not pass.
void InstallResultDrawings() {
  ListHooks& hooks = listHooks();
  hooks.progress = [](const Text<25>& first, const Text<25>& second) { menu::ShowStatusWindow(first, second); };
  hooks.systemDrawing = [](const Mwein& rec) { Mw_az2(rec, 2); };
  hooks.resultDrawing = [](const Mwein& rec, int p, int wall, int kind, int C, const std::array<bool, 9>& small) {
    Mw_az1(rec, p, wall, kind, C, small, SuiteOutputMasks());
  };
}

}  // namespace vx::masonry
