// The result drawings of the wall system: the list of a kernel run of the
// wall-system fixture with the drawing switches on, the drawing files it
// places (well-formed metafiles with finite coordinates, one curve pen per
// combination), and the scale bar and spread regions on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "input/draw/tests/suite_folder_test.h"
#include "masonry/calc/draw/result_drawing.h"
#include "masonry/calc/keyword_writer.h"
#include "masonry/calc/list_hooks.h"
#include "masonry/calc/result_array.h"
#include "masonry/calc/result_tables.h"
#include "masonry/calc/tests/fixtures/positions.h"
#include "masonry/kernel/driver.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/tests/position_fixture.h"
#include "project/units.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"
#include "screen/drawing.h"
#include "screen/metafile_records.h"

namespace vx::masonry {
namespace {

namespace fs = std::filesystem;
using project::testing::PositionFixture;

constexpr std::int32_t kListChannel = 10;
const std::string kSource = VX_SOURCE_DIR;

// The result file of the kernel for an input record.
std::string KernelFile(Mwein rec) {
  std::string data;
  EXPECT_TRUE(ReadFile(kSource + "/suite/p1w/mwaus.msk", data));
  const std::vector<std::string> lines = SplitTextLines(data);
  const KeywordMasks masks{MaskTextLines(lines, kKeywordMask), MaskTextLines(lines, kWallBlockMask)};
  const KeywordText text = WriteKeywordText(rec, masks, {});
  EXPECT_TRUE(text.ok) << text.message;
  std::string tmpl = (fs::temp_directory_path() / "mwdraw-test-XXXXXX").string();
  EXPECT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  EXPECT_EQ(WriteFileAtomic(dir / "arb1", text.text), "");
  KernelRun run;
  EXPECT_EQ(run_kernel(run, dir), 0);
  std::string arb8;
  EXPECT_TRUE(ReadFile(dir / "arb8", arb8));
  std::error_code ec;
  fs::remove_all(dir, ec);
  return arb8;
}

// What a drawing file holds, record by record.
struct Drawing {
  bool header = false;
  bool faulty = false;   // a record the reader could not take
  bool finite = true;    // every number of the file
  int draws = 0;
  std::vector<std::string> texts;
  std::set<std::pair<int, int>> curvePens;  // (colour, line type) of the draws with pen 1
};

Drawing Read(const std::vector<std::string>& lines) {
  Drawing d;
  for (const std::string& l : lines)
    for (const char* bad : {"nan", "NaN", "inf", "INF", "*"})
      if (l.find(bad) != std::string::npos && l.find_first_of("0123456789") != std::string::npos &&
          l.find_first_not_of(" 0123456789.-+Ee*naNIiFf") == std::string::npos)
        d.finite = false;
  MetafileReader reader(lines, MetaDialect::kWindow);
  d.header = reader.header();
  MetaRecord r;
  int pen = 0, colour = 0, type = 0;
  while (reader.next(r)) {
    d.faulty = d.faulty || r.faulty;
    for (float v : r.v) d.finite = d.finite && std::isfinite(v);
    if (r.code == 13) pen = r.n;
    if (r.code == 140) colour = r.n;
    if (r.code == 14) type = r.n;
    if (r.code == 5 || r.code == 6) {
      ++d.draws;
      if (pen == 1 && colour != 7 && colour != 0) d.curvePens.insert({colour, type});
    }
    if (r.code == 8) d.texts.push_back(std::string(Trimmed(r.text)));
  }
  return d;
}

class ResultDrawing : public PositionFixture {
 protected:
  void SetUp() override {
    PositionFixture::SetUp();
    const fs::path suite = fs::path(VX_SOURCE_DIR) / "suite";
    fs::copy_file(suite / "p1w" / "mwaus.msk", root_ / "p1w" / "mwaus.msk");
    WriteBytes("p1w/bconf", input::testing::SuiteBconf("1 2 3 4 25 80"));
    WriteList({Record("Wandsystem", "M.102", "10000010000000000000")});
    project::compos().number = 1;
    project::compos().name = "Wandsystem";
    project::compos().values[0] = 0;
    listHooks().progress = [this](const Text<25>& a, const Text<25>& b) {
      progress_.push_back(std::string(a.view()) + "|" + std::string(b.view()));
    };
    listHooks().resultDrawing = [](const Mwein& rec, int p, int wall, int kind, int C,
                                   const std::array<bool, 9>& small) {
      Mw_az1(rec, p, wall, kind, C, small, SuiteOutputMasks());
    };
  }
  void TearDown() override {
    // VX_KEEP_DRAWINGS=<folder> keeps the drawing files to be looked at.
    if (const char* keep = std::getenv("VX_KEEP_DRAWINGS")) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(root_ / kProject, ec))
        if (e.path().filename().string().find(".1") != std::string::npos)
          fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    }
    listHooks() = ListHooks{};
    RARRAY().Clear();
    PositionFixture::TearDown();
  }

  // The logic with the print list open on "dat0001.003"; the list's lines.
  std::vector<std::string> List(const std::function<void()>& logic) {
    project::comdru().printChannel = kListChannel;
    std::int32_t status = 0, r = 0;
    project::Openan(kListChannel, status, 11, "dat0001.003", project::kOpenUnknown, project::kFormatted,
                    project::kSequential, 0, 2);
    project::Zeilzn(12, 1, r, 1, " ");
    metcom() = Metcom{};
    logic();
    project::CloseUnit(kListChannel, status);
    return ReadLines(ProjectFile("dat0001.003"));
  }

  // The names of the drawings the list places (control record 25), each
  // checked to follow a blank line and its record 24 of 24 lines.
  static std::vector<std::string> PlacedDrawings(const std::vector<std::string>& list) {
    std::vector<std::string> names;
    for (std::size_t n = 0; n < list.size(); ++n) {
      if (list[n].rfind("\\  25   0  11", 0) != 0) continue;
      names.push_back(list[n].substr(13));
      EXPECT_GE(n, 5u);
      if (n < 5) continue;
      EXPECT_EQ(list[n - 1], "\\  24  24   1 ");
      EXPECT_EQ(list[n - 5], " ");
    }
    return names;
  }

  std::vector<std::string> progress_;
};

// The whole list of the three-storey wall system with switches 16 and 17:
// every wall gets both drawings; each is a well-formed metafile with finite
// numbers, its title from mask 120 and one pen per combination.
TEST_F(ResultDrawing, EveryWallOfTheSystemGetsBothDrawings) {
  Mwein rec = fixtures::WallSystem();
  for (int k = 1; k <= 17; ++k) rec.SetPrintOption(k, 0);
  rec.SetPrintOption(16, 1);
  rec.SetPrintOption(17, 1);
  rec.SetPrintOption(10, 1);
  rec.SetPrintOption(8, 1);
  const std::string arb8 = KernelFile(rec);
  RARRAY().Assign(arb8);
  const auto list = List([&] { ResultListWriter(rec, SuiteOutputMasks(), PrintListSink()).Write(); });
  const std::vector<std::string> names = PlacedDrawings(list);
  ASSERT_EQ(names.size(), 6u);
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(names[k], "dat0001.10" + std::to_string(k + 1));
  const char* walls[3] = {"DG", "OG", "EG"};
  for (std::size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(names[k]);
    const Drawing d = Read(ReadLines(ProjectFile(names[k])));
    EXPECT_TRUE(d.header);
    EXPECT_FALSE(d.faulty);
    EXPECT_TRUE(d.finite);
    EXPECT_GT(d.draws, 50);
    ReadWallValues(ResultWord(static_cast<std::int64_t>(k / 2) + 22));
    const int C = mwaus().combinations;
    ASSERT_GE(C, 1);
    const std::string kind = k % 2 == 0 ? "in den Nachweisschnitten" : "in Kopf, Mitte und Fu\xe1";
    EXPECT_NE(std::find(d.texts.begin(), d.texts.end(), "Lastverteilung   Wand " + std::string(walls[k / 2]) + std::string(8, ' ') + " Nr " +
                                   std::to_string(k / 2 + 1) + std::string(7, ' ') + kind),
              d.texts.end());
    std::set<std::pair<int, int>> pens;
    for (int i = 0; i < C; ++i) pens.insert({kCombinationColours[i], kCombinationLineTypes[i]});
    EXPECT_EQ(d.curvePens, pens);
    // The legend names every combination.
    for (int i = 1; i <= C; ++i)
      EXPECT_NE(std::find(d.texts.begin(), d.texts.end(), "LK" + std::to_string(i)), d.texts.end());
  }
  // The progress box: the list's first text, each wall, and the drawing step.
  ASSERT_FALSE(progress_.empty());
  EXPECT_EQ(progress_.front(), "Ergebnisliste            |Nr 1 DG                  ");
  EXPECT_NE(std::find(progress_.begin(), progress_.end(), "Ergebnisliste            |Nr 1 DG          Zeichnen"),
            progress_.end());
  EXPECT_EQ(progress_.back(), "Ergebnisliste            |Nr 3 EG            Text  ");
}

// Drawing files are named up to kind 999: the drawings beyond it are left
// out with no records in the list, which goes on to its end.
TEST_F(ResultDrawing, DrawingsPastTheLastFileNameAreLeftOut) {
  Mwein rec = fixtures::WallSystem();
  for (int k = 1; k <= 17; ++k) rec.SetPrintOption(k, 0);
  rec.SetPrintOption(16, 1);
  rec.SetPrintOption(17, 1);
  RARRAY().Assign(KernelFile(rec));
  project::compos().values[0] = 897;
  const auto list = List([&] { ResultListWriter(rec, SuiteOutputMasks(), PrintListSink()).Write(); });
  EXPECT_EQ(PlacedDrawings(list), (std::vector<std::string>{"dat0001.998", "dat0001.999"}));
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const std::string& l) { return l.rfind("\\  24", 0) == 0; }), 2);
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const std::string& l) { return l.find("Ergebnis der Wand") != std::string::npos; }), 3);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back(), "\\   2   0   0");
  EXPECT_EQ(project::compos().values[0], 899);
  EXPECT_FALSE(fs::exists(ProjectFile("dat0001.100")));
}

// The last position of a wall system that is not designed (StackChoice 0)
// still gets its check-level drawing, but not the one of head, middle and
// foot; an earlier position that is not designed gets neither.
TEST_F(ResultDrawing, PositionsThatAreNotDesigned) {
  struct Case {
    int position;
    std::vector<std::string> titles;
  };
  const Case cases[] = {{3, {"DG 1", "DG 2", "OG 1", "OG 2", "EG 1"}}, {2, {"DG 1", "DG 2", "EG 1", "EG 2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    Mwein rec = fixtures::WallSystem();
    rec.SystemRowFlag1(c.position) = 0;
    for (int k = 1; k <= 17; ++k) rec.SetPrintOption(k, 0);
    rec.SetPrintOption(16, 1);
    rec.SetPrintOption(17, 1);
    RARRAY().Assign(KernelFile(rec));
    project::compos().values[0] = 0;
    const auto list = List([&] { ResultListWriter(rec, SuiteOutputMasks(), PrintListSink()).Write(); });
    std::vector<std::string> titles;
    for (const std::string& name : PlacedDrawings(list)) {
      const Drawing d = Read(ReadLines(ProjectFile(name)));
      for (const std::string& t : d.texts)
        if (t.rfind("Lastverteilung", 0) == 0)
          titles.push_back(t.substr(22, 2) + (t.find("Nachweisschnitten") != std::string::npos ? " 1" : " 2"));
    }
    EXPECT_EQ(titles, c.titles);
  }
}

// The small openings that the list's note names (message slot 3 of the
// wall) are drawn dashed in the drawing of head, middle and foot of their
// wall, with their legend; the check-level drawing draws every opening
// alike.
TEST_F(ResultDrawing, SmallOpeningsAreDashedAtHeadMiddleAndFoot) {
  Mwein rec = fixtures::WallSystem();
  for (int k = 1; k <= 17; ++k) rec.SetPrintOption(k, 0);
  rec.SetPrintOption(16, 1);
  rec.SetPrintOption(17, 1);
  std::string arb8 = KernelFile(rec);
  RARRAY().Assign(arb8);
  ReadWallValues(ResultWord(22));
  // Slot 3 of wall 1: group 2, opening 2 small.
  const std::int16_t slot[2] = {2, 0b10};
  std::memcpy(arb8.data() + static_cast<std::size_t>(mwaus().wallBase - 5) * 4, slot, 4);
  RARRAY().Assign(arb8);
  const auto list = List([&] { ResultListWriter(rec, SuiteOutputMasks(), PrintListSink()).Write(); });
  const std::vector<std::string> names = PlacedDrawings(list);
  ASSERT_EQ(names.size(), 6u);
  const std::string legend = "Kleine \x99" "ffnung, nicht berechnet";
  for (std::size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(names[k]);
    const Drawing d = Read(ReadLines(ProjectFile(names[k])));
    EXPECT_EQ(std::find(d.texts.begin(), d.texts.end(), legend) != d.texts.end(), k == 1);
  }
}

// Kind 1 draws only the cuts at listed levels; kind 2 always its three
// levels. A wall of the fixture has no opening coded "J": kind 1 draws the
// head and the foot.
TEST(ListedLevels, HeadFootAndTheEdgesOfOpeningsCodedJ) {
  Mwein rec = fixtures::WallSystem();
  EXPECT_EQ(ListedLevels(rec, 1), (std::vector<float>{0.0f, 2.5f}));
  rec.OpeningCode(2, 1) = 'J';
  const std::vector<float> levels = ListedLevels(rec, 1);
  EXPECT_EQ(levels, (std::vector<float>{0.0f, 2.5f, 1.5f, 1.0f}));
  EXPECT_TRUE(IsListedLevel(levels, 1.000004f));
  EXPECT_FALSE(IsListedLevel(levels, 1.0001f));
}

// The scale bar: the largest single-digit multiple of the value's decade
// below it, and its text.
TEST_F(ResultDrawing, ScaleBarStandsForARoundValueBelowTheLargest) {
  struct Case {
    double v, bar;
    const char* text;
  };
  const Case cases[] = {{37, 30, "30.0 kN/m"}, {0.037, 0.03, "0.030 kN/m"}, {100, 90, "90.0 kN/m"},
                        {1e-11, 0, nullptr}, {2e11, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    double bar = -1;
    (void)List([&] {
      Metini(21, "bar.met", 7, 0, 0, 0, 1);
      Mwscal(0, 10, 0, 10, metcom().x1, metcom().x2, metcom().y1, metcom().y2, 0);
      bar = Mierka(c.v, 1.0);
      Metend();
    });
    EXPECT_NEAR(bar, c.bar, 1e-9);
    const Drawing d = Read(ReadLines("p1w/bar.met"));
    if (c.text) {
      ASSERT_EQ(d.texts.size(), 1u);
      EXPECT_EQ(d.texts.front(), c.text);
      EXPECT_GT(d.draws, 0);
    } else {
      EXPECT_TRUE(d.texts.empty());
      EXPECT_EQ(d.draws, 0);
    }
  }
}

// The pieces of the wall (piers and openings) and where a point lies.
TEST(SpreadRegions, StretchesOfTheWall) {
  const Mwein rec = fixtures::WallSystem();  // wall 1: 6 m, openings at 2-3 and 4.5-5
  const SpreadRegions s(rec, 1, 0.3f, 3.75f, 0.5f);
  ASSERT_EQ(s.stretches(), 5);
  EXPECT_FLOAT_EQ(s.PieceEnd(5), 6.0f);
  struct Case {
    float x;
    int side, stretch;
  };
  for (const Case& c : {Case{-0.1f, 1, -1}, Case{0, 1, 1}, Case{1.0f, 2, 1}, Case{2.0f, 1, 1}, Case{2.0f, 2, 2},
                        Case{2.5f, 1, 2}, Case{4.6f, 1, 4}, Case{6.0f, 1, 5}, Case{6.0f, 2, 6}, Case{6.5f, 1, 100}})
    EXPECT_EQ(s.PieceAtX(c.x, c.side), c.stretch) << c.x << " side " << c.side;
}

// A point load on a pier draws its region; one over an opening is cut at
// the opening's top and goes on below the sill; a load whose spread does
// not reach below its level draws nothing.
TEST_F(ResultDrawing, SpreadRegionsOfPointLoads) {
  const Mwein rec = fixtures::WallSystem();
  struct Case {
    const char* what;
    float x, width, z, t;
    bool drawn;
  };
  const Case cases[] = {{"on the first pier", 0.5f, 0.2f, 0.0f, 1.0f, true},
                        {"over the first opening", 2.3f, 0.2f, 0.0f, 2.0f, true},
                        {"across a pier's end", 1.9f, 0.2f, 0.0f, 1.0f, true},
                        {"at the wall foot", 0.5f, 0.2f, 2.5f, 1.0f, false},
                        {"without spread", 0.5f, 0.2f, 0.0f, 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool drawn = false;
    (void)List([&] {
      Metini(21, "spread.met", 10, 0, 0, 0, 1);
      Mwscal(0, 6.48f, 0, 5.25f, metcom().x1, metcom().x2, metcom().y1, metcom().y2, 0);
      SpreadRegions s(rec, 1, 0.3f, 3.75f, 30.0f * 3.14159265f / 180);
      drawn = s.Mw_zlok(c.x, c.width, c.z, c.t);
      Metend();
    });
    EXPECT_EQ(drawn, c.drawn);
    const Drawing d = Read(ReadLines("p1w/spread.met"));
    EXPECT_TRUE(d.finite);
    EXPECT_EQ(d.draws > 0, c.drawn);
  }
}

// A wall whose records hold only zeros: its curves lie on their base lines,
// and it gets no scale bar, no segment chains and no maxima; a file cut
// short inside the wall's records draws the records that are whole and
// reads nothing beyond the file.
TEST_F(ResultDrawing, ZeroLoadsAndAFileCutShort) {
  Mwein rec = fixtures::WallSystem();
  std::string arb8 = KernelFile(rec);
  RARRAY().Assign(arb8);
  ReadWallValues(ResultWord(22));
  const ResultListState st = mwaus();
  // The byte offset of the record entry e names.
  const auto entry = [&](int e) { return static_cast<std::size_t>(ResultWord(st.wallBase + 1 + e)); };
  std::string zeros = arb8;
  for (int e = 0; e < st.positions + 3; ++e) {
    const std::size_t R = entry(e);
    const int c = ResultWord(static_cast<std::int64_t>(R / 4) + 2, 1);
    const int words = e < st.positions ? 13 : 8;
    for (int j = 0; j < c; ++j)
      for (int v = e < st.positions ? 1 : 2; v < words; ++v)
        std::memset(zeros.data() + R + 8 + static_cast<std::size_t>(j * words + v) * 4, 0, 4);
  }
  struct Case {
    const char* what;
    std::string file;
    int kind;
    bool bar;
  };
  const Case cases[] = {{"zero loads, check levels", zeros, 1, false},
                        {"zero loads, head, middle and foot", zeros, 2, false},
                        {"cut inside the level records", arb8.substr(0, entry(st.positions + 1) + 20), 2, true},
                        {"cut inside the first cut record", arb8.substr(0, entry(0) + 30), 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    project::compos().values[0] = 0;
    RARRAY().Assign(c.file);
    const auto list = List([&] {
      ReadWallValues(ResultWord(22));
      Mw_az1(rec, 1, 1, c.kind, st.combinations, {}, SuiteOutputMasks());
    });
    EXPECT_FALSE(RARRAY().readBeyond());
    ASSERT_EQ(PlacedDrawings(list), (std::vector<std::string>{"dat0001.101"}));
    const Drawing d = Read(ReadLines(ProjectFile("dat0001.101")));
    EXPECT_TRUE(d.header);
    EXPECT_TRUE(d.finite);
    EXPECT_FALSE(d.faulty);
    const bool bar = std::any_of(d.texts.begin(), d.texts.end(),
                                 [](const std::string& t) { return t.find("kN/m") != std::string::npos; });
    EXPECT_EQ(bar, c.bar);
    // No segment numbers: without loads they are left out, and the cut
    // files end before the segment records.
    EXPECT_EQ(std::find(d.texts.begin(), d.texts.end(), "1"), d.texts.end());
    EXPECT_NE(std::find_if(d.texts.begin(), d.texts.end(),
                           [](const std::string& t) { return t.rfind("Lastverteilung", 0) == 0; }),
              d.texts.end());
  }
}

// A wall of the simplified method with a point load: its check-level
// drawing shows the load's spread region and the legend of spread regions
// once the load spreads (a spread depth in its last combination record);
// the head, middle and foot drawing never does.
TEST_F(ResultDrawing, PointLoadsOfTheSimplifiedMethodShowTheirSpread) {
  Mwein rec = fixtures::WallSystem();
  for (int w = 1; w <= 3; ++w) rec.WallType(w) = -1;
  std::string arb8 = KernelFile(rec);
  RARRAY().Assign(arb8);
  ReadWallValues(ResultWord(22));
  const ResultListState st = mwaus();
  const std::int64_t L = ResultWord(st.wallBase + 1 + st.positions + 4 + st.segments) / 4;
  ASSERT_GT(ResultWord(L + 1, 1), 0);
  // The spread depth (word 6) of the first load's last combination record.
  const std::size_t spread = static_cast<std::size_t>(L + 1 + (st.combinations - 1) * 19 + 5) * 4;
  for (const float t : {0.0f, -0.5f, 0.8f}) {
    SCOPED_TRACE(t);
    std::memcpy(arb8.data() + spread, &t, 4);
    RARRAY().Assign(arb8);
    for (int kind : {2, 1}) {
      project::compos().values[0] = 0;
      (void)List([&] {
        ReadWallValues(ResultWord(22));
        Mw_az1(rec, 1, 1, kind, st.combinations, {}, SuiteOutputMasks());
      });
      const std::vector<std::string> lines = ReadLines(ProjectFile("dat0001.101"));
      const Drawing d = Read(lines);
      EXPECT_TRUE(d.finite);
      const bool legend = std::find(d.texts.begin(), d.texts.end(), "Ausbreitung der Einzellast") != d.texts.end();
      EXPECT_EQ(legend, kind == 1 && t > 0) << kind;
      // The region's outline in line type 5 after colour 14.
      bool region = false;
      for (std::size_t n = 0; n + 3 < lines.size(); ++n)
        region = region || (lines[n] == "14" && lines[n + 1] == " 5" && lines[n + 2] == " 4");
      EXPECT_EQ(region, kind == 1 && t > 0) << kind;
    }
  }
}

}  // namespace
}  // namespace vx::masonry
