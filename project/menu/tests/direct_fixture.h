// A project with three positions for the tests of the direct start and of
// the taking of a position: their records in "PLANN", their data files, stale
// work copies of a position chosen before, the program's save hook running
// the real save, and headless runs on the shared mask file.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/console/run.h"
#include "platform/tessera/linux_tessera.h"
#include "project/tests/position_fixture.h"

namespace vx::menu::testing {

// The file-copying services, with the temporary-save question asked through
// the dialog host as the suite asks it, and a look at the files at the
// moment the position is unlocked.
class TakeTessera : public project::testing::FileTessera {
 public:
  std::int32_t TemporarySpeichernDlg(tessera::WindowHandle owner) override;
  void UnLockPosition(std::int32_t position, std::string_view projectDirectory) override;
  std::function<void()> onUnlock;

 private:
  tessera::LinuxTessera dialogs_;
};

class DirectFixture : public project::testing::PositionFixture {
 protected:
  // Position 1 "WAND 1" (free), 2 "WAND 2" (user SCHULZ), 3 "MÜLLERWAND"
  // (code page 850), all of the program's code "K.734" with an input file.
  static constexpr const char* kUmlautName = "M\x9aLLERWAND";

  void SetUp() override;
  void TearDown() override;

  // The position as the menu leaves it before the input: compos, the list
  // read, its input copied and the hand-over file written.
  void Choose(std::int32_t number);
  // The input's load bindings held in memory (one cell, nothing bound).
  static void HoldBindings();
  // The save hook: the save of the program (saving flag 1, Pabspr), its
  // status left for the caller.
  void InstallSaveHook();

  // Runs logic on a 640 x 350 window after the mask system's start.
  console::ScriptedResult Run(const std::string& script, const std::function<void()>& logic);

  std::string Work(const std::string& name) const { return "p1w/work/" + name; }
  std::string UserOf(std::int32_t number) const;
  // The calls of one operation of the services.
  std::size_t Count(std::string_view operation) const { return take_.calls(operation).size(); }
  // The texts of the error messages shown.
  std::vector<std::string> Errors() const;

  TakeTessera take_;
  int hookRuns_ = 0;
};

}  // namespace vx::menu::testing
