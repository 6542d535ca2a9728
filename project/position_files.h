// The data files of a position and their work copies: a position keeps one
// file "datPPPP.KKK" per kind in the project directory and is edited in work
// copies "arbK" of the work directory (path slot 4), which the save copies
// back. Also the numbering of drawing files and the description text's
// files (25 lines of 66 characters, kind 0, work copy "arb0").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "project/printlist.h"
#include "runtime/text.h"

namespace vx::project {

// The kinds of the position's data files.
enum PositionFileKind : std::int32_t {
  kDescriptionFile = 0,
  kInputFile = 1,
  kPlanFile = 2,
  kListFile = 3,
  kMasonryResults = 8,
  kKeptFile = 15,
  kBoundLoads = 16,
  kSupportReactions = 17,
  kFirstDrawing = 100,
};

inline constexpr std::int32_t kDescriptionUnit = 8;
inline constexpr std::int32_t kDrawingUnit = 13;
// Datu's status for a read-only data file while position locking is off.
inline constexpr std::int32_t kReadOnlyDataFile = 100;
// Datu's status for a work copy that is not there when it is copied back.
inline constexpr std::int32_t kNoWorkCopy = 1;

// The screen calls of the position files; the programs install them (the
// project library has no screen). Without them a message goes through the
// common services and nothing is drawn.
struct PositionFileHooks {
  // Shows a mask of a mask file as a message (negative number: its box).
  std::function<void(std::string_view maskFile, std::int32_t mask)> showMask;
  std::function<void()> endScreen;
  // The text of the status line's sunken field (row 25, column 27, width 43).
  std::function<void(std::string_view text)> statusField;
};
void SetPositionFileHooks(PositionFileHooks hooks);
// Ends the screen system through the installed hook (nothing without one).
void EndPositionScreen();

// The work copy's name "arb" + kind without leading zeros; "" for a kind
// outside 0 to 999.
std::string WorkFileName(std::int32_t kind);
// The DOS path of a work copy in the work directory.
std::string WorkFilePath(std::int32_t kind);

// Direction 1: the data file to its work copy (the old work copy is removed
// first; a missing data file is nothing to copy, status 0); direction 2:
// the work copy back (kNoWorkCopy when it is not there). A read-only data
// file: kReadOnlyDataFile with locking off; with locking on message -401 of
// the shared mask file and the end of the program.
void Datu(std::int32_t number, std::int32_t kind, std::int32_t direction, std::int32_t& status);
void Ldatena(std::int32_t& status);
void Sdatena(std::int32_t& status);

// The next drawing file of the current position (drawing number 0) or the
// given one; opened formatted in the project directory with openFlag 1.
void Pofnz(std::int32_t drawing, Text<14>& name, std::int32_t openFlag, std::int32_t& unit, std::int32_t& status,
           Text<80>& path, std::int32_t& pathLength);

void ReadDescriptionWork(std::int32_t unit, Description& text, std::int32_t& status);
void WriteDescriptionData(std::int32_t unit, std::string_view name, const Description& text, std::int32_t& status);
void WriteDescriptionWork(std::int32_t unit, const Description& text, std::int32_t& status);

}  // namespace vx::project
