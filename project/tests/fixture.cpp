/*
 * Builds a throwaway suite tree on disk and points the process-wide state at it: drive map,
 * current directory, path slots, shared records and the recording services. Setup saves the old
 * directory and drive map, and teardown puts them back, so tests can follow one another in one
 * process. The writing helpers take paths relative to the temporary root, while the code under
 * test reaches the same files through DOS paths and slots.
 */
#include "project/tests/fixture.h"

#include <unistd.h>

#include <random>

#include "platform/tessera/tessera.h"
#include "project/bconf.h"
#include "project/handover.h"
#include "project/paths.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"

namespace vx::project::testing {
namespace fs = std::filesystem;

void SuiteFixture::SetUp() {
  std::random_device rd;
  // Process id and random number keep test processes that run side by side out of each other's
  // trees.
  root_ = fs::temp_directory_path() / ("vx-project-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(root_ / "p1w" / "work");
  fs::create_directories(root_ / "drive-c" / "VENDRIX");
  oldCwd_ = fs::current_path();
  oldMap_ = CurrentDriveMap();
  CurrentDriveMap() = DriveMap{};
  CurrentDriveMap().drives['C'] = root_ / "drive-c";
  CurrentDriveMap().suiteFolder = root_ / "p1w";
  fs::current_path(root_ / "p1w");
  tessera::SetTessera(&tessera_);
  tessera::SetDialogHost(&dialogs_);
  ResetSharedRecords();
  allgpf() = Allgpf{};
  bconf() = Bconf{};
  // Each length must equal that of its text, closing backslash included.
  SetPathSlot(1, 13, "\\vendrix\\p1w\\");
  SetPathSlot(2, 17, "C:\\VENDRIX\\W1\\D1\\");
  SetPathSlot(4, 18, "\\vendrix\\p1w\\work\\");
  SetPathSlot(6, 13, "\\vendrix\\p1w\\");
}

void SuiteFixture::TearDown() {
  // Units are closed while their files and the recorders still exist.
  CloseAllUnits();
  tessera::SetTessera(nullptr);
  tessera::SetDialogHost(nullptr);
  // Leaves the tree before it is deleted. The error code below keeps a failed removal from
  // throwing.
  fs::current_path(oldCwd_);
  CurrentDriveMap() = oldMap_;
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void SuiteFixture::Write(const std::string& relative, const std::vector<std::string>& lines) {
  fs::create_directories((root_ / relative).parent_path());
  ASSERT_TRUE(WriteTextFile(root_ / relative, lines).ok()) << relative;
}

void SuiteFixture::WriteBytes(const std::string& relative, const std::string& bytes) {
  fs::create_directories((root_ / relative).parent_path());
  // The write returns an error text, which is empty on success.
  ASSERT_EQ(WriteFileAtomic(root_ / relative, bytes), "") << relative;
}

std::string SuiteFixture::ReadBytes(const std::string& relative) const {
  std::string data;
  ReadFile(root_ / relative, data);
  return data;
}

std::vector<std::string> SuiteFixture::ReadLines(const std::string& relative) const {
  std::vector<std::string> lines;
  ReadTextFile(root_ / relative, lines);
  return lines;
}

bool SuiteFixture::Exists(const std::string& relative) const { return fs::exists(root_ / relative); }

void SuiteFixture::WritePathFile(const std::string& slot2) {
  // Four blank records come first, so slot n starts at n + 3 records; slots without a text here
  // are written with length 0.
  std::string bytes(4 * kPathRecordLength, ' ');
  const std::string slots[10] = {"\\vendrix\\p1w\\", slot2, "", "\\vendrix\\p1w\\work\\", "", "\\vendrix\\p1w\\"};
  for (const auto& s : slots) bytes += EncodePathRecord(static_cast<std::int32_t>(s.size()), s);
  WriteBytes("p1w/RECHNEN", bytes);
}

void SuiteFixture::MakeProject(const std::string& driveDir, int n, const std::string& name) {
  const std::string w = driveDir + "/VENDRIX/W" + std::to_string(n);
  // Creates the folders W and D1 on the way, with an empty PLANN.
  WriteBytes(w + "/D1/PLANN", "");
  Write(w + "/$.NAM", {name});
}

std::vector<std::string> SuiteFixture::BlankBconf() {
  std::vector<std::string> lines(kBconfLines, std::string());
  // The words every value line needs, each followed by a blank.
  const int words[kBconfLines] = {1, 2, 4, 1, 6, 1, 1, 2, 1, 1, 1, 3, 3, 6, 5, 3, 1, 5, 19, 1, 4,
                                  0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 1, 0, 0};
  for (int i = 0; i < kBconfLines; ++i) {
    lines[static_cast<std::size_t>(i)] = " ";
    // The blank after each 0 is needed because a word counts only when a blank follows; three
    // words give " 0 0 0 ".
    for (int w = 0; w < words[i]; ++w) lines[static_cast<std::size_t>(i)] += "0 ";
  }
  return lines;
}

}  // namespace vx::project::testing
