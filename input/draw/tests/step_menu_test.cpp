// The step menu and the listing window headless, on a fixture mask file:
// the steps after a save inside the save hook cannot be chosen, the chosen
// step comes back, and the listing window shows the position and its texts.
#include "input/draw/step_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/draw/mask_screen.h"
#include "platform/console/run.h"
#include "project/bconf.h"
#include "project/records.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "input/draw/tests/suite_folder_test.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::input {
namespace {

namespace fs = std::filesystem;
using namespace vx::testing;
using testing::CellText;

// Mask 4: the step list of six steps at column 40 of row 6; mask 5: the
// listing window's label.
constexpr std::string_view kMasks =
    "Fixture masks of the step menu\r\n"
    "#\r\n"
    "    4\r\n"
    "    1\r\n"
    "1 3 1 20\r\n"
    "Eingabeschritt\r\n"
    "-\r\n"
    "    5\r\n"
    "6 40 6 20 1 101 0\r\n"
    "1 Geometrie\r\n"
    "2 Lasten\r\n"
    "3 Baustoff\r\n"
    "4 Nachweis\r\n"
    "5 Ausgabe\r\n"
    "6 Ende\r\n"
    "#\r\n"
    "    5\r\n"
    "    1\r\n"
    "6 21 1 20\r\n"
    "Liste der Position\r\n"
    "#\r\n";


class StepMenuTest : public testing::SuiteFolderTest {
 protected:
  void SetUp() override {
    SuiteFolderTest::SetUp();
    Write("steps.msk", std::string(kMasks));
    project::compos() = project::Compos{};
  }
};

TEST_F(StepMenuTest, TheChosenStepComesBack) {
  project::compos().values[14] = 1;
  project::compos().values[13] = 3;
  std::int32_t code = -9, step = 2;
  const auto r = Run("key 3\nkey enter\n", [&] { Ms0(code, step, "steps.msk", 4); });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(code, 0);
  EXPECT_EQ(step, 3);
  // Escape keeps the step.
  const auto e = Run("key esc\n", [&] { Ms0(code, step, "steps.msk", 4); });
  ASSERT_EQ(e.status, 0) << e.reason;
  EXPECT_EQ(code, 3);
  EXPECT_EQ(step, 3);
}

TEST_F(StepMenuTest, StepsAfterASaveInTheHookCannotBeChosen) {
  struct Case {
    const char* what;
    std::int16_t savedInHook, savedStep;
    std::int32_t step;
    int firstDisabled;  // from 1; 0 none
  };
  const Case cases[] = {
      {"saved in step 3, menu at 2", 1, 3, 2, 4},
      {"saved in step 3, menu at 5", 1, 3, 5, 6},
      {"menu at the last step", 1, 3, 6, 0},
      {"saved outside the hook", 0, 3, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    project::compos().values[14] = c.savedInHook;
    project::compos().values[13] = c.savedStep;
    Mpull list;
    list.count = 6;
    list.entryWords.fill(7);
    DisableStepsAfterHookSave(list, c.step);
    for (int k = 1; k <= 6; ++k) {
      const bool off = c.firstDisabled != 0 && k >= c.firstDisabled;
      EXPECT_EQ(list.disabled[static_cast<std::size_t>(k - 1)], off ? 1 : 0) << "entry " << k;
      EXPECT_EQ(list.entryWords[static_cast<std::size_t>(k - 1)], off ? 0 : 7) << "entry " << k;
    }
    EXPECT_EQ(list.disabled[6], 0);
  }
}

TEST_F(StepMenuTest, TheListingWindowShowsThePositionAndItsTexts) {
  project::compos().name = "Pos. 17";
  std::int32_t line = 0;
  const auto r = Run("dump first\nkey space\n", [&] {
    Listwin("steps.msk", 5, "Wand 1 wird gelistet", line);
    EXPECT_EQ(line, 1);
    line = 2;
    Listwin("steps.msk", 5, "Wand 2 wird gelistet", line);
    Lmtama();  // the dump is taken while the window waits
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  std::vector<std::string> rows(1);
  for (int n = 1; n <= 11; ++n) rows.push_back(DumpRow("first", n));
  EXPECT_NE(rows[8].find("Pos. 17"), std::string::npos) << rows[8];
  EXPECT_NE(rows[10].find("Wand 1 wird gelistet"), std::string::npos) << rows[10];
  EXPECT_NE(rows[11].find("Wand 2 wird gelistet"), std::string::npos) << rows[11];
  EXPECT_NE(rows[6].find("Liste der Position"), std::string::npos) << rows[6];
}

TEST_F(StepMenuTest, FrameWithATopLineAndATextBar) {
  std::int32_t row1 = -4;
  std::string bar, beside;
  const auto r = Run("", [&] {
    Lmtum2(row1, 12, 10, 60, 5, "Summe der Lasten");
    bar = CellText(12, 15, 16);  // from column 1 + offset
    beside = CellText(12, 10, 5);
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(row1, 4);  // the top flag given back as a positive row
  EXPECT_EQ(bar, "Summe der Lasten");
  EXPECT_EQ(beside, "     ");
}

}  // namespace
}  // namespace vx::input
