// What the two earth-pressure and material pages (separate walls step 1,
// wall system step 2) do alike: the side buttons of the earth value, the
// pending switch after the earth block, the rules of the strength class and
// the mortar group, the unit-type warning and the class-flag buttons.
#pragma once

#include <cstdint>

#include "masonry/input/mwein.h"

namespace vx::masonry::earth {

// The side buttons of wall w: on a later pass a hit on either flips the sign
// of the earth value; drawn on a first pass or after a hit.
void SideButtons(Mwein& rec, int w, std::int32_t pageState);

// The pending switch 1 to 3 taken (the page state then 2): 3 for the top of
// the page, 1 or 2 for the unit type (2 starts at the first field); 0 none.
std::int32_t TakePendingSwitch(Mwein& rec, std::int32_t& pageState);

// The message that refuses strength class v for wall w (0: accepted).
int StrengthClassRefusal(const Mwein& rec, int w, int v);
// The message that refuses mortar entry e (group e - 2) for wall w; thin
// tells whether the wall counts as thinner than 0.24 for group I.
int MortarRefusal(const Mwein& rec, int w, int e, bool thin);

// The class-flag buttons of a wall of type 2 (the label box of the other
// types): true when one was hit and the flag toggled; the cursor is then
// kept, ResumeMode -1 when it stood on the class text field at
// (classTextRow, 70), the page state 1 and PendingSwitch 3.
bool ClassFlagButtons(Mwein& rec, int w, std::int32_t& pageState, std::int32_t classTextRow);

}  // namespace vx::masonry::earth
