// The dialogs that the Qt window shows with the controls of their templates
// in the resource library, and the load-transfer dialogs among them.
#pragma once

#include <memory>

#include "platform/console/qt_window.h"
#include "platform/tessera/dialog_host.h"

namespace vx {

// The dialog of the resource library's template; null when the library or
// the template cannot be had (the window then shows its generic dialog).
// The request's caption, when it has one, replaces the template's.
std::unique_ptr<console::TemplateDialog> DialogFromTemplate(QWidget& owner, int resource,
                                                            const tessera::DialogRequest& r);

// Shows dialogs 122 (the load reference of a field), 150 (the load
// transfer) and 190 (the input list of the print action) in the window
// with their controls; the scripted responder answers them as before.
void InstallLoadDialogWindows();

}  // namespace vx
