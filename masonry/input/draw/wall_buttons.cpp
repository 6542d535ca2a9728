// The delete button of the input pages, in the row of the wall tabs: after
// a confirmation in its window it removes the current wall (on the page
// that holds the walls) or resets the current page of the current wall.
#include <algorithm>
#include <array>
#include <string>

#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/draw/page_fields.h"
#include "masonry/input/draw/wall_copy.h"
#include "masonry/input/draw/wall_removal.h"
#include "masonry/input/draw/wall_buttons.h"
#include "screen/saved_rects.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::masonry {

namespace {

using namespace page;

// One width for each of pages 1 to 8, read at page number minus one; Mwloe returns on page 9
// before it gets here.
constexpr std::array<std::int32_t, 8> kDeleteWidths{39, 58, 68, 50, 69, 59, 50, 29};
// Least window widths for pages 1 to 7, the pages that can be copied; Mwkop widens the window when
// the wall buttons need more room.
constexpr std::array<std::int32_t, 7> kCopyWidths{35, 44, 54, 45, 55, 46, 34};

// True where Mwloe's confirmation removes the whole wall rather than resetting a page; Mwloe then
// also repairs the wall number and the tabs.
bool RemovesWalls(Mwein& rec) {
  return (rec.InputMode() == 0 && rec.CurrentPage() == 2) || (rec.InputMode() == 1 && rec.CurrentPage() == 1);
}

}  // namespace

// On pages 8 and 9 the button is still drawn and tested, but with hot key 0, and a hit does
// nothing.
void Mwkop(Mwein& rec, std::int32_t& pageState, std::int32_t& code) {
  const std::int32_t pageNo = rec.CurrentPage();
  const std::string label = rec.inputTexts.Page11(1).substr(0, 5);
  const bool only = pageNo == 8 || pageNo == 9;
  const std::int32_t hotKey = only ? 0 : 4;
  if (pageState == 1) {
    input::Lmknop(3, rec.TabRow(), 5, label, hotKey, 0);
    return;
  }
  std::int32_t bc = 0, hit = 0;
  input::Lmtein(3, rec.TabRow(), 5, label, hotKey, bc, pageState, 1, hit);
  if (hit != 1 || only || pageNo < 1 || pageNo > 7) return;
  SetStateWord(kStateInput, 1);
  const int c = std::clamp(rec.CurrentWall(), 1, kWalls);
  const int walls = std::clamp(rec.WallCount(), 0, kWalls);
  // Counts the walls on offer. With 3 walls and wall 2 current it is 2; with the uncounted slot 4
  // current all 3 are offered.
  const int n = walls - (walls >= c ? 1 : 0);
  if (n <= 0) {
    Message(-11);
    return;
  }
  input::Lmknop(3, rec.TabRow(), 5, label, hotKey, 1);
  // Saves the screen under the window. From here each way out must reach the Sarewin(2, ...)
  // below, so the loop uses break and not return.
  Sarewin(1, 1, 10, 16);
  // Each wall button takes 5 columns: 10 walls need 52, which beats the 35 of page 1, while 2
  // walls need 12 and the table's width stands.
  const std::int32_t width = std::max(5 * n + 2, kCopyWidths[static_cast<std::size_t>(pageNo - 1)]);
  input::Lmfens(11, (80 - width) / 2 + 1, 5, width);
  input::rdmsk(kInputMaskName, pageNo * 10 + 6);
  SetStateWord(kStateInput, 1);
  // The walls other than the current one, in ascending order.
  std::array<int, kWalls> offered{};
  int count = 0;
  for (int w = 1; w <= walls; ++w)
    if (w != c) offered[static_cast<std::size_t>(count++)] = w;
  // Centres the row of buttons near column 40: one button starts at 39, three start at 34, 39 and
  // 44.
  auto column = [&](int p) { return 5 * p - (5 * n) / 2 + 36; };
  auto text = [&](int w) { return std::string(" ") + static_cast<char>('A' + w - 1); };
  for (int p = 1; p <= count; ++p) input::Lmknop(column(p), 14, 3, text(offered[static_cast<std::size_t>(p - 1)]), 2, 0);
  // The round limit ends the loop even if no answer comes; the window then closes with nothing
  // copied.
  for (int guard = 0; guard < 1000; ++guard) {
    int chosen = 0;
    for (int p = 1; p <= count && chosen == 0; ++p) {
      std::int32_t c1 = 0, h = 0;
      input::Lmtein(column(p), 14, 3, text(offered[static_cast<std::size_t>(p - 1)]), 2, c1, 2, 1, h);
      if (h == 1) chosen = p;
    }
    if (chosen != 0) {
      const int s = offered[static_cast<std::size_t>(chosen - 1)];
      // Supports are copied row by row, so a source wall without any is refused and the choice
      // stays open.
      if (rec.InputMode() == 1 && pageNo == 7 && rec.SupportCount(s) < 1) {
        Message(-27);
        SetStateWord(kStateInput, 1);
        continue;
      }
      if (rec.InputMode() == 1) {
        if (Mwkop1(rec, s) > 0) Message(-139);
      } else {
        Mwkop0(rec, s);
      }
      // The current wall was an uncounted slot: with 3 walls and slot 4 current the count becomes
      // 4.
      if (rec.WallCount() < rec.CurrentWall()) {
        rec.WallCount() = std::min(rec.WallCount() + 1, kWalls);
        rec.RedrawMode() = 2;
      }
      input::Lmknop(column(chosen), 14, 3, text(s), 2, 1);
      pageState = 1;
      break;
    }
    std::int32_t state = 2, answer = 0;
    input::Endc(state, answer);
    if (answer == 3) break;
  }
  SetStateWord(kStateInput, 1);
  Sarewin(2, 1, 10, 16);
  input::Lmknop(3, rec.TabRow(), 5, label, hotKey, 0);
  (void)code;
}

void Mwloe(Mwein& rec, std::int32_t& pageState, std::int32_t& code) {
  const std::int32_t pageNo = rec.CurrentPage();
  const std::string label = rec.inputTexts.Page11(2).substr(0, 5);
  const std::int32_t hotKey = pageNo == 9 ? 0 : 2;
  if (pageState == 1) {
    input::Lmknop(8, rec.TabRow(), 5, label, hotKey, 0);
    return;
  }
  std::int32_t bc = 0, hit = 0;
  input::Lmtein(8, rec.TabRow(), 5, label, hotKey, bc, pageState, 1, hit);
  if (hit != 1 || pageNo == 9 || pageNo < 1 || pageNo > 8) return;
  SetStateWord(kStateInput, 1);
  // Pages below 8 need a current wall that is counted; page 8 needs just one wall in the record.
  if ((pageNo < 8 && rec.CurrentWall() > rec.WallCount()) || rec.WallCount() < 1) {
    Message(-8);
    return;
  }
  // A wall that a system row still refers to is not removed, as the row would be left pointing at
  // it.
  if (rec.InputMode() == 1 && pageNo == 1)
    for (int r = 1; r <= std::clamp(rec.SystemRowCount(), 0, kSystemRows); ++r)
      if (rec.SystemRowWall(r) == rec.CurrentWall()) {
        Message(-99);
        return;
      }

  input::Lmknop(8, rec.TabRow(), 5, label, hotKey, 1);
  Sarewin(1, 1, 10, 16);
  const std::int32_t width = kDeleteWidths[static_cast<std::size_t>(pageNo - 1)];
  const std::int32_t left = (80 - width) / 2 + 1;
  input::Lmfens(11, left, 5, width);
  input::rdmsk(kInputMaskName, pageNo * 10 + 7);
  const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
  if (pageNo != 8) {
    // Places the letter 18 columns before the window's right edge: width 39 spans columns 21 to
    // 59, so the letter stands at 41 and the name at 46.
    const std::int32_t at = (80 - width) / 2 + width - 18;
    Lmprin(16, 2, at, 12, 1, std::string(1, static_cast<char>('A' + w - 1)), 0);
    Lmprin(16, 2, at + 5, 12, 11, rec.WallName(w).view(), 0);
  }
  const std::string yes = "  " + rec.inputTexts.Page11(15).substr(0, 4);
  const std::string no = " " + rec.inputTexts.Page11(16).substr(0, 6);
  input::Lmknop(29, 14, 8, yes, 4, 1);
  input::Lmknop(43, 14, 8, no, 4, 0);
  // Stays false if the rounds run out, so an unanswered window deletes nothing.
  bool remove = false;
  for (int guard = 0; guard < 1000; ++guard) {
    std::int32_t c1 = 0, yesHit = 0, noHit = 0;
    input::Lmtein(29, 14, 8, yes, 4, c1, 2, 1, yesHit);
    input::Lmtein(43, 14, 8, no, 4, c1, 2, 1, noHit);
    if (yesHit == 1) {
      remove = true;
      break;
    }
    if (noHit == 1) {
      SetStateWord(kStateTargetColumn, 0);
      SetStateWord(kStateTargetRow, 0);
      break;
    }
    std::int32_t state = 2, answer = 0;
    input::Endc(state, answer);
    if (answer == 3) break;
    // Answers 1, 2, 4 and 5 ask again, 3 has already left the loop, and any other answer counts as
    // yes.
    if (answer >= 1 && answer <= 5) continue;
    remove = true;
    break;
  }
  SetStateWord(kStateInput, 1);
  Sarewin(2, 1, 10, 16);
  input::Lmknop(8, rec.TabRow(), 5, label, hotKey, 0);
  if (!remove) return;
  const bool walls = RemovesWalls(rec);
  if (rec.InputMode() == 1) Mwloe1(rec);
  else Mwloe0(rec);
  if (walls) {
    // Removing wall 4 of 4 makes wall 3 current; with no walls left the number stays at 1, so it
    // remains a valid index.
    if (rec.CurrentWall() > rec.WallCount()) rec.CurrentWall() = std::max(rec.WallCount(), 1);
    if (rec.WallCount() == 0) rec.RedrawMode() = 1;
    rec.TabRedraw() = 1;
  }
  // The page shows the changed record.
  pageState = 1;
  (void)code;
}

}  // namespace vx::masonry
