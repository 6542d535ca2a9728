// The one start of every engineering program of the suite (maswin, mascal,
// timwin, timcal, zede): the per-user suite folder, the user name that the
// launcher passes, every shared hook and service of the library with its real
// screen and file readers, and the start-up `Inialr` with the program's table.
// A program's `Run` calls `StartProgram` first and works with the arguments it
// returns; tests start programs the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/records.h"
#include "runtime/text.h"

namespace vx::shell {

// The launcher's user argument: "$_" and the name. Every argument that
// starts with "$_" is taken out of the list (wherever it stands); the
// characters after "$_" of the last one, blank-trimmed, converted to code
// page 850 and cut to 50, become the user name of `get_name`. "$_" alone
// leaves the login name. Returns the other arguments, argv[0] excluded, as
// the command line gave them (UTF-8). nameChanged, when given, tells whether
// the name held a character that code page 850 cannot hold (it became "?").
std::vector<std::string> TakeLauncherUser(int argc, char** argv, bool* nameChanged = nullptr);

struct ShellOptions {
  // Runs `Inialr` with the table (every engineering program does; false only
  // for a program that starts up on its own later).
  bool runStartup = true;
};

// Sets up the suite folder (a failure is shown and ends the program), takes
// the launcher's user argument (a name that code page 850 changes is shown),
// installs the shared hooks and services and runs `Inialr` on the program
// table. Returns the remaining arguments in
// UTF-8, argv[0] excluded.
std::vector<std::string> StartProgram(project::ProgramIdentity& id, int argc, char** argv,
                                      const ShellOptions& options = {});

// The arguments the last StartProgram returned (UTF-8), for the window
// layer's start record.
const std::vector<std::string>& ProgramArguments();

// Installs every shared hook and service (what StartProgram does besides the
// suite folder, the arguments and Inialr).
void InstallSharedServices();

// The lines of a mask of a mask file as the load-binding report reads them
// (its text-line elements in file order), without touching the loaded mask;
// false when the file or the mask cannot be read.
bool ReadMaskTextLines(std::string_view dosFileName, std::int32_t number, std::vector<std::string>& lines);

// The position an engineering program opens directly: exactly one argument
// left names it; at most 30 characters of it are read (in code page 850) and
// the first 16 are the name. False, with the name blank, for no argument or
// more than one (the position menu then opens).
bool DirectStartName(const std::vector<std::string>& args, Text<16>& name);

// Puts every shared record of the library back to its start state: the
// records of the project, the mask system, the lists, the window, the screen
// and the drawing, the load bindings and take-over, the position menu's work,
// the open channels and the launcher's user name. The hooks and services the
// shell installed stay. Tests call it between runs (no program running).
void ResetSharedState();

}  // namespace vx::shell
