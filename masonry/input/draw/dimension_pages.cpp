/*
 * Runs two input pages of the separate walls: Mwmsk4 takes the dimensions and fixities of the
 * current wall, Mwmsk5 the loads, ceiling and wall below at its foot. Both draw in a pass with
 * page state 1 and take input with 2, through the same fields; the code of a field picks the next
 * place, and an accepted value is stored in the record. The key bar at the end runs the checks,
 * and Mwmsk5 repeats those of the pages before. ResumeMode and ResumeKeep carry the cursor's
 * return across pages, PendingSwitch a redraw within the foot page.
 */
#include "masonry/input/draw/dimension_pages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/step_menu.h"
#include "input/draw/table_editor.h"
#include "input/mask_file.h"
#include "input/numpic.h"
#include "masonry/input/checks.h"
#include "masonry/input/draw/input_routines.h"
#include "masonry/input/draw/input_window.h"
#include "masonry/input/draw/page_fields.h"
#include "masonry/input/draw/step_frame.h"
#include "masonry/input/mask_pages.h"
#include "masonry/input/rules.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::masonry {

namespace {

using input::Ird;

constexpr std::int32_t kKeyBar = 100, kPageTop = 0, kLeave = -1;


// The common controls of a separate-walls page: the wall tabs, the wall's
// name, copy and delete, the page buttons (true: another page was chosen),
// the wall-type buttons.
bool CommonControls(Mwein& rec, std::int32_t& pageState, std::int32_t& code) {
  const InputRoutines& r = inputRoutines();
  WallTabs(rec, pageState, code);
  // Read only after WallTabs, which may have chosen another wall. pageState goes by reference: a
  // control can turn the handle pass back into a drawing pass, which both pages test for after the
  // call.
  const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
  input::Lmtief(rec.TabRow(), 48, 12, " " + std::string(rec.WallName(w).view().substr(0, 10)) + " ");
  r.Mwkop(rec, pageState, code);
  r.Mwloe(rec, pageState, code);
  if (Mwoum(rec, pageState, code) == 1) return true;
  if (pageState == 1) Mwdefw(rec);
  Mwteil(rec, pageState, code);
  return false;
}

// The fixity of wall w at its head (end 1) or foot (end 2): a byte of
// WallPercentPair.
char& Fixity(Mwein& rec, int w, int end) { return rec.WallPercentPair(2 * w - 2 + end); }

}  // namespace

// The outer loop is one pass over the page; the inner one goes from place to place until the page
// top or an exit is asked for. A refused value does not change place, so the same field comes up
// again with the stored value.
void Mwmsk4(Mwein& rec, std::int32_t& code) {
  ScreenCheckDisplay display;
  std::int32_t pageState = 1;
  rec.RedrawMode() = 4;
  // Mwtabb comes between reading and restoring, so a resume mode kept by EarlierPagesCheck
  // outlives the setting up of the page. ResumeKeep is cleared at once and works for one entry
  // only.
  const std::int32_t kept = rec.ResumeMode();
  Mwtabb(rec, 4, 50);
  if (rec.ResumeKeep() == 1) {
    rec.ResumeMode() = kept;
    rec.ResumeKeep() = 0;
  }
  input::Lmknop(41, rec.TabRow(), 6, rec.inputTexts.Page11(7), 0, 0);
  input::rdmsk(kInputMaskFile, 51);
  std::int32_t top = input::mskpar(1);
  input::Lmtum2(top, input::mskpar(2), input::mskpar(4), input::mskpar(5), 0, "");
  Mwklein(rec);

  for (;;) {
    // The page top: the controls, then the fields from the first.
    if (pageState == 2 && rec.ResumeMode() == 1) SaveRestoreCursor(rec, 2);
    const std::int32_t passState = pageState;
    if (CommonControls(rec, pageState, code)) return;
    if (passState == 2 && pageState == 1) continue;
    const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
    const bool simplified = rec.WallType(w) == -1;
    const bool basement = rec.EarthSwitch(w) == 1;
    const bool fixities = !simplified && rec.WallWord24(w) != 1;
    const char category = rec.Code(w);
    std::int32_t place = 1;
    std::int32_t fieldCode = 0;
    // The next place after a field by its code; 5 leaves from the fields
    // that the table of the page names so, else goes to the page top. Only
    // a value the engineer entered (code 0) is checked and stored; the other
    // codes move on with the value as it was.
    auto next = [&](std::int32_t field, bool leaveOnUp) -> std::int32_t {
      // Code 1 goes straight to the key bar from any field. Code 5 leaves the page from the fields
      // 1, 2 and 4 and goes to the page top from 3, 5, 6 and 7.
      switch (fieldCode) {
        case 1: return kKeyBar;
        case 2: return field == 1 ? kPageTop : field - 1;
        case 3: return kLeave;
        case 5: return leaveOnUp ? kLeave : kPageTop;
        default: return field == 7 ? kKeyBar : field + 1;
      }
    };
    while (place != kPageTop && place != kLeave) {
      if (place == 1) {
        float v = 0;
        page::NumberField(32, 14, "f6.3", rec.WallHeight(w), 0, pageState, fieldCode, v);
        if (pageState == 2 && fieldCode == input::kFieldAccepted) {
          // The checks form a chain in which refused stops the rest, so a later test adds no
          // second message. The comma ties message and flag to the same condition. For a basement
          // wall of the simplified method a height of 2.75 is under the limit of 20 but over that
          // of 2.6, so if the other tests pass it is refused with message -102.
          bool refused = Mwerrl(v, -9, display);
          if (!refused && basement && v < rec.FillHeight(w) - 0.0001f) display.Message(-25), refused = true;
          if (!refused && simplified && Ird(v - 20.0f) == 1) display.Message(-96), refused = true;
          // Test1v needs height and thickness together. It is skipped while the other of the two
          // is still zero, so either can be entered first; field 3 makes the same test from its
          // side.
          if (!refused && Ird(rec.WallThickness(w)) == 1 && simplified &&
              Test1v(category, rec.WallThickness(w), v) != 0)
            display.Message(-5), refused = true;
          if (!refused && basement && simplified && Ird(v - 2.6f) == 1) display.Message(-102), refused = true;
          if (refused) continue;
          rec.WallHeight(w) = v;
        }
        place = next(1, true);
      } else if (place == 2) {
        float v = 0;
        page::NumberField(63, 7, "f6.3", rec.WallLength(w), 0, pageState, fieldCode, v);
        if (pageState == 2 && fieldCode == input::kFieldAccepted) {
          if (Mwerrl(v, -9, display)) continue;
          rec.WallLength(w) = v;
        }
        place = next(2, true);
      } else if (place == 3) {
        float v = 0;
        page::NumberField(63, 9, "f5.1", rec.WallThickness(w) * 100.0f, 0, pageState, fieldCode, v);
        if (pageState == 2 && fieldCode == input::kFieldAccepted) {
          bool refused = false;
          // v is as shown, a hundred times the stored value, and 11.5 is the least accepted here.
          // For a basement wall of the simplified method 17.5 gives 0.24 - 0.175 = 0.065 and is
          // refused, while 24 gives 0 and passes that test.
          if (Ird(v - 11.5f) == -1) display.Message(-7), refused = true;
          if (!refused && Ird(rec.WallHeight(w)) == 1 && simplified &&
              Test1v(category, v / 100.0f, rec.WallHeight(w)) != 0)
            display.Message(-5), refused = true;
          if (!refused && basement && simplified && Ird(0.24f - v / 100.0f) == 1)
            display.Message(-102), refused = true;
          if (refused) continue;
          rec.WallThickness(w) = v / 100.0f;
        }
        place = next(3, false);
      } else if (place == 4 || place == 5) {
        float& item = place == 4 ? rec.WallWord22(w) : rec.WallWord23(w);
        float v = 0;
        page::NumberField(63, place == 4 ? 11 : 13, "f5.2", item, 0, pageState, fieldCode, v);
        if (pageState == 2 && fieldCode == input::kFieldAccepted) {
          if (MwerrlNonNeg(v, -10, display)) continue;
          item = v;
        }
        place = next(place, place == 4);
      } else if (place == 6 || place == 7) {
        if (!fixities) {
          if (pageState == 1 && place == 6) Lmfill(17, 42, 3, 35, 2);
          // The skipped fields: back from the key bar goes to field 5.
          place = fieldCode == 2 ? 5 : kKeyBar;
          continue;
        }
        if (pageState == 1 && place == 6) input::rdmsk(kInputMaskFile, 52);
        const int end = place == 6 ? 1 : 2;
        float v = 0;
        page::NumberField(65, 17 + end, "f3.0", static_cast<float>(Fixity(rec, w, end)), 51, pageState, fieldCode,
                          v);
        if (pageState == 2 && fieldCode == input::kFieldAccepted) {
          // Rounded before the range test, so 100.4 is stored as 100 and 100.6 is refused; the
          // cast to char loses nothing afterwards.
          const long percent = std::lround(v);
          if (percent < 0 || percent > 100) {
            display.Message(-24);
            continue;
          }
          Fixity(rec, w, end) = static_cast<char>(percent);
        }
        place = next(place, false);
      } else {
        // The key bar.
        input::Lmclbf();
        input::Endc(pageState, code);
        if (page::StateWord(kStateInput) != 1) {
          place = kPageTop;
          break;
        }
        switch (code) {
          case 0:
          case 1: {
            int state = pageState;
            if (StepCheck3(rec, display, state) == 0) {
              code = 1;
              return;
            }
            pageState = state;
            place = kPageTop;
            break;
          }
          // fieldCode is set by hand because place 7 reads it when the wall has no fixities: with
          // 2 it goes on back to field 5, with another code it would return to the key bar.
          case 2: place = 7; fieldCode = 2; break;
          case 3: return;
          case 4: break;
          default: place = kPageTop; break;
        }
      }
    }
    if (place == kLeave) {
      code = fieldCode;
      return;
    }
  }
}

}  // namespace vx::masonry

namespace vx::masonry {

namespace {

using namespace page;

// The places of the foot page: the page top, its fourteen items, the taking
// of the pending field switches, the key bar.
enum FootAt { kFootTop, kI1, kI2, kI3, kI4, kI5, kI6, kI7, kI8, kI9, kI10, kI11, kI12, kI13, kFootSwitch, kI14,
              kFootEnd, kFootDone };
constexpr int kFoot = 2;  // the ceiling and the wall below

// The page applies to a wall that is no basement wall, not of the
// simplified method and not free-standing.
bool FootApplies(const Mwein& rec, int w) {
  return rec.EarthSwitch(w) == 0 && rec.WallType(w) != -1 && rec.WallWord24(w) != 1;
}

// The checks of the pages before (head data, then the dimensions), run when
// the foot data passed: 0 pass; else the page of the fault is chosen and the
// cursor is to stand on the faulty field there.
int EarlierPagesCheck(Mwein& rec, std::int32_t& pageState) {
  const InputRoutines& R = inputRoutines();
  ScreenCheckDisplay display;
  // The page number is set before each check, as the same routine runs for page 3 here and for
  // page 5 in Mwmsk5. After a fault it stays on the faulty page, and PageTabChoice gets the
  // matching 1 or 2; after a pass it is 5 again.
  rec.CurrentPage() = 3;
  if (R.NeighbourPageCheck(rec, pageState) != 0) {
    rec.PageTabChoice() = 1;
  } else {
    rec.CurrentPage() = 4;
    int state = pageState;
    const int fault = StepCheck3(rec, display, state);
    pageState = state;
    if (fault == 0) {
      rec.CurrentPage() = 5;
      return 0;
    }
    rec.PageTabChoice() = 2;
  }
  rec.ResumeKeep() = 1;
  return 1;
}

}  // namespace

// A state machine: each turn of the loop handles the place at, and the case chooses the next one.
// A case that breaks without changing at, as after a refused value, comes up again. back remembers
// the direction, so that fields which do not apply are skipped the way the cursor was going.
void Mwmsk5(Mwein& rec, std::int32_t& code) {
  const InputRoutines& R = inputRoutines();
  ScreenCheckDisplay display;
  std::int32_t pageState = 1;
  if (!FootApplies(rec, std::clamp(rec.CurrentWall(), 1, kWalls))) {
    int found = 0;
    for (int j = 1; j <= std::clamp(rec.WallCount(), 0, kWalls) && found == 0; ++j)
      if (FootApplies(rec, j)) found = j;
    if (found == 0) {
      // No wall has a foot page: forward still runs the checks of the pages
      // before, any other way passes on.
      rec.PageTabChoice() = 0;
      if (code == 0 || code == 1) EarlierPagesCheck(rec, pageState);
      return;
    }
    rec.CurrentWall() = found;
  }
  rec.RedrawMode() = 4;
  const std::int32_t resume = rec.ResumeMode();
  Mwtabb(rec, 5, 40);
  if (rec.ResumeKeep() == 1) {
    rec.ResumeMode() = resume;
    rec.ResumeKeep() = 0;
  }
  input::Lmknop(41, rec.TabRow(), 6, rec.inputTexts.Page11(7), 0, 0);
  input::rdmsk(kInputMaskFile, 41);
  std::int32_t top = input::mskpar(1);
  input::Lmtum2(top, input::mskpar(2), input::mskpar(4), input::mskpar(5), 0, "");
  // The labels of the masonry of the wall below, written over those of the
  // masks of the wall above that the page shows for its lists.
  const std::string classLabel(input::msktxt(3).view().substr(0, 22));
  const std::string classTextLabel(input::msktxt(4).view().substr(0, 23));
  Mwklein(rec);
  auto showMasonryLabel = [&](bool classText) {
    if (classText) Lmprin(1, 2, 42, 7, 26, classTextLabel + "   ", 1);
    else Lmprin(1, 2, 42, 7, 22, classLabel, 1);
  };

  FootAt at = kFootTop;
  bool back = false;
  float value = 0;
  std::string text;
  // The next place by the field's code; true when a value was entered and
  // is to be checked (the other codes move on with the value as it was).
  auto route = [&](FootAt prev, FootAt next) {
    switch (code) {
      case 1: at = kFootEnd; back = false; return false;
      case 2: at = prev; back = true; return false;
      case 3: at = kFootDone; return false;
      case 4: at = next; back = false; return false;
      case 5: at = kFootTop; back = false; return false;
      default: back = false; return true;
    }
  };
  auto skip = [&](FootAt prev, FootAt next) { at = back ? prev : next; };
  auto signChanged = [](float before, float after) { return Ird(before) != Ird(after); };

  for (;;) {
    const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
    const int type = rec.WallType(w);
    const bool classText = type == 2 && rec.ClassTextFlag(w) == 1;
    // Worked out anew in every turn, because kI8 can make the wall below appear or vanish within a
    // pass; kI9, kI10 and kI14 depend on it.
    const bool below = Ird(rec.NeighbourHeight(kFoot, w)) == 1;
    switch (at) {
      case kFootDone:
        code = 3;
        return;

      case kFootTop:
        at = kI1;
        back = false;
        if (pageState == 2) {
          if (rec.ResumeMode() == 1) {
            SaveRestoreCursor(rec, 2);
          } else if (rec.ResumeMode() == -1) {
            // ResumeMode -1 is used up here and sends the pass to kI9, past the load fields; the
            // controls below still run first and can send it back to the top.
            SetStateWord(kStateInput, 1);
            rec.ResumeMode() = 0;
            at = kI9;
          }
        }
        {
          const std::int32_t passState = pageState;
          if (CommonControls(rec, pageState, code)) return;
          if (passState == 2 && pageState == 1) at = kFootTop;
        }
        break;

      case kI1:
      case kI2:
      case kI3:
      case kI4: {
        // Four fields share this case, two columns by two rows: kI3 gives left true and live
        // false, so column 4 and row 18. v refers to the stored number and is overwritten only
        // after the check.
        const bool left = at == kI1 || at == kI3;
        const bool live = at == kI1 || at == kI2;
        float& v = live ? (left ? rec.NeighbourValue7(kFoot, w) : rec.NeighbourValue4(kFoot, w))
                        : (left ? rec.NeighbourValue5(kFoot, w) : rec.NeighbourValue6(kFoot, w));
        const FootAt self = at;
        NumberField(left ? 4 : 15, live ? 17 : 18, "f5.2", v, 0, pageState, code, value);
        if (self == kI1 && code == 2) {
          at = kFootTop;
          break;
        }
        if (self == kI1 && code == 5) return;
        if (!route(self == kI1 ? kI1 : static_cast<FootAt>(self - 1), static_cast<FootAt>(self + 1))) break;
        if (MwerrlNonNeg(value, -10, display)) break;
        v = value;
        at = static_cast<FootAt>(self + 1);
        break;
      }

      case kI5:
      case kI6: {
        const bool left = at == kI5;
        const FootAt prev = left ? kI4 : kI5, next = left ? kI6 : kI7;
        float& v = left ? rec.NeighbourValue8(kFoot, w) : rec.NeighbourValue9(kFoot, w);
        NumberField(left ? 4 : 15, 20, "f5.2", v, 0, pageState, code, value);
        if (!route(prev, next)) break;
        if (MwerrlNonNeg(value, -10, display)) break;
        // Compared before v is overwritten, as v is the stored value itself. When a span comes or
        // goes, the edge-code field kI12 or kI13 does too, so the following fields run as a
        // drawing pass until kFootSwitch takes the pending switch. A change from 4.2 to 5.0 keeps
        // the sign and needs no redraw.
        const bool changed = signChanged(v, value);
        v = value;
        at = next;
        if (changed) {
          rec.PendingSwitch() = left ? 4 : 5;
          pageState = 1;
        }
        break;
      }

      case kI7: {
        NumberField(32, 19, "f6.3", rec.CeilingThickness(kFoot, w), 0, pageState, code, value);
        if (!route(kI6, kI8)) break;
        const bool span = Ird(rec.NeighbourValue8(kFoot, w)) == 1 || Ird(rec.NeighbourValue9(kFoot, w)) == 1;
        if (span ? Mwerrl(value, -9, display) : MwerrlNonNeg(value, -10, display)) break;
        rec.CeilingThickness(kFoot, w) = value;
        at = kI8;
        break;
      }

      case kI8: {
        NumberField(32, 21, "f6.3", rec.NeighbourHeight(kFoot, w), 0, pageState, code, value);
        if (!route(kI7, kI9)) break;
        if (MwerrlNonNeg(value, -10, display)) break;
        const bool changed = signChanged(rec.NeighbourHeight(kFoot, w), value);
        rec.NeighbourHeight(kFoot, w) = value;
        at = kI9;
        if (changed) {
          // Without a height there is no wall below, so its thickness goes to zero with it. The
          // pending switch then makes kI9 draw its field without loading its mask again.
          if (Ird(value) == 0) rec.NeighbourThickness(kFoot, w) = 0;
          pageState = 1;
          rec.PendingSwitch() = 1;
        }
        break;
      }

      case kI9: {
        if (pageState == 1 && rec.PendingSwitch() == 0) input::rdmsk(kInputMaskFile, classText ? 33 : 32);
        // The label of the wall below over that of the mask, also while a
        // switch is pending.
        if (pageState == 1) showMasonryLabel(classText);
        if (!below) {
          if (classText) ClearCells(7, 70, 5);
          else ClearCells(7, 65, 2);
          skip(kI8, kI10);
          break;
        }
        LoadLists(41);
        if (classText) {
          List(10);
          TextField(70, 7, 5, rec.NeighbourClassText(kFoot, w).view(), 85, pageState, code, text);
          if (!route(kI8, kI10)) break;
          if (EntryOfText(text, 5) == 0) {
            input::Belmsk(1);
            break;
          }
          rec.NeighbourClassText(kFoot, w) = Text<5>(text.substr(0, 5));
          at = kI10;
          break;
        }
        List(1);
        if (type == 2 && rec.NeighbourClass(kFoot, w) == 8) rec.NeighbourClass(kFoot, w) = 12;
        DisableEntry(1);
        if (type == 2) DisableEntry(5);
        mpull().listRow -= 4;
        NumberField(65, 7, "f2.0", static_cast<float>(rec.NeighbourClass(kFoot, w)), 52, pageState, code, value);
        if (!route(kI8, kI10)) break;
        const std::int32_t v = Nearest(value);
        const std::int32_t entry = EntryOfValue(static_cast<float>(v));
        if (entry == 0 || EntryDisabled(entry)) {
          input::Belmsk(1);
          break;
        }
        // Class and group must suit each other, and kI10 makes the same test with a new group. The
        // message number comes from the type: type 1 gives 29 - 59 = -30, type 2 gives 29 - 118 =
        // -89.
        if (Mw_matte(rec.NeighbourGroup(kFoot, w), v, type)) {
          Message(29 - 59 * std::abs(type));
          break;
        }
        rec.NeighbourClass(kFoot, w) = v;
        at = kI10;
        break;
      }

      case kI10: {
        if (!(type == 1 || (type == 2 && !classText)) || !below) {
          ClearCells(9, 55, 6);
          skip(kI9, kI11);
          break;
        }
        LoadLists(41);
        List(2);
        mpull().listRow -= 4;
        if (type == 2) {
          const int g = rec.NeighbourGroup(kFoot, w);
          // Entry e of the list stands for group e - 2. The groups replaced here are the entries
          // 2, 3, 4, 8, 9 and 10, which the next line disables together with entry 1; group 3 is
          // entry 5 and stays open to choice.
          if (g == 0 || g == 1 || g == 2 || g == 6 || g == 7 || g == 8) rec.NeighbourGroup(kFoot, w) = 3;
          for (int e : {1, 2, 3, 4, 8, 9, 10}) DisableEntry(e);
        } else {
          DisableEntry(1);
          DisableEntry(2);
        }
        TextField(55, 9, 6, EntryText(rec.NeighbourGroup(kFoot, w) + 2, 6), type == 2 ? 125 : 53, pageState, code,
                  text);
        if (!route(kI9, kI11)) break;
        const std::int32_t e = EntryOfText(text, 6);
        if (e == 0 || EntryDisabled(e)) {
          input::Belmsk(1);
          break;
        }
        if (Mw_matte(e - 2, rec.NeighbourClass(kFoot, w), type)) {
          Message(29 - 59 * std::abs(type));
          break;
        }
        rec.NeighbourGroup(kFoot, w) = e - 2;
        at = kI11;
        break;
      }

      case kI11: {
        LoadLists(41);
        List(4);
        const std::int32_t column = mpull().listColumn - 4, row = mpull().listRow;
        NumberField(column, row, "f2.0", static_cast<float>(rec.NeighbourPercent(kFoot, w)), 54, pageState, code,
                    value);
        if (!route(kI10, kI12)) break;
        rec.NeighbourPercent(kFoot, w) = Nearest(value);
        at = kI12;
        break;
      }

      case kI12:
      case kI13: {
        const bool left = at == kI12;
        const FootAt prev = left ? kI11 : kI12, next = left ? kI13 : kFootSwitch;
        const float span = left ? rec.NeighbourValue8(kFoot, w) : rec.NeighbourValue9(kFoot, w);
        // An edge code belongs to a span, so a side with no span has its cell cleared and is
        // skipped in the direction of travel. The code kept in the record is not touched.
        if (Ird(span) != 1) {
          ClearCells(left ? 16 : 17, 61, 1);
          skip(prev, next);
          break;
        }
        char& c = left ? rec.NeighbourCodeA(kFoot, w) : rec.NeighbourCodeB(kFoot, w);
        LoadLists(41);
        List(5);
        mpull().listRow = left ? 16 : 17;
        TextField(61, left ? 16 : 17, 1, std::string(1, c), 76, pageState, code, text);
        if (!route(prev, next)) break;
        if (EntryOfText(text, 1) == 0) {
          input::Belmsk(1);
          break;
        }
        c = text[0];
        at = next;
        break;
      }

      case kFootSwitch: {
        // Closes the redraw that kI5, kI6 or kI8 asked for. With no switch taken the pass goes on
        // in its direction; otherwise the result puts the cursor on kI6, kI7, kI8 or kI9.
        const std::int32_t taken = R.TakePendingFieldSwitch(rec, rec.PendingSwitch(), pageState);
        if (taken == 0) {
          at = back ? kI13 : kI14;
          break;
        }
        back = false;
        if (taken == 1) at = kI6;
        else if (taken == 2) at = kI7;
        else if (taken == 3) at = kI8;
        else at = kI9;
        break;
      }

      case kI14: {
        // The field's code is held apart until Vypis has dealt with a pending switch: the field
        // must be drawn in this pass, but its code must not move the cursor if the switch does.
        std::int32_t fieldCode = code;
        if (below) NumberField(58, 19, "f5.1", rec.NeighbourThickness(kFoot, w) * 100.0f, 0, pageState, fieldCode, value);
        else ClearCells(19, 58, 5);
        const std::int32_t taken = input::Vypis(rec.PendingSwitch(), pageState);
        if (taken == 1) {
          at = kI9;
          back = false;
          break;
        }
        if (taken == 2) {
          at = kFootEnd;
          break;
        }
        if (taken == 3) {
          at = kFootTop;
          break;
        }
        if (!below) {
          at = back ? kFootSwitch : kFootEnd;
          break;
        }
        code = fieldCode;
        if (!route(kI13, kFootEnd)) break;
        // Taking off 11.5 turns the test for negative values into a lower limit: 11.5 gives 0 and
        // passes, 10 gives -1.5 and is refused with message -7.
        if (MwerrlNonNeg(value - 11.5f, -7, display)) break;
        rec.NeighbourThickness(kFoot, w) = value / 100.0f;
        at = kFootEnd;
        break;
      }

      case kFootEnd:
        input::Lmclbf();
        input::Endc(pageState, code);
        if (StateWord(kStateInput) != 1 || code == 5) {
          at = kFootTop;
          break;
        }
        if (code == 4) break;
        if (code == 3) return;
        if (code == 2) {
          // back lets kI14 and the edge codes pass through to the last field that applies, instead
          // of returning to the key bar.
          at = kI14;
          back = true;
          break;
        }
        // The final check: the foot data of all walls here, then the pages
        // before.
        rec.PageTabChoice() = 0;
        rec.CurrentPage() = 5;
        // A fault keeps the cursor on this page. Only when the foot data pass are the earlier
        // pages checked, and then the function returns in either case: PageTabChoice, cleared
        // above, tells the caller whether another page must be shown.
        if (R.NeighbourPageCheck(rec, pageState) != 0) {
          at = kFootTop;
          break;
        }
        EarlierPagesCheck(rec, pageState);
        return;
    }
  }
}

}  // namespace vx::masonry
