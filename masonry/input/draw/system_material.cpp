// Step 2 of the wall-system input: the earth pressure, the material and the
// values of the current wall of the system (page 2 of the wall system).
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
#include "screen/text_grid.h"

namespace vx::masonry {

namespace {

using input::Ird;
using namespace page;

enum At {
  // The states of the loop in Mwmsk2. kEntry2 draws the masks, kTop handles the tabs and page
  // buttons, kStart picks the first field, and the fields follow down to kEnd, where the key bar
  // waits. kClosing runs the last check and kDone leaves with code 3.
  kEntry2, kTop, kStart, kEarth, kBlock, kF1, kSides, kF2, kF3, kF4, kPending, kF5, kF6, kF7, kF8, kF9, kF10, kF11,
  kClass, kEnd, kClosing, kDone
};

// An opening whose sill counts as zero reaches the floor and is taken as a door. Ird gives the
// sign of a number as -1, 0 or 1, so a sill of 0.90 does not count.
bool HasDoor(const Mwein& rec, int w) {
  const int openings = std::clamp(rec.OpeningCount(w), 0, kOpeningRows);
  for (int i = 1; i <= openings; ++i)
    if (Ird(rec.OpeningSill(i, w)) == 0) return true;
  return false;
}

}  // namespace

// A loop over the states of At. A state that leaves `at` unchanged is run again, which is how a
// refused value brings its field back. The values go straight into the record of the current wall,
// one field at a time, so what was accepted earlier stays when the page is left by a key.
void Mwmsk2(Mwein& rec, std::int32_t& code) {
  const InputRoutines& R = inputRoutines();
  ScreenCheckDisplay display;
  R.Mwtab1(rec, 2, 20);
  std::int32_t pageState = 1;
  // In state 4 WallTabs tests only the counted walls, so no new wall can be begun from this page.
  rec.RedrawMode() = 4;
  input::Lmknop(13, rec.TabRow(), 6, rec.inputTexts.Page11(7), 0, 0);

  At at = kEntry2;
  bool back = false;
  float value = 0;
  std::string text;
  // Turns the code of a field into the next state. True means that a value was entered and has to
  // be checked and stored by the caller. For the keys 1 to 5 the state is already set, and the
  // caller must break without storing.
  auto route = [&](At prev, At next, At onFive) {
    switch (code) {
      case 1: at = kEnd; back = false; return false;
      case 2: at = prev; back = true; return false;
      case 3: at = kDone; return false;
      case 4: at = next; back = false; return false;
      case 5: at = onFive; back = false; return false;
      default: back = false; return true;
    }
  };
  // Passes over a field that is not in use in the direction of travel; going forward regardless
  // would bring a step back to the field it came from.
  auto skip = [&](At prev, At next) { at = back ? prev : next; };
  // A break inside the switch ends only the switch, so a return with code 5 is noted here and
  // carried out at the top of the loop.
  bool returnFive = false;

  for (;;) {
    if (returnFive) {
      code = 5;
      return;
    }
    // Read anew in each turn, since the tabs can change the wall and the buttons its type and
    // switches.
    const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
    const int type = rec.WallType(w);
    const bool earth = rec.EarthSwitch(w) == 1;
    const bool classText = type == 2 && rec.ClassTextFlag(w) == 1;
    switch (at) {
      case kDone:
        code = 3;
        return;

      // Also reached when the picture is switched off, as the picture has covered the masks.
      case kEntry2:
        FramedMask(24);
        FramedMask(22);
        input::Lmtief(21, 42, 8, rec.inputTexts.Page7(3));
        input::rdmsk(kInputMaskName, 38);
        at = kTop;
        break;

      case kTop: {
        // A new pass: the code that led here (the key bar's 5) is spent; only
        // a field's own code takes the input back to step 1.
        code = 0;
        // Set before the tests below, so that the early break for ResumeMode -1 goes on to kStart
        // and passes over the tabs and buttons.
        at = kStart;
        if (pageState == 2) {
          if (rec.ResumeMode() == 1 && rec.FramePending() == 0) {
            SaveRestoreCursor(rec, 2);
          } else if (rec.ResumeMode() == -1) {
            SetStateWord(kStateInput, 1);
            rec.ResumeMode() = 0;
            break;
          }
        }
        // The tabs go first: a chosen tab changes CurrentWall and sets pageState to 1, so the name
        // and the buttons after it are drawn for the new wall in the same pass.
        R.WallTabs(rec, pageState, code);
        input::Lmtief(rec.TabRow(), 20, 12,
                      " " + std::string(rec.WallName(std::clamp(rec.CurrentWall(), 1, kWalls)).view().substr(0, 10)));
        R.Mwkop(rec, pageState, code);
        R.Mwloe(rec, pageState, code);
        R.Mwteil(rec, pageState, code);
        const std::string picture = rec.inputTexts.Page11(9);
        if (pageState == 1) {
          input::Lmknop(70, rec.TabRow(), 9, picture, 3, rec.FramePending() == 1 ? 1 : 0);
        } else {
          std::int32_t bc = 0, hit = 0;
          input::Lmtein(70, rec.TabRow(), 9, picture, 3, bc, pageState, 1, hit);
          if (hit == 1) {
            // FramePending is the switch between picture and fields. Switching it off draws the
            // frames and masks again; switching it on remembers the cursor, which kTop puts back
            // once the picture is gone.
            rec.FramePending() = rec.FramePending() == 1 ? 0 : 1;
            pageState = 1;
            input::Lmknop(70, rec.TabRow(), 9, picture, 3, rec.FramePending() == 1 ? 1 : 0);
            if (rec.FramePending() == 0) {
              DrawInputFrames(0);
              at = kEntry2;
            } else {
              rec.ResumeMode() = 1;
              RememberCursor(rec.ResumeRow(), rec.ResumeColumn());
              at = kTop;
            }
          }
        }
        break;
      }

      case kStart:
        // While the picture is shown no field is run; the input waits at the key bar in this
        // state.
        if (rec.FramePending() == 1) {
          if (pageState == 1) {
            DrawInputFrames(0);
            // The picture is drawn only for a counted wall; a slot still being defined has none.
            if (rec.CurrentWall() <= rec.WallCount()) R.Mwgrafik(rec);
          }
          input::Lmclbf();
          // Endc may change pageState. A change from 1 to 2 means that the drawing pass is over,
          // so kTop has to run once more to test its buttons.
          const std::int32_t before = pageState;
          input::Endc(pageState, code);
          if ((before == 1 && pageState == 2) || StateWord(kStateInput) != 1) {
            at = kTop;
            break;
          }
          if (code == 1) at = kClosing;
          else if (code == 2 || code == 4) at = kStart;
          else if (code == 3) return;
          else if (code == 5) return;
          else at = kEnd;
          break;
        }
        // Code 2 comes from the key bar in kEnd, and the way back leads to the last field.
        // PendingSwitch 3 is set in kClass and leads to the class field it has just opened.
        if (code == 2) {
          at = kF11;
          back = true;
        } else if (rec.PendingSwitch() == 3) {
          at = kF6;
          back = false;
        } else {
          at = kEarth;
          back = false;
        }
        break;

      case kEarth: {
        const std::string label = rec.inputTexts.Page11(23);
        std::int32_t bc = 0, hit = 0;
        if (pageState == 2) input::Lmtein(4, 21, 12, label, 8, bc, pageState, 1, hit);
        if (hit == 1) {
          int refusal = 0;
          // Only switching on can be refused; switching off is accepted at once. For type -1 a
          // height of 2.75 gives Ird(0.15) = 1 and message -102, as does a thickness below 0.24.
          if (!earth) {
            const float h = rec.WallHeight(w), d = rec.WallThickness(w);
            if (rec.UnitStrengthClass(w) == 2) refusal = -81;
            else if (type == -1 && (Ird(h - 2.6f) == 1 || Ird(d - 0.24f) == -1)) refusal = -102;
            else if (HasDoor(rec, w)) refusal = -104;
          }
          if (refusal != 0) {
            Message(refusal);
          } else {
            rec.EarthSwitch(w) = earth ? 0 : 1;
            pageState = 1;
            rec.PendingSwitch() = 1;
            // The earth fields stand left of column 40 and go out of use when the switch is turned
            // off, so a cursor in that half is marked with 2.
            if (rec.EarthSwitch(w) == 0 && StateWord(kStateCursorColumn) < 40) rec.PendingSwitch() = 2;
          }
        }
        // `earth` still holds the value from before the switch, so the button and the cells are
        // drawn from the record.
        if (pageState == 1 || hit == 1) {
          input::Lmknop(4, 21, 12, label, 8, rec.EarthSwitch(w) == 1 ? 1 : 0);
          input::Lmtief(21, 17, rec.EarthSwitch(w) == 1 ? 7 : 22, "");
        }
        at = kBlock;
        break;
      }

      case kBlock:
        // With earth pressure the four fields kF1 to kF4 are entered from the side the input comes
        // from: kF4 when going back, else kF1.
        if (earth) {
          at = back ? kF4 : kF1;
          break;
        }
        if (code == 5) {
          returnFive = true;
          break;
        }
        input::rdmsk(kInputMaskName, 23);
        // The four cleared cells are those of kF1 to kF4, whose old numbers would otherwise remain
        // on the screen.
        ClearCells(7, 20, 5);
        ClearCells(8, 20, 4);
        ClearCells(12, 5, 5);
        ClearCells(16, 5, 5);
        at = kPending;
        break;

      case kF1: {
        // The sign of the value holds the side and the field shows only its size. A stored -2.50
        // is shown as 2.50, and 3.00 typed over it is stored as -3.00.
        const float e = rec.EarthSideValue(w);
        NumberField(20, 7, "f5.2", std::fabs(e), 47, pageState, code, value);
        if (code == 2) {
          at = kTop;
          break;
        }
        if (code == 5) {
          returnFive = true;
          break;
        }
        if (code == 4) {
          at = kSides;
          break;
        }
        if (!route(kF1, kSides, kTop)) break;
        if (Mwerrl(value, -9, display)) break;
        rec.EarthSideValue(w) = (e < 0 ? -1.0f : 1.0f) * std::fabs(value);
        at = kSides;
        break;
      }

      case kSides: {
        const std::string plus = rec.inputTexts.Page11(20), minus = rec.inputTexts.Page11(21);
        std::int32_t bc = 0, hitPlus = 0, hitMinus = 0;
        if (pageState == 2) {
          input::Lmtein(25, 21, 7, plus, 6, bc, pageState, 1, hitPlus);
          input::Lmtein(32, 21, 8, minus, 6, bc, pageState, 1, hitMinus);
          // The side is changed by turning the sign, and a hit on either button does it. For a
          // value of zero neither button is shown pressed.
          if (hitPlus + hitMinus > 0) rec.EarthSideValue(w) = -rec.EarthSideValue(w);
        }
        if (pageState == 1 || hitPlus + hitMinus > 0) {
          input::Lmknop(25, 21, 7, plus, 6, Ird(rec.EarthSideValue(w)) == 1 ? 1 : 0);
          input::Lmknop(32, 21, 8, minus, 6, Ird(rec.EarthSideValue(w)) == -1 ? 1 : 0);
        }
        at = back ? kF1 : kF2;
        break;
      }

      case kF2:
        NumberField(20, 8, "f4.1", rec.EarthAngle(w), 50, pageState, code, value);
        if (!route(kF1, kF3, kTop)) break;
        // Accepted from 0 to 40, both ends included.
        if (Ird(value) == -1 || Ird(value - 40.0f) == 1) {
          Message(-23);
          break;
        }
        rec.EarthAngle(w) = value;
        at = kF3;
        break;

      case kF3:
        NumberField(5, 12, "f5.2", rec.GroundLoad(w), 49, pageState, code, value);
        if (!route(kF2, kF4, kTop)) break;
        if (MwerrlNonNeg(value, -10, display)) break;
        if (type == -1 && Ird(value - 5.0f) == 1) {
          Message(-103);
          break;
        }
        rec.GroundLoad(w) = value;
        at = kF4;
        break;

      case kF4: {
        NumberField(5, 16, "f5.2", rec.FillHeight(w), 48, pageState, code, value);
        if (!route(kF3, kPending, kTop)) break;
        if (Mwerrl(value, -9, display)) break;
        // The fill may not rise above the wall, for type -1 not above 2.5, and not above the sill
        // of an opening. A fill of 1.20 with a sill of 0.90 gives message -66.
        if (value > rec.WallHeight(w)) {
          Message(-25);
          break;
        }
        if (type == -1 && Ird(value - 2.5f) == 1) {
          Message(-135);
          break;
        }
        bool aboveSill = false;
        for (int i = 1; i <= std::clamp(rec.OpeningCount(w), 0, kOpeningRows); ++i)
          if (Ird(value - rec.OpeningSill(i, w)) == 1) aboveSill = true;
        if (aboveSill) {
          Message(-66);
          break;
        }
        rec.FillHeight(w) = value;
        at = kPending;
        break;
      }

      case kPending: {
        // Vypis decides what becomes of a pending switch: 3 begins a new pass at kTop, 2 first
        // sets the input state to 1, and otherwise the input goes on with kF5.
        const std::int32_t taken = input::Vypis(rec.PendingSwitch(), pageState);
        if (taken == 3) {
          at = kTop;
          break;
        }
        if (taken == 2) SetStateWord(kStateInput, 1);
        at = kF5;
        back = false;
        break;
      }

      case kF5: {
        LoadLists(38);
        List(3);
        PlaceEntries(9, 9, 9);
        TextField(51, 9, 5, EntryText(rec.UnitType(w), 5), 43, pageState, code, text);
        if (code == 2 || code == 5) {
          at = kBlock;
          back = true;
          break;
        }
        if (!route(kF5, kF6, kTop)) break;
        // The field holds five characters but the list is compared over six, so the text is filled
        // up with a blank.
        std::string six = text.substr(0, 5);
        six.resize(6, ' ');
        const std::int32_t e = EntryOfText(six, 6);
        if (e == 0) {
          input::Belmsk(1);
          break;
        }
        rec.UnitType(w) = e;
        // Only a notice: the unit type is already stored and the input goes on.
        if (UnitTypeClassRule(rec.UnitStrengthClass(w), e)) Message(-71);
        at = kF6;
        break;
      }

      case kF6: {
        // The class text is used only for type 2 with ClassTextFlag 1. Otherwise its cells are
        // cleared and the field is passed over.
        if (!classText) {
          ClearCells(10, 42, 35);
          skip(kF5, kF7);
          break;
        }
        if (pageState == 1) input::rdmsk(kInputMaskName, 39);
        LoadLists(38);
        List(10);
        PlaceEntries(6, 11, 11);
        TextField(70, 10, 5, rec.MasonryClassText(w).view(), 85, pageState, code, text);
        if (!route(kF5, kF7, kTop)) break;
        if (EntryOfText(text, 5) == 0) {
          input::Belmsk(1);
          break;
        }
        // With earth pressure the class "M 1.5" is refused and the field stays open.
        if (earth && text.substr(0, 5) == "M 1.5") {
          Message(-82);
          break;
        }
        rec.MasonryClassText(w) = Text<5>(text.substr(0, 5));
        at = kF7;
        break;
      }

      case kF7: {
        LoadLists(38);
        List(1);
        int help = 39;
        if (type == 2) {
          if (rec.ClassTextFlag(w) == 1) {
            DisableEntry(1);
            help = 130;
          } else {
            DisableEntry(5);
            // Class 8 is replaced by 12 before the field is shown, while ClassTextFlag is 0.
            if (rec.UnitStrengthClass(w) == 8) rec.UnitStrengthClass(w) = 12;
            help = 123;
          }
        }
        NumberField(65, 11, "f2.0", static_cast<float>(rec.UnitStrengthClass(w)), help, pageState, code, value);
        if (!route(kF6, kF8, kTop)) break;
        const std::int32_t v = Nearest(value);
        const std::int32_t entry = EntryOfValue(static_cast<float>(v));
        // A disabled entry is still found in the list, so it needs its own test.
        if (entry == 0 || EntryDisabled(entry)) {
          input::Belmsk(1);
          break;
        }
        // The counterpart of refusal -81 in kEarth: class 2 and earth pressure exclude each other,
        // whichever is entered first.
        if (earth && v == 2) {
          Message(-81);
          break;
        }
        // Unit class and mortar group must fit each other. The same rules are tested in kF8, so a
        // change of either value is checked against the other.
        if (type == 2 && rec.ClassTextFlag(w) == 0 && MortarClassRule(v, rec.MortarGroup(w)) != 0) {
          Message(-89);
          break;
        }
        if ((type == -1 || type == 1) && Mw_matte(rec.MortarGroup(w), v, type)) {
          Message(-30);
          break;
        }
        rec.UnitStrengthClass(w) = v;
        if (UnitTypeClassRule(v, rec.UnitType(w))) Message(-71);
        at = kF8;
        break;
      }

      case kF8: {
        LoadLists(38);
        List(2);
        mpull().listRow -= 1;
        mpull().listColumn += 1;
        int help = 40;
        if (type == 2) {
          const int g = rec.MortarGroup(w);
          // List entry e stands for mortar group e - 2. These groups are the entries 2, 3, 4, 8, 9
          // and 10 disabled next, so a stored one is replaced by group 3 before it could be shown.
          if (g == 0 || g == 1 || g == 2 || g == 6 || g == 7 || g == 8) rec.MortarGroup(w) = 3;
          for (int e : {2, 3, 4, 8, 9, 10}) DisableEntry(e);
          if (rec.ClassTextFlag(w) == 1) DisableEntry(1);
          help = rec.ClassTextFlag(w) == 1 ? 131 : 124;
        }
        TextField(55, 12, 6, EntryText(rec.MortarGroup(w) + 2, 6), help, pageState, code, text);
        if (!route(kF7, kF9, kTop)) break;
        const std::int32_t e = EntryOfText(text, 6);
        if (e == 0 || EntryDisabled(e)) {
          input::Belmsk(1);
          break;
        }
        const int g = e - 2;
        // Entry 3 is mortar group 1; it is refused with earth pressure or for a wall thinner than
        // 0.24.
        if (e == 3 && (earth || rec.WallThickness(w) < 0.24f)) {
          Message(-41);
          break;
        }
        if (type == 2 && rec.ClassTextFlag(w) == 0 && MortarClassRule(rec.UnitStrengthClass(w), g) != 0) {
          Message(-89);
          break;
        }
        if ((type == -1 || type == 1) && Mw_matte(g, rec.UnitStrengthClass(w), type)) {
          Message(-30);
          break;
        }
        rec.MortarGroup(w) = g;
        at = kF9;
        break;
      }

      case kF9: {
        mpull().HelpPictureNumber = 44;
        NumberField(58, 14, "f2.0", static_cast<float>(rec.SpreadAngle(w)), 45, pageState, code, value);
        if (!route(kF8, kF10, kTop)) break;
        // The limits 45 and 70 are tested on the whole number that is stored.
        const std::int32_t v = Nearest(value);
        if (v < 45 || v > 70) {
          Message(-20);
          break;
        }
        rec.SpreadAngle(w) = v;
        at = kF10;
        break;
      }

      case kF10:
        NumberField(60, 18, "f5.2", rec.WallWord22(w), 0, pageState, code, value);
        // Here code 5 leaves the page, so it is caught before route, which would lead to kTop.
        if (code == 5) {
          returnFive = true;
          break;
        }
        if (!route(kF9, kF11, kTop)) break;
        if (MwerrlNonNeg(value, -10, display)) break;
        rec.WallWord22(w) = value;
        at = kF11;
        break;

      case kF11:
        NumberField(60, 19, "f5.2", rec.WallWord23(w), 0, pageState, code, value);
        if (!route(kF10, kClass, kTop)) break;
        if (MwerrlNonNeg(value, -10, display)) break;
        rec.WallWord23(w) = value;
        at = kClass;
        break;

      case kClass: {
        at = kEnd;
        const std::string off = rec.inputTexts.Page7(1), on = rec.inputTexts.Page7(2);
        if (type != 2) {
          if (pageState == 1 || rec.PendingSwitch() > 0) input::Lmtief(21, 51, 26, "      " + off);
          break;
        }
        if (pageState == 1 || rec.PendingSwitch() > 0) Lmfill(21, 51, 1, 27, 2);
        std::int32_t bc = 0, hitOff = 0, hitOn = 0;
        if (pageState == 2) {
          input::Lmtein(51, 21, 13, off, 9, bc, pageState, 1, hitOff);
          input::Lmtein(64, 21, 14, on, 11, bc, pageState, 1, hitOn);
        }
        // A single hit on either button turns the flag over.
        if (hitOff + hitOn == 1) {
          rec.ClassTextFlag(w) = rec.ClassTextFlag(w) == 1 ? 0 : 1;
          if (rec.ClassTextFlag(w) == 1) {
            // With the flag on, entry 1 of the mortar list is disabled. Group -1 belongs to it, so
            // groups below 1 become 3, and a class of 0 becomes 12.
            if (rec.UnitStrengthClass(w) == 0) rec.UnitStrengthClass(w) = 12;
            if (rec.MortarGroup(w) < 1) rec.MortarGroup(w) = 3;
          }
          RememberCursor(rec.ResumeRow(), rec.ResumeColumn());
          // Row 10, column 70 is the place of the kF6 field. A cursor already there is not moved
          // back by kTop, which only sets the input state.
          rec.ResumeMode() = CursorAt(10, 70) ? -1 : 1;
          pageState = 1;
          rec.PendingSwitch() = 3;
          // A code 2 left over here would send kStart to the last field instead of to kF6.
          code = 0;
          at = kStart;
          break;
        }
        if (pageState == 1 || rec.PendingSwitch() > 0) {
          input::Lmknop(51, 21, 13, off, 9, rec.ClassTextFlag(w) == 0 ? 1 : 0);
          input::Lmknop(64, 21, 14, on, 11, rec.ClassTextFlag(w) == 1 ? 1 : 0);
        }
        break;
      }

      case kEnd: {
        const std::int32_t taken = input::Vypis(rec.PendingSwitch(), pageState);
        if (taken == 3) {
          at = kTop;
          break;
        }
        // A switch still pending at the end takes the input back to the material fields from kF5
        // on.
        if (taken == 1 || taken == 2) {
          if (taken == 2) SetStateWord(kStateInput, 1);
          at = kF5;
          back = false;
          break;
        }
        input::Lmclbf();
        input::Endc(pageState, code);
        // The state stays kEnd, so the key bar waits again.
        if (code == 4) break;
        if (code == 3) return;
        if (code == 5) {
          at = kTop;
          break;
        }
        // Goes to kStart and not to kTop, since kTop would clear the code that leads back to the
        // last field.
        if (code == 2) {
          at = kStart;
          break;
        }
        at = kClosing;
        break;
      }

      case kClosing:
        // A failed check keeps the user on the page; otherwise the call returns with the code that
        // Endc left.
        if (SystemMaterialClosingCheck(rec, display, pageState) != 0) {
          at = kTop;
          break;
        }
        return;
    }
  }
}

}  // namespace vx::masonry
