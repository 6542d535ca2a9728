// The check sections of a wall: its check levels, the loads brought down to
// each of them, the cut records, the strip means at head, middle, foot and
// earth fill, the segment heads of the wall block and the x divisions.
#include <algorithm>
#include <cmath>
#include <new>

#include "masonry/kernel/arb8_writer.h"
#include "masonry/kernel/keyword_input.h"
#include "masonry/kernel/wall_loads.h"

namespace vx::masonry {
namespace {

// Brings the loads of one wall down through its check levels and stores the results both in the
// wall block of the file and in the segments' strips. Sections runs the steps: check_levels
// supplies the depths, and for each depth the loads are spread, build_section_points sets up the
// points, and the values go into a cut record and, at the strip levels, into the strip means.
// WallLoadWork carries the loads from one depth to the next, so the depths must be taken from the
// top down. build_x_divisions then reads the head and foot cuts back from the file, and so must
// follow their writing.
constexpr float kTol = kPositionTolerance;
constexpr float kLevelTol = kLevelTolerance;
// Marks a point load whose centre lies in no segment.
constexpr std::int16_t kNoSegment = 2000;

using Values = std::array<std::array<float, 2>, 6>;  // A1 A2 A3 B1 B2 B3, (start, end)

// The order of the six values in the file: with four combinations the
// internal combination 2 (A3) comes fifth.
constexpr std::array<int, 6> kFileOrder4 = {0, 1, 3, 4, 2, 5};
constexpr std::array<int, 6> kFileOrder = {0, 1, 2, 3, 4, 5};

bool Near(float a, float b, float tol) { return std::fabs(a - b) < tol; }

// Expects ascending values and removes the lower one of a close pair, so the last value always
// stays. With a tolerance of 0.1 the list 0, 0.05, 0.5 becomes 0.05, 0.5.
void DropClose(std::vector<float>& v, float tol) {
  for (std::size_t q = 0; q + 1 < v.size();) {
    if (v[q + 1] - v[q] < tol)
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(q));
    else
      ++q;
  }
}

// Only these walls get a level in the middle of the fill, which fills strip level 3.
bool EarthLevel(const WallRecord& w, std::int16_t method) { return method == 1 && w.basement_flag == 1; }

// The section values of the interval [xa, xb] starting at section point q.
Values SectionValues(const WallLoadWork& work, const SectionPoint& pt, float xa, float xb) {
  const StripLoad* pier = nullptr;
  for (const StripLoad& s : work.strip_loads) {
    // The tolerance is taken off both ends, so at the border between two strip loads the one that
    // begins there is used. Where no strip load covers xa, the added values stay zero.
    if (s.x - kTol <= xa && xa < s.x + s.length - kTol) {
      pier = &s;
      break;
    }
  }
  std::array<std::array<float, 2>, 4> sv{};
  if (pier != nullptr) {
    const float p0 = pier->x, p1 = pier->x + pier->length;
    for (std::size_t k = 0; k < 4; ++k) {
      sv[k][0] = interpolate_linear(p0, p1, pier->values[2 * k], pier->values[2 * k + 1], xa);
      sv[k][1] = interpolate_linear(p0, p1, pier->values[2 * k], pier->values[2 * k + 1], xb);
    }
  }
  Values v{};
  // The vertical component i and the pier case added to it.
  static constexpr int kComponent[6] = {0, 1, 2, 0, 1, 2};
  // Cases 0 and 2 go to the A values and cases 1 and 3 to the B values; A2 and A3 share case 2, B2
  // and B3 share case 3.
  static constexpr int kCase[6] = {0, 2, 2, 1, 3, 3};
  for (std::size_t j = 0; j < 6; ++j) {
    const std::size_t c = static_cast<std::size_t>(kComponent[j]), s = static_cast<std::size_t>(kCase[j]);
    v[j][0] = pt.values[2 * c] + sv[s][0];
    v[j][1] = pt.values[2 * c + 1] + sv[s][1];
  }
  return v;
}

// Step 8: the data of the neighbouring walls and the stiffnesses.
void NeighbourData(WallModel& m, int position) {
  WallRecord& w = m.wall_at(position);
  WallWorkRecord& r = m.work[static_cast<std::size_t>(position)];
  // Second moment of area per unit length: a thickness of 0.3 gives 0.027 / 12 = 0.00225.
  auto cube12 = [](float t) { return t * t * t / 12; };
  // Outside mode 1 the wall stands alone, and the data of its neighbours are those of its own
  // input record.
  if (m.mode != 1) {
    r.stone_index = w.stone_class;
    r.mortar_index = w.mortar_group;
    r.table_class = w.masonry_class;
    r.inertia_above = cube12(w.above_thickness);
    r.inertia_below = cube12(w.below_thickness);
    r.inertia = cube12(w.thickness);
    return;
  }
  const int n = m.positions();
  if (position > 0) {
    const WallRecord& a = m.wall_at(position - 1);
    const WallWorkRecord& ar = m.work[static_cast<std::size_t>(position) - 1];
    w.above_thickness = a.thickness;
    w.above_height = a.height;
    w.above_stone_class = ar.stone_index;
    w.above_mortar_group = ar.mortar_index;
    w.above_masonry_class = ar.table_class;
    r.inertia_above = cube12(a.thickness);
  } else {
    // The top wall has nothing above it; a zero thickness and inertia express this.
    w.above_thickness = 0;
    w.above_height = 0;
    r.inertia_above = 0;
  }
  // In any other design state the indices already in the work record are kept instead of being
  // reset to the input classes.
  if (r.design_state == 0) {
    r.stone_index = w.stone_class;
    r.mortar_index = w.mortar_group;
    r.table_class = w.masonry_class;
  }
  r.inertia = cube12(w.thickness);
  if (position + 1 < n) {
    const WallRecord& b = m.wall_at(position + 1);
    const WallWorkRecord& br = m.work[static_cast<std::size_t>(position) + 1];
    w.below_thickness = b.thickness;
    w.below_height = b.height;
    w.below_slab_grade = b.above_slab_grade;
    // In design state 0 the indices of the wall below are plain copies of its input classes, made
    // when that wall has its own turn. Reading the input here gives the same values without
    // waiting for it.
    const bool fixed = br.design_state == 0;
    w.below_stone_class = fixed ? b.stone_class : br.stone_index;
    w.below_mortar_group = fixed ? b.mortar_group : br.mortar_index;
    w.below_masonry_class = fixed ? b.masonry_class : br.table_class;
    r.inertia_below = cube12(b.thickness);
  } else {
    w.below_thickness = 0;
    w.below_height = 0;
    r.inertia_below = 0;
  }
}

arb8::SlabBearingRecord BearingRecord(const BeamRecord& b, const BeamEndValues& v) {
  arb8::SlabBearingRecord r;
  r.x = b.x;
  r.length = b.length;
  r.bearing_index = b.bearing_index;
  r.span = b.span;
  r.share = b.share;
  r.dead_load = b.dead_load;
  r.full_load = b.total_load;
  r.governing_load = b.governing_load;
  r.far_support = b.code;
  r.beam_end_values = v.values;
  return r;
}

// In mode 1 a load with code 4 on any wall above counts as well, not just one on this wall.
bool AddsCombinations(const WallModel& m, int position) {
  for (const WallLoad& a : m.wall_at(position).loads)
    if (a.kind == 2 && a.code == 3) return true;
  if (m.mode == 1)
    for (int q = 0; q <= position; ++q)
      for (const WallLoad& a : m.wall_at(q).loads)
        if (a.code == 4) return true;
  return false;
}

// Support codes from 4 on count as an opening; other segments do so when their midpoint lies
// strictly inside an opening's width.
int OpeningMark(const WallRecord& w, const WallSegment& s) {
  if (s.support >= 4) return 1;
  const float mid = s.x + s.length / 2;
  for (const Opening& o : w.openings)
    if (o.x < mid && mid < o.x + o.width) return 1;
  return 0;
}

// Returns 0 or -1, and the order of the steps is binding. The combination count must be final
// before the file order is chosen, and the number of levels must be known before the frame is
// started, because the entry table depends on it.
std::int16_t Sections(WallModel& m, ErrorRecord& error, WallLoadWork& work, int position, Arb8File& f) {
  WallRecord& w = m.wall_at(position);
  WallWorkRecord& r = m.work[static_cast<std::size_t>(position)];
  const bool system = m.mode == 1;
  const int n_positions = m.positions();
  const float l = w.length, h = w.height, d = w.thickness;

  // Steps 1 to 3.
  const std::vector<float> levels = check_levels(w, r.method);

  // Step 4: the part of the wall that stands on the wall below.
  work.support_from = 0;
  work.support_to = l;
  if (system && position + 1 < n_positions) {
    // The offset places this wall's start relative to the start of the wall below. With l = 5, an
    // offset of -1 and a lower wall of length 3, the supported part runs from 1 to 4.
    const float o = m.order[static_cast<std::size_t>(position) + 1].offset;
    const float lb = m.wall_at(position + 1).length;
    work.support_from = o >= -kTol ? 0 : -o;
    work.support_to = l - kTol <= lb - o ? l : lb - o;
  }

  // Steps 5 and 6.
  if (collect_top_loads(m, error, work, position) < 0) return -1;
  if (AddsCombinations(m, position)) {
    // Only counts of 2 and 3 are doubled, so a repeated run leaves 4 or 6 as they are.
    if (r.n_combinations == 2) r.n_combinations = 4;
    else if (r.n_combinations == 3) r.n_combinations = 6;
  }
  const std::array<int, 6>& order = r.n_combinations == 4 ? kFileOrder4 : kFileOrder;

  // Step 7: the head of the wall block with the slab bearings.
  const int n = r.n_segments;
  const int k = static_cast<int>(levels.size());
  Arb8File::Scope scope(f);
  arb8::BlockWriter block(f, arb8::ReadBlockOffset(f, position), n, k);
  {
    // The loop below indexes both vectors, so the count is held to the shorter one.
    const int mb = std::clamp<int>(work.beam_output_count, 0,
                                   static_cast<int>(std::min(work.beam_records.size(), work.beam_end_values.size())));
    std::vector<arb8::SlabBearingRecord> bearings;
    for (int b = 0; b < mb; ++b)
      bearings.push_back(BearingRecord(work.beam_records[static_cast<std::size_t>(b)],
                                       work.beam_end_values[static_cast<std::size_t>(b)]));
    // Nothing is written until the whole list is known to be finite.
    for (auto& b : bearings) {
      if (!arb8::AllFinite(b)) {
        error.set(kLevelsCheck, kNonFinite);
        return -1;
      }
    }
    block.write_frame_start(mb);
    block.write_bearings(bearings);
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<BeamEndValues>().swap(work.beam_end_values);
    // From here on the counter has a second use: it sums the points of the head and foot cuts.
    work.beam_output_count = 0;
  }
  if (f.failed()) return -1;

  // Step 8.
  NeighbourData(m, position);

  // Step 9: level by level from the top down.
  const bool earth = EarthLevel(w, r.method);
  for (int i = 0; i < k; ++i) {
    const float z = levels[static_cast<std::size_t>(i)];
    // The spread step receives the distance from the previous level, and the first level has none.
    const float dz = i == 0 ? 0.0f : z - levels[static_cast<std::size_t>(i) - 1];
    if (spread_loads_to_level(m, error, work, z, dz, position) != 0) return -1;
    if (build_section_points(m, error, work, position) < 0) return -1;
    if (in_plane_section_forces(m, error, work, position, z) < 0) return -1;

    const auto& pts = work.section_points;
    arb8::CutRecord cut;
    cut.depth = z;
    std::vector<int> strip_levels;
    // Strip levels in memory are 0 head, 1 foot, 2 middle and 3 middle of the fill. Level 3 is
    // tested separately because it can coincide with another: a fill as high as the wall has its
    // middle at h / 2.
    if (Near(z, 0, kLevelTol)) strip_levels.push_back(0);
    else if (Near(z, h / 2, kLevelTol)) strip_levels.push_back(2);
    else if (Near(z, h, kLevelTol)) strip_levels.push_back(1);
    if (earth && Near(z, h - w.fill_height / 2, kLevelTol)) strip_levels.push_back(3);
    for (std::size_t q = 0; q < pts.size(); ++q) {
      // The last point starts no interval. It still gets an item in the cut, with xb = xa, but
      // adds nothing to the strips or point loads.
      const float xa = pts[q].x, xb = q + 1 < pts.size() ? pts[q + 1].x : xa;
      const Values v = SectionValues(work, pts[q], xa, xb);
      arb8::CutItem item;
      item.x = xa;
      for (std::size_t j = 0; j < 6; ++j) {
        const std::size_t src = static_cast<std::size_t>(order[j]);
        // The file takes stress times thickness, while v stays a stress because the strips are
        // multiplied by d only in step 10.
        item.loads[2 * j] = v[src][0] * d;
        item.loads[2 * j + 1] = v[src][1] * d;
      }
      cut.items.push_back(item);
      if (q + 1 >= pts.size()) continue;
      for (int sl : strip_levels) add_interval_to_strips(m, position, xa, xb, v, sl);
      for (PointLoad& p : r.point_loads) {
        if (p.kind != 2 || !Near(p.level, z, kLevelTol)) continue;
        const float c = p.x + p.width / 2;
        // The centre must lie clearly inside the interval, so a load centred on a section point
        // takes values from neither side.
        if (!(c > xa + kTol && c < xb - kTol)) continue;
        for (std::size_t j = 0; j < 6; ++j) {
          p.maxima[j] = std::max({p.maxima[j], v[j][0], v[j][1]});
          // Adds the interval's total load: 0.5 m with stresses of 100 and 200 and d = 0.3 give
          // 0.5 * 150 * 0.3 = 22.5.
          p.stress[j] += (xb - xa) * (v[j][0] + v[j][1]) / 2 * d;
        }
      }
    }
    bool finite = std::isfinite(cut.depth);
    for (auto& item : cut.items) finite = arb8::AllFinite(item) && finite;
    if (!finite) {
      error.set(kLevelsCheck, kNonFinite);
      return -1;
    }
    block.write_cut(i, cut);
    if (f.failed()) return -1;
    if (Near(z, 0, kLevelTol) || Near(z, h, kLevelTol))
      work.beam_output_count = static_cast<std::int16_t>(work.beam_output_count + work.point_count);
    // The points and strip loads belong to one level only and are released before the next.
    std::vector<SectionPoint>().swap(work.section_points);
    std::vector<StripLoad>().swap(work.strip_loads);
    work.point_count = 0;
    work.strip_load_count = 0;
  }

  // Step 10: the strip tables of head, middle and foot, in file order.
  bool tension = false;
  // The file runs head, middle, foot, while the strips hold the foot at 1 and the middle at 2.
  static constexpr int kStripLevel[3] = {0, 2, 1};
  const float depth[3] = {0, h / 2, h};
  for (int L = 0; L < 3; ++L) {
    const std::size_t sl = static_cast<std::size_t>(kStripLevel[L]);
    arb8::LevelRecord rec;
    rec.depth = depth[L];
    for (WallSegment& s : r.segments) {
      const int c = std::max<int>(s.strip_count, 1);
      for (std::size_t t = 0; t < s.strips.size(); ++t) {
        SegmentStrip& strip = s.strips[t];
        arb8::LevelItem item;
        item.start = s.x + s.length * static_cast<float>(t) / static_cast<float>(c);
        item.width = s.length / static_cast<float>(c);
        // The strip means turn from stresses into loads in place, so this may happen only once per
        // level. Level 3 has no record of its own in the file and is therefore scaled together
        // with the middle.
        for (float& v : strip.levels[sl]) v *= d;
        if (sl == 2)
          for (float& v : strip.levels[3]) v *= d;
        for (std::size_t j = 0; j < 6; ++j) {
          const float v = strip.levels[sl][static_cast<std::size_t>(order[j])];
          item.loads[j] = v;
          // The small limit keeps rounding noise from counting as tension. Only the first tensile
          // value of the wall is reported.
          if (v < -0.00001f && !tension) {
            tension = true;
            error.error_class = 1001;
            error.check_number = kLevelsCheck;
            error.error_detail = 1;
            record_check_warning(f, error, position, 2, 0);
            // record_check_warning has just cleared the check number and detail, so they are set
            // again for the caller.
            error.set(kLevelsCheck, 1);
          }
        }
        rec.items.push_back(item);
      }
    }
    bool finite = true;
    for (auto& item : rec.items) finite = arb8::AllFinite(item) && finite;
    if (!finite) {
      error.set(kLevelsCheck, kNonFinite);
      return -1;
    }
    block.write_level(L, rec);
  }

  // Step 11: the segment heads and the start of the next wall's block.
  for (int t = 0; t < n; ++t) {
    const WallSegment& s = r.segments[static_cast<std::size_t>(t)];
    arb8::SegmentHead head;
    head.x = s.x;
    head.length = s.length;
    head.safety_factor = s.safety_factor;
    head.support_code = s.support;
    head.strip_count = s.strip_count;
    // A segment with a strip count of zero is treated as one strip, which avoids a division by
    // zero.
    head.strip_width = s.length / static_cast<float>(std::max<int>(s.strip_count, 1));
    head.earth_pressure_mark = s.earth_pressure;
    head.basement_strip = s.earth_pressure;
    head.clear_length = s.clear_length;
    head.opening_mark = head.opening_mark2 = static_cast<std::int16_t>(OpeningMark(w, s));
    block.write_segment_head(t, head);
  }
  // The block of the next wall starts where the last segment head ends, so this entry is valid
  // only after the loop above.
  if (position + 1 < n_positions && position + 1 < arb8::kMaxWalls)
    arb8::WriteBlockOffset(f, position + 1, block.entry(k + 3 + n));
  if (f.failed()) return -1;

  // Step 12.
  if (build_x_divisions(m, error, work, position, f) < 0) return -1;

  // Step 13: the point loads the design checks use, with their segments.
  auto& pl = r.point_loads;
  // Wide loads are dropped only now, after the level loop has used them. With d = 0.3 a width of
  // 0.6 stays and 0.7 goes.
  pl.erase(std::remove_if(pl.begin(), pl.end(),
                          [&](const PointLoad& p) { return p.width > 2 * d + 0.001f || p.kind == 3; }),
           pl.end());
  for (PointLoad& p : pl) {
    const float c = p.x + p.width / 2;
    p.segment = kNoSegment;
    for (std::size_t g = 0; g < r.segments.size(); ++g) {
      const WallSegment& s = r.segments[g];
      // Both comparisons are strict, so a centre exactly on a segment border keeps kNoSegment.
      if (s.x < c && c < s.x + s.length) {
        p.segment = static_cast<std::int16_t>(g);
        break;
      }
    }
  }
  r.n_point_loads = static_cast<std::int16_t>(pl.size());

  // Step 14: load segments over the same stretch become one.
  auto& ls = work.load_segments;
  for (int a = 0; a < work.load_segment_count; ++a) {
    for (int b = a + 1; b < work.load_segment_count;) {
      LoadSegment& sa = ls[static_cast<std::size_t>(a)];
      const LoadSegment& sb = ls[static_cast<std::size_t>(b)];
      if (std::fabs(sa.x - sb.x) <= kTol && std::fabs(sa.length - sb.length) <= kTol) {
        // Loads over the same stretch add up: components of 3 and 4 become 7. The index b stays
        // put after the removal, because the next segment has moved into its place.
        for (std::size_t c = 0; c < 3; ++c) sa.components[c] += sb.components[c];
        ls.erase(ls.begin() + b);
        // An empty entry at the end keeps the vector's size; only the count shrinks.
        ls.push_back(LoadSegment{});
        --work.load_segment_count;
      } else {
        ++b;
      }
    }
  }
  // Tension is a warning, so the step still returns 0 with the detail left in error.
  if (tension) error.set(kLevelsCheck, 1);
  return 0;
}

}  // namespace

std::vector<float> check_levels(const WallRecord& w, std::int16_t method) {
  const float h = w.height;
  const bool earth = EarthLevel(w, method);
  std::vector<float> z;
  // Adds up to ten levels at 0.1 m spacing below an edge and stops before the foot. From 2.2 in a
  // wall 2.45 high it adds 2.3 and 2.4.
  auto steps = [&](float from) {
    for (int k = 1; k <= 10; ++k) {
      const float v = from + 0.1f * static_cast<float>(k);
      if (!(v < h)) break;
      z.push_back(v);
    }
  };
  for (const Opening& o : w.openings) {
    z.push_back(o.top_depth);
    steps(o.top_depth);
    z.push_back(o.top_depth + o.height);
  }
  for (const WallLoad& a : w.loads) {
    if (a.code != 0) continue;
    z.push_back(a.level);
    steps(a.level);
  }
  z.push_back(h / 2);
  if (earth) z.push_back(h - w.fill_height / 2);
  z.push_back(0);
  z.push_back(h);
  sort_values(static_cast<int>(z.size()), z.data());
  DropClose(z, kTol);

  // These depths must survive the thinning below, because later steps look for them or a load or
  // opening begins or ends there.
  auto edge = [&](float v) {
    for (const Opening& o : w.openings)
      if (Near(v, o.top_depth, kTol) || Near(v, o.top_depth + o.height, kTol)) return true;
    for (const WallLoad& a : w.loads)
      if (a.code == 0 && Near(v, a.level, kTol)) return true;
    if (Near(v, h / 2, kTol) || Near(v, h, kTol)) return true;
    return earth && Near(v, h - w.fill_height / 2, kTol);
  };
  for (std::size_t q = 0; q + 2 < z.size();) {
    // Drops the middle one of three crowded levels: of 0.50, 0.55 and 0.60 the 0.55 goes, while
    // levels 0.1 apart span 0.2 and stay. The first and last are never candidates.
    if (z[q + 2] - z[q] < 0.11f && !edge(z[q + 1]))
      z.erase(z.begin() + static_cast<std::ptrdiff_t>(q) + 1);
    else
      ++q;
  }
  return z;
}

std::int16_t build_section_points(const WallModel& model, ErrorRecord& error, WallLoadWork& work,
                                  int position) {
  const WallRecord& w = model.wall_at(position);
  try {
    std::vector<float> xs;
    xs.reserve(2 * static_cast<std::size_t>(work.load_segment_count) + 2);
    for (int i = 0; i < work.load_segment_count; ++i) {
      const LoadSegment& s = work.load_segments[static_cast<std::size_t>(i)];
      xs.push_back(s.x);
      xs.push_back(s.x + s.length);
    }
    xs.push_back(0);
    xs.push_back(w.length);
    sort_values(static_cast<int>(xs.size()), xs.data());
    DropClose(xs, 0.001f);
    // The limit is tested after close points have been merged, so duplicates do not count towards
    // it.
    if (xs.size() > static_cast<std::size_t>(kMaxSectionPoints)) {
      error.set(kSectionPointsCheck, kNoRoom);
      return -1;
    }
    work.section_points.assign(xs.size(), SectionPoint{});
    for (std::size_t q = 0; q < xs.size(); ++q) work.section_points[q].x = xs[q];
  } catch (const std::bad_alloc&) {
    error.set(kSectionPointsCheck, kNoRoom);
    return -1;
  }
  work.point_count = static_cast<std::int16_t>(work.section_points.size());
  for (int i = 0; i < work.load_segment_count; ++i) {
    const LoadSegment& s = work.load_segments[static_cast<std::size_t>(i)];
    // A segment without length would cause a division by zero in the load per metre.
    if (!(s.length > 1e-6f)) continue;
    for (SectionPoint& p : work.section_points) {
      // The window is moved slightly to the left, so the point at the segment's start is included
      // and the one at its end is not. A load of 10 from 1 to 3 gives 5 to the points at 1 and 2,
      // but nothing at 3.
      if (!(s.x - 0.001999f < p.x && p.x < s.x + s.length - 0.001999f)) continue;
      for (std::size_t c = 0; c < 3; ++c) {
        const float q = s.components[c] / s.length;
        p.values[2 * c] += q;
        p.values[2 * c + 1] += q;
      }
    }
  }
  return 0;
}

// Adds the interval's part of the mean over each strip, so the intervals of a level must each be
// passed once. For a strip from 0 to 2, a constant 100 over 0 to 1 adds 50 and 200 over 1 to 2
// adds 100, a mean of 150.
void add_interval_to_strips(WallModel& model, int position, float xa, float xb, const Values& v,
                            int level) {
  WallWorkRecord& r = model.work[static_cast<std::size_t>(position)];
  if (level < 0 || level > 3 || !(xb > xa)) return;
  auto at = [&](std::size_t j, float x) { return interpolate_linear(xa, xb, v[j][0], v[j][1], x); };
  for (WallSegment& s : r.segments) {
    // Leaving the loop here relies on segments sorted by x.
    if (xb < s.x + kTol) break;
    if (xb <= s.x + kTol || s.x + s.length - kTol <= xa) continue;
    const int c = static_cast<int>(s.strips.size());
    for (int t = 0; t < c; ++t) {
      const float ts = s.x + s.length * static_cast<float>(t) / static_cast<float>(c);
      const float te = s.x + s.length * static_cast<float>(t + 1) / static_cast<float>(c);
      if (!(te - ts > 0)) continue;
      float a, b;
      std::array<float, 6> va{}, vb{};
      // The overlap starts at the strip's edge, with interpolated values, or at the interval's own
      // start.
      if (xa < ts && ts < xb - kTol) {
        a = ts;
        for (std::size_t j = 0; j < 6; ++j) va[j] = at(j, ts);
      } else if (ts - kTol < xa && xa < te - kTol) {
        a = xa;
        for (std::size_t j = 0; j < 6; ++j) va[j] = v[j][0];
      } else {
        continue;
      }
      // The end of the overlap is chosen the same way; an overlap no longer than the tolerance is
      // skipped.
      if (xa + kTol < te && te < xb) {
        b = te;
        for (std::size_t j = 0; j < 6; ++j) vb[j] = at(j, te);
      } else if (ts + kTol < xb && xb < te + kTol) {
        b = xb;
        for (std::size_t j = 0; j < 6; ++j) vb[j] = v[j][1];
      } else {
        continue;
      }
      auto& dst = s.strips[static_cast<std::size_t>(t)].levels[static_cast<std::size_t>(level)];
      for (std::size_t j = 0; j < 6; ++j) dst[j] += (b - a) * (va[j] + vb[j]) / 2 / (te - ts);
    }
  }
}

std::int16_t build_x_divisions(const WallModel& model, ErrorRecord& error, WallLoadWork& work,
                               int position, Arb8File& f) {
  const WallRecord& w = model.wall_at(position);
  const WallWorkRecord& r = model.work[static_cast<std::size_t>(position)];
  std::vector<float> xs;
  try {
    const int nb = std::clamp<int>(work.beam_count, 0, static_cast<int>(work.beam_records.size()));
    for (int b = 0; b < nb; ++b) {
      const BeamRecord& br = work.beam_records[static_cast<std::size_t>(b)];
      xs.push_back(br.x);
      xs.push_back(br.x + br.length);
    }
    for (const WallSegment& s : r.segments) {
      xs.push_back(s.x);
      xs.push_back(s.x + s.length);
    }
    Arb8File::Scope scope(f);
    arb8::BlockWriter block = arb8::BlockWriter::Open(f, position);
    for (int e = 0; e < block.k(); ++e) {
      // A cut starts with its depth, has its item count at byte 4 and its items from byte 8, each
      // beginning with x.
      const std::int32_t at = block.entry(e);
      const float z = f.read_f32(at);
      const int c = f.read_i16(at + 4);
      // Tested for every cut, even those skipped below, before the count is used to compute read
      // positions.
      if (c < 0 || c > kMaxSectionPoints) {
        error.set(kSectionPointsCheck, kNoRoom);
        return -1;
      }
      if (!Near(z, 0, kLevelTol) && !Near(z, w.height, kLevelTol)) continue;
      // The last point is left out because the wall's length is added after the loop.
      for (int q = 0; q + 1 < c; ++q) xs.push_back(f.read_f32(at + 8 + arb8::kCutItemSize * q));
    }
    if (f.failed()) return -1;
    xs.push_back(0);
    xs.push_back(w.length);
    sort_values(static_cast<int>(xs.size()), xs.data());
    DropClose(xs, 0.001f);
    work.x_divisions = std::move(xs);
  } catch (const std::bad_alloc&) {
    error.set(kInPlaneCheck, kNoRoom);
    return -1;
  }
  // point_count now counts the x divisions and no longer the section points of a level.
  work.point_count = static_cast<std::int16_t>(work.x_divisions.size());
  return 0;
}

// Turns a failed allocation into an error code, and frees the points and strip loads of an
// unfinished level when a step returns -1.
std::int16_t build_check_sections(WallModel& model, ErrorRecord& error, WallLoadWork& work,
                                  int position, Arb8File& arb8) {
  try {
    const std::int16_t r = Sections(model, error, work, position, arb8);
    if (r < 0) {
      std::vector<SectionPoint>().swap(work.section_points);
      std::vector<StripLoad>().swap(work.strip_loads);
    }
    return r;
  } catch (const std::bad_alloc&) {
    error.set(kLevelsCheck, kNoRoom);
    return -1;
  }
}

}  // namespace vx::masonry
