/*
 * Draws the frame around the wall input pages and tests its buttons and tabs; lasting state is
 * kept in Mwein. A page enters through Mwtabb or Mwtab1, which set CurrentPage and clear the
 * pending words. The button and tab routines then go by the page state, 1 to draw and 2 to test,
 * with the same columns and labels in both. A choice is left in the record, and pageState goes
 * back to 1 where the page must be shown again. RedrawMode ties WallTabs, Mwwand, AppendWall and
 * Mwname together: it decides how the slot after the counted walls is labelled and whether it can
 * be taken.
 */
#include "masonry/input/draw/step_frame.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "input/draw/field_editors.h"
#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/step_menu.h"
#include "input/mask_file.h"
#include "masonry/input/draw/input_window.h"
#include "masonry/input/mask_pages.h"
#include "screen/saved_rects.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::masonry {

namespace {

constexpr std::int32_t kFrameMask = 9, kTabStripMask = 10, kNameMask = 19;
constexpr std::int32_t kTabRow = 4, kBarRow = 23;

void PutWord(std::int32_t code, std::int32_t value) {
  std::int32_t put = 1;
  Lmgpma(put, code, value);
}

// A line through the centres of two cells, its offsets in the 640 x 350
// model.
void ModelLine(int row1, int column1, int row2, int column2, int dx1, int dy1, int dx2, int dy2, int slot) {
  Lmumra(row1, column1, row2, column2, dostoqw(dx1), DosToQwY(dy1), dostoqw(dx2), DosToQwY(dy2), slot, 1);
}

bool WallSystem(const Mwein& rec) { return rec.InputMode() == 1; }

// The page where the walls are defined: 1 in a wall system, 2 for separate
// walls.
bool DefinitionPage(const Mwein& rec) { return rec.HeaderWords(3) == (WallSystem(rec) ? 1 : 2); }

// Clamped because CurrentWall may lie outside the table, and the wall fields are indexed from 1 to
// kWalls.
int Current(const Mwein& rec) { return std::clamp(rec.CurrentWall(), 1, kWalls); }

// The frame of both modes.
void TabFrame(Mwein& rec, std::int32_t page, std::int32_t mask) {
  // A choice or a pending switch of the page left behind must not act on the new one, so these
  // words are cleared before anything is drawn. RedrawMode is not touched here.
  rec.PageTabChoice() = 0;
  rec.PendingSwitch() = 0;
  rec.FramePending() = 0;
  rec.ResumeMode() = 0;
  rec.CurrentPage() = page;
  const bool system = WallSystem(rec);
  if (rec.TabRedraw() == 1) {
    DrawInputFrames(2);
    input::rdmsk(kInputMaskFile, kFrameMask);
    // mskpar names no mask, it answers for the one read last, so the bounds are fetched before
    // another rdmsk call.
    std::int32_t top = input::mskpar(1);
    const std::int32_t bottom = input::mskpar(2), left = input::mskpar(4), right = input::mskpar(5);
    input::Lmtum2(top, bottom, left, right, 0, "");
    ModelLine(bottom, left + 1, bottom, right, -4, -7, 3, -7, 10);
    // Pages 8 and 9 get neither the line under the tabs nor the tab strip mask.
    if (page >= 1 && page <= 7) {
      ModelLine(5, left + 1, 5, right, -4, 0, 3, 0, 1);
      input::rdmsk(kInputMaskFile, kTabStripMask);
    }
    const InputTexts& t = rec.inputTexts;
    // The caption stands seven columns left of the first type button: 52 + 7 = 59 and 61 + 7 = 68,
    // the two start columns of TypeColumn.
    input::Lmtief(kBarRow, system ? 52 : 61, 6, t.Page11(8));
    if (system) input::Lmtief(kBarRow, 33, 18, std::string(18, ' '));
    else input::Lmtief(kBarRow, 14, 6, t.Page11(3));
    input::Lmknop(system ? 13 : 41, kBarRow, 6, t.Page11(7), 0, 0);
    // The full drawing is done once per request; later page changes take the shorter branch until
    // TabRedraw is set to 1 again.
    rec.TabRedraw() = 0;
  } else {
    DrawInputFrames(1);
  }
  if (mask > 0) {
    input::rdmsk(kInputMaskFile, mask);
    Lmtueb(input::mskpar(2), input::mskpar(1), input::mskpar(4), input::msktxt(1).view());
  }
}

// The wall-type buttons: value, label, width and hot-key position.
struct TypeButton {
  std::int32_t type;
  const char* label;
  std::int32_t width, hotKey;
};
constexpr std::array<TypeButton, 3> kTypeButtons{{{-1, " 1v", 4, 3}, {1, " 1g", 4, 2}, {2, " 2", 3, 2}}};

// Shared by drawing and testing, so that a button reacts where it is seen. The buttons start at
// 59, 63 and 67 in a wall system and at 68, 72 and 76 for separate walls.
std::int32_t TypeColumn(const Mwein& rec, int button) {
  return (WallSystem(rec) ? 59 : 68) + 4 * button;
}

void DrawTypeButtons(Mwein& rec) {
  const std::int32_t page = rec.CurrentPage();
  // Elsewhere the buttons only show the type: they get hot-key position 0, and Mwteil does not
  // test them.
  const bool hotKeys = DefinitionPage(rec);
  const std::int32_t type = rec.WallType(Current(rec));
  for (int b = 0; b < 3; ++b) {
    const TypeButton& k = kTypeButtons[static_cast<std::size_t>(b)];
    const bool pressed = page != 8 && page != 9 && k.type == type;
    input::Lmknop(TypeColumn(rec, b), rec.TabRow(), k.width, k.label, hotKeys ? k.hotKey : 0, pressed ? 1 : 0);
  }
}

// The page buttons: the label line of mask page 11 and the page they lead
// to.
constexpr std::array<std::int32_t, 3> kSwitchColumns{21, 27, 34}, kSwitchWidths{6, 7, 7};

}  // namespace

// Both entries share one body; the layout follows InputMode, not the name that was called.
void Mwtabb(Mwein& rec, std::int32_t page, std::int32_t mask) { TabFrame(rec, page, mask); }
void Mwtab1(Mwein& rec, std::int32_t page, std::int32_t mask) { TabFrame(rec, page, mask); }

void Mwteil(Mwein& rec, std::int32_t& pageState, std::int32_t& code) {
  if (pageState == 1) {
    DrawTypeButtons(rec);
    return;
  }
  if (pageState != 2 || !DefinitionPage(rec)) return;
  int hits = 0, chosen = -1;
  for (int b = 0; b < 3; ++b) {
    const TypeButton& k = kTypeButtons[static_cast<std::size_t>(b)];
    std::int32_t hit = 0;
    input::Lmtein(TypeColumn(rec, b), rec.TabRow(), k.width, k.label, k.hotKey, code, 2, 1, hit);
    if (hit == 1) {
      ++hits;
      chosen = b;
    }
  }
  // Only a single hit counts; with none or several the type stays as it is.
  if (hits != 1) return;
  const int w = Current(rec);
  const std::int32_t old = rec.WallType(w);
  const std::int32_t type = kTypeButtons[static_cast<std::size_t>(chosen)].type;
  rec.WallType(w) = type;
  // While there is just one wall, its type is written to all slots, so walls added later start
  // with the same type.
  if (w == 1 && rec.WallCount() == 1) rec.WallType.fill(type);
  // Drawn even when the type is unchanged, so that the pressed look matches the record again after
  // the test.
  DrawTypeButtons(rec);
  if (type == old) return;
  // On page 1 of a wall system a change between 1 and 2 keeps the page as drawn. A change from or
  // to -1 asks for it again, for example 2 to -1 sets pageState to 1.
  const bool keptLayout = WallSystem(rec) && rec.CurrentPage() == 1 && old != -1 && type != -1;
  if (!keptLayout) pageState = 1;
}

std::int32_t Mwoum(Mwein& rec, std::int32_t& pageState, std::int32_t& code) {
  rec.PageTabChoice() = 0;
  const std::int32_t page = rec.CurrentPage();
  const bool offered = page >= 3 && page <= 5;
  const InputTexts& t = rec.inputTexts;
  if (pageState == 1) {
    for (int b = 0; b < 3; ++b)
      input::Lmknop(kSwitchColumns[static_cast<std::size_t>(b)], rec.TabRow(),
                    kSwitchWidths[static_cast<std::size_t>(b)], t.Page11(4 + b), offered ? 2 : 0,
                    page == 3 + b ? 1 : 0);
    return 0;
  }
  if (pageState != 2 || !offered) return 0;
  const int w = Current(rec);
  for (int b = 0; b < 3; ++b) {
    std::int32_t hit = 0;
    input::Lmtein(kSwitchColumns[static_cast<std::size_t>(b)], rec.TabRow(),
                  kSwitchWidths[static_cast<std::size_t>(b)], t.Page11(4 + b), 2, code, 2, 1, hit);
    if (hit != 1) continue;
    if (page == 3 + b) return 0;
    std::int32_t refusal = 0;
    // The target page is refused by the state of the current wall, and the first matching reason
    // gives the message. The middle button has no such condition.
    if (b == 0 && rec.WallWord24(w) == 1) refusal = -127;
    if (b == 2) {
      if (rec.EarthSwitch(w) == 1) refusal = -19;
      else if (rec.WallType(w) == -1) refusal = -94;
      else if (rec.WallWord24(w) == 1) refusal = -127;
    }
    if (refusal != 0) {
      input::Pomoc(refusal);
      return 0;
    }
    // The choice is the target page less 2, so page 5 is reported as 3. CurrentPage stays
    // unchanged here; the result 1 tells the caller to act on it.
    rec.PageTabChoice() = b + 1;
    return 1;
  }
  return 0;
}

std::int32_t Mwwand(Mwein& rec, std::int32_t n) {
  // The letter is character 64 + n, so tab 1 is A and tab 10 is J. With three counted walls tab 4
  // reads "x" in state 2, D in state 3 and "?" in state 4.
  const std::int32_t state = rec.RedrawMode();
  std::string label = {' ', static_cast<char>(64 + n), ' '};
  std::int32_t hot = 2;
  if (n > rec.WallCount()) {
    label = " ? ";
    hot = 0;
  }
  if (state == 1 && n == 1) {
    label = " A ";
    hot = 2;
  }
  if (state == 2 && n == rec.WallCount() + 1) {
    label = " x ";
    hot = 2;
  }
  if (state == 3) {
    if (n == rec.WallCount() + 1) label = {' ', static_cast<char>(64 + n), ' '};
    hot = 2;
  }
  rec.ScratchLine = Text<80>(label);
  return hot;
}

void WallTabs(Mwein& rec, std::int32_t& pageState, std::int32_t& code) {
  auto draw = [&](std::int32_t n, bool pressed) {
    // Mwwand leaves the label in the one scratch line, so it has to be used before the next call.
    const std::int32_t hot = Mwwand(rec, n);
    input::Lmknop(5 * n + 14, kTabRow, 3, rec.ScratchLine.view().substr(0, 3), hot, pressed ? 1 : 0);
  };
  if (pageState == 1) {
    for (std::int32_t n = 1; n <= kWalls; ++n) draw(n, n == rec.CurrentWall());
    return;
  }
  if (pageState != 2) return;
  const std::int32_t state = rec.RedrawMode();
  // States 1 and 2 also let the slot after the last wall react. With three walls in state 2 tabs 1
  // to 4 are tested, in state 4 only 1 to 3.
  const std::int32_t reacting = std::min(kWalls, rec.WallCount() + (state == 1 || state == 2 ? 1 : 0));
  for (std::int32_t n = 1; n <= reacting; ++n) {
    const std::int32_t hot = Mwwand(rec, n);
    const std::string label(rec.ScratchLine.view().substr(0, 3));
    std::int32_t hit = 0;
    input::Lmtein(5 * n + 14, kTabRow, 3, label, hot, code, 2, 1, hit);
    if (hit != 1 || n == rec.CurrentWall()) continue;
    const std::int32_t page = rec.CurrentPage();
    std::int32_t refusal = 0;
    // These conditions follow those of Mwoum, so changing the wall cannot lead to a page that its
    // button would refuse. Page 7 also needs at least one support.
    if (page == 5 && rec.EarthSwitch(n) == 1) refusal = -19;
    else if (page == 5 && rec.WallType(n) == -1) refusal = -94;
    else if ((page == 3 || page == 5) && rec.WallWord24(n) == 1) refusal = -127;
    else if (page == 7 && rec.SupportCount(n) == 0) refusal = -27;
    if (refusal != 0) {
      input::Pomoc(refusal);
      return;
    }
    // A tab past the count opens a new slot in state 3, but not while FramePending is 1.
    if (n > rec.WallCount()) {
      if (rec.FramePending() == 1) return;
      rec.RedrawMode() = 3;
    } else {
      rec.RedrawMode() = DefinitionPage(rec) ? 2 : 4;
    }
    const std::int32_t old = rec.CurrentWall();
    // RedrawMode is set before this, since Mwwand labels by it: the new slot now shows its letter
    // in place of "x".
    draw(n, true);
    if (old >= 1 && old <= kWalls) draw(old, false);
    rec.CurrentWall() = n;
    // The nine table rows 11 to 19 are blanked, because the new wall may have fewer rows than the
    // old one.
    if (page == 1 && rec.FramePending() != 1) {
      Lmfill(11, 16, 9, 26, 2);
      Lmfill(11, 45, 9, 32, 2);
    }
    if (rec.FramePending() == 1) rec.ResumeMode() = 0;
    pageState = 1;
    return;
  }
}

void AppendWall(Mwein& rec) {
  const std::int32_t state = rec.RedrawMode();
  // Only states 1 and 3 stand for a wall being defined; in the others there is nothing to count.
  if (state != 1 && state != 3) return;
  const int w = Current(rec);
  // In a wall system the wall counts only once its length, height and thickness are all positive,
  // so the call can be repeated until then.
  if (WallSystem(rec)) {
    auto positive = [](float v) { return v >= 0.00001f; };
    if (!positive(rec.WallLength(w)) || !positive(rec.WallHeight(w)) || !positive(rec.WallThickness(w))) return;
  }
  rec.RedrawMode() = 2;
  if (rec.WallCount() < kWalls) ++rec.WallCount();
  if (rec.WallCount() == kWalls) return;
  // This equals 5 * (n + 1) + 14, the WallTabs column of the next tab: after wall 3 it is 34.
  const std::int32_t column = 5 * rec.CurrentWall() + 19;
  if (column + 2 <= 80) input::Lmknop(column, kTabRow, 3, " x ", 2, 0);
}

void Mwname(Mwein& rec, std::int32_t& code) {
  // The cells under the popup are saved here and put back by the last call. The loop is therefore
  // left by break, not by return.
  Sarewin(1, 1, 10, 7);
  input::Lmfens(11, 31, 5, 20);
  input::rdmsk(kInputMaskFile, kNameMask);
  PutWord(kStateInput, 1);
  code = 4;
  const int w = Current(rec);
  for (;;) {
    std::string edit(rec.WallName(w).view().substr(0, 10));
    std::vector<char> buffer(edit.begin(), edit.end());
    mpull().MessageNumber = -36;
    std::int32_t fieldCode = 0;
    float unused = 0;
    input::Fne(36, 14, 10, edit, 0.0f, 'S', 0.0f, edit, fieldCode, 2, unused, buffer);
    // These keys do not close the popup; the field opens again.
    if (fieldCode == 1 || fieldCode == 2 || fieldCode == 4 || fieldCode == 5) continue;
    const bool blankNow = WallNameBlank(rec);
    if (fieldCode == 3) {
      // Esc on a new, not yet counted slot: without a name the input falls back to the last
      // counted wall, with a name the slot is kept and code 4 is returned.
      if (DefinitionPage(rec) && rec.CurrentWall() > rec.WallCount() && rec.WallCount() >= 1) {
        if (blankNow) {
          rec.CurrentWall() = rec.WallCount();
          rec.RedrawMode() = 2;
          code = 3;
        } else {
          code = 4;
        }
        break;
      }
      if (blankNow) {
        input::Pomoc(-36);
        continue;
      }
      code = 4;
      break;
    }
    const std::string typed(buffer.begin(), buffer.end());
    bool duplicate = false;
    // The wall itself is passed over, so entering its own name again is accepted.
    for (int other = 1; other <= std::min(rec.WallCount(), kWalls); ++other)
      if (other != w && std::string(rec.WallName(other).view().substr(0, 10)) == typed) duplicate = true;
    if (duplicate) {
      input::Pomoc(-12);
      continue;
    }
    if (typed.find_first_not_of(' ') == std::string::npos) {
      input::Pomoc(-36);
      continue;
    }
    rec.WallName(w) = Text<11>(typed);
    // The system rows hold their own copy of the wall name, so each row of this wall is renamed
    // with it.
    if (WallSystem(rec))
      for (int r = 1; r <= std::clamp(rec.SystemRowCount(), 0, kSystemRows); ++r)
        if (rec.SystemRowWall(r) == w) rec.SystemRowName(r) = Text<11>(typed);
    code = fieldCode;
    break;
  }
  Sarewin(2, 1, 10, 7);
}

}  // namespace vx::masonry
