/*
 * Checks the masonry input page by page and stops at the first fault found. The page checks walk
 * the walls in use, show a numbered message through CheckDisplay, make the faulty wall current and
 * report where the cursor belongs, in the record or through output parameters. Below them, helpers
 * turn the chained distances of openings and cross walls into positions along the wall: piers,
 * cross wall places and free edges. Record indices start at 1, and counts are bounded before they
 * drive a loop. Many comparisons go through Ird, whose result is tested as -1, 0 or 1.
 */
#include "masonry/input/checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "input/numpic.h"
#include "masonry/input/rules.h"

namespace vx::masonry {

using input::Ird;

namespace {

// Keeps a count from the record from driving a loop past its table: -2 gives 0, and a count above
// hi gives hi.
int Bound(int n, int hi) { return n < 0 ? 0 : (n > hi ? hi : n); }

// The first and last row of a side's block of cross walls (0, 0 = none).
struct Block {
  int first = 0;
  int last = 0;
  // Both 0,0 and an inconsistent pair count as no block, so callers can index the table with first
  // and last once this holds.
  bool has() const { return first >= 1 && last >= first && last <= kCrossWallRows; }
  bool holds(int r) const { return has() && r >= first && r <= last; }
};
Block LeftBlock(const Mwein& rec, int w) {
  return {rec.CrossWallRowsLeft(1, w), rec.CrossWallRowsLeft(2, w)};
}
Block RightBlock(const Mwein& rec, int w) {
  return {rec.CrossWallRowsRight(1, w), rec.CrossWallRowsRight(2, w)};
}

// The rules of one wall of M1test; true at the first fault, with the
// cursor target set.
bool M1Wall(Mwein& rec, int w, CheckDisplay& d, const TableColumns& cols) {
  // Returns true so that a rule can set the cursor and report its fault in one statement. The
  // message has to be shown before.
  auto at = [&](int row, int column) {
    rec.ResumeRow() = row;
    rec.ResumeColumn() = column;
    return true;
  };
  const float len = rec.WallLength(w);
  const float high = rec.WallHeight(w);
  const float thick = rec.WallThickness(w);
  const bool simplified = rec.WallType(w) == -1;
  const int A = cols.opening;
  const int B = cols.crossWall;

  if (Mwerrl(len, -9, d)) return at(13, 5);
  if (Mwerrl(high, -9, d)) return at(15, 5);
  if (Mwerrl(thick, -7, d)) return at(17, 5);
  if (simplified && Test1v(rec.Code(w), thick, high) != 0) {
    d.Message(-5);
    return at(15, 5);
  }
  // M1_0test has already shown its message and set the cursor, so at() is not used here.
  if (M1_0test(rec, w, d, cols)) return true;

  const Block left = LeftBlock(rec, w), right = RightBlock(rec, w);
  const int crossCount = Bound(rec.CrossWallCount(w), kCrossWallRows);
  for (int r = 1; r <= crossCount; ++r) {
    const int row = r + 10;
    const float dist = rec.CrossWallDistance(r, w);
    const float t = rec.CrossWallThickness(r, w);
    const float before = rec.CrossWallBefore(r, w);
    const float after = rec.CrossWallAfter(r, w);
    // For a block of rows 1 to 3, row 1 is first, rows 2 and 3 are later and row 3 is last. A
    // block of one row is first and last at once; a row in neither block is none of them.
    const bool first = (left.has() && r == left.first) || (right.has() && r == right.first);
    const bool later = (left.holds(r) && r > left.first) || (right.holds(r) && r > right.first);
    const bool last = (left.has() && r == left.last) || (right.has() && r == right.last);

    if (MwerrlNonNeg(t, -10, d)) return at(row, B + 12);
    // A thickness above zero must reach a third of the wall's thickness and at least 0.115. A wall
    // of 0.24 gives 0.08, so 0.115 counts; one of 0.42 gives 0.14. Zero is passed over.
    if (Ird(t) == 1 && Ird(t - std::max(thick / 3.0f, 0.115f)) == -1) {
      d.Message(-100);
      return at(row, B + 12);
    }
    // A first cross wall at distance 0 stands at the wall's very start, so there is no room for a
    // value before it.
    if (first && Ird(dist) == 0 && Ird(before) != 0) {
      d.Message(-67);
      return at(row, B + 17);
    }
    // A later row measures its distance from the cross wall before it and needs a real gap, while
    // a first row may start at 0.
    if (later ? Mwerrl(dist, -9, d) : MwerrlNonNeg(dist, -10, d)) return at(row, B + 5);
    if (last) {
      const float s = RowRunSum(rec, r, 1, w);
      // When the last cross wall ends exactly at the wall's length, nothing can follow it, so the
      // value after it has to be zero.
      if (Ird(s + dist + t - len) == 0 && Ird(after) != 0) {
        d.Message(-68);
        return at(row, B + 23);
      }
    }
    if (simplified && first && Ird(before - 6.0f) == 1) {
      d.Message(-95);
      return at(row, B + 17);
    }
    // The limit of 6.0 applies to the value after a cross wall in any row, but to the value before
    // it only in a block's first row.
    if (simplified && Ird(after - 6.0f) == 1) {
      d.Message(-95);
      return at(row, B + 23);
    }
  }

  const int n = Bound(rec.OpeningCount(w), kOpeningRows);
  // Edge positions across and up the wall. Both lists start with 0, gain two edges per opening and
  // are closed with the wall's length and height after the loop.
  std::vector<float> vertical{0.0f}, horizontal{0.0f};
  for (int i = 1; i <= n; ++i) {
    const int row = i + 10;
    const float P = rec.OpeningPier(i, w), S = rec.OpeningSill(i, w);
    const float Bw = rec.OpeningWidth(i, w), H = rec.OpeningHeight(i, w);
    const float O = OpeningRunSum(rec, i, 1, w);
    const float bearing = rec.LintelBearing(i, w);

    if (MwerrlNonNeg(P, -10, d)) return at(row, A + 2);
    // The first opening needs a pier in front of it, so 0 is a fault there. From the second on, 0
    // means the openings adjoin and passes, but 0.2 is still too narrow. 0.2399 leaves room for
    // the rounding of 0.24.
    if ((i == 1 && P < 0.2399f) || (i > 1 && Ird(P) == 1 && P < 0.2399f)) {
      d.MessageWithPicture(-64, 63);
      return at(row, A + 2);
    }
    if (len + 0.0001f < P + Bw + O) {
      d.Message(-13);
      return at(row, A + 2);
    }
    // Adjoining openings must share their top unless they lie clearly apart in height. After one
    // from 0.9 to 2.1, one from 0 to 2.0 is a fault. After one from 0 to 1.0, one from 1.5 to 2.0
    // passes, as 1.5 is above 1.0 + 0.1249.
    if (i > 1 && Ird(P) == 0) {
      const float S0 = rec.OpeningSill(i - 1, w), H0 = rec.OpeningHeight(i - 1, w);
      if (Ird((S + H) - (S0 + H0)) != 0 && S <= S0 + H0 + 0.1249f && S0 <= S + H + 0.1249f) {
        d.MessageWithPicture(-64, 63);
        return at(row, A + 9);
      }
    }
    // What remains beside the opening must be nothing or a full pier. In a wall of 5.0, an end at
    // 4.9 leaves 0.1 and is a fault; ends at 4.7 and 5.0 pass.
    if (P + Bw + O < len - 0.0001f && P + Bw + O > len - 0.2398f) {
      d.MessageWithPicture(-64, 63);
      return at(row, A + 2);
    }
    const float x1 = OpeningRunSum(rec, i, 0, w) + P;
    const float x2 = x1 + Bw;
    if (rec.CrossWallCount(w) > 0) {
      for (int r = 1; r <= crossCount; ++r) {
        const float c1 = RowRunSum(rec, r, 0, w) + rec.CrossWallDistance(r, w);
        const float c2 = c1 + rec.CrossWallThickness(r, w);
        // Both ranges are measured from the wall's start, so opening and cross wall can be
        // compared directly.
        if (Interval(x1, x2, c1, c2)) {
          d.Message(-18);
          return at(row, A + 2);
        }
      }
    }
    if (MwerrlNonNeg(S, -10, d)) return at(row, A + 9);
    // A sill of 0 is allowed. One above the floor has to leave a strip of about 0.125 below the
    // opening.
    if (Ird(S) == 1 && S < 0.1249f) {
      d.MessageWithPicture(-62, 61);
      return at(row, A + 9);
    }
    if (high + 0.0001f < S + H) {
      d.Message(-13);
      return at(row, A + 9);
    }
    if (Mwerrl(Bw, -9, d)) return at(row, A + 16);
    if (Mwerrl(H - 0.1249f, -9, d)) return at(row, A + 22);
    // The two edges must go in as a pair and in this order, because the pier test after the loop
    // relies on the positions in the list.
    vertical.push_back(x1);
    vertical.push_back(x2);
    horizontal.push_back(S);
    horizontal.push_back(S + H);
    if (Mwerrl(bearing - 0.1199f, -83, d)) return at(row, A + 28);
    if (Mw_apunk(rec, bearing, i, w)) {
      d.Message(-88);
      return at(row, A + 28);
    }
  }

  // Closing the lists makes the even and odd entries of vertical the start and end of a solid
  // piece. An opening from 1.0 to 2.0 in a wall of 5.0 gives 0, 1, 2, 5 and so pieces of 1.0 and
  // 3.0.
  if (n > 0) {
    vertical.push_back(len);
    horizontal.push_back(high);
    for (std::size_t k = 0; k + 1 < vertical.size(); k += 2) {
      const float diff = vertical[k + 1] - vertical[k];
      // Pieces of zero width pass, since adjoining openings produce them. The cursor goes to the
      // first table row, as a piece is not traced back to its opening.
      if (std::fabs(diff) < 0.2399f && Ird(diff) != 0) {
        d.MessageWithPicture(-64, 63);
        return at(11, A + 2);
      }
    }
    // Compares the edges of different openings as well: sills at 0.9 and 1.0 are 0.1 apart and a
    // fault, while equal sills pass.
    for (std::size_t a = 0; a < horizontal.size(); ++a)
      for (std::size_t b = a + 1; b < horizontal.size(); ++b) {
        const float diff = horizontal[b] - horizontal[a];
        if (std::fabs(diff) < 0.1249f && Ird(diff) != 0) {
          d.MessageWithPicture(-62, 61);
          return at(11, A + 2);
        }
      }
  }

  if (rec.CrossWallCount(w) > 0 && n > 0) {
    int failing = 0;
    if (M1_1test(rec, w, d, failing)) return at(failing + 10, B + 2);
  }

  // M1_2test and M1_3test show nothing themselves, so the messages are given here. Both apply just
  // to 'z' walls thinner than 0.175 and not higher than 2.75.
  if (simplified && rec.Code(w) == 'z' && Ird(thick - 0.175f) == -1 && Ird(high - 2.75f) != 1) {
    if (M1_2test(rec, w)) {
      d.Message(-112);
      return at(11, A + 2);
    }
    if (M1_3test(rec, w)) {
      d.Message(-113);
      return at(11, B + 5);
    }
  }
  return false;
}

}  // namespace

// True means a fault, with the message already shown. Zero is a fault here; MwerrlNonNeg is the
// variant that accepts it.
bool Mwerrl(float value, int message, CheckDisplay& display) {
  if (Ird(value) == 1) return false;
  display.Message(message);
  return true;
}

bool MwerrlNonNeg(float value, int message, CheckDisplay& display) {
  if (Ird(value) != -1) return false;
  display.Message(message);
  return true;
}

// Both ends of the rectangle belong to it, so rows = 2 from row 10 takes in rows 10, 11 and 12.
int Einwin(int row, int column, int rows, int columns, int inputState, int cursorRow,
           int cursorColumn) {
  if (inputState == 1) return 0;
  return cursorRow >= row && cursorRow <= row + rows && cursorColumn >= column &&
                 cursorColumn <= column + columns
             ? 1
             : 0;
}

// Splits the wall into n + 1 piers. A wall of 6 with pier 1, opening 1, pier 2, opening 1 gives
// piers at 0, 2 and 5 with lengths 1, 2 and 1. A pier's height is that of the opening beside it,
// or the greater of two. Adjoining openings leave a pier of length 0 in the list, so callers must
// expect it.
std::vector<Pier> BuildPiers(const Mwein& rec, int w) {
  const int n = Bound(rec.OpeningCount(w), kOpeningRows);
  std::vector<Pier> piers;
  if (n == 0) {
    piers.push_back({0.0f, rec.WallLength(w), rec.WallHeight(w)});
    return piers;
  }
  piers.push_back({0.0f, rec.OpeningPier(1, w), rec.OpeningHeight(1, w)});
  for (int k = 1; k <= n; ++k) {
    const Pier& prev = piers.back();
    // Computed before push_back, which may move the vector's storage and leave prev dangling.
    const float start = prev.start + prev.length + rec.OpeningWidth(k, w);
    if (k < n)
      piers.push_back({start, rec.OpeningPier(k + 1, w),
                       std::max(rec.OpeningHeight(k, w), rec.OpeningHeight(k + 1, w))});
    else
      piers.push_back({start, rec.WallLength(w) - start, rec.OpeningHeight(n, w)});
  }
  return piers;
}

// Both ends of a pier count as inside, and the first match wins. If no pier holds the position,
// length and height keep their former values, so the caller has to initialise them.
void FindPier(const std::vector<Pier>& piers, float position, float& length, float& height) {
  for (const Pier& p : piers) {
    if (Ird(position - p.start) != -1 && Ird(p.start + p.length - position) != -1) {
      length = p.length;
      height = p.height;
      return;
    }
  }
}

// Places the cross walls from the wall's start. Each block begins again at 0, and within it a
// distance counts from the end of the row before: 2.0 with thickness 0.24, then 3.0, gives starts
// of 2.0 and 5.24. The list is not sorted across the two blocks.
std::vector<CrossWallPlace> BuildCrossWallList(const Mwein& rec, int w) {
  std::vector<CrossWallPlace> list;
  for (const Block& b : {LeftBlock(rec, w), RightBlock(rec, w)}) {
    if (!b.has()) continue;
    for (int r = b.first; r <= b.last; ++r) {
      float start = rec.CrossWallDistance(r, w);
      // The list cannot be empty here, and its last entry is the previous row of the same block.
      if (r > b.first) start += list.back().start + list.back().thickness;
      list.push_back({start, rec.CrossWallThickness(r, w)});
    }
  }
  return list;
}

// Requires a cross-section of at least 0.04 for the wall or for each of its piers: 0.175 * 0.2 =
// 0.035 is a fault. Sets the cursor itself, unlike the other M1 helpers.
int M1_0test(Mwein& rec, int w, CheckDisplay& d, const TableColumns& cols) {
  const float t = rec.WallThickness(w);
  const int n = Bound(rec.OpeningCount(w), kOpeningRows);
  if (n == 0) {
    if (Ird(t * rec.WallLength(w) - 0.04f) == -1) {
      d.Message(-122);
      rec.ResumeRow() = 13;
      rec.ResumeColumn() = 5;
      return 1;
    }
    return 0;
  }
  const std::vector<Pier> piers = BuildPiers(rec, w);
  for (std::size_t k = 0; k < piers.size(); ++k) {
    const float l = piers[k].length;
    // Piers of length 0 between adjoining openings have no section to test.
    if (Ird(l) == 1 && Ird(t * l - 0.04f) == -1) {
      d.Message(-122);
      // Pier k, counted from 0, belongs to opening k + 1. The last pier has no opening of its own
      // and uses the last row: with n = 2 and k = 2 the result is row 12.
      rec.ResumeRow() = 10 + std::min(static_cast<int>(k) + 1, n);
      rec.ResumeColumn() = cols.opening + 2;
      return 1;
    }
  }
  return 0;
}

// Looks up the pier in which each cross wall begins and requires a fifth of the pier's height,
// 0.2399 and the cross wall's thickness, whichever is greatest. A height of 2.0 and a thickness of
// 0.24 ask for 0.4. The faulty table row goes back in failingRow.
int M1_1test(const Mwein& rec, int w, CheckDisplay& d, int& failingRow) {
  failingRow = 0;
  const std::vector<Pier> piers = BuildPiers(rec, w);
  float pierLength = 0, pierHeight = 0;
  for (const Block& b : {LeftBlock(rec, w), RightBlock(rec, w)}) {
    if (!b.has()) continue;
    float p = 0;
    for (int r = b.first; r <= b.last; ++r) {
      p += rec.CrossWallDistance(r, w);
      const float t = rec.CrossWallThickness(r, w);
      FindPier(piers, p, pierLength, pierHeight);
      const float required = std::max({pierHeight / 5.0f, 0.2399f, t});
      if (pierLength < required) {
        d.Message(-101);
        failingRow = r;
        return 1;
      }
      // Added after the test, so p is the near face when the pier is looked up and the far face
      // when the next distance is added.
      p += t;
    }
  }
  return 0;
}

// Tests piers longer than 2.0: in a wall without cross walls such a pier is a fault at once.
// Otherwise the nearest cross wall may stand at most 2.0 from an edge that borders an opening.
int M1_2test(const Mwein& rec, int w) {
  const std::vector<Pier> piers = BuildPiers(rec, w);
  const std::vector<CrossWallPlace> walls = BuildCrossWallList(rec, w);
  for (std::size_t k = 0; k < piers.size(); ++k) {
    if (Ird(piers[k].length - 2.0f) != 1) continue;
    if (walls.empty()) return 1;
    const float a = piers[k].start, b = piers[k].start + piers[k].length;
    // 10000 stands for no cross wall found on that side, and the comparisons below skip it.
    float dl = 10000.0f, dr = 10000.0f;
    for (const CrossWallPlace& c : walls) {
      const float u = c.start, e = c.start + c.thickness;
      if (Ird(u - a) != -1 && Ird(u - b) == -1) dl = std::min(dl, u - a);
      if (Ird(e - a) == 1 && Ird(e - b) != 1) dr = std::min(dr, b - e);
    }
    const bool firstPier = k == 0, lastPier = k + 1 == piers.size();
    // The first pier's left edge and the last pier's right edge are the ends of the wall, not
    // openings, so they are exempt. In a middle pier from 2 to 6, a nearest cross wall at 4.5
    // gives 2.5 and a fault.
    if (dl < 10000.0f && Ird(dl - 2.0f) == 1 && !firstPier) return 1;
    if (dr < 10000.0f && Ird(dr - 2.0f) == 1 && !lastPier) return 1;
  }
  return 0;
}

// Measures the spacing between the wall's ends and the centre lines of the cross walls. With
// length 8 and one centre at 4 both gaps are 4 and pass; without that cross wall the gap of 8
// exceeds 4.5.
int M1_3test(const Mwein& rec, int w) {
  std::vector<float> points{0.0f};
  for (const CrossWallPlace& c : BuildCrossWallList(rec, w))
    points.push_back(c.start + c.thickness / 2.0f);
  points.push_back(rec.WallLength(w));
  // Needed because the right block starts again from 0 behind the left one, so neighbours in the
  // list need not be neighbours in the wall.
  std::sort(points.begin(), points.end());
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    if (Ird(points[k + 1] - points[k] - 4.5f) == 1) return 1;
  return 0;
}

// Returns 0 without a fault, 1 with one, and 2 when the pending input frames were drawn as well.
// changed tells the caller that the current wall or the frames are no longer what the screen
// showed.
int M1test(Mwein& rec, CheckDisplay& display, const TableColumns& columns, int& changed) {
  changed = 0;
  bool fault = false;
  if (rec.CurrentWall() > rec.WallCount()) {
    display.Message(-1);
    rec.ResumeRow() = 13;
    rec.ResumeColumn() = 5;
    fault = true;
  } else {
    const int walls = Bound(rec.WallCount(), kWalls);
    for (int w = 1; w <= walls && !fault; ++w) {
      if (!M1Wall(rec, w, display, columns)) continue;
      fault = true;
      if (w != rec.CurrentWall()) {
        rec.CurrentWall() = w;
        changed = 1;
        rec.RedrawMode() = 2;
      }
    }
  }
  if (!fault) return 0;
  rec.ResumeMode() = 1;
  // The pending mark is cleared before drawing, so the frames are drawn once.
  if (rec.FramePending() == 1) {
    rec.FramePending() = 0;
    changed = 1;
    rec.RedrawMode() = 2;
    display.DrawInputFrames(0);
    return 2;
  }
  return 1;
}

// Names the side at fault: 1, 2 or 0 for none. A side with a value and code 'K' or 'N' is a fault
// when the other side has no value, or when both have values and such codes. (4, 'N', 0, 'S')
// gives 1, and (4, 'N', 3, 'S') gives 0.
int Lager_te(float value1, char code1, float value2, char code2) {
  const bool k1 = code1 == 'K' || code1 == 'N';
  const bool k2 = code2 == 'K' || code2 == 'N';
  const bool zero1 = Ird(value1) == 0, zero2 = Ird(value2) == 0;
  if (zero1 && zero2) return 0;
  if (zero2 && k1) return 1;
  if (zero1 && k2) return 2;
  if (!zero1 && !zero2 && k1 && k2) return 1;
  return 0;
}

bool LoadInOpening(float start, float end, float bottom, float top, float left, float right,
                   float height) {
  // Strict comparisons: a load that merely touches the edge of an opening is not inside it.
  return bottom < height && height < top && left < end && right > start;
}

// Concerns "vG" loads of kind 'E' or 'L'. With x = 2 and width 1, kind 'E' is centred and covers
// 1.5 to 2.5, while 'L' starts at x and covers 2 to 3.
bool LoadHitsOpening(const Mwein& rec, int w, int i, float x, float depth, float width) {
  if (!(rec.LoadCode(i, w) == "vG")) return false;
  const int n = Bound(rec.OpeningCount(w), kOpeningRows);
  const char kind = rec.LoadKind(i, w);
  float left = 0, right = 0;
  if (kind == 'E') {
    left = x - width / 2.0f;
    right = x + width / 2.0f;
  } else if (kind == 'L') {
    left = x;
    right = x + width;
  } else {
    return false;
  }
  // Depth counts from the top of the wall and sills from the bottom, so the depth is turned round
  // first.
  const float height = rec.WallHeight(w) - depth;
  float s = 0;
  for (int k = 1; k <= n; ++k) {
    // The pier is added before the test and the width after it, so s is the opening's left edge
    // when it is compared.
    s += rec.OpeningPier(k, w);
    const float bottom = rec.OpeningSill(k, w);
    if (LoadInOpening(s, s + rec.OpeningWidth(k, w), bottom, bottom + rec.OpeningHeight(k, w), left,
                      right, height))
      return true;
    s += rec.OpeningWidth(k, w);
  }
  return false;
}

namespace {

// The rules of one load; true at the first fault (message shown).
bool LoadFaulty(const Mwein& rec, int w, int i, CheckDisplay& d) {
  const int mode = rec.InputMode();
  const int type = rec.WallType(w);
  const char K = rec.LoadKind(i, w);
  const std::string_view C = rec.LoadCode(i, w).view();
  const bool vG = rec.LoadCode(i, w) == "vG";
  const bool iLwI = rec.LoadCode(i, w) == "iL" || rec.LoadCode(i, w) == "wI";
  const float x = rec.LoadPosition(i, w), dep = rec.LoadDepth(i, w), b = rec.LoadWidth(i, w);
  const float L = rec.WallLength(w), H = rec.WallHeight(w);

  // Mw_6dxl decides whether position, depth and width apply to this load; a value that does not
  // apply is not tested.
  if (Mw_6dxl(1, mode, K, C, type)) {
    // The condition covers the whole test before the question mark: a centred "vG" load must lie
    // beyond the wall's start, while other loads may sit at 0.
    if (K == 'E' && vG ? Mwerrl(x, -26, d) : MwerrlNonNeg(x, -10, d)) return true;
    if (Mwerrl(L - x, -26, d)) return true;
  }
  if (Mw_6dxl(2, mode, K, C, type)) {
    // Codes "iL" and "wI" may have a negative depth. Unless the kind is 'E', they must also stay
    // strictly above the wall's foot, where other loads may reach it.
    if (!iLwI && MwerrlNonNeg(dep, -10, d)) return true;
    if (K != 'E' && iLwI ? Mwerrl(H - dep, -26, d) : MwerrlNonNeg(H - dep, -26, d)) return true;
  }
  if (Mw_6dxl(3, mode, K, C, type)) {
    if (Mwerrl(b, -9, d)) return true;
    if (vG && K == 'E') {
      // A centred load needs half its width on both sides: in a wall of 5 with x = 4.8 and b = 1,
      // 5 - 4.8 - 0.5 = -0.3 is a fault.
      if (MwerrlNonNeg(L - x - b / 2.0f, -26, d)) return true;
      if (MwerrlNonNeg(x - b / 2.0f, -26, d)) return true;
    }
    if (vG && K != 'E' && MwerrlNonNeg(L - x - b, -26, d)) return true;
    // For codes other than "vG" the width runs down the wall from the depth, so it is held against
    // the height and not the length.
    if (!vG && MwerrlNonNeg(H - dep - b, -26, d)) return true;
    if (LoadHitsOpening(rec, w, i, x, dep, b)) {
      d.Message(-59);
      return true;
    }
  }
  return false;
}

}  // namespace

// Returns 0 without a fault, 1 when the faulty load made another wall current, and 2 when it is on
// the wall already shown. LoadFaulty has given the specific message by then; the help adds the
// load number and the wall's letter, wall 3 being 'C'.
int M6test(Mwein& rec, CheckDisplay& display, int row, int column, int& changed) {
  changed = 0;
  const int walls = Bound(rec.WallCount(), kWalls);
  for (int w = 1; w <= walls; ++w) {
    const int loads = Bound(rec.LoadCount(w), kLoadRows);
    for (int i = 1; i <= loads; ++i) {
      if (!LoadFaulty(rec, w, i, display)) continue;
      display.Help(-56, {{49, 21, std::to_string(i)},
                         {57, 22, std::string(1, static_cast<char>('A' + w - 1))}});
      if (w != rec.CurrentWall()) {
        rec.CurrentWall() = w;
        changed = 1;
        display.FillBlock(row, column + 2, 9, 70, 2);
        return 1;
      }
      return 2;
    }
  }
  return 0;
}

// The second half makes two identical ranges count as overlapping, whatever Interval says about
// them.
bool RangesOverlap(float a1, float a2, float b1, float b2) {
  return Interval(a1, a2, b1, b2) || (Ird(a1 - b1) == 0 && Ird(a2 - b2) == 0);
}

// Appends the stretches of one side that no cross wall covers, as start and length. Without a
// valid block that is the whole wall. A value other than zero before or after a cross wall takes
// the stretch there off the list.
void CollectFreeEdges(const Mwein& rec, std::vector<FreeEdge>& edges, char side, int w, int f,
                      int l) {
  const float L = rec.WallLength(w);
  if (f < 1 || l < f || l > kCrossWallRows) {
    edges.push_back({side, 0.0f, L});
    return;
  }
  // With length 6, distance 2 and thickness 0.24 this gives the stretches 0 to 2 and 2.24 to 6, if
  // the values before and after are zero.
  if (f == l) {
    const float d = rec.CrossWallDistance(f, w), t = rec.CrossWallThickness(f, w);
    if (Ird(rec.CrossWallBefore(f, w)) == 0 && Ird(d) == 1) edges.push_back({side, 0.0f, d});
    if (Ird(rec.CrossWallAfter(f, w)) == 0 && Ird(L - t - d) == 1)
      edges.push_back({side, d + t, L - (d + t)});
    return;
  }
  float pos = 0;  // end of the cross wall before row r
  for (int r = f; r < l; ++r) {
    const float d = rec.CrossWallDistance(r, w);
    const float end = pos + d + rec.CrossWallThickness(r, w);
    if (r == f && Ird(rec.CrossWallBefore(r, w)) == 0 && Ird(d) == 1)
      edges.push_back({side, 0.0f, d});
    // Between two cross walls the value after the first decides; the value before is consulted in
    // the block's first row alone. The stretch is as long as the next row's distance.
    if (Ird(rec.CrossWallAfter(r, w)) == 0)
      edges.push_back({side, end, rec.CrossWallDistance(r + 1, w)});
    pos = end;
  }
  const float total = pos + rec.CrossWallDistance(l, w) + rec.CrossWallThickness(l, w);
  if (Ird(rec.CrossWallAfter(l, w)) == 0 && Ird(L - total) == 1)
    edges.push_back({side, total, L - total});
}

// Returns the first faulty support row, or 0. The first pass sets 'L' rows against overlapping 'R'
// rows and names the other in partner. The second sets the rows against free edges of the opposite
// side and leaves partner at 0.
int M7_test(const Mwein& rec, int w, int& partner) {
  partner = 0;
  const int n = Bound(rec.SupportCount(w), kSupportRows);
  if (n == 0) return 0;
  auto from = [&](int k) { return rec.SupportStart(k, w); };
  auto to = [&](int k) { return rec.SupportStart(k, w) + rec.SupportLength(k, w); };
  for (int i = 1; i <= n; ++i) {
    if (rec.SupportSide(i, w) != 'L') continue;
    for (int j = 1; j <= n; ++j) {
      if (rec.SupportSide(j, w) != 'R') continue;
      // The code that matters is number 1 for an 'L' row and number 3 for an 'R' row, here and in
      // the second pass.
      if (RangesOverlap(from(i), to(i), from(j), to(j)) &&
          Lager_te(rec.SupportValue6(i, w), rec.SupportCodes(1, i, w), rec.SupportValue6(j, w),
                   rec.SupportCodes(3, j, w)) > 0) {
        partner = j;
        return i;
      }
    }
  }
  std::vector<FreeEdge> edges;
  CollectFreeEdges(rec, edges, 'L', w, rec.CrossWallRowsLeft(1, w), rec.CrossWallRowsLeft(2, w));
  CollectFreeEdges(rec, edges, 'R', w, rec.CrossWallRowsRight(1, w), rec.CrossWallRowsRight(2, w));
  for (int i = 1; i <= n; ++i) {
    const char side = rec.SupportSide(i, w);
    for (const FreeEdge& e : edges) {
      if (e.side == side) continue;
      // A row whose range is exactly that of the free edge lies against it
      // as much as one that overlaps it: both count.
      if (!RangesOverlap(from(i), to(i), e.start, e.start + e.length)) continue;
      const char code = side == 'L' ? rec.SupportCodes(1, i, w) : rec.SupportCodes(3, i, w);
      // A free edge takes part as a side with value 0, so a row with a value in SupportValue6 and
      // code 'K' or 'N' is a fault against it.
      if (Lager_te(rec.SupportValue6(i, w), code, 0.0f, 'S') > 0) {
        partner = 0;
        return i;
      }
    }
  }
  return 0;
}

// ---- the closing checks of the earth-pressure and material pages ------------

namespace {

bool ClassTextIsM15(const Mwein& rec, int j) { return rec.MasonryClassText(j).view() == "M 1.5"; }

// The fault of a check: message, cursor target, the wall current.
int Fault(Mwein& rec, CheckDisplay& display, int& pageState, int j, int message, int row, int column) {
  display.Message(message);
  rec.ResumeRow() = row;
  rec.ResumeColumn() = column;
  if (rec.CurrentWall() != j) {
    rec.CurrentWall() = j;
    pageState = 1;
  }
  rec.ResumeMode() = 1;
  return 1;
}

}  // namespace

int SeparateWallsClosingCheck(Mwein& rec, CheckDisplay& display, int& pageState) {
  const int walls = Bound(rec.WallCount(), kWalls);
  for (int j = 1; j <= walls; ++j) {
    const int type = rec.WallType(j);
    const bool earth = rec.EarthSwitch(j) == 1;
    if (earth) {
      const float fill = rec.FillHeight(j), height = rec.WallHeight(j);
      // Later tests overwrite earlier ones, so the last that applies is shown. With type -1, fill
      // 3.0 and height 2.75, m becomes -135 and then -25.
      int m = 0;
      if (type == -1 && Ird(fill - 2.5f) == 1) m = -135;
      if (Ird(fill) != 1) m = -9;
      // Without a height there is nothing to compare the fill with, so a height of zero is not
      // reported as too low.
      if (Ird(height) == 1 && fill > height) m = -25;
      if (m != 0) return Fault(rec, display, pageState, j, m, 16, 5);
    }
    if (type == -1 && Ird(rec.GroundLoad(j) - 5.0f) == 1) return Fault(rec, display, pageState, j, -103, 12, 5);
    if (type == -1 && rec.WallWord24(j) == 1) return Fault(rec, display, pageState, j, -128, 15, 65);
    if (type == 2 && rec.ClassTextFlag(j) == 1) {
      if (ClassTextIsM15(rec, j) && earth) return Fault(rec, display, pageState, j, -82, 11, 70);
      // A wall with a class text is done here: the rules on strength class and mortar group below
      // are skipped for it.
      continue;
    }
    if (rec.UnitStrengthClass(j) == 2 && earth) return Fault(rec, display, pageState, j, -81, 12, 65);
    const float d = rec.WallThickness(j);
    // A thickness of zero is passed over here, whereas the same rule in SystemMaterialClosingCheck
    // counts it as below 0.24.
    if (rec.MortarGroup(j) == 1 && (earth || (Ird(d) == 1 && Ird(d - 0.24f) == -1)))
      return Fault(rec, display, pageState, j, -41, 13, 55);
    if (type == 2 && rec.ClassTextFlag(j) == 0 && MortarClassRule(rec.UnitStrengthClass(j), rec.MortarGroup(j)) != 0)
      return Fault(rec, display, pageState, j, -89, 13, 55);
  }
  return 0;
}

int SystemMaterialClosingCheck(Mwein& rec, CheckDisplay& display, int& pageState) {
  // Clears the whole table before the first rule, so the values are gone even if a fault ends the
  // check early. NeighbourPageCheck and StepCheck3 both decide by this word.
  for (int w = 1; w <= kWalls; ++w) rec.WallWord24(w) = 0;
  const int walls = Bound(rec.WallCount(), kWalls);
  for (int j = 1; j <= walls; ++j) {
    const int type = rec.WallType(j);
    const bool earth = rec.EarthSwitch(j) == 1;
    const float fill = rec.FillHeight(j), height = rec.WallHeight(j), d = rec.WallThickness(j);
    if (earth) {
      const int openings = Bound(rec.OpeningCount(j), kOpeningRows);
      for (int i = 1; i <= openings; ++i)
        if (Ird(rec.OpeningSill(i, j)) == 0) return Fault(rec, display, pageState, j, -104, 16, 5);
      // A loop of its own, so that a sill of 0 in a later opening is reported ahead of a sill
      // below the fill in an earlier one.
      for (int i = 1; i <= openings; ++i)
        if (Ird(rec.OpeningSill(i, j) - fill) == -1) return Fault(rec, display, pageState, j, -66, 16, 5);
      if (type == -1 && (Ird(height - 2.6f) == 1 || Ird(d - 0.24f) == -1))
        return Fault(rec, display, pageState, j, -102, 16, 5);
      int m = 0;
      if (type == -1 && Ird(fill - 2.5f) == 1) m = -135;
      if (Ird(fill) != 1) m = -9;
      // Replaces what was set above, and unlike the separate walls check does not ask for a height
      // first: any positive fill exceeds a height of 0.
      if (fill > height) m = -25;
      if (m != 0) return Fault(rec, display, pageState, j, m, 16, 5);
      if (type == -1 && Ird(rec.GroundLoad(j) - 5.0f) == 1) return Fault(rec, display, pageState, j, -103, 12, 5);
    }
    if (rec.MortarGroup(j) == 1 && (earth || d < 0.24f)) return Fault(rec, display, pageState, j, -41, 12, 55);
    if (type == 2 && rec.ClassTextFlag(j) == 0 && MortarClassRule(rec.UnitStrengthClass(j), rec.MortarGroup(j)) != 0)
      return Fault(rec, display, pageState, j, -89, 12, 55);
  }
  return 0;
}

// ---- the pages of the walls above and below ---------------------------------

int NeighbourPageCheck(Mwein& rec, CheckDisplay& display, int& pageState) {
  // Integer division makes pages 5 and 6 give 2, the walls below; other pages give 1. k then
  // selects the element of the Neighbour arrays.
  const int k = (rec.CurrentPage() - 1) / 2 == 2 ? 2 : 1;
  const bool below = k == 2;
  // Set in advance and taken back only after the last wall has passed, so the return on a fault
  // leaves it at 1.
  rec.ResumeMode() = 1;
  const int walls = Bound(rec.WallCount(), kWalls);
  for (int j = 1; j <= walls; ++j) {
    if (rec.WallWord24(j) == 1) continue;
    // Walls with earth and walls of type -1 have nothing to check on the page below, so the type
    // -1 rules further down run for the page above only.
    if (below && (rec.EarthSwitch(j) == 1 || rec.WallType(j) == -1)) continue;
    int message = 0, row = 0, column = 0;
    auto fail = [&](int m, int r, int c) {
      message = m;
      row = r;
      column = c;
      return true;
    };
    const float pLeft = rec.NeighbourValue7(k, j), pRight = rec.NeighbourValue4(k, j);
    const float spanLeft = rec.NeighbourValue8(k, j), spanRight = rec.NeighbourValue9(k, j);
    const float ceiling = rec.CeilingThickness(k, j);
    const bool span = Ird(spanLeft) == 1 || Ird(spanRight) == 1;
    // Gives screen row 10 for the page above and 19 for the page below.
    const int ceilingRow = 9 * k + 1;
    // The ceiling thickness: positive under a span, else not negative.
    auto ceilingBySpan = [&]() {
      if (span && Ird(ceiling) != 1) return fail(-9, ceilingRow, 32);
      if (Ird(ceiling) == -1) return fail(-10, ceilingRow, 32);
      return false;
    };
    // Called on the spot, so a return inside leaves the chain of rules and not the whole check.
    // The message and its position come out through the captured variables.
    const bool failed = [&]() {
      if (rec.WallType(j) == -1) {
        const char code = rec.Code(j);
        const float thick = rec.WallThickness(j);
        if (LiveLoadLimitTest(code, thick, pLeft) > 0) return fail(-6, 8, 4);
        if (LiveLoadLimitTest(code, thick, pRight) > 0) return fail(-6, 8, 15);
        if (Ird(spanLeft - 6.0f) == 1) return fail(-95, 11, 4);
        if (Ird(spanRight - 6.0f) == 1) return fail(-95, 11, 15);
        if (Mw_2dd(rec.WallHeight(j), rec.WallWord24(j), ceiling)) return fail(-106, ceilingRow, 32);
        return ceilingBySpan();
      }
      // Above, a ceiling thickness is required in any case; below, it is required only where a
      // span was entered.
      if (!below) {
        if (Ird(ceiling) != 1) return fail(-9, ceilingRow, 32);
      } else if (ceilingBySpan()) {
        return true;
      }
      const float height = rec.NeighbourHeight(k, j), thick = rec.NeighbourThickness(k, j);
      // Both values at zero mean that nothing was entered, which is allowed. As soon as one is
      // given, both must be valid.
      if (Ird(height) != 0 || Ird(thick) != 0) {
        if (Ird(height) != 1) return fail(-9, 13 * k - 5, 32);
        if (Ird(thick - 0.115f) == -1) return fail(-7, 19, 56 + k);
      }
      const int r = Lager_te(spanLeft, rec.NeighbourCodeA(k, j), spanRight, rec.NeighbourCodeB(k, j));
      // Lager_te returns 1 or 2 for the side at fault, which puts the cursor on row 16 or 17.
      if (r > 0) return fail(-105, 15 + r, 61);
      return false;
    }();
    if (!failed) continue;
    display.Message(message);
    rec.ResumeRow() = row;
    rec.ResumeColumn() = column;
    if (rec.CurrentWall() != j) {
      rec.CurrentWall() = j;
      pageState = 1;
    }
    return 1;
  }
  rec.ResumeMode() = 0;
  return 0;
}

int StepCheck3(Mwein& rec, CheckDisplay& display, int& pageState) {
  rec.ResumeMode() = 1;
  const int walls = Bound(rec.WallCount(), kWalls);
  for (int j = 1; j <= walls; ++j) {
    const float height = rec.WallHeight(j), length = rec.WallLength(j), thick = rec.WallThickness(j);
    const bool simplified = rec.WallType(j) == -1;
    const bool basement = rec.EarthSwitch(j) == 1;
    const int digit = rec.WallWord24(j);
    const char code = rec.Code(j);
    struct Fault {
      int message, row, column;
    };
    // The first rule that applies ends the chain, so the order decides which of several faults is
    // shown. Message 0 stands for none.
    const Fault fault = [&]() -> Fault {
      if (Ird(height) != 1) return {-9, 14, 32};
      if (Ird(length * thick - 0.04f) == -1) return {-122, 7, 63};
      if (simplified && Ird(height - 20.0f) == 1) return {-96, 14, 32};
      if (basement && simplified && Ird(height - 2.6f) == 1) return {-102, 14, 32};
      if (Ird(length) != 1) return {-9, 7, 63};
      if (Ird(thick - 0.115f) == -1) return {-7, 9, 63};
      if (basement && simplified && Ird(0.24f - thick) == 1) return {-102, 9, 63};
      if (simplified && Test1v(code, thick, height) != 0) return {-5, 9, 63};
      if (simplified && (LiveLoadLimitTest(code, thick, rec.NeighbourValue7(1, j)) != 0 ||
                         LiveLoadLimitTest(code, thick, rec.NeighbourValue4(1, j)) != 0))
        return {-6, 9, 63};
      if (rec.MortarGroup(j) == 1 && thick < 0.24f) return {-42, 9, 63};
      if (simplified && digit == 1) return {-109, 15, 67};
      // The length may be 15 times the thickness for digit 3 and 30 times for digit 4: at 0.24
      // that is 3.6 and 7.2.
      if (digit == 3 && Ird(length - 15.0f * thick) == 1) return {-107, 7, 63};
      if (digit == 4 && Ird(length - 30.0f * thick) == 1) return {-108, 9, 63};
      return {0, 0, 0};
    }();
    if (fault.message == 0) continue;
    display.Message(fault.message);
    rec.ResumeRow() = fault.row;
    rec.ResumeColumn() = fault.column;
    if (rec.CurrentWall() != j) {
      rec.CurrentWall() = j;
      pageState = 1;
    }
    return 1;
  }
  rec.ResumeMode() = 0;
  return 0;
}

// Turns a pending switch of 4 to 8 into a result of 1 to 5 and clears it, so it is delivered once.
// Other values stay as they are and give 0.
int TakePendingFieldSwitch(int& pendingSwitch, int& pageState) {
  if (pendingSwitch < 4 || pendingSwitch > 8) return 0;
  const int result = pendingSwitch - 3;
  pendingSwitch = 0;
  pageState = 2;
  return result;
}

}  // namespace vx::masonry

namespace vx::masonry {

// Returns 0, 1 or 2 in the same sense as M6test. The pairing of support rows is tested first, and
// a fault there keeps the row loop from running, so one help text is shown per call.
int CeilingsCheck(Mwein& rec, CheckDisplay& display) {
  const int walls = std::clamp(rec.WallCount(), 0, kWalls);
  for (int w = 1; w <= walls; ++w) {
    const std::string letter(1, static_cast<char>('A' + w - 1));
    bool fault = false;
    if (rec.WallType(w) != -1) {
      int partner = 0;
      const int i = M7_test(rec, w, partner);
      if (i > 0) {
        // A partner of 0 in the text means the row conflicts with a free edge and not with another
        // row.
        display.Help(-111, {{23, 22, std::to_string(i)}, {37, 22, std::to_string(partner)}, {60, 22, letter}});
        fault = true;
      }
    }
    const int count = std::clamp(rec.SupportCount(w), 0, kSupportRows);
    for (int k = 1; k <= count && !fault; ++k) {
      const std::string number = std::to_string(k);
      if (rec.WallType(w) == -1) {
        if (LiveLoadLimitTest(rec.Code(w), rec.WallThickness(w), rec.SupportValue2(k, w)) > 0) {
          display.Help(-98, {{33, 21, number}, {65, 21, letter}});
          fault = true;
        }
        continue;
      }
      const char side = rec.SupportSide(k, w);
      // This is the code opposite to the one M7_test looks at: number 3 for an 'L' row, number 1
      // for an 'R' row.
      if ((side == 'L' && rec.SupportCodes(3, k, w) == 'N') || (side == 'R' && rec.SupportCodes(1, k, w) == 'N')) {
        display.Help(-86, {{37, 21, number}, {59, 21, letter}});
        fault = true;
      } else if (input::Ird(rec.SupportValue3(k, w)) != 1) {
        display.Help(-57, {{33, 21, number}, {60, 21, letter}});
        fault = true;
      }
    }
    if (!fault) continue;
    if (w != rec.CurrentWall()) {
      rec.CurrentWall() = w;
      return 1;
    }
    return 2;
  }
  return 0;
}

}  // namespace vx::masonry

namespace vx::masonry {

// Horizontal distance that the spread angle covers over the wall's height: 2.6 at 60 degrees gives
// 2.6 / 1.732, about 1.5. An angle whose tangent is practically zero gives 0 and avoids the
// division.
float StackSpread(const Mwein& rec, int u) {
  if (u < 1 || u > kWalls) return 0.0f;
  const double t = std::tan(static_cast<double>(rec.SpreadAngle(u)) * 3.14159265358979 / 180.0);
  return std::fabs(t) < 1e-9 ? 0.0f : static_cast<float>(rec.WallHeight(u) / t);
}

// Compares row e with the row before it, v being the offset between the two. For lengths 5 before
// and 3 now, v = 0 and a spread of 1.5, d is -2 and the result is -121 with 2 shown. An early
// return leaves shown and spread untouched.
int StackOffsetRule(const Mwein& rec, int e, float v, float& shown, float& spread) {
  if (e < 2 || e > kSystemRows) return 0;
  const int u = rec.SystemRowWall(e - 1), w = rec.SystemRowWall(e);
  if (u < 1 || u > kWalls || w < 1 || w > kWalls) return 0;
  spread = StackSpread(rec, u);
  if (v > 0 && v > spread) {
    shown = v;
    return -120;
  }
  const float d = rec.WallLength(w) + v - rec.WallLength(u);
  if (d < 0 && -d > spread) {
    shown = -d;
    return -121;
  }
  return 0;
}

// Lays the stack rows over a table with two elements per wall: rows 1, 2 and 3 map to (1,1), (2,1)
// and (1,2). The second index is thus not the wall of that row. Returns a reference, so an
// assignment changes the record.
float& StackOverhang(Mwein& rec, int e) {
  const int i = std::clamp(e, 1, kSystemRows) - 1;
  return rec.NeighbourValue13(i % 2 + 1, i / 2 + 1);
}

// Returns the number of the message shown, or 0, and places the cursor through entry and column.
// The wall numbers of the whole stack are validated first, because the sums and rules after that
// index the record with them.
int StackCheck(Mwein& rec, CheckDisplay& display, int& entry, int& column) {
  const int n = std::clamp(rec.SystemRowCount(), 0, kSystemRows);
  entry = 1;
  column = 2;
  if (n == 0) {
    display.Message(-73);
    return -73;
  }
  for (int e = 1; e <= n; ++e) {
    const int w = rec.SystemRowWall(e);
    if (w < 1 || w > std::min(rec.WallCount(), kWalls)) {
      entry = e;
      display.Message(-84);
      return -84;
    }
  }
  // H adds up the wall heights and G the fill heights of walls with earth, both with the largest
  // SupportValue3 of the wall. Two walls of 2.6 with 0.2 give H = 5.6; a fill of 2.0 on one gives
  // G = 2.2, leaving 3.4 above the fill.
  float H = 0, G = 0;
  for (int e = 1; e <= n; ++e) {
    const int w = rec.SystemRowWall(e);
    float t = 0;
    for (int k = 1; k <= std::clamp(rec.SupportCount(w), 0, kSupportRows); ++k)
      t = std::max(t, rec.SupportValue3(k, w));
    H += rec.WallHeight(w) + t;
    if (rec.EarthSwitch(w) == 1) G += rec.FillHeight(w) + t;
  }
  auto fault = [&](int e, int col, int message) {
    entry = e;
    column = col;
    return message;
  };
  for (int e = 1; e <= n; ++e) {
    const int w = rec.SystemRowWall(e);
    if (rec.EarthSwitch(w) == 1) {
      // Once a row has earth, the rows after it must have earth too, filled to their full height,
      // and must not be of type -1.
      for (int f = e + 1; f <= n; ++f) {
        const int x = rec.SystemRowWall(f);
        int m = 0;
        if (rec.WallType(x) == -1) m = -134;
        else if (rec.EarthSwitch(x) != 1) m = -74;
        else if (Ird(rec.WallHeight(x) - rec.FillHeight(x)) != 0) m = -75;
        if (m != 0) {
          display.Message(m);
          return fault(f, 2, m);
        }
      }
    }
    if (e > 1) {
      float shown = 0, spread = 0;
      // The record holds the offset with the opposite sign to the one the rule expects: -0.5 is
      // passed as 0.5.
      const int m = StackOffsetRule(rec, e, -rec.SystemRowValue4(e), shown, spread);
      if (m != 0) {
        char a[32], b[32];
        // The width of 6 keeps the numbers aligned in the help text: 1.5 becomes two blanks and
        // 1.50.
        std::snprintf(a, sizeof a, "%6.2f", static_cast<double>(shown));
        std::snprintf(b, sizeof b, "%6.2f", static_cast<double>(spread));
        display.Help(m, {{m == -120 ? 29 : 30, 21, a}, {m == -120 ? 42 : 43, 22, b}});
        return fault(e, 39, m);
      }
      // At most a third of the wall's thickness, so 0.08 for a wall of 0.24.
      if (rec.WallType(w) != -1 && rec.SystemRowValue8(e) > rec.WallThickness(w) / 3.0f) {
        display.Message(-116);
        return fault(e, 33, -116);
      }
    }
    if (StackOverhang(rec, e) > rec.WallLength(w)) {
      display.Message(-132);
      return fault(e, 46, -132);
    }
    // H and G are totals of the whole stack, so the first wall of type -1 reports the excess,
    // whichever row causes it.
    if (rec.WallType(w) == -1 && H - G > 20.0f) {
      display.Message(-96);
      return fault(e, 2, -96);
    }
    // Mortar group 1 is accepted in the first two rows of the stack and refused from the third on.
    if (e > 2 && rec.MortarGroup(w) == 1) {
      display.Message(-129);
      return fault(e, 2, -129);
    }
  }
  return 0;
}

}  // namespace vx::masonry
