#include "programs/maswin/maswin.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "input/field_services.h"
#include "masonry/input/arb1.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/draw/input_routines.h"
#include "project/menu/direct_start.h"
#include "project/menu/position_menu.h"
#include "project/menu/position_take.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/save_position.h"
#include "project/units.h"
#include "runtime/dospath.h"

#include "masonry/input/mask_pages.h"
#include "masonry/input/mwein.h"
#include "platform/tessera/tessera.h"
#include "programs/shell/shell.h"
#include "project/dispatch.h"
#include "runtime/text.h"
#include "screen/window_layer.h"

namespace vx::maswin {

project::ProgramIdentity ProgramTable() {
  project::ProgramIdentity id;
  id.printWords = {16, 10, 0, 0, 16};
  id.programCode = "K.734";
  id.fileNames = {Text<12>("maswin.EXE"), Text<12>("mascal.EXE"), {}, {}, {}, {}};
  id.title = "MAUERWERKSNACHWEIS";
  id.pathFileLength = 7;
  id.pathFile = "RECHNEN";
  id.version = "4.50a";
  id.date = "17.09.1993";
  for (auto& c : id.programCodes) c = "K.734";
  id.startFlag = 0;
  id.titleSource = 2;
  return id;
}

masonry::Mwein& InputRecord() {
  static masonry::Mwein record;
  return record;
}

namespace {

// The work copy "ARB1" of the work directory (path slot 4).
std::filesystem::path WorkInputPath() {
  const std::string dos = project::FullName(4, 4, masonry::kWallInputFile);
  if (auto p = ResolveDosPath(dos)) return *p;
  return std::filesystem::path(dos);
}

std::string PositionName() { return std::string(project::compos().name.trimmed()); }

// The program's save hook: the whole input into "ARB1" of the work
// directory, then the position into its project. The save status stays
// nonzero unless the position was saved.
void SaveHook() {
  project::VdxMqw& q = project::vdx_mqw();
  q.saving = 1;
  const IoStatus written = masonry::Mauers(InputRecord(), WorkInputPath());
  if (!written.ok()) {
    q.saving = 0;
    tessera::Error_Message("Die Eingabe der Position " + PositionName() + " kann nicht nach " +
                           project::FullName(4, 4, masonry::kWallInputFile) + " geschrieben werden (" +
                           Utf8ToCp850(written.message()) + ").");
    return;
  }
  std::int32_t status = 0;
  project::Pabspr(status);
  q.saving = 0;
  input::saveStatus() = status;
}

// The save of the loop. A save that was refused or failed (its message named
// the file) is said once more for the position, and the input counts as left
// without saving, so that the next call of the menu offers the temporary
// save and the work files stay.
bool SavePosition() {
  std::int32_t status = 0;
  project::Pabspr(status);
  if (status == 0) return true;
  tessera::Error_Message("Die Eingabe der Position " + PositionName() + " wurde nicht gespeichert.");
  project::commal().inputReturnCode = 3;
  return false;
}

// The input report of the position into its list file "datPPPP.003",
// written anew.
void PrintBranch() {
  std::int32_t unused = 0, channel = 0, status = 0;
  project::Zeilzn(12, 1, unused, 1, " ");
  project::Zeilzn(5, -1, channel, 1, " ");
  project::Compos& pos = project::compos();
  pos.values[0] = 0;
  Text<14> name;
  project::Posnsr(pos.number, 3, name, status);
  if (status != 0) return;  // the message named the number
  project::Openan(channel, status, 11, name.view(), project::kOpenUnknown, project::kFormatted,
                  project::kSequential, 0, 2);
  masonry::inputRoutines().Maueri(InputRecord(), status, 1);
  project::Zeilzn(2, 0, unused, 1, " ");
  project::CloseUnitStatus(channel, status, 0);
}

// The argument of a direct start as the command line gave it, in a field of
// 30 bytes (cut at a character's start, so no character is split).
std::array<char, 30> ArgumentField(const std::string& arg) {
  std::array<char, 30> field;
  field.fill(' ');
  std::size_t n = std::min(arg.size(), field.size());
  if (n < arg.size())
    while (n > 0 && (static_cast<unsigned char>(arg[n]) & 0xC0) == 0x80) --n;
  std::copy_n(arg.begin(), n, field.begin());
  return field;
}

}  // namespace

int Run(int argc, char** argv) {
  // 1-2. The shell: suite folder, the launcher's user, the shared services
  //      and the start-up with the program table. Exactly one argument left
  //      names a position to open directly.
  project::ProgramIdentity id = ProgramTable();
  const std::vector<std::string> args = shell::StartProgram(id, argc, argv);
  const bool directStart = args.size() == 1;
  std::array<char, 30> positionName = ArgumentField(directStart ? args[0] : std::string());

  static masonry::MaskFilePages masks(masonry::kInputMaskFile);
  input::SetSaveHook(SaveHook);

  // 3. The extra position files (load bindings, support reactions).
  project::comzus() = {16, 17};
  project::Commal& c = project::commal();
  c.inputReturnCode = 0;
  // The defaults of a new position, with the texts of the wall input's mask
  // pages; a page that cannot be read is reported and its texts stay blank.
  std::string reason;
  if (!masonry::Mw_dat(InputRecord(), masks, &reason)) tessera::Error_Message(reason);

  Text<30> next;
  std::int32_t status = 0;
  for (;;) {
    if (directStart) {
      c.positionAction = 3;
      menu::Modifi(std::span<char>(positionName.data(), positionName.size()));
    } else {
      menu::Mask();
    }
    const std::int32_t action = c.positionAction;
    if (action == 0) {
      next = Text<30>("START");
      break;
    }
    if (action == 5) {
      PrintBranch();
      if (directStart) {
        // The print took the position for this user; it is theirs no more.
        project::LoadPositionList(project::kListWriter);
        menu::GiveBackUserLock();
        project::ReleasePositionList(project::kListWriter);
      }
      next = Text<30>("AUSG.EXE");
      break;
    }
    if (action < 1 || action > 3) continue;
    masonry::Mauere(InputRecord(), masks, status);
    const std::int32_t code = c.inputReturnCode;
    const bool keep = code == 3 || code == 5 || (action == 1 && code == 2);
    if (keep) continue;
    if (SavePosition() && action == 3 && directStart) {
      next = Text<30>(" ");
      break;
    }
  }
  Endmsk();
  project::Chai30(next.view());
}

}  // namespace vx::maswin
