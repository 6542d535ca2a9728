// Row routines the two mat pages share.
#pragma once

#include <cstdint>
#include <string_view>

#include "mesh/record.h"

namespace vx::mesh {

// Moves the rows after `row` up by one (columns and designations, and their
// series rows), clears the last one and lowers count.
void RemoveRow(Stahlco& r, int row, int columns, std::int32_t& count);
// Sorts rows 1 to count by position number; each row's series row is found
// again, so that it follows its row.
void SortRowsKeepingSeries(Stahlco& r, int count, int columns, int n, int seriesCount);
// Edits the designation field of a mat page over the list of the series'
// mats (at most maxShown of them at listRow, listColumn; help is the help
// word of the field). When the engineer scrolls the list past its shown
// mats, the list is filled again from the mat it asks for and the field is
// edited again. The entered text comes back in text.
void EditDesignation(const Stahlco& r, std::int32_t count, std::int32_t listRow, std::int32_t listColumn,
                     std::int32_t maxShown, std::int32_t help, std::int32_t column, std::int32_t line,
                     std::string_view current, std::string_view proposal, std::int32_t& code, char (&text)[16]);
// Storage row `row` takes series mat k: its series row, mat flag, length,
// width, bar values, the first n characters of its designation and the
// weight of the row.
void TakeStorageMat(Stahlco& r, int row, int k, int n);
// The next free number after last: whole steps, 10000 wraps to 1.0, none
// of the own nor the other rows' numbers.
float NextFreeNumber(float last, const Stahlco& r, int ownCount, const float* own, int otherCount,
                     const float* other);
// The first place of "*" or "?" in the designation (0 none).
void WildcardPlace(const Name& text, std::int32_t& position);

}  // namespace vx::mesh
