// A program started on a named position, headless: Modifi prepares the one
// position to edit, print or create by the start flags, and its second call
// ends the program; unknown names and work copies that cannot be made end
// it before anything of another position is touched.
#include "project/menu/direct_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input/draw/tests/suite_folder_test.h"
#include "input/field_services.h"
#include "platform/console/console.h"
#include "project/load_bindings.h"
#include "project/menu/tests/direct_fixture.h"
#include "project/records.h"
#include "project/save_position.h"
#include "screen/window_layer.h"

namespace vx::menu {
namespace {

using input::testing::CellText;

class DirectStart : public testing::DirectFixture {
 protected:
  void SetUp() override {
    DirectFixture::SetUp();
    NewPositionHandled() = false;
  }
  void TearDown() override {
    NewPositionHandled() = false;
    DirectFixture::TearDown();
  }

  // The program's main loop with a stub input: the action set to 3 before
  // each call of Modifi, then the input (the work copy of the input file
  // written, the return code given), a saved existing position ending the
  // program on its own. actions_ collects what each call of Modifi left.
  console::ScriptedResult MainLoop(const std::string& script, std::int32_t inputCode) {
    return Run(script, [&] {
      project::commal().inputReturnCode = 0;
      for (int pass = 0; pass < 3; ++pass) {
        project::commal().positionAction = 3;
        Modifi(argument_);
        const std::int32_t action = project::commal().positionAction;
        actions_.push_back(action);
        grey118_.push_back(console::Current().store().commandGrey(kCmdSave));
        inputAtStart_ = ReadLines(Work("arb1"));
        if (action == 5) return;  // the input report is printed; the program ends
        Write(Work("arb1"), {"Eingabe neu"});
        project::SaveHookInputStep() = 2;
        project::commal().inputReturnCode = inputCode;
        if (inputCode == 0) {
          std::int32_t s = -1;
          project::Pabspr(s);
          saves_.push_back(s);
          if (action != 1) return;
        }
      }
    });
  }

  // Row n (from 1) of the cells of the script's "dump start".
  std::string StartRow(int n) const {
    std::ifstream in(root_ / "start.txt");
    std::string line;
    for (int k = 1; k <= n && std::getline(in, line); ++k) {
    }
    return line;
  }

  Text<16> argument_;
  std::vector<std::int32_t> actions_;
  std::vector<bool> grey118_;
  std::vector<std::int32_t> saves_;
  std::vector<std::string> inputAtStart_;  // the input's work copy as the input found it
};

TEST_F(DirectStart, EditOrPrintByTheStartFlagPreparesTheNamedPosition) {
  for (const bool print : {false, true}) {
    SCOPED_TRACE(print ? "print" : "edit");
    for (const char* f : {"arb0", "arb1", "arb16", "arb17"}) Write(Work(f), {"alt"});
    actions_.clear();
    project::startState().printAction = print;
    argument_ = "WAND 1";
    // The edit ends with the input left without saving and not kept.
    const auto r = MainLoop("answer 112 no\n", 3);
    EXPECT_EQ(r.status, 0) << r.reason;
    ASSERT_FALSE(actions_.empty());
    EXPECT_EQ(actions_[0], print ? 5 : 3);
    EXPECT_EQ(actions_.size(), 1u);
    EXPECT_EQ(r.dialogs.size(), print ? 0u : 1u);
    EXPECT_FALSE(grey118_[0]);
    EXPECT_TRUE(project::startState().directStart);

    const project::Compos& p = project::compos();
    EXPECT_EQ(p.number, 1);
    EXPECT_EQ(p.name, "WAND 1");
    EXPECT_EQ(p.programCode, "K.734");
    // The list and kind 7 are not carried; the extra files are the
    // position's now.
    EXPECT_EQ(p.fileKindFlags.str(), "10000000000000011000");
    EXPECT_EQ(inputAtStart_, std::vector<std::string>{"Eingabe 1"});
    EXPECT_EQ(ReadLines(Work("arb16")), std::vector<std::string>{"Bindungen 1"});
    EXPECT_FALSE(Exists(Work("arb17")));
    const auto arb0 = ReadLines(Work("arb0"));
    ASSERT_EQ(arb0.size(), 25u);
    EXPECT_EQ(arb0[0].substr(0, 14), "Beschreibung 1");
    EXPECT_EQ(arb0[1].substr(0, 12), "zweite Zeile");
    const auto arbi = ReadLines(Work("arbi"));
    ASSERT_GE(arbi.size(), 19u);
    EXPECT_EQ(arbi[3], "    1");
    EXPECT_EQ(arbi[8], Padded("WAND 1", 16));
    EXPECT_EQ(arbi[9], Padded("dat0001.001", 14));
    EXPECT_EQ(arbi[10], "K.734");
    EXPECT_EQ(arbi[11], "    1");
    EXPECT_EQ(arbi[18], "maswin.EXE");
    // The edit's input ended without a save: the position is given back
    // as it was; the print keeps the user's name.
    EXPECT_EQ(UserOf(1), print ? Text<50>("MEIER").str() : std::string(50, ' '));
    EXPECT_EQ(CellText(25, 27, 8), " WAND 1 ");
    project::startState() = {};
    // Freed again for the next round.
    auto list = ReadList();
    list[0].user = Text<50>();
    WriteList(list);
  }
}

// A position of the program's second code keeps that code, and the code
// index goes with it to the save.
TEST_F(DirectStart, PositionOfTheProgramsSecondCode) {
  auto list = ReadList();
  list[0].code = "K.735";
  WriteList(list);
  argument_ = "WAND 1";
  const auto r = MainLoop("", 0);
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(project::compos().programCode, "K.735");
  EXPECT_EQ(project::commal().programIndex, 2);
  EXPECT_EQ(saves_, std::vector<std::int32_t>{0});
  EXPECT_EQ(ReadList()[0].code, "K.735");
}

// The command line gives UTF-8; the list holds code page 850.
TEST_F(DirectStart, UmlautNameFindsThePositionStoredInCodePage850) {
  argument_ = "M\xc3\x9cLLERWAND";
  const auto r = MainLoop("answer 112 no\n", 3);
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(project::compos().number, 3);
  EXPECT_EQ(project::compos().name, kUmlautName);
  EXPECT_EQ(inputAtStart_, std::vector<std::string>{"Eingabe 3"});
}

TEST_F(DirectStart, UnknownNameEndsTheProgramBeforeAnyFileIsCopied) {
  struct Case {
    const char* argument;
    const char* message;
  };
  const Case cases[] = {
      {"WAND 9", "WAND 9 POSITION NICHT VORHANDEN"},
      // A character that code page 850 cannot hold.
      {"WAND \xe2\x82\xac", "WAND ? POSITION NICHT VORHANDEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    take_.Clear();
    argument_ = c.argument;
    const auto r = MainLoop("", 3);
    EXPECT_EQ(r.status, 1) << r.reason;
    const auto boxes = take_.calls("mesbox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[0], c.message);
    EXPECT_TRUE(take_.calls("copyf").empty());
    EXPECT_EQ(ReadLines(Work("arb1")), std::vector<std::string>{"alt"});
    EXPECT_FALSE(Exists(Work("arbi")));
    EXPECT_TRUE(actions_.empty());
  }
}

// A work copy that cannot be made ends the program after the message: no
// other position's input is ever edited under this name, and the position
// is left to nobody.
TEST_F(DirectStart, FailedInputCopyEndsTheProgramAndLeavesThePositionFree) {
  take_.failCopyTo = "arb1";
  argument_ = "WAND 1";
  const auto r = MainLoop("", 3);
  EXPECT_EQ(r.status, 1) << r.reason;
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("C:\\VENDRIX\\W1\\D1\\dat0001.001"), std::string::npos) << errors[0];
  EXPECT_TRUE(actions_.empty());
  EXPECT_FALSE(Exists(Work("arbi")));
  EXPECT_EQ(UserOf(1), std::string(50, ' '));
}

// A hand-over file that cannot be written ends the program with the
// position still free in the list file.
TEST_F(DirectStart, FailedHandoverEndsTheProgramAndLeavesThePositionFree) {
  std::filesystem::create_directories(root_ / Work("arbi"));
  argument_ = "WAND 1";
  const auto r = MainLoop("", 3);
  EXPECT_NE(r.status, 0) << r.reason;
  EXPECT_TRUE(actions_.empty());
  EXPECT_EQ(UserOf(1), std::string(50, ' '));
  project::FreePositionList();
}

// The second call after an input left without saving ends the input as
// the menu does and then the program: before step 1 without a question,
// from step 1 on with the question of dialog 112; kept, the input is saved
// through the save hook and the bindings are written.
TEST_F(DirectStart, SecondCallAfterUnsavedInputEndsTheProgram) {
  struct Case {
    const char* name;
    std::int16_t step;
    const char* script;
    bool asked, kept;
  };
  const Case cases[] = {
      {"before step 1", 0, "", false, false},
      {"not kept", 2, "answer 112 no\n", true, false},
      {"kept", 2, "answer 112 yes\n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(ProjectFile("dat0001.016"), {"Bindungen 1"});
    actions_.clear();
    take_.Clear();
    hookRuns_ = 0;
    InstallSaveHook();
    argument_ = "WAND 1";
    const auto r = Run(c.script, [&] {
      project::commal().inputReturnCode = 0;
      project::commal().positionAction = 3;
      Modifi(argument_);
      actions_.push_back(project::commal().positionAction);
      project::commal().inputReturnCode = 3;
      project::SaveHookInputStep() = c.step;
      HoldBindings();
      project::commal().positionAction = 3;
      Modifi(argument_);
      actions_.push_back(-1);  // never reached
    });
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(actions_, std::vector<std::int32_t>{3});
    EXPECT_EQ(r.dialogs.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(hookRuns_, c.kept ? 1 : 0);
    EXPECT_EQ(Count("UnLockPosition"), 1u);
    EXPECT_FALSE(project::boundLoads().allocated);
    // Written by the store when kept; untouched otherwise.
    EXPECT_EQ(ReadLines(ProjectFile("dat0001.016")) == std::vector<std::string>{"Bindungen 1"}, !c.kept);
    const auto list = ReadList();
    EXPECT_EQ(list[0].values[14], c.kept ? 1 : 0);
    // The input is over either way: the position is nobody's again (kept:
    // set free; not kept: the blank text it had before it was taken).
    EXPECT_EQ(list[0].user.str(), c.kept ? std::string(1, '\0') + std::string(49, ' ') : std::string(50, ' '));
    // The next case starts from a free position with a regular save.
    auto fresh = list;
    fresh[0].user = Text<50>();
    fresh[0].values = {};
    WriteList(fresh);
  }
}

// A position that another user has open is opened after the lock message;
// its record keeps that user (the save will be refused).
TEST_F(DirectStart, PositionOfAnotherUserOpensAfterTheLockMessage) {
  argument_ = "WAND 2";
  const auto r = MainLoop("answer 112 no\n", 3);
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(Count("Message_LockPosition"), 1u);
  EXPECT_EQ(actions_, std::vector<std::int32_t>{3});
  EXPECT_EQ(project::compos().number, 2);
  EXPECT_EQ(inputAtStart_, std::vector<std::string>{"Eingabe 2"});
  EXPECT_EQ(UserOf(2), Text<50>("SCHULZ").str());
}

// Saving an existing position ends the main loop on its own: the input
// reaches the position's data file.
TEST_F(DirectStart, EditedPositionIsSavedByTheMainLoop) {
  argument_ = "WAND 1";
  const auto r = MainLoop("", 0);
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(actions_, std::vector<std::int32_t>{3});
  EXPECT_EQ(saves_, std::vector<std::int32_t>{0});
  EXPECT_EQ(ReadLines(ProjectFile("dat0001.001")), std::vector<std::string>{"Eingabe neu"});
}

// A new position by the start flag: the page of the menu opens with the
// argument's name (none for the special name), the position is created and
// saved by the main loop, and the second call ends the program without a
// question. The caller's field carries the mark afterwards.
TEST_F(DirectStart, NewPositionIsCreatedAndTheSecondCallEnds) {
  struct Case {
    const char* argument;
    const char* shown;  // in the name field (row 8, column 17) when the page opens
    const char* typed;
    const char* created;
  };
  const Case cases[] = {
      {kUnnamedPosition.data(), "                ", "type NEU 1\n", "NEU 1"},
      {"NEU 2", "NEU 2           ", "", "NEU 2"},
      // A name that looks like the mark is a name like any other.
      {"4776200176", "4776200176      ", "", "4776200176"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    actions_.clear();
    saves_.clear();
    take_.Clear();
    NewPositionHandled() = false;
    project::startState().newPosition = true;
    argument_ = Text<16>(c.argument);
    // Name, page end, one line of description, then down to its end.
    const auto r = MainLoop(std::string("dump start\n") + c.typed +
                                "key enter\nkey enter\ntype Neue Wand\nkey enter\nkey pgdn\nkey pgdn\nkey pgdn\n",
                            0);
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_NE(StartRow(3).find("NEUE POSITION"), std::string::npos);
    EXPECT_EQ(StartRow(8).substr(16, 16), c.shown);
    EXPECT_EQ(argument_.str(), Padded(kNewPositionHandledMark, 16));
    EXPECT_EQ(actions_, std::vector<std::int32_t>{1});
    EXPECT_FALSE(grey118_.at(0));
    EXPECT_EQ(saves_, std::vector<std::int32_t>{0});
    const auto list = ReadList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3].name, c.created);
    EXPECT_EQ(list[3].code, "K.734");
    EXPECT_EQ(ReadLines(ProjectFile("dat0004.001")), std::vector<std::string>{"Eingabe neu"});
    const auto description = ReadLines(ProjectFile("dat0004.000"));
    ASSERT_FALSE(description.empty());
    EXPECT_EQ(Trimmed(description[0]), "Neue Wand");
    // The second call asked nothing and freed the bindings.
    EXPECT_EQ(Count("TemporarySpeichernDlg"), 0u);
    EXPECT_FALSE(project::boundLoads().allocated);
    // Position 4 again free for the next case.
    WriteList({list[0], list[1], list[2]});
  }
}

// Every way out of the new-position page ends the program with nothing
// created.
TEST_F(DirectStart, EveryWayOutOfTheNewPositionPageEndsTheProgram) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"escape in the name field", "key esc\n"},
      {"back from the name field", "key pgup\n"},
      {"escape at the page end", "type NEU 1\nkey enter\nkey esc\n"},
      {"escape in the description", "type NEU 1\nkey enter\nkey enter\nkey esc\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    actions_.clear();
    project::startState().newPosition = true;
    argument_ = Text<16>(kUnnamedPosition);
    const auto r = MainLoop(c.script, 0);
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_TRUE(actions_.empty());
    EXPECT_EQ(ReadList().size(), 3u);
    NewPositionHandled() = false;
  }
}

}  // namespace
}  // namespace vx::menu
