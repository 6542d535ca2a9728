// The drawing of the wall system: the walls of the wall-system table stacked
// from the top, each shifted against the row above by its offset, with the
// support zones, openings, cross walls, row names, the height and offset
// chains, the ground line and the title. Mode 2 writes it into the next
// drawing file of the position and places it into the print list; any
// other mode draws it on the screen.
#pragma once

#include <cstdint>

#include "masonry/input/mwein.h"

namespace vx::masonry {

void Mw_az2(const Mwein& rec, std::int32_t mode);

}  // namespace vx::masonry
