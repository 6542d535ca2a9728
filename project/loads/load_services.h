// The load bindings, the load-transfer dialog and the load take-over of the
// projects library, installed as the services of the field editors and of
// the frame's command 120, and the menu commands 120 and 121 and the wait
// cursor behind them.
#pragma once

namespace vx::vexodlg {

// Installs the services (the programs call it at start) and takes them away.
void InstallLoadServices();
void RemoveLoadServices();

}  // namespace vx::vexodlg
