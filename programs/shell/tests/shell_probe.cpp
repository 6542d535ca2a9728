// Two small engineering programs that start through the shell as every
// program of the suite does, standing for the programs built on it next: an
// input program (shell_probe_input, with its version) and a calculation
// program (shell_probe_calc, which takes the version of the input program).
// Each writes what it was given into "shell_probe.txt" in the suite folder
// (the arguments left to it and the user name of the common services) and
// then takes its position as they do: the input program with one argument
// left by the direct start of that position (which writes the user text of
// the position), the calculation program from the hand-over file (which
// locks the position) with the copy of its input.
#include <string>
#include <vector>

#include "platform/console/run.h"
#include "platform/tessera/tessera.h"
#include "programs/shell/shell.h"
#include "project/arbi.h"
#include "project/menu/direct_start.h"
#include "project/position_files.h"
#include "project/records.h"
#include "runtime/program_end.h"
#include "runtime/textfile.h"
#include "screen/window_layer.h"

namespace {

using namespace vx;

project::ProgramIdentity ProbeTable() {
  project::ProgramIdentity id;
  id.printWords = {16, 10, 0, 0, 16};
  id.programCode = "K.734";
  id.fileNames = {Text<12>("maswin.EXE"), Text<12>("mascal.EXE"), {}, {}, {}, {}};
  id.title = "SHELL-PROBE";
  id.pathFileLength = 7;
  id.pathFile = "RECHNEN";
#ifndef VX_PROBE_CALCULATION
  id.version = "4.50a";
  id.date = "17.09.1993";
#endif
  for (auto& c : id.programCodes) c = "K.734";
  id.startFlag = 0;
  id.titleSource = 2;
  return id;
}

int Run(int argc, char** argv) {
  project::ProgramIdentity id = ProbeTable();
  const std::vector<std::string> args = shell::StartProgram(id, argc, argv);
  Text<50> user;
  tessera::get_name(user);
  std::vector<std::string> report = {"arguments " + std::to_string(args.size())};
  for (const auto& a : args) report.push_back("argument " + a);
  report.push_back("user " + std::string(user.trimmed()));
  report.push_back("logged in " + std::string(project::vdx_mqw().loggedInUser.trimmed()));
  Text<16> name;
  const bool direct = shell::DirectStartName(args, name);
  report.push_back(std::string("direct start ") + (direct ? std::string(name.trimmed()) : "off"));
  if (!WriteTextFile("shell_probe.txt", report).ok()) return 2;

  project::comzus() = {};
#ifdef VX_PROBE_CALCULATION
  // The position of the hand-over file, locked, and its input copied as a
  // calculation program copies it (the status field shows the position).
  project::Handover h;
  std::int32_t status = 0;
  project::Pllir(10, h, status);
  if (status != 0) return 3;
  project::compos().number = h.number;
  project::compos().name = h.name;
  project::Ldatena(status);
  report.push_back("input copied " + std::to_string(status));
  report.push_back("status field" + console::Current().surface().rowText(25).substr(26, 17));
  if (!WriteTextFile("shell_probe.txt", report).ok()) return 2;
#else
  if (direct) menu::Modifi(name);
#endif
  Endmsk();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return vx::console::runProgram(argc, argv, Run); }
