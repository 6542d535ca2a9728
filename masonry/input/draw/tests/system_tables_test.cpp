// The opening and cross-wall tables of the walls page headless: values
// typed into the rows with the checks that refuse them, the side blocks of
// the cross walls, and the rows removed and inserted.
#include "masonry/input/draw/system_walls.h"

#include "masonry/input/draw/input_routines.h"
#include "masonry/input/draw/tests/page_fixture.h"

namespace vx::masonry {
namespace {

using namespace pagetest;
using SystemTablesTest = PageTest;

// The limits in the cases below rest on these sizes: a wall 4.00 long, 2.00 high and 0.24 thick.
Mwein OneWall() {
  Mwein rec = Prepared(1, 1);
  rec.WallLength(1) = 4;
  rec.WallHeight(1) = 2.0f;
  rec.WallThickness(1) = 0.24f;
  rec.Code(1) = 'I';
  rec.TabRedraw() = 1;
  return rec;
}

// Keys from the length field to the first row of the cross walls, and on
// to the first row of the openings.
const std::string kToCrossWalls = "key Enter\nkey Enter\nkey Enter\n";
// This string is built from the one above, which has to stay first: objects at namespace scope are
// initialised in the order they are defined in the file.
const std::string kToOpenings = kToCrossWalls + "key PgDn\n";

// Most cases type a value that is refused and then one that is taken. The message list shows the
// refusal, the check the value stored at last. If a refusal failed to come, the second value would
// go into the next field and the check would notice.
TEST_F(SystemTablesTest, ValuesTypedIntoTheRowsAndTheirChecks) {
  struct Case {
    const char* name;
    std::function<void(Mwein&)> prepare;
    std::string script;
    std::vector<std::int32_t> messages;
    std::function<void(const Mwein&)> check;
  };
  // The second case has 0.5 + 3.26 = 3.76, leaving exactly 0.24 of the 4.00; with 3.2603 only
  // 0.2397 is left and -64 appears. The simplified wall needs one more Enter in its script,
  // because it also stops at the wall code before the cross walls.
  const Case cases[] = {
      {"first pier of 0.23", {}, kToOpenings + "type 0,23\nkey Enter\ntype 0,5\nkey Enter\n", {-64},
       [](const Mwein& r) {
         // Nothing but the pier was typed: the row is counted and given the code 'J' without
         // further input.
         EXPECT_EQ(r.OpeningCount(1), 1);
         EXPECT_FLOAT_EQ(r.OpeningPier(1, 1), 0.5f);
         EXPECT_EQ(r.OpeningCode(1, 1), 'J');
       }},
      {"3.76 of pier and width fit a wall of 4.00, 3.7603 do not", {},
       kToOpenings + "type 0,5\nkey Enter\nkey Enter\ntype 3,2603\nkey Enter\ntype 3,26\nkey Enter\n", {-64},
       [](const Mwein& r) { EXPECT_FLOAT_EQ(r.OpeningWidth(1, 1), 3.26f); }},
      {"sill 0 and height 2.0 fit a wall 2.0 high", {},
       kToOpenings + "type 0,5\nkey Enter\nkey Enter\ntype 1\nkey Enter\ntype 2\nkey Enter\n", {},
       [](const Mwein& r) { EXPECT_FLOAT_EQ(r.OpeningHeight(1, 1), 2.0f); }},
      {"sill of 0.1", {}, kToOpenings + "type 0,5\nkey Enter\ntype 0,1\nkey Enter\ntype 0,8\nkey Enter\n", {-62},
       [](const Mwein& r) { EXPECT_FLOAT_EQ(r.OpeningSill(1, 1), 0.8f); }},
      {"opening lower than 12.5 cm", {},
       kToOpenings + "type 0,5\nkey Enter\nkey Enter\ntype 1\nkey Enter\ntype 0,12\nkey Enter\ntype 1\nkey Enter\n",
       {-58}, [](const Mwein& r) { EXPECT_FLOAT_EQ(r.OpeningHeight(1, 1), 1.0f); }},
      {"code N", {},
       kToOpenings +
           "type 0,5\nkey Enter\nkey Enter\ntype 1\nkey Enter\ntype 1\nkey Enter\nkey Enter\ntype N\nkey Enter\n",
       {}, [](const Mwein& r) { EXPECT_EQ(r.OpeningCode(1, 1), 'N'); }},
      {"opening over a cross wall",
       [](Mwein& r) {
         // The cross wall takes up 1.0 to 1.24 of the length. An opening from 0.5 with a width of
         // 1 would end at 1.5 and cover it; with 0.4 it ends at 0.9, clear of it.
         r.CrossWallCount(1) = 1;
         r.CrossWallSide(1, 1) = 'L';
         r.CrossWallDistance(1, 1) = 1.0f;
         r.CrossWallThickness(1, 1) = 0.24f;
         // First and last row of the left block are both 1, a block of one row. The record is
         // filled by hand here, so the block has to be set along with the side.
         r.CrossWallRowsLeft(1, 1) = r.CrossWallRowsLeft(2, 1) = 1;
       },
       kToCrossWalls + "key PgDn\ntype 0,5\nkey Enter\nkey Enter\ntype 1\nkey Enter\ntype 0,4\nkey Enter\n",
       {-18}, [](const Mwein& r) { EXPECT_FLOAT_EQ(r.OpeningWidth(1, 1), 0.4f); }},
      {"cross wall of 10 cm on a wall of 24 cm, then 0", {},
       kToCrossWalls + "type L\nkey Enter\ntype 1\nkey Enter\ntype 10\nkey Enter\ntype 0\nkey Enter\n", {-100},
       [](const Mwein& r) {
         EXPECT_EQ(r.CrossWallCount(1), 1);
         EXPECT_EQ(r.CrossWallSide(1, 1), 'L');
         EXPECT_FLOAT_EQ(r.CrossWallDistance(1, 1), 1.0f);
         // Thickness is typed in centimetres and stored in metres. 10 is refused, yet 0 is taken
         // and the row stays counted.
         EXPECT_FLOAT_EQ(r.CrossWallThickness(1, 1), 0.0f);
         EXPECT_EQ(r.CrossWallRowsLeft(1, 1), 1);
         EXPECT_EQ(r.CrossWallRowsLeft(2, 1), 1);
       }},
      {"cross wall beyond the wall's end", {},
       kToCrossWalls + "type R\nkey Enter\ntype 3,8\nkey Enter\ntype 24\nkey Enter\ntype 12\nkey Enter\n", {-69},
       [](const Mwein& r) {
         // 3.8 + 0.24 = 4.04 goes beyond the wall of 4.00, while 3.8 + 0.12 = 3.92 fits.
         EXPECT_FLOAT_EQ(r.CrossWallThickness(1, 1), 0.12f);
         EXPECT_EQ(r.CrossWallRowsRight(1, 1), 1);
       }},
      {"end value above 6 on a simplified wall", [](Mwein& r) { r.WallType(1) = -1; },
       kToCrossWalls + "key Enter\n" + "type L\nkey Enter\ntype 0,5\nkey Enter\ntype 24\nkey Enter\ntype 6,5\n"
           "key Enter\ntype 6\nkey Enter\n",
       {-95}, [](const Mwein& r) { EXPECT_FLOAT_EQ(r.CrossWallBefore(1, 1), 6.0f); }},
      {"cross wall over an opening",
       [](Mwein& r) {
         // The opening covers 1.0 to 2.0. A cross wall at 1.5 falls inside it, one at 2 starts
         // right at its end and is taken; the lintel bearing of 0.12 is not added to the opening.
         r.OpeningCount(1) = 1;
         r.OpeningPier(1, 1) = 1.0f;
         r.OpeningWidth(1, 1) = 1.0f;
         r.OpeningHeight(1, 1) = 1.0f;
         r.OpeningSill(1, 1) = 0.5f;
         r.LintelBearing(1, 1) = 0.12f;
         r.OpeningCode(1, 1) = 'J';
       },
       kToCrossWalls + "type L\nkey Enter\ntype 1,5\nkey Enter\ntype 2\nkey Enter\n", {-18},
       [](const Mwein& r) { EXPECT_FLOAT_EQ(r.CrossWallDistance(1, 1), 2.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    Run(c.script + "key Esc\n", [&] {
      Mwein rec = OneWall();
      if (c.prepare) c.prepare(rec);
      std::int32_t code = 1;
      Mwmsk1(rec, code);
      // Code 3 is the answer to the closing Esc. Mwmsk1 runs the whole page itself, so no Cycle is
      // needed.
      EXPECT_EQ(code, 3);
      c.check(rec);
    });
    EXPECT_EQ(shown_, c.messages);
  }
}

// Cross walls: L in rows 1 to 3, R in rows 4 and 5.
Mwein TwoBlocks() {
  Mwein rec = OneWall();
  rec.CrossWallCount(1) = 5;
  for (int j = 1; j <= 5; ++j) {
    rec.CrossWallSide(j, 1) = j <= 3 ? 'L' : 'R';
    rec.CrossWallDistance(j, 1) = 0.5f;
  }
  // Index 1 holds the first row of a block and index 2 the last one. The values before the blocks
  // are put on rows 1 and 4, where the two blocks begin.
  rec.CrossWallRowsLeft(1, 1) = 1;
  rec.CrossWallRowsLeft(2, 1) = 3;
  rec.CrossWallRowsRight(1, 1) = 4;
  rec.CrossWallRowsRight(2, 1) = 5;
  rec.CrossWallBefore(1, 1) = 0.3f;
  rec.CrossWallBefore(4, 1) = 0.4f;
  return rec;
}

// A block has to stay one unbroken run of rows. Row 3 turned to 'R' shortens L to 1 to 2 and lets
// R begin at 3; row 2 turned to 'R' would split L, so it is refused and both blocks stay.
TEST_F(SystemTablesTest, SideBlocksFollowTheSideOfARow) {
  struct Case {
    const char* name;
    char side;
    int row;
    bool refused;
    int left1, left2, right1, right2;
  };
  const Case cases[] = {
      {"inside the other block", 'R', 2, true, 1, 3, 4, 5},
      {"the other block's last row", 'R', 3, false, 1, 2, 3, 5},
      {"the other block's first row", 'L', 4, false, 1, 4, 5, 5},
      {"inside the own block", 'L', 2, false, 1, 3, 4, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run("", [&] {
      Mwein rec = TwoBlocks();
      const int result = CheckRowSide(rec, c.side, c.row, 13);
      EXPECT_EQ(result != 0, c.refused);
      EXPECT_EQ(rec.CrossWallRowsLeft(1, 1), c.left1);
      EXPECT_EQ(rec.CrossWallRowsLeft(2, 1), c.left2);
      EXPECT_EQ(rec.CrossWallRowsRight(1, 1), c.right1);
      EXPECT_EQ(rec.CrossWallRowsRight(2, 1), c.right2);
      // The value before a block stays on its first row only.
      if (c.right1 != 4) EXPECT_FLOAT_EQ(rec.CrossWallBefore(4, 1), 0.0f);
      else EXPECT_FLOAT_EQ(rec.CrossWallBefore(4, 1), 0.4f);
    });
  }
  // Both sides empty: the row starts the block of its side.
  Run("", [] {
    Mwein rec = OneWall();
    EXPECT_EQ(CheckRowSide(rec, 'R', 1, 13), 0);
    EXPECT_EQ(rec.CrossWallRowsRight(1, 1), 1);
    EXPECT_EQ(rec.CrossWallRowsRight(2, 1), 1);
  });
}

// Only the record is worked on, so no console run is needed. Each distance equals its original row
// number and so tells which row has moved where.
TEST(SystemTableRows, DeleteAndInsertMoveTheRowsAndTheBlocks) {
  // L in rows 1 and 2, R in rows 3 and 4: deleting row 3 leaves R at 3 to 3.
  Mwein rec;
  rec.CrossWallCount(1) = 4;
  for (int j = 1; j <= 4; ++j) {
    rec.CrossWallSide(j, 1) = j <= 2 ? 'L' : 'R';
    rec.CrossWallDistance(j, 1) = static_cast<float>(j);
  }
  rec.CrossWallRowsLeft(1, 1) = 1;
  rec.CrossWallRowsLeft(2, 1) = 2;
  rec.CrossWallRowsRight(1, 1) = 3;
  rec.CrossWallRowsRight(2, 1) = 4;
  DeleteCrossWallRow(rec, 3, 1);
  EXPECT_EQ(rec.CrossWallCount(1), 3);
  EXPECT_EQ(rec.CrossWallRowsRight(1, 1), 3);
  EXPECT_EQ(rec.CrossWallRowsRight(2, 1), 3);
  // Old row 4 now stands in row 3, and the row freed at the end is cleared to 0.
  EXPECT_FLOAT_EQ(rec.CrossWallDistance(3, 1), 4.0f);
  EXPECT_FLOAT_EQ(rec.CrossWallDistance(4, 1), 0.0f);
  // Deleting an L row moves the R block up.
  DeleteCrossWallRow(rec, 1, 1);
  EXPECT_EQ(rec.CrossWallRowsLeft(1, 1), 1);
  EXPECT_EQ(rec.CrossWallRowsLeft(2, 1), 1);
  EXPECT_EQ(rec.CrossWallRowsRight(1, 1), 2);
  EXPECT_EQ(rec.CrossWallRowsRight(2, 1), 2);
  // Inserting before the L row: L grows, R moves down.
  InsertCrossWallRow(rec, 1, 1);
  // The new row takes the side 'L' of the row it is put before and is otherwise empty. The old L
  // row, known by its distance 2, moves to row 2, so L covers 1 to 2 and R moves from 2 to 3.
  EXPECT_EQ(rec.CrossWallCount(1), 3);
  EXPECT_EQ(rec.CrossWallSide(1, 1), 'L');
  EXPECT_FLOAT_EQ(rec.CrossWallDistance(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(rec.CrossWallDistance(2, 1), 2.0f);
  EXPECT_EQ(rec.CrossWallRowsLeft(2, 1), 2);
  EXPECT_EQ(rec.CrossWallRowsRight(1, 1), 3);
  EXPECT_EQ(rec.CrossWallRowsRight(2, 1), 3);

  Mwein o;
  o.OpeningCount(1) = 2;
  o.OpeningPier(1, 1) = 0.5f;
  o.OpeningPier(2, 1) = 0.7f;
  o.OpeningCode(2, 1) = 'N';
  InsertOpeningRow(o, 1, 1);
  EXPECT_EQ(o.OpeningCount(1), 3);
  EXPECT_FLOAT_EQ(o.OpeningPier(1, 1), 0.0f);
  // An inserted opening row is not all zero: it is preset with a lintel bearing of 0.12 and the
  // code 'J'.
  EXPECT_FLOAT_EQ(o.LintelBearing(1, 1), 0.12f);
  EXPECT_EQ(o.OpeningCode(1, 1), 'J');
  EXPECT_FLOAT_EQ(o.OpeningPier(3, 1), 0.7f);
  DeleteOpeningRow(o, 1, 1);
  EXPECT_EQ(o.OpeningCount(1), 2);
  EXPECT_FLOAT_EQ(o.OpeningPier(1, 1), 0.5f);
  // Deleting the inserted row undoes the insertion. The 'N' back in row 2 shows that the code
  // travels with its row in both directions.
  EXPECT_EQ(o.OpeningCode(2, 1), 'N');
  EXPECT_FLOAT_EQ(o.OpeningPier(3, 1), 0.0f);
}

}  // namespace
}  // namespace vx::masonry
