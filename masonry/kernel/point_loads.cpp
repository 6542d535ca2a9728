// Point loads on a wall: partial-area compression under the load and, in
// the more exact method, eccentricity, slenderness and edge stress of the
// wall at mid-height under it.
#include <algorithm>
#include <cmath>
#include <new>

#include "masonry/kernel/arb8_decode.h"
#include "masonry/kernel/arb8_writer.h"
#include "masonry/kernel/design.h"
#include "masonry/kernel/driver.h"
#include "masonry/kernel/wall_loads.h"

namespace vx::masonry {

// The permissible stress grows by a tenth of a1 / width and is capped at 1.5 times the base. The
// cap is reached at a1 = 5 * width, so the two branches meet without a jump. With base 1000, a1
// 0.5 and width 0.25 the factor is 1 + 0.1 * 2 = 1.2 and the result 1200. A negative a1 counts as
// 0 and leaves the base unchanged.
float partial_area_stress(float base, float a1, float width) {
  if (!(width > 0)) return base;  // no partial area to spread from
  if (a1 > 5 * width) return base * 1.5f;
  return base * std::min(1 + 0.1f * std::max(a1, 0.0f) / width, 1.5f);
}

namespace {

constexpr float kT = kPositionTolerance;
constexpr std::int16_t kNoSegment = 2000;
// Takes the place of kNoSegment once such a load has been checked, so that the calls for the
// wall's further segments pass it over.
constexpr std::int16_t kNoSegmentWorked = 1990;

// A check level of the wall as the result file holds it, the line loads of
// each interval in the internal order of the combinations.
struct Level {
  float depth = 0;
  std::vector<float> x;
  // Entry q belongs to the stretch from x[q] to x[q + 1]; combination g has its start value at 2g
  // and its end value at 2g + 1. The entry of the last point has no stretch of its own and is not
  // evaluated.
  std::vector<std::array<float, 12>> loads;  // per interval: (start, end) per combination
};

// Reads the check levels of the wall; false with the error record set. The
// entry table and the cut records are read whole, one read each, and
// decoded in memory.
bool read_levels(WallModel& model, ErrorRecord& error, Arb8File& f, int wall, std::vector<Level>& out) {
  // The system's error code is cut to 32767 because the error record holds 16-bit values.
  auto file_failed = [&] {
    error.set(kDriverCheck, static_cast<std::int16_t>(f.failure()),
              static_cast<std::int16_t>(std::min(f.system_error(), 32767)));
    return false;
  };
  auto bad_levels = [&] {
    error.set(kPointLoadCheck, kNoRoom);
    return false;
  };
  // With four combinations the file keeps them in another order than the kernel: position j of the
  // file goes to internal index kOrder4[j], so position 2 goes to 3 and position 4 to 2. With any
  // other number the order is the same.
  static constexpr std::array<int, 6> kOrder4 = {0, 1, 3, 4, 2, 5};
  const bool four = model.work[static_cast<std::size_t>(wall)].n_combinations == 4;
  Arb8File::Scope scope(f);
  arb8::BlockWriter block = arb8::BlockWriter::Open(f, wall);
  if (f.failed()) return file_failed();
  // With no cuts the table still has one entry, the region is empty and the wall simply gets no
  // levels.
  const int k = std::max(block.k(), 0);
  // Entries 0 .. k: the starts of the cuts and the end of the last one.
  const std::string table = f.read_bytes(block.entry_offset(0), static_cast<std::size_t>(4 * (k + 1)));
  if (f.failed()) return file_failed();
  std::vector<std::int32_t> entry(static_cast<std::size_t>(k + 1));
  for (int e = 0; e <= k; ++e) entry[static_cast<std::size_t>(e)] = DecodeI32(table.data() + 4 * e);
  // The largest size a cut may have bounds the whole region, so that an inconsistent entry table
  // is refused before its size is used for the read.
  constexpr std::int64_t kMaxCut = 8 + static_cast<std::int64_t>(arb8::kCutItemSize) * kMaxSectionPoints;
  const std::int64_t first = entry[0], size = static_cast<std::int64_t>(entry[static_cast<std::size_t>(k)]) - first;
  if (first < 0 || size < 0 || size > kMaxCut * k) return bad_levels();
  const std::string region = f.read_bytes(first, static_cast<std::size_t>(size));
  if (f.failed()) return file_failed();
  out.assign(static_cast<std::size_t>(k), Level{});
  for (int e = 0; e < k; ++e) {
    arb8::CutRecord cut;
    // The entries are positions in the file, while the region starts at the first cut; hence the
    // subtraction of first.
    if (!arb8::DecodeCut(region, entry[static_cast<std::size_t>(e)] - first, cut) ||
        cut.items.size() > static_cast<std::size_t>(kMaxSectionPoints))
      return bad_levels();
    Level& l = out[static_cast<std::size_t>(e)];
    l.depth = cut.depth;
    for (const arb8::CutItem& item : cut.items) {
      l.x.push_back(item.x);
      std::array<float, 12> internal{};
      for (int j = 0; j < 6; ++j) {
        const int g = four ? kOrder4[static_cast<std::size_t>(j)] : j;
        internal[static_cast<std::size_t>(2 * g)] = item.loads[static_cast<std::size_t>(2 * j)];
        internal[static_cast<std::size_t>(2 * g + 1)] = item.loads[static_cast<std::size_t>(2 * j + 1)];
      }
      l.loads.push_back(internal);
    }
  }
  return true;
}

// Line loads of the level at x per combination, at least 0; 0 outside the points.
Six line_loads_at(const Level& l, float x) {
  Six v{};
  for (std::size_t q = 0; q + 1 < l.x.size(); ++q) {
    const float xa = l.x[q], xb = l.x[q + 1];
    // Both ends are widened by the tolerance and the first match wins, so at a point shared by two
    // intervals the end value of the left one is taken.
    if (!(xa - kT < x && xb + kT > x)) continue;
    const float t = xb - xa > 0 ? std::clamp((x - xa) / (xb - xa), 0.0f, 1.0f) : 0.0f;
    for (std::size_t g = 0; g < 6; ++g) {
      const float s = l.loads[q][2 * g], e = l.loads[q][2 * g + 1];
      // Clipping comes after the interpolation: from -20 to 60 the value at t = 0.5 is 20, while
      // at t = 0.1 it is -12 and becomes 0.
      v[g] = std::max(s + (e - s) * t, 0.0f);
    }
    break;
  }
  return v;
}

// The first record of first..first+count-1 whose range holds x strictly; -1 for none.
int bearing_at(const std::vector<BeamRecord>& records, int first, int count, float x) {
  for (int k = first; k < first + count; ++k) {
    const BeamRecord& b = records[static_cast<std::size_t>(k)];
    // A result of -1 is no error: the caller then takes the node moments of that end of the wall
    // as zero.
    if (b.x < x && x < b.x + b.length) return k;
  }
  return -1;
}

// The position of the load among the loads of the result's point-load list:
// those whose segment is not skipped (earth-pressure mark 1).
int list_position(const WallWorkRecord& r, int load) {
  int n = 0;
  for (int j = 0; j < load; ++j) {
    const int s = r.point_loads[static_cast<std::size_t>(j)].segment;
    // A mark such as kNoSegment or kNoSegmentWorked lies outside the segment vector, so those
    // loads are counted, whether or not they have been checked yet.
    if (s >= 0 && s < static_cast<int>(r.segments.size()) && r.segments[static_cast<std::size_t>(s)].earth_pressure == 1)
      continue;
    ++n;
  }
  return n;
}

// The spread depths of the simplified method below the load.
void spread_depths(const std::vector<Level>& levels, const PointLoad& p, PointLoadDesign& pd, float d,
                   float permissible, int combinations) {
  const float centre = p.x + p.width / 2;
  for (int g = 0; g < combinations; ++g) {
    const float max = p.maxima[static_cast<std::size_t>(g)];
    // A load within its permissible partial-area stress needs no spreading, and its depth stays at
    // the 0 set by the caller.
    if (!(max > pd.permissible_area)) continue;
    float& depth = pd.spread_depth[static_cast<std::size_t>(g)];
    for (std::size_t e = 0; e < levels.size(); ++e) {
      const Level& l = levels[e];
      // Levels above the load or at its own depth say nothing about the spreading below it. The
      // levels must run from the head downwards, since each step interpolates from the one before,
      // and a lower level may overwrite the depth found higher up.
      if (!(l.depth > p.level + 0.001f)) continue;
      const float s = line_loads_at(l, centre)[static_cast<std::size_t>(g)] / d;
      // Directly below the load the interpolation starts from the largest stress under it, not
      // from a level. With max 1500, permissible 1000 and 500 at a level 0.5 m lower, the depth is
      // 500 / 1000 * 0.5 = 0.25 m.
      const bool first = e == 0 || std::fabs(levels[e - 1].depth - p.level) < 0.001f;
      const float zp = e == 0 ? p.level : levels[e - 1].depth;
      const float sp = e == 0 ? max : line_loads_at(levels[e - 1], centre)[static_cast<std::size_t>(g)] / d;
      if (first && s < permissible) {
        depth = max != s ? (max - permissible) / (max - s) * (l.depth - p.level) : 0.0f;
      } else if (s > permissible) {
        // The stress is still too high here, so the depth reaches at least this level; the next
        // level may extend it.
        depth = l.depth - p.level;
      } else if (s < permissible && sp > permissible) {
        // The stress falls below the permissible value between two levels. The crossing is
        // interpolated linearly and then measured from the load instead of from the wall head.
        depth = zp + (sp - permissible) / (sp - s) * (l.depth - zp) - p.level;
      }
    }
  }
}

}  // namespace

// The moment flag is taken for the head or the foot if the load lies within about 1 mm of it, else
// for mid-height. The eccentricity of combination g must already be in pd when the more exact
// method asks.
float point_load_partial_permissible(const WallWorkRecord& r, const PointLoad& p, const PointLoadDesign& pd,
                                     float hs, int g) {
  constexpr int kHead = 0, kFoot = 1, kMiddle = 2;
  const int place = std::fabs(p.level) < 0.000999f        ? kHead
                    : std::fabs(p.level - hs) < 0.000999f ? kFoot
                                                          : kMiddle;
  const auto G = static_cast<std::size_t>(g);
  return raised_permissible(pd.permissible_area, pd.eccentricity[G],
                            r.moment_flags[static_cast<std::size_t>(MomentFlag(place, combination_column(g)))]);
}

// Requires a load on a real segment, and mid_normal_force and mid_moment of combination g already
// stored in the load's design record, because the eccentricity is formed from them. Below a normal
// force of 0.001 it is taken as 0 to avoid the division. A strip without a beam record enters with
// stiffness 0.
std::int16_t point_load_buckling_factor(WallModel& model, ErrorRecord& error, DesignWork& design,
                                        WallLoadWork& work, int wall, int g, int strip, int load, float& beta) {
  const WallRecord& w = model.wall_at(wall);
  const WallWorkRecord& r = model.work[static_cast<std::size_t>(wall)];
  const PointLoad& p = r.point_loads[static_cast<std::size_t>(load)];
  const WallSegment& s = r.segments[static_cast<std::size_t>(p.segment)];
  const PointLoadDesign& pd = design.point_loads[static_cast<std::size_t>(load)];
  const auto& levels = s.strips[static_cast<std::size_t>(strip)].levels;
  const auto& index = design.segments[static_cast<std::size_t>(p.segment)].beam_index;
  const int beam = strip < static_cast<int>(index.size()) ? index[static_cast<std::size_t>(strip)] : -1;
  const float stiffness =
      beam >= 0 && beam < static_cast<int>(work.beam_records.size()) ? work.beam_records[beam].stiffness_term : 0.0f;
  const float n = pd.mid_normal_force[static_cast<std::size_t>(g)];
  const float e = n > 0.001f ? std::fabs(pd.mid_moment[static_cast<std::size_t>(g)] / n) : 0.0f;
  const BucklingInput in{s.support, w.height, s.clear_length, w.thickness,
                         levels[0][static_cast<std::size_t>(g)], levels[1][static_cast<std::size_t>(g)], e,
                         stiffness};
  return buckling_factor_exact(in, error, beta);
}

// Returns 0 when the checks hold or there is nothing to check, 1 when a stress check failed and -1
// when the run for this wall must stop. After a failed stress check the remaining loads are still
// worked, so their design values are filled and the error record shows the last failure.
// design.strips must hold the results of this very segment.
std::int16_t check_point_loads(WallModel& model, ErrorRecord& error, DesignWork& design, WallLoadWork& work,
                               Arb8File& arb8, int wall, int segment) {
  WallWorkRecord& r = model.work[static_cast<std::size_t>(wall)];
  const WallRecord& w = model.wall_at(wall);
  const WallSegment& s = r.segments[static_cast<std::size_t>(segment)];
  const SectionLoads& block = design.section_loads[static_cast<std::size_t>(segment)];
  const MaterialValues& mat = r.material;
  const float hs = w.height, d = w.thickness;
  const int combinations = std::clamp<int>(r.n_combinations_used, 0, 6);
  const int total = std::clamp<int>(work.beam_count, 0, static_cast<int>(work.beam_records.size()));
  const int own = std::clamp<int>(work.own_beam_count, 0, total);
  const bool earth = w.soil_weight != 0;
  const auto seg = static_cast<std::int16_t>(segment);
  // Only ever enlarged, so that the values stored by the calls for other segments are kept.
  if (design.point_loads.size() < r.point_loads.size()) design.point_loads.resize(r.point_loads.size());

  bool any = false;
  // Loads on no segment are taken along by the first segment that is checked. Without any load to
  // handle, the result file is not read at all.
  for (const PointLoad& p : r.point_loads) any = any || p.segment == segment || p.segment == kNoSegment;
  if (!any) return 0;
  std::vector<Level> levels;
  try {
    if (!read_levels(model, error, arb8, wall, levels)) return -1;
  } catch (const std::bad_alloc&) {
    error.set(kPointLoadCheck, kNoRoom);
    return -1;
  }
  // Thickness and height are divisors in everything that follows.
  if (!(d > 0) || !(hs > 0)) return 0;

  bool failed = false;
  // The stress under the load against its permissible partial-area stress.
  auto check_partial_area = [&](const PointLoad& p, const PointLoadDesign& pd) {
    for (int g = 0; g < combinations; ++g) {
      if (pd.edge_stress[static_cast<std::size_t>(g)] > point_load_partial_permissible(r, p, pd, hs, g)) {
        error.set(kDesignCheck, kPartialAreaExceeded, seg);
        failed = true;
        return;
      }
    }
  };
  for (int j = 0; j < static_cast<int>(r.point_loads.size()); ++j) {
    PointLoad& p = r.point_loads[static_cast<std::size_t>(j)];
    if (p.segment != segment && p.segment != kNoSegment) continue;
    PointLoadDesign& pd = design.point_loads[static_cast<std::size_t>(j)];
    const bool own_segment = p.segment == segment;
    const float centre = p.x + p.width / 2;
    int governing = -1;
    float strip_perm = 0;
    // No strip lies under such a load, so it gets a basic value of the material instead of a strip
    // result. governing stays -1, which later leaves out the buckling factor and the moments at
    // mid-height.
    if (!own_segment) {
      strip_perm = r.method == 0 ? mat.sigma0 : mat.beta_r / 2;
      const float k = r.method == 0 ? 1.0f : 0.0f;
      pd.k1 = pd.k2 = pd.k3 = k;
      p.segment = kNoSegmentWorked;
    } else {
      const int n = std::min<int>(std::max<int>(s.strip_count, 0), static_cast<int>(design.strips.size()));
      for (int i = 0; i < n; ++i) {
        float x0 = 0, x1 = 0;
        strip_range(s, i, x0, x1);
        const StripResult& res = design.strips[static_cast<std::size_t>(i)];
        // Of the strips that touch the load's centre, the one with the highest permissible stress
        // governs. On the border between strips of 800 and 950 this is the second, with its k
        // values and buckling factors.
        if (centre > x0 - kT && centre < x1 + kT && res.permissible > strip_perm) {
          strip_perm = res.permissible;
          pd.k1 = res.k1;
          pd.k2 = res.k2;
          pd.k3 = res.k3;
          std::copy(res.buckling.begin(), res.buckling.begin() + 4, pd.buckling.begin());
          governing = i;
        }
      }
    }
    pd.strip_permissible = strip_perm;
    const Level* middle = nullptr;
    for (const Level& l : levels) {
      // If no level lies within 1 mm of mid-height, middle stays null and the mid-height checks
      // are left out.
      if (std::fabs(l.depth - hs / 2) < 0.001f) middle = &l;
    }
    const bool upper = p.level < hs / 2 + kT;
    if (upper) pd.near_head = 1;

    if (r.method == 0) {
      // In the upper half of the wall the simplified method allows 1.3 times sigma0: 1200 becomes
      // 1560.
      pd.permissible_area = upper ? 1.3f * mat.sigma0 : mat.sigma0;
      // The stress under the load is the largest section value under it.
      for (int g = 0; g < combinations; ++g) pd.edge_stress[g] = p.maxima[g];
      check_partial_area(p, pd);
      if (upper && middle != nullptr) {
        const Six line = line_loads_at(*middle, centre);
        for (int g = 0; g < combinations; ++g) {
          pd.mid_normal_force[g] = line[g];
          pd.mid_stress[g] = line[g] / d;
          if (pd.mid_stress[g] > strip_perm) {
            error.set(kDesignCheck, 5, seg);
            failed = true;
          }
        }
      }
      pd.spread_depth.fill(0);
      spread_depths(levels, p, pd, d, strip_perm, combinations);
      continue;
    }

    // More exact method: the distance to the nearest opening edge beside the load.
    float right = w.length, left_end = 0;
    bool right_found = false;
    for (const Opening& o : w.openings) {
      // The first opening starting beyond the centre bounds the load on the right, and the last
      // one ending before it on the left. These are the nearest edges as long as the openings are
      // listed by ascending x. Without openings the wall's ends take their place.
      if (!right_found && o.x + kT > centre) {
        right = o.x;
        right_found = true;
      }
      if (o.x + o.width < centre + kT) left_end = o.x + o.width;
    }
    // The smaller clearance counts. For a wall of 4 m and a load from 1.0 to 1.25 these are 2.75
    // and 1.0, so a1 = 1.0 and the factor in partial_area_stress is 1.4.
    const float a1 = std::min(right - (p.x + p.width), p.x - left_end);
    const float base = !own_segment ? mat.beta_r / 2 : (s.safety_factor > 0 ? mat.beta_r / s.safety_factor : 0.0f);
    pd.permissible_area = partial_area_stress(base, a1, p.width);
    // The load's own line load, eccentricity and edge stress, for a load on a segment.
    const int above = bearing_at(work.beam_records, 0, own, centre);
    // The first own_beam_count records belong to the wall head and those after them to the foot,
    // so each search is confined to its own part.
    const int below = bearing_at(work.beam_records, own, total - own, centre);
    if (own_segment) {
      // The section moments are known at 21 depths, the ends of 20 equal intervals. The bounds are
      // shifted up by the tolerance so that a load on a division belongs to the interval starting
      // there. A load at the foot matches none and keeps 19, where tz becomes 1. With hs = 3.0 and
      // level 0.50 the interval is 3, from 0.45 to 0.60, and tz is 1/3.
      int interval = 19;
      for (int i = 0; i < 20; ++i) {
        const float lo = static_cast<float>(i) * hs / 20 - kT, hi = static_cast<float>(i + 1) * hs / 20 - kT;
        if (lo < p.level && p.level < hi) {
          interval = i;
          break;
        }
      }
      if (p.level <= -kT) interval = 0;
      const float z0 = static_cast<float>(interval) * hs / 20;
      const float tz = std::clamp((p.level - z0) / (hs / 20), 0.0f, 1.0f);
      const float th = std::clamp(p.level / hs, 0.0f, 1.0f);
      for (int g = 0; g < combinations; ++g) {
        const int col = combination_column(g), lc = node_load_case(g);
        const float n = p.width > 0 ? p.stress[g] / p.width : 0.0f;
        const float m0 = block[section_moment(interval, col)], m1 = block[section_moment(interval + 1, col)];
        const float up = above >= 0 ? work.beam_records[above].node_moment[lc] : 0.0f;
        const float low = below >= 0 ? work.beam_records[below].node_moment[lc] : 0.0f;
        // The node moments run linearly from head to foot and are added to the section moment at
        // the load's depth. With up = -4, low = 2 and th = 0.25 their part is -2.5.
        const float moment = m0 + (m1 - m0) * tz + up + (low - up) * th;
        const float e = n > 0 ? moment / n : 0.0f;
        pd.line_load[g] = n;
        pd.eccentricity[g] = e;
        pd.edge_stress[g] = cracked_section_stress(n, std::fabs(e), d, 1.0f).sigma;
      }
      // Must follow the loop, since the permissible stress depends on the eccentricities just
      // stored.
      check_partial_area(p, pd);
    }
    if (!upper || middle == nullptr) continue;

    const Six line = line_loads_at(*middle, centre);
    // The position counts only loads that appear in the result's list, so it can differ from j.
    const auto place = static_cast<std::int16_t>(list_position(r, j) + 3);
    auto fail = [&](int g, float value, float limit, std::int16_t sub) {
      const auto strip = static_cast<std::int16_t>(governing >= 0 ? governing : kNoSegment);
      // A stability failure is recorded in the wall's work record with its place, value and limit,
      // and ends the check at once, unlike an exceeded stress.
      r.failure_position = {seg, strip, report_combination(g, r.n_combinations), place};
      r.failure_values = {value, limit, 0.0f, 0.0f};
      error.set(kEccentricityCheck, sub);
      return static_cast<std::int16_t>(-1);
    };
    for (int g = 0; g < combinations; ++g) {
      const int col = combination_column(g), lc = node_load_case(g);
      const float nn = line[g];
      pd.mid_normal_force[g] = nn;
      float moment = 0, beta = 0;
      // Parts under an opening have support codes from 5 up; for them, moment and buckling factor
      // stay 0.
      if (governing >= 0 && s.support <= 3) {
        const float up = above >= 0 ? work.beam_records[above].used_moment[lc] : 0.0f;
        const float low = below >= 0 ? work.beam_records[below].used_moment[lc] : 0.0f;
        // At mid-height the node moments contribute the mean of head and foot, and index 10 is the
        // middle of the 20 intervals. The used moments are taken here, not the node moments that
        // served for the load's own depth.
        moment = (up + low) / 2 + block[section_moment(10, col)];
        pd.mid_moment[g] = moment;  // the buckling factor reads it
        if (point_load_buckling_factor(model, error, design, work, wall, g, governing, j, beta) < 0) return -1;
      }
      pd.mid_moment[g] = moment;
      pd.buckling[g] = beta;
      const float e = nn > 0.001f && moment != 0 ? -moment / nn : 0.0f;  // +0 when centric
      // The limit applies to the eccentricity before the additional part is added: 0.08 m for a
      // wall of 0.24 m.
      if (std::fabs(e) > d / 3 + kT) return fail(g, std::fabs(e), d / 3, 2);
      const float lambda = beta * hs / d;
      // The slenderness is refused from 25 on; the slightly lower bound absorbs rounding. With
      // beta 0.9, hs 2.75 and d 0.24 it is about 10.3.
      if (lambda > 24.999f) return fail(g, lambda, 25, 3);
      // The additional eccentricity takes the sign of e and so always acts unfavourably: -0.02 and
      // 0.01 give -0.03.
      const float total_e = e + std::copysign(additional_eccentricity(beta, hs, e, d), e);
      pd.mid_eccentricity[g] = total_e;
      // With earth pressure the third of the thickness also bounds the total eccentricity;
      // otherwise half the thickness does, beyond which the force would lie outside the section.
      if (earth && std::fabs(total_e) > d / 3 + kT) return fail(g, std::fabs(total_e), d / 3, 4);
      if (exceeds_half_thickness(total_e, d)) return fail(g, std::fabs(total_e), d / 2, 5);
      const float sigma = cracked_section_stress(nn, std::fabs(total_e), d, 1.0f).sigma;
      pd.mid_stress[g] = sigma;
      if (raised_permissible(strip_perm, total_e, r.moment_flags[MomentFlag(2, col)]) < sigma) {
        error.set(kDesignCheck, 5, seg);
        failed = true;
      }
    }
  }
  return failed ? 1 : 0;
}

}  // namespace vx::masonry
