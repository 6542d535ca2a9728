#include "programs/maswin/maswin.h"

#include <string>
#include <vector>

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

int Run(int argc, char** argv) {
  // 1-2. The shell: suite folder, the launcher's user, the shared services
  //      and the start-up with the program table. Exactly one argument left
  //      names a position to open directly: at most 30 characters are read,
  //      the first 16 are the name.
  project::ProgramIdentity id = ProgramTable();
  const std::vector<std::string> args = shell::StartProgram(id, argc, argv);
  Text<16> positionName;
  const bool directStart = shell::DirectStartName(args, positionName);

  static masonry::MaskFilePages masks(masonry::kInputMaskFile);

  // 3. The extra position files (load bindings, support reactions).
  project::comzus() = {16, 17};
  project::commal().inputReturnCode = 0;
  // The defaults of a new position, with the texts of the wall input's mask
  // pages; a page that cannot be read is reported and its texts stay blank.
  std::string reason;
  if (!masonry::Mw_dat(InputRecord(), masks, &reason)) tessera::Error_Message(reason);

  // The position menu and the direct start join the loop when they are built;
  // until then one pass that returns to the manager.
  (void)directStart;
  Text<30> next("START");
  Endmsk();
  project::Chai30(next.view());
}

}  // namespace vx::maswin
