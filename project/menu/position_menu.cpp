#include "project/menu/position_menu.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "input/draw/description_editor.h"
#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/mask_file.h"
#include "platform/console/console.h"
#include "platform/tessera/tessera.h"
#include "project/dispatch.h"
#include "project/handover.h"
#include "project/menu/batch_request.h"
#include "project/menu/choice_view.h"
#include "project/menu/menu_pages.h"
#include "project/menu/position_take.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/save_position.h"
#include "project/units.h"
#include "runtime/text.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx::menu {

namespace {

using project::commal;
using project::compos;

constexpr std::int32_t kEditing = 2;  // the field state of the pages

// Further results of the new-position page and of its taking.
constexpr std::int32_t kPageAgain = 1;
constexpr std::int32_t kToMenu = 3;
constexpr std::int32_t kToName = 5;

constexpr std::int32_t kNameLength = 16;
constexpr std::int32_t kNameSearchUnit = project::kPositionListUnit;

bool MatProgram() { return project::vdx_pos().matProgram; }
// Masks of the mat program are 200 higher, except the program choice and
// the output headings.
std::int32_t MenuMask(std::int32_t n) { return MatProgram() && n != 12 && n != 60 && n != 70 ? n + 200 : n; }
void ShowMask(std::int32_t n) { input::rdmsk(kMenuMaskFile, MenuMask(n)); }
// Messages -100, -101, -104 (-2100, -2101, -2104 in the mat program).
void ShowMessage(std::int32_t n) { input::rdmsk(kMenuMaskFile, -(MatProgram() ? n + 2000 : n)); }


std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// The position's list file as the write-protection test wants it.
std::string ListFilePath() { return project::SlotPath(2) + std::string(project::kPositionListName) + '\0'; }
bool ProjectWriteProtected() { return tessera::Is_Projekt_Schreibgeschuzt(ListFilePath()) != 0; }

// Loads the position list for a page; false when it could not be read (the
// list has said so). A page must not search a list it does not hold: every
// entry would look free.
bool LoadList(std::int32_t user) {
  const std::int32_t s = project::LoadPositionList(user);
  return s == 0 || s == -1;
}

bool HasWildcard(const Text<16>& name) {
  std::int32_t at = 0;
  Posz(name.view(), kNameLength, at);
  return at != 0;
}

// The position field of the name-field frame (mask 5): header parameter 1
// is its row, parameters 2 + 4 its column.
struct NameField {
  std::int32_t row = 0, column = 0;
};
NameField DrawNameFrame() {
  ShowMask(5);
  return {input::mskpar(1), input::mskpar(2) + input::mskpar(4)};
}

// The " * " button beside the name field (17 columns right of its start).
constexpr std::string_view kStarButton = " * ";
std::int32_t StarColumn(const NameField& f) { return f.column + 17; }
void DrawStarButton(const NameField& f) {
  std::int32_t code = 0, selected = 0;
  input::Lmtein(StarColumn(f), f.row, 3, kStarButton, 0, code, 1, 1, selected);
}
bool StarPressed(const NameField& f) {
  std::int32_t code = 0, selected = 0;
  input::Lmtein(StarColumn(f), f.row, 3, kStarButton, 0, code, kEditing, 1, selected);
  return selected == 1;
}

// The kind of list a field opens stays in the list words until the next
// field sets it; a field without a list clears it first.
void NoList() {
  Mpull& p = mpull();
  p.definedKind = 0;
  p.workingKind = 0;
}

// Edits a name field; returns the field's code.
std::int32_t EditName(std::int32_t column, std::int32_t row, Text<16>& name) {
  std::int32_t code = 0;
  Text<16> edited;
  NoList();
  input::Alfein(column, row, kNameLength, name.view(), name.view(), code, kEditing,
                std::span<char>(edited.data(), edited.size()));
  if (code == input::kFieldAccepted || code == input::kFieldPageDown || code == input::kFieldNext) name = edited;
  return code;
}
void ShowName(std::int32_t column, std::int32_t row, const Text<16>& name) {
  std::int32_t code = 0;
  Text<16> shown;
  NoList();
  input::Alfein(column, row, kNameLength, name.view(), name.view(), code, 1,
                std::span<char>(shown.data(), shown.size()));
}

// The name field of the choose and output pages with its " * " button: the
// button puts "*" into the field (and marks the mouse state so that the
// page takes the choice at once).
std::int32_t EditNameWithStar(const NameField& f, Text<16>& name) {
  const std::int32_t code = EditName(f.column, f.row, name);
  if (StarPressed(f)) {
    Fnw(37, f.row, 35, Blanks(35));
    name = "*";
    maske()[kInputState] = 1;
    ShowName(f.column, f.row, name);
    return input::kFieldAccepted;
  }
  return code;
}

// The choice file of the last pattern and its count: shown again without a
// new search while a page stays open. Every page searches afresh when it
// opens, since the list and the action may have changed since.
struct ChoiceList {
  bool built = false;
  std::int32_t count = 0;
};
ChoiceList& choiceList() {
  static ChoiceList list;
  return list;
}
void ChooseFromList(Text<16>& name, std::int32_t& number, const Text<5>& code) {
  ChoiceList& l = choiceList();
  ChoosePositions(l.count, name, number, l.built, 1, code);
}

// The position search of the list on the menu's working code.
struct Found {
  std::int32_t result = 0, number = 0, codeIndex = 1, freeCount = 0;
  Text<5> code;
};
Found Search(std::int32_t mode, const Text<16>& name) {
  Found f;
  f.code = menuWork().code;
  project::Possr(kNameSearchUnit, commal().positionListPages, mode, f.freeCount, f.result, f.number, f.code, name,
                 f.codeIndex, commal().programCodes);
  return f;
}

// The menu's working name prefilled with the current position when it is of
// the program's own code and the search in the given mode finds it.
void PrefillName(std::int32_t mode) {
  MenuWork& w = menuWork();
  if (!(compos().programCode == commal().programCode)) return;
  w.name = compos().name;
  const Found f = Search(mode, w.name);
  if (f.result != 0 || f.number < 1) w.name = Text<16>();
}

// Reads the found position's record into compos and the working fields.
void ReadChosen(const Found& f) {
  MenuWork& w = menuWork();
  project::Compos& pos = compos();
  Text<16> name;
  Text<5> code;
  project::Plrr(f.number, kNameSearchUnit, pos.fileKindFlags, pos.values, pos.reals, w.text1, w.text2, pos.state,
                name, code);
  w.number = f.number;
  w.code = f.code;
  w.codeIndex = f.codeIndex;
}

// compos from the menu's working fields, with the data-file name of kind 1.
void TakeWorkingPosition() {
  const MenuWork& w = menuWork();
  project::Compos& pos = compos();
  pos.name = w.name;
  pos.number = w.number;
  pos.text1 = w.text1;
  pos.text2 = w.text2;
  pos.programCode = w.code;
  commal().programIndex = w.codeIndex;
  std::int32_t s = 0;
  project::Posnsr(pos.number, project::kInputFile, pos.dataFileName, s);
}

// The flag of kind 1 of a new position: a program that keeps no input file
// has none.
char InputFileFlag() { return project::ProgramKeepsNoInputFile() ? '0' : '1'; }

// Writes the description to its work copy "arb0"; false after a message.
bool WriteDescription() {
  std::int32_t s = 0;
  project::WriteDescriptionWork(project::kDescriptionUnit, menuWork().description, s);
  if (s == 0) return true;
  tessera::Error_Message("Die Beschreibung der Position " + std::string(compos().name.trimmed()) +
                         " kann nicht nach " + project::WorkFilePath(project::kDescriptionFile) +
                         " geschrieben werden.");
  return false;
}

// The description editor on the working description; its page code.
std::int32_t EditWorkingDescription() {
  input::EditDescription(menuWork().description);
  return commal().inputReturnCode;
}

void DeleteWorkFile(std::int32_t kind) {
  std::int32_t s = 0;
  const std::string name = project::WorkFileName(kind);
  project::Openan(project::kDescriptionUnit, s, static_cast<std::int32_t>(name.size()), name, project::kOpenDelete,
                  project::kFormatted, project::kSequential, 0, 4);
}

// The description step of a new position: the editor (not for the mat
// codes), "arb0" written, the old work copies of the bound loads and the
// support reactions deleted.
std::int32_t NewPositionDescription() {
  if (!IsMatCode(compos().programCode)) {
    const std::int32_t code = EditWorkingDescription();
    if (code == kToMenu || code == kToName) return code;
  }
  if (!WriteDescription()) return kPageAgain;
  DeleteWorkFile(project::kBoundLoads);
  DeleteWorkFile(project::kSupportReactions);
  return kTaken;
}

[[noreturn]] void ChainTo(std::string_view code) {
  Endmsk();
  project::Chai30(code);
}

// What a page hands back to the menu loop.
enum class Next { kMenu, kReturn };

// ---- C: the new position --------------------------------------------------

Next NewPosition() {
  menuWork().name = Text<16>();
  for (;;) {
    if (NewPositionPage() != kPageTaken) return Next::kMenu;
    for (;;) {
      const std::int32_t taken = TakeNewPosition();
      if (taken == kTaken) return Next::kReturn;
      if (taken == kToMenu) return Next::kMenu;
      break;  // the page again
    }
  }
}

// ---- D and E: choose, copy and take a position ----------------------------

enum class ChooseStep { kPage, kName, kCopyField, kEnd, kTake };

// The copy page: mask 33, the box with the chosen name and the new name.
void ShowCopyPage() {
  MenuWork& w = menuWork();
  ShowMask(33);
  Mask0(5, 11, w.name, Text<50>(input::msktxt(1).view()), w.text1, w.text2, input::msktxt(2).view(),
        input::msktxt(3).view());
  w.copyName = w.name;
  w.copyText1 = Text<50>();
  w.copyText2 = Text<50>();
  Fnw(45, 18, 36, Blanks(36));
}

// E.6 of a copy: the new name free in the list; false after message -104.
bool TakeCopyName() {
  MenuWork& w = menuWork();
  if (w.copyName.blank() || HasWildcard(w.copyName)) {
    ShowMessage(104);
    return false;
  }
  const Found f = Search(project::kNewName, w.copyName);
  if (f.result != 0 || f.number < 1) {
    ShowMessage(104);
    return false;
  }
  w.copyNumber = f.number;
  return true;
}

// A chosen position that is left before its input does not stay with the
// user: the user text it had before is written back into the list.
void LeaveChosenPosition() {
  if (menuWork().copy != 0) return;
  project::LoadPositionList(project::kListWriter);
  GiveBackUserLock();
  project::ReleasePositionList(project::kListWriter);
}

// The description step of a chosen position; its page code (0 taken).
std::int32_t ChosenDescription() {
  project::Compos& pos = compos();
  if (!IsMatCode(pos.programCode)) {
    const std::int32_t code = EditWorkingDescription();
    if (code == kToMenu || code == kToName) {
      LeaveChosenPosition();
      return code;
    }
  } else {
    for (auto& line : menuWork().description) line = Text<66>();
    input::Lmtief(25, 27, 43, " " + std::string(pos.name.view()));
  }
  return WriteDescription() ? kTaken : kToName;
}

// E: takes the chosen position; kTaken, kToName (the choose page again) or
// kToMenu; the copy page again is kPageAgain.
std::int32_t TakeChosenPosition() {
  MenuWork& w = menuWork();
  project::Compos& pos = compos();
  // compos first: the user test works on its record in the list.
  TakeWorkingPosition();
  if (w.copy == 0) TakeUserLock();
  // The input and the extra files to their work copies: a copy that failed
  // has been reported and the position is not taken.
  if (CopyPositionWorkFiles() != 0) return kToName;
  if (!IsMatCode(pos.programCode)) {
    Text<14> name;
    std::int32_t s = 0;
    project::Posnsr(pos.number, project::kDescriptionFile, name, s);
    if (s == 0) project::Dat0(project::kDescriptionUnit, name.view(), w.description, s);
    if (s == 0 && !WriteDescription()) s = 1;
    if (s != 0) {
      GiveBackUserLock();
      return kToName;
    }
  }
  pos.fileKindFlags[2] = '0';
  pos.fileKindFlags[6] = '0';
  if (w.copy == 0) {
    // The hand-over file before the list gives the position to the user: a
    // hand-over that cannot be written (which may end the program) leaves
    // the position as it was in the list file.
    if (WritePositionHandover() != 0) {
      GiveBackUserLock();
      return kToName;
    }
    project::ReleasePositionList(project::kListReader);
    project::ReleasePositionList(project::kListWriter);
  } else {
    if (!TakeCopyName()) return kPageAgain;
    pos.number = w.copyNumber;
    pos.name = w.copyName;
    pos.text1 = w.copyText1;
    pos.text2 = w.copyText2;
    pos.fileKindFlags[0] = InputFileFlag();
    std::int32_t s = 0;
    project::Posnsr(pos.number, project::kInputFile, pos.dataFileName, s);
    // The list stays with user 1 until the save of the copy.
    project::ReleasePositionList(project::kListReader);
    if (WritePositionHandover() != 0) return kToName;
  }
  return ChosenDescription();
}

Next ChoosePosition() {
  MenuWork& w = menuWork();
  ChooseStep step = ChooseStep::kPage;
  NameField field;
  std::int32_t pageState = kEditing;
  choiceList().built = false;
  for (;;) {
    switch (step) {
      case ChooseStep::kPage: {
        w.copy = 0;
        if (!LoadList(project::kListReader) || !LoadList(project::kListWriter)) return Next::kMenu;
        w.code = commal().programCode;
        w.name = Text<16>();
        PrefillName(project::kFindWithCode);
        input::Eas();
        ShowMask(32);
        field = DrawNameFrame();
        DrawStarButton(field);
        ShowName(field.column, field.row, w.name);
        step = ChooseStep::kName;
        break;
      }
      case ChooseStep::kName: {
        const std::int32_t code = EditNameWithStar(field, w.name);
        if (code == input::kFieldBack) break;
        if (code == input::kFieldEscape || code == input::kFieldPageUp) return Next::kMenu;
        if (w.name.blank()) break;
        if (HasWildcard(w.name)) {
          std::int32_t number = 0;
          ChooseFromList(w.name, number, w.code);
          const std::int32_t chosen = commal().inputReturnCode;
          if (chosen == kToMenu || chosen == kToName) return Next::kMenu;
          if (chosen != 0 || number < 1 || w.name.blank()) {
            step = ChooseStep::kPage;
            break;
          }
          ShowName(field.column, field.row, w.name);
        }
        const Found f = Search(project::kFindWithCode, w.name);
        if (f.result != 0 || f.number < 1) {
          ShowMessage(100);
          step = ChooseStep::kPage;
          break;
        }
        project::LoadPositionList(project::kListWriter);
        ReadChosen(f);
        // A copy starts with texts of its own.
        w.copyText1 = Text<50>();
        w.copyText2 = Text<50>();
        step = ChooseStep::kCopyField;
        break;
      }
      case ChooseStep::kCopyField: {
        std::int32_t code = 0;
        float result = static_cast<float>(w.copy);
        NoList();
        input::Numein(38, 16, 2, "I1", static_cast<float>(w.copy), static_cast<float>(w.copy), code, kEditing,
                      result, 0.0f, 1.0f);
        if (code == input::kFieldBack) {
          step = ChooseStep::kName;
          break;
        }
        if (code == input::kFieldEscape) return Next::kMenu;
        const std::int32_t copy = std::lround(result) == 1 ? 1 : 0;
        if (copy != w.copy) {
          w.copy = copy;
          if (copy == 1) ShowCopyPage();
          else Lmfill(18, 1, 6, 80, 2);
        }
        if (w.copy == 1) {
          const std::int32_t c2 = EditName(27, 18, w.copyName);
          if (c2 == input::kFieldBack) break;  // the copy field again
          if (c2 == input::kFieldEscape) return Next::kMenu;
        }
        step = ChooseStep::kEnd;
        break;
      }
      case ChooseStep::kEnd: {
        std::int32_t code = 0;
        input::Lmclbf();
        input::Endc(pageState, code);
        if (code == input::kPageDown || code == input::kPageForward) step = ChooseStep::kTake;
        else if (code == input::kPageUp) step = ChooseStep::kCopyField;
        else if (code == input::kPageEscape) return Next::kMenu;
        else if (code == input::kPageToFields) step = ChooseStep::kName;
        break;
      }
      case ChooseStep::kTake: {
        const std::int32_t taken = TakeChosenPosition();
        if (taken == kTaken) return Next::kReturn;
        if (taken == kToMenu) return Next::kMenu;
        if (taken == kPageAgain) step = ChooseStep::kCopyField;
        else step = ChooseStep::kPage;
        break;
      }
    }
  }
}

// ---- F: output of a list and the input report -----------------------------

// Blanks a text whose first `length` characters hold a byte the list viewer
// cannot show.
template <std::size_t N>
void BlankInvalid(Text<N>& text, std::int32_t length) {
  std::int32_t at = 0;
  Posuz(text.view(), length, at);
  if (at != 0) text = Text<N>();
}

Next OutputPosition() {
  project::Commal& c = commal();
  MenuWork& w = menuWork();
  const std::int32_t action = c.positionAction;
  choiceList().built = false;
  ShowMask(action == kHandOverAction ? 60 : 70);
  if (!LoadList(project::kListReader)) return Next::kMenu;
  const NameField field = DrawNameFrame();
  DrawStarButton(field);
  std::int32_t pageState = kEditing;
  w.code = c.programCode;
  w.name = Text<16>();
  PrefillName(project::kFindRegularSave);
  ShowName(field.column, field.row, w.name);
  for (;;) {
    const std::int32_t code = EditNameWithStar(field, w.name);
    if (code == input::kFieldBack) continue;
    if (code == input::kFieldEscape || code == input::kFieldPageUp) return Next::kMenu;
    if (w.name.blank()) continue;
    if (HasWildcard(w.name)) {
      std::int32_t number = 0;
      ChooseFromList(w.name, number, w.code);
      const std::int32_t chosen = c.inputReturnCode;
      if (chosen == kToMenu) return Next::kMenu;
      if (chosen != 0 || number < 1 || w.name.blank()) continue;
      ShowName(field.column, field.row, w.name);
    }
    // The search of the program's codes tells a position saved last by the
    // save hook from one that is not there at all.
    Found f = Search(project::kFindRegularSave, w.name);
    bool unsaved = false;
    if (f.result != 0 || f.number < 1) {
      const Found any = Search(project::kFindWithCode, w.name);
      if (any.result != 0 || any.number < 1) {
        ShowMessage(100);
        continue;
      }
      f = any;
      unsaved = true;
    }
    project::LoadPositionList(project::kListWriter);
    ReadChosen(f);
    project::ReleasePositionList(project::kListWriter);
    if (unsaved || compos().values[14] == 1) {
      tessera::Message_Temporary_Speichern(qwmeta().frame);
      continue;
    }
    c.positionAction = compos().fileKindFlags[2] == '1' ? action : kReportAction;
    if (maske()[kInputState] != 1) {
      std::int32_t end = 0;
      input::Lmclbf();
      input::Endc(pageState, end);
      if (end == input::kPageEscape) {
        c.positionAction = action;
        return Next::kMenu;
      }
      if (end == input::kPageStay || end == input::kPageUp || end == input::kPageToFields) {
        c.positionAction = action;
        continue;
      }
    }

    // Taking the position for its output.
    input::DrawStatusSeparators();
    TakeWorkingPosition();
    project::Compos& pos = compos();
    // The title of the position's program; without the program-name file
    // the program keeps its own.
    std::int32_t s = 0;
    project::Openan(project::kProgramNameChannel, s, 8, "pronamew", project::kOpenTest, project::kUnformatted,
                    project::kDirect, 0, 4);
    if (s == 1) project::Pronsl(project::kProgramNameChannel, s, pos.programCode.view(), c.title);
    BlankInvalid(pos.state, 34);
    BlankInvalid(pos.text2, 37);
    if (WritePositionHandover() != 0) {
      c.positionAction = action;
      continue;
    }
    project::ReleasePositionList(project::kListReader);
    if (CopyPositionWorkFiles() != 0) {
      // Reported; nothing of another position is shown under this name.
      c.positionAction = action;
      project::LoadPositionList(project::kListReader);
      continue;
    }
    if (c.positionAction == kHandOverAction) {
      if (!ProjectWriteProtected() && !WriteChainFiles()) return Next::kMenu;
      ChainTo("ENDE ");
    }
    project::Comdru& d = project::comdru();
    for (const int n : {3, 16, 17, 18, 19}) d.setting(n) = 1;
    d.batchWordD = 0;
    c.batchInteger1 = 1;
    c.batchInteger2 = 1;
    if (!WriteChainFiles()) {
      c.positionAction = action;
      return Next::kMenu;
    }
    if (c.positionAction == kReportAction) return Next::kReturn;
    ChainTo("AUSG");
  }
}

// ---- G: the batch list ------------------------------------------------------

Next BatchList() {
  project::Comdru& d = project::comdru();
  for (const int n : {16, 17, 18}) d.setting(n) = 1;
  std::int32_t status = 0;
  RunBatchRequest(status);
  if (commal().inputReturnCode != 0 || status != 0) return Next::kMenu;
  if (!WriteChainFiles()) return Next::kMenu;
  ChainTo(Text<12>(commal().chainedProgram).view());
}

// ---- H: leaving -------------------------------------------------------------

void Leave() {
  // A project that may not be written keeps its chain and last-position
  // files as they are.
  if (ProjectWriteProtected()) ChainTo("ENDE ");
  if (WriteChainFiles()) ChainTo("ENDE ");
}

// ---- B: the menu page -------------------------------------------------------

// The drive and name of the current project in the heading of mask 19.
void ShowProject(const Text<2>& drive, const Text<38>& name) {
  const std::int32_t row = input::mskpar(1), column = input::mskpar(2);
  Fnw(column + 10, row, 5, Padded(drive.view(), 5));
  Fnw(column + 31, row, 37, name.view().substr(0, 37));
}

// A number field stands at its list's position; the list opens right of
// the two-digit field, so that a typed number that no entry holds is not
// taken for the entry under the field.
void OpenBesideField(std::int32_t fieldColumn) { mpull().listColumn = fieldColumn + 3; }

// The program's own menu items of comhm as entries 5 and on of pull-down 1.
void AddProgramItems() {
  Mpull& p = mpull();
  const project::Comhm& h = project::comhm();
  const input::PullDefinitions& defs = input::pullDefinitions();
  p.definedKind = defs.count >= 1 ? defs.defs[0].kind : p.workingKind;
  std::int32_t count = p.count;
  for (std::size_t i = 0; i < h.menuTexts.size(); ++i) {
    const std::int32_t s = h.returnStates[i];
    if (s != 0 && s >= count) count = std::max(count, s - 4);
  }
  count = std::clamp<std::int32_t>(count, 0, 25);
  for (std::int32_t e = 5; e <= count; ++e) {
    const auto k = static_cast<std::size_t>(e - 1);
    p.values[k] = static_cast<float>(e);
    p.entryWords[k] = e < 10 ? 2801 : 2702;
  }
  for (std::size_t i = 0; i < h.menuTexts.size(); ++i) {
    const std::int32_t s = h.returnStates[i];
    const std::int32_t e = s - 4;
    if (s == 0 || e < 5 || e > count) continue;
    std::string text = h.menuTexts[i].str();
    // The state in characters 27 and 28 becomes the item's number.
    std::int32_t n = 0;
    const std::string digits = text.substr(26, 2);
    if (const std::string_view t = Trimmed(digits); !t.empty() && std::all_of(t.begin(), t.end(), [](char ch) {
          return ch >= '0' && ch <= '9';
        })) {
      n = std::stoi(std::string(t)) - 4;
      const std::string shown = n >= 10 ? std::to_string(n) : " " + std::to_string(std::max(n, 0));
      text.replace(26, 2, shown);
    }
    p.entryTexts[static_cast<std::size_t>(e - 1)] = Text<50>(text);
  }
  if (count > 9) p.definedKind = -11;
  p.count = count;
  const std::int32_t up = (count - 6) / 2;
  if (up > 0) p.listRow = std::max(1, p.listRow - up);
}

// Entry 3 of the programs of cross-section and mat rows.
void RenameBatchItem() {
  const Text<5>& code = commal().programCodes[0];
  std::string text;
  if (code == "K.512") text = " Querschnittsreihen";
  else if (code == "K.513") text = " Mattenreihen      ";
  else return;
  text = Padded(text, 26) + " 3";
  mpull().entryTexts[2] = Text<50>(text);
}

// The menu page; the value chosen, or 0 to leave.
enum class MenuChoice { kChoice, kLeave };
MenuChoice MenuPage(float& value) {
  project::Commal& c = commal();
  project::ReleasePositionList(project::kListReader);
  input::Eas();
  c.positionAction = kNewAction;
  ShowMask(19);
  Text<2> drive;
  Text<38> name;
  std::int32_t number = 0;
  project::ReadProjectOfPath(project::SlotPath(2), drive, name, number);
  ShowProject(drive, name);
  input::Lmtief(25, 27, 43, Blanks(43));
  for (int i = 0; i < 3; ++i) Fnw(3, 21 + i, 76, project::footers()[static_cast<std::size_t>(i)].view().substr(0, 76));

  for (;;) {
    input::rdpull(1);
    AddProgramItems();
    RenameBatchItem();
    const std::int32_t column = mpull().listColumn, row = mpull().listRow;
    OpenBesideField(column);
    console::Current().store().setProjectChanged(false);
    SetProjectChangeLock(0);
    std::int32_t code = 0;
    float result = value;
    input::Numein(column, row, 2, "I2", value, value, code, kEditing, result, 1.0f, 99.0f);
    NoList();
    SetProjectChangeLock(1);
    if (code == input::kFieldAccepted) value = result;
    if (console::Current().store().projectChanged()) {
      console::Current().store().setProjectChanged(false);
      project::ReloadPositionList();
      project::ReadCurrentProject(drive, name, number);
      ShowMask(19);
      ShowProject(drive, name);
      code = input::kFieldNext;
    }
    if (code == input::kFieldEscape) return MenuChoice::kLeave;
    if (code == input::kFieldPageDown || code == input::kFieldBack || code == input::kFieldNext ||
        code == input::kFieldPageUp)
      continue;
    // A project that may not be written takes no choice.
    if (ProjectWriteProtected()) continue;
    return MenuChoice::kChoice;
  }
}

float& menuValue() {
  static float v = 1;
  return v;
}

bool IsReturnState(std::int32_t action) {
  const auto& states = project::comhm().returnStates;
  return action != 0 && std::find(states.begin(), states.end(), action) != states.end();
}

// Where the menu starts: its page, or the description after the engineer
// went back from the first input page.
enum class Start { kMenu, kNewDescription, kChosenDescription };

void RunMenu(Start start) {
  project::Commal& c = commal();
  menuValue() = static_cast<float>(MenuValueOfAction(c.positionAction));
  if (start == Start::kNewDescription) {
    const std::int32_t code = NewPositionDescription();
    if (code == kTaken) return;
    if (code == kToName && NewPosition() == Next::kReturn) return;
  } else if (start == Start::kChosenDescription) {
    const std::int32_t code = ChosenDescription();
    if (code == kTaken) return;
    if (code == kToName && ChoosePosition() == Next::kReturn) return;
  }
  for (;;) {
    if (MenuPage(menuValue()) == MenuChoice::kLeave) {
      Leave();
      continue;  // the chain files could not be written: the menu again
    }
    const std::int32_t action = ActionOfMenuValue(menuValue());
    c.positionAction = action;
    if (IsReturnState(action) || action >= kFirstProgramAction) return;
    Next next = Next::kMenu;
    switch (action) {
      case kNewAction: next = NewPosition(); break;
      case kEditAction: next = ChoosePosition(); break;
      case kListAction: next = OutputPosition(); break;
      case kBatchAction: next = BatchList(); break;
      default: return;
    }
    if (next == Next::kReturn) return;
  }
}

}  // namespace

// ---- the pages the direct start shares -------------------------------------

MenuWork& menuWork() {
  static MenuWork w;
  return w;
}

std::int32_t NewPositionPage() {
  MenuWork& w = menuWork();
  const project::Commal& c = commal();
  const project::Compos& pos = compos();
  for (auto& line : w.description) line = Text<66>();
  w.number = 0;
  input::Eas();
  ShowMask(13);
  const NameField field = DrawNameFrame();
  const bool programChoice = project::comhm().menuFlag == 2;
  if (programChoice) input::rdmsk(kMenuMaskFile, 12);
  if (!LoadList(project::kListReader)) return kToMenu;
  w.code = c.programCodes[0];
  w.codeIndex = 1;
  w.text1 = pos.text1;
  w.text2 = pos.text2;
  float choice = 1;
  std::int32_t pageState = kEditing;
  enum class Step { kName, kChoice, kEnd } step = Step::kName;
  for (;;) {
    switch (step) {
      case Step::kName: {
        const Text<16> before = w.name;
        const std::int32_t code = EditName(field.column, field.row, w.name);
        if (code == input::kFieldBack) break;
        if (code == input::kFieldEscape) return kToMenu;
        if (code == input::kFieldPageUp) return kToName;
        if (!(w.name == before)) Fnw(35, field.row, 35, Blanks(35));
        if (w.name.blank() || HasWildcard(w.name)) break;
        const Found f = Search(project::kNewName, w.name);
        if (f.result != 0 || f.number < 1) {
          // The name exists already, or the list has no free entry.
          ShowMessage(101);
          break;
        }
        w.number = f.number;
        step = programChoice ? Step::kChoice : Step::kEnd;
        break;
      }
      case Step::kChoice: {
        input::rdmsk(kMenuMaskFile, 12);
        input::rdpull(1);
        const input::PullDefinitions& defs = input::pullDefinitions();
        mpull().definedKind = defs.count >= 1 ? defs.defs[0].kind : 0;
        const std::int32_t column = mpull().listColumn, row = mpull().listRow;
        OpenBesideField(column);
        std::int32_t code = 0;
        float result = choice;
        input::Numein(column, row, 2, "I1", choice, choice, code, kEditing, result, 1.0f, 2.0f);
        NoList();
        if (code == input::kFieldBack) {
          step = Step::kName;
          break;
        }
        if (code == input::kFieldEscape) return kToMenu;
        choice = std::lround(result) == 2 ? 2.0f : 1.0f;
        w.codeIndex = static_cast<std::int32_t>(choice);
        w.code = c.programCodes[static_cast<std::size_t>(w.codeIndex - 1)];
        step = Step::kEnd;
        break;
      }
      case Step::kEnd: {
        w.text1 = Text<50>();
        w.text2 = Text<50>();
        std::int32_t code = 0;
        input::Lmclbf();
        input::Endc(pageState, code);
        if (code == input::kPageDown || code == input::kPageForward) return kPageTaken;
        if (code == input::kPageUp) step = programChoice ? Step::kChoice : Step::kName;
        else if (code == input::kPageEscape) return kToMenu;
        else if (code == input::kPageToFields) step = Step::kName;
        break;
      }
    }
  }
}

std::int32_t TakeNewPosition() {
  MenuWork& w = menuWork();
  project::Compos& pos = compos();
  pos.state = Text<34>();
  pos.fileKindFlags = Text<20>(std::string(20, '0'));
  pos.values.fill(0);
  pos.reals.fill(0.0f);
  if (w.name.blank() || w.number < 1) return kPageAgain;
  // The name is tested once more against the list held since the page:
  // the caller may have changed the working name after the page.
  const Found f = Search(project::kNewName, w.name);
  if (f.result != 0 || f.number < 1) {
    ShowMessage(101);
    return kPageAgain;
  }
  w.number = f.number;
  project::ReleasePositionList(project::kListReader);
  TakeWorkingPosition();
  pos.fileKindFlags[0] = InputFileFlag();
  if (WritePositionHandover() != 0) return kPageAgain;
  return NewPositionDescription();
}

bool WriteChainFiles(std::int32_t openStatus) {
  std::int32_t s = 0;
  project::Openan(project::kGeneralChannel, s, 7, "stapcom", openStatus, project::kFormatted,
                  project::kSequential, 0, 1);
  project::Rewind(project::kGeneralChannel);
  project::Sstapcom(project::StapcomFromRecords(), project::kGeneralChannel, s);
  if (s != 0) {
    tessera::Error_Message("Die Datei " + project::FullName(1, 7, "STAPCOM") + " kann nicht geschrieben werden.");
    return false;
  }
  const project::Compos& pos = compos();
  project::LastPosition last;
  last.number = pos.number;
  last.name = pos.name;
  last.text1 = pos.text1;
  last.text2 = pos.text2;
  last.code = pos.programCode;
  project::WriteLastPosition(project::kGeneralChannel, s, last);
  // A project that may not be written keeps its old last position.
  if (s != 0 && s != project::kLastPositionReadOnly) {
    tessera::Error_Message("Die Datei " + project::FullName(2, 5, "LPOSN") + " kann nicht geschrieben werden.");
    return false;
  }
  return true;
}

// ---- the menu ---------------------------------------------------------------

std::int32_t MenuValueOfAction(std::int32_t action) {
  switch (action) {
    case 1: return 1;
    case 3: return 2;
    case 4: return 3;
    case 7: return 4;
    default: return std::max(1, action - 4);
  }
}

std::int32_t ActionOfMenuValue(float value) {
  const auto n = static_cast<std::int32_t>(std::lround(value));
  switch (n) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 7;
    default: return n + 4;
  }
}

void Mask() {
  project::Commal& c = commal();
  MenuWork& w = menuWork();
  // A.1
  w.name = Text<16>();
  w.text2 = Text<50>();
  EnableSaveCommand(0);
  // A.2: an input left without saving.
  if (c.inputReturnCode == 3) EndUnsavedInput();
  input::Eas();
  Start start = Start::kMenu;
  if (c.inputReturnCode == 5 && c.positionAction == kNewAction) start = Start::kNewDescription;
  if (c.inputReturnCode == 5 && c.positionAction == kEditAction) start = Start::kChosenDescription;
  c.inputReturnCode = 0;
  RunMenu(start);
  const std::int32_t a = c.positionAction;
  EnableSaveCommand(a >= 1 && a <= 3 ? 1 : 0);
}

void Mask0(std::int32_t column, std::int32_t row, const Text<16>& name, const Text<50>& title, const Text<50>&,
           const Text<50>&, std::string_view label, std::string_view) {
  Lmphel(row, column, 2, 34, 0);
  std::string rule = " " + std::string(32, '-');
  const std::string_view t = title.trimmed();
  const std::size_t start = 17 - t.size() / 2;  // the title's first character, from 1
  for (std::size_t i = 0; i < t.size() && start - 1 + i < rule.size(); ++i) rule[start - 1 + i] = t[i];
  Fnw(column, row, 33, rule);
  Fnw(column, row + 1, 27, Padded(label.substr(0, std::min<std::size_t>(label.size(), 11)), 11) + name.str());
}

void Posz(std::string_view name, std::int32_t length, std::int32_t& position) {
  position = 0;
  const std::size_t n = std::min(name.size(), static_cast<std::size_t>(std::max(length, 0)));
  for (std::size_t i = 0; i < n; ++i) {
    if (name[i] == '*' || name[i] == '?') {
      position = static_cast<std::int32_t>(i + 1);
      return;
    }
  }
}

void Posuz(std::string_view text, std::int32_t length, std::int32_t& position) {
  position = 0;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::max(length, 0)));
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b > 0xFD) {
      position = static_cast<std::int32_t>(i + 1);
      return;
    }
  }
}

void SetProjectChangeLock(std::int32_t flag) {
  if (flag == 0 || flag == 1) console::Current().store().setChangeProjectLock(flag);
}

}  // namespace vx::menu
