// The closing checks of the separate-walls pages: the earth pressure and
// material of step 1 over all walls, and the pages of the walls above and
// below; the first faulty wall becomes current with the field's cell.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "masonry/input/checks.h"
#include "test_support.h"

namespace vx::masonry {
namespace {

using testing::NewRecord;
using testing::RecordingDisplay;

// Serves both as the expected row of a case table and as what a run produced. The braces fill
// result, message, wall, row, column and pageState in that order, so {1, -103, 2, 12, 5, 1} means
// refused with message -103, wall 2 current, resume cell row 12 column 5, page state 1. Page state
// starts at 2, so a 2 afterwards means the check left it as it was; in the tables it is 1 exactly
// where the current wall moved from 1 to 2.
struct Outcome {
  int result = 0, message = 0, wall = 0, row = 0, column = 0, pageState = 2;
};

// Two walls of type -1 after the defaults; the case changes them.
Outcome RunCheck(const std::function<void(Mwein&)>& change,
                 const std::function<int(Mwein&, CheckDisplay&, int&)>& check) {
  Mwein rec = NewRecord();
  // A new record counts 0 walls, so the count has to be raised before a case can expect a fault on
  // wall 1 or 2.
  rec.WallCount() = 2;
  // Starting on wall 1 makes a fault on wall 2 visible as a change of the current wall.
  rec.CurrentWall() = 1;
  // Runs after the presets so that a case can override them, and before the check so that the
  // check sees the finished record.
  change(rec);
  RecordingDisplay d;
  Outcome o;
  // The check gets the page state by reference and may change it; the other targets it leaves in
  // the record, which is why they are read back only after this call.
  o.result = check(rec, d, o.pageState);
  // Takes the last message shown. With none shown it yields 0, the value that passing cases
  // expect.
  o.message = d.shown.empty() ? 0 : d.shown.back().a;
  o.wall = rec.CurrentWall();
  o.row = rec.ResumeRow();
  o.column = rec.ResumeColumn();
  return o;
}

TEST(SeparateWallsClosing, FirstFaultyWallAndField) {
  struct Case {
    const char* what;
    std::function<void(Mwein&)> change;
    Outcome want;
  };
  // Two walls in one case can mark a limit from both sides: ground load 5 on wall 1 is accepted
  // and 6 on wall 2 is refused, so the expected wall is 2. Walls keep type -1 unless the case sets
  // another.
  const Case cases[] = {
      {"defaults pass", [](Mwein&) {}, {0, 0, 1, 0, 0, 2}},
      {"ground load 6 on wall 2 only", [](Mwein& r) { r.GroundLoad(1) = 5; r.GroundLoad(2) = 6; },
       {1, -103, 2, 12, 5, 1}},
      {"fill height above 2.5 on a simplified wall",
       [](Mwein& r) { r.EarthSwitch(1) = 1; r.FillHeight(1) = 2.6f; r.WallHeight(1) = 3.0f; },
       {1, -135, 1, 16, 5, 2}},
      {"fill height above the wall",
       [](Mwein& r) { r.EarthSwitch(1) = 1; r.WallType(1) = 1; r.FillHeight(1) = 3.0f; r.WallHeight(1) = 2.5f; },
       {1, -25, 1, 16, 5, 2}},
      {"no fill height with earth pressure", [](Mwein& r) { r.EarthSwitch(1) = 1; r.FillHeight(1) = 0; },
       {1, -9, 1, 16, 5, 2}},
      {"variant 1 on a simplified wall", [](Mwein& r) { r.WallWord24(2) = 1; }, {1, -128, 2, 15, 65, 1}},
      {"class text M 1.5 with earth pressure",
       [](Mwein& r) {
         r.WallType(1) = 2;
         // Together with wall type 2 this flag makes the class text count instead of the strength
         // class; a later case with the same pair passes although its mortar group and thickness
         // are refused on a default wall.
         r.ClassTextFlag(1) = 1;
         r.MasonryClassText(1) = Text<5>("M 1.5");
         r.EarthSwitch(1) = 1;
         // Earth pressure without a fill height is a fault of its own (-9), so a height is given
         // to let the class text be the only fault.
         r.FillHeight(1) = 1.0f;
       },
       {1, -82, 1, 11, 70, 2}},
      {"class text walls skip the class rules",
       [](Mwein& r) { r.WallType(1) = 2; r.ClassTextFlag(1) = 1; r.MortarGroup(1) = 1; r.WallThickness(1) = 0.175f; },
       {0, 0, 1, 0, 0, 2}},
      {"class 2 with earth pressure",
       [](Mwein& r) { r.EarthSwitch(2) = 1; r.FillHeight(2) = 1.0f; r.UnitStrengthClass(2) = 2; },
       {1, -81, 2, 12, 65, 1}},
      {"mortar group I on a thin wall", [](Mwein& r) { r.MortarGroup(1) = 1; r.WallThickness(1) = 0.175f; },
       {1, -41, 1, 13, 55, 2}},
      {"mortar group I on a wall still 0 thick", [](Mwein& r) { r.MortarGroup(1) = 1; }, {0, 0, 1, 0, 0, 2}},
      {"mortar rule of two-leaf walls",
       [](Mwein& r) { r.WallType(1) = 2; r.UnitStrengthClass(1) = 36; r.MortarGroup(1) = 3; },
       {1, -89, 1, 13, 55, 2}},
  };
  for (const Case& c : cases) {
    const Outcome o = RunCheck(c.change, SeparateWallsClosingCheck);
    EXPECT_EQ(o.result, c.want.result) << c.what;
    EXPECT_EQ(o.message, c.want.message) << c.what;
    EXPECT_EQ(o.wall, c.want.wall) << c.what;
    // The resume cell matters only after a refusal. The zeros for row and column in passing cases
    // are fillers and are not compared.
    if (c.want.result == 1) {
      EXPECT_EQ(o.row, c.want.row) << c.what;
      EXPECT_EQ(o.column, c.want.column) << c.what;
    }
    EXPECT_EQ(o.pageState, c.want.pageState) << c.what;
  }
}

TEST(SystemMaterialClosing, OpeningsFillHeightAndMortar) {
  struct Case {
    const char* what;
    std::function<void(Mwein&)> change;
    Outcome want;
  };
  // Walls of type 1, 2.5 high and 0.3 thick, earth pressure on wall 2 with
  // a fill height of 1.0.
  auto walls = [](Mwein& r) {
    // Both walls get type 1, so the rule for simplified walls applies only in the case that sets
    // type -1 again. Cases call this first and then overwrite single values.
    for (int w = 1; w <= 2; ++w) {
      r.WallType(w) = 1;
      r.WallHeight(w) = 2.5f;
      r.WallThickness(w) = 0.3f;
    }
    r.EarthSwitch(2) = 1;
    r.FillHeight(2) = 1.0f;
  };
  // Fills opening row 1 of wall 2; the indices are row, then wall. Against the fill height of 1.0,
  // a sill of 0 gives -104 as a door, 0.9 gives -66 and 1.1 passes.
  auto opening = [](Mwein& r, float sill) {
    r.OpeningCount(2) = 1;
    r.OpeningSill(1, 2) = sill;
  };
  // The case lambdas hold walls and opening by reference, so both must stay in scope for as long
  // as the table is used.
  const Case cases[] = {
      {"walls pass", walls, {0, 0, 1, 0, 0, 2}},
      {"a door in a wall with earth pressure", [&](Mwein& r) { walls(r); opening(r, 0); }, {1, -104, 2, 16, 5, 1}},
      {"a sill below the fill height", [&](Mwein& r) { walls(r); opening(r, 0.9f); }, {1, -66, 2, 16, 5, 1}},
      {"a sill above the fill height", [&](Mwein& r) { walls(r); opening(r, 1.1f); }, {0, 0, 1, 0, 0, 2}},
      {"height still 0", [&](Mwein& r) { walls(r); r.WallHeight(2) = 0; }, {1, -25, 2, 16, 5, 1}},
      {"a simplified wall 0 thick", [&](Mwein& r) { walls(r); r.WallType(2) = -1; r.WallThickness(2) = 0; },
       {1, -102, 2, 16, 5, 1}},
      {"mortar group I on a wall 0 thick", [&](Mwein& r) { walls(r); r.MortarGroup(1) = 1; r.WallThickness(1) = 0; },
       {1, -41, 1, 12, 55, 2}},
  };
  for (const Case& c : cases) {
    const Outcome o = RunCheck(c.change, [&](Mwein& r, CheckDisplay& d, int& ps) {
      // Set after the case's change, so a case cannot choose this word itself. The nonzero value
      // in all slots makes the clearing done by the check observable.
      for (int w = 1; w <= kWalls; ++w) r.WallWord24(w) = 2;
      const int result = SystemMaterialClosingCheck(r, d, ps);
      // The word must be 0 in all kWalls slots, beyond the two counted walls as well, and also
      // when the check refuses the input.
      for (int w = 1; w <= kWalls; ++w) EXPECT_EQ(r.WallWord24(w), 0) << c.what;
      // The result is held back until here so that the slots can be inspected between the check
      // and the comparison in the outer loop.
      return result;
    });
    EXPECT_EQ(o.result, c.want.result) << c.what;
    EXPECT_EQ(o.message, c.want.message) << c.what;
    EXPECT_EQ(o.wall, c.want.wall) << c.what;
    if (c.want.result == 1) {
      EXPECT_EQ(o.row, c.want.row) << c.what;
      EXPECT_EQ(o.column, c.want.column) << c.what;
    }
    EXPECT_EQ(o.pageState, c.want.pageState) << c.what;
  }
}

TEST(NeighbourPage, RulesAndTargetsOfPagesThreeAndFive) {
  struct Case {
    const char* what;
    int page;
    std::function<void(Mwein&)> change;
    Outcome want;
  };
  // Gives both walls a ceiling above (k = 1) and below (k = 2). A case that zeroes one thickness
  // thus has a single missing ceiling.
  auto typeOne = [](Mwein& r) {
    for (int w = 1; w <= 2; ++w) {
      r.WallType(w) = 1;
      for (int k = 1; k <= 2; ++k) r.CeilingThickness(k, w) = 0.18f;
    }
  };
  // Page 3 cases work with index 1, the wall above, and page 5 cases with index 2, the wall below.
  // Some rules show only in pairs: a missing ceiling below passes without a span, but gives -9
  // once NeighbourValue8 is 4 with code 'S'.
  const Case cases[] = {
      {"type 1 walls with ceilings pass", 3, typeOne, {0, 0, 1, 0, 0, 2}},
      {"type 1 without a ceiling above", 3, [&](Mwein& r) { typeOne(r); r.CeilingThickness(1, 2) = 0; },
       {1, -9, 2, 10, 32, 1}},
      {"type 1 without a ceiling below and no span", 5, [&](Mwein& r) { typeOne(r); r.CeilingThickness(2, 1) = 0; },
       {0, 0, 1, 0, 0, 2}},
      {"type 1 without a ceiling below under a span", 5,
       [&](Mwein& r) { typeOne(r); r.CeilingThickness(2, 1) = 0; r.NeighbourValue8(2, 1) = 4; r.NeighbourCodeA(2, 1) = 'S'; },
       {1, -9, 1, 19, 32, 2}},
      {"left span with K and no right span", 3,
       [&](Mwein& r) { typeOne(r); r.NeighbourValue8(1, 1) = 4; r.NeighbourCodeA(1, 1) = 'K'; },
       {1, -105, 1, 16, 61, 2}},
      {"wall above without height", 3, [&](Mwein& r) { typeOne(r); r.NeighbourThickness(1, 1) = 0.175f; },
       {1, -9, 1, 8, 32, 2}},
      {"wall above too thin", 3,
       [&](Mwein& r) { typeOne(r); r.NeighbourHeight(1, 1) = 2.75f; r.NeighbourThickness(1, 1) = 0.1f; },
       {1, -7, 1, 19, 57, 2}},
      {"wall below too thin", 5,
       [&](Mwein& r) { typeOne(r); r.NeighbourHeight(2, 2) = 2.75f; r.NeighbourThickness(2, 2) = 0.1f; },
       {1, -7, 2, 19, 58, 1}},
      {"simplified wall: live load of a thin z wall", 3,
       [](Mwein& r) { r.Code(1) = 'z'; r.WallThickness(1) = 0.15f; r.NeighbourValue7(1, 1) = 3.5f; },
       {1, -6, 1, 8, 4, 2}},
      {"simplified wall: span above 6", 3, [](Mwein& r) { r.NeighbourValue9(1, 2) = 6.5f; r.CeilingThickness(1, 2) = 0.2f; },
       {1, -95, 2, 11, 15, 1}},
      {"simplified wall: span needs a ceiling", 3, [](Mwein& r) { r.NeighbourValue8(1, 1) = 6.0f; },
       {1, -9, 1, 10, 32, 2}},
      {"simplified wall of variant 3 above 3.5 without ceiling", 3,
       [](Mwein& r) { r.WallHeight(1) = 3.6f; r.WallWord24(1) = 3; },
       {1, -106, 1, 10, 32, 2}},
      {"page 5 passes over simplified walls", 5, [](Mwein& r) { r.NeighbourValue9(2, 1) = 6.5f; },
       {0, 0, 1, 0, 0, 2}},
      {"page 3 passes over walls of variant 1", 3,
       [&](Mwein& r) { typeOne(r); r.CeilingThickness(1, 1) = 0; r.WallWord24(1) = 1; },
       {0, 0, 1, 0, 0, 2}},
  };
  for (const Case& c : cases) {
    const Outcome o = RunCheck(
        [&](Mwein& r) {
          // The page reaches the check through the record, not as an argument, so it is set along
          // with the case's change.
          r.CurrentPage() = c.page;
          c.change(r);
        },
        [](Mwein& r, CheckDisplay& d, int& ps) { return NeighbourPageCheck(r, d, ps); });
    EXPECT_EQ(o.result, c.want.result) << c.what;
    EXPECT_EQ(o.message, c.want.message) << c.what;
    EXPECT_EQ(o.wall, c.want.wall) << c.what;
    if (c.want.result == 1) {
      EXPECT_EQ(o.row, c.want.row) << c.what;
      EXPECT_EQ(o.column, c.want.column) << c.what;
    }
    EXPECT_EQ(o.pageState, c.want.pageState) << c.what;
  }
}

TEST(NeighbourPage, PendingFieldSwitchesFourToEight) {
  // The range runs past both ends of 4 to 8, so 3 and 9 show that neighbouring values are left
  // alone.
  for (int s = 0; s <= 9; ++s) {
    // Page state starts at 1 here, so that the 2 set by a taken switch can be told from an
    // untouched state.
    int pending = s, pageState = 1;
    const int r = TakePendingFieldSwitch(pending, pageState);
    const bool taken = s >= 4 && s <= 8;
    // A switch of 6 returns 3, resets pending to 0 and sets the page state to 2; a switch of 3
    // returns 0 and leaves pending at 3 and the state at 1.
    EXPECT_EQ(r, taken ? s - 3 : 0) << s;
    EXPECT_EQ(pending, taken ? 0 : s) << s;
    EXPECT_EQ(pageState, taken ? 2 : 1) << s;
  }
}

}  // namespace
}  // namespace vx::masonry
