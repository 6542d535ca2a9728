// The output run of one mat position: the mat list (or, for a round-bar
// position, the round-bar list), and after a returned mat list the
// cutting-sketch data set and the cutting sketch.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace vx::mesh {

// The lists and sketch steps the run calls, each a routine of this folder.
struct OutputSteps {
  std::function<void()> matList;                      // returns only when it did not end the program
  std::function<void()> roundBarList;
  std::function<std::int32_t()> dataSet;              // the data set's storage-mat rows
  std::function<void(std::int32_t number, std::string_view name)> sketch;
};
// The steps Stapel uses (the routines of the lists as they are built).
OutputSteps& OutputRunSteps();
OutputSteps DefaultOutputSteps();

// The output run of the current position.
void Stapel();

// Installs Fnwz6 as the print-line writer and Stapel as the mat program's
// output run.
void InstallOutputRun();

}  // namespace vx::mesh
