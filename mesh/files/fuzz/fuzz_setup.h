// Shared set-up of the file readers' fuzz targets: a drive C in a temporary
// directory with slots 4 and 6 on it, messages recorded, and the input
// written as the file under test.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "mesh/files/lfby.h"
#include "platform/tessera/recording_tessera.h"
#include "project/paths.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"

namespace vx::mesh::fuzz {

inline std::filesystem::path Folder() {
  static const std::filesystem::path root = [] {
    auto p = std::filesystem::temp_directory_path() / ("mesh-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p / "W");
    CurrentDriveMap().drives['C'] = p;
    project::SetPathSlot(4, 5, "C:\\W\\");
    project::SetPathSlot(6, 5, "C:\\W\\");
    static tessera::RecordingTessera messages;
    tessera::SetTessera(&messages);
    SetErrorSink([](std::string_view) {});
    return p / "W";
  }();
  return root;
}

inline void Put(const char* name, const std::uint8_t* data, std::size_t size) {
  (void)WriteFileAtomic(Folder() / name, std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace vx::mesh::fuzz
