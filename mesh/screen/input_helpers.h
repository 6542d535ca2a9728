// Input helpers of the mat program's screens and lists: a number field with
// a range check and an in-place message, the choice of one entry of the
// current pull-down list, the mouse test of a rectangle of cells, upper
// case and NUL blanking of texts, filling and clearing tables of reals.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vx::mesh {

// The range message of Numei1 (75 characters, code page 850) for a value
// outside [minimum, maximum], in the field's format as given ("I4", "F5.3").
std::string RangeMessage(std::string_view format, float minimum, float maximum, float value);
// Column of the message box of n characters for a field at column with
// format; its row is row + 1, or row - 1 on row 24.
std::int32_t RangeBoxColumn(std::int32_t column, std::int32_t n, std::string_view format);

// Edits a number field until its value lies in [minimum, maximum] or the
// editor ends with a non-zero step code. An "In" format is edited as "Fn.0".
void Numei1(std::int32_t column, std::int32_t row, std::int32_t& formatLength, std::string_view format, float value,
            float defaultValue, std::int32_t& code, std::int32_t mode, float& result, float minimum, float maximum);

// Lets the engineer pick an entry of the current pull-down list; choice 1
// to count. status is the field's last step code.
void Rumapd(std::int32_t helpNumber, std::int32_t entryMark, std::int32_t& choice, std::int32_t& status);

// 1 when the last mouse press lies in the rectangle of cells, else 0.
std::int32_t mausin(std::int32_t firstRow, std::int32_t firstColumn, std::int32_t rows, std::int32_t columns);

// "a" to "z" to upper case (other letters stay); changed = 1 when any did.
void Rmstr(std::int32_t length, std::span<char> text, std::int32_t& changed);
// NUL characters to blanks; changed = 1 when any did.
void Stalib(std::int32_t length, std::span<char> text, std::int32_t& changed);

// Every cell of the block of a table (rowDim rows, held column by column,
// rows and columns from 1) := value.
void FillBlock(float value, std::int32_t rowDim, std::int32_t firstRow, std::int32_t lastRow, std::int32_t colDim,
               std::int32_t firstColumn, std::int32_t lastColumn, float* table);
void ClearTable(std::int32_t rowDim, std::int32_t colDim, float* table);

}  // namespace vx::mesh
