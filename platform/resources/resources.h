// The suite's resource library: the frame title string, the frame menu and
// the dialog templates, loaded by name at window set-up.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace vx::resources {

inline constexpr std::string_view kLibraryName = "vdx_res.dll";
inline constexpr int kFrameTitle = 4000;
inline constexpr int kFrameMenu = 102;
inline constexpr int kAboutDialog = 103;

// A control of a dialog template. The numbers are those the dialog's
// procedure addresses; fixed texts have none.
struct DialogControl {
  enum class Kind { kText, kEdit, kCombo, kButton, kList };
  Kind kind = Kind::kText;
  int id = 0;        // 0: a fixed text without number
  std::string text;  // code page 850: the fixed text, a label or a button's text
};

// A dialog's caption, fixed texts and fields, and the controls of its
// template in their order on the dialog (one row each; a button row holds
// the buttons that follow one another).
struct DialogTemplate {
  std::string caption;             // code page 850
  std::vector<std::string> texts;  // code page 850
  std::vector<std::string> fields;
  std::vector<DialogControl> controls;
};

// Dialogs of the position menu and of the change of project.
inline constexpr int kTemporarySaveDialog = 112;  // yes (6) / no (7)
inline constexpr int kChangeProjectDialog = 113;  // 1010 drive, 1009 name; buttons 1, 2, 3
inline constexpr int kProjectChoiceDialog = 114;  // combo boxes 1010 drives, 1011 names; buttons 1, 2

// The load reference of a field: text 1025 describes it; the texts 1027
// (taken-over load) and 1028 (own value) are the caption formats, "%d"
// standing for the number; buttons 1020 change, 1021 delete, 1 OK.
inline constexpr int kLoadReferenceDialog = 122;
inline constexpr int kLoadReferenceText = 1025;
inline constexpr int kTakenCaptionFormat = 1027;
inline constexpr int kOwnCaptionFormat = 1028;
// The load transfer: combo box 1101 own value or take-over, fields 1102
// value and 1103 factor, lists 1104 positions, 1105 supports, 1106 loads,
// 1107 reactions, text 1108 the unit; buttons 1, 2.
inline constexpr int kLoadTransferDialog = 150;
inline constexpr int kTransferKind = 1101, kTransferValue = 1102, kTransferFactor = 1103;
inline constexpr int kTransferPositions = 1104, kTransferSupports = 1105, kTransferLoads = 1106;
inline constexpr int kTransferReactions = 1107, kTransferUnit = 1108;
// The input list of the print action: list 1901 of its lines; buttons 1, 2.
inline constexpr int kInputListDialog = 190;
inline constexpr int kInputListLines = 1901;

class ResourceLibrary {
 public:
  // A string resource (UTF-8); empty when there is none.
  std::string string(int id) const;
  std::optional<console::Menu> menu(int id) const;
  std::optional<DialogTemplate> dialog(int id) const;

  // Later parts of the suite add their dialogs here.
  void addDialog(int id, DialogTemplate t);

 private:
  friend std::optional<ResourceLibrary> LoadResourceLibrary(std::string_view name);
  std::map<int, std::string> strings_;
  std::map<int, console::Menu> menus_;
  std::map<int, DialogTemplate> dialogs_;
};

// Loads the library of that name; nullopt when it cannot be loaded (an
// unknown name, or a failure set for tests).
std::optional<ResourceLibrary> LoadResourceLibrary(std::string_view name);

// For tests: makes every following load fail (true) or work again.
void SetResourceLoadFailure(bool fail);

}  // namespace vx::resources
