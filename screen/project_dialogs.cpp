#include "screen/project_dialogs.h"

#include "platform/console/console.h"
#include "project/project_dialogs.h"
#include "screen/window_layer.h"

namespace vx {

void InstallProjectDialogs() {
  SetChangeProjectDialog([](ProjectChoice& chosen) {
    const bool locked = console::Current().store().changeProjectLock() != 0;
    project::DialogProject p;
    // The window layer's project directory belongs to the logic thread; the
    // dialog reads the current project from the path file, which every
    // change of project writes before the directory follows it.
    if (project::ChangeProjectDialogProc(std::string(), locked, p) != 1) return 0;
    chosen.drive = p.drive[0];
    chosen.name = std::string(p.name.trimmed());
    chosen.number = p.number;
    return 1;
  });
}

}  // namespace vx
