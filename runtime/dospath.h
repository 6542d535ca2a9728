// DOS paths as the programs keep them (drive letter, backslashes) and their
// resolution to Linux paths at the moment a file is opened.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

struct DriveMap {
  // Drive letter (upper case) -> Linux directory.
  std::map<char, std::filesystem::path> drives;
  // The suite folder: what "\vendrix\p1w\" (path slot 6) resolves to.
  std::filesystem::path suiteFolder;
};

// The process-wide drive map, set once at program start (SetupSuiteFolder).
DriveMap& CurrentDriveMap();

// Resolves a DOS path (or a plain relative name) to a Linux path:
// - "X:\..." through the drive map; a path without a drive that begins with
//   a backslash on the current directory's drive (the suite folder's);
// - a relative path against the current directory;
// - "\vendrix\p1w\" with or without a drive, to the suite folder;
// - backslashes to slashes, each existing component matched without regard
//   to case; a missing last component keeps the spelling of an existing name
//   that differs only in case, else its own.
// Fails (nullopt) for an unknown drive letter or an empty path.
std::optional<std::filesystem::path> ResolveDosPath(std::string_view dosPath,
                                                    const DriveMap& map = CurrentDriveMap());

// Case-blind comparison of two names (ASCII and code page 850 letters), both
// in UTF-8 as on Linux; bytes that are not UTF-8 match only themselves.
bool SameNameNoCase(std::string_view a, std::string_view b);

}  // namespace vx
