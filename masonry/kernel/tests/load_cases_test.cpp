// Whole kernel runs on the keyword texts of tests/load_cases/, with the
// design step not yet run: the wall blocks that the take-over and the check
// sections write into arb8, read back record by record.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <map>

#include "masonry/kernel/driver.h"
#include "wall_fixture.h"

namespace vx::masonry {
namespace {

using namespace arb8;

std::string CaseText(const char* name) {
  return test::ReadFile(std::filesystem::path(VX_TEST_DATA) / "tests" / "load_cases" / (std::string(name) + ".txt"));
}

// One wall block as the file holds it.
struct Block {
  std::int32_t b0 = 0;
  int n = 0, k = 0, m = 0;
  std::vector<std::int32_t> entry;
  std::array<WarningSlot, 5> slots{};
  WallSummary summary;
  std::vector<SlabBearingRecord> bearings;
  std::vector<CutRecord> cuts;
  std::vector<LevelRecord> levels;
  std::vector<SegmentHead> heads;
};

Block ReadBlock(const std::string& file, std::int32_t b0) {
  Block b;
  b.b0 = b0;
  ByteReader r(std::string_view(file).substr(static_cast<std::size_t>(b0 + kCountsOffset)));
  std::int16_t n = 0, k = 0;
  EXPECT_TRUE(r.i16(n) && r.i16(k));
  b.n = n;
  b.k = k;
  for (int e = 0; e < k + 8 + n; ++e) {
    ByteReader er(std::string_view(file).substr(static_cast<std::size_t>(b0 + EntryOffset(e))));
    std::int32_t v = 0;
    EXPECT_TRUE(er.i32(v));
    b.entry.push_back(v);
  }
  for (int j = 0; j < 5; ++j) EXPECT_TRUE(DecodeAt(file, b0 + WarningOffset(j), b.slots[j]));
  const std::int32_t K = EntryBytes(n, k);
  EXPECT_TRUE(DecodeAt(file, b0 + kSummaryBase + K, b.summary));
  ByteReader mr(std::string_view(file).substr(static_cast<std::size_t>(b0 + kBearingCountBase + K)));
  std::int16_t m = 0, m2 = 0;
  EXPECT_TRUE(mr.i16(m) && mr.i16(m2));
  EXPECT_EQ(m, m2);
  b.m = m;
  b.bearings.resize(static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i) EXPECT_TRUE(DecodeAt(file, b0 + kFrameBase + K + kBearingSize * i, b.bearings[i]));
  EXPECT_EQ(b.entry[0], b0 + kFrameBase + K + kBearingSize * m);
  for (int e = 0; e < k; ++e) {
    CutRecord c;
    std::int64_t end = 0;
    EXPECT_TRUE(DecodeCut(file, b.entry[e], c, &end));
    EXPECT_EQ(end, b.entry[e + 1]) << "cut " << e;
    b.cuts.push_back(c);
  }
  for (int l = 0; l < 3; ++l) {
    LevelRecord lr;
    std::int64_t end = 0;
    EXPECT_TRUE(DecodeLevel(file, b.entry[k + l], lr, &end));
    EXPECT_EQ(end, b.entry[k + l + 1]) << "level " << l;
    b.levels.push_back(lr);
  }
  for (int t = 0; t < n; ++t) {
    SegmentHead h;
    EXPECT_TRUE(DecodeAt(file, b.entry[k + 3 + t], h));
    EXPECT_EQ(b.entry[k + 4 + t], b.entry[k + 3 + t] + kSegmentHeadSize);
    b.heads.push_back(h);
  }
  return b;
}

// The whole permanent load (kN) in a cut: the integral of its first pair.
float CutLoad(const CutRecord& c) {
  float sum = 0;
  for (std::size_t q = 0; q + 1 < c.items.size(); ++q)
    sum += (c.items[q + 1].x - c.items[q].x) * (c.items[q].loads[0] + c.items[q].loads[1]) / 2;
  return sum;
}

// The permanent slab reactions on the wall head (kN), from its bearing records.
float ReactionLoad(const Block& b) {
  float sum = 0;
  for (const SlabBearingRecord& r : b.bearings) sum += (r.beam_end_values[0] + r.beam_end_values[1]) * r.length;
  return sum;
}

struct KernelCase {
  test::WorkDir dir;
  KernelRun run;
  std::map<int, float> support_from;
  std::vector<int> designed;
  std::string file;
  std::vector<Block> blocks;

  explicit KernelCase(const std::string& text) {
    test::WriteFile(dir / "arb1", text);
    const KernelStep sections = run.steps.build_check_sections;
    run.steps.build_check_sections = [this, sections](WallModel& m, ErrorRecord& e, WallLoadWork& w, int i,
                                                      Arb8File& f) {
      const std::int16_t r = sections(m, e, w, i, f);
      support_from[i] = w.support_from;
      return r;
    };
    run.steps.dimension_wall = [this](WallModel&, ErrorRecord&, WallLoadWork&, int i, Arb8File&) -> std::int16_t {
      designed.push_back(i);
      return 0;
    };
  }
  std::int16_t Run() {
    const std::int16_t r = run_kernel(run, dir.path);
    file = test::ReadFile(dir / "arb8");
    EXPECT_FALSE(CalculatedWallHoldsNonFinite(file));
    ByteReader h(file);
    std::int16_t walls = 0;
    h.i16(walls);
    for (int i = 0; i < walls && Status(i).result_code == 0; ++i) {
      ByteReader o(std::string_view(file).substr(static_cast<std::size_t>(BlockOffsetSlot(i))));
      std::int32_t b0 = 0;
      o.i32(b0);
      blocks.push_back(ReadBlock(file, b0));
    }
    return r;
  }
  WallStatusRecord Status(int i) const {
    WallStatusRecord s;
    EXPECT_TRUE(DecodeAt(file, StatusOffset(i), s));
    return s;
  }
};

void ExpectFrameOrder(const KernelCase& c) {
  for (std::size_t i = 0; i < c.blocks.size(); ++i) {
    const Block& b = c.blocks[i];
    ASSERT_FALSE(b.cuts.empty());
    EXPECT_FLOAT_EQ(b.cuts.front().depth, 0);
    for (std::size_t e = 1; e < b.cuts.size(); ++e) EXPECT_LT(b.cuts[e - 1].depth, b.cuts[e].depth);
    int strips = 0;
    for (const SegmentHead& h : b.heads) strips += h.strip_count;
    for (const LevelRecord& l : b.levels) EXPECT_EQ(static_cast<int>(l.items.size()), strips);
    EXPECT_FLOAT_EQ(b.levels[0].depth, 0);
    EXPECT_FLOAT_EQ(b.levels[1].depth, b.levels[2].depth / 2);
    EXPECT_FLOAT_EQ(b.levels[2].depth, b.cuts.back().depth);
    // The next wall's block starts behind this wall's segment heads.
    if (i + 1 < c.blocks.size()) {
      EXPECT_EQ(c.blocks[i + 1].b0, b.entry[b.k + 3 + b.n]);
    }
  }
}

TEST(LoadCases, WallSystemOfThreeStoreysOnlyTakesTheLoadsOver) {
  KernelCase c(CaseText("system_three_storeys"));
  ASSERT_EQ(c.Run(), 0);
  ASSERT_EQ(c.blocks.size(), 3u);
  EXPECT_TRUE(c.designed.empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.Status(i), (WallStatusRecord{0, 0, 0, 0})) << i;
  ExpectFrameOrder(c);

  const Block& top = c.blocks[0];
  const Block& mid = c.blocks[1];
  const Block& low = c.blocks[2];
  // Segments of the top storey: cross walls, an opening and a small opening
  // (bit 1 in slot 3) that splits the last segment.
  EXPECT_EQ(top.slots[3], (WarningSlot{2, 2, 0}));
  EXPECT_EQ(top.slots[2], (WarningSlot{0, 0, 0}));
  const float shapes[5][3] = {{0, 2.0f, 2}, {2.0f, 1.0f, 5}, {3.0f, 1.5f, 2}, {4.5f, 0.5f, 2}, {5.0f, 1.0f, 2}};
  ASSERT_EQ(top.n, 5);
  for (int t = 0; t < 5; ++t) {
    EXPECT_NEAR(top.heads[t].x, shapes[t][0], 1e-4) << t;
    EXPECT_NEAR(top.heads[t].length, shapes[t][1], 1e-4) << t;
    EXPECT_EQ(top.heads[t].support_code, shapes[t][2]) << t;
    EXPECT_EQ(top.heads[t].opening_mark, t == 1 || t == 3 ? 1 : 0) << t;
  }
  EXPECT_EQ(top.heads[0].strip_count, 4);
  // Not designed: the last entry is 0.
  EXPECT_EQ(top.entry[top.k + 7 + top.n], 0);

  // Slab bearing records: one stretch on top, three on the middle storey
  // (left slab [0, 3], right slab [2, 5]), one at the bottom.
  ASSERT_EQ(top.m, 1);
  ASSERT_EQ(mid.m, 3);
  ASSERT_EQ(low.m, 1);
  const float stretches[3][2] = {{0, 2}, {2, 1}, {3, 2}};
  for (int s = 0; s < 3; ++s) {
    EXPECT_NEAR(mid.bearings[s].x, stretches[s][0], 1e-5);
    EXPECT_NEAR(mid.bearings[s].length, stretches[s][1], 1e-5);
  }
  EXPECT_EQ(mid.bearings[1].bearing_index, (std::array<std::int16_t, 2>{0, 1}));
  EXPECT_EQ(mid.bearings[0].far_support, (std::array<std::int16_t, 2>{1, 3}));
  // A hinged slab alone: g l / 2 of the permanent load.
  EXPECT_NEAR(top.bearings[0].beam_end_values[0], 5.0f * 4.0f / 2, 1e-3);

  // Combinations: the slabs meeting at the middle storey's head give 3 (also
  // for the storey above, whose foot they are); its "wI" load doubles them
  // there and below.
  EXPECT_EQ(top.summary.combination_count, 3);
  EXPECT_EQ(mid.summary.combination_count, 6);
  EXPECT_EQ(low.summary.combination_count, 4);

  // The bottom storey stands 0.3 m to the right of the middle one's start.
  EXPECT_FLOAT_EQ(c.support_from[1], 0.3f);
  EXPECT_FLOAT_EQ(c.support_from[0], 0);

  // The permanent load is carried down whole: self weight per storey, the
  // foot of one storey onto the head of the next with its slabs.
  const float weight[3] = {18 * 0.24f * (2.5f * 6 - 1.0f * 1.5f - 0.5f * 0.5f), 18 * 0.24f * 2.5f * 6,
                           18 * 0.365f * 2.75f * 6};
  const float own_top = 1.0f * 3.0f + 10.0f;  // the line load and the concentrated load
  EXPECT_NEAR(CutLoad(top.cuts.front()), ReactionLoad(top) + own_top, 0.05f);
  for (int i = 0; i < 3; ++i) {
    const Block& b = c.blocks[static_cast<std::size_t>(i)];
    EXPECT_NEAR(CutLoad(b.cuts.back()), CutLoad(b.cuts.front()) + weight[i], 0.2f) << "storey " << i;
    if (i > 0) {
      const Block& above = c.blocks[static_cast<std::size_t>(i) - 1];
      EXPECT_NEAR(CutLoad(b.cuts.front()), CutLoad(above.cuts.back()) + ReactionLoad(b), 0.2f) << "storey " << i;
    }
  }
}

TEST(LoadCases, SeparateWallsWithSlabsAboveAndBelow) {
  KernelCase c(CaseText("separate_two_walls"));
  ASSERT_EQ(c.Run(), 0);
  ASSERT_EQ(c.blocks.size(), 2u);
  EXPECT_EQ(c.designed, (std::vector<int>{0, 1}));
  ExpectFrameOrder(c);
  const Block& a = c.blocks[0];
  const Block& b = c.blocks[1];
  EXPECT_EQ(a.n, 1);
  EXPECT_EQ(a.heads[0].support_code, 1);
  EXPECT_EQ(a.heads[0].strip_count, 1);
  for (const Block& w : c.blocks)
    for (const WarningSlot& s : w.slots) EXPECT_EQ(s, (WarningSlot{0, 0, 0}));

  // The head slabs of the first wall: clamped far end on the left (4.0 m,
  // g 5), hinged on the right (3.0 m, g 4), continuous over the wall.
  ASSERT_EQ(a.m, 1);
  const SlabBearingRecord& r = a.bearings[0];
  EXPECT_EQ(r.far_support, (std::array<std::int16_t, 2>{0, 1}));
  const double l1 = 4.0, l2 = 3.0, g1 = 5.0, g2 = 4.0;
  // Three-moment equations of the two spans with the far left end clamped.
  const double a11 = 2 * l1, a12 = l1, b1 = -g1 * l1 * l1 * l1 / 4;
  const double a21 = l1, a22 = 2 * (l1 + l2), b2 = -(g1 * l1 * l1 * l1 + g2 * l2 * l2 * l2) / 4;
  const double det = a11 * a22 - a12 * a21;
  const double m0 = (b1 * a22 - a12 * b2) / det, m1 = (a11 * b2 - a21 * b1) / det;
  EXPECT_NEAR(r.beam_end_values[0], g1 * l1 / 2 - (m1 - m0) / l1, 1e-3);
  EXPECT_NEAR(r.beam_end_values[1], g2 * l2 / 2 - m1 / l2, 1e-3);
  EXPECT_EQ(a.summary.combination_count, 3);

  // Head: slab reactions, the wall's own head load g = 8 kN/m and the
  // concentrated load of 20 kN; the foot adds the self weight.
  EXPECT_NEAR(CutLoad(a.cuts.front()), ReactionLoad(a) + 8.0f * 4 + 20.0f, 0.05f);
  EXPECT_NEAR(CutLoad(a.cuts.back()), CutLoad(a.cuts.front()) + 18 * 0.24f * 2.5f * 4, 0.1f);
  EXPECT_EQ(b.m, 1);
  EXPECT_NEAR(b.bearings[0].beam_end_values[0], 5.0f * 3.0f / 2, 1e-3);
}

TEST(LoadCases, StripsTakeTheLevelsOfHeadMiddleAndFootOnly) {
  // 10 kN/m on the head and 20 kN/m entering 2 mm below mid-height.
  KernelCase c(test::Lines({"AL", "1 1 1", "WA   A", "GE", "1 2.0 2.5 0.24 0 0 0 2 0", "AN",
                            "100 0 100 1 60 2.0 2.5 0", "NA", "0.0 0.0 2 25", "BE",
                            "L vG 0.0 0.0 2.0 10.0 10.0 0.0 0.0", "L vG 0.0 1.252 2.0 20.0 20.0 0.0 0.0", "LA",
                            "A           0.0 0.0 N N 2.0 0 0 0.0", "EN"}));
  ASSERT_EQ(c.Run(), 0);
  const Block& b = c.blocks[0];
  ASSERT_EQ(b.levels[1].items.size(), 1u);
  EXPECT_NEAR(b.levels[0].items[0].loads[0], 10.0f, 1e-3);
  EXPECT_NEAR(b.levels[1].items[0].loads[0], 10.0f, 1e-3);
  EXPECT_NEAR(b.levels[2].items[0].loads[0], 30.0f, 1e-3);
  bool cut_below_middle = false;
  for (const CutRecord& cut : b.cuts) cut_below_middle = cut_below_middle || std::fabs(cut.depth - 1.252f) < 1e-5;
  EXPECT_TRUE(cut_below_middle);
}

TEST(LoadCases, TensileStripValueWarnsOnceInSlotTwo) {
  std::string text = CaseText("system_three_storeys");
  // A large in-plane force on the top storey puts its first strips in tension.
  const std::string from = "E iL 0.0 0.0 0.0 3.0 0.0 1.0 0.0";
  text.replace(text.find(from), from.size(), "E iL 0.0 0.0 0.0 300.0 0.0 1.0 0.0");
  KernelCase c(text);
  ASSERT_EQ(c.Run(), 0);
  EXPECT_EQ(c.blocks[0].slots[2], (WarningSlot{3, 1, 0}));
  // The wall is not designed, and its status record says why.
  WallStatusRecord status;
  ASSERT_TRUE(DecodeAt(c.file, StatusOffset(0), status));
  EXPECT_EQ(status, (WallStatusRecord{0, 1001, 3, 1}));
  const std::string summary = SummarizeArb8(c.file);
  EXPECT_EQ(summary.rfind("Wand 1: nicht bemessen: Zugkraft im Wandstreifen (1001,3,1); ", 0), 0u) << summary;
  bool tension = false;
  for (const LevelItem& item : c.blocks[0].levels[2].items) tension = tension || item.loads[0] < 0;
  EXPECT_TRUE(tension);
}

TEST(LoadCases, SummaryNamesNoGoverningSegmentsOfWallsNotDesigned) {
  // Three storeys of five and one segments whose design the system does not ask for:
  // their blocks end with the segment heads.
  KernelCase c(CaseText("system_three_storeys"));
  ASSERT_EQ(c.Run(), 0);
  const std::string summary = SummarizeArb8(c.file);
  EXPECT_EQ(summary.find("massgebend"), std::string::npos) << summary;
  for (const char* wall : {"Wand 1: nicht bemessen; ", "Wand 2: nicht bemessen; ", "Wand 3: nicht bemessen; "})
    EXPECT_NE(summary.find(wall), std::string::npos) << summary;
}

TEST(LoadCases, StripWidthOfZeroFailsTheWallAtOnce) {
  std::string text = CaseText("system_three_storeys");
  const std::string from = "OG          0.0 0.0 N N 0.5";
  text.replace(text.find(from), from.size(), "OG          0.0 0.0 N N 0.0");
  KernelCase c(text);
  EXPECT_EQ(c.Run(), -1);
  EXPECT_EQ(c.Status(0), (WallStatusRecord{0, 0, 0, 0}));
  EXPECT_EQ(c.Status(1), (WallStatusRecord{-1, 1001, 2, 4}));
  EXPECT_EQ(c.Status(2), (WallStatusRecord{0, 0, 0, 0}));
}

TEST(LoadCases, LoadOverAnOpeningWithoutLintelBearingFailsTheWall) {
  // An opening at the wall's start has no left lintel bearing; the slab
  // load over it has nowhere to go.
  KernelCase c(test::Lines({"AL", "1 1 1", "WA   A", "GE", "1 6.0 2.5 0.24 0 1 1 0 0", "OE",
                            "0.0 0.5 1.0 1.5 0.25", "AN", "100 0 100 1 60 2.0 2.5 0", "NA", "18.0 0.0 2 25",
                            "DE", "L 0.18 25 5.0 2.0 G N G N 0.0 6.0 4.0", "LA",
                            "A           0.0 0.0 N N 0.5 0 0 0.0", "EN"}));
  EXPECT_EQ(c.Run(), -1);
  EXPECT_EQ(c.Status(0), (WallStatusRecord{-1, 1001, 321, 1}));
}

// A result file whose n-th write fails with EIO.
class FailingWrite : public Arb8File {
 public:
  FailingWrite(std::filesystem::path p, int n) : Arb8File(std::move(p)), left_(n) {}

 protected:
  int sys_pwrite(int fd, const char* data, std::size_t n, std::int64_t offset) override {
    if (left_-- == 0) return EIO;
    return Arb8File::sys_pwrite(fd, data, n, offset);
  }

 private:
  int left_;
};

TEST(LoadCases, FailedWriteOfTheResultFileIsNeverASuccess) {
  // The writes of the take-over and the check sections of the first storey
  // come after the placeholders; every one of them that fails ends the run.
  for (const int n : {3, 8, 20, 40, 60}) {
    SCOPED_TRACE(n);
    KernelCase c(CaseText("system_three_storeys"));
    c.run.open_result_file = [n](const std::filesystem::path& p) { return std::make_unique<FailingWrite>(p, n); };
    EXPECT_EQ(run_kernel(c.run, c.dir.path), -1);
    EXPECT_EQ(c.run.error, (ErrorRecord{1001, 9, 3, EIO}));
  }
}

}  // namespace
}  // namespace vx::masonry
