/*
 * Prints the lists of the current position and may follow a mat list with the cutting sketch.
 * Stapel chooses the round-bar or the mat branch by ProgramRecordNo and calls its steps through
 * the table from OutputRunSteps. In the mat branch the data set must come first, since its row
 * count decides whether the hand-over record is written and the sketch follows.
 */
#include "mesh/output/output_run.h"

#include <string>

#include "input/draw/page_end.h"
#include "mesh/output/list_frame.h"
#include "mesh/output/data_set.h"
#include "mesh/output/mat_list.h"
#include "mesh/output/round_bar_list.h"
#include "mesh/output/sketch.h"
#include "mesh/record.h"
#include "mesh/screen/text_service.h"
#include "mesh/screen/zede.h"
#include "project/arbi.h"
#include "project/bconf.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/units.h"

namespace vx::mesh {

namespace {

constexpr std::int32_t kRoundBarRecord = 448;
constexpr std::int32_t kHandoverChannel = project::kGeneralChannel;

// Step 7 of the run: the hand-over record names the cutting-sketch step.
void HandOverToSketchStep() {
  project::Handover h;
  std::int32_t s = 0;
  project::Pllir(kHandoverChannel, h, s);
  const project::Compos& pos = project::compos();
  h.name = pos.name;
  h.number = pos.number;
  h.inputFile = Text<14>("DRUCK.LST     ");
  h.version = project::commal().version;
  h.code = project::commal().programCode;
  h.callerInteger = 0;
  h.path = Text<80>();
  h.pathLength = 80;
  h.lastName = Text<14>();
  h.lastNameLength = 14;
  h.programName = Text<12>("AUSGS       ");
  h.programNameLength = 12;
  project::Plsir(kHandoverChannel, h, 0, s);
  if (project::UnitOpen(kHandoverChannel)) project::CloseUnit(kHandoverChannel, s);
}

}  // namespace

OutputSteps DefaultOutputSteps() {
  OutputSteps s;
  s.matList = Maausg;
  s.roundBarList = Ruausg;
  s.dataSet = [] {
    std::int32_t count = 0;
    Msch0(count);
    return count;
  };
  s.sketch = [](std::int32_t number, std::string_view name) { Mat7(number, 0, name); };
  return s;
}

// The table is built on the first call and returned by reference, so a step replaced by a caller
// stays in place for later runs.
OutputSteps& OutputRunSteps() {
  static OutputSteps steps = DefaultOutputSteps();
  return steps;
}

void Stapel() {
  Stahlco& r = SharedRecord();
  project::Compos& pos = project::compos();
  project::Commal& c = project::commal();
  input::Eas();
  std::int32_t v = 0;
  project::Zeilzn(12, 1, v, 0, "");
  // Saved before the batch test, so a position that returns early has been noted too. With
  // batchInteger2 at 5, batchInteger1 values up to 3 return and 4 goes on.
  r.savedPositionName = Text<20>(pos.name.view());
  r.savedPositionNumber = pos.number;
  // In a batch only the last positions make their lists.
  if (c.batchInteger1 < c.batchInteger2 - 1) return;
  input::Eas();
  // Must precede the steps: HandOverToSketchStep copies this code into the hand-over record.
  c.programCode = Text<5>(r.ProgramRecordNo == kRoundBarRecord ? "K.512" : "K.513");
  std::int32_t zero = 0;
  project::Drucom(1, 27, zero);
  OutputSteps& steps = OutputRunSteps();
  if (r.ProgramRecordNo == kRoundBarRecord) {
    if (steps.roundBarList) steps.roundBarList();
  } else {
    if (steps.matList) steps.matList();
    if (r.schneide.directPrint == 1) return;
    std::int32_t setting7 = 0;
    project::Drucom(101, 7, setting7);
    // The order of the tests matters: the data set is built only when the setting is 1 and a step
    // is installed, and without rows no sketch follows.
    if (setting7 == 1 && steps.dataSet && steps.dataSet() > 0) {
      HandOverToSketchStep();
      std::int32_t s = 0;
      Ausan(c.fileNames[0].view(), s);
      FnwhSaveStore();
      FnwhWriteSlots(9, "LERNNR.01");
      if (steps.sketch) steps.sketch(pos.number, pos.name.view());
    }
  }
  r.ProgramRecordNo = 0;
}

void InstallOutputRun() {
  InstallPrintLineWriter();
  SetOutputRun([](std::int32_t& status) {
    status = 0;
    Stapel();
  });
}

}  // namespace vx::mesh
