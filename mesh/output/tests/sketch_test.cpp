// The cutting sketch's weight summary, its drawing pages and their list
// references.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mesh/output/drawing_records.h"
#include "mesh/output/sketch.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/tests/fixture.h"
#include "project/units.h"

namespace vx::mesh {
namespace {

// Builds a sheet standing for count mats, with length and width in mm (6000 is listed as 6.000 m).
// The designation is filled with blanks to 16 characters, the width of a Name. Only strip 0 is
// set: mark 12, 3500 by 1000 mm, which the legend prints as 12-3.50/1.00.
Sheet MakeSheet(const std::string& designation, float length, float width, std::int32_t count) {
  Sheet s;
  s.designation = designation;
  s.designation.resize(16, ' ');
  s.length = length;
  s.width = width;
  s.count = count;
  s.strips[0] = SheetStrip{12, 3500, 1000, 0, 0, 1, 2};
  return s;
}

// Series row 1 is a mat of 3.02 kg per square metre and 6.0 by 2.3 m, so one mat weighs 41.676,
// listed as 41.68. Row 2 has 0 in column 1, which makes it a linear item: 1.5 kg per metre, 12 m
// long, no width. The plan rows start at zero.
struct SummaryCase : ::testing::Test {
  SketchSeries series;
  StorageRowTable rows;
  NameTable<kMaxRows> names;
  void SetUp() override {
    series.count = 2;
    series.table.names[1] = "Q188";
    series.table.values.at(1, 1) = 1.0f;
    series.table.values.at(1, 2) = 1.0f;
    series.table.values.at(1, 3) = 3.02f;
    series.table.values.at(1, 4) = 6.0f;
    series.table.values.at(1, 5) = 2.3f;
    series.table.names[2] = "BUEGEL";
    series.table.values.at(2, 1) = 0.0f;
    series.table.values.at(2, 3) = 1.5f;
    series.table.values.at(2, 4) = 12.0f;
  }
};

TEST_F(SummaryCase, StandardSpecialAndLinearLines) {
  SheetPlan plan;
  // Two sheets of the same designation and size are merged into one line: 3 + 1 = 4 mats.
  plan.sheets = {MakeSheet("Q188", 6000, 2300, 3), MakeSheet("Q188", 6000, 2300, 1)};
  WeightSummary s = SummariseWeights(plan, series, rows, names, 0);
  ASSERT_EQ(s.lines.size(), 1u);
  EXPECT_EQ(s.lines[0], "     4   Q188               6.000   2.300      41.68      166.71");
  EXPECT_DOUBLE_EQ(s.total, 166.71);

  // A sheet from a special length comes first; a linear item outside the
  // sketch is listed with its length and no width.
  plan.sheets.push_back(MakeSheet("Q188", 5000, 2300, 1));
  // Row 1 becomes a linear item because its column 3 is 0: 4 pieces of 2.5 m. It is taken in only
  // because the next call passes 1 as the last argument.
  names[1] = "BUEGEL";
  rows.at(1, 2) = 4.0f;
  rows.at(1, 3) = 0.0f;
  rows.at(1, 4) = 2.5f;
  s = SummariseWeights(plan, series, rows, names, 1);
  ASSERT_EQ(s.lines.size(), 3u);
  EXPECT_EQ(s.lines[0], "     1   Q188               5.000   2.300      34.73       34.73");
  EXPECT_EQ(s.lines[1], "     4   Q188               6.000   2.300      41.68      166.71");
  // The length shown is the 12 m of the series, but the weight comes from the row's own 2.5 m: 2.5
  // x 1.5 = 3.75 for one piece and 4 x 3.75 = 15.00 in all.
  EXPECT_EQ(s.lines[2], "     4   BUEGEL            12.000               3.75       15.00");

  // A mat row whose pieces are all outside the sketch gives no line.
  s = SummariseWeights(SheetPlan{}, series, rows, names, 0);
  // An empty plan and a last argument of 0 give no line, although row 1 still holds the BUEGEL
  // item.
  EXPECT_TRUE(s.lines.empty());
}

// With 1 execution the footer leaves the number out. With 0 it names one execution but adds no
// further line, and with 3 it adds the multiplied weight, 3 x 166.71 = 500.13, below the closing
// rule.
TEST(SketchFooter, ExecutionsForms) {
  const SketchTextLines texts = SketchTexts();
  struct Case {
    float executions;
    std::vector<std::string> lines;
  };
  const std::string rule(68, '-');
  // \x81 is the u umlaut of the DOS code page. The escape ends there because the following h is no
  // hexadecimal digit.
  const std::vector<Case> cases = {
      {1.0f, {rule, "Gesamtgewicht (nach Schneideskiz.)" + std::string(24, ' ') + "166.71 kg", rule}},
      {0.0f, {rule, "Gesamtgewicht (nach Schneideskiz.)  1 Ausf\x81hrung          166.71 kg", rule}},
      {3.0f,
       {rule, "Gesamtgewicht (nach Schneideskiz.)  1 Ausf\x81hrung          166.71 kg", rule,
        "                                    3 Ausf\x81hrungen        500.13 kg "}},
  };
  for (const Case& c : cases) EXPECT_EQ(WeightFooterLines(166.71, c.executions, texts), c.lines) << c.executions;
}

TEST(SketchLabels, LabelAndLegend) {
  EXPECT_EQ(SheetLabel(1.0f, 2, "Q188            "), "  2 Q188");
  EXPECT_EQ(LegendLine(12, 3.5f, 1.0f), "  12-3.50/1.00");
  // The length field has four characters with two decimals, so 10.50 does not fit and is filled
  // with asterisks.
  EXPECT_EQ(LegendLine(7, 10.5f, 1.0f), "   7-****/1.00");
  EXPECT_EQ(SketchTitleLine("MATTE12", "BSt 500 M"), "LAGERMATTEN  MATTE12           STAHLGUETE BSt 500 M");
}

class SketchPages : public project::testing::SuiteFixture {
 protected:
  // Opens unit 10 on dat0012.003 as the list file and makes 12 the current position number. The
  // page files checked below carry the same stem, dat0012, with endings from 101.
  void SetUp() override {
    SuiteFixture::SetUp();
    std::filesystem::create_directories(root_ / "drive-c/VENDRIX/W1/D1");
    project::comdru().printChannel = 10;
    std::int32_t status = 0;
    project::Openan(10, status, 11, "dat0012.003", project::kOpenUnknown, project::kFormatted,
                    project::kSequential, 0, 2);
    std::int32_t r = 0;
    project::Zeilzn(12, 1, r, 0, "");
    project::compos().number = 12;
    project::compos().values[0] = 0;
  }
  // Unit 10 is closed before the file is read back, so that what was written is complete on disk.
  // The check lets this be called when the unit is already closed.
  std::vector<std::string> Lines() {
    std::int32_t status = 0;
    if (project::UnitOpen(10)) project::CloseUnit(10, status);
    return ReadLines("drive-c/VENDRIX/W1/D1/dat0012.003");
  }
  static std::vector<std::string> References(const std::vector<std::string>& lines) {
    std::vector<std::string> r;
    // A page reference is a control record of kind 25; the file name starts after its first 13
    // characters.
    for (const auto& l : lines)
      if (l.rfind("\\  25", 0) == 0) r.push_back(l.substr(13));
    return r;
  }
};

TEST_F(SketchPages, PagesOfFiveSheetsByCount) {
  struct Case {
    int sheets;
    std::vector<std::string> references;
  };
  const std::vector<Case> cases = {
      {0, {}},
      {7, {"dat0012.101", "dat0012.102"}},
      {10, {"dat0012.101", "dat0012.102"}},
  };
  for (const Case& c : cases) {
    // Each case opens the list file anew, because Lines() closed unit 10 in the case before.
    SetUp();
    SheetPlan plan;
    // Sheet 2 is shorter than the others, so the height check on page 1 shows that the tallest
    // sheet decides and not just any one.
    for (int i = 0; i < c.sheets; ++i) plan.sheets.push_back(MakeSheet("Q188", i == 1 ? 4500 : 6000, 2300, 1));
    // The short circuit keeps back() from being called on the empty plan of the first case, where
    // it would be undefined.
    plan.sheets.empty() || (plan.sheets.back().strips[0].countAcross = 0, true);
    EXPECT_TRUE(DrawSheets(plan, 1.0f));
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(References(lines), c.references) << c.sheets;
    EXPECT_EQ(Exists("drive-c/VENDRIX/W1/D1/dat0012.101"), c.sheets > 0);
    if (c.sheets == 10) {
      // After sheet 10 the second sequence ends the page; no third follows.
      const auto last = std::find(lines.rbegin(), lines.rend(), project::ControlRecord(25, 0, "dat0012.102"));
      ASSERT_NE(last, lines.rend());
      // last is a reverse iterator, so last + 1 is the record just before the reference in the
      // file.
      EXPECT_EQ(*(last + 1), project::ControlRecord(24, 24, " "));
      EXPECT_EQ(lines.back(), project::ControlRecord(25, 0, "dat0012.102"));
    }
    if (c.sheets == 7) {
      const std::vector<std::string> first = ReadLines("drive-c/VENDRIX/W1/D1/dat0012.101");
      ASSERT_GE(first.size(), 3u);
      EXPECT_EQ(first[0], "Anfang       ");
      // The page is as high as its tallest sheet (6 m) and the margins.
      EXPECT_EQ(first[3], ListReal(17.75f / 2.54f) + " " + ListReal(10.0f / 2.54f));
      // The last sheet's strip with count across 0 draws no piece but its legend.
      const std::vector<std::string> second = ReadLines("drive-c/VENDRIX/W1/D1/dat0012.102");
      const auto legends = std::count(second.begin(), second.end(), "  12-3.50/1.00");
      EXPECT_EQ(legends, 2);
      // Page 2 holds sheets 6 and 7. Both write the legend, but the two marks come from sheet 6
      // alone.
      EXPECT_EQ(std::count(second.begin(), second.end(), "12"), 2);
    }
  }
}

}  // namespace
}  // namespace vx::mesh
