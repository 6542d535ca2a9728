// The loads of the walls (register tab 6 of both input modes): the table of
// up to 20 loads of the current wall with their kinds, codes and seven
// values, the load transfer of the point loads, and the small routines of
// the kinds and codes that the page and the other pages share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "masonry/input/mwein.h"

namespace vx::masonry {

// The loads step; leaves its code in the input return code word.
void Mwmsk6(Mwein& rec, std::int32_t& code);

// The ceilings step of the wall system (tab 7): the ceilings derived from
// the cross walls, their loads, edge codes, thickness and grade.
void Mwmsk7(Mwein& rec, std::int32_t& code);
// The code buttons of the ceilings page before a field (handle pass only):
// with hot keys and the letter's button pressed on an edge-code field (code
// column 1 to 4), released on a value field (0); the ceiling sketch.
void ShowCodeButtons(Mwein& rec, std::int32_t state, char current, std::int32_t codeColumn, std::int32_t ceiling);
// The letter of the code button hit ("S", "G", "N"; blank none).
char CodeButtonHit(Mwein& rec, std::int32_t state);
// 1 when c is no edge code or a free edge the side forbids (message -72
// when strict); else 0.
std::int32_t CheckSupportCode(char c, char side, int codeColumn, bool strict);

// The wall stack step of the wall system (tab 8).
void Mwmsk8(Mwein& rec, std::int32_t& code);
// The two-way choice of stack entry e (verified by the calculation or not)
// at the column, hot key at its position.
void StackChoiceButtons(Mwein& rec, std::int32_t column, std::int32_t state, std::int32_t e, std::int32_t hotKey);
// The entries offered: the stack and one new row, at most ten.
std::int32_t RowsOffered(const Mwein& rec);

// The display text of a kind ("E", "L", "F": lines 12, 13, 14 of page 11);
// the text is left as it was for any other kind.
void LoadKindText(const Mwein& rec, std::string& text, char kind);
// True when the code does not belong to the kind.
bool LoadCodeMismatch(std::string_view code, char kind);
// Removes the loads of kind "F" of wall w (the rows below move up with their
// bound-load cells); true when one was removed.
bool DropAreaLoads(Mwein& rec, int w);
// Moves load row `from` of wall w onto row `to`: the record's values and
// the two bound-load cells with their kind words.
void MoveLoadRow(Mwein& rec, int w, int from, int to);

}  // namespace vx::masonry
