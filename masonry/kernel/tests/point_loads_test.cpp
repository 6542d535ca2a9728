// Point-load checks on a wall whose check levels stand in its result block.
#include <gtest/gtest.h>

#include <cmath>

#include "masonry/kernel/arb8_writer.h"
#include "masonry/kernel/design.h"
#include "masonry/kernel/tests/test_util.h"

namespace vx::masonry {
namespace {

// A separate wall 6.0 m long, 2.4 m high and 0.24 m thick with one segment
// of one strip held at head and foot, its three check levels (head,
// mid-height, foot) in the result file with a constant line load.
struct PointLoadWall {
  test::WorkDir dir;
  Arb8File file{dir / "arb8"};
  WallModel m;
  WallLoadWork work;
  DesignWork design;
  ErrorRecord e;

  explicit PointLoadWall(int method, float mid_line_load = 100, int segments = 1) {
    m.n_walls = 1;
    m.walls.resize(1);
    m.work.resize(1);
    auto& w = m.walls[0];
    w.length = 6.0f;
    w.height = 2.4f;
    w.thickness = 0.24f;
    auto& r = m.work[0];
    r.method = static_cast<std::int16_t>(method);
    r.n_combinations = 6;
    r.n_combinations_used = 6;
    material_values_kind0(5, 4, 3, 0.24f, r.material);  // sigma0 1800, betaR 4806
    for (int k = 0; k < segments; ++k) {
      WallSegment s;
      s.x = 6.0f * static_cast<float>(k) / static_cast<float>(segments);
      s.length = s.clear_length = 6.0f / static_cast<float>(segments);
      s.support = 1;
      s.safety_factor = 2.0f;
      s.strip_count = 1;
      s.strips.resize(1);
      r.segments.push_back(s);
    }
    r.n_segments = static_cast<std::int16_t>(segments);
    prepare_design_work(r, design);
    begin_segment_checks(r.segments[0], design);
    design.strips[0].permissible = 1800;

    file.create();
    arb8::WriteBlockOffset(file, 0, 124);
    arb8::BlockWriter block(file, 124, segments, 3);
    block.write_frame_start(0);
    const float depths[] = {0.0f, 1.2f, 2.4f};
    for (int l = 0; l < 3; ++l) {
      const float q = l == 1 ? mid_line_load : 100.0f;
      arb8::CutItem a{0.0f, {}}, b{6.0f, {}};
      a.loads.fill(q);
      block.write_cut(l, arb8::CutRecord{depths[l], {a, b}});
    }
  }
  WallWorkRecord& rec() { return m.work[0]; }
  PointLoad& add_load(float x, float width, float level, std::int16_t segment = 0) {
    PointLoad p;
    p.kind = 3;
    p.segment = segment;
    p.x = x;
    p.width = width;
    p.level = level;
    p.stress.fill(30);
    p.maxima.fill(1000);
    rec().point_loads.push_back(p);
    design.point_loads.push_back(PointLoadDesign{});
    return rec().point_loads.back();
  }
  std::int16_t check(int segment = 0) { return check_point_loads(m, e, design, work, file, 0, segment); }
};

TEST(PointLoads, SimplifiedMethodUpperHalfAndMidHeightStress) {
  struct Case {
    float level, mid_line_load;
    std::int16_t near_head;
    float permissible;
    std::int16_t result;
  };
  const Case cases[] = {
      {1.2f, 400, 1, 1.3f * 1800, 0},  // exactly at mid-height: upper half
      {1.21f, 400, 0, 1800, 0},
      {1.2f, 450, 1, 1.3f * 1800, 1},  // 1875 kN/m2 under the load at mid-height
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.mid_line_load);
    PointLoadWall t(0, c.mid_line_load);
    t.add_load(2.0f, 0.3f, c.level);
    EXPECT_EQ(t.check(), c.result);
    const auto& pd = t.design.point_loads[0];
    EXPECT_EQ(pd.near_head, c.near_head);
    EXPECT_FLOAT_EQ(pd.permissible_area, c.permissible);
    EXPECT_FLOAT_EQ(pd.strip_permissible, 1800);
    if (c.result == 1) {
      EXPECT_EQ(t.e, (ErrorRecord{1001, 4, 5, 0}));
    }
  }
}

TEST(PointLoads, SpreadDepthBelowTheLoad) {
  // Load stress 2500 above 1.3 sigma0 = 2340 at depth 0, the wall 100 / 0.24
  // = 417 kN/m2 at mid-height: the partial-area check fails, and the spread
  // reaches 1800 kN/m2 at (2500 - 1800) / (2500 - 417) of the 1.2 m down to
  // that level.
  PointLoadWall t(0, 100);
  auto& p = t.add_load(2.0f, 0.3f, 0.0f);
  p.maxima.fill(2500);
  ASSERT_EQ(t.check(), 1);
  EXPECT_EQ(t.e, (ErrorRecord{1001, 4, kPartialAreaExceeded, 0}));
  const float s = 100 / 0.24f;
  EXPECT_NEAR(t.design.point_loads[0].spread_depth[0], (2500 - 1800) / (2500 - s) * 1.2f, 1e-4f);
  // The stress under the load, as the point-load list reports it, is the maximum.
  EXPECT_FLOAT_EQ(t.design.point_loads[0].edge_stress[0], 2500);
}

TEST(PointLoads, LoadOfNoSegmentIsCheckedOncePerDesign) {
  PointLoadWall t(0, 100, 2);
  t.add_load(2.0f, 0.3f, 0.5f, 2000);
  EXPECT_EQ(t.check(0), 0);
  EXPECT_EQ(t.rec().point_loads[0].segment, 1990);
  EXPECT_FLOAT_EQ(t.design.point_loads[0].strip_permissible, 1800);  // sigma0, k = 1
  EXPECT_FLOAT_EQ(t.design.point_loads[0].k1, 1.0f);
  t.design.point_loads[0] = PointLoadDesign{};
  EXPECT_EQ(t.check(1), 0);
  EXPECT_EQ(t.design.point_loads[0], PointLoadDesign{});
}

TEST(PointLoads, LoadOfNoSegmentAtMidHeightInTheMoreExactMethod) {
  // No governing strip: centric at mid-height, against betaR / 2.
  struct Case {
    float mid_line_load;
    std::int16_t result;
  };
  for (const auto& c : {Case{500, 0}, Case{600, 1}}) {
    SCOPED_TRACE(c.mid_line_load);
    PointLoadWall t(1, c.mid_line_load);
    t.add_load(2.0f, 0.3f, 0.5f, 2000);
    EXPECT_EQ(t.check(), c.result);
    const auto& pd = t.design.point_loads[0];
    EXPECT_FLOAT_EQ(pd.strip_permissible, t.rec().material.beta_r / 2);
    EXPECT_NEAR(pd.mid_stress[0], c.mid_line_load / 0.24f, 0.01f);
    EXPECT_EQ(pd.buckling[0], 0);
    if (c.result == 1) {
      EXPECT_EQ(t.e, (ErrorRecord{1001, 4, 5, 0}));
    }
  }
}

TEST(PointLoads, PartialAreaFactorByTheNearestOpening) {
  struct Case {
    float opening_x, factor;
  };
  for (const auto& c : {Case{3.3f, 1.0f + 0.1f * 1.0f / 0.3f}, Case{4.3f, 1.5f}}) {
    SCOPED_TRACE(c.opening_x);
    PointLoadWall t(1);
    t.m.walls[0].openings.push_back(Opening{c.opening_x, 0, 1.0f, 1.0f, 0});
    t.add_load(2.0f, 0.3f, 1.5f);
    ASSERT_EQ(t.check(), 0);
    EXPECT_NEAR(t.design.point_loads[0].permissible_area, t.rec().material.beta_r / 2 * c.factor, 0.05f);
    EXPECT_NEAR(t.design.point_loads[0].line_load[0], 30 / 0.3f, 1e-4f);
  }
}

TEST(PointLoads, PartialAreaCompressionIsACountedFailure) {
  // More exact method, no opening: permissible betaR / 2 x 1.5 = 3604.5
  // kN/m2; a centric load of P kN on 0.3 m presses P / 0.3 / 0.24 on the
  // wall below it (lower half: no check at mid-height).
  struct Case {
    float load, stress;
    std::int16_t result;
  };
  for (const auto& c : {Case{200, 200 / 0.3f / 0.24f, 0}, Case{300, 300 / 0.3f / 0.24f, 1}}) {
    SCOPED_TRACE(c.load);
    PointLoadWall t(1);
    t.add_load(2.0f, 0.3f, 1.5f).stress.fill(c.load);
    EXPECT_EQ(t.check(), c.result);
    const auto& pd = t.design.point_loads[0];
    EXPECT_NEAR(pd.permissible_area, t.rec().material.beta_r / 2 * 1.5f, 0.05f);
    EXPECT_NEAR(pd.edge_stress[0], c.stress, 0.05f);
    EXPECT_EQ(t.e, c.result ? (ErrorRecord{1001, 4, kPartialAreaExceeded, 0}) : ErrorRecord{});
  }
}

TEST(PointLoads, EccentricityAtTheEdgeUnderTheLoadEndsTheWall) {
  // beta 1 and lambda 10: total = 4/3 e + 0.01333 at mid-height.
  const float d = 0.24f;
  struct Case {
    float total;
    std::int16_t result;
  };
  // Short of the edge the section is checked for its edge stress instead,
  // which fails as a counted failure.
  for (const auto& c : {Case{d / 2 - 0.0005f, -1}, Case{d / 2 - 0.003f, 1}}) {
    SCOPED_TRACE(c.total);
    PointLoadWall t(1, 100);
    const float e = (c.total - 2.4f * 10 / 1800) / (1 + 2.4f * 25 * 10 / 1800);
    for (int col = 0; col < 4; ++col) t.design.section_loads[0][section_moment(10, col)] = -100 * e;
    // The first load stands on a segment skipped this iteration: not in the list.
    t.rec().segments.push_back(t.rec().segments[0]);
    t.rec().segments[1].earth_pressure = 1;
    t.add_load(4.0f, 0.3f, 0.3f, 1);
    t.add_load(2.0f, 0.3f, 0.3f, 0);
    EXPECT_EQ(t.check(), c.result);
    if (c.result < 0) {
      EXPECT_EQ(t.e, (ErrorRecord{1001, 46, 5, 0}));
      EXPECT_EQ(t.rec().failure_position, (std::array<std::int16_t, 4>{0, 0, 0, 3}));
      EXPECT_NEAR(t.rec().failure_values[0], c.total, 1e-5f);
    } else {
      EXPECT_EQ(t.e, (ErrorRecord{1001, 4, 5, 0}));
      EXPECT_NEAR(t.design.point_loads[1].mid_eccentricity[0], c.total, 1e-5f);
      EXPECT_GT(t.design.point_loads[1].mid_stress[0], 1800);
      EXPECT_TRUE(std::isfinite(t.design.point_loads[1].mid_stress[0]));
    }
  }
}

TEST(PointLoads, UnreadableCheckLevelsEndTheWallWithAReason) {
  PointLoadWall t(0);
  t.add_load(2.0f, 0.3f, 1.0f);
  Arb8File missing(t.dir / "no-such-dir" / "arb8");
  EXPECT_EQ(check_point_loads(t.m, t.e, t.design, t.work, missing, 0, 0), -1);
  EXPECT_EQ(t.e.error_class, 1001);
  EXPECT_EQ(t.e.check_number, 9);
  EXPECT_EQ(t.e.error_detail, Arb8File::kOpen);

  // A level claiming more points than a level can hold.
  ErrorRecord e;
  const std::int32_t first = arb8::BlockWriter::Open(t.file, 0).entry(0);
  t.file.write_i16(first + 4, 30000);
  EXPECT_EQ(check_point_loads(t.m, e, t.design, t.work, t.file, 0, 0), -1);
  EXPECT_EQ(e, (ErrorRecord{1001, 48, 10, 0}));
}

}  // namespace
}  // namespace vx::masonry
