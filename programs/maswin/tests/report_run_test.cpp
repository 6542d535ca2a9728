// The input report of the built masonry input program: the menu's output
// page on fixture positions of both input modes writes the report into the
// position's list file, compared line by line with the expected list beside
// this test; the bound loads of the fixture's bind file are printed.
#include <fstream>

#include "masonry/input/mwein.h"
#include "programs/maswin/tests/maswin_run.h"
#include "project/load_bindings.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"

namespace vx::maswin::testing {
namespace {

namespace fs = std::filesystem;

class ReportRun : public MaswinRun {
 protected:
  // A bind file with one cell: value 2 of load 1 of wall 1 taken over as V7.
  void BindReferenceSeven(int number) {
    project::BindRecordFields f{1, 1, 2, 7};
    f.value = 12.5;
    f.factor = 1.0;
    const auto record = project::EncodeBindRecord(f);
    std::string file = "VXB1";
    file += std::string("\1\0\0\0", 4);
    file += std::string(record.data(), record.size()) + std::string(260, ' ');
    ASSERT_EQ(WriteFileAtomic(DataFile(number, 16), file), "");
  }

  void CompareWithExpected(const fs::path& list, const std::string& name) {
    const fs::path file = fs::path(VX_TEST_DATA) / "tests" / name;
    std::vector<std::string> got, expected;
    ASSERT_TRUE(ReadTextFile(list, got).ok()) << list;
    if (std::getenv("VX_WRITE_EXPECTED")) {
      std::ofstream out(file, std::ios::binary);
      for (const auto& l : got) out << l << "\r\n";
    }
    ASSERT_TRUE(ReadTextFile(file, expected).ok()) << file;
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t n = 0; n < got.size(); ++n) EXPECT_EQ(got[n], expected[n]) << name << " line " << n + 1;
  }

  static bool Contains(const fs::path& file, const std::string& text) {
    std::vector<std::string> lines;
    if (!ReadTextFile(file, lines).ok()) return false;
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ReportRun, SeparateWallsReportFromTheMenu) {
  AddPosition(101, "REPORT1", "", [](masonry::Mwein& rec) {
    rec.InputMode() = 0;
    rec.WallCount() = 1;
    rec.WallName(1) = Text<11>("Achse B");
    rec.WallType(1) = 1;
    rec.WallLength(1) = 4.5f;
    rec.WallHeight(1) = 2.75f;
    rec.WallThickness(1) = 0.24f;
    rec.NeighbourThickness(1, 1) = 0.175f;
    rec.NeighbourHeight(1, 1) = 2.5f;
    rec.CeilingThickness(1, 1) = 0.18f;
    rec.NeighbourValue8(1, 1) = 4.0f;
    rec.NeighbourValue13(1, 1) = 10.0f;
    rec.LoadCount(1) = 1;
    rec.LoadKind(1, 1) = 'E';
    rec.LoadCode(1, 1) = Text<2>("iL");
    rec.LoadValue4(1, 1) = 20.0f;
    rec.LoadValue5(1, 1) = 7.5f;
  });
  BindReferenceSeven(101);
  ASSERT_FALSE(fs::exists(DataFile(101, 3)));
  const ProcessRun r = Run("report_separate.txt");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  CompareWithExpected(DataFile(101, 3), "report_separate.lst");
  // What the dump tool shows of the input is what the report prints.
  auto d = Dump(DataFile(101, 1));
  EXPECT_EQ(Word(d["WallLength"], 1), "4.5");
  EXPECT_TRUE(Contains(DataFile(101, 3), "Wandl\x84nge [m]:                           4.50"));
  EXPECT_EQ(Word(d["WallThickness"], 1), "0.24");
  EXPECT_TRUE(Contains(DataFile(101, 3), "24.0"));
  EXPECT_EQ(Word(d["LoadValue5"], 1), "7.5");
  // The copied template lines carry their text; the bound load is listed.
  EXPECT_TRUE(Contains(DataFile(101, 3), "Lastart: E Einzellast"));
  EXPECT_TRUE(Contains(DataFile(101, 3), " V7 "));
  EXPECT_FALSE(r.hasDialog("fehlt")) << r.stderrText;
}

TEST_F(ReportRun, WallSystemReportFromTheMenu) {
  AddPosition(101, "REPORT2", "", [](masonry::Mwein& rec) {
    rec.InputMode() = 1;
    rec.WallCount() = 1;
    rec.WallName(1) = Text<11>("EG");
    rec.WallType(1) = 1;
    rec.WallLength(1) = 6.0f;
    rec.WallHeight(1) = 2.75f;
    rec.WallThickness(1) = 0.24f;
    rec.WallWord24(1) = 0;
    rec.CrossWallCount(1) = 1;
    rec.CrossWallSide(1, 1) = 'L';
    rec.CrossWallDistance(1, 1) = 2.0f;
    rec.CrossWallThickness(1, 1) = 0.115f;
    rec.CrossWallRowsLeft(1, 1) = 1;
    rec.CrossWallRowsLeft(2, 1) = 1;
    rec.OpeningCount(1) = 1;
    rec.OpeningPier(1, 1) = 3.0f;
    rec.OpeningWidth(1, 1) = 1.01f;
    rec.OpeningHeight(1, 1) = 2.01f;
    rec.LoadCount(1) = 1;
    rec.LoadKind(1, 1) = 'L';
    rec.LoadCode(1, 1) = Text<2>("vG");
    rec.LoadWidth(1, 1) = 6.0f;
    rec.LoadValue4(1, 1) = 9.0f;
    rec.SystemRowCount() = 1;
    rec.SystemRowName(1) = Text<11>("Erdgeschoss");
    rec.SystemRowWall(1) = 1;
    rec.SetPrintOption(14, 1);
  });
  const ProcessRun r = Run("report_system.txt");
  ASSERT_EQ(r.status, 0) << r.stderrText;
  CompareWithExpected(DataFile(101, 3), "report_system.lst");
  auto d = Dump(DataFile(101, 1));
  EXPECT_NE(d["SystemRowName"].find("Erdgeschoss"), std::string::npos) << d["SystemRowName"];
  EXPECT_TRUE(Contains(DataFile(101, 3), "  1  Erdgeschoss"));
  EXPECT_EQ(Word(d["LoadValue4"], 1), "9");
  EXPECT_TRUE(Contains(DataFile(101, 3), "9.00"));
  // Print option 14: the elevation sketch is a drawing file of the position
  // that the list's drawing record names.
  std::vector<std::string> list;
  ASSERT_TRUE(ReadTextFile(DataFile(101, 3), list).ok());
  std::vector<std::string> names;
  for (const auto& l : list)
    if (l.rfind("\\  25   0  11", 0) == 0) names.push_back(l.substr(13));
  ASSERT_EQ(names.size(), 1u);
  std::vector<std::string> drawing;
  ASSERT_TRUE(ReadTextFile(root() / kProject / names[0], drawing).ok()) << names[0];
  ASSERT_FALSE(drawing.empty());
  EXPECT_EQ(drawing.front(), "ANFANG METAFILE");
  EXPECT_FALSE(r.hasDialog("fehlt")) << r.stderrText;
}

}  // namespace
}  // namespace vx::maswin::testing
