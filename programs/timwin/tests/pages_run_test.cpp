// The built timwin through the load lists and the fastener pages: what is
// typed there, and the load taken over from another position, is in the
// saved input and the position's bound-load file.
#include <chrono>
#include <thread>

#include "programs/timwin/tests/timwin_run.h"
#include "input/field_services.h"
#include "project/position_list.h"
#include "project/records.h"
#include "timber/input/pages.h"

namespace vx::timber::input::testing {
namespace {

class PagesRun : public TimwinRun {
 protected:
  // The column's lengths as page 4 leaves them.
  static ColumnRecord WithLengths(ColumnRecord rec) {
    rec.N(29) = GradeGroup(rec.N(1));
    rec.N(30) = GradeGroup(rec.N(2));
    rec.R(26) = 20;
    rec.R(9) = 1;
    rec.R(14) = rec.R(15) = rec.R(16) = 4;
    return rec;
  }
  // The saved input calculated by the kernel; its output lines.
  std::vector<std::string> Calculated(const fs::path& file) const {
    const ProcessRun r = Start("timber-column",
                               {"calc", QString::fromStdString(file.string()), "--suite",
                                QString::fromStdString(suite_->suiteFolder().string())},
                               Environment(), suite_->suiteFolder());
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string Dump(const std::string& name) const {
    std::string all;
    for (int row = 1; row <= 25; ++row) all += DumpRow(name, row) + "\n";
    return all;
  }
};

// List H of an existing column from the page menu: the axial force of load
// case 1 taken over from QUELLE, its other values and a second load case
// typed; the page is left, the page menu completes the input.
TEST_F(PagesRun, ListHValuesAndTheTakenOverLoadAreSaved) {
  AddColumn(101, "STUETZE", Column('C'));
  AddLoadSource(102, "QUELLE");
  const ProcessRun r = Run("list_h.txt", {"STUETZE"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(DumpRow("listh", 6).find("Eigenlast und Schnee"), std::string::npos) << Dump("listh");
  // The bound axial force does not count in the totals.
  EXPECT_NE(DumpRow("listh", 23).find("-5.00         2.50         4.00"), std::string::npos) << Dump("listh");
  EXPECT_NE(DumpRow("listh", 16).find("Biegung (M) mit L"), std::string::npos) << Dump("listh");
  const std::vector<std::string> words = Show(DataFile(101, 1));
  for (const char* w : {"N(8)=2", "H(1,3)=2.5", "H(1,5)=4", "NamH(2)=Wind", "H(2,1)=-5", "SH(1)=-5", "SH(3)=2.5",
                        "SH(5)=4"})
    EXPECT_TRUE(Contains(words, w)) << w << "\n" << Dump("listh");
  // The taken-over cell shows its reference.
  EXPECT_NE(DumpRow("listh", 6).find("V1"), std::string::npos) << Dump("listh");
}

// A lattice column (type H) takes no transverse force and no moment: the
// fields are passed and the values of the rows become 0.
TEST_F(PagesRun, ListHOfALatticeColumnTakesAxialForcesOnly) {
  ColumnRecord rec = Column('H');
  rec.R(25) = 8;  // the post width of the lattice
  rec.H(1, 3) = 5;
  rec.H(1, 5) = 3;
  AddColumn(101, "STUETZE", rec);
  const ProcessRun r = Run("type_h_loads.txt", {"STUETZE"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> words = Show(DataFile(101, 1));
  for (const char* w : {"N(8)=2", "H(1,1)=-30", "NamH(2)=Wind", "H(2,1)=-5", "SH(1)=-35"})
    EXPECT_TRUE(Contains(words, w)) << w << "\n" << Dump("typeh");
  for (const char* w : {"H(1,3)=5", "H(1,5)=3"}) EXPECT_FALSE(Contains(words, w)) << w;
}

// F11 on the load page saves the position with what was typed so far and
// the input goes on on the page.
TEST_F(PagesRun, SaveKeyOnTheLoadPageSavesAndTheInputGoesOn) {
  AddColumn(101, "STUETZE", Column('C'));
  const ProcessRun r = Run("f11_save.txt", {"STUETZE"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(DumpRow("saved", 1).find("LASTLISTE H"), std::string::npos) << Dump("saved");
  const std::vector<std::string> words = Show(DataFile(101, 1));
  for (const char* w : {"H(1,1)=-40", "SH(1)=-40"}) EXPECT_TRUE(Contains(words, w)) << w << "\n" << Dump("saved");
  EXPECT_NE(Record(101).modified.trimmed(), "02/02/2020 09:00:00");
}

// F11 on the load page after a load was taken over, run in this process:
// the position is saved with its binding; when another user holds the
// position meanwhile, the lock message is shown, the save status stays
// nonzero, and neither the input file nor the bindings are written.
TEST_F(PagesRun, SaveKeyOnTheLoadPageWithABinding) {
  struct Case {
    const char* what;
    const char* holder;  // the user text of the position record while the page runs
  };
  const Case cases[] = {{"free position", ""}, {"held by another user", "SCHULZ"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    AddColumn(101, "STUETZE", Column('C'));
    AddLoadSource(102, "QUELLE");
    const std::string before = Bytes(DataFile(101, 1));
    const std::string holder = c.holder;
    pageRoutines().Rup_2 = [this, holder](ColumnRecord& rec) {
      if (!holder.empty()) {
        const fs::path plann = suite_->root() / kProject / "PLANN";
        std::string list = Bytes(plann);
        list.replace(100 * project::kPositionRecordLength + project::record::kUser, 50, Padded(holder, 50));
        EXPECT_EQ(WriteFileAtomic(plann, list), "");
      }
      Rup_2(rec);
    };
    const auto r = InProcess(
        "type 3\nkey Enter\nmenu 120\nanswer 150 ok 1=L 2=0 3=1 4=QUELLE 5=A1 6=g 7=Auflagerkraft\nkey F11\n"
        "key Esc\nanswer 112 no\n",
        {"$_MEIER", "STUETZE"});
    ResetPageRoutines();
    EXPECT_EQ(r.status, 0) << r.reason;
    bool lockShown = false;
    for (const auto& d : r.dialogs) lockShown = lockShown || d.caption == "Position gesperrt";
    EXPECT_EQ(project::vdx_mqw().saving, 0);
    if (holder.empty()) {
      EXPECT_FALSE(lockShown);
      EXPECT_EQ(vx::input::saveStatus(), 0);
      EXPECT_NE(Bytes(DataFile(101, 16)).find("QUELLE"), std::string::npos);
      EXPECT_NE(Record(101).modified.trimmed(), "02/02/2020 09:00:00");
    } else {
      EXPECT_TRUE(lockShown);
      EXPECT_NE(vx::input::saveStatus(), 0);
      EXPECT_EQ(Bytes(DataFile(101, 1)), before);
      EXPECT_EQ(Bytes(DataFile(101, 16)).find("QUELLE"), std::string::npos);
    }
  }
}

// A list H whose only load is an axial force taken over (the typed axial
// force 0) passes the checks on leaving; the binding is saved.
TEST_F(PagesRun, ListHWithOnlyABoundAxialForce) {
  ColumnRecord rec = Column('C');
  rec.H(1, 1) = rec.SH(1) = 0;
  AddColumn(101, "STUETZE", rec);
  AddLoadSource(102, "QUELLE");
  pageRoutines().Rup_4 = [](ColumnRecord&) { project::commal().inputReturnCode = 0; };
  std::vector<std::int32_t> shown;
  console::ScriptedResult r;
  shown = Messages([&] {
    r = InProcess("type 3\nkey Enter\nmenu 120\nanswer 150 ok 1=L 2=0 3=1 4=QUELLE 5=A1 6=g 7=Auflagerkraft\n"
                  "key PgDn\nkey Enter\ntype 5\n",
                  {"$_MEIER", "STUETZE"});
  });
  ResetPageRoutines();
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
  EXPECT_NE(Bytes(DataFile(101, 16)).find("QUELLE"), std::string::npos);
  EXPECT_TRUE(Contains(Show(DataFile(101, 1)), "N(8)=1"));
}

// List HZ switched off on list H, run in this process: every binding of
// list 2 goes and the HZ page is skipped. A first run takes a load over on
// row 2 of list HZ and saves it; the second switches HZ off and saves.
TEST_F(PagesRun, ListHZSwitchedOffLosesItsBindings) {
  ColumnRecord rec = Column('C');
  rec.N(7) = 1;
  rec.N(9) = 1;
  rec.NamZ(1) = Text<25>("Lastfall H");
  AddColumn(101, "STUETZE", rec);
  AddLoadSource(102, "QUELLE");
  std::vector<std::string> calls;
  // Page 4 passes the input on; the closing page menu saves ("5").
  pageRoutines().Rup_4 = [&](ColumnRecord&) {
    calls.push_back("Rup_4");
    project::commal().inputReturnCode = 0;
  };
  auto r = InProcess("type 3\nkey PgDn\nkey Enter\ntype Wind\nkey Enter\nmenu 120\n"
                     "answer 150 ok 1=L 2=0 3=1 4=QUELLE 5=A1 6=g 7=Auflagerkraft\nkey PgDn\nkey Enter\ntype 5\n",
                     {"$_MEIER", "STUETZE"});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_NE(Bytes(DataFile(101, 16)).find("QUELLE"), std::string::npos);
  EXPECT_TRUE(Contains(Show(DataFile(101, 1)), "NamZ(2)=Wind"));
  EXPECT_EQ(calls, std::vector<std::string>{"Rup_4"});

  calls.clear();
  pageRoutines().Rup_2z = [&](ColumnRecord&) { calls.push_back("Rup_2z"); };
  r = InProcess("type 3\nkey Enter\nkey Alt+Z\nkey PgDn\nkey Enter\ntype 5\n", {"$_MEIER", "STUETZE"});
  ResetPageRoutines();
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(calls, std::vector<std::string>{"Rup_4"});
  EXPECT_EQ(Bytes(DataFile(101, 16)).find("QUELLE"), std::string::npos);
  for (const auto& w : Show(DataFile(101, 1))) EXPECT_NE(w.rfind("N(7)=", 0), 0u) << w;
}

// The binding of list H in the position's bound-load file after the save:
// the input keeps it in the work copy of file kind 16, which the save takes
// to the position.
TEST_F(PagesRun, TakenOverLoadReachesTheBoundLoadFile) {
  AddColumn(101, "STUETZE", Column('C'));
  AddLoadSource(102, "QUELLE");
  const ProcessRun r = Run("list_h.txt", {"STUETZE"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Bytes(DataFile(101, 16)).find("QUELLE"), std::string::npos);
}

// The nail page of a packed column (type C, packs 8 cm): the automatic
// choice "42 x 110" (11.0 cm >= 8.0 + 6 x 0.42 cm), nails, rows and
// spacings typed.
TEST_F(PagesRun, NailPageValuesAreSaved) {
  ColumnRecord rec = WithLengths(Column('C'));
  rec.R(44) = 0.06f;  // the governing thickness page 1 leaves
  AddColumn(101, "STUETZE", rec);
  const ProcessRun r = Run("nails.txt", {"STUETZE"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(DumpRow("nails", 14).find("42 x 110"), std::string::npos) << Dump("nails");
  EXPECT_NE(DumpRow("nails", 7).find("Anzahl der N\xC3\xA4gel je Anschluss"), std::string::npos) << Dump("nails");
  EXPECT_NE(DumpRow("nails", 10).find("eigener Nagel"), std::string::npos) << Dump("nails");
  EXPECT_NE(DumpRow("nails", 18).find("vorgebohrt"), std::string::npos) << Dump("nails");
  const std::vector<std::string> words = Show(DataFile(101, 1));
  for (const char* w : {"N(12)=8", "N(6)=2", "N(24)=1", "C(84..93)=42 x 110", "R(36)=42", "R(37)=110", "R(33)=0.05",
                        "R(34)=0.04"})
    EXPECT_TRUE(Contains(words, w)) << w << "\n" << Dump("nails");
  EXPECT_TRUE(Contains(Calculated(DataFile(101, 1)), "status=ok"));
}

// One row of nails: no row spacing (shown "   .0", 0 taken); predrilled
// nails taken with the hardwood grade 12 of the single parts.
TEST_F(PagesRun, OneRowOfPredrilledNails) {
  ColumnRecord rec = WithLengths(Column('C'));
  rec.R(44) = 0.06f;
  rec.N(6) = 2;
  rec.R(34) = 0.04f;
  rec.N(1) = 12;
  AddColumn(101, "STUETZE", rec);
  const ProcessRun r = Run("nails_one_row.txt", {"STUETZE"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(DumpRow("onerow", 22).substr(49, 5), "   .0") << Dump("onerow");
  const std::vector<std::string> words = Show(DataFile(101, 1));
  for (const char* w : {"N(12)=8", "N(18)=1", "R(33)=0.05"})
    EXPECT_TRUE(Contains(words, w)) << w << "\n" << Dump("onerow");
  // One row and the row spacing 0 are those of a new position: not listed.
  for (const auto& w : words) {
    EXPECT_NE(w.rfind("R(34)=", 0), 0u) << w;
    EXPECT_NE(w.rfind("N(6)=", 0), 0u) << w;
  }
}

// The column typed through the nail page and saved, then the batch command
// of the position menu on it: the chain through the batch driver to timcal,
// which calculates the position and writes its list.
TEST_F(PagesRun, TypedColumnIsCalculatedByTheBatchCommand) {
  ColumnRecord rec = WithLengths(Column('C'));
  rec.R(44) = 0.06f;
  AddColumn(101, "STUETZE", rec);
  ASSERT_EQ(Run("nails.txt", {"STUETZE"}).status, 0);
  const ProcessRun r = Run("batch.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(DumpRow("batch", 6).find("STUETZE"), std::string::npos) << Dump("batch");
  // The chain may still be at its end when the input program is gone.
  for (int i = 0; i < 100 && Record(101).state[0] != '1'; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The result mark of a calculated position, its load store, its list with
  // the input listing ahead of the results.
  EXPECT_EQ(Record(101).state[0], '1');
  EXPECT_TRUE(fs::exists(DataFile(101, 17)));
  std::vector<std::string> lines;
  ReadTextFile(DataFile(101, 3), lines);
  std::ptrdiff_t listing = -1, results = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (listing < 0 && lines[i].find("QUERSCHNITT UND BAUSTOFF") != std::string::npos) listing = static_cast<std::ptrdiff_t>(i);
    if (results < 0 && lines[i].find("QUERSCHNITTSWERTE UND SCHLANKHEIT") != std::string::npos) results = static_cast<std::ptrdiff_t>(i);
  }
  EXPECT_GE(listing, 0);
  EXPECT_GT(results, listing);
}

// The connector page of type E: the type changed from C to A takes the
// first size of A (65), which the engineer then changes to 80.
TEST_F(PagesRun, ConnectorPageValuesAreSaved) {
  AddColumn(101, "STUETZE", WithLengths(Column('E')));
  const ProcessRun r = Run("connectors.txt", {"STUETZE"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(DumpRow("type_a", 15).find("65"), std::string::npos) << Dump("type_a");
  const std::vector<std::string> words = Show(DataFile(101, 1));
  for (const char* w : {"N(12)=4", "N(6)=2", "C(94)=A", "N(25)=1", "R(39)=80", "R(33)=0.2", "R(34)=0.1"})
    EXPECT_TRUE(Contains(words, w)) << w << "\n" << Dump("type_a");
  EXPECT_TRUE(Contains(Calculated(DataFile(101, 1)), "status=ok"));
}

}  // namespace
}  // namespace vx::timber::input::testing
