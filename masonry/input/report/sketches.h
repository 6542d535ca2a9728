// The two sketches of a wall in the input report: the section through a
// separate wall with the walls above and below (Mw_iz1) and the elevation of
// a wall of the wall system with its cross walls and openings (Mw_iz2). Each
// is written into the next drawing file of the position and placed into the
// print list; a drawing file that cannot be named is left out.
#pragma once

#include <cstdint>

#include "masonry/input/mwein.h"

namespace vx::masonry {

void Mw_iz1(const Mwein& rec, std::int32_t wall);
void Mw_iz2(const Mwein& rec, std::int32_t wall);

}  // namespace vx::masonry
