// Shared set-up of the project's file-reader fuzz targets: a suite folder and
// a drive C with project W1 in a temporary directory, the path slots set, the
// common services recorded; each run writes the input as the file under test
// (in place, without the flush of a real save) and reads it through the
// program's own routine. A fatal open ends as ProgramEnd, which a target
// catches: a refusal with a message is no finding.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/tessera/recording_tessera.h"
#include "platform/tessera/tessera.h"
#include "project/paths.h"
#include "project/units.h"
#include "runtime/dospath.h"
#include "runtime/program_end.h"

namespace vx::project::fuzz {

// The folder of the files each run writes: memory (/dev/shm) where there
// is one, so that a run costs no disk work, else the temporary directory.
inline std::filesystem::path FuzzTempDirectory() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// The messages of the common services, dropped at each run: kept, they
// would grow with every run and make the leak check scan at each.
inline tessera::RecordingTessera& Messages() {
  static tessera::RecordingTessera messages;
  return messages;
}

inline const std::filesystem::path& Root() {
  static const std::filesystem::path root = [] {
    namespace fs = std::filesystem;
    const fs::path r = FuzzTempDirectory() / ("project-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(r / "p1w" / "work");
    fs::create_directories(r / "drive-c" / "VENDRIX" / "W1" / "D1");
    static const fs::path made = r;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(made, ec);
    });
    CurrentDriveMap().drives['C'] = r / "drive-c";
    CurrentDriveMap().suiteFolder = r / "p1w";
    fs::current_path(r / "p1w");
    tessera::SetTessera(&Messages());
    return r;
  }();
  return root;
}

// The slots of a suite with project W1 (1 and 6 the suite folder, 2 the
// project directory, 4 the work folder).
inline void SetSlots() {
  SetPathSlot(1, 13, "\\vendrix\\p1w\\");
  SetPathSlot(2, 17, "C:\\VENDRIX\\W1\\D1\\");
  SetPathSlot(4, 18, "\\vendrix\\p1w\\work\\");
  SetPathSlot(6, 13, "\\vendrix\\p1w\\");
}

// Writes the input as the file `relative` below the root.
inline void Put(const std::string& relative, const std::uint8_t* data, std::size_t size) {
  Messages().Clear();
  std::ofstream out(Root() / relative, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Runs a reader; a program end (a fatal open with its message) is an answer.
template <class F>
void Guarded(F read) {
  try {
    read();
  } catch (const ProgramEnd&) {
  }
  CloseAllUnits();
}

}  // namespace vx::project::fuzz
