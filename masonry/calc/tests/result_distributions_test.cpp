// The distribution tables over the wall segments of a wall system, the
// tables of the horizontal-force case, the wall's material summary, its slab
// bearings, earth pressure and plate loads, and the stress table's own
// failing row, on result files built word by word.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "masonry/calc/result_array.h"
#include "masonry/calc/result_tables.h"
#include "masonry/calc/tests/fixtures/positions.h"
#include "masonry/calc/tests/result_list_fixture.h"
#include "runtime/text.h"

namespace vx::masonry {
namespace {

using namespace list_test;

TEST(SegmentAccumulator, PiecesAndTheirCuts) {
  struct Case {
    float x1, x2, a, b, va, vb;
    std::array<float, 7> q;  // after the cut, with the resultant (7 / 6)
  };
  // A linear piece 0..4 with values 0..4 cut to the segment 1..2, a piece
  // that starts inside the segment (no value at its start), and one whose
  // integral is 0 (the first moment stays undivided).
  for (const Case& k : {Case{1, 2, 0, 4, 0, 4, {1, 2, 2, 1, 1.5f, 1.5f, 0.5556f}},
                        Case{0, 2, 1, 2, 3, 3, {0, 3, 3, 3, 1.5f, 3, 1.5f}},
                        Case{0, 2, 0, 2, -1, 1, {-1, 1, 1, -1, 0, 0, 0.6667f}}}) {
    SegmentAccumulator acc;
    acc.Clear();
    float a = k.a, b = k.b;
    std::array<float, 6> va{}, vb{};
    va.fill(k.va);
    vb.fill(k.vb);
    ClipLinearSegment(k.x1, k.x2, a, b, va, vb);
    AccumulateSegment(k.x1, k.x2, a, b, va[0], vb[0], acc, 1, 1);
    acc.Mean(k.x1, k.x2);
    auto q = acc.q[0];
    if (std::fabs(q[5]) > 0.00001f) q[6] /= q[5];
    for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(q[i], k.q[i], 0.0005) << k.a << " quantity " << i + 1;
    EXPECT_EQ(acc.flags[0][0], std::fabs(k.a - k.x1) < 0.00001f || k.a < k.x1 ? 1 : 0);
  }
  // Untouched: maximum -10000, minimum 10000, mean 0.
  SegmentAccumulator none;
  none.Clear();
  none.Mean(0, 2);
  EXPECT_EQ(none.q[5][2], -10000.0f);
  EXPECT_EQ(none.q[5][3], 10000.0f);
  EXPECT_EQ(none.q[5][4], 0.0f);
}

// The IntervalList over three segments: an item over two segments counts in
// each with its part inside; an item that only touches a segment within the
// tolerance counts nowhere; a segment without items prints the start values
// of the accumulator.
TEST(DistributionTables, IntervalListOverTheSegments) {
  WallFile f(3, 0, 2);
  f.Segment(1, 0.0f, 2.0f);
  f.Segment(2, 2.0f, 3.0f);
  f.Segment(3, 6.0f, 1.0f);
  // x, length, head moment, mid moment, foot moment, head shear, foot shear
  f.Intervals({{0.0f, 3.0f, 10.0f, 1.0f, 2.0f, 5.0f, 6.0f},
               {3.0f, 2.0f, 20.0f, 1.0f, 2.0f, 7.0f, 8.0f},
               {5.0f, 0.999995f, 99.0f, 9.0f, 9.0f, 99.0f, 99.0f}});
  const std::string list = List(OnlySwitches({4, 6}), f.words().Bytes());
  const std::vector<std::string> moments = TableRows(list, "Plattenmomente");
  // Three segments x three rows x two combinations.
  ASSERT_EQ(moments.size(), 18u) << list;
  EXPECT_EQ(moments[0].substr(0, 14), "   1 Kopf    1");
  EXPECT_EQ(moments[1].substr(0, 14), std::string(14, ' '));  // combination 2
  EXPECT_EQ(moments[2].substr(0, 14), "     Mitte   1");
  const std::vector<double> s1 = Numbers(moments[0], 14), s2 = Numbers(moments[6], 14), s2c2 = Numbers(moments[7], 14);
  EXPECT_EQ(s1, (std::vector<double>{10, 10, 10, 10, 10}));
  EXPECT_EQ(s2, (std::vector<double>{10, 20, 20, 10, 16.67}));
  EXPECT_EQ(s2c2, (std::vector<double>{20, 40, 40, 20, 33.33}));
  // Segment 3 lies beyond the items (the last one ends 0.000005 before it).
  const std::vector<std::string> shears = TableRows(list, "Querkr");
  ASSERT_EQ(shears.size(), 12u) << list;
  EXPECT_EQ(Numbers(shears[8], 14), (std::vector<double>{0, 0, -10000, 10000, 0}));
  EXPECT_EQ(Numbers(shears[4], 14), (std::vector<double>{5, 7, 7, 5, 6.33}));
  EXPECT_NE(list.find("#9,6,\n#30,0,Wand  1: Plattenmomente"), std::string::npos) << list;
}

// The strips of the combination records: the flag of a limited eccentricity
// marks the figures it set on the head and foot rows, a part under an
// opening has no middle row, and a wall whose design failed gets the note
// instead of the table.
TEST(DistributionTables, StripMomentsMarkLimitedEccentricities) {
  WallFile f(2, 0, 1);
  f.Segment(1, 0.0f, 2.0f, 0, 2);
  f.Segment(2, 2.0f, 1.0f, 4, 1);
  // Segment 1: strip 1 moment head 4 (flag), strip 2 head 6; the foot flag
  // of strip 2 only.
  f.words().Real(WallFile::W(f.R(1, 1, 1) + 4), 4.0f).Halves(WallFile::W(f.R(1, 1, 1) + 12), 1, 0);
  f.words().Real(WallFile::W(f.R(1, 2, 1) + 4), 6.0f).Halves(WallFile::W(f.R(1, 2, 1) + 12), 0, 1);
  f.words().Real(WallFile::W(f.R(1, 2, 1) + 5), -3.0f);
  const std::string list = List(OnlySwitches({5}), f.words().Bytes());
  const std::vector<std::string> rows = TableRows(list, "Momente der Nachweisstreifen");
  ASSERT_EQ(rows.size(), 5u) << list;  // 3 rows, then head and foot of the part under the opening
  // Head: start 4 (flag 1), end 6, maximum 6 (reached from strip 2's start,
  // flag 0), minimum 4 (flag 1), mean 5.
  EXPECT_EQ(rows[0].substr(26, 1), "*");
  EXPECT_EQ(rows[0].substr(34, 1), " ");
  EXPECT_EQ(rows[0].substr(42, 1), " ");
  EXPECT_EQ(rows[0].substr(50, 1), "*");
  EXPECT_EQ(Numbers(rows[0], 14), (std::vector<double>{4, 6, 6, 4, 5}));
  // Foot: strip 1 (0, flag 0) sets the start and the maximum, strip 2 (-3,
  // flag 1) the end and the minimum.
  EXPECT_EQ(Numbers(rows[2], 14), (std::vector<double>{0, -3, 0, -3, -1.5}));
  EXPECT_EQ(rows[2].substr(34, 1), "*");
  EXPECT_EQ(rows[2].substr(50, 1), "*");
  EXPECT_EQ(rows[3].substr(0, 10), "   2 Kopf ");
  EXPECT_EQ(rows[4].substr(0, 10), "     Fu\xE1  ");
  EXPECT_NE(list.find("#9,3,\n   * Die Ausmitte"), std::string::npos) << list;
  // A failed design: only the note of lines 13 and 14.
  f.words().Halves(2, -1, 1001).Halves(3, 46, 2);
  const std::string failed = List(OnlySwitches({5, 7}), f.words().Bytes());
  EXPECT_TRUE(TableRows(failed, "Momente der Nachweisstreifen").empty());
  EXPECT_NE(failed.find("#9,2,\n   Die Momente der Nachweisstreifen entfallen"), std::string::npos) << failed;
  EXPECT_NE(failed.find("#9,2,\n   Die Querkr"), std::string::npos) << failed;
  // The material search (4, 1) failed no segment.
  f.words().Halves(3, 4, 1);
  EXPECT_EQ(TableRows(List(OnlySwitches({5}), f.words().Bytes()), "Momente der Nachweisstreifen").size(), 5u);
}

// The cut records print at the depths of the list: 0, the height and the
// edges of the openings coded "J"; a linear piece over the segment gives its
// values at the segment's ends, and an integral of 0 leaves the first
// moment undivided.
TEST(DistributionTables, CutRecordsAtTheListedDepths) {
  WallFile f(2, 4, 1);
  f.Segment(1, 1.0f, 1.0f);
  f.Segment(2, 2.0f, 2.0f);
  f.Cut(1, 0.0f, {{0.0f, 0.0f, 4.0f}, {4.0f, 0.0f, 0.0f}});
  f.Cut(2, 1.0f, {{0.0f, 1.0f, 1.0f}, {4.0f, 0.0f, 0.0f}});
  f.Cut(3, 1.7f, {{0.0f, 1.0f, 1.0f}, {4.0f, 0.0f, 0.0f}});
  f.Cut(4, 2.5f, {{2.0f, -1.0f, 1.0f}, {4.0f, 0.0f, 0.0f}});
  Mwein rec = OnlySwitches({2});
  rec.WallHeight(1) = 2.5f;
  rec.OpeningCount(1) = 1;
  rec.OpeningSill(1, 1) = 0.5f;
  rec.OpeningHeight(1, 1) = 1.0f;
  rec.OpeningCode(1, 1) = 'N';
  std::vector<std::string> rows = TableRows(List(rec, f.words().Bytes()), "Linienlasten in den Nachweisschnitten");
  ASSERT_EQ(rows.size(), 4u);  // depths 0 and 2.5 for both segments
  // Segment 1 (1..2) on the piece 0..4 rising from 0 to 4.
  EXPECT_EQ(rows[0].substr(0, 10), " 1  0.00 1");
  EXPECT_EQ(Numbers(rows[0], 10), (std::vector<double>{1, 2, 2, 1, 1.5, 1.5, 0.56}));
  EXPECT_EQ(rows[1].substr(0, 10), "    2.50 1");
  // Segment 2 (2..4) at 2.5 m: from -1 to 1, integral 0.
  EXPECT_EQ(Numbers(rows[3], 10), (std::vector<double>{-1, 1, 1, -1, 0, 0, 0.67}));
  rec.OpeningCode(1, 1) = 'J';
  rows = TableRows(List(rec, f.words().Bytes()), "Linienlasten in den Nachweisschnitten");
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1].substr(0, 10), "    1.00 1");  // the opening's upper edge: 2.5 - 0.5 - 1.0
}

// A cut record whose point count runs past the file ends the wall's listing
// inside the table, which its control record 15 closes.
TEST(DistributionTables, ACutRecordPastTheFileEndsTheWall) {
  WallFile f(1, 1, 1);
  f.Segment(1, 0.0f, 2.0f);
  const std::int64_t U = f.Cut(1, 0.0f, {{0.0f, 1.0f, 1.0f}, {2.0f, 0.0f, 0.0f}});
  f.Intervals({{0.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}});
  const std::string good = List(OnlySwitches({2, 4}), f.words().Bytes());
  EXPECT_NE(good.find("Plattenmomente"), std::string::npos);
  f.words().Halves(WallFile::W(U + 2), 30000, 30000);  // the cut's point count
  const std::string list = List(OnlySwitches({2, 4}), f.words().Bytes());
  const std::size_t at = list.find("fehlerhaft");
  ASSERT_NE(at, std::string::npos) << list;
  EXPECT_EQ(list.find("#15,0,", at), list.find('\n', at) + 1) << list;
  EXPECT_EQ(list.find("Plattenmomente"), std::string::npos) << list;
}

// The level records: the middle row is left out for a part under an opening
// and for a wall of the simplified method.
TEST(DistributionTables, LevelRecordsOfHeadMiddleAndFoot) {
  WallFile f(2, 0, 2);
  f.Segment(1, 0.0f, 2.0f);
  f.Segment(2, 2.0f, 1.0f, 5);
  f.Level(1, 0.0f, {{0.0f, 1.0f, 10.0f}, {1.0f, 1.0f, 20.0f}, {2.0f, 1.0f, 30.0f}});
  f.Level(2, 1.25f, {{0.0f, 2.0f, 15.0f}, {2.0f, 1.0f, 35.0f}});
  f.Level(3, 2.5f, {{0.0f, 2.0f, 25.0f}, {2.0f, 1.0f, 45.0f}});
  Mwein rec = OnlySwitches({3});
  std::vector<std::string> rows = TableRows(List(rec, f.words().Bytes()), "Streifenlasten");
  ASSERT_EQ(rows.size(), 10u);  // (3 + 2) rows x 2 combinations
  EXPECT_EQ(rows[0].substr(0, 10), " 1 Kopf  1");
  EXPECT_EQ(Numbers(rows[0], 10), (std::vector<double>{10, 20, 20, 10, 15, 30, 1.17}));
  EXPECT_EQ(rows[1].substr(0, 10), std::string(10, ' '));
  EXPECT_EQ(rows[2].substr(0, 10), "   Mitte 1");
  EXPECT_EQ(rows[6].substr(0, 10), " 2 Kopf  1");
  EXPECT_EQ(rows[8].substr(0, 10), "   Fu\xE1   1");
  rec.WallType(1) = -1;
  rows = TableRows(List(rec, f.words().Bytes()), "Streifenlasten");
  EXPECT_EQ(rows.size(), 8u);
}

// Switches 4 to 7 act for a wall of the more exact method whose position
// gets its tables; switches 2 and 16 also for the last position of a system
// that only lists its wall.
TEST(DistributionTables, WhichWallsGetThem) {
  WallFile f(1, 1, 1);
  f.Segment(1, 0.0f, 2.0f);
  f.Cut(1, 0.0f, {{0.0f, 1.0f, 1.0f}, {2.0f, 0.0f, 0.0f}});
  f.Intervals({{0.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}});
  for (int i = 1; i <= 3; ++i) f.Level(i, 1.25f * static_cast<float>(i - 1), {{0.0f, 2.0f, 1.0f}});
  Mwein rec = OnlySwitches({2, 3, 4, 5, 6, 7});
  std::string list = List(rec, f.words().Bytes());
  EXPECT_EQ(list.find("fehlerhaft"), std::string::npos) << list;
  for (const char* t : {"Linienlasten in", "Streifenlasten", "Plattenmomente", "Momente der Nachweisstreifen",
                        "Querkr\x84" "fte der Wand", "Querkr\x84" "fte der Nachweisstreifen"})
    EXPECT_NE(list.find(t), std::string::npos) << t;
  rec.SystemRowFlag1(1) = 0;
  list = List(rec, f.words().Bytes());
  EXPECT_NE(list.find("Linienlasten in"), std::string::npos);
  for (const char* t : {"Streifenlasten", "Plattenmomente", "Nachweisstreifen"})
    EXPECT_EQ(list.find(t), std::string::npos) << t;
  rec.SystemRowFlag1(1) = 1;
  rec.WallType(1) = -1;
  list = List(rec, f.words().Bytes());
  EXPECT_EQ(list.find("Plattenmomente"), std::string::npos);
  EXPECT_NE(list.find("Streifenlasten"), std::string::npos);
  // Separate walls get none of them.
  rec.InputMode() = 0;
  rec.WallType(1) = 0;
  list = List(rec, f.words().Bytes());
  EXPECT_EQ(list.find("Linienlasten in"), std::string::npos);
  EXPECT_EQ(list.find("Plattenmomente"), std::string::npos);
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

using namespace list_test;

// Whether columns a..z cover each of the fields in `hidden` whole and cut no
// other field.
void ExpectCovers(const std::vector<std::pair<int, int>>& spans, int a, int z, std::vector<std::size_t> hidden,
                  std::string_view what) {
  for (std::size_t f = 0; f < spans.size(); ++f) {
    const auto [lo, hi] = spans[f];
    const bool inside = lo >= a && hi <= z, outside = hi < a || lo > z;
    EXPECT_TRUE(inside || outside) << what << ": columns " << a << "-" << z << " cut field " << f + 1;
    if (std::find(hidden.begin(), hidden.end(), f) != hidden.end()) {
      EXPECT_TRUE(inside) << what << ": columns " << a << "-" << z << " miss field " << f + 1;
    }
  }
}

// The row formats of the distribution tables and of the slab bearings
// against the columns their writers blank and mark, and every row within
// the 66 printed columns.
TEST(OutputMasks, DistributionAndBearingRowsMatchTheirColumns) {
  auto reals = [](std::size_t n) {
    return std::vector<std::pair<fmt::Value, fmt::Value>>(n, {-999.99f, 888.88f});
  };
  auto within = [](const std::vector<std::pair<int, int>>& spans, int last, std::string_view what) {
    for (const auto& [lo, hi] : spans) {
      EXPECT_LE(hi, last) << what;
    }
  };
  // Masks 66 and 64: segment, text, combination and five figures; blanking
  // 1-4 and 1-14, the marks of the three-row table in columns 27, 35, 43, 51.
  for (int mask : {66, 64}) {
    const ResultMask k = Masks()(mask);
    std::vector<std::pair<fmt::Value, fmt::Value>> full{{99, 88}, {"XXXXX", "YYYYY"}, {9, 8}};
    for (const auto& r : reals(5)) full.push_back(r);
    const auto spans = FieldSpans(k.Line(6), {1, "Kopf", 1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, full);
    ExpectCovers(spans, 1, 4, {0}, "mask " + std::to_string(mask));
    ExpectCovers(spans, 1, 14, {0, 1, 2}, "mask " + std::to_string(mask));
    within(spans, 66, "mask " + std::to_string(mask));
    if (mask == 66) {
      for (int q = 1; q <= 4; ++q) {
        for (const auto& [lo, hi] : spans) {
          EXPECT_TRUE(19 + 8 * q < lo || 19 + 8 * q > hi) << "mark of quantity " << q;
        }
      }
    }
    EXPECT_FALSE(Trimmed(k.Line(13)).empty());
  }
  // Mask 65: the cut depth or the level's text, blanking 1-3 and 1-10.
  const ResultMask m65 = Masks()(65);
  for (int line : {7, 9}) {
    std::vector<std::pair<fmt::Value, fmt::Value>> full{{49, 38}};
    full.push_back(line == 7 ? std::pair<fmt::Value, fmt::Value>{99.99f, -9.99f}
                             : std::pair<fmt::Value, fmt::Value>{"XXXXX", "YYYYY"});
    full.push_back({6, 5});
    for (const auto& r : reals(7)) full.push_back(r);
    const fmt::Value second = line == 7 ? fmt::Value(0.0f) : fmt::Value("Kopf");
    const auto spans = FieldSpans(m65.Line(line), {1, second, 1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, full);
    ExpectCovers(spans, 1, 3, {0}, "mask 65 line " + std::to_string(line));
    ExpectCovers(spans, 1, 10, {0, 1, 2}, "mask 65 line " + std::to_string(line));
    within(spans, 66, "mask 65");
  }
  // Mask 67: the right slab's line loses x and length (columns 1-12); the
  // extra line of the governing arrangement stands under the live load and
  // its reaction.
  const ResultMask m67 = Masks()(67);
  for (int line : {8, 9}) {
    std::vector<std::pair<fmt::Value, fmt::Value>> full{{-9.99f, 88.88f}, {-9.99f, 88.88f}, {99, 88}, {0.99f, -0.9f}};
    for (const auto& r : reals(3)) full.push_back(r);
    full.push_back({"S", "G"});
    for (const auto& r : reals(2)) full.push_back(r);
    const auto spans = FieldSpans(m67.Line(line), {1.0f, 1.0f, 1, 0.5f, 1.0f, 1.0f, 1.0f, "S", 1.0f, 1.0f}, full);
    ExpectCovers(spans, 1, 12, {0, 1}, "mask 67 line " + std::to_string(line));
    within(spans, 66, "mask 67");
    const auto extra = FieldSpans(m67.Line(23), {0.0f, 0.0f}, reals(2));
    EXPECT_EQ(extra[0], spans[5]);
    EXPECT_EQ(extra[1], spans[9]);
  }
  for (int line : {10, 13, 14, 19, 20, 21, 22}) {
    const std::size_t n = line == 10 ? 1 : line <= 14 ? 3 : line <= 20 ? 5 : 7;
    std::vector<fmt::Value> base;
    std::vector<std::pair<fmt::Value, fmt::Value>> full;
    for (std::size_t i = 0; i < n; ++i) {
      const bool letter = line >= 19 && i == 1;
      base.push_back(letter ? fmt::Value("S") : fmt::Value(0.0f));
      full.push_back(letter ? std::pair<fmt::Value, fmt::Value>{"G", "N"} : std::pair<fmt::Value, fmt::Value>{-99.99f, 88.88f});
    }
    within(FieldSpans(m67.Line(line), base, full), 66, "mask 67 line " + std::to_string(line));
  }
  // Mask 68: the plate loads; mask 80: one value a line.
  const ResultMask m68 = Masks()(68);
  std::vector<std::pair<fmt::Value, fmt::Value>> plate{{99, 88}, {"XXXXXXXXXX", "YYYYYYYYYY"}};
  for (const auto& r : reals(7)) plate.push_back(r);
  within(FieldSpans(m68.Line(10), {1, "sW (A)", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, plate), 66, "mask 68");
  for (int n = 11; n <= 15; ++n) {
    EXPECT_LE(Trimmed(m68.Line(n)).size(), 10u);
  }
  // Mask 120: the drawings' titles put the wall's name and position number
  // into columns 18-44 (blanked for separate walls); the legends fit their
  // widths.
  const ResultMask m120 = Masks()(120);
  for (int line : {1, 2}) {
    const auto spans = FieldSpans(m120.Line(line), {"W", 1}, {{"XXXXXXXXXX", "YYYYYYYYYY"}, {999, 888}});
    for (const auto& [lo, hi] : spans) {
      EXPECT_TRUE(lo >= 18 && hi <= 44) << "mask 120 line " << line;
    }
  }
  for (int n = 3; n <= 8; ++n) {
    EXPECT_LE(Trimmed(m120.Line(n)).size(), 3u);
  }
  EXPECT_LE(Trimmed(m120.Line(9)).size(), 27u);
  EXPECT_LE(Trimmed(m120.Line(10)).size(), 34u);
  const ResultMask m80 = Masks()(80);
  for (int n = 2; n <= 13; ++n) {
    const bool integer = n >= 9;
    const auto spans = FieldSpans(m80.Line(n), {integer ? fmt::Value(1) : fmt::Value(1.0f)},
                                  {integer ? std::pair<fmt::Value, fmt::Value>{999999, 888888}
                                           : std::pair<fmt::Value, fmt::Value>{-99.999f, 88.888f}});
    within(spans, 66, "mask 80 line " + std::to_string(n));
  }
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

using namespace list_test;

// The approved lists of the test positions of the calculation, every output
// switch on, all combinations and then the governing one: a wall system with
// openings, ceilings and an in-plane load, and separate walls with a
// basement wall.
TEST(ResultList, ApprovedListsOfTheTestPositionsWithEverySwitch) {
  for (const auto& [name, input] : {std::pair<std::string, Mwein>{"system_every_switch", fixtures::WallSystem()},
                                    std::pair<std::string, Mwein>{"separate_every_switch", fixtures::SeparateWalls()}}) {
    Mwein rec = input;
    for (int k = 1; k <= 17; ++k) rec.SetPrintOption(k, 1);
    rec.SetPrintOption(8, 2);
    const std::string list = List(rec, KernelFileOf(rec));
    const std::string approvedPath = kSource + "/masonry/calc/tests/approved/" + name + ".lst";
    if (std::getenv("VX_APPROVE")) {
      ASSERT_EQ(WriteFileAtomic(approvedPath, list), "");
    }
    std::string approved;
    ASSERT_TRUE(ReadFile(approvedPath, approved));
    EXPECT_EQ(list, approved) << name;
  }
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

using namespace list_test;

// The values of one row of a format, field by field from its descriptors
// (I, F, A, with repeat counts; X and quoted texts hold no value): a
// base value and two values that fill the field's width.
struct RowValues {
  std::vector<fmt::Value> base;
  std::vector<std::pair<fmt::Value, fmt::Value>> full;
};
RowValues ValuesOf(std::string_view format) {
  RowValues v;
  std::string f(format);
  for (std::size_t i = 0; i < f.size();) {
    if (f[i] == '\'') {
      i = f.find('\'', i + 1) + 1;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(f[i])) && !std::isalpha(static_cast<unsigned char>(f[i]))) {
      ++i;
      continue;
    }
    int repeat = 0;
    while (std::isdigit(static_cast<unsigned char>(f[i]))) repeat = 10 * repeat + (f[i++] - '0');
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(f[i++])));
    int width = 0, decimals = 0;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) width = 10 * width + (f[i++] - '0');
    if (i < f.size() && f[i] == '.') {
      ++i;
      while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) decimals = 10 * decimals + (f[i++] - '0');
    }
    if (kind == 'X') continue;
    for (int r = 0; r < std::max(repeat, 1); ++r) {
      if (kind == 'I') {
        const int n = static_cast<int>(std::pow(10, width - 1)) - 1;
        v.base.emplace_back(1);
        int eights = 0;
        for (int d = 0; d < width; ++d) eights = 10 * eights + 8;
        v.full.emplace_back(-n, eights);
      } else if (kind == 'F') {
        const int digits = std::max(width - decimals - 2, 1);
        const float n = static_cast<float>(std::pow(10, digits)) - 1.0f;
        v.base.emplace_back(0.0f);
        v.full.emplace_back(-n, 0.888f * (n + 1.0f));
      } else if (kind == 'A') {
        v.base.emplace_back("A");
        static constexpr std::string_view kX = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", kY = "YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY";
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(width), kX.size());
        v.full.emplace_back(kX.substr(0, n), kY.substr(0, n));
      }
    }
  }
  return v;
}

// The rows of the other item and segment tables against the columns their
// writers blank, and their exceedance markers within the printed columns.
TEST(OutputMasks, RowTablesBlankWholeFields) {
  struct Blanking {
    int from, to;
    std::vector<std::size_t> hidden;
  };
  struct Case {
    int mask, line;
    std::vector<Blanking> blanks;
    int marker;
  };
  const std::vector<Case> cases{
      {70, 7, {{1, 3, {0}}, {9, 12, {2}}, {41, 66, {7, 8, 9, 10, 11}}}, 30},  // simplified method
      {72, 10, {{1, 3, {0}}, {9, 13, {2}}}, 52},                               // shear at head and foot
      {74, 6, {{1, 7, {0}}, {27, 80, {4, 5, 6, 7, 8, 9}}}, 21},              // loads near the head
      {74, 11, {{1, 7, {0}}, {27, 80, {4, 5, 6, 7, 8}}}, 35},
      {76, 13, {{1, 5, {0, 1}}}, 53},  // bed joint
      {77, 6, {{1, 5, {0, 1}}}, 51},   // shear panel
      {77, 11, {{1, 5, {0, 1}}}, 51},
      {78, 5, {{1, 30, {0, 1, 2}}}, 50},  // partial-area pressure
  };
  for (const Case& k : cases) {
    const std::string what = "mask " + std::to_string(k.mask) + " line " + std::to_string(k.line);
    const ResultMask mask = Masks()(k.mask);
    const std::string_view format = mask.Line(k.line);
    const RowValues v = ValuesOf(format);
    ASSERT_FALSE(v.base.empty()) << what;
    const auto spans = FieldSpans(format, v.base, v.full);
    for (const auto& [lo, hi] : spans) {
      EXPECT_LE(lo, hi) << what;
      EXPECT_LE(hi, 66) << what;
    }
    for (const Blanking& b : k.blanks) {
      for (std::size_t h : b.hidden) EXPECT_LT(h, spans.size()) << what;
      ExpectCovers(spans, b.from, b.to, b.hidden, what);
    }
    EXPECT_LE(k.marker + 9, 66) << what;
  }
}

}  // namespace
}  // namespace vx::masonry
