// timcal: the calculation program of the multi-part spaced timber column.
#pragma once

namespace vx::timcal {

// Starts through the program shell and runs the calculation of the position
// the hand-over file names; ends by chaining the next program.
int Run(int argc, char** argv);

}  // namespace vx::timcal
