#include <string>
#include <vector>

#include "platform/console/run.h"
#include "programs/shell/shell.h"
#include "timber/input/timwin.h"

namespace {

// The start through the program shell with the program table, then the
// program's loop over positions.
int Run(int argc, char** argv) {
  vx::project::ProgramIdentity id = vx::timber::input::ProgramTable();
  const std::vector<std::string> args = vx::shell::StartProgram(id, argc, argv);
  vx::timber::input::Timwin(args);
}

}  // namespace

int main(int argc, char** argv) { return vx::console::runProgram(argc, argv, Run); }
