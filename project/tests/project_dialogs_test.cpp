/*
 * Checks how a project is chosen, both on the choice dialog object directly and through the change
 * dialog procedure with scripted answers. The fixture lays out projects on two mapped drives and
 * makes the path file and the name file agree on the current one. Scripted answers are used up in
 * the order they are queued, across both dialogs, so a script has to follow the order in which the
 * dialogs appear. The tests then compare the chosen project, the dialogs shown and the files
 * written.
 */
#include "project/project_dialogs.h"

#include <gtest/gtest.h>

#include "project/paths.h"
#include "project/tests/fixture.h"

namespace vx::project {
namespace {

using tessera::Button;
using tessera::DialogResult;

// Button 1 is OK, 2 is cancel and 3 opens the project choice from the change dialog. Without
// fields, an answer leaves the project the dialog holds.
DialogResult Answer(int button, std::vector<std::string> fields = {}) {
  return DialogResult{static_cast<Button>(button), std::move(fields)};
}

// Projects W1 and W5 on drive C, W2 on drive D; the current project C W5.
class ProjectDialogs : public testing::SuiteFixture {
 protected:
  void SetUp() override {
    SuiteFixture::SetUp();
    std::filesystem::create_directories(root_ / "drive-d" / "VENDRIX");
    CurrentDriveMap().drives['D'] = root_ / "drive-d";
    MakeProject("drive-c", 1, "ERSTES");
    MakeProject("drive-c", 5, "F\x9aNFTES");  // code page 850 u-umlaut
    MakeProject("drive-d", 2, "ZWEITES");
    WritePathFile(kCurrent);
    // Only the first line names the project; the other two are there to show that a change of
    // project preserves them.
    Write("p1w/nampr.txt", {kCurrent, "0123456789ABC", "DRITTE ZEILE"});
  }
  static DialogProject Current() {
    DialogProject p;
    p.drive = "C:";
    p.name = "F\x9aNFTES";
    p.number = 5;
    return p;
  }
  static constexpr const char* kCurrent = "C:\\VENDRIX\\W5\\D1\\";
};

TEST_F(ProjectDialogs, ChoiceListsDrivesWithProjectsAndRefillsForAnotherDrive) {
  // A drive mapped to a missing directory and one without a project are
  // not listed, and neither gives a message.
  CurrentDriveMap().drives['E'] = root_ / "no-such-drive";
  // A bare W3 directory is not enough to make the drive count as one with projects.
  std::filesystem::create_directories(root_ / "drive-f" / "VENDRIX" / "W3");
  CurrentDriveMap().drives['F'] = root_ / "drive-f";

  ProjectChoiceDialog d;
  d.Open(Current());
  EXPECT_EQ(d.driveEntries(), (std::vector<std::string>{"[-C-]", "[-D-]"}));
  EXPECT_EQ(d.driveSelection(), 0);
  EXPECT_EQ(d.projectNames(), (std::vector<std::string>{"ERSTES", "F\x9aNFTES"}));
  EXPECT_EQ(d.projectNumbers(), (std::vector<std::int32_t>{1, 5}));
  // Selections count from 0: W5 is the second project on the drive, so its index is 1 while its
  // number is 5.
  EXPECT_EQ(d.projectSelection(), 1);

  // Changing the drive refills the names and selects the first of them, so Confirm works without a
  // further choice.
  d.SelectDrive(1);
  EXPECT_EQ(d.projectNames(), (std::vector<std::string>{"ZWEITES"}));
  EXPECT_EQ(d.projectSelection(), 0);
  DialogProject r;
  ASSERT_TRUE(d.Confirm(r));
  EXPECT_EQ(r.drive, "D:");
  EXPECT_EQ(r.name, "ZWEITES");
  EXPECT_EQ(r.number, 2);
  EXPECT_TRUE(dialogs_.messages().empty());
  EXPECT_TRUE(tessera_.calls("Error_Message").empty());
}

TEST_F(ProjectDialogs, ChosenDriveWithoutProjectsSelectsNothingAndOkTakesNothing) {
  DialogProject chosen;
  chosen.drive = "E:";  // not mapped
  chosen.number = 1;
  ProjectChoiceDialog d;
  d.Open(chosen);
  EXPECT_EQ(d.driveSelection(), kNoSelection);
  EXPECT_TRUE(d.projectNames().empty());
  EXPECT_EQ(d.projectSelection(), kNoSelection);
  EXPECT_FALSE(d.okEnabled());
  DialogProject r;
  // 77 is a marker: a refused Confirm must leave the caller's project untouched.
  r.number = 77;
  EXPECT_FALSE(d.Confirm(r));
  EXPECT_EQ(r.number, 77);
}

TEST_F(ProjectDialogs, ChoosingAnotherDriveAndProjectChangesThePathFileAndNameFile) {
  // The first answer presses button 3 in the change dialog, the second confirms the choice, and
  // the third confirms the change dialog, which is shown again with the new project.
  dialogs_.ScriptDialogAnswer(Answer(3, {"C:", "F\x9aNFTES"}));
  // The name field as shown: the drive's first project is taken.
  dialogs_.ScriptDialogAnswer(Answer(1, {"[-D-]", "F\x9aNFTES"}));
  dialogs_.ScriptDialogAnswer(Answer(1, {"D:", "ZWEITES"}));
  DialogProject chosen;
  ASSERT_EQ(ChangeProjectDialogProc("", false, chosen), 1);
  EXPECT_EQ(chosen.drive, "D:");
  EXPECT_EQ(chosen.name, "ZWEITES");
  EXPECT_EQ(chosen.number, 2);

  const auto shown = dialogs_.dialogs();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].resource, kChangeProjectDialog);
  EXPECT_EQ(shown[0].fields, (std::vector<std::string>{"C:", "F\x9aNFTES"}));
  EXPECT_EQ(shown[1].resource, kProjectChoiceDialog);
  EXPECT_EQ(shown[1].fields, (std::vector<std::string>{"[-C-]", "F\x9aNFTES"}));
  EXPECT_EQ(shown[1].texts, (std::vector<std::string>{"[-C-]", "[-D-]", "ERSTES", "F\x9aNFTES"}));
  EXPECT_EQ(shown[2].fields, (std::vector<std::string>{"D:", "ZWEITES"}));
  // Three showings, but only two centring calls.
  EXPECT_EQ(tessera_.calls("Center_Window").size(), 2u);

  // What the frame window then applies.
  ASSERT_EQ(SetCurrentProject(chosen.drive[0], chosen.name.trimmed(), chosen.number), 1);
  // The record starts with the path length as two bytes, low byte first: 0x11 is 17, the length of
  // "D:\VENDRIX\W2\D1\". With the path that makes the 19 bytes compared.
  EXPECT_EQ(ReadBytes("p1w/RECHNEN").substr(5 * kPathRecordLength, 19),
            std::string("\x11\x00", 2) + "D:\\VENDRIX\\W2\\D1\\");
  EXPECT_EQ(ReadLines("p1w/nampr.txt"),
            (std::vector<std::string>{"D:\\VENDRIX\\W2\\D1\\", "0123456789ABC", "DRITTE ZEILE"}));
}

TEST_F(ProjectDialogs, ProjectNamedInTheChoiceIsTakenOnItsDrive) {
  dialogs_.ScriptDialogAnswer(Answer(3));
  dialogs_.ScriptDialogAnswer(Answer(1, {"[-C-]", "ERSTES"}));
  dialogs_.ScriptDialogAnswer(Answer(1, {"C:", "ERSTES"}));
  DialogProject chosen;
  ASSERT_EQ(ChangeProjectDialogProc(kCurrent, false, chosen), 1);
  EXPECT_EQ(chosen.drive, "C:");
  // The number follows from the name picked, not from the current project, which is 5.
  EXPECT_EQ(chosen.number, 1);
}

TEST_F(ProjectDialogs, WaysOutThatKeepTheCurrentProject) {
  struct Case {
    const char* what;
    std::vector<DialogResult> answers;
    bool locked;
    int result;
    std::size_t choiceDialogs;
  };
  const std::vector<Case> cases = {
      {"cancel", {Answer(2)}, false, 0, 0},
      {"choice cancelled, then OK", {Answer(3), Answer(2), Answer(1)}, false, 1, 1},
      // A drive that is not listed leaves nothing selected: OK takes nothing.
      {"choice of an unlisted drive", {Answer(3), Answer(1, {"[-E-]", ""}), Answer(1)}, false, 1, 1},
      // The lock disables button 3: it opens nothing and OK still ends with 1
      // (the frame window applies nothing while locked).
      {"locked", {Answer(3), Answer(1)}, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the dialogs recorded for the previous case, so that the choice dialogs counted below
    // belong to this case alone.
    dialogs_.Clear();
    for (const auto& a : c.answers) dialogs_.ScriptDialogAnswer(a);
    DialogProject chosen;
    EXPECT_EQ(ChangeProjectDialogProc(kCurrent, c.locked, chosen), c.result);
    // After a cancel the contents of chosen are not checked; the result 0 is what counts.
    if (c.result == 1) {
      EXPECT_EQ(chosen.drive, "C:");
      EXPECT_EQ(chosen.number, 5);
    }
    std::size_t choice = 0;
    for (const auto& d : dialogs_.dialogs()) choice += d.resource == kProjectChoiceDialog;
    EXPECT_EQ(choice, c.choiceDialogs);
  }
}

TEST_F(ProjectDialogs, UnreadableCurrentProjectOpensEmptyAndOkAppliesNothing) {
  dialogs_.ScriptDialogAnswer(Answer(1));
  DialogProject chosen;
  // No W9 exists, so both fields open empty and OK gives 0. An OK that merely keeps a readable
  // project gives 1.
  EXPECT_EQ(ChangeProjectDialogProc("C:\\VENDRIX\\W9\\D1\\", false, chosen), 0);
  ASSERT_EQ(dialogs_.dialogs().size(), 1u);
  EXPECT_EQ(dialogs_.dialogs()[0].fields, (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace vx::project
