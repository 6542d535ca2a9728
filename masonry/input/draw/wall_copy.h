// The copy of the current page's data from another wall into the current
// wall, by the page groups of the two input modes. Apart from the copy
// button's window, so that the record and the bound-load table can be
// checked without the screen.
#pragma once

#include <cstdint>

#include "masonry/input/mwein.h"

namespace vx::masonry {

// Separate walls: the group of CurrentPage copied from wall s. On the loads
// page the current wall's bound cells are cleared: they belonged to the
// loads the copy overwrites.
void Mwkop0(Mwein& rec, int s);
// Wall system: the group of CurrentPage copied from wall s; on the loads
// page each copied binding takes a new number of its sign. Returns the
// number of bindings left out because no number of their sign was free
// (their cells cleared, the values copied).
std::int32_t Mwkop1(Mwein& rec, int s);

}  // namespace vx::masonry
