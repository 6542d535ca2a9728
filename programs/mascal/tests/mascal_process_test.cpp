// The built mascal on positions of a project in a copy of the suite: the
// files it writes, the position record, the hand-over file and the list
// viewer it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "masonry/calc/tests/fixtures/positions.h"
#include "masonry/input/arb1.h"
#include "platform/vexostore/vexostore.h"
#include "programs/lister32/viewer.h"
#include "programs/mascal/tests/mascal_run.h"
#include "project/arbi.h"
#include "project/batch_list.h"
#include "project/load_bindings.h"
#include "masonry/kernel/arb8_decode.h"
#include "platform/tessera/linux_tessera.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"
#include "screen/metafile_records.h"

namespace vx::mascal::testing {
namespace {

class MascalProcess : public MascalRun {};

TEST_F(MascalProcess, CalculatesAPositionAndHandsTheListToTheViewer) {
  AddPosition(101, "WAENDE", masonry::fixtures::SeparateWalls());
  HandOver(101);
  const std::string input = Bytes(Project("dat0101.001"));
  ASSERT_EQ(RunProgram("mascal"), 0) << stderrText();

  // The list: the input report first (the position's description and its
  // walls), then the results from control record 23; control record 2 last.
  std::vector<std::string> list;
  ASSERT_TRUE(ReadTextFile(Project("dat0101.003"), list).ok());
  ASSERT_FALSE(list.empty());
  const auto results = std::find(list.begin(), list.end(), "\\  23   2   0");
  ASSERT_NE(results, list.end());
  const auto report = std::find(list.begin(), list.end(), "\\  30   0  21POSITIONSBESCHREIBUNG");
  EXPECT_LT(report - list.begin(), results - list.begin());
  EXPECT_NE(std::find_if(list.begin(), results, [](const std::string& l) { return l.find("Wand  1:") != std::string::npos; }),
            results);
  EXPECT_EQ(list.back(), "\\   2   0   0");
  // The results, byte for byte the kernel's file; the input untouched.
  const std::string arb8 = Bytes(Work("arb8"));
  ASSERT_FALSE(arb8.empty());
  EXPECT_EQ(Bytes(Project("dat0101.008")), arb8);
  EXPECT_EQ(Bytes(Project("dat0101.001")), input);
  // ARB1 holds the keyword text.
  EXPECT_EQ(Bytes(Work("arb1")).substr(0, 4), "AL\r\n");

  const project::PositionRecord r = Record(101);
  EXPECT_EQ(r.flags[0], '1');
  EXPECT_EQ(r.flags[2], '1');
  EXPECT_EQ(r.flags[7], '1');
  EXPECT_EQ(r.name.trimmed(), "WAENDE");
  project::Handover h;
  std::vector<std::string> arbi;
  ASSERT_TRUE(ReadTextFile(Work("arbi"), arbi).ok());
  ASSERT_TRUE(project::ParseHandover(arbi, h));
  EXPECT_EQ(h.number, 101);
  EXPECT_EQ(std::string(h.path.view().substr(0, static_cast<std::size_t>(h.pathLength))), "STAPEL.EXE");

  // The viewer printed the list of the position into its project folder.
  EXPECT_TRUE(chainEnded_);
  EXPECT_TRUE(WaitFor(Project("WAENDE.pdf"), 1)) << stderrText();
}

// The largest line load of internal combination c over the strips of the
// foot level of wall i (1-based) of a result file.
double FootLoad(const std::string& arb8, int i, int c) {
  masonry::arb8::FileHeader head;
  EXPECT_TRUE(masonry::arb8::DecodeAt(arb8, 0, head));
  const std::int32_t b0 = head.block_offset.at(static_cast<std::size_t>(i - 1));
  auto i16 = [&](std::int64_t at) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(arb8.at(at)) |
                                     (static_cast<unsigned char>(arb8.at(at + 1)) << 8));
  };
  const int k = i16(b0 + 82);
  std::int32_t entry = 0;
  for (int b = 3; b >= 0; --b) entry = (entry << 8) | static_cast<unsigned char>(arb8.at(b0 + 84 + 4 * (k + 2) + b));
  masonry::arb8::LevelRecord level;
  EXPECT_TRUE(masonry::arb8::DecodeLevel(arb8, entry, level));
  double best = -1e30;
  for (const auto& item : level.items) best = std::max<double>(best, item.loads[static_cast<std::size_t>(c)]);
  return best;
}

TEST_F(MascalProcess, EveryWallCalculatedLeavesTheLoadStore) {
  for (int mode = 0; mode <= 1; ++mode) {
    const int number = 101 + mode;
    AddPosition(number, mode == 0 ? "WAENDE" : "SYSTEM",
                mode == 0 ? masonry::fixtures::SeparateWalls() : masonry::fixtures::WallSystem());
    HandOver(number);
    ASSERT_EQ(RunProgram("mascal"), 0) << stderrText();
    char name[16];
    std::snprintf(name, sizeof name, "dat%04d.", number);
    const std::string arb8 = Bytes(Project(std::string(name) + "008"));
    masonry::arb8::FileHeader head;
    ASSERT_TRUE(masonry::arb8::DecodeAt(arb8, 0, head));
    ASSERT_EQ(head.wall_count, mode == 0 ? 2 : 3);
    for (int i = 0; i < head.wall_count; ++i) ASSERT_EQ(head.status[static_cast<std::size_t>(i)].result_code, 0) << i;

    const std::string store = "C:\\VENDRIX\\W1\\D1\\" + std::string(name) + "017";
    std::int32_t handle = 0;
    ASSERT_EQ(vexostore::LoadSerializeData(1, store, handle), 0);
    ASSERT_NE(handle, 0);
    vexostore::LoadStoreContents c;
    ASSERT_TRUE(vexostore::LoadGetContents(handle, c));
    EXPECT_EQ(c.positionNumber, number);
    EXPECT_EQ(c.supports.size(), static_cast<std::size_t>(head.wall_count));
    EXPECT_EQ(c.loads.size(), 3u);
    for (int i = 1; i <= head.wall_count; ++i) {
      double g = 0, q = 0;
      EXPECT_EQ(vexostore::LoadGetReactionValue(i, 1, 1, g, handle), 0);
      EXPECT_EQ(vexostore::LoadGetReactionValue(i, 3, 1, q, handle), 0);
      EXPECT_FLOAT_EQ(static_cast<float>(g), static_cast<float>(FootLoad(arb8, i, 0))) << i;
      EXPECT_FLOAT_EQ(static_cast<float>(q), static_cast<float>(FootLoad(arb8, i, 1))) << i;
      EXPECT_GT(q, 0) << i;
    }
    char date[26] = {};
    vexostore::LoadGetInputDate(handle, std::span<char>(date, 25));
    vexostore::LoadFreeData(handle);
    tessera::LinuxTessera real;
    Text<25> want;
    real.modify_date("C:\\VENDRIX\\W1\\D1\\" + std::string(name) + "001", want);
    EXPECT_EQ(std::string(Trimmed(date)), std::string(want.trimmed()));
    EXPECT_EQ(Record(number).flags[16], '1');
  }
}

TEST_F(MascalProcess, AMissingInputFileEndsBeforeAnythingIsWritten) {
  AddPosition(101, "OHNE", masonry::fixtures::SeparateWalls(), true);
  HandOver(101);
  const std::string plann = Bytes(Project("PLANN"));
  EXPECT_NE(RunProgram("mascal", {"answer box ok"}), 0);
  EXPECT_NE(stderrText().find("dat0101.001"), std::string::npos) << stderrText();
  for (const char* f : {"dat0101.003", "dat0101.008", "dat0101.017"}) EXPECT_FALSE(fs::exists(Project(f))) << f;
  EXPECT_EQ(Bytes(Project("PLANN")), plann);
}

// Position A takes the total foot load of B's wall 1 over, with factor 0.5,
// as the dead load of its own wall 1's load; B was never calculated.
class LoadTransfer : public MascalRun {
 protected:
  void SetUp() override {
    MascalRun::SetUp();
    masonry::Mwein a = masonry::fixtures::SeparateWalls();
    a.LoadCount(1) = 1;
    a.LoadKind(1, 1) = 'L';
    a.LoadCode(1, 1) = Text<2>("vG");
    a.LoadWidth(1, 1) = 1.0f;
    a.LoadValue4(1, 1) = 1.0f;
    a.LoadValue5(1, 1) = 1.0f;
    AddPosition(101, "A_WAND", a);
    AddPosition(102, "B_WAND", masonry::fixtures::SeparateWalls());
    project::BindRecordFields f;
    f.i = 1;
    f.j = 1;
    f.k = 1;
    f.source = 1;
    f.support = 1;
    f.load = 3;
    f.reaction = 1;
    f.factor = 0.5;
    std::int32_t count = 1;
    ASSERT_EQ(vexostore::InitBindData("C:\\VENDRIX\\W1\\D1\\dat0101.016", 0, count), 0);
    ASSERT_EQ(vexostore::SetIBindStructData(0, project::EncodeBindRecord(f)), 0);
    ASSERT_EQ(vexostore::SetIPathName(0, "B_WAND"), 0);
    ASSERT_EQ(vexostore::LoadBindSerializeData(0), 0);
    vexostore::LoadBindFree();
    HandOver(101);
  }
};

TEST_F(LoadTransfer, TheSupportingPositionIsCalculatedFirstAndTheChainComesBack) {
  ASSERT_EQ(RunProgram("mascal", {"answer box yes"}), 0) << stderrText();
  EXPECT_TRUE(chainEnded_);
  // B was calculated and left its store; the way back calculated A.
  ASSERT_TRUE(fs::exists(Project("dat0102.017"))) << stderrText();
  EXPECT_TRUE(fs::exists(Project("dat0101.008"))) << stderrText();
  for (const char* f : {"dat0102.030", "dat0102.031"}) EXPECT_FALSE(fs::exists(Project(f))) << f;
  EXPECT_FALSE(fs::exists(Work("Arb_LW")));
  std::int32_t handle = 0;
  ASSERT_EQ(vexostore::LoadSerializeData(1, "C:\\VENDRIX\\W1\\D1\\dat0102.017", handle), 0);
  double total = 0;
  EXPECT_EQ(vexostore::LoadGetReactionValue(1, 3, 1, total, handle), 0);
  vexostore::LoadFreeData(handle);
  ASSERT_GT(total, 0);
  // A's keyword text (the last run's ARB1) carries the reaction times the factor.
  char want[32];
  std::snprintf(want, sizeof want, "%.3f", total * 0.5);
  const std::string text = Bytes(Work("arb1"));
  const std::size_t be = text.find("BE\r\n");
  ASSERT_NE(be, std::string::npos) << text;
  const std::string row = text.substr(be + 4, text.find("\r\n", be + 4) - be - 4);
  EXPECT_NE(row.find(want), std::string::npos) << row << " / " << want;
  // The refreshed binding holds the store's value now.
  std::int32_t count = 0;
  ASSERT_EQ(vexostore::InitBindData("C:\\VENDRIX\\W1\\D1\\dat0101.016", 1, count), 0);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(vexostore::LoadBindSerializeData(1), 0);
  vexostore::BindRecord r{};
  ASSERT_EQ(vexostore::GetIBindStructData(0, r), 0);
  vexostore::LoadBindFree();
  EXPECT_EQ(project::DecodeBindRecord(r).value, total);
  project::Handover h;
  std::vector<std::string> arbi;
  ASSERT_TRUE(ReadTextFile(Work("arbi"), arbi).ok());
  ASSERT_TRUE(project::ParseHandover(arbi, h));
  EXPECT_EQ(h.number, 101);
}

TEST_F(LoadTransfer, TheAnswerNoWritesNothing) {
  EXPECT_NE(RunProgram("mascal", {"answer box no"}), 0);
  for (const char* f : {"dat0101.003", "dat0101.008", "dat0102.017", "dat0102.030", "dat0102.031"})
    EXPECT_FALSE(fs::exists(Project(f))) << f;
  EXPECT_FALSE(fs::exists(Work("Arb_LW")));
}

TEST_F(MascalProcess, AFailedWallLeavesTheEarlierStoreAsItWas) {
  AddPosition(102, "SYSTEM", masonry::fixtures::WallSystem());
  HandOver(102);
  ASSERT_EQ(RunProgram("mascal"), 0) << stderrText();
  const std::string store = Bytes(Project("dat0102.017"));
  ASSERT_FALSE(store.empty());
  const std::string results = Bytes(Project("dat0102.008"));
  masonry::Mwein failing = masonry::fixtures::WallSystem();
  failing.SystemRowValue5(2) = 0;  // a strip width of 0 fails the second storey
  AddPosition(102, "SYSTEM", failing);
  HandOver(102);
  ASSERT_EQ(RunProgram("mascal"), 0) << stderrText();
  EXPECT_NE(Bytes(Project("dat0102.008")), results);
  EXPECT_EQ(Bytes(Project("dat0102.008")), Bytes(Work("arb8")));
  EXPECT_EQ(Bytes(Project("dat0102.017")), store);
  // The list shows the storey's kernel message.
  std::vector<std::string> list;
  ASSERT_TRUE(ReadTextFile(Project("dat0102.003"), list).ok());
  bool shown = false;
  for (const auto& l : list) shown = shown || (l.find("Wand  2") != std::string::npos && l.find("1001") != std::string::npos);
  EXPECT_TRUE(shown);
}

// The batch driver and mascal chained by themselves through a batch list.
// Every position asks for the full result list.
TEST_F(MascalProcess, ABatchRunsThroughTheListByItself) {
  auto full = [](masonry::Mwein rec) {
    for (int k = 1; k <= 17; ++k) rec.SetPrintOption(k, 1);
    rec.SetPrintOption(8, 2);
    return rec;
  };
  masonry::Mwein failing = full(masonry::fixtures::WallSystem());
  failing.SystemRowValue5(2) = 0;  // a strip width of 0 fails the second storey
  AddPosition(101, "GUT1", full(masonry::fixtures::SeparateWalls()));
  AddPosition(102, "FEHLT", full(masonry::fixtures::SeparateWalls()), true);
  AddPosition(103, "VERSAGT", failing);
  // The second wall system with its drawings (switches 15 to 17, among all
  // the others): its list places them too.
  AddPosition(104, "GUT2", full(masonry::fixtures::WallSystem()));
  std::string stap;
  const char* names[4] = {"GUT1", "FEHLT", "VERSAGT", "GUT2"};
  for (int n = 0; n < project::kBatchListEntries; ++n) {
    project::BatchEntry e;
    if (n < 4) {
      e.name = Text<16>(names[n]);
      e.code = Text<5>("K.734");
      e.number = 101 + n;
      e.status = Text<4>("");
    }
    stap += project::EncodeBatchEntry(e);
  }
  ASSERT_EQ(WriteFileAtomic(Work("STAP"), stap), "");
  SetOutputMode(2);
  ASSERT_EQ(RunProgram("stapel"), 0) << stderrText();
  EXPECT_TRUE(chainEnded_);
  std::vector<std::string> log;
  ASSERT_TRUE(ReadTextFile(Work("STAPEL.LOG"), log).ok());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Stapel abgearbeitet") << stderrText();
  const std::string list = Bytes(Work("STAP"));
  std::vector<std::string> statuses;
  for (int n = 0; n < 4; ++n) statuses.push_back(list.substr(static_cast<std::size_t>(n) * 36 + 25, 4));
  EXPECT_EQ(statuses, (std::vector<std::string>{"   1", "  -1", "   1", "   1"}));
  for (int number : {101, 103, 104}) {
    char name[16];
    std::snprintf(name, sizeof name, "dat%04d.", number);
    EXPECT_TRUE(fs::exists(Project(std::string(name) + "003"))) << number;
    EXPECT_TRUE(fs::exists(Project(std::string(name) + "008"))) << number;
    EXPECT_EQ(fs::exists(Project(std::string(name) + "017")), number != 103) << number;
    const project::PositionRecord r = Record(number);
    EXPECT_EQ(r.flags[2], '1') << number;
    EXPECT_EQ(r.flags[7], '1') << number;
    EXPECT_EQ(r.flags[16], number != 103 ? '1' : '0') << number;
  }
  EXPECT_FALSE(fs::exists(Project("dat0102.003")));
  // Every drawing the list of a calculated position places lies in the
  // project: the input sketches of the separate walls; for the wall systems
  // also the system drawing, and for the drawn one two per wall.
  for (const auto& [number, least] : {std::pair{101, 1}, std::pair{103, 2}, std::pair{104, 7}}) {
    char name[16];
    std::snprintf(name, sizeof name, "dat%04d.003", number);
    std::vector<std::string> placed;
    ASSERT_TRUE(ReadTextFile(Project(name), placed).ok()) << name;
    int drawings = 0;
    for (const std::string& l : placed) {
      if (l.rfind("\\  25   0  11", 0) != 0) continue;
      ++drawings;
      EXPECT_TRUE(fs::exists(Project(std::string(Trimmed(l.substr(13)))))) << number << ": " << l;
    }
    EXPECT_GE(drawings, least) << number;
  }
  // The failing storey is marked in its list.
  EXPECT_NE(Bytes(Project("dat0103.003")).find("1001"), std::string::npos);
  // The full lists: the tables of every wall, and after the failing storey
  // of 103 nothing more.
  struct Expected {
    int number;
    std::vector<std::pair<std::string, int>> counts;
  };
  for (const Expected& e : std::vector<Expected>{
           {101, {{"Baustoff und Kennwerte", 2}, {"Deckenauflager und Erddruck", 1}, {"Erddruckbeiwert", 1},
                  {"Wand  2: Kellerwand", 1}, {"Linienlasten in den Nachweisschnitten", 0}}},
           {103, {{"Baustoff und Kennwerte", 1}, {"Linienlasten in den Nachweisschnitten", 1}, {"Nr 3", 0}}},
           {104, {{"Baustoff und Kennwerte", 3}, {"Linienlasten in den Nachweisschnitten", 3},
                  {"Streifenlasten an Kopf", 3}, {"Plattenmomente der Wand", 3}, {"Momente der Nachweisstreifen", 3},
                  {"Querkr\x84" "fte der Nachweisstreifen", 3}, {"Randspannungen, alle Kombinationen", 3}}}}) {
    char name[16];
    std::snprintf(name, sizeof name, "dat%04d.003", e.number);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextFile(Project(name), lines).ok()) << name;
    for (const auto& [text, n] : e.counts) {
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }), n)
          << e.number << ": " << text;
    }
  }
}

}  // namespace
}  // namespace vx::mascal::testing

namespace vx::mascal::testing {
namespace {

// The control records of the results in their order: every table opens
// with its head (13), its body (14) and ends (15) before the next one
// starts; a heading (30) follows the lines it needs (9); the list ends with
// record 2.
void ExpectResultControlRecordsInOrder(const std::vector<std::string>& list, int leastTables) {
  const auto results = std::find(list.begin(), list.end(), "\\  23   2   0");
  ASSERT_NE(results, list.end());
  int open = 0, previous = 23, tables = 0;
  for (auto it = results + 1; it != list.end(); ++it) {
    if (it->size() < 5 || (*it)[0] != '\\') continue;
    const int code = std::stoi(it->substr(1, 4));
    SCOPED_TRACE(std::to_string(it - list.begin() + 1) + ": " + *it);
    if (code == 13) {
      EXPECT_EQ(open, 0);
      open = 13;
    } else if (code == 14) {
      EXPECT_EQ(open, 13);
      open = 14;
    } else if (code == 15) {
      EXPECT_EQ(open, 14);
      open = 0;
      ++tables;
    } else if (code == 30) {
      EXPECT_EQ(previous, 9);
    }
    previous = code;
  }
  EXPECT_EQ(open, 0);
  EXPECT_EQ(previous, 2);
  EXPECT_GE(tables, leastTables);
}

// The result list of a wall system with the stress tables asked for: the
// combination list, a heading with the wall's state for every position, and
// the stress tables of all combinations and of the governing one.
TEST_F(MascalProcess, TheListCarriesTheResultTablesOfEveryWall) {
  masonry::Mwein rec = masonry::fixtures::WallSystem();
  for (int k = 1; k <= 17; ++k) rec.SetPrintOption(k, 1);
  rec.SetPrintOption(8, 2);
  AddPosition(102, "SYSTEM", rec);
  HandOver(102);
  ASSERT_EQ(RunProgram("mascal"), 0) << stderrText();
  std::vector<std::string> list;
  ASSERT_TRUE(ReadTextFile(Project("dat0102.003"), list).ok());
  auto count = [&](std::string_view needle) {
    return std::count_if(list.begin(), list.end(),
                         [&](const std::string& l) { return l.find(needle) != std::string::npos; });
  };
  auto at = [&](std::string_view needle) {
    return std::find_if(list.begin(), list.end(),
                        [&](const std::string& l) { return l.find(needle) != std::string::npos; }) -
           list.begin();
  };
  // The input report first, then the results from control record 23.
  EXPECT_NE(std::find_if(list.begin(), list.end(), [](const std::string& l) { return l.rfind("\\  23", 0) == 0; }),
            list.end());
  EXPECT_EQ(count("Lastkombinationen"), 1);
  EXPECT_EQ(count("Ergebnis der Wand: nachgewiesen"), 3);
  EXPECT_EQ(count("Randspannungen, alle Kombinationen"), 3);
  EXPECT_LT(at("Lastkombinationen"), at("Ergebnis der Wand"));
  EXPECT_LT(at("Randspannungen, alle Kombinationen"), at("Randspannungen, ma"));
  // Per wall, in the list's order: its material and slab bearings, the
  // segment list, the distributions over the segments of switches 2 to 7,
  // then the stress tables.
  const std::vector<std::string> order{"Baustoff und Kennwerte", "Deckenauflager und Erddruck", "Wandabschnitte",
                                       "Linienlasten in den Nachweisschnitten", "Streifenlasten an Kopf",
                                       "Plattenmomente der Wand", "Momente der Nachweisstreifen",
                                       "Querkr\x84" "fte der Wand", "Querkr\x84" "fte der Nachweisstreifen",
                                       "Nachweise der Wand"};
  for (const std::string& t : order) EXPECT_EQ(count(t), 3) << t;
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i];
  // The strip moments of the top storey's segment under its opening have
  // no middle row: its head rows are followed by the foot rows.
  const auto table = list.begin() + at("Momente der Nachweisstreifen");
  const auto head = std::find_if(table, list.end(), [](const std::string& l) { return l.rfind("   2 Kopf    1", 0) == 0; });
  ASSERT_NE(head, list.end());
  const auto next = std::find_if(head + 1, list.end(), [](const std::string& l) {
    return l.size() > 14 && l.substr(4, 10).find_first_not_of(' ') != std::string::npos;
  });
  ASSERT_NE(next, list.end());
  EXPECT_EQ(next->rfind("     Fu\xE1     1", 0), 0u) << *next;
  ExpectResultControlRecordsInOrder(list, 30);
  // Every figure of the tables fits its field.
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const std::string& l) { return l.find("****") != std::string::npos; }), 0);
  EXPECT_EQ(count("fehlerhaft"), 0);
}

}  // namespace
}  // namespace vx::mascal::testing

namespace vx::mascal::testing {
namespace {

// The drawings of a wall system in the list, switches 15 to 17 on: after the
// input report's own drawings, the wall-system drawing, then per wall the
// load distribution at the check levels and at head, middle and foot. Each
// drawing file the list names lies in the project, is a well-formed
// metafile with finite numbers, and the list viewer paints it.
TEST_F(MascalProcess, TheListPlacesTheSystemAndTheResultDrawings) {
  // Painting texts needs the application's fonts.
  static int argc = 1;
  static char name[] = "mascal_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
  (void)app;
  masonry::Mwein rec = masonry::fixtures::WallSystem();
  for (int k = 1; k <= 17; ++k) rec.SetPrintOption(k, 0);
  for (int k : {10, 15, 16, 17}) rec.SetPrintOption(k, 1);
  rec.SetPrintOption(8, 1);
  AddPosition(102, "SYSTEM", rec);
  HandOver(102);
  ASSERT_EQ(RunProgram("mascal"), 0) << stderrText();
  std::vector<std::string> list;
  ASSERT_TRUE(ReadTextFile(Project("dat0102.003"), list).ok());
  const auto results = std::find_if(list.begin(), list.end(), [](const std::string& l) { return l.rfind("\\  23", 0) == 0; });
  ASSERT_NE(results, list.end());
  std::vector<std::string> names;
  for (auto it = results; it != list.end(); ++it)
    if (it->rfind("\\  25   0  11", 0) == 0) names.push_back(it->substr(13));
  ASSERT_EQ(names.size(), 7u);
  std::vector<std::string> titles;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextFile(Project(name), lines).ok());
    // VX_KEEP_DRAWINGS=<folder> keeps the drawing files to be looked at.
    if (const char* keep = std::getenv("VX_KEEP_DRAWINGS")) {
      std::error_code ec;
      fs::copy_file(Project(name), fs::path(keep) / name, fs::copy_options::overwrite_existing, ec);
    }
    MetafileReader reader(lines, MetaDialect::kWindow);
    ASSERT_TRUE(reader.header());
    MetaRecord r;
    int draws = 0;
    bool faulty = false;
    std::string title;
    while (reader.next(r)) {
      faulty = faulty || r.faulty;
      draws += r.code == 5 || r.code == 6;
      if (r.code == 8 && (r.text.rfind("Wandsystem", 0) == 0 || r.text.rfind("Lastverteilung", 0) == 0))
        title = std::string(Trimmed(r.text));
    }
    EXPECT_FALSE(faulty);
    EXPECT_GT(draws, 20);
    titles.push_back(std::string(Trimmed(title.substr(0, std::min<std::size_t>(title.size(), 26)))));
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_TRUE(lister::PaintMetafile(painter, QRectF(0, 0, 800, 600), lines));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Wandsystem", "Lastverteilung   Wand DG", "Lastverteilung   Wand DG",
                                              "Lastverteilung   Wand OG", "Lastverteilung   Wand OG",
                                              "Lastverteilung   Wand EG", "Lastverteilung   Wand EG"}));
  // The chained viewer printed the list with its drawings, one PDF page for
  // each page the page model lays out.
  ASSERT_TRUE(WaitFor(Project("SYSTEM.pdf"), 1)) << stderrText();
  std::string pdf;
  ASSERT_TRUE(ReadFile(Project("SYSTEM.pdf"), pdf));
  const std::regex page("/Type\\s*/Page(?![s])");
  const auto pages = std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator());
  EXPECT_EQ(pages, static_cast<long>(lister::LayOut(list, lister::Layout{}).size()));
}

}  // namespace
}  // namespace vx::mascal::testing

namespace vx::mascal::testing {
namespace {

// The result list of separate walls, a basement wall among them, with every
// output switch on: headings of 16 characters, the basement-wall block
// before the wall's checks, the stress tables of all combinations and of
// the governing one without their first ten columns, and none of the
// distributions of a wall system.
TEST_F(MascalProcess, TheListOfSeparateWallsWithEverySwitch) {
  masonry::Mwein rec = masonry::fixtures::SeparateWalls();
  for (int k = 1; k <= 17; ++k) rec.SetPrintOption(k, 1);
  rec.SetPrintOption(8, 2);
  AddPosition(101, "WAENDE", rec);
  HandOver(101);
  ASSERT_EQ(RunProgram("mascal"), 0) << stderrText();
  std::vector<std::string> list;
  ASSERT_TRUE(ReadTextFile(Project("dat0101.003"), list).ok());
  ExpectResultControlRecordsInOrder(list, 8);
  auto count = [&](std::string_view needle) {
    return std::count_if(list.begin(), list.end(),
                         [&](const std::string& l) { return l.find(needle) != std::string::npos; });
  };
  auto at = [&](std::string_view needle) {
    return std::find(list.begin(), list.end(), needle) - list.begin();
  };
  EXPECT_LT(at("\\  30   0  16 W1         Nr 1"), at("\\  30   0  16 KW 1       Nr 2"));
  EXPECT_EQ(count("Ergebnis der Wand: nachgewiesen"), 2);
  // The first wall of the simplified method, the basement wall of the more
  // exact one.
  EXPECT_EQ(count("Randspannungen (vereinfachtes Verfahren), alle Kombinationen"), 1);
  EXPECT_EQ(count("Randspannungen (vereinfachtes Verfahren), ma"), 1);
  EXPECT_EQ(count("Randspannungen, alle Kombinationen"), 1);
  EXPECT_EQ(count("Randspannungen, ma"), 1);
  EXPECT_LT(at("   Mindestauflast der Kellerwand je Kombination"), at("Randspannungen, alle Kombinationen"));
  // The safety factor on the segment's first line, the buckling factor on
  // its middle rows.
  EXPECT_EQ(count(" 1 Kopf   -1.50    20.6   7.27   0.13    1.60  2.00"), 1);
  EXPECT_EQ(count("   Mitte  -0.75    20.6   4.32   0.10    1.60       0.64"), 1);
  EXPECT_EQ(count(" 2 Kopf   -2.31    29.0   7.96   0.19    1.60"), 1);
  EXPECT_EQ(count("Wand  2: Kellerwand"), 1);
  EXPECT_EQ(count("Mindestauflast der Kellerwand je Kombination"), 1);
  // The first wall's stress table: its rows as the kernel's values give
  // them, combination 2 governing.
  const auto table = std::find(list.begin(), list.end(), " 1 Kopf     80.0   0.33   1.62 0.90 1.00 1.00 0.90  0.90");
  ASSERT_NE(table, list.end());
  EXPECT_EQ(*(table + 1), "   Fu\xE1      90.8   0.38   1.62");
  EXPECT_EQ(count(" 2 Kopf    120.0   0.50   1.62 0.90 1.00 1.00 0.90  0.90"), 1);
  EXPECT_EQ(count("Linienlasten in den Nachweisschnitten"), 0);
  EXPECT_EQ(count("Plattenmomente"), 0);
  EXPECT_EQ(count("fehlerhaft"), 0);
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const std::string& l) { return l.find("****") != std::string::npos; }), 0);
}

}  // namespace
}  // namespace vx::mascal::testing
