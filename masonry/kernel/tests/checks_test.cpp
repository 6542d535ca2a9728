// Design checks of a wall strip: edge stress, beam formulas, basement rule,
// node moments and the factors of both methods.
#include <gtest/gtest.h>

#include <cmath>

#include "masonry/kernel/checks.h"

namespace vx::masonry {
namespace {

TEST(CrackedSection, StressCasesOfAGapingJoint) {
  struct Case {
    float e;
    std::int16_t stress_case;
    float sigma;
    float c;  // < 0: not checked
  };
  const Case cases[] = {
      {0.0f, 1, 416.67f, 0.08f},   {0.04f, 2, 833.33f, 0.08f}, {0.06f, 3, 1111.1f, 0.06f},
      {0.08f, 4, 1666.7f, 0.04f},  {0.10f, 5, 3333.3f, 0.02f}, {0.1195f, 6, 0.0f, 0.0f},
      {-0.06f, 3, 1111.1f, 0.06f},  // the magnitude counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.e);
    const auto s = cracked_section_stress(100, c.e, 0.24f, 1.0f);
    EXPECT_EQ(s.stress_case, c.stress_case);
    EXPECT_NEAR(s.sigma, c.sigma, 0.05f);
    EXPECT_NEAR(s.c, c.c, 1e-6f);
  }
  // No compressed zone: mean and shear stress are 0, never a division by 0.
  const auto gone = cracked_section_stress(100, 0.1195f, 0.24f, 1.0f);
  EXPECT_EQ(compressed_zone_mean_stress(100, gone), 0);
  EXPECT_EQ(compressed_zone_shear_stress(10, gone), 0);
  const auto full = cracked_section_stress(100, 0, 0.24f, 1.0f);
  EXPECT_NEAR(compressed_zone_mean_stress(100, full), 416.67f, 0.01f);
  EXPECT_NEAR(compressed_zone_shear_stress(-10, full), 62.5f, 0.001f);
}

TEST(CrackedSection, HalfThicknessLimitFailsWhereTheZoneVanishes) {
  const float d = 0.24f;
  EXPECT_FALSE(exceeds_half_thickness(d / 2 - 0.0015f, d));
  EXPECT_TRUE(exceeds_half_thickness(d / 2 - 0.0005f, d));  // stress case 6 there
  EXPECT_EQ(cracked_section_stress(100, d / 2 - 0.0005f, d, 1).stress_case, 6);
  EXPECT_TRUE(exceeds_half_thickness(-(d / 2), d));
}

TEST(Combinations, ColumnsLoadCasesAndReportedNumbers) {
  const int column[] = {0, 1, 1, 2, 3, 3};
  const int load_case[] = {0, 1, 2, 0, 1, 2};
  const std::int16_t reported4[] = {0, 1, 1, 2, 3, 3};
  for (int g = 0; g < 6; ++g) {
    EXPECT_EQ(combination_column(g), column[g]) << g;
    EXPECT_EQ(node_load_case(g), load_case[g]) << g;
    EXPECT_EQ(report_combination(g, 4), reported4[g]) << g;
    EXPECT_EQ(report_combination(g, 6), g) << g;
  }
  // With three combinations the third reads column 1.
  EXPECT_EQ(combination_column(2), 1);
}

TEST(BeamFormulas, UniformLoadOverTheWholeStrip) {
  const float q = 6, l = 2.5f;
  const PartialLoad load{q, q, 0, l};
  EXPECT_NEAR(partial_load_span_moment(load, l, l / 2), q * l * l / 8, 1e-4f);
  EXPECT_NEAR(partial_load_span_moment(load, l, 0), 0, 1e-4f);
  EXPECT_NEAR(partial_load_span_moment(load, l, l), 0, 1e-4f);

  struct Case {
    float head_percent, foot_percent, head, foot;
  };
  const Case cases[] = {
      {100, 100, -q * l * l / 12, -q * l * l / 12},
      {100, 0, -q * l * l / 8, 0},
      {0, 100, 0, -q * l * l / 8},
      {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.head_percent << "/" << c.foot_percent);
    const auto m = partial_load_end_moments(load, l, c.head_percent, c.foot_percent);
    EXPECT_NEAR(m.head, c.head, 1e-4f);
    EXPECT_NEAR(m.foot, c.foot, 1e-4f);
  }
}

TEST(BeamFormulas, PartialTriangularLoad) {
  // A triangle from 0 at depth 1.0 to 9 at the foot 3.0 of a strip 3.0 long:
  // W = 9, its centroid 2/3 of the band down, at 2.3333 m.
  const PartialLoad load{0, 9, 1.0f, 2.0f};
  const float l = 3.0f;
  const float r_head = 9 * (l - 7.0f / 3.0f) / l;  // 2.0
  // Above the band the moment grows linearly with the head reaction.
  EXPECT_NEAR(partial_load_span_moment(load, l, 1.0f), r_head * 1.0f, 1e-4f);
  // At 2.0 m: the load above is a triangle 0..4.5 over 1 m, W 2.25 at 1/3 m above z.
  EXPECT_NEAR(partial_load_span_moment(load, l, 2.0f), r_head * 2 - 2.25f / 3, 1e-4f);
  // Both ends clamped: fixed-end moments of a triangular load ending at the
  // far support, -w a^2 (10 L^2 - 10 L a + 3 a^2) ... checked by symmetry:
  // the same load mirrored gives the head and foot moments swapped.
  const PartialLoad mirrored{9, 0, 0, 2.0f};
  const auto m = partial_load_end_moments(load, l, 100, 100);
  const auto mm = partial_load_end_moments(mirrored, l, 100, 100);
  EXPECT_NEAR(m.head, mm.foot, 1e-4f);
  EXPECT_NEAR(m.foot, mm.head, 1e-4f);
  EXPECT_LT(m.foot, m.head);  // the foot carries the larger share
  // Propped: clamped at the head, hinged foot.
  const auto p = partial_load_end_moments(load, l, 100, 0);
  const auto pm = partial_load_end_moments(mirrored, l, 0, 100);
  EXPECT_NEAR(p.head, pm.foot, 1e-4f);
  EXPECT_EQ(p.foot, 0);
}

TEST(BeamFormulas, LoadShareAndStripEffect) {
  const auto s = split_load_share(10, 20, 40);
  EXPECT_FLOAT_EQ(s.q1, 6);
  EXPECT_FLOAT_EQ(s.q2, 12);
  EXPECT_FLOAT_EQ(s.share, 6);

  // A free-standing strip: no head moment, and the end-moment term
  // (head - foot) / hs cancels the head shear of the section loads.
  const float hs = 2.75f;
  const PartialLoad load{2, 5, 0.5f, 1.5f};
  const auto e = strip_load_effect(load, hs, 0, 0, 0);
  EXPECT_EQ(e.head_moment, 0);
  EXPECT_LT(e.foot_moment, 0);
  EXPECT_NEAR((e.head_moment - e.foot_moment) / hs + e.head_shear, 0, 1e-5f);
  EXPECT_NEAR(e.foot_shear - e.head_shear, (2 + 5) * 1.5f / 2, 1e-5f);

  // The section block of the free-standing strip: moment 0 at the head and
  // the cantilever's foot moment at the foot.
  SectionLoads block{};
  add_strip_load(block, load, e, hs, 0b0101, 1.0f);
  EXPECT_NEAR(block[section_moment(0, 0)], 0, 1e-5f);
  EXPECT_NEAR(block[section_moment(20, 0)], e.foot_moment, 1e-4f);
  EXPECT_NEAR(block[section_moment(20, 2)], e.foot_moment, 1e-4f);
  EXPECT_EQ(block[section_moment(20, 1)], 0);
  EXPECT_EQ(block[section_moment(20, 3)], 0);
  // Taking it off again leaves the block empty.
  add_strip_load(block, load, e, hs, 0b0101, -1.0f);
  for (float v : block) EXPECT_NEAR(v, 0, 1e-5f);
}

TEST(BasementWall, ConditionsAndMinimumNormalForce) {
  struct Cond {
    float hs, d, q, foot_depth;
    bool met;
  };
  const Cond conds[] = {
      {2.60f, 0.24f, 5, 2.0f, true},   {2.61f, 0.24f, 5, 2.0f, false}, {2.60f, 0.239f, 5, 2.0f, false},
      {2.60f, 0.24f, 5.01f, 2.0f, false}, {2.60f, 0.24f, 5, 2.61f, false},
  };
  for (const auto& c : conds) {
    EXPECT_EQ(basement_conditions_met(c.hs, c.d, c.q, c.foot_depth), c.met) << c.hs << " " << c.d;
  }

  struct MinN {
    float d, he, n;
  };
  const MinN table[] = {
      {0.24f, 1.25f, 13},  {0.27f, 2.0f, 37.5f}, {0.49f, 2.5f, 30}, {0.60f, 2.5f, 30},
      {0.365f, 1.0f, 0},   {0.24f, 3.0f, 75},    {0.24f, 3.4f, 75}, {0.30f, 0.5f, 3},
  };
  for (const auto& m : table) {
    EXPECT_NEAR(basement_min_normal_force(m.d, m.he), m.n, 1e-4f) << m.d << " " << m.he;
  }

  const float hs = 2.5f;
  EXPECT_FLOAT_EQ(basement_support_reduction(20, 3, 1.5f * hs, hs), 15);
  EXPECT_FLOAT_EQ(basement_support_reduction(20, 3, 0.8f * hs, hs), 10);
  EXPECT_FLOAT_EQ(basement_support_reduction(20, 3, 2.5f * hs, hs), 20);
  EXPECT_FLOAT_EQ(basement_support_reduction(20, 2, 1.5f * hs, hs), 20);
}

// A top-storey wall 0.24 m thick with a slab of 0.20 m on its head.
NodeWalls top_storey_head() {
  NodeWalls n;
  n.head = true;
  n.storey_height = 2.75f;
  n.hs = 2.55f;
  n.inertia = 0.24f * 0.24f * 0.24f / 12;
  n.modulus = 5.7e6f;
  n.slab_modulus = 3.0e7f;
  return n;
}

NodeSlab slab(float span, std::int16_t code, float q) { return NodeSlab{span, 0.20f, code, {q, q, q}}; }

TEST(NodeMoments, BearingsOfOneAndTwoSlabs) {
  const auto n = top_storey_head();
  const float q = 20, l = 4.0f;
  ErrorRecord e;

  // One slab, clamped far end; no wall above: 4/3 of the storey height.
  NodeMomentResult one;
  ASSERT_EQ(node_moment_of_bearing(slab(l, 0, q), NodeSlab{}, n, e, one), 0);
  const float i_slab = 0.2f * 0.2f * 0.2f / 12;
  const float k_slab = 2 * i_slab * n.slab_modulus / l;
  const float k_wall = 4 * n.modulus * n.inertia / (n.storey_height * 4 / 3);
  const float m = -(q * l * l / 12) / (2 * k_slab + 1.5f * k_wall);
  const float distributed = 1.5f * k_wall * m;
  EXPECT_NEAR(one.moment[0], -0.5f * distributed, 1e-3f);  // 0.75 x 2/3, negated at the head
  EXPECT_NEAR(one.stiffness_term, n.hs * n.slab_modulus * i_slab / (n.modulus * n.inertia) / l, 1e-4f);

  // Equal slabs with equal loads: no moment.
  NodeMomentResult two;
  ASSERT_EQ(node_moment_of_bearing(slab(l, 0, q), slab(l, 0, q), n, e, two), 0);
  for (float v : two.moment) EXPECT_NEAR(v, 0, 1e-4f);

  // A cantilever on the right adds q l^2 / 2 (of its side's sign) but no stiffness.
  NodeMomentResult cant;
  const float lc = 1.2f;
  ASSERT_EQ(node_moment_of_bearing(slab(l, 0, q), slab(lc, 2, q), n, e, cant), 0);
  const float delta = q * l * l / 12 - q * lc * lc / 2;
  EXPECT_NEAR(cant.moment[1], one.moment[1] / 0.75f * delta / (q * l * l / 12), 1e-3f);
  EXPECT_EQ(e, ErrorRecord{});
}

TEST(NodeMoments, WallAboveAndFootBearing) {
  // With a wall above the storey height is taken as it is, and the wall's
  // share is its part of the stiffness at the node.
  auto n = top_storey_head();
  n.other_height = 2.75f;
  n.other_inertia = n.inertia;
  n.other_modulus = n.modulus;
  ErrorRecord e;
  NodeMomentResult r;
  ASSERT_EQ(node_moment_of_bearing(slab(4, 1, 10), slab(3, 1, 10), n, e, r), 0);
  const float i_slab = 0.2f * 0.2f * 0.2f / 12;
  const float kl = 3 * i_slab * n.slab_modulus / 8, kr = 3 * i_slab * n.slab_modulus / 6;
  const float k_lower = 4 * n.modulus * n.inertia / 2.75f, k_upper = 4 * n.modulus * n.inertia / 2.95f;
  const float m = -(10 * 16.0f / 8 - 10 * 9.0f / 8) / (2 * kl + 1.5f * k_lower + 2 * kr + 1.5f * k_upper);
  EXPECT_NEAR(r.moment[2], -(2.0f / 3.0f) * 1.5f * k_lower * m, 1e-3f);

  // The same node seen from the wall above (a foot bearing) gets the upper
  // wall's share, unnegated, and no stiffness term.
  NodeWalls foot = n;
  foot.head = false;
  NodeMomentResult f;
  ASSERT_EQ(node_moment_of_bearing(slab(4, 1, 10), slab(3, 1, 10), foot, e, f), 0);
  EXPECT_NEAR(f.moment[2], (2.0f / 3.0f) * 1.5f * (4 * n.modulus * n.inertia / 2.75f) *
                               (-(10 * 16.0f / 8 - 10 * 9.0f / 8) /
                                (2 * kl + 1.5f * (4 * n.modulus * n.inertia / 2.95f) + 2 * kr +
                                 1.5f * (4 * n.modulus * n.inertia / 2.75f))),
              1e-3f);
  EXPECT_EQ(f.stiffness_term, 0);
}

TEST(NodeMoments, SlabCodeOutsideTheTableIsAnError) {
  ErrorRecord e;
  NodeMomentResult r;
  EXPECT_EQ(node_moment_of_bearing(slab(4, 4, 10), NodeSlab{}, top_storey_head(), e, r), -1);
  EXPECT_EQ(e, (ErrorRecord{1001, 41, 1, 0}));
}

TEST(SimplifiedMethod, BucklingLengthFactor) {
  struct Case {
    int support;
    float hs, b, d, stiffness, beta;
  };
  const Case cases[] = {
      {1, 2.5f, 5, 0.175f, 0, 0.75f}, {1, 2.5f, 5, 0.176f, 0, 0.90f}, {1, 2.5f, 5, 0.25f, 0, 0.90f},
      {1, 2.5f, 5, 0.251f, 0, 1.00f}, {2, 2.5f, 1.0f, 0.24f, 0, 0.5434f},
      {2, 2.5f, 10, 0.24f, 0, 0.9f},     // at most beta2 and 0.9
      {3, 2.5f, 0.5f, 0.24f, 0, 0.35f},  // at least 0.35
      {0, 2.5f, 1, 0.24f, 0, 1.0f},   {5, 2.5f, 1, 0.24f, 0, 0.0f},
      {2, 4.0f, 1.0f, 0.24f, 1, 0.36f},   // 1 / (1 + (4 / 3)^2)
      {3, 4.0f, 2.0f, 0.24f, 1, 0.25f},   // b / (2 hs)
      {3, 4.0f, 8.0f, 0.24f, 1, 0.8f},    // 1 / (1 + 0.25), alpha 0.85
      {3, 4.0f, 8.0f, 0.24f, 2, 0.75f},   // alpha at least 0.75
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.support << " hs " << c.hs << " b " << c.b << " d " << c.d);
    EXPECT_NEAR(buckling_length_factor(c.support, c.hs, c.b, c.d, c.stiffness), c.beta, 1e-4f);
  }
}

TEST(SimplifiedMethod, ReductionFactors) {
  struct Case {
    float lambda;  // as beta hs / d with beta 1, d 0.24
    float k2;
  };
  for (const auto& c : {Case{10.0f, 1.0f}, Case{24.99f, 0.000667f}}) {
    WallWorkRecord w;
    ErrorRecord e;
    ReductionFactors r;
    ASSERT_EQ(reduction_factors_simplified(1000, 1, 2, 0.24f, c.lambda * 0.24f, 1, 0, 0, 0, 0, w, e, r), 0);
    EXPECT_NEAR(r.k2, c.k2, 2e-5f) << c.lambda;
    EXPECT_NEAR(r.permissible, 1000 * r.k2, 0.05f);
  }
  WallWorkRecord w;
  ErrorRecord e;
  ReductionFactors r;
  EXPECT_EQ(reduction_factors_simplified(1000, 1, 2, 0.24f, 6.0f, 1, 0, 0, 3, 2, w, e, r), -1);
  EXPECT_EQ(e, (ErrorRecord{1001, 472, 1, 0}));
  EXPECT_EQ(w.failure_position, (std::array<std::int16_t, 4>{3, 2, 0, 0}));
  EXPECT_FLOAT_EQ(w.failure_values[0], 25.0f);
  EXPECT_FLOAT_EQ(w.failure_values[1], 25.0f);

  // k3 by the larger slab span, only for ceiling-support codes 2 and above.
  struct K3 {
    int category;
    float span, k3;
  };
  for (const auto& c : {K3{2, 4.20f, 1.0f}, K3{2, 4.80f, 0.9f}, K3{3, 4.80f, 0.9f}, K3{1, 4.80f, 1.0f}}) {
    ASSERT_EQ(reduction_factors_simplified(1000, 1, 2, 0.24f, 2.0f, 1, c.category, c.span, 0, 0, w, e, r), 0);
    EXPECT_NEAR(r.k3, c.k3, 1e-6f) << c.category << " " << c.span;
  }
  EXPECT_NEAR(r.permissible, 1000, 0.01f);
  ASSERT_EQ(reduction_factors_simplified(1000, 1, 2, 0.24f, 2.0f, 1, 2, 4.8f, 0, 0, w, e, r), 0);
  EXPECT_NEAR(r.permissible, 900, 0.01f);

  // A pier 0.8 m x 0.115 m (0.092 m2).
  ASSERT_EQ(reduction_factors_simplified(1000, 1, 0.8f, 0.115f, 0.9f, 1, 0, 0, 0, 0, w, e, r), 0);
  EXPECT_FLOAT_EQ(r.k1, 0.8f);
  ASSERT_EQ(reduction_factors_simplified(1000, 1, 1.0f, 0.115f, 0.9f, 1, 0, 0, 0, 0, w, e, r), 0);
  EXPECT_FLOAT_EQ(r.k1, 1.0f);
}

TEST(SimplifiedMethod, RaisedPermissibleStress) {
  EXPECT_FLOAT_EQ(raised_permissible(1000, 0, 1), 1000);  // centric: never raised
  EXPECT_FLOAT_EQ(raised_permissible(1000, 0.00001f, 1), 1000);
  EXPECT_FLOAT_EQ(raised_permissible(1000, 0.01f, 1), 1200);
  EXPECT_FLOAT_EQ(raised_permissible(1000, -0.01f, 1), 1200);
  EXPECT_FLOAT_EQ(raised_permissible(1000, 0.01f, 0), 1000);
}

TEST(ShearAndTension, LimitsOfBothMethods) {
  MaterialValues m;
  ASSERT_EQ(material_values_kind0(5, 4, 3, 0.24f, m), 0);  // "12"/" III"
  const auto s = shear_strengths(0, m, 500, 2.0f, 1800);
  EXPECT_FLOAT_EQ(s[0], 110 + 100);
  EXPECT_FLOAT_EQ(s[1], m.max_shear);
  EXPECT_EQ(s[2], 0);
  const auto x = shear_strengths(1, m, 500, 2.0f, 1800);
  EXPECT_FLOAT_EQ(x[0], (220 + 200) / 2.0f);
  EXPECT_NEAR(x[1], 0.45f * m.beta_rz * std::sqrt(1 + 500 / m.beta_rz) / 2, 1e-3f);
  EXPECT_FLOAT_EQ(x[2], 1300);
  // A mean stress in tension larger than the tensile strength leaves no
  // shear strength, never a NaN.
  EXPECT_EQ(shear_strengths(1, m, -2 * m.beta_rz, 2.0f, 1800)[1], 0);

  const auto t = bending_tension_strengths(0, m, 500, 2.0f);
  EXPECT_FLOAT_EQ(t[0], 0.4f * 110 + 60);
  EXPECT_FLOAT_EQ(t[1], 100);
  MaterialValues strong;
  strong.beta_rz = 2000;
  strong.beta_rhs = 250;
  const auto te = bending_tension_strengths(1, strong, 500, 2.0f);
  EXPECT_FLOAT_EQ(te[0], 0.2f * (250 + 300));
  EXPECT_FLOAT_EQ(te[1], 300);  // 2000 / 4 capped
}

TEST(ExactMethod, NodeEccentricityLimit) {
  const float d = 0.24f;
  float e = d / 3 + 0.0005f;
  EXPECT_FALSE(limit_node_eccentricity(e, d));
  EXPECT_FLOAT_EQ(e, d / 3 + 0.0005f);
  e = -(d / 3 + 0.001f);
  EXPECT_TRUE(limit_node_eccentricity(e, d));
  EXPECT_FLOAT_EQ(e, -d / 3);
}

TEST(ExactMethod, BucklingFactor) {
  struct Case {
    BucklingInput in;
    float beta;
  };
  const Case cases[] = {
      {{0, 2.5f, 1, 0.24f, 100, 100, 0, 0}, 2.0f},   // equal head and foot loads
      {{0, 2.5f, 1, 0.24f, 0, 100, 0, 0}, 1.1547f},  // no head load
      {{0, 2.5f, 1, 0.24f, 0, 0, 0, 0}, 2.0f},       // no load at all
      {{1, 2.5f, 1, 0.24f, 0, 0, 0, 1}, 0.85f},
      {{1, 2.5f, 1, 0.24f, 0, 0, 0, 3}, 0.75f},
      {{1, 2.5f, 1, 0.24f, 0, 0, 0.06f, 1}, 0.925f},  // halfway from d/6 to d/3
      {{1, 2.5f, 1, 0.24f, 0, 0, 0.2f, 1}, 1.0f},     // at most d/3
      {{2, 2.5f, 1, 0.24f, 0, 0, 0, 0}, 0.5902f},     // 1 / (1 + (2.5/3)^2)
      {{3, 2.5f, 1, 0.24f, 0, 0, 0, 0}, 0.2f},        // b / (2 hs)
      {{3, 2.5f, 5, 0.24f, 0, 0, 0, 0}, 0.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "support " << c.in.support << " e " << c.in.e_middle);
    ErrorRecord e;
    float beta = -1;
    ASSERT_EQ(buckling_factor_exact(c.in, e, beta), 0);
    EXPECT_NEAR(beta, c.beta, 1e-4f);
    EXPECT_TRUE(std::isfinite(beta));
  }
  ErrorRecord e;
  float beta = 0;
  EXPECT_EQ(buckling_factor_exact({5, 2.5f, 1, 0.24f, 0, 0, 0, 0}, e, beta), -1);
  EXPECT_EQ(e, (ErrorRecord{1001, 461, 1, 0}));
}

TEST(ExactMethod, UnintendedHorizontalForce) {
  struct Case {
    float lambda, b;
    int support;
    bool applies;
  };
  const Case cases[] = {
      {12.0f, 1.5f, 1, false},   {12.5f, 1.5f, 1, false},  // 20 - 500 / 1800 = 19.72
      {19.8f, 1.5f, 1, true},    {19.8f, 2.0f, 1, false},  // 2.0 m is not narrow
      {19.8f, 1.999f, 1, true},  {19.8f, 1.5f, 2, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(horizontal_force_applies(c.lambda, c.b, c.support, 5000, 0.24f), c.applies)
        << c.lambda << " " << c.b << " " << c.support;
  }
  // Both ends clamped: 3 H hs / 16 + (H hs / 8 - 3 H hs / 16) = H hs / 8 at each end.
  const auto p = horizontal_force_parts(1.0f, 2.4f, 100, 100);
  EXPECT_FLOAT_EQ(p.head, 0.5f * 2.4f / 8);
  EXPECT_FLOAT_EQ(p.foot, 0.5f * 2.4f / 8);
  EXPECT_FLOAT_EQ(p.span, 0.5f * 2.4f / 4);
  const auto h = horizontal_force_parts(1.0f, 2.4f, 100, 0);
  EXPECT_FLOAT_EQ(h.head, 3 * 0.5f * 2.4f / 16);
  EXPECT_EQ(h.foot, 0);

  EXPECT_NEAR(additional_eccentricity(1.0f, 2.4f, 0, 0.24f), 2.4f * 10 / 1800, 1e-7f);
}

TEST(PointLoads, PartialAreaFactor) {
  EXPECT_NEAR(partial_area_stress(1000, 1.0f, 0.3f), 1333.3f, 0.05f);
  EXPECT_FLOAT_EQ(partial_area_stress(1000, 2.0f, 0.3f), 1500);
  EXPECT_FLOAT_EQ(partial_area_stress(1000, 1.5f, 0.3f), 1500);
  EXPECT_FLOAT_EQ(partial_area_stress(1000, 0, 0.3f), 1000);
}

}  // namespace
}  // namespace vx::masonry
