#include "masonry/input/draw/input_routines.h"

#include "masonry/input/checks.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/draw/input_window.h"
#include "masonry/input/draw/load_pages.h"
#include "masonry/input/draw/output_options.h"
#include "screen/text_grid.h"

namespace vx::masonry {

namespace {

// A step whose page is not in the program: the code it was called with goes
// on, so the sequence travels on in its direction.
void PassCodeOn(Mwein&, std::int32_t&) {}

// The bookkeeping of a page frame: the page is current, nothing is pending;
// the rows of the page are cleared, so that no text of the page before stays.
void FrameBookkeeping(Mwein& rec, std::int32_t page, std::int32_t) {
  Lmfill(2, 1, 22, 80, 2);
  rec.CurrentPage() = page;
  rec.PageTabChoice() = 0;
  rec.PendingSwitch() = 0;
  rec.FramePending() = 0;
  rec.ResumeMode() = 0;
}

void NoButtons(Mwein&, std::int32_t&, std::int32_t&) {}

}  // namespace

InputRoutines DefaultInputRoutines() {
  InputRoutines r;
  r.Mwmsk0 = Mwmsk0;
  r.Mwms_2 = Mwms_2;
  r.Mwmsk2 = Mwmsk2;
  r.Mwmsk3 = Mwmsk3;
  // The walls of the wall system: code 0 goes forward like 1.
  r.Mwmsk1 = [](Mwein&, std::int32_t& code) {
    if (code == 0) code = 1;
  };
  r.Mwmsk4 = PassCodeOn;
  r.Mwmsk5 = PassCodeOn;
  r.Mwmsk6 = Mwmsk6;
  r.Mwmsk7 = Mwmsk7;
  r.Mwmsk8 = Mwmsk8;
  r.Mwmsk9 = Mwmsk9;
  r.Mwtabb = FrameBookkeeping;
  r.Mwtab1 = FrameBookkeeping;
  r.Mwteil = NoButtons;
  r.WallTabs = NoButtons;
  r.Mwkop = NoButtons;
  r.Mwloe = NoButtons;
  r.Mwoum = [](Mwein&, std::int32_t&, std::int32_t&) -> std::int32_t { return 0; };
  r.AppendWall = [](Mwein&) {};
  r.Mwname = PassCodeOn;
  r.NeighbourPageCheck = [](Mwein& rec, std::int32_t& pageState) -> std::int32_t {
    ScreenCheckDisplay display;
    return NeighbourPageCheck(rec, display, pageState);
  };
  r.TakePendingFieldSwitch = [](Mwein&, std::int32_t& pendingSwitch, std::int32_t& pageState) {
    return TakePendingFieldSwitch(pendingSwitch, pageState);
  };
  r.Mwgrafik = [](Mwein&) {};
  r.Mwhlst = [](Mwein&) {};
  r.Mwm7gr = [](Mwein&) {};
  r.Mw_az2 = [](Mwein&, std::int32_t) {};
  r.SupportCodeSketch = [](Mwein&, std::int32_t, std::int32_t) {};
  r.Maueri = [](Mwein&, std::int32_t&, std::int32_t) {};
  return r;
}

InputRoutines& inputRoutines() {
  static InputRoutines routines = DefaultInputRoutines();
  return routines;
}

void ResetInputRoutines() { inputRoutines() = DefaultInputRoutines(); }

}  // namespace vx::masonry
