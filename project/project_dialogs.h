// The change-project dialog (113) and the project-choice dialog (114) of the
// frame window's command 119 and F12. The dialogs only collect a choice; the
// frame window compares it with the current project and applies it.
//
// The state of each dialog and what its controls do are kept here, free of
// any window system; the dialog host shows them. Dialog 113 has the fields
// drive (control 1010) and project name (1009); its button 3 opens dialog
// 114, after which 113 is shown again with the new choice. Dialog 114 is
// shown with the drive entry and the project name selected as its two
// fields and every entry of both lists as its texts; the answer's drive
// field (an entry "[-D-]" or a letter) selects a drive, which refills the
// project list with its first project selected, and its name field then
// selects a project of that list. That is how the scripted responder
// answers; the window shows the real controls and drives the dialog objects
// while they are open (ShownDialog below).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/text.h"

namespace vx::project {

inline constexpr int kChangeProjectDialog = 113;
inline constexpr int kProjectChoiceDialog = 114;
inline constexpr int kNoSelection = 100;  // the list index that selects nothing

// A project as the dialogs hold it: drive text (letter and ":"), name, number.
struct DialogProject {
  Text<2> drive;
  Text<38> name;
  std::int32_t number = 0;
};

// The drive list entry of a drive letter: "[-", the letter, "-]".
std::string DriveEntry(char letter);

// Dialog 114.
class ProjectChoiceDialog {
 public:
  // Opening: the drives with a project, the projects of the chosen drive.
  void Open(const DialogProject& chosen);
  // Combo box 1010 selection finished or closed: refills the project list
  // for the selected drive and selects its first project.
  void SelectDrive(int index);
  void SelectProject(int index);
  // Button 1 is enabled only while both lists have a selection.
  bool okEnabled() const;
  // Button 1: the result; false (nothing taken) while OK is disabled.
  bool Confirm(DialogProject& result) const;

  const std::vector<std::string>& driveEntries() const { return driveEntries_; }
  const std::vector<std::string>& projectNames() const { return projectNames_; }
  const std::vector<std::int32_t>& projectNumbers() const { return projectNumbers_; }
  int driveSelection() const { return driveSelection_; }
  int projectSelection() const { return projectSelection_; }

 private:
  void FillProjects(char letter, std::int32_t chosenNumber);

  std::vector<char> driveLetters_;
  std::vector<std::string> driveEntries_;
  std::vector<std::string> projectNames_;  // code page 850, trimmed
  std::vector<std::int32_t> projectNumbers_;
  int driveSelection_ = kNoSelection;
  int projectSelection_ = kNoSelection;
};

// Dialog 113.
class ChangeProjectDialog {
 public:
  // Opening: the project of the project directory (empty: the current
  // project of the path file); false (controls left empty) when it cannot
  // be read. Button 3 is disabled while locked.
  bool Open(const std::string& projectDirectory, bool changeLocked);
  // Button 3 after dialog 114 ended with 1: its result becomes the choice.
  void TakeChoice(const DialogProject& result);

  bool chooseEnabled() const { return chooseEnabled_; }
  const DialogProject& chosen() const { return chosen_; }
  // Control 1010 and 1009 (code page 850; the host converts for the screen).
  const std::string& driveText() const { return driveText_; }
  const std::string& nameText() const { return nameText_; }

 private:
  DialogProject chosen_;
  bool chooseEnabled_ = true;
  std::string driveText_;
  std::string nameText_;
};

// The dialog object behind dialog 113 or 114 while the dialog host shows
// it. A host that shows real controls (the window, on the window thread,
// while the caller waits) drives the object itself and sets `driven`; a
// host that answers with fields (the scripted responder) leaves it alone,
// and the procedure applies the answered fields when the dialog has ended.
struct ShownProjectDialog {
  ChangeProjectDialog* change = nullptr;  // dialog 113
  // Button 3 of dialog 113: runs dialog 114 and, when it ended with 1, takes
  // its choice; true when the choice changed. Does nothing while disabled.
  std::function<bool()> chooseAnother;
  ProjectChoiceDialog* choice = nullptr;  // dialog 114
  bool driven = false;
};

// The innermost dialog of that number (113 or 114) that the host is asked
// to show now; null when none is.
ShownProjectDialog* ShownDialog(int resource);

// Runs dialog 114 through the dialog host; 1 with the result, 0 otherwise.
int ProjectChoiceDialogProc(const DialogProject& chosen, DialogProject& result);

// Runs dialog 113 through the dialog host; 1 (OK) with the chosen project,
// 0 (Cancel). OK without a project (the current one could not be read and
// none was chosen) ends with 0, so that no empty project is ever applied.
int ChangeProjectDialogProc(const std::string& projectDirectory, bool changeLocked, DialogProject& chosen);

}  // namespace vx::project
