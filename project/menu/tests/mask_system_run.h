// A headless run of the position pages: logic runs on a 640 x 350 window
// after the mask system's start (the configuration "bconf" of the suite
// folder read first), and the script's dumps go into `dumpDir`.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input/draw/mask_screen.h"
#include "platform/console/run.h"
#include "project/bconf.h"
#include "runtime/textfile.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"

namespace vx::menu::testing {

inline console::ScriptedResult RunOnMaskSystem(const std::filesystem::path& dumpDir, const std::string& script,
                                               const std::function<void()>& logic) {
  console::ScriptedOptions o;
  o.dumpDir = dumpDir;
  return console::RunScripted(
      script,
      [&] {
        vx::testing::UseClassOnRunningConsole(0);
        vx::testing::InstallProcedures();
        project::bconf() = project::Bconf{};
        std::vector<std::string> lines;
        (void)ReadTextFile("bconf", lines);
        project::ParseBconf(lines, project::bconf());
        input::Inimsk(0);
        logic();
        return 0;
      },
      o);
}

}  // namespace vx::menu::testing
