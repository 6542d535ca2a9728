/*
 * Wraps the field editor, the pull-down list record and the screen-state words in small calls for
 * the input pages. A page loads the definitions with LoadLists, picks one with List, adjusts it
 * with PlaceEntries or DisableEntry, and then runs NumberField or TextField. What was typed is
 * looked up afterwards in one static copy of the list, so EntryOfText, EntryOfValue and
 * EntryDisabled answer for the latest List call.
 */
#include "masonry/input/draw/page_fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "input/draw/field_editors.h"
#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/pulldown.h"
#include "input/draw/step_menu.h"
#include "input/mask_file.h"
#include "masonry/input/draw/input_pages.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::masonry::page {

void NumberField(std::int32_t column, std::int32_t row, std::string_view format, float value, std::int32_t help,
                 std::int32_t pageState, std::int32_t& code, float& result) {
  // With help 0 the message number already in mpull() stays as it is.
  if (help != 0) mpull().MessageNumber = -help;
  std::array<char, 1> unused{' '};
  // Preset, so result holds the shown value even where the editor writes nothing to it.
  result = value;
  input::Fne(column, row, static_cast<std::int32_t>(format.size()), format, value, 'N', value, " ", code,
             Mode(pageState), result, unused);
}

void TextField(std::int32_t column, std::int32_t row, std::int32_t width, std::string_view text, std::int32_t help,
               std::int32_t pageState, std::int32_t& code, std::string& result) {
  if (help != 0) mpull().MessageNumber = -help;
  // Cut first and padded next, so the buffer handed to the editor, and with it result, has exactly
  // width characters.
  std::string shown(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(width))));
  shown.resize(static_cast<std::size_t>(width), ' ');
  std::vector<char> buffer(shown.begin(), shown.end());
  float unused = 0;
  input::Fne(column, row, width, shown, 0.0f, 'A', 0.0f, shown, code, Mode(pageState), unused, buffer);
  result.assign(buffer.begin(), buffer.end());
}

void Message(std::int32_t number) { input::Pomoc(number); }

void ClearCells(std::int32_t row, std::int32_t column, std::int32_t cells) { Lmfill(row, column, 1, cells, 2); }

void LoadLists(std::int32_t number) { input::ReadMaskFile(kInputMaskName, number); }

namespace {
// The list of the field being edited as it was set up: the field editor
// resets the list words when the field is left, the page's checks read it
// afterwards.
Mpull& ListCopy() {
  static Mpull copy;
  return copy;
}
}  // namespace

void List(std::int32_t n) {
  input::rdpull(n);
  // Copied before the page adjusts mpull(): a later shift of the list position does not reach the
  // copy, while DisableEntry carries its change over itself.
  ListCopy() = mpull();
}

std::string EntryText(std::int32_t e, std::size_t n) {
  const Mpull& p = ListCopy();
  // An entry number outside the list gives n blanks, so a record still holding 0 shows an empty
  // field.
  if (e < 1 || e > std::clamp(p.count, 0, 25)) return std::string(n, ' ');
  std::string s(p.entryTexts[static_cast<std::size_t>(e - 1)].view().substr(0, n));
  s.resize(n, ' ');
  return s;
}

std::int32_t EntryOfText(std::string_view text, std::size_t n) {
  std::string want(text.substr(0, std::min(text.size(), n)));
  // Padded as EntryText pads, because the comparison covers length as well as characters.
  want.resize(n, ' ');
  const Mpull& p = ListCopy();
  for (std::int32_t e = 1; e <= std::clamp(p.count, 0, 25); ++e)
    if (EntryText(e, n) == want) return e;
  return 0;
}

void DisableEntry(std::int32_t e) {
  // Entry e is bit e - 1 of the mask: entry 5 gives 16.
  if (e >= 1 && e <= 25) input::list::Pulloe('N', static_cast<std::int32_t>(1u << (e - 1)));
  ListCopy().disabled = mpull().disabled;
}

bool EntryDisabled(std::int32_t e) {
  return e >= 1 && e <= 25 && ListCopy().disabled[static_cast<std::size_t>(e - 1)] != 0;
}

std::int32_t EntryOfValue(float value) {
  const Mpull& p = ListCopy();
  for (std::int32_t e = 1; e <= std::clamp(p.count, 0, 25); ++e)
    if (std::fabs(p.values[static_cast<std::size_t>(e - 1)] - value) < 0.001f) return e;
  return 0;
}

std::int32_t StateWord(std::int32_t code) {
  // Lmgpma reads the word with 0 as its first argument and writes it with 1.
  std::int32_t get = 0, value = 0;
  Lmgpma(get, code, value);
  return value;
}

void SetStateWord(std::int32_t code, std::int32_t value) {
  std::int32_t put = 1;
  Lmgpma(put, code, value);
}

void FramedMask(std::int32_t number) {
  input::rdmsk(kInputMaskName, number);
  std::int32_t row1 = input::mskpar(1);
  input::Lmtum2(row1, input::mskpar(2), input::mskpar(4), input::mskpar(5), 0, "");
}

void PlaceEntries(std::int32_t perColumn, std::int32_t firstRow, std::int32_t secondRow) {
  Mpull& p = mpull();
  p.freeLayout = 1;
  const std::int32_t count = std::clamp(p.count, 0, 25);
  for (std::int32_t n = 1; n <= count; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    p.cellColumns[i] = n <= perColumn ? 63 : 63 + p.width;
    // With perColumn 6 and both rows 13, entry 6 lands on row 18 and entry 7 on row 13 of the
    // second column.
    p.cellRows[i] = n <= perColumn ? firstRow + n - 1 : secondRow + n - perColumn - 1;
  }
}

void RememberCursor(std::int32_t& row, std::int32_t& column) {
  row = StateWord(kStateCursorRow);
  column = StateWord(kStateCursorColumn);
}

bool CursorAt(std::int32_t row, std::int32_t column) {
  return StateWord(kStateCursorRow) == row && StateWord(kStateCursorColumn) == column;
}

std::int32_t Nearest(float value) { return static_cast<std::int32_t>(std::lround(value)); }

}  // namespace vx::masonry::page
