// The removal of the current wall from the input record: the walls after it
// move up by one slot, with the bound-load cells of their loads, and the
// freed last slot is reset. Apart from the delete button's window, so that
// the record and the bound-load table can be checked without the screen.
#pragma once

#include <cstdint>

#include "masonry/input/mwein.h"

namespace vx::masonry {

// The bound-load cell (wall, load row, value) cleared: every field of its
// bind record but the indices, its source text and its cell kind word.
void ClearBoundCell(int w, int row, int value);
// The bound-load cell of (w1, row, value) into (w2, row, value): record,
// source text and cell kind word, the number unchanged.
void MoveBoundCell(int w1, int w2, int row, int value);

// Separate walls: the current wall removed; the walls after it move with
// their loads and the bound cells of the loads.
void Mwloe0Remove(Mwein& rec);
// Wall system: the current wall removed with its tables, loads, bound cells
// and supports; the rows of the wall-system table that name a later wall
// name it by its new number. -99 (nothing changed) when a row of the
// wall-system table names the current wall, else 0.
std::int32_t Mwloe1Remove(Mwein& rec);

// The load rows of wall w cleared with their bound cells.
void ResetLoads(Mwein& rec, int w);

// The delete button's change of the current page of the current wall:
// the wall removed on the page that holds it (separate walls page 2, wall
// system page 1), else the page's data reset. Mwloe1 gives -99 when the
// wall is named by the wall-system table (nothing changed), else 0.
void Mwloe0(Mwein& rec);
std::int32_t Mwloe1(Mwein& rec);

}  // namespace vx::masonry
