// The routines of the masonry input that one group of pages builds and
// another calls, each an entry that can be replaced: the input sequence
// calls its steps through it, the pages call the frame, tab and button
// routines, the checks of the neighbour pages, the wall picture and the
// input report through it. Tests put recording routines in the entries;
// an entry whose routine is not in the program yet holds a stand-in that
// does only what its callers rely on.
#pragma once

#include <cstdint>
#include <functional>

#include "masonry/input/mwein.h"

namespace vx::masonry {

struct InputRoutines {
  // A step of the input: leaves its code in the input return code word.
  using Step = std::function<void(Mwein& rec, std::int32_t& code)>;
  // A page frame (page number, mask number).
  using Frame = std::function<void(Mwein& rec, std::int32_t page, std::int32_t mask)>;
  // A group of buttons (page state, input return code).
  using Buttons = std::function<void(Mwein& rec, std::int32_t& pageState, std::int32_t& code)>;

  // Steps (mode choice; mode 0: Mwms_2, Mwmsk3, Mwmsk4, Mwmsk5, Mwmsk6,
  // Mwmsk9; mode 1: Mwmsk1, Mwmsk2, Mwmsk7, Mwmsk6, Mwmsk8, Mwmsk9).
  Step Mwmsk0, Mwms_2, Mwmsk1, Mwmsk2, Mwmsk3, Mwmsk4, Mwmsk5, Mwmsk6, Mwmsk7, Mwmsk8, Mwmsk9;

  // Frames of the separate-walls pages and the wall-system pages.
  Frame Mwtabb, Mwtab1;
  // The wall-type buttons, the wall tabs, copy and delete.
  Buttons Mwteil, WallTabs, Mwkop, Mwloe;
  // The page buttons of pages 3 to 5: 1 when another page was chosen.
  std::function<std::int32_t(Mwein& rec, std::int32_t& pageState, std::int32_t& code)> Mwoum;
  // A newly named wall counted and the next free tab drawn.
  std::function<void(Mwein& rec)> AppendWall;
  // The rename popup of the current wall.
  Step Mwname;

  // The closing check of the pages of the walls above and below (1: a rule
  // failed, the faulty wall is current and the cursor target is set).
  std::function<std::int32_t(Mwein& rec, std::int32_t& pageState)> NeighbourPageCheck;
  // The pending field switches 4 to 8: the switch minus 3, else 0.
  std::function<std::int32_t(Mwein& rec, std::int32_t& pendingSwitch, std::int32_t& pageState)>
      TakePendingFieldSwitch;

  // The picture of the current wall.
  std::function<void(Mwein& rec)> Mwgrafik;
  // The picture of the wall system with its walls and numbered ceilings.
  std::function<void(Mwein& rec)> Mwm7gr;
  // The sketch of the four edge codes of ceiling `support` of the current
  // wall, code column `column` highlighted (0 none).
  std::function<void(Mwein& rec, std::int32_t support, std::int32_t column)> SupportCodeSketch;
  // The drawing of the whole wall system on the screen (mode 1).
  std::function<void(Mwein& rec, std::int32_t mode)> Mw_az2;
  // The popup of the loads page that edits WallPercent of the current wall.
  std::function<void(Mwein& rec)> Mwhlst;
  // The input report into the list channel (mode 1 the input program).
  std::function<void(Mwein& rec, std::int32_t& status, std::int32_t mode)> Maueri;
};

// The table of the program; every entry holds its routine or its stand-in.
InputRoutines& inputRoutines();
// Every entry back to its default (tests).
void ResetInputRoutines();
// The defaults: the routines built into the program and the stand-ins.
InputRoutines DefaultInputRoutines();

}  // namespace vx::masonry
