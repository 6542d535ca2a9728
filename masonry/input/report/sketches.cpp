#include "masonry/input/report/sketches.h"

namespace vx::masonry {

// The sketches are not drawn yet: the report goes on without them.
void Mw_iz1(const Mwein&, std::int32_t) {}
void Mw_iz2(const Mwein&, std::int32_t) {}

}  // namespace vx::masonry
