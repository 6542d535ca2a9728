// The built timcal on timber positions of a project in a copy of the suite:
// the list it writes (input listing, then the result list), the sketch, the
// load store, the position record, and the runs it refuses.
#include <QProcess>

#include <gtest/gtest.h>

#include <span>

#include "platform/tessera/linux_tessera.h"
#include "platform/vexostore/vexostore.h"
#include "programs/mascal/tests/suite_project.h"
#include "project/arbi.h"
#include "project/load_bindings.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"
#include "timber/calc/kernel.h"
#include "timber/column_record.h"
#include "timber/grades.h"
#include "timber/mask_lines.h"

namespace vx::timcal::testing {
namespace {

using mascal::testing::SuiteProject;
namespace fs = std::filesystem;
using timber::ColumnRecord;

constexpr const char* kDir = "C:\\VENDRIX\\W1\\D1\\";

class TimcalProcess : public ::testing::Test, public SuiteProject {
 protected:
  void SetUp() override { ASSERT_EQ(Open(fs::path(VX_BINARY_DIR) / "suite"), ""); }
  void TearDown() override { Close(); }

  // A column on the defaults of a new position (the suite's masks and
  // grades), with the words the input pages set.
  ColumnRecord Column(char type, int m, float h, float a, float b, float t = 0) {
    timber::MaskFileLines masks(suite_->suiteFolder());
    timber::GradeFile grades;
    grades.LoadOnce(suite_->suiteFolder());
    const timber::RecordContext ctx{masks, grades};
    ColumnRecord rec;
    timber::Rup_dat(rec, ctx);
    rec.C(83) = type;
    rec.N(3) = m;
    rec.N(5) = timber::FastenerKindOf(type);
    rec.N(29) = timber::GradeGroup(rec.N(1));
    rec.N(30) = timber::GradeGroup(rec.N(2));
    rec.R(24) = h;
    rec.R(23) = a;
    rec.R(27) = b;
    rec.R(28) = t > 0 ? t : b;
    rec.R(26) = 20;
    rec.R(8) = 4;
    rec.R(9) = 1;
    rec.R(14) = rec.R(15) = rec.R(16) = 4;
    rec.N(8) = 1;
    rec.NamH(1) = Text<25>("Eigenlast und Schnee");
    rec.H(1, 1) = rec.SH(1) = -30;
    rec.SetC(84, 93, "38 x 100  ");
    rec.R(36) = 38;
    rec.R(37) = 100;
    rec.R(33) = 0.06f;
    rec.N(12) = 6;
    return rec;
  }
  // Position 1 ("K.461") with the column as its input data file.
  void AddColumn(int number, const std::string& name, const ColumnRecord* rec) {
    ASSERT_EQ(SuiteProject::AddPosition(number, name, masonry::Mwein{}, true, "K.461"), "");
    records_[static_cast<std::size_t>(number - 1)].text1 = Text<50>("Holzst\x9Atze " + name);
    std::string plann;
    for (const auto& p : records_) plann += project::EncodePositionRecord(p);
    ASSERT_EQ(WriteFileAtomic(Project("PLANN"), plann), "");
    if (rec) {
      char file[16];
      std::snprintf(file, sizeof file, "dat%04d.001", number);
      std::string why;
      ASSERT_EQ(timber::Kolb_s(Project(file), *rec, &why), timber::RecordStatus::Ok) << why;
    }
  }
  void HandOver(int number) { ASSERT_EQ(SuiteProject::HandOver(number), ""); }
  // "timber-column make": the column of the description as an input file;
  // "" or why not.
  std::string MakeColumn(const fs::path& description, const fs::path& file) {
    QProcess p;
    p.start(QString::fromStdString((fs::path(VX_BIN_DIR) / "timber-column").string()),
            {"make", QString::fromStdString(description.string()), QString::fromStdString(file.string()),
             "--suite", QString::fromStdString(suite_->suiteFolder().string())});
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished(5000);
      return "timber-column did not run to its end";
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
      return "timber-column: " + p.readAllStandardError().toStdString();
    return "";
  }
  std::vector<std::string> Lines(const fs::path& p) {
    std::vector<std::string> lines;
    ReadTextFile(p, lines);
    return lines;
  }
  static std::ptrdiff_t IndexOf(const std::vector<std::string>& lines, const std::string& part) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(part) != std::string::npos) return static_cast<std::ptrdiff_t>(i);
    return -1;
  }
  // The golden list beside the test; written when VX_UPDATE_GOLDEN is set.
  void ExpectGolden(const std::string& list, const std::string& golden) {
    const fs::path g = fs::path(VX_TEST_DATA) / "tests/golden" / golden;
    if (std::getenv("VX_UPDATE_GOLDEN")) {
      fs::create_directories(g.parent_path());
      ASSERT_EQ(WriteFileAtomic(g, list), "");
    }
    EXPECT_EQ(list, Bytes(g)) << golden;
  }
  // The store of a position read back: supports, loads, reactions and date.
  struct Store {
    bool read = false;
    vexostore::LoadStoreContents c;
    std::string date;
  };
  Store ReadStore(const std::string& name) {
    Store s;
    std::int32_t handle = 0;
    if (vexostore::LoadSerializeData(1, std::string(kDir) + name, handle) != 0 || handle == 0) return s;
    s.read = vexostore::LoadGetContents(handle, s.c);
    char date[26] = {};
    vexostore::LoadGetInputDate(handle, std::span<char>(date, 25));
    s.date = std::string(Trimmed(date));
    vexostore::LoadFreeData(handle);
    return s;
  }
  std::string ModifyDate(const std::string& name) {
    tessera::LinuxTessera real;
    Text<25> d;
    real.modify_date(std::string(kDir) + name, d);
    return std::string(d.trimmed());
  }
};

TEST_F(TimcalProcess, NailedColumnListH) {
  const ColumnRecord rec = Column('C', 2, 8, 6, 12);
  AddColumn(1, "STUETZE", &rec);
  // The input file as the developer tool makes it from the column's words:
  // the same bytes as the record the other runs take.
  const std::string written = Bytes(Project("dat0001.001"));
  ASSERT_EQ(MakeColumn(fs::path(VX_TEST_DATA) / "tests/type_c.col", Project("dat0001.001")), "");
  const std::string input = Bytes(Project("dat0001.001"));
  EXPECT_EQ(input, written);
  HandOver(1);
  ASSERT_EQ(RunProgram("timcal"), 0) << stderrText();
  // The record is stored back before the nail units are converted.
  EXPECT_EQ(Bytes(Project("dat0001.001")), input);
  const auto list = Lines(Project("dat0001.003"));
  const auto listing = IndexOf(list, "QUERSCHNITT UND BAUSTOFF");
  const auto results = IndexOf(list, "QUERSCHNITTSWERTE UND SCHLANKHEIT");
  const auto buckling = IndexOf(list, "KNICKSPANNUNGSNACHWEIS");
  const auto packs = IndexOf(list, "NACHWEIS DER ZWISCHENH");
  const auto fasteners = IndexOf(list, " Beiwert eta y");
  EXPECT_TRUE(listing >= 0 && listing < results && results < buckling && buckling < packs && packs < fasteners)
      << listing << " " << results << " " << buckling << " " << packs << " " << fasteners;
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back(), "\\   2   0   1 ");
  ExpectGolden(Bytes(Project("dat0001.003")), "type_c.003");
  // The sketch the list places.
  EXPECT_EQ(Lines(Project("dat0001.101")).front(), "ANFANG METAFILE");
  EXPECT_NE(IndexOf(list, "\\  25   0  11dat0001.101"), -1);
  EXPECT_EQ(Record(1).state[0], '1');
  // The store: list H alone.
  const Store s = ReadStore("dat0001.017");
  ASSERT_TRUE(s.read);
  ASSERT_EQ(s.c.loads.size(), 1u);
  ASSERT_EQ(s.c.reactions.size(), 1u);
  EXPECT_EQ(s.c.reactions[0].value, 30.0);
  EXPECT_EQ(s.date, ModifyDate("dat0001.001"));
  // The hand-over back names the batch driver; the viewer printed the list.
  project::Handover h;
  ASSERT_TRUE(project::ParseHandover(Lines(Work("arbi")), h));
  EXPECT_EQ(std::string(h.path.view().substr(0, static_cast<std::size_t>(h.pathLength))), "STAPEL.EXE");
  EXPECT_TRUE(chainEnded_);
  EXPECT_TRUE(WaitFor(Project("STUETZE.pdf"), 1)) << stderrText();
}

TEST_F(TimcalProcess, ConnectorColumnWithListHZAndMoment) {
  ColumnRecord rec = Column('E', 2, 10, 10, 20);
  rec.N(7) = 1;
  rec.N(9) = 2;
  rec.NamZ(1) = Text<25>("Lastfall H");
  rec.HZ(1, 1) = -30;
  rec.NamZ(2) = Text<25>("Wind");
  rec.HZ(2, 1) = -10;
  rec.HZ(2, 5) = 1.5f;
  rec.SZ(1) = -40;
  rec.SZ(5) = 1.5f;
  AddColumn(1, "STUETZE", &rec);
  HandOver(1);
  ASSERT_EQ(RunProgram("timcal"), 0) << stderrText();
  ExpectGolden(Bytes(Project("dat0001.003")), "type_e.003");
  EXPECT_EQ(Record(1).state[0], '1');
  const Store s = ReadStore("dat0001.017");
  ASSERT_TRUE(s.read);
  ASSERT_EQ(s.c.loads.size(), 2u);
  ASSERT_EQ(s.c.reactions.size(), 2u);
  EXPECT_EQ(s.c.reactions[0].value, 30.0);
  EXPECT_EQ(s.c.reactions[1].value, 40.0);
  EXPECT_EQ(s.c.supports.at(0).name, "STUETZE");
  EXPECT_EQ(s.c.loads[0].name, "Lastfall H");
  EXPECT_EQ(s.c.loads[1].name, "Lastfall HZ");
  for (const auto& r : s.c.reactions) {
    EXPECT_EQ(r.support, 1);
    EXPECT_EQ(r.reaction, 1);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.name, "Normalkraft");
  }
  EXPECT_EQ(s.date, ModifyDate("dat0001.001"));
}

TEST_F(TimcalProcess, LatticeColumnWithALoadTakenOver) {
  // Position 2 is calculated first; position 1 takes 20 kN of its axial
  // force over into row 2 of list H.
  ColumnRecord support = Column('C', 2, 8, 6, 12);
  AddColumn(2, "STUETZE2", &support);
  HandOver(2);
  ASSERT_EQ(RunProgram("timcal"), 0) << stderrText();
  ASSERT_TRUE(ReadStore("dat0002.017").read);

  ColumnRecord rec = Column('G', 2, 8, 20, 12, 3);
  rec.N(11) = 2;
  rec.R(8) = 3;
  rec.R(14) = rec.R(15) = rec.R(16) = 3;
  rec.R(9) = 0.5f;
  rec.N(8) = 2;
  rec.NamH(2) = Text<25>("aus STUETZE2");
  AddColumn(1, "GITTER", &rec);
  project::BindRecordFields f;
  f.i = 1;
  f.j = 2;
  f.k = 1;
  f.source = 1;
  f.support = 1;
  f.load = 1;
  f.reaction = 1;
  f.factor = 0.4;
  std::int32_t count = 1;
  ASSERT_EQ(vexostore::InitBindData(std::string(kDir) + "dat0001.016", 0, count), 0);
  ASSERT_EQ(vexostore::SetIBindStructData(0, project::EncodeBindRecord(f)), 0);
  ASSERT_EQ(vexostore::SetIPathName(0, "STUETZE2"), 0);
  ASSERT_EQ(vexostore::LoadBindSerializeData(0), 0);
  vexostore::LoadBindFree();
  HandOver(1);
  ASSERT_EQ(RunProgram("timcal", {"answer box yes"}), 0) << stderrText();
  ExpectGolden(Bytes(Project("dat0001.003")), "type_g.003");
  EXPECT_EQ(Record(1).state[0], '1') << stderrText();
  const Store s = ReadStore("dat0001.017");
  ASSERT_TRUE(s.read);
  // 30 kN of its own and 0.4 of the 30 kN of STUETZE2.
  EXPECT_FLOAT_EQ(static_cast<float>(s.c.reactions.at(0).value), 42.0f);
}

// The 20th line of the list cannot be written (the file layer's seam in the
// started program): the list lacks that line, the run says so, the position
// is not marked calculated, no load store is written and the chain goes to
// the batch driver, not to the viewer.
TEST_F(TimcalProcess, AListLineThatCannotBeWrittenLeavesThePositionUnmarked) {
  const ColumnRecord rec = Column('C', 2, 8, 6, 12);
  AddColumn(1, "STUETZE", &rec);
  HandOver(1);
  const std::string plann = Bytes(Project("PLANN"));
  ::setenv("VENDRIX_TEST_FAULTS", "dat0001.003:write:20:ENOSPC", 1);
  const int rc = RunProgram("timcal");
  ::unsetenv("VENDRIX_TEST_FAULTS");
  ASSERT_EQ(rc, 0) << stderrText();
  std::vector<std::string> golden;
  ASSERT_TRUE(ReadTextFile(fs::path(VX_TEST_DATA) / "tests/golden/type_c.003", golden).ok());
  ASSERT_GT(golden.size(), 20u);
  golden.erase(golden.begin() + 19);
  EXPECT_EQ(Lines(Project("dat0001.003")), golden);
  EXPECT_NE(stderrText().find("kann nicht geschrieben werden"), std::string::npos) << stderrText();
  EXPECT_NE(stderrText().find("Die Liste dat0001.003 der Position STUETZE ist unvollst\xc3\xa4ndig"),
            std::string::npos)
      << stderrText();
  EXPECT_NE(Record(1).state[0], '1');
  EXPECT_EQ(Bytes(Project("PLANN")), plann);
  EXPECT_FALSE(fs::exists(Project("dat0001.017")));
  EXPECT_TRUE(chainEnded_);
  EXPECT_FALSE(fs::exists(Project("STUETZE.pdf")));
}

// The sketch's drawing file cannot be written (the disk is full when it is
// closed): the run shows it and goes on to its end. The input stays as it
// was, the list names no drawing, the position is not marked, no load store
// is written, the hand-over file frees the position and the chain goes to
// the batch driver.
TEST_F(TimcalProcess, ASketchThatCannotBeWrittenLeavesThePositionUnmarked) {
  const ColumnRecord rec = Column('C', 2, 8, 6, 12);
  AddColumn(1, "STUETZE", &rec);
  HandOver(1);
  const std::string input = Bytes(Project("dat0001.001"));
  const std::string plann = Bytes(Project("PLANN"));
  ::setenv("VENDRIX_TEST_FAULTS", "dat0001.101:write:1:ENOSPC", 1);
  const int rc = RunProgram("timcal");
  ::unsetenv("VENDRIX_TEST_FAULTS");
  ASSERT_EQ(rc, 0) << stderrText();
  EXPECT_NE(stderrText().find("dat0001.101"), std::string::npos) << stderrText();
  EXPECT_NE(stderrText().find("Die Liste dat0001.003 der Position STUETZE ist unvollst\xc3\xa4ndig"),
            std::string::npos)
      << stderrText();
  EXPECT_EQ(Bytes(Project("dat0001.001")), input);
  const auto list = Lines(Project("dat0001.003"));
  EXPECT_NE(IndexOf(list, "QUERSCHNITT UND BAUSTOFF"), -1);
  EXPECT_EQ(IndexOf(list, "dat0001.101"), -1);
  EXPECT_FALSE(fs::exists(Project("dat0001.101")));
  EXPECT_EQ(Bytes(Project("PLANN")), plann);
  EXPECT_FALSE(fs::exists(Project("dat0001.017")));
  project::Handover h;
  ASSERT_TRUE(project::ParseHandover(Lines(Work("arbi")), h));
  EXPECT_EQ(std::string(h.path.view().substr(0, static_cast<std::size_t>(h.pathLength))), "STAPEL.EXE");
  EXPECT_TRUE(chainEnded_);
  EXPECT_FALSE(fs::exists(Project("STUETZE.pdf")));
  // The position is free: the next run calculates it, with its sketch.
  HandOver(1);
  ASSERT_EQ(RunProgram("timcal"), 0) << stderrText();
  EXPECT_EQ(Record(1).state[0], '1') << stderrText();
  EXPECT_EQ(Lines(Project("dat0001.101")).front(), "ANFANG METAFILE");
}

// The list file cannot be opened: the file layer reports it and ends the
// program before the hand-over file is written. Nothing is calculated, and
// the position's lock ends with the process: the next run calculates it.
TEST_F(TimcalProcess, AListThatCannotBeOpenedEndsTheRunAndFreesThePosition) {
  const ColumnRecord rec = Column('C', 2, 8, 6, 12);
  AddColumn(1, "STUETZE", &rec);
  HandOver(1);
  const std::string plann = Bytes(Project("PLANN"));
  ::setenv("VENDRIX_TEST_FAULTS", "dat0001.003:open:1:EACCES", 1);
  const int rc = RunProgram("timcal");
  ::unsetenv("VENDRIX_TEST_FAULTS");
  EXPECT_NE(rc, 0) << stderrText();
  EXPECT_NE(stderrText().find("dat0001.003"), std::string::npos) << stderrText();
  EXPECT_FALSE(fs::exists(Project("dat0001.003")));
  EXPECT_FALSE(fs::exists(Project("dat0001.017")));
  EXPECT_EQ(Bytes(Project("PLANN")), plann);
  HandOver(1);
  ASSERT_EQ(RunProgram("timcal"), 0) << stderrText();
  EXPECT_EQ(Record(1).state[0], '1') << stderrText();
}

// The load store cannot be written (the disk is full): the run names the
// store and the reason; the list and the mark stand and the chain goes on
// to the viewer.
TEST_F(TimcalProcess, ALoadStoreThatCannotBeWrittenIsShownAndTheListStands) {
  const ColumnRecord rec = Column('C', 2, 8, 6, 12);
  AddColumn(1, "STUETZE", &rec);
  HandOver(1);
  ::setenv("VENDRIX_TEST_FAULTS", "dat0001.017:write:1:ENOSPC", 1);
  const int rc = RunProgram("timcal");
  ::unsetenv("VENDRIX_TEST_FAULTS");
  ASSERT_EQ(rc, 0) << stderrText();
  EXPECT_NE(stderrText().find("Die Lastdatei dat0001.017 kann nicht geschrieben werden"), std::string::npos)
      << stderrText();
  EXPECT_FALSE(fs::exists(Project("dat0001.017")));
  ExpectGolden(Bytes(Project("dat0001.003")), "type_c.003");
  EXPECT_EQ(Record(1).state[0], '1');
  EXPECT_TRUE(WaitFor(Project("STUETZE.pdf"), 1)) << stderrText();
}

// The record stored back before the listing cannot be written: into the
// work file, or copied from it into the position's input file. The run
// lists nothing of the results, leaves the input file and the position
// record as they were, writes no store and hands the position back; the
// next run calculates it.
TEST_F(TimcalProcess, AnInputThatCannotBeStoredBackIsNotCalculated) {
  struct Case {
    const char* what;
    const char* fault;
  } cases[] = {
      {"work file", "ARB1:open:2:ENOSPC"},
      {"input file", "dat0001.001:open:1:ENOSPC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ColumnRecord rec = Column('C', 2, 8, 6, 12);
    AddColumn(1, "STUETZE", &rec);
    HandOver(1);
    const std::string input = Bytes(Project("dat0001.001"));
    const std::string plann = Bytes(Project("PLANN"));
    ::setenv("VENDRIX_TEST_FAULTS", c.fault, 1);
    const int rc = RunProgram("timcal");
    ::unsetenv("VENDRIX_TEST_FAULTS");
    ASSERT_EQ(rc, 0) << stderrText();
    EXPECT_NE(stderrText().find("voll"), std::string::npos) << stderrText();
    EXPECT_EQ(IndexOf(Lines(Project("dat0001.003")), "QUERSCHNITTSWERTE UND SCHLANKHEIT"), -1);
    EXPECT_EQ(Bytes(Project("dat0001.001")), input);
    EXPECT_EQ(Bytes(Project("PLANN")), plann);
    EXPECT_FALSE(fs::exists(Project("dat0001.017")));
    EXPECT_FALSE(fs::exists(Project("STUETZE.pdf")));
    HandOver(1);
    ASSERT_EQ(RunProgram("timcal"), 0) << stderrText();
    EXPECT_EQ(Record(1).state[0], '1') << stderrText();
    std::error_code ec;
    fs::remove(Project("dat0001.017"), ec);
    fs::remove(Project("STUETZE.pdf"), ec);
  }
}

TEST_F(TimcalProcess, RunsThatCalculateNothing) {
  // The input file as it stands before the run: the column, none, an empty
  // file or a damaged one.
  enum class Input { kColumn, kNone, kEmpty, kDamaged };
  struct Case {
    const char* what;
    Input input;
    const char* listName;
    const char* message;
    const char* fault = nullptr;
  } cases[] = {
      {"no input file", Input::kNone, nullptr, "fehlt oder ist besch"},
      {"empty input file", Input::kEmpty, nullptr, "fehlt oder ist besch"},
      {"damaged input file", Input::kDamaged, nullptr, "fehlt oder ist besch"},
      {"input copy fails", Input::kColumn, nullptr, "fehlt oder ist besch", "ARB1:open:1:ENOSPC"},
      {"list outside the project", Input::kColumn, "..\\x.003", "keine g\xc3\xbcltige Ausgabedatei"},
      {"list with a drive", Input::kColumn, "C:\\t\\dat0001.003", "keine g\xc3\xbcltige Ausgabedatei"},
  };
  // The work copy of another column, left from an earlier run: a failed
  // copy of this position's input must not list or calculate it.
  const ColumnRecord stale = Column('E', 2, 10, 10, 20);
  std::string why;
  ASSERT_EQ(timber::Kolb_s(Work("ARB1"), stale, &why), timber::RecordStatus::Ok) << why;
  const std::string earlierList = "ALTE LISTE\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ColumnRecord rec = Column('C', 2, 8, 6, 12);
    AddColumn(1, "STUETZE", c.input == Input::kColumn ? &rec : nullptr);
    std::error_code ec;
    fs::remove(Project("dat0001.001"), ec);
    if (c.input == Input::kColumn) AddColumn(1, "STUETZE", &rec);
    if (c.input == Input::kEmpty) {
      ASSERT_EQ(WriteFileAtomic(Project("dat0001.001"), ""), "");
    }
    if (c.input == Input::kDamaged) {
      ASSERT_EQ(WriteFileAtomic(Project("dat0001.001"), timber::EncodeArb1(rec).substr(0, 700)), "");
    }
    const std::string input = c.input == Input::kNone ? std::string() : Bytes(Project("dat0001.001"));
    ASSERT_EQ(WriteFileAtomic(Project("dat0001.003"), earlierList), "");
    HandOver(1);
    if (c.listName) {
      auto lines = Lines(Work("arbi"));
      ASSERT_GE(lines.size(), 17u);
      lines[16] = c.listName;
      ASSERT_TRUE(WriteTextFile(Work("arbi"), lines).ok());
    }
    const std::string plann = Bytes(Project("PLANN"));
    fs::remove(errFile_, ec);
    if (c.fault) ::setenv("VENDRIX_TEST_FAULTS", c.fault, 1);
    const int rc = RunProgram("timcal", {"answer 116 ok"});
    ::unsetenv("VENDRIX_TEST_FAULTS");
    ASSERT_EQ(rc, 0) << stderrText();
    EXPECT_NE(stderrText().find(c.message), std::string::npos) << stderrText();
    // The failed copy is shown with its reason.
    if (c.fault) {
      EXPECT_NE(stderrText().find("kopiert werden"), std::string::npos) << stderrText();
    }
    EXPECT_EQ(Bytes(Project("dat0001.003")), earlierList);
    EXPECT_FALSE(fs::exists(Project("../x.003")));
    EXPECT_FALSE(fs::exists(Project("dat0001.017")));
    if (c.input == Input::kNone) EXPECT_FALSE(fs::exists(Project("dat0001.001")));
    else EXPECT_EQ(Bytes(Project("dat0001.001")), input);
    EXPECT_EQ(Bytes(Project("PLANN")), plann);
    EXPECT_FALSE(fs::exists(Work("STUETZE.pdf")));
    // The position is free again: the next run takes its lock.
    project::Handover h;
    ASSERT_TRUE(project::ParseHandover(Lines(Work("arbi")), h));
    EXPECT_EQ(std::string(h.path.view().substr(0, static_cast<std::size_t>(h.pathLength))), "STAPEL.EXE");
  }
  // No lock outlived those runs: the position is calculated now.
  const ColumnRecord rec = Column('C', 2, 8, 6, 12);
  AddColumn(1, "STUETZE", &rec);
  HandOver(1);
  ASSERT_EQ(RunProgram("timcal"), 0) << stderrText();
  EXPECT_EQ(Record(1).state[0], '1') << stderrText();
  // The list is written from its start: nothing of the earlier one stays.
  EXPECT_EQ(Bytes(Project("dat0001.003")).find("ALTE LISTE"), std::string::npos);
}

TEST_F(TimcalProcess, ASupportingPositionNotCalculatedAndRefused) {
  ColumnRecord rec = Column('C', 2, 8, 6, 12);
  rec.N(8) = 2;
  rec.NamH(2) = Text<25>("aus STUETZE2");
  AddColumn(1, "STUETZE", &rec);
  AddColumn(2, "STUETZE2", &rec);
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
  ASSERT_EQ(vexostore::InitBindData(std::string(kDir) + "dat0001.016", 0, count), 0);
  ASSERT_EQ(vexostore::SetIBindStructData(0, project::EncodeBindRecord(f)), 0);
  ASSERT_EQ(vexostore::SetIPathName(0, "STUETZE2"), 0);
  ASSERT_EQ(vexostore::LoadBindSerializeData(0), 0);
  vexostore::LoadBindFree();
  HandOver(1);
  const std::string plann = Bytes(Project("PLANN"));
  // The load-transfer test asks whether STUETZE2 is to be calculated
  // first; No ends the run before anything is listed, and the lock dies
  // with the process.
  EXPECT_NE(RunProgram("timcal", {"answer box no"}), 0) << stderrText();
  EXPECT_FALSE(fs::exists(Project("dat0001.003")));
  EXPECT_FALSE(fs::exists(Project("dat0002.017")));
  EXPECT_FALSE(fs::exists(Project("dat0001.017")));
  EXPECT_EQ(Bytes(Project("PLANN")), plann);
  // Yes: STUETZE2 is calculated first, then the chain comes back to this
  // position, which now finds the load.
  HandOver(1);
  ASSERT_EQ(RunProgram("timcal", {"answer box yes"}), 0) << stderrText();
  EXPECT_TRUE(chainEnded_);
  EXPECT_EQ(Record(2).state[0], '1') << stderrText();
  EXPECT_EQ(Record(1).state[0], '1') << stderrText();
  for (const char* f : {"dat0002.030", "dat0002.031"}) EXPECT_FALSE(fs::exists(Project(f))) << f;
  const Store s = ReadStore("dat0001.017");
  ASSERT_TRUE(s.read);
  EXPECT_FLOAT_EQ(static_cast<float>(s.c.reactions.at(0).value), 60.0f);
}

}  // namespace
}  // namespace vx::timcal::testing
