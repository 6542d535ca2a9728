// Load combinations and the edge stress of a section with a gaping joint.
#include "masonry/kernel/checks.h"

#include <cmath>

namespace vx::masonry {

// Maps the six internal combinations to load columns, node load cases and reported numbers, and
// turns a normal force and its eccentricity into stresses. cracked_section_stress must run first,
// because the mean and shear stress functions divide by the c it sets. No state is kept between
// calls.
int combination_column(int g) {
  if (g <= 1) return g;
  if (g <= 4) return g - 1;
  return 3;
}

int node_load_case(int g) { return g % 3; }

std::int16_t report_combination(int g, int n_combinations) {
  if (n_combinations == 4) return static_cast<std::int16_t>(combination_column(g));
  return static_cast<std::int16_t>(g);
}

SectionStress cracked_section_stress(float n, float e, float d, float b) {
  constexpr float t = kPositionTolerance;
  SectionStress s;
  e = std::fabs(e);
  // The negated comparisons also catch NaN, before anything divides by d or b.
  if (!(d > 0) || !(b > 0)) {
    s.stress_case = 6;  // no section
    return s;
  }
  if (e < t) {
    s.stress_case = 1;
    s.c = d / 3;
    s.sigma = n / (b * d);
  } else if (e < d / 6 + t) {
    s.stress_case = 2;
    s.c = d / 3;
    s.sigma = n / (b * d) * (1 + 6 * e / d);
  } else if (e < d / 3 - t) {
    s.stress_case = 3;
    // The triangular stress block is 3 c long: d = 0.30 and e = 0.08 give c = 0.07 and a length of
    // 0.21.
    s.c = d / 2 - e;
    s.sigma = 2 * n / (3 * s.c * b);
  } else if (e < d / 3 + t) {
    s.stress_case = 4;
    s.c = d / 2 - e;
    s.sigma = 4 * n / (b * d);
  } else if (e < d / 2 - t) {
    s.stress_case = 5;
    s.c = d / 2 - e;
    s.sigma = 4 * n / (b * (3 * d - 6 * e));
  } else {
    s.stress_case = 6;
  }
  return s;
}

float compressed_zone_mean_stress(float n, const SectionStress& s) {
  // No width enters, so n must be per metre of wall.
  return s.c > 0 ? n / (3 * s.c) : 0.0f;
}

float compressed_zone_shear_stress(float v, const SectionStress& s) {
  return s.c > 0 ? std::fabs(v) * 1.5f / (3 * s.c) : 0.0f;
}

bool exceeds_half_thickness(float e, float d) { return std::fabs(e) >= d / 2 - kPositionTolerance; }

bool limit_node_eccentricity(float& e, float d) {
  if (std::fabs(e) > d / 3 + kPositionTolerance) {
    // Keeps the sign: d = 0.30 turns -0.12 into -0.10.
    e = std::copysign(d / 3, e);
    return true;
  }
  return false;
}

}  // namespace vx::masonry
