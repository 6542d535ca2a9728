// The frame of the input pages headless: the tab frame of both modes, the
// wall-type buttons, the page buttons of the separate-walls pages, the wall
// tabs and the rename popup, each driven from a prepared record by a script
// of keys and clicks through the page cycle, the record and the cells
// checked afterwards.
#include "masonry/input/draw/step_frame.h"

#include "masonry/input/draw/tests/page_fixture.h"

namespace vx::masonry {
namespace {

using namespace pagetest;
using StepFrameTest = PageTest;

// Mwtabb and Mwtab1 are called directly, so the script is empty and no page cycle runs. Rows
// filled with '#' beforehand serve as probes: a cell that still reads '#' afterwards was not
// drawn.
TEST_F(StepFrameTest, WholeFrameOrOnlyThePageArea) {
  Run("", [] {
    Mwein rec = Prepared(0, 2);
    // All four switches start non-zero, so that the sum of 0 checked after the call shows each of
    // them reset; a field left alone would show up as at least 1.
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
    // The label of tab n starts at column 5 * n + 14: tab 1 at 19, tab 2 at 24. The clicks and
    // colour checks of the later tests aim at its middle, 5 * n + 15.
    EXPECT_EQ(CellText(4, 19, 3), " A ");
    EXPECT_EQ(CellText(23, 14, 6), "Wand: ");
    EXPECT_EQ(CellText(23, 61, 6), "Typ:  ");
    EXPECT_EQ(CellText(23, 41, 6), "Name  ");
    // The heading's mask is the loaded one (its text is lifted in pixels).
    EXPECT_EQ(input::msktxt(1).view().substr(0, 10), "PRUEFSEITE");

    // Without a redraw the tab strip stays, the page area is cleared.
    FillRow(4);
    // Row 4 lies in the tab strip and row 10 in the page area. The call before left TabRedraw at
    // 0, so this second call may clear row 10 but has to leave row 4 as it is.
    FillRow(10);
    Mwtabb(rec, 5, 0);
    EXPECT_EQ(rec.CurrentPage(), 5);
    EXPECT_EQ(CellText(4, 1, 80), std::string(80, '#'));
    EXPECT_EQ(CellText(10, 10, 60), std::string(60, ' '));

    // Pages 8 and 9 show no tab strip; a wall system labels its bar apart.
    Mwein system = Prepared(1, 2);
    // Mode 1 places the labels of the button row elsewhere: the type label at column 52 instead of
    // 61, the name label at 13 instead of 14. The search for "Waende" in row 4 covers only the
    // place where mode 0 writes it.
    FillRow(4);
    FillRow(23);
    Mwtab1(system, 8, 0);
    EXPECT_EQ(CellText(4, 5, 7).find("Waende"), std::string::npos);
    EXPECT_EQ(CellText(23, 52, 6), "Typ:  ");
    EXPECT_EQ(CellText(23, 13, 6), "Name  ");
  });
}

// Each case clicks a type button or presses its hot key on a record whose walls all have type 1,
// apart from the current one, which gets oldType. The expected draws tell whether the control
// asked for the page again: 1 is the first drawing alone, 2 means one redraw.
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
    // The Esc added to each script is what ends Cycle; without it the cycle would find no way out
    // and report a failure after its 200 passes.
    Run(std::string(c.script) + "\nkey Esc\n", [&] {
      Mwein rec = Prepared(c.mode, c.walls);
      rec.CurrentWall() = c.current;
      rec.WallType(c.current) = c.oldType;
      rec.CurrentPage() = c.page;
      const int draws = Cycle([&](std::int32_t& state, std::int32_t& code) { Mwteil(rec, state, code); });
      EXPECT_EQ(draws, c.draws);
      for (int w = 1; w <= 3; ++w) EXPECT_EQ(rec.WallType(w), c.types[static_cast<std::size_t>(w - 1)]) << w;
      if (c.walls == 1) {
        // With a single wall the type goes to every wall of the record, also those not yet
        // counted. Wall 10, the last one, stands in for the walls beyond the three listed.
        EXPECT_EQ(rec.WallType(10), c.types[0]);
      }
      // The button of the wall's type is shown pressed, the others raised.
      const int type = rec.WallType(rec.CurrentWall());
      // Buttons 0, 1 and 2 stand for the types -1, 1 and 2. They lie 4 columns apart, starting at
      // column 68 in mode 0 and 59 in mode 1. The cell compared is the second of each: 69, 73 and
      // 77, or 60, 64 and 68, the same columns the scripts click.
      const int pressed = type == -1 ? 0 : type == 1 ? 1 : 2;
      const int left = c.mode == 1 ? 59 : 68;
      for (int b = 0; b < 3; ++b) {
        if (b == pressed) continue;
        // Only a difference of background is asked for, not a certain colour, so the test holds
        // for any palette that sets the pressed button apart.
        EXPECT_NE(CellAt(23, left + 4 * b + 1).bg, CellAt(23, left + 4 * pressed + 1).bg) << b;
      }
    });
  }
}

// Wall 1 is given the state that allows or forbids the neighbour wall, then one button is used. A
// choice of 0 means that no page was chosen, a message of 0 that none may be shown; the case of
// the page already shown expects both.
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
    // The fixture collects messages over all runs of one test, so the list has to be emptied
    // before each case or the messages of earlier cases would count again.
    shown_.clear();
    Run(std::string(c.script) + "\nkey Esc\n", [&] {
      Mwein rec = Prepared(0, 2);
      rec.CurrentPage() = c.page;
      rec.EarthSwitch(1) = c.earth;
      rec.WallType(1) = c.type;
      rec.WallWord24(1) = c.digit;
      int chosen = 0;
      Cycle([&](std::int32_t& state, std::int32_t& code) {
        // The choice is read in the same pass in which Mwoum returns 1. From then on the test of
        // chosen skips Mwoum, so the first choice stands while the cycle runs on to its Esc.
        if (chosen == 0 && Mwoum(rec, state, code) == 1) chosen = rec.PageTabChoice();
      });
      EXPECT_EQ(chosen, c.choice);
    });
    // The whole list is compared, so a message shown twice fails just as a missing one does.
    EXPECT_EQ(shown_, c.message == 0 ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{c.message});
  }
}

// This needs no console run: Mwwand gives back the hot-key position and leaves the label in
// ScratchLine. State 2 with one wall, for example, gives " A " and " x " with position 2, then " ?
// " twice with position 0, hence "2200".
TEST_F(StepFrameTest, TabLabelsByTabState) {
  struct Case {
    int state, walls;
    const char* labels;  // tabs 1 to 4, 3 characters each
    const char* hotKeys;  // hot-key position of tabs 1 to 4
  };
  const Case cases[] = {
      {1, 0, " A  ?  ?  ? ", "2000"},
      {2, 1, " A  x  ?  ? ", "2200"},
      {3, 1, " A  B  ?  ? ", "2222"},
      {4, 2, " A  B  ?  ? ", "2200"},
      {2, 10, " A  B  C  D ", "2222"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Mwein rec;
    rec.RedrawMode() = c.state;
    rec.WallCount() = c.walls;
    std::string labels, hot;
    for (int n = 1; n <= 4; ++n) {
      // Mwwand has to run before the label is read, and the label has to be copied before the next
      // tab, because each call writes the same ScratchLine.
      hot += static_cast<char>('0' + Mwwand(rec, n));
      labels += std::string(rec.ScratchLine.view().substr(0, 3));
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(hot, c.hotKeys);
  }
}

// Clicks at columns 20, 25 and 30 of row 4 hit tabs 1, 2 and 3. With two walls tab 3 is the new
// slot: choosing it makes wall 3 current and sets state 3 while the count stays 2. A refusal
// leaves the current wall and the state unchanged and draws no second time.
TEST_F(StepFrameTest, WallTabsChooseAWallOrRefuseIt) {
  struct Case {
    const char* name;
    int mode, page, state, walls;
    const char* script;
    int current, tabState, message, draws;
    std::function<void(Mwein&)> prepare;
  };
  const Case cases[] = {
      {"wall B on a later page", 0, 4, 4, 2, "click 25 4", 2, 4, 0, 2, {}},
      {"wall B by hot key on the definition page", 0, 2, 2, 2, "key Alt+b", 2, 2, 0, 2, {}},
      {"the current wall: nothing", 0, 4, 4, 2, "click 20 4", 1, 4, 0, 1, {}},
      {"the new slot", 0, 2, 2, 2, "click 30 4", 3, 3, 0, 2, {}},
      {"the new slot in the picture view: nothing", 1, 1, 2, 2, "click 30 4", 1, 2, 0, 1,
       [](Mwein& r) { r.FramePending() = 1; }},
      {"no new slot on a later page", 0, 4, 4, 2, "click 30 4", 1, 4, 0, 1, {}},
      {"basement wall below", 0, 5, 4, 2, "click 25 4", 1, 4, -19, 1, [](Mwein& r) { r.EarthSwitch(2) = 1; }},
      {"simplified wall below", 0, 5, 4, 2, "click 25 4", 1, 4, -94, 1, [](Mwein& r) { r.WallType(2) = -1; }},
      {"free-standing wall above", 0, 3, 4, 2, "click 25 4", 1, 4, -127, 1,
       [](Mwein& r) { r.WallWord24(2) = 1; }},
      {"ceilings of a wall without ceilings", 1, 7, 4, 2, "click 25 4", 1, 4, -27, 1, {}},
      {"ceilings of a wall with ceilings", 1, 7, 4, 2, "click 25 4", 2, 4, 0, 2,
       [](Mwein& r) { r.SupportCount(2) = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    Run(std::string(c.script) + "\nkey Esc\n", [&] {
      Mwein rec = Prepared(c.mode, c.walls);
      rec.CurrentPage() = c.page;
      rec.RedrawMode() = c.state;
      // The case's own changes come last, as they override what Prepared and the lines above have
      // set. An empty function means the defaults are enough, and calling it would throw.
      if (c.prepare) c.prepare(rec);
      const int draws = Cycle([&](std::int32_t& state, std::int32_t& code) { WallTabs(rec, state, code); });
      EXPECT_EQ(rec.CurrentWall(), c.current);
      EXPECT_EQ(rec.RedrawMode(), c.tabState);
      EXPECT_EQ(draws, c.draws);
      // The current wall's tab is drawn pressed.
      const int other = c.current == 1 ? 2 : 1;
      EXPECT_NE(CellAt(4, 5 * c.current + 15).bg, CellAt(4, 5 * other + 15).bg);
    });
    EXPECT_EQ(shown_, c.message == 0 ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{c.message});
  }
}

TEST_F(StepFrameTest, AppendingAWallOffersTheNextSlot) {
  Run("", [] {
    // A new position: naming wall A appends it and offers "x" on tab 2.
    Mwein rec = Prepared(0, 0);
    // Prepared with 0 walls leaves wall 1 current in state 1. Appending raises the count from 0 to
    // 1 and moves to state 2, in which a further call adds nothing.
    rec.CurrentPage() = 2;
    AppendWall(rec);
    EXPECT_EQ(rec.WallCount(), 1);
    EXPECT_EQ(rec.RedrawMode(), 2);
    EXPECT_EQ(CellText(4, 24, 3), " x ");
    AppendWall(rec);  // state 2: nothing
    EXPECT_EQ(rec.WallCount(), 1);

    // A wall system appends only a wall with length, height and thickness.
    Mwein system = Prepared(1, 1);
    // Wall 2 is the slot behind the one counted wall, and state 3 marks it as being entered.
    system.CurrentWall() = 2;
    system.RedrawMode() = 3;
    system.WallLength(2) = 4;
    system.WallHeight(2) = 2.5f;
    // A thickness of 0.000001 is above zero but still counts as none, so the wall is not appended.
    // The same record passes once the thickness is 0.24, which shows that length and height were
    // not the obstacle.
    system.WallThickness(2) = 0.000001f;
    AppendWall(system);
    EXPECT_EQ(system.WallCount(), 1);
    system.WallThickness(2) = 0.24f;
    AppendWall(system);
    EXPECT_EQ(system.WallCount(), 2);

    // The tenth wall offers no further slot.
    Mwein full = Prepared(0, 9);
    full.CurrentWall() = 10;
    full.RedrawMode() = 3;
    FillRow(4);
    AppendWall(full);
    EXPECT_EQ(full.WallCount(), 10);
    EXPECT_EQ(full.RedrawMode(), 2);
    // By the spacing of 5 columns a label on tab 11 would stand in columns 69 to 71. The '#' left
    // from column 60 to the edge show that nothing was drawn there.
    EXPECT_EQ(CellText(4, 60, 21), std::string(21, '#'));
  });
}

// Mwname runs its own input until the popup closes, so it is called without Cycle and the scripts
// get no Esc added. The expected code is 0 for an accepted name, 4 for Esc with the old name kept
// and 3 for a new slot given up; in that last case wall 2 becomes current again.
TEST_F(StepFrameTest, RenamePopup) {
  struct Case {
    const char* name;
    int mode, page, walls, current;
    const char* script;
    int code;
    const char* newName;  // of the current wall afterwards
    std::vector<std::int32_t> messages;
    int currentAfter, tabState;
  };
  const Case cases[] = {
      {"a new name", 0, 4, 2, 2, "type Keller\nkey Enter", 0, "Keller    ", {}, 2, 2},
      {"its own name again", 0, 4, 2, 2, "key Enter", 0, "Wand B    ", {}, 2, 2},
      {"the name of wall A, then another", 0, 4, 2, 2, "type Wand A\nkey Enter\ntype B2\nkey Enter", 0,
       "B2        ", {-12}, 2, 2},
      {"blank refused, Esc keeps the old name", 0, 4, 2, 2, "key Space\nkey Enter\nkey Esc", 4, "Wand B    ",
       {-36}, 2, 2},
      {"an unnamed new slot given up", 0, 2, 2, 3, "key Esc", 3, "Wand B    ", {}, 2, 2},
      {"the unnamed first wall must be named", 0, 2, 0, 1, "key Esc\ntype A1\nkey Enter", 0, "A1        ",
       {-36}, 1, 1},
      {"a new slot with a name left by Esc", 0, 2, 1, 2, "type Neu\nkey Enter", 0, "Neu       ", {}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    Run(std::string(c.script) + "\n", [&] {
      Mwein rec = Prepared(c.mode, c.walls);
      rec.CurrentPage() = c.page;
      rec.CurrentWall() = c.current;
      // State 1 belongs to a record without walls, state 3 to a current wall behind the counted
      // ones, state 2 to the rest. The line for a single wall below overrides this, so the last
      // case starts from state 1 although its wall 2 is not counted.
      rec.RedrawMode() = c.walls == 0 ? 1 : c.current > c.walls ? 3 : 2;
      if (c.current > c.walls) rec.WallName(c.current) = Text<11>("");
      if (c.walls == 1) rec.RedrawMode() = 1;
      FillRow(14);
      // Starting from -1, a code of 0 can only come from Mwname itself.
      std::int32_t code = -1;
      Mwname(rec, code);
      EXPECT_EQ(code, c.code);
      EXPECT_EQ(rec.CurrentWall(), c.currentAfter);
      // Names are 11 characters wide, padded with blanks. The table gives ten of them and the
      // eleventh is added here.
      EXPECT_EQ(std::string(rec.WallName(rec.CurrentWall()).view()), std::string(c.newName) + " ");
      EXPECT_EQ(rec.RedrawMode(), c.tabState);
      // The screen under the popup is back.
      EXPECT_EQ(CellText(14, 1, 80), std::string(80, '#'));
    });
    EXPECT_EQ(shown_, c.messages);
  }
}

// The rows of the wall stack keep their own copy of the name next to the wall number. Wall 2
// stands in rows 2 and 3, so both have to take the new name, while row 1 with wall 1 keeps its
// own.
TEST_F(StepFrameTest, RenamingAWallOfASystemRenamesItInTheWallStack) {
  Run("type Giebel\nkey Enter\n", [] {
    Mwein rec = Prepared(1, 2);
    rec.CurrentPage() = 1;
    rec.CurrentWall() = 2;
    rec.SystemRowCount() = 3;
    rec.SystemRowWall(1) = 1;
    rec.SystemRowWall(2) = 2;
    rec.SystemRowWall(3) = 2;
    for (int r = 1; r <= 3; ++r) rec.SystemRowName(r) = rec.WallName(rec.SystemRowWall(r));
    std::int32_t code = -1;
    Mwname(rec, code);
    EXPECT_EQ(rec.SystemRowName(1).view(), "Wand A     ");
    EXPECT_EQ(rec.SystemRowName(2).view(), "Giebel     ");
    EXPECT_EQ(rec.SystemRowName(3).view(), "Giebel     ");
  });
}

}  // namespace
}  // namespace vx::masonry
