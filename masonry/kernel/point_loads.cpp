// Partial-area compression under a point load.
#include "masonry/kernel/checks.h"

#include <algorithm>

namespace vx::masonry {

float partial_area_stress(float base, float a1, float width) {
  if (!(width > 0)) return base;  // no partial area to spread from
  if (a1 > 5 * width) return base * 1.5f;
  return base * std::min(1 + 0.1f * std::max(a1, 0.0f) / width, 1.5f);
}

}  // namespace vx::masonry
