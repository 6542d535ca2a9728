// The one runner that every program's main calls, and its scripted form for
// tests: the logic runs on its own thread, the window side on the calling one.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless.h"

namespace vx::console {

// The program's logic; its result is the exit status. A program end of the
// run-time kit that unwinds out of it gives its status.
using Logic = std::function<int(int argc, char** argv)>;

// Picks the front end (headless when VENDRIX_SCRIPT names a script, else
// the Qt window), starts the logic thread, runs the window side and returns
// the exit status. A headless run writes its dumps to VENDRIX_DUMP_DIR, or
// beside the script; a script used up while the program waits ends it with
// kScriptUsedUp after dumping "final".
int runProgram(int argc, char** argv, Logic logic);

// What a scripted run leaves for its test to read (the cells and pixels stay
// in Current().surface()).
struct ScriptedResult {
  int status = 0;
  std::string reason;  // of a program end or a failed script
  std::vector<DialogLogEntry> dialogs;
  int beeps = 0;
  std::string clipboard;  // UTF-8
  std::vector<std::filesystem::path> helpFiles;
  std::vector<std::filesystem::path> calculators;
  FrameState frame;
};

struct ScriptedOptions {
  std::filesystem::path dumpDir;  // default: the temporary directory
  // Runs before the logic starts, e.g. to set the fake clock. (The screen,
  // time and clipboard actions at the head of a script hold from the start.)
  std::function<void(FakeServices&)> prepare;
  bool echoDialogs = false;  // every dialog and message box also to stderr
};

// Runs logic on its own thread against a fresh console driven by the script.
ScriptedResult RunScripted(std::string_view script, std::function<int()> logic,
                           const ScriptedOptions& options = {});

// The Qt window's runner (qt_window.cpp).
int RunWithWindow(int argc, char** argv, Logic logic);

// Without a display a Qt program cannot start: empty when the program can
// open its windows (an X11 or Wayland display, or a platform that needs no
// screen, such as QT_QPA_PLATFORM=offscreen), else one line naming what is
// missing and how to run without a screen.
std::string MissingDisplay();
// The exit status of a window program started without a display.
inline constexpr int kNoDisplay = 3;
// For the mains that open their own QApplication: false, after the line of
// MissingDisplay on standard error, when there is no display.
bool CheckDisplay(const char* argv0);

// Qt's own texts (the file, colour and print dialogs, the buttons of message
// boxes) in German, as the suite's texts are: loads Qt's German translation
// (Debian's qt6-translations-l10n) into the running application. False when
// it is not installed (Qt's English texts stay).
bool LoadGermanQtTexts();

// Runs logic and turns what unwinds out of it into the exit status.
int RunLogic(const std::function<int()>& logic, std::string* reason = nullptr);

}  // namespace vx::console
