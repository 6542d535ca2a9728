// The input sequence of the program with recording steps in the routine
// table: which steps run in which order for the codes they leave, the step
// menus of an edited position, the page-tab choice of the separate-walls
// pages, and what is written when the input is left or completed.
#include <map>
#include <string>
#include <vector>

#include "masonry/input/arb1.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/draw/input_routines.h"
#include "platform/console/run.h"
#include "programs/maswin/maswin.h"
#include "programs/maswin/tests/maswin_run.h"
#include "programs/shell/shell.h"
#include "project/menu/direct_start.h"
#include "project/records.h"
#include "project/save_position.h"
#include "runtime/atomic_file.h"

namespace vx::maswin::testing {
namespace {

namespace fs = std::filesystem;

// A reply of a recording step: the code it leaves and the page-tab choice.
struct Reply {
  int code = 1;
  int tab = 0;
};

class Sequence : public MaswinRun {
 protected:
  void SetUp() override {
    MaswinRun::SetUp();
    calls_.clear();
    replies_.clear();
    shell::ResetSharedState();
    masonry::ResetInputRoutines();
    masonry::MauereStepChoice() = 1;
    menu::NewPositionHandled() = false;
    InputRecord().Clear();
    auto& r = masonry::inputRoutines();
    const std::vector<std::pair<std::string, masonry::InputRoutines::Step*>> steps = {
        {"Mwms_2", &r.Mwms_2}, {"Mwmsk1", &r.Mwmsk1}, {"Mwmsk2", &r.Mwmsk2}, {"Mwmsk3", &r.Mwmsk3},
        {"Mwmsk4", &r.Mwmsk4}, {"Mwmsk5", &r.Mwmsk5}, {"Mwmsk6", &r.Mwmsk6}, {"Mwmsk7", &r.Mwmsk7},
        {"Mwmsk8", &r.Mwmsk8}, {"Mwmsk9", &r.Mwmsk9}};
    for (const auto& [name, entry] : steps) {
      *entry = [this, name = name](masonry::Mwein& rec, std::int32_t& code) {
        calls_.push_back(name + ":" + std::to_string(project::SaveHookInputStep()));
        Reply reply;
        auto& queue = replies_[name];
        if (!queue.empty()) {
          reply = queue.front();
          queue.erase(queue.begin());
        }
        code = reply.code;
        rec.PageTabChoice() = reply.tab;
      };
    }
  }
  void TearDown() override {
    masonry::ResetInputRoutines();
    MaswinRun::TearDown();
  }
  console::ScriptedResult InProcess(const std::string& script, std::vector<std::string> args) {
    args.insert(args.begin(), "maswin");
    return console::RunScripted(script, [args]() mutable {
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      return maswin::Run(static_cast<int>(argv.size()), argv.data());
    });
  }
  fs::path WorkInput() const { return suite_->suiteFolder() / "work" / "arb1"; }
  static bool Asked(const console::ScriptedResult& r, int dialog) {
    for (const auto& d : r.dialogs)
      if (d.resource == dialog) return true;
    return false;
  }

  std::vector<std::string> calls_;
  std::map<std::string, std::vector<Reply>> replies_;
};

// An edited position (direct start): the opening step menu, the steps by
// their codes, the closing step menu; "7" completes the input.
TEST_F(Sequence, EditedPositionRunsTheStepsByTheirCodes) {
  struct Case {
    const char* what;
    std::string script;
    std::map<std::string, std::vector<Reply>> replies;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"forward from step 1", "type 1\ntype 7\n", {},
       {"Mwms_2:1", "Mwmsk3:2", "Mwmsk4:3", "Mwmsk5:4", "Mwmsk6:5", "Mwmsk9:6"}},
      {"back from step 6 runs step 5", "type 5\ntype 7\n",
       {{"Mwmsk9", {{2, 0}}}},
       {"Mwmsk6:5", "Mwmsk9:6", "Mwmsk6:5", "Mwmsk9:6"}},
      {"back from step 3 to step 2", "type 3\ntype 7\n",
       {{"Mwmsk4", {{5, 0}}}},
       {"Mwmsk4:3", "Mwmsk3:2", "Mwmsk4:3", "Mwmsk5:4", "Mwmsk6:5", "Mwmsk9:6"}},
      {"page-tab choice 3 after step 2 runs step 4", "type 2\ntype 7\n",
       {{"Mwmsk3", {{1, 3}}}},
       {"Mwmsk3:2", "Mwmsk5:4", "Mwmsk6:5", "Mwmsk9:6"}},
      {"page-tab choice 1 after step 4 runs step 2 again", "type 4\ntype 7\n",
       {{"Mwmsk5", {{1, 1}}}},
       {"Mwmsk5:4", "Mwmsk3:2", "Mwmsk4:3", "Mwmsk5:4", "Mwmsk6:5", "Mwmsk9:6"}},
      {"a step of the closing menu, then 7", "type 6\ntype 6\ntype 7\n", {},
       {"Mwmsk9:6", "Mwmsk9:6"}},
      {"7 at the opening writes the input at once", "type 7\n", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    AddPosition(101, "WAND9", "");
    replies_ = c.replies;
    fs::remove(WorkInput());
    const auto r = InProcess(c.script, {"$_MEIER", "WAND9"});
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(calls_, c.calls);
    // Completed: "ARB1" written to the work directory and saved.
    EXPECT_TRUE(fs::exists(WorkInput()));
    EXPECT_FALSE(Asked(r, 112));
    EXPECT_EQ(Dump(DataFile(101, 1))["version"], "3");
  }
}

// Ways out that write nothing: Esc in a step, back from step 1.
TEST_F(Sequence, LeftInputsWriteNoWallInput) {
  // Esc in step 2: not saved; the next call of the direct start ends the
  // program after the temporary-save question (answered no).
  AddPosition(101, "WAND9", "");
  replies_["Mwmsk3"] = {{3, 0}};
  const std::string saved = [&] {
    std::string s;
    ReadFile(DataFile(101, 1), s);
    return s;
  }();
  auto r = InProcess("type 2\nanswer 112 no\n", {"$_MEIER", "WAND9"});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(calls_, (std::vector<std::string>{"Mwmsk3:2"}));
  EXPECT_TRUE(Asked(r, 112));
  std::string now;
  ReadFile(DataFile(101, 1), now);
  EXPECT_EQ(now, saved);

  // Back from step 1 ends the input with 2 without a step menu; an existing
  // position left so is saved, and the direct start ends.
  TearDown();
  SetUp();
  AddPosition(101, "WAND9", "");
  replies_["Mwms_2"] = {{2, 0}};
  r = InProcess("type 1\n", {"$_MEIER", "WAND9"});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(calls_, (std::vector<std::string>{"Mwms_2:1"}));
  EXPECT_FALSE(Asked(r, 112));
}

// A new position whose mode choice is left with Esc: nothing written, and
// the menu asks no temporary-save question, even after a position that was
// saved at step 4 before it.
TEST_F(Sequence, NewPositionLeftAtTheModeChoiceIsNotOffered) {
  project::SaveHookInputStep() = 4;
  const std::string script =
      "key Enter\ntype WAND9\nkey Enter\nkey Enter\ntype Neu\nkey Enter\nkey PgDn\nkey PgDn\nkey PgDn\n"
      "key Esc\nkey Esc\n";
  const int entry = NewEntry();
  const auto r = InProcess(script, {});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(Asked(r, 112));
  EXPECT_FALSE(fs::exists(DataFile(entry, 1)));
}

// The mode choice of a new position: cursor up and down stay on the page, a
// click on the pressed button switches as well, and the steps of the chosen
// mode follow; left forward without a button it keeps separate walls.
TEST_F(Sequence, ModeChoiceSwitchesByEitherButton) {
  const std::string newPosition =
      "key Enter\ntype WAND9\nkey Enter\nkey Enter\ntype Neu\nkey Enter\nkey PgDn\nkey PgDn\nkey PgDn\n";
  struct Case {
    const char* what;
    std::string keys;
    std::string firstStep, mode;
  };
  const Case cases[] = {
      {"forward without a button", "key Up\nkey Down\nkey PgDn\n", "Mwms_2:1", "0"},
      {"click on the pressed button", "click 10 7\nkey PgDn\n", "Mwmsk1:1", "1"},
      {"hot key of the other button", "key Alt+W\nkey PgDn\n", "Mwmsk1:1", "1"},
      {"both buttons in turn", "key Alt+W\nkey Alt+E\nkey PgDn\n", "Mwms_2:1", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const int entry = NewEntry();
    const auto r = InProcess(newPosition + c.keys + "key Esc\n", {});
    EXPECT_EQ(r.status, 0) << r.reason;
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(calls_.front(), c.firstStep);
    EXPECT_EQ(calls_.size(), 6u);
    EXPECT_EQ(Word(Dump(DataFile(entry, 1))["HeaderWords"], 11), c.mode);
  }
}

}  // namespace
}  // namespace vx::maswin::testing
