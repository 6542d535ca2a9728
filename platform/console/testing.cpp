/*
 * Builds a throwaway copy of the suite tree, points the environment at it, and undoes both on
 * destruction.
 */
#include "platform/console/testing.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "runtime/suite_folder.h"

namespace vx::console {

namespace fs = std::filesystem;

TempSuite::TempSuite(const fs::path& installedTree) {
  static std::atomic<int> counter{0};
  std::error_code ec;
  oldCwd_ = fs::current_path(ec);
  // Process id and counter keep parallel test processes and several instances in one process
  // apart.
  root_ = fs::temp_directory_path(ec) /
          ("vx_suite_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  fs::remove_all(root_, ec);
  fs::create_directories(root_, ec);
  fs::copy(installedTree, root_, fs::copy_options::recursive, ec);
  if (ec) {
    error_ = "cannot copy " + installedTree.string() + ": " + ec.message();
    return;
  }
  fs::create_directories(root_ / "p1w", ec);
  ::setenv("VENDRIX_SUITE", (root_ / "p1w").c_str(), 1);
  const SuiteFolderResult r = SetupSuiteFolder(installedTree);
  if (!r.ok) error_ = r.error;
}

TempSuite::~TempSuite() {
  std::error_code ec;
  // Goes back before the tree is deleted, so the process is not left in a removed directory.
  if (!oldCwd_.empty()) fs::current_path(oldCwd_, ec);
  ::unsetenv("VENDRIX_SUITE");
  fs::remove_all(root_, ec);
}

}  // namespace vx::console
