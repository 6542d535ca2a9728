// A project of masonry positions in a copy of the suite, and the built
// mascal started on one of them as its own process.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "masonry/input/mwein.h"
#include "platform/console/testing.h"
#include "platform/tessera/recording_tessera.h"
#include "project/position_list.h"

namespace vx::mascal::testing {

namespace fs = std::filesystem;

// The recording common services that copy files as the suite does.
class CopyingTessera : public tessera::RecordingTessera {
 public:
  void copyf(std::string_view source, std::string_view target, std::int32_t& status) override;
};

class MascalRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A masonry position: its PLANN record (flags "1" for the input file) and,
  // unless withoutInput, its input data file written by Mauers.
  void AddPosition(int number, const std::string& name, const masonry::Mwein& rec, bool withoutInput = false,
                   const std::string& code = "K.734");
  // "arbi" for the position, as the position menu writes it.
  void HandOver(int number);
  // The output mode in STAPCOM (0 print, 2 batch).
  void SetOutputMode(int mode);
  // Starts build/bin/mascal; the message boxes are answered by the script
  // lines. Returns its exit status; stderr() holds what it wrote there.
  int RunProgram(const std::string& program, const std::vector<std::string>& script = {});

  fs::path Project(const std::string& name = "") const { return project_ / name; }
  fs::path Work(const std::string& name = "") const { return suite_->suiteFolder() / "work" / name; }
  std::string Bytes(const fs::path& p) const;
  project::PositionRecord Record(int number) const;
  std::string stderrText() const { return Bytes(errFile_); }
  // Waits for the programs the last run chained to (up to seconds); false
  // when they had to be stopped.
  bool WaitForChain(int seconds);
  // Waits for a file up to seconds; true when it is there.
  static bool WaitFor(const fs::path& p, int seconds);

  std::unique_ptr<console::TempSuite> suite_;
  CopyingTessera tessera_;
  fs::path project_;
  fs::path errFile_;
  std::vector<project::PositionRecord> records_;
  bool chainEnded_ = true;
};

}  // namespace vx::mascal::testing
