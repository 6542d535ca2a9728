#include "masonry/input/draw/input_routines.h"

#include "masonry/input/checks.h"
#include "masonry/input/draw/dimension_pages.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/draw/input_window.h"
#include "masonry/input/draw/step_frame.h"
#include "masonry/input/draw/system_walls.h"
#include "masonry/input/draw/wall_buttons.h"

namespace vx::masonry {

namespace {

// A step whose page is not in the program: the code it was called with goes
// on, so the sequence travels on in its direction.
void PassCodeOn(Mwein&, std::int32_t&) {}

}  // namespace

InputRoutines DefaultInputRoutines() {
  InputRoutines r;
  r.Mwmsk0 = Mwmsk0;
  r.Mwms_2 = Mwms_2;
  r.Mwmsk2 = Mwmsk2;
  r.Mwmsk3 = Mwmsk3;
  r.Mwmsk1 = Mwmsk1;
  r.Mwmsk4 = Mwmsk4;
  r.Mwmsk5 = Mwmsk5;
  r.Mwmsk6 = PassCodeOn;
  r.Mwmsk7 = PassCodeOn;
  r.Mwmsk8 = PassCodeOn;
  r.Mwmsk9 = PassCodeOn;
  r.Mwtabb = Mwtabb;
  r.Mwtab1 = Mwtab1;
  r.Mwteil = Mwteil;
  r.WallTabs = WallTabs;
  r.Mwkop = Mwkop;
  r.Mwloe = Mwloe;
  r.Mwoum = Mwoum;
  r.AppendWall = AppendWall;
  r.Mwname = Mwname;
  r.NeighbourPageCheck = [](Mwein& rec, std::int32_t& pageState) -> std::int32_t {
    ScreenCheckDisplay display;
    return NeighbourPageCheck(rec, display, pageState);
  };
  r.TakePendingFieldSwitch = [](Mwein&, std::int32_t& pendingSwitch, std::int32_t& pageState) {
    return TakePendingFieldSwitch(pendingSwitch, pageState);
  };
  r.Mwgrafik = [](Mwein&) {};
  r.Maueri = [](Mwein&, std::int32_t&, std::int32_t) {};
  return r;
}

InputRoutines& inputRoutines() {
  static InputRoutines routines = DefaultInputRoutines();
  return routines;
}

void ResetInputRoutines() { inputRoutines() = DefaultInputRoutines(); }

}  // namespace vx::masonry
