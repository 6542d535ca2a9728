// The design checks of a masonry wall: edge stress with a gaping joint, the
// section load array of earth pressure and side loads, the beam formulas of
// a vertical wall strip, slab node moments, the factors of the simplified
// method, the eccentricities and slenderness of the more exact method and
// partial-area compression under point loads.
//
// Lengths in m, forces in kN, line loads in kN/m, stresses in kN/m2, moments
// in kNm/m. Depths z run down from the wall head. Arithmetic is in float, as
// the wall records hold it.
#pragma once

#include <array>
#include <cstdint>

#include "masonry/kernel/material.h"
#include "masonry/kernel/model.h"
#include "masonry/kernel/wall_loads.h"  // the tolerances of positions and levels

namespace vx::masonry {

// Check numbers and sub-codes of the design checks.
constexpr std::int16_t kDesignCheck = 4;          // counted failures of a segment
constexpr std::int16_t kBasementCheck = 44;       // basement-wall rule
constexpr std::int16_t kEccentricityCheck = 46;   // eccentricity and slenderness
constexpr std::int16_t kExactBucklingCheck = 461; // buckling factor of the more exact method
constexpr std::int16_t kPointLoadCheck = 48;      // working arrays of the point-load check
constexpr std::int16_t kReductionCheck = 472;     // slenderness of the simplified method
// Sub-codes of the counted failures (check kDesignCheck, the segment as the
// extra value): 1 edge stress, 3 shear, 4 bending tension parallel to the
// bed joints, 5 stress under a point load at mid-height, 6 shear of a pier,
// 7 and 8 edge stress and shear of the horizontal force case, and:
constexpr std::int16_t kPartialAreaExceeded = 9;  // partial-area compression under a point load

// --- Load combinations -----------------------------------------------------

// The column of the section load array that combination g (0..5) reads:
// 0 permanent, 1 full, 2 permanent with the "wS" and "wI" loads, 3 full with them.
int combination_column(int g);
// The load case (permanent, full, governing) of the node moments of combination g.
int node_load_case(int g);
// The combination number a failure record reports for internal combination g.
std::int16_t report_combination(int g, int n_combinations);

// --- Edge stress with a gaping joint ---------------------------------------

struct SectionStress {
  std::int16_t stress_case = 0;  // 1..6
  float sigma = 0;               // edge compressive stress
  float c = 0;                   // a third of the compressed zone (d / 3 while the joint is closed)
};

// Largest edge compressive stress of a section of thickness d and width b
// under N with eccentricity e (its magnitude). Case 6: the compressed zone
// has vanished (e at or beyond d/2 - tolerance); sigma and c are 0 and the
// caller's eccentricity limit must have failed the section already.
SectionStress cracked_section_stress(float n, float e, float d, float b);
// Mean stress N / (3 c) and shear stress 1.5 |V| / (3 c) of the compressed
// zone; 0 where the zone has vanished.
float compressed_zone_mean_stress(float n, const SectionStress& s);
float compressed_zone_shear_stress(float v, const SectionStress& s);

// Whether a total eccentricity fails the d/2 limit. The edge stress formula
// has no compressed zone from d/2 - tolerance on, so the limit fails there
// (not only beyond d/2 + tolerance), lest such a section pass with stress 0.
bool exceeds_half_thickness(float e, float d);

// --- Section load array ----------------------------------------------------

// One block of 96 reals per wall segment: moments at 21 levels (depth
// i * hs / 20) by four columns, shears at head and foot per column and the
// simply supported moment at mid-height per column.
constexpr int kSectionLevels = 21;
constexpr int kSectionColumns = 4;
constexpr int kSectionBlock = 96;
using SectionLoads = std::array<float, kSectionBlock>;
constexpr int section_moment(int level, int column) { return 4 * level + column; }
constexpr int section_head_shear(int column) { return 84 + column; }
constexpr int section_foot_shear(int column) { return 88 + column; }
constexpr int section_mid_span(int column) { return 92 + column; }

// --- Beam formulas of a vertical wall strip --------------------------------

// A load across the strip varying linearly from q1 at depth a to q2 at a + c.
struct PartialLoad {
  float q1 = 0;
  float q2 = 0;
  float a = 0;
  float c = 0;
};

// The part of the ordinates that four-sided segments carry horizontally:
// remaining = (100 - p) / 100 of each ordinate, share = p / 100 of their mean.
struct LoadShare {
  float q1 = 0;
  float q2 = 0;
  float share = 0;
};
LoadShare split_load_share(float q1, float q2, float percent);

// Bending moment at depth z of a strip of length L simply supported at head
// and foot (positive for sagging).
float partial_load_span_moment(const PartialLoad& load, float length, float z);

// End moments of the strip with fixity percentages at head and foot (100:
// clamped, 0: hinged); negative for a load in the positive direction.
struct EndMoments {
  float head = 0;
  float foot = 0;
};
EndMoments partial_load_end_moments(const PartialLoad& load, float length, float head_percent,
                                    float foot_percent);

// End moments and shears of one strip under a side load or earth pressure:
// support code 0 is clamped at the foot and free at the head, codes 1 to 3
// take the end moments of the fixity percentages.
struct StripLoadEffect {
  float head_moment = 0;
  float foot_moment = 0;
  float head_shear = 0;
  float foot_shear = 0;
};
StripLoadEffect strip_load_effect(const PartialLoad& load, float hs, int support, float head_percent,
                                  float foot_percent);

// Adds sign * the effect and the span moments of the load into the columns
// of a section block (column_mask bit k: column k).
void add_strip_load(SectionLoads& block, const PartialLoad& load, const StripLoadEffect& effect, float hs,
                    unsigned column_mask, float sign);

// --- Basement wall ---------------------------------------------------------

// Height, thickness, surcharge and fill conditions of the basement-wall rule.
bool basement_conditions_met(float hs, float d, float surcharge, float foot_depth);

// Minimum normal force of the simplified method by thickness and fill
// height, interpolated in he and then in d.
float basement_min_normal_force(float d, float he);
// A four-sided segment of clear length b carries part of the earth pressure
// across: half the minimum up to b = hs, the full value from b = 2 hs on.
float basement_support_reduction(float min_n, int support, float b, float hs);

// --- Slab node moments -----------------------------------------------------

// One side of a slab bearing.
struct NodeSlab {
  float span = 0;       // 0: no slab on this side
  float thickness = 0;
  std::int16_t code = 3;  // far end: 0 clamped, 1 hinged, 2 cantilever, 3 no slab
  std::array<float, 3> load{};  // line load on the wall per load case
};

// The node of one slab bearing: the walls above and below it.
struct NodeWalls {
  bool head = true;           // a head bearing of this wall (else a foot bearing)
  float other_height = 0;     // height of the wall beyond the node (above a head, below a foot)
  float other_inertia = 0;    // its moment of inertia per metre
  float other_modulus = 0;
  float storey_height = 0;    // this wall
  float inertia = 0;
  float modulus = 0;
  float slab_modulus = 0;     // concrete of the slab at this node
  float hs = 0;               // clear storey height of this wall
};

struct NodeMomentResult {
  std::array<float, 3> moment{};  // the wall's moment per load case
  float stiffness_term = 0;       // head bearings only
};

// Node moments of a bearing with the slabs left and right; -1 with error
// (1001, 41, 1) for a slab code outside 0..3.
std::int16_t node_moment_of_bearing(const NodeSlab& left, const NodeSlab& right, const NodeWalls& node,
                                    ErrorRecord& error, NodeMomentResult& out);

// --- Simplified method -----------------------------------------------------

// Buckling-length factor of a strip: support code, clear storey height hs,
// the segment's clear length b, thickness d and the stiffness term of the
// strip's beam record (used for storeys above 3.5 m).
float buckling_length_factor(int support, float hs, float b, float d, float stiffness_term);

struct ReductionFactors {
  float k1 = 0;
  float k2 = 0;
  float k3 = 0;
  float permissible = 0;
  float slenderness = 0;
};

// k1, k2, k3 and the permissible stress of a strip. `category_code` is the
// wall's ceiling-support code, `span` the larger slab span of the strip's
// beam record. Returns -1 with error (1001, 472, 1) and the failure record
// (segment, strip, 0, 0; lambda, 25, 0, 0) when the slenderness exceeds 25.
std::int16_t reduction_factors_simplified(float sigma0, int support, float clear_length, float d, float hs,
                                          float beta, int category_code, float span, int segment, int strip,
                                          WallWorkRecord& work, ErrorRecord& error, ReductionFactors& out);

// Shear limits of a mean compressive stress sigma (method 0 simplified,
// 1 more exact; gamma the segment's safety factor, permissible the strip's
// permissible stress).
std::array<float, 3> shear_strengths(int method, const MaterialValues& m, float sigma, float gamma,
                                     float permissible);
// Bending tensile limits parallel to the bed joints.
std::array<float, 2> bending_tension_strengths(int method, const MaterialValues& m, float sigma, float gamma);

// The permissible stress of a place, raised by 1.2 when the section is
// eccentric and an in-plane moment acts there (flag of place and column).
float raised_permissible(float permissible, float e, std::int16_t flag);

// --- More exact method -----------------------------------------------------

// Limits a node eccentricity to d/3 (true when it was limited).
bool limit_node_eccentricity(float& e, float d);

// Inputs of the buckling factor of a strip (or of the strip under a point load).
struct BucklingInput {
  int support = 0;
  float hs = 0;
  float b = 0;   // the segment's clear length
  float d = 0;
  float n_head = 0;
  float n_foot = 0;
  float e_middle = 0;  // |M / N| at mid-height, 0 when N is too small
  float stiffness_term = 0;
};

// Buckling-length factor; -1 with error (1001, 461, 1) for a support code
// outside 0..3. A free-standing strip without load at its foot takes 2.0,
// the factor of equal loads at head and foot.
std::int16_t buckling_factor_exact(const BucklingInput& in, ErrorRecord& error, float& beta);

// Additional eccentricity beta hs (1 + 6 |e| / d) lambda / 1800.
float additional_eccentricity(float beta, float hs, float e, float d);

// Whether a narrow strip held at head and foot takes the unintended
// horizontal force.
bool horizontal_force_applies(float lambda, float b, int support, float beta_r, float d);

// Head, foot and span parts of the moments of the unintended horizontal force.
struct HorizontalForceParts {
  float head = 0;
  float foot = 0;
  float span = 0;
};
HorizontalForceParts horizontal_force_parts(float b, float hs, float head_percent, float foot_percent);

// --- Point loads -----------------------------------------------------------

// Permissible partial-area stress of the more exact method: base (betaR /
// gamma) times 1 + 0.1 a1 / width, at most 1.5.
float partial_area_stress(float base, float a1, float width);

}  // namespace vx::masonry
