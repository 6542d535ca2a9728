#include <string>

#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/step_menu.h"
#include "masonry/input/arb1.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/draw/input_routines.h"
#include "platform/tessera/tessera.h"
#include "project/load_bindings.h"
#include "project/records.h"
#include "project/save_position.h"
#include "project/units.h"
#include "runtime/dospath.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"

namespace vx::masonry {

namespace {

constexpr std::int32_t kFrameMask = 99;
constexpr std::int32_t kStepMenuMask = 198;  // + input mode
constexpr std::int32_t kComplete = 7;

bool Back(std::int32_t code) { return code == 2 || code == 5; }

// "ARB1" in the work directory (path slot 4), as the DOS path resolver finds
// the work copy whatever the case of its name.
std::filesystem::path WallInputPath() {
  const std::string dos = project::FullName(4, 4, kWallInputFile);
  if (auto p = ResolveDosPath(dos)) return *p;
  return std::filesystem::path(dos);
}

std::string PositionName() { return std::string(project::compos().name.trimmed()); }

// The step menu of the mode: the engineer's number replaces the choice;
// then the frame mask is loaded again and the next page draws its tabs.
void StepMenu(Mwein& rec, std::int32_t& code) {
  input::Ms0(code, MauereStepChoice(), kInputMaskName, kStepMenuMask + rec.InputMode());
  rec.TabRedraw() = 1;
  input::rdmsk(kInputMaskName, kFrameMask);
}

const InputRoutines::Step& StepRoutine(const InputRoutines& r, int mode, int step) {
  if (mode == 0) {
    switch (step) {
      case 1: return r.Mwms_2;
      case 2: return r.Mwmsk3;
      case 3: return r.Mwmsk4;
      case 4: return r.Mwmsk5;
      case 5: return r.Mwmsk6;
      default: return r.Mwmsk9;
    }
  }
  switch (step) {
    case 1: return r.Mwmsk1;
    case 2: return r.Mwmsk2;
    case 3: return r.Mwmsk7;
    case 4: return r.Mwmsk6;
    case 5: return r.Mwmsk8;
    default: return r.Mwmsk9;
  }
}

// The completed input: "ARB1" and the bindings of the work directory. A
// write that failed is shown and ends the input with 3, so that no stale
// "ARB1" is saved as the input.
void WriteCompletedInput(Mwein& rec, std::int32_t& code) {
  const IoStatus s = Mauers(rec, WallInputPath());
  if (!s.ok()) {
    tessera::Error_Message("Die Eingabe der Position " + PositionName() + " kann nicht nach " +
                           project::FullName(4, 4, kWallInputFile) + " geschrieben werden (" +
                           Utf8ToCp850(s.message()) + ").");
    code = 3;
    return;
  }
  std::int32_t put = 1, state = kStateInput, one = 1;
  Lmgpma(put, state, one);
  project::WriteBoundLoads(0);
}

}  // namespace

std::int32_t& MauereStepChoice() {
  static std::int32_t step = 1;
  return step;
}

void Mauere(Mwein& rec, MaskPageSource& masks, std::int32_t& status) {
  (void)status;
  project::Commal& c = project::commal();
  std::int32_t& code = c.inputReturnCode;
  std::int32_t& step = MauereStepChoice();
  const std::int32_t action = c.positionAction;
  // No step of this input has run yet: an input left now is nothing to keep.
  project::SaveHookInputStep() = 0;

  project::ReadBoundLoads(0, 10, 20, 2);
  if (action == 1 || action == 3) {
    std::string reason;
    if (!Mw_dat(rec, masks, &reason)) tessera::Error_Message(reason);
  }
  if (action == 2) {
    rec.TabRedraw() = 1;
    step = 1;
    input::rdmsk(kInputMaskName, kFrameMask);
  }
  if (action == 3) {
    const Arb1ReadResult r = Mauerl(rec, WallInputPath());
    if (!r.ok())
      tessera::Error_Message("Position " + PositionName() + ": " + Arb1ResultText(r));
  }
  mpull().HelpKey = Text<10>("mauer");

  const InputRoutines& routines = inputRoutines();
  if (action == 3) {
    step = 1;
    StepMenu(rec, code);
    if (code == 2 || code == 3 || code == 5) return;
  } else if (action == 1) {
    routines.Mwmsk0(rec, code);
    if (code == 3) return;
    step = 0;
  }

  // The dispatch: back codes run step 5, else the step choice decides.
  auto dispatch = [&]() -> int {
    if (Back(code)) return 5;
    return step >= 1 && step <= kComplete ? step : 1;
  };
  int s = dispatch();
  for (;;) {
    if (s == kComplete) {
      WriteCompletedInput(rec, code);
      return;
    }
    const int mode = rec.InputMode() == 1 ? 1 : 0;
    project::SaveHookInputStep() = static_cast<std::int16_t>(s);
    StepRoutine(inputRoutines(), mode, s)(rec, code);
    if (mode == 0 && s >= 2 && s <= 4) {
      const std::int32_t tab = rec.PageTabChoice();
      if (tab >= 1 && tab <= 3) {
        s = tab + 1;
        continue;
      }
    }
    if (code == 3) return;
    if (Back(code)) {
      if (s == 1) return;
      s = s == 6 ? dispatch() : s - 1;
      continue;
    }
    if (s < 6) {
      ++s;
      continue;
    }
    // The closing: the step menu for an edited position, else complete.
    if (action == 3) {
      step = kComplete;
      StepMenu(rec, code);
      if (code == 2 || code == 3 || code == 5) return;
      s = dispatch();
      continue;
    }
    s = kComplete;
  }
}

void Mwmsk0(Mwein& rec, std::int32_t& code) {
  input::Eas();
  std::int32_t pageState = 1;
  rec.CurrentPage() = 0;
  input::rdmsk(kInputMaskName, 1);
  const std::string first = std::string(input::msktxt(1).view().substr(0, 19));
  const std::string second = std::string(input::msktxt(2).view().substr(0, 21));
  std::int32_t hitFirst = 0, hitSecond = 0;
  for (;;) {
    if (pageState == 1 || (hitFirst + hitSecond) == 1) {
      input::Lmknop(8, 7, 19, first, 2, rec.InputMode() == 0 ? 1 : 0);
      input::Lmknop(49, 7, 21, second, 2, rec.InputMode() == 1 ? 1 : 0);
    }
    // The page end; it cannot be left backwards.
    for (;;) {
      input::Lmclbf();
      mpull().MessageNumber = -31;
      input::Endc(pageState, code);
      if (code != 2 && code != 4) break;
    }
    if (code == 1 || code == 3) return;
    if (code != 5) return;
    std::int32_t buttonCode = 0;
    input::Lmtein(8, 7, 19, first, 2, buttonCode, pageState, 1, hitFirst);
    input::Lmtein(49, 7, 21, second, 2, buttonCode, pageState, 1, hitSecond);
    if (hitFirst + hitSecond == 1) rec.InputMode() = rec.InputMode() == 0 ? 1 : 0;
  }
}

}  // namespace vx::masonry
