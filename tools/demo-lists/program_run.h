// A calculation program of the suite started on a project as the position
// menu starts it: the hand-over "arbi" of the position, the output mode in
// STAPCOM, and the built program as a process, headless, with the programs
// it chains to (the batch driver, the list viewer). The demo project's
// lists are made with it at build time, and the process tests run with it.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/position_list.h"

namespace vx::programrun {

namespace fs = std::filesystem;

// The records of a position list file (PLANN), in the order of their
// numbers; none when it cannot be read.
std::vector<project::PositionRecord> ReadPositionList(const fs::path& plann);

// "arbi" for position number of the current project (the path table of
// RECHNEN loaded), as the position menu writes it for program: "" or why
// not.
std::string HandOver(const project::PositionRecord& r, int number, const std::string& program,
                     const std::string& title);

// The output mode in the suite folder's STAPCOM (0 print, 2 batch): "" or
// why not.
std::string SetOutputMode(const fs::path& suiteFolder, int mode);

// How a program is started.
struct Start {
  fs::path exe;
  fs::path suiteFolder;  // VENDRIX_SUITE and the current directory
  fs::path script;       // VENDRIX_SCRIPT, written from the script lines
  fs::path errFile;      // the program's standard error, appended
  fs::path runtimeDir;   // XDG_RUNTIME_DIR: the program's single-instance locks
  int seconds = 120;     // the program is stopped after this time
  int chainSeconds = 60; // the programs it chained to, after its end
};

struct Result {
  int status = -1;          // exit status; -1 when it did not start, crashed or was stopped
  bool stopped = false;     // it did not end within its time
  bool chainEnded = true;   // false when the chained programs had to be stopped
  struct rusage usage {};   // the program's own process times
};

// Runs the program headless (QT_QPA_PLATFORM=offscreen); the message boxes
// are answered by the script lines. Waits for the programs it chained to.
Result Run(const Start& start, const std::vector<std::string>& script);

// Waits for the programs the last run chained to (up to seconds); false
// when they had to be stopped.
bool WaitForChain(int seconds);

}  // namespace vx::programrun
