// The copy and delete buttons of the input pages (column 3 and 8 of the
// wall tabs' row); page state 1 draws, 2 tests them.
#pragma once

#include <cstdint>

#include "masonry/input/mwein.h"

namespace vx::masonry {

// The copy button: in its window one of the other walls is chosen and the
// current page's data copied from it into the current wall (a wall slot
// not yet counted is then counted); the page is then drawn anew.
void Mwkop(Mwein& rec, std::int32_t& pageState, std::int32_t& code);

// The delete button: confirmed in its window, the current wall is removed
// (separate walls page 2, wall system page 1) or the current page of the
// current wall reset; the page is then drawn anew (page state 1).
void Mwloe(Mwein& rec, std::int32_t& pageState, std::int32_t& code);

}  // namespace vx::masonry
