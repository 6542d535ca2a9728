// Step 1 of the wall-system input: the walls of the system with their
// length, height, thickness and wall code, the cross walls and the openings
// of the current wall (page 1 of the wall system), and the wall picture in
// place of the fields.
#pragma once

#include <cstdint>

#include "masonry/input/checks.h"
#include "masonry/input/mwein.h"

namespace vx::masonry {

// The walls page. On entry the code the step before was left with (2: the
// input comes back and enters at the openings); on return 1 or another
// forward code after the check of all walls passed, 3 when the page was
// left with Esc.
void Mwmsk1(Mwein& rec, std::int32_t& code);

// The table editors of the current wall's cross walls (Mwm1q) and openings
// (Mwm1o): page state 1 shows, 2 edits; the code is the code the table was
// left with.
void Mwm1q(Mwein& rec, std::int32_t& pageState, std::int32_t& code);
void Mwm1o(Mwein& rec, std::int32_t& pageState, std::int32_t& code);

// The state a table editor keeps between its calls: the base column, the
// reference row and the last screen row of its table, the row at which the
// last call stopped, the rows offered (the rows in use and one empty row,
// at most 9) and the new-row flag (1 while no empty row follows the last).
struct TableEdit {
  std::int32_t base = 0, ref = 0, last = 0, stopped = 1, offered = 1, newRow = 0;
};
TableEdit& OpeningTableState();
TableEdit& CrossWallTableState();
// The base columns of both tables as the check of all walls reads them.
TableColumns SystemTableColumns();

// The side "L" or "R" for cross-wall row j of the current wall: 0 when the
// row may take it (the side blocks follow, the value before a block moves
// to its new first row), 1 when the row lies inside the other side's
// block, 2 when the row does not border the own block.
int CheckRowSide(Mwein& rec, char side, int j, int base);

// Rows of the current wall's tables removed or inserted at row j; the rows
// below move, the side blocks follow.
void DeleteOpeningRow(Mwein& rec, int j, int w);
void InsertOpeningRow(Mwein& rec, int j, int w);
void DeleteCrossWallRow(Mwein& rec, int j, int w);
void InsertCrossWallRow(Mwein& rec, int j, int w);

// A field code of a value typed (not one that moves the cursor).
bool Checked(std::int32_t code);
// The code a table field is left with when its value was refused: the same
// field is edited again.
inline constexpr std::int32_t kRefused = -1000;

}  // namespace vx::masonry
