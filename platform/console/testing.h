// For tests of scripted runs: a temporary copy of the installed suite tree as
// the suite folder (VENDRIX_SUITE), with the drive map set from it.
#pragma once

#include <filesystem>
#include <string>

namespace vx::console {

class TempSuite {
 public:
  // Copies installedTree (the suite tree beside the programs) to a new
  // temporary directory and makes its p1w/ the suite folder and the current
  // directory. ok() tells whether that worked; error() why not.
  explicit TempSuite(const std::filesystem::path& installedTree);
  ~TempSuite();
  TempSuite(const TempSuite&) = delete;
  TempSuite& operator=(const TempSuite&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path suiteFolder() const { return root_ / "p1w"; }

 private:
  std::filesystem::path root_, oldCwd_;
  std::string error_;
};

}  // namespace vx::console
