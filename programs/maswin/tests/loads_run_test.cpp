// Runs of the built program through the loads page: the loads typed into the
// table of a separate wall are in the saved wall input.
#include <string>

#include "programs/maswin/tests/maswin_run.h"

namespace vx::maswin::testing {
namespace {

TEST_F(MaswinRun, SeparateWallLoadsAreSaved) {
  AddPosition(101, "WAND9", "", [](masonry::Mwein& rec) {
    rec.WallCount() = 1;
    rec.WallName(1) = Text<11>("A");
    rec.WallLength(1) = 4.0f;
    rec.WallHeight(1) = 2.75f;
    for (int w = 1; w <= masonry::kWalls; ++w) rec.WallType(w) = 1;
  });
  const ProcessRun r = Run("separate_loads.txt", {"$_MEIER", "WAND9"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE EINZELWAENDE"), std::string::npos)
      << DumpRow("loads", 8) << "\n" << DumpRow("loads", 9) << "\n" << r.stderrText;
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["LoadCount"], 1), "2");
  // Texts are dumped in quotes, load after load.
  EXPECT_EQ(d["LoadKind"].substr(0, 3), "\"LF");
  EXPECT_EQ(d["LoadCode"].substr(0, 5), "\"vGsW");
  // The line load of a separate wall: over the whole wall, g and p uniform.
  EXPECT_EQ(Word(d["LoadPosition"], 1), "0");
  EXPECT_EQ(Word(d["LoadWidth"], 1), "4");
  EXPECT_EQ(Word(d["LoadValue4"], 1), "12.5");
  EXPECT_EQ(Word(d["LoadValue5"], 1), "12.5");
  EXPECT_EQ(Word(d["LoadValue6"], 1), "3");
  EXPECT_EQ(Word(d["LoadValue7"], 1), "3");
  // The area load: its depth, width and values as typed.
  EXPECT_EQ(Word(d["LoadDepth"], 2), "0.5");
  EXPECT_EQ(Word(d["LoadWidth"], 2), "1");
  EXPECT_EQ(Word(d["LoadValue4"], 2), "2");
  EXPECT_EQ(Word(d["LoadValue5"], 2), "2.5");
  EXPECT_EQ(Word(d["LoadValue7"], 2), "1.5");

  // The output options: scope 2 set every switch and the second choice of
  // combinations; under the own scope the table switch (option 9) went off.
  EXPECT_NE(DumpRow("options", 7).find("Standardausgabe"), std::string::npos) << DumpRow("options", 7);
  const int expected[17] = {4, 1, 1, 1, 1, 1, 1, 2, 0, 1, 1, 1, 2, 0, 0, 0, 0};
  for (int k = 1; k <= 17; ++k) {
    const long long word = std::stoll(Word(d["HeaderWords"], 41 + (k - 1) / 4));
    EXPECT_EQ((word >> (8 * ((k - 1) % 4))) & 0xff, expected[k - 1]) << "option " << k;
  }
}

}  // namespace
}  // namespace vx::maswin::testing

namespace vx::maswin::testing {
namespace {

// The ceilings of a wall system: derived from the cross wall, completed on
// the ceilings page and saved.
TEST_F(MaswinRun, SystemCeilingsAreDerivedCompletedAndSaved) {
  AddPosition(101, "SYSTEM", "", [](masonry::Mwein& rec) {
    rec.InputMode() = 1;
    rec.WallCount() = 1;
    rec.WallName(1) = Text<11>("A");
    for (int w = 1; w <= masonry::kWalls; ++w) rec.WallType(w) = 1;
    rec.WallLength(1) = 6.0f;
    rec.WallHeight(1) = 2.75f;
    rec.WallThickness(1) = 0.24f;
    rec.CrossWallCount(1) = 1;
    rec.CrossWallSide(1, 1) = 'L';
    rec.CrossWallDistance(1, 1) = 3.0f;
    rec.CrossWallThickness(1, 1) = 0.24f;
    rec.CrossWallBefore(1, 1) = 3.5f;
    rec.CrossWallAfter(1, 1) = 4.0f;
    rec.CrossWallRowsLeft(1, 1) = 1;
    rec.CrossWallRowsLeft(2, 1) = 1;
  });
  const ProcessRun r = Run("system_ceilings.txt", {"$_MEIER", "SYSTEM"});
  ASSERT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE WANDSYSTEM"), std::string::npos) << r.stderrText;
  // Both ceilings of the left side, the end ceiling with its free edge 4.
  EXPECT_NE(DumpRow("ceilings", 17).find("2     0.00     0.00  S  S  S  N"), std::string::npos)
      << DumpRow("ceilings", 17);
  // Forward to the loads page of the wall system, with its info line.
  EXPECT_NE(DumpRow("checked", 21).find("L = 6.000 m  H = 2.750 m"), std::string::npos) << DumpRow("checked", 21);
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["SupportCount"], 1), "2");
  for (int k : {1, 2}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Word(d["SupportValue1"], k), "5");
    EXPECT_EQ(Word(d["SupportValue2"], k), "2.75");
    EXPECT_EQ(Word(d["SupportValue3"], k), "0.18");
    EXPECT_EQ(Word(d["SupportValue7"], k), "25");
  }
  EXPECT_EQ(d["SupportCodes"].substr(0, 9), "\"GNSGSGSG") << d["SupportCodes"];
}

}  // namespace
}  // namespace vx::maswin::testing

namespace vx::maswin::testing {
namespace {

// The wall stack of a wall system typed entry by entry and saved.
TEST_F(MaswinRun, SystemStackEntriesAreSaved) {
  AddPosition(101, "SYSTEM", "", [](masonry::Mwein& rec) {
    rec.InputMode() = 1;
    rec.WallCount() = 2;
    rec.WallName(1) = Text<11>("A");
    rec.WallName(2) = Text<11>("B");
    for (int w = 1; w <= masonry::kWalls; ++w) rec.WallType(w) = 1;
    for (int w : {1, 2}) {
      rec.WallLength(w) = 5.0f;
      rec.WallHeight(w) = 2.75f;
      rec.WallThickness(w) = 0.24f;
    }
  });
  const ProcessRun r = Run("system_stack.txt", {"$_MEIER", "SYSTEM"});
  ASSERT_EQ(r.status, 0) << r.stderrText << DumpRow("stack", 10) << "\n" << DumpRow("stack", 11);
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE WANDSYSTEM"), std::string::npos) << r.stderrText;
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["HeaderWords"], 7), "2");  // SystemRowCount
  EXPECT_EQ(d["SystemRowName"].substr(0, 3), "\"A ") << d["SystemRowName"];
  EXPECT_EQ(Word(d["SystemRowWall"], 1), "1");
  EXPECT_EQ(Word(d["SystemRowWall"], 2), "2");
  EXPECT_EQ(Word(d["SystemRowValue5"], 1), "0.3");
  EXPECT_EQ(Word(d["SystemRowValue5"], 2), "0.24");
  EXPECT_EQ(Word(d["SystemRowInt6"], 1), "50");
  EXPECT_EQ(Word(d["SystemRowInt6"], 2), "40");
  EXPECT_EQ(Word(d["SystemRowInt7"], 2), "60");
  EXPECT_EQ(Word(d["SystemRowValue8"], 2), "0.02");
  // The offset is stored negated; entry 1 has none.
  EXPECT_EQ(Word(d["SystemRowValue4"], 1), "0");
  EXPECT_EQ(Word(d["SystemRowValue4"], 2), "-0.1");
  // The overhang of entry 2: real 2 of NeighbourValue13.
  EXPECT_EQ(Word(d["NeighbourValue13"], 2), "0.2");
}

}  // namespace
}  // namespace vx::maswin::testing

namespace vx::maswin::testing {
namespace {

// The loads of a wall of the wall system: a point load, a line load typed
// on the row after it (its kind chosen by its letter, not the one above) and
// an area load.
TEST_F(MaswinRun, SystemLoadsOfAllKindsAreSaved) {
  AddPosition(101, "SYSTEM", "", [](masonry::Mwein& rec) {
    rec.InputMode() = 1;
    rec.WallCount() = 1;
    rec.WallName(1) = Text<11>("A");
    for (int w = 1; w <= masonry::kWalls; ++w) rec.WallType(w) = 1;
    rec.WallLength(1) = 5.0f;
    rec.WallHeight(1) = 2.75f;
    rec.WallThickness(1) = 0.24f;
  });
  const ProcessRun r = Run("system_loads.txt", {"$_MEIER", "SYSTEM"});
  ASSERT_EQ(r.status, 0) << r.stderrText << DumpRow("loads", 8) << "\n" << DumpRow("loads", 9);
  EXPECT_NE(DumpRow("closing", 3).find("EINGABESCHRITTE WANDSYSTEM"), std::string::npos) << r.stderrText;
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["LoadCount"], 1), "3");
  EXPECT_EQ(d["LoadKind"].substr(0, 4), "\"ELF");
  EXPECT_EQ(d["LoadCode"].substr(0, 7), "\"vGvGsW");
  EXPECT_EQ(Word(d["LoadPosition"], 1), "2");
  EXPECT_EQ(Word(d["LoadWidth"], 1), "0.2");
  EXPECT_EQ(Word(d["LoadValue4"], 1), "30");
  EXPECT_EQ(Word(d["LoadValue6"], 1), "10");
  // The line load of the wall system keeps distinct start and end values.
  EXPECT_EQ(Word(d["LoadPosition"], 2), "1");
  EXPECT_EQ(Word(d["LoadWidth"], 2), "2");
  EXPECT_EQ(Word(d["LoadValue4"], 2), "5");
  EXPECT_EQ(Word(d["LoadValue5"], 2), "6");
  EXPECT_EQ(Word(d["LoadValue7"], 2), "2.5");
  // The area load: no position, its depth, width and four values.
  EXPECT_EQ(Word(d["LoadPosition"], 3), "0");
  EXPECT_EQ(Word(d["LoadDepth"], 3), "0.5");
  EXPECT_EQ(Word(d["LoadWidth"], 3), "1");
  EXPECT_EQ(Word(d["LoadValue5"], 3), "1.5");
}

}  // namespace
}  // namespace vx::maswin::testing
