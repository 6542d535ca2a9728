// The menu page headless: the menu value shown for the action the main
// program comes back with, the action a typed value chooses, the program's
// own items, the project heading, the write-protected project and the end
// of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/draw/tests/suite_folder_test.h"
#include "project/menu/position_menu.h"
#include "project/menu/tests/menu_fixture.h"
#include "project/records.h"

namespace vx::menu {
namespace {

using input::testing::CellText;

class MenuPage : public testing::MenuFixture {};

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
    const char* heading;  // of the page the value opens, row 3
  };
  const Case cases[] = {
      {0, "NEUE POSITION"}, {2, "NEUE POSITION"}, {1, "NEUE POSITION"}, {3, "POSITION BEARBEITEN"},
      {7, "LISTE AUSGEBEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastAction);
    project::commal().positionAction = c.lastAction;
    Once("key Enter\n");
    EXPECT_NE(DumpRow("final", 3).find(c.heading), std::string::npos) << DumpRow("final", 3);
  }
  // Back from action 12 the field holds 8: returned at once as 12 again.
  project::commal().positionAction = 12;
  const auto r = Once("key Enter\n");
  EXPECT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(passes_.size(), 1u);
  EXPECT_EQ(passes_[0].action, 12);
}

}  // namespace
}  // namespace vx::menu
