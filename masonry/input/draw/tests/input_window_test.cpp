// The window routines of the masonry input headless: the cursor test and the
// kept cursor through the screen-state words, the pixels of the input-window
// frames and the cell mark, the values of the walls above and below on the
// suite's mask page 23, the labels of the separate-walls pages, and the help
// popups with their numbers.
#include "masonry/input/draw/input_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/draw/help_messages.h"
#include "input/mask_file.h"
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

// Every cell of the window holds "#" in slots 1 on 2, so that a cell that
// is written shows, blank or not.
void FillCells() {
  const std::string hashes(80, '#');
  for (int r = 1; r <= 25; ++r) Lmprin(1, 2, 1, r, 80, hashes, 1);
}

// The grid of class 0 (640 x 350) as UseClass sets it, on the console of a
// scripted run, which must keep its event queue: no reset.
void Window640() { vx::testing::UseClassOnRunningConsole(0); }

std::string RowOf(const std::string& dump, int row) {
  std::istringstream in(dump);
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
  }
  return line;
}

class InputWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("masonry_input_window_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
    input::SetHelpDialogShower([this](const input::HelpDialogCall& c) {
      dialogs_.push_back({mpull().MessageNumber, c.kind});
    });
  }
  void TearDown() override {
    input::SetHelpDialogShower({});
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  console::ScriptedResult Run(const std::string& script, const std::function<void()>& logic) {
    console::ScriptedOptions o;
    o.dumpDir = dir_;
    return console::RunScripted(
        script,
        [&] {
          Window640();
          InstallProcedures();
          logic();
          return 0;
        },
        o);
  }
  std::string Dump(const std::string& name) {
    std::ifstream in(dir_ / (name + ".txt"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  struct Shown {
    std::int32_t message, kind;
  };
  std::vector<Shown> dialogs_;
  fs::path dir_, old_;
};

TEST(Einwin, CursorInsideTheRectangleOnlyWhileMoving) {
  struct Case {
    std::int32_t inputState, row, column, expected;
  };
  const Case cases[] = {
      {2, 12, 25, 1}, {2, 13, 25, 0}, {2, 10, 20, 1}, {2, 12, 26, 0},
      {2, 9, 22, 0},  {3, 11, 21, 1}, {1, 12, 25, 0}, {1, 11, 22, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.inputState << " " << c.row << " " << c.column);
    maske() = Maske{};
    maske()[kInputState] = c.inputState;
    maske()[kCursorRow] = c.row;
    maske()[kCursorColumn] = c.column;
    EXPECT_EQ(Einwin(10, 20, 2, 5), c.expected);
  }
}

TEST(SaveRestoreCursor, KeepsTheCursorAndResumesThere) {
  const console::ScriptedResult r = console::RunScripted("", [] {
    UseClass(0);
    Mwein rec;
    Maske& m = maske();
    m[kCursorRow] = 14;
    m[kCursorColumn] = 33;
    SaveRestoreCursor(rec, 1);
    EXPECT_EQ(rec.ResumeRow(), 14);
    EXPECT_EQ(rec.ResumeColumn(), 33);

    m[kCursorRow] = 3;
    m[kCursorColumn] = 4;
    m[kInputState] = 1;
    m[kTargetRow] = 9;
    m[kTargetColumn] = 9;
    m[kClockMode] = 1;
    SaveRestoreCursor(rec, 3);  // nothing
    EXPECT_EQ(m[kCursorRow], 3);
    EXPECT_EQ(m[kInputState], 1);

    rec.ResumeMode() = 1;
    SaveRestoreCursor(rec, 2);
    EXPECT_EQ(m[kInputState], 2);
    EXPECT_EQ(m[kTargetRow], 0);
    EXPECT_EQ(m[kTargetColumn], 0);
    EXPECT_EQ(m[kClockMode], 0);
    EXPECT_EQ(m[kCursorRow], 14);
    EXPECT_EQ(m[kCursorColumn], 33);
    EXPECT_EQ(rec.ResumeMode(), 0);
    return 0;
  });
  EXPECT_EQ(r.status, 0) << r.reason;
}

// The filled area of slot 2 after the frames of a mode, as pixel rows and
// the columns of one of them.
TEST(DrawInputFrames, BoxesOfEachModeAtTheirOffsets) {
  struct Case {
    int resolutionClass, mode;
    // Left and right pixel columns of the boxes; the filled pixel rows as
    // runs (first, last), top to bottom.
    int left, right;
    std::vector<std::pair<int, int>> runs;
  };
  // Class 0: cells 8 x 14, a cell's centre 4 right and 6 below its corner.
  // Class 2: cells 10 x 24, centre 5 and 11; offsets -4, 1, 2, 6 scale to
  // -5, 2, 3, 10.
  const Case cases[] = {
      {0, 0, 16, 622, {{63, 306}}},
      {0, 1, 16, 622, {{20, 41}, {63, 306}}},
      {0, 2, 16, 622, {{21, 306}}},
      {0, 3, 16, 622, {{63, 165}}},
      {0, 4, -1, -1, {}},
      {2, 0, 20, 778, {{109, 525}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "class " << c.resolutionClass << " mode " << c.mode);
    const console::ScriptedResult r = console::RunScripted("", [&] {
      UseClass(c.resolutionClass);
      const ClassSize& size = kClasses[c.resolutionClass];
      eboxf(0, 0, static_cast<std::int16_t>(size.width - 1), static_cast<std::int16_t>(size.height - 1), kDark);
      DrawInputFrames(c.mode);
      // Rows: down the middle column.
      const int x = size.width / 2;
      std::vector<std::pair<int, int>> runs;
      for (int y = 0; y < size.height; ++y) {
        if (Px(x, y) != kGround) continue;
        if (!runs.empty() && runs.back().second == y - 1) runs.back().second = y;
        else runs.push_back({y, y});
      }
      EXPECT_EQ(runs, c.runs);
      if (!c.runs.empty()) {
        const int y = c.runs.back().first;
        EXPECT_EQ(Px(c.left, y), kGround);
        EXPECT_EQ(Px(c.right, y), kGround);
        EXPECT_NE(Px(c.left - 1, y), kGround);
        EXPECT_NE(Px(c.right + 1, y), kGround);
      } else {
        EXPECT_EQ(CountOf(kGround, 0, size.width - 1, 0, size.height - 1), 0);
      }
      return 0;
    });
    EXPECT_EQ(r.status, 0) << r.reason;
  }
}

TEST(MarkCell, VerticalLineRightOfTheCentre) {
  const console::ScriptedResult r = console::RunScripted("", [] {
    UseClass(0);
    eboxf(0, 0, 639, 349, kDark);
    MarkCell(10, 20);
    // Cell (10, 20): corner (152, 126), centre (156, 132); the mark at x 160
    // from y 125 to 139 in slot 11.
    for (int y = 125; y <= 139; ++y) EXPECT_EQ(Px(160, y), kTriple) << y;
    EXPECT_NE(Px(160, 124), kTriple);
    EXPECT_NE(Px(160, 140), kTriple);
    EXPECT_EQ(CountOf(kTriple, 0, 639, 0, 349), 15);
    return 0;
  });
  EXPECT_EQ(r.status, 0) << r.reason;
}

TEST(ShowWallValue, FormatOfTheLoadedMaskOrBlanks) {
  struct Case {
    const char* name;
    float value;
    int line, blank;
    const char* shown;  // the cells from column 10; "#" is a cell left alone
    const char* scratch;  // the scratch line's first six characters
  };
  const Case cases[] = {
      {"line 3, five characters", 1.5f, 3, 0, " 1.50##", " 1.50 "},
      {"line 5, six characters", 2.75f, 5, 0, " 2.750#", " 2.750"},
      {"negative", -0.25f, 3, 0, "-0.25##", "-0.25 "},
      {"zero", 0.0f, 3, 0, "     ##", "      "},
      {"zero by the sign test", 0.000004f, 5, 0, "      #", "      "},
      {"blank flag", 1.5f, 3, 1, "     ##", "      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const console::ScriptedResult r = console::RunScripted("", [&] {
      UseClass(0);
      input::loadedMask().lines[2].assign("(F5.2)");
      input::loadedMask().lines[4].assign("(F6.3)");
      FillCells();
      Mwein rec;
      rec.ScratchLine.assign("stale");
      ShowWallValue(rec, 10, 6, c.value, c.line, c.blank);
      EXPECT_EQ(CellText(6, 10, 7), c.shown);
      EXPECT_EQ(CellAt(6, 10).fg, kInk);
      EXPECT_EQ(CellAt(6, 10).bg, kGround);
      EXPECT_EQ(rec.ScratchLine.view().substr(0, 6), c.scratch);
      EXPECT_EQ(CellText(5, 10, 7), "#######");
      return 0;
    });
    EXPECT_EQ(r.status, 0) << r.reason;
  }
}

TEST_F(InputWindowTest, WallsAboveAndBelowByPageAndWallType) {
  std::ifstream src(fs::path(VX_SOURCE_DIR) / "suite" / "p1w" / "mwein.msk", std::ios::binary);
  ASSERT_TRUE(src.good());
  std::ofstream(dir_ / "mwein.msk", std::ios::binary) << src.rdbuf();

  // Where each value stands: column, row for k = 1 (above) and 2 (below),
  // width, and whether it is blanked for a wall of the wall system (flag A
  // blanks only below, flag B above and below).
  struct Field {
    int column, row1, row2, width;
    bool blankAbove, blankBelow;
  };
  const Field fields[] = {
      {4, 8, 17, 5, false, true},    // NeighbourValue7
      {15, 8, 17, 5, false, true},   // NeighbourValue4
      {4, 9, 18, 5, true, true},     // NeighbourValue5
      {15, 9, 18, 5, true, true},    // NeighbourValue6
      {4, 11, 20, 5, false, true},   // NeighbourValue8
      {15, 11, 20, 5, false, true},  // NeighbourValue9
      {32, 8, 21, 6, true, true},    // NeighbourHeight
      {32, 10, 19, 6, true, true},   // CeilingThickness
  };
  struct Case {
    int page, wallType;
    bool above, below, height;
  };
  const Case cases[] = {
      {1, 1, true, true, true},  {3, 1, false, true, true},  {5, 1, true, false, true},
      {4, 1, true, true, false}, {1, -1, true, true, true},  {3, -1, false, true, true},
      {5, -1, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "page " << c.page << " wall type " << c.wallType);
    const console::ScriptedResult r = Run("", [&] {
      FillCells();
      Mwein rec;
      rec.CurrentWall() = 3;
      rec.CurrentPage() = c.page;
      rec.WallType(3) = c.wallType;
      rec.WallHeight(3) = 2.875f;
      for (int k = 1; k <= 2; ++k) {
        rec.NeighbourValue7(k, 3) = 1.07f + k;
        rec.NeighbourValue4(k, 3) = 1.04f + k;
        rec.NeighbourValue5(k, 3) = 1.05f + k;
        rec.NeighbourValue6(k, 3) = 1.06f + k;
        rec.NeighbourValue8(k, 3) = 1.08f + k;
        rec.NeighbourValue9(k, 3) = 1.09f + k;
        rec.NeighbourHeight(k, 3) = 2.5f + k;
        rec.CeilingThickness(k, 3) = 0.18f + k / 100.0f;
        // A value of another wall is never shown.
        rec.NeighbourValue7(k, 2) = 9.99f;
      }
      Mwdefw(rec);
      const float values[8][2] = {
          {2.07f, 3.07f}, {2.04f, 3.04f}, {2.05f, 3.05f}, {2.06f, 3.06f},
          {2.08f, 3.08f}, {2.09f, 3.09f}, {3.5f, 4.5f},   {0.19f, 0.2f},
      };
      for (int f = 0; f < 8; ++f) {
        const Field& d = fields[f];
        for (int k = 1; k <= 2; ++k) {
          SCOPED_TRACE(::testing::Message() << "field " << f << " k " << k);
          const int row = k == 1 ? d.row1 : d.row2;
          const bool drawn = k == 1 ? c.above : c.below;
          const bool blank = c.wallType == -1 && (k == 1 ? d.blankAbove : d.blankBelow);
          char text[16];
          std::snprintf(text, sizeof text, d.width == 5 ? "%5.2f" : "%6.3f", values[f][k - 1]);
          const std::string expected = !drawn ? std::string(d.width, '#') : blank ? std::string(d.width, ' ') : text;
          EXPECT_EQ(CellText(row, d.column, d.width), expected);
          EXPECT_EQ(CellAt(row, d.column + d.width).ch, '#');
        }
      }
      EXPECT_EQ(CellText(14, 32, 6), c.height ? " 2.875" : "######");
      return 0;
    });
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_TRUE(r.dialogs.empty());
  }
}

TEST(Mwklein, LabelsOfTheFirstTwoLines) {
  const console::ScriptedResult r = console::RunScripted("", [] {
    UseClass(0);
    input::loadedMask().lines[0].assign("Wandelabel");
    input::loadedMask().lines[1].assign("Xyz");
    FillCells();
    Mwein rec;
    Mwklein(rec);
    for (int row : {8, 9, 17, 18}) EXPECT_EQ(CellText(row, 23, 6), "Wande#") << row;
    for (int row : {8, 10, 14, 19, 21}) EXPECT_EQ(CellText(row, 39, 2), "X#") << row;
    for (int row : {11, 20}) EXPECT_EQ(CellText(row, 21, 2), "X#") << row;
    EXPECT_EQ(CellText(10, 23, 5), "#####");
    EXPECT_EQ(CellText(9, 39, 1), "#");
    EXPECT_EQ(rec.ScratchLine.view().substr(0, 3), "Xyz");
    return 0;
  });
  EXPECT_EQ(r.status, 0) << r.reason;
}

TEST_F(InputWindowTest, HelpPopupsShowTheirNumbersUntilAKey) {
  struct Case {
    const char* name;
    const char* format;
    const char* first;  // cells from column 10 of row 5 while the help is up
    const char* second;  // from column 40 of row 7
  };
  const Case cases[] = {
      {"f8.2", "f8.2", "    1.50##", "  -12.25##"},
      {"f6.3", "f6.3", " 1.500####", "******####"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_.clear();
    const console::ScriptedResult r = Run("dump up\nkey a\n", [&] {
      FillCells();
      mpull().HelpKey.assign("keiner");
      Help2r(-56, 10, 5, 1.5f, 40, 7, -12.25f, c.format);
      EXPECT_EQ(mpull().MessageNumber, 0);
      return;
    });
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(r.beeps, 1);
    const std::string up = Dump("up");
    EXPECT_EQ(RowOf(up, 5).substr(9, 10), c.first);
    EXPECT_EQ(RowOf(up, 7).substr(39, 10), c.second);
    // After the key the screen is as before.
    EXPECT_EQ(CellText(5, 10, 10), "##########");
    EXPECT_EQ(CellText(7, 40, 10), "##########");
    // The help files are missing: their error was shown while the number
    // was set.
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].message, -56);
  }
}

TEST_F(InputWindowTest, ChecksShowThroughTheMessagesAndHelpWindows) {
  ScreenCheckDisplay display;
  const console::ScriptedResult r = Run("dump help\nkey a\n", [&] {
    FillCells();
    mpull().HelpKey.assign("keiner");
    EXPECT_TRUE(Mwerrl(0.000005f, -9, display));
    EXPECT_FALSE(MwerrlNonNeg(-0.000005f, -10, display));
    EXPECT_TRUE(MwerrlNonNeg(-0.5f, -10, display));
    // The load help of the load check: load number and wall letter.
    display.Help(-56, {{49, 21, "3"}, {57, 22, "C"}});
  });
  EXPECT_EQ(r.status, 0) << r.reason;
  const std::string help = Dump("help");
  EXPECT_EQ(RowOf(help, 21).substr(48, 4), "  3#");
  EXPECT_EQ(RowOf(help, 22).substr(56, 2), "C#");
  ASSERT_EQ(dialogs_.size(), 3u);
  EXPECT_EQ(dialogs_[0].message, -9);
  EXPECT_EQ(dialogs_[1].message, -10);
  EXPECT_EQ(dialogs_[2].message, -56);
  EXPECT_EQ(mpull().MessageNumber, 0);
}

}  // namespace
}  // namespace vx::masonry
