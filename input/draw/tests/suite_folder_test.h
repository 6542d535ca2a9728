// A temporary suite folder as the current directory, with the configuration
// and the ini file of a 640 x 350 window, and headless runs on it after the
// mask system's start.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "input/draw/mask_screen.h"
#include "platform/console/run.h"
#include "project/bconf.h"
#include "runtime/textfile.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"

namespace vx::input::testing {

// The 35 lines of the configuration: line 5 as given, the colour slots of
// the grid fixture in line 19, the rest numbered.
inline std::string SuiteBconf(std::string_view line5) {
  std::ostringstream s;
  for (int n = 1; n <= 35; ++n) {
    if (n == 5) s << line5 << "\r\n";
    else if (n == 19) s << "0 7 2 5 6 12 13 10 8 15 4 9 11 1 5 6 14 3 15\r\n";
    else if (n == 20) s << "   0\r\n";
    else if (n == 32) s << "320 175\r\n";
    else s << n << "\r\n";
  }
  return s.str();
}

inline std::string CellText(int row, int column, int length) {
  std::string s;
  for (int c = column; c < column + length; ++c) s += static_cast<char>(vx::testing::CellAt(row, c).ch);
  return s;
}

class SuiteFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("suite_folder_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Write("bconf", SuiteBconf("1 2 3 4 25 80"));
    Write("vendrix.ini", "[Graphic]\r\nRes=0\r\nxpixels=640\r\nypixels=350\r\nx=640\r\ny=350\r\n");
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    maske()[kMouseButtonState] = 0;
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Row n (from 1) of a dump's cells.
  std::string DumpRow(const std::string& dump, int n) {
    std::istringstream in(Read(dump + ".txt"));
    std::string line;
    for (int k = 1; k <= n && std::getline(in, line); ++k) {
    }
    return line;
  }
  // What a test sets in the records once the mask system has started.
  virtual void Prepare() {}

  // Runs the logic on a 640 x 350 window after the mask system's start.
  console::ScriptedResult Run(const std::string& script, const std::function<void()>& logic) {
    console::ScriptedOptions o;
    o.dumpDir = dir_;
    return console::RunScripted(
        script,
        [&] {
          using vx::testing::kClasses;
          console::Console& con = console::Current();
          EXPECT_TRUE(con.setChildSize(640, 350));
          Qwmeta& q = qwmeta();
          q.resolutionClass = 0;
          q.childWidth = 640;
          q.childHeight = 350;
          q.font.assign(kClasses[0].font);
          q.font2.assign(kClasses[0].font);
          q.font3.assign(kClasses[0].font);
          con.surface().setFont(kClasses[0].font);
          maske() = Maske{};
          mpull() = Mpull{};
          mskcom() = Mskcom{};
          vx::testing::InstallProcedures();
          project::bconf() = project::Bconf{};
          std::vector<std::string> lines;
          (void)ReadTextFile("bconf", lines);
          project::ParseBconf(lines, project::bconf());
          Inimsk(0);
          Prepare();
          logic();
          return 0;
        },
        o);
  }

  std::filesystem::path dir_, old_;
};

}  // namespace vx::input::testing
