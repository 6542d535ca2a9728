#include "programs/zede/zede.h"

#include <string>
#include <vector>

#include "mesh/output/list_frame.h"
#include "mesh/output/output_run.h"
#include "mesh/screen/series_maintenance.h"
#include "mesh/screen/zede.h"
#include "programs/shell/shell.h"
#include "project/records.h"

namespace vx::zede {

int Run(int argc, char** argv) {
  project::ProgramIdentity id = mesh::ZedeProgramTable();
  const std::vector<std::string> args = shell::StartProgram(id, argc, argv);
  mesh::InstallOutputRun();
  // The series printouts in the list frame: fixed options, "DRUCK.LST"
  // opened by the list start, the list end chaining the viewer ("AUSGQW").
  mesh::SetSeriesListFrame({[](std::string_view) {
                              std::int32_t unit = 0, last = 0;
                              char answer = ' ';
                              mesh::Ausdrr(unit, answer, last);
                              return std::int32_t{0};
                            },
                            [](std::string_view, const mesh::Name&, std::int32_t) {
                              std::int32_t status = 0;
                              mesh::Rumad(status, 1);
                              return status;
                            },
                            [] { mesh::EndList(0, 1); }});
  mesh::Zede1(args);
}

}  // namespace vx::zede
