/*
 * Hands zede's entry function to the console runner, whose return value becomes the exit status.
 */
#include "platform/console/run.h"
#include "programs/zede/zede.h"

int main(int argc, char** argv) { return vx::console::runProgram(argc, argv, vx::zede::Run); }
