// mascal: the masonry calculation program. It takes the position that the
// hand-over file names, runs its walls through the calculation kernel, saves
// the results and the list as the position's data files, and chains to the
// list viewer or, in a batch run, back to the batch driver.
#pragma once

#include <functional>

#include "masonry/kernel/driver.h"
#include "masonry/kernel/keyword_input.h"
#include "project/records.h"

namespace vx::mascal {

project::ProgramIdentity ProgramTable();

// The status box of the calculation (the kernel's status sink).
void Berakt1(const masonry::StatusText& first, const masonry::StatusText& second);

// Adjusts the kernel run before it starts (tests hand in faults); empty:
// the production kernel as it is.
void SetKernelHook(std::function<void(masonry::KernelRun&)> hook);

// The program: ends through the next-program dispatcher (ProgramEnd).
int Run(int argc, char** argv);

}  // namespace vx::mascal
