// The load lists H and HZ of the column: their totals, the markers of the
// columns that hold loads of other positions, the explanation line of what
// the column is designed for, and the removal of empty load cases.
#pragma once

#include <cstdint>
#include <string>

#include "timber/column_record.h"

namespace vx::timber::input {

// Load list 1 is H, list 2 is HZ (the lists of the bound loads too).
inline constexpr int kListH = 1, kListHZ = 2;
inline constexpr int kLoadCases = 10;

// Forms and shows the totals of list H (HZ) over rows 1 to count + extra,
// the markers "(*)" of bound columns and the explanation line.
void ShowLoadTotals(ColumnRecord& rec, std::int32_t extraRows);
void ShowLoadTotalsZ(ColumnRecord& rec, std::int32_t extraRows);

// Removes the empty load cases of a list (three values 0, no binding in
// columns 1, 3, 5): the rows below move up with their names, values and
// bindings and the count falls. Row 1 of list HZ is the load case H and
// stays.
void Rup_2k(ColumnRecord& rec, std::int32_t list);

// The explanation line from the pieces of mask 70 (already read) for the
// totals of a list; returns the built length (the text's length + 1).
std::int32_t Rup_be(const float totals[5], std::string& text, std::int32_t list);

// The row moves of a list with the bindings of all five columns.
void MoveLoadCase(ColumnRecord& rec, int list, int from, int to);
void ClearLoadCase(ColumnRecord& rec, int list, int row);
bool ColumnBound(int list, int column);

}  // namespace vx::timber::input
