/*
 * Passes the command line to the masonry input program's Run.
 */
#include "platform/console/run.h"
#include "programs/maswin/maswin.h"

int main(int argc, char** argv) { return vx::console::runProgram(argc, argv, vx::maswin::Run); }
