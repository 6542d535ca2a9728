// The further outputs of a wall: slab bearings, earth pressure and plate
// loads, the material summary, the tables of the horizontal-force case, and
// the stress table's own failing row, on wall files built word by word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "masonry/calc/result_array.h"
#include "masonry/calc/result_tables.h"
#include "masonry/calc/tests/result_list_fixture.h"
#include "runtime/text.h"

namespace vx::masonry {
namespace {

using namespace list_test;

// One slab bearing of the wall: x 0.5, length 3, bearing indexes 0 and 1,
// spans 4 and 5, shares 0.4 and 0.6, g 3 and 4, full 5 and 7, governing 6
// and 8, far-end codes c1 and c2, reactions g 10 and 20, full 15 and 30,
// governing 18 and 36.
void Bearing(WallFile& f, int c1, int c2) {
  const std::size_t G = WallFile::W(f.G());
  Words& w = f.words();
  w.Halves(G, 1, 1).Real(G + 1, 0.5f).Real(G + 2, 3.0f).Halves(G + 3, 0, 1);
  const float v[] = {4, 5, 0.4f, 0.6f, 3, 4, 5, 7, 6, 8};
  for (std::size_t i = 0; i < 10; ++i) w.Real(G + 4 + i, v[i]);
  w.Halves(G + 14, static_cast<std::int16_t>(c1), static_cast<std::int16_t>(c2));
  const float r[] = {10, 20, 15, 30, 18, 36};
  for (std::size_t i = 0; i < 6; ++i) w.Real(G + 15 + i, r[i]);
}

// The lines of the bearing table and the count of its control record 9.
struct BearingTable {
  int count = 0;
  std::vector<std::string> rows;
};
BearingTable Bearings(const std::string& list) {
  BearingTable t;
  const std::size_t at = list.find("Deckenauflager");
  if (at == std::string::npos) return t;
  const std::size_t nine = list.rfind("#9,", at);
  t.count = std::stoi(list.substr(nine + 3));
  t.rows = TableRows(list, "Deckenauflager");
  return t;
}

TEST(SlabBearings, FormatsByModeAndCombinationCount) {
  struct Case {
    int mode, m, c1, c2, count;
    std::vector<std::string> rows;
  };
  const std::string left = "  0.50  3.00  1 0.40   3.00   2.00  4.00 S  10.00   5.00";
  const std::string right = "              2 0.60   4.00   3.00  5.00 G  20.00  10.00";
  const std::string rightKept = "  0.50  3.00  2 0.60   4.00   3.00  5.00 S  20.00  10.00";
  const std::vector<Case> cases{
      {1, 2, 0, 1, 9, {left, right}},
      {1, 6, 0, 1, 10, {left, "                              3.00                  8.00",
                        right, "                              4.00                 16.00"}},
      // No slab on the left: the right slab's line keeps its columns 1-12
      // and has no extra line.
      {1, 6, 3, 0, 10, {rightKept}},
      {0, 2, 0, 2, 9, {"links   4.00 S    3.00    2.00   10.00    5.00",
                       "rechts  5.00 N    4.00    3.00   20.00   10.00"}},
      {0, 6, 0, 1, 9, {"links   4.00 S    3.00    2.00    3.00   10.00    5.00    8.00",
                       "rechts  5.00 G    4.00    3.00    4.00   20.00   10.00   16.00"}},
  };
  for (const Case& k : cases) {
    WallFile f(1, 0, k.m);
    f.Segment(1, 0.0f, 3.0f);
    Bearing(f, k.c1, k.c2);
    Mwein rec = OnlySwitches({});
    rec.InputMode() = k.mode;
    const BearingTable t = Bearings(List(rec, f.words().Bytes()));
    EXPECT_EQ(t.count, k.count) << k.mode << " " << k.m;
    EXPECT_EQ(t.rows, k.rows) << k.mode << " " << k.m << " " << k.c1;
  }
  EXPECT_EQ(SupportCodeLetter(0), 'S');
  EXPECT_EQ(SupportCodeLetter(2), 'N');
  EXPECT_EQ(SupportCodeLetter(3), ' ');
}

TEST(SlabBearings, EarthPressureAndPlateLoads) {
  WallFile f(2, 0, 2);
  f.Segment(1, 0.0f, 3.0f, 3);  // held on four sides
  f.Segment(2, 3.0f, 2.0f, 0);
  Words& w = f.words();
  const std::size_t P = WallFile::W(f.P());
  w.Real(P + 14, 0.5f).Real(P + 15, 2.75f).Real(P + 19, 0.33f);
  w.Real(P + 20, 2.0f).Real(P + 21, 10.0f).Real(P + 22, 3.5f).Real(P + 23, 12.0f);
  Mwein rec = OnlySwitches({});
  rec.EarthSwitch(1) = 1;
  std::string list = List(rec, w.Bytes());
  EXPECT_NE(list.find("#9,8,\n#30,0,Wand  1: Deckenauflager und Erddruck"), std::string::npos) << list;
  EXPECT_NE(list.find("   Erddruckbeiwert Ka =  0.330"), std::string::npos) << list;
  EXPECT_NE(list.find("   Wandkopf     0.50      2.00        1.50\n   Wandfu\xE1      2.75     10.00        2.00"),
            std::string::npos)
      << list;
  // Plate loads on the four-sided segment only: two groups, two loads on
  // segment 1 and one on segment 2 (code 0, not listed).
  rec.EarthSwitch(1) = 0;
  const std::int64_t L = f.Alloc(2 + 2 * 8 + 1 + 8);
  w.Set(P, static_cast<std::uint32_t>(4 * L)).Halves(WallFile::W(L + 1), 2, 2).Halves(WallFile::W(L + 2), 2, 2);
  for (int i = 0; i < 2; ++i) {
    const std::size_t q = WallFile::W(L + 2 + 8 * i);
    w.Halves(q + 1, 0, static_cast<std::int16_t>(i == 0 ? 1 : 4)).Real(q + 2, 0.25f * static_cast<float>(i + 1));
    for (std::size_t v = 3; v <= 8; ++v) w.Real(q + v, static_cast<float>(v));
  }
  w.Halves(WallFile::W(L + 19), 1, 1).Halves(WallFile::W(L + 20), 1, 3);
  list = List(rec, w.Bytes());
  EXPECT_NE(list.find("#9,13,\n#30,0,Wand  1: Deckenauflager"), std::string::npos) << list;
  const std::vector<std::string> rows = TableRows(list, "Plattenlasten der vierseitig");
  ASSERT_EQ(rows.size(), 2u) << list;
  EXPECT_EQ(rows[0], "  1 sW (A)       0.25   3.00   4.00   5.00   6.00   7.00   8.00");
  EXPECT_EQ(rows[1].substr(0, 21), "  1 Erddr. A     0.50");
  // A group count beyond the segments ends the wall's listing.
  w.Halves(WallFile::W(L + 1), 3, 3);
  list = List(rec, w.Bytes());
  EXPECT_NE(list.find("fehlerhaft"), std::string::npos) << list;
  // Separate walls have no plate loads.
  w.Halves(WallFile::W(L + 1), 2, 2);
  rec.InputMode() = 0;
  list = List(rec, w.Bytes());
  EXPECT_EQ(list.find("Plattenlasten"), std::string::npos) << list;
}

// The summary of the wall's material: the simplified method's values, and
// the slab moduli left out for a low wall without side-held segments.
TEST(MaterialSummary, LinesByMethodAndWall) {
  struct Case {
    int mode, type, support;
    float height;
    std::vector<std::pair<std::string, double>> present;  // a line's text and its value
    std::vector<std::string> absent;
  };
  const std::string head = "Decke am Wandkopf", foot = "Decke am Wandfu\xE1", above = "dar\x81" "ber";
  const std::vector<Case> cases{
      {1, -1, 0, 3.5f, {{"sigma0", 1.2}, {"des Mauerwerks ", 2700}}, {head, "betaR"}},
      {1, -1, 0, 3.6f, {{head, 30000}}, {foot}},
      {1, 0, 0, 2.5f, {{"betaR", 4.806}, {head, 30000}, {foot, 28000}}, {"sigma0", above}},
      {0, 0, 0, 2.5f, {{above, 2500}, {"darunter", 3000}, {foot, 28000}}, {}},
      {0, 0, 1, 2.5f, {{"des Mauerwerks ", 2700}}, {above, head}},
  };
  for (const Case& k : cases) {
    WallFile f(2, 0, 1);
    f.Segment(1, 0.0f, 1.0f, 0);
    f.Segment(2, 1.0f, 1.0f, 1);
    Words& w = f.words();
    const std::size_t P = WallFile::W(f.P());
    w.Real(P + 5, 1200.0f).Real(P + 10, 4806.0f).Real(P + 13, 2700400.0f).Real(P + 17, 30000000.0f);
    w.Real(P + 18, 27999600.0f).Real(P + 24, 2500000.0f).Real(P + 25, 2999500.0f);
    Mwein rec = OnlySwitches({});
    rec.InputMode() = k.mode;
    rec.WallType(1) = k.type;
    rec.WallHeight(1) = k.height;
    rec.WallWord24(1) = k.support;
    const std::string list = List(rec, w.Bytes());
    const std::size_t at = list.find("Baustoff und Kennwerte");
    ASSERT_NE(at, std::string::npos) << list;
    const std::size_t end = list.find("#9,", at);
    const std::vector<std::string> block = SplitTextLines(list.substr(at, end == std::string::npos ? end : end - at));
    for (const auto& [text, value] : k.present) {
      const auto line = std::find_if(block.begin(), block.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
      ASSERT_NE(line, block.end()) << text << "\n" << list;
      const std::string figure = line->substr(0, line->find(" MN/m2"));
      EXPECT_DOUBLE_EQ(std::stod(figure.substr(figure.find_last_of(' ') + 1)), value) << *line;
    }
    for (const std::string& s : k.absent)
      for (const std::string& l : block) EXPECT_EQ(l.find(s), std::string::npos) << l;
    ASSERT_GE(block.size(), 3u);
    EXPECT_EQ(block[2].substr(0, 12), "Baustoff  : ") << block[2];
  }
}

// A wall of the more exact method with strips in the groups of the
// horizontal-force case: the additional tables after the shear table.
class HorizontalForceCase : public ::testing::Test {
 protected:
  void SetUp() override {
    f_.Segment(1, 0.0f, 2.0f);
    for (int c = 1; c <= 2; ++c) {
      for (int g : {0, 3, 6, 9, 12, 15, 18, 21, 24}) f_.Strip(1, g, c, 1);
      const std::size_t R = WallFile::W(f_.R(1, 1, c));
      Words& w = f_.words();
      for (int p = 1; p <= 3; ++p) w.Real(R + p + 12, 500.0f).Real(R + p + 15, 1000.0f);
      w.Real(R + 43, 2000.0f).Real(R + 19, 2000.0f).Real(R + 20, 2000.0f);
      w.Real(R + 40, c == 2 ? 2100.4f : 900.0f).Real(R + 41, 950.0f).Real(R + 42, 800.0f);
      w.Real(R + 33, 1.5f).Real(R + 36, 0.05f).Halves(R + 39, 1, 0);
      for (int r = 1; r <= 2; ++r)
        for (int v = 42; v <= 44; ++v) w.Real(R + 5 * r + 41, 100.0f).Real(R + 5 * r + v, 300.0f);
    }
    // Foot of the shear check only for combination 1.
    f_.words().Halves(WallFile::W(f_.X(f_.R(1, 1, 1) - 8, 1) + 27 + 1), 0, -1);
  }
  std::string ListOf(int switch8) {
    Mwein rec = OnlySwitches({10});
    rec.SetPrintOption(8, switch8);
    return List(rec, f_.words().Bytes());
  }
  WallFile f_{1, 0, 2};
};

TEST_F(HorizontalForceCase, StressAndShearTables) {
  const std::string list = ListOf(2);
  const std::size_t head = list.find("#9,10,\n\nZusatznachweise");
  ASSERT_NE(head, std::string::npos) << list;
  EXPECT_LT(list.find("Schubnachweis am Wandkopf"), head);
  std::vector<std::string> stress = TableRows(list.substr(head), "Randspannungen, alle");
  // Its footnote comes before the closing control record.
  const auto note = std::find(stress.begin(), stress.end(), "#9,3,");
  ASSERT_NE(note, stress.end());
  EXPECT_EQ((note + 1)->rfind("   * Die Ausmitte", 0), 0u);
  stress.erase(note - 1, stress.end());
  // Two combinations, head, middle and foot, and the exceedance line of
  // combination 2's head (2100 against 2000).
  ASSERT_EQ(stress.size(), 7u) << list;
  EXPECT_EQ(stress[0].substr(0, 3), "  1");
  EXPECT_EQ(stress[3].substr(0, 3), "   ");
  EXPECT_NE(stress[0].find("*"), std::string::npos);  // the head flag of R+39
  EXPECT_EQ(stress[4].find("<--"), 44u);
  // The shear table: the foot row of combination 2 has no strip, which ends
  // the segment's rows.
  const std::vector<std::string> shear = TableRows(list.substr(head), "Schub bei Horizontallasten in Wandebene, alle");
  ASSERT_EQ(shear.size(), 3u) << list;
  EXPECT_NE(shear[2].find("Kopf"), std::string::npos);
}

TEST_F(HorizontalForceCase, AFailureOfTheCaseEndsTheWallsTables) {
  // Class 3 (46, 2) on segment 1, strip 1, combination 1, table kind 2.
  f_.words().Halves(2, -1, 1001).Halves(3, 46, 2).Halves(32, 0, 0).Halves(33, 0, 2).Real(34, 0.3f).Real(35, 0.2f);
  const std::string list = ListOf(1);
  const std::size_t head = list.find("Zusatznachweise");
  ASSERT_NE(head, std::string::npos) << list;
  const std::vector<std::string> lines = SplitTextLines(list.substr(head));
  const auto middle = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Mitte") != std::string::npos; });
  ASSERT_NE(middle, lines.end());
  EXPECT_LE(middle->size(), 34u) << *middle;
  EXPECT_NE(list.find("Ausmitte zu gross", head), std::string::npos);
  EXPECT_EQ(list.find("Fu\xE1", static_cast<std::size_t>(list.find("Mitte", head))), std::string::npos) << list;
  EXPECT_EQ(list.substr(list.size() - 13), "#15,0,\n#2,0,\n");
}

// The stress table's own failing row (table kind 1) for the classes of the
// check (46, 1..5): the row keeps its columns 1-34, the message follows the
// foot row for class 2 and the middle row otherwise, and the wall's tables
// end there; the segment after the failing one is not listed.
TEST(StressTable, OwnFailingRowByClass) {
  struct Case {
    int sub;
    const char* message;
    bool footRow;
  };
  for (const Case& k : {Case{1, "Grenzwert", true}, Case{2, "vorhandene Ausmitte", false},
                        Case{3, "Schlankheit h/d", false}, Case{4, "zulaessige Schubspannung", false},
                        Case{5, "zulaessige Biegezugspannung", false}}) {
    WallFile f(2, 0, 2);
    for (int t = 1; t <= 2; ++t) {
      f.Segment(t, static_cast<float>(t - 1), 1.0f);
      for (int c = 1; c <= 2; ++c)
        for (int g : {0, 3, 6}) f.Strip(t, g, c, 1);
    }
    Words& w = f.words();
    w.Halves(2, -1, 1001).Halves(3, 46, static_cast<std::int16_t>(k.sub));
    w.Halves(32, 0, 0).Halves(33, 1, 1).Real(34, 0.5f).Real(35, 0.25f).Real(36, 0.1f);
    Mwein rec = OnlySwitches({10});
    rec.SetPrintOption(8, 2);
    const std::string list = List(rec, w.Bytes());
    const std::size_t at = list.find("Randspannungen, alle");
    ASSERT_NE(at, std::string::npos) << list;
    std::vector<std::string> rows;
    for (const std::string& l : SplitTextLines(list.substr(at))) {
      if (l.find("Hinweis der Berechnung") != std::string::npos) break;
      if (l.find("Kopf") != std::string::npos || l.find("Mitte") != std::string::npos || l.find("Fu\xE1") != std::string::npos)
        rows.push_back(l);
    }
    // Combination 1 whole, then the failing combination 2 up to the row of
    // the message.
    ASSERT_EQ(rows.size(), k.footRow ? 6u : 5u) << list;
    for (std::size_t r = 3; r < rows.size(); ++r) EXPECT_LE(rows[r].size(), 34u) << k.sub << ": " << rows[r];
    EXPECT_NE(list.find(k.message, at), std::string::npos) << list;
    EXPECT_NE(list.find("Hinweis: Ein Nachweis der Wand"), std::string::npos);
    EXPECT_EQ(list.find("Schubnachweis am Wandkopf"), std::string::npos) << list;
    EXPECT_EQ(list.find("\n  2    1   ", at), std::string::npos) << list;
    EXPECT_EQ(list.substr(list.size() - 13), "#15,0,\n#2,0,\n") << list;
  }
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

using namespace list_test;

// The material search that found no unit (class 8) is no failure of a
// segment: the stress and shear tables list the rows of every segment, in
// both passes of switch 8 = 2, and the wall's message follows the tables.
TEST(StressTable, TheMaterialSearchListsEverySegment) {
  WallFile f(2, 0, 2);
  for (int t = 1; t <= 2; ++t) {
    f.Segment(t, static_cast<float>(t - 1), 1.0f);
    for (int c = 1; c <= 2; ++c)
      for (int g : {0, 3, 6, 9, 12}) f.Strip(t, g, c, 1);
  }
  f.words().Halves(2, -1, 1001).Halves(3, 4, 1);
  Mwein rec = OnlySwitches({10});
  rec.SetPrintOption(8, 2);
  const std::string list = List(rec, f.words().Bytes());
  for (const char* table : {"Randspannungen, alle", "Randspannungen, ma", "Schubnachweis am Wandkopf"}) {
    std::vector<std::string> segments;
    for (const std::string& row : TableRows(list, table))
      if (row.size() > 3 && row.substr(0, 3) != "   ") segments.push_back(row.substr(0, 3));
    EXPECT_EQ(segments, (std::vector<std::string>{"  1", "  2"})) << table << "\n" << list;
  }
  EXPECT_EQ(list.find("fehlerhaft"), std::string::npos) << list;
}

}  // namespace
}  // namespace vx::masonry
