/*
 * Runs a one-digit step choice over a mask's pull-down list and draws two kinds of framed window.
 * Ms0 reloads the list on each round and passes it to DisableStepsAfterHookSave before the field
 * editor waits for input. Listwin and Lmtum2 stand apart from it; both write back to a reference
 * argument, so the caller's variable carries state from one call to the next.
 */
#include "input/draw/step_menu.h"

#include <algorithm>
#include <array>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "platform/tessera/tessera.h"
#include "project/records.h"
#include "runtime/numconv.h"
#include "runtime/text.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx::input {

void DisableStepsAfterHookSave(Mpull& list, std::int32_t step) {
  const project::Compos& pos = project::compos();
  if (pos.values[14] != 1) return;
  const std::int32_t b = std::max<std::int32_t>(pos.values[13], step);
  const std::int32_t count = std::clamp(list.count, 0, static_cast<std::int32_t>(list.disabled.size()));
  // List indices start at 0, so index b is step b + 1: with b = 3 the steps 1 to 3 stay and those
  // from 4 on are disabled.
  for (std::int32_t k = std::max(b, 0); k < count; ++k) {
    list.disabled[static_cast<std::size_t>(k)] = 1;
    list.entryWords[static_cast<std::size_t>(k)] = 0;
  }
}

void Ms0(std::int32_t& code, std::int32_t& step, std::string_view maskFile, std::int32_t number) {
  constexpr std::int32_t kFieldMode = 2;
  Eas();
  rdmsk(maskFile, number);
  for (;;) {
    rdpull(1);
    Mpull& pull = mpull();
    DisableStepsAfterHookSave(pull, step);
    // The field starts from step on each round, so a number typed before a paging or back key is
    // dropped.
    float value = static_cast<float>(step);
    EnableSaveCommand(0);
    std::array<char, 1> unusedText{' '};
    Fne(pull.listColumn, pull.listRow, 4, "f1.0", value, 'N', value, " ", code, kFieldMode, value, unusedText);
    EnableSaveCommand(1);
    if (code == kFieldPageDown || code == kFieldBack || code == kFieldPageUp) continue;
    if (code != kFieldEscape && code != kFieldNext) step = RoundHalfAway(value);
    // A new step is already stored here, so the menu comes up again with it.
    if (maske()[kInputState] > 1) continue;
    Eas();
    return;
  }
}

void Listwin(std::string_view maskFile, std::int32_t number, std::string_view text, std::int32_t& line) {
  if (line == 3) {
    Lmfill(11, 31, 1, 28, 2);
    return;
  }
  // A line value outside 1 to 3 opens the window anew; the text of that call then goes to row 10.
  if (line != 1 && line != 2) {
    maske()[kClockMode] = 1;
    Lmfens(5, 19, 8, 42);
    rdmsk(maskFile, number);
    Lmtief(8, 32, 18, " " + std::string(project::compos().name.view()));
    line = 1;
  }
  Lmtief(line + 9, 32, 27, " " + Padded(text, 25) + " ");
}

void Lmtum2(std::int32_t& row1, std::int32_t row2, std::int32_t column1, std::int32_t column2, std::int32_t offset,
            std::string_view text) {
  tessera::Tessera& t = tessera::Current();
  const std::int32_t cls = qwmeta().resolutionClass;
  std::array<std::int16_t, 4> o{};
  std::int32_t top = 0;
  if (row1 < 0) {
    top = 1;
    // The sign is only a flag and is cleared in the caller's variable, so a later call with it
    // draws no separating line.
    row1 = -row1;
    t.TAB_N3(o, cls);
    Lmumra(row1, column1, row1, column2 + 1, o[0], o[1], o[2] - 2, o[3], 11, 1);
  }
  t.TAB_N1(o, cls);
  Lmumra(row1, column1, row2, column2, o[0], o[1] - top, o[2] + 1, o[3] + 1, 11, 4);
  Lmumra(row1, column1, row2, column2, o[0] + 1, o[1] - top + 1, o[2], o[3], 9, 4);
  Lmumra(row1, column1, row2, column2, o[0] + 2, o[1] - top + 2, o[2] - 1, o[3] - 1, 11, 4);
  if (offset > 0) {
    t.TAB_N4(o, cls);
    Lmumra(row2 - 1, column1, row2 - 1, column2 + 1, o[0], o[1], o[2] - 1, o[3], 10, 1);
    const std::int32_t length = column2 - column1 - offset;
    if (length > 0) Lmtief(row2, column1 + offset, length, text.substr(0, std::min<std::size_t>(text.size(), 80)));
  }
}

}  // namespace vx::input
