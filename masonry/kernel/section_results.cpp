// The section results of a designed wall in "arb8": the SegmentRecords with
// their governing strips, the GoverningSegments and the lists of bed-joint
// tension, point loads, piers, intervals and plate loads.
#include "masonry/kernel/section_results.h"

#include <algorithm>
#include <cmath>

#include "masonry/kernel/arb8_writer.h"
#include "masonry/kernel/driver.h"

namespace vx::masonry {

namespace {

// These index the place arrays of the strip results and the places of the moment flags. The shear
// arrays hold head and foot alone, so kMiddle must not index them.
constexpr int kHead = 0, kFoot = 1, kMiddle = 2;
// StripTable groups: edge stress (head, foot, middle), shear (head, foot),
// the same of the horizontal force case.
constexpr int kGroups = 10;
// The horizontal force edge stresses start at group 5, which Words writes as a plain number.
// Moving a group therefore means changing Words and SegmentGroup together with this constant.
constexpr int kHcaseShearGroup = 8;
// The GoverningSegments group of a StripTable group.
constexpr int SegmentGroup(int group) { return group < 3 ? 0 : group < 5 ? 1 : group < 8 ? 2 : 3; }

using std::size_t;

bool FileFailed(ErrorRecord& error, const Arb8File& f) {
  if (!f.failed()) return false;
  // The record holds 16-bit values, so the system error is capped before the cast: 40000 is stored
  // as 32767 instead of wrapping to a negative number.
  error.set(kDriverCheck, static_cast<std::int16_t>(f.failure()),
            static_cast<std::int16_t>(std::min(f.system_error(), 32767)));
  return true;
}

// Returns a borrowed pointer into v, or null for an index outside it. Callers use the null as "no
// such entry", and the pointer lasts only as long as v is not resized.
template <class T>
const T* At(const std::vector<T>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? &v[static_cast<size_t>(i)] : nullptr;
}

// The segment's horizontal force case of strip b.
const HorizontalForceCase* CaseOf(const WallSegment& s, const DesignWork& design, int b) {
  // Only segments with support code 1 and a clear length below 2.0 have a case for each strip:
  // strip 3 then reads entry 3. With a clear length of 2.5 every strip shares entry 0.
  const bool per_strip = s.support == 1 && s.clear_length < 2.0f;
  return At(design.horizontal, per_strip ? b : 0);
}

// Serves two uses: complete is true for the segment whose results are being written, and false for
// the later segments that get only a head when the wall is closed.
arb8::SegmentHead Head(const WallRecord& w, const WallSegment& s, bool complete) {
  arb8::SegmentHead h;
  h.x = s.x;
  h.length = s.length;
  h.safety_factor = s.safety_factor;
  h.support_code = s.support;
  h.strip_count = s.strip_count;
  // The lower bound of 1 avoids a division by zero for a segment without strips; a length of 6.0
  // with 4 strips gives 1.5.
  h.strip_width = s.length / static_cast<float>(std::max<int>(s.strip_count, 1));
  h.earth_pressure_mark = complete && s.earth_pressure == 2 ? 0 : s.earth_pressure;
  // In a bare head this place carries the earth pressure code. In a complete one it starts at 0,
  // and write_section_results then puts the strip with the smallest normal force margin there.
  h.basement_strip = complete ? 0 : s.earth_pressure;
  h.clear_length = s.clear_length;
  h.opening_mark = h.opening_mark2 = segment_opening_mark(w, s);
  return h;
}

// The words of one strip and internal combination g; ratios receives the
// strip's ratio per StripTable group (-1 where none is formed).
arb8::CombinationRecord Words(const WallModel& model, const WallWorkRecord& r, const WallSegment& s,
                              const SegmentDesign& sd, const StripResult* res, const HorizontalForceCase* hc,
                              int b, int g, std::array<float, kGroups>& ratios) {
  arb8::CombinationRecord c;
  // The -1 must be set before the early return below, because replaces_held refuses negative
  // ratios and a strip without results then cannot govern.
  ratios.fill(-1);
  const auto& levels = s.strips[static_cast<size_t>(b)].levels;
  const auto G = static_cast<size_t>(g);
  for (int p = 0; p < 3; ++p) c.normal_force[static_cast<size_t>(p)] = levels[static_cast<size_t>(p)][G];
  // Word 8 is the normal force that write_section_results measures against the bounds in words 9
  // and 10. Method 1 takes it from the fourth level, other methods from the head level.
  if (s.earth_pressure == 1 || s.earth_pressure == 3) {
    c.basement[0] = levels[0][G];
    c.basement[1] = levels[1][G];
    c.basement[2] = levels[2][G];
    c.basement[8] = r.method == 1 ? levels[3][G] : levels[0][G];
    c.basement[9] = sd.min_normal_force;
    c.basement[10] = sd.max_normal_force;
  }
  // The normal forces and basement words filled above are still returned in this case; the
  // remaining words keep their defaults.
  if (res == nullptr) return c;  // a segment the checks skipped

  const int col = combination_column(g);
  auto flag = [&](int place) { return r.moment_flags[static_cast<size_t>(MomentFlag(place, col))]; };
  c.moment = {res->head_moment[G], res->foot_moment[G], res->mid_moment[G]};
  c.shear_force = {res->shear_force[kHead][G], res->shear_force[kFoot][G]};
  c.eccentricity = {res->head_eccentricity[G], res->foot_eccentricity[G], res->mid_eccentricity[G]};
  c.d3_mark = {res->head_limited[G], res->foot_limited[G]};
  for (int p = 0; p < 3; ++p) c.edge_stress[static_cast<size_t>(p)] = res->edge_stress[static_cast<size_t>(p)][G];
  // The permissible stress is raised separately at head, foot and middle, since both the
  // eccentricity and the moment flag differ by place. The ratios below use these values whatever
  // the method writes to the record.
  std::array<float, 3> permissible{};
  for (int p = 0; p < 3; ++p)
    permissible[static_cast<size_t>(p)] =
        raised_permissible(res->permissible, c.eccentricity[static_cast<size_t>(p)], flag(p));
  const bool hcase_active = hc != nullptr && hc->active != 0;
  std::array<float, 3> hcase_permissible{};
  if (hcase_active) {
    const float e[3] = {hc->head_eccentricity[G], hc->foot_eccentricity[G], hc->mid_eccentricity[G]};
    for (int p = 0; p < 3; ++p)
      hcase_permissible[static_cast<size_t>(p)] = raised_permissible(hc->permissible, e[p], flag(p));
  }
  // The five permissible words change meaning with the method. Method 1 stores the raised values
  // of the three places, then foot and middle of the per-strip horizontal force case; that case's
  // head value has its own field further down.
  if (r.method == 1) {
    c.permissible = {permissible[0], permissible[1], permissible[2], 0, 0};
    if (hcase_active && s.support == 1 && s.clear_length < 2.0f) {
      c.permissible[3] = hcase_permissible[kFoot];
      c.permissible[4] = hcase_permissible[kMiddle];
    }
  } else {
    // Other methods store the unraised value and its factors, ending with the combined one: k1 =
    // 1.0, k2 = 0.9 and k3 = 0.8 give 1.0 * 0.8 = 0.8.
    c.permissible = {res->permissible, res->k1, res->k2, res->k3, res->k1 * std::min(res->k2, res->k3)};
  }
  c.buckling_factor = res->buckling[G];
  for (int p = 0; p < 2; ++p) {
    auto& set = p == kHead ? c.head_shear : c.foot_shear;
    const auto P = static_cast<size_t>(p);
    // The order matters to the ratio loops: slot 1 is the shear stress, and slots 2 to 4 are the
    // limits it is divided by.
    set = {res->mean_stress[P][G], res->shear_stress[P][G], res->shear_limits[P][G][0],
           res->shear_limits[P][G][1], res->shear_limits[P][G][2]};
  }
  for (int p = 0; p < 3; ++p) ratios[static_cast<size_t>(p)] = governing_ratio(c.edge_stress[static_cast<size_t>(p)], permissible[static_cast<size_t>(p)]);
  for (int p = 0; p < 2; ++p) {
    const auto& set = p == kHead ? c.head_shear : c.foot_shear;
    // Taking the largest ratio lets the smallest usable limit govern. A limit not above the floor
    // yields -1 and so drops out.
    for (int l = 2; l < 5; ++l)
      ratios[static_cast<size_t>(3 + p)] =
          std::max(ratios[static_cast<size_t>(3 + p)], governing_ratio(set[1], set[static_cast<size_t>(l)]));
  }

  // An inactive case still has its values written, together with its flag; only the ratios further
  // down depend on the case being active.
  if (hc != nullptr) {
    c.hcase_flag = {hc->active, hc->active};
    c.hcase_moment = {hc->head_moment[G], hc->foot_moment[G], hc->mid_moment[G]};
    c.hcase_eccentricity = {hc->head_eccentricity[G], hc->foot_eccentricity[G], hc->mid_eccentricity[G]};
    c.hcase_d3_mark = {hc->head_limited[G], hc->foot_limited[G]};
    for (int p = 0; p < 3; ++p)
      c.hcase_edge_stress[static_cast<size_t>(p)] = hc->edge_stress[static_cast<size_t>(p)][G];
    c.hcase_permissible_head = raised_permissible(hc->permissible, hc->head_eccentricity[G], flag(kHead));
    c.hcase_buckling_factor = hc->buckling[G];
    for (int p = 0; p < 2; ++p) {
      auto& set = p == kHead ? c.hcase_head_shear : c.hcase_foot_shear;
      const auto P = static_cast<size_t>(p);
      set = {hc->mean_stress[P][G], hc->shear_stress[P][G], hc->shear_limits[P][G][0],
             hc->shear_limits[P][G][1], hc->shear_limits[P][G][2]};
    }
    // Without an active case groups 5 to 9 stay at -1, so its written stresses cannot name a
    // governing strip.
    if (hcase_active) {
      for (int p = 0; p < 3; ++p)
        ratios[static_cast<size_t>(5 + p)] =
            governing_ratio(c.hcase_edge_stress[static_cast<size_t>(p)], hcase_permissible[static_cast<size_t>(p)]);
      for (int p = 0; p < 2; ++p) {
        const auto& set = p == kHead ? c.hcase_head_shear : c.hcase_foot_shear;
        // For a stress of 0.05 and limits 0.10, 0.08 and 0, the ratios are 0.5, 0.625 and -1, and
        // 0.625 is kept. The explicit floor of 0.0001 shuts out limits that are practically zero.
        for (int l = 2; l < 5; ++l)
          ratios[static_cast<size_t>(kHcaseShearGroup + p)] =
              std::max(ratios[static_cast<size_t>(kHcaseShearGroup + p)],
                       governing_ratio(set[1], set[static_cast<size_t>(l)], 0.0001f));
      }
    }
  }
  (void)model;
  return c;
}

// Whether the segment index names a segment the checks skipped.
bool SkippedSegment(const WallWorkRecord& r, int segment) {
  const WallSegment* s = At(r.segments, segment);
  // An index that names no segment counts as not skipped, so a point load or pier with such an
  // index is still listed.
  return s != nullptr && s->earth_pressure == 1;
}

// The strip of segment s that holds x (the last strip when none does).
int StripAt(const WallSegment& s, float x) {
  const int n = std::max<int>(s.strip_count, 1);
  for (int t = 0; t < n; ++t) {
    float x0 = 0, x1 = 0;
    strip_range(s, t, x0, x1);
    // Strips are tried from the left against their right end only. An x before the first strip
    // therefore gives strip 0, and an x on a shared edge goes to the left strip.
    if (x < x1 + kPositionTolerance) return t;
  }
  return n - 1;
}

// The node moment of load case lc of the beam records first..first+count-1
// whose stretch holds x.
float NodeMomentAt(const WallLoadWork& work, int first, int count, float x, int lc) {
  float m = 0;
  for (int k = first; k < first + count; ++k) {
    const BeamRecord* b = At(work.beam_records, k);
    // Overlapping records add up. Both ends are exclusive, so an x exactly on a record's edge gets
    // nothing from it; Lists passes interval midpoints.
    if (b != nullptr && b->x < x && x < b->x + b->length) m += b->node_moment[static_cast<size_t>(lc)];
  }
  return m;
}

// Builds the lists that belong to the whole wall. Except for the plate loads, each listed item
// gets c_count consecutive records, and reported translates the output place into the internal
// combination index used in the result arrays.
arb8::WallLists Lists(const WallModel& model, const DesignWork& design, const WallLoadWork& work, int wall,
                      const std::array<int, 6>& reported, int c_count) {
  const WallRecord& w = model.wall_at(wall);
  const WallWorkRecord& r = model.work[static_cast<size_t>(wall)];
  arb8::WallLists lists;
  lists.combinations = c_count;
  const float hs = w.height;

  // Bed-joint tension of the four-sided segments of a wall system.
  for (int t = 0; t < static_cast<int>(r.segments.size()); ++t) {
    const WallSegment& s = r.segments[static_cast<size_t>(t)];
    const SegmentDesign* sd = At(design.segments, t);
    // The integer division admits min_strip values from 1000 to 1999: 1004 gives 1 and passes,
    // while 2004 gives 2 and is left out. The record later receives the undivided value.
    if (sd == nullptr || model.mode != 1 || s.support != 3 || s.earth_pressure == 1 || sd->min_strip / 1000 != 1)
      continue;
    for (int j = 0; j < c_count; ++j) {
      const auto G = static_cast<size_t>(reported[static_cast<size_t>(j)]);
      arb8::BedJointRecord b;
      b.segment = static_cast<std::int16_t>(t);
      b.strip_mark = sd->min_strip;
      b.mean_stress = sd->min_stress[G];
      b.moment = sd->plate_moment[G];
      b.tensile_stress = sd->bending_tension[G];
      b.limit1 = sd->tension_limits[G][0];
      b.limit2 = sd->tension_limits[G][1];
      lists.bed_joints.push_back(b);
    }
  }

  // Point loads, in the order of the failure records' place codes.
  for (int j = 0; j < static_cast<int>(r.point_loads.size()); ++j) {
    const PointLoad& p = r.point_loads[static_cast<size_t>(j)];
    if (SkippedSegment(r, p.segment)) continue;
    // A point load without a design entry is written with default design values instead of being
    // dropped, so its c_count records stay in place.
    static const PointLoadDesign kNone{};
    const PointLoadDesign* found = At(design.point_loads, j);
    const PointLoadDesign& pd = found != nullptr ? *found : kNone;
    const WallSegment* s = At(r.segments, p.segment);
    for (int q = 0; q < c_count; ++q) {
      const int g = reported[static_cast<size_t>(q)];
      const auto G = static_cast<size_t>(g);
      const int col = combination_column(g);
      arb8::PointLoadRecord rec;
      rec.segment = p.segment;
      rec.near_head = pd.near_head;
      rec.x = p.x;
      rec.width = p.width;
      rec.depth = p.level;
      rec.load = p.stress[G];
      rec.spread_depth = pd.spread_depth[G];
      rec.edge_stress = pd.edge_stress[G];
      rec.permissible_partial = point_load_partial_permissible(r, p, pd, hs, g);
      rec.normal_force = pd.mid_normal_force[G];
      rec.moment = pd.mid_moment[G];
      rec.total_eccentricity = pd.mid_eccentricity[G];
      rec.buckling_length_factor = pd.buckling[G];
      rec.stress = pd.mid_stress[G];
      // The permissible stress rises by a fifth only if the load is noticeably eccentric at
      // mid-height and the middle moment flag is 1 for this combination, for example from 1.0 to
      // 1.2.
      rec.permissible = std::fabs(pd.mid_eccentricity[G]) > 0.0001f &&
                                r.moment_flags[static_cast<size_t>(MomentFlag(kMiddle, col))] == 1
                            ? pd.strip_permissible * 1.2f
                            : pd.strip_permissible;
      rec.safety_factor = s != nullptr ? s->safety_factor : 2.0f;
      rec.k1 = pd.k1;
      rec.k2 = pd.k2;
      rec.k3 = pd.k3;
      rec.k = pd.k1 * std::min(pd.k2, pd.k3);
      lists.point_loads.push_back(rec);
    }
  }

  // Piers of the in-plane shear.
  for (int k = 0; k < static_cast<int>(r.shear_panels.size()); ++k) {
    const PierShear& pier = r.shear_panels[static_cast<size_t>(k)];
    if (SkippedSegment(r, pier.segment)) continue;
    static const PierDesign kNone{};
    const PierDesign* found = At(design.piers, k);
    const PierDesign& pd = found != nullptr ? *found : kNone;
    // Forces, moments and shear stresses come from the wall's pier, while the strip, minimum
    // stress and limits come from its design entry, or from defaults if there is none.
    for (int q = 0; q < c_count; ++q) {
      const auto G = static_cast<size_t>(reported[static_cast<size_t>(q)]);
      arb8::ShearPanelRecord rec;
      rec.segment = pier.segment;
      rec.strip = pd.strip;
      rec.x = pier.x;
      rec.length = pier.length;
      rec.shear_force = pier.shear_force[G];
      rec.min_stress = pd.min_stress[G];
      rec.shear_stress = pier.shear_stress[G];
      rec.limit = pd.limits[G];
      rec.moment = pier.moment[G];
      lists.shear_panels.push_back(rec);
    }
  }

  // Moments and shears of the intervals between the x divisions.
  const int own = std::clamp<int>(work.own_beam_count, 0, static_cast<int>(work.beam_records.size()));
  // own is clamped first because it is the lower bound here. This keeps both record ranges, 0 to
  // own and own to total, inside the vector with no negative count: own 3 and beam_count 2 give
  // total 3 and an empty second range.
  const int total = std::clamp<int>(work.beam_count, own, static_cast<int>(work.beam_records.size()));
  // Adding 1 to q, rather than subtracting 1 from the unsigned size, keeps an empty list from
  // wrapping round. Four divisions give three intervals.
  for (size_t q = 0; q + 1 < work.x_divisions.size(); ++q) {
    const float x = work.x_divisions[q], length = work.x_divisions[q + 1] - x, mid = x + length / 2;
    int seg = -1;
    for (int t = 0; t < static_cast<int>(r.segments.size()) && seg < 0; ++t) {
      const WallSegment& s = r.segments[static_cast<size_t>(t)];
      // The midpoint decides, and the first matching segment wins. An interval outside all
      // segments keeps -1, so its section loads read as 0 and only the node moments and the top
      // load term remain.
      if (s.x - kPositionTolerance < mid && mid < s.x + s.length + kPositionTolerance) seg = t;
    }
    const WallSegment* s = At(r.segments, seg);
    const SectionLoads* block = At(design.section_loads, seg);
    for (int c = 0; c < c_count; ++c) {
      const int g = reported[static_cast<size_t>(c)];
      const int col = combination_column(g), lc = node_load_case(g);
      auto array = [&](int index) { return block != nullptr ? (*block)[static_cast<size_t>(index)] : 0.0f; };
      float mh = array(section_moment(0, col)) + NodeMomentAt(work, 0, own, mid, lc);
      if (model.mode == 1) {
        // The head load acts with the storey's eccentricity against the wall above.
        const float ecc = model.order[static_cast<size_t>(wall)].eccentricity;
        if (s != nullptr && !s->strips.empty() && std::fabs(ecc) > kPositionTolerance) {
          // StripAt counts by strip_count, which may differ from the number of stored strips, so
          // the index is limited to the stored ones; the emptiness test above keeps it from
          // becoming -1.
          const int t = std::min<int>(StripAt(*s, x), static_cast<int>(s->strips.size()) - 1);
          mh -= s->strips[static_cast<size_t>(t)].levels[0][static_cast<size_t>(g)] * ecc;
        }
      } else if (std::fabs(w.top_value3) > kPositionTolerance) {
        // Outside mode 1 the wall's own top load supplies the moment: load case 0 uses the dead
        // load, other cases the total load. An offset of 0.02 with a load of 50 takes off 1.0.
        mh -= w.top_value3 * (lc == 0 ? w.top_dead_load : w.top_total_load);
      }
      const float mf = array(section_moment(20, col)) + NodeMomentAt(work, own, total - own, mid, lc);
      // The end moments alone cause a constant shear over the height: 6 at the head and -3 at the
      // foot over 3.0 give 3. The section's own head and foot shears are added below.
      const float v = hs > 0 ? (mh - mf) / hs : 0.0f;
      arb8::IntervalRecord rec;
      rec.x = x;
      rec.length = length;
      rec.head_moment = mh;
      rec.foot_moment = mf;
      // The straight line between the end moments is halved at mid-height, so 6 and -3 give 1.5,
      // and the span moment is added. Support codes from 4 upwards report no mid moment.
      rec.mid_moment = s != nullptr && s->support >= 4 ? 0.0f : (mh + mf) / 2 + array(section_mid_span(col));
      rec.head_shear = v + array(section_head_shear(col));
      rec.foot_shear = v + array(section_foot_shear(col));
      lists.intervals.push_back(rec);
    }
  }

  // The loads on the faces of four-sided segments, one group per segment.
  for (const WallSegment& s : r.segments) {
    arb8::PlateLoadGroup group;
    for (const SegmentPlateLoad& p : s.plate_loads)
      group.push_back({p.segment, p.kind, p.start_depth, p.length, p.ordinate, p.reduced, p.horizontal_share});
    // A segment without plate loads still adds an empty group, which keeps the group index equal
    // to the segment index.
    lists.plate_loads.push_back(std::move(group));
  }
  return lists;
}

}  // namespace

// The -1 means that no ratio is formed. A limit that is not a number also ends here, because its
// comparison is false.
float governing_ratio(float value, float limit, float floor) { return limit > floor ? value / limit : -1.0f; }

// The margin leaves near ties with the earlier strip or segment, so tiny numerical differences do
// not move the governing place. A ratio that is not a number fails the comparison and replaces
// nothing.
bool replaces_held(float ratio, float held) { return ratio >= 0 && ratio > held + kGoverningMargin; }

int reported_combinations(int n_combinations, std::array<int, 6>& out) {
  out = {0, 1, 2, 3, 4, 5};
  if (n_combinations == 4) {
    // With four combinations the internal places 2 and 5 are not reported; the two trailing zeros
    // are padding beyond the returned count.
    out = {0, 1, 3, 4, 0, 0};
    return 4;
  }
  return std::clamp(n_combinations, 0, 6);
}

std::int16_t segment_opening_mark(const WallRecord& wall, const WallSegment& s) {
  if (s.support >= 4) return 1;
  const float mid = s.x + s.length / 2;
  const float end = s.x + s.length;
  for (const Opening& o : wall.openings) {
    // Stopping here relies on the openings being sorted by rising x. An opening counts only if it
    // strictly contains the segment's midpoint: for a segment from 2 to 4, one from 2.5 to 3.5
    // does.
    if (o.x > end + 0.000999f) break;
    if (o.x < mid && mid < o.x + o.width) return 1;
  }
  return 0;
}

// Meant to be called for a wall's segments in rising order: governing and the wall's result
// indices carry the maximum forward, and the last segment closes the wall. A negative code closes
// it early. Returns 0, or -1 with error set.
std::int16_t write_section_results(WallModel& model, ErrorRecord& error, const DesignWork& design,
                                   const WallLoadWork& work, Arb8File& f, int wall, int segment,
                                   std::int16_t code, GoverningRatios& governing) {
  WallWorkRecord& r = model.work[static_cast<size_t>(wall)];
  const WallRecord& w = model.wall_at(wall);
  const WallSegment& s = r.segments[static_cast<size_t>(segment)];
  const bool skipped = s.earth_pressure == 1;
  static const SegmentDesign kNoDesign{};
  const SegmentDesign* sd_found = At(design.segments, segment);
  const SegmentDesign& sd = sd_found != nullptr ? *sd_found : kNoDesign;
  std::array<int, 6> reported{};
  const int c_count = reported_combinations(r.n_combinations, reported);
  // All combinations in use are evaluated, even those not reported, so an unreported one can still
  // decide the governing strips and segments.
  const int used = std::clamp<int>(r.n_combinations_used, 0, 6);
  // Both the stated count and the stored strips bound the loop, because Words reads the strip's
  // levels without a check of its own.
  const int strips = std::min<int>(std::max<int>(s.strip_count, 0), static_cast<int>(s.strips.size()));

  arb8::SegmentRecord rec;
  rec.head = Head(w, s, true);
  rec.head.strip_count = static_cast<std::int16_t>(strips);
  rec.combinations.reserve(static_cast<size_t>(strips * c_count));
  std::array<std::array<float, 6>, kGroups> held{};
  for (auto& g : held) g.fill(-1);
  std::array<std::array<std::int16_t, 6>, kGroups> table{};
  for (auto& g : table) g.fill(-1);
  std::array<float, 4> segment_ratio{-1, -1, -1, -1};
  float margin = 1.0e10f;
  std::int16_t margin_strip = 0;

  for (int b = 0; b < strips; ++b) {
    const StripResult* res = skipped ? nullptr : At(design.strips, b);
    const HorizontalForceCase* hc = skipped ? nullptr : CaseOf(s, design, b);
    std::array<arb8::CombinationRecord, 6> words{};
    for (int g = 0; g < used; ++g) {
      std::array<float, kGroups> ratios{};
      words[static_cast<size_t>(g)] = Words(model, r, s, sd, res, hc, b, g, ratios);
      if (res == nullptr) continue;
      for (int k = 0; k < kGroups; ++k) {
        const float q = ratios[static_cast<size_t>(k)];
        if (replaces_held(q, held[static_cast<size_t>(k)][static_cast<size_t>(g)])) {
          held[static_cast<size_t>(k)][static_cast<size_t>(g)] = q;
          table[static_cast<size_t>(k)][static_cast<size_t>(g)] = static_cast<std::int16_t>(b);
        }
        // The segment's maximum is taken over all strips and combinations without the margin; the
        // margin applies later, when segments are compared with each other.
        auto& sr = segment_ratio[static_cast<size_t>(SegmentGroup(k))];
        sr = std::max(sr, q);
      }
    }
    for (int q = 0; q < c_count; ++q) {
      const int g = reported[static_cast<size_t>(q)];
      const arb8::CombinationRecord& c = words[static_cast<size_t>(g)];
      rec.combinations.push_back(c);
      if (s.earth_pressure == 1 || s.earth_pressure == 3) {
        const float n = c.basement[8];
        const float upper = sd.max_normal_force - n, lower = n - sd.min_normal_force;
        // The distance to the nearer bound counts, and the strip with the smallest one is kept. A
        // force of 80 between 50 and 100 has distances 30 and 20, giving 20; a negative margin
        // means the force lies outside.
        if (upper < margin || lower < margin) {
          margin = std::min(upper, lower);
          margin_strip = static_cast<std::int16_t>(b);
        }
      }
    }
  }
  rec.head.basement_strip = margin_strip;
  for (int k = 0; k < kGroups; ++k) {
    // Each group fills six consecutive entries, so group 8, place 2 lands at 6 * 8 + 2 = 50. An
    // entry of -1 means that no strip governs there.
    for (int j = 0; j < 6; ++j) {
      // With four combinations the table reports the internal ones 0, 1, 3, 4, 5, 5.
      const int g = r.n_combinations == 4 ? (j < 2 ? j : std::min(j + 1, 5)) : j;
      rec.strip_table.entries[static_cast<size_t>(6 * k + j)] = table[static_cast<size_t>(k)][static_cast<size_t>(g)];
    }
  }
  if (!skipped) {
    for (int k = 0; k < 4; ++k) {
      if (replaces_held(segment_ratio[static_cast<size_t>(k)], governing.ratio[static_cast<size_t>(k)])) {
        governing.ratio[static_cast<size_t>(k)] = segment_ratio[static_cast<size_t>(k)];
        r.result_indices[static_cast<size_t>(k)] = static_cast<std::int16_t>(segment);
      }
    }
  }

  // A value that is not finite is no result: its place reads 0, and the
  // wall ends here with the message.
  bool finite = arb8::AllFinite(rec.head, true);
  // AllFinite stands before the && so that it runs on every record. The other way round, the first
  // bad value would short-circuit the rest and leave later ones uncleared.
  for (auto& c : rec.combinations) finite = arb8::AllFinite(c, true) && finite;
  arb8::WallLists lists;
  // The lists are checked only once this is already true, so a bad value found in them needs no
  // second decision about closing the wall.
  const bool complete = code < 0 || !finite || segment == static_cast<int>(r.segments.size()) - 1;
  if (complete) {
    lists = Lists(model, design, work, wall, reported, c_count);
    for (auto& v : lists.bed_joints) finite = arb8::AllFinite(v, true) && finite;
    for (auto& v : lists.point_loads) finite = arb8::AllFinite(v, true) && finite;
    for (auto& v : lists.shear_panels) finite = arb8::AllFinite(v, true) && finite;
    for (auto& v : lists.intervals) finite = arb8::AllFinite(v, true) && finite;
    for (auto& g : lists.plate_loads)
      for (auto& v : g) finite = arb8::AllFinite(v, true) && finite;
  }

  Arb8File::Scope scope(f);
  const arb8::BlockWriter frame = arb8::BlockWriter::Open(f, wall);
  const int n = static_cast<int>(r.segments.size());
  arb8::BlockWriter block(f, frame.b0(), n, frame.k());
  block.write_segment(segment, rec);
  if (complete) {
    // When the wall ends early, the segments not reached still get a head, which leaves no gap in
    // the block; after the last segment the loop does nothing.
    for (int t = segment + 1; t < n; ++t)
      block.write_segment_head(t, Head(w, r.segments[static_cast<size_t>(t)], false), t == n - 1);
    block.write_governing({r.result_indices});
    // The lists come last because their end is where the next wall's block begins. That offset is
    // stored only if a next wall exists and its index is below kMaxWalls.
    const std::int32_t end = block.write_lists(lists);
    if (wall + 1 < model.positions() && wall + 1 < arb8::kMaxWalls) arb8::WriteBlockOffset(f, wall + 1, end);
  }
  // A file failure is reported ahead of a non-finite value. In the latter case the cleared records
  // and the closed wall have already been written when -1 is returned.
  if (FileFailed(error, f)) return -1;
  if (!finite) {
    error.set(kDesignCheck, kNonFinite, static_cast<std::int16_t>(segment));
    return -1;
  }
  return 0;
}

}  // namespace vx::masonry
