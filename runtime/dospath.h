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
  // The drive of the current directory (the suite folder's), for paths that
  // begin with a backslash but name no drive.
  char currentDrive = 'C';
};

// The process-wide drive map, set once at program start (SetupSuiteFolder).
DriveMap& CurrentDriveMap();

// Resolves a DOS path (or a plain relative name) to a Linux path:
// - "X:\..." through the drive map; a path without a drive that begins with
//   a backslash on the current directory's drive (the suite folder's);
// - a relative path against the current directory;
// - "\vendrix\p1w\" with or without a drive, to the suite folder;
// - backslashes to slashes, each existing component matched without regard
//   to case (an exact spelling preferred); a missing component keeps the
//   spelling of an existing name that differs only in case, else its own;
// - the names' code page 850 bytes to UTF-8; "." and ".." components as DOS
//   has them (".." never leaves a drive's root; in a relative path it goes up
//   from the current directory, so "..\name" in the suite folder is a shared
//   file beside it); blanks and dots at the end
//   of a name dropped, as DOS drops them; nothing is cut, so a name too long
//   for Linux fails when it is opened.
// Fails (nullopt) for an unknown drive letter, an empty path, a NUL byte in
// the path, and a network path ("\\server\...").
std::optional<std::filesystem::path> ResolveDosPath(std::string_view dosPath,
                                                    const DriveMap& map = CurrentDriveMap());

// Case-blind comparison of two names (ASCII and code page 850 letters), both
// in UTF-8 as on Linux; bytes that are not UTF-8 match only themselves.
bool SameNameNoCase(std::string_view a, std::string_view b);

}  // namespace vx
