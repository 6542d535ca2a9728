// The loop of an input program (masonry walls, timber columns) over the
// position menu: the menu, or the direct start on a named position, gives an
// action; a new or chosen position runs the program's input and is saved
// unless the input was left without saving; "print" writes the input report
// into the position's list file and chains the list viewer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace vx::menu {

struct InputProgram {
  // Before each position (e.g. the extra position files); may be empty.
  std::function<void()> beforePosition;
  // The input sequence of a new or chosen position; it leaves the input
  // return code in commal.
  std::function<void(std::int32_t& status)> input;
  // The input report into the list file open on `channel`.
  std::function<void(std::int32_t channel, std::int32_t& status)> report;
};

// The argument of a direct start as the command line gave it, in a field of
// 30 bytes (cut at a character's start, so that no character is split).
std::array<char, 30> DirectStartField(std::string_view argument);

// Saves the current position. A save that was refused or failed (its message
// named the file) is said once more for the position, and the input counts
// as left without saving (return code 3), so that the next call of the menu
// offers the temporary save and the work files stay. True when saved.
bool SaveInputPosition();

// The input report of the current position into its list file
// "datPPPP.003" of the project directory, written anew.
void PrintInputReport(const InputProgram& program);

// Runs the loop; exactly one argument (as the shell returned them) is a
// direct start. Returns the next-program code: "START" when the menu is
// left, "AUSG.EXE" after a print, blank after a direct start that saved.
Text<30> RunInputLoop(const std::vector<std::string>& args, const InputProgram& program);

}  // namespace vx::menu
