/*
 * Tests and draws the sign and class-flag buttons of the earth-pressure and material pages and
 * decides whether an entered strength class or mortar group is refused. Buttons are hit-tested
 * only in page state 2. The refusal functions change nothing and return a message number, or 0
 * when the entry is accepted. A class-flag hit leaves its redraw to a later call, through the page
 * state and the pending switch.
 */
#include "masonry/input/draw/earth_material.h"

#include <string>

#include "input/draw/page_end.h"
#include "input/draw/table_editor.h"
#include "input/numpic.h"
#include "masonry/input/draw/page_fields.h"
#include "masonry/input/rules.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::masonry::earth {

using input::Ird;

void SideButtons(Mwein& rec, int w, std::int32_t pageState) {
  const std::string plus = rec.inputTexts.Page11(20), minus = rec.inputTexts.Page11(21);
  std::int32_t bc = 0, hitPlus = 0, hitMinus = 0;
  if (pageState == 2) {
    input::Lmtein(25, 21, 7, plus, 6, bc, pageState, 1, hitPlus);
    input::Lmtein(32, 21, 8, minus, 6, bc, pageState, 1, hitMinus);
    if (hitPlus + hitMinus > 0) {
      // Either button negates the value, whichever is lit: 1 becomes -1, and the drawing below
      // then lights the minus button.
      rec.EarthSideValue(w) = -rec.EarthSideValue(w);
      // The click is taken: the input goes on from the first field instead
      // of moving on to the button again.
      page::SetStateWord(kStateInput, 1);
    }
  }
  if (pageState == 1 || hitPlus + hitMinus > 0) {
    input::Lmknop(25, 21, 7, plus, 6, Ird(rec.EarthSideValue(w)) == 1 ? 1 : 0);
    input::Lmknop(32, 21, 8, minus, 6, Ird(rec.EarthSideValue(w)) == -1 ? 1 : 0);
  }
}

std::int32_t TakePendingSwitch(Mwein& rec, std::int32_t& pageState) {
  const std::int32_t taken = input::Vypis(rec.PendingSwitch(), pageState);
  if (taken == 2) page::SetStateWord(kStateInput, 1);
  return taken;
}

int StrengthClassRefusal(const Mwein& rec, int w, int v) {
  const int type = rec.WallType(w);
  // The first rule that applies decides the message. MortarRefusal tests the same pairing from the
  // other side, so the rule holds whichever of the two is entered last.
  if (rec.EarthSwitch(w) == 1 && v == 2) return -81;
  if (type == 2 && rec.ClassTextFlag(w) == 0 && MortarClassRule(v, rec.MortarGroup(w)) != 0) return -89;
  if ((type == -1 || type == 1) && Mw_matte(rec.MortarGroup(w), v, type)) return -30;
  return 0;
}

int MortarRefusal(const Mwein& rec, int w, int e, bool thin) {
  // Entry 3 stands for group 1 (3 - 2), the group refused under the earth switch or on a thin
  // wall.
  const int type = rec.WallType(w), g = e - 2;
  if (e == 3 && (rec.EarthSwitch(w) == 1 || thin)) return -41;
  if (type == 2 && rec.ClassTextFlag(w) == 0 && MortarClassRule(rec.UnitStrengthClass(w), g) != 0) return -89;
  if ((type == -1 || type == 1) && Mw_matte(g, rec.UnitStrengthClass(w), type)) return -30;
  return 0;
}

bool ClassFlagButtons(Mwein& rec, int w, std::int32_t& pageState, std::int32_t classTextRow) {
  const std::string off = rec.inputTexts.Page7(1), on = rec.inputTexts.Page7(2);
  const bool redraw = pageState == 1 || rec.PendingSwitch() > 0;
  if (rec.WallType(w) != 2) {
    if (redraw) input::Lmtief(21, 51, 26, "      " + off);
    return false;
  }
  // The 27 cleared columns are the widths of both buttons, 13 from column 51 and 14 from column
  // 64.
  if (redraw) Lmfill(21, 51, 1, 27, 2);
  std::int32_t bc = 0, hitOff = 0, hitOn = 0;
  if (pageState == 2) {
    input::Lmtein(51, 21, 13, off, 9, bc, pageState, 1, hitOff);
    input::Lmtein(64, 21, 14, on, 11, bc, pageState, 1, hitOn);
  }
  if (hitOff + hitOn == 1) {
    rec.ClassTextFlag(w) = rec.ClassTextFlag(w) == 1 ? 0 : 1;
    if (rec.ClassTextFlag(w) == 1) {
      // Switching the flag on fills in only what is unset; a class or group already chosen stays.
      if (rec.UnitStrengthClass(w) == 0) rec.UnitStrengthClass(w) = 12;
      if (rec.MortarGroup(w) < 1) rec.MortarGroup(w) = 3;
    }
    page::RememberCursor(rec.ResumeRow(), rec.ResumeColumn());
    rec.ResumeMode() = page::CursorAt(classTextRow, 70) ? -1 : 1;
    pageState = 1;
    rec.PendingSwitch() = 3;
    return true;
  }
  if (redraw) {
    input::Lmknop(51, 21, 13, off, 9, rec.ClassTextFlag(w) == 0 ? 1 : 0);
    input::Lmknop(64, 21, 14, on, 11, rec.ClassTextFlag(w) == 1 ? 1 : 0);
  }
  return false;
}

}  // namespace vx::masonry::earth
