/*
 * Shows the conversion notice over the current screen and puts the screen back afterwards. Show
 * saves cursor and picture in slot 2, draws two masks, waits for a closing code and restores both.
 * The cursor slots are static, so callers of Savepos share them for the whole run.
 */
#include "timber/output/notice.h"

#include <array>

#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/mask_file.h"
#include "screen/saved_rects.h"
#include "screen/screen_state.h"

namespace vx::timber::output {
namespace {

struct Cursor {
  std::int32_t row = 0, column = 0;
};
std::array<Cursor, 5>& Slots() {
  static std::array<Cursor, 5> slots;
  return slots;
}

void Put(std::int32_t code, std::int32_t value) {
  std::int32_t mode = 1;
  Lmgpma(mode, code, value);
}
std::int32_t Get(std::int32_t code) {
  std::int32_t mode = 0, value = 0;
  Lmgpma(mode, code, value);
  return value;
}

}  // namespace

void Savepos(std::int32_t mode, std::int32_t slot) {
  if (slot < 1 || slot > 5) return;
  Cursor& c = Slots()[static_cast<std::size_t>(slot - 1)];
  if (mode == 1) {
    c.row = Get(kStateCursorRow);
    c.column = Get(kStateCursorColumn);
  } else if (mode == 2) {
    Put(kStateCursorRow, c.row);
    Put(kStateCursorColumn, c.column);
    Put(kStateInput, 1);
    Put(kStateTargetRow, 0);
    Put(kStateTargetColumn, 0);
    Put(kStateClockMode, 0);
  }
}

std::int32_t Instr(std::string_view text, std::int32_t n, char character) {
  // A zero or negative n gives limit 0 and so result 0; Instr("a;b", 3, ';') gives 2.
  const std::size_t limit = std::min<std::size_t>(text.size(), n > 0 ? static_cast<std::size_t>(n) : 0);
  for (std::size_t i = 0; i < limit; ++i)
    if (text[i] == character) return static_cast<std::int32_t>(i + 1);
  return 0;
}

int ScreenNotice::Show() {
  Savepos(1, 2);
  Sarewin(1, 2, 0, 0);
  Put(kStateInput, 1);
  // The box takes its values from the parameters of mask 317, so mask 318 may be read only after
  // the box is drawn.
  input::rdmsk(kInputMaskFile, 317);
  input::Lmfens(input::mskpar(5), input::mskpar(6), input::mskpar(7), input::mskpar(8));
  input::rdmsk(kInputMaskFile, 318);
  std::int32_t pageState = 0, code = 0;
  do {
    input::Endc(pageState, code);
  } while (code == 2 || code == 4 || code == 5);
  // The picture goes back first, then the cursor together with the input state.
  Sarewin(2, 2, 0, 0);
  Savepos(2, 2);
  return code;
}

}  // namespace vx::timber::output
