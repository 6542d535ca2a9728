// Runs of the built masonry input program: the script's keys through the
// menu, the direct start and the input pages, then the saved input file.
#include "programs/maswin/tests/maswin_run.h"

#include "runtime/atomic_file.h"

namespace vx::maswin::testing {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::string data;
  ReadFile(p, data);
  return data;
}

TEST_F(MaswinRun, NewSeparateWallsPositionIsSavedFromTheMenu) {
  const int entry = NewEntry();
  const ProcessRun r = Run("new_separate_walls.txt");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(DumpRow("mode", 3).find("EINGABEART DER POSITION"), std::string::npos);
  EXPECT_NE(DumpRow("menu", 1).find("POSITIONSMENUE"), std::string::npos);
  // WAND9 takes the first entry after the demo project's positions.
  auto d = Dump(DataFile(entry, 1));
  EXPECT_EQ(d["version"], "3");
  EXPECT_EQ(Word(d["HeaderWords"], 11), "0");
  EXPECT_FALSE(r.hasDialog("112")) << r.stderrText;
  // Step 1 of wall 1 as typed.
  EXPECT_NE(DumpRow("step1", 21).find("Mit Erddruck"), std::string::npos);
  EXPECT_EQ(Word(d["EarthSwitch"], 1), "1");
  EXPECT_EQ(Word(d["EarthSideValue"], 1), "12");
  EXPECT_EQ(Word(d["GroundLoad"], 1), "4");
  EXPECT_EQ(Word(d["FillHeight"], 1), "1.5");
  EXPECT_EQ(Word(d["UnitType"], 1), "8");  // "KS"
  EXPECT_EQ(Word(d["UnitStrengthClass"], 1), "12");
  EXPECT_EQ(Word(d["MortarGroup"], 1), "3");  // "IIa"
  // Step 2: the loads and spans of the ceiling above, its thickness and the
  // normal forces of wall 1.
  EXPECT_NE(DumpRow("step2", 6).find("Decke oben"), std::string::npos);
  EXPECT_EQ(Word(d["NeighbourValue7"], 1), "2");
  EXPECT_EQ(Word(d["NeighbourValue4"], 1), "2.5");
  EXPECT_EQ(Word(d["NeighbourValue8"], 1), "4");
  EXPECT_EQ(Word(d["NeighbourValue9"], 1), "4.5");
  EXPECT_EQ(Word(d["CeilingThickness"], 1), "0.18");
  EXPECT_EQ(Word(d["NeighbourValue13"], 1), "10");
  EXPECT_EQ(Word(d["NeighbourValue14"], 1), "5");
}

TEST_F(MaswinRun, NewWallSystemPositionKeepsItsMode) {
  const int entry = NewEntry();
  const ProcessRun r = Run("new_wall_system.txt");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(DumpRow("mode", 7).find("Wandsystem"), std::string::npos);
  EXPECT_NE(DumpRow("step2", 14).find("Ausbreitung:"), std::string::npos);
  auto d = Dump(DataFile(entry, 1));
  EXPECT_EQ(d["version"], "3");
  EXPECT_EQ(Word(d["HeaderWords"], 11), "1");
}

// Step 2 of the wall system on a position with one wall (until the walls
// page of step 1 is in, the run starts from a fixture by direct start).
TEST_F(MaswinRun, WallSystemStepTwoTakesEarthPressureAndMaterial) {
  AddPosition(101, "WAND9", "", [](masonry::Mwein& rec) {
    OneSystemWall(rec, 5.0f, 2.5f, 0.3f);
  });
  const ProcessRun r = Run("edit_wall_system.txt", {"$_MEIER", "WAND9"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(DumpRow("opening", 3).find("EINGABESCHRITTE WANDSYSTEM"), std::string::npos);
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["HeaderWords"], 11), "1");
  EXPECT_EQ(Word(d["EarthSwitch"], 1), "1");
  EXPECT_EQ(Word(d["EarthSideValue"], 1), "15");
  EXPECT_EQ(Word(d["FillHeight"], 1), "1.2");
  EXPECT_EQ(Word(d["MortarGroup"], 1), "3");
  EXPECT_EQ(Word(d["SpreadAngle"], 1), "50");
  // The closing check of the page clears the variant of every wall.
  EXPECT_EQ(Word(d["WallWord24"], 1), "0");
  EXPECT_EQ(Word(d["WallWord24"], 10), "0");
}

TEST_F(MaswinRun, DirectStartSavesAndEndsWithoutTheMenu) {
  AddPosition(101, "WAND9", "", [](masonry::Mwein& rec) {
    rec.WallCount() = 1;
    rec.WallName(1) = Text<11>("A");
    for (int w = 1; w <= masonry::kWalls; ++w) rec.WallType(w) = 1;
  });
  const ProcessRun r = Run("edit_direct.txt", {"$_MEIER", "WAND9"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(DumpRow("opening", 3).find("EINGABESCHRITTE EINZELWAENDE"), std::string::npos);
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE EINZELWAENDE"), std::string::npos)
      << DumpRow("closing", 1) << DumpRow("closing", 3) << DumpRow("closing", 7) << r.stderrText;
  EXPECT_FALSE(r.hasDialog("112")) << r.stderrText;
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(d["version"], "3");
  EXPECT_EQ(Word(d["NeighbourHeight"], 1), "2.75");
  EXPECT_EQ(Word(d["CeilingThickness"], 1), "0.2");
  EXPECT_EQ(Word(d["NeighbourClass"], 1), "12");
  EXPECT_EQ(Word(d["NeighbourGroup"], 1), "4");  // "III"
  EXPECT_EQ(Word(d["NeighbourThickness"], 1), "0.175");
}

// The earth-pressure switch of step 1 on a wall of the simplified method:
// refused above 2.6 m (message -102), taken at 2.6 m.
TEST_F(MaswinRun, EarthSwitchOfASimplifiedWallByItsHeight) {
  for (const float height : {2.7f, 2.6f}) {
    SCOPED_TRACE(height);
    TearDown();
    SetUp();
    AddPosition(101, "WAND9", "", [height](masonry::Mwein& rec) {
      rec.WallCount() = 1;
      rec.WallName(1) = Text<11>("A");
      rec.WallHeight(1) = height;
      rec.WallThickness(1) = 0.3f;
    });
    const ProcessRun r = Run(height > 2.65f ? "earth_switch_refused.txt" : "earth_switch.txt", {"$_MEIER", "WAND9"});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const bool refused = height > 2.65f;
    EXPECT_EQ(r.hasDialog("2,60 m"), refused) << r.stderrText;
    auto d = Dump(DataFile(101, 1));
    EXPECT_EQ(Word(d["EarthSwitch"], 1), refused ? "0" : "1");
    EXPECT_EQ(Word(d["FillHeight"], 1), refused ? "0" : "1");
  }
}

TEST_F(MaswinRun, PrintFromTheMenuWritesTheListAnew) {
  AddPosition(101, "WAND9", "");
  for (int run = 1; run <= 2; ++run) {
    const ProcessRun r = Run("print_menu.txt");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::string list = Bytes(DataFile(101, 3));
    ASSERT_FALSE(list.empty()) << run << r.stderrText;
    // One report, not two: the description block and the closing control
    // record once.
    EXPECT_EQ(list.find("POSITIONSBESCHREIBUNG"), list.rfind("POSITIONSBESCHREIBUNG")) << list;
    EXPECT_EQ(list.find("\\   2   0"), list.rfind("\\   2   0")) << list;
    EXPECT_NE(list.find("\\   2   0"), std::string::npos) << list;
  }
}

TEST_F(MaswinRun, RefusedSaveKeepsThePositionAndAsksForTheTemporarySave) {
  AddPosition(101, "WAND9", "SCHULZ");
  const std::string input = Bytes(DataFile(101, 1)), bindings = Bytes(DataFile(101, 16));
  const ProcessRun r = Run("refused_save.txt", {"$_MEIER", "WAND9"});
  EXPECT_EQ(r.status, 0) << r.stderrText;
  EXPECT_TRUE(r.hasDialog("Die Eingabe der Position WAND9 wurde nicht gespeichert.")) << r.stderrText;
  EXPECT_TRUE(r.hasDialog("dialog 112")) << r.stderrText;
  EXPECT_EQ(Bytes(DataFile(101, 1)), input);
  EXPECT_EQ(Bytes(DataFile(101, 16)), bindings);
}

}  // namespace
}  // namespace vx::maswin::testing
