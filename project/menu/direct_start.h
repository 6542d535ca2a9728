// The start of an engineering program on one named position: instead of the
// position menu the main program calls Modifi, which prepares that position
// (new, edit or print by the start flags of the chain file) and, called
// again after the input, ends the program.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/text.h"

namespace vx::menu {

// The argument that stands for a new position without a name yet.
inline constexpr std::string_view kUnnamedPosition = "XXXXXXXXXXXXXXXX";
// What the caller's name field holds after the new position was prepared.
inline constexpr std::string_view kNewPositionHandledMark = "4776200176";
// The tail of the message for a name that the position list does not hold.
inline constexpr std::string_view kPositionMissingText = " POSITION NICHT VORHANDEN";

// Set once the new position of a direct start has been prepared: the next
// call of Modifi ends the program. (The mark in the caller's field is only
// passed on; a position really named like it is still opened.)
bool& NewPositionHandled();

// name: the program's argument as the command line gave it (UTF-8, up to
// its last non-blank character) in a field of at least 16 bytes. Leaves the
// action in commal().positionAction (1 new, 3 edit, 5 print) with the
// position prepared as the menu would: compos, its work copies, "arb0" and
// the hand-over file. Ends the program (ProgramEnd) on the second call
// after an input left without saving, on the second call for a new
// position, on every way out of the new-position page, for a name that is
// not in the list and when a work copy cannot be made.
void Modifi(std::span<char> name);
inline void Modifi(Text<16>& name) { Modifi(std::span<char>(name.data(), name.size())); }

}  // namespace vx::menu
