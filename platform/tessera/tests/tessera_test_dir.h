// A fresh temporary directory per test, mapped as drive C.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/tessera/dialog_host.h"
#include "runtime/dospath.h"

class TesseraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Names of parameterised tests contain slashes, which would split the path into nested
    // directories; suite "A/B" with test "x/0" becomes "A_B_x_0".
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("vx_tessera_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "PROJ");
    // Copied before C is remapped, so that TearDown can put back the whole map, whatever C stood
    // for before.
    savedDrives_ = vx::CurrentDriveMap().drives;
    vx::CurrentDriveMap().drives['C'] = dir_;
    vx::tessera::SetDialogHost(&host_);
  }
  void TearDown() override {
    // The host is a member of the fixture, so it is unregistered before it is destroyed.
    vx::tessera::SetDialogHost(nullptr);
    vx::CurrentDriveMap().drives = savedDrives_;
    // With an error_code, remove_all reports a failed deletion without throwing, so leftovers do
    // not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The text of the last message box shown ("" when none).
  std::string LastMessage() const {
    const auto m = host_.messages();
    return m.empty() ? std::string() : m.back().text;
  }

  std::filesystem::path dir_;
  vx::tessera::RecordingDialogHost host_;
  std::map<char, std::filesystem::path> savedDrives_;
};
