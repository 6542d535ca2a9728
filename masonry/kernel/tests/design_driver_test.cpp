// The kernel end to end with the design of every wall: complete result files
// of separate walls, a wall system and a basement wall read back, and the
// material search as the status line and the result file show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "masonry/kernel/arb8_decode.h"
#include "masonry/kernel/arb8_writer.h"
#include "masonry/kernel/checks.h"
#include "masonry/kernel/design_driver.h"
#include "masonry/kernel/driver.h"
#include "masonry/kernel/tests/test_util.h"

namespace vx::masonry {
namespace {

using arb8::WallStatusRecord;

std::string Fixture(const std::string& name) {
  return test::ReadFile(std::string(VX_TEST_DATA) + "/tests/design_cases/" + name + ".txt");
}

// One kernel run with the design's status texts recorded.
struct Outcome {
  std::int16_t status = 0;
  int passes = 0;
  std::string arb8;
  std::vector<std::string> design_texts;  // "Bemessung ..." without the prefix
  ErrorRecord error;
};

Outcome RunKernel(const std::string& text, const std::function<void(WallModel&, int)>& before = {}) {
  test::WorkDir dir;
  test::WriteFile(dir / "arb1", text);
  Outcome out;
  KernelRun run;
  const StatusSink sink = [&](const StatusText&, const StatusText& second) {
    std::string s(second.view());
    s.erase(s.find_last_not_of(' ') + 1);
    if (s.rfind("Bemessung ", 0) == 0) out.design_texts.push_back(s.substr(10));
  };
  run.steps.dimension_wall = [&](WallModel& m, ErrorRecord& e, WallLoadWork& w, int i, Arb8File& f) {
    if (before) before(m, i);
    return dimension_wall(m, e, w, i, f, sink);
  };
  out.status = run_kernel(run, dir.path);
  out.passes = run.passes;
  out.error = run.error;
  out.arb8 = test::ReadFile(dir / "arb8");
  EXPECT_FALSE(arb8::CalculatedWallHoldsNonFinite(out.arb8));
  return out;
}

std::int16_t I16(const std::string& b, std::int64_t at) {
  std::int16_t v = 0;
  ByteReader r(std::string_view(b).substr(static_cast<std::size_t>(at)));
  r.i16(v);
  return v;
}
std::int32_t I32(const std::string& b, std::int64_t at) {
  std::int32_t v = 0;
  ByteReader r(std::string_view(b).substr(static_cast<std::size_t>(at)));
  r.i32(v);
  return v;
}

WallStatusRecord Status(const std::string& b, int wall) {
  WallStatusRecord s;
  EXPECT_TRUE(arb8::DecodeAt(b, arb8::StatusOffset(wall), s));
  return s;
}

// A designed wall block read back whole.
struct Block {
  std::int32_t b0 = 0;
  int n = 0, k = 0;
  arb8::WallSummary summary;
  std::vector<arb8::SegmentRecord> segments;
  arb8::GoverningSegments governing;
  arb8::WallLists lists;
  std::int64_t end = 0;  // behind the PlateLoadList
  std::int32_t entry(const std::string& b, int e) const { return I32(b, b0 + arb8::EntryOffset(e)); }
};

Block ReadBlock(const std::string& b, int wall) {
  Block bl;
  bl.b0 = I32(b, arb8::BlockOffsetSlot(wall));
  bl.n = I16(b, bl.b0 + arb8::kCountsOffset);
  bl.k = I16(b, bl.b0 + arb8::kCountsOffset + 2);
  const int k = bl.k, n = bl.n;
  EXPECT_TRUE(arb8::DecodeAt(b, bl.b0 + arb8::kSummaryBase + arb8::EntryBytes(n, k), bl.summary));
  EXPECT_NE(bl.entry(b, k + 7 + n), 0) << "wall " << wall << " not designed";
  for (int t = 0; t < n; ++t) {
    arb8::SegmentRecord rec;
    std::int64_t end = 0;
    EXPECT_TRUE(arb8::DecodeSegment(b, bl.entry(b, k + 3 + t), bl.summary.combination_count, rec, &end))
        << "wall " << wall << " segment " << t;
    EXPECT_EQ(end + (t == n - 1 ? 8 : 0), bl.entry(b, k + 4 + t)) << "wall " << wall << " segment " << t;
    bl.segments.push_back(rec);
  }
  const std::int32_t lists = bl.entry(b, k + 3 + n);
  EXPECT_TRUE(arb8::DecodeAt(b, lists - 8, bl.governing));
  std::int64_t end = 0;
  const int m = bl.summary.combination_count;
  bl.lists.combinations = m;
  EXPECT_TRUE(arb8::DecodeList(b, lists, m, bl.lists.bed_joints, &end));
  EXPECT_EQ(end, bl.entry(b, k + 4 + n));
  EXPECT_TRUE(arb8::DecodeList(b, bl.entry(b, k + 4 + n), m, bl.lists.point_loads, &end));
  EXPECT_EQ(end, bl.entry(b, k + 5 + n));
  EXPECT_TRUE(arb8::DecodeList(b, bl.entry(b, k + 5 + n), m, bl.lists.shear_panels, &end));
  EXPECT_EQ(end, bl.entry(b, k + 6 + n));
  EXPECT_TRUE(arb8::DecodeList(b, bl.entry(b, k + 6 + n), m, bl.lists.intervals, &end));
  EXPECT_EQ(end, bl.entry(b, k + 7 + n));
  EXPECT_TRUE(arb8::DecodePlateLoadList(b, bl.entry(b, k + 7 + n), bl.lists.plate_loads, &bl.end));
  return bl;
}

// Every wall of the file calculated and its block complete, each block
// starting where the one before ended and the last ending the file.
std::vector<Block> ReadAll(const Outcome& o) {
  const int walls = I16(o.arb8, 0);
  std::vector<Block> out;
  for (int i = 0; i < walls; ++i) {
    EXPECT_EQ(Status(o.arb8, i), WallStatusRecord{}) << "wall " << i;
    out.push_back(ReadBlock(o.arb8, i));
    for (const std::int16_t t : out[i].governing.segment) {
      EXPECT_GE(t, -1) << "wall " << i;
      EXPECT_LT(t, out[i].n) << "wall " << i;
    }
    if (i > 0) {
      EXPECT_EQ(out[i].b0, out[i - 1].end) << "wall " << i;
    }
  }
  if (!out.empty()) {
    EXPECT_EQ(out.back().end, static_cast<std::int64_t>(o.arb8.size()));
  }
  EXPECT_EQ(arb8::DumpArb8(o.arb8).find("does not decode"), std::string::npos);
  return out;
}

TEST(DesignEndToEnd, SeparateWallsOfFixedAndSearchedMaterial) {
  const Outcome o = RunKernel(Fixture("separate_walls"));
  ASSERT_EQ(o.status, 0);
  const auto walls = ReadAll(o);
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_EQ(walls[0].summary.stone_index, 5);
  EXPECT_EQ(walls[0].summary.mortar_index, 4);
  // The second wall's search shows each material it tries; the last holds.
  ASSERT_FALSE(o.design_texts.empty());
  EXPECT_EQ(o.design_texts.front(), " 2/  I  Wand:2");
  for (const std::string& t : o.design_texts) EXPECT_EQ(t.substr(t.size() - 6), "Wand:2");
  const std::string found = o.design_texts.back();
  const arb8::WallSummary& s = walls[1].summary;
  EXPECT_GT(s.stone_index + 10 * s.mortar_index, 1 + 10 * 1);
  EXPECT_EQ(found, design_status_text(s.stone_index, s.mortar_index, 1).substr(10));
  // The material found carries the wall: every head edge stress within its permissible stress.
  for (const auto& seg : walls[1].segments)
    for (const auto& c : seg.combinations) EXPECT_LE(c.edge_stress[0], c.permissible[0]);
}

TEST(DesignEndToEnd, SummaryNamesStatusMaterialAndGoverningSegments) {
  const Outcome o = RunKernel(Fixture("separate_walls"));
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(arb8::SummarizeArb8(o.arb8),
            "Wand 1: nachgewiesen; Verfahren 0, Kombinationen 2, Stein 5, Moertel 4, sigma0 1800; "
            "massgebend: Randspannung Segment 1, Schub -, H-Fall Randspannung -, H-Fall Schub -\n"
            "Wand 2: nachgewiesen; Verfahren 0, Kombinationen 2, Stein 6, Moertel 2, sigma0 1600; "
            "massgebend: Randspannung Segment 1, Schub -, H-Fall Randspannung -, H-Fall Schub -\n");
  EXPECT_EQ(arb8::SummarizeArb8(std::string(10, '\0')), "Kopf nicht lesbar\n");
}

TEST(DesignEndToEnd, ProductionRunShowsTheMaterialsTried) {
  test::WorkDir dir;
  test::WriteFile(dir / "arb1", Fixture("separate_walls"));
  std::vector<std::string> texts;
  const StatusSink sink = [&](const StatusText&, const StatusText& second) {
    std::string t(second.view());
    t.erase(t.find_last_not_of(' ') + 1);
    if (t.rfind("Bemessung ", 0) == 0) texts.push_back(t.substr(10));
  };
  ASSERT_EQ(run_kernel(dir.path, sink), 0);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), " 2/  I  Wand:2");
}

TEST(DesignEndToEnd, WallSystemWhoseMiddleWallSearchesRunsASecondPass) {
  const Outcome o = RunKernel(Fixture("system_three_storeys"));
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(o.passes, 2);
  const auto walls = ReadAll(o);
  ASSERT_EQ(walls.size(), 3u);
  EXPECT_EQ(walls[0].summary.stone_index, 5);
  EXPECT_EQ(walls[2].summary.stone_index, 6);
  EXPECT_EQ(walls[1].summary.mortar_index, 4);
  // Only the middle wall searched, and only in the first pass.
  ASSERT_FALSE(o.design_texts.empty());
  for (const std::string& t : o.design_texts) EXPECT_EQ(t.substr(t.size() - 6), "Wand:2");
  EXPECT_EQ(o.design_texts.back(), design_status_text(walls[1].summary.stone_index, 4, 1).substr(10));
  for (const Block& b : walls) EXPECT_EQ(b.lists.intervals.size() % 2, 0u);
}

TEST(DesignEndToEnd, BasementWall) {
  const Outcome o = RunKernel(Fixture("basement_wall"));
  ASSERT_EQ(o.status, 0);
  const auto walls = ReadAll(o);
  ASSERT_EQ(walls.size(), 1u);
  const Block& b = walls[0];
  EXPECT_GT(b.summary.ka, 0);
  ASSERT_EQ(b.segments.size(), 1u);
  const arb8::SegmentRecord& seg = b.segments[0];
  // The wall meets the basement rule: its block holds the rule's range
  // around the normal force at its head (more exact method: the middle of the fill).
  EXPECT_EQ(seg.head.earth_pressure_mark, 3);
  for (const auto& c : seg.combinations) {
    EXPECT_FLOAT_EQ(c.basement[0], c.normal_force[0]);
    EXPECT_LE(c.basement[9], c.basement[8]);
    EXPECT_LE(c.basement[8], c.basement[10]);
  }
  EXPECT_EQ(b.lists.plate_loads.size(), 1u);
}

// A separate wall 4.0 m long and 2.5 m high, 0.24 m thick, with the line
// load g + p from above (kN/m) and the given material codes.
std::string OneWall(int type_code, int stone, int mortar, float load, int masonry_class = 0,
                    const std::string& point_load = "") {
  const std::string top = std::to_string(load) + " " + std::to_string(0.7f * load);
  const std::string loads = point_load.empty() ? "0" : "1";
  return "AL\n0 1 0\nWA   W1\nGE\n" + std::to_string(type_code) + " 4.0 2.5 0.24 0 0 0 " + loads + " 2\nAN\n" +
         std::to_string(stone) + " " + std::to_string(masonry_class) + " " + std::to_string(mortar) +
         " 3 60 2.0 2.5 0\nOB\n3 0 2 25 " + top + " 0.0 S S 2.5 0.24 0.16\n4.8 4.0 5.0 2.0 5.0 2.0\n"
         "NA\n18.0 0.0 2 100 0\nUN\n3 0 2 25 0.0 0.0 0.0 S S 2.5 0.24 0.16\n4.8 4.0 5.0 2.0 5.0 2.0\n" +
         (point_load.empty() ? "" : "BE\n" + point_load + "\n") + "EN\n";
}

TEST(DesignDriver, AFixedMaterialThatFailsRunsOnceAndReadsAsFailed) {
  const Outcome o = RunKernel(OneWall(0, 1, 1, 400));
  ASSERT_EQ(o.status, 0);
  EXPECT_TRUE(o.design_texts.empty());
  // Calculated (its tables follow), with the failed edge-stress check in its status record.
  EXPECT_EQ(Status(o.arb8, 0), (WallStatusRecord{0, 1001, 4, 1}));
  const Block b = ReadBlock(o.arb8, 0);
  EXPECT_EQ(b.summary.stone_index, 1);
  EXPECT_EQ(b.summary.mortar_index, 1);
  arb8::WarningSlot slot;
  ASSERT_TRUE(arb8::DecodeAt(o.arb8, b.b0 + arb8::WarningOffset(4), slot));
  EXPECT_EQ(slot.error_group, 4);
  EXPECT_EQ(slot.error_detail, 1);
  EXPECT_EQ(slot.zero, 0);
  EXPECT_GT(b.segments[0].combinations[1].edge_stress[0], b.segments[0].combinations[1].permissible[0]);
  const std::string summary = arb8::SummarizeArb8(o.arb8);
  EXPECT_EQ(summary.rfind("Wand 1: nicht nachgewiesen: Randspannung (1001,4,1); ", 0), 0u) << summary;
}

// A concentrated load of 100 + 40 kN on 0.2 m at the head of the wall: the
// stress under it exceeds 1.3 sigma0 of 12/I, which carries the wall itself.
constexpr const char* kHeadPointLoad = "E vG 2.0 0.0 0.2 100.0 0.0 40.0 0.0";

TEST(DesignDriver, APartialAreaExceedanceFailsTheWallAndRaisesASearch) {
  const Outcome fixed = RunKernel(OneWall(0, 5, 1, 60, 0, kHeadPointLoad));
  ASSERT_EQ(fixed.status, 0);
  EXPECT_EQ(Status(fixed.arb8, 0), (WallStatusRecord{0, 1001, 4, kPartialAreaExceeded}));
  const Block fb = ReadBlock(fixed.arb8, 0);
  ASSERT_FALSE(fb.lists.point_loads.empty());
  bool exceeded = false;
  for (const arb8::PointLoadRecord& r : fb.lists.point_loads) exceeded = exceeded || r.edge_stress > r.permissible_partial;
  EXPECT_TRUE(exceeded);
  const std::string summary = arb8::SummarizeArb8(fixed.arb8);
  EXPECT_EQ(summary.rfind("Wand 1: nicht nachgewiesen: Teilflaechenpressung (1001,4,9); ", 0), 0u) << summary;
  // The list's stress under the load, by hand: the line load from above (g
  // 42, g + p 60 kN/m) and the load spread over its width, on d = 0.24 m,
  // against 1.3 sigma0 = 1.3 x 800.
  ASSERT_EQ(fb.lists.point_loads.size(), 2u);  // one load, two combinations
  EXPECT_NEAR(fb.lists.point_loads[0].edge_stress, (42 + 100 / 0.2f) / 0.24f, 0.05f);
  EXPECT_NEAR(fb.lists.point_loads[1].edge_stress, (60 + 140 / 0.2f) / 0.24f, 0.05f);
  EXPECT_FLOAT_EQ(fb.lists.point_loads[0].permissible_partial, 1.3f * 800);

  // Searched, the wall goes past 12/I to a material whose 1.3 sigma0 carries the load.
  const Outcome searched = RunKernel(OneWall(0, 100, 100, 60, 0, kHeadPointLoad));
  ASSERT_EQ(searched.status, 0);
  EXPECT_EQ(Status(searched.arb8, 0), WallStatusRecord{});
  const Block sb = ReadBlock(searched.arb8, 0);
  EXPECT_GT(sb.summary.sigma0, fb.summary.sigma0);
  ASSERT_FALSE(sb.lists.point_loads.empty());
  for (const arb8::PointLoadRecord& r : sb.lists.point_loads) {
    EXPECT_GT(r.edge_stress, 1.3f * fb.summary.sigma0);
    EXPECT_LE(r.edge_stress, r.permissible_partial);
  }
  EXPECT_EQ(arb8::SummarizeArb8(searched.arb8).rfind("Wand 1: nachgewiesen; ", 0), 0u);
}

// The materials a search of a wall that nothing carries tries, and its end.
TEST(DesignDriver, SearchesThatRunOut) {
  struct Case {
    const char* name;
    int type_code, stone, mortar;
    std::vector<std::string> mortars;  // the mortar texts tried, in order
    std::string last;                  // the last material shown ("" for none)
    WallStatusRecord result;
  };
  const Case cases[] = {
      {"both open", 0, 100, 100, {"  I ", " II ", " IIa", " III", "IIIa"}, "60/IIIa", {-1, 1001, 4, 1}},
      {"lightweight mortars", 0, 5, 200, {"LM21", "LM36"}, "12/LM36", {-1, 1001, 4, 1}},
      {"mortar III fixed", 0, 100, 4, {" III"}, "28/ III", {-1, 1001, 4, 1}},
      {"stone 12 fixed", 0, 5, 100, {"  I ", " II ", " IIa", " III"}, "12/ III", {-1, 1001, 4, 1}},
      {"thin-bed mortar fixed", 0, 100, 6, {" DBM"}, "28/ DBM", {-1, 1001, 41, 4}},
      {"kind 1 with stone 8", 2, 4, 100, {}, "", {-1, 1001, 41, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunKernel(OneWall(c.type_code, c.stone, c.mortar, 3000));
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(Status(o.arb8, 0), c.result);
    if (c.last.empty()) {
      EXPECT_TRUE(o.design_texts.empty());
      continue;
    }
    ASSERT_FALSE(o.design_texts.empty());
    EXPECT_EQ(o.design_texts.back(), c.last + " Wand:1");
    // Mortar groups in order, the stone class running fastest within each.
    std::vector<std::string> mortars;
    std::string previous;
    for (const std::string& t : o.design_texts) {
      const std::string stone = t.substr(0, 2), mortar = t.substr(3, 4);
      if (mortars.empty() || mortars.back() != mortar) {
        mortars.push_back(mortar);
      } else {
        EXPECT_GT(std::stoi(stone), std::stoi(previous.substr(0, 2))) << t;
      }
      previous = t;
    }
    EXPECT_EQ(mortars, c.mortars);
  }
}

TEST(DesignDriver, ALoadOfNoSegmentIsCheckedAgainstEveryMaterialOfTheSearch) {
  // A concentrated load near the head that the take-over placed on no segment.
  const Outcome o = RunKernel(OneWall(0, 100, 100, 260, 0, "E vG 2.0 0.5 0.2 30.0 0.0 10.0 0.0"),
                              [](WallModel& m, int i) {
                                for (PointLoad& p : m.work[static_cast<std::size_t>(i)].point_loads) p.segment = 2000;
                              });
  ASSERT_EQ(o.status, 0);
  ASSERT_GT(o.design_texts.size(), 1u);
  const Block b = ReadBlock(o.arb8, 0);
  ASSERT_FALSE(b.lists.point_loads.empty());
  // The list shows the load under the material found, not under the first one tried.
  for (const arb8::PointLoadRecord& r : b.lists.point_loads) {
    EXPECT_EQ(r.near_head, 1);
    EXPECT_FLOAT_EQ(r.permissible_partial, 1.3f * b.summary.sigma0);
    EXPECT_FLOAT_EQ(r.safety_factor, 2.0f);
  }
}

TEST(DesignDriver, ABasementWallOutsideTheRulesLoadRangeRaisesItsMaterial) {
  // Simplified method: 200 kN/m on 0.365 m exceed 0.45 sigma0 d of the weaker masonry.
  const std::string text =
      "AL\n0 1 0\nWA   KW 1\nGE\n0 3.5 2.6 0.365 0 0 0 0 0\nAN\n100 0 100 1 60 2.0 2.5 1\n"
      "KE\n18.0 27.5 3.0 1.5\nOB\n5 0 4 35 200.0 150.0 0.0 S G 2.5 0.24 0.18\n3.5 4.2 4.5 1.5 4.5 2.0\n"
      "NA\n18.0 0.0 2 100 0\nEN\n";
  const Outcome o = RunKernel(text);
  ASSERT_EQ(o.status, 0);
  EXPECT_GT(o.design_texts.size(), 1u);
  const Block b = ReadBlock(o.arb8, 0);
  ASSERT_EQ(b.segments.size(), 1u);
  EXPECT_EQ(b.segments[0].head.earth_pressure_mark, 3);
  for (const auto& c : b.segments[0].combinations) {
    EXPECT_NEAR(c.basement[10], 0.45f * b.summary.sigma0 * 0.365f, 0.01f);
    EXPECT_LE(c.basement[8], c.basement[10]);
  }
}

// The governing edge-stress check of three designs, redone by hand: the
// simplified method (N / d against sigma0 k1 min(k2, k3)), the more exact
// method with slabs on the head (a gaping joint: 2 N / (3 (d/2 - e)) against
// betaR / gamma) and a material search (the weakest masonry that carries).
TEST(DesignEndToEnd, GoverningChecksOfThreeDesignsByHand) {
  struct Case {
    const char* fixture;
    int wall;
    std::int16_t method, stone, mortar;
    int strip, combination, place;  // place 0 head, 1 foot, 2 middle
    float n, e, sigma, limit;
  };
  const Case cases[] = {
      {"separate_walls", 0, 0, 5, 4, 0, 1, 1, 130.8f, 0.0f, 545.0f, 1620.0f},
      {"system_three_storeys", 0, 1, 5, 4, 0, 1, 1, 19.3289f, 0.064767f, 233.302f, 2403.0f},
      {"separate_walls", 1, 0, 6, 2, 0, 1, 1, 270.8f, 0.0f, 1128.33f, 1440.0f},
  };
  constexpr float d = 0.24f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " wall " + std::to_string(c.wall));
    const Outcome o = RunKernel(Fixture(c.fixture));
    ASSERT_EQ(o.status, 0);
    const Block b = ReadBlock(o.arb8, c.wall);
    EXPECT_EQ(b.summary.method, c.method);
    EXPECT_EQ(b.summary.stone_index, c.stone);
    EXPECT_EQ(b.summary.mortar_index, c.mortar);
    ASSERT_EQ(b.governing.segment[0], 0);
    const arb8::SegmentRecord& seg = b.segments[0];
    const int C = b.summary.combination_count;
    // The largest ratio of edge stress to permissible stress of the segment.
    float best = -1;
    int strip = -1, comb = -1, place = -1;
    for (int t = 0; t < seg.head.strip_count; ++t)
      for (int q = 0; q < C; ++q)
        for (int p = 0; p < 3; ++p) {
          const auto& w = seg.combinations[static_cast<std::size_t>(t * C + q)];
          const float limit = w.permissible[c.method == 1 ? static_cast<std::size_t>(p) : 0];
          if (limit > 0 && w.edge_stress[static_cast<std::size_t>(p)] / limit > best + 0.00001f) {
            best = w.edge_stress[static_cast<std::size_t>(p)] / limit;
            strip = t;
            comb = q;
            place = p;
          }
        }
    EXPECT_EQ(strip, c.strip);
    EXPECT_EQ(comb, c.combination);
    EXPECT_EQ(place, c.place);
    ASSERT_GE(strip, 0);
    const auto& w = seg.combinations[static_cast<std::size_t>(strip * C + comb)];
    const auto P = static_cast<std::size_t>(place);
    EXPECT_NEAR(w.normal_force[P], c.n, 0.001f);
    EXPECT_NEAR(w.eccentricity[P], c.e, 0.00001f);
    EXPECT_NEAR(w.edge_stress[P], c.sigma, 0.01f);
    EXPECT_NEAR(best, c.sigma / c.limit, 0.0001f);
    const float e = std::fabs(c.e);
    const float by_hand = e <= d / 6 ? c.n / d * (1 + 6 * e / d) : 2 * c.n / (3 * (d / 2 - e));
    EXPECT_NEAR(w.edge_stress[P], by_hand, 0.01f);
    if (c.method == 0) {
      EXPECT_NEAR(c.limit, b.summary.sigma0 * w.permissible[1] * std::min(w.permissible[2], w.permissible[3]), 0.01f);
    } else {
      EXPECT_NEAR(c.limit, b.summary.beta_r / seg.head.safety_factor, 0.01f);
    }
  }
}

TEST(DesignDriver, AWallThatFailsItsRecheckResumesTheSearch) {
  // The middle storey found its material in the first pass; in every re-check
  // it carries twenty times the load, as if a wall above changed its stiffness.
  std::vector<std::int16_t> states;
  const Outcome o = RunKernel(Fixture("system_three_storeys"), [&](WallModel& m, int i) {
    WallWorkRecord& r = m.work[static_cast<std::size_t>(i)];
    if (i != 1) return;
    states.push_back(r.design_state);
    if (r.design_state != 4) return;
    for (WallSegment& s : r.segments)
      for (SegmentStrip& strip : s.strips)
        for (auto& level : strip.levels)
          for (float& v : level) v *= 20.0f;
  });
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(o.passes, 3);
  EXPECT_EQ(states, (std::vector<std::int16_t>{0, 4, 4}));
  // The resumed search goes on from the material found, never back to the
  // weakest: the stone class rises with every text, mortar " III" fixed.
  ASSERT_GE(o.design_texts.size(), 2u);
  for (std::size_t t = 0; t < o.design_texts.size(); ++t) {
    EXPECT_EQ(o.design_texts[t].substr(2), "/ III Wand:2");
    if (t > 0) {
      EXPECT_GT(std::stoi(o.design_texts[t].substr(0, 2)), std::stoi(o.design_texts[t - 1].substr(0, 2)));
    }
  }
}

TEST(DesignEndToEnd, AWallWithASideLoadReportsFourCombinations) {
  // A uniform "wS" load across a wall of two combinations adds two with it.
  const Outcome o = RunKernel(Fixture("four_combinations"));
  ASSERT_EQ(o.status, 0);
  const auto walls = ReadAll(o);
  ASSERT_EQ(walls.size(), 1u);
  const Block& b = walls[0];
  ASSERT_EQ(b.summary.combination_count, 4);
  // The head level holds per strip the internal combinations 0, 1, 3, 4, 2, 5;
  // the strip's four records are the first four of them.
  arb8::LevelRecord head;
  ASSERT_TRUE(arb8::DecodeLevel(o.arb8, b.entry(o.arb8, b.k), head));
  std::size_t item = 0;
  for (const auto& seg : b.segments) {
    ASSERT_EQ(seg.combinations.size(), 4u * static_cast<std::size_t>(seg.head.strip_count));
    for (int t = 0; t < seg.head.strip_count; ++t, ++item) {
      ASSERT_LT(item, head.items.size());
      for (std::size_t q = 0; q < 4; ++q)
        EXPECT_FLOAT_EQ(seg.combinations[4 * static_cast<std::size_t>(t) + q].normal_force[0],
                        head.items[item].loads[q]);
      // Only the internal combinations 3 and 4 carry the side load's span moment.
      const auto& c = seg.combinations;
      const std::size_t s0 = 4 * static_cast<std::size_t>(t);
      EXPECT_NEAR(c[s0].moment[2], 0, 1e-5f);
      EXPECT_GT(std::fabs(c[s0 + 2].moment[2]), 0.1f);
    }
  }
}

TEST(DesignEndToEnd, TwoPointLoadsWithFourCombinationsAreTwoItemsOfFourRecords) {
  std::string text = Fixture("four_combinations");
  const std::string ge = "1 4.0 2.5 0.24 0 0 0 1 0", be = "F wS 0.0 0.0 4.0 0.5 0.5 0.5 0.5";
  text.replace(text.find(ge), ge.size(), "1 4.0 2.5 0.24 0 0 0 3 0");
  text.replace(text.find(be), be.size(),
               be + "\nE vG 1.0 0.0 0.2 20.0 0.0 5.0 0.0\nE vG 3.0 0.0 0.2 25.0 0.0 8.0 0.0");
  const Outcome o = RunKernel(text);
  ASSERT_EQ(o.status, 0);
  const auto walls = ReadAll(o);
  ASSERT_EQ(walls.size(), 1u);
  const Block& b = walls[0];
  ASSERT_EQ(b.summary.combination_count, 4);
  const std::int32_t list = b.entry(o.arb8, b.k + 4 + b.n);
  EXPECT_EQ(I16(o.arb8, list), 2);
  EXPECT_EQ(I16(o.arb8, list + 2), 2);
  EXPECT_EQ(b.entry(o.arb8, b.k + 5 + b.n), list + 4 + 2 * 4 * 76);
  ASSERT_EQ(b.lists.point_loads.size(), 8u);
  for (std::size_t r = 0; r < 8; ++r) EXPECT_FLOAT_EQ(b.lists.point_loads[r].x, r < 4 ? 0.9f : 2.9f) << r;
}

// A result file whose writes fail with a full disk once `full` is set.
class FillingFile : public Arb8File {
 public:
  using Arb8File::Arb8File;
  bool full = false;

 protected:
  int sys_pwrite(int fd, const char* data, std::size_t n, std::int64_t offset) override {
    return full ? ENOSPC : Arb8File::sys_pwrite(fd, data, n, offset);
  }
};

TEST(DesignDriver, AFailedWriteOfTheSectionResultsEndsTheKernel) {
  test::WorkDir dir;
  test::WriteFile(dir / "arb1", Fixture("separate_walls"));
  KernelRun run;
  FillingFile* file = nullptr;
  run.open_result_file = [&](const std::filesystem::path& p) {
    auto f = std::make_unique<FillingFile>(p);
    file = f.get();
    return f;
  };
  run.steps.dimension_wall = [&](WallModel& m, ErrorRecord& e, WallLoadWork& w, int i, Arb8File& f) {
    file->full = true;
    return dimension_wall(m, e, w, i, f, StatusSink{});
  };
  EXPECT_EQ(run_kernel(run, dir.path), -1);
  EXPECT_EQ(run.error, (ErrorRecord{1001, kDriverCheck, kIoWrite, ENOSPC}));
}

}  // namespace
}  // namespace vx::masonry
