// Shared set-up of the file readers' fuzz targets: a drive C in a temporary
// directory with slots 4 and 6 on it, messages recorded, and the input
// written as the file under test.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "mesh/files/lfby.h"
#include "platform/tessera/recording_tessera.h"
#include "project/paths.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"

namespace vx::mesh::fuzz {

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

inline std::filesystem::path Folder() {
  static const std::filesystem::path root = [] {
    auto p = FuzzTempDirectory() / ("mesh-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p / "W");
    static const std::filesystem::path made = p;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    CurrentDriveMap().drives['C'] = p;
    project::SetPathSlot(4, 5, "C:\\W\\");
    project::SetPathSlot(6, 5, "C:\\W\\");
    tessera::SetTessera(&Messages());
    SetErrorSink([](std::string_view) {});
    // What a run writes goes to the file in place: a disk sync per run would
    // make the targets a hundred times slower than the others.
    SetCommitWriter([](const std::filesystem::path& path, std::string_view bytes) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      return out ? std::string() : std::string("write failed");
    });
    return p / "W";
  }();
  return root;
}

// The input as the file under test: written in place, without the flush and
// rename of a real save, which would cost each run a disk sync.
inline void Put(const char* name, const std::uint8_t* data, std::size_t size) {
  Messages().Clear();
  std::ofstream out(Folder() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace vx::mesh::fuzz
