// Walls from keyword texts through the load take-over and the check sections,
// then one design iteration of every check in the design's order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "masonry/kernel/design.h"
#include "masonry/kernel/driver.h"
#include "masonry/kernel/tests/test_util.h"

namespace vx::masonry {
namespace {

// The outcome of one iteration of the checks of one wall.
struct Iteration {
  std::int16_t material = 0, basement = 0, nodes = 0;
  std::vector<std::int16_t> eccentricities, stresses, horizontal, point_loads;
  std::vector<std::vector<StripResult>> strips;
  std::vector<WallSegment> segments;
  std::vector<BeamRecord> beams;
  WallWorkRecord record;
  ErrorRecord error;
  DesignWork design;
};

// Runs the kernel on the text with a design step that runs the checks once
// per wall; the outcome of each designed wall by its position.
std::vector<Iteration> run_all(const std::string& text) {
  test::WorkDir dir;
  test::WriteFile(dir / "arb1", text);
  KernelRun run;
  run.status = [](const StatusText&, const StatusText&) {};
  std::vector<Iteration> walls;
  run.steps.dimension_wall = [&](WallModel& m, ErrorRecord& e, WallLoadWork& work, int i,
                                 Arb8File& f) -> std::int16_t {
    if (walls.size() <= static_cast<std::size_t>(i)) walls.resize(static_cast<std::size_t>(i) + 1);
    Iteration& it = walls[static_cast<std::size_t>(i)];
    it = Iteration{};
    WallWorkRecord& r = m.work[static_cast<std::size_t>(i)];
    r.n_combinations_used = r.n_combinations == 4 ? 6 : r.n_combinations;
    DesignWork& d = it.design;
    prepare_design_work(r, d);
    apply_side_area_load(m, e, d, i);
    apply_side_uniform_load(m, e, d, i);
    it.material = material_step(m, e, i, i);
    if (it.material < 0) return 0;
    if (m.wall_at(i).basement_flag == 1) it.basement = check_basement_wall(m, e, d, i);
    if (it.basement < 0) return 0;
    it.nodes = node_moments(m, e, work, i);
    for (int k = 0; k < static_cast<int>(r.segments.size()); ++k) {
      if (r.segments[static_cast<std::size_t>(k)].earth_pressure == 1) continue;
      begin_segment_checks(r.segments[static_cast<std::size_t>(k)], d);
      it.eccentricities.push_back(check_eccentricities(m, e, d, work, i, k));
      if (it.eccentricities.back() < 0) break;
      it.stresses.push_back(check_segment_stresses(m, e, d, work, i, k));
      it.horizontal.push_back(check_horizontal_force_case(m, e, d, i, k));
      it.point_loads.push_back(check_point_loads(m, e, d, work, f, i, k));
      it.strips.push_back(d.strips);
    }
    it.segments = r.segments;
    it.beams = work.beam_records;
    it.record = r;
    it.error = e;
    e.clear();
    return 0;
  };
  run_kernel(run, dir.path);
  return walls;
}

Iteration run_checks(const std::string& text) {
  auto walls = run_all(text);
  return walls.empty() ? Iteration{} : walls.front();
}

// A separate wall 4.0 m long, 2.5 m high: slabs of 4.8 m and 4.0 m at the
// head and at the foot, a line load on its head.
std::string separate_wall(int type_code, const char* stone_mortar, int category) {
  return std::string("AL\n0 1 0\nWA   W1\nGE\n") + std::to_string(type_code) + " 4.0 2.5 0.24 0 0 0 0 " +
         std::to_string(category) + "\nAN\n" + stone_mortar +
         " 3 60 2.0 2.5 0\n"
         "OB\n3 0 2 25 12.5 8.0 0.0 S S 2.5 0.24 0.16\n4.8 4.0 5.0 2.0 5.0 2.0\n"
         "NA\n0.0 0.0 2 100 0\n"
         "UN\n3 0 2 25 0.0 0.0 0.0 S S 2.5 0.24 0.16\n4.8 4.0 5.0 2.0 5.0 2.0\nEN\n";
}

bool finite(const StripResult& s) {
  const auto* v = reinterpret_cast<const float*>(&s);
  for (std::size_t k = 0; k < sizeof(StripResult) / sizeof(float); ++k) {
    if (!std::isfinite(v[k])) return false;
  }
  return true;
}

TEST(WallChecks, SimplifiedMethodOfASeparateWall) {
  // "12"/" III" fixed (stone code 5, mortar code 4), ceiling support "e".
  const auto it = run_checks(separate_wall(0, "5 0 4", 2));
  ASSERT_EQ(it.material, 0);
  EXPECT_FLOAT_EQ(it.record.material.sigma0, 1800);
  EXPECT_EQ(it.record.design_state, 0);
  ASSERT_EQ(it.nodes, 0);
  ASSERT_FALSE(it.strips.empty());
  for (std::size_t k = 0; k < it.strips.size(); ++k) {
    EXPECT_EQ(it.eccentricities[k], 0);
    EXPECT_GE(it.stresses[k], 0);
    for (const StripResult& s : it.strips[k]) {
      EXPECT_TRUE(finite(s));
      EXPECT_FLOAT_EQ(s.buckling[0], 0.9f);  // held at head and foot, d 0.24
      EXPECT_FLOAT_EQ(s.k1, 1.0f);
      // The head bearings carry the slabs of 4.8 m: k3 = 1.7 - 4.8 / 6.
      EXPECT_NEAR(s.k3, 0.9f, 1e-6f);
      EXPECT_NEAR(s.permissible, 1800 * std::min(s.k2, 0.9f), 0.01f);
      // Centric in the simplified method: the edge stress is N / d.
      EXPECT_GT(s.edge_stress[0][0], 0);
    }
  }
  const WallSegment& s0 = it.segments[0];
  EXPECT_NEAR(it.strips[0][0].edge_stress[1][1], s0.strips[0].levels[1][1] / 0.24f, 0.01f);
}

TEST(WallChecks, MoreExactMethodTakesTheNodeMoments) {
  const auto it = run_checks(separate_wall(1, "5 0 4", 0));
  ASSERT_EQ(it.material, 0);
  ASSERT_EQ(it.nodes, 0);
  ASSERT_FALSE(it.beams.empty());
  ASSERT_FALSE(it.strips.empty());
  EXPECT_GT(it.beams[0].stiffness_term, 0);
  const StripResult& s = it.strips[0][0];
  EXPECT_TRUE(finite(s));
  EXPECT_NE(s.head_moment[1], 0);
  EXPECT_GT(s.buckling[1], 0.74f);
  EXPECT_LE(s.buckling[1], 1.0f);
  // Permissible stress of the more exact method: betaR over the safety factor.
  EXPECT_NEAR(s.permissible, 2.67f * 1800 / it.segments[0].safety_factor, 0.05f);
  // The head moment is the node moment of the strip's bearing, limited to d/3 at most.
  const float nh = it.segments[0].strips[0].levels[0][1];
  EXPECT_LE(std::fabs(s.head_eccentricity[1]), 0.08f + 1e-6f);
  EXPECT_NEAR(s.head_eccentricity[1], nh > 0.001f ? -s.head_moment[1] / nh : 0.0f, 1e-5f);
}

TEST(WallChecks, MaterialSearchStartsAtTheWeakestAdmissibleMasonry) {
  const auto it = run_checks(separate_wall(0, "100 0 100", 0));
  ASSERT_EQ(it.material, 0);
  EXPECT_EQ(it.record.stone_index, 1);
  EXPECT_EQ(it.record.mortar_index, 1);
  EXPECT_EQ(it.record.design_state, 1);
  EXPECT_FLOAT_EQ(it.record.material.sigma0, 300);
}

// A wall system of a storey over a basement wall of 0.365 m with 1.5 m of
// fill (soil 18 kN/m3, phi 30 degrees, surcharge 4 kN/m2).
std::string over_basement(const char* self_weight) {
  return std::string(
             "AL\n1 2 2\nWA   OG\nGE\n1 5.0 2.75 0.24 0 0 1 0 0\nAN\n5 0 4 3 60 2.0 2.5 0\nNA\n0.0 0.0 2 25\n"
             "DE\nL 0.18 25 5.0 2.0 S S S S 0.0 5.0 4.0\n"
             "WA   KG\nGE\n1 5.0 2.5 0.365 0 0 1 0 0\nAN\n5 0 4 3 60 2.0 2.5 1\nKE\n18.0 30.0 4.0 1.5\nNA\n") +
         self_weight +
         " 0.0 2 25\nDE\nL 0.18 25 8.0 2.0 S S S S 0.0 5.0 4.0\n"
         "LA\nOG          0.0 0.0 J N 0.5 0 0 0.0\nKG          0.0 0.0 J N 0.5 0 0 0.0\nEN\n";
}

TEST(WallChecks, BasementWallOfAWallSystem) {
  // With its self weight the wall meets the basement rule (mark 3): no earth
  // pressure enters its section loads.
  {
    const auto walls = run_all(over_basement("18.0"));
    ASSERT_EQ(walls.size(), 2u);
    const Iteration& kg = walls[1];
    EXPECT_NEAR(kg.record.ka, 1.0f / 3, 1e-6f);
    EXPECT_NEAR(kg.record.ep_foot_soil, 18 * 1.5f / 3, 1e-4f);
    EXPECT_NEAR(kg.record.ep_top, 4.0f / 3, 1e-5f);
    EXPECT_EQ(kg.basement, 1);
    ASSERT_EQ(kg.segments.size(), 1u);
    EXPECT_EQ(kg.segments[0].earth_pressure, 3);
    for (float v : kg.design.section_loads[0]) EXPECT_EQ(v, 0);
    for (const auto& s : kg.strips[0]) EXPECT_TRUE(finite(s));
  }
  // Without it the normal force stays below min N1: the earth pressure is
  // added (mark 2) and its moment at mid-height is more than the section
  // takes: (1001, 46, 2) with the failure record.
  {
    const auto walls = run_all(over_basement("0.0"));
    ASSERT_EQ(walls.size(), 2u);
    const Iteration& kg = walls[1];
    EXPECT_EQ(kg.basement, 0);
    ASSERT_EQ(kg.segments.size(), 1u);
    EXPECT_EQ(kg.segments[0].earth_pressure, 2);
    EXPECT_GT(kg.design.section_loads[0][section_mid_span(1)], 0);
    ASSERT_EQ(kg.eccentricities.size(), 1u);
    EXPECT_EQ(kg.eccentricities[0], -1);
    EXPECT_EQ(kg.error.check_number, 46);
    EXPECT_EQ(kg.error.error_detail, 2);
    EXPECT_EQ(kg.record.failure_position[3], 1);
    EXPECT_GT(kg.record.failure_values[0], 0.365f / 3);
    EXPECT_FLOAT_EQ(kg.record.failure_values[1], 0.365f / 3);
  }
}

}  // namespace
}  // namespace vx::masonry
