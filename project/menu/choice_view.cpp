#include "project/menu/choice_view.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/pulldown.h"
#include "input/numpic.h"
#include "project/menu/menu_pages.h"
#include "project/position_choice.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/numconv.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"

namespace vx::menu {

namespace {

using project::commal;

constexpr std::string_view kMaskFile = "..\\HOQX.MSK";
constexpr std::int32_t kSingleMask = 7, kMarkingMask = 8, kMatMaskOffset = 200;

// The list beside the position field: 15 rows at most, of 18 characters.
constexpr std::int32_t kWindowRows = 15;
constexpr std::int32_t kListWidth = 18;
constexpr std::int32_t kScrollingColumn = 58, kPlainColumn = 59;
constexpr std::int32_t kSingleRow = 8, kMarkingRow = 9;
constexpr std::int32_t kSingleKind = -3, kMarkingKind = -4;

// The area the list and its mask cover, cleared when the view ends.
constexpr std::int32_t kAreaRow = 6, kAreaColumn = 57, kAreaRows = 19, kAreaColumns = 22;

std::size_t Index(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

project::ChoiceEntry EntryOf(std::int32_t n) {
  project::ChoiceEntry e;
  project::ReadChoiceEntry(n, e.code, e.name, e.mark, e.number, e.text);
  return e;
}

struct Layout {
  std::int32_t column = 0, row = 0, rows = 0;
  bool scrolls = false;
};

Layout ListLayout(std::int32_t count, bool single) {
  Layout l;
  l.scrolls = count > kWindowRows;
  l.rows = std::min(count, kWindowRows);
  l.column = l.scrolls ? kScrollingColumn : kPlainColumn;
  l.row = single ? kSingleRow : kMarkingRow;
  return l;
}

// The window's rows for the whole-list entry shown first: a blank and the
// entry's name; in single mode the entry number as the row's value. Rows
// past the last entry are blank and cannot be taken.
void FillRows(std::int32_t count, const Layout& l, bool single) {
  Mpull& p = mpull();
  const std::int32_t first = std::max(p.first, 1);
  for (std::int32_t n = 1; n <= l.rows; ++n) {
    const std::int32_t entry = first + n - 1;
    const std::size_t i = Index(n);
    p.valueTexts[i] = Text<50>();
    if (entry <= count) {
      p.entryTexts[i] = Text<50>(" " + std::string(EntryOf(entry).name.view()));
      p.disabled[i] = 0;
      p.values[i] = single ? static_cast<float>(entry) : 0.0f;
      p.entryWords[i] = 0;
    } else {
      p.entryTexts[i] = Text<50>();
      p.disabled[i] = 1;
      p.values[i] = 0;
      p.entryWords[i] = 0;
    }
  }
  // Marking: the window's marks from the selection bits of the whole list.
  if (!single) input::list::Lmpge1(0, first, std::span<std::int32_t>(p.entryWords.data(), Index(l.rows + 1)), l.rows);
}

void SetUpList(std::int32_t count, const Layout& l, bool single) {
  Mpull& p = mpull();
  p.definedKind = single ? kSingleKind : kMarkingKind;
  p.workingKind = std::abs(p.definedKind);
  p.width = kListWidth;
  p.count = l.rows;
  p.listColumn = l.column;
  p.listRow = l.row;
  p.total = l.scrolls ? count : 0;
  p.scroll = l.scrolls ? 1 : 0;
  p.first = 1;
  p.freeLayout = 0;
}

// Edits the field that carries the list until the engineer leaves it; a
// scroll of the window refills its rows and edits the field again. Returns
// the field's code; value is the chosen entry number in single mode.
std::int32_t EditList(std::int32_t count, const Layout& l, bool single, float& value) {
  Mpull& p = mpull();
  std::int32_t code = 0;
  for (;;) {
    FillRows(count, l, single);
    float result = 0;
    std::array<char, 4> text{' ', ' ', ' ', ' '};
    if (single) {
      input::Fne(l.column, l.row, 4, "f3.0", 0.0f, 'N', 0.0f, "", code, 0, result, text);
    } else {
      input::Fne(l.column, l.row, 4, "    ", 0.0f, 'S', 0.0f, "    ", code, 0, result, text);
    }
    if (p.scrollState > 0) continue;  // the window moved: its new rows
    value = result;
    return code;
  }
}

bool InListArea(const Layout& l) {
  const Maske& m = maske();
  return m[kTargetRow] >= l.row && m[kTargetRow] < l.row + l.rows && m[kTargetColumn] >= l.column &&
         m[kTargetColumn] < l.column + kListWidth + (l.scrolls ? 2 : 0);
}

}  // namespace

void ShowPositionChoice(std::int32_t count, Text<16>& name, std::int32_t& number, std::int32_t mode) {
  project::Commal& c = commal();
  const bool single = mode == 1;
  auto closeFile = [&] {
    if (c.positionAction == kBatchAction) return;  // the batch page keeps the file open
    std::int32_t s = 0;
    project::CloseUnit(project::kChoiceChannel, s);
  };
  if (count <= 0) {
    closeFile();
    c.inputReturnCode = 0;
    return;
  }
  // A list shown again without a new search reads the file as the last
  // view left it, which closed it.
  if (!project::UnitOpen(project::kChoiceChannel)) {
    std::int32_t s = 0;
    project::OpenChoiceFile(s);
  }
  const std::int32_t mask =
      (single ? kSingleMask : kMarkingMask) + (project::vdx_pos().matProgram ? kMatMaskOffset : 0);
  const Layout l = ListLayout(count, single);

  // The marks of the whole list, as the file holds them.
  std::vector<std::int32_t> marks(static_cast<std::size_t>(count), 0);
  if (!single) {
    for (std::int32_t n = 1; n <= count; ++n) marks[Index(n)] = EntryOf(n).mark == 1 ? 1 : 0;
  }

  std::int32_t code = 0;
  bool show = true;
  while (show) {
    input::rdmsk(kMaskFile, mask);
    SetUpList(count, l, single);
    if (!single) input::list::Lmpged(1, 2, marks, count);
    float value = 0;
    code = EditList(count, l, single, value);
    if (!single) input::list::Lmpged(0, 2, marks, count);  // the marks as the field left them
    show = false;
    if (code == input::kFieldBack) {
      show = true;
      continue;
    }
    if (code == input::kFieldEscape || code == input::kFieldPageUp) break;
    if (code == input::kFieldNext) {
      // The page end: a click beside the list or the key bar.
      for (;;) {
        Maske& m = maske();
        if (m[kInputState] < 2) break;
        if (InListArea(l)) {
          m[kInputState] = 1;
          show = true;
          break;
        }
        std::int32_t pageState = 2, pageCode = 0;
        input::Endc(pageState, pageCode);
        code = pageCode;
        if (pageCode == input::kPageStay) continue;
        if (pageCode == input::kPageUp || pageCode == input::kPageToFields) {
          m[kInputState] = 1;
          show = true;
        }
        break;
      }
      continue;
    }
    if (single) {
      const std::int32_t chosen = RoundHalfAway(value);
      if (chosen >= 1 && chosen <= count) {
        const project::ChoiceEntry e = EntryOf(chosen);
        name = e.name;
        number = e.number;
      } else {
        code = input::kFieldPageDown;
        number = 0;
        name = Text<16>();
      }
    } else {
      for (std::int32_t n = 1; n <= count; ++n) {
        const project::ChoiceEntry e = EntryOf(n);
        project::WriteChoiceEntry(n, e.code, e.name, marks[Index(n)] != 0 ? 1 : 0, e.number, e.text);
      }
    }
  }

  closeFile();
  // The list is gone: the caller's next field has none.
  mpull().definedKind = 0;
  Lmfill(kAreaRow, kAreaColumn, kAreaRows, kAreaColumns, 2);
  c.inputReturnCode = code;
}

void ChoosePositions(std::int32_t& count, Text<16>& name, std::int32_t& number, bool& built, std::int32_t mode,
                     const Text<5>& code) {
  project::Posss(code, name, built, count, [](std::string_view n, std::string_view pattern) {
    return input::wildcard(16, n, pattern);
  });
  ShowPositionChoice(count, name, number, mode);
}

}  // namespace vx::menu
