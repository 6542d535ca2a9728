/*
 * Sets up a project with three positions in a test folder, together with the process-wide program
 * state that the code under test reads. SetUp installs the recording services and leaves old work
 * copies behind; Choose then takes one position through list, data files and hand-over file to a
 * state ready for input. Because the state is shared between tests, TearDown must undo what SetUp,
 * HoldBindings and InstallSaveHook changed.
 */
#include "project/menu/tests/direct_fixture.h"
#include "project/menu/tests/mask_system_run.h"

#include <filesystem>
#include <vector>

#include "input/draw/mask_screen.h"
#include "input/draw/tests/suite_folder_test.h"
#include "input/field_services.h"
#include "project/bconf.h"
#include "project/load_bindings.h"
#include "project/menu/position_take.h"
#include "project/position_files.h"
#include "project/records.h"
#include "project/save_position.h"
#include "runtime/textfile.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"

namespace vx::menu::testing {

namespace fs = std::filesystem;

// The base call only leaves a record that tests can count; its result is dropped, and the answer
// comes from the dialog host.
std::int32_t TakeTessera::TemporarySpeichernDlg(tessera::WindowHandle owner) {
  FileTessera::TemporarySpeichernDlg(owner);  // recorded
  return dialogs_.TemporarySpeichernDlg(owner);
}

// The callback runs before the base unlocks, so a test sees the files as they stand at that
// moment.
void TakeTessera::UnLockPosition(std::int32_t position, std::string_view projectDirectory) {
  if (onUnlock) onUnlock();
  FileTessera::UnLockPosition(position, projectDirectory);
}

void DirectFixture::SetUp() {
  PositionFixture::SetUp();
  tessera::SetTessera(&take_);
  take_.SetUserName("MEIER");
  take_.SetModifyDate(kDate);

  project::Commal& c = project::commal();
  c.programCode = "K.734";
  c.fileNames[0] = "maswin.EXE";
  c.title = "Mauerwerk";
  c.programIndex = 1;
  c.positionAction = 3;
  project::comzus() = {16, 17};
  project::ProgramKeepsNoInputFile() = false;
  project::SaveHookInputStep() = 0;

  // The leading 1 says that the position has an input file, matching the .001 files written below.
  const std::string flags = "10000000000000000000";
  WriteList({Record("WAND 1", "K.734", flags), Record("WAND 2", "K.734", flags, "SCHULZ"),
             Record(kUmlautName, "K.734", flags)});
  // There is a .016 file for each position but no .017, so the old arb17 has no counterpart to
  // overwrite it.
  for (int n = 1; n <= 3; ++n) {
    const std::string stem = ProjectFile("dat000" + std::to_string(n));
    Write(stem + ".001", {"Eingabe " + std::to_string(n)});
    Write(stem + ".000", {"Beschreibung " + std::to_string(n), "zweite Zeile"});
    Write(stem + ".016", {"Bindungen " + std::to_string(n)});
  }
  // What a position chosen before left in the work folder.
  for (const char* f : {"arb0", "arb1", "arb16", "arb17"}) Write(Work(f), {"alt"});

  // The mask system: configuration and ini in the suite folder, the shared
  // mask file beside it.
  WriteBytes("p1w/bconf", input::testing::SuiteBconf("1 2 3 4 25 80"));
  WriteBytes("p1w/vendrix.ini", "[Graphic]\r\nRes=0\r\nxpixels=640\r\nypixels=350\r\nx=640\r\ny=350\r\n");
  fs::copy_file(fs::path(VX_SOURCE_DIR) / "suite" / "hoqx.msk", root_ / "hoqx.msk");
  maske()[kMouseButtonState] = 0;
}

// The hook captures this fixture and the services pointer refers to its member, so both are
// dropped before the fixture is destroyed.
void DirectFixture::TearDown() {
  input::SetSaveHook({});
  input::saveStatus() = 1;
  project::FreeBoundLoads();
  project::comzus().clear();
  project::SaveHookInputStep() = 0;
  project::vdx_mqw().saving = 0;
  tessera::SetTessera(nullptr);
  PositionFixture::TearDown();
}

// A failed ASSERT returns from this function only; the calling test runs on unless it checks for
// the failure. The status starts at -1, so a load that never sets it cannot pass as success.
void DirectFixture::Choose(std::int32_t number) {
  project::Compos& p = project::compos();
  p.number = number;
  ASSERT_EQ(project::LoadPositionList(project::kListWriter), 0);
  project::Plrr(number, 0, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, p.name, p.programCode);
  project::ReleasePositionList(project::kListWriter);
  std::int32_t s = -1;
  project::Ldatena(s);
  ASSERT_EQ(s, 0);
  ASSERT_EQ(WritePositionHandover(), 0);
  HoldBindings();
}

// One cell in each dimension needs exactly one element per vector.
void DirectFixture::HoldBindings() {
  project::BoundLoadTable& t = project::boundLoads();
  t.ni = t.nj = t.nk = 1;
  t.records.assign(1, {});
  t.texts.assign(1, {});
  t.kinds.assign(1, 0);
  t.allocated = true;
}

// The status starts at -1, so a save that reports nothing does not look like 0.
void DirectFixture::InstallSaveHook() {
  input::SetSaveHook([this] {
    ++hookRuns_;
    project::vdx_mqw().saving = 1;
    std::int32_t s = -1;
    project::Pabspr(s);
    project::vdx_mqw().saving = 0;
    input::saveStatus() = s;
  });
}

console::ScriptedResult DirectFixture::Run(const std::string& script, const std::function<void()>& logic) {
  return RunOnMaskSystem(root_, script, logic);
}

// Numbers count from 1: with three records, 3 reads list[2], while 0 and 4 give "?".
std::string DirectFixture::UserOf(std::int32_t number) const {
  const auto list = ReadList();
  if (number < 1 || static_cast<std::size_t>(number) > list.size()) return "?";
  return list[static_cast<std::size_t>(number - 1)].user.str();
}

std::vector<std::string> DirectFixture::Errors() const {
  std::vector<std::string> out;
  for (const auto& c : take_.calls("Error_Message")) out.push_back(c.args.at(0));
  return out;
}

}  // namespace vx::menu::testing
