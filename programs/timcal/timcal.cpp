#include "programs/timcal/timcal.h"

#include "programs/shell/shell.h"
#include "timber/output/timcal.h"

namespace vx::timcal {

int Run(int argc, char** argv) {
  // 1. The identity and the start-up through the program shell; the
  //    program takes no argument of its own.
  project::ProgramIdentity id = timber::output::TimcalIdentity();
  shell::StartProgram(id, argc, argv);
  timber::output::Timcal();
}

}  // namespace vx::timcal
