// The design records of one wall and the checks that fill them: the section
// load array of earth pressure and side loads, the results of every strip,
// the unintended horizontal force case, and what the checks keep per
// segment, pier and point load besides the take-over's records.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "masonry/kernel/arb8_file.h"
#include "masonry/kernel/checks.h"
#include "masonry/kernel/model.h"

namespace vx::masonry {

using Six = std::array<float, 6>;
// Per place (head, foot) and combination.
using PlaceSix = std::array<Six, 2>;

// The results of one strip (142 four-byte values in this order).
struct StripResult {
  Six head_moment{};
  Six foot_moment{};
  Six mid_moment{};
  Six head_eccentricity{};
  Six foot_eccentricity{};
  Six mid_eccentricity{};  // total, with the additional eccentricity
  std::array<std::int16_t, 6> head_limited{};
  std::array<std::int16_t, 6> foot_limited{};
  std::array<Six, 3> edge_stress{};  // head, foot, middle
  Six buckling{};
  float k1 = 0;
  float k2 = 0;
  float k3 = 0;
  float permissible = 0;
  PlaceSix shear_force{};
  PlaceSix mean_stress{};
  PlaceSix shear_stress{};
  std::array<std::array<std::array<float, 3>, 6>, 2> shear_limits{};  // place, combination, limit
  friend bool operator==(const StripResult&, const StripResult&) = default;
};

// The unintended horizontal force case of a narrow strip held at head and
// foot (140 four-byte values in this order).
struct HorizontalForceCase {
  std::int16_t active = 0;
  Six head_moment{};
  Six foot_moment{};
  Six mid_moment{};
  Six head_eccentricity{};
  Six foot_eccentricity{};
  Six mid_eccentricity{};
  std::array<std::int16_t, 6> head_limited{};
  std::array<std::int16_t, 6> foot_limited{};
  std::array<Six, 3> edge_stress{};
  Six buckling{};
  float permissible = 0;
  PlaceSix shear_force{};
  PlaceSix mean_stress{};
  PlaceSix shear_stress{};
  std::array<std::array<std::array<float, 3>, 6>, 2> shear_limits{};
  friend bool operator==(const HorizontalForceCase&, const HorizontalForceCase&) = default;
};

// What the checks keep per wall segment.
struct SegmentDesign {
  Six plate_moment{};  // horizontal plate moments of four-sided segments, per combination
  Six min_stress{};    // smallest mean stress of a middle strip, per combination
  std::int16_t min_strip = 0;  // its strip + 1000
  Six bending_tension{};
  std::array<std::array<float, 2>, 6> tension_limits{};
  float min_normal_force = 0;  // of the basement-wall rule
  float max_normal_force = 0;
  std::vector<std::int16_t> beam_index;  // per strip: its head bearing's beam record, -1 for none
  friend bool operator==(const SegmentDesign&, const SegmentDesign&) = default;
};

// What the checks keep per pier of the in-plane shear.
struct PierDesign {
  Six min_stress{};
  std::int16_t strip = 0;
  std::array<std::array<float, 3>, 6> limits{};
  friend bool operator==(const PierDesign&, const PierDesign&) = default;
};

// What the point-load check writes per point load.
struct PointLoadDesign {
  std::int16_t near_head = 0;  // 1: the load lies in the upper half of the wall
  Six spread_depth{};          // simplified method
  Six line_load{};             // the load's own line load (more exact method)
  Six eccentricity{};
  Six edge_stress{};
  float permissible_area = 0;  // permissible partial-area stress
  Six mid_normal_force{};      // at mid-height, per combination
  Six mid_moment{};
  Six mid_eccentricity{};      // total
  Six mid_stress{};
  Six buckling{};
  float strip_permissible = 0;
  float k1 = 0;
  float k2 = 0;
  float k3 = 0;
  friend bool operator==(const PointLoadDesign&, const PointLoadDesign&) = default;
};

// The design work of one call of the wall's design: one block of section
// loads per segment, and for the segment under check its strip results
// and horizontal force cases.
struct DesignWork {
  std::vector<SectionLoads> section_loads;
  std::vector<SegmentDesign> segments;
  std::vector<PierDesign> piers;
  std::vector<PointLoadDesign> point_loads;
  std::vector<StripResult> strips;
  std::vector<HorizontalForceCase> horizontal;
};

// Sizes the work for the wall's segments and piers, zeroed; keeps nothing.
void prepare_design_work(const WallWorkRecord& wall, DesignWork& work);
// Sets to 0 the per-combination minimum stresses of every segment and pier,
// as every design iteration begins.
void reset_minimum_stresses(DesignWork& work);
// Zeroed strip results and horizontal force cases of one segment: one case
// per strip for a segment held at head and foot shorter than 2.0 m, else one.
void begin_segment_checks(const WallSegment& segment, DesignWork& work);

// The fixity percentages (head, foot) of the wall at position i.
std::array<float, 2> fixity_percentages(const WallModel& model, int i);
// The load-collecting ratio of a segment (distance between the centres of
// the openings around it over their clear span).
float load_collecting_ratio(const WallModel& model, int i, int segment);

// Adds sign * a band load across the wall (already times the load-collecting
// ratio) into the section block of segment k, columns by mask: a four-sided
// segment of a wall system first passes the wall's side-load share to the
// plate. Returns the ordinates left to the strip and that share.
LoadShare add_band_load(const WallModel& model, DesignWork& design, int wall, int k, const PartialLoad& load,
                        unsigned column_mask, float sign);
// Adds sign * share * b^2 / 8 to the plate moments of the combinations in
// comb_mask; combinations 0 and 3 take situation A, the others B.
void add_plate_moments(SegmentDesign& sd, float share_a, float share_b, float b, float sign, unsigned comb_mask);
// Appends a plate-load record to a four-sided segment.
void append_plate_load(WallSegment& s, int k, std::int16_t kind, const PartialLoad& load, const LoadShare& left);

// Ka and the earth-pressure ordinates of a basement wall, without (A) and
// with (B) the surcharge, at its head and foot, and their depths below
// ground; in a wall system continued from the wall above when that one
// reaches below ground.
void earth_pressure_values(WallModel& model, int wall);

// The checks, in the order the design runs them. Each returns 0, a positive
// value for a note or counted failure as it says, or -1 with the error set.
//
// Earth pressure of a basement wall (its values first): 1 with the note (1001, 44, 1) when a
// segment met the basement rule; -1 with (1001, 44, 2) or (1001, 44, 4).
std::int16_t check_basement_wall(WallModel& model, ErrorRecord& error, DesignWork& design, int wall);
// Node moments and stiffness terms of the wall's beam records.
std::int16_t node_moments(WallModel& model, ErrorRecord& error, WallLoadWork& work, int wall);
// The "sW" area loads and the last "wS" load across the wall.
std::int16_t apply_side_area_load(WallModel& model, ErrorRecord& error, DesignWork& design, int wall);
std::int16_t apply_side_uniform_load(WallModel& model, ErrorRecord& error, DesignWork& design, int wall);
// The beam record of every strip of a segment by the overlap of the head
// bearings (-1 for a strip under none).
void assign_strip_beam_records(const WallModel& model, const WallLoadWork& work, DesignWork& design, int wall,
                               int segment);
// The parts of the strip x0..x1 that the records first..first+count-1
// overlap, in order, and the record the strip takes (kept when none).
void overlap_parts(const std::vector<BeamRecord>& records, int first, int count, float x0, float x1,
                   std::vector<float>& parts, int& chosen);
// The start and end of strip t of a segment.
void strip_range(const WallSegment& segment, int t, float& x0, float& x1);
// Eccentricities and slenderness of the more exact method: 1 with the note
// (1001, 46, 1) when a node eccentricity was limited.
std::int16_t check_eccentricities(WallModel& model, ErrorRecord& error, DesignWork& design, WallLoadWork& work,
                                  int wall, int segment);
// Stresses of every strip: 1 when this call recorded a failure. In the
// simplified method it first assigns the strips' beam records.
std::int16_t check_segment_stresses(WallModel& model, ErrorRecord& error, DesignWork& design,
                                    WallLoadWork& work, int wall, int segment);
// Stresses of the unintended horizontal force case: 1 when the last failure
// has sub-code 7 or 8.
std::int16_t check_horizontal_force_case(WallModel& model, ErrorRecord& error, DesignWork& design, int wall,
                                         int segment);

// Point loads of the segment, and once per design call those of no segment
// (marked 1990 then): partial-area compression and, in the more exact
// method, the wall at mid-height under the load. The check levels are read
// back from the wall's block of the result file. Returns 1 when a failure
// with sub-code 5 or above was recorded, -1 on an error that ends the wall.
// The stress under the load (the take-over's maxima in the simplified
// method, the edge stress of the load's own line load in the more exact one)
// above its permissible partial-area stress is the counted failure
// (1001, 4, kPartialAreaExceeded, segment).
std::int16_t check_point_loads(WallModel& model, ErrorRecord& error, DesignWork& design, WallLoadWork& work,
                               Arb8File& arb8, int wall, int segment);

// The permissible partial-area stress of point load p in combination g as
// the point-load list reports it: raised by 1.2 when the load is eccentric
// and the stress-raise flag of its place (head, foot or middle by its depth)
// and of the combination's column is set.
float point_load_partial_permissible(const WallWorkRecord& r, const PointLoad& p, const PointLoadDesign& pd,
                                     float hs, int g);

// Buckling factor of the wall under point load `load` of combination g with
// the governing strip of its segment.
std::int16_t point_load_buckling_factor(WallModel& model, ErrorRecord& error, DesignWork& design,
                                        WallLoadWork& work, int wall, int g, int strip, int load, float& beta);

}  // namespace vx::masonry
