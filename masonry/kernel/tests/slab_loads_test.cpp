// Slab bearings, the load list and the slab reactions on the wall head.
#include <gtest/gtest.h>

#include "wall_fixture.h"

namespace vx::masonry {
namespace {

using test::Cross;
using test::Slab;
using test::Wall;

// Codes for the four edges of a slab. By the labels of the cases below, S is a clamped edge and G
// a hinged one; an edge coded N carries nothing.
constexpr std::int16_t S = 0, G = 1, N = 2;

// With side 0 the cantilever case keeps edge 2 as its sole support, with side 1 edge 0, so these
// are the edges on the wall. Equal edges share the load by the fourth powers of the two
// dimensions: 8 and 4 give 4096 / (4096 + 256) = 16 / 17. Swapping b and l would leave the square
// cases unchanged, so the last case is the one that pins their order.
TEST(SlabShare, EdgeConditionsAndSpans) {
  struct Case {
    const char* what;
    std::array<std::int16_t, 4> edges;
    int side;
    float b, l, share;
  };
  const Case cases[] = {
      {"all clamped, square", {S, S, S, S}, 0, 4.0f, 4.0f, 0.5f},
      {"all hinged, square", {G, G, G, G}, 1, 4.0f, 4.0f, 0.5f},
      {"cantilever", {N, N, S, N}, 0, 4.0f, 4.0f, 1.0f},
      {"cantilever on the right", {S, N, N, N}, 1, 3.0f, 5.0f, 1.0f},
      {"one way onto the wall", {G, N, G, N}, 0, 4.0f, 2.0f, 1.0f},
      {"two way, long along the wall", {S, S, S, S}, 0, 8.0f, 4.0f, 16.0f / 17.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(slab_share(c.edges, c.side, c.b, c.l), c.share, 1e-5);
  }
  // The order of the arguments matters: swapping the two edges turns 60 into 30 degrees, and the
  // two add up to the right angle of the corner. Two unsupported edges give 0.
  EXPECT_FLOAT_EQ(slab_corner_angle(S, G), 60);
  EXPECT_FLOAT_EQ(slab_corner_angle(G, S), 30);
  EXPECT_FLOAT_EQ(slab_corner_angle(N, N), 0);
}

struct BearingTest : test::WallFixture {};

TEST_F(BearingTest, SeparateWallWithOnlyALeftSlabAbove) {
  WallRecord w = Wall(4.0f, 2.5f, 0.24f);
  w.above_left_span = 4.5f;
  w.above_left_dead = 5.0f;
  w.above_left_live = 2.0f;
  w.above_left_code = 1;
  w.above_slab_thickness = 0.2f;
  w.below_right_span = 3.0f;
  w.below_right_dead = 4.0f;
  w.below_slab_thickness = 0.16f;
  Separate({w});
  ASSERT_EQ(TakeOver(), 0);
  // The own count covers the slab at the head alone, while the full count adds the one at the
  // foot. Head bearings come first in the list, so index 0 is the left slab above and index 1 the
  // right slab below.
  EXPECT_EQ(work.own_bearing_count, 1);
  EXPECT_EQ(work.bearing_count, 2);
  const CeilingBearing& b = work.bearings[0];
  EXPECT_FLOAT_EQ(b.length, 4.0f);
  EXPECT_FLOAT_EQ(b.span, 4.5f);
  EXPECT_FLOAT_EQ(b.thickness, 0.2f);
  // Dead load 5 plus live load 2.
  EXPECT_FLOAT_EQ(b.total_load, 7.0f);
  EXPECT_EQ(b.edge_code, 4);
  EXPECT_EQ(work.bearings[1].edge_code, 0);
  EXPECT_FLOAT_EQ(work.bearings[1].thickness, 0.16f);

  // The simplified method keeps the bearings without their loads.
  model.walls[0].type_code = 0;
  ASSERT_EQ(TakeOver(), 0);
  // Still two after a second take-over on the same work, so the list is rebuilt and not appended
  // to.
  EXPECT_EQ(work.bearing_count, 2);
  EXPECT_FLOAT_EQ(work.bearings[0].span, 4.5f);
  EXPECT_FLOAT_EQ(work.bearings[0].dead_load, 0);
  EXPECT_FLOAT_EQ(work.bearings[0].total_load, 0);
}

TEST_F(BearingTest, SlabsEndingAtCrossWallsReachOverThem) {
  WallRecord w = Wall(6.0f, 2.75f, 0.24f);
  // A cross wall inside the wall and one at its end, both on the left.
  w.cross_walls = {Cross(3.0f, 0.24f), Cross(5.76f, 0.24f)};
  // The gap between the two slabs, 3.0 to 3.24, is the width of the inner cross wall; the second
  // slab ends at 3.24 + 2.52 = 5.76, where the end cross wall begins.
  w.ceilings = {Slab(0, 0, 3.0f, 4.0f, 5.0f), Slab(0, 3.24f, 2.52f, 4.0f, 5.0f)};
  WallRecord below = Wall(6.0f, 2.75f, 0.24f);
  below.ceilings = {Slab(1, 0, 6.0f, 3.0f, 4.0f, 1.0f, {S, N, N, N})};
  System({w, below});
  ASSERT_EQ(TakeOver(), 0);
  // Two bearings come from the wall's own ceilings, the third from the ceiling of the wall below,
  // which lies at this wall's foot.
  ASSERT_EQ(work.bearing_count, 3);
  EXPECT_EQ(work.own_bearing_count, 2);
  EXPECT_NEAR(work.bearings[0].x, 0, 1e-5);
  // The inner cross wall is split at its middle, 3.0 + 0.24 / 2 = 3.12, so the two bearings meet
  // there without gap or overlap. At the wall end nothing follows, and the second bearing runs
  // over the full cross wall to 6.0.
  EXPECT_NEAR(work.bearings[0].length, 3.12f, 1e-5);
  EXPECT_NEAR(work.bearings[1].x, 3.12f, 1e-5);
  EXPECT_NEAR(work.bearings[1].length, 6.0f - 3.12f, 1e-5);
  // The slab at the foot is a cantilever on the right: its whole load.
  EXPECT_FLOAT_EQ(work.bearings[2].share, 1.0f);
  EXPECT_FLOAT_EQ(work.bearings[2].total_load, 5.0f);
  EXPECT_EQ(work.bearings[2].edge_code, N);
}

TEST(LoadList, HoldsAtMost3198Segments) {
  WallLoadWork work;
  // The entries in use are told by load_segment_count, not by the vector's size: these nine blanks
  // do not count, and the list has to grow beyond them.
  work.load_segments.assign(9, LoadSegment{});
  for (int i = 0; i < kMaxLoadSegments; ++i) ASSERT_EQ(append_load_segment(work, {0.001f * i, 0.001f, {}}), 0) << i;
  EXPECT_EQ(work.load_segment_count, 3198);
  // A refused append reports a negative code and leaves the count as it was.
  EXPECT_LT(append_load_segment(work, {}), 0);
  EXPECT_EQ(work.load_segment_count, 3198);

  // A cut that would make the 3199th segment fails with reason 10.
  ErrorRecord error;
  // This segment now runs from 0 to 2.0 and straddles the edge at 1.0, so cutting it needs one
  // more entry in a full list. The far edge at 10.0 lies beyond the whole list.
  work.load_segments[0] = {0, 2.0f, {2, 2, 2}};
  work.support_from = 1.0f;
  work.support_to = 10.0f;
  EXPECT_LT(split_segments_at_support(work, error, 0), 0);
  EXPECT_EQ(error, (ErrorRecord{1001, 312, 10, 0}));
  EXPECT_EQ(work.load_segment_count, 3198);
}

TEST(LoadList, SegmentsAreCutAtTheEdgesOfTheWallBelow) {
  WallLoadWork work;
  ErrorRecord error;
  work.load_segments.assign(9, LoadSegment{});
  work.support_from = 1.0f;
  work.support_to = 4.0f;
  // It passes the edge at 1.0 by 0.5 mm, which is within the tolerance; a cut here would leave a
  // sliver.
  append_load_segment(work, {0, 1.0005f, {3, 3, 3}});     // ends at the edge: stays
  append_load_segment(work, {0.5f, 1.5f, {6, 9, 12}});     // straddles it: cut 1 : 2
  append_load_segment(work, {3.0f, 2.0f, {4, 4, 4}});      // straddles the far edge
  ASSERT_EQ(split_segments_at_support(work, error, 0), 0);
  ASSERT_EQ(work.load_segment_count, 5);
  // The pieces take the place of the segment they came from, so the list stays ordered by x.
  // Components are totals over the length and are divided with it: {6, 9, 12} over 1.5 m becomes
  // {2, 3, 4} on 0.5 m and {4, 6, 8} on 1.0 m.
  const auto& s = work.load_segments;
  EXPECT_FLOAT_EQ(s[0].length, 1.0005f);
  EXPECT_NEAR(s[1].length, 0.5f, 1e-6);
  EXPECT_NEAR(s[1].components[1], 3.0f, 1e-5);
  EXPECT_NEAR(s[2].x, 1.0f, 1e-6);
  EXPECT_NEAR(s[2].components[2], 8.0f, 1e-5);
  EXPECT_NEAR(s[3].length, 1.0f, 1e-6);
  EXPECT_NEAR(s[4].x, 4.0f, 1e-6);
  EXPECT_NEAR(s[4].components[0], 2.0f, 1e-5);
}

struct TopLoadsTest : test::WallFixture {};

TEST_F(TopLoadsTest, LoadsFromAboveMoveOntoTheWallBelow) {
  WallRecord upper = Wall(6.0f, 2.75f, 0.24f);
  WallRecord lower = Wall(5.0f, 2.75f, 0.175f);
  System({upper, lower}, 0.5f);
  model.order[1].offset = -0.5f;  // the upper wall starts 0.5 m left of the lower one
  ASSERT_EQ(take_over_loads(model, error, work, 1, file), 0);
  // The take-over may already have entered point loads, so the ones made from the overhangs are
  // looked up from this index on.
  const std::size_t k = model.work[1].point_loads.size();
  work.load_segments.assign(9, LoadSegment{});
  work.load_segment_count = 0;
  append_load_segment(work, {0, 0.2f, {1, 1, 1}});      // wholly over the left overhang
  append_load_segment(work, {0.3f, 0.4f, {4, 4, 4}});   // half over it
  append_load_segment(work, {2.0f, 1.0f, {2, 3, 4}});   // on the wall
  append_load_segment(work, {5.0f, 1.0f, {2, 2, 2}});   // half over the right overhang
  work.support_to = 5.0f;
  ASSERT_EQ(collect_top_loads(model, error, work, 1), 0);
  // Stresses and components are related to the wall thickness. Moving from 0.24 m onto 0.175 m
  // raises them by this ratio, about 1.371, so that the force stays the same.
  const float r = 0.24f / 0.175f;
  const auto& pl = model.work[1].point_loads;
  ASSERT_EQ(pl.size(), k + 2);
  EXPECT_FLOAT_EQ(pl[k].x, 0);
  EXPECT_FLOAT_EQ(pl[k].width, 0.5f);
  EXPECT_NEAR(pl[k].stress[0], (1 + 2) * r, 1e-4);
  // The lower wall covers 0.5 to 5.5 in the upper wall's coordinates. Half of the last segment
  // lies beyond 5.5, and its load of 1 is placed on the last 0.5 m of the lower wall, 5.0 - 0.5 =
  // 4.5.
  EXPECT_NEAR(pl[k + 1].x, 4.5f, 1e-6);
  EXPECT_NEAR(pl[k + 1].stress[0], 1 * r, 1e-4);
  ASSERT_EQ(work.load_segment_count, 3);
  // What remains on the wall is shifted by the offset of 0.5 m: the second segment keeps 0.5 to
  // 0.7 and half its load, and now starts at 0.
  EXPECT_NEAR(work.load_segments[0].x, 0, 1e-6);
  EXPECT_NEAR(work.load_segments[0].length, 0.2f, 1e-6);
  EXPECT_NEAR(work.load_segments[0].components[0], 2 * r, 1e-4);
  EXPECT_NEAR(work.load_segments[1].x, 1.5f, 1e-6);
  EXPECT_NEAR(work.load_segments[1].components[2], 4 * r, 1e-4);
  EXPECT_NEAR(work.load_segments[2].length, 0.5f, 1e-6);
}

// The reactions of one beam record of a separate wall's head.
struct ReactionTest : test::WallFixture {
  // Left and right slab of the head: span, g, p, code (0 S, 1 G, 2 K); span 0 for none.
  std::int16_t Run(float ls, float lg, float lp, std::int16_t lc, float rs, float rg, float rp, std::int16_t rc) {
    WallRecord w = Wall(2.0f, 2.5f, 0.25f);
    w.above_slab_thickness = 0.2f;
    w.above_left_span = ls;
    w.above_left_dead = lg;
    w.above_left_live = lp;
    w.above_left_code = lc;
    w.above_right_span = rs;
    w.above_right_dead = rg;
    w.above_right_live = rp;
    w.above_right_code = rc;
    Separate({w});
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(TakeOver(), 0);
    return collect_top_loads(model, error, work, 0);
  }
};

TEST_F(ReactionTest, ReactionsOfOneSidedAndCantileverSlabs) {
  struct Case {
    const char* what;
    float ls;
    std::int16_t lc;
    float rs;
    std::int16_t rc;
    float left, right;  // reactions under g = 4
  };
  // With the far end clamped the wall takes 3/8 of the load, 7.5; with it hinged half, 10; a
  // cantilever hands over its whole load.
  const Case cases[] = {
      {"clamped far end", 5.0f, 0, 0, 0, 3.0f / 8 * 4 * 5, 0},
      {"hinged far end", 5.0f, 1, 0, 0, 4 * 5.0f / 2, 0},
      {"hinged on the right", 0, 0, 3.0f, 1, 0, 4 * 3.0f / 2},
      {"two cantilevers", 1.5f, 2, 1.0f, 2, 4 * 1.5f, 4 * 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Run(c.ls, 4.0f, 0, c.lc, c.rs, 4.0f, 0, c.rc), 0);
    ASSERT_EQ(work.own_beam_count, 1);
    const auto& v = work.beam_end_values[0].values;
    EXPECT_NEAR(v[0], c.left, 1e-3);
    EXPECT_NEAR(v[1], c.right, 1e-3);
    ASSERT_EQ(work.load_segment_count, 1);
    // The reactions per metre of both sides are added, multiplied by the wall length of 2.0 and
    // divided by its thickness of 0.25: the first case gives 7.5 x 2 / 0.25 = 60.
    EXPECT_NEAR(work.load_segments[0].components[0], (c.left + c.right) * 2.0f / 0.25f, 1e-2);
    EXPECT_EQ(Work().n_combinations, 2);
  }
}

TEST_F(ReactionTest, EqualSlabsOnBothSidesChooseTheLeftFullArrangement) {
  ASSERT_EQ(Run(4.0f, 5.0f, 2.0f, 1, 4.0f, 5.0f, 2.0f, 1), 0);
  const BeamRecord& b = work.beam_records[0];
  // The left slab has its full load 5 + 2, the right one its dead load and half the live load, 5 +
  // 2 / 2. By symmetry the mirrored arrangement is equal, and the tie goes to the left.
  EXPECT_FLOAT_EQ(b.governing_load[0], 7.0f);
  EXPECT_FLOAT_EQ(b.governing_load[1], 6.0f);
  EXPECT_EQ(Work().n_combinations, 3);
  // Hinged far ends, equal spans: each slab gives 5/8 of its load.
  const auto& v = work.beam_end_values[0].values;
  EXPECT_NEAR(v[0], 5.0f / 8 * 5 * 4, 1e-3);
  EXPECT_NEAR(v[2], 5.0f / 8 * 7 * 4, 1e-3);
  EXPECT_NEAR(v[3], 5.0f / 8 * 7 * 4, 1e-3);
}

TEST_F(ReactionTest, NoSlabsGiveNoBeamRecords) {
  ASSERT_EQ(Run(0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(work.beam_count, 0);
  EXPECT_EQ(work.load_segment_count, 0);
}

TEST_F(BearingTest, CeilingsOnBothSidesGiveThreeBeamRecords) {
  WallRecord w = Wall(6.0f, 2.75f, 0.24f);
  w.ceilings = {Slab(0, 0, 3.0f, 4.0f, 5.0f, 0, {G, N, G, N}), Slab(1, 2.0f, 3.0f, 4.0f, 5.0f, 0, {G, N, G, N})};
  System({w});
  ASSERT_EQ(TakeOver(), 0);
  ASSERT_EQ(collect_top_loads(model, error, work, 0), 0);
  ASSERT_EQ(work.own_beam_count, 3);
  // The left slab covers 0 to 3 and the right one 2 to 5, so the head is divided at 2 and 3. The
  // last metre of the wall carries no slab and gets no record.
  const float want[3][2] = {{0, 2}, {2, 1}, {3, 2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(work.beam_records[i].x, want[i][0], 1e-5);
    EXPECT_NEAR(work.beam_records[i].length, want[i][1], 1e-5);
  }
  // A side without a slab is marked by code 3 and bearing index 100, which must not be used to
  // look up a bearing.
  EXPECT_EQ(work.beam_records[0].code[1], 3);
  EXPECT_EQ(work.beam_records[0].bearing_index[1], 100);
  EXPECT_EQ(work.beam_records[1].bearing_index[0], 0);
  EXPECT_EQ(work.beam_records[1].bearing_index[1], 1);
  EXPECT_EQ(work.beam_records[2].code[0], 3);
  // The bearings are consumed by the reactions.
  EXPECT_TRUE(work.bearings.empty());
  EXPECT_EQ(work.bearing_count, 0);
}

TEST(MergeReactionBlocks, EqualNeighboursJoinAndSteppedOnesStack) {
  WallLoadWork work;
  ErrorRecord error;
  work.load_segments.assign(9, LoadSegment{});
  // Both carry 2 per metre, 4 / 2 and 2 / 1, so they become one block of 3 m with the total 6.
  append_load_segment(work, {0, 2.0f, {4, 4, 4}});
  append_load_segment(work, {2.0f, 1.0f, {2, 2, 2}});
  ASSERT_EQ(merge_reaction_blocks(error, work, 0), 0);
  ASSERT_EQ(work.load_segment_count, 1);
  EXPECT_NEAR(work.load_segments[0].length, 3.0f, 1e-6);
  EXPECT_NEAR(work.load_segments[0].components[1], 6.0f, 1e-4);

  work.load_segment_count = 0;
  append_load_segment(work, {0, 2.0f, {2, 4, 4}});  // 1 and 2 kN/m
  append_load_segment(work, {2.0f, 1.0f, {3, 6, 6}});  // 3 and 6 kN/m
  ASSERT_EQ(merge_reaction_blocks(error, work, 0), 0);
  ASSERT_EQ(work.load_segment_count, 2);
  // The lower load per metre runs through over the full 3 m, 1 x 3 and 2 x 3, and the narrow block
  // holds just the excess over the last metre, 3 - 1 = 2 and 6 - 2 = 4. The totals are kept: 2 + 3
  // = 3 + 2.
  const LoadSegment& wide = work.load_segments[0];
  const LoadSegment& narrow = work.load_segments[1];
  EXPECT_NEAR(wide.length, 3.0f, 1e-6);
  EXPECT_NEAR(wide.components[0], 3.0f, 1e-4);
  EXPECT_NEAR(wide.components[1], 6.0f, 1e-4);
  EXPECT_NEAR(narrow.x, 2.0f, 1e-6);
  EXPECT_NEAR(narrow.length, 1.0f, 1e-6);
  EXPECT_NEAR(narrow.components[0], 2.0f, 1e-4);
  EXPECT_NEAR(narrow.components[2], 4.0f, 1e-4);
}

TEST(Determinant3, RuleOfSarrus) {
  EXPECT_FLOAT_EQ(determinant3({2, 0, 0, 0, 3, 0, 0, 0, 4}), 24);
  // The products sum to 230 - 233 = -3. With 9 as the last entry the rows would be dependent and
  // the result 0.
  EXPECT_FLOAT_EQ(determinant3({1, 2, 3, 4, 5, 6, 7, 8, 10}), -3);
}

}  // namespace
}  // namespace vx::masonry
