// The load-transfer test before a calculation: whether the positions from
// which the current position takes loads over must be calculated first, or
// whether the loads taken over must be refreshed; and the way back to the
// asking position after a supporting one was calculated.
#pragma once

#include <string>
#include <string_view>

namespace vx::project {

// Runs the test for the current position (compos). Returns when the
// calculation may go on; every other outcome ends the program.
void Projtest(std::string_view programFile);

// The way back: the return file (kind 031) of the current position in its
// directory, when there. Its hand-over copy (kind 030) becomes "arbi" again,
// both files are deleted, and the program it names is returned, to be
// chained to; "" when there is none (a return file that cannot be used is
// deleted with a message).
std::string TakeReturnFile();

}  // namespace vx::project
