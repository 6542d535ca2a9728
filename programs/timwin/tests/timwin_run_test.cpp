// The built timwin as a process: a new column from the menu, the direct
// start through the page menu, the launcher's user argument, the print.
#include "programs/timwin/tests/timwin_run.h"
#include "platform/tessera/linux_tessera.h"
#include "platform/tessera/recording_tessera.h"
#include "platform/tessera/tessera.h"
#include "runtime/ini.h"

namespace vx::timber::input::testing {
namespace {

TEST_F(TimwinRun, NewColumnIsSavedFromTheMenu) {
  const int entry = NewEntry();
  AddLoadSource(102, "QUELLE");
  const ProcessRun r = Run("new_column.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(DumpRow("menu", 1).find("POSITIONSMENUE"), std::string::npos);
  ASSERT_TRUE(fs::exists(DataFile(entry, 1)));
  // Page 1 shows the grade of the single parts and its values before the
  // input, the new grade and its values after it.
  EXPECT_NE(DumpRow("page1", 17).find("Güte             3 S10"), std::string::npos) << DumpRow("page1", 17);
  EXPECT_NE(DumpRow("page1done", 17).find("Güte             5 S13        3 S10"), std::string::npos);
  EXPECT_NE(DumpRow("page1done", 21).find("zul. Biegung      13.00        10.00"), std::string::npos);
  // The input file and the work file ARB1 hold what was typed, with the
  // words page 1 derives: fastener kind nails, R(28) = b for packs, the
  // governing thickness and width in m; the nails, the load case typed on
  // list H and the lengths page 4 proposed from the member length.
  const std::vector<std::string> words = Show(DataFile(entry, 1));
  for (const char* w : {"C(83)=C", "R(24)=8", "R(27)=12", "R(23)=6", "R(26)=20", "N(1)=5", "C(183..186)=S13",
                        "Z(1,2)=13", "N(5)=1", "R(28)=12", "R(44)=0.06", "R(45)=0.12", "N(12)=8", "N(6)=2",
                        "NamH(1)=Eigenlast", "H(1,1)=-30", "SH(1)=-30", "R(8)=3", "R(14)=3", "R(16)=3",
                        "R(9)=0.75", "N(8)=2", "NamH(2)=Wind"})
    EXPECT_TRUE(Contains(words, w)) << w;
  // The axial force of load case 2 taken over from QUELLE: its binding is
  // in the position's bound-load file.
  EXPECT_NE(Bytes(DataFile(entry, 16)).find("QUELLE"), std::string::npos);
  MaskFileLines masks(suite_->suiteFolder());
  GradeFile grades;
  grades.LoadOnce(suite_->suiteFolder());
  const RecordContext ctx{masks, grades};
  ColumnRecord work;
  Rup_dat(work, ctx);
  struct NoNotice : OldRecordNotice {
    int Show() override { return 0; }
  } notice;
  const LoadResult read = Kolb_l(suite_->suiteFolder() / "work" / "arb1", work, 3, notice, ctx);
  ASSERT_EQ(read.status, RecordStatus::Ok);
  EXPECT_EQ(work.C(83), 'C');
  EXPECT_FLOAT_EQ(work.R(24), 8.0f);
  EXPECT_EQ(work.N(1), 5);
  EXPECT_EQ(work.N(3), 2);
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

// Records the program starts and copies files as the common services do,
// so that the position menu makes the position's work copies.
class CopyingTessera : public tessera::RecordingTessera {
 public:
  void copyf(std::string_view source, std::string_view target, std::int32_t& status) override {
    tessera::RecordingTessera::copyf(source, target, status);
    files_.copyf(source, target, status);
  }

 private:
  tessera::LinuxTessera files_;
};

// The same print in this process: the listing, then the chain "AUSG.EXE"
// to the list viewer on the position's list. Started with those words to
// print (the viewer set to print into a PDF), the viewer writes the list's
// PDF beside the list.
TEST_F(TimwinRun, PrintChainsTheListViewerWhichWritesThePdf) {
  AddColumn(101, "STUETZE", Column('C'));
  ASSERT_EQ(IniWriteString(suite_->suiteFolder() / "vendrix.ini", "Lister", "Drucker", "PDF"), "");
  std::string script;
  ReadFile(fs::path(VX_SOURCE_DIR) / "programs/timwin/tests/scripts/print_menu.txt", script);
  CopyingTessera recorder;
  tessera::SetTessera(&recorder);
  const console::ScriptedResult r = InProcess(script, {});
  tessera::SetTessera(nullptr);
  EXPECT_EQ(r.reason, "AUSG.EXE");
  EXPECT_NE(Bytes(DataFile(101, 3)).find("QUERSCHNITT UND BAUSTOFF"), std::string::npos);
  const auto viewer = recorder.calls("Run_Next_Windows_Program_Argv");
  ASSERT_EQ(viewer.size(), 1u);
  std::vector<std::string> args = viewer[0].args;
  ASSERT_GE(args.size(), 2u);
  EXPECT_EQ(args[0], tessera::kListViewerProgram);
  EXPECT_EQ(args.back(), "STUETZE");
  QStringList words{"/p"};
  for (std::size_t i = 1; i < args.size(); ++i) words << QString::fromStdString(args[i]);
  const ProcessRun print = Start("lister32", words, Environment(), suite_->suiteFolder());
  EXPECT_EQ(print.status, 0) << print.err;
  EXPECT_EQ(Bytes(suite_->root() / kProject / "STUETZE.pdf").rfind("%PDF", 0), 0u) << print.err;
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

// A glued column under compression through page 1 and page 4 of the
// running program, saved; then the batch command of the position menu: the
// list holds the input listing and the results, the position carries the
// result mark and its load store exists.
TEST_F(TimwinRun, PagesOneAndFourThenTheCalculation) {
  ColumnRecord rec = Column('A');
  rec.R(26) = 20;
  rec.R(15) = 2;
  AddColumn(101, "STUETZE", rec);
  const ProcessRun r = Run("page4_lengths.txt", {"STUETZE"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Without a moment the lateral-buckling length is not needed.
  EXPECT_NE(DumpRow("p4a", 18).find("nicht erforderl."), std::string::npos) << DumpRow("p4a", 18);
  EXPECT_EQ(DumpRow("p4a", 11).find("nicht erforderl."), std::string::npos);
  // The new member length proposes the buckling lengths.
  EXPECT_NE(DumpRow("p4b", 11).find("  6.000"), std::string::npos) << DumpRow("p4b", 11);
  EXPECT_NE(DumpRow("p4b", 13).find("  6.000"), std::string::npos) << DumpRow("p4b", 13);
  EXPECT_NE(r.err.find("höchstens ein Drittel"), std::string::npos) << r.err;
  const std::vector<std::string> words = Show(DataFile(101, 1));
  for (const char* w : {"R(8)=6", "R(14)=6", "R(16)=3", "R(9)=1.2", "N(29)=1", "R(28)=12"})
    EXPECT_TRUE(Contains(words, w)) << w;
  for (const auto& w : words) EXPECT_NE(w.rfind("R(15)=", 0), 0u) << w;

  // The batch command of the position menu chains the batch driver, which
  // starts timcal on the position.
  const ProcessRun batch = Run("batch_menu.txt");
  ASSERT_EQ(batch.status, 0) << batch.err;
  for (int i = 0; i < 150 && (Record(101).state[0] != '1' || !fs::exists(DataFile(101, 17))); ++i) ::usleep(200000);
  EXPECT_EQ(Record(101).state[0], '1');
  EXPECT_TRUE(fs::exists(DataFile(101, 17)));
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFile(DataFile(101, 3), lines).ok());
  bool listing = false, results = false;
  for (const auto& l : lines) {
    listing = listing || l.find("QUERSCHNITT UND BAUSTOFF") != std::string::npos;
    results = results || l.find("KNICKSPANNUNGSNACHWEIS") != std::string::npos;
  }
  EXPECT_TRUE(listing);
  EXPECT_TRUE(results);
}

}  // namespace
}  // namespace vx::timber::input::testing
