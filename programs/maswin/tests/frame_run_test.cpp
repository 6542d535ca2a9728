// Runs of the built masonry input program on the frame of the separate-walls
// pages: the wall tabs, the page buttons, the dimensions and the foot of two
// walls, the closing checks that send the input back to the faulty wall, and
// the naming of a wall, checked in the saved input file.
#include "programs/maswin/tests/maswin_run.h"

namespace vx::maswin::testing {
namespace {

// Separate walls A and B of type 1, held at head and foot, with the ceiling
// above typed; B's dimensions given, with a thickness too small for the
// closing check of the dimensions.
void TwoSeparateWalls(masonry::Mwein& rec) {
  rec.InputMode() = 0;
  rec.WallCount() = 2;
  rec.CurrentWall() = 1;
  rec.WallName(1) = Text<11>("A");
  rec.WallName(2) = Text<11>("B");
  for (int w = 1; w <= masonry::kWalls; ++w) rec.WallType(w) = 1;
  for (int w = 1; w <= 2; ++w) {
    rec.MortarGroup(w) = 3;
    rec.CeilingThickness(1, w) = 0.2f;
  }
  rec.WallLength(2) = 4.0f;
  rec.WallHeight(2) = 2.5f;
  rec.WallThickness(2) = 0.10f;
}

TEST_F(MaswinRun, DimensionsAndFootOfTwoWallsBackToTheFaultyWall) {
  AddPosition(101, "WAENDE", "", TwoSeparateWalls);
  const ProcessRun r = Run("separate_dimensions.txt", {"$_MEIER", "WAENDE"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(DumpRow("opening", 3).find("EINGABESCHRITTE EINZELWAENDE"), std::string::npos);
  EXPECT_NE(DumpRow("dimensionsA", 23).find(" A "), std::string::npos) << DumpRow("dimensionsA", 23);
  EXPECT_NE(DumpRow("dimensionsB", 23).find(" B "), std::string::npos);
  EXPECT_NE(DumpRow("footB", 19).find("Dicke unten"), std::string::npos);
  // Back on the dimensions of B, the thickness shown as it was.
  EXPECT_NE(DumpRow("back", 9).find("Wanddicke"), std::string::npos);
  EXPECT_NE(DumpRow("back", 9).find(" 10.0"), std::string::npos) << DumpRow("back", 9);
  EXPECT_NE(DumpRow("back", 23).find(" B "), std::string::npos);
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE EINZELWAENDE"), std::string::npos);
  EXPECT_TRUE(r.hasDialog("Die Wanddicke ist zu klein.")) << r.stderrText;

  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["WallHeight"], 1), "2.75");
  EXPECT_EQ(Word(d["WallLength"], 1), "5");
  EXPECT_EQ(Word(d["WallThickness"], 1), "0.3");
  EXPECT_EQ(Word(d["WallHeight"], 2), "2.5");
  EXPECT_EQ(Word(d["WallLength"], 2), "4");
  EXPECT_EQ(Word(d["WallThickness"], 2), "0.24");
  // The fixities of A, bytes 1 and 2, shown as characters: 40 and 65 %.
  EXPECT_EQ(d["WallPercentPair"].substr(0, 3), "\"(A") << d["WallPercentPair"];
  // The foot of B: end 2 of wall 2 is the fourth value of the end tables.
  EXPECT_EQ(Word(d["NeighbourHeight"], 4), "2.5");
  EXPECT_EQ(Word(d["NeighbourClass"], 4), "12");
  EXPECT_EQ(Word(d["NeighbourGroup"], 4), "3");  // "IIa"
  EXPECT_EQ(Word(d["NeighbourThickness"], 4), "0.24");
  EXPECT_NE(d["NeighbourCodeA"].find('G'), std::string::npos) << d["NeighbourCodeA"];
  EXPECT_EQ(Word(d["NeighbourHeight"], 2), "0");
}

// The name popup of wall B: the name of A and a blank name are refused, the
// old name stays until a new one is entered.
TEST_F(MaswinRun, WallRenamedThroughThePopup) {
  AddPosition(101, "WAENDE", "", [](masonry::Mwein& rec) {
    TwoSeparateWalls(rec);
    rec.WallLength(1) = 4.0f;
    rec.WallHeight(1) = 2.5f;
    rec.WallThickness(1) = 0.24f;
    rec.WallThickness(2) = 0.24f;
  });
  const ProcessRun r = Run("wall_names.txt", {"$_MEIER", "WAENDE"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_TRUE(r.hasDialog("Dieser Name ist schon an eine andere Wand vergeben.")) << r.stderrText;
  EXPECT_TRUE(r.hasDialog("Jede Wand braucht einen Namen")) << r.stderrText;
  EXPECT_NE(DumpRow("blank", 14).find("B"), std::string::npos) << DumpRow("blank", 14);
  EXPECT_NE(DumpRow("renamed", 23).find("Giebel"), std::string::npos) << DumpRow("renamed", 23);
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE EINZELWAENDE"), std::string::npos);
  auto d = Dump(DataFile(101, 1));
  // The names of 11 characters one after the other.
  EXPECT_EQ(d["WallName"].substr(0, 23), "\"A          Giebel     ") << d["WallName"];
}

// A new position of separate walls: its first wall is named in the popup
// and dimensioned on step 3 before the position is saved.
TEST_F(MaswinRun, NewSeparateWallIsNamedAndDimensioned) {
  const int entry = NewEntry();
  const ProcessRun r = Run("new_separate_walls.txt");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  auto d = Dump(DataFile(entry, 1));
  EXPECT_EQ(Word(d["HeaderWords"], 1), "1");  // one wall
  EXPECT_EQ(d["WallName"].substr(0, 12), "\"Keller     ") << d["WallName"];
  EXPECT_EQ(Word(d["WallHeight"], 1), "2.5");
  EXPECT_EQ(Word(d["WallLength"], 1), "4");
  EXPECT_EQ(Word(d["WallThickness"], 1), "0.24");
}

}  // namespace
}  // namespace vx::maswin::testing
