// zede: the welded-mesh program.
#pragma once

namespace vx::zede {

// The program: the shell's start with the mat program's table, then its
// main program. Ends with the next-program code.
int Run(int argc, char** argv);

}  // namespace vx::zede
