// The design work of a wall, the strips' beam records and the slab node
// moments of the wall's beam records.
#include <algorithm>

#include "masonry/kernel/design.h"

namespace vx::masonry {

// Sizes the wall's lists once, before the side loads and the material search; strips and
// horizontal stay empty here because begin_segment_checks sizes them anew for each segment. The
// assigns can throw std::bad_alloc, which dimension_wall turns into kDesignNoRoom.
void prepare_design_work(const WallWorkRecord& wall, DesignWork& work) {
  const std::size_t n = wall.segments.size();
  work.section_loads.assign(n, SectionLoads{});
  work.segments.assign(n, SegmentDesign{});
  for (std::size_t s = 0; s < n; ++s) {
    const int strips = std::max<int>(wall.segments[s].strip_count, 0);
    // -1 marks a strip that has no beam record yet; a negative strip_count gives an empty list.
    work.segments[s].beam_index.assign(static_cast<std::size_t>(strips), -1);
  }
  work.piers.assign(wall.shear_panels.size(), PierDesign{});
  work.point_loads.assign(wall.point_loads.size(), PointLoadDesign{});
  work.strips.clear();
  work.horizontal.clear();
}

// Runs at the start of each design iteration, so that a stress found with one material does not
// carry over to the next. The rest of the work, beam_index included, is kept.
void reset_minimum_stresses(DesignWork& work) {
  for (SegmentDesign& s : work.segments) s.min_stress.fill(0);
  for (PierDesign& p : work.piers) p.min_stress.fill(0);
}

void begin_segment_checks(const WallSegment& segment, DesignWork& work) {
  const std::size_t strips = static_cast<std::size_t>(std::max<int>(segment.strip_count, 0));
  work.strips.assign(strips, StripResult{});
  // The same condition as in check_horizontal_force_case: support 1 with a clear length of 1.5 and
  // three strips gets three cases, while at 2.0 there is a single one.
  const bool per_strip = segment.support == 1 && segment.clear_length < 2.0f;
  work.horizontal.assign(per_strip ? std::max<std::size_t>(strips, 1) : 1, HorizontalForceCase{});
}

// In mode 1 the percentages come from the order entry; a position outside the order falls back to
// the wall record.
std::array<float, 2> fixity_percentages(const WallModel& model, int i) {
  if (model.mode == 1 && i >= 0 && i < static_cast<int>(model.order.size())) {
    const OrderEntry& o = model.order[static_cast<std::size_t>(i)];
    return {static_cast<float>(o.percent_a), static_cast<float>(o.percent_b)};
  }
  const WallRecord& w = model.wall_at(i);
  return {static_cast<float>(w.top_fixity), static_cast<float>(w.foot_fixity)};
}

// Divides the distance between the centres of the neighbouring segments of support above 3 by the
// clear gap between them. With such segments at 2 to 3 and 6 to 8, the part between has a gap of 3
// and a centre distance of 7 - 2.5 = 4.5, which gives 1.5. The walk relies on segments sorted by
// x.
float load_collecting_ratio(const WallModel& model, int i, int segment) {
  const WallWorkRecord& r = model.work[static_cast<std::size_t>(i)];
  const WallSegment& s = r.segments[static_cast<std::size_t>(segment)];
  const float centre = s.x + s.clear_length / 2;
  const float length = model.wall_at(i).length;
  float prev_end = 0, prev_centre = 0;
  float span = length - prev_end, distance = length - prev_centre;
  bool found = false;
  for (const WallSegment& o : r.segments) {
    if (o.support <= 3) continue;
    if (o.x > centre && prev_end < centre) {
      span = o.x - prev_end;
      distance = o.x + o.clear_length / 2 - prev_centre;
      found = true;
      break;
    }
    prev_end = o.x + o.clear_length;
    prev_centre = o.x + o.clear_length / 2;
  }
  // Behind the last such segment the wall's end closes both the gap and the distance.
  if (!found) {
    span = length - prev_end;
    distance = length - prev_centre;
  }
  return span > kPositionTolerance ? distance / span : 1.0f;
}

// Both bounds are computed from s.x, so one strip's end equals the next one's start. With x = 1,
// length 3 and three strips, strip 1 runs from 2 to 3.
void strip_range(const WallSegment& s, int t, float& x0, float& x1) {
  const float n = static_cast<float>(std::max<int>(s.strip_count, 1));
  x0 = s.x + s.length * static_cast<float>(t) / n;
  x1 = s.x + s.length * static_cast<float>(t + 1) / n;
}

void assign_strip_beam_records(const WallModel& model, const WallLoadWork& work, DesignWork& design, int wall,
                               int segment) {
  const WallSegment& s = model.work[static_cast<std::size_t>(wall)].segments[static_cast<std::size_t>(segment)];
  auto& index = design.segments[static_cast<std::size_t>(segment)].beam_index;
  // Only the head records, which come first in beam_records, are candidates.
  const int own = std::clamp<int>(work.own_beam_count, 0, static_cast<int>(work.beam_records.size()));
  for (int t = 0; t < static_cast<int>(index.size()); ++t) {
    float x0 = 0, x1 = 0;
    strip_range(s, t, x0, x1);
    std::vector<float> parts;
    int chosen = -1;
    overlap_parts(work.beam_records, 0, own, x0, x1, parts, chosen);
    if (chosen >= 0) index[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(chosen);
  }
}

void overlap_parts(const std::vector<BeamRecord>& records, int first, int count, float x0, float x1,
                   std::vector<float>& parts, int& chosen) {
  constexpr float t = kPositionTolerance;
  parts.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0f);
  float best = 0;
  for (int k = 0; k < count; ++k) {
    const BeamRecord& b = records[static_cast<std::size_t>(first + k)];
    const float start = b.x, end = b.x + b.length;
    // Needs the records of the range sorted by x; the parts not reached stay 0.
    if (start > x1 - t) break;
    float part = 0;
    if (start < x0 + t && end > x1 - t) {
      parts[static_cast<std::size_t>(k)] = x1 - x0;
      chosen = first + k;
      return;
    }
    if (start < x0 + t && end > x0 + t) {
      part = end - x0;
    } else if (start < x1 - t && end > x1 - t) {
      part = x1 - start;
    } else if (start > x0 - t && end < x1 + t) {
      part = b.length;
    }
    parts[static_cast<std::size_t>(k)] = part;
    if (part > best) {
      best = part;
      chosen = first + k;
    }
  }
}

// Must follow material_step, since the wall's modulus enters each node, and precede
// check_eccentricities, which averages the moments over the strips.
std::int16_t node_moments(WallModel& model, ErrorRecord& error, WallLoadWork& work, int wall) {
  const WallRecord& w = model.wall_at(wall);
  const WallWorkRecord& r = model.work[static_cast<std::size_t>(wall)];
  const int n = std::clamp<int>(work.beam_count, 0, static_cast<int>(work.beam_records.size()));
  for (int b = 0; b < n; ++b) {
    BeamRecord& rec = work.beam_records[static_cast<std::size_t>(b)];
    const bool head = b < work.own_beam_count;
    NodeSlab side[2];
    for (int j = 0; j < 2; ++j) {
      side[j] = NodeSlab{rec.span[j], rec.thickness[j], rec.code[j],
                         {rec.dead_load[j], rec.total_load[j], rec.governing_load[j]}};
    }
    NodeWalls node;
    node.head = head;
    node.other_height = head ? w.above_height : w.below_height;
    node.other_inertia = head ? r.inertia_above : r.inertia_below;
    node.other_modulus = head ? r.modulus_above : r.modulus_below;
    node.storey_height = r.storey_height;
    node.inertia = r.inertia;
    node.modulus = r.material.modulus;
    node.slab_modulus = head ? r.slab_modulus_top : r.slab_modulus_foot;
    node.hs = w.height;
    NodeMomentResult out;
    if (node_moment_of_bearing(side[0], side[1], node, error, out) < 0) return -1;
    rec.node_moment = out.moment;
    // Only head records need the term: beam_index, through which it is read, points to head
    // records.
    if (head) rec.stiffness_term = out.stiffness_term;
  }
  return 0;
}

}  // namespace vx::masonry
