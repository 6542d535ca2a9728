// The end of an input left without saving (the temporary save and the load
// bindings), the user test of a taken position and its work copies, on a
// fixture project with the real save behind the program's save hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "input/field_services.h"
#include "project/load_bindings.h"
#include "project/menu/position_take.h"
#include "project/menu/tests/direct_fixture.h"
#include "project/position_list.h"
#include "project/records.h"
#include "project/save_position.h"

namespace vx::menu {
namespace {

using tessera::Button;

class EndOfInput : public testing::DirectFixture {
 protected:
  void RemoveBindFile() { std::filesystem::remove(root_ / ProjectFile("dat0001.016")); }
};

TEST_F(EndOfInput, TemporarySaveKeepsBindingsOnlyAfterASave) {
  struct Case {
    const char* name;
    std::int16_t step;
    std::int32_t locked;     // the answer of the lock test
    Button answer;           // of dialog 112
    const char* recordUser;  // user text of position 1 before the input
    bool asked, saved, bindFile, notSavedMessage, unlocked;
  };
  const Case cases[] = {
      {"yes", 1, 0, Button::kYes, "", true, true, true, false, true},
      // Another user's name in the record: the save hook's save is refused.
      {"yes, save refused", 3, 0, Button::kYes, "SCHULZ", true, false, false, true, true},
      {"no", 2, 0, Button::kNo, "", true, false, false, false, true},
      {"input before step 1", 0, 0, Button::kYes, "", false, false, false, false, true},
      {"locked by another program", 2, 1, Button::kYes, "", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = ReadList();
    list[0].user = Text<50>(c.recordUser);
    list[0].values = {};
    WriteList(list);
    RemoveBindFile();
    Choose(1);
    take_.Clear();
    dialogs_.Clear();
    hookRuns_ = 0;
    InstallSaveHook();
    project::SaveHookInputStep() = c.step;
    take_.Script("IsPositionLocked", c.locked);
    dialogs_.ScriptDialogAnswer({c.answer, {}});
    bool bindFileAtUnlock = false;
    take_.onUnlock = [&] { bindFileAtUnlock = Exists(ProjectFile("dat0001.016")); };

    EndUnsavedInput();

    EXPECT_EQ(Count("TemporarySpeichernDlg"), c.asked ? 1u : 0u);
    if (c.asked) {
      ASSERT_EQ(dialogs_.dialogs().size(), 1u);
      EXPECT_EQ(dialogs_.dialogs()[0].resource, tessera::kTemporarySaveDialog);
    }
    EXPECT_EQ(hookRuns_, c.asked && c.answer == Button::kYes ? 1 : 0);
    // Mode 0 writes the bind file before the unlock; mode 2 only frees.
    EXPECT_EQ(Exists(ProjectFile("dat0001.016")), c.bindFile);
    EXPECT_EQ(bindFileAtUnlock, c.bindFile && c.unlocked);
    EXPECT_FALSE(project::boundLoads().allocated);
    EXPECT_EQ(Count("UnLockPosition"), c.unlocked ? 1u : 0u);
    const auto errors = Errors();
    EXPECT_EQ(errors.size(), c.notSavedMessage ? 1u : 0u);
    if (c.notSavedMessage && !errors.empty()) {
      EXPECT_EQ(errors[0], "Die Eingabe der Position WAND 1 wurde nicht gespeichert.");
    }
    const auto after = ReadList();
    if (c.saved) {
      // The hook's save marked the record, and the input is over: the
      // position names no user any more.
      EXPECT_EQ(after[0].values[14], 1);
      EXPECT_EQ(after[0].values[13], c.step);
      EXPECT_EQ(after[0].user.str(), std::string(1, '\0') + std::string(49, ' '));
    } else {
      EXPECT_EQ(after[0].values[14], 0);
      EXPECT_EQ(after[0].user, c.recordUser);
    }
  }
}

class TakePosition : public testing::DirectFixture {
 protected:
  // Position n read with the list held as user 1, as the choose page holds it.
  void Hold(std::int32_t n) {
    project::Compos& p = project::compos();
    ASSERT_GE(project::LoadPositionList(project::kListWriter), -1);
    p.number = n;
    project::Plrr(n, 0, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, p.name, p.programCode);
  }
};

TEST_F(TakePosition, UserTextNamesTheUserUnlessAnotherHasThePosition) {
  struct Case {
    const char* name;
    std::string held;
    bool taken;
  };
  const Case cases[] = {
      {"blank", "", true},
      {"NUL", std::string(1, '\0'), true},
      {"the same user", "MEIER", true},
      {"another user", "SCHULZ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = ReadList();
    list[0].user = Text<50>(c.held);
    WriteList(list);
    take_.Clear();
    Hold(1);
    EXPECT_EQ(TakeUserLock(), c.taken);
    EXPECT_EQ(Count("Message_LockPosition"), c.taken ? 0u : 1u);
    project::ReleasePositionList(project::kListWriter);
    EXPECT_EQ(UserOf(1), Text<50>(c.taken ? "MEIER" : c.held).str());
  }
}

TEST_F(TakePosition, WorkCopiesOfInputAndExtraFiles) {
  Hold(1);
  ASSERT_TRUE(TakeUserLock());
  ASSERT_EQ(CopyPositionWorkFiles(), 0);
  EXPECT_EQ(ReadLines(Work("arb1")), std::vector<std::string>{"Eingabe 1"});
  EXPECT_EQ(ReadLines(Work("arb16")), std::vector<std::string>{"Bindungen 1"});
  // The position has no file of kind 17: the work copy of the position
  // chosen before is gone.
  EXPECT_FALSE(Exists(Work("arb17")));
  EXPECT_EQ(project::compos().fileKindFlags.str(), "10000000000000011000");
  EXPECT_TRUE(Errors().empty());
  project::ReleasePositionList(project::kListWriter);
  EXPECT_EQ(UserOf(1), Text<50>("MEIER").str());
}

TEST_F(TakePosition, FailedCopyNamesTheFileAndLeavesThePositionFree) {
  struct Case {
    const char* name;
    const char* failCopyTo;
    const char* dataFile;
    const char* workFile;
  };
  const Case cases[] = {
      {"input", "arb1", "C:\\VENDRIX\\W1\\D1\\dat0001.001", "\\vendrix\\p1w\\work\\arb1 "},
      {"bindings", "arb16", "C:\\VENDRIX\\W1\\D1\\dat0001.016", "\\vendrix\\p1w\\work\\arb16 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    take_.Clear();
    take_.failCopyTo = c.failCopyTo;
    Hold(1);
    ASSERT_TRUE(TakeUserLock());
    EXPECT_EQ(CopyPositionWorkFiles(), 6);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.dataFile), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.workFile), std::string::npos) << errors[0];
    project::ReleasePositionList(project::kListWriter);
    EXPECT_EQ(UserOf(1), std::string(50, ' '));
  }
}

// A program that keeps no input file copies only its extra files.
TEST_F(TakePosition, ProgramWithoutInputFileCopiesOnlyExtraFiles) {
  project::ProgramKeepsNoInputFile() = true;
  Hold(1);
  ASSERT_EQ(CopyPositionWorkFiles(), 0);
  for (const auto& call : take_.calls("copyf")) EXPECT_EQ(call.args[0].find("dat0001.001"), std::string::npos);
  EXPECT_EQ(ReadLines(Work("arb16")), std::vector<std::string>{"Bindungen 1"});
  project::ReleasePositionList(project::kListWriter);
}

}  // namespace
}  // namespace vx::menu
