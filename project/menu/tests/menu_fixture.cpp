/*
 * Runs the position menu under a script and gives the tests its results. A run goes from Once or
 * MainLoop into Run, which calls Mask and then the test's stub input; afterwards the tests read
 * passes_, the returned result, the recorded calls and the files below root_. The menu's state is
 * global, so it is reset around each test.
 */
#include "project/menu/tests/menu_fixture.h"

#include <fstream>

#include "platform/console/console.h"
#include "project/menu/menu_pages.h"
#include "project/dispatch.h"
#include "project/menu/position_menu.h"
#include "project/records.h"
#include "screen/window_layer.h"

// The fixtures this one builds on, compiled into this test program.
#include "project/menu/tests/direct_fixture.cpp"     // NOLINT(bugprone-suspicious-include)
#include "project/tests/position_fixture.cpp"        // NOLINT(bugprone-suspicious-include)

namespace vx::menu::testing {

// The base set-up runs first, so the values here are the ones a test starts with; a test needing
// another return code or menu flag sets it before its run.
void MenuFixture::SetUp() {
  DirectFixture::SetUp();
  project::commal().positionAction = 0;
  project::commal().inputReturnCode = 0;
  project::comhm() = project::Comhm{};
  project::comhm().menuFlag = 1;
  menuWork() = MenuWork{};
}

void MenuFixture::TearDown() {
  menuWork() = MenuWork{};
  DirectFixture::TearDown();
}

console::ScriptedResult MenuFixture::MainLoop(const std::string& script, const Input& input, int passes) {
  passes_.clear();
  return Run(script, [&] {
    for (int n = 0; n < passes; ++n) {
      // The Pass is recorded only once Mask returns, so a run that ends inside Mask leaves passes_
      // empty.
      Mask();
      Pass p;
      p.action = project::commal().positionAction;
      p.saveEnabled = !console::Current().store().commandGrey(kCmdSave);
      passes_.push_back(p);
      if (!input(p)) return;
    }
  });
}

console::ScriptedResult MenuFixture::Once(const std::string& script) {
  return MainLoop(script, [](const Pass&) { return false; });
}

std::vector<std::string> MenuFixture::Boxes(const console::ScriptedResult& r) {
  std::vector<std::string> out;
  for (const auto& d : r.dialogs)
    if (d.resource == 0 && !d.texts.empty()) out.push_back(d.texts[0]);
  return out;
}

// A call with too few arguments yields an empty string, so the size still equals the number of
// calls.
std::vector<std::string> MenuFixture::Args(std::string_view operation, std::size_t arg) const {
  std::vector<std::string> out;
  for (const auto& c : take_.calls(operation)) out.push_back(arg < c.args.size() ? c.args[arg] : std::string());
  return out;
}

void MenuFixture::WriteProgramNames() {
  // Record n - 64 holds the program of number n.
  project::ProgramNameRecord r;
  r.name1 = "maswin";
  r.name2 = "mascal";
  r.title = "Mauerwerk nach Eurocode";
  // For 734 the record is 734 - 64 = 670, so 669 blank records go before it.
  std::string bytes(static_cast<std::size_t>(734 - 64 - 1) * project::kProgramNameRecordLength, ' ');
  bytes += project::EncodeProgramNameRecord(r);
  WriteBytes(Work("pronamew"), bytes);
}

// Also false when the parse returns a code other than 0; without the file, s stays untouched.
bool MenuFixture::ReadStapcom(project::Stapcom& s) const {
  if (!Exists("p1w/stapcom")) return false;
  return project::ParseStapcom(ReadLines("p1w/stapcom"), s) == 0;
}

// A dump that was not written gives an empty row.
std::string MenuFixture::DumpRow(const std::string& name, int n) const {
  std::ifstream in(root_ / (name + ".txt"), std::ios::binary);
  std::string line;
  for (int k = 1; k <= n && std::getline(in, line); ++k) {
  }
  return line;
}

}  // namespace vx::menu::testing
