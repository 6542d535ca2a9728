// The fixture of the input-page tests: a scripted headless run on a copy
// of the suite's input mask file, the messages shown recorded, a record
// after the defaults of a new position, and the page cycle around a group
// of controls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "input/draw/help_messages.h"
#include "input/draw/page_end.h"
#include "input/mask_file.h"
#include "masonry/input/mask_pages.h"
#include "platform/console/run.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"
#include "screen/text_grid.h"

namespace vx::masonry::pagetest {

namespace fs = std::filesystem;
using namespace vx::testing;

inline std::string CellText(int row, int column, int length) {
  std::string s;
  for (int c = column; c < column + length; ++c) s += static_cast<char>(CellAt(row, c).ch);
  return s;
}

inline void FillRow(int row) { Lmprin(1, 2, 1, row, 80, std::string(80, '#'), 1); }

// Row `row` (1-based) of a dump.
inline std::string DumpRow(const std::string& dump, int row) {
  std::size_t at = 0;
  for (int r = 1; r < row && at != std::string::npos; ++r) {
    at = dump.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return "";
  return dump.substr(at, dump.find('\n', at) - at);
}

// A record after the defaults of a new position: the labels of mask page 11
// as the suite file has them, the frame to be drawn whole.
inline Mwein Prepared(int mode, int walls) {
  Mwein rec;
  MaskFilePages pages(kInputMaskFile);
  Mw_dat(rec, pages);
  rec.InputMode() = mode;
  rec.WallCount() = walls;
  rec.CurrentWall() = 1;
  rec.RedrawMode() = walls == 0 ? 1 : 2;
  for (int w = 1; w <= kWalls; ++w) {
    rec.WallName(w) = Text<11>(w <= walls ? std::string("Wand ") + static_cast<char>('A' + w - 1) : "");
    rec.WallType(w) = 1;
    rec.WallWord24(w) = 2;
  }
  return rec;
}

// The page cycle of the input pages around the controls: the draw pass, the
// handle pass, the page end; a control that asks for the page again gets a
// draw pass. Ends on Esc. The result is the number of draw passes.
inline int Cycle(const std::function<void(std::int32_t& state, std::int32_t& code)>& controls) {
  std::int32_t state = 1, code = 0;
  int draws = 0;
  for (int guard = 0; guard < 200; ++guard) {
    const bool draw = state == 1;
    controls(state, code);
    if (draw) {
      ++draws;
      input::Endc(state, code);
      continue;
    }
    if (state == 1) continue;
    input::Endc(state, code);
    if (maske()[kInputState] != 1) continue;
    if (code == input::kPageEscape) return draws;
  }
  ADD_FAILURE() << "the page cycle did not end";
  return draws;
}

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("masonry_input_page_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(fs::path(VX_SOURCE_DIR) / "suite" / "p1w" / "mwein.msk", dir_ / "mwein.msk");
    // A page of the test: its heading placed by parameters 1, 2 and 4.
    std::ofstream(dir_ / "mwein.msk", std::ios::app) << "  950\n    9*\n 30 2 1 16\nPRUEFSEITE\n#\n";
    old_ = fs::current_path();
    fs::current_path(dir_);
    input::SetHelpDialogShower([this](const input::HelpDialogCall&) { shown_.push_back(mpull().MessageNumber); });
  }
  void TearDown() override {
    input::SetHelpDialogShower({});
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  console::ScriptedResult Run(const std::string& script, const std::function<void()>& logic) {
    console::ScriptedOptions o;
    o.dumpDir = dir_;
    const console::ScriptedResult r = console::RunScripted(
        script,
        [&] {
          UseClassOnRunningConsole(0);
          InstallProcedures();
          Maske& m = maske();
          m[kMouseFlag] = 1;
          m[kInputState] = 1;
          m[kMouseX] = 320;
          m[kMouseY] = 175;
          for (int k = 0; k < 4; ++k) m[kTakeOverMask1 + k] = 255;
          mpull() = Mpull{};
          logic();
          return 0;
        },
        o);
    EXPECT_EQ(r.status, 0) << r.reason;
    return r;
  }
  // The cells of a dump of the script.
  std::string Dump(const std::string& name) {
    std::ifstream in(dir_ / (name + ".txt"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::vector<std::int32_t> shown_;
  fs::path dir_, old_;
};

}  // namespace vx::masonry::pagetest
