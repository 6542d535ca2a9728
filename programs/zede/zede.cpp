#include "programs/zede/zede.h"

#include <string>
#include <vector>

#include "mesh/output/output_run.h"
#include "mesh/screen/zede.h"
#include "programs/shell/shell.h"
#include "project/records.h"

namespace vx::zede {

int Run(int argc, char** argv) {
  project::ProgramIdentity id = mesh::ZedeProgramTable();
  const std::vector<std::string> args = shell::StartProgram(id, argc, argv);
  mesh::InstallOutputRun();
  mesh::Zede1(args);
}

}  // namespace vx::zede
