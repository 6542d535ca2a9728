/*
 * Wall records are turned into work records here, and the tests pin down the segments, strips,
 * point loads and messages that result. A test puts its walls into the model with System or
 * Separate, runs TakeOver, then reads the work record, the error record or the warning slots. The
 * take-over also rewrites loads in the model itself, so some tests read the wall back. A refused
 * wall gives a negative return and an error record, while a mere warning leaves the error record
 * empty.
 */
#include <gtest/gtest.h>

#include "wall_fixture.h"

namespace vx::masonry {
namespace {

using test::Cross;
using test::ExpectShapes;
using test::Hole;
using test::Load;
using test::Wall;

struct TakeOverTest : test::WallFixture {};

TEST_F(TakeOverTest, CrossWallsAndAnOpeningGiveSegmentsWithTheirSupport) {
  WallRecord w = Wall(6.0f, 2.75f, 0.24f);
  w.cross_walls = {Cross(0, 0.24f), Cross(5.76f, 0.24f, 1)};
  w.openings = {Hole(2.0f, 0.5f, 1.0f, 2.0f)};
  System({w});
  ASSERT_EQ(TakeOver(), 0);
  // Each shape is start, length and support code. The piers are held by one cross wall each (2),
  // and the part at the opening has a code of its own (5).
  ExpectShapes(Work(), {{0, 2.0f, 2}, {2.0f, 1.0f, 5}, {3.0f, 3.0f, 2}});
  for (const WallSegment& s : Work().segments) EXPECT_FLOAT_EQ(s.safety_factor, 2.0f);
  // The clear lengths stay as classified between the cross walls' centres.
  EXPECT_NEAR(Work().segments[0].clear_length, 1.88f, 1e-4);
  // The cross walls' centres lie at 0.12 and 5.88, so the clear lengths are 2.0 - 0.12 = 1.88 and
  // 5.88 - 3.0 = 2.88, although the segments reach the wall ends.
  EXPECT_NEAR(Work().segments[2].clear_length, 2.88f, 1e-4);
  // Two lintel bearings at the opening's upper edge + 0.002.
  ASSERT_EQ(Work().n_point_loads, 2);
  // A point load's x is its left edge: the left bearing, 0.2 wide, starts at 2.0 - 0.2, and the
  // right one at the opening's end.
  EXPECT_NEAR(Work().point_loads[0].x, 1.8f, 1e-5);
  EXPECT_NEAR(Work().point_loads[1].x, 3.0f, 1e-5);
  EXPECT_NEAR(Work().point_loads[1].level, 0.502f, 1e-5);
  EXPECT_EQ(Work().n_combinations, 2);
}

TEST_F(TakeOverTest, PlainWallIsOneSegmentHeldAtHeadAndFoot) {
  System({Wall(4.0f, 2.5f, 0.24f)});
  ASSERT_EQ(TakeOver(), 0);
  ExpectShapes(Work(), {{0, 4.0f, 1}});
  EXPECT_EQ(Work().segments[0].strip_count, 8);
}

TEST_F(TakeOverTest, DistanceOfCrossWallsChoosesFourSidedOrThreeSidedParts) {
  const float d = 0.24f, b = 0.24f;
  struct Case {
    float extra;
    std::vector<test::SegmentShape> want;
  };
  // The limit is a clear distance of 30 d = 7.2. At the limit the wall is one part held on four
  // sides. At 7.4 it splits into halves of 3.7 + 0.12 = 3.82. At 7.5 each side part stops at 15 d
  // + 0.12 = 3.72 and the 0.3 left between them is held only at head and foot.
  const float a = 30 * d;
  const Case cases[] = {
      {0.0f, {{0, a + b, 3}}},
      {0.2f, {{0, (a + 0.2f) / 2 + b / 2, 2}, {(a + 0.2f) / 2 + b / 2, (a + 0.2f) / 2 + b / 2, 2}}},
      {0.3f, {{0, 15 * d + b / 2, 2}, {15 * d + b / 2, 0.3f, 1}, {15 * d + b / 2 + 0.3f, 15 * d + b / 2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    const float l = a + c.extra + b;
    WallRecord w = Wall(l, 2.75f, d);
    w.cross_walls = {Cross(0, b), Cross(l - b, b)};
    System({w});
    ASSERT_EQ(TakeOver(), 0);
    ExpectShapes(Work(), c.want);
  }
}

TEST_F(TakeOverTest, ConcentratedLoadWiderThanTwiceTheThicknessBecomesALineLoad) {
  WallRecord w = Wall(4.0f, 2.5f, 0.24f);
  // Twice the thickness is 0.48. A width of exactly 0.48 stays concentrated; 0.481 is converted,
  // starting half its width before the old centre and with its force divided by the width, 12 /
  // 0.481 = 24.95.
  w.loads = {Load(1, 0, 1.0f, 0, 0.48f, 12.0f, 0, 6.0f), Load(1, 0, 3.0f, 0, 0.481f, 12.0f, 0, 6.0f)};
  System({w});
  ASSERT_EQ(TakeOver(), 0);
  const WallRecord& out = model.walls[0];
  EXPECT_EQ(out.loads[0].kind, 1);
  EXPECT_EQ(out.loads[1].kind, 0);
  EXPECT_NEAR(out.loads[1].x, 3.0f - 0.481f / 2, 1e-5);
  EXPECT_NEAR(out.loads[1].g_start, 12.0f / 0.481f, 1e-3);
  EXPECT_NEAR(out.loads[1].g_end, 12.0f / 0.481f, 1e-3);
  EXPECT_NEAR(out.loads[1].p_end, 6.0f / 0.481f, 1e-3);
  // The one that stays concentrated is the wall's own point load.
  ASSERT_EQ(Work().n_point_loads, 1);
  EXPECT_EQ(Work().n_combinations_used, 1);
  // The given x is the centre of the load; the point load stores its left edge, 1.0 - 0.48 / 2 =
  // 0.76.
  EXPECT_NEAR(Work().point_loads[0].x, 1.0f - 0.24f, 1e-5);
  EXPECT_NEAR(Work().point_loads[0].stress[0], 12.0f / 0.24f, 1e-3);
  EXPECT_NEAR(Work().point_loads[0].stress[1], 18.0f / 0.24f, 1e-3);
}

TEST_F(TakeOverTest, SmallOpeningsAreReportedInSlotThreeAndSplitTheirSegment) {
  WallRecord w = Wall(5.0f, 2.5f, 0.24f);
  w.openings = {Hole(2.0f, 1.0f, 1.0f, 0.5f)};
  System({w});
  ASSERT_EQ(TakeOver(), 0);
  EXPECT_EQ(Slot(0, 3), (arb8::WarningSlot{2, 1, 0}));
  ExpectShapes(Work(), {{0, 2.0f, 1}, {2.0f, 1.0f, 1}, {3.0f, 2.0f, 1}});
  EXPECT_EQ(error, ErrorRecord{});

  WallRecord three = Wall(12.0f, 2.5f, 0.24f);
  three.openings = {Hole(1.0f, 1.0f, 1.0f, 0.5f), Hole(4.0f, 0.5f, 1.0f, 2.0f), Hole(8.0f, 1.0f, 1.0f, 0.5f)};
  System({three});
  ASSERT_EQ(TakeOver(), 0);
  // The second slot value is a bit mask of the small openings: the first and third give 1 + 4 = 5.
  // The middle opening, 1.0 by 2.0, is not small and sets no bit.
  EXPECT_EQ(Slot(0, 3), (arb8::WarningSlot{2, 5, 0}));
}

TEST_F(TakeOverTest, StripsFollowTheStripWidthOfTheOrderEntry) {
  struct Case {
    float length, strip_width;
    int strips;
  };
  // The first two cases have the same ratio of length to strip width, 2.5, yet expect 3 and 2
  // strips, so the count does not follow from the ratio alone.
  for (const Case c : {Case{1.0f, 0.4f, 3}, Case{0.5f, 0.2f, 2}, Case{3.0f, 3.0f, 1}}) {
    SCOPED_TRACE(c.length);
    System({Wall(c.length, 2.5f, 0.24f)}, c.strip_width);
    ASSERT_EQ(TakeOver(), 0);
    ASSERT_EQ(Work().n_segments, 1);
    EXPECT_EQ(Work().segments[0].strip_count, c.strips);
    EXPECT_EQ(Work().segments[0].strips.size(), static_cast<std::size_t>(c.strips));
  }
}

TEST_F(TakeOverTest, LintelBearingsOfNeighbouringOpenings) {
  // A pier of zero width: both inner bearings go.
  WallRecord w = Wall(6.0f, 2.75f, 0.24f);
  // The openings touch at 2.0, so no masonry is left between them to bear on. Only the outer
  // bearings remain, at 1.0 - 0.2 and at 3.0.
  w.openings = {Hole(1.0f, 0.5f, 1.0f, 2.0f), Hole(2.0f, 0.5f, 1.0f, 2.0f)};
  System({w});
  ASSERT_EQ(TakeOver(), 0);
  ASSERT_EQ(Work().n_point_loads, 2);
  EXPECT_NEAR(Work().point_loads[0].x, 0.8f, 1e-5);
  EXPECT_NEAR(Work().point_loads[1].x, 3.0f, 1e-5);

  // A pier narrower than the two bearings at the same level.
  w.openings = {Hole(1.0f, 0.5f, 1.0f, 2.0f), Hole(2.3f, 0.5f, 1.0f, 2.0f)};
  System({w});
  EXPECT_LT(TakeOver(), 0);
  EXPECT_EQ(error, (ErrorRecord{1001, 2, 5, 0}));
}

TEST_F(TakeOverTest, OpeningAtTheWallStartLosesItsClippedBearing) {
  WallRecord w = Wall(6.0f, 2.75f, 0.24f);
  // The left bearing would lie from -0.2 to 0, outside the wall, so it is dropped without an
  // error.
  w.openings = {Hole(0, 0.5f, 1.0f, 2.0f)};
  System({w});
  ASSERT_EQ(TakeOver(), 0);
  ASSERT_EQ(Work().n_point_loads, 1);
  EXPECT_NEAR(Work().point_loads[0].x, 1.0f, 1e-5);
}

TEST_F(TakeOverTest, ValuesTheTakeOverDividesByAreChecked) {
  struct Case {
    const char* what;
    void (*spoil)(WallModel&);
  };
  const Case cases[] = {
      {"length", [](WallModel& m) { m.walls[0].length = 0; }},
      {"height", [](WallModel& m) { m.walls[0].height = 0.0005f; }},
      {"thickness", [](WallModel& m) { m.walls[0].thickness = -0.24f; }},
      {"angle 0", [](WallModel& m) { m.walls[0].spread_angle = 0; }},
      {"angle 91", [](WallModel& m) { m.walls[0].spread_angle = 91; }},
      {"strip width", [](WallModel& m) { m.order[0].strip_width = 0; }},
      {"ten openings",
       [](WallModel& m) {
         // All ten openings fit into the 6 m wall. Their gaps of 0.3 would also be too narrow for
         // two bearings, which gives detail 5; the expected detail 4 shows that the count is
         // checked before the bearings are placed.
         for (int j = 0; j < 10; ++j) m.walls[0].openings.push_back(Hole(0.5f * static_cast<float>(j), 0.5f, 0.2f, 2.0f));
       }},
      {"opening of negative width", [](WallModel& m) { m.walls[0].openings.push_back(Hole(2.0f, 0.5f, -1.0f, 2.0f)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    System({Wall(6.0f, 2.75f, 0.24f)});
    // The wall is valid until this call changes a single value, so the error can be traced to that
    // value.
    c.spoil(model);
    error.clear();
    EXPECT_LT(TakeOver(), 0);
    EXPECT_EQ(error, (ErrorRecord{1001, 2, 4, 0}));
  }
}

TEST_F(TakeOverTest, SeparateWallTakesItsSupportCodeAndStoreyHeight) {
  struct Case {
    std::int16_t code;
    int support;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
    WallRecord w = Wall(4.0f, 2.5f, 0.24f);
    w.support_code = c.code;
    w.above_slab_thickness = 0.2f;
    w.below_slab_thickness = 0.16f;
    Separate({w});
    ASSERT_EQ(TakeOver(), 0);
    ExpectShapes(Work(), {{0, 4.0f, c.support}});
    EXPECT_EQ(Work().segments[0].strip_count, 1);
    // Half of each slab is added to the wall height: 2.5 + 0.1 + 0.08 = 2.68.
    EXPECT_NEAR(Work().storey_height, 2.68f, 1e-5);
  }
  WallRecord w = Wall(4.0f, 2.5f, 0.24f);
  // Codes 0 to 3 pass through unchanged as the support of the single segment; 4 is refused.
  w.support_code = 4;
  Separate({w});
  EXPECT_LT(TakeOver(), 0);
  EXPECT_EQ(error, (ErrorRecord{1001, 2, 3, 0}));
}

TEST_F(TakeOverTest, SlotsAreClearedAtTheStartOfEveryTakeOver) {
  WallRecord w = Wall(5.0f, 2.5f, 0.24f);
  System({w});
  Arb8File::Scope scope(file);
  arb8::BlockWriter block(file, arb8::kHeaderSize, 0, 0);
  // Filling the five slots first makes the zeros afterwards proof that the take-over wrote them,
  // since this wall raises no warning.
  for (int j = 0; j < 5; ++j) block.write_warning(j, {7, 7, 0});
  ASSERT_EQ(TakeOver(), 0);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(Slot(0, j), (arb8::WarningSlot{0, 0, 0})) << j;
}

TEST_F(TakeOverTest, PlateRecordsOnlyForSegmentsHeldOnFourSides) {
  // The cross walls stand 7.2 - 0.24 = 6.96 apart, below the limit of 30 d = 7.2, so the first
  // part is held on four sides. The 3 m beyond the second cross wall are not, and get an earth
  // pressure mark instead of plate records.
  const float d = 0.24f, l = 30 * d + 0.24f;
  WallRecord w = Wall(l + 3.0f, 2.75f, d);
  w.cross_walls = {Cross(0, 0.24f), Cross(l - 0.24f, 0.24f)};
  w.basement_flag = 1;
  w.loads = {Load(0, 1, 0, 0, 1.0f, 1.0f), Load(0, 3, 0, 0, 1.0f, 1.0f)};
  System({w});
  ASSERT_EQ(TakeOver(), 0);
  ASSERT_EQ(Work().n_segments, 2);
  EXPECT_EQ(Work().segments[0].support, 3);
  EXPECT_EQ(Work().segments[0].plate_loads.size(), 5u);
  EXPECT_TRUE(Work().segments[1].plate_loads.empty());
  EXPECT_EQ(Work().segments[1].earth_pressure, 1);
}

}  // namespace
}  // namespace vx::masonry
