// A project of masonry positions in a copy of the suite, and the built
// programs started on it as processes (the tests and the benchmark).
#pragma once

#include <sys/resource.h>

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

class SuiteProject {
 public:
  // Copies the installed suite tree; "" when it worked, else why not. The
  // demo project's positions are removed unless keepDemo is set; then its
  // position list is taken as the project's.
  std::string Open(const fs::path& installedTree, bool keepDemo = false);
  void Close();

  // A masonry position: its PLANN record (flags "1" for the input file) and,
  // unless withoutInput, its input data file written by Mauers. "" or why not.
  std::string AddPosition(int number, const std::string& name, const masonry::Mwein& rec, bool withoutInput = false,
                          const std::string& code = "K.734");
  // "arbi" for the position, as the position menu writes it.
  std::string HandOver(int number);
  // The output mode in STAPCOM (0 print, 2 batch).
  std::string SetOutputMode(int mode);
  // Starts a program of the build; the message boxes are answered by the
  // script lines. Returns its exit status and waits for the programs it
  // chained to (chainEnded_ false when they had to be stopped); usage gets
  // the program's own process times.
  int RunProgram(const std::string& program, const std::vector<std::string>& script = {},
                 struct rusage* usage = nullptr);
  // Waits for the programs the last run chained to (up to seconds); false
  // when they had to be stopped.
  bool WaitForChain(int seconds);
  // Waits for a file up to seconds; true when it is there.
  static bool WaitFor(const fs::path& p, int seconds);

  fs::path Project(const std::string& name = "") const { return project_ / name; }
  fs::path Work(const std::string& name = "") const { return suite_->suiteFolder() / "work" / name; }
  std::string Bytes(const fs::path& p) const;
  project::PositionRecord Record(int number) const;
  std::string stderrText() const { return Bytes(errFile_); }

  std::unique_ptr<console::TempSuite> suite_;
  CopyingTessera tessera_;
  fs::path project_;
  fs::path errFile_;
  std::vector<project::PositionRecord> records_;
  bool chainEnded_ = true;
};

}  // namespace vx::mascal::testing
