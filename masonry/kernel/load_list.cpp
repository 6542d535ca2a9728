// The vertical load list of the wall being worked: its growth, its cuts at
// the edges of the wall below, and the loads on the wall head (carried from
// the wall above, slab reactions, a separate wall's own head load).
#include <algorithm>
#include <new>

#include "masonry/kernel/wall_loads.h"

namespace vx::masonry {
namespace {

constexpr float kTol = kPositionTolerance;
// The list grows to nine entries beyond the count, so a reallocation is not needed for each new
// segment.
constexpr std::size_t kBlock = 9;

void Scale(LoadSegment& s, float f) {
  for (float& c : s.components) c *= f;
}

// Later segments move down one place, so a loop that removes entry i must look at i again instead
// of advancing. The blank pushed at the end keeps the vector's size, and with it the free entry
// behind the count.
void RemoveSegment(WallLoadWork& work, int i) {
  auto& v = work.load_segments;
  v.erase(v.begin() + i);
  v.push_back(LoadSegment{});
  --work.load_segment_count;
}

}  // namespace

// Makes sure at least one free entry lies behind the counted segments. With 9 segments in 9
// entries, 9 < 10 holds and the list is resized to 18. Returns -1 when the count exceeds
// kMaxLoadSegments or memory runs out; the caller sets the error.
std::int16_t grow_load_segments(WallLoadWork& work) {
  const int n = work.load_segment_count;
  if (n > kMaxLoadSegments) return -1;
  if (work.load_segments.size() < static_cast<std::size_t>(n) + 1) {
    try {
      work.load_segments.resize(static_cast<std::size_t>(n) + kBlock);
    } catch (const std::bad_alloc&) {
      return -1;
    }
  }
  return 0;
}

// s must not refer to an entry of the list itself, because growing may move the entries before s
// is copied.
std::int16_t append_load_segment(WallLoadWork& work, const LoadSegment& s) {
  if (grow_load_segments(work) < 0) return -1;
  work.load_segments[static_cast<std::size_t>(work.load_segment_count)] = s;
  ++work.load_segment_count;
  // The second call restores the free entry and checks the new count against the limit. If it
  // fails, the segment is taken back, so the caller finds the counted list unchanged.
  if (grow_load_segments(work) < 0) {
    --work.load_segment_count;
    work.load_segments[static_cast<std::size_t>(work.load_segment_count)] = LoadSegment{};
    return -1;
  }
  return 0;
}

// Cuts segments from index first on where an edge of the support lies inside them by more than
// kTol. Components are whole loads of a segment, so each part takes its share by length: 0 to 4
// with load 8, cut at 1, gives 2 on the left and 6 on the right. The right part is visited next
// but starts at the edge, so the same edge does not cut it again.
std::int16_t split_segments_at_support(WallLoadWork& work, ErrorRecord& error, int first) {
  for (const float e : {work.support_from, work.support_to}) {
    for (int j = std::max(first, 0); j < work.load_segment_count; ++j) {
      const LoadSegment s = work.load_segments[static_cast<std::size_t>(j)];
      const float x0 = s.x, x1 = s.x + s.length;
      if (!(x0 + kTol < e && e < x1 - kTol)) continue;
      LoadSegment right = s, left = s;
      right.x = e;
      right.length = x1 - e;
      Scale(right, (x1 - e) / (x1 - x0));
      left.length = e - x0;
      Scale(left, (e - x0) / (x1 - x0));
      if (grow_load_segments(work) < 0) {
        error.set(kSplitCheck, kNoRoom);
        return -1;
      }
      auto& v = work.load_segments;
      // The insertion shifts the tail by one and pop_back drops a blank entry, which the preceding
      // growth call guarantees to exist.
      v.insert(v.begin() + j + 1, right);
      v.pop_back();
      v[static_cast<std::size_t>(j)] = left;
      ++work.load_segment_count;
      if (grow_load_segments(work) < 0) {
        v.erase(v.begin() + j + 1);
        v.push_back(LoadSegment{});
        v[static_cast<std::size_t>(j)] = s;
        --work.load_segment_count;
        error.set(kSplitCheck, kNoRoom);
        return -1;
      }
    }
  }
  return 0;
}

// In mode 1 the walls must be worked in order from position 0 down, since the list left by one
// wall is the input of the next. A separate wall, and the first of a system, starts with an empty
// list.
std::int16_t collect_top_loads(WallModel& model, ErrorRecord& error, WallLoadWork& work,
                               int position) {
  const bool system = model.mode == 1;
  WallRecord& w = model.wall_at(position);
  WallWorkRecord& r = model.work[static_cast<std::size_t>(position)];
  const float L = w.length, d = w.thickness;
  try {
    if (!system || position == 0) {
      work.load_segments.assign(kBlock, LoadSegment{});
      work.load_segment_count = 0;
    }
  } catch (const std::bad_alloc&) {
    error.set(kTopLoadsCheck, kNoRoom);
    return -1;
  }
  if (work.load_segments.size() < static_cast<std::size_t>(work.load_segment_count) + 1 &&
      grow_load_segments(work) < 0) {
    error.set(kTopLoadsCheck, kNoRoom);
    return -1;
  }

  if (system && position > 0) {
    // The list holds the loads at the foot of the wall above, in its
    // coordinates: they move onto this wall, and what overhangs its ends
    // goes onto a point load at either end of its head.
    const OrderEntry& entry = model.order[static_cast<std::size_t>(position)];
    const WallRecord& upper = model.wall_at(position - 1);
    const float a = entry.offset, b = entry.strip_width;
    // Components are loads divided by wall thickness, so the change of thickness rescales them:
    // from 0.24 above to 0.30 here the factor is 0.8, and component times thickness stays equal.
    const float ratio = upper.thickness / d;
    int left = -1, right = -1;
    try {
      if (a < -kTol) {
        PointLoad p;
        p.width = b;
        r.point_loads.push_back(p);
        left = static_cast<int>(r.point_loads.size()) - 1;
      }
      if (L + kTol < upper.length + a) {
        PointLoad p;
        p.x = L - b;
        p.width = b;
        r.point_loads.push_back(p);
        right = static_cast<int>(r.point_loads.size()) - 1;
      }
    } catch (const std::bad_alloc&) {
      error.set(kTopLoadsCheck, kNoRoom);
      return -1;
    }
    r.n_point_loads = static_cast<std::int16_t>(r.point_loads.size());
    auto add = [&](int k, const LoadSegment& s, float f) {
      for (int c = 0; c < 3; ++c) r.point_loads[static_cast<std::size_t>(k)].stress[static_cast<std::size_t>(c)] += s.components[static_cast<std::size_t>(c)] * f;
    };
    // The index advances only at the loop's end, since a removal brings the next segment to the
    // same place.
    for (int i = 0; i < work.load_segment_count;) {
      LoadSegment& s = work.load_segments[static_cast<std::size_t>(i)];
      s.x += a;
      Scale(s, ratio);
      const float x0 = s.x, x1 = s.x + s.length;
      // The part beyond the right end goes to the point load: with L = 4, a segment from 3 to 5
      // gives half its load away and keeps half on 3 to 4.
      if (right >= 0 && x0 >= -kTol && x1 > L + kTol && x0 <= L - kTol) {
        add(right, s, (x1 - L) / (x1 - x0));
        Scale(s, (L - x0) / (x1 - x0));
        s.length = L - x0;
      } else if (right >= 0 && x0 >= -kTol && x1 > L + kTol) {
        add(right, s, 1);
        RemoveSegment(work, i);
        continue;
      } else if (left >= 0 && x0 < -kTol && x1 >= kTol) {
        add(left, s, -x0 / (x1 - x0));
        Scale(s, x1 / (x1 - x0));
        s.x = 0;
        s.length = x1;
      } else if (left >= 0 && x0 < -kTol) {
        add(left, s, 1);
        RemoveSegment(work, i);
        continue;
      }
      ++i;
    }
  }

  if (compute_ceiling_reactions(model, error, work, position) < 0) return -1;
  // Swapping with an empty vector also releases the storage, which clear() would keep; both counts
  // must drop to zero with it.
  std::vector<CeilingBearing>().swap(work.bearings);
  work.own_bearing_count = 0;
  work.bearing_count = 0;

  if (!system) {
    const float t = w.top_total_load, g = w.top_dead_load;
    if (t != 0 || g != 0) {
      LoadSegment s;
      s.length = L;
      // The line loads become whole loads over L, divided by the thickness; the first component
      // holds the dead load, the other two the total.
      s.components = {g * L / d, t * L / d, t * L / d};
      if (append_load_segment(work, s) < 0) {
        error.set(kTopLoadsCheck, kNoRoom);
        return -1;
      }
    }
  }
  if (work.support_from > kTol || work.support_to < L - kTol)
    return split_segments_at_support(work, error, 0);
  return 0;
}

}  // namespace vx::masonry
