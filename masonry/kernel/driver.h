// The entry of the masonry calculation kernel and its wall driver.
//
// run_kernel reads the keyword text "arb1" of the work directory into the
// wall model, runs every wall through load take-over, check sections and
// design, and writes the result file "arb8" there. The steps are reached
// through a table, so that a test can hand in stand-ins.
//
// The state of a wall in "arb8" is its WallStatusRecord:
//   ResultCode -1                          the wall ended with an error
//                                          (the record holds it, the block
//                                          its FailureRecord);
//   ResultCode 0, ErrorClass 0             designed, every check met (or,
//                                          with entry k+7+n = 0, not asked
//                                          to be designed);
//   ResultCode 0, 1001, 4, sub-code        calculated, but a check of its
//                                          last design iteration is exceeded
//                                          ("nicht nachgewiesen"; the sub-codes
//                                          of checks.h name the check);
//   ResultCode 0, 1001, group, detail      not designed because of the
//                                          message (for example 3, 1: a tensile
//                                          strip value); entry k+7+n is 0.
// A reader tests the wall's state there without walking its tables.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "masonry/kernel/arb8_file.h"
#include "masonry/kernel/keyword_input.h"
#include "masonry/kernel/model.h"

namespace vx::masonry {

// A step of one position: 0 (or positive) for success, negative for a
// failure with the error record set. Steps write their records into arb8.
using KernelStep = std::function<std::int16_t(WallModel& model, ErrorRecord& error,
                                              WallLoadWork& work, int position, Arb8File& arb8)>;

struct KernelSteps {
  KernelStep take_over_loads;
  KernelStep build_check_sections;
  KernelStep dimension_wall;
};

// The steps of the production kernel; the design step reports its progress
// ("Bemessung ...") to status.
KernelSteps production_steps(StatusSink status = {});

// Check number and sub-codes of the driver's own failures.
constexpr std::int16_t kDriverCheck = 9;
constexpr std::int16_t kIoOpen = 1;
constexpr std::int16_t kIoRead = 2;
constexpr std::int16_t kIoWrite = 3;
constexpr std::int16_t kPassLimit = 4;
constexpr std::int16_t kStepMissing = 5;

// One kernel run: the model, the error record and the work area live here,
// not in process-wide objects.
struct KernelRun {
  WallModel model;
  ErrorRecord error;
  WallLoadWork work;
  StatusSink status;
  KernelSteps steps = production_steps();
  // Makes the file layer for the path of "arb8" (tests inject faults here).
  std::function<std::unique_ptr<Arb8File>(const std::filesystem::path&)> open_result_file;
  // Passes over the positions made by the last check_walls.
  int passes = 0;
};

// Runs the kernel in work_dir; "arb1" and "arb8" are matched there without
// regard to case. Returns 0 or -1; run.error keeps the error record.
std::int16_t run_kernel(KernelRun& run, const std::filesystem::path& work_dir);
// The same with the production steps.
std::int16_t run_kernel(const std::filesystem::path& work_dir, const StatusSink& status);

// The wall driver over the positions of run.model, writing into f.
std::int16_t check_walls(KernelRun& run, Arb8File& f);

}  // namespace vx::masonry
