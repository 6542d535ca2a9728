// Saving the position being edited into its project: the work files go
// back into the position's data files, the files it no longer has and all
// its drawings are removed, and its record in the position list gets the
// saving user, the dates and the save mark.
#pragma once

#include <cstdint>

namespace vx::project {

// Pabspr's status for a save refused because another user has the position.
inline constexpr std::int32_t kSaveRefused = 2;

// The program keeps no input file of kind 1 (the mat program).
bool& ProgramKeepsNoInputFile();
// The input step of a save through the program's save hook (saving flag 1).
std::int16_t& SaveHookInputStep();

// Saves the current position. status 0 when the save ran to its end;
// kSaveRefused when the position's user text names another user (nothing is
// written, the lock message was shown); the status of a failed copy or
// write of an existing work file otherwise, whose message names the file.
// In every case the position list is released before the return.
void Pabspr(std::int32_t& status);

}  // namespace vx::project
