// The list frame of the mat lists and the output run's steps, on a print
// list in a small suite tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/output/list_frame.h"
#include "mesh/output/output_run.h"
#include "mesh/output/round_bar_list.h"
#include "mesh/record.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/tests/fixture.h"
#include "project/units.h"

namespace vx::mesh {
namespace {

// Sets up a print list on unit 10 in the suite tree and resets the state that the frame reads.
// SharedRecord, the output steps and the project records are reached through global accessors, so
// a test would otherwise inherit values from the one before. The directory has to exist before the
// list file is opened in it.
class ListFrame : public project::testing::SuiteFixture {
 protected:
  void SetUp() override {
    SuiteFixture::SetUp();
    std::filesystem::create_directories(root_ / "drive-c/VENDRIX/W1/D1");
    project::comdru().printChannel = 10;
    project::comdru().setting(3) = 1;
    std::int32_t status = 0;
    project::Openan(10, status, 11, "dat0012.003", project::kOpenUnknown, project::kFormatted,
                    project::kSequential, 0, 2);
    std::int32_t r = 0;
    project::Zeilzn(12, 1, r, 0, "");
    SharedRecord() = Stahlco();
    project::compos().name = "MATTE12";
    // Batch position 1 of 1 is a combination for which Stapel makes a list; tests of other
    // combinations overwrite it.
    project::commal().batchInteger1 = 1;
    project::commal().batchInteger2 = 1;
    OutputRunSteps() = OutputSteps();
  }
  // Closes the unit before reading, so that everything printed is in the file. A test therefore
  // prints first and calls this last; a second call finds the unit closed and just reads again.
  std::vector<std::string> Lines() {
    std::int32_t status = 0;
    if (project::UnitOpen(10)) project::CloseUnit(10, status);
    return ReadLines("drive-c/VENDRIX/W1/D1/dat0012.003");
  }
};

TEST_F(ListFrame, TitleAndProgramCodeFollowThePositionKind) {
  struct Case {
    std::int32_t record;
    const char* title;
    const char* code;
  };
  for (const Case& c : {Case{448, "RUNDSTAHLLISTE", "K.512"}, Case{449, "Mattenliste", "K.513"}}) {
    SharedRecord().ProgramRecordNo = c.record;
    std::string title;
    // The same step stands in for both lists, so the difference in title and code can come only
    // from the record number. Rumad gets a status of 1 and must return it as 0.
    auto list = [&title] {
      std::int32_t s = 1;
      Rumad(s, 0);
      EXPECT_EQ(s, 0);
    };
    OutputRunSteps().matList = list;
    OutputRunSteps().roundBarList = list;
    Stapel();
    EXPECT_EQ(project::commal().programCode, c.code) << c.title;
    // The run consumes the record number, so the next case has to set it again.
    EXPECT_EQ(SharedRecord().ProgramRecordNo, 0);
  }
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], project::ControlRecord(20, 0, "RUNDSTAHLLISTE"));
  // Both runs write to the same open list, so the second title is searched for after the first
  // line.
  const auto second = std::find(lines.begin() + 1, lines.end(), project::ControlRecord(20, 0, "Mattenliste"));
  EXPECT_NE(second, lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), project::ControlRecord(40, 0, "Plan")), lines.end());
}

TEST_F(ListFrame, FooterLineByExecutionsAndWeight) {
  struct Case {
    double total;
    float executions;
    std::string head;   // columns 1 to 34
    std::string total13;  // columns 54 to 66
  };
  // 1.001 executions still count as one and leave the first 34 columns blank. With more, the
  // weight of one is shown: 1481.472 / 12 gives 123.46, and 1234.5 / 2 gives 617.25. The byte 0x81
  // is the u umlaut of the DOS code pages 437 and 850. A total of 1.5e9 switches to exponent form
  // within the same 13 columns.
  const std::vector<Case> cases = {
      {100.0, 1.0f, std::string(34, ' '), "       100.00"},
      {100.0, 1.001f, std::string(34, ' '), "       100.00"},
      {123.456 * 12, 12.0f, "12 Ausf\x81hrungen, je 123.46 kg     ", "      1481.47"},
      {1234.5, 2.0f, "2 Ausf\x81hrungen, je 617.25 kg      ", "      1234.50"},
      {1.5e9, 1.0f, std::string(34, ' '), "0.1500000E+10"},
  };
  for (const Case& c : cases) {
    const std::string line = TotalWeightLine(c.total, c.executions);
    // The line is 34 columns of execution text, 16 of label, 3 blank and 13 of total, 66 in all.
    ASSERT_EQ(line.size(), 66u);
    EXPECT_EQ(line.substr(0, 34), c.head) << c.executions;
    EXPECT_EQ(line.substr(34, 16), "Gesamtgewicht kg");
    EXPECT_EQ(line.substr(53, 13), c.total13) << c.total;
  }
}

TEST_F(ListFrame, SteelGradeLineAndFooterRecords) {
  SharedRecord().Executions = 2.0f;
  std::int32_t s = 0;
  PrintSteelGradeLine("LAGERMATTEN", "BSt 500 M", s);
  PrintTotalWeight(1234.5, s);
  // Printing the footer also stores the weight of one execution in the shared record: 1234.5 / 2.
  EXPECT_DOUBLE_EQ(SharedRecord().weightPerExecution, 617.25);
  const std::vector<std::string> lines = Lines();
  std::string grade(66, ' ');
  grade.replace(0, 11, "LAGERMATTEN");
  // The position name is not passed in; it comes from the project record that SetUp filled.
  grade.replace(14, 7, "MATTE12");
  grade.replace(32, 10, "STAHLGUETE");
  grade.replace(44, 9, "BSt 500 M");
  const std::vector<std::string> expected = {
      project::ControlRecord(13, 0, " "), project::ControlRecord(30, 0, grade), std::string(66, '-'), " ",
      project::ControlRecord(14, 0, " "), project::ControlRecord(15, 0, " "), " ",
      project::ControlRecord(9, 3, " "), std::string(66, '-'), TotalWeightLine(1234.5, 2.0f),
      std::string(66, '-')};
  // The whole file is compared, so an extra record or a changed order fails as well as a wrong
  // text.
  EXPECT_EQ(lines, expected);
}

TEST_F(ListFrame, BatchPositionsBeforeTheLastTwoMakeNoList) {
  struct Case {
    std::int32_t index, count;
    bool list;
  };
  // A list is made from the last position but one onward: with 3 positions, index 2 makes one
  // while 0 and 1 do not. A single position, 1 of 1, makes its list too.
  for (const Case& c : {Case{1, 1, true}, Case{0, 3, false}, Case{1, 3, false}, Case{2, 3, true}}) {
    // Resets the output steps and the shared record for each case, so the batch values and the
    // matList step must be set after it.
    SetUp();
    project::commal().batchInteger1 = c.index;
    project::commal().batchInteger2 = c.count;
    bool made = false;
    OutputRunSteps().matList = [&made] { made = true; };
    Stapel();
    EXPECT_EQ(made, c.list) << c.index << " of " << c.count;
  }
}

TEST_F(ListFrame, NoDataSetWithSettingSevenOff) {
  project::comdru().setting(7) = 0;
  bool dataSet = false, sketch = false;
  // An empty step keeps the real mat list from running; only the steps after it matter here.
  OutputRunSteps().matList = [] {};
  OutputRunSteps().dataSet = [&dataSet] {
    dataSet = true;
    return 3;
  };
  OutputRunSteps().sketch = [&sketch](std::int32_t, std::string_view) { sketch = true; };
  Stapel();
  EXPECT_FALSE(dataSet);
  EXPECT_FALSE(sketch);
  // The record number is cleared even when the data set and the sketch are left out.
  EXPECT_EQ(SharedRecord().ProgramRecordNo, 0);
}

TEST_F(ListFrame, SeriesPrintoutKindLineAndItsReset) {
  SharedRecord().schneide.printoutKind = 1;
  SharedRecord().planText2 = Text<50>("TABM3");
  std::int32_t s = 0;
  Rumad(s, 0);
  // The printout kind holds for one list only: Rumad uses it for the line checked below and sets
  // it back to 0.
  EXPECT_EQ(SharedRecord().schneide.printoutKind, 0);
  const std::vector<std::string> lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), project::ControlRecord(19, 0, "Lagermattenreihe TABM3")),
            lines.end());
}

// Fills the columns in their stored order. The sixth stays 0, so the weights expected by the tests
// have to come from quantity, length and weight per metre: 2 x 5.0 x 0.888 = 8.88.
RoundBar Bar(float position, float quantity, float section, float length, float perMetre, float order,
             const char* name) {
  RoundBar b;
  b.c = {position, quantity, section, length, perMetre, 0.0f, order};
  b.designation = name;
  return b;
}

// Control records start with a backslash and are dropped. The steel grade line is such a record
// too, so it is not among the texts counted by index.
std::vector<std::string> Texts(const std::vector<std::string>& lines) {
  std::vector<std::string> t;
  for (const auto& l : lines)
    if (l.rfind("\\", 0) != 0) t.push_back(l);
  return t;
}

TEST_F(ListFrame, RoundBarSectionsAndSummaries) {
  SharedRecord().ProgramRecordNo = 448;
  const std::vector<RoundBar> bars = {
      Bar(1, 2, 1, 5.0f, 0.888f, 2, "d 12"),   Bar(2, 4, 1, 3.0f, 0.395f, 1, "d 8"),
      Bar(3, 1, 1, 2.0f, 0.888f, 2, "d 12"),   Bar(4, 0.5f, 1, 9.0f, 0.888f, 2, "d 12"),
      Bar(0, 2, 1, 1.0f, 0.395f, 1, "d 8"),    Bar(5, 3, 0, 1.0f, 0.395f, 1, "d 8"),
      Bar(6.5f, 1, 1, 1.0f, 0.395f, 1, "d 8")};
  WriteRoundBarSections(bars, {"BSt 500 S", "", ""}, 3.0f);
  const std::vector<std::string> t = Texts(Lines());
  ASSERT_GE(t.size(), 19u);
  // Bar lines; quantity 0.5, position 0 and section 0 make none.
  const std::vector<std::string> expected = {
      "   1         2     d 12          5.00     10.00   0.888       8.88",
      "   2         4      d 8          3.00     12.00   0.395       4.74",
      "   3         1     d 12          2.00      2.00   0.888       1.78",
      "   6.50      1      d 8          1.00      1.00   0.395       0.40",
  };
  // The first five texts are headings; the four bar lines follow in input order, whatever their
  // order number.
  EXPECT_EQ(std::vector<std::string>(t.begin() + 5, t.begin() + 9), expected);
  // The summary in order-number order; the bar at position 0 counts.
  EXPECT_EQ(t[13], "d 8                               15.00                       5.93");
  // The bars at positions 1 and 3 give 10 + 2 = 12 m. The bar with quantity 0.5 would add 4.5 m,
  // so it is left out of the summary as well as the bar lines.
  EXPECT_EQ(t[14], "d 12                              12.00                      10.66");
  // The total is built from rounded weights: 5.93 + 10.66 = 16.59, times 3 is 49.77. Unrounded,
  // 16.581 times 3 would print as 49.74.
  EXPECT_EQ(t[17].substr(53, 13), "        49.77");  // three executions of 16.59 kg
}

// Three grades are given but only section 2 has a bar, so the grade line must appear once and name
// the second grade, B.
TEST_F(ListFrame, RoundBarsOnlyInSectionTwo) {
  WriteRoundBarSections({Bar(1, 2, 2, 5.0f, 0.888f, 1, "d 12")}, {"A", "B", "C"}, 1.0f);
  const std::vector<std::string> lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], project::ControlRecord(13, 0, " "));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), project::ControlRecord(9, 6, " ")), 0);
  // The first 13 characters are the control prefix that ControlRecord adds, so they are cut off
  // before the record is built again.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), project::ControlRecord(30, 0, lines[1].substr(13))), 1);
  EXPECT_NE(lines[1].find("STAHLGUETE  B"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace vx::mesh
