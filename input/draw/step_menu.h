// The step menu of a program's input (a one-digit step number with the
// mask's pull-down list), the status window of a listing run, and the frame
// with a text bar.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/screen_records.h"

namespace vx::input {

// The step menu: mask `number` of maskFile with pull-down list 1 and a
// one-digit number field. When the current position was last saved inside
// the save hook, the steps after the larger of that save's step and `step`
// cannot be chosen. code is the field's return code; step becomes the chosen
// step (it stays on codes 3 and 4).
// The list entries after the larger of `step` and the step of the current
// position's last save get the disabled flag and entry word 0, when that
// save was made inside the save hook (value 15 of the position is 1).
void DisableStepsAfterHookSave(Mpull& list, std::int32_t step);

void Ms0(std::int32_t& code, std::int32_t& step, std::string_view maskFile, std::int32_t number);

// Status window of a listing run: line 0 (the first call) draws the window
// with the position's name and sets line 1; line 3 clears the row of the
// progress text; the text (25 characters) stands at row line + 9.
void Listwin(std::string_view maskFile, std::int32_t number, std::string_view text, std::int32_t& line);

// Frame of three outlines over rows row1..row2 and columns column1..column2;
// a negative row1 adds a separating line on top (row1 becomes positive); an
// offset above 0 adds a text bar in the last row, from column1 + offset.
void Lmtum2(std::int32_t& row1, std::int32_t row2, std::int32_t column1, std::int32_t column2, std::int32_t offset,
            std::string_view text);

}  // namespace vx::input
