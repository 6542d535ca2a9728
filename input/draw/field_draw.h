// Small helpers the field editors share: the usable length of an edit
// buffer and a text drawn into the field's cells in two colour slots.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "screen/text_grid.h"

namespace vx::input::field {

inline std::size_t Len(std::span<const char> buffer, std::int32_t length) {
  return std::min(buffer.size(), static_cast<std::size_t>(std::max(length, 0)));
}

// Through the cell-text writer, foreground slot on background slot.
inline void Draw(std::int32_t row, std::int32_t column, std::string_view text, std::int32_t length, std::int32_t fg,
                 std::int32_t bg) {
  length = std::min<std::int32_t>(length, static_cast<std::int32_t>(text.size()));
  if (length > 0) Lmseti(row, column, text, length, SlotColour(fg), SlotColour(bg));
}

}  // namespace vx::input::field
