// The suite folder at a program's start: every program's main calls
// SetupSuiteFolder before it opens anything.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vx {

struct SuiteFolderResult {
  bool ok = false;
  std::string error;                   // for the message when !ok
  std::filesystem::path suiteFolder;   // ".../p1w", the current directory now
  std::filesystem::path sharedFolder;  // its parent: the "..\name" files
  // What went wrong without stopping the start (a suite ini that cannot be
  // read, a file of the installed tree that could not be added), for the
  // program to tell the engineer.
  std::vector<std::string> warnings;
};

// VENDRIX_SUITE when set; else p1w/ of the per-user copy
// ($XDG_DATA_HOME/vendrix/, default ~/.local/share/vendrix/) of the installed
// suite tree, made or completed from installedTree (never overwriting a file
// of the user's copy). Sets the drive map from [Drives] of the suite ini
// ("vendrix.ini" in the suite folder); without it drive C is "drive-c"
// beside the suite folder. Changes the current directory to the suite folder.
SuiteFolderResult SetupSuiteFolder(const std::filesystem::path& installedTree);

// The installed suite tree beside the executables: <dir of exe>/../suite.
std::filesystem::path InstalledSuiteTree();

// The directory of the suite's programs (the running executable's directory).
std::filesystem::path ProgramDirectory();

}  // namespace vx
