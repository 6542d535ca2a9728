// The framed explanation line of the load pages: a text centred in a line
// of cells, drawn in a window box with a sunken frame.
#pragma once

#include <cstdint>
#include <string_view>

namespace vx::timber::input {

// The first `length` characters of the text centred in a line of `width`
// cells (offset (width - length) / 2) at row, column, in a framed window;
// nothing when length > width, width > 80 or width < 3.
void Lmtext(std::int32_t row, std::int32_t column, std::int32_t width, std::int32_t length, std::string_view text);

// The window of Lmtext: the cells filled in the field colour, the line in
// the colour of the slot three pixels below the top (five on windows
// higher than 470 pixels), the frame left and top in slot 9, bottom and
// right in slot 10.
void TextWindowBox(std::int32_t slot, std::int32_t row, std::int32_t column, std::int32_t width,
                   std::string_view line);

}  // namespace vx::timber::input
