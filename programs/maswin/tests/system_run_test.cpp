// Runs of the built masonry input program on the walls page of a wall
// system: the dimensions, cross walls and openings of a wall typed, a side
// that would break the block of its side refused, checked in the saved
// input file.
#include "programs/maswin/tests/maswin_run.h"

namespace vx::maswin::testing {
namespace {

// A wall system with walls A and B named and counted; B is dimensioned and
// has three cross walls on side L, so that the check of all walls passes.
void SystemOfTwoWalls(masonry::Mwein& rec) {
  rec.InputMode() = 1;
  rec.WallCount() = 2;
  rec.CurrentWall() = 1;
  rec.WallName(1) = Text<11>("A");
  rec.WallName(2) = Text<11>("B");
  for (int w = 1; w <= masonry::kWalls; ++w) rec.WallType(w) = 1;
  rec.WallLength(2) = 4.0f;
  rec.WallHeight(2) = 2.5f;
  rec.WallThickness(2) = 0.24f;
  rec.CrossWallCount(2) = 3;
  for (int j = 1; j <= 3; ++j) {
    rec.CrossWallSide(j, 2) = 'L';
    rec.CrossWallDistance(j, 2) = 0.5f;
    rec.CrossWallThickness(j, 2) = 0.24f;
  }
  rec.CrossWallRowsLeft(1, 2) = 1;
  rec.CrossWallRowsLeft(2, 2) = 3;
}

TEST_F(MaswinRun, WallSystemWallsWithCrossWallsAndOpenings) {
  AddPosition(101, "SYSTEM", "", SystemOfTwoWalls);
  const ProcessRun r = Run("system_walls.txt", {"$_MEIER", "SYSTEM"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(DumpRow("opening", 3).find("EINGABESCHRITTE WANDSYSTEM"), std::string::npos);
  EXPECT_TRUE(r.hasDialog("Diese Zeile kann die Seite nicht")) << r.stderrText;
  EXPECT_NE(DumpRow("crossA", 13).find("R   1.000 24.0"), std::string::npos) << DumpRow("crossA", 13);
  EXPECT_NE(DumpRow("step2", 14).find("Ausbreitung:"), std::string::npos);

  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["WallLength"], 1), "5");
  EXPECT_EQ(Word(d["WallHeight"], 1), "2.5");
  EXPECT_EQ(Word(d["WallThickness"], 1), "0.24");
  EXPECT_EQ(Word(d["WallLength"], 2), "4");
  EXPECT_EQ(Word(d["CrossWallCount"], 1), "3");
  EXPECT_EQ(Word(d["CrossWallCount"], 2), "3");
  EXPECT_EQ(d["CrossWallSide"].substr(0, 4), "\"LRR") << d["CrossWallSide"];
  EXPECT_EQ(Word(d["CrossWallDistance"], 1), "1");
  EXPECT_EQ(Word(d["CrossWallDistance"], 2), "2");
  EXPECT_EQ(Word(d["CrossWallDistance"], 3), "1");
  EXPECT_EQ(Word(d["CrossWallThickness"], 1), "0.24");
  EXPECT_EQ(Word(d["CrossWallThickness"], 3), "0.24");
  EXPECT_EQ(Word(d["CrossWallBefore"], 1), "0.5");
  // Rows (first, last) of each side, wall after wall: A has L in row 1 and
  // R in rows 2 and 3; B keeps L in rows 1 to 3.
  EXPECT_EQ(Word(d["CrossWallRowsLeft"], 1), "1");
  EXPECT_EQ(Word(d["CrossWallRowsLeft"], 2), "1");
  EXPECT_EQ(Word(d["CrossWallRowsRight"], 1), "2");
  EXPECT_EQ(Word(d["CrossWallRowsRight"], 2), "3");
  EXPECT_EQ(Word(d["CrossWallRowsLeft"], 3), "1");
  EXPECT_EQ(Word(d["CrossWallRowsLeft"], 4), "3");
  EXPECT_EQ(Word(d["CrossWallRowsRight"], 3), "0");
  EXPECT_EQ(Word(d["OpeningCount"], 1), "2");
  EXPECT_EQ(Word(d["OpeningPier"], 1), "0.5");
  EXPECT_EQ(Word(d["OpeningPier"], 2), "1.5");
  EXPECT_EQ(Word(d["OpeningWidth"], 1), "0.4");
  EXPECT_EQ(Word(d["OpeningWidth"], 2), "0.8");
}

}  // namespace
}  // namespace vx::maswin::testing
