/*
 * Passes the masonry calculation to the console runner, whose return value becomes the exit
 * status.
 */
#include "platform/console/run.h"
#include "programs/mascal/mascal.h"

int main(int argc, char** argv) { return vx::console::runProgram(argc, argv, vx::mascal::Run); }
