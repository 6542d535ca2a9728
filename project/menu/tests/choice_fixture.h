// A project for the tests of the choice list and the batch request page:
// positions of the program "K.734" (and of another program) in "PLANN",
// their input files, the mask system on the shared mask file, headless
// runs whose screen can be looked at while the page waits ("dump NAME").
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "input/draw/mask_screen.h"
#include "input/draw/tests/suite_folder_test.h"
#include "platform/console/run.h"
#include "project/bconf.h"
#include "project/menu/tests/mask_system_run.h"
#include "project/records.h"
#include "project/save_position.h"
#include "project/tests/position_fixture.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"

namespace vx::menu::testing {

class MenuPageFixture : public project::testing::PositionFixture {
 protected:
  static constexpr const char* kWithInput = "10000000000000000000";
  static constexpr const char* kWithoutInput = "00000000000000000000";

  void SetUp() override {
    PositionFixture::SetUp();
    project::Commal& c = project::commal();
    c.programCode = "K.734";
    c.programCodes = {"K.734", "", "", "", ""};
    c.fileNames = {"maswin.EXE", "mascal.EXE", "", "", "", ""};
    c.title = "Mauerwerk";
    c.programIndex = 1;
    c.positionAction = 3;
    project::ProgramKeepsNoInputFile() = false;
    WriteBytes("p1w/bconf", input::testing::SuiteBconf("1 2 3 4 25 80"));
    WriteBytes("p1w/vendrix.ini", "[Graphic]\r\nRes=0\r\nxpixels=640\r\nypixels=350\r\nx=640\r\ny=350\r\n");
    std::filesystem::copy_file(std::filesystem::path(VX_SOURCE_DIR) / "suite" / "hoqx.msk", root_ / "hoqx.msk");
    maske()[kMouseButtonState] = 0;
  }

  // A list of records with their input files (kind 1 flag "1").
  void WritePositions(const std::vector<project::PositionRecord>& records) {
    WriteList(records);
    for (std::size_t n = 1; n <= records.size(); ++n) {
      const std::string number = std::to_string(n);
      Write(ProjectFile("dat" + std::string(4 - number.size(), '0') + number + ".001"), {"Eingabe " + number});
    }
  }
  // n positions "POS 1" .. "POS n" of the program, each with its input.
  static std::vector<project::PositionRecord> Numbered(int n) {
    std::vector<project::PositionRecord> out;
    for (int k = 1; k <= n; ++k) out.push_back(Record("POS " + std::to_string(k), "K.734", kWithInput));
    return out;
  }

  // Runs logic on a 640 x 350 window after the mask system's start.
  console::ScriptedResult Run(const std::string& script, const std::function<void()>& logic) {
    return RunOnMaskSystem(root_, script, logic);
  }

  // The rows of the cells that a "dump NAME" of the script wrote, as code
  // page 850 (one byte a cell).
  std::vector<std::string> Dump(const std::string& name) const {
    std::ifstream in(root_ / (name + ".txt"), std::ios::binary);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      rows.push_back(Utf8ToCp850(line));
    }
    return rows;
  }
  // Cells of a dumped row (row and column from 1); blanks past its end.
  std::string DumpCells(const std::string& name, int row, int column, int length) const {
    const auto rows = Dump(name);
    std::string line = row >= 1 && static_cast<std::size_t>(row) <= rows.size() ? rows[row - 1] : "";
    line.resize(std::max<std::size_t>(line.size(), static_cast<std::size_t>(column - 1 + length)), ' ');
    return line.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
  }
  // Cells of the console as the run left them.
  static std::string Cells(int row, int column, int length) {
    std::string s;
    for (int c = column; c < column + length; ++c) s += static_cast<char>(vx::testing::CellAt(row, c).ch);
    return s;
  }
};

}  // namespace vx::menu::testing
