// The series maintenance of the built zede, started as a process from the
// batch entry of the position menu: the checks of the screens, one run
// through the whole maintenance, and the print lists against the files kept
// beside this test (zede_series_*.lst), with the PDF the list viewer makes.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>

#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "mesh/record.h"
#include "mesh/screen/series_maintenance.h"
#include "mesh/screen/zede.h"
#include "mesh/series/series_rules.h"
#include "platform/console/run.h"
#include "platform/console/testing.h"
#include "platform/tessera/recording_tessera.h"
#include "programs/shell/shell.h"
#include "programs/zede/zede.h"
#include "runtime/atomic_file.h"
#include "runtime/text.h"
#include "runtime/textfile.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A script with a dump after every action (s01, s02, ...); an action that
// opens a dialog is followed by its answer directly.
std::string Script(const std::vector<std::string>& actions) {
  std::string s;
  int n = 0;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "s%02d", ++n);
    s += actions[i] + "\n";
    if (i + 1 < actions.size() && actions[i + 1].rfind("answer", 0) == 0) continue;
    s += std::string("dump ") + name + "\n";
  }
  return s;
}

// The dump after action n; a run through Zede() counts the two actions of
// the batch entry first.
std::string DumpName(std::size_t action) {
  char name[16];
  std::snprintf(name, sizeof name, "s%02zu", action);
  return name;
}

// The actions appended to a script, one each.
void Add(std::vector<std::string>& a, std::initializer_list<const char*> actions) {
  for (const char* s : actions) a.emplace_back(s);
}
void Enters(std::vector<std::string>& a, int n) {
  for (int i = 0; i < n; ++i) a.emplace_back("key Enter");
}

class ZedeSeriesRun : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_ = std::make_unique<console::TempSuite>(fs::path(VX_BINARY_DIR) / "suite");
    ASSERT_TRUE(suite_->ok()) << suite_->error();
    tessera::SetTessera(&tessera_);
    fs::create_directories(Dumps());
  }
  void TearDown() override {
    mesh::SetSeriesListFrame({});
    tessera::SetTessera(nullptr);
    suite_.reset();
  }
  fs::path Suite() const { return suite_->suiteFolder(); }
  fs::path Dumps() const { return suite_->root() / "dumps"; }
  std::string Bytes(const fs::path& p) const {
    std::string data;
    ReadFile(p, data);
    return data;
  }
  std::string Dump(std::size_t action) const { return Bytes(Dumps() / (DumpName(action) + ".txt")); }
  // Screen row r (1-based) of a dump.
  std::string Row(std::size_t action, int r) const {
    const std::string d = Dump(action);
    std::size_t at = 0;
    for (int i = 1; i < r && at != std::string::npos; ++i) {
      at = d.find('\n', at);
      if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return {};
    return d.substr(at, d.find('\n', at) - at);
  }

  // The built program as a process, entered with the batch command of the
  // position menu; the output holds every message it showed.
  struct Run {
    int status = -1;
    std::string output;
  };
  Run Zede(std::vector<std::string> actions) {
    actions.insert(actions.begin(), {"type 3", "key Enter"});
    return Process(fs::path(VX_BINARY_DIR) / "bin/zede", {}, Script(actions));
  }
  Run Process(const fs::path& program, const QStringList& args, const std::string& script) {
    fs::remove_all(Dumps());
    fs::create_directories(Dumps());
    const fs::path file = suite_->root() / "script.txt";
    std::ofstream(file) << script;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VENDRIX_SUITE", QString::fromStdString(Suite().string()));
    env.insert("VENDRIX_SCRIPT", QString::fromStdString(file.string()));
    env.insert("VENDRIX_DUMP_DIR", QString::fromStdString(Dumps().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A run-time folder of its own: zede runs once per user.
    const fs::path run = suite_->root() / "run";
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(QString::fromStdString(Suite().string()));
    p.start(QString::fromStdString(program.string()), args);
    Run r;
    if (!p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      return r;
    }
    r.status = p.exitCode();
    r.output = p.readAll().toStdString();
    return r;
  }

  // Work on the suite's series files in this process, after the program's
  // start has set up the path table.
  void InSuite(const std::function<void()>& work, const std::string& script = "",
               console::ScriptedResult* result = nullptr) {
    console::ScriptedOptions o;
    o.dumpDir = Dumps();
    shell::ResetSharedState();
    mesh::SharedRecord() = mesh::Stahlco();
    auto r = console::RunScripted(script, [&work] {
      project::ProgramIdentity id = mesh::ZedeProgramTable();
      std::string name = "zede";
      char* argv[] = {name.data()};
      shell::StartProgram(id, 1, argv);
      mesh::ZedeStartSettings();
      work();
      return 0;
    }, o);
    if (result) *result = r;
  }
  mesh::IndexRecord Index(int record) {
    mesh::IndexRecord rec;
    InSuite([&] {
      int status = 0;
      mesh::Infml(status, rec, record);
    });
    return rec;
  }
  mesh::SeriesTableData Storage(int n, int count) {
    mesh::SeriesTableData t;
    InSuite([&] {
      int status = 0;
      mesh::Tabml(mesh::kSuiteSlot, n, count, 0, status, t);
    });
    return t;
  }
  // Storage-mat series n under name, with the rows of storage series 1 that
  // rows picks (a row of flag 0 becomes a linear item).
  void AddStorageSeries(int n, std::string_view name, const std::vector<std::pair<int, float>>& rows) {
    InSuite([&] {
      int status = 0;
      mesh::IndexRecord one;
      mesh::Infml(status, one, 2);
      ASSERT_EQ(status, 0);
      mesh::SeriesTableData source, t;
      mesh::Tabml(mesh::kSuiteSlot, 1, one.count, 0, status, source);
      ASSERT_EQ(status, 0);
      int count = 0;
      for (const auto& [row, flag] : rows) {
        ++count;
        t.names[count] = source.names[row];
        for (int c = 1; c <= mesh::kSeriesColumns; ++c) t.values.at(count, c) = source.values.at(row, c);
        if (flag == 0.0f) mesh::SetStorageMatFlag(t.values, count, 0.0f);
      }
      mesh::Tabms(mesh::kSuiteSlot, n, count, status, t);
      ASSERT_EQ(status, 0);
      mesh::IndexRecord rec;
      rec.key = mesh::SeriesKey(mesh::SeriesKind::kStorage, n);
      rec.name = mesh::Name(name);
      rec.count = count;
      rec.selector = n;
      mesh::Infms(status, rec, n + 1);
      ASSERT_EQ(status, 0);
    });
  }
  // List-mat series n as a copy of list series 1 under name.
  void AddListSeries(int n, std::string_view name) {
    InSuite([&] {
      int status = 0;
      mesh::IndexRecord one;
      mesh::Infml(status, one, 12);
      ASSERT_EQ(status, 0);
      mesh::SeriesTableData t;
      mesh::Tabll(mesh::kSuiteSlot, 1, one.count, status, t);
      mesh::Tabls(mesh::kSuiteSlot, n, one.count, status, t);
      ASSERT_EQ(status, 0);
      mesh::IndexRecord rec = one;
      rec.key = mesh::SeriesKey(mesh::SeriesKind::kList, n);
      rec.name = mesh::Name(name);
      rec.selector = n;
      mesh::Infms(status, rec, n + 11);
      ASSERT_EQ(status, 0);
    });
  }
  // The Sonderlängen file of storage series n: the lengths and widths of the
  // series with 0.5 m more length.
  void AddSonderlaengen(int n) {
    InSuite([&] {
      int status = 0;
      mesh::IndexRecord rec;
      mesh::Infml(status, rec, n + 1);
      mesh::SeriesTableData t;
      mesh::Tabml(mesh::kSuiteSlot, n, rec.count, 0, status, t);
      ASSERT_EQ(status, 0);
      mesh::StartSpecialLengths(t.values, rec.count);
      for (int r = 1; r <= rec.count; ++r) t.values.at(r, mesh::sm::kSpecialLength) += 0.5f;
      mesh::Sondms(mesh::kSuiteSlot, n, rec.count, status, t);
      ASSERT_EQ(status, 0);
    });
  }

  std::unique_ptr<console::TempSuite> suite_;
  tessera::RecordingTessera tessera_;
};

// ---- The series menu and its chooser -----------------------------------------

TEST_F(ZedeSeriesRun, ANewListSeriesWithAllNineTakenEndsWithMessage18BeforeItsPage) {
  for (int n = 2; n <= 9; ++n) AddListSeries(n, "Liste " + std::to_string(n));
  const std::string index = Bytes(Suite() / "INFM.DAT");
  const Run r = Zede({"type 2", "key Enter", "answer 116 ok", "key Esc", "key Esc"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Es ist keine Reihennummer mehr frei"), std::string::npos) << r.output;
  // After the message the series menu is back; the editor's page never came.
  EXPECT_NE(Dump(5).find("Neue Listenmattenreihe"), std::string::npos) << Dump(5);
  for (std::size_t s = 1; s <= 6; ++s) EXPECT_EQ(Dump(s).find("Neue Listenreihe"), std::string::npos) << s;
  EXPECT_EQ(Bytes(Suite() / "INFM.DAT"), index);
}

TEST_F(ZedeSeriesRun, TheChooserOffersTheSeriesThatExistAndAsksAMissingNumberAgain) {
  AddStorageSeries(3, "Dritte", {{1, 1.0f}, {2, 1.0f}});
  AddStorageSeries(2, std::string(mesh::kDeletedSeriesName), {{1, 1.0f}});
  AddListSeries(4, "Liste Vier");
  AddListSeries(2, "Liste Zwei");
  // Modify; 7 (no such series), 2 (deleted), then 3 are typed.
  const Run r = Zede({"type 3", "key Enter", "type 7", "key Enter", "type 2", "key Enter", "type 3", "key Enter",
                      "key Enter", "key Esc", "key Esc", "key Esc"});
  EXPECT_EQ(r.status, 0) << r.output;
  // Left column storage series in number order, right column list series;
  // the deleted series 2 is not offered.
  EXPECT_EQ(Row(4, 9).substr(16, 49), " Lagermatten Q/R   1      Listenmatten     11    ") << Dump(4);
  EXPECT_EQ(Row(4, 10).substr(16, 49), " Dritte            3      Liste Zwei       12    ") << Dump(4);
  EXPECT_EQ(Row(4, 11).substr(16, 49), "                          Liste Vier       14    ") << Dump(4);
  EXPECT_EQ(Row(4, 12).find_first_not_of(' '), std::string::npos) << Dump(4);
  // 7 and 2 are asked again on the chooser; 3 opens its editor.
  for (std::size_t s : {6u, 8u}) {
    EXPECT_NE(Dump(s).find("Modifizieren Mattenreihe"), std::string::npos) << Dump(s);
    EXPECT_EQ(Dump(s).find("Mattenbezeichn."), std::string::npos) << Dump(s);
  }
  EXPECT_NE(Dump(11).find("Lagermattenreihe    Dritte"), std::string::npos) << Dump(11);
}

// ---- The storage-mat editor ------------------------------------------------------

TEST_F(ZedeSeriesRun, AppendedRowsCopyTheRowAboveAndRowsWithoutANumberAreDropped) {
  // Row 1 Q188A with weight 3.02 and length 5; row 2 appended: "K-" gives
  // 9999 (message 22); row 3 "Q" reads 0 and gets no number field; the blank
  // row appended after it ends the input, the key bar saves.
  std::vector<std::string> a = {"type 1", "key Enter", "type Neu", "key Enter", "key Enter", "type Q188A"};
  Enters(a, 4);
  Add(a, {"type 3.02", "key Enter", "type 5", "key Enter"});
  Enters(a, 5);
  const std::size_t appended = a.size() + 2;  // the dump after the last field of row 1
  Add(a, {"type K-", "key Enter", "answer 116 ok"});
  Enters(a, 10);
  Add(a, {"type Q", "key Enter"});
  const std::size_t q = a.size() + 2;
  Enters(a, 9);
  Enters(a, 2);
  Add(a, {"key Esc", "key Esc"});
  const Run r = Zede(a);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("keine Kurzbezeichnungszahl"), std::string::npos) << r.output;
  // The row appended after Q188A shows the values of the row above.
  EXPECT_EQ(Row(appended + 3, 7).substr(0, 77),
            "   K-                9999 J 1 N   3.020  5.000  2.150 0.250 0.250 99.99 99.99")
      << Dump(appended + 3);
  // The "Q" row has no number: the cursor went from its designation to the
  // mat flag (the yes/no choice is open).
  EXPECT_EQ(Row(q, 8).substr(0, 27), "   Q                      J") << Dump(q);
  EXPECT_NE(Dump(q).find(" NEIN "), std::string::npos) << Dump(q);
  const mesh::IndexRecord rec = Index(3);
  EXPECT_EQ(rec.name.trimmed(), "Neu");
  ASSERT_EQ(rec.count, 2);
  const mesh::SeriesTableData t = Storage(2, 2);
  EXPECT_EQ(t.names[1].trimmed(), "Q188A");
  EXPECT_FLOAT_EQ(t.values.at(1, mesh::sm::kWeight), 3.02f);
  EXPECT_EQ(t.names[2].trimmed(), "K-");
  EXPECT_EQ(t.values.at(2, mesh::sm::kShortNo), 9999.0f);
  EXPECT_FLOAT_EQ(t.values.at(2, mesh::sm::kWeight), 3.02f);
  EXPECT_EQ(t.values.at(2, mesh::sm::kLength), 5.0f);
}

TEST_F(ZedeSeriesRun, ASeriesWithoutADesignationIsNotSaved) {
  AddStorageSeries(3, "Dritte", {{1, 1.0f}, {2, 1.0f}});
  const std::string index = Bytes(Suite() / "INFM.DAT"), table = Bytes(Suite() / "TABM3.dat");
  struct Case {
    const char* what;
    std::vector<std::string> actions;
  };
  const Case cases[] = {
      // A new series whose first row is left blank: that ends the input.
      {"new", {"type 1", "key Enter", "type Leer", "key Enter", "key Enter", "key Enter"}},
      // Series 3 with both designations blanked.
      {"blanked", {"type 3", "key Enter", "type 3", "key Enter", "key Enter", "key Enter", "key Space", "key Enter",
                   "key Space", "key Enter"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> a = c.actions;
    // The key bar's save finds no mat: message 17.
    Add(a, {"key Enter", "answer 116 ok", "key Esc", "key Esc"});
    const Run r = Zede(a);
    EXPECT_EQ(r.status, 0) << c.what << r.output;
    EXPECT_NE(r.output.find("Die Reihe enth\xc3\xa4lt keine Matte"), std::string::npos) << c.what << r.output;
    EXPECT_EQ(Bytes(Suite() / "INFM.DAT"), index) << c.what;
    EXPECT_EQ(Bytes(Suite() / "TABM3.dat"), table) << c.what;
    EXPECT_FALSE(fs::exists(Suite() / "TABM2.dat") || fs::exists(Suite() / "TABM2.DAT")) << c.what;
  }
}

// ---- The list-mat editor -------------------------------------------------------

TEST_F(ZedeSeriesRun, ABlankedListMatIsRemovedAndOutOfRangeValuesAreRefused) {
  // List series 1: mat 1 blanked; on mat 2 "aL" typed as 10000, "GL1" 9.95
  // (range 0 to 9.9) and then 0.5; the key bar saves.
  std::vector<std::string> a = {"type 3", "key Enter", "type 11", "key Enter", "key Enter", "key Enter",
                                "key Space", "key Enter", "key Enter", "key Enter", "type 10000"};
  Enters(a, 5);
  Add(a, {"type 9.95", "key Enter", "key Enter", "type 0.5", "key Enter", "key PgDn", "key Enter", "key Esc",
          "key Esc"});
  const Run r = Zede(a);
  EXPECT_EQ(r.status, 0) << r.output;
  // The blanked mat shows nothing on either line, its type text neither.
  EXPECT_EQ(Row(10, 6).find_first_not_of(' '), std::string::npos) << Dump(10);
  EXPECT_EQ(Row(10, 7).find_first_not_of(' '), std::string::npos) << Dump(10);
  // The four places of "aL" take no fifth digit; 9.95 gets the range message.
  EXPECT_EQ(Row(13, 8).substr(0, 30), " L8-150R10/8-200   8.000 1000 ") << Dump(13);
  EXPECT_NE(Dump(20).find("MAX = 9.900 < 9.950"), std::string::npos) << Dump(20);
  const mesh::IndexRecord rec = Index(12);
  ASSERT_EQ(rec.count, 6);
  mesh::SeriesTableData t;
  InSuite([&] {
    int status = 0;
    mesh::Tabll(mesh::kSuiteSlot, 1, rec.count, status, t);
    ASSERT_EQ(status, 0);
  });
  EXPECT_EQ(t.names[1].trimmed(), "L8-150R10/8-200");
  EXPECT_EQ(t.values.at(1, mesh::lm::kAL), 1000.0f);
  EXPECT_FLOAT_EQ(t.values.at(1, mesh::lm::kGL1), 0.5f);
  EXPECT_EQ(t.names[6].trimmed(), "FLQ12-150/10-200");
}

// ---- The printouts --------------------------------------------------------------

TEST_F(ZedeSeriesRun, LeavingThePrintOptionsWith5ChoosesTheSeriesAgainAnd3GoesToTheMenu) {
  // The options of the list frame are fixed in the program (they answer 0);
  // here they answer 5, then 3.
  std::vector<std::int32_t> answers = {5, 3};
  std::size_t asked = 0;
  int started = 0;
  console::ScriptedResult r;
  InSuite([&] {
    mesh::SetSeriesListFrame({[&](std::string_view) { return answers.at(std::min(asked++, answers.size() - 1)); },
                              [&](std::string_view, const mesh::Name&, std::int32_t) { return ++started, 0; },
                              [] {}});
    mesh::Stahlco& m = mesh::SharedRecord();
    std::int32_t s = 0;
    mesh::Init(m, s);
    mesh::Zede3();
  }, Script({"type 4", "key Enter", "key Enter", "key Enter", "key Enter", "key Enter", "key Esc"}), &r);
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(asked, 2u);
  EXPECT_EQ(started, 0);
  EXPECT_FALSE(fs::exists(Suite() / "DRUCK.LST"));
  // After 5 the chooser of the print entry again, after 3 the series menu.
  const std::string again = Bytes(Dumps() / "s04.txt");
  EXPECT_NE(again.find("Ausgabe Mattenreihe"), std::string::npos) << again;
  EXPECT_NE(again.find("Lagermatten Q/R   1"), std::string::npos) << again;
  const std::string menu = Bytes(Dumps() / "s06.txt");
  EXPECT_NE(menu.find("Neue Lagermattenreihe"), std::string::npos) << menu;
}

// ---- Sonderlängen ----------------------------------------------------------------

TEST_F(ZedeSeriesRun, SonderlaengenOfferTheSeriesByTheirFileAndALinearItemHasNoWidthField) {
  // Series 3: a mat, a linear item and a mat, with a Sonderlängen file;
  // series 1 has none.
  AddStorageSeries(3, "Dritte", {{1, 1.0f}, {2, 0.0f}, {3, 1.0f}});
  AddSonderlaengen(3);
  ASSERT_TRUE(fs::exists(Suite() / "SOND3"));
  // "Change" offers series 3 alone; "new" offers 1 and 3, and series 3 is
  // typed in anew: the mat 7.5 x 2.5, the linear item 3.5, the last mat 4.5.
  const Run r = Zede({"type 6", "key Enter", "type 2", "key Enter", "key Esc", "type 1", "key Enter", "type 3",
                      "key Enter", "type 7.5", "key Enter", "type 2.5", "key Enter", "type 3.5", "key Enter",
                      "type 4.5", "key Enter", "key Enter", "key Enter", "key Esc", "key Esc", "key Esc"});
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string change = Dump(6), fresh = Dump(9);
  EXPECT_NE(change.find(" Dritte           3"), std::string::npos) << change;
  EXPECT_EQ(change.find("Lagermatten Q/R"), std::string::npos) << change;
  EXPECT_NE(fresh.find(" Lagermatten Q/R  1"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find(" Dritte           3"), std::string::npos) << fresh;
  // The linear item's row shows no Sonderbreite.
  const std::string linear = Row(11, 7);
  EXPECT_EQ(linear.substr(0, 20), "   " + std::string(Storage(3, 3).names[2].view()).substr(0, 16) + " ") << Dump(11);
  EXPECT_EQ(linear.substr(22, 1), "n") << linear;
  EXPECT_EQ(linear.substr(64).find_first_not_of(' '), std::string::npos) << linear;
  mesh::SeriesTableData t;
  int count = 0, status = 0;
  InSuite([&] { mesh::Sondml(mesh::kSuiteSlot, 3, count, status, t); });
  ASSERT_EQ(status, 0);
  ASSERT_EQ(count, 3);
  EXPECT_FLOAT_EQ(t.values.at(1, mesh::sm::kSpecialLength), 7.5f);
  EXPECT_FLOAT_EQ(t.values.at(1, mesh::sm::kSpecialWidth), 2.5f);
  EXPECT_FLOAT_EQ(t.values.at(2, mesh::sm::kSpecialLength), 3.5f);
  EXPECT_FLOAT_EQ(t.values.at(3, mesh::sm::kSpecialLength), 4.5f);
  EXPECT_FLOAT_EQ(t.values.at(3, mesh::sm::kSpecialWidth), t.values.at(3, mesh::sm::kWidth));
}

// ---- The whole maintenance in one run --------------------------------------------

// One index record of INFM.DAT as the file holds it.
std::string IndexBytes(const std::string& file, int record) {
  const std::size_t at = static_cast<std::size_t>(record - 1) * mesh::kIndexRecordLength;
  return file.size() >= at + mesh::kIndexRecordLength ? file.substr(at, mesh::kIndexRecordLength) : std::string();
}

TEST_F(ZedeSeriesRun, TheWholeMaintenanceFromTheBatchEntryToANewPlan) {
  const std::string index = Bytes(Suite() / "INFM.DAT");
  const std::string table1 = Bytes(Suite() / "TABM1.dat");
  const int count1 = Index(2).count;
  std::vector<std::string> a;
  // 1. Storage series 2: three mats and a linear item (no number from
  //    "STAB8": message 22; mat flag 0).
  Add(a, {"type 1", "key Enter", "type Eigene Reihe", "key Enter", "key Enter"});
  for (const char* mat : {"q188a", "R257A", "Q335A"}) {
    a.push_back(std::string("type ") + mat);
    Enters(a, 11);
  }
  Add(a, {"type STAB8", "key Enter", "answer 116 ok", "key Enter", "type 0", "key Enter"});
  Enters(a, 6);  // its fields, the blank row after it, the key bar's save
  // 2. Series 1 changed (weight of its first mat 3.5) and saved as a copy
  //    under a new name: the copy takes the first free number, 3.
  Add(a, {"type 3", "key Enter", "type 1", "key Enter", "key Enter", "type Kopie", "key Enter", "key Enter",
          "key Enter", "key Enter", "key Enter", "key Enter", "type 3.5", "key Enter", "key PgDn", "key Enter"});
  // 3. A list series with one "FeMa-LQ" mat (the type button's hot key in
  //    the last field, the fourth type).
  Add(a, {"type 2", "key Enter", "type Liste LQ", "key Enter", "key Enter", "type lq1", "key Enter"});
  Enters(a, 25);
  Add(a, {"key Alt+T", "type 4", "key Enter", "key PgDn", "key Enter"});
  // 4. Sonderlängen of series 1: its first mat 5.5 m.
  Add(a, {"type 6", "key Enter", "type 1", "key Enter", "type 1", "key Enter", "type 5.5", "key Enter", "key PgDn",
          "key Enter", "key Esc"});
  // 5. Series 2 deleted.
  Add(a, {"type 5", "key Enter", "type 2", "key Enter", "key Enter", "type 1", "key Enter"});
  // 6. The chooser shows what exists; back to the position menu.
  Add(a, {"type 3", "key Enter"});
  const std::size_t chooser = a.size() + 2;
  Add(a, {"key Esc", "key Esc"});
  // 7. A new plan: list mats switched on, then the two series pull-downs.
  // (description, steel grade, storage mats as they are)
  Add(a, {"type 1", "key Enter", "type E2E", "key Enter", "key Enter", "key Enter", "key Enter", "type 1",
          "key Enter"});
  const std::size_t storagePull = a.size() + 2;
  a.emplace_back("key Enter");
  const std::size_t listPull = a.size() + 2;
  Add(a, {"key Esc", "key Esc", "key Esc", "key Esc"});
  const Run r = Zede(a);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("keine Kurzbezeichnungszahl"), std::string::npos) << r.output;

  // INFM.DAT: series 2 deleted, the copy as series 3, the list series 2;
  // every other record as it was.
  const std::string after = Bytes(Suite() / "INFM.DAT");
  ASSERT_EQ(after.size(), index.size());
  for (int rec = 1; rec <= 19; ++rec) {
    if (rec != 3 && rec != 4 && rec != 13) {
      EXPECT_EQ(IndexBytes(after, rec), IndexBytes(index, rec)) << rec;
    }
  }
  const mesh::IndexRecord deleted = Index(3), copy = Index(4), list = Index(13);
  EXPECT_EQ(deleted.key.trimmed(), "TABM2");
  EXPECT_EQ(deleted.name.view(), mesh::kDeletedSeriesName);
  EXPECT_EQ(deleted.count, 0);
  EXPECT_EQ(copy.key.trimmed(), "TABM3");
  EXPECT_EQ(copy.name.trimmed(), "Kopie");
  EXPECT_EQ(copy.count, count1);
  EXPECT_EQ(copy.selector, 3);
  EXPECT_EQ(list.key.trimmed(), "TABL2");
  EXPECT_EQ(list.name.trimmed(), "Liste LQ");
  EXPECT_EQ(list.count, 1);

  // The table of series 2 stays on disk with what was typed.
  const mesh::SeriesTableData two = Storage(2, 4);
  EXPECT_EQ(two.names[1].trimmed(), "Q188A");
  EXPECT_EQ(two.names[3].trimmed(), "Q335A");
  EXPECT_EQ(two.names[4].trimmed(), "STAB8");
  EXPECT_EQ(two.values.at(4, mesh::sm::kMatFlag), 0.0f);
  EXPECT_FLOAT_EQ(two.values.at(4, mesh::sm::kOverlapTrans), -0.6f);
  // The copy holds series 1 with the changed weight; series 1 is unchanged.
  EXPECT_EQ(Bytes(Suite() / "TABM1.dat"), table1);
  const mesh::SeriesTableData one = Storage(1, count1), three = Storage(3, count1);
  for (int row = 1; row <= count1; ++row) {
    EXPECT_EQ(three.names[row], one.names[row]) << row;
    for (int c = 1; c <= 13; ++c) {
      if (row != 1 || c != mesh::sm::kWeight) {
        EXPECT_EQ(three.values.at(row, c), one.values.at(row, c)) << row;
      }
    }
  }
  EXPECT_FLOAT_EQ(three.values.at(1, mesh::sm::kWeight), 3.5f);
  // The list series' "TABL2.DAT" and the Sonderlängen file "SOND1".
  mesh::SeriesTableData lq, sonder;
  int status = 0, sonderCount = 0;
  InSuite([&] {
    mesh::Tabll(mesh::kSuiteSlot, 2, 1, status, lq);
    if (status == 0) mesh::Sondml(mesh::kSuiteSlot, 1, sonderCount, status, sonder);
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(lq.names[1].trimmed(), "LQ1");
  EXPECT_EQ(lq.values.at(1, mesh::lm::kType), 5.0f);
  EXPECT_EQ(sonderCount, count1);
  EXPECT_FLOAT_EQ(sonder.values.at(1, mesh::sm::kSpecialLength), 5.5f);
  EXPECT_FLOAT_EQ(sonder.values.at(2, mesh::sm::kSpecialLength), one.values.at(2, mesh::sm::kLength));

  // The chooser offers exactly the series that exist.
  EXPECT_EQ(Row(chooser, 9).substr(16, 49), " Lagermatten Q/R   1      Listenmatten     11    ") << Dump(chooser);
  EXPECT_EQ(Row(chooser, 10).substr(16, 49), " Kopie             3      Liste LQ         12    ") << Dump(chooser);
  EXPECT_EQ(Row(chooser, 11).find_first_not_of(' '), std::string::npos) << Dump(chooser);
  // A new plan's pull-downs list the new series, not the deleted one.
  EXPECT_NE(Dump(storagePull).find("Kopie            3"), std::string::npos) << Dump(storagePull);
  EXPECT_EQ(Dump(storagePull).find("Eigene Reihe"), std::string::npos) << Dump(storagePull);
  EXPECT_NE(Dump(listPull).find("Liste LQ         2"), std::string::npos) << Dump(listPull);
}

// ---- The print lists ---------------------------------------------------------------

// The print list against the file kept beside this test (VX_WRITE_EXPECTED
// writes it anew).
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

int PdfPages(const fs::path& pdf) {
  std::string data;
  if (!ReadFile(pdf, data)) return -1;
  const std::regex page("/Type\\s*/Page(?![s])");
  return static_cast<int>(std::distance(std::sregex_iterator(data.begin(), data.end(), page), std::sregex_iterator()));
}

TEST_F(ZedeSeriesRun, PrintListsOfTheSeriesAndTheirPdf) {
  // Storage series 1, list series 1 (its mats of all four types, one with a
  // double bar) and the Sonderlängen of series 1, each printed in a run of
  // its own from the batch entry.
  AddSonderlaengen(1);
  struct Case {
    const char* expected;
    std::vector<std::string> actions;
  };
  const Case cases[] = {
      {"zede_series_storage1.lst", {"type 4", "key Enter", "key Enter", "key Enter"}},
      {"zede_series_list1.lst", {"type 4", "key Enter", "type 11", "key Enter", "key Enter"}},
      {"zede_series_sonder1.lst", {"type 6", "key Enter", "type 3", "key Enter", "key Enter", "key Enter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    fs::remove(Suite() / "DRUCK.LST");
    const Run r = Zede(c.actions);
    EXPECT_NE(r.status, -1) << r.output;
    ASSERT_TRUE(fs::exists(Suite() / "DRUCK.LST")) << r.output;
    CompareWithExpected(Suite() / "DRUCK.LST", c.expected);
  }

  // In this process the program ends with "AUSGQW", and the chain starts
  // the list viewer on "druck.lst" to show it (the fixed print options set
  // the output mode to "show only"). The viewer run headless with "/p" in
  // place of the show request writes the PDF of the list beside it.
  tessera_.Clear();
  fs::remove(Suite() / "DRUCK.LST");
  console::ScriptedOptions o;
  o.dumpDir = Dumps();
  shell::ResetSharedState();
  mesh::SharedRecord() = mesh::Stahlco();
  const auto r = console::RunScripted(Script({"type 3", "key Enter", "type 4", "key Enter", "key Enter", "key Enter"}),
                                      [] {
                                        std::string name = "zede";
                                        char* argv[] = {name.data()};
                                        return zede::Run(1, argv);
                                      },
                                      o);
  EXPECT_EQ(r.reason, "AUSGQW");
  CompareWithExpected(Suite() / "DRUCK.LST", "zede_series_storage1.lst");
  const auto viewer = tessera_.calls("Run_Next_Windows_Program_Argv");
  ASSERT_EQ(viewer.size(), 1u);
  std::vector<std::string> args = viewer[0].args;
  ASSERT_GE(args.size(), 7u);
  EXPECT_EQ(args.front(), "lister32");
  EXPECT_EQ(args.at(1), "/s");
  EXPECT_EQ(args.at(args.size() - 2), "/pos");
  EXPECT_EQ(args.back(), "druck.lst");
  QStringList print = {"/p"};
  for (std::size_t i = 3; i < args.size(); ++i) print << QString::fromStdString(args[i]);
  const Run v = Process(fs::path(VX_BINARY_DIR) / "bin/lister32", print, "");
  EXPECT_EQ(v.status, 0) << v.output;
  const fs::path pdf = Suite() / "druck.pdf";
  EXPECT_NE(v.output.find(pdf.string()), std::string::npos) << v.output;
  EXPECT_GE(PdfPages(pdf), 1) << pdf;
}

}  // namespace
}  // namespace vx
