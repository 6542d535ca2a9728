// The mat program's small numeric routines: rounding, bar weights, a list
// mat of the series taken into a plan row, bar counts and weights of list
// mats, end overhangs, storage-mat weights, designation search, repeated
// position numbers, removal of empty rows and renumbering.
//
// Rows are those of `MatRows` (storage rows of 10 columns, list rows of 25),
// series rows those of the loaded list-mat series. Diameters are held
// negative for double bars; two counts share one real (whole part and
// thousandths).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "mesh/record.h"

namespace vx::mesh {

// value rounded to n decimals: (value x 10^n + 0.5) truncated, / 10^n.
// Negative values are not rounded symmetrically (-0.125 gives -0.12).
float Stafun(float value, int n);

// The fractional part of value rounded to n decimals, with value's sign.
float RoundedFraction(float value, int n);

// Weight per metre (kg/m, three decimals) of a bar of diameter d (mm).
float BarWeight(float d);

// Fills list row `row` of rows from mat `seriesRow` of the list-mat series.
void Malib(MatRowTable& rows, int row, const SeriesValues& series, int seriesRow);
// Fills storage row `row` of rows from mat `seriesRow` of the storage-mat
// series loaded in the position layout: columns 3, 4, 5, 7, 8 and 9 from
// the mat, 10 (the group) 1.
void StorageMatFromSeries(MatRowTable& rows, int row, const SeriesValues& series, int seriesRow);

// Numbers of inner bars of list row `row`; 0 in a direction whose spacing is 0.
void ListMatBarCounts(const MatRowTable& rows, int row, int& longitudinal, int& transverse);

// Sets the weight (column 6) of list row `row`, with GL1 and GQ1 from mat
// `seriesRow` of the series. A longitudinal count of 0 asks for both counts
// to be computed (and handed back).
void ListMatWeight(MatRowTable& rows, int row, const SeriesValues& series, int seriesRow, int& longitudinal,
                   int& transverse);

// Checks (mode 0; mode := -1 and the end overhang corrected when it does not
// fit) or adjusts (other modes) the end overhang that length (m), start
// overhang and spacing (mm) leave.
void EndOverhang(int& mode, float length, float& startOverhang, float spacing, float& endOverhang);

// Sets the weight (column 6, rounded to 0.01) of storage row `row`.
void StorageMatWeight(MatRowTable& rows, int row);

// First of rows 1 to count of the series whose designation matches text in
// its first n characters; 0 when none does.
int FindDesignation(int n, int count, std::string_view text, const SeriesTableData& series);

// found := 1 when a row 1 to count other than `skip` has `number` in column
// 1 (to two decimals), else 0. The table has rowDim rows, column by column.
void Kontp(int count, int rowDim, int columns, int skip, int& found, float number, const float* table);

// Removes the rows whose key column |key| is 0; with a negative key, rows
// whose text begins with a blank count as 0 first. texts may be null.
void Rmdelp(int rowDim, int columns, int key, int& count, float* table, Name* texts);

// Numbers column 1 by mode from the start number (saved holds the old
// numbers while a renumbering is undone-able).
void Rmaupo(int& mode, float start, int rowDim, int columns, float* table, int count, float* saved);

// The seven weight sums the kept rows give: storage rows count in group 1,
// list rows in the group of their column 21 (group 1 outside 1 to 3), each
// row's weight rounded to 0.01, times the executions; the seventh is kept.
std::array<double, 7> KeptWeightSums(const Stahlco& r);

}  // namespace vx::mesh
