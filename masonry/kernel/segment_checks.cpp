// Permissible stresses of a wall strip: the buckling-length factor and the
// reduction factors of the simplified method, the shear and bending tensile
// limits of both methods.
#include "masonry/kernel/checks.h"

#include <algorithm>
#include <cmath>

namespace vx::masonry {

// Turns the geometry and material values of a strip into the stresses it may carry, with nothing
// kept between calls. In the simplified method the buckling-length factor leads to the
// slenderness, which leads to a factor that scales the basic stress. The shear and tension limits
// follow method 0 or, for other methods, strengths divided by gamma; a gamma not above zero makes
// these limits zero. The reduction step alone can fail: it then leaves its finding in the work
// record and the error record and returns -1.
float buckling_length_factor(int support, float hs, float b, float d, float stiffness_term) {
  if (support == 0) return 1.0f;
  if (support < 0 || support > 3) return 0.0f;
  const float beta2 = d < 0.175999f ? 0.75f : d < 0.250999f ? 0.90f : 1.00f;
  if (support == 1) return beta2;
  if (hs <= 3.5f) {
    float beta = 0.35f;  // the limit of a vanishing clear length
    if (b > 0) {
      const float r = support == 2 ? 2.75f / (3 * b) : 2.75f / b;
      beta = 1 / (1 + r * r);
    }
    beta = std::min(beta, 0.9f);
    beta = std::max(beta, 0.35f);
    return std::min(beta, beta2);
  }
  const float alpha = std::max(1 - 0.15f * stiffness_term, 0.75f);
  if (!(b > 0)) return support == 2 ? std::min(alpha, 0.3f) : 0.0f;
  if (support == 2) {
    const float r = hs / (3 * b);
    return std::min(alpha, std::max(1 / (1 + r * r), 0.3f));
  }
  // Both branches give 0.5 at b equal to hs, so the factor has no jump there.
  if (b < hs) return std::min(alpha, b / (2 * hs));
  const float r = hs / b;
  return std::min(alpha, 1 / (1 + r * r));
}

std::int16_t reduction_factors_simplified(float sigma0, int support, float clear_length, float d, float hs,
                                          float beta, int category_code, float span, int segment, int strip,
                                          WallWorkRecord& work, ErrorRecord& error, ReductionFactors& out) {
  out = ReductionFactors{};
  out.k1 = (clear_length * d >= 0.1f || support > 3) ? 1.0f : 0.8f;
  // A wall without thickness is as slender as a wall can be.
  const float lambda = d > 0 ? beta * hs / d : 999.0f;
  out.slenderness = lambda;
  if (lambda >= 10.000999f) {
    if (lambda > 24.999f) {
      work.failure_position = {static_cast<std::int16_t>(segment), static_cast<std::int16_t>(strip), 0, 0};
      work.failure_values = {lambda, 25.0f, 0.0f, 0.0f};
      error.set(kReductionCheck, 1);
      return -1;
    }
    // Falls in a line from 1 at slenderness 10 to 0 at 25; a slenderness of 16 gives 9 / 15 = 0.6.
    out.k2 = (25 - lambda) / 15;
  } else {
    out.k2 = 1.0f;
  }
  out.k3 = 1.0f;
  if (category_code >= 2 && support <= 3 && span >= 4.200999f) out.k3 = 1.7f - span / 6;
  // k2 and k3 are not multiplied with each other, the worse one counts: 0.8, 0.6 and 0.7 give 0.48
  // of sigma0.
  out.permissible = sigma0 * std::min(out.k1 * out.k2, out.k1 * out.k3);
  return 0;
}

std::array<float, 3> shear_strengths(int method, const MaterialValues& m, float sigma, float gamma,
                                     float permissible) {
  if (method == 0) return {m.sigma0_hs + 0.2f * sigma, m.max_shear, 0.0f};
  if (!(gamma > 0)) return {0.0f, 0.0f, 0.0f};
  const float limit2 =
      m.beta_rz > 0 ? 0.45f * m.beta_rz * std::sqrt(std::max(1 + sigma / m.beta_rz, 0.0f)) / gamma : 0.0f;
  // The third limit is what the compression leaves of the permissible stress; method 0 has none
  // and returns 0 there, which callers must not compare with.
  return {(m.beta_rhs + 0.4f * sigma) / gamma, limit2, permissible - sigma};
}

std::array<float, 2> bending_tension_strengths(int method, const MaterialValues& m, float sigma, float gamma) {
  if (method == 0) return {0.4f * m.sigma0_hs + 0.12f * sigma, m.max_tension};
  if (!(gamma > 0)) return {0.0f, 0.0f};
  return {(0.4f / gamma) * (m.beta_rhs + 0.6f * sigma), std::min(m.beta_rz / (2 * gamma), 300.0f)};
}

float raised_permissible(float permissible, float e, std::int16_t flag) {
  return (std::fabs(e) > 0.00001f && flag == 1) ? permissible * 1.2f : permissible;
}

}  // namespace vx::masonry
