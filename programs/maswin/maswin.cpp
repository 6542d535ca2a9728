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
#include "project/menu/input_loop.h"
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

}  // namespace

int Run(int argc, char** argv) {
  // 1-2. The shell: suite folder, the launcher's user, the shared services
  //      and the start-up with the program table. Exactly one argument left
  //      names a position to open directly.
  project::ProgramIdentity id = ProgramTable();
  const std::vector<std::string> args = shell::StartProgram(id, argc, argv);

  static masonry::MaskFilePages masks(masonry::kInputMaskFile);
  input::SetSaveHook(SaveHook);

  // 3. The extra position files (load bindings, support reactions).
  project::comzus() = {16, 17};
  project::commal().inputReturnCode = 0;
  // The defaults of a new position, with the texts of the wall input's mask
  // pages; a page that cannot be read is reported and its texts stay blank.
  std::string reason;
  if (!masonry::Mw_dat(InputRecord(), masks, &reason)) tessera::Error_Message(reason);

  menu::InputProgram program;
  program.input = [](std::int32_t& status) { masonry::Mauere(InputRecord(), masks, status); };
  program.report = [](std::int32_t, std::int32_t& status) {
    masonry::inputRoutines().Maueri(InputRecord(), status, 1);
  };
  const Text<30> next = menu::RunInputLoop(args, program);
  Endmsk();
  project::Chai30(next.view());
}

}  // namespace vx::maswin
