// The basement-wall rule and the earth pressure of a basement wall's
// segments in the section load array.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "masonry/kernel/design.h"

namespace vx::masonry {

// Decides segment by segment whether a basement wall meets the rule that lets earth pressure stay
// out of its section loads, and adds or removes that pressure to match. check_basement_wall first
// has earth_pressure_values fill the ep_ ordinates, then compares the strip forces with their
// limits and switches the segment's earth_pressure mark. A switch that changes the section loads
// runs the same ordinates through add_band_load with sign +1 or -1. In mode 1 the ordinates may
// continue from the wall above, so that wall has to be computed first.
LoadShare add_band_load(const WallModel& model, DesignWork& design, int wall, int k, const PartialLoad& load,
                        unsigned column_mask, float sign) {
  const WallRecord& w = model.wall_at(wall);
  const WallSegment& s = model.work[static_cast<std::size_t>(wall)].segments[static_cast<std::size_t>(k)];
  const float hs = w.height;
  LoadShare left{load.q1, load.q2, 0};
  // Only the part that stays with the vertical strip goes on to the section loads. With
  // side_load_share 25, q1 = 8 and q2 = 4 leave 6 and 3, and the sideways share is 0.25 * 12 / 2 =
  // 1.5.
  if (model.mode == 1 && s.support == 3) left = split_load_share(load.q1, load.q2, w.side_load_share);
  const PartialLoad strip{left.q1, left.q2, load.a, load.c};
  const auto fixity = fixity_percentages(model, wall);
  const StripLoadEffect effect = strip_load_effect(strip, hs, s.support, fixity[0], fixity[1]);
  add_strip_load(design.section_loads[static_cast<std::size_t>(k)], strip, effect, hs, column_mask, sign);
  return left;
}

void append_plate_load(WallSegment& s, int k, std::int16_t kind, const PartialLoad& load, const LoadShare& left) {
  SegmentPlateLoad p;
  p.segment = static_cast<std::int16_t>(k);
  p.kind = kind;
  p.start_depth = load.a;
  p.length = load.c;
  p.ordinate = {load.q1, load.q2};
  p.reduced = {left.q1, left.q2};
  p.horizontal_share = left.share;
  s.plate_loads.push_back(p);
}

void add_plate_moments(SegmentDesign& sd, float share_a, float share_b, float b, float sign, unsigned comb_mask) {
  for (int g = 0; g < 6; ++g) {
    if ((comb_mask & (1u << g)) == 0) continue;
    // Entries 0 and 3 use the first load's share, the others the second's. The moment is that of a
    // simple span: a share of 1.5 over 4 m gives 1.5 * 16 / 8 = 3.
    const float share = (g == 0 || g == 3) ? share_a : share_b;
    sd.plate_moment[static_cast<std::size_t>(g)] += sign * share * b * b / 8;
  }
}

void earth_pressure_values(WallModel& model, int wall) {
  const WallRecord& w = model.wall_at(wall);
  WallWorkRecord& r = model.work[static_cast<std::size_t>(wall)];
  const float gamma = w.soil_weight, q = w.surcharge, he = w.fill_height;
  const double t = std::tan((45.0 - w.friction_angle / 2.0) * std::numbers::pi / 180.0);
  r.ka = static_cast<float>(t * t);
  const float ka = r.ka;
  // The pressure goes on from the foot of the wall above, increased over the thickest ceiling o
  // between them. A foot depth of 2.5 above, o = 0.2 and he = 2.5 give a top depth of 2.7 and a
  // foot depth of 5.2. The surcharge is already contained in above.ep_foot.
  if (model.mode == 1 && wall > 0 && model.work[static_cast<std::size_t>(wall) - 1].ep_foot_depth > kPositionTolerance) {
    const WallWorkRecord& above = model.work[static_cast<std::size_t>(wall) - 1];
    float o = 0;
    for (const Ceiling& c : w.ceilings) o = std::max(o, c.thickness);
    r.ep_top_soil = above.ep_foot_soil + gamma * ka * o;
    r.ep_foot_soil = above.ep_foot_soil + gamma * ka * (o + he);
    r.ep_top = above.ep_foot + gamma * ka * o;
    r.ep_foot = above.ep_foot + gamma * ka * (o + he);
    r.ep_top_depth = above.ep_foot_depth + o;
    r.ep_foot_depth = r.ep_top_depth + he;
  } else {
    r.ep_top_soil = 0;
    r.ep_foot_soil = gamma * ka * he;
    r.ep_top = q * ka;
    r.ep_foot = r.ep_foot_soil + q * ka;
    r.ep_top_depth = 0;
    r.ep_foot_depth = he;
  }
}

namespace {

// Adds (sign +1) or takes off (-1) the earth pressure of segment k.
void add_earth_pressure(WallModel& model, DesignWork& design, int wall, int k, float sign) {
  const WallRecord& w = model.wall_at(wall);
  WallWorkRecord& r = model.work[static_cast<std::size_t>(wall)];
  WallSegment& s = r.segments[static_cast<std::size_t>(k)];
  const float hs = w.height;
  // The band of the fill below the ground; a fill above the head loads the wall from its head.
  const float a = std::max(hs - w.fill_height, 0.0f);
  const float ratio = load_collecting_ratio(model, wall, k);
  const PartialLoad pa{r.ep_top_soil * ratio, r.ep_foot_soil * ratio, a, hs - a};
  const PartialLoad pb{r.ep_top * ratio, r.ep_foot * ratio, a, hs - a};
  // Columns 0 and 2 receive the pressure of the soil alone, columns 1 and 3 the pressure including
  // the surcharge.
  const LoadShare la = add_band_load(model, design, wall, k, pa, 0b0101, sign);
  const LoadShare lb = add_band_load(model, design, wall, k, pb, 0b1010, sign);
  if (s.support != 3) return;
  add_plate_moments(design.segments[static_cast<std::size_t>(k)], la.share, lb.share, s.clear_length, sign, 0x3f);
  // The plate loads are listed once per segment, so a repeated call changes the moments but adds
  // no second pair.
  const bool has = std::any_of(s.plate_loads.begin(), s.plate_loads.end(),
                               [](const SegmentPlateLoad& p) { return p.kind == 4 || p.kind == 5; });
  if (has) return;
  append_plate_load(s, k, 4, pa, la);
  // Kind 5 holds only what the surcharge adds, so kinds 4 and 5 together give pb.
  const PartialLoad diff{pb.q1 - pa.q1, pb.q2 - pa.q2, a, hs - a};
  append_plate_load(s, k, 5, diff, LoadShare{lb.q1 - la.q1, lb.q2 - la.q2, lb.share - la.share});
}

}  // namespace

// Returns -1 when the wall fails, 1 when a segment newly meets the rule and 0 otherwise.
std::int16_t check_basement_wall(WallModel& model, ErrorRecord& error, DesignWork& design, int wall) {
  const WallRecord& w = model.wall_at(wall);
  WallWorkRecord& r = model.work[static_cast<std::size_t>(wall)];
  const float hs = w.height, d = w.thickness, he = w.fill_height;
  const int combinations = std::clamp<int>(r.n_combinations_used, 0, 6);
  earth_pressure_values(model, wall);
  bool noted = false;
  auto fail = [&](std::array<std::int16_t, 4> pos, std::array<float, 4> values, std::int16_t sub) {
    r.failure_position = pos;
    r.failure_values = values;
    error.set(kBasementCheck, sub);
    return static_cast<std::int16_t>(-1);
  };

  for (int k = 0; k < static_cast<int>(r.segments.size()) && k < static_cast<int>(design.segments.size()); ++k) {
    WallSegment& s = r.segments[static_cast<std::size_t>(k)];
    SegmentDesign& sd = design.segments[static_cast<std::size_t>(k)];
    if (s.support >= 5) {
      const int j = s.support - 5;
      float lower = 0;
      if (j < static_cast<int>(w.openings.size())) {
        lower = w.openings[static_cast<std::size_t>(j)].top_depth + w.openings[static_cast<std::size_t>(j)].height;
      }
      // The fill begins at depth hs - he, and an opening may not reach below that line. With hs =
      // 2.5 and he = 1.5, an opening whose lower edge lies at 1.2 fails.
      if (hs < he || lower > hs - he) {
        error.set(kBasementCheck, 4);
        return -1;
      }
      s.earth_pressure = 2;
      continue;
    }
    if (s.support > 3) continue;

    bool met = false;
    const int strips = std::min<int>(std::max<int>(s.strip_count, 0), static_cast<int>(s.strips.size()));
    if (!basement_conditions_met(hs, d, w.surcharge, r.ep_foot_depth)) {
      // Method 0 has no fallback, so unmet conditions end the check; with another method the
      // segment merely carries its earth pressure.
      if (r.method == 0) {
        return fail({static_cast<std::int16_t>(wall), 0, 0, 0}, {r.ep_foot_depth, hs, 0, 0}, 4);
      }
    } else if (r.method == 0) {
      sd.min_normal_force =
          basement_support_reduction(basement_min_normal_force(d, he), s.support, s.clear_length, hs);
      sd.max_normal_force = 0.45f * r.material.sigma0 * d;
      for (int t = 0; t < strips; ++t) {
        for (int g = 0; g < combinations; ++g) {
          // Method 0 compares the strip forces at the head, level 0, and the first one outside the
          // limits fails the wall.
          const float n = s.strips[static_cast<std::size_t>(t)].levels[0][static_cast<std::size_t>(g)];
          if (n < sd.min_normal_force || n > sd.max_normal_force) {
            return fail({static_cast<std::int16_t>(k), static_cast<std::int16_t>(t), static_cast<std::int16_t>(g), 0},
                        {n, sd.min_normal_force, sd.max_normal_force, 0}, 2);
          }
        }
      }
      met = true;
    } else {
      // With soil weight 20, hs = 2.5, he = 2 and d = 0.4 the minimum is 20 * 2.5 * 4 / 8 = 25,
      // before any reduction for the support.
      const float min_n = d > 0 ? std::fabs(w.soil_weight) * hs * he * he / (20 * d) : 0.0f;
      sd.min_normal_force = basement_support_reduction(min_n, s.support, s.clear_length, hs);
      sd.max_normal_force = s.safety_factor > 0 ? r.material.beta_r * d / (3 * s.safety_factor) : 0.0f;
      met = true;
      for (int t = 0; t < strips && met; ++t) {
        for (int g = 0; g < combinations; ++g) {
          const float n = s.strips[static_cast<std::size_t>(t)].levels[3][static_cast<std::size_t>(g)];
          // Level 3 is the middle of the fill height. The negated test also turns a NaN force into
          // "not met".
          if (!(n > sd.min_normal_force - 0.001f && n < sd.max_normal_force + 0.001f)) met = false;
        }
      }
    }

    // Mark 1 means the pressure is not in the section loads, mark 2 that it is. A segment at 1
    // that meets the rule becomes 3 and needs no load change; a segment already at 3 is left
    // alone.
    if (s.earth_pressure == 1) {
      if (met) {
        noted = true;
        s.earth_pressure = 3;
      } else {
        s.earth_pressure = 2;
        add_earth_pressure(model, design, wall, k, 1.0f);
      }
    } else if (s.earth_pressure == 2 && met) {
      noted = true;
      s.earth_pressure = 1;
      add_earth_pressure(model, design, wall, k, -1.0f);
    }
  }
  if (noted) {
    error.set(kBasementCheck, 1, static_cast<std::int16_t>(r.method + 1));
    return 1;
  }
  return 0;
}

}  // namespace vx::masonry
