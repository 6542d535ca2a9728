// The input of one masonry position on the screen: the input sequence over
// the six steps of the chosen mode (Mauere), the mode choice of a new
// position and the pages of the separate-walls input (steps 1 and 2) and of
// the wall-system input (step 2). Every step leaves its code in the input
// return code word: 1 and 4 forward, 2 and 5 back, 3 leave without saving.
#pragma once

#include <cstdint>

#include "masonry/input/mwein.h"

namespace vx::masonry {

// The mask file of the input pages, as the pages load it.
inline constexpr const char* kInputMaskName = "mwein.msk   ";

// The input sequence of one position for the position action of commal
// (1 new, 2 edit under chain control, 3 edit). Reads the load bindings and,
// for action 3, "ARB1" of the work directory; writes "ARB1" and "Arb16"
// only when the input is completed. The outcome is
// commal().inputReturnCode; status is handed through.
void Mauere(Mwein& rec, MaskPageSource& masks, std::int32_t& status);
// The step choice that Mauere keeps from one call to the next (1 to 6 the
// steps, 7 input complete).
std::int32_t& MauereStepChoice();

// The mode choice of a new position (separate walls or a wall system).
void Mwmsk0(Mwein& rec, std::int32_t& code);
// Separate walls, step 1: earth pressure and material.
void Mwms_2(Mwein& rec, std::int32_t& code);
// Separate walls, step 2: the ceiling and the wall above.
void Mwmsk3(Mwein& rec, std::int32_t& code);
// Wall system, step 2: earth pressure, material and values of the walls.
void Mwmsk2(Mwein& rec, std::int32_t& code);

}  // namespace vx::masonry
