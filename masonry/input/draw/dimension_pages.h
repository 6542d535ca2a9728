// The separate-walls pages of one wall's dimensions (step 3: height,
// length, thickness, the two self-weight values and the fixity at head and
// foot) and of its foot (step 4: the ceiling and the wall below). Each takes
// the input return code by reference: on entry the code the step before was
// left with, on return 1 or 4 forward, 2 or 5 back, 3 leave without saving;
// PageTabChoice 1 to 3 when a page button chose another page.
#pragma once

#include <cstdint>

#include "masonry/input/mwein.h"

namespace vx::masonry {

void Mwmsk4(Mwein& rec, std::int32_t& code);
void Mwmsk5(Mwein& rec, std::int32_t& code);

}  // namespace vx::masonry
