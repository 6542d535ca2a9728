// The design results of a wall segment in the result file "arb8": its
// complete SegmentRecord with a CombinationRecord per strip and reported
// combination and its StripTable, and after the last segment (or a failed
// check) the GoverningSegments and the five lists of the further checks.
#pragma once

#include <array>
#include <cstdint>

#include "masonry/kernel/arb8_file.h"
#include "masonry/kernel/arb8_records.h"
#include "masonry/kernel/design.h"
#include "masonry/kernel/model.h"

namespace vx::masonry {

// A held ratio replaces only when the new one is larger by more than this.
constexpr float kGoverningMargin = 0.00001f;

// The ratios behind the wall's governing segments (edge stress, shear, and
// both of the horizontal force case); the segments themselves are the work
// record's result_indices. Held by the design for one iteration.
struct GoverningRatios {
  std::array<float, 4> ratio{-1, -1, -1, -1};
};

// Value over limit, formed only when the limit exceeds `floor`; -1 when not.
float governing_ratio(float value, float limit, float floor = 0.001f);
// Whether a new ratio replaces the held one.
bool replaces_held(float ratio, float held);

// The internal combinations a wall reports, in file order.
int reported_combinations(int n_combinations, std::array<int, 6>& out);

// The opening mark of a segment of the wall: 1 for support code 4 or more or
// a middle strictly inside an opening.
std::int16_t segment_opening_mark(const WallRecord& wall, const WallSegment& segment);

// Writes the complete SegmentRecord of `segment` and the entry behind it;
// after the last segment or with a negative code also the heads of the later
// segments, the GoverningSegments, the five lists and the next wall's block
// offset. Returns 0, or -1 with the error record set when the file failed.
std::int16_t write_section_results(WallModel& model, ErrorRecord& error, const DesignWork& design,
                                   const WallLoadWork& work, Arb8File& f, int wall, int segment,
                                   std::int16_t code, GoverningRatios& governing);

}  // namespace vx::masonry
