// Loads brought down the wall, the in-plane forces at a level and the
// choice of the check levels.
#include <gtest/gtest.h>

#include <cmath>

#include "wall_fixture.h"

namespace vx::masonry {
namespace {

using test::Hole;
using test::Load;
using test::Wall;

// The tests call the spreading functions directly, without the driver that walks down the check
// levels, so each test passes its own level and step. Levels are metres measured down from the
// head of the wall.
struct SpreadTest : test::WallFixture {
  // A wall system of one wall, taken over, with an empty load list.
  void Take(WallRecord w) {
    // The order matters: the take-over builds the wall's work record and its point loads first,
    // then the list is emptied, so a test starts with just the segments it appends itself. The
    // support range spans the whole wall until a test narrows it.
    System({w});
    ASSERT_EQ(TakeOver(), 0);
    work.load_segments.assign(9, LoadSegment{});
    work.load_segment_count = 0;
    work.support_from = 0;
    work.support_to = w.length;
  }
  const LoadSegment& Seg(int i) const { return work.load_segments[static_cast<std::size_t>(i)]; }
};

TEST_F(SpreadTest, SegmentsWidenByTheStepOverTheTangentOfTheAngle) {
  Take(Wall(6.0f, 2.75f, 0.24f));
  append_load_segment(work, {2.0f, 1.0f, {1, 2, 3}});
  ASSERT_EQ(spread_loads_to_level(model, error, work, 0.5f, 0.5f, 0), 0);
  // A step of 0.5 at 60 degrees gives 0.5 / 1.732 = 0.2887 on each side, so the segment 2.0 to 3.0
  // becomes 1.711 to 3.289. Its components keep their values: they are totals over the segment,
  // not values per metre.
  const float s = 0.5f / std::tan(60 * 3.14159265f / 180);
  EXPECT_NEAR(s, 0.2887f, 1e-4);
  EXPECT_NEAR(Seg(0).x, 2.0f - s, 1e-5);
  EXPECT_NEAR(Seg(0).length, 1.0f + 2 * s, 1e-5);
  EXPECT_FLOAT_EQ(Seg(0).components[2], 3);
  EXPECT_EQ(work.load_segment_count, 1);  // no self weight without "NA" values

  // A step of 1 mm widens nothing and adds no self weight.
  model.walls[0].na_first = 18.0f;
  // With na_first set, the unchanged count comes from the small step and not from a missing
  // weight. Widening would have added 2 * 0.00058 to the length, far more than the tolerance.
  ASSERT_EQ(spread_loads_to_level(model, error, work, 0.501f, 0.001f, 0), 0);
  EXPECT_NEAR(Seg(0).length, 1.0f + 2 * s, 1e-5);
  EXPECT_EQ(work.load_segment_count, 1);
}

TEST_F(SpreadTest, WideningStopsAtTheWallEndsAndTheEdgesOfTheWallBelow) {
  Take(Wall(6.0f, 2.75f, 0.24f));
  work.support_from = 1.0f;
  work.support_to = 5.0f;
  append_load_segment(work, {0.1f, 0.3f, {1, 1, 1}});  // left of the support: stops at 0
  append_load_segment(work, {1.2f, 0.5f, {1, 1, 1}});  // on it: stops at its edge
  append_load_segment(work, {4.0f, 0.9f, {1, 1, 1}});
  // The spread is 1.0 / 1.732 = 0.577. Unlimited, the three segments would reach -0.477, 0.623 and
  // 5.477; the limits turn these into 0, 1.0 and 5.0. A segment starting outside the support range
  // is held by the wall end instead.
  ASSERT_EQ(spread_loads_to_level(model, error, work, 1.0f, 1.0f, 0), 0);
  EXPECT_NEAR(Seg(0).x, 0, 1e-6);
  EXPECT_NEAR(Seg(1).x, 1.0f, 1e-6);
  EXPECT_NEAR(Seg(2).x + Seg(2).length, 5.0f, 1e-5);
}

TEST_F(SpreadTest, TrapezoidalLineLoadIsARectangleAndAHalfBlock) {
  WallRecord w = Wall(6.0f, 2.75f, 0.24f);
  w.loads = {Load(0, 0, 1.0f, 0, 1.0f, 2.0f, 4.0f)};
  Take(w);
  ASSERT_EQ(spread_loads_to_level(model, error, work, 0, 0, 0), 0);
  ASSERT_EQ(work.load_segment_count, 2);
  EXPECT_FLOAT_EQ(Seg(0).x, 1.0f);
  EXPECT_FLOAT_EQ(Seg(0).length, 1.0f);
  // The load rises from 2 to 4 over 1 m. The rectangle carries 2 / 0.24 = 8.333 over the full
  // length; the triangle carries (4 - 2) / 2 / 0.24 = 4.167, spread evenly over the half at the
  // larger end. Together they keep the total of 3 / 0.24 = 12.5.
  EXPECT_NEAR(Seg(0).components[0], 8.333f, 1e-3);
  EXPECT_FLOAT_EQ(Seg(1).x, 1.5f);
  EXPECT_FLOAT_EQ(Seg(1).length, 0.5f);
  EXPECT_NEAR(Seg(1).components[0], 4.167f, 1e-3);
  // Without a p part, the second component equals the first.
  EXPECT_NEAR(Seg(1).components[1], 4.167f, 1e-3);
}

TEST_F(SpreadTest, PointLoadsEnterTheListOnce) {
  WallRecord w = Wall(6.0f, 2.75f, 0.24f);
  w.loads = {Load(1, 0, 3.0f, 0.2f, 0.3f, 12.0f, 0, 6.0f)};
  Take(w);
  // The load acts at level 0.2, so level 0 does not reach it yet; the call for level 0.3 does.
  ASSERT_EQ(spread_loads_to_level(model, error, work, 0, 0, 0), 0);
  EXPECT_EQ(work.load_segment_count, 0);
  ASSERT_EQ(spread_loads_to_level(model, error, work, 0.3f, 0.3f, 0), 0);
  ASSERT_EQ(work.load_segment_count, 1);
  // The second component holds g and p together: (12 + 6) / 0.24 = 75.
  EXPECT_NEAR(Seg(0).components[1], 18.0f / 0.24f, 1e-3);
  const PointLoad& p = Work().point_loads[0];
  // Kind 2 marks a point load as already in the list, and its stress is cleared. The later call
  // for level 0.4 therefore adds no second segment for it.
  EXPECT_EQ(p.kind, 2);
  EXPECT_FLOAT_EQ(p.stress[0], 0);
  ASSERT_EQ(spread_loads_to_level(model, error, work, 0.4f, 0.1f, 0), 0);
  EXPECT_EQ(work.load_segment_count, 1);
}

TEST_F(SpreadTest, SelfWeightSpansThePiersBesideACutOpening) {
  WallRecord w = Wall(6.0f, 2.75f, 0.24f);
  w.na_first = 18.0f;
  w.na_second = 0.48f;  // 2 kN/m3 over the thickness
  w.openings = {Hole(2.0f, 0.5f, 1.0f, 1.5f)};
  Take(w);
  // The take-over created two bearings at level 0.502, which this step passes. Unmarked, they
  // would enter the list and blur the count of self weight segments.
  for (PointLoad& p : model.work[0].point_loads) p.kind = 2;  // the lintel bearings are in already
  // The step runs from 0.5 to 1.0, beside the opening, so weight arises only on the piers 0 to 2.0
  // and 3.0 to 6.0. At 18 + 0.48 / 0.24 = 20 kN/m3 they get 20 and 30.
  ASSERT_EQ(spread_loads_to_level(model, error, work, 1.0f, 0.5f, 0), 0);
  ASSERT_EQ(work.load_segment_count, 2);
  EXPECT_FLOAT_EQ(Seg(0).length, 2.0f);
  EXPECT_NEAR(Seg(0).components[0], 2.0f * 20.0f * 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(Seg(1).x, 3.0f);
  EXPECT_NEAR(Seg(1).components[2], 3.0f * 20.0f * 0.5f, 1e-3);
}

TEST_F(SpreadTest, LoadOverAnOpeningGoesToItsLintelBearings) {
  WallRecord w = Wall(6.0f, 2.75f, 0.24f);
  w.openings = {Hole(2.0f, 0.5f, 1.0f, 1.5f, 0.25f)};
  Take(w);
  append_load_segment(work, {2.1f, 0.4f, {5, 10, 10}});  // centre 2.3
  ASSERT_EQ(carry_loads_over_openings(model, error, work, 0.5f, 0), 0);
  // The segment left the list; the two bearings entered it with the load.
  ASSERT_EQ(work.load_segment_count, 2);
  // The load is shared by the lever rule between the bearing centres: f = (3.125 - 2.3) / 1.25 =
  // 0.66. The left bearing takes 0.66 * 5 = 3.3 of the first component, the right one 0.34 * 10 =
  // 3.4 of the second.
  const float cl = 1.875f, cr = 3.125f, f = (cr - 2.3f) / (cr - cl);
  EXPECT_NEAR(Seg(0).x, 1.75f, 1e-5);
  EXPECT_NEAR(Seg(0).components[0], 5 * f, 1e-4);
  EXPECT_NEAR(Seg(1).components[1], 10 * (1 - f), 1e-4);
  for (const PointLoad& p : Work().point_loads) {
    // Mark 2 keeps a later spreading step from entering the bearings again. Their level is now the
    // opening's edge itself, not the 0.502 given by the take-over.
    EXPECT_EQ(p.kind, 2);
    EXPECT_NEAR(p.level, 0.5f, 1e-6);
  }
}

TEST_F(SpreadTest, LoadOverAnOpeningWithoutABearingFails) {
  WallRecord w = Wall(6.0f, 2.75f, 0.24f);
  // An opening at the wall start has no room for a left bearing, so the load above it has only one
  // side to go to and the call fails.
  w.openings = {Hole(0, 0.5f, 1.0f, 1.5f)};
  Take(w);
  append_load_segment(work, {0, 0.6f, {5, 5, 5}});
  EXPECT_LT(carry_loads_over_openings(model, error, work, 0.5f, 0), 0);
  EXPECT_EQ(error, (ErrorRecord{1001, 321, 1, 0}));
}

TEST_F(SpreadTest, LineLoadWithoutWidthFails) {
  WallRecord w = Wall(6.0f, 2.75f, 0.24f);
  w.loads = {Load(0, 0, 1.0f, 0, 1.0f, 2.0f, 4.0f)};
  Take(w);
  // The width is zeroed after the take-over, so it is the spreading that meets the zero and
  // reports it.
  model.walls[0].loads[0].width = 0;
  model.walls[0].loads[0].kind = 0;
  EXPECT_LT(spread_loads_to_level(model, error, work, 0, 0, 0), 0);
  EXPECT_EQ(error, (ErrorRecord{1001, 32, 2, 0}));
}

struct InPlaneTest : SpreadTest {};

TEST_F(InPlaneTest, BandLoadOverTheHeightGivesForceAndMomentAtEveryLevel) {
  const float L = 4.0f, H = 2.5f, d = 0.24f, wv = 3.0f;
  WallRecord w = Wall(L, H, d);
  w.loads = {Load(0, 4, 0, 0, 0, 0, 0, wv)};
  Take(w);
  const float I = d * L * L * L / 12;
  for (const float z : {1.0f, H}) {
    SCOPED_TRACE(z);
    // The list is rebuilt on each call, hence one strip load at both levels. With I = 0.24 * 64 /
    // 12 = 1.28, the moment 1.5 at level 1.0 gives edge values of 4 * 1.5 / 2.56 = 2.34, with
    // opposite signs at the two wall ends.
    ASSERT_EQ(in_plane_section_forces(model, error, work, 0, z), 0);
    ASSERT_EQ(work.strip_load_count, 1);
    const float e = L * (wv * z * z / 2) / (2 * I);
    EXPECT_NEAR(work.strip_loads[0].values[3], e, 1e-3);
    EXPECT_NEAR(work.strip_loads[0].values[6], -e, 1e-3);
    EXPECT_FLOAT_EQ(work.strip_loads[0].values[0], 0);
  }
  const WallWorkRecord& r = Work();
  ASSERT_EQ(r.n_shear_panels, 1);
  // Two combinations: two values per pier, without the "wI" cases.
  EXPECT_FLOAT_EQ(r.shear_panels[0].shear_force[3], 0);
  // Four combinations extend the values to six per pier, and index 3 is then filled. At the foot
  // the force is 3 * 2.5 = 7.5, the moment 9.375 and the peak shear stress 1.5 * 7.5 / 0.96 =
  // 11.72.
  model.work[0].n_combinations = 4;
  ASSERT_EQ(in_plane_section_forces(model, error, work, 0, H), 0);
  EXPECT_NEAR(r.shear_panels[0].shear_force[3], wv * H, 1e-4);
  EXPECT_NEAR(r.shear_panels[0].moment[3], wv * H * H / 2, 1e-4);
  EXPECT_NEAR(r.shear_panels[0].moment[5], wv * H * H / 2, 1e-4);
  EXPECT_NEAR(r.shear_panels[0].shear_stress[3], 1.5f * wv * H / (d * L), 1e-3);
  EXPECT_EQ(r.moment_flags[MomentFlag(1, 2)], 1);
  EXPECT_EQ(r.moment_flags[MomentFlag(1, 0)], 0);
}

TEST_F(InPlaneTest, PiersShareByTheirStiffness) {
  WallRecord w = Wall(4.0f, 2.5f, 0.24f);
  w.openings = {Hole(1.0f, 0.5f, 1.0f, 2.0f)};
  w.loads = {Load(1, 2, 0, 0, 0, 9.0f, 0, 3.0f)};
  Take(w);
  model.work[0].n_combinations = 4;
  ASSERT_EQ(in_plane_section_forces(model, error, work, 0, 2.5f), 0);
  const WallWorkRecord& r = Work();
  ASSERT_EQ(r.n_shear_panels, 2);
  const PierShear& a = r.shear_panels[0];
  const PierShear& b = r.shear_panels[1];
  EXPECT_FLOAT_EQ(a.length, 1.0f);
  EXPECT_FLOAT_EQ(b.length, 2.0f);
  // The shares follow the cube of the pier lengths, 1 to 8. Of the force 9 the 1 m pier takes 1
  // and the 2 m pier 8; multiplying by 9 compares them with 9 * 1 and 9 * 8.
  EXPECT_NEAR(a.shear_force[0] * 9, 9.0f, 1e-4);
  EXPECT_NEAR(b.shear_force[0] * 9, 72.0f, 1e-4);
  EXPECT_NEAR(b.moment[1] / a.moment[1], 8.0f, 1e-3);
  // Four combinations give six values per pier; the "wI" cases add nothing here.
  EXPECT_NEAR(a.shear_force[5], a.shear_force[2], 1e-5);
  EXPECT_NEAR(a.shear_force[4], a.shear_force[0], 1e-5);
  EXPECT_GT(a.shear_force[5], 0);
}

TEST_F(InPlaneTest, WallWithoutInPlaneLoadsHasNoStripLoads) {
  WallRecord w = Wall(4.0f, 2.5f, 0.24f);
  w.loads = {Load(0, 0, 0, 0, 4.0f, 10.0f, 10.0f)};
  Take(w);
  // A vertical line load alone is no failure here: the call returns 0 and leaves both counts at
  // zero.
  ASSERT_EQ(in_plane_section_forces(model, error, work, 0, 2.5f), 0);
  EXPECT_EQ(work.strip_load_count, 0);
  EXPECT_EQ(Work().n_shear_panels, 0);
}

TEST(CheckLevels, LevelsBelowLoadsOpeningsAndAtMidHeight) {
  WallRecord w = Wall(5.0f, 2.75f, 0.24f);
  w.loads = {Load(0, 0, 0, 0, 1.0f, 5.0f, 5.0f)};
  const std::vector<float> z = check_levels(w, 1);
  // The load at the head asks for levels every 0.1 m down to 1.0 m below it. Mid-height 1.375 and
  // the foot 2.75 complete the list.
  const std::vector<float> want = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.375f, 2.75f};
  ASSERT_EQ(z.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(z[i], want[i], 1e-5) << i;

  // Below an opening's upper edge every 0.1 m, and its lower edge.
  WallRecord o = Wall(5.0f, 2.25f, 0.24f);
  o.openings = {Hole(1.0f, 0.95f, 1.0f, 1.25f)};
  const std::vector<float> zo = check_levels(o, 1);
  const std::vector<float> want_o = {0, 0.95f, 1.05f, 1.125f, 1.15f, 1.25f, 1.35f, 1.45f,
                                     1.55f, 1.65f, 1.75f, 1.85f, 1.95f, 2.2f, 2.25f};
  ASSERT_EQ(zo.size(), want_o.size());
  for (std::size_t i = 0; i < want_o.size(); ++i) EXPECT_NEAR(zo[i], want_o[i], 1e-5) << i;

  // A level that is no edge between two levels less than 0.11 m apart goes.
  WallRecord t = Wall(5.0f, 2.0f, 0.24f);
  t.loads = {Load(0, 0, 0, 0, 1.0f, 5.0f, 5.0f), Load(0, 0, 0, 0.05f, 1.0f, 5.0f, 5.0f)};
  const std::vector<float> zt = check_levels(t, 1);
  // The loads give 0.1, 0.2, ... and 0.15, 0.25, ... Going down, 0.1 lies between 0.05 and 0.15
  // and is dropped, then 0.2 between 0.15 and 0.25, and so on. 1.0 stays although its neighbours
  // are 0.1 apart, because it is mid-height.
  const std::vector<float> want_t = {0, 0.05f, 0.15f, 0.25f, 0.35f, 0.45f, 0.55f,
                                     0.65f, 0.75f, 0.85f, 0.95f, 1.0f, 1.05f, 2.0f};
  ASSERT_EQ(zt.size(), want_t.size());
  for (std::size_t i = 0; i < want_t.size(); ++i) EXPECT_NEAR(zt[i], want_t[i], 1e-5) << i;

  // The middle of an earth fill only for the more exact method.
  WallRecord b = Wall(5.0f, 2.5f, 0.24f);
  b.basement_flag = 1;
  b.fill_height = 2.0f;
  // Head, mid-height 1.25 and foot give three levels; the middle of the fill, 2.0 / 2 above the
  // foot at level 1.5, is the fourth.
  EXPECT_EQ(check_levels(b, 1).size(), 4u);
  EXPECT_EQ(check_levels(b, 0).size(), 3u);
}

}  // namespace
}  // namespace vx::masonry
