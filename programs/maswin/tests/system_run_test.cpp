// Runs of the built masonry input program on the walls page of a wall
// system: the dimensions, cross walls and openings of a wall typed, a side
// that would break the block of its side refused; a wall deleted and a
// page copied from another wall; checked in the saved input file.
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

// Four walls A to D with one load each; the wall-system table names A and
// D.
void FourWalls(masonry::Mwein& rec) {
  rec.InputMode() = 1;
  rec.WallCount() = 4;
  rec.CurrentWall() = 1;
  for (int w = 1; w <= masonry::kWalls; ++w) rec.WallType(w) = 1;
  for (int w = 1; w <= 4; ++w) {
    rec.WallName(w) = Text<11>(std::string(1, static_cast<char>('A' + w - 1)));
    rec.WallLength(w) = 3.0f + static_cast<float>(w);
    rec.WallHeight(w) = 2.5f;
    rec.WallThickness(w) = 0.24f;
    rec.LoadCount(w) = 1;
    rec.LoadValue4(1, w) = 10.0f * static_cast<float>(w);
  }
  rec.OpeningCount(1) = 1;
  rec.OpeningPier(1, 1) = 0.5f;
  rec.OpeningWidth(1, 1) = 1.0f;
  rec.OpeningHeight(1, 1) = 1.0f;
  rec.OpeningSill(1, 1) = 0.8f;
  rec.LintelBearing(1, 1) = 0.12f;
  rec.OpeningCode(1, 1) = 'J';
  rec.SystemRowCount() = 2;
  rec.SystemRowWall(1) = 1;
  rec.SystemRowWall(2) = 4;
}

TEST_F(MaswinRun, WallSystemWallDeletedAndPageCopied) {
  AddPosition(101, "SYSTEM", "", FourWalls);
  const ProcessRun r = Run("system_copy_delete.txt", {"$_MEIER", "SYSTEM"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(DumpRow("deleting", 12).find("B    B"), std::string::npos) << DumpRow("deleting", 12);
  EXPECT_NE(DumpRow("copying", 14).find(" A "), std::string::npos) << DumpRow("copying", 14);
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["HeaderWords"], 1), "3") << d["HeaderWords"];
  EXPECT_EQ(d["WallName"].substr(0, 34), "\"A          C          D          ") << d["WallName"];
  // C took A's page: its length and opening; its loads are its own.
  EXPECT_EQ(Word(d["WallLength"], 2), "4");
  EXPECT_EQ(Word(d["OpeningCount"], 2), "1");
  EXPECT_EQ(Word(d["LoadValue4"], 21), "30");
  EXPECT_EQ(Word(d["LoadValue4"], 41), "40");
  // The wall-system rows: A and D, D now wall 3.
  EXPECT_EQ(Word(d["SystemRowWall"], 1), "1");
  EXPECT_EQ(Word(d["SystemRowWall"], 2), "3");
}

}  // namespace
}  // namespace vx::maswin::testing
