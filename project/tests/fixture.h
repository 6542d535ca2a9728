// A small suite tree in a temporary directory for the project tests: the
// suite folder p1w/ with its control files and drive C with project W1, the
// drive map pointing there, the current directory in the suite folder, and
// the recording common services and dialog host installed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/tessera/dialog_host.h"
#include "platform/tessera/recording_tessera.h"
#include "runtime/dospath.h"

namespace vx::project::testing {

class SuiteFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a text file (lines joined with CR LF) under the root.
  void Write(const std::string& relative, const std::vector<std::string>& lines);
  void WriteBytes(const std::string& relative, const std::string& bytes);
  std::string ReadBytes(const std::string& relative) const;
  std::vector<std::string> ReadLines(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // The path file with slot 1 and 6 the suite folder, slot 2 the project
  // directory and slot 4 the work folder.
  void WritePathFile(const std::string& slot2);
  // A project Wn on a drive directory (relative), with PLANN and $.NAM.
  void MakeProject(const std::string& driveDir, int n, const std::string& name = "DEMO");
  // The 35 lines of a configuration file with every value 0.
  static std::vector<std::string> BlankBconf();

  std::filesystem::path root_;
  std::filesystem::path oldCwd_;
  DriveMap oldMap_;
  tessera::RecordingTessera tessera_;
  tessera::RecordingDialogHost dialogs_;
};

}  // namespace vx::project::testing
