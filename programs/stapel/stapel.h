// stapel, the batch driver: works through the batch list "STAP" of the work
// folder one position per run. Each run marks the entry that was handed to
// its calculation program as done, hands the next waiting position over
// ("arbi", "STAPCOM") and starts the calculation program of its program code
// (from "pronamew"); that program starts the driver again when it ends.
// Every step is written as a line into "STAPEL.LOG" of the work folder.
// No window.
#pragma once

#include <string_view>

namespace vx::stapel {

inline constexpr std::string_view kLogFile = "STAPEL.LOG";

// One run; the exit status (0 also when there was nothing to do). The path
// table is loaded first; the current directory is the suite folder.
int Run();

}  // namespace vx::stapel
