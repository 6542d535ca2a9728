// Step 1 of the wall-system input: the walls of the system with their
// length, height, thickness and wall code, the cross walls and the openings
// of the current wall (page 1 of the wall system), and the wall picture in
// place of the fields.
#pragma once

#include <cstdint>

#include "masonry/input/mwein.h"

namespace vx::masonry {

// The walls page. On entry the code the step before was left with (2: the
// input comes back and enters at the openings); on return 1 or another
// forward code after the check of all walls passed, 3 when the page was
// left with Esc.
void Mwmsk1(Mwein& rec, std::int32_t& code);

// The table editors of the current wall's cross walls (Mwm1q) and openings
// (Mwm1o): page state 1 shows, 2 edits; the code is the code the table was
// left with.
void Mwm1q(Mwein& rec, std::int32_t& pageState, std::int32_t& code);
void Mwm1o(Mwein& rec, std::int32_t& pageState, std::int32_t& code);

}  // namespace vx::masonry
