#include "project/menu/direct_start.h"

#include <algorithm>
#include <string>

#include "input/draw/page_end.h"
#include "platform/tessera/tessera.h"
#include "project/load_bindings.h"
#include "project/menu/menu_pages.h"
#include "project/menu/position_take.h"
#include "project/position_files.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/records.h"
#include "runtime/program_end.h"
#include "runtime/text.h"
#include "screen/window_layer.h"

namespace vx::menu {

namespace {

using project::commal;
using project::compos;

constexpr std::int32_t kLeftWithoutSaving = 3;
constexpr std::int32_t kFreeBindings = 2;

// The end of the program: the screen system ends, the process with it.
[[noreturn]] void Stop(int status, const std::string& why) {
  Endmsk();
  throw ProgramEnd(status, why);
}

[[noreturn]] void FreeBindingsAndStop(const std::string& why) {
  project::BindPositionLoads(kFreeBindings);
  Stop(0, why);
}

// The argument as code page 850: the command line's text is UTF-8; a
// character that the code page cannot hold becomes "?", which the menu lets
// into no name, so that such a name is reported as missing (or, for a new
// position, sent back to the name field).
Text<16> PositionName(std::span<const char> field) {
  std::string_view s(field.data(), field.size());
  s = s.substr(0, std::min(s.find('\0'), s.size()));
  return Text<16>(Utf8ToCp850(Trimmed(s)));
}

void MarkField(std::span<char> field) {
  std::fill(field.begin(), field.end(), ' ');
  std::copy_n(kNewPositionHandledMark.begin(), std::min(field.size(), kNewPositionHandledMark.size()),
              field.begin());
}


// The status field of the bottom row: a blank and the name.
void ShowPositionInStatus(const Text<16>& name) { input::Lmtief(25, 27, 43, " " + std::string(name.view())); }

// Action 1: the new-position page of the menu, every way out of which ends
// the program; returns once the position is taken ("arb0" written).
void PrepareNewPosition(std::span<char> field) {
  MenuWork& w = menuWork();
  const Text<16> argument = PositionName(field);
  w.name = argument == kUnnamedPosition ? Text<16>() : argument;
  MarkField(field);
  NewPositionHandled() = true;
  for (auto& line : w.description) line = Text<66>();
  w.number = 0;
  EnableSaveCommand(0);
  for (;;) {
    if (NewPositionPage() != kPageTaken) FreeBindingsAndStop("new position left");
    const std::int32_t taken = TakeNewPosition();
    if (taken == kTaken) break;
    if (taken == 3) FreeBindingsAndStop("description left");
    // 1: the page again; 5: back to the name field of the page.
  }
  if (IsMatCode(compos().programCode)) ShowPositionInStatus(compos().name);
}

// Actions 3 and 5: the named position of the list, prepared as the menu's
// choose page takes it.
void PrepareNamedPosition(std::span<char> field) {
  project::Commal& c = commal();
  project::Compos& pos = compos();
  MenuWork& w = menuWork();
  EnableSaveCommand(0);
  project::LoadPositionList(project::kListWriter);
  w.code = c.programCode;
  w.name = PositionName(field);

  std::int32_t freeCount = 0, result = 0, number = 0, codeIndex = 1;
  project::Possr(project::kPositionListUnit, c.positionListPages, c.positionAction, freeCount, result, number, w.code,
                 w.name, codeIndex, c.programCodes);
  if (result != 0 || number < 1) {
    project::ReleasePositionList(project::kListWriter);
    tessera::mesbox(std::string(w.name.trimmed()) + std::string(kPositionMissingText));
    Stop(1, "position not in the list");
  }
  ShowPositionInStatus(w.name);
  Text<5> recordCode;
  project::Plrr(number, project::kPositionListUnit, pos.fileKindFlags, pos.values, pos.reals, pos.text1, pos.text2,
                pos.state, pos.name, recordCode);
  pos.number = number;
  pos.programCode = w.code;
  c.programIndex = codeIndex;
  w.number = number;
  w.codeIndex = codeIndex;
  w.text1 = pos.text1;
  w.text2 = pos.text2;

  TakeUserLock();
  std::int32_t s = 0;
  project::Posnsr(pos.number, project::kInputFile, pos.dataFileName, s);
  if (s == 0) s = CopyPositionWorkFiles();
  if (s != 0) {
    // The message named the file; nothing of another position may be
    // edited under this name.
    project::ReleasePositionList(project::kListWriter);
    Stop(1, "work copy failed");
  }

  Text<14> descriptionFile;
  project::Posnsr(pos.number, project::kDescriptionFile, descriptionFile, s);
  if (s == 0) project::Dat0(project::kDescriptionUnit, descriptionFile.view(), w.description, s);
  if (s == 0) project::WriteDescriptionWork(project::kDescriptionUnit, w.description, s);
  if (s != 0) {
    tessera::Error_Message("Die Beschreibung der Position " + std::string(pos.name.trimmed()) +
                           " kann nicht nach " + project::WorkFilePath(project::kDescriptionFile) +
                           " geschrieben werden.");
    GiveBackUserLock();
    project::ReleasePositionList(project::kListWriter);
    Stop(1, "description work copy failed");
  }
  pos.fileKindFlags[2] = '0';
  pos.fileKindFlags[6] = '0';
  // The hand-over file before the list gives the position to the user: a
  // hand-over that cannot be written leaves the position as it was.
  if (WritePositionHandover() != 0) {
    GiveBackUserLock();
    project::ReleasePositionList(project::kListWriter);
    Stop(1, "hand-over file failed");
  }
  project::ReleasePositionList(project::kListWriter);
}

}  // namespace

bool& NewPositionHandled() {
  static bool handled = false;
  return handled;
}

void Modifi(std::span<char> name) {
  project::Commal& c = commal();
  project::StartState& start = project::startState();
  start.directStart = true;
  if (c.inputReturnCode == kLeftWithoutSaving) {
    EndUnsavedInput();
    Stop(0, "input left");
  }
  if (start.printAction) c.positionAction = kReportAction;
  if (start.newPosition) {
    c.positionAction = kNewAction;
    if (NewPositionHandled()) FreeBindingsAndStop("new position done");
    PrepareNewPosition(name);
  } else {
    if (c.positionAction != kReportAction) c.positionAction = kEditAction;
    PrepareNamedPosition(name);
  }
  EnableSaveCommand(1);
}

}  // namespace vx::menu
