// The distribution tables of a wall of a wall system: a quantity that varies
// along the wall condensed into seven figures per wall segment and
// combination. Sources are the wall's IntervalList (plate moments and
// shears), the strips of the combination records, the cut records at the
// listed depths and the three level records of head, middle and foot.
#include <algorithm>
#include <cmath>

#include "masonry/calc/listed_levels.h"
#include "masonry/calc/result_array.h"
#include "masonry/calc/result_lines.h"
#include "masonry/calc/result_tables.h"
#include "runtime/text.h"

namespace vx::masonry {

using namespace result_lines;

namespace {

constexpr float kTol = 0.00001f;

// A piece a..b overlaps the segment x1..x2 by more than the tolerance.
bool Overlaps(float x1, float x2, float a, float b) { return x1 < b - kTol && x2 > a + kTol; }

}  // namespace

// Makes the accumulator ready for a new row. Maximum and minimum start at the far ends -10000 and
// 10000, so that the first piece with values in between sets both; a combination that no piece
// touches keeps these start values.
void SegmentAccumulator::Clear() {
  for (auto& c : q) {
    c.fill(0.0f);
    c[2] = -10000.0f;
    c[3] = 10000.0f;
  }
  for (auto& f : flags) f.fill(0);
}

// Needs the finished integral q[5], so it runs after the last piece. A segment no longer than the
// tolerance gets a mean of 0 instead of a division by almost nothing.
void SegmentAccumulator::Mean(float x1, float x2) {
  const float length = x2 - x1;
  for (auto& c : q) c[4] = std::fabs(length) > kTol ? c[5] / length : 0.0f;
}

// Adds one linear piece a..b to the figures of combination c: q[0] and q[1] are the values at the
// segment's ends, q[2] and q[3] maximum and minimum, q[5] the integral and q[6] its first moment
// about x1. A combination outside 1..6 is ignored, which keeps the array index valid.
void AccumulateSegment(float x1, float x2, float a, float b, float va, float vb, SegmentAccumulator& acc, int c,
                       int flag) {
  if (c < 1 || c > 6) return;
  auto& q = acc.q[static_cast<std::size_t>(c - 1)];
  auto& f = acc.flags[static_cast<std::size_t>(c - 1)];
  const float L = b - a, d = a - x1;
  // An end value is taken just from a piece that touches that end of the segment; without one it
  // stays 0.
  if (std::fabs(a - x1) <= kTol) q[0] = va, f[0] = flag;
  if (std::fabs(b - x2) <= kTol) q[1] = vb, f[1] = flag;
  // The flags of maximum and minimum follow the value at the piece's start.
  if (q[2] - va <= kTol) f[2] = flag;
  q[2] = std::max({q[2], va, vb});
  if (va - q[3] <= kTol) f[3] = flag;
  q[3] = std::min({q[3], va, vb});
  // The piece is split into a triangle and a rectangle. With x1 = a = 0, b = 2, va = 1 and vb = 3
  // the area is 2 + 2 = 4 and the moment 2 x 4/3 + 2 x 1 = 4.667.
  q[5] += (vb - va) * L / 2.0f + va * L;
  q[6] += (vb - va) * L / 2.0f * (2.0f * L / 3.0f + d) + va * L * (L / 2.0f + d);
}

// Cuts a linear piece to the segment and moves the six pairs of end values along its line. A piece
// 0..4 running from 0 to 8, cut to 1..3, gets the values 2 and 6.
void ClipLinearSegment(float x1, float x2, float& a, float& b, std::array<float, 6>& va, std::array<float, 6>& vb) {
  const std::array<float, 6> ya = va, yb = vb;
  const float L = b - a;
  auto at = [&](std::size_t j, float x) { return std::fabs(L) > kTol ? ya[j] + (yb[j] - ya[j]) * (x - a) / L : ya[j]; };
  if (b > x2)
    for (std::size_t j = 0; j < 6; ++j) vb[j] = at(j, x2);
  if (a < x1)
    for (std::size_t j = 0; j < 6; ++j) va[j] = at(j, x1);
  // The lambda reads a, so the limits change after both interpolations.
  b = std::min(b, x2);
  a = std::max(a, x1);
}

void ResultListWriter::WallHeadingRecord(int number, std::string_view text) {
  std::string line(Trimmed(Format("('Wand ',I2,':')", {number})));
  line += " ";
  line += Trimmed(text);
  Control(30, 0, Padded(line, 80).substr(0, std::min<std::size_t>(80, line.size())));
}

void ResultListWriter::PlainLine(std::string_view line80) { Line(Padded(line80).substr(0, 66)); }

// A wall 2.5 high with a coded opening of sill 0.9 and height 1.2 gives 0, 2.5, 1.6 and 0.4. The
// levels are neither sorted nor freed of duplicates, so test membership rather than order.
std::vector<float> ListedLevels(const Mwein& rec, int wall) {
  if (wall < 1 || wall > kWalls) return {};
  const float h = rec.WallHeight(wall);
  std::vector<float> levels{0.0f, h};
  const int openings = std::clamp(rec.OpeningCount(wall), 0, kOpeningRows);
  for (int i = 1; i <= openings; ++i) {
    if (rec.OpeningCode(i, wall) != 'J') continue;
    const float a = rec.OpeningSill(i, wall);
    levels.push_back(h - a);
    levels.push_back(h - a - rec.OpeningHeight(i, wall));
  }
  return levels;
}

bool IsListedLevel(const std::vector<float>& levels, float depth) {
  for (float z : levels)
    if (std::fabs(depth - z) <= kTol) return true;
  return false;
}

// Has to run for the wall before Mw_a1n1, which picks its cuts by these levels.
void ResultListWriter::Mw_teil(int wall) { levels_ = ListedLevels(rec_, wall); }

bool ResultListWriter::IsListedLevel(float depth) const { return masonry::IsListedLevel(levels_, depth); }

// Word before cut record i, or -1 when the entry or the record's extent does not fit the file.
// Entries are byte offsets: 400 gives U = 100 and the record's fields start at word 101. A point
// takes 13 words, its x and two loads for six combinations.
std::int64_t ResultListWriter::CutWord(int i) const {
  const ResultListState& st = mwaus();
  if (i < 1 || i > st.positions) return -1;
  const std::int64_t e = st.wallBase + i;
  if (!InFile(e, e)) return -1;
  const std::int64_t entry = ResultWord(e);
  if (entry <= 0 || entry % 4 != 0) return -1;
  const std::int64_t U = entry / 4;
  if (!InFile(U + 1, U + 2)) return -1;
  const int points = ResultWord(U + 2, 1);
  if (points < 0 || !InFile(U + 1, U + 2 + static_cast<std::int64_t>(kCutPointWords) * points)) return -1;
  return U;
}

// The three level entries follow the k cut entries: 1 head, 2 middle, 3 foot. A strip takes 8
// words, start, length and six combination values, and the whole record is checked here so that
// callers can read it without further tests.
std::int64_t ResultListWriter::LevelWord(int i) const {
  const ResultListState& st = mwaus();
  if (i < 1 || i > 3) return -1;
  const std::int64_t e = st.wallBase + st.positions + i;
  if (!InFile(e, e)) return -1;
  const std::int64_t entry = ResultWord(e);
  if (entry <= 0 || entry % 4 != 0) return -1;
  const std::int64_t V = entry / 4;
  if (!InFile(V + 1, V + 2)) return -1;
  const int strips = ResultWord(V + 2, 1);
  if (strips < 0 || !InFile(V + 1, V + 2 + static_cast<std::int64_t>(kLevelStripWords) * strips)) return -1;
  return V;
}

// Condenses the interval list segment by segment. Each of the rows reads its own word, firstWord +
// i, from the same intervals, and the accumulator is cleared between rows.
void ResultListWriter::Mw_a1m1(int wall, int m, int rows, int firstWord, int mask, int number) {
  const ResultMask k = masks_(mask);
  WallTableFrame(k, 6, number, 1, {3, 4});
  int items = 0;
  const std::int64_t L = ListWord(6, kIntervalWords, m, items);
  // -2 means contradictory counts and ends the table; -1 means no list, and the loop below then
  // adds nothing.
  if (L == -2) return DamagedTable(0);
  SegmentAccumulator acc;
  for (int t = 1; t <= std::min(mwaus().segments, kMaxSegments); ++t) {
    const std::int64_t S = SegmentWord(t);
    if (S < 0 || !InFile(S + 1, S + 8)) return DamagedTable(t);
    if (Mw_t_o(S, wall) == 1) continue;
    const float x1 = ResultReal(S + 1), x2 = x1 + ResultReal(S + 2);
    for (int i = 1; i <= rows; ++i) {
      acc.Clear();
      for (int it = 1; L > 0 && it <= items; ++it) {
        for (int c = 1; c <= m; ++c) {
          // Records run by interval, then by combination: with m = 3, interval 2 and combination 2
          // lie at L + 1 + 21 + 7 = L + 29.
          const std::int64_t Q = L + 1 + static_cast<std::int64_t>(it - 1) * m * kIntervalWords +
                                 static_cast<std::int64_t>(c - 1) * kIntervalWords;
          const float start = ResultReal(Q + 1), end = start + ResultReal(Q + 2);
          if (!Overlaps(x1, x2, start, end)) continue;
          const float v = ResultReal(Q + firstWord + i);
          // The value is constant over the interval, hence passed for both ends; the piece is cut
          // to the segment first so that the integral does not reach beyond it.
          AccumulateSegment(x1, x2, std::max(start, x1), std::min(end, x2), v, v, acc, c, 0);
        }
      }
      acc.Mean(x1, x2);
      const std::string label = Padded(k.Line(6 + i), 5);
      for (int j = 1; j <= m; ++j) {
        const auto& q = acc.q[static_cast<std::size_t>(j - 1)];
        std::string line = Format(k.Line(6), {t, std::string_view(label), j, q[0], q[1], q[2], q[3], q[4]});
        if (i > 1) Blank(line, 1, 4);
        if (j > 1) Blank(line, 1, 14);
        PlainLine(line);
      }
    }
  }
  Control(15, 0);
}

void ResultListWriter::MWA1M2(int wall, int m, int rows, int firstWord, int mask, std::array<int, 3> places,
                              int number) {
  const ResultMask k = masks_(mask);
  // The material search (class 8) failed no segment: its strips are shown.
  if (failureState().failureClass > 0 && failureState().failureClass != 8) {
    Line("");
    Control(9, 2);
    Line(k.Line(13));
    Line(k.Line(14));
    return;
  }
  WallTableFrame(k, 6, number, 2, {3, 4});
  bool footnote = false;
  SegmentAccumulator acc;
  for (int t = 1; t <= std::min(mwaus().segments, kMaxSegments); ++t) {
    bool damaged = false;
    const SegmentView v = Segment(t, wall, m, damaged);
    if (damaged) return DamagedTable(t);
    if (!v.listed) continue;
    const float x1 = ResultReal(v.S + 1), x2 = x1 + ResultReal(v.S + 2), w = ResultReal(v.S + 5);
    for (int i = 1; i <= rows; ++i) {
      if (rows == 3 && i == 2 && v.code - 1 >= 4) continue;
      const int p = places[static_cast<std::size_t>(i - 1)];
      // Word R + 12 holds two flags: place 1 uses the low half, places 2 and 3 share the high
      // half.
      const int half = std::min(p, 2);
      acc.Clear();
      for (int s = 1; s <= v.strips; ++s) {
        const float a = x1 + static_cast<float>(s - 1) * w, b = x1 + static_cast<float>(s) * w;
        for (int c = 1; c <= m; ++c) {
          const std::int64_t R = v.S + 8 + static_cast<std::int64_t>(kCombinationWords) * ((s - 1) * m + (c - 1));
          const float value = ResultReal(R + firstWord + p);
          AccumulateSegment(x1, x2, a, b, value, value, acc, c, ResultWord(R + 12, half));
        }
      }
      acc.Mean(x1, x2);
      const std::string label = Padded(k.Line(6 + i), 5);
      for (int l = 1; l <= m; ++l) {
        const auto& q = acc.q[static_cast<std::size_t>(l - 1)];
        std::string line = Format(k.Line(6), {t, std::string_view(label), l, q[0], q[1], q[2], q[3], q[4]});
        if (rows == 3 && (i == 1 || i == 3)) {
          for (int n = 1; n <= 4; ++n) {
            if (acc.flags[static_cast<std::size_t>(l - 1)][static_cast<std::size_t>(n - 1)] != 1) continue;
            // Stars stand in columns 27, 35, 43 and 51, for start, end, maximum and minimum; the
            // mean has none.
            line[static_cast<std::size_t>(19 + 8 * n - 1)] = '*';
            footnote = true;
          }
        }
        if (i > 1) Blank(line, 1, 4);
        if (l > 1) Blank(line, 1, 14);
        PlainLine(line);
      }
    }
  }
  Control(15, 0);
  if (mask == 66 && footnote) {
    Line("");
    Control(9, 3);
    for (int n : {10, 11, 12}) Line(k.Line(n));
  }
}

// Tabulates the line loads in the cuts at the listed depths, with the resultant and its position
// per segment. A broken cut record ends the whole table even when its depth is not listed, because
// the depth is read from the record.
void ResultListWriter::Mw_a1n1(int m, int wall, int number) {
  const ResultMask k = masks_(65);
  Line("");
  Control(9, 8);
  WallHeadingRecord(number, k.Line(13));
  Line("");
  Line(k.Line(14));
  Line("");
  Control(13, 0);
  for (int n : {4, 5, 6}) Line(k.Line(n));
  Line("");
  Control(14, 0);
  const ResultListState& st = mwaus();
  SegmentAccumulator acc;
  for (int t = 1; t <= std::min(st.segments, kMaxSegments); ++t) {
    const std::int64_t S = SegmentWord(t);
    if (S < 0 || !InFile(S + 1, S + 8)) return DamagedTable(t);
    if (Mw_t_o(S, wall) == 1) continue;
    const float x1 = ResultReal(S + 1), x2 = x1 + ResultReal(S + 2);
    bool firstCut = true;
    for (int i = 1; i <= st.positions; ++i) {
      const std::int64_t U = CutWord(i);
      if (U < 0) return DamagedTable(t);
      const float depth = ResultReal(U + 1);
      if (!IsListedLevel(depth)) continue;
      acc.Clear();
      // c points bound c - 1 intervals: point q holds its x and, per
      // combination, the line loads at the start and the end of the
      // interval to point q + 1.
      const int points = ResultWord(U + 2, 1);
      for (int q = 1; q < points; ++q) {
        const std::int64_t at = U + 3 + static_cast<std::int64_t>(kCutPointWords) * (q - 1);
        float a = ResultReal(at), b = ResultReal(at + kCutPointWords);
        // An interval of length 0 inside the segment passes this test: it adds no area, but its
        // values still count for maximum and minimum.
        if (!Overlaps(x1, x2, a, b)) continue;
        std::array<float, 6> va{}, vb{};
        for (std::size_t j = 0; j < 6; ++j) {
          va[j] = ResultReal(at + 1 + 2 * static_cast<std::int64_t>(j));
          vb[j] = ResultReal(at + 2 + 2 * static_cast<std::int64_t>(j));
        }
        ClipLinearSegment(x1, x2, a, b, va, vb);
        for (int j = 1; j <= m; ++j)
          AccumulateSegment(x1, x2, a, b, va[static_cast<std::size_t>(j - 1)], vb[static_cast<std::size_t>(j - 1)],
                            acc, j, 0);
      }
      acc.Mean(x1, x2);
      for (int j = 1; j <= m; ++j) {
        auto q = acc.q[static_cast<std::size_t>(j - 1)];
        // Turns the moment about x1 into the distance of the resultant from the segment's start:
        // 4.667 / 4 = 1.167 for a piece 0..2 rising from 1 to 3. With an integral near 0 the
        // division is left out.
        if (std::fabs(q[5]) > kTol) q[6] /= q[5];
        std::string line = Format(k.Line(7), {t, depth, j, q[0], q[1], q[2], q[3], q[4], q[5], q[6]});
        if (!firstCut) Blank(line, 1, 3);
        if (j > 1) Blank(line, 1, 10);
        PlainLine(line);
      }
      firstCut = false;
    }
  }
  Control(15, 0);
}

void ResultListWriter::Mw_a1n2(int wall, int m, int number) {
  const ResultMask k = masks_(65);
  WallTableFrame(k, 7, number, 3, {4, 5, 8});
  const bool simplified = wall >= 1 && wall <= kWalls && rec_.WallType(wall) == -1;
  SegmentAccumulator acc;
  for (int t = 1; t <= std::min(mwaus().segments, kMaxSegments); ++t) {
    const std::int64_t S = SegmentWord(t);
    if (S < 0 || !InFile(S + 1, S + 8)) return DamagedTable(t);
    if (Mw_t_o(S, wall) == 1) continue;
    const int code = ResultWord(S + 4, 1);
    const float x1 = ResultReal(S + 1), x2 = x1 + ResultReal(S + 2);
    bool firstLevel = true;
    for (int i = 1; i <= 3; ++i) {
      // Simplified walls and segments with raw code 4 or more have no middle row.
      if (i == 2 && (simplified || code >= 4)) continue;
      const std::int64_t V = LevelWord(i);
      if (V < 0) return DamagedTable(t);
      acc.Clear();
      const int strips = ResultWord(V + 2, 1);
      for (int s = 1; s <= strips; ++s) {
        const std::int64_t at = V + 3 + static_cast<std::int64_t>(kLevelStripWords) * (s - 1);
        const float a = ResultReal(at), b = a + ResultReal(at + 1);
        if (!Overlaps(x1, x2, a, b)) continue;
        for (int j = 1; j <= m; ++j) {
          const float v = ResultReal(at + 1 + j);
          AccumulateSegment(x1, x2, a, b, v, v, acc, j, 0);
        }
      }
      acc.Mean(x1, x2);
      const std::string label = Padded(k.Line(9 + i), 5);
      for (int j = 1; j <= m; ++j) {
        auto q = acc.q[static_cast<std::size_t>(j - 1)];
        if (std::fabs(q[5]) > kTol) q[6] /= q[5];
        std::string line =
            Format(k.Line(9), {t, std::string_view(label), j, q[0], q[1], q[2], q[3], q[4], q[5], q[6]});
        if (!firstLevel) Blank(line, 1, 3);
        if (j > 1) Blank(line, 1, 10);
        PlainLine(line);
      }
      firstLevel = false;
    }
  }
  Control(15, 0);
}

}  // namespace vx::masonry
