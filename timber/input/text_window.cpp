/*
 * Draws one line of text in a framed box on the cell grid. Lmtext checks the sizes, centres the
 * text in a blank line and passes that on. TextWindowBox turns cells into pixels, then draws
 * background, text and frame in that order, as the fill would cover the other two.
 */
#include "timber/input/text_window.h"

#include <algorithm>
#include <string>

#include "input/draw/mask_screen.h"
#include "screen/text_grid.h"

namespace vx::timber::input {

namespace {
// The face colour of fields and buttons.
constexpr std::int32_t kFieldSlot = 8;

// Values outside 16 bits stop at the limit instead of wrapping: 40000 becomes 32767, not -25536.
std::int16_t S16(std::int32_t v) { return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767)); }
}  // namespace

void TextWindowBox(std::int32_t slot, std::int32_t row, std::int32_t column, std::int32_t width,
                   std::string_view line) {
  std::int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  Lmxypi(column, width, x1, x2, row, y1, y2);
  eboxf(S16(x1), S16(y1), S16(x2), S16(y2), SlotColour(kFieldSlot));
  std::int32_t height = 0;
  vx::input::WindowHeightPixels(height);
  tcolor(SlotColour(slot));
  const std::string shown(line.substr(0, std::min<std::size_t>(line.size(), static_cast<std::size_t>(width))));
  if (!shown.empty())
    outte68x(S16(y1 + (height > 470 ? 5 : 3)), S16(x1), shown, static_cast<std::int32_t>(shown.size()));
  Lmline(x1, y1, x1, y2, 9, 1);
  Lmline(x1, y1, x2, y1, 9, 1);
  Lmline(x1, y2, x2, y2, 10, 1);
  Lmline(x2, y1, x2, y2, 10, 1);
}

void Lmtext(std::int32_t row, std::int32_t column, std::int32_t width, std::int32_t length, std::string_view text) {
  if (length > width || width > 80 || width < 3 || length < 0) return;
  std::string line(static_cast<std::size_t>(width), ' ');
  const std::string_view part = text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(length)));
  // Width 20 and length 5 give offset 7. A text shorter than length starts there too, with blanks
  // behind it.
  line.replace(static_cast<std::size_t>((width - length) / 2), part.size(), part);
  TextWindowBox(6, row, column, width, line);
}

}  // namespace vx::timber::input
