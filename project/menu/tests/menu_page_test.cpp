// The menu page headless: the menu value shown for the action the main
// program comes back with, the action a typed value chooses, the program's
// own items, the project heading, the write-protected project and the end
// of the program.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "input/draw/tests/suite_folder_test.h"
#include "project/menu/position_menu.h"
#include "project/menu/tests/menu_fixture.h"
#include "platform/console/console.h"
#include "project/paths.h"
#include "project/position_list.h"
#include "project/records.h"
#include "screen/window_layer.h"

namespace vx::menu {
namespace {

using input::testing::CellText;

class MenuPage : public testing::MenuFixture {};

// The project part of the window procedures: the current project W1 on
// drive C; a change writes the path file as the suite does.
class ProjectPaths : public ProjectService {
 public:
  explicit ProjectPaths(std::function<void(const std::string&)> writePathFile) : write_(std::move(writePathFile)) {}
  bool ReadProjectOfPath(const std::string&, ProjectChoice& current) override {
    current.drive = 'C';
    current.number = 1;
    return true;
  }
  void SetCurrentProject(const ProjectChoice& chosen) override {
    ++changes;
    write_(std::string(1, chosen.drive) + ":\\VENDRIX\\W" + std::to_string(chosen.number) + "\\D1\\");
  }
  int changes = 0;

 private:
  std::function<void(const std::string&)> write_;
};

// Returned at once: the program's own actions (from 9 on).
TEST_F(MenuPage, TypedValueFromFiveOnIsReturnedAtOnce) {
  struct Case {
    const char* typed;
    std::int32_t action;
  };
  const Case cases[] = {{"9", 13}, {"5", 9}, {"7", 11}, {"99", 103}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto r = Once(std::string("type ") + c.typed + "\nkey Enter\n");
    EXPECT_EQ(r.status, 0) << r.reason;
    ASSERT_EQ(passes_.size(), 1u);
    EXPECT_EQ(passes_[0].action, c.action);
    EXPECT_FALSE(passes_[0].saveEnabled);
  }
}

// The value the field starts with comes from the action the main program
// ran last; Enter takes it as it stands.
TEST_F(MenuPage, FieldStartsWithTheValueOfTheLastAction) {
  struct Case {
    std::int32_t lastAction;
    const char* shown;
    const char* heading;  // of the page the value opens, row 3; "" returned at once
  };
  const Case cases[] = {
      {0, " 1", "NEUE POSITION"}, {2, " 1", "NEUE POSITION"}, {1, " 1", "NEUE POSITION"},
      {3, " 2", "POSITION BEARBEITEN"}, {7, " 4", "LISTE AUSGEBEN"}, {12, " 8", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastAction);
    project::commal().positionAction = c.lastAction;
    const auto r = Once("dump menu\nkey Enter\n");
    EXPECT_EQ(DumpRow("menu", 7).substr(24, 2), c.shown);
    if (*c.heading != 0) {
      EXPECT_NE(DumpRow("final", 3).find(c.heading), std::string::npos) << DumpRow("final", 3);
    } else {
      EXPECT_EQ(r.status, 0) << r.reason;
      ASSERT_EQ(passes_.size(), 1u);
      EXPECT_EQ(passes_[0].action, c.lastAction);
    }
  }
}

// The program's own items (return states 9 and 14 in comhm) follow the four
// of the library, numbered 5 and 10, beyond nine entries as a list of kind
// -11 moved up; the mat programs name entry 3 after their rows.
TEST_F(MenuPage, ProgramItemsFollowTheLibrarysFour) {
  project::Comhm& h = project::comhm();
  h.menuTexts[0] = Text<50>(Padded(" Lastabtrag", 26) + "09");
  h.returnStates[0] = 9;
  project::commal().programCodes[0] = "K.513";
  const auto r = Once("dump menu\ntype 5\nkey Enter\n");
  EXPECT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(passes_.size(), 1u);
  EXPECT_EQ(passes_[0].action, 9);
  EXPECT_EQ(DumpRow("menu", 9).substr(27, 28), Padded(" Mattenreihen", 26) + " 3");
  EXPECT_EQ(DumpRow("menu", 11).substr(27, 28), Padded(" Lastabtrag", 26) + " 5");

  h.menuTexts[1] = Text<50>(Padded(" Zeichnung", 26) + "14");
  h.returnStates[1] = 14;
  project::commal().programCodes[0] = "K.734";
  const auto r2 = Once("dump menu\ntype 10\nkey Enter\n");
  ASSERT_EQ(passes_.size(), 1u);
  EXPECT_EQ(passes_[0].action, 14);
  // Ten entries: the list moves up by two rows.
  EXPECT_EQ(DumpRow("menu", 5).substr(27, 14), " Neue Position");
  EXPECT_EQ(DumpRow("menu", 14).substr(27, 28), Padded(" Zeichnung", 26) + "10");
}

// F12 while the menu field waits changes the project: the menu reads the
// new project's list and heading, and its positions are the ones chosen.
TEST_F(MenuPage, ChangeOfProjectReloadsTheList) {
  WritePathFile("C:\\VENDRIX\\W1\\D1\\");
  Write("drive-c/VENDRIX/W1/$.NAM", {"ERSTES"});
  MakeProject("drive-c", 2, "ZWEITES");
  WriteBytes("drive-c/VENDRIX/W2/D1/PLANN",
             project::EncodePositionRecord(Record("ZWEI 1", "K.734", "10000000000000000000")));
  ProjectPaths paths([this](const std::string& slot2) { WritePathFile(slot2); });
  SetProjectService(&paths);
  const auto r = Once(
      "dump before\nkey F12\nanswer 113 ok 1=C 2=2 3=ZWEITES\ndump after\n"
      "type 2\nkey Enter\ntype ZWEI 1\nkey Enter\nkey Enter\nkey Enter\nkey PgDn\nkey PgDn\nkey PgDn\n");
  SetProjectService(nullptr);
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(paths.changes, 1);
  EXPECT_EQ(DumpRow("before", 3).substr(33, 7), "ERSTES ");
  EXPECT_EQ(DumpRow("after", 3).substr(33, 8), "ZWEITES ");
  ASSERT_EQ(passes_.size(), 1u);
  EXPECT_EQ(passes_[0].action, 3);
  EXPECT_EQ(project::compos().name, "ZWEI 1");
  EXPECT_EQ(project::SlotPath(2), "C:\\VENDRIX\\W2\\D1\\");
  // The change button is enabled only while the field waits.
  EXPECT_EQ(console::Current().store().changeProjectLock(), 1);
}

}  // namespace
}  // namespace vx::menu
