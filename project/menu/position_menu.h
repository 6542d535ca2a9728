// The position menu of every engineering program: the page from which the
// engineer creates a new position, chooses one to edit or copy, asks for its
// list or input report, runs the batch list or ends the program; and its
// small helpers.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/text.h"

namespace vx::menu {

// The shared mask file of the menu's pages, as the suite folder reaches it.
inline constexpr std::string_view kMenuMaskFile = "..\\HOQX.MSK";

// The menu and its pages; called by the main program in a loop. Leaves the
// action in commal().positionAction with the chosen position prepared
// (compos, its work copies, "arb0", the hand-over file). Does not return for
// the output of a list, a batch run or the end of the program (they chain
// the next program). On return the save command is enabled for the actions
// 1, 2 and 3 and greyed otherwise.
void Mask();

// The menu value that the menu field shows for an action: 1 -> 1, 3 -> 2,
// 4 -> 3, 7 -> 4, any other v -> v - 4, at least 1.
std::int32_t MenuValueOfAction(std::int32_t action);
// The action that a menu value chooses (rounded halves away from zero):
// 1 -> 1, 2 -> 3, 3 -> 4, 4 -> 7, n -> n + 4.
std::int32_t ActionOfMenuValue(float value);

// A raised box of 2 rows and 34 columns at column, row: a rule of 33
// characters with the trimmed title centred in it, then the first 11
// characters of the label line and the name. The texts and the further line
// are not shown.
void Mask0(std::int32_t column, std::int32_t row, const Text<16>& name, const Text<50>& title, const Text<50>& text1,
           const Text<50>& text2, std::string_view label, std::string_view further);

// The first position (from 1) of a "*" or "?" in the first `length`
// characters of name; 0 when there is none.
void Posz(std::string_view name, std::int32_t length, std::int32_t& position);
// The first position (from 1) of a byte below the blank or above 0xFD in the
// first `length` characters of text; 0 when there is none.
void Posuz(std::string_view text, std::int32_t length, std::int32_t& position);

// 0 enables, 1 disables the change button of the change-project dialog;
// other values change nothing.
void SetProjectChangeLock(std::int32_t flag);

}  // namespace vx::menu
