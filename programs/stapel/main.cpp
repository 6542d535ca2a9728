// stapel: the batch driver of the calculation programs.
#include <cstring>
#include <iostream>

#include "programs/stapel/stapel.h"
#include "project/units.h"
#include "runtime/program_end.h"
#include "runtime/suite_folder.h"

namespace {
constexpr const char* kUsage =
    "usage: stapel\n"
    "Works through the batch list STAP of the suite's work folder, one position per run\n"
    "(the calculation program of each position starts it again); writes STAPEL.LOG there.\n";
}

int main(int argc, char** argv) {
  // Help is recognised only as the sole argument; "--help" next to another argument falls through
  // to the loop below and ends with status 2.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << kUsage;
    return 0;
  }
  // The only argument a caller passes is the user's name ("$_NAME").
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "$_", 2) != 0) {
      std::cerr << "stapel: unknown argument " << argv[i] << '\n' << kUsage;
      return 2;
    }
  // Comes after the argument checks, so a refused call returns 2 without setting up the suite
  // folder.
  const vx::SuiteFolderResult suite = vx::SetupSuiteFolder(vx::InstalledSuiteTree());
  if (!suite.ok) {
    std::cerr << "stapel: " << suite.error << '\n';
    return 1;
  }
  try {
    return vx::stapel::Run();
  } catch (const vx::ProgramEnd& end) {
    // ProgramEnd can leave Run at any depth with units still open, so they are closed here before
    // its status becomes the exit code.
    vx::project::CloseAllUnits();
    return end.status();
  }
}
