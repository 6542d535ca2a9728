// Buckling factor, additional eccentricity and the unintended horizontal
// force of the more exact method.
#include "masonry/kernel/checks.h"

#include <algorithm>
#include <cmath>

namespace vx::masonry {

// On an unknown support code beta keeps its old value, so the return value has to be tested first.
std::int16_t buckling_factor_exact(const BucklingInput& in, ErrorRecord& error, float& beta) {
  if (in.support == 0) {
    // Without load at the foot the factor of equal head and foot loads; a
    // head in tension gives no more than an unloaded head.
    if (in.n_foot <= 0.001f) {
      beta = 2.0f;
    } else {
      // Equal loads give sqrt(3 / 3), so beta is 2; an unloaded head gives 2 * sqrt(1 / 3), about
      // 1.15.
      beta = 2 * std::sqrt((1 + 2 * std::max(in.n_head, 0.0f) / in.n_foot) / 3);
    }
    return 0;
  }
  if (in.support < 0 || in.support > 3) {
    error.set(kExactBucklingCheck, 1);
    return -1;
  }
  const float d = in.d;
  // The cap at d / 3 keeps the step below from lifting alpha past 1: with stiffness_term 1 alpha
  // is 0.85 up to e = d / 6, 0.925 at d / 4 and 1 at d / 3.
  const float e = std::min(std::fabs(in.e_middle), d / 3);
  float alpha = std::max(1 - 0.15f * in.stiffness_term, 0.75f);
  if (d > 0 && e > d / 6) alpha += (1 - alpha) * (e - d / 6) / (d / 6);
  if (in.support == 1) {
    beta = alpha;
  } else if (in.support == 2) {
    const float r = in.b > 0 ? in.hs / (3 * in.b) : 0.0f;
    const float plate = in.b > 0 ? 1 / (1 + r * r) : 0.0f;
    beta = std::min(alpha, std::max(plate, 0.3f));
  } else if (in.hs > in.b) {
    beta = std::min(alpha, in.hs > 0 ? in.b / (2 * in.hs) : 0.0f);
  } else {
    const float r = in.b > 0 ? in.hs / in.b : 0.0f;
    beta = std::min(alpha, 1 / (1 + r * r));
  }
  return 0;
}

float additional_eccentricity(float beta, float hs, float e, float d) {
  if (!(d > 0)) return 0;
  const float lambda = beta * hs / d;
  return beta * hs * (1 + 6 * std::fabs(e) / d) * lambda / 1800;
}

bool horizontal_force_applies(float lambda, float b, int support, float beta_r, float d) {
  const float stiffness = beta_r * d * b;
  if (!(lambda > 12) || !(b < 1.999001f) || support != 1 || !(stiffness > 0)) return false;
  // A stiffness of 100 gives a limit of 15; below 62.5 the limit falls under 12 and the test above
  // decides alone.
  return lambda > 20 - 500 / stiffness;
}

HorizontalForceParts horizontal_force_parts(float b, float hs, float head_percent, float foot_percent) {
  HorizontalForceParts p;
  if (!(b > 0)) return p;
  const float h = 0.5f / b;
  const float m1 = 3 * h * hs / 16, m2 = h * hs / 8;
  const float ph = head_percent / 100, pf = foot_percent / 100;
  // m1 applies while the other end is at 0 percent, m2 once it is at 100; each end's own
  // percentage scales the result.
  p.head = ph * (m1 + (m2 - m1) * pf);
  p.foot = pf * m1 + (pf * m2 - pf * m1) * ph;
  p.span = h * hs / 4;
  return p;
}

}  // namespace vx::masonry
