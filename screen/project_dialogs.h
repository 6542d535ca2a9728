// The change-project dialog of the frame window's command 119 and F12,
// installed into the window procedures.
#pragma once

namespace vx {

// Installs dialog 113 (with dialog 114 behind its third button) as the
// change-project dialog: it reads the project of the window's project
// directory and honours the change-project lock word.
void InstallProjectDialogs();

}  // namespace vx
