// Step 1 of the separate-walls input: the earth pressure and the material of
// the current wall (page 2 of the input).
#include <algorithm>
#include <cmath>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/step_menu.h"
#include "input/draw/table_editor.h"
#include "input/mask_file.h"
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

// The stations of the page. Most are a field or a button group; kBlock and kPending take no input
// and only decide where the input goes on, kEnd waits for the page end and kDone leaves with code
// 3.
enum At { kTop, kBlock, kF1, kSides, kF2, kF3, kF4, kPending, kF5, kF6, kF7, kF8, kF9, kF10, kClass, kEnd, kDone };

// Five characters, the length in which class texts are stored and compared on this page.
constexpr const char* kClassTextM15 = "M 1.5";

bool IsText(const Text<5>& t, std::string_view s) { return t.view() == s; }

// The description of a wall code ("I", "e", "z") from the input texts.
void ShowCodeDescription(const Mwein& rec, char code) {
  // The position in "Iez" selects a slice of 24 characters: "e" is at 1 and takes characters 24 to
  // 47. An unknown code writes 24 blanks, which wipes the description shown before.
  const std::string codes = "Iez";
  const std::size_t k = codes.find(code);
  std::string text(24, ' ');
  if (k != std::string::npos) text = rec.inputTexts.Page7(4).substr(24 * k, 24);
  Fnw(52, 17, 24, text);
}

}  // namespace

// Runs the page as a state machine: `at` names the station and each turn of the loop handles one.
// With pageState 1 the stations draw their fields and buttons, with 2 they test buttons and take
// input. A station that breaks without changing `at` is run again, which is how a refused value
// keeps the input in its field.
void Mwms_2(Mwein& rec, std::int32_t& code) {
  const InputRoutines& R = inputRoutines();
  ScreenCheckDisplay display;
  std::int32_t pageState = 1;
  if (code != 5) input::Eas();
  if (rec.WallCount() > 0) rec.RedrawMode() = 2;
  R.Mwtabb(rec, 2, 20);
  FramedMask(21);
  FramedMask(22);
  input::Lmtief(21, 42, 8, rec.inputTexts.Page7(3));
  input::rdmsk(kInputMaskName, 28);

  At at = kTop;
  // Keeps the direction of travel, so that a station that does not apply to the wall is passed
  // backwards as well as forwards.
  bool back = false;
  float value = 0;
  std::string text;
  // The code of a field: true when the value is to be checked; otherwise
  // `at` is where the input goes.
  auto route = [&](At prev, At next) {
    // Code 1 jumps to the page end, 2 goes back, 3 leaves, 4 goes on without checking or storing
    // the value, and 5 starts again at the top. With any other code the caller checks and stores
    // the value and sets `at` itself.
    switch (code) {
      case 1: at = kEnd; back = false; return false;
      case 2: at = prev; back = true; return false;
      case 3: at = kDone; return false;
      case 4: at = next; back = false; return false;
      case 5: at = kTop; back = false; return false;
      default: back = false; return true;
    }
  };
  auto skip = [&](At prev, At next) { at = back ? prev : next; };

  for (;;) {
    // Read anew on each turn, since a station can change the wall or its switches. Within a turn
    // these values stay as they were, so kTop takes the wall number again after the button
    // routines, which get the record by reference.
    const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
    const int type = rec.WallType(w);
    const bool earth = rec.EarthSwitch(w) == 1;
    const bool classText = type == 2 && rec.ClassTextFlag(w) == 1;
    switch (at) {
      case kDone:
        code = 3;
        return;

      case kTop: {
        bool toClassText = false;
        // A redraw that interrupted the input left ResumeMode behind: 1 puts the cursor back
        // through SaveRestoreCursor, -1 sends the input to kF6 instead, because the field it stood
        // in may no longer apply.
        if (pageState == 2) {
          if (rec.ResumeMode() == 1) {
            SaveRestoreCursor(rec, 2);
          } else if (rec.ResumeMode() == -1) {
            SetStateWord(kStateInput, 1);
            rec.ResumeMode() = 0;
            toClassText = true;
          }
          if (WallNameBlank(rec)) {
            // Naming works on a copy, so its ending does not overwrite the code of the page.
            std::int32_t nameCode = code;
            R.Mwname(rec, nameCode);
            if (nameCode == 3) {
              rec.CurrentWall() = std::max(rec.WallCount(), 1);
              pageState = 1;
              SetStateWord(kStateInput, 1);
            }
            R.AppendWall(rec);
          }
        }
        std::int32_t buttonCode = 0, hit = 0;
        const std::string rename = rec.inputTexts.Page11(7);
        input::Lmtein(41, rec.TabRow(), 6, rename, 2, buttonCode, pageState, 1, hit);
        if (hit == 1 && pageState == 2) R.Mwname(rec, code);
        input::Lmtief(rec.TabRow(), 48, 12, " " + std::string(rec.WallName(w).view().substr(0, 10)));
        R.Mwkop(rec, pageState, code);
        R.Mwloe(rec, pageState, code);
        R.WallTabs(rec, pageState, code);
        // A return of 1 ends the page at once, with the code that the routine left.
        if (R.Mwoum(rec, pageState, code) == 1) return;
        const std::int32_t before = pageState;
        R.Mwteil(rec, pageState, code);
        // Mwteil has asked for a redraw by setting the state back to 1. The three positions are
        // those of kF6, kF10 and kF7; from there the input resumes at kF6, from other fields at
        // the remembered cursor. Going to kF5 passes over kPending, so the pending 3 is first
        // handed to Vypis at kEnd, after the right-hand fields are redrawn.
        if (before == 2 && pageState == 1) {
          RememberCursor(rec.ResumeRow(), rec.ResumeColumn());
          rec.ResumeMode() = CursorAt(11, 70) || CursorAt(17, 50) || CursorAt(12, 65) ? -1 : 1;
          rec.PendingSwitch() = 3;
          at = kF5;
          back = false;
          break;
        }
        // The earth-pressure switch.
        const int cw = std::clamp(rec.CurrentWall(), 1, kWalls);
        const std::string label = rec.inputTexts.Page11(23);
        std::int32_t switchHit = 0;
        if (pageState == 2) input::Lmtein(4, 21, 12, label, 8, buttonCode, pageState, 1, switchHit);
        if (switchHit == 1) {
          int refusal = 0;
          // The refusals are tested only when the switch is being turned on; turning it off is
          // possible at any time. A later test overwrites an earlier number, so -102 wins over -81
          // and -82.
          if (rec.EarthSwitch(cw) == 0) {
            const int t = rec.WallType(cw);
            if (t == 2 && rec.ClassTextFlag(cw) == 1 && IsText(rec.MasonryClassText(cw), kClassTextM15)) refusal = -82;
            else if (rec.UnitStrengthClass(cw) == 2) refusal = -81;
            // Ird is compared as a sign here. For type -1 a height of 2.75 exceeds 2.6 and is
            // refused, as is a thickness of 0.175, which is below 0.24; a dimension still at 0 is
            // not judged.
            const float h = rec.WallHeight(cw), d = rec.WallThickness(cw);
            if (t == -1 && Ird(h) == 1 && Ird(h - 2.6f) == 1) refusal = -102;
            if (t == -1 && Ird(d) == 1 && Ird(d - 0.24f) == -1) refusal = -102;
          }
          if (refusal != 0) {
            Message(refusal);
          } else {
            rec.EarthSwitch(cw) = rec.EarthSwitch(cw) == 1 ? 0 : 1;
            pageState = 1;
            rec.PendingSwitch() = 1;
            // The fields left of column 40 go away with the earth pressure. If the cursor stood in
            // one of them, 2 is left pending instead of 1, and kPending or kEnd then sets the
            // input word before going to kF5.
            if (rec.EarthSwitch(cw) == 0 && StateWord(kStateCursorColumn) < 40) rec.PendingSwitch() = 2;
          }
        }
        if (pageState == 1 || switchHit == 1) {
          input::Lmknop(4, 21, 12, label, 8, rec.EarthSwitch(cw) == 1 ? 1 : 0);
          // Width 7 ends at column 23 and leaves room for the sign buttons that start at column
          // 25; width 22 runs over their area when the switch is off.
          input::Lmtief(21, 17, rec.EarthSwitch(cw) == 1 ? 7 : 22, "");
        }
        at = toClassText ? kF6 : kBlock;
        back = false;
        break;
      }

      case kBlock:
        // With earth pressure this leads into the left-hand fields, at their last one when coming
        // back from kF5. Without it the four fields are cleared and kPending resets the direction,
        // so going back from kF5 ends in kF5 again.
        if (earth) {
          at = back ? kF4 : kF1;
          break;
        }
        input::rdmsk(kInputMaskName, 23);
        ClearCells(7, 20, 5);
        ClearCells(8, 20, 4);
        ClearCells(12, 5, 5);
        ClearCells(16, 5, 5);
        at = kPending;
        break;

      case kF1: {
        const float e = rec.EarthSideValue(w);
        // The field shows the amount only; the sign belongs to the buttons of kSides. A stored
        // -3.5 appears as 3.5, and typing 4 stores -4. A stored 0 takes the plus sign.
        NumberField(20, 7, "f5.2", std::fabs(e), 47, pageState, code, value);
        if (code == 2) {
          at = kF1;  // the first field of the page stays
          back = false;
          break;
        }
        if (!route(kF1, kSides)) break;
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
          // A hit on either button reverses the sign, whichever is pressed at the time; they act
          // as one switch with the common hot key 6.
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
        if (!route(kF1, kF3)) break;
        // Accepts 0 to 40 with both ends included: 40 passes, 41 gives the message and the field
        // is asked again.
        if (Ird(value) == -1 || Ird(value - 40.0f) == 1) {
          Message(-23);
          break;
        }
        rec.EarthAngle(w) = value;
        at = kF3;
        break;

      case kF3:
        NumberField(5, 12, "f5.2", rec.GroundLoad(w), 49, pageState, code, value);
        if (!route(kF2, kF4)) break;
        if (MwerrlNonNeg(value, -10, display)) break;
        // The limit of 5 holds for type -1 only, and exactly 5 still passes.
        if (type == -1 && Ird(value - 5.0f) == 1) {
          Message(-103);
          break;
        }
        rec.GroundLoad(w) = value;
        at = kF4;
        break;

      case kF4:
        NumberField(5, 16, "f5.2", rec.FillHeight(w), 48, pageState, code, value);
        if (!route(kF3, kPending)) break;
        if (Mwerrl(value, -9, display)) break;
        // Compared with the wall height only once that is entered; a height of 0 sets no limit.
        // Type -1 has the further limit of 2.5 below.
        if (Ird(rec.WallHeight(w)) == 1 && value > rec.WallHeight(w)) {
          Message(-25);
          break;
        }
        if (type == -1 && Ird(value - 2.5f) == 1) {
          Message(-135);
          break;
        }
        rec.FillHeight(w) = value;
        at = kPending;
        break;

      case kPending: {
        const std::int32_t taken = input::Vypis(rec.PendingSwitch(), pageState);
        if (taken == 3) {
          at = kTop;
          break;
        }
        // The field that held the cursor was cleared with the earth pressure, so the input word is
        // set before the right-hand fields take over.
        if (taken == 2) SetStateWord(kStateInput, 1);
        at = kF5;
        back = false;
        break;
      }

      case kF5: {
        LoadLists(28);
        List(3);
        PlaceEntries(9, 9, 9);
        TextField(51, 9, 5, EntryText(rec.UnitType(w), 5), 43, pageState, code, text);
        // Handled before route, which would send code 5 to the top. Both codes go through kBlock,
        // since only there is it known whether the left-hand fields exist.
        if (code == 2 || code == 5) {
          at = kBlock;
          back = true;
          break;
        }
        if (!route(kF5, kF6)) break;
        const std::int32_t e = EntryOfText(text, 5);
        if (e == 0) {
          input::Belmsk(1);
          break;
        }
        // The entry number itself is stored, not the text.
        rec.UnitType(w) = e;
        // Only a notice: the unit type is already stored and the input goes on. kF7 does the same
        // after a new strength class.
        if (UnitTypeClassRule(rec.UnitStrengthClass(w), e)) Message(-71);
        at = kF6;
        break;
      }

      case kF6: {
        // The field exists only for type 2 with the class text switched on. Otherwise its row is
        // cleared and the input moves on in the direction it came from.
        if (!classText) {
          ClearCells(11, 42, 35);
          skip(kF5, kF7);
          break;
        }
        if (pageState == 1) input::rdmsk(kInputMaskName, 29);
        LoadLists(28);
        List(10);
        PlaceEntries(6, 13, 13);
        TextField(70, 11, 5, rec.MasonryClassText(w).view(), 85, pageState, code, text);
        if (!route(kF5, kF7)) break;
        if (EntryOfText(text, 5) == 0) {
          input::Belmsk(1);
          break;
        }
        // The counterpart of the refusal in kTop: whichever of the two is entered second is turned
        // down, so "M 1.5" and earth pressure do not meet through this page.
        if (earth && text.substr(0, 5) == kClassTextM15) {
          Message(-82);
          break;
        }
        rec.MasonryClassText(w) = Text<5>(text.substr(0, 5));
        at = kF7;
        break;
      }

      case kF7: {
        LoadLists(28);
        List(1);
        // Must follow List, which loads the definition again on each turn; the shift therefore
        // does not add up.
        mpull().listRow += 1;
        int help = 39;
        if (type == 2) {
          if (rec.ClassTextFlag(w) == 1) {
            DisableEntry(1);
            // Replaced in the record before the field is shown, so 0 with the class text on, or 8
            // with it off, becomes 12 even if nothing is typed.
            if (rec.UnitStrengthClass(w) == 0) rec.UnitStrengthClass(w) = 12;
            if (rec.MortarGroup(w) < 1) rec.MortarGroup(w) = 3;
            help = 130;
          } else {
            DisableEntry(5);
            if (rec.UnitStrengthClass(w) == 8) rec.UnitStrengthClass(w) = 12;
            help = 123;
          }
        }
        NumberField(65, 12, "f2.0", static_cast<float>(rec.UnitStrengthClass(w)), help, pageState, code, value);
        if (!route(kF6, kF8)) break;
        const std::int32_t v = Nearest(value);
        const std::int32_t entry = EntryOfValue(static_cast<float>(v));
        // An entry disabled above is still found by its value, hence the second test.
        if (entry == 0 || EntryDisabled(entry)) {
          input::Belmsk(1);
          break;
        }
        if (earth && v == 2) {
          Message(-81);
          break;
        }
        // Strength class and mortar group are checked as a pair, here against the stored group and
        // in kF8 against the stored class. For type 2 with the class text on, neither pair rule
        // applies.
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
        LoadLists(28);
        List(2);
        mpull().listColumn += 2;
        int help = 40;
        if (type == 2) {
          const int g = rec.MortarGroup(w);
          // These groups belong to entries 3, 4, 8, 9 and 10, which are disabled just below; 3
          // takes their place so that the field does not open on a disabled entry.
          if (g == 1 || g == 2 || g == 6 || g == 7 || g == 8) rec.MortarGroup(w) = 3;
          for (int e : {2, 3, 4, 8, 9, 10}) DisableEntry(e);
          if (rec.ClassTextFlag(w) == 1) DisableEntry(1);
          help = rec.ClassTextFlag(w) == 1 ? 131 : 124;
        }
        // The list runs two ahead of the group number: group 3 is entry 5, and entry 1 is group
        // -1. The same offset is taken off again after the input.
        TextField(55, 13, 6, EntryText(rec.MortarGroup(w) + 2, 6), help, pageState, code, text);
        if (!route(kF7, kF9)) break;
        const std::int32_t e = EntryOfText(text, 6);
        if (e == 0 || EntryDisabled(e)) {
          input::Belmsk(1);
          break;
        }
        const int g = e - 2;
        const float d = rec.WallThickness(w);
        // Entry 3 is group 1. It is refused with earth pressure or for an entered thickness under
        // 0.24; 0.24 itself passes.
        if (e == 3 && (earth || (Ird(d) == 1 && Ird(d - 0.24f) == -1))) {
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
        LoadLists(28);
        List(6);
        mpull().listColumn = 68;
        mpull().listRow = 15;
        if (type == -1) DisableEntry(1);
        NumberField(65, 15, "f1.0", static_cast<float>(rec.WallWord24(w)), 77, pageState, code, value);
        if (!route(kF8, kF10)) break;
        const std::int32_t v = Nearest(value);
        const std::int32_t entry = EntryOfValue(static_cast<float>(v));
        // Only a missing entry is refused here. Value 1 on type -1 has its own message in the next
        // test, so EntryDisabled is not asked.
        if (entry == 0) {
          input::Belmsk(1);
          break;
        }
        if (type == -1 && v == 1) {
          Message(-128);
          break;
        }
        rec.WallWord24(w) = v;
        at = kF10;
        break;
      }

      case kF10: {
        // Only type -1 has this field; for other types rows 17 and 18 are cleared and the input
        // passes on.
        if (type != -1) {
          Lmfill(17, 42, 2, 35, 2);
          skip(kF9, kClass);
          break;
        }
        if (pageState == 1) {
          input::rdmsk(kInputMaskName, 35);
          ShowCodeDescription(rec, rec.Code(w));
          TextField(50, 17, 1, std::string(1, rec.Code(w)), 0, pageState, code, text);
        } else {
          input::rdmsk(kInputMaskName, 100);
          // Takes the definition from mask 100 read just before, not from the lists of mask 28
          // that the other fields use.
          List(1);
          TextField(50, 17, 1, std::string(1, rec.Code(w)), 0, pageState, code, text);
          input::rdmsk(kInputMaskName, 99);
        }
        if (!route(kF9, kClass)) break;
        // The search is case-sensitive: "I" is accepted and "i" is not. The test for an empty text
        // must come first, as text[0] is read next.
        if (text.empty() || std::string("Iez").find(text[0]) == std::string::npos) {
          input::Belmsk(1);
          break;
        }
        rec.Code(w) = text[0];
        ShowCodeDescription(rec, rec.Code(w));
        at = kClass;
        break;
      }

      case kClass: {
        if (back) {
          at = kF10;
          break;
        }
        at = kEnd;
        const std::string off = rec.inputTexts.Page7(1), on = rec.inputTexts.Page7(2);
        // Other types have no choice here and get the "off" text as a plain label.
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
        // Either button flips the flag, but a turn that reports both hits changes nothing.
        if (hitOff + hitOn == 1) {
          rec.ClassTextFlag(w) = rec.ClassTextFlag(w) == 1 ? 0 : 1;
          if (rec.ClassTextFlag(w) == 1) {
            // The same replacements as in kF7, made at once so the redraw starting at kF5 already
            // finds usable values.
            if (rec.UnitStrengthClass(w) == 0) rec.UnitStrengthClass(w) = 12;
            if (rec.MortarGroup(w) < 1) rec.MortarGroup(w) = 3;
          }
          RememberCursor(rec.ResumeRow(), rec.ResumeColumn());
          // Row 11, column 70 is the class text field, which depends on this flag; from there the
          // input resumes at kF6, which passes on to kF7 if the field is gone.
          rec.ResumeMode() = CursorAt(11, 70) ? -1 : 1;
          pageState = 1;
          rec.PendingSwitch() = 3;
          at = kF5;
          break;
        }
        if (pageState == 1 || rec.PendingSwitch() > 0) {
          input::Lmknop(51, 21, 13, off, 9, rec.ClassTextFlag(w) == 0 ? 1 : 0);
          input::Lmknop(64, 21, 14, on, 11, rec.ClassTextFlag(w) == 1 ? 1 : 0);
        }
        break;
      }

      case kEnd: {
        // Asked again here for switches that bypassed kPending or were set after it, such as the 3
        // left by kClass.
        const std::int32_t taken = input::Vypis(rec.PendingSwitch(), pageState);
        if (taken == 3) {
          at = kTop;
          break;
        }
        if (taken == 1 || taken == 2) {
          if (taken == 2) SetStateWord(kStateInput, 1);
          at = kF5;
          back = false;
          break;
        }
        input::Lmclbf();
        input::Endc(pageState, code);
        if (code == 4) break;  // the key bar again
        if (code == 3) return;
        if (code == 5) {
          at = kTop;
          break;
        }
        // Back from the page end leads to the last field; for types other than -1, kF10 passes the
        // input on to kF9.
        if (code == 2) {
          at = kF10;
          back = true;
          break;
        }
        // The page is left normally only when the closing check returns 0; otherwise it starts
        // again at the top.
        if (SeparateWallsClosingCheck(rec, display, pageState) != 0) {
          at = kTop;
          break;
        }
        return;
      }
    }
  }
}

}  // namespace vx::masonry
