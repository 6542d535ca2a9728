// timcal run in this process on a suite copy: the chain codes it ends with,
// the refusals of the kernel's checks, the load that cannot be obtained and
// the conversion of an old record through its notice.
#include <gtest/gtest.h>

#include "platform/console/run.h"
#include "platform/vexostore/vexostore.h"
#include "programs/mascal/tests/suite_project.h"
#include "programs/shell/shell.h"
#include "programs/timcal/timcal.h"
#include "project/load_bindings.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"
#include "timber/column_record.h"
#include "timber/grades.h"
#include "timber/mask_lines.h"
#include "timber/output/timcal.h"

namespace vx::timcal::testing {
namespace {

using mascal::testing::SuiteProject;
namespace fs = std::filesystem;
using timber::ColumnRecord;

// Each test follows one path: Column builds a record in memory, AddColumn registers the position
// and writes the record to its data file, HandOver names the position to the program, and Run
// executes timcal with a key script. The outcome is read from the chain code in `reason`, the
// recorded dialogs, the listing in dat0001.003, the file dat0001.017 and the position's state.
// SetUp opens the suite first, since Column already reads masks and grades from its folder.
class TimcalRun : public ::testing::Test, public SuiteProject {
 protected:
  void SetUp() override { ASSERT_EQ(Open(fs::path(VX_BINARY_DIR) / "suite"), ""); }
  void TearDown() override {
    // The load-transfer hook outlives a single test in this process, so the empty one that
    // ALoadThatCannotBeObtained installs must be cleared here, or later tests would run with it.
    timber::output::SetLoadTransferTest({});
    Close();
  }
  ColumnRecord Column(char type, float a) {
    timber::MaskFileLines masks(suite_->suiteFolder());
    timber::GradeFile grades;
    grades.LoadOnce(suite_->suiteFolder());
    const timber::RecordContext ctx{masks, grades};
    ColumnRecord rec;
    // Rup_dat comes first because the lines below overwrite parts of what it fills in, and the
    // grade groups are derived from the grades N(1) and N(2) it leaves. A test that changes those
    // grades afterwards has to set N(29) and N(30) itself if they matter.
    timber::Rup_dat(rec, ctx);
    rec.C(83) = type;
    rec.N(3) = 2;
    rec.N(5) = timber::FastenerKindOf(type);
    rec.N(29) = timber::GradeGroup(rec.N(1));
    rec.N(30) = timber::GradeGroup(rec.N(2));
    rec.R(24) = 8;
    rec.R(23) = a;
    rec.R(27) = 12;
    rec.R(28) = type == 'C' ? 12.0f : 3.0f;
    rec.R(26) = 20;
    rec.R(8) = 3;
    rec.R(9) = 0.75f;
    rec.R(14) = rec.R(15) = rec.R(16) = 3;
    rec.N(8) = 1;
    rec.NamH(1) = Text<25>("Eigenlast");
    // The list entry and its total are stored separately and must agree: with one load of -20 the
    // total is -20 as well.
    rec.H(1, 1) = rec.SH(1) = -20;
    // Positions 84 to 93 hold exactly ten characters, hence the two trailing blanks; R(36) and
    // R(37) repeat the 38 and 100 as numbers.
    rec.SetC(84, 93, "38 x 100  ");
    rec.R(36) = 38;
    rec.R(37) = 100;
    rec.R(33) = 0.06f;
    rec.N(12) = 6;
    return rec;
  }
  // An ASSERT that fails in here leaves only this helper; the calling test carries on.
  void AddColumn(int number, const std::string& name, const ColumnRecord& rec) {
    ASSERT_EQ(SuiteProject::AddPosition(number, name, masonry::Mwein{}, true, "K.461"), "");
    char file[16];
    std::snprintf(file, sizeof file, "dat%04d.001", number);
    std::string why;
    ASSERT_EQ(timber::Kolb_s(Project(file), rec, &why), timber::RecordStatus::Ok) << why;
  }
  // Shared state is reset before every start because some tests run the program several times in
  // one process. The argument list holds just the program name and its closing null.
  console::ScriptedResult Run(const std::string& script) {
    shell::ResetSharedState();
    return console::RunScripted(script, [] {
      char name[] = "timcal";
      char* argv[] = {name, nullptr};
      return timcal::Run(1, argv);
    });
  }
  // Each text is searched on its own, so a phrase split over two texts of a dialog is not found.
  static bool Shown(const console::ScriptedResult& r, const std::string& part) {
    for (const auto& d : r.dialogs)
      for (const auto& t : d.texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
  }
  // The result of the read is not passed on; a check that a line is absent therefore also holds
  // when nothing was read.
  std::vector<std::string> Lines(const fs::path& p) {
    std::vector<std::string> lines;
    ReadTextFile(p, lines);
    return lines;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(TimcalRun, ChainsTheViewerOrTheBatchDriver) {
  for (int mode : {0, 2}) {
    AddColumn(1, "STUETZE", Column('C', 6));
    ASSERT_EQ(SetOutputMode(mode), "");
    ASSERT_EQ(HandOver(1), "");
    const auto r = Run("");
    // Output mode 2 ends in the batch driver, mode 0 in the viewer.
    EXPECT_EQ(r.reason, mode == 2 ? "STAPEL" : "AUSG") << mode;
    EXPECT_EQ(Record(1).state[0], '1');
  }
}

TEST_F(TimcalRun, APositionLockedByAnotherUser) {
  AddColumn(1, "STUETZE", Column('C', 6));
  ASSERT_EQ(HandOver(1), "");
  // Taken after HandOver, so that only changes made by the run itself would show up in the
  // comparison.
  const std::string plann = Bytes(Project("PLANN"));
  tessera_.Script("LockPosition", 1);
  const auto r = Run("");
  EXPECT_EQ(r.reason, "STAPEL");
  EXPECT_EQ(tessera_.calls("Message_LockPosition").size(), 1u);
  EXPECT_FALSE(fs::exists(Project("dat0001.003")));
  EXPECT_FALSE(fs::exists(Project("dat0001.017")));
  EXPECT_EQ(Bytes(Project("PLANN")), plann);
}

TEST_F(TimcalRun, ARecordThatCannotBeCalculated) {
  struct Case {
    const char* what;
    ColumnRecord rec;
  };
  // Diagonals at 90 degrees: the input page accepts them, the kernel cannot.
  ColumnRecord right = Column('F', 20);
  right.R(20) = 90;
  // A part width of 0 fails the record's check after the listing.
  ColumnRecord flat = Column('C', 6);
  flat.R(27) = 0;
  flat.R(28) = 0;
  const Case cases[] = {{"diagonals at 90 degrees", right}, {"no part width", flat}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddColumn(1, "GITTER", c.rec);
    ASSERT_EQ(HandOver(1), "");
    const auto r = Run("answer 116 ok\n");
    EXPECT_EQ(r.reason, "STAPEL");
    EXPECT_TRUE(Shown(r, "nicht gerechnet werden kann")) << r.reason;
    // The input section is present and the results section absent, which places the refusal
    // between the two.
    const auto list = Lines(Project("dat0001.003"));
    EXPECT_TRUE(Has(list, "QUERSCHNITT UND BAUSTOFF"));
    EXPECT_FALSE(Has(list, "QUERSCHNITTSWERTE UND SCHLANKHEIT"));
    EXPECT_NE(Record(1).state[0], '1');
    EXPECT_FALSE(fs::exists(Project("dat0001.017")));
  }
}

TEST_F(TimcalRun, ALoadThatCannotBeObtained) {
  // The load-transfer test would stop first; without it the listing shows
  // the load as missing and the kernel refuses.
  timber::output::SetLoadTransferTest([](std::string_view) {});
  ColumnRecord rec = Column('C', 6);
  // The second load gets a name but no value here; the binding written below ties it to another
  // position.
  rec.N(8) = 2;
  rec.NamH(2) = Text<25>("aus STUETZE2");
  AddColumn(1, "STUETZE", rec);
  ASSERT_EQ(SuiteProject::AddPosition(2, "STUETZE2", masonry::Mwein{}, true, "K.461"), "");
  project::BindRecordFields f;
  f.i = 1;
  f.j = 2;
  f.k = 1;
  f.source = 1;
  f.support = 1;
  f.load = 1;
  f.reaction = 1;
  f.factor = 1;
  std::int32_t count = 1;
  // The entry's structure and path name are set at index 0 before serializing writes them out, and
  // the bind data is released before the program runs in this same process.
  ASSERT_EQ(vexostore::InitBindData("C:\\VENDRIX\\W1\\D1\\dat0001.016", 0, count), 0);
  ASSERT_EQ(vexostore::SetIBindStructData(0, project::EncodeBindRecord(f)), 0);
  ASSERT_EQ(vexostore::SetIPathName(0, "STUETZE2"), 0);
  ASSERT_EQ(vexostore::LoadBindSerializeData(0), 0);
  vexostore::LoadBindFree();
  ASSERT_EQ(HandOver(1), "");
  const auto r = Run("answer 116 ok\n");
  EXPECT_EQ(r.reason, "STAPEL");
  EXPECT_TRUE(Shown(r, "nicht\n vorhanden") || Shown(r, "nicht vorhanden") || Shown(r, "Last ist nicht"))
      << r.reason;
  const auto list = Lines(Project("dat0001.003"));
  std::string sum;
  // The last matching line wins if several contain the word.
  for (const auto& l : list)
    if (l.find(" Summe") != std::string::npos) sum = l;
  // 34 is 26 + 8, the end of the field compared next; a shorter line would make substr return less
  // or throw.
  ASSERT_GE(sum.size(), 34u);
  // The total's eight-character field holds seven blanks and an asterisk in place of a number.
  EXPECT_EQ(sum.substr(26, 8), "       *") << sum;
  EXPECT_FALSE(Has(list, "QUERSCHNITTSWERTE UND SCHLANKHEIT"));
  EXPECT_NE(Record(1).state[0], '1');
  EXPECT_FALSE(fs::exists(Project("dat0001.017")));
}

TEST_F(TimcalRun, AnOldRecordIsConvertedThroughItsNotice) {
  ColumnRecord rec = Column('C', 6);
  // N(35) = 0 marks the old grade numbering; after the conversion it is 1.
  rec.N(35) = 0;
  rec.N(1) = 4;
  rec.N(2) = 8;
  // The grade groups stay as the old record holds them (both softwood);
  // the conversion gives them the groups of the new numbers.
  rec.N(29) = rec.N(30) = 1;
  AddColumn(1, "ALT", rec);
  ASSERT_EQ(HandOver(1), "");
  const auto r = Run("key Enter\n");
  std::string shown;
  for (const auto& d : r.dialogs)
    for (const auto& t : d.texts) shown += t + " | ";
  EXPECT_EQ(r.reason, "AUSG") << shown;
  const auto list = Lines(Project("dat0001.003"));
  std::string grades;
  // \x81 is the ü of the DOS code page the listing is written in.
  for (const auto& l : list)
    if (l.find("G\x81teklasse") != std::string::npos) grades = l;
  EXPECT_EQ(Trimmed(grades), " G\x81teklasse      BS14          C") << grades;
  ColumnRecord after;
  std::string bytes, why;
  // The record is read back from disk to show that the conversion was saved: grade 4 became 9 and
  // 8 became 14, with groups 2 and 3 in place of 1 and 1.
  ASSERT_TRUE(ReadFile(Project("dat0001.001"), bytes, &why)) << why;
  ASSERT_EQ(timber::DecodeArb1(bytes, after, &why), timber::RecordStatus::Ok) << why;
  EXPECT_EQ(after.N(1), 9);
  EXPECT_EQ(after.N(2), 14);
  EXPECT_EQ(after.N(35), 1);
  EXPECT_EQ(after.N(29), 2);
  EXPECT_EQ(after.N(30), 3);
  EXPECT_EQ(Record(1).state[0], '1');
}

// The notice closed with Esc: the input sequence's "leave without saving".
// Nothing is listed or calculated, the record stays as it was (old
// numbering), and the chain goes to the batch driver.
TEST_F(TimcalRun, AnOldRecordWhoseNoticeIsLeftIsNotCalculated) {
  ColumnRecord rec = Column('C', 6);
  rec.N(35) = 0;
  rec.N(1) = 4;
  AddColumn(1, "ALT", rec);
  // The bytes as written before the run, with the old numbering, are the reference for the
  // unchanged record.
  const std::string input = Bytes(Project("dat0001.001"));
  ASSERT_EQ(HandOver(1), "");
  const auto r = Run("key Esc\n");
  EXPECT_EQ(r.reason, "STAPEL");
  EXPECT_FALSE(Has(Lines(Project("dat0001.003")), "QUERSCHNITT UND BAUSTOFF"));
  EXPECT_EQ(Bytes(Project("dat0001.001")), input);
  EXPECT_NE(Record(1).state[0], '1');
  EXPECT_FALSE(fs::exists(Project("dat0001.017")));
}

}  // namespace
}  // namespace vx::timcal::testing
