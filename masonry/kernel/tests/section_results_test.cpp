// The section results of a wall written into its frame in arb8: the
// combination records a wall reports, its governing strips and segments,
// the records after a failed segment, skipped segments, the opening mark and
// the interval moments.
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "masonry/kernel/arb8_decode.h"
#include "masonry/kernel/arb8_writer.h"
#include "masonry/kernel/section_results.h"
#include "masonry/kernel/tests/test_util.h"

namespace vx::masonry {
namespace {

using arb8::SegmentRecord;

// One wall of n segments of 1.0 m, each of s strips held at head and foot,
// its frame in arb8 as the check sections leave it (no cuts, empty levels).
struct SectionResultsTest : ::testing::Test {
  test::WorkDir dir;
  Arb8File file{dir / "arb8"};
  WallModel model;
  DesignWork design;
  WallLoadWork work;
  ErrorRecord error;
  GoverningRatios governing;

  void Build(int n, int strips, int combinations, std::int16_t mode = 0) {
    model = WallModel{};
    model.mode = mode;
    model.n_walls = 1;
    WallRecord w;
    w.length = static_cast<float>(n);
    w.height = 2.5f;
    w.thickness = 0.24f;
    model.walls.push_back(w);
    if (mode == 1) {
      model.n_order = 1;
      model.order.push_back(OrderEntry{});
    }
    WallWorkRecord r;
    r.method = 1;
    r.n_combinations = static_cast<std::int16_t>(combinations);
    r.n_combinations_used = static_cast<std::int16_t>(combinations == 4 ? 6 : combinations);
    r.result_indices.fill(-1);
    for (int t = 0; t < n; ++t) {
      WallSegment s;
      s.x = static_cast<float>(t);
      s.length = s.clear_length = 1.0f;
      s.support = 1;
      s.safety_factor = 2.0f;
      s.strip_count = static_cast<std::int16_t>(strips);
      s.strips.resize(static_cast<std::size_t>(strips));
      for (auto& strip : s.strips)
        for (int p = 0; p < 4; ++p)
          for (int g = 0; g < 6; ++g) strip.levels[p][g] = static_cast<float>(100 + 10 * p + g);
      r.segments.push_back(s);
    }
    r.n_segments = static_cast<std::int16_t>(n);
    model.work.push_back(r);
    prepare_design_work(model.work[0], design);

    file.create();
    write_placeholders(file, 1);
    arb8::BlockWriter block(file, arb8::kHeaderSize, n, 0);
    block.write_frame_start(0);
    for (int l = 0; l < 3; ++l) block.write_level(l, arb8::LevelRecord{});
    for (int t = 0; t < n; ++t) {
      arb8::SegmentHead h;
      h.strip_count = static_cast<std::int16_t>(strips);
      block.write_segment_head(t, h, t == n - 1);
    }
  }

  // Strip results of segment t: the head edge stress of strip b and
  // combination g is stress(b, g) against a permissible stress of 1000.
  template <class F>
  void Results(int t, F stress) {
    begin_segment_checks(model.work[0].segments[static_cast<std::size_t>(t)], design);
    for (std::size_t b = 0; b < design.strips.size(); ++b) {
      design.strips[b].permissible = 1000;
      for (int g = 0; g < 6; ++g) design.strips[b].edge_stress[0][g] = stress(static_cast<int>(b), g);
    }
  }

  std::int16_t Write(int t, std::int16_t code = 0) {
    return write_section_results(model, error, design, work, file, 0, t, code, governing);
  }

  std::int32_t Entry(int e) { return file.read_i32(arb8::kHeaderSize + arb8::EntryOffset(e)); }

  SegmentRecord Segment(int t) {
    SegmentRecord rec;
    const std::string b = test::ReadFile(dir / "arb8");
    EXPECT_TRUE(arb8::DecodeSegment(b, Entry(3 + t), model.work[0].n_combinations, rec)) << "segment " << t;
    return rec;
  }
};

TEST_F(SectionResultsTest, FourCombinationsReportTheirOwnRecordsAndStripTable) {
  Build(1, 2, 4);
  // Strip 1 governs every combination but the internal 2 and 5.
  Results(0, [](int b, int g) { return (g == 2 || g == 5) == (b == 0) ? 600.0f : 300.0f; });
  ASSERT_EQ(Write(0), 0);
  const SegmentRecord rec = Segment(0);
  ASSERT_EQ(rec.combinations.size(), 8u);
  const int internal[] = {0, 1, 3, 4};
  for (int b = 0; b < 2; ++b)
    for (int q = 0; q < 4; ++q)
      EXPECT_FLOAT_EQ(rec.combinations[static_cast<std::size_t>(4 * b + q)].normal_force[0],
                      static_cast<float>(100 + internal[q]))
          << "strip " << b << " record " << q;
  // Group 0 holds the internal combinations 0, 1, 3, 4, 5, 5.
  const std::vector<std::int16_t> group0(rec.strip_table.entries.begin(), rec.strip_table.entries.begin() + 6);
  EXPECT_EQ(group0, (std::vector<std::int16_t>{1, 1, 1, 1, 0, 0}));
}

TEST_F(SectionResultsTest, AStripReplacesTheGoverningOneOnlyByMoreThanTheMargin) {
  struct Case {
    float excess;
    std::int16_t strip;
  };
  for (const Case c : {Case{0.000005f, 0}, Case{0.00002f, 1}}) {
    Build(1, 2, 2);
    Results(0, [&](int b, int) { return b == 0 ? 500.0f : 1000 * (0.5f + c.excess); });
    ASSERT_EQ(Write(0), 0);
    EXPECT_EQ(Segment(0).strip_table.entries[0], c.strip) << "excess " << c.excess;
  }
}

TEST_F(SectionResultsTest, AFailedSegmentEndsTheBlockWithHeadsAndLists) {
  Build(3, 1, 2);
  Results(0, [](int, int) { return 900.0f; });
  ASSERT_EQ(Write(0), 0);
  Results(1, [](int, int) { return 100.0f; });
  ASSERT_EQ(Write(1, -1), 0);

  const std::int32_t full = arb8::SegmentRecordSize(1, 2);
  EXPECT_EQ(Entry(4), Entry(3) + full);
  EXPECT_EQ(Entry(5), Entry(4) + full);
  EXPECT_EQ(Entry(6), Entry(5) + 40);  // the last head and the GoverningSegments
  const std::string b = test::ReadFile(dir / "arb8");
  arb8::SegmentHead head;
  ASSERT_TRUE(arb8::DecodeAt(b, Entry(5), head));
  EXPECT_FLOAT_EQ(head.x, 2.0f);
  arb8::GoverningSegments g;
  ASSERT_TRUE(arb8::DecodeAt(b, Entry(6) - 8, g));
  EXPECT_EQ(g.segment[0], 0);  // 0.9 against 0.1
  // The five lists one after the other, each at its entry.
  std::vector<arb8::BedJointRecord> bed;
  std::vector<arb8::PointLoadRecord> loads;
  std::vector<arb8::ShearPanelRecord> piers;
  std::vector<arb8::IntervalRecord> intervals;
  std::vector<arb8::PlateLoadGroup> plates;
  std::int64_t end = 0;
  ASSERT_TRUE(arb8::DecodeList(b, Entry(6), 2, bed, &end));
  EXPECT_EQ(end, Entry(7));
  ASSERT_TRUE(arb8::DecodeList(b, Entry(7), 2, loads, &end));
  EXPECT_EQ(end, Entry(8));
  ASSERT_TRUE(arb8::DecodeList(b, Entry(8), 2, piers, &end));
  EXPECT_EQ(end, Entry(9));
  ASSERT_TRUE(arb8::DecodeList(b, Entry(9), 2, intervals, &end));
  EXPECT_EQ(end, Entry(10));
  ASSERT_TRUE(arb8::DecodePlateLoadList(b, Entry(10), plates, &end));
  EXPECT_EQ(plates.size(), 3u);
  EXPECT_EQ(end, static_cast<std::int64_t>(b.size()));
}

TEST_F(SectionResultsTest, AValueThatIsNotFiniteEndsTheWallInsteadOfBeingWritten) {
  Build(3, 1, 2);
  Results(0, [](int, int g) { return g == 1 ? std::numeric_limits<float>::infinity() : 500.0f; });
  EXPECT_EQ(Write(0), -1);
  EXPECT_EQ(error, (ErrorRecord{1001, 4, kNonFinite, 0}));
  // The block is complete as after a failed check, its reals all finite.
  EXPECT_EQ(Entry(5), Entry(4) + 32);
  EXPECT_EQ(Entry(6), Entry(5) + 40);
  const SegmentRecord rec = Segment(0);
  EXPECT_EQ(rec.combinations[1].edge_stress[0], 0.0f);
  EXPECT_EQ(rec.combinations[0].edge_stress[0], 500.0f);
  std::vector<arb8::PlateLoadGroup> plates;
  EXPECT_TRUE(arb8::DecodePlateLoadList(test::ReadFile(dir / "arb8"), Entry(10), plates));
}

TEST_F(SectionResultsTest, ASkippedSegmentKeepsItsLengthAndTakesNoPart) {
  Build(2, 2, 2);
  WallWorkRecord& r = model.work[0];
  r.segments[0].earth_pressure = 1;
  design.segments[0].min_normal_force = 40;
  design.segments[0].max_normal_force = 400;
  // Results of an earlier segment still lie in the work: they are not its own.
  Results(1, [](int, int) { return 999.0f; });
  ASSERT_EQ(Write(0), 0);
  Results(1, [](int, int) { return 100.0f; });
  ASSERT_EQ(Write(1), 0);
  const SegmentRecord skipped = Segment(0);
  ASSERT_EQ(skipped.combinations.size(), 4u);
  EXPECT_EQ(Entry(4), Entry(3) + arb8::SegmentRecordSize(2, 2));
  for (std::int16_t e : skipped.strip_table.entries) EXPECT_EQ(e, -1);
  const arb8::CombinationRecord& c = skipped.combinations[1];
  EXPECT_FLOAT_EQ(c.normal_force[2], 121);
  EXPECT_FLOAT_EQ(c.edge_stress[0], 0);
  EXPECT_FLOAT_EQ(c.basement[0], 101);
  EXPECT_FLOAT_EQ(c.basement[8], 131);  // the fourth level in the more exact method
  EXPECT_FLOAT_EQ(c.basement[9], 40);
  EXPECT_FLOAT_EQ(c.basement[10], 400);
  EXPECT_EQ(r.result_indices[0], 1);
}

TEST(SectionResults, OpeningMarkOfASegment) {
  WallRecord w;
  w.openings = {Opening{1.0f, 0, 1.0f, 1.0f, 0.2f}, Opening{5.0f, 0, 0.5f, 1.0f, 0.2f}};
  struct Case {
    float x, length;
    std::int16_t support, mark;
  };
  const Case cases[] = {
      {1.2f, 0.4f, 1, 1},  // middle 1.4 inside the first opening
      {0.0f, 2.0f, 1, 0},  // middle 1.0 on its edge
      {2.0f, 1.0f, 1, 0},  // beside it
      {2.0f, 1.0f, 4, 1},  // support code 4
      {1.0f, 1.0f, 5, 1},  // the part under an opening
  };
  for (const Case& c : cases) {
    WallSegment s;
    s.x = c.x;
    s.length = c.length;
    s.support = c.support;
    EXPECT_EQ(segment_opening_mark(w, s), c.mark) << "x " << c.x << " support " << c.support;
  }
}

TEST_F(SectionResultsTest, IntervalHeadMomentTakesTheStoreysEccentricityNotItsOffset) {
  struct Case {
    float offset, eccentricity;
  };
  for (const Case c : {Case{0.3f, 0.0f}, Case{0.0f, 0.05f}}) {
    Build(1, 1, 2, 1);
    model.order[0].offset = c.offset;
    model.order[0].eccentricity = c.eccentricity;
    work.x_divisions = {0.0f, 1.0f};
    Results(0, [](int, int) { return 100.0f; });
    ASSERT_EQ(Write(0), 0);
    std::vector<arb8::IntervalRecord> intervals;
    ASSERT_TRUE(arb8::DecodeList(test::ReadFile(dir / "arb8"), Entry(3 + 4), 2, intervals));
    ASSERT_EQ(intervals.size(), 2u);
    for (int g = 0; g < 2; ++g) {
      const float mh = -(100.0f + static_cast<float>(g)) * c.eccentricity;
      EXPECT_FLOAT_EQ(intervals[static_cast<std::size_t>(g)].head_moment, mh) << "offset " << c.offset;
      EXPECT_FLOAT_EQ(intervals[static_cast<std::size_t>(g)].head_shear, mh / 2.5f);
    }
  }
}

}  // namespace
}  // namespace vx::masonry
