// The calculation run of the timber column program timcal: the position
// from the hand-over file, its input listing, the kernel, the result list
// with its sketch, the load store and the position record, the hand-over
// back and the next program.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "project/records.h"
#include "timber/calc/kernel.h"
#include "timber/column_record.h"

namespace vx::timber::output {

// The program identity of timcal for the start-up.
project::ProgramIdentity TimcalIdentity();

// The run's messages of help key "kolb".
enum TimcalMessage : std::int32_t {
  kMessageInputMissing = -50,   // input file missing or damaged
  kMessageNotCalculable = -51,  // incomplete or not calculable input
  kMessageLoadMissing = -52,    // a load taken over cannot be obtained
  kMessageBadListName = -53,    // no valid list file in the hand-over file
};

// The bound loads of the position through the load bindings of the project.
class ProjectBoundLoads : public BoundLoads {
 public:
  void ReadBoundLoads(int fromPosition, int lists, int rows, int columns) override;
  double GetBoundLoadValue(int list, int row, int column) override;
  void FreeBoundLoads() override;
};

// True for a plain file name: no separator, no "..", no drive.
bool IsPlainFileName(std::string_view name);

// The load-transfer test (the project's Projtest unless a test sets another).
using LoadTransferTest = std::function<void(std::string_view programFile)>;
void SetLoadTransferTest(LoadTransferTest test);  // empty: the project's

// Steps 2 to 15 of the run (the shell has started the program). Does not
// return: the next program is chained.
[[noreturn]] void Timcal();

}  // namespace vx::timber::output
