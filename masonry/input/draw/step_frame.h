// The frame every page of the wall input is shown in: the tab frame with the
// page's heading (separate walls and wall system), the three wall-type
// buttons, the three page buttons of the separate-walls pages 3 to 5, the
// strip of the ten wall tabs on row 4 with the appending of a new wall, and
// the popup that names the current wall.
//
// Page numbers (CurrentPage): wall system 1 the walls, 2 earth pressure and
// material, 7 ceilings, 8 wall stack; separate walls 2 earth pressure and
// material, 3 ceiling and wall above, 4 dimensions, 5 ceiling and wall
// below; both modes 6 loads and 9 output options. The wall-definition page
// is 2 for separate walls and 1 for a wall system.
//
// Every routine draws on the text grid of the logic thread and reads the
// labels that Mw_dat took from mask page 11.
#pragma once

#include <cstdint>

#include "masonry/input/mwein.h"

namespace vx::masonry {

// The frame of page `page` of the separate-walls input (Mwtabb) or of the
// wall system (Mwtab1), with the heading of mask `mask` (0: none) of the
// input mask file. With TabRedraw 1 the whole frame is drawn, else only the
// page area below and above the wall tabs is cleared.
void Mwtabb(Mwein& rec, std::int32_t page, std::int32_t mask);
void Mwtab1(Mwein& rec, std::int32_t page, std::int32_t mask);

// The wall-type buttons (1v, 1g, 2) on the button row. Page state 1 draws,
// 2 tests them (on the wall-definition page only); a changed type asks for
// the page again (page state 1).
void Mwteil(Mwein& rec, std::int32_t& pageState, std::int32_t& code);

// The page buttons of separate-walls pages 3 to 5 (wall above, wall, wall
// below). 1 when another page was chosen (PageTabChoice 1 to 3), else 0.
std::int32_t Mwoum(Mwein& rec, std::int32_t& pageState, std::int32_t& code);

// The label of wall tab n (3 characters) into the scratch line; the hot-key
// position (2) or 0.
std::int32_t Mwwand(Mwein& rec, std::int32_t n);

// The strip of the ten wall tabs: page state 1 draws it, 2 tests it; a
// chosen wall becomes current and asks for the page again.
void WallTabs(Mwein& rec, std::int32_t& pageState, std::int32_t& code);

// Counts the wall being defined when the tab state allows it and offers the
// next free tab.
void AppendWall(Mwein& rec);

// The popup that names the current wall; code 4 left by Esc with a name,
// 3 the unnamed new slot given up, else the code the name was entered with.
void Mwname(Mwein& rec, std::int32_t& code);

}  // namespace vx::masonry
