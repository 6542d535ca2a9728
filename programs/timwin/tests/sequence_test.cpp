// The input sequence with recording pages: which pages run in which order
// for the codes they leave, the input step word before each, the page menus
// of an existing column, and what is written when the input is left or
// completed.
#include <map>
#include <string>
#include <vector>

#include "platform/console/run.h"
#include "programs/shell/shell.h"
#include "programs/timwin/tests/timwin_run.h"
#include "project/menu/direct_start.h"
#include "project/records.h"
#include "project/save_position.h"
#include "timber/input/pages.h"
#include "timber/input/timwin.h"
#include "input/field_services.h"

namespace vx::timber::input::testing {
namespace {

class Sequence : public TimwinRun {
 protected:
  void SetUp() override {
    TimwinRun::SetUp();
    calls_.clear();
    codes_.clear();
    shell::ResetSharedState();
    menu::NewPositionHandled() = false;
    InputRecord() = ColumnRecord{};
    PageRoutines& r = pageRoutines();
    const std::vector<std::pair<std::string, PageRoutines::Page*>> pages = {
        {"Rup_1", &r.Rup_1}, {"Verb1", &r.Verb1}, {"Verb2", &r.Verb2},
        {"Rup_2", &r.Rup_2}, {"Rup_2z", &r.Rup_2z}, {"Rup_4", &r.Rup_4}};
    for (const auto& [name, entry] : pages) {
      *entry = [this, name = name](ColumnRecord&) {
        calls_.push_back(name + ":" + std::to_string(project::SaveHookInputStep()));
        auto& queue = codes_[name];
        std::int32_t code = 0;
        if (!queue.empty()) {
          code = queue.front();
          queue.erase(queue.begin());
        }
        project::commal().inputReturnCode = code;
      };
    }
  }
  void TearDown() override {
    ResetPageRoutines();
    TimwinRun::TearDown();
  }
  std::vector<std::string> calls_;
  std::map<std::string, std::vector<std::int32_t>> codes_;
};

// An existing column (direct start): the first page menu, the pages by
// their codes, the page menu after page 4; "5" completes the input.
TEST_F(Sequence, ExistingColumnRunsThePagesByTheirCodes) {
  struct Case {
    const char* what;
    char type;
    int hz;
    std::string script;
    std::map<std::string, std::vector<std::int32_t>> codes;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"nailed, forward from page 1", 'C', 0, "type 1\ntype 5\n", {},
       {"Rup_1:1", "Verb1:2", "Rup_2:3", "Rup_4:4"}},
      {"connectors, with list HZ", 'E', 1, "type 1\ntype 5\n", {},
       {"Rup_1:1", "Verb2:2", "Rup_2:3", "Rup_2z:3", "Rup_4:4"}},
      {"glued: no fastener page", 'A', 0, "type 1\ntype 5\n", {}, {"Rup_1:1", "Rup_2:3", "Rup_4:4"}},
      {"back from page 4 without HZ returns to list H", 'C', 0, "type 4\ntype 5\n", {{"Rup_4", {2}}},
       {"Rup_4:4", "Rup_2:3", "Rup_4:4"}},
      {"back from page 4 with HZ returns to list HZ", 'C', 1, "type 4\ntype 5\n", {{"Rup_4", {2}}},
       {"Rup_4:4", "Rup_2z:3", "Rup_4:4"}},
      {"back from list H on a glued column returns to page 1", 'A', 0, "type 3\ntype 5\n", {{"Rup_2", {5}}},
       {"Rup_2:3", "Rup_1:1", "Rup_2:3", "Rup_4:4"}},
      {"back from the fastener page to page 1", 'C', 0, "type 2\ntype 5\n", {{"Verb1", {2}}},
       {"Verb1:2", "Rup_1:1", "Verb1:2", "Rup_2:3", "Rup_4:4"}},
      {"a page of the closing menu, then 5", 'C', 0, "type 4\ntype 3\ntype 5\n", {},
       {"Rup_4:4", "Rup_2:3", "Rup_4:4"}},
      {"5 at the opening writes the input at once", 'C', 0, "type 5\n", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ColumnRecord rec = Column(c.type);
    rec.N(7) = c.hz;
    AddColumn(101, "STUETZE", rec);
    codes_ = c.codes;
    const auto r = InProcess(c.script, {"$_MEIER", "STUETZE"});
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(calls_, c.calls);
    EXPECT_NE(Record(101).modified.trimmed(), "02/02/2020 09:00:00");
    EXPECT_TRUE(Contains(Show(DataFile(101, 1)), "R(24)=8"));
    // The direct start ends with the chain code blank.
    EXPECT_EQ(r.reason, "");
  }
}

// Started as the launcher starts it ("$_DEMO"): the position menu; a
// position chosen there names the launcher's user while its input runs and
// is free again when it is saved.
TEST_F(Sequence, LauncherUserHoldsThePositionWhileItsInputRuns) {
  AddColumn(101, "STUETZE", Column('C'));
  std::string holder;
  pageRoutines().Rup_1 = [&](ColumnRecord&) {
    holder = std::string(Record(101).user.trimmed());
    project::commal().inputReturnCode = 0;
  };
  // Edit (2) STUETZE; the copy field left at 0, the description paged to
  // its end; page 1 from the page menu, 5 saves; the menu is left.
  const auto r = InProcess("type 2\nkey Enter\ntype STUETZE\nkey Enter\nkey Enter\nkey Enter\nkey PgDn\nkey PgDn\n"
                           "key PgDn\ntype 1\ntype 5\nkey Esc\n",
                           {"$_DEMO"});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(holder, "DEMO");
  EXPECT_NE(Record(101).modified.trimmed(), "02/02/2020 09:00:00");
  EXPECT_EQ(std::string(Record(101).user.trimmed()).find("DEMO"), std::string::npos);
}

// Ways out that save nothing: Esc on a page, back from page 1.
TEST_F(Sequence, LeftInputsKeepTheInputFile) {
  struct Case {
    const char* what;
    std::map<std::string, std::vector<std::int32_t>> codes;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"Esc on list H", {{"Rup_2", {3}}}, {"Rup_1:1", "Verb1:2", "Rup_2:3"}},
      {"Esc on page 4", {{"Rup_4", {3}}}, {"Rup_1:1", "Verb1:2", "Rup_2:3", "Rup_4:4"}},
      {"Esc on page 1", {{"Rup_1", {3}}}, {"Rup_1:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    AddColumn(101, "STUETZE", Column('C'));
    const std::string before = Bytes(DataFile(101, 1));
    codes_ = c.codes;
    // The second call of the direct start ends the program.
    const auto r = InProcess("type 1\nanswer 112 no\n", {"$_MEIER", "STUETZE"});
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(Bytes(DataFile(101, 1)), before);
    EXPECT_EQ(Record(101).modified.trimmed(), "02/02/2020 09:00:00");
  }
}

// The code 3 an input left on the screen leaves behind does not end the
// next input before its page menu: after STUETZE left with Esc, LEER, a
// column whose input file is empty (it starts from the defaults), is chosen
// from the menu and its pages run.
TEST_F(Sequence, EscapedInputDoesNotEndTheNextOne) {
  AddColumn(101, "STUETZE", Column('C'));
  AddColumn(102, "LEER", Column('C'));
  ASSERT_EQ(WriteFileAtomic(DataFile(102, 1), ""), "");
  codes_["Rup_1"] = {3};
  const auto edit = [](const std::string& name) {
    return "type 2\nkey Enter\ntype " + name + "\nkey Enter\nkey Enter\nkey Enter\nkey PgDn\nkey PgDn\nkey PgDn\n";
  };
  const auto r =
      InProcess(edit("STUETZE") + "type 1\nanswer 112 no\n" + edit("LEER") + "type 1\ntype 5\nkey Esc\n", {"$_MEIER"});
  EXPECT_EQ(r.status, 0) << r.reason;
  // The defaults are a glued column: no fastener page.
  EXPECT_EQ(calls_, (std::vector<std::string>{"Rup_1:1", "Rup_1:1", "Rup_2:3", "Rup_4:4"}));
  EXPECT_NE(Record(102).modified.trimmed(), "02/02/2020 09:00:00");
}

// A new column left backwards from page 1 (code 2) is not saved: the
// project's files, the position list among them, stay as they were.
TEST_F(Sequence, NewColumnLeftBackwardsIsNotSaved) {
  const fs::path project = suite_->root() / kProject;
  const auto files = [&] {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(project))
      // LPOSN, the menu's last position, is written when the menu is left.
      if (e.is_regular_file() && e.path().filename() != "LPOSN") all[e.path().filename().string()] = Bytes(e.path());
    return all;
  };
  const auto before = files();
  codes_["Rup_1"] = {2};
  // A new position from the menu: its name and description line; page 1
  // left backwards; the menu is left.
  const auto r = InProcess("key Enter\ntype STUETZE9\nkey Enter\nkey Enter\ntype Holzstuetze im Keller\nkey Enter\n"
                           "key PgDn\nkey PgDn\nkey PgDn\nkey Esc\n",
                           {"$_MEIER"});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(calls_, std::vector<std::string>{"Rup_1:1"});
  const auto after = files();
  for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name)) << name << " is new";
  for (const auto& [name, bytes] : before) {
    const auto it = after.find(name);
    EXPECT_TRUE(it != after.end() && it->second == bytes) << name;
  }
}

// An existing column left backwards from page 1 is saved, its input file
// byte for byte as it was.
TEST_F(Sequence, ExistingColumnLeftBackwardsIsSavedUnchanged) {
  AddColumn(101, "STUETZE", Column('C'));
  const std::string before = Bytes(DataFile(101, 1));
  codes_["Rup_1"] = {2};
  const auto r = InProcess("type 1\n", {"$_MEIER", "STUETZE"});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(calls_, std::vector<std::string>{"Rup_1:1"});
  EXPECT_EQ(Bytes(DataFile(101, 1)), before);
  EXPECT_NE(Record(101).modified.trimmed(), "02/02/2020 09:00:00");
}

// The page menu of a glued column offers no fastener page: a typed 2 is
// refused and the menu stays (had it been taken, list H would run).
TEST_F(Sequence, PageMenuRefusesTheFastenerPageOfAGluedColumn) {
  AddColumn(101, "STUETZE", Column('A'));
  const auto r = InProcess("type 2\ntype 5\n", {"$_MEIER", "STUETZE"});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_TRUE(calls_.empty()) << calls_.front();
  EXPECT_NE(Record(101).modified.trimmed(), "02/02/2020 09:00:00");
}

// A damaged input file: message 44, the input starts from the defaults and
// the stored file stays as it was while the input is left unsaved.
TEST_F(Sequence, DamagedInputFileIsKeptUntilSaved) {
  AddColumn(101, "STUETZE", Column('C'));
  ASSERT_EQ(WriteFileAtomic(DataFile(101, 1), std::string(100, 'x')), "");
  const auto r = InProcess("answer 116 ok\nkey Esc\nanswer 112 no\n", {"$_MEIER", "STUETZE"});
  EXPECT_EQ(r.status, 0) << r.reason;
  bool told = false;
  for (const auto& d : r.dialogs)
    for (const auto& t : d.texts) told = told || t.find("Eingabedatei der Position ist besch") != std::string::npos;
  EXPECT_TRUE(told) << [&] {
    std::string all;
    for (const auto& d : r.dialogs) {
      all += std::to_string(d.resource) + ":";
      for (const auto& t : d.texts) all += t + "|";
      for (const auto& t : d.fields) all += t + "|";
    }
    return all;
  }();
  EXPECT_EQ(Bytes(DataFile(101, 1)), std::string(100, 'x'));
  EXPECT_TRUE(calls_.empty());
}

// The save request on the load page (F11 and window command 118 reach the
// library's Ippa): ARB1 and the position are saved with the values entered
// so far, the flags are back, and the input goes on; Esc on page 4 then
// leaves the saved input as it is.
TEST_F(Sequence, SaveRequestOnTheLoadPageSavesAndGoesOn) {
  AddColumn(101, "STUETZE", Column('C'));
  struct Seen {
    std::int32_t status = -1, saving = -1;
  } seen;
  pageRoutines().Rup_2 = [&](ColumnRecord& rec) {
    calls_.push_back("Rup_2:" + std::to_string(project::SaveHookInputStep()));
    rec.R(24) = 9;
    vx::input::Ippa();
    seen.status = vx::input::saveStatus();
    seen.saving = project::vdx_mqw().saving;
    project::commal().inputReturnCode = 0;
  };
  codes_["Rup_4"] = {3};
  const auto r = InProcess("type 3\nanswer 112 no\n", {"$_MEIER", "STUETZE"});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(calls_, (std::vector<std::string>{"Rup_2:3", "Rup_4:4"}));
  EXPECT_EQ(seen.status, 0);
  EXPECT_EQ(seen.saving, 0);
  EXPECT_TRUE(Contains(Show(DataFile(101, 1)), "R(24)=9"));
  // Saved inside the hook at the load lists: the step and the mark.
  const project::PositionRecord rec = Record(101);
  EXPECT_NE(rec.modified.trimmed(), "02/02/2020 09:00:00");
}

}  // namespace
}  // namespace vx::timber::input::testing
