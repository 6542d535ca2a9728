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

void Mwmsk4(Mwein& rec, std::int32_t& code) {
  ScreenCheckDisplay display;
  std::int32_t pageState = 1;
  rec.RedrawMode() = 4;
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
          bool refused = Mwerrl(v, -9, display);
          if (!refused && basement && v < rec.FillHeight(w) - 0.0001f) display.Message(-25), refused = true;
          if (!refused && simplified && Ird(v - 20.0f) == 1) display.Message(-96), refused = true;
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
