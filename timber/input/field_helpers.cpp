/*
 * Puts a thin layer between the pages and the field editor, the pull-down record and the input
 * state, the last two being shared records. A page fills the pull-down list just before it calls
 * the cell that uses it. A page check sets input state 2 first, then either returns to state 1 or
 * leaves the cursor on the faulty field.
 */
#include "timber/input/field_helpers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "screen/text_grid.h"

namespace vx::timber::input {

void NumberCell(std::int32_t column, std::int32_t row, std::string_view format, float value, std::int32_t pass,
                std::int32_t& code, float& result) {
  std::array<char, 1> unused{' '};
  // Preset so that a field left without confirmation hands back the old value.
  result = value;
  vx::input::Fne(column, row, static_cast<std::int32_t>(format.size()), format, value, 'N', value, " ", code,
                 FieldMode(pass), result, unused);
}

void TextCell(std::int32_t column, std::int32_t row, std::int32_t width, const std::string& text,
              std::int32_t pass, std::int32_t& code, std::string& result) {
  // The text is cut or padded to exactly `width` characters, so the result carries trailing
  // blanks.
  std::string shown = text.substr(0, std::min(text.size(), static_cast<std::size_t>(width)));
  shown.resize(static_cast<std::size_t>(width), ' ');
  std::vector<char> buffer(shown.begin(), shown.end());
  float unused = 0;
  vx::input::Fne(column, row, width, shown, 0.0f, 'A', 0.0f, shown, code, FieldMode(pass), unused, buffer);
  result.assign(buffer.begin(), buffer.end());
}

}  // namespace vx::timber::input

#include "input/draw/help_messages.h"
#include "screen/screen_records.h"
#include "timber/input/fastener_pages.h"

namespace vx::timber::input {

void PrepareList(const ListEntry* entries, std::int32_t count, std::int32_t width, std::int32_t column,
                 std::int32_t row) {
  vx::input::rdpull(0);
  Mpull& p = mpull();
  // The clamp bounds the loop below; `entries` must hold that many elements, and a negative count
  // gives an empty list.
  count = std::clamp(count, 0, 25);
  p.count = count;
  p.width = width;
  p.definedKind = p.workingKind = 1;
  for (std::int32_t i = 0; i < count; ++i) {
    const auto n = static_cast<std::size_t>(i);
    p.entryTexts[n].assign(entries[i].text);
    p.valueTexts[n].assign(entries[i].value);
    p.values[n] = entries[i].number;
    p.disabled[n] = 0;
    p.entryWords[n] = 0;
  }
  p.listColumn = column;
  p.listRow = row;
}

void BeginPageCheck() {
  Maske& m = maske();
  m[kInputState] = 2;
  m[kTargetColumn] = 0;
  m[kClockMode] = 0;
}

std::int32_t ReportPageFault(const PageFault& fault) {
  BeginPageCheck();
  if (fault.message == 0) {
    maske()[kInputState] = 1;
    return 0;
  }
  // The cursor is placed after the message, so the faulty field's position is what stands on
  // return.
  vx::input::Pomoc(fault.message);
  PointAtField(fault.column, fault.row);
  return 1;
}

void PointAtField(std::int32_t column, std::int32_t row) {
  Maske& m = maske();
  m[kInputState] = 2;
  m[kCursorColumn] = column;
  m[kCursorRow] = row;
}

}  // namespace vx::timber::input
