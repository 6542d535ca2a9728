// The built timwin as a process: a new column from the menu, the direct
// start through the page menu, the launcher's user argument, the print.
#include "programs/timwin/tests/timwin_run.h"

namespace vx::timber::input::testing {
namespace {

TEST_F(TimwinRun, NewColumnIsSavedFromTheMenu) {
  const int entry = NewEntry();
  const ProcessRun r = Run("new_column.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(DumpRow("menu", 1).find("POSITIONSMENUE"), std::string::npos);
  ASSERT_TRUE(fs::exists(DataFile(entry, 1)));
  // A new column holds the defaults of a new position and the load case
  // typed on list H.
  const std::vector<std::string> words = Show(DataFile(entry, 1));
  for (const char* w : {"N(8)=1", "NamH(1)=Eigenlast", "H(1,1)=-30", "SH(1)=-30"})
    EXPECT_TRUE(Contains(words, w)) << w;
  const project::PositionRecord rec = Record(entry);
  EXPECT_EQ(rec.name.trimmed(), "STUETZE9");
  EXPECT_EQ(rec.code.view(), "K.461");
}

TEST_F(TimwinRun, DirectStartSavesTheColumnThroughThePageMenu) {
  AddColumn(101, "STUETZE", Column('C'));
  const ProcessRun r = Run("edit_direct.txt", {"STUETZE"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(DumpRow("pages", 10).find("EINGABESEITEN DER HOLZSTUETZE"), std::string::npos);
  EXPECT_NE(DumpRow("pages", 18).find("Eingabe beendet"), std::string::npos);
  const std::vector<std::string> words = Show(DataFile(101, 1));
  EXPECT_TRUE(Contains(words, "C(83)=C")) << r.err;
  EXPECT_TRUE(Contains(words, "R(24)=8"));
  EXPECT_TRUE(Contains(words, "SH(1)=-30"));
  EXPECT_NE(Record(101).modified.trimmed(), "02/02/2020 09:00:00");
}

TEST_F(TimwinRun, DirectStartLeftWithEscapeKeepsTheInputFile) {
  AddColumn(101, "STUETZE", Column('C'));
  const std::string before = Bytes(DataFile(101, 1));
  const ProcessRun r = Run("edit_direct_escape.txt", {"STUETZE"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Bytes(DataFile(101, 1)), before);
  EXPECT_EQ(Record(101).modified.trimmed(), "02/02/2020 09:00:00");
}

TEST_F(TimwinRun, LauncherUserArgumentOpensThePositionMenu) {
  const ProcessRun r = Run("launcher_menu.txt", {"$_DEMO"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(DumpRow("menu", 1).find("POSITIONSMENUE"), std::string::npos);
}

TEST_F(TimwinRun, PrintWritesTheInputListing) {
  AddColumn(101, "STUETZE", Column('C'));
  const ProcessRun r = Run("print_menu.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFile(DataFile(101, 3), lines).ok());
  bool listing = false;
  for (const auto& l : lines) listing = listing || l.find("QUERSCHNITT UND BAUSTOFF") != std::string::npos;
  EXPECT_TRUE(listing);
}

TEST_F(TimwinRun, PageFourOfAColumnWithoutLoadsIsSkippedAndClearsTheLengths) {
  ColumnRecord rec = Column('C');
  rec.H(1, 1) = rec.SH(1) = 0;
  for (int i = 14; i <= 17; ++i) rec.R(i) = 4;
  AddColumn(101, "STUETZE", rec);
  const ProcessRun r = Run("edit_no_loads.txt", {"STUETZE"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> words = Show(DataFile(101, 1));
  EXPECT_TRUE(Contains(words, "R(24)=8"));
  for (const char* w : {"R(14)=4", "R(15)=4", "R(16)=4", "R(17)=4"}) EXPECT_FALSE(Contains(words, w)) << w;
}

}  // namespace
}  // namespace vx::timber::input::testing
