#include "input/draw/description_editor.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/table_editor.h"
#include "input/mask_file.h"
#include "project/records.h"

namespace vx::input {
namespace {

// The mask file is named with a leading blank; it is resolved without it.
constexpr std::string_view kMaskFile = "..\\hoqx.msk";
constexpr std::int32_t kLineLength = 66;

// Up to three blank-separated integers; a missing or non-positive one keeps
// the value it replaces.
void ReadPlace(std::string_view line, std::array<std::int32_t, 3>& place) {
  std::size_t at = 0;
  for (std::int32_t& value : place) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at >= line.size()) return;
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(line.data() + at, line.data() + line.size(), n);
    if (ec != std::errc{}) return;
    if (n > 0) value = n;
    at = static_cast<std::size_t>(end - line.data());
  }
}

}  // namespace

void EditDescription(project::Description& text) {
  Lmtief(25, 27, 43, " " + std::string(project::compos().name.view()));

  rdmsk(kMaskFile, 301);
  std::array<std::int32_t, 3> place{1, 1, 1};
  for (std::int32_t k = 1; k <= mskpar(1) && 2 * k <= 24; ++k) {
    const MaskLine where = msktxt(2 * k - 1);
    ReadPlace(where.view(), place);
    const MaskLine label = msktxt(2 * k);
    Lmtief(place[0], place[1], place[2], label.view());
  }

  rdmsk(kMaskFile, 300);
  const std::int32_t column = mskpar(2) + 3;
  std::int32_t page = 0, mode = 0, q = static_cast<std::int32_t>(text.size()), r = 0, s = 0, code = 0;
  tabelle(page, mode, q, r, s, code);

  for (;;) {
    mode = 3;
    tabelle(page, mode, q, r, s, code);
    if (q < 1 || q > static_cast<std::int32_t>(text.size())) break;
    Text<kLineLength>& line = text[static_cast<std::size_t>(q - 1)];
    const Text<kLineLength>& above = text[static_cast<std::size_t>(q > 1 ? q - 2 : 0)];
    std::array<char, kLineLength> edited{};
    const std::string defaultText(above.view());
    Alfein(column, r, kLineLength, line.view(), defaultText, code, s, edited);
    if (code < 1 || code > 5) line.assign(std::string_view(edited.data(), edited.size()));
    if (code == kFieldEscape) break;
    // The code is the move and the answer at once: a move the table editor
    // turns into another one (an accepted line into the next) is answered.
    tabelle(page, code, q, r, s, code);
    if (code != 2 && code != 4 && code != 5) break;
  }
  project::commal().inputReturnCode = code;
}

}  // namespace vx::input
