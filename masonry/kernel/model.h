// The kernel's in-memory model of one masonry position: the walls as the
// keyword text describes them, their lists, the order list of a wall system,
// one work record per processed wall and the error record of the run.
//
// Lengths in m, area loads in kN/m2, line loads in kN/m, unit weights in
// kN/m3, angles in degrees, stresses and moduli in kN/m2. Integers are 16-bit
// signed, reals four-byte floats; owning arrays are vectors whose size is the
// record's count field.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/text.h"

namespace vx::masonry {

// The error record of a kernel run: (1001, step, reason, extra value).
struct ErrorRecord {
  std::int16_t error_class = 0;   // 1001 when set, 0 when clear
  std::int16_t check_number = 0;  // the step that set it (1 keyword input, ...)
  std::int16_t error_detail = 0;  // the reason within the step
  std::int16_t extra_value = 0;   // the keyword reader's line number, ...

  void set(std::int16_t check, std::int16_t detail, std::int16_t extra = 0) {
    error_class = 1001;
    check_number = check;
    error_detail = detail;
    extra_value = extra;
  }
  void clear() { *this = ErrorRecord{}; }
  friend bool operator==(const ErrorRecord&, const ErrorRecord&) = default;
};

using WallName = vx::Text<11>;

// A cross wall (QU line).
struct CrossWall {
  std::int16_t side = 0;  // 0 left, 1 right
  float x = 0;            // position of the face along the wall
  float width = 0;
  float value3 = 0;       // span of the ceiling before the cross wall
  float value4 = 0;       // span of the ceiling after it
};

// An opening (OE line).
struct Opening {
  float x = 0;
  float top_depth = 0;  // depth of the upper edge below the wall head
  float width = 0;
  float height = 0;
  float lintel_bearing = 0;  // bearing length of the lintel
};

// A load on the wall (BE line).
struct WallLoad {
  std::int16_t kind = 0;  // 0 partial line load, 1 concentrated load, 2 kind F
  std::int16_t code = 0;  // 0 vG, 1 sW, 2 iL, 3 wS, 4 wI
  float x = 0;            // start of a line load, centre of a concentrated load
  float level = 0;        // depth below the wall head
  float width = 0;
  float g_start = 0;
  float g_end = 0;
  float p_start = 0;
  float p_end = 0;
};

// A slab resting on the wall head in a wall system (DE line).
struct Ceiling {
  std::int16_t side = 0;  // 0 left, 1 right
  float thickness = 0;
  std::array<std::int16_t, 4> edge_codes{};  // c1..c4: 0 S, 1 G, 2 N
  float dead_load = 0;                       // g
  float live_load = 0;                       // p
  float x = 0;                               // start along the wall
  float length = 0;                          // length along the wall
  float span = 0;                            // slab span
};

// One storey of a wall system, from the top down (LA line).
struct OrderEntry {
  std::int16_t wall = 0;  // index of the wall record
  float offset = 0;       // position relative to the wall above
  float overhang = 0;
  std::int16_t check_flag = 0;   // 1: checked and dimensioned; 0: only carries
  std::int16_t second_flag = 0;  // 1 for the letter J
  float strip_width = 0;
  std::int16_t percent_a = 0;
  std::int16_t percent_b = 0;
  float eccentricity = 0;
};

struct WallRecord {
  WallName name;
  float length = 0;
  float above_height = 0;
  float below_height = 0;
  float height = 0;  // clear storey height
  float above_thickness = 0;
  float below_thickness = 0;
  float thickness = 0;
  std::int16_t n_cross_walls = 0;
  std::int16_t n_openings = 0;
  std::int16_t basement_flag = 0;
  std::int16_t n_ceilings = 0;
  std::int16_t n_loads = 0;
  std::int16_t type_code = 0;  // 0 simplified method, 1 and 2 more exact method
  std::int16_t category_code = 0;
  std::int16_t side_load_share = 0;
  std::vector<CrossWall> cross_walls;
  std::vector<Opening> openings;
  float na_first = 0;
  float na_second = 0;
  std::int16_t support_code = 0;
  std::int16_t above_stone_class = 0;
  std::int16_t below_stone_class = 0;
  std::int16_t stone_class = 0;
  std::int16_t above_mortar_group = 0;
  std::int16_t below_mortar_group = 0;
  std::int16_t mortar_group = 0;
  std::int16_t above_masonry_class = 0;
  std::int16_t below_masonry_class = 0;
  std::int16_t masonry_class = 0;
  std::int16_t stone_type = 0;
  std::int16_t spread_angle = 0;
  float safety_wall = 0;
  float safety_short = 0;
  std::int16_t above_slab_grade = 0;
  std::int16_t below_slab_grade = 0;
  float top_total_load = 0;
  float foot_value1 = 0;
  float top_dead_load = 0;
  float foot_value2 = 0;
  float top_value3 = 0;
  float foot_value3 = 0;
  std::int16_t above_right_code = 0;
  std::int16_t below_right_code = 0;
  std::int16_t above_left_code = 0;
  std::int16_t below_left_code = 0;
  float above_right_span = 0;
  float below_right_span = 0;
  float above_left_span = 0;
  float below_left_span = 0;
  float above_slab_thickness = 0;
  float below_slab_thickness = 0;
  float above_left_dead = 0;
  float below_left_dead = 0;
  float above_right_dead = 0;
  float below_right_dead = 0;
  float above_left_live = 0;
  float below_left_live = 0;
  float above_right_live = 0;
  float below_right_live = 0;
  float soil_weight = 0;
  float friction_angle = 0;
  std::int16_t top_fixity = 0;
  std::int16_t foot_fixity = 0;
  float surcharge = 0;
  float fill_height = 0;
  std::vector<Ceiling> ceilings;
  std::vector<WallLoad> loads;
};

// The material under check: ten reals in this order.
struct MaterialValues {
  float sigma0 = 0;
  float sigma0_hs = 0;
  float max_tension = 0;
  float max_shear = 0;
  float beta_m = 0;
  float beta_rhs = 0;
  float beta_rz = 0;
  float beta_r = 0;
  float modulus = 0;
  float modulus_table = 0;
  friend bool operator==(const MaterialValues&, const MaterialValues&) = default;
};

// Work records of the load take-over and the check levels.

// One strip across a wall segment: the mean line loads of the six section
// values (permanent, full, governing slab arrangement; each without and
// with the in-plane loads) at four levels: 0 head, 1 foot, 2 middle, 3 the
// middle of an earth fill.
struct SegmentStrip {
  std::array<std::array<float, 6>, 4> levels{};
  friend bool operator==(const SegmentStrip&, const SegmentStrip&) = default;
};

// A load on the face of a segment held on four sides (32 bytes in arb8);
// the take-over only reserves them, zeroed.
struct SegmentPlateLoad {
  std::int16_t segment = 0;
  std::int16_t kind = 0;
  float start_depth = 0;
  float length = 0;
  std::array<float, 2> ordinate{};
  std::array<float, 2> reduced{};
  float horizontal_share = 0;
  friend bool operator==(const SegmentPlateLoad&, const SegmentPlateLoad&) = default;
};

// A part of the wall's length with one lateral support condition.
struct WallSegment {
  float x = 0;             // start along the wall
  float length = 0;        // length carried: grown over the gaps to its neighbours
  float clear_length = 0;  // length as classified, never grown
  // 0 free-standing, 1 held at head and foot, 2 on three sides, 3 on four
  // sides; 5 + j the part under opening j.
  std::int16_t support = 0;
  float safety_factor = 0;  // 2.0, or 2.5 for a small cross-section
  std::int16_t strip_count = 0;
  std::int16_t earth_pressure = 0;  // 1 when the wall has earth pressure
  std::vector<SegmentStrip> strips;
  std::vector<SegmentPlateLoad> plate_loads;
  friend bool operator==(const WallSegment&, const WallSegment&) = default;
};

// A concentrated load on the wall: an own concentrated load, a lintel
// bearing beside an opening or the load of an upper wall's overhang.
struct PointLoad {
  std::int16_t kind = 0;     // + 2 once the load has entered the load list
  std::int16_t segment = 0;  // the segment that holds its centre, 2000 for none
  float x = 0;               // start of the load's width
  float width = 0;
  float level = 0;  // depth below the wall head
  // At creation G/d, (G+P)/d, (G+P)/d (0 for a lintel bearing); once the load
  // has entered the load list the six sums of the section values under it.
  std::array<float, 6> stress{};
  std::array<float, 6> maxima{};  // the largest section values under it
  friend bool operator==(const PointLoad&, const PointLoad&) = default;
};

// A pier between the openings cut by the foot level, with its share of the
// in-plane loads per load combination.
struct PierShear {
  float x = 0;
  float length = 0;
  std::int16_t segment = 0;
  std::array<float, 6> shear_force{};
  std::array<float, 6> moment{};
  std::array<float, 6> shear_stress{};
  friend bool operator==(const PierShear&, const PierShear&) = default;
};

// A slab bearing on the wall head (layer 0) or at its foot (layer 1).
struct CeilingBearing {
  float x = 0;
  float length = 0;
  float share = 0;  // share of the slab load on the wall (wall system; 0 else)
  float span = 0;
  float thickness = 0;
  float dead_load = 0;   // g (kN/m2), times share in a wall system
  float total_load = 0;  // g + p (kN/m2), times share in a wall system
  // The slab's far-edge code 0..2 (0 clamped, 1 hinged, 2 free) for a slab on
  // the right, + 3 for a slab on the left.
  std::int16_t edge_code = 0;
  friend bool operator==(const CeilingBearing&, const CeilingBearing&) = default;
};

// A stretch of vertical load along the wall: the three components are the
// whole load over the stretch divided by the wall thickness (kN/m):
// permanent, full, and permanent with the governing slab arrangement.
struct LoadSegment {
  float x = 0;
  float length = 0;
  std::array<float, 3> components{};
  friend bool operator==(const LoadSegment&, const LoadSegment&) = default;
};

// A stretch of the wall over which the slab on each side is the same;
// index 0 the left slab, 1 the right slab.
struct BeamRecord {
  float x = 0;
  float length = 0;
  std::array<float, 2> span{};
  std::array<std::int16_t, 2> code{};  // far end: 0 clamped, 1 hinged, 2 free, 3 no slab
  std::array<std::int16_t, 2> bearing_index{};  // within its layer; 100 = none
  std::array<float, 2> thickness{};
  float stiffness_term = 0;
  std::array<float, 2> share{};
  std::array<float, 2> dead_load{};
  std::array<float, 2> total_load{};
  std::array<float, 2> governing_load{};
  std::array<float, 3> node_moment{};
  std::array<float, 3> used_moment{};
  friend bool operator==(const BeamRecord&, const BeamRecord&) = default;
};

// The slab reactions (left, right) of one beam record of the wall head:
// permanent load, full load, governing arrangement.
struct BeamEndValues {
  std::array<float, 6> values{};
  friend bool operator==(const BeamEndValues&, const BeamEndValues&) = default;
};

// A point of a check level: x and, for the interval to the next point, the
// (start, end) stresses of the three load components.
struct SectionPoint {
  float x = 0;
  std::array<float, 6> values{};  // component i at 2i (start) and 2i + 1 (end)
  friend bool operator==(const SectionPoint&, const SectionPoint&) = default;
};

// The bending stresses of the in-plane loads along one pier of a check
// level, (start, end) for: permanent; permanent and "wI"; full; full and "wI".
struct StripLoad {
  float x = 0;
  float length = 0;
  std::array<float, 8> values{};
  friend bool operator==(const StripLoad&, const StripLoad&) = default;
};

// Index of a moment flag: level 0 head, 1 foot, 2 middle; case 0 permanent,
// 1 full, 2 and 3 the "wI" loads.
constexpr int MomentFlag(int level, int load_case) { return 4 * level + load_case; }

// The work record of one processed wall.
struct WallWorkRecord {
  std::int16_t method = 0;
  std::int16_t n_segments = 0;
  std::int16_t n_point_loads = 0;
  std::int16_t n_combinations_used = 0;
  std::int16_t n_shear_panels = 0;
  std::int16_t n_combinations = 0;
  float storey_height = 0;
  std::array<std::int16_t, 4> result_indices{};
  std::vector<WallSegment> segments;
  std::vector<PointLoad> point_loads;
  std::vector<PierShear> shear_panels;
  std::array<std::int16_t, 12> moment_flags{};  // MomentFlag(level, case)
  MaterialValues material;
  float inertia_above = 0;
  float inertia_below = 0;
  float inertia = 0;
  float modulus_above = 0;
  float modulus_below = 0;
  float slab_modulus_top = 0;
  float slab_modulus_foot = 0;
  float ka = 0;
  float ep_top_soil = 0;
  float ep_top = 0;
  float ep_foot_soil = 0;
  float ep_foot = 0;
  float ep_top_depth = 0;
  float ep_foot_depth = 0;
  std::int16_t stone_index = 0;
  std::int16_t mortar_index = 0;
  std::int16_t table_class = 0;
  std::int16_t design_state = 0;
  std::array<std::int16_t, 4> failure_position{};
  std::array<float, 4> failure_values{};
  // The wall-level finding of a wall that ran through (result code 0): a
  // check of the last design iteration that failed (1001, 4, its sub-code,
  // the segment), or the message that kept the wall from its design (such
  // as 1001, 3, 1 for a tensile strip value); all zero when there is none.
  ErrorRecord outcome;
  friend bool operator==(const WallWorkRecord&, const WallWorkRecord&) = default;
};

// The work area of the wall being processed, owned by the wall driver.
struct WallLoadWork {
  std::int16_t own_bearing_count = 0;
  std::int16_t bearing_count = 0;
  std::int16_t load_segment_count = 0;
  std::int16_t point_count = 0;
  std::int16_t beam_output_count = 0;
  std::int16_t own_beam_count = 0;
  std::int16_t beam_count = 0;
  std::int16_t strip_load_count = 0;
  float support_from = 0;
  float support_to = 0;
  std::vector<CeilingBearing> bearings;
  std::vector<LoadSegment> load_segments;
  std::vector<BeamEndValues> beam_end_values;
  std::vector<BeamRecord> beam_records;
  std::vector<float> x_divisions;
  std::vector<SectionPoint> section_points;
  std::vector<StripLoad> strip_loads;
};

// The root of the model.
struct WallModel {
  std::int16_t mode = 0;  // 0 separate walls, 1 wall system
  std::int16_t n_walls = 0;
  std::int16_t n_order = 0;  // 0 for separate walls
  std::vector<WallRecord> walls;
  std::vector<OrderEntry> order;
  std::vector<WallWorkRecord> work;

  // Number of processed positions: order entries of a wall system, else walls.
  std::int16_t positions() const { return mode == 1 ? n_order : n_walls; }
  // The wall record of position i.
  WallRecord& wall_at(int i) { return n_order < 1 ? walls[i] : walls[order[i].wall]; }
  const WallRecord& wall_at(int i) const { return n_order < 1 ? walls[i] : walls[order[i].wall]; }
};

}  // namespace vx::masonry
