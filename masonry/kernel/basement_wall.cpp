// Beam formulas of a vertical wall strip under a load across the wall and
// the basement-wall rule of earth pressure.
#include "masonry/kernel/checks.h"

#include <algorithm>
#include <cmath>

namespace vx::masonry {

namespace {

// Integral over the loaded band of t^n q(t), q linear from q1 at a to q2 at a + c.
float load_moment(const PartialLoad& p, int n, float t0, float t1) {
  if (!(p.c > 0) || !(t1 > t0)) return 0;
  const float beta = (p.q2 - p.q1) / p.c;
  const float alpha = p.q1 - beta * p.a;
  const float k1 = static_cast<float>(n + 1), k2 = static_cast<float>(n + 2);
  return alpha * (std::pow(t1, k1) - std::pow(t0, k1)) / k1 + beta * (std::pow(t1, k2) - std::pow(t0, k2)) / k2;
}

float load_moment(const PartialLoad& p, int n) { return load_moment(p, n, p.a, p.a + p.c); }

}  // namespace

LoadShare split_load_share(float q1, float q2, float percent) {
  LoadShare s;
  s.q1 = (100 - percent) / 100 * q1;
  s.q2 = (100 - percent) / 100 * q2;
  s.share = percent / 100 * (q1 + q2) / 2;
  return s;
}

float partial_load_span_moment(const PartialLoad& p, float length, float z) {
  if (!(length > 0)) return 0;
  // Head reaction from the moment of the load about the foot.
  const float w = load_moment(p, 0);
  const float r_head = (w * length - load_moment(p, 1)) / length;
  float m = r_head * z;
  if (z > p.a) {
    const float end = std::min(z, p.a + p.c);
    m -= z * load_moment(p, 0, p.a, end) - load_moment(p, 1, p.a, end);
  }
  return m;
}

EndMoments partial_load_end_moments(const PartialLoad& p, float length, float head_percent, float foot_percent) {
  EndMoments out;
  if (!(length > 0)) return out;
  const float l = length, l2 = length * length;
  const float m1 = load_moment(p, 1), m2 = load_moment(p, 2), m3 = load_moment(p, 3);
  // Both ends clamped: a load element dP at t gives dP t (L - t)^2 / L^2 at
  // the head and dP t^2 (L - t) / L^2 at the foot.
  const float fixed_head = -(l2 * m1 - 2 * l * m2 + m3) / l2;
  const float fixed_foot = -(l * m2 - m3) / l2;
  // One end clamped, the other hinged: dP t (L - t) (2L - t) / (2 L^2) at a
  // clamped head, dP t (L - t) (L + t) / (2 L^2) at a clamped foot.
  const float hinged_head = -(2 * l2 * m1 - 3 * l * m2 + m3) / (2 * l2);
  const float hinged_foot = -(l2 * m1 - m3) / (2 * l2);
  const float ph = head_percent / 100, pf = foot_percent / 100;
  out.head = ph * (hinged_head + (fixed_head - hinged_head) * pf);
  out.foot = pf * hinged_foot + (pf * fixed_foot - pf * hinged_foot) * ph;
  return out;
}

StripLoadEffect strip_load_effect(const PartialLoad& p, float hs, int support, float head_percent,
                                  float foot_percent) {
  StripLoadEffect e;
  if (!(hs > 0)) return e;
  const float a = p.a, c = p.c, q1 = p.q1, q2 = p.q2;
  e.head_shear = -((3 * hs - 3 * a - c) * q1 * c + (3 * hs - 3 * a - 2 * c) * q2 * c) / (6 * hs);
  e.foot_shear = (q1 + q2) * c / 2 + e.head_shear;
  if (support == 0) {
    e.head_moment = 0;
    e.foot_moment = -(c / 2) * ((hs - a) * (q1 + q2) - (2 * q2 + q1) * c / 3);
  } else {
    const EndMoments m = partial_load_end_moments(p, hs, head_percent, foot_percent);
    e.head_moment = m.head;
    e.foot_moment = m.foot;
  }
  return e;
}

void add_strip_load(SectionLoads& block, const PartialLoad& p, const StripLoadEffect& e, float hs,
                    unsigned column_mask, float sign) {
  if (!(hs > 0)) return;
  for (int i = 0; i < kSectionLevels; ++i) {
    const float z = static_cast<float>(i) * hs / 20;
    const float span = partial_load_span_moment(p, hs, z);
    const float m = e.head_moment + (e.foot_moment - e.head_moment) * z / hs + span;
    for (int col = 0; col < kSectionColumns; ++col) {
      if ((column_mask & (1u << col)) == 0) continue;
      block[section_moment(i, col)] += sign * m;
      if (i == 10) block[section_mid_span(col)] += sign * span;
    }
  }
  for (int col = 0; col < kSectionColumns; ++col) {
    if ((column_mask & (1u << col)) == 0) continue;
    block[section_head_shear(col)] += sign * e.head_shear;
    block[section_foot_shear(col)] += sign * e.foot_shear;
  }
}

bool basement_conditions_met(float hs, float d, float surcharge, float foot_depth) {
  return hs < 2.6009989f && d > 0.239001f && surcharge < 5.000999f && foot_depth < hs + kPositionTolerance;
}

float basement_min_normal_force(float d, float he) {
  // Rows by thickness 0.24, 0.30, 0.365, 0.49 and a row at 10.0 that keeps
  // the values of 0.49; columns by fill height 0.5 to 3.0 m.
  static constexpr float kRows[] = {0.24f, 0.30f, 0.365f, 0.49f, 10.0f};
  static constexpr float kTable[5][6] = {
      {6, 6, 20, 45, 75, 75}, {3, 3, 15, 30, 50, 50}, {0, 0, 10, 25, 40, 40},
      {0, 0, 5, 15, 30, 30},  {0, 0, 5, 15, 30, 30},
  };
  float step = 1.0f;
  while (step < he && step < 3.0f) step += 0.5f;
  const int hi_col = static_cast<int>(std::lround(step / 0.5f)) - 1;  // column of `step`
  const float he_lo = step - 0.5f;
  auto at_he = [&](int row) {
    const float lo = kTable[row][hi_col - 1], hi = kTable[row][hi_col];
    return lo + (hi - lo) * (he - he_lo) / 0.5f;
  };
  int k = 0;
  while (k < 4 && kRows[k] - kPositionTolerance < d) ++k;
  if (k == 0) return at_he(0);
  const float lo = at_he(k - 1), hi = at_he(k);
  const float t = std::min((d - kRows[k - 1]) / (kRows[k] - kRows[k - 1]), 1.0f);
  return lo + (hi - lo) * t;
}

float basement_support_reduction(float min_n, int support, float b, float hs) {
  if (support != 3 || !(hs > 0)) return min_n;
  if (b <= hs) return min_n / 2;
  if (b < 2 * hs) return min_n / 2 + (min_n / 2) * (b - hs) / hs;
  return min_n;
}

}  // namespace vx::masonry
