// Step 2 of the separate-walls input: the ceiling on the current wall and the
// wall that stands on it (page 3 of the input, the neighbour values k = 1).
#include <algorithm>
#include <cmath>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/table_editor.h"
#include "input/numpic.h"
#include "masonry/input/checks.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/draw/input_routines.h"
#include "masonry/input/draw/input_window.h"
#include "masonry/input/draw/page_fields.h"
#include "masonry/input/rules.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"

namespace vx::masonry {

namespace {

using input::Ird;
using namespace page;

// Steps of the page, in the order a forward pass takes them. The numbers only tell the steps
// apart; every move is an explicit assignment to at, so a new step must also be linked into its
// neighbours.
enum At {
  kTop, kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12, kF13, kF14, kF15, kF16, kSwitch, kF17,
  kEnd, kDone
};
constexpr int k = 1;  // the ceiling and the wall above

}  // namespace

// Runs the page as a loop over one step variable, at. Each pass handles one step, which either
// names the next one or leaves at alone, and then the same field is edited again; that is how a
// refused entry is repeated. A field shown in two columns shares one case, with left choosing the
// column, the record value and the neighbours. The caller learns from code how the page was left.
void Mwmsk3(Mwein& rec, std::int32_t& code) {
  const InputRoutines& R = inputRoutines();
  ScreenCheckDisplay display;
  // A wall of variant 1 has no wall above: the first wall that has one.
  if (rec.WallWord24(std::clamp(rec.CurrentWall(), 1, kWalls)) == 1) {
    // The search stops at the lowest numbered wall whose word is not 1. If there is none, the page
    // returns before anything is drawn and code keeps the value it came with.
    int found = 0;
    for (int j = 1; j <= std::clamp(rec.WallCount(), 0, kWalls) && found == 0; ++j)
      if (rec.WallWord24(j) != 1) found = j;
    if (found == 0) {
      rec.PageTabChoice() = 0;
      return;
    }
    rec.CurrentWall() = found;
  }
  std::int32_t pageState = 1;
  rec.RedrawMode() = 4;
  // Taken before Mwtabb runs, so that the mode can be put back afterwards when ResumeKeep is 1.
  // That flag is then reset and works for one call only.
  const std::int32_t resume = rec.ResumeMode();
  R.Mwtabb(rec, 3, 30);
  if (rec.ResumeKeep() == 1) {
    rec.ResumeMode() = resume;
    rec.ResumeKeep() = 0;
  }
  input::Lmknop(41, rec.TabRow(), 6, rec.inputTexts.Page11(7), 0, 0);
  FramedMask(31);
  Mwklein(rec);

  At at = kTop;
  bool back = false;
  float value = 0;
  std::string text;
  // Sorts out how a field was left. Codes 1 to 5 set the next step and return false, so the caller
  // breaks off and the entry is not stored; any other code returns true and the caller checks and
  // stores the value. Only code 2 sets back.
  auto route = [&](At prev, At next) {
    switch (code) {
      case 1: at = kEnd; back = false; return false;
      case 2: at = prev; back = true; return false;
      case 3: at = kDone; return false;
      case 4: at = next; back = false; return false;
      case 5: at = kTop; back = false; return false;
      default: back = false; return true;
    }
  };
  // For fields that do not apply to this wall: passes over them in the direction of travel, so
  // that going backwards does not get stuck on a skipped field.
  auto skip = [&](At prev, At next) { at = back ? prev : next; };
  auto signChanged = [](float before, float after) { return Ird(before) != Ird(after); };

  for (;;) {
    // Read again on each pass, because the steps below change the values these depend on; a new
    // height in kF7, for instance, decides through above whether kF9, kF10 and kF17 can be edited.
    const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
    const int type = rec.WallType(w);
    const bool simplified = type == -1;
    const bool classText = type == 2 && rec.ClassTextFlag(w) == 1;
    const bool above = Ird(rec.NeighbourHeight(k, w)) == 1;
    switch (at) {
      case kDone:
        code = 3;
        return;

      case kTop:
        at = kF1;
        back = false;
        // Applies only when the top is entered with page state 2. Resume mode -1 is used up here
        // and sends the input straight to kF9, once the routines below have run.
        if (pageState == 2) {
          if (rec.ResumeMode() == 1) {
            SaveRestoreCursor(rec, 2);
          } else if (rec.ResumeMode() == -1) {
            SetStateWord(kStateInput, 1);
            rec.ResumeMode() = 0;
            at = kF9;
          }
        }
        R.WallTabs(rec, pageState, code);
        // The current wall is looked up again instead of using w, which was set before WallTabs
        // ran.
        input::Lmtief(rec.TabRow(), 48, 12,
                      " " + std::string(rec.WallName(std::clamp(rec.CurrentWall(), 1, kWalls)).view().substr(0, 10)));
        R.Mwkop(rec, pageState, code);
        R.Mwloe(rec, pageState, code);
        if (R.Mwoum(rec, pageState, code) == 1) return;
        if (pageState == 1) Mwdefw(rec);
        R.Mwteil(rec, pageState, code);
        break;

      case kF1:
      case kF2: {
        const bool left = at == kF1;
        float& v = left ? rec.NeighbourValue7(k, w) : rec.NeighbourValue4(k, w);
        NumberField(left ? 4 : 15, 8, "f5.2", v, 0, pageState, code, value);
        if (left && code == 2) {
          at = kTop;  // the cursor stays on the page
          break;
        }
        // On the first field code 5 leaves the page with that code still set; on the later fields
        // route turns it into a jump to the top.
        if (left && code == 5) return;
        if (!route(left ? kF1 : kF1, left ? kF2 : kF3)) break;
        // A failed check breaks without moving at, so the field comes up again and the record
        // keeps its old value.
        if (MwerrlNonNeg(value, -10, display)) break;
        if (simplified && LiveLoadLimitTest(rec.Code(w), rec.WallThickness(w), value) > 0) {
          Message(-6);
          break;
        }
        v = value;
        at = left ? kF2 : kF3;
        break;
      }

      case kF3:
      case kF4: {
        const bool left = at == kF3;
        const At prev = left ? kF2 : kF3, next = left ? kF4 : kF5;
        if (simplified) {
          ClearCells(9, left ? 4 : 15, 5);
          skip(prev, next);
          break;
        }
        float& v = left ? rec.NeighbourValue5(k, w) : rec.NeighbourValue6(k, w);
        NumberField(left ? 4 : 15, 9, "f5.2", v, 0, pageState, code, value);
        if (!route(prev, next)) break;
        if (MwerrlNonNeg(value, -10, display)) break;
        v = value;
        at = next;
        break;
      }

      case kF5:
      case kF6: {
        const bool left = at == kF5;
        const At prev = left ? kF4 : kF5, next = left ? kF6 : kF7;
        float& v = left ? rec.NeighbourValue8(k, w) : rec.NeighbourValue9(k, w);
        NumberField(left ? 4 : 15, 11, "f5.2", v, 0, pageState, code, value);
        if (!route(prev, next)) break;
        if (MwerrlNonNeg(value, -10, display)) break;
        // Extra upper limit for simplified walls: an entry above 6, such as 7.00, is refused with
        // -95.
        if (simplified && Ird(value - 6.0f) == 1) {
          Message(-95);
          break;
        }
        // Must be worked out before the store, since v is a reference into the record and would
        // already hold the new value.
        const bool changed = signChanged(v, value);
        v = value;
        at = next;
        if (changed) {
          // The number left in PendingSwitch records which field caused the change. The pass
          // restarts at kF9 with page state 1, and kSwitch, behind kF16, decides where the input
          // goes on.
          rec.PendingSwitch() = left ? 4 : 5;
          pageState = 1;
          at = kF9;
        }
        break;
      }

      case kF7: {
        // The field writes its code into a copy. If Vypis takes over with 1, 2 or 3, the step is
        // left with code untouched and the entry unstored; only after that is the copy taken over.
        std::int32_t fieldCode = code;
        bool edited = false;
        if (simplified) {
          ClearCells(8, 32, 6);
          rec.NeighbourHeight(k, w) = 0;
        } else {
          NumberField(32, 8, "f6.3", rec.NeighbourHeight(k, w), 0, pageState, fieldCode, value);
          edited = true;
        }
        const std::int32_t taken = input::Vypis(rec.PendingSwitch(), pageState);
        if (taken == 1) {
          at = kF8;
          back = false;
          break;
        }
        if (taken == 2) {
          at = kEnd;
          break;
        }
        if (taken == 3) {
          at = kTop;
          break;
        }
        if (!edited) {
          skip(kF6, kF8);
          break;
        }
        code = fieldCode;
        if (!route(kF6, kF8)) break;
        if (MwerrlNonNeg(value, -10, display)) break;
        const bool changed = signChanged(rec.NeighbourHeight(k, w), value);
        rec.NeighbourHeight(k, w) = value;
        at = kF8;
        if (changed) {
          // Without a height there is no wall above, so its thickness is reset with it; kF17 is
          // then cleared and skipped.
          if (Ird(value) == 0) rec.NeighbourThickness(k, w) = 0;
          pageState = 1;
          rec.PendingSwitch() = 1;
          at = kF9;
        }
        break;
      }

      case kF8: {
        NumberField(32, 10, "f6.3", rec.CeilingThickness(k, w), 0, pageState, code, value);
        if (!route(kF7, kF9)) break;
        if (simplified) {
          if (Mw_2dd(rec.WallHeight(w), rec.WallWord24(w), value)) {
            Message(-106);
            break;
          }
          if (MwerrlNonNeg(value, -10, display)) break;
          // A simplified wall gets the -9 check only if one of the two values from kF5 and kF6 is
          // set. Otherwise it is enough that the entry passes the -10 check.
          if ((Ird(rec.NeighbourValue8(k, w)) == 1 || Ird(rec.NeighbourValue9(k, w)) == 1) &&
              Mwerrl(value, -9, display))
            break;
        } else if (Mwerrl(value, -9, display)) {
          break;
        }
        rec.CeilingThickness(k, w) = value;
        at = kF9;
        break;
      }

      case kF9: {
        if (simplified) {
          if (pageState == 1) input::rdmsk(kInputMaskName, 32);
          at = back ? kF8 : kF10;
          break;
        }
        // With a switch pending the mask is not read again, unlike in the simplified case above,
        // which looks at the page state alone.
        if (pageState == 1 && rec.PendingSwitch() == 0) input::rdmsk(kInputMaskName, classText ? 33 : 32);
        if (!above) {
          if (classText) ClearCells(7, 70, 5);
          else ClearCells(7, 65, 2);
          skip(kF8, kF10);
          break;
        }
        LoadLists(classText ? 33 : 32);
        if (classText) {
          List(10);
          TextField(70, 7, 5, rec.NeighbourClassText(k, w).view(), 85, pageState, code, text);
          if (!route(kF8, kF10)) break;
          if (EntryOfText(text, 5) == 0) {
            input::Belmsk(1);
            break;
          }
          rec.NeighbourClassText(k, w) = Text<5>(text.substr(0, 5));
          at = kF10;
          break;
        }
        List(1);
        // Class 8 is replaced by 12 in the record before the field is shown, so for type 2 the
        // stored class can change without an entry.
        if (type == 2 && rec.NeighbourClass(k, w) == 8) rec.NeighbourClass(k, w) = 12;
        DisableEntry(1);
        if (type == 2) DisableEntry(5);
        mpull().listRow -= 4;
        NumberField(65, 7, "f2.0", static_cast<float>(rec.NeighbourClass(k, w)), 52, pageState, code, value);
        if (!route(kF8, kF10)) break;
        const std::int32_t v = Nearest(value);
        const std::int32_t entry = EntryOfValue(static_cast<float>(v));
        if (entry == 0 || EntryDisabled(entry)) {
          input::Belmsk(1);
          break;
        }
        // The new class is tested against the stored group, and kF10 tests the new group against
        // the stored class. Changing both therefore has to go through a pair that Mw_matte
        // accepts.
        if (Mw_matte(rec.NeighbourGroup(k, w), v, type)) {
          // Gives -30 for type 1 and -89 for type 2, the same messages as in kF10.
          Message(29 - 59 * std::abs(type));
          break;
        }
        rec.NeighbourClass(k, w) = v;
        at = kF10;
        break;
      }

      case kF10: {
        if (!(type == 1 || (type == 2 && !classText))) {
          at = back ? kF9 : kF11;
          break;
        }
        if (!above) {
          ClearCells(9, 55, 6);
          skip(kF9, kF11);
          break;
        }
        LoadLists(32);
        List(2);
        mpull().listRow -= 4;
        if (type == 2) {
          // A group is its list entry minus 2. Type 2 keeps entries 5 to 7 open, which are groups
          // 3 to 5; a stored 0, 1, 2, 6, 7 or 8 becomes 3, entry 5, before it is shown.
          const int g = rec.NeighbourGroup(k, w);
          if (g == 0 || g == 1 || g == 2 || g == 6 || g == 7 || g == 8) rec.NeighbourGroup(k, w) = 3;
          for (int e : {1, 2, 3, 4, 8, 9, 10}) DisableEntry(e);
        } else {
          DisableEntry(1);
          DisableEntry(2);
        }
        TextField(55, 9, 6, EntryText(rec.NeighbourGroup(k, w) + 2, 6), type == 2 ? 125 : 53, pageState, code, text);
        if (!route(kF9, kF11)) break;
        const std::int32_t e = EntryOfText(text, 6);
        if (e == 0 || EntryDisabled(e)) {
          input::Belmsk(1);
          break;
        }
        if (Mw_matte(e - 2, rec.NeighbourClass(k, w), type)) {
          Message(type == 1 ? -30 : -89);
          break;
        }
        rec.NeighbourGroup(k, w) = e - 2;
        at = kF11;
        break;
      }

      case kF11: {
        if (simplified) {
          skip(kF10, kF12);
          break;
        }
        LoadLists(32);
        List(4);
        // The field's place comes from the list, so these must be read after List(4) has set it.
        const std::int32_t column = mpull().listColumn - 4, row = mpull().listRow;
        NumberField(column, row, "f2.0", static_cast<float>(rec.NeighbourPercent(k, w)), 54, pageState, code, value);
        if (!route(kF10, kF12)) break;
        rec.NeighbourPercent(k, w) = Nearest(value);
        at = kF12;
        break;
      }

      case kF12:
      case kF13: {
        const bool largest = at == kF12;
        float& v = largest ? rec.NeighbourValue13(k, w) : rec.NeighbourValue14(k, w);
        NumberField(61, largest ? 11 : 12, "f6.2", v, 55, pageState, code, value);
        if (!route(largest ? kF11 : kF12, largest ? kF13 : kF14)) break;
        if (MwerrlNonNeg(value, -10, display)) break;
        // The kF12 value may not fall below the kF13 value; equal values pass. With 20 stored in
        // kF13, entering 15 in kF12 gives -60. To raise both, enter kF12 first; to lower both,
        // kF13 first.
        if (largest ? rec.NeighbourValue14(k, w) > value : rec.NeighbourValue13(k, w) < value) {
          Message(-60);
          break;
        }
        v = value;
        at = largest ? kF13 : kF14;
        break;
      }

      case kF14:
        if (simplified) {
          ClearCells(13, 61, 6);
          skip(kF13, kF15);
          break;
        }
        // Shown times 100 and stored divided by 100: an entry of 12.5 is kept as 0.125.
        NumberField(61, 13, "f6.2", rec.LoadOffset(k, w) * 100.0f, 55, pageState, code, value);
        if (!route(kF13, kF15)) break;
        rec.LoadOffset(k, w) = value / 100.0f;
        at = kF15;
        break;

      case kF15:
      case kF16: {
        const bool left = at == kF15;
        const At prev = left ? kF14 : kF15, next = left ? kF16 : kSwitch;
        const float span = left ? rec.NeighbourValue8(k, w) : rec.NeighbourValue9(k, w);
        // Each code belongs to one span, kF15 to the value of kF5 and kF16 to that of kF6. When
        // the span is not set only the screen cell is cleared; the stored code remains.
        if (simplified || Ird(span) != 1) {
          ClearCells(left ? 16 : 17, 61, 1);
          skip(prev, next);
          break;
        }
        char& c = left ? rec.NeighbourCodeA(k, w) : rec.NeighbourCodeB(k, w);
        LoadLists(32);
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

      case kSwitch: {
        // With 0 nothing was pending and the pass goes on in its direction. Any other result moves
        // the input to one of kF6 to kF9, and always forwards.
        const std::int32_t taken = R.TakePendingFieldSwitch(rec, rec.PendingSwitch(), pageState);
        if (taken == 0) {
          at = back ? kF16 : kF17;
          break;
        }
        back = false;
        if (taken == 1) at = kF6;
        else if (taken == 2) at = kF7;
        else if (taken == 3) at = kF8;
        else at = kF9;
        break;
      }

      case kF17: {
        std::int32_t fieldCode = code;
        const bool applies = !simplified && above;
        if (applies) NumberField(57, 19, "f5.1", rec.NeighbourThickness(k, w) * 100.0f, 0, pageState, fieldCode, value);
        else ClearCells(19, 57, 5);
        // Asked even when the field does not apply, so a pending switch is also taken up for walls
        // without this field.
        const std::int32_t taken = input::Vypis(rec.PendingSwitch(), pageState);
        if (taken == 1) {
          at = kF8;
          back = false;
          break;
        }
        if (taken == 2) {
          at = kEnd;
          break;
        }
        if (taken == 3) {
          at = kTop;
          break;
        }
        if (!applies) {
          at = back ? kF16 : kEnd;
          break;
        }
        code = fieldCode;
        if (!route(kF16, kEnd)) break;
        // The entry must be at least 11.5, checked before the division by 100: 24.0 leaves 12.5
        // and is stored as 0.24, while 11.0 leaves -0.5 and is refused with -7.
        if (MwerrlNonNeg(value - 11.5f, -7, display)) break;
        rec.NeighbourThickness(k, w) = value / 100.0f;
        at = kEnd;
        break;
      }

      case kEnd:
        input::Lmclbf();
        input::Endc(pageState, code);
        // Code 4 leaves at on kEnd, so the closing step simply runs again.
        if (code == 4) break;
        if (code == 3) return;
        if (code == 5) {
          at = kTop;
          break;
        }
        if (code == 2) {
          at = kSwitch;
          back = true;
          break;
        }
        // Reached with code 1 or any code not handled above. A result other than 0 sends the input
        // back to the top, so the page is left this way only after the check returns 0.
        if (R.NeighbourPageCheck(rec, pageState) != 0) {
          at = kTop;
          break;
        }
        return;
    }
  }
}

}  // namespace vx::masonry
