// The field calls of the column's pages: a number or text field in the
// page's pass (1 shown, 2 edited), and a text centred in a row of cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::timber::input {

// Field mode of the page's pass: 1 shows, anything else edits.
inline std::int32_t FieldMode(std::int32_t pass) { return pass == 1 ? 1 : 2; }

// A number field of the given format; result is the value as it stands
// unless the field was confirmed.
void NumberCell(std::int32_t column, std::int32_t row, std::string_view format, float value, std::int32_t pass,
                std::int32_t& code, float& result);
// A text field of width characters; result receives the edit buffer.
void TextCell(std::int32_t column, std::int32_t row, std::int32_t width, const std::string& text,
              std::int32_t pass, std::int32_t& code, std::string& result);

}  // namespace vx::timber::input

namespace vx::timber::input {

// The pull-down list of the next field, prepared by the page: entry texts
// (shown), value texts (taken by a text field) and values (taken by a
// number field), width characters wide at (column, row).
struct ListEntry {
  std::string text, value;
  float number = 0;
};
void PrepareList(const ListEntry* entries, std::int32_t count, std::int32_t width, std::int32_t column,
                 std::int32_t row);

// Points the input at the field at (column, row) after a failed check of
// the page (input state 2).
void PointAtField(std::int32_t column, std::int32_t row);
// Input state 2 with the target column and clock mode 0, as a check of a
// whole page begins.
void BeginPageCheck();
}  // namespace vx::timber::input
