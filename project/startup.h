// The start-up of every engineering program: `Inialr` fills the shared
// records, loads the path table, reads the small control files, the
// configuration and the printout footers, and has the window layer open the
// main window. The window calls are hooks that the program's main installs
// (the project library itself has no screen).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "project/records.h"

namespace vx::project {

struct StartupHooks {
  // Opens and places the main window (title in UTF-8); returns the
  // resolution class (-1: the program cannot run on this screen).
  std::function<std::int32_t(const std::string& title, std::string_view programCode)> openWindow;
  std::function<void()> endScreen;
  // The mask system's start and the status line; until they exist, nothing.
  std::function<void()> startMasks;
  std::function<void()> drawStatusLine;
  // flag 0 greys the command, 1 enables it.
  std::function<void(std::int32_t flag, std::int32_t command)> enableMenuCommand;
};
void SetStartupHooks(StartupHooks hooks);

// The edition ini of the footers and the version letter, in the suite folder.
inline constexpr std::string_view kEditionIni = "vendrxqx.ini";
inline constexpr std::string_view kEditionSection = "Bueroname";

// Runs the start-up. The title of `id` is replaced when the program-name file
// supplies one. Ends the program (ProgramEnd) where the start cannot go on.
void Inialr(ProgramIdentity& id);

// The window title: the title up to its last non-blank character, "  V" and
// the version, in UTF-8, at most 40 characters.
std::string WindowTitle(std::string_view title, std::string_view version);
// A footer line: text (code page 850) centred from column (76 - length) / 2 + 1,
// at least 1, cut at column 80.
Text<80> CentredFooter(std::string_view text);
// The three footers of the edition ini's section (UTF-8 values).
void ReadFooters(std::array<Text<80>, 3>& out);

// The number of characters before the first character below a blank, or n.
std::size_t FirstWordLength(std::size_t n, std::string_view text);

}  // namespace vx::project
