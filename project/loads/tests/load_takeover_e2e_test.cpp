// The load take-over end to end: a project with load lists, a take-over
// field edited headless through the installed load services; "L" offers the
// positions that have a load list, one is chosen, one of its loads is
// chosen and its value lands in the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/draw/field_editors.h"
#include "platform/console/run.h"
#include "project/loads/load_services.h"
#include "project/load_takeover.h"
#include "project/tests/fixture.h"
#include "runtime/text.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"

namespace vx::vexodlg {
namespace {

using vx::testing::CellAt;

std::string Cells(int row, int column, int length) {
  std::string s;
  for (int c = column; c < column + length; ++c) s += static_cast<char>(CellAt(row, c).ch);
  return s;
}

class LoadTakeOverEndToEnd : public project::testing::SuiteFixture {
 protected:
  static constexpr const char* kProject = "drive-c/VENDRIX/W1/D1/";
  void SetUp() override {
    SuiteFixture::SetUp();
    project::takeOverState() = project::TakeOverState{};
    InstallLoadServices();
    Write("p1w/nampr.txt", {"C:\\VENDRIX\\W1\\D1\\$.NAM"});
    // Three positions; 1 and 3 have a load list, 2 has none.
    Write(std::string(kProject) + "steuern", {"   1"});
    std::string positn(600, ' '), plann;
    const char* names[] = {"Decke EG", "Wand ohne Liste", "Unterzug OG"};
    for (int p = 1; p <= 3; ++p) {
      positn.replace(static_cast<std::size_t>(p - 1) * 30, 16, Padded(names[p - 1], 16));
      std::string rec(400, '0');
      rec[6] = p == 2 ? '0' : '1';
      rec.replace(366, 4, std::string(4, '\x01'));
      plann += rec;
    }
    WriteBytes(std::string(kProject) + "POSITN", positn);
    WriteBytes(std::string(kProject) + "PLANN", plann);
    // Load lines: name 1-15, kind 16-18, value 20-27.
    Write(std::string(kProject) + "DAT0003.007", {
                                                     "Auflager A    Av    12.500",
                                                     "Auflager B    Av    -3.250",
                                                     "Moment Feld   M     41.125",
                                                 });
  }
  void TearDown() override {
    RemoveLoadServices();
    SuiteFixture::TearDown();
  }

  struct Outcome {
    console::ScriptedResult run;
    std::int32_t code = -7;
    float value = -7;
    std::string cells;
  };
  // A take-over number field "F8.3" at column 10 of row 5 holding 1.0.
  Outcome Edit(const std::string& script) {
    Outcome o;
    o.run = console::RunScripted(script, [&] {
      vx::testing::UseClassOnRunningConsole(0);
      vx::testing::InstallProcedures();
      Maske& m = maske();
      m[kMouseFlag] = 1;
      m[kMouseX] = 320;
      m[kMouseY] = 175;
      m[kInputState] = 1;
      for (int k = 0; k < 4; ++k) m[kTakeOverMask1 + k] = 255;
      mpull().takeOver = 1;
      input::Numein(10, 5, 4, "F8.3", 1.0f, 0, o.code, 0, o.value, -1e30f, 1e30f);
      o.cells = Cells(5, 10, 8);
      return 0;
    });
    return o;
  }
};

TEST_F(LoadTakeOverEndToEnd, PositionThenLoadPutsTheLoadValueIntoTheField) {
  struct Case {
    const char* name;
    const char* script;
    float value;
    const char* cells;
  };
  // The positions offered are "Decke EG" and "Unterzug OG" (2 has no list);
  // the second one's loads are the three lines of DAT0003.007.
  const Case cases[] = {
      {"first load", "type L\nclick 12 8\nclick 12 7", 12.5f, "  12.500"},
      {"negative load", "type L\nclick 12 8\nclick 12 8", -3.25f, "  -3.250"},
      {"lower-case l", "type l\nclick 12 8\nclick 12 9", 41.125f, "  41.125"},
      // By keys: the loads open without a cursor, so one Down is the first load.
      {"by keys", "type L\nkey down\nkey down\nkey enter\nkey down\nkey enter", 12.5f, "  12.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project::takeOverState() = project::TakeOverState{};
    const Outcome o = Edit(c.script);
    ASSERT_EQ(o.run.status, 0) << o.run.reason;
    EXPECT_EQ(o.code, 0);
    EXPECT_FLOAT_EQ(o.value, c.value);
    EXPECT_EQ(o.cells, c.cells);
    EXPECT_EQ(o.run.beeps, 0);
  }
  // The take-over list in the work folder holds the two positions with a list.
  const std::string list = ReadBytes("p1w/work/pos_lst");
  ASSERT_EQ(list.size(), 2u * 25);
  EXPECT_EQ(list.substr(0, 21), Padded("Decke EG", 16) + "    1");
  EXPECT_EQ(list.substr(25, 21), Padded("Unterzug OG", 16) + "    3");
}

TEST_F(LoadTakeOverEndToEnd, PositionWithoutItsLoadFileBeepsAndKeepsTheValue) {
  // Position 1 is marked as having a list, but DAT0001.007 is missing.
  const Outcome o = Edit("type L\nclick 12 7\nkey enter");
  ASSERT_EQ(o.run.status, 0) << o.run.reason;
  EXPECT_GE(o.run.beeps, 1);
  EXPECT_FLOAT_EQ(o.value, 1.0f);
}

}  // namespace
}  // namespace vx::vexodlg
