// The change-project dialog of the frame window's command 119 and F12,
// installed into the window procedures, and the real dialogs that the Qt
// window shows for it and for the position menu's temporary-save question.
#pragma once

namespace vx {

// Installs dialog 113 (with dialog 114 behind its third button) as the
// change-project dialog: it reads the project of the window's project
// directory and honours the change-project lock word. The Qt window then
// shows the dialogs 112 (keep the input: yes or no), 113 and 114 with the
// controls of their templates in the resource library, and the load
// dialogs 122, 150 and 190 (InstallLoadDialogWindows); the scripted
// responder answers them as any other dialog.
void InstallProjectDialogs();

}  // namespace vx
