// The levels of a wall that the check-level tables and the result drawings
// of the list give: the wall head (depth 0), the wall foot (the wall height)
// and the lower and upper edge of every opening coded "J", as depths below
// the head.
#pragma once

#include <vector>

#include "masonry/input/mwein.h"

namespace vx::masonry {

// No level for a wall number outside the input's walls.
std::vector<float> ListedLevels(const Mwein& rec, int wall);
// Whether a depth is one of the levels (to 0.00001 m).
bool IsListedLevel(const std::vector<float>& levels, float depth);

}  // namespace vx::masonry
