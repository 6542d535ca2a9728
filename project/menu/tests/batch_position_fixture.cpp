// The project fixture with a position list, compiled into this test program
// (the project tests' own build compiles it for theirs).
#include "project/tests/position_fixture.cpp"  // NOLINT(bugprone-suspicious-include)
