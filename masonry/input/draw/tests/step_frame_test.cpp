// The frame of the input pages headless: the tab frame of both modes, the
// wall-type buttons, the page buttons of the separate-walls pages, the wall
// tabs and the rename popup, each driven from a prepared record by a script
// of keys and clicks through the page cycle, the record and the cells
// checked afterwards.
#include "masonry/input/draw/step_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "input/draw/help_messages.h"
#include "input/draw/page_end.h"
#include "input/mask_file.h"
#include "masonry/input/mask_pages.h"
#include "platform/console/run.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"
#include "screen/text_grid.h"

namespace vx::masonry {
namespace {

namespace fs = std::filesystem;
using namespace vx::testing;

std::string CellText(int row, int column, int length) {
  std::string s;
  for (int c = column; c < column + length; ++c) s += static_cast<char>(CellAt(row, c).ch);
  return s;
}

void FillRow(int row) { Lmprin(1, 2, 1, row, 80, std::string(80, '#'), 1); }

// A record after the defaults of a new position: the labels of mask page 11
// as the suite file has them, the frame to be drawn whole.
Mwein Prepared(int mode, int walls) {
  Mwein rec;
  MaskFilePages pages(kInputMaskFile);
  Mw_dat(rec, pages);
  rec.InputMode() = mode;
  rec.WallCount() = walls;
  rec.CurrentWall() = 1;
  rec.RedrawMode() = walls == 0 ? 1 : 2;
  for (int w = 1; w <= kWalls; ++w) {
    rec.WallName(w) = Text<11>(w <= walls ? std::string("Wand ") + static_cast<char>('A' + w - 1) : "");
    rec.WallType(w) = 1;
    rec.WallWord24(w) = 2;
  }
  return rec;
}

// The page cycle of the input pages around the controls: the draw pass, the
// handle pass, the page end; a control that asks for the page again gets a
// draw pass. Ends on Esc. The result is the number of draw passes.
int Cycle(const std::function<void(std::int32_t& state, std::int32_t& code)>& controls) {
  std::int32_t state = 1, code = 0;
  int draws = 0;
  for (int guard = 0; guard < 200; ++guard) {
    const bool draw = state == 1;
    controls(state, code);
    if (draw) {
      ++draws;
      input::Endc(state, code);
      continue;
    }
    if (state == 1) continue;
    input::Endc(state, code);
    if (maske()[kInputState] != 1) continue;
    if (code == input::kPageEscape) return draws;
  }
  ADD_FAILURE() << "the page cycle did not end";
  return draws;
}

class StepFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("masonry_step_frame_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(fs::path(VX_SOURCE_DIR) / "suite" / "p1w" / "mwein.msk", dir_ / "mwein.msk");
    // A page of the test: its heading placed by parameters 1, 2 and 4.
    std::ofstream(dir_ / "mwein.msk", std::ios::app) << "  950\n    9*\n 30 2 1 16\nPRUEFSEITE\n#\n";
    old_ = fs::current_path();
    fs::current_path(dir_);
    input::SetHelpDialogShower([this](const input::HelpDialogCall&) { shown_.push_back(mpull().MessageNumber); });
  }
  void TearDown() override {
    input::SetHelpDialogShower({});
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  void Run(const std::string& script, const std::function<void()>& logic) {
    console::ScriptedOptions o;
    o.dumpDir = dir_;
    const console::ScriptedResult r = console::RunScripted(
        script,
        [&] {
          UseClassOnRunningConsole(0);
          InstallProcedures();
          Maske& m = maske();
          m[kMouseFlag] = 1;
          m[kInputState] = 1;
          m[kMouseX] = 320;
          m[kMouseY] = 175;
          for (int k = 0; k < 4; ++k) m[kTakeOverMask1 + k] = 255;
          mpull() = Mpull{};
          logic();
          return 0;
        },
        o);
    EXPECT_EQ(r.status, 0) << r.reason;
  }
  std::vector<std::int32_t> shown_;
  fs::path dir_, old_;
};

TEST_F(StepFrameTest, WholeFrameOrOnlyThePageArea) {
  Run("", [] {
    Mwein rec = Prepared(0, 2);
    rec.PageTabChoice() = 2;
    rec.PendingSwitch() = 5;
    rec.FramePending() = 1;
    rec.ResumeMode() = 1;
    FillRow(4);
    FillRow(23);
    Mwtabb(rec, 4, 950);
    EXPECT_EQ(rec.CurrentPage(), 4);
    EXPECT_EQ(rec.PageTabChoice() + rec.PendingSwitch() + rec.FramePending() + rec.ResumeMode(), 0);
    EXPECT_EQ(rec.TabRedraw(), 0);
    // The strip of the wall tabs, the labels of the button row, the heading.
    EXPECT_EQ(CellText(4, 5, 7), "Waende:");
    EXPECT_EQ(CellText(4, 19, 3), " A ");
    EXPECT_EQ(CellText(23, 14, 6), "Wand: ");
    EXPECT_EQ(CellText(23, 61, 6), "Typ:  ");
    EXPECT_EQ(CellText(23, 41, 6), "Name  ");
    // The heading's mask is the loaded one (its text is lifted in pixels).
    EXPECT_EQ(input::msktxt(1).view().substr(0, 10), "PRUEFSEITE");

    // Without a redraw the tab strip stays, the page area is cleared.
    FillRow(4);
    FillRow(10);
    Mwtabb(rec, 5, 0);
    EXPECT_EQ(rec.CurrentPage(), 5);
    EXPECT_EQ(CellText(4, 1, 80), std::string(80, '#'));
    EXPECT_EQ(CellText(10, 10, 60), std::string(60, ' '));

    // Pages 8 and 9 show no tab strip; a wall system labels its bar apart.
    Mwein system = Prepared(1, 2);
    FillRow(4);
    FillRow(23);
    Mwtab1(system, 8, 0);
    EXPECT_EQ(CellText(4, 5, 7).find("Waende"), std::string::npos);
    EXPECT_EQ(CellText(23, 52, 6), "Typ:  ");
    EXPECT_EQ(CellText(23, 13, 6), "Name  ");
  });
}

TEST_F(StepFrameTest, WallTypeButtonsOnTheWallDefinitionPage) {
  struct Case {
    const char* name;
    int mode, page, walls, current, oldType;
    const char* script;
    std::vector<int> types;  // walls 1 to 3 afterwards
    int draws;               // draw passes of the page
  };
  const Case cases[] = {
      {"single wall: all walls take the type", 0, 2, 1, 1, 1, "click 69 23", {-1, -1, -1}, 2},
      {"two walls: only the current one", 0, 2, 2, 2, 1, "click 77 23", {1, 2, 1}, 2},
      {"the type it has: no redraw", 0, 2, 2, 1, 1, "click 73 23", {1, 1, 1}, 1},
      {"hot key", 0, 2, 2, 1, 1, "key Alt+v", {-1, 1, 1}, 2},
      {"other page: not offered", 0, 4, 2, 1, 1, "click 69 23\nkey Alt+v", {1, 1, 1}, 1},
      {"wall system 1 to 2 keeps the page", 1, 1, 2, 1, 1, "click 68 23", {2, 1, 1}, 1},
      {"wall system 2 to -1 redraws", 1, 1, 2, 1, 2, "click 60 23", {-1, 1, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(std::string(c.script) + "\nkey Esc\n", [&] {
      Mwein rec = Prepared(c.mode, c.walls);
      rec.CurrentWall() = c.current;
      rec.WallType(c.current) = c.oldType;
      rec.CurrentPage() = c.page;
      const int draws = Cycle([&](std::int32_t& state, std::int32_t& code) { Mwteil(rec, state, code); });
      EXPECT_EQ(draws, c.draws);
      for (int w = 1; w <= 3; ++w) EXPECT_EQ(rec.WallType(w), c.types[static_cast<std::size_t>(w - 1)]) << w;
      if (c.walls == 1) EXPECT_EQ(rec.WallType(10), c.types[0]);
      // The button of the wall's type is shown pressed, the others raised.
      const int type = rec.WallType(rec.CurrentWall());
      const int pressed = type == -1 ? 0 : type == 1 ? 1 : 2;
      const int left = c.mode == 1 ? 59 : 68;
      for (int b = 0; b < 3; ++b)
        if (b != pressed) EXPECT_NE(CellAt(23, left + 4 * b + 1).bg, CellAt(23, left + 4 * pressed + 1).bg) << b;
    });
  }
}

TEST_F(StepFrameTest, PageButtonsAndTheirRefusals) {
  struct Case {
    const char* name;
    int page;
    int earth, type, digit;
    const char* script;
    int choice, message;
  };
  const Case cases[] = {
      {"wall above", 4, 0, 1, 2, "click 23 23", 1, 0},
      {"wall below", 4, 0, 1, 2, "key Alt+u", 3, 0},
      {"dimensions from the wall below", 5, 0, 1, 2, "key Alt+w", 2, 0},
      {"the page shown: nothing", 4, 0, 1, 2, "click 29 23", 0, 0},
      {"free-standing: no wall above", 4, 0, 1, 1, "click 23 23", 0, -127},
      {"basement wall: no wall below", 4, 1, 1, 2, "click 36 23", 0, -19},
      {"simplified method: no wall below", 4, 0, -1, 2, "click 36 23", 0, -94},
      {"free-standing: no wall below", 4, 0, 1, 1, "click 36 23", 0, -127},
      {"not offered on page 2", 2, 0, 1, 2, "click 23 23", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    Run(std::string(c.script) + "\nkey Esc\n", [&] {
      Mwein rec = Prepared(0, 2);
      rec.CurrentPage() = c.page;
      rec.EarthSwitch(1) = c.earth;
      rec.WallType(1) = c.type;
      rec.WallWord24(1) = c.digit;
      int chosen = 0;
      Cycle([&](std::int32_t& state, std::int32_t& code) {
        if (chosen == 0 && Mwoum(rec, state, code) == 1) chosen = rec.PageTabChoice();
      });
      EXPECT_EQ(chosen, c.choice);
    });
    EXPECT_EQ(shown_, c.message == 0 ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{c.message});
  }
}

}  // namespace
}  // namespace vx::masonry
