// Pages that are not drawn yet: the code goes on.
#include "masonry/input/draw/input_pages.h"

namespace vx::masonry {

void Mwmsk2(Mwein&, std::int32_t&) {}

}  // namespace vx::masonry
