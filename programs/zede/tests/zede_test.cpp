// zede started on a copy of the suite: a new plan typed through its pages,
// the direct start of that plan, and the arguments that open no plan. The
// first run starts the built program as a process; the others run it in
// this process and read the chain code it ended with.
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <fstream>

#include "mesh/record.h"
#include "mesh/screen/series_maintenance.h"
#include "mesh/screen/zede.h"
#include "platform/console/run.h"
#include "platform/console/testing.h"
#include "platform/tessera/recording_tessera.h"
#include "programs/shell/shell.h"
#include "programs/zede/tests/zede_page_fixture.h"
#include "programs/zede/zede.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "runtime/atomic_file.h"
#include "input/field_services.h"
#include "mesh/files/lfby.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "runtime/le.h"
#include "runtime/seqfile.h"
#include "screen/screen_state.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A script with a dump after every action, so that each key reaches the
// field that waits for it; the dumps are named s01, s02, ...
std::string Script(const std::vector<std::string>& actions) { return zede_testing::DumpedScript(actions); }

// A new storage-mat plan "PNEU": general data taken as offered, row 1 two
// mats chosen by the pattern "Q*", row 2 three mats Q257A typed in small
// letters, the row appended after it left empty, the cutting sketch as it is.
std::vector<std::string> NewPlanActions() {
  std::vector<std::string> a = {"type 1", "key Enter", "type PNEU", "key Enter"};
  for (int i = 0; i < 9; ++i) a.push_back("key Enter");  // description, 7 fields, key bar
  for (const char* s : {"type 2", "key Enter", "type Q*", "key Enter", "key Enter", "key Enter", "key Enter",
                        "type 3", "key Enter", "type q257a", "key Enter", "key Enter", "key Enter", "key PgDn",
                        "key Enter", "key Enter", "key Esc"})
    a.emplace_back(s);
  return a;
}

class Zede : public zede_testing::PageFixture {
 protected:
  // The plan's 400-byte record of the position list.
  std::string PlanRecord() const {
    const std::string plann = Bytes(Project() / "PLANN");
    const std::size_t at = static_cast<std::size_t>(PlanEntry() - 1) * 400;
    return plann.size() >= at + 400 ? plann.substr(at, 400) : std::string();
  }
};

// One storage row of "ARB1" as the record files hold it: ten reals and the
// designation.
struct Row {
  float values[10];
  std::string name;
};
Row RowAt(const std::string& file, std::size_t offset) {
  Row r;
  for (int c = 0; c < 10; ++c) r.values[c] = DecodeF32(file.data() + offset + 4 * c);
  r.name = file.substr(offset + 40, 16);
  return r;
}

// A new plan "PBEIDE" with both kinds of mats: general data with list mats
// switched on, the storage rows of NewPlanActions, one "FeMa-L" list row
// chosen by the pattern "FL10*" with its "DL2" set to 8, the cutting sketch
// as it is.
std::vector<std::string> NewPlanWithListMatsActions() {
  std::vector<std::string> a = {"type 1", "key Enter", "type PBEIDE", "key Enter", "key Enter", "key Enter",
                                "key Enter", "type 1", "key Enter"};
  for (int i = 0; i < 6; ++i) a.push_back("key Enter");  // the two series, 3 fields, key bar
  for (const char* s : {"type 2", "key Enter", "type Q*", "key Enter", "key Enter", "key Enter", "key Enter",
                        "type 3", "key Enter", "type q257a", "key Enter", "key Enter", "key Enter", "key PgDn",
                        "key Enter", "type 1", "key Enter", "type FL10*", "key Enter", "key Enter", "key Enter",
                        "type 8", "key Enter", "key PgDn", "key Enter", "key Enter", "key Esc"})
    a.emplace_back(s);
  return a;
}

TEST_F(Zede, NewPlanTypedThroughEveryPageIsSavedListedAndRecorded) {
  std::string output;
  ASSERT_EQ(StartProcess(Script(NewPlanWithListMatsActions()), {}, &output), 0) << output;

  // The plan's input file (ARB1): the header words and plan text 2, two
  // storage rows of ten reals and a designation, the list row of type 3
  // with 23 reals and its designation.
  const std::string arb1 = Bytes(PlanFile(1));
  ASSERT_EQ(arb1.size(), 102u + 2u * 56u + 23u * 4u + 16u) << output;
  const std::uint32_t words[] = {2, 1, 0, 1, 1, 0, 1, 1};  // words 3 to 10
  for (std::size_t w = 0; w < 8; ++w) EXPECT_EQ(DecodeU32(arb1.data() + 8 + 4 * w), words[w]) << "word " << w + 3;
  EXPECT_EQ(DecodeF32(arb1.data() + 44), 1.0f);  // start number
  EXPECT_EQ(DecodeU32(arb1.data() + 48), 1u);    // automatic numbering
  const Row r1 = RowAt(arb1, 102), r2 = RowAt(arb1, 158);
  EXPECT_EQ(r1.values[0], 1.0f);
  EXPECT_EQ(r1.values[1], 2.0f);
  EXPECT_EQ(r1.values[3], 6.0f);
  EXPECT_EQ(r1.values[4], 2.3f);
  EXPECT_NEAR(r1.values[5], 83.35f, 1e-4f);
  EXPECT_EQ(r1.name, "Q188A           ");
  EXPECT_EQ(r2.values[0], 2.0f);
  EXPECT_EQ(r2.values[1], 3.0f);
  EXPECT_NEAR(r2.values[5], 170.57f, 1e-4f);
  EXPECT_EQ(r2.name, "Q257A           ");
  const char* list = arb1.data() + 214;
  EXPECT_EQ(DecodeF32(list + 0), 3.0f);  // numbered after the storage rows
  EXPECT_EQ(DecodeF32(list + 4), 1.0f);
  EXPECT_EQ(DecodeF32(list + 8), 3.0f);  // type "FeMa-L"
  EXPECT_EQ(DecodeF32(list + 12), 12.0f);
  EXPECT_GT(DecodeF32(list + 20), 0.0f);  // the weight, computed on leaving
  EXPECT_FLOAT_EQ(DecodeF32(list + 28), 0.395f);
  EXPECT_EQ(DecodeF32(list + 32), 8.0f);
  EXPECT_EQ(DecodeF32(list + 84), 9.0f);
  EXPECT_EQ(DecodeF32(list + 88), 1.5f);
  EXPECT_EQ(arb1.substr(214 + 92), "FL10-150/8-250  ");
  EXPECT_EQ(Bytes(suite_->suiteFolder() / "work/arbL.dat"), arb1.substr(102, 112));
  EXPECT_EQ(Bytes(PlanFile(2)).size(), 174u);

  // The list of the plan, with both sections.
  const std::string lst = Bytes(PlanFile(3));
  for (const char* line : {"Mattenliste", "   1        2  Q188A              6.000  2.300   41.67       83.35",
                           "   2        3  Q257A              6.000  2.300   56.86      170.57", "FL10-150/8-250"})
    EXPECT_NE(lst.find(line), std::string::npos) << line << "\n" << lst;

  // The plan's record carries the result mark; the state file names the
  // plan's series as the active ones.
  const std::string plann = PlanRecord();
  ASSERT_GE(plann.size(), 400u);
  EXPECT_EQ(plann.substr(project::record::kFlags, 3), "111");
  EXPECT_EQ(plann.substr(project::record::kName, 6), "PBEIDE");
  EXPECT_EQ(plann.substr(project::record::kCode, 5), "K.513");
  const std::string state = Bytes(suite_->suiteFolder() / "ZSTASTA.DAT");
  ASSERT_GE(state.size(), 194u);
  EXPECT_EQ(DecodeU16(state.data() + 160 + 15 * 2), 1u);
  EXPECT_EQ(DecodeU16(state.data() + 160 + 16 * 2), 1u);

  // What the pages showed.
  EXPECT_NE(Dump("s05").find("Allgemeine Angaben"), std::string::npos) << Dump("s05");
  EXPECT_NE(Dump("s14").find("Verwendet wird Lagermattenreihe  Nr. 1 = Lagermatten Q/R"), std::string::npos)
      << Dump("s14");
  EXPECT_NE(Dump("s14").find("Verwendet wird Listenmattenreihe Nr. 1 = Listenmatten"), std::string::npos);
  EXPECT_NE(Dump("s15").find(" Pos.     St\xc3\xbc""ck  Mattenbezeichn.      L\xc3\xa4nge  Breite      Gewicht"),
            std::string::npos)
      << Dump("s15");
  // The pattern "Q*" offers the six Q mats of the series in series order.
  const std::string popup = Dump("s19");
  std::size_t at = 0;
  for (const char* q : {"Q188A", "Q257A", "Q335A", "Q424A", "Q524A", "Q636A"}) {
    at = popup.find(std::string(" ") + q, at);
    EXPECT_NE(at, std::string::npos) << q << "\n" << popup;
  }
  EXPECT_EQ(popup.find("R188A"), std::string::npos);
  EXPECT_NE(Dump("s20").find("1          2  Q188A                6.000   2.300        83.35"), std::string::npos)
      << Dump("s20");
  EXPECT_NE(Dump("s26").find("2          3  Q257A                6.000   2.300       170.57"), std::string::npos)
      << Dump("s26");
  EXPECT_NE(Dump("s30").find("Listenmatten"), std::string::npos) << Dump("s30");
  EXPECT_NE(Dump("s35").find("3       1 FL10-150/8-250   12.000  0.0 N  0.000  0  0  125  125 9.000 1.500"),
            std::string::npos)
      << Dump("s35");
  EXPECT_NE(Dump("s35").find("FeMa-L   2.500"), std::string::npos);
  EXPECT_NE(Dump("s40").find("SCHNEIDESKIZZENANWAHL"), std::string::npos) << Dump("s40");
  EXPECT_NE(Dump("s40").find("Schneideskizze"), std::string::npos);
}

// The plan saved with the cutting sketch on: the save prints its list into
// the position's list file, with the mat list, the sketch, the references
// of its drawing pages and the weight summary.
TEST_F(Zede, SavedPlanWithTheSketchPrintsListSketchAndDrawings) {
  std::vector<std::string> actions = NewPlanActions();
  actions.insert(actions.end() - 2, "key Alt+S");
  std::string output;
  ASSERT_EQ(StartProcess(Script(actions), {}, &output), 0) << output;
  std::vector<std::string> list;
  {
    std::ifstream in(PlanFile(3));
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      list.push_back(l);
    }
  }
  const auto has = [&list](const std::string& line) {
    return std::find(list.begin(), list.end(), line) != list.end();
  };
  std::string all;
  for (const auto& l : list) all += l + "\n";
  EXPECT_TRUE(has(project::ControlRecord(20, 0, "Mattenliste"))) << all;
  EXPECT_TRUE(has("   1        2  Q188A              6.000  2.300   41.67       83.35")) << all;
  EXPECT_TRUE(has("   2        3  Q257A              6.000  2.300   56.86      170.57")) << all;
  EXPECT_TRUE(has(project::ControlRecord(30, 0, "SCHNEIDESKIZZE"))) << all;
  EXPECT_TRUE(has(project::ControlRecord(30, 0, "GESAMTGEWICHT NACH SCHNEIDESKIZZE"))) << all;
  char drawing[16];
  std::snprintf(drawing, sizeof drawing, "dat%04d.101", PlanEntry());
  EXPECT_TRUE(has(project::ControlRecord(25, 0, drawing))) << all;
  EXPECT_TRUE(fs::exists(PlanFile(101)));
  const std::string anfang = Bytes(PlanFile(101));
  EXPECT_EQ(anfang.rfind("Anfang", 0), 0u);

  // The work copy of the plan record carries the sketch's total.
  mesh::PlanRecord plan;
  SeqFileReader arb2 = SeqFileReader::Open(suite_->suiteFolder() / "work/arb2");
  std::string record;
  ASSERT_TRUE(arb2.read(record).ok());
  ASSERT_TRUE(mesh::DecodePlanRecord(record, 11, plan));
  EXPECT_NEAR(plan.d4, 253.92, 0.005);
}

TEST_F(Zede, DirectStartOpensThePlanRunsItOnceAndEndsWithBlank) {
  const std::string stapcom = Bytes(suite_->suiteFolder() / "STAPCOM");
  auto r = Start(Script(NewPlanActions()), {"zede"});
  ASSERT_EQ(r.reason, "ENDE") << r.reason;
  // The menu kept its last action in "STAPCOM"; a start from outside names none.
  std::ofstream(suite_->suiteFolder() / "STAPCOM", std::ios::binary) << stapcom;
  fs::remove(PlanFile(3));
  Reset();
  // An existing storage-mat plan opens with the page menu 201; "4" ends it.
  r = Start(Script({"type 4", "key Enter", "key Enter"}), {"zede", "PNEU"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.reason, "");
  EXPECT_EQ(mesh::SharedRecord().StorageCount, 2);
  EXPECT_NEAR(mesh::SharedRecord().WeightSums[0], 83.35 + 170.57, 1e-3);
  EXPECT_TRUE(fs::exists(PlanFile(3)));
}

TEST_F(Zede, ArgumentsThatOpenNoPlan) {
  // The launcher's user argument alone: the position menu.
  auto r = Start(Script({"tick", "key Esc"}), {"zede", "$_DEMO"});
  EXPECT_EQ(r.reason, "ENDE");

  EXPECT_NE(Dump("s01").find("PLANMENUE"), std::string::npos) << Dump("s01");
  Reset();
  // Two plan arguments: the position menu as well.
  r = Start(Script({"key Esc"}), {"zede", "P1", "P2"});
  EXPECT_EQ(r.reason, "ENDE");
  Reset();
  // A name longer than 16 characters names no plan; it is not cut to one.
  r = Start("", {"zede", "ABCDEFGHIJKLMNOPQ"});
  EXPECT_EQ(r.status, 1);
  const auto boxes = tessera_.calls("mesbox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].args[0].find("ABCDEFGHIJKLMNOPQ POSITION NICHT VORHANDEN"), std::string::npos);
}


TEST_F(Zede, ListMatPlanWithAFeMaLRow) {
  // Storage mats off (list mats on by themselves), one "FeMa-L" row chosen
  // by a pattern, its "DL2" set to 8.
  std::vector<std::string> a = {"type 1", "key Enter", "type PLIST", "key Enter", "key Enter", "key Enter",
                                "type 0", "key Enter"};
  for (int i = 0; i < 6; ++i) a.push_back("key Enter");
  for (const char* s : {"type 1", "key Enter", "type FL10*", "key Enter", "key Enter", "key Enter", "type 8",
                        "key Enter", "key PgDn", "key Enter", "key Esc"})
    a.emplace_back(s);
  const auto r = Start(Script(a), {"zede"});
  EXPECT_EQ(r.reason, "ENDE") << r.reason;
  EXPECT_NE(Dump("s12").find("Verwendet wird Listenmattenreihe Nr. 1 = Listenmatten"), std::string::npos)
      << Dump("s12");
  EXPECT_EQ(Dump("s12").find("Aktivieren Lagermattenreihe"), std::string::npos);
  // The core values of a 12 m "FeMa-L": "Lk" 9.000 and "Ak" 1.500.
  EXPECT_NE(Dump("s19").find("1       1 FL10-150/8-250   12.000  0.0 N  0.000  0  0  125  125 9.000 1.500"),
            std::string::npos)
      << Dump("s19");
  EXPECT_NE(Dump("s19").find("FeMa-L   2.500"), std::string::npos);
  // "DL2" 8 gives "GL2" 0.395.
  EXPECT_NE(Dump("s23").find("12.000  8.0 N  0.395"), std::string::npos) << Dump("s23");

  const std::string arb1 = Bytes(PlanFile(1));
  // A type-3 row holds columns 1 to 23 and its designation.
  ASSERT_EQ(arb1.size(), 102u + 23u * 4u + 16u);
  EXPECT_EQ(arb1.substr(102 + 92), "FL10-150/8-250  ");
  EXPECT_EQ(DecodeU32(arb1.data() + 8), 0u);   // storage rows
  EXPECT_EQ(DecodeU32(arb1.data() + 12), 1u);  // list rows
  const char* row = arb1.data() + 102;
  EXPECT_EQ(DecodeF32(row + 0), 1.0f);
  EXPECT_EQ(DecodeF32(row + 4), 1.0f);
  EXPECT_EQ(DecodeF32(row + 8), 3.0f);
  EXPECT_EQ(DecodeF32(row + 12), 12.0f);
  EXPECT_GT(DecodeF32(row + 20), 0.0f);  // the weight, computed on leaving
  EXPECT_FLOAT_EQ(DecodeF32(row + 28), 0.395f);
  EXPECT_EQ(DecodeF32(row + 32), 8.0f);
  EXPECT_EQ(DecodeF32(row + 84), 9.0f);
  EXPECT_EQ(DecodeF32(row + 88), 1.5f);
}

std::vector<std::string> FreeNumberingActions() {
  // Automatic positioning off; row 1 number 1, a length beyond the mat
  // refused; the appended row's number 2 repeated as 1 (message 11), then
  // 7; the row appended after it left empty.
  std::vector<std::string> a = {"type 1", "key Enter", "type PFREI", "key Enter", "key Enter"};
  for (int i = 0; i < 5; ++i) a.push_back("key Enter");
  for (const char* s : {"type 0", "key Enter", "key Enter",                            // automatic numbering off
                        "key Enter", "type 2", "key Enter", "type q188a", "key Enter",  // row 1
                        "type 6.5", "key Enter", "key Space",                           // beyond the mat
                        "type 6", "key Enter", "key Enter",                             // length, width
                        "type 1", "key Enter", "answer 116 ok",                         // row 2: a used number
                        "key Backspace", "type 7", "key Enter",
                        "type 1", "key Enter", "key Enter", "key Enter", "key Enter",   // quantity, mat as proposed
                        "key Enter", "key Enter", "key Enter", "key Enter", "key Esc"})
    a.emplace_back(s);
  return a;
}

TEST_F(Zede, StoragePageRulesWithFreeNumbering) {
  const auto a = FreeNumberingActions();
  const auto r = Start(Script(a), {"zede"});
  EXPECT_EQ(r.reason, "ENDE") << r.reason;
  std::vector<std::string> boxes;
  for (const auto& d : r.dialogs) boxes.push_back(d.texts.empty() ? std::string() : d.texts[0]);
  bool repeated = false;
  for (const auto& d : r.dialogs)
    for (const auto& t : d.texts) repeated = repeated || t.find("Positionsnummer ist im Plan schon vergeben") != std::string::npos;
  EXPECT_TRUE(repeated) << ::testing::PrintToString(boxes);
  const std::string arb1 = Bytes(PlanFile(1));
  ASSERT_EQ(arb1.size(), 102u + 2u * 56u) << ::testing::PrintToString(boxes);
  const Row r1 = RowAt(arb1, 102), r2 = RowAt(arb1, 158);
  EXPECT_EQ(r1.values[0], 1.0f);
  EXPECT_EQ(r1.values[3], 6.0f);
  EXPECT_EQ(r2.values[0], 7.0f);
  EXPECT_EQ(r2.values[1], 1.0f);
  EXPECT_EQ(r2.name, "Q188A           ");
  EXPECT_EQ(DecodeU32(arb1.data() + 48), 0u);  // automatic numbering off
}

TEST_F(Zede, EmptyPlanLeftWithoutSavingWritesNothing) {
  // The only row has no quantity: the page end gives message 74; leaving the
  // input (Esc) saves and lists nothing.
  std::vector<std::string> a = {"type 1", "key Enter", "type PLEER", "key Enter"};
  for (int i = 0; i < 9; ++i) a.push_back("key Enter");
  for (const char* s : {"key PgDn", "answer 116 ok", "key Esc", "key Esc"}) a.emplace_back(s);
  const auto r = Start(Script(a), {"zede"});
  EXPECT_EQ(r.reason, "ENDE") << r.reason;
  std::string texts;
  for (const auto& d : r.dialogs)
    for (const auto& t : d.texts) texts += t + "\n";
  EXPECT_NE(texts.find("Die einzige Zeile hat keine St\xc3\xbc""ckzahl."), std::string::npos) << texts;
  EXPECT_FALSE(fs::exists(PlanFile(1)));
  EXPECT_FALSE(fs::exists(PlanFile(3)));
}

TEST_F(Zede, TheMenusBatchEntryOpensTheSeriesMaintenance) {
  int runs = 0;
  mesh::SetSeriesMaintenance([&runs] { ++runs; });
  const auto r = Start(Script({"type 3", "key Enter", "key Esc"}), {"zede"});
  mesh::SetSeriesMaintenance({});
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(r.reason, "ENDE") << r.reason;
  // The menu shows itself again afterwards.
  EXPECT_NE(Dump("s02").find("PLANMENUE"), std::string::npos) << Dump("s02");
}

TEST_F(Zede, AutomaticPositioningSwitchedOnNumbersFromTheStartNumber) {
  const std::string stapcom = Bytes(suite_->suiteFolder() / "STAPCOM");
  auto r = Start(Script(FreeNumberingActions()), {"zede"});
  ASSERT_EQ(r.reason, "ENDE") << r.reason;
  std::ofstream(suite_->suiteFolder() / "STAPCOM", std::ios::binary) << stapcom;
  Reset();
  // The plan's rows 1 and 7; general data (steel grade, executions):
  // automatic positioning on from 101, then the storage mats, the cutting
  // sketch and "end", which the page menu offers next.
  r = Start(Script({"type 1", "key Enter", "key Enter", "type J", "key Enter", "type 101", "key Enter",
                    "key Enter", "key PgDn", "key Enter", "key Enter", "key Enter"}),
            {"zede", "PFREI"});
  EXPECT_EQ(r.reason, "") << r.reason;
  EXPECT_NE(Dump("s08").find("        101          2  Q188A"), std::string::npos) << Dump("s08");
  EXPECT_NE(Dump("s08").find("        102          1  Q188A"), std::string::npos) << Dump("s08");
  const std::string arb1 = Bytes(PlanFile(1));
  ASSERT_EQ(arb1.size(), 102u + 2u * 56u);
  EXPECT_EQ(RowAt(arb1, 102).values[0], 101.0f);
  EXPECT_EQ(RowAt(arb1, 158).values[0], 102.0f);
}

// The save command during the input of an opened plan saves the plan's own
// rows, whatever another plan left in memory before.
class ZedeSave : public Zede {
 protected:
  void SetUp() override {
    Zede::SetUp();
    const std::string stapcom = Bytes(suite_->suiteFolder() / "STAPCOM");
    const auto r = Start(Script(NewPlanActions()), {"zede"});
    ASSERT_EQ(r.reason, "ENDE") << r.reason;
    std::ofstream(suite_->suiteFolder() / "STAPCOM", std::ios::binary) << stapcom;
    arb1_ = Bytes(PlanFile(1));
    Reset();
    // What an earlier plan of the same run left: five other rows.
    mesh::Stahlco& m = mesh::SharedRecord();
    m.KeptStorageCount = 5;
    m.StorageCount = 5;
    for (int i = 1; i <= 5; ++i) {
      m.KeptStorageRows.at(i, 1) = 50.0f + static_cast<float>(i);
      m.KeptStorageRows.at(i, 2) = 9.0f;
      m.KeptStorageNames[i] = mesh::Name("R524A");
    }
    m.ExitStorageSeries = 7;
    tessera_.Clear();
  }
  void TearDown() override {
    mesh::SetCommitWriter({});
    Zede::TearDown();
  }
  // Opens PNEU directly, takes the general data from the page menu, gives
  // the save command there and leaves the input.
  console::ScriptedResult SaveFromGeneralData() {
    return Start(Script({"type 1", "key Enter", "menu 118", "key Esc"}), {"zede", "PNEU"});
  }
  std::string arb1_;
};

TEST_F(ZedeSave, SaveOnTheGeneralDataPageWritesThePlansOwnRows) {
  SaveFromGeneralData();
  EXPECT_EQ(input::saveStatus(), 0);
  const std::string saved = Bytes(PlanFile(1));
  ASSERT_EQ(saved.size(), 102u + 2u * 56u);
  EXPECT_EQ(saved.substr(102), arb1_.substr(102));
  EXPECT_EQ(DecodeU32(saved.data() + 8), 2u);
  // Header words 9 and 10 and the state file hold the plan's series.
  EXPECT_EQ(DecodeU32(saved.data() + 32), 1u);
  EXPECT_EQ(DecodeU32(saved.data() + 36), 1u);
  const std::string state = Bytes(suite_->suiteFolder() / "ZSTASTA.DAT");
  EXPECT_EQ(DecodeU16(state.data() + 160 + 15 * 2), 1u);
  EXPECT_EQ(DecodeU16(state.data() + 160 + 16 * 2), 1u);
  // The plan record carries the sums of these rows.
  // (the record: plan text 50, three grade texts, a count, the storage sum)
  const std::string record = Bytes(PlanFile(2));
  ASSERT_GE(record.size(), 110u);
  EXPECT_NEAR(DecodeF64(record.data() + 102), 83.35 + 170.57, 1e-3);
  // The record is marked as saved by the hook at input step 1.
  const std::string plann = PlanRecord();
  EXPECT_EQ(plann.substr(project::record::kValues14, 10), "    1    1");
}

TEST_F(ZedeSave, AWorkFileThatCannotBeWrittenIsReportedAndNothingIsMarked) {
  const std::string plann = Bytes(Project() / "PLANN");
  // The plan's rows reach "arbL.dat" when it is opened; the save's write fails.
  int commits = 0;
  mesh::SetCommitWriter([&commits](const fs::path& path, std::string_view data) -> std::string {
    if (path.filename() == "arbL.dat" && ++commits > 1) return "kein Platz";
    return WriteFileAtomic(path, data);
  });
  SaveFromGeneralData();
  EXPECT_NE(input::saveStatus(), 0);
  bool named = false;
  for (const auto& c : tessera_.calls("Error_Message")) named = named || c.args[0].find("arbL.dat") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(Bytes(PlanFile(1)), arb1_);
  EXPECT_EQ(Bytes(Project() / "PLANN"), plann);
}

// An existing plan whose files cannot be taken as they stand: a series
// number beyond the nine of its kind falls back to the active series; a plan
// whose rows cannot be read, or whose save another user's hold refuses, is
// neither saved nor printed, and its record stays as it was.
class ZedePlanFiles : public Zede {
 protected:
  void SetUp() override {
    Zede::SetUp();
    const std::string stapcom = Bytes(suite_->suiteFolder() / "STAPCOM");
    const auto r = Start(Script(NewPlanActions()), {"zede"});
    ASSERT_EQ(r.reason, "ENDE") << r.reason;
    std::ofstream(suite_->suiteFolder() / "STAPCOM", std::ios::binary) << stapcom;
    Reset();
    tessera_.Clear();
  }
  void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
};

TEST_F(ZedePlanFiles, SeriesBeyondNineUnreadableRowsAndARefusedSave) {
  const std::string arb1 = Bytes(PlanFile(1)), arb2 = Bytes(PlanFile(2)), plann = Bytes(Project() / "PLANN");
  const std::size_t entry = static_cast<std::size_t>(PlanEntry() - 1) * 400;
  struct Case {
    const char* name;
    std::function<void()> change;
    bool saved;
    const char* told;    // the call that told the engineer, or none
    const char* reason;  // how the direct start ended
  };
  const Case cases[] = {
      {"storage series 12 in the input file and the record",
       [&] {
         std::string a = arb1;
         EncodeU32(a.data() + 32, 12);
         Put(PlanFile(1), a);
         mesh::PlanRecord rec;
         SeqFileReader in = SeqFileReader::Open(PlanFile(2));
         std::string bytes;
         ASSERT_TRUE(in.read(bytes).ok());
         ASSERT_TRUE(mesh::DecodePlanRecord(bytes, 11, rec));
         rec.qr = 12;
         SeqFileWriter out;
         ASSERT_TRUE(out.write(mesh::EncodePlanRecord(rec, true)).ok());
         ASSERT_TRUE(out.save(PlanFile(2)).ok());
       },
       true, nullptr, ""},
      {"storage count beyond 200",
       [&] {
         std::string a = arb1;
         EncodeU32(a.data() + 8, 999);
         Put(PlanFile(1), a);
       },
       false, "Error_Message", "input left"},
      {"held by another user",
       [&] {
         std::string list = plann;
         EncodeText(list.data() + entry + project::record::kUser, "ANDERER", 50);
         Put(Project() / "PLANN", list);
       },
       false, "Message_LockPosition", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(PlanFile(1), arb1);
    Put(PlanFile(2), arb2);
    Put(Project() / "PLANN", plann);
    c.change();
    const std::string input = Bytes(PlanFile(1)), before = Bytes(Project() / "PLANN");
    fs::remove(PlanFile(3));
    Reset();
    tessera_.Clear();
    // The page menu's "end"; the run ends after the plan either way.
    const auto run = Start(Script({"type 4", "key Enter", "key Enter"}), {"zede", "PNEU"});
    EXPECT_EQ(run.reason, c.reason);
    const std::string after = Bytes(Project() / "PLANN");
    if (c.saved) {
      const std::string saved = Bytes(PlanFile(1));
      ASSERT_EQ(saved.size(), arb1.size());
      EXPECT_EQ(DecodeU32(saved.data() + 32), 1u);  // the active storage series
      EXPECT_EQ(saved.substr(102), arb1.substr(102));
      EXPECT_TRUE(fs::exists(PlanFile(3)));
      continue;
    }
    EXPECT_EQ(Bytes(PlanFile(1)), input);
    EXPECT_FALSE(fs::exists(PlanFile(3)));
    EXPECT_EQ(after.substr(entry, 95), before.substr(entry, 95));  // flags, values, save mark
    EXPECT_FALSE(tessera_.calls(c.told).empty());
  }
}

// The pages on their own, after the program's start.
class ZedePages : public Zede {};

TEST_F(ZedePages, PageMenuRefusesAnEntryBeyondTheStepSavedByTheHook) {
  // A typed entry number is taken while the entry is offered; after a save by
  // the hook at the storage mats (step 2) entries 3 to 5 are not, and the
  // typed 3 leaves the preset choice.
  struct Case { std::int16_t savedByHook; std::int32_t want; };
  for (const Case c : {Case{0, 3}, Case{1, 1}}) {
    std::int32_t choice = 1, code = 0;
    Page(Script({"type 3", "key Enter"}), [&] {
      project::compos().values[13] = 2;
      project::compos().values[14] = c.savedByHook;
      mesh::Zede0(code, choice, mesh::kZedeMaskFile, 203);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(choice, c.want) << c.savedByHook;
    Reset();
  }
}

TEST_F(ZedePages, CuttingSketchButtonsAndTheirHotKeys) {
  std::int32_t code = 0;
  mesh::SchneideFlags flags;
  Page(Script({"key Alt+S", "key Alt+L", "key Alt+S", "key Alt+S", "key Enter"}), [&] {
    mesh::Aussk(code);
    flags = mesh::SharedRecord().schneide;
  });
  // On, special lengths on, off (which turns them off), on again.
  EXPECT_NE(Dump("s01").find(" Sonderl\xc3\xa4ngen "), std::string::npos) << Dump("s01");
  EXPECT_EQ(Dump("s03").find("Sonderl"), std::string::npos) << Dump("s03");
  EXPECT_NE(Dump("s03").find("SCHNEIDESKIZZENANWAHL"), std::string::npos);
  EXPECT_EQ(flags.sketch, 1);
  EXPECT_EQ(flags.specialLength, 0);
  EXPECT_EQ(code, 0);
}

TEST_F(ZedePages, GeneralDataOfANewPlan) {
  // Storage mats off turns list mats on; list mats off as well is refused
  // (message 15); list series 5 has no name (message 73); automatic
  // positioning off moves the numbering mode by 4.
  std::int32_t storageSeries = 1, listSeries = 1, mode = 0, code = 0;
  float storage = 1.0f, list = 0.0f, start = 1.0f;
  std::int32_t autoNumbering = -1;
  const auto r = Page(Script({"key Enter", "type 0", "key Enter", "type 0", "key Enter", "answer 116 ok", "key Enter",
                              "type 5", "key Enter", "answer 116 ok", "key Backspace", "type 1", "key Enter",
                              "key Enter", "type 0", "key Enter", "key Enter"}),
                      [&] {
                        mesh::Stahlco& m = mesh::SharedRecord();
                        std::int32_t s = 0;
                        mesh::Init(m, s);
                        mesh::StartNewPlan(m);
                        mesh::Zede4v(storageSeries, listSeries, storage, list, start, mode, code, 1);
                        autoNumbering = m.AutoNumbering;
                      });
  std::string texts;
  for (const auto& d : r.dialogs)
    for (const auto& t : d.texts) texts += t + "\n";
  EXPECT_NE(texts.find("Der Plan muss mindestens eine Mattenart enthalten"), std::string::npos) << texts;
  EXPECT_NE(texts.find("Die Listenmattenreihe ist nicht vorhanden."), std::string::npos) << texts;
  EXPECT_EQ(storage, 0.0f);
  EXPECT_EQ(list, 1.0f);
  EXPECT_EQ(listSeries, 1);
  EXPECT_EQ(autoNumbering, 0);
  EXPECT_EQ(mode, 4);
  EXPECT_EQ(code, 0);
  EXPECT_NE(Dump("s03").find("Aktivieren Listenmattenreihe"), std::string::npos) << Dump("s03");
  EXPECT_EQ(Dump("s03").find("Aktivieren Lagermattenreihe"), std::string::npos) << Dump("s03");
  EXPECT_EQ(Dump("s03").find("Verwendet wird Lagermattenreihe"), std::string::npos) << Dump("s03");
}

TEST_F(ZedePages, AStorageSeriesWithoutANameOrZeroIsRefused) {
  // Storage series 5 has no name, 0 names none: message 72 each time, and
  // the field is edited again until series 1 is given.
  std::int32_t storageSeries = 1, listSeries = 1, mode = 0, code = 0;
  float storage = 1.0f, list = 0.0f, start = 1.0f;
  const auto r = Page(Script({"key Enter", "key Enter", "key Enter", "type 5", "key Enter", "answer 116 ok",
                              "key Backspace", "type 0", "key Enter", "answer 116 ok", "key Backspace", "type 1",
                              "key Enter", "key Enter", "key Enter", "key Enter", "key Enter"}),
                      [&] {
                        mesh::Stahlco& m = mesh::SharedRecord();
                        std::int32_t s = 0;
                        mesh::Init(m, s);
                        mesh::StartNewPlan(m);
                        mesh::Zede4v(storageSeries, listSeries, storage, list, start, mode, code, 1);
                      });
  int refused = 0;
  for (const auto& d : r.dialogs)
    for (const auto& t : d.texts) refused += t.find("Die Lagermattenreihe ist nicht vorhanden.") != std::string::npos;
  EXPECT_EQ(refused, 2) << Texts(r);
  EXPECT_EQ(storageSeries, 1);
  EXPECT_EQ(code, 0);
}

TEST_F(ZedePages, TypeChoiceOfAListRow) {
  // The cursor on the type text of a " Liste" row opens the choice; the
  // choice as it stands is "no change" (code 6), "FeMa-Q" gives type 4.
  struct Case { const char* keys; float want; std::int32_t code; };
  for (const Case c : {Case{"key Enter", 2.0f, 6}, Case{"type 3\nkey Enter", 4.0f, 0}}) {
    float type = 2.0f;
    std::int32_t code = 0;
    Page(std::string(c.keys) + "\ndump choice\n", [&] {
      std::array<Text<8>, 5> texts;
      mesh::Zede00(0, 0, 0, 0, code, 0, texts, type);
      std::int32_t put = 1, value = 2;
      std::int32_t word = kStateInput;
      Lmgpma(put, word, value);
      word = kStateCursorRow, value = 7;
      Lmgpma(put, word, value);
      word = kStateCursorColumn, value = 23;
      Lmgpma(put, word, value);
      mesh::Zede00(4, 24, 7, 23, code, 2, texts, type);
    });
    EXPECT_EQ(type, c.want) << c.keys;
    EXPECT_EQ(code, c.code) << c.keys;
    Reset();
  }
}

TEST(KeptSums, StorageAndListGroupsTimesTheExecutions) {
  auto r = std::make_unique<mesh::Stahlco>();
  r->Executions = 3.0f;
  r->KeptStorageCount = 2;
  r->KeptStorageRows.at(1, 6) = 12.5f;
  r->KeptStorageRows.at(2, 6) = 7.25f;
  r->KeptListCount = 3;
  const float groups[] = {1.0f, 2.0f, 7.0f};  // a group outside 1 to 3 counts in group 1
  for (int i = 1; i <= 3; ++i) {
    r->KeptListRows.at(i, 6) = 10.004f * static_cast<float>(i);
    r->KeptListRows.at(i, 21) = groups[i - 1];
  }
  r->WeightSums[6] = 42.0;
  const auto sums = mesh::KeptWeightSums(*r);
  EXPECT_NEAR(sums[0], 59.25, 1e-9);
  EXPECT_EQ(sums[1], 0.0);
  EXPECT_NEAR(sums[3], (10.0 + 30.01) * 3.0, 1e-4);
  EXPECT_NEAR(sums[4], 20.01 * 3.0, 1e-4);
  EXPECT_EQ(sums[5], 0.0);
  EXPECT_EQ(sums[6], 42.0);
}


// ---- Series maintenance ------------------------------------------------------

class ZedeSeries : public ZedePages {
 protected:
  console::ScriptedResult Maintenance(const std::vector<std::string>& actions) {
    return Page(Script(actions), [] {
      mesh::Stahlco& m = mesh::SharedRecord();
      std::int32_t s = 0;
      mesh::Init(m, s);
      mesh::Zede3();
    });
  }
  std::string Texts(const console::ScriptedResult& r) const {
    std::string texts;
    for (const auto& d : r.dialogs)
      for (const auto& t : d.texts) texts += t + "\n";
    return texts;
  }
  mesh::IndexRecord Index(int record) const {
    mesh::IndexRecord rec;
    int status = 0;
    mesh::Infml(status, rec, record);
    return rec;
  }
};

TEST_F(ZedeSeries, DeletingTheActiveStorageSeriesIsRefused) {
  const std::string before = Bytes(suite_->suiteFolder() / "INFM.DAT");
  const auto r = Maintenance({"type 5", "key Enter", "type 1", "key Enter", "key Enter", "answer 116 ok", "key Esc"});
  EXPECT_NE(Dump("s01").find("Mattenreihen"), std::string::npos) << Dump("s01");
  EXPECT_NE(Dump("s03").find("Lagermatten Q/R   1      Listenmatten     11"), std::string::npos) << Dump("s03");
  EXPECT_EQ(Bytes(suite_->suiteFolder() / "INFM.DAT"), before);
  EXPECT_FALSE(mesh::SharedRecord().seriesIndex.storageNames[1].blank());
  EXPECT_NE(Texts(r).find("aktiv"), std::string::npos) << Texts(r);
}


// The rows of a storage-mat series typed into its editor: each mat's
// designation and the rest of its row taken as offered.
std::vector<std::string> StorageRows(const std::vector<std::string>& mats) {
  std::vector<std::string> a;
  for (const auto& m : mats) {
    a.push_back("type " + m);
    for (int k = 0; k < 11; ++k) a.push_back("key Enter");
  }
  return a;
}

TEST_F(ZedeSeries, NewStorageSeriesWithThreeMatsAndALinearItem) {
  std::vector<std::string> a = {"type 1", "key Enter", "type Eigene Reihe", "key Enter", "key Enter"};
  for (const auto& s : StorageRows({"q188a", "R257A", "Q335A"})) a.push_back(s);
  // A linear item: no number from "STAB8" (message 22), mat flag 0.
  for (const char* s : {"type STAB8", "key Enter", "answer 116 ok", "key Enter", "type 0", "key Enter", "key Enter",
                        "key Enter", "key Enter", "key Enter", "key Enter", "key Enter", "key Esc"})
    a.emplace_back(s);
  const auto r = Maintenance(a);
  EXPECT_NE(Dump("s03").find("Neue Lagerreihe"), std::string::npos) << Dump("s03");
  const mesh::IndexRecord rec = Index(3);
  EXPECT_EQ(rec.key.trimmed(), "TABM2");
  EXPECT_EQ(rec.name.trimmed(), "Eigene Reihe");
  ASSERT_EQ(rec.count, 4) << Dump("s60");
  mesh::SeriesTableData t;
  int status = 0;
  mesh::Tabml(6, 2, rec.count, 0, status, t);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(t.names[1].trimmed(), "Q188A");
  EXPECT_EQ(t.values.at(1, mesh::sm::kShortNo), -188.0f);
  EXPECT_FLOAT_EQ(t.values.at(1, mesh::sm::kAsLong), 1.88f);
  EXPECT_EQ(t.values.at(2, mesh::sm::kShortNo), 257.0f);
  EXPECT_EQ(t.names[4].trimmed(), "STAB8");
  EXPECT_EQ(t.values.at(4, mesh::sm::kShortNo), 9999.0f);
  EXPECT_EQ(t.values.at(4, mesh::sm::kMatFlag), 0.0f);
  EXPECT_EQ(t.values.at(4, mesh::sm::kLength), 2.0f);
  EXPECT_FLOAT_EQ(t.values.at(4, mesh::sm::kWidth), 0.1f);
  EXPECT_FLOAT_EQ(t.values.at(4, mesh::sm::kOverlapTrans), -0.6f);
  EXPECT_EQ(mesh::SharedRecord().seriesIndex.storageNames[2].trimmed(), "Eigene Reihe");
  EXPECT_NE(Texts(r).find("keine Kurzbezeichnungszahl"), std::string::npos) << Texts(r);
}

TEST_F(ZedeSeries, NewListSeriesKeepsOverlapsInMetresAndSetsBarWeights) {
  std::vector<std::string> a = {"type 2", "key Enter", "type Liste B", "key Enter", "key Enter",
                                "type lq1", "key Enter", "key Enter", "key Enter", "type 8", "key Enter"};
  for (int k = 0; k < 23; ++k) a.push_back("key Enter");
  for (const char* s : {"key Enter", "key Enter", "key Esc"}) a.emplace_back(s);
  Maintenance(a);
  EXPECT_NE(Dump("s03").find("Neue Listenreihe"), std::string::npos) << Dump("s03");
  const mesh::IndexRecord rec = Index(13);
  EXPECT_EQ(rec.key.trimmed(), "TABL2");
  ASSERT_EQ(rec.count, 1) << Dump("s45");
  mesh::SeriesTableData t;
  int status = 0;
  mesh::Tabll(6, 2, rec.count, status, t);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(t.names[1].trimmed(), "LQ1");
  EXPECT_EQ(t.values.at(1, mesh::lm::kType), static_cast<float>(mesh::kTypeListe));
  EXPECT_EQ(t.values.at(1, mesh::lm::kDL1), 8.0f);
  EXPECT_FLOAT_EQ(t.values.at(1, mesh::lm::kGL1), 0.395f);
  EXPECT_FLOAT_EQ(t.values.at(1, mesh::lm::kUeDL), 0.3f);
  EXPECT_FLOAT_EQ(t.values.at(1, mesh::lm::kUeDQ), 0.3f);
  EXPECT_EQ(mesh::SharedRecord().seriesIndex.listNames[2].trimmed(), "Liste B");
}

TEST_F(ZedeSeries, SpecialLengthsOfSeriesOneAreWritten) {
  // Menu entry 6, "new", series 1 as offered; the first mat gets 5.5 m.
  const std::vector<std::string> a = {"type 6",   "key Enter", "type 1",  "key Enter", "key Enter",
                                      "type 5.5", "key Enter", "key PgDn", "key Enter", "key Esc", "key Esc"};
  Maintenance(a);
  EXPECT_NE(Dump("s03").find("Sonderl"), std::string::npos) << Dump("s03");
  mesh::SeriesTableData t;
  int count = 0, status = 0;
  mesh::Sondml(6, 1, count, status, t);
  ASSERT_EQ(status, 0) << Dump("s06") << Dump("s07");
  EXPECT_EQ(count, Index(2).count);
  EXPECT_FLOAT_EQ(t.values.at(1, mesh::sm::kSpecialLength), 5.5f);
  EXPECT_FLOAT_EQ(t.values.at(2, mesh::sm::kSpecialLength), t.values.at(2, mesh::sm::kLength));
}

TEST_F(Zede, PrintingStorageSeriesOneFromTheBatchEntryWritesDruckLst) {
  // Position menu: batch; series menu: print; series 1 as offered.
  std::string output;
  StartProcess(Script({"type 3", "key Enter", "type 4", "key Enter", "key Enter", "key Enter"}), {}, &output);
  const std::string list = Bytes(suite_->suiteFolder() / "DRUCK.LST");
  ASSERT_FALSE(list.empty()) << output;
  // In this process: the program ends with the viewer's chain code.
  fs::remove(suite_->suiteFolder() / "DRUCK.LST");
  const auto r = Start(Script({"type 3", "key Enter", "type 4", "key Enter", "key Enter", "key Enter"}), {"zede"});
  EXPECT_EQ(r.reason, "AUSGQW");
  EXPECT_EQ(Bytes(suite_->suiteFolder() / "DRUCK.LST"), list);
  EXPECT_NE(list.find("Lagermattenreihe TABM1"), std::string::npos) << list;
  EXPECT_NE(list.find("Mattenbezeichn.  Matte Grp.  Gew.  Gewicht"), std::string::npos) << list;
  EXPECT_NE(list.find("Q188A              J     1     J     3.020   6.000   0.250    1.88\r\n            -188"), std::string::npos) << list;
}

TEST_F(ZedeSeries, ANewNameSavesACopyUnderTheFirstFreeNumber) {
  // Series 1 changed under a name no series has: the copy goes to the first
  // free number, or to the free number typed in the target field.
  const mesh::IndexRecord source = Index(2);
  const std::string sourceTable = Bytes(suite_->suiteFolder() / "TABM1.DAT");
  struct Case {
    const char* name;
    std::vector<std::string> target;  // keys in the target field
    int number;
  };
  const Case cases[] = {{"Kopie", {"key Enter"}, 2}, {"Kopie B", {"type 5", "key Enter"}, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> a = {"type 3", "key Enter", "key Enter", "key Enter", std::string("type ") + c.name,
                                  "key Enter"};
    a.insert(a.end(), c.target.begin(), c.target.end());
    a.insert(a.end(), {"key PgDn", "key Enter", "key Esc"});
    Maintenance(a);
    EXPECT_NE(Dump("s06").find("Orginal:  Lagermatten Q/R"), std::string::npos) << Dump("s06");
    const mesh::IndexRecord copy = Index(c.number + 1);
    EXPECT_EQ(copy.key.trimmed(), "TABM" + std::to_string(c.number));
    EXPECT_EQ(copy.name.trimmed(), c.name);
    EXPECT_EQ(copy.count, source.count);
    EXPECT_EQ(copy.selector, c.number);
    // The source stays as it was.
    EXPECT_EQ(Index(2).name, source.name);
    EXPECT_EQ(Bytes(suite_->suiteFolder() / "TABM1.DAT"), sourceTable);
    mesh::SeriesTableData a1, b;
    int status = 0;
    mesh::Tabml(6, 1, source.count, 0, status, a1);
    mesh::Tabml(6, c.number, copy.count, 0, status, b);
    ASSERT_EQ(status, 0);
    for (int r = 1; r <= source.count; ++r) {
      EXPECT_EQ(a1.names[r], b.names[r]) << r;
      for (int col = 1; col <= 13; ++col) EXPECT_EQ(a1.values.at(r, col), b.values.at(r, col)) << r << " " << col;
    }
    Reset();
  }
  // The first free number the second copy passed by stays free.
  EXPECT_TRUE(Index(4).name.trimmed().empty() || Index(4).name.trimmed() == mesh::kDeletedSeriesName);
  EXPECT_FALSE(fs::exists(suite_->suiteFolder() / "TABM3.DAT"));
}

TEST_F(Zede, ANewListSeriesPrintedShowsItsOverlapsInMillimetresAndItsDoubleBars) {
  // Position menu: batch; a new list-mat series with "DL1" 8 as a double
  // bar; then its printout.
  std::vector<std::string> a = {"type 3",    "key Enter", "type 2",    "key Enter", "type Liste B", "key Enter",
                                "key Enter", "type lq1",  "key Enter", "key Enter", "key Enter",    "type 8",
                                "key Enter", "type 1",    "key Enter"};
  for (int k = 0; k < 22; ++k) a.push_back("key Enter");
  for (const char* s : {"key Enter", "key Enter", "type 4", "key Enter", "type 12", "key Enter", "key Enter"})
    a.emplace_back(s);
  const auto r = Start(Script(a), {"zede"});
  EXPECT_EQ(r.reason, "AUSGQW");
  const std::string list = Bytes(suite_->suiteFolder() / "DRUCK.LST");
  EXPECT_NE(list.find("Listenmattenreihe TABL2"), std::string::npos) << list;
  EXPECT_NE(list.find("LQ1             \r\n    12.000  150  8.0d  6.0  0.395 0.222  0  0  125  125  300  0.00"), std::string::npos)
      << list;
}

TEST_F(ZedeSeries, DeletingASeriesMarksItsIndexRecordAndTheChooserNoLongerOffersIt) {
  std::vector<std::string> a = {"type 1", "key Enter", "type Zwei", "key Enter", "key Enter"};
  for (const auto& s : StorageRows({"Q188A"})) a.push_back(s);
  // The appended row left blank ends the input; the key bar saves.
  for (const char* s : {"key Enter", "key Enter"}) a.emplace_back(s);
  const std::size_t chooser = a.size() + 3;  // the dump after typing 2 into the chooser
  for (const char* s : {"type 5", "key Enter", "type 2", "key Enter", "key Enter", "type 1", "key Enter",
                        "type 5", "key Enter", "key Esc", "key Esc"})
    a.emplace_back(s);
  Maintenance(a);
  char name[8];
  std::snprintf(name, sizeof name, "s%02zu", chooser);
  EXPECT_NE(Dump(name).find("Zwei              2"), std::string::npos) << Dump(name);
  const mesh::IndexRecord rec = Index(3);
  EXPECT_EQ(rec.key.trimmed(), "TABM2");
  EXPECT_EQ(rec.name.view(), mesh::kDeletedSeriesName);
  EXPECT_EQ(rec.count, 0);
  EXPECT_TRUE(mesh::SharedRecord().seriesIndex.storageNames[2].blank());
  // The table file stays until a series of that number is saved again.
  EXPECT_TRUE(fs::exists(suite_->suiteFolder() / "TABM2.dat") || fs::exists(suite_->suiteFolder() / "TABM2.DAT"));
  // The chooser after the delete offers series 1 and the list series only.
  std::snprintf(name, sizeof name, "s%02zu", chooser + 6);
  EXPECT_EQ(Dump(name).find("Zwei"), std::string::npos) << Dump(name);
  EXPECT_NE(Dump(name).find("Lagermatten Q/R   1"), std::string::npos) << Dump(name);
}

TEST_F(Zede, SpecialLengthsOfSeriesOnePrintedUnderTheirHeading) {
  // Batch; special lengths: new for series 1 and saved; then printed.
  const auto r = Start(Script({"type 3", "key Enter", "type 6", "key Enter", "type 1", "key Enter", "key Enter",
                               "type 5.5", "key Enter", "key PgDn", "key Enter", "type 3", "key Enter", "key Enter",
                               "key Enter"}),
                       {"zede"});
  EXPECT_EQ(r.reason, "AUSGQW");
  const std::string list = Bytes(suite_->suiteFolder() / "DRUCK.LST");
  EXPECT_NE(list.find("Sonderl\x84ngen der Lagermattenreihe  Nr. 1  Lagermatten Q/R"), std::string::npos) << list;
  EXPECT_NE(list.find("Q188A              j      6.00    2.30      5.50        2.30   "), std::string::npos) << list;
}

}  // namespace
}  // namespace vx
