// What the menu, the direct start and the batch request page do alike when a
// position is left or taken: the end of an input that was left without
// saving, the user test of a position opened for editing, and the work
// copies of its files.
#pragma once

#include <cstdint>

namespace vx::menu {

// The end of an input left without saving (input return code 3): a position
// locked by someone else only frees its load bindings; otherwise, when the
// input had got to step 1, the temporary-save question; yes runs the
// program's save hook and, only when that save succeeded, writes and frees
// the bindings (and sets the position's user text free again); a refused
// save, no, or an input before step 1 frees them and puts back the user
// text that the taking of the position replaced; then the position is
// unlocked.
void EndUnsavedInput();

// The temporary-save question (dialog 112 of the resource library, owned by
// the frame window): 1 keep the input, 0 discard it.
std::int32_t AskTemporarySave();

// The user test of a position taken for editing (its record cached by the
// position list): the logged-in user's name goes into the record's user
// text when that text names the same user or is free; otherwise the lock
// message is shown (the position is still taken; its save will be refused).
// Returns true when the user's name was written.
bool TakeUserLock();
// Puts back the user text that the last TakeUserLock replaced, for a
// position that is not taken after all (nothing when it wrote none).
void GiveBackUserLock();

// The work copies of the current position (compos): the input file unless
// the program keeps none, then every extra file of the program's list
// flagged "1" in compos and copied ("arb16" and "arb17" deleted first).
// Returns 0, or the status of the copy that failed after a message that
// names the file; the caller then does not take the position, and the user
// text that TakeUserLock wrote for it is put back (GiveBackUserLock).
std::int32_t CopyPositionWorkFiles();

// The hand-over file "arbi" of the current position (compos): its record,
// the data-file names of kinds 1, 2 and 3, the program's code index
// (commal().programIndex), version, title and own file name, the project
// directory of path slot 2. Returns 0 or the failure's status (shown).
std::int32_t WritePositionHandover();

}  // namespace vx::menu
