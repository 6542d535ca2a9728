// The vertical loads brought down the wall from one check level to the
// next: the spreading of the load list, the line and point loads and the
// self weight that enter it, and the loads over an opening handed to the
// lintel bearings beside it.
#include <algorithm>
#include <cmath>

#include "masonry/kernel/wall_loads.h"

namespace vx::masonry {
namespace {

constexpr float kTol = kPositionTolerance;

LoadSegment Segment(float x, float length, float c0, float c1, float c2) {
  LoadSegment s;
  s.x = x;
  s.length = length;
  s.components = {c0, c1, c2};
  return s;
}

// Depth z closes the band above it, so the opening's top edge does not count but its bottom edge
// does: for a top at 1.0 and a height of 2.0, z = 1.0 is outside and z = 3.0 inside.
bool CutsOpening(const Opening& o, float z) {
  return o.top_depth + kLevelTolerance < z && z < o.top_depth + o.height + kLevelTolerance;
}

bool OnSupportEdges(const WallLoadWork& work, float L) {
  return work.support_from > kTol || work.support_to < L - kTol;
}

// Cuts what was appended from `first` on at the edges of the wall below.
std::int16_t CutAppended(WallLoadWork& work, ErrorRecord& error, float L, int first) {
  if (!OnSupportEdges(work, L)) return 0;
  return split_segments_at_support(work, error, first);
}

// Lever rule: the load over [p, p + l] goes to the two point loads that
// bracket its start. No such pair: the load has no place and the wall fails.
bool HandOver(WallWorkRecord& r, float p, float l, const std::array<float, 3>& cut) {
  auto& loads = r.point_loads;
  // Point loads before index n_combinations_used are left out of the search; a negative count is
  // taken as 0.
  const std::size_t from = static_cast<std::size_t>(std::max<int>(r.n_combinations_used, 0));
  for (std::size_t k = from; k + 1 < loads.size(); ++k) {
    PointLoad& a = loads[k];
    PointLoad& b = loads[k + 1];
    if (!(a.x < p && p < b.x)) continue;
    const float ca = a.x + a.width / 2, cb = b.x + b.width / 2;
    // The share follows from the distance of the load's middle to the centre of b: with centres at
    // 1 and 3, p = 1.2 and l = 0.6, the middle is 1.5, so a takes 0.75 and b 0.25. Nearly
    // coinciding centres take half each. The shares add up to 1, so the load is kept whole.
    const float f = std::fabs(cb - ca) > kTol ? (cb - p - l / 2) / (cb - ca) : 0.5f;
    for (std::size_t c = 0; c < 3; ++c) {
      a.stress[c] += f * cut[c];
      b.stress[c] += (1 - f) * cut[c];
    }
    return true;
  }
  return false;
}

}  // namespace

// Spreads the segment by s to both sides without touching its components, so the same load acts
// over a greater length. The ends are then held back at the wall ends, the support edges and the
// openings at depth z.
void widen_segment(const WallModel& model, WallLoadWork& work, float s, float z, int segment,
                   int position) {
  const WallRecord& w = model.wall_at(position);
  const float L = w.length, sf = work.support_from, st = work.support_to;
  LoadSegment& g = work.load_segments[static_cast<std::size_t>(segment)];
  const float x0 = g.x, x1 = g.x + g.length, m = (x0 + x1) / 2;
  float a = x0 - s, b = x1 + s;
  // A segment that already starts left of the support may spread to the wall's end at 0. One whose
  // middle lies over the support stops at its edge: with sf = 0.5, a start at 0.6 and s = 0.3, a
  // becomes 0.5 instead of 0.3. The right end follows the same pattern.
  if (x0 < sf - kTol && a < 0)
    a = 0;
  else if (sf - kTol < m && a < sf)
    a = sf;
  if (x1 > st + kTol && b > L)
    b = L;
  else if (m < st + kTol && st < b)
    b = st;
  // The walk counts on openings running from left to right: one on the left may raise a to its
  // right edge, and the first one met on the right sets b and ends the search. With an opening
  // from 2 to 3 and s = 0.3, a segment from 3.1 to 3.5 becomes 3.0 to 3.8, and one from 1.5 to 1.9
  // becomes 1.2 to 2.0.
  for (const Opening& o : w.openings) {
    const float o0 = o.x, o1 = o.x + o.width, t = o.top_depth, h = o.height;
    if (o1 - kTol <= a || (m <= o1 - kTol && (o1 <= m || x1 <= o1 - kTol))) {
      if (o0 + kTol < b && (m < o0 + kTol || (o0 < m && x0 < o0)) && t + kTol < z && z < t + h + kTol) {
        b = o0;
        break;
      }
    } else if (t + kLevelTolerance < z && z < t + h + kLevelTolerance) {
      a = o1;
    }
  }
  g.x = a;
  g.length = b - a;
}

// Works down to depth z, which lies dz below the previous level. The old list is spread first;
// only then do the loads of this level and the band's self weight enter, so they keep their own
// widths until the next step. The openings come last, so that the new segments are carried over
// them too.
std::int16_t spread_loads_to_level(WallModel& model, ErrorRecord& error, WallLoadWork& work, float z,
                                   float dz, int position) {
  WallRecord& w = model.wall_at(position);
  WallWorkRecord& r = model.work[static_cast<std::size_t>(position)];
  const float L = w.length, d = w.thickness;
  // The angle is measured from the horizontal: 60 degrees and dz = 0.5 spread each side by about
  // 0.29.
  const float s = dz / static_cast<float>(std::tan(w.spread_angle * 3.141592653589793 / 180));
  if (dz > kLevelTolerance)
    for (int i = 0, n = work.load_segment_count; i < n; ++i) widen_segment(model, work, s, z, i, position);

  // Partial line loads at this level: a rectangle of the smaller end value
  // and a half-width block of the excess at the larger end.
  for (const WallLoad& a : w.loads) {
    if (a.kind != 0 || a.code != 0 || !(z - kLevelTolerance < a.level && a.level < z + kLevelTolerance))
      continue;
    // Tested before the width, so an empty load without a width is passed over instead of failing
    // the wall.
    if (std::fabs(a.g_start) < kLoadTolerance && std::fabs(a.g_end) < kLoadTolerance &&
        std::fabs(a.p_start) < kLoadTolerance && std::fabs(a.p_end) < kLoadTolerance)
      continue;
    const float c = a.width;
    if (std::fabs(c) <= kTol) {
      error.set(kSpreadCheck, 2);
      return -1;
    }
    // The split keeps the whole load of the trapezoid: end values 10 and 30 over c = 2 give a
    // rectangle of 20 and an excess of 20 on the right half, together 40, before the division by
    // d. Dead load and total are split separately, so their excesses may lie at different ends.
    const float g0 = a.g_start, g1 = a.g_end, t0 = a.g_start + a.p_start, t1 = a.g_end + a.p_end;
    const float half = c / 2;
    const int first = work.load_segment_count;
    const float tmin = std::min(t0, t1);
    const float gx_end = g1 > g0 ? (g1 - g0) * half / d : 0, tx_end = t1 > t0 ? (t1 - t0) * half / d : 0;
    const float gx_start = g0 >= g1 ? (g0 - g1) * half / d : 0, tx_start = t0 >= t1 ? (t0 - t1) * half / d : 0;
    const LoadSegment parts[3] = {Segment(a.x, c, std::min(g0, g1) * c / d, tmin * c / d, tmin * c / d),
                                  Segment(a.x + half, half, gx_end, tx_end, tx_end),
                                  Segment(a.x, half, gx_start, tx_start, tx_start)};
    for (const LoadSegment& p : parts) {
      if (std::fabs(p.components[0] + p.components[1]) < kLoadTolerance) continue;
      if (append_load_segment(work, p) < 0) {
        error.set(kSpreadCheck, kNoRoom);
        return -1;
      }
    }
    if (CutAppended(work, error, L, first) < 0) return -1;
  }

  // Point loads at or above this level that have not entered the list.
  for (PointLoad& p : r.point_loads) {
    // A kind of 2 or more marks a point load that is already in the list.
    if (p.kind >= 2 || !(p.level < z + kLevelTolerance)) continue;
    if (std::fabs(p.width) <= kTol) {
      error.set(kSpreadCheck, 1);
      return -1;
    }
    const int first = work.load_segment_count;
    if (append_load_segment(work, Segment(p.x, p.width, p.stress[0], p.stress[1], p.stress[2])) < 0) {
      error.set(kSpreadCheck, kNoRoom);
      return -1;
    }
    if (CutAppended(work, error, L, first) < 0) return -1;
    // The load now lives in the list. Raising the kind by 2 (0 to 2, 1 to 3) keeps later levels
    // from entering it a second time.
    p.stress[0] = p.stress[1] = p.stress[2] = 0;
    p.kind = static_cast<std::int16_t>(p.kind + 2);
  }

  // Self weight of the band between the two levels, pier by pier.
  const float weight = w.na_first + w.na_second / d;
  if (dz > kLevelTolerance && weight > kLoadTolerance) {
    const int first = work.load_segment_count;
    float u = 0;
    auto add = [&](float from, float to) {
      const float len = to - from;
      if (!(len > kTol)) return true;
      // No thickness appears, because components are loads divided by it: a length of 2, a weight
      // of 18 and dz = 0.5 give 18. The load is permanent, so the three components are equal.
      const float v = len * weight * dz;
      return append_load_segment(work, Segment(from, len, v, v, v)) == 0;
    };
    for (const Opening& o : w.openings) {
      if (!CutsOpening(o, z)) continue;
      if (o.x > u + kTol && !add(u, o.x)) {
        error.set(kSpreadCheck, kNoRoom);
        return -1;
      }
      // u is the right edge of the openings passed so far; the maximum keeps it from moving back
      // when openings overlap. With L = 5 and an opening from 1 to 2, the weight enters on 0 to 1
      // and 2 to 5.
      u = std::max(u, o.x + o.width);
    }
    if (!add(u, L)) {
      error.set(kSpreadCheck, kNoRoom);
      return -1;
    }
    if (CutAppended(work, error, L, first) < 0) return -1;
  }
  return carry_loads_over_openings(model, error, work, z, position);
}

// Acts only on openings whose top edge lies at z. What rests on the opening is cut out of the list
// and handed to the neighbouring point loads, which then enter the list at this same level.
std::int16_t carry_loads_over_openings(WallModel& model, ErrorRecord& error, WallLoadWork& work,
                                       float z, int position) {
  WallRecord& w = model.wall_at(position);
  WallWorkRecord& r = model.work[static_cast<std::size_t>(position)];
  const float L = w.length;
  for (int i = 0; i < work.load_segment_count;) {
    bool again = false;
    for (const Opening& o : w.openings) {
      if (std::fabs(o.top_depth - z) >= kLevelTolerance) continue;
      LoadSegment& g = work.load_segments[static_cast<std::size_t>(i)];
      const float x0 = g.x, x1 = g.x + g.length, len = x1 - x0;
      if (!(len > kTol)) break;
      const float o0 = o.x, o1 = o.x + o.width;
      const std::array<float, 3> c = g.components;
      auto part = [&](float a, float b) {
        std::array<float, 3> out{};
        for (std::size_t k = 0; k < 3; ++k) out[k] = c[k] * (b - a) / len;
        return out;
      };
      std::array<float, 3> cut{};
      float p = 0, l = 0;
      // A segment from 0 to 10 with load 10 over an opening from 4 to 6 keeps 4 on the left, hands
      // over 2 and appends 4 on the right. The appended part is reached later by the same loop, as
      // the count has grown.
      if (o0 > x0 + kTol && x1 > o1 + kTol) {
        LoadSegment right = g;
        right.x = o1;
        right.length = x1 - o1;
        right.components = part(o1, x1);
        cut = part(o0, o1);
        p = o0;
        l = o1 - o0;
        // The left part must be written before the append, which may move the list and leave g
        // invalid.
        g.length = o0 - x0;
        g.components = part(x0, o0);
        if (append_load_segment(work, right) < 0) {
          error.set(kOpeningCheck, kNoRoom);
          return -1;
        }
      } else if (o0 > x0 + kTol && x1 > o0 + kTol) {
        cut = part(o0, x1);
        p = o0;
        l = x1 - o0;
        g.length = o0 - x0;
        g.components = part(x0, o0);
      } else if (o1 > x0 + kTol && x1 > o1 + kTol) {
        cut = part(x0, o1);
        p = x0;
        l = o1 - x0;
        g.x = o1;
        g.length = x1 - o1;
        g.components = part(o1, x1);
        // The rest now starts at the opening's right edge and may reach another opening, so the
        // same index is examined again.
        again = true;
      } else if (o0 - kTol < x0 && x1 < o1 + kTol) {
        cut = c;
        p = x0;
        l = len;
        auto& v = work.load_segments;
        v.erase(v.begin() + i);
        v.push_back(LoadSegment{});
        --work.load_segment_count;
        // The next segment has moved to index i and has not been examined yet.
        again = true;
      } else {
        continue;
      }
      // A cut below the load tolerance in all three components needs no bearing and is let go.
      if (std::any_of(cut.begin(), cut.end(), [](float v) { return std::fabs(v) >= kLoadTolerance; }) &&
          !HandOver(r, p, l, cut)) {
        // No lintel bearing brackets the load over the opening: it has no
        // place to go down, and dropping it would lose it.
        error.set(kOpeningCheck, 1);
        return -1;
      }
      break;
    }
    if (!again) ++i;
  }

  const int first = work.load_segment_count;
  // This pass must follow the loop above, because HandOver may just have added the opening loads
  // to these entries. It accepts levels within 3 mm on either side of z.
  for (PointLoad& p : r.point_loads) {
    if (p.kind >= 2 || !(z - 0.003f < p.level && p.level < z + 0.003f)) continue;
    if (std::fabs(p.width) <= kTol) {
      error.set(kSpreadCheck, 1);
      return -1;
    }
    if (append_load_segment(work, Segment(p.x, p.width, p.stress[0], p.stress[1], p.stress[2])) < 0) {
      error.set(kOpeningCheck, kNoRoom);
      return -1;
    }
    p.stress[0] = p.stress[1] = p.stress[2] = 0;
    p.level -= 0.002f;
    p.kind = static_cast<std::int16_t>(p.kind + 2);
  }
  return CutAppended(work, error, L, first);
}

}  // namespace vx::masonry
