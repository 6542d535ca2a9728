// The load take-over of a wall and the loads brought down it to its check
// levels: point loads and wall segments, slab bearings, the vertical load
// list, slab reactions, load spreading, in-plane forces and the check
// sections with their records in "arb8".
//
// Every routine returns 0 on success or a negative status with the error
// record set to (1001, check, reason). Positions along a wall are compared
// with kPositionTolerance, levels with kLevelTolerance.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "masonry/kernel/arb8_file.h"
#include "masonry/kernel/model.h"

namespace vx::masonry {

constexpr float kPositionTolerance = 0.000999f;
constexpr float kLevelTolerance = 0.001f;
constexpr float kLoadTolerance = 0.0001f;

// Check numbers and reasons of these steps.
constexpr std::int16_t kTakeOverCheck = 2;
constexpr std::int16_t kEdgeCheck = 10;
constexpr std::int16_t kLevelsCheck = 3;
constexpr std::int16_t kSectionPointsCheck = 33;
constexpr std::int16_t kInPlaneCheck = 34;
constexpr std::int16_t kTopLoadsCheck = 31;
constexpr std::int16_t kReactionsCheck = 311;
constexpr std::int16_t kSplitCheck = 312;
constexpr std::int16_t kMergeCheck = 3111;
constexpr std::int16_t kSpreadCheck = 32;
constexpr std::int16_t kOpeningCheck = 321;
constexpr std::int16_t kArrangementCheck = 331;
constexpr std::int16_t kNoRoom = 10;
// A step met a value that is not finite (an overflow of the reals): the
// wall fails with this sub-code of the step rather than write it as a result.
constexpr std::int16_t kNonFinite = 11;
constexpr std::int16_t kBadWallValue = 4;

// The most segments the load list holds, section points a level holds and
// strips a segment holds.
constexpr int kMaxLoadSegments = 3198;
constexpr int kMaxSectionPoints = 2249;
constexpr int kMaxStrips = 112;

// ---- take-over (point loads, segments, bearings) ---------------------------

std::int16_t take_over_loads(WallModel& model, ErrorRecord& error, WallLoadWork& work, int position,
                             Arb8File& arb8);

// Types the intervals between the sorted edge points: codes[k] becomes the
// type of [points[k], points[k+1]]. Returns the number of wall segments the
// types build, or -1 for an interval that cannot be typed.
int classify_support_intervals(const WallRecord& wall, const std::vector<float>& points,
                               std::vector<std::int16_t>& codes);

// Appends the bearings of the ceilings listed with wall `wall` (layer 0 the
// slabs on the head of the wall being worked, layer 1 those at its foot).
std::int16_t collect_slab_bearings(const WallModel& model, WallLoadWork& work, int wall, int layer);
// The corner angle (degrees) of two slab edges with codes 0 S, 1 G, 2 N.
float slab_corner_angle(int a, int b);
// The share of a slab's load on the wall from its edge codes c1..c4, its
// side (0 left, 1 right), the bearing width b and the span l.
float slab_share(const std::array<std::int16_t, 4>& edges, int side, float b, float l);

// ---- the vertical load list ------------------------------------------------

// After an append raised load_segment_count: -1 when the list is full.
std::int16_t grow_load_segments(WallLoadWork& work);
// Appends one segment and grows the list; -1 (nothing appended) when full.
std::int16_t append_load_segment(WallLoadWork& work, const LoadSegment& s);
std::int16_t split_segments_at_support(WallLoadWork& work, ErrorRecord& error, int first);
std::int16_t collect_top_loads(WallModel& model, ErrorRecord& error, WallLoadWork& work,
                               int position);

// ---- slab reactions --------------------------------------------------------

std::int16_t compute_ceiling_reactions(WallModel& model, ErrorRecord& error, WallLoadWork& work,
                                       int position);
std::int16_t merge_reaction_blocks(ErrorRecord& error, WallLoadWork& work, int first);
float determinant3(const std::array<float, 9>& m);

// ---- spreading down the wall -----------------------------------------------

std::int16_t spread_loads_to_level(WallModel& model, ErrorRecord& error, WallLoadWork& work, float z,
                                   float dz, int position);
void widen_segment(const WallModel& model, WallLoadWork& work, float s, float z, int segment,
                   int position);
std::int16_t carry_loads_over_openings(WallModel& model, ErrorRecord& error, WallLoadWork& work,
                                       float z, int position);

// ---- in-plane forces -------------------------------------------------------

std::int16_t in_plane_section_forces(WallModel& model, ErrorRecord& error, WallLoadWork& work,
                                     int position, float z);

// ---- check sections --------------------------------------------------------

std::int16_t build_check_sections(WallModel& model, ErrorRecord& error, WallLoadWork& work,
                                  int position, Arb8File& arb8);
// The sorted check levels of a wall (depths below its head).
std::vector<float> check_levels(const WallRecord& wall, std::int16_t method);
std::int16_t build_section_points(const WallModel& model, ErrorRecord& error, WallLoadWork& work,
                                  int position);
// Adds the strip means over [xa, xb] of the six (start, end) section values
// to the strips of the wall segments at level (0 head, 1 foot, 2 middle, 3
// earth fill).
void add_interval_to_strips(WallModel& model, int position, float xa, float xb,
                            const std::array<std::array<float, 2>, 6>& values, int level);
std::int16_t build_x_divisions(const WallModel& model, ErrorRecord& error, WallLoadWork& work,
                               int position, Arb8File& arb8);

}  // namespace vx::masonry
