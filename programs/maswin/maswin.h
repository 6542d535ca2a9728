// The masonry wall input program: its program table and its logic.
#pragma once

#include "masonry/input/mwein.h"
#include "project/records.h"

namespace vx::maswin {

// The fixed program table of the masonry pair.
project::ProgramIdentity ProgramTable();

// The masonry input record, owned by the main program for its whole run.
masonry::Mwein& InputRecord();

// The program's logic: start, the loop over positions, the end through the
// dispatcher. Ends as a ProgramEnd (the next-program dispatcher's).
int Run(int argc, char** argv);

}  // namespace vx::maswin
