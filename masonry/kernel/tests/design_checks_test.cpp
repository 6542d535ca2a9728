// The checks of a wall segment on its work records: eccentricities, stresses,
// the basement rule and the side loads.
#include <gtest/gtest.h>

#include <cmath>

#include "masonry/kernel/design.h"

namespace vx::masonry {
namespace {

// One separate wall 2.5 m high and 0.24 m thick with one segment; masonry
// "12"/" III"; every normal force n.
struct OneWall {
  WallModel m;
  WallLoadWork work;
  DesignWork design;
  ErrorRecord e;

  // The order of the steps matters. The strips are sized before set_n, which fills only strips
  // that exist, and prepare_design_work and begin_segment_checks come last, so they see the
  // finished record. What a test changes afterwards does not reach the design through them again.
  OneWall(int method, int support, float b, int strips = 1, float n = 100) {
    m.n_walls = 1;
    m.walls.resize(1);
    m.work.resize(1);
    auto& w = m.walls[0];
    w.height = 2.5f;
    w.thickness = 0.24f;
    w.length = b;
    auto& r = m.work[0];
    r.method = static_cast<std::int16_t>(method);
    r.n_combinations = 6;
    r.n_combinations_used = 6;
    // The thickness is a literal, so a test that later changes the wall's thickness keeps the
    // material values of 0.24 m.
    material_values_kind0(5, 4, 3, 0.24f, r.material);
    WallSegment s;
    s.length = b;
    s.clear_length = b;
    s.support = static_cast<std::int16_t>(support);
    s.safety_factor = 2.0f;
    s.strip_count = static_cast<std::int16_t>(strips);
    s.strips.resize(static_cast<std::size_t>(strips));
    r.segments.push_back(s);
    r.n_segments = 1;
    set_n(n);
    prepare_design_work(r, design);
    begin_segment_checks(r.segments[0], design);
  }
  WallRecord& wall() { return m.walls[0]; }
  WallWorkRecord& rec() { return m.work[0]; }
  // A reference into the vector of segments: a push_back on that vector can invalidate it, so call
  // it again after adding a segment.
  WallSegment& seg() { return m.work[0].segments[0]; }
  SectionLoads& block() { return design.section_loads[0]; }
  // Changes the forces alone and leaves the design as it stands, which lets a test play a later
  // iteration with other loads on the same records.
  void set_n(float n) {
    for (auto& s : seg().strips)
      for (auto& l : s.levels) l.fill(n);
  }
  // A head bearing over x..x+length with the same node moment in every load case.
  void head_bearing(float x, float length, float moment) {
    BeamRecord b;
    b.x = x;
    b.length = length;
    b.node_moment = {moment, moment, moment};
    work.beam_records.push_back(b);
    // Both counts take in every record, so the bearings count as the wall's own. A test that needs
    // a foot bearing sets the two counts itself.
    work.own_beam_count = work.beam_count = static_cast<std::int16_t>(work.beam_records.size());
  }
};

// Samples a spread of results that divide by the normal force or build on such a quotient, where a
// force of zero would show as infinity or NaN.
bool all_finite(const StripResult& s) {
  for (int g = 0; g < 6; ++g) {
    for (float v : {s.head_moment[g], s.foot_moment[g], s.mid_moment[g], s.head_eccentricity[g],
                    s.foot_eccentricity[g], s.mid_eccentricity[g], s.buckling[g], s.edge_stress[0][g],
                    s.edge_stress[1][g], s.edge_stress[2][g], s.shear_force[0][g], s.mean_stress[1][g],
                    s.shear_stress[1][g], s.shear_limits[0][g][1]}) {
      if (!std::isfinite(v)) return false;
    }
  }
  return std::isfinite(s.permissible);
}

TEST(Eccentricities, NodeEccentricityIsLimitedToAThirdWithANote) {
  const float d = 0.24f;
  struct Case {
    float e;
    std::int16_t result;
    float head_e;
  };
  // The limit d/3 is 0.08. An eccentricity of 0.0805 is still taken as it is, while 0.081 is cut
  // back to 0.08 and reported, so the tolerance lies between 0.0005 and 0.001.
  for (const auto& c : {Case{d / 3 + 0.0005f, 0, d / 3 + 0.0005f}, Case{d / 3 + 0.001f, 1, d / 3}}) {
    SCOPED_TRACE(c.e);
    OneWall t(1, 1, 5.0f);
    // The bearing covers the full 5 m of the strip, so its moment goes in undiminished. The
    // eccentricity is -M / N, hence the minus sign: -100 * 0.081 = -8.1 gives +0.081.
    t.head_bearing(0, 5.0f, -100 * c.e);
    EXPECT_EQ(check_eccentricities(t.m, t.e, t.design, t.work, 0, 0), c.result);
    const auto& s = t.design.strips[0];
    EXPECT_NEAR(s.head_eccentricity[0], c.head_e, 1e-6f);
    EXPECT_EQ(s.head_limited[0], c.result);
    EXPECT_NEAR(s.head_moment[0], -100 * c.head_e, 1e-4f);
    // The limited moment is also written back to the bearing: -8.1 becomes -8.0 there as well as
    // in the strip.
    EXPECT_NEAR(t.work.beam_records[0].used_moment[0], -100 * c.head_e, 1e-4f);
    EXPECT_EQ(t.design.segments[0].beam_index[0], 0);
    if (c.result == 1) {
      // The last field is 2 for this note, where the wall goes on with a limited value. The
      // failure at the foot of a free-standing segment has 0 in that place.
      EXPECT_EQ(t.e, (ErrorRecord{1001, 46, 1, 2}));
    }
  }
}

TEST(Eccentricities, StripUnderNoBearingAndColumnsOfThreeCombinations) {
  OneWall t(1, 1, 4.0f, 2);
  t.rec().n_combinations = 3;
  t.rec().n_combinations_used = 3;
  // Covers 2.5 to 4.0 m. With two strips of 2.0 m each, the first gets nothing from it and the
  // second only a share.
  t.head_bearing(2.5f, 1.5f, -2.0f);
  t.block()[section_moment(0, 1)] = 0.5f;
  t.block()[section_moment(0, 2)] = 9.0f;  // not read with three combinations
  ASSERT_EQ(check_eccentricities(t.m, t.e, t.design, t.work, 0, 0), 0);
  const auto& index = t.design.segments[0].beam_index;
  EXPECT_EQ(index[0], -1);  // strip 0..2 lies under no bearing
  EXPECT_EQ(index[1], 0);
  EXPECT_FLOAT_EQ(t.design.strips[0].head_moment[0], 0);
  EXPECT_FLOAT_EQ(t.design.strips[0].head_moment[2], 0.5f);  // column 1
  // Strip 2..4 is covered from 2.5 on: 1.5 of its 2.0 m.
  EXPECT_NEAR(t.design.strips[1].head_moment[0], -2.0f * 1.5f / 2.0f, 1e-6f);
}

TEST(Eccentricities, ACentricStripHasNoNegativeEccentricity) {
  // No moment anywhere: every eccentricity is +0 or the positive additional one.
  for (int support : {0, 1}) {
    SCOPED_TRACE(support);
    OneWall t(1, support, 5.0f);
    ASSERT_EQ(check_eccentricities(t.m, t.e, t.design, t.work, 0, 0), 0);
    const auto& s = t.design.strips[0];
    for (int g = 0; g < 6; ++g) {
      for (float e : {s.head_eccentricity[g], s.foot_eccentricity[g], s.mid_eccentricity[g]}) {
        // Negating a zero moment gives -0.0f, which compares equal to 0. Only the sign bit tells
        // the two apart, so a plain comparison would not notice it.
        EXPECT_FALSE(std::signbit(e)) << "combination " << g << ": " << e;
      }
    }
  }
}

TEST(Eccentricities, TotalEccentricityAtTheEdgeEndsTheWall) {
  // Support code 1, no bearings, lambda = 2.4 / 0.24 = 10: total = 4/3 e + 0.01333.
  const float d = 0.24f;
  struct Case {
    float total;
    std::int16_t result;
  };
  // Both totals lie below d/2 = 0.12, yet 0.1195 already ends the wall and 0.118 does not: the
  // check stops a small margin short of the edge.
  for (const auto& c : {Case{d / 2 - 0.0005f, -1}, Case{d / 2 - 0.002f, 0}}) {
    SCOPED_TRACE(c.total);
    OneWall t(1, 1, 5.0f);
    t.wall().height = 2.4f;
    // Solves the total for the eccentricity to be put in. The factor is 1 + 600/1800 = 4/3 and the
    // fixed part 24/1800 = 0.01333, so a total of 0.118 needs e = (0.118 - 0.01333) / (4/3) =
    // 0.0785.
    const float e = (c.total - 2.4f * 10 / 1800) / (1 + 2.4f * 25 * 10 / 1800);
    for (int col = 0; col < 4; ++col) t.block()[section_mid_span(col)] = -100 * e;
    EXPECT_EQ(check_eccentricities(t.m, t.e, t.design, t.work, 0, 0), c.result);
    if (c.result < 0) {
      EXPECT_EQ(t.e, (ErrorRecord{1001, 46, 5, 0}));
      EXPECT_EQ(t.rec().failure_position, (std::array<std::int16_t, 4>{0, 0, 0, 1}));
      // The failure values are a pair: first the value found, then the limit it broke.
      EXPECT_NEAR(t.rec().failure_values[0], c.total, 1e-5f);
      EXPECT_FLOAT_EQ(t.rec().failure_values[1], d / 2);
    } else {
      EXPECT_NEAR(t.design.strips[0].mid_eccentricity[0], c.total, 1e-5f);
    }
  }
}

TEST(Eccentricities, FootOfAFreeStandingSegmentIsNotLimited) {
  OneWall t(1, 0, 1.0f);
  // Section 20 is the foot, as section 0 is the head. The eccentricity of 0.09 exceeds d/3 = 0.08
  // in all four columns.
  for (int col = 0; col < 4; ++col) t.block()[section_moment(20, col)] = -100 * 0.09f;
  EXPECT_EQ(check_eccentricities(t.m, t.e, t.design, t.work, 0, 0), -1);
  EXPECT_EQ(t.e, (ErrorRecord{1001, 46, 1, 0}));
  EXPECT_EQ(t.rec().failure_position, (std::array<std::int16_t, 4>{0, 0, 0, 1}));
  EXPECT_NEAR(t.rec().failure_values[0], 0.09f, 1e-6f);
  EXPECT_FLOAT_EQ(t.rec().failure_values[1], 0.08f);
  // The moment keeps its full -9.0. Limiting it as at a head under a slab would have left -8.0 and
  // a result of 1 instead of -1.
  EXPECT_FLOAT_EQ(t.design.strips[0].foot_moment[0], -9.0f);
}

TEST(Eccentricities, UnloadedFreeStandingWallStaysFinite) {
  OneWall t(1, 0, 1.0f, 1, 0.0f);
  ASSERT_EQ(check_eccentricities(t.m, t.e, t.design, t.work, 0, 0), 0);
  EXPECT_EQ(check_segment_stresses(t.m, t.e, t.design, t.work, 0, 0), 0);
  const auto& s = t.design.strips[0];
  // The buckling factor of a free-standing wall is 2, and it must come out so even where there is
  // no normal force to form an eccentricity from.
  for (int g = 0; g < 6; ++g) EXPECT_FLOAT_EQ(s.buckling[g], 2.0f);
  EXPECT_TRUE(all_finite(s));
}

TEST(Eccentricities, SideLoadOnAFreeStandingSegmentLeavesNoShearAtTheHead) {
  OneWall t(1, 0, 1.0f);
  WallLoad sw;
  sw.kind = 2;
  sw.code = 1;
  sw.level = 1.0f;
  sw.width = 1.0f;
  sw.g_start = sw.g_end = 1.0f;
  t.wall().loads.push_back(sw);
  // Must run before check_eccentricities: it puts the load's moments and shears into the section
  // loads, which that check then reads.
  ASSERT_EQ(apply_side_area_load(t.m, t.e, t.design, 0), 0);
  ASSERT_EQ(check_eccentricities(t.m, t.e, t.design, t.work, 0, 0), 0);
  const auto& s = t.design.strips[0];
  for (int g = 0; g < 6; ++g) {
    EXPECT_FLOAT_EQ(s.head_moment[g], 0);
    // The level counts from the head, so the load lies from 1.0 to 2.0 m on a wall of 2.5 m. With
    // c = 1, hs - a = 1.5 and q1 = q2 = 1 this gives -(1/2)(1.5 * 2 - 3 / 3) = -1.0, which is the
    // load of 1.0 at a lever of 1.0 m above the foot.
    EXPECT_NEAR(s.foot_moment[g], -1.0f, 1e-5f);  // -(c/2)((hs - a)(q1 + q2) - (2 q2 + q1) c / 3)
    EXPECT_NEAR(s.shear_force[0][g], 0, 1e-5f);
    EXPECT_NEAR(s.shear_force[1][g], 1.0f, 1e-5f);
  }
}

TEST(SegmentStresses, EdgeStressAgainstThePermissibleStress) {
  // Simplified method, support code 1, d 0.24: beta 0.9, lambda 9.4, k2 1,
  // permissible = sigma0 1800.
  OneWall t(0, 1, 5.0f, 1, 400);
  EXPECT_EQ(check_segment_stresses(t.m, t.e, t.design, t.work, 0, 0), 0);
  EXPECT_FLOAT_EQ(t.design.strips[0].permissible, 1800);
  EXPECT_NEAR(t.design.strips[0].edge_stress[0][0], 400 / 0.24f, 0.01f);

  // A note left by an earlier check is not a failure of this one.
  t.e.set(46, 1, 2);
  EXPECT_EQ(check_segment_stresses(t.m, t.e, t.design, t.work, 0, 0), 0);

  // The earlier 400 gave 1667 kN/m2, within the permissible 1800. This force goes over it, and the
  // result turns to 1.
  t.set_n(450);  // 1875 kN/m2
  EXPECT_EQ(check_segment_stresses(t.m, t.e, t.design, t.work, 0, 0), 1);
  EXPECT_EQ(t.e, (ErrorRecord{1001, 4, 1, 0}));
}

TEST(SegmentStresses, SlabSpanOfTheStripsBearing) {
  // Ceiling-support code "e": k3 from the larger span of the strip's head
  // bearing; a strip under none keeps k3 = 1.0.
  OneWall t(0, 1, 4.0f, 2, 100);
  t.wall().category_code = 2;
  t.head_bearing(2.0f, 2.0f, 0);
  // The spans can be set only once head_bearing has made the record. The larger one, 4.8, governs
  // and gives k3 = 1.7 - 4.8 / 6 = 0.9; the bearing's moment is zero, so nothing else
  // distinguishes the two strips.
  t.work.beam_records[0].span = {4.8f, 3.0f};
  ASSERT_EQ(check_segment_stresses(t.m, t.e, t.design, t.work, 0, 0), 0);
  EXPECT_FLOAT_EQ(t.design.strips[0].k3, 1.0f);
  EXPECT_NEAR(t.design.strips[1].k3, 0.9f, 1e-6f);
  EXPECT_NEAR(t.design.strips[1].permissible, 0.9f * 1800, 0.01f);
}

TEST(SegmentStresses, BendingTensionOnTheMiddleStripOfAFourSidedSegment) {
  // More exact method, wall system, three strips: only the middle one (1).
  struct Case {
    float plate_moment;
    std::int16_t result;
  };
  // With d = 0.24 the plate moments give 20.8 and 208.3 kN/m2. The first limit is 0.2 * (220 +
  // 250) = 94, so only the second case exceeds it.
  for (const auto& c : {Case{0.2f, 0}, Case{2.0f, 1}}) {
    SCOPED_TRACE(c.plate_moment);
    OneWall t(1, 3, 3.0f, 3, 100);
    // In a wall system the wall also needs its entry in the order, so the mode, the count and the
    // list are set together.
    t.m.mode = 1;
    t.m.n_order = 1;
    t.m.order.resize(1);
    t.design.segments[0].plate_moment.fill(c.plate_moment);
    EXPECT_EQ(check_segment_stresses(t.m, t.e, t.design, t.work, 0, 0), c.result);
    const auto& sd = t.design.segments[0];
    EXPECT_EQ(sd.min_strip, 1001);
    const float d = 0.24f;
    EXPECT_NEAR(sd.bending_tension[0], c.plate_moment * 6 / (d * d), 1e-3f);
    // (0.4 / gamma) (betaRHS + 0.6 sigma) with sigma = 100 / 0.24; betaRZ / (2 gamma).
    EXPECT_NEAR(sd.tension_limits[0][0], 0.2f * (220 + 0.6f * 100 / d), 1e-2f);
    // The segment's safety factor is 2.0, which makes 2 gamma = 4.
    EXPECT_NEAR(sd.tension_limits[0][1], t.rec().material.beta_rz / 4, 1e-3f);
    if (c.result == 1) {
      EXPECT_EQ(t.e, (ErrorRecord{1001, 4, 4, 0}));
    }
  }
}

TEST(SegmentStresses, PierShearAtTheFoot) {
  OneWall t(0, 1, 2.0f, 2, 100);
  PierShear pier;
  pier.x = 1.2f;
  pier.length = 0.6f;  // centre 1.5: the second strip
  pier.shear_stress.fill(100);
  t.rec().shear_panels.push_back(pier);
  // The constructor prepared the design before the pier existed, so its design record is added by
  // hand. The two lists run in parallel by index.
  t.design.piers.assign(1, PierDesign{});
  EXPECT_EQ(check_segment_stresses(t.m, t.e, t.design, t.work, 0, 0), 0);
  EXPECT_EQ(t.design.piers[0].strip, 1);
  // sigma0HS + 0.2 sigma = 110 + 0.2 * 416.67
  EXPECT_NEAR(t.design.piers[0].limits[0][0], 110 + 0.2f * 100 / 0.24f, 0.01f);
  // The next iteration starts its minimum afresh.
  t.rec().shear_panels[0].shear_stress.fill(200);
  reset_minimum_stresses(t.design);
  EXPECT_EQ(check_segment_stresses(t.m, t.e, t.design, t.work, 0, 0), 1);
  EXPECT_EQ(t.e, (ErrorRecord{1001, 4, 6, 0}));
}

// A basement wall: fill 1.25 m, soil 18 kN/m3 with phi 30 degrees (Ka 1/3),
// surcharge 3 kN/m2.
OneWall basement(int method, float n) {
  OneWall t(method, 1, 5.0f, 1, n);
  auto& w = t.wall();
  w.basement_flag = 1;
  w.fill_height = 1.25f;
  w.soil_weight = 18;
  w.friction_angle = 30;
  w.surcharge = 3;
  // Mark 1 puts the segment up for the basement check. The check moves it to 3 when the simplified
  // method meets the rule, and to 2 while the more exact method carries the earth pressure as a
  // load.
  t.seg().earth_pressure = 1;
  return t;
}

TEST(BasementWall, EarthPressureOrdinates) {
  auto t = basement(0, 50);
  earth_pressure_values(t.m, 0);
  const auto& r = t.rec();
  EXPECT_NEAR(r.ka, 1.0f / 3, 1e-6f);
  EXPECT_EQ(r.ep_top_soil, 0);
  // Soil alone gives 18 * (1/3) * 1.25 = 7.5. The surcharge adds 3 * (1/3) = 1.0 over the whole
  // height, hence 1.0 at the top and 8.5 at the foot.
  EXPECT_NEAR(r.ep_foot_soil, 7.5f, 1e-5f);
  EXPECT_NEAR(r.ep_top, 1.0f, 1e-6f);
  EXPECT_NEAR(r.ep_foot, 8.5f, 1e-5f);
  EXPECT_EQ(r.ep_top_depth, 0);
  EXPECT_FLOAT_EQ(r.ep_foot_depth, 1.25f);

  // In a wall system, below a wall whose foot is in the ground: continued
  // through the slab of 0.2 m between them.
  WallModel m;
  m.mode = 1;
  m.n_walls = m.n_order = 2;
  m.walls.resize(2);
  m.order.resize(2);
  m.order[1].wall = 1;
  m.work.resize(2);
  // The values of the wall above are planted by hand because the lower wall continues from them.
  // In a run the upper wall must therefore be worked out first.
  m.work[0].ep_foot_depth = 1.0f;
  m.work[0].ep_foot_soil = 6.0f;
  m.work[0].ep_foot = 7.0f;
  auto& w = m.walls[1];
  w = t.wall();
  w.ceilings.push_back(Ceiling{});
  w.ceilings[0].thickness = 0.2f;
  earth_pressure_values(m, 1);
  const auto& b = m.work[1];
  EXPECT_NEAR(b.ep_top_soil, 6.0f + 18 * (1.0f / 3) * 0.2f, 1e-5f);
  // The pressure grows by 6.0 per metre from the upper foot, over the slab of 0.2 m and the fill
  // of 1.25 m: 6.0 + 6.0 * 1.45 = 14.7. The depths add up likewise, 1.0 + 0.2 + 1.25 = 2.45.
  EXPECT_NEAR(b.ep_foot_soil, 6.0f + 18 * (1.0f / 3) * 1.45f, 1e-4f);
  EXPECT_NEAR(b.ep_foot, 7.0f + 18 * (1.0f / 3) * 1.45f, 1e-4f);
  EXPECT_FLOAT_EQ(b.ep_top_depth, 1.2f);
  EXPECT_FLOAT_EQ(b.ep_foot_depth, 2.45f);
}

bool block_empty(const SectionLoads& b) {
  for (float v : b)
    if (std::fabs(v) > 1e-4f) return false;
  return true;
}

TEST(BasementWall, RuleMetKeepsTheSectionLoadsEmpty) {
  auto t = basement(0, 50);  // within 13 .. 0.45 * 1800 * 0.24
  EXPECT_EQ(check_basement_wall(t.m, t.e, t.design, 0), 1);
  EXPECT_EQ(t.e, (ErrorRecord{1001, 44, 1, 1}));
  EXPECT_EQ(t.seg().earth_pressure, 3);
  EXPECT_FLOAT_EQ(t.design.segments[0].min_normal_force, 13);
  EXPECT_NEAR(t.design.segments[0].max_normal_force, 194.4f, 0.01f);
  // Later iterations leave a segment of mark 3 as it is.
  t.e.clear();
  // The result is 0, not 1, since the rule was reported when the mark was set and is not judged
  // again.
  EXPECT_EQ(check_basement_wall(t.m, t.e, t.design, 0), 0);
  EXPECT_EQ(t.seg().earth_pressure, 3);
  EXPECT_TRUE(block_empty(t.block()));
}

TEST(BasementWall, SimplifiedMethodFailures) {
  auto low = basement(0, 10);
  EXPECT_EQ(check_basement_wall(low.m, low.e, low.design, 0), -1);
  EXPECT_EQ(low.e, (ErrorRecord{1001, 44, 2, 0}));
  EXPECT_EQ(low.rec().failure_position, (std::array<std::int16_t, 4>{0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(low.rec().failure_values[0], 10);
  EXPECT_FLOAT_EQ(low.rec().failure_values[1], 13);

  struct Case {
    float hs, d;
    std::int16_t result;
  };
  // The rule allows a clear height up to 2.60 m and asks for at least 0.24 m of thickness. The
  // last two cases miss one bound each by the smallest step.
  for (const auto& c : {Case{2.60f, 0.24f, 1}, Case{2.61f, 0.24f, -1}, Case{2.5f, 0.239f, -1}}) {
    auto t = basement(0, 50);
    t.wall().height = c.hs;
    t.wall().thickness = c.d;
    EXPECT_EQ(check_basement_wall(t.m, t.e, t.design, 0), c.result) << c.hs << " " << c.d;
    if (c.result < 0) {
      EXPECT_EQ(t.e, (ErrorRecord{1001, 44, 4, 0}));
      // The pair reported is the fill height and the clear height, also where the thickness is
      // what breaks the rule.
      EXPECT_FLOAT_EQ(t.rec().failure_values[0], 1.25f);
      EXPECT_FLOAT_EQ(t.rec().failure_values[1], c.hs);
    }
  }

  // An opening reaching into the fill.
  auto o = basement(0, 50);
  o.wall().openings.push_back(Opening{0, 0.5f, 1.0f, 1.0f, 0});
  WallSegment open = o.seg();
  open.support = 5;
  o.rec().segments.push_back(open);
  // The design was prepared for one segment. Its segment records and section loads must grow along
  // with the work record's segments, because the three lists share one index.
  o.design.segments.push_back(SegmentDesign{});
  o.design.section_loads.push_back(SectionLoads{});
  EXPECT_EQ(check_basement_wall(o.m, o.e, o.design, 0), -1);
  EXPECT_EQ(o.e, (ErrorRecord{1001, 44, 4, 0}));
}

TEST(BasementWall, MoreExactMethodTakesTheEarthPressureOffOnceTheRuleIsMet) {
  // min N1 = 18 * 2.5 * 1.25^2 / (20 * 0.24) = 14.65; max N1 = betaR d / 6.
  auto t = basement(1, 5);
  // The force of 5 is below the minimum of 14.65. This is no failure in the more exact method: the
  // earth pressure goes into the section loads and the mark becomes 2.
  EXPECT_EQ(check_basement_wall(t.m, t.e, t.design, 0), 0);
  EXPECT_EQ(t.seg().earth_pressure, 2);
  EXPECT_FALSE(block_empty(t.block()));
  EXPECT_LT(t.block()[section_head_shear(1)], 0);  // situation B in column 1
  EXPECT_LT(t.block()[section_head_shear(1)], t.block()[section_head_shear(0)]);
  // After the raising the normal force lies within the rule.
  t.set_n(50);
  // From mark 2 the check takes off what it put on before and returns to mark 1, so the section
  // loads end empty and do not hold the pressure twice.
  EXPECT_EQ(check_basement_wall(t.m, t.e, t.design, 0), 1);
  EXPECT_EQ(t.e, (ErrorRecord{1001, 44, 1, 2}));
  EXPECT_EQ(t.seg().earth_pressure, 1);
  EXPECT_TRUE(block_empty(t.block()));
}

TEST(SideLoads, UniformLoadAboveGroundOnly) {
  WallLoad ws;
  ws.kind = 2;
  ws.code = 3;
  ws.p_start = 0.5f;

  auto in_ground = basement(0, 50);
  // The fill reaches the full height of 2.5 m, which leaves no part of the wall above ground for
  // the load to act on.
  in_ground.wall().fill_height = 2.5f;
  in_ground.wall().loads.push_back(ws);
  EXPECT_EQ(apply_side_uniform_load(in_ground.m, in_ground.e, in_ground.design, 0), 0);
  EXPECT_TRUE(block_empty(in_ground.block()));

  // Two "wS" loads: only the last one acts, in columns 2 and 3 only.
  OneWall one(0, 1, 5.0f), two(0, 1, 5.0f);
  ws.p_start = 0.8f;
  one.wall().loads.push_back(ws);
  WallLoad first = ws;
  // Much larger than the second load, so that summing the two or taking the first would show at
  // once against the block with the single load.
  first.p_start = 3.0f;
  two.wall().loads = {first, ws};
  ASSERT_EQ(apply_side_uniform_load(one.m, one.e, one.design, 0), 0);
  ASSERT_EQ(apply_side_uniform_load(two.m, two.e, two.design, 0), 0);
  EXPECT_EQ(one.block(), two.block());
  EXPECT_NEAR(one.block()[section_mid_span(2)], 0.8f * 2.5f * 2.5f / 8, 1e-5f);
  EXPECT_EQ(one.block()[section_mid_span(0)], 0);
  EXPECT_EQ(one.block()[section_mid_span(1)], 0);
}

TEST(SideLoads, FourSidedSegmentOfAWallSystemSharesWithThePlate) {
  OneWall t(0, 3, 3.0f);
  t.m.mode = 1;
  t.m.n_order = 1;
  t.m.order.resize(1);
  t.wall().side_load_share = 40;
  WallLoad sw;
  sw.kind = 2;
  sw.code = 1;
  sw.level = 0;
  // Level 0 and the full height of 2.5 m make the load uniform over the wall, which is what lets
  // the closed form q l^2 / 8 serve as the expected value.
  sw.width = 2.5f;
  sw.g_start = sw.g_end = 1.0f;
  sw.p_start = sw.p_end = 1.0f;
  t.wall().loads.push_back(sw);
  ASSERT_EQ(apply_side_area_load(t.m, t.e, t.design, 0), 0);
  const auto& plate = t.design.segments[0].plate_moment;
  // The plate takes 40 % across the segment's width of 3.0 m: 0.4 * 1.0 * 9 / 8 = 0.45. With g + p
  // = 2.0 in situation B it is 0.9.
  EXPECT_NEAR(plate[0], 0.4f * 1.0f * 9 / 8, 1e-5f);  // situation A
  EXPECT_NEAR(plate[1], 0.4f * 2.0f * 9 / 8, 1e-5f);  // situation B
  EXPECT_NEAR(plate[3], plate[0], 1e-6f);
  ASSERT_EQ(t.seg().plate_loads.size(), 2u);
  EXPECT_EQ(t.seg().plate_loads[0].kind, 1);
  EXPECT_EQ(t.seg().plate_loads[1].kind, 2);
  EXPECT_FLOAT_EQ(t.seg().plate_loads[1].ordinate[0], 1.0f);  // B - A
  EXPECT_FLOAT_EQ(t.seg().plate_loads[0].reduced[0], 0.6f);
  // The strip keeps 60 %: simply supported mid-span moment 0.6 q hs^2 / 8.
  EXPECT_NEAR(t.block()[section_mid_span(0)], 0.6f * 2.5f * 2.5f / 8, 1e-5f);
}

TEST(NodeMoments, BeamRecordsOfHeadAndFoot) {
  OneWall t(1, 1, 5.0f);
  auto& r = t.rec();
  r.storey_height = 2.75f;
  r.inertia = r.inertia_below = 0.24f * 0.24f * 0.24f / 12;
  r.modulus_below = r.material.modulus;
  r.slab_modulus_top = r.slab_modulus_foot = 3e7f;
  t.wall().below_height = 2.5f;
  BeamRecord head, foot;
  head.span = {4.0f, 0};
  head.thickness = {0.2f, 0};
  head.code = {0, 3};
  head.dead_load = {10, 0};
  // The foot is an exact copy of the head, and the inertias and moduli match too, so the differing
  // signs come from the place of the bearing alone.
  foot = head;
  t.work.beam_records = {head, foot};
  // One of the two records is the wall's own, at its head. The one after it is then taken as the
  // foot bearing.
  t.work.own_beam_count = 1;
  t.work.beam_count = 2;
  ASSERT_EQ(node_moments(t.m, t.e, t.work, 0), 0);
  // A slab on the left: its moment turns the node the same way at the head
  // and the foot; the head's share is negated.
  EXPECT_GT(t.work.beam_records[0].node_moment[0], 0);
  EXPECT_GT(t.work.beam_records[0].stiffness_term, 0);
  EXPECT_LT(t.work.beam_records[1].node_moment[0], 0);
  EXPECT_EQ(t.work.beam_records[1].stiffness_term, 0);
  EXPECT_EQ(t.work.beam_records[0].node_moment[1], 0);  // no full load given

  t.work.beam_records[1].code[1] = 4;
  EXPECT_EQ(node_moments(t.m, t.e, t.work, 0), -1);
  EXPECT_EQ(t.e, (ErrorRecord{1001, 41, 1, 0}));
}


TEST(HorizontalForce, NarrowSlenderStripTakesTheCase) {
  // b 1.0, beta 1, hs 4.75: lambda 19.8 > 20 - 500 / (betaR 0.24 1.0) = 19.57.
  struct Case {
    float n;
    std::int16_t result;
  };
  for (const auto& c : {Case{100, 0}, Case{1000, 1}}) {
    SCOPED_TRACE(c.n);
    OneWall t(1, 1, 1.0f, 1, c.n);
    t.wall().height = 4.75f;
    ASSERT_EQ(t.design.horizontal.size(), 1u);
    // This check decides whether the horizontal force case is active and fills its moments and
    // buckling factors, so it has to precede check_horizontal_force_case.
    ASSERT_EQ(check_eccentricities(t.m, t.e, t.design, t.work, 0, 0), 0);
    const auto& hc = t.design.horizontal[0];
    EXPECT_EQ(hc.active, 1);
    const auto parts = horizontal_force_parts(1.0f, 4.75f, 0, 0);
    EXPECT_FLOAT_EQ(hc.mid_moment[0], parts.span);  // hinged ends: only the span part
    EXPECT_FLOAT_EQ(hc.buckling[0], 1.0f);
    EXPECT_EQ(check_horizontal_force_case(t.m, t.e, t.design, 0, 0), c.result);
    // This case has its own safety factor of 1.5, not the segment's 2.0. The force of 1000 gives
    // 4167 kN/m2 by itself, already above this stress; 100 gives only 417.
    EXPECT_NEAR(hc.permissible, t.rec().material.beta_r / 1.5f, 0.01f);
    if (c.result == 1) {
      EXPECT_EQ(t.e, (ErrorRecord{1001, 4, 7, 0}));
    }
  }
  // 2.0 m wide: one inactive record.
  OneWall wide(1, 1, 2.0f, 2, 100);
  wide.wall().height = 4.75f;
  ASSERT_EQ(wide.design.horizontal.size(), 1u);
  ASSERT_EQ(check_eccentricities(wide.m, wide.e, wide.design, wide.work, 0, 0), 0);
  // At twice the width the same slender wall no longer takes the case. The record still exists, so
  // the flag must be read before its values.
  EXPECT_EQ(wide.design.horizontal[0].active, 0);
}

TEST(LoadCollectingRatio, SpanOfTheOpeningsAroundTheSegment) {
  OneWall t(0, 1, 1.0f);
  t.wall().length = 6.0f;
  auto& segs = t.rec().segments;
  auto piece = [&](float x, float len, std::int16_t support) {
    // Copies the current first segment and overwrites only its place, length and support. The
    // pieces are complete before the list is assigned, so reading segs[0] is still valid then.
    WallSegment s = segs[0];
    s.x = x;
    s.length = s.clear_length = len;
    s.support = support;
    return s;
  };
  // Wall pieces at 0..1, 2..4 and 5..6 with openings between them, support codes 5 and 6. A piece
  // collects load up to the middle of the opening beside it, at 1.5 and 4.5, or to the wall's end.
  segs = {piece(0, 1, 1), piece(1, 1, 5), piece(2, 2, 1), piece(4, 1, 6), piece(5, 1, 1)};
  EXPECT_FLOAT_EQ(load_collecting_ratio(t.m, 0, 0), 1.5f);  // 1.5 / 1.0
  EXPECT_FLOAT_EQ(load_collecting_ratio(t.m, 0, 2), 1.5f);  // (4.5 - 1.5) / (4 - 2)
  EXPECT_FLOAT_EQ(load_collecting_ratio(t.m, 0, 4), 1.5f);  // (6 - 4.5) / (6 - 5)
  segs = {piece(0, 6, 1)};
  EXPECT_FLOAT_EQ(load_collecting_ratio(t.m, 0, 0), 1.0f);
}

}  // namespace
}  // namespace vx::masonry
