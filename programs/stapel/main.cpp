// stapel: the batch driver of the calculation programs.
#include <iostream>

#include "programs/stapel/stapel.h"
#include "project/units.h"
#include "runtime/program_end.h"
#include "runtime/suite_folder.h"

int main() {
  const vx::SuiteFolderResult suite = vx::SetupSuiteFolder(vx::InstalledSuiteTree());
  if (!suite.ok) {
    std::cerr << "stapel: " << suite.error << '\n';
    return 1;
  }
  try {
    return vx::stapel::Run();
  } catch (const vx::ProgramEnd& end) {
    vx::project::CloseAllUnits();
    return end.status();
  }
}
