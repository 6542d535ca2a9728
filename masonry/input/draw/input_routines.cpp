/*
 * Fills the table of routines through which the input sequence and its pages call each other, and
 * keeps the one shared copy. Entries whose signature already fits are assigned directly; small
 * lambdas adapt others. The shared copy is built on first use, and a replaced entry stays in force
 * until the reset.
 */
#include "masonry/input/draw/input_routines.h"

#include "masonry/input/checks.h"
#include "masonry/input/draw/dimension_pages.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/draw/input_window.h"
#include "masonry/input/draw/step_frame.h"
#include "masonry/input/draw/wall_picture.h"
#include "masonry/input/report/input_report.h"
#include "masonry/input/report/system_drawing.h"
#include "masonry/input/draw/load_pages.h"
#include "masonry/input/draw/output_options.h"
#include "screen/text_grid.h"
#include "masonry/input/draw/system_walls.h"
#include "masonry/input/draw/wall_buttons.h"

namespace vx::masonry {

namespace {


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
  r.Mwmsk6 = Mwmsk6;
  r.Mwmsk7 = Mwmsk7;
  r.Mwmsk8 = Mwmsk8;
  r.Mwmsk9 = Mwmsk9;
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
    // The check needs a display to report on; this one lives only for the call.
    ScreenCheckDisplay display;
    return NeighbourPageCheck(rec, display, pageState);
  };
  r.TakePendingFieldSwitch = [](Mwein&, std::int32_t& pendingSwitch, std::int32_t& pageState) {
    return TakePendingFieldSwitch(pendingSwitch, pageState);
  };
  r.Mwgrafik = Mwgrafik;
  r.Mwhlst = Mwhlst;
  r.Mwm7gr = Mwm7gr;
  r.Mw_az2 = [](Mwein& rec, std::int32_t mode) { Mw_az2(rec, mode); };
  // The ceilings page names the ceiling and the code column it highlights.
  r.SupportCodeSketch = [](Mwein& rec, std::int32_t support, std::int32_t column) {
    // Both numbers have the same type, so the compiler would not notice if this swap were lost.
    SupportCodeSketch(rec, column, support);
  };
  r.Maueri = Maueri;
  return r;
}

InputRoutines& inputRoutines() {
  static InputRoutines routines = DefaultInputRoutines();
  return routines;
}

// Assigns into the existing object, so references to the table taken earlier stay valid and see
// the defaults.
void ResetInputRoutines() { inputRoutines() = DefaultInputRoutines(); }

}  // namespace vx::masonry
