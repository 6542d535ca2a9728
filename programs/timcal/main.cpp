/*
 * Passes the command line and timcal's Run to the console runner.
 */
#include "platform/console/run.h"
#include "programs/timcal/timcal.h"

int main(int argc, char** argv) { return vx::console::runProgram(argc, argv, vx::timcal::Run); }
