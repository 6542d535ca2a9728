/*
 * Runs the walls page as a state machine: Mwmsk1 loops over a switch in which each state draws or
 * edits one part of the page and then picks the next state. The key code left by a part decides
 * the direction, while the page state, passed by reference through the parts, tells them whether
 * to show (1) or edit (2). Values go into the shared input record only after their checks pass.
 * The page is left through the check of all walls, or at once with code 3.
 */
#include "masonry/input/draw/system_walls.h"

#include <algorithm>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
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

// The stations of the page, listed from top to bottom. Moves name their target explicitly, so
// nothing depends on the numeric order.
enum At { kMasks, kTop, kLength, kHeight, kThickness, kWallCode, kCrossWalls, kOpenings, kEnd, kClosing };

// Help of every field of the page: 38 in the message box of F1, 37 the
// second help number.
constexpr std::int32_t kHelp = 38, kSecondHelp = 37;

// Tolerance of the plain comparisons of the runs against the length.
constexpr float kRunSlack = 0.0001f;

// The message of a shortened wall whose tables no longer fit (0: they fit).
// The last of the three that applies is shown.
std::int32_t ShorterWallRefusal(const Mwein& rec, int w, float length) {
  // Each later test overwrites the earlier result. With a new length of 4.000, a left run of 4.200
  // sets -2, and an opening run of 4.100 then turns it into -4. A table without rows is skipped.
  std::int32_t refusal = 0;
  const int left = rec.CrossWallRowsLeft(1, w), right = rec.CrossWallRowsRight(1, w);
  if (left > 0 && RowRunSum(rec, left, 2, w) > length + kRunSlack) refusal = -2;
  if (right > 0 && RowRunSum(rec, right, 2, w) > length + kRunSlack) refusal = -3;
  if (rec.OpeningCount(w) > 0 && OpeningRunSum(rec, 1, 2, w) > length + kRunSlack) refusal = -4;
  return refusal;
}

// True when an opening of wall w would keep less than 0.1249 above its top
// under the height.
bool OpeningTooHigh(const Mwein& rec, int w, float height) {
  // The count is held to the table size so that the loop cannot read past the last row.
  const int openings = std::clamp(rec.OpeningCount(w), 0, kOpeningRows);
  // For a height of 2.500 the limit is 2.3751: sill 0.900 plus opening 1.500 gives 2.400 and is
  // too high, while a top at 2.375 passes. The odd 0.1249 thus lets a remainder of 0.125 through
  // despite float rounding.
  for (int i = 1; i <= openings; ++i)
    if (height - 0.1249f < rec.OpeningSill(i, w) + rec.OpeningHeight(i, w)) return true;
  return false;
}

}  // namespace

void Mwmsk1(Mwein& rec, std::int32_t& code) {
  const InputRoutines& R = inputRoutines();
  ScreenCheckDisplay display;
  std::int32_t pageState = 1;
  if (code != 5) input::Eas();
  if (rec.WallCount() > 0) rec.RedrawMode() = 2;
  R.Mwtab1(rec, 1, 18);

  // Coming back from step 2 enters at the openings.
  bool enterAtOpenings = code == 2;
  // Direction of the last move is kept in back, beside this state, so that a station with nothing
  // to edit can be passed in the direction of travel.
  At at = kMasks;
  float value = 0;
  std::string text;
  bool back = false;
  // The codes of the fields: false when the code moved the cursor (at set),
  // true when the value typed is to be checked.
  auto route = [&](At prev, At next, At onFive, At onOne) -> bool {
    // Code 2 goes one station back and 4 one forward, while 1 and 5 jump to targets the field
    // chooses. Code 3 leaves the station unchanged, and the loop head then returns with it. Any
    // other code means a typed value.
    switch (code) {
      case 1: at = onOne; back = false; return false;
      case 2: at = prev; back = true; return false;
      case 3: return false;
      case 4: at = next; back = false; return false;
      case 5: at = onFive; back = false; return false;
      default: back = false; return true;
    }
  };

  for (;;) {
    // Code 3 ends the page here for every field and table, so their cases only need to break with
    // the code intact. The masks and the top are exempt because the top resets the code.
    if (code == 3 && at != kMasks && at != kTop) return;
    // Taken anew each round because the page top can switch walls; the clamp keeps the index
    // within 1 to kWalls.
    const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
    switch (at) {
      case kMasks:
        input::rdmsk(kInputMaskName, 12);
        input::Lmtief(21, 5, 8, "");
        input::rdmsk(kInputMaskName, 15);
        at = kTop;
        break;

      case kTop: {
        // A new pass: the code that led here is spent.
        code = 0;
        if (pageState == 2) {
          // Puts the cursor back where it stood when the picture was switched on, once the fields
          // are showing again.
          if (rec.ResumeMode() == 1 && rec.FramePending() == 0) SaveRestoreCursor(rec, 2);
          if (WallNameBlank(rec)) {
            std::int32_t named = 0;
            R.Mwname(rec, named);
            // Unless naming ended with 3, the page falls back to showing, so the rest of this pass
            // draws the top instead of testing it for clicks.
            if (named != 3) {
              pageState = 1;
              SetStateWord(kStateInput, 1);
              R.WallTabs(rec, pageState, code);
            }
          }
        }
        const std::string rename = rec.inputTexts.Page11(7);
        // The same button is drawn in the show pass and tested for a hit in the edit pass; both
        // calls must keep the same position and width.
        if (pageState == 1) {
          input::Lmknop(13, rec.TabRow(), 6, rename, 4, 0);
        } else {
          std::int32_t bc = 0, hit = 0;
          input::Lmtein(13, rec.TabRow(), 6, rename, 4, bc, pageState, 1, hit);
          if (hit == 1) {
            std::int32_t named = 0;
            R.Mwname(rec, named);
            SetStateWord(kStateInput, 1);
          }
        }
        input::Lmtief(rec.TabRow(), 20, 12,
                      " " + std::string(rec.WallName(std::clamp(rec.CurrentWall(), 1, kWalls)).view().substr(0, 10)));
        R.Mwkop(rec, pageState, code);
        R.Mwloe(rec, pageState, code);
        R.WallTabs(rec, pageState, code);
        R.Mwteil(rec, pageState, code);

        const std::string picture = rec.inputTexts.Page11(9);
        if (pageState == 1) {
          input::Lmknop(70, rec.TabRow(), 9, picture, 3, rec.FramePending() == 1 ? 1 : 0);
        } else {
          std::int32_t bc = 0, hit = 0;
          input::Lmtein(70, rec.TabRow(), 9, picture, 3, bc, pageState, 1, hit);
          if (hit == 1) {
            SetStateWord(kStateInput, 1);
            // A wall beyond the count is not yet part of the system, so the picture cannot be
            // switched on for it.
            if (rec.FramePending() == 0 && rec.CurrentWall() > rec.WallCount()) {
              Message(-1);
            } else {
              rec.FramePending() = rec.FramePending() == 1 ? 0 : 1;
              pageState = 1;
              input::Lmknop(70, rec.TabRow(), 9, picture, 3, rec.FramePending() == 1 ? 1 : 0);
              // The flag has just been toggled: 0 means the picture was switched off and the masks
              // must be read again, 1 means it was switched on and the cursor is remembered for
              // the return.
              if (rec.FramePending() == 0) {
                DrawInputFrames(0);
                rec.RedrawMode() = 2;
                at = kMasks;
              } else {
                rec.ResumeMode() = 1;
                RememberCursor(rec.ResumeRow(), rec.ResumeColumn());
                rec.RedrawMode() = 4;
                at = kTop;
              }
              break;
            }
          }
        }
        if (rec.FramePending() == 1) {
          // The picture in place of the fields: only the page end.
          if (pageState == 1) {
            DrawInputFrames(0);
            if (rec.CurrentWall() <= rec.WallCount()) R.Mwgrafik(rec);
          }
          at = kEnd;
          break;
        }
        // Used once, then cleared, so later passes start at the length. While the picture shows,
        // the branch above leaves first and the flag stays set.
        if (enterAtOpenings) {
          enterAtOpenings = false;
          code = 2;
          at = kOpenings;
          back = true;
        } else {
          at = kLength;
          back = false;
        }
        break;
      }

      case kLength: {
        const float old = rec.WallLength(w);
        NumberField(5, 13, "f6.3", old, kHelp, pageState, code, value);
        mpull().HelpPictureNumber = 0;
        if (code == 2) {
          at = kTop;
          break;
        }
        if (!route(kTop, kHeight, kLength, kEnd)) break;
        if (Mwerrl(value, -9, display)) break;
        // Only a shorter wall can push the cross walls or openings past its end, so a longer one
        // skips the test. A refusal leaves the station unchanged and the length is edited again.
        if (value < old) {
          if (const std::int32_t refusal = ShorterWallRefusal(rec, w, value); refusal != 0) {
            Message(refusal);
            break;
          }
        }
        rec.WallLength(w) = value;
        R.AppendWall(rec);
        at = kHeight;
        break;
      }

      case kHeight: {
        const float old = rec.WallHeight(w);
        NumberField(5, 15, "f6.3", old, kHelp, pageState, code, value);
        if (!route(kLength, kThickness, kTop, kCrossWalls)) break;
        if (Mwerrl(value, -9, display)) break;
        if (value < old && OpeningTooHigh(rec, w, value)) {
          Message(-65);
          break;
        }
        // Test1v judges code, thickness and height together. Height and thickness therefore both
        // run it, each with its new value and the stored value of the other.
        if (rec.WallType(w) == -1 && Ird(rec.WallThickness(w)) == 1 &&
            Test1v(rec.Code(w), rec.WallThickness(w), value) != 0) {
          Message(-5);
          break;
        }
        rec.WallHeight(w) = value;
        R.AppendWall(rec);
        at = kThickness;
        break;
      }

      case kThickness: {
        // The field works in hundredths of the stored unit: 0.24 is shown as 24.0, and a typed
        // 24.0 is divided by 100 before it is stored.
        NumberField(5, 17, "f5.1", rec.WallThickness(w) * 100.0f, kHelp, pageState, code, value);
        if (!route(kHeight, kWallCode, kTop, kCrossWalls)) break;
        // Subtracting 11.5 turns the lower bound into a test against zero: 24.0 gives 12.5, while
        // 10.0 gives -1.5.
        if (MwerrlNonNeg(value - 11.5f, -7, display)) break;
        if (rec.WallType(w) == -1 && Ird(rec.WallHeight(w)) == 1 &&
            Test1v(rec.Code(w), value / 100.0f, rec.WallHeight(w)) != 0) {
          Message(-5);
          break;
        }
        rec.WallThickness(w) = value / 100.0f;
        R.AppendWall(rec);
        at = kWallCode;
        break;
      }

      case kWallCode: {
        // Only walls of type -1 have a wall code. Others get the cells blanked and the station
        // passed; without the direction flag, going back from the cross walls would land on them
        // again.
        if (rec.WallType(w) != -1) {
          ClearCells(18, 5, 8);
          ClearCells(19, 5, 8);
          at = back ? kThickness : kCrossWalls;
          break;
        }
        if (pageState == 1) input::rdmsk(kInputMaskName, 25);
        input::rdmsk(kInputMaskName, 100);
        List(1);
        mpull().listColumn = 11;
        mpull().listRow = 19;
        TextField(8, 19, 1, std::string(1, rec.Code(w)), kHelp, pageState, code, text);
        // Read before the code is routed, so it follows the field on every way out.
        input::rdmsk(kInputMaskName, 99);
        if (!route(kThickness, kCrossWalls, kTop, kCrossWalls)) break;
        // Only the first character counts and case matters: I, e and z are accepted, i and E are
        // not.
        if (text.empty() || std::string("Iez").find(text[0]) == std::string::npos) {
          input::Belmsk(1);
          break;
        }
        rec.Code(w) = text[0];
        at = kCrossWalls;
        break;
      }

      case kCrossWalls:
        Mwm1q(rec, pageState, code);
        if (code == 3) break;
        if (code == 2) {
          at = kWallCode;
          back = true;
        } else if (code == 5) {
          at = kTop;
        } else {
          at = kOpenings;
          back = false;
        }
        break;

      case kOpenings:
        Mwm1o(rec, pageState, code);
        if (code == 3) break;
        if (code == 2 || code == 5) {
          at = kCrossWalls;
          back = true;
          // Codes 2 and 5 both lead back, so 5 is turned into 2 and the cross-wall table is
          // entered alike for both.
          code = 2;
        } else {
          at = kEnd;
        }
        break;

      case kEnd:
        input::Lmclbf();
        input::Endc(pageState, code);
        // The page top sets this word to 1 when one of its buttons takes a click, so another value
        // during editing means a click still to be tested.
        if (StateWord(kStateInput) != 1 && pageState == 2 && code != 3) {
          // A control of the page was clicked: the page top tests it.
          at = kTop;
          break;
        }
        if (code == 3) return;
        if (code == 4) break;
        if (code == 5) {
          at = kTop;
          break;
        }
        if (code == 2) {
          // With the picture showing there are no fields to go back to, so the top is next.
          at = rec.FramePending() == 1 ? kTop : kOpenings;
          back = true;
          break;
        }
        at = kClosing;
        break;

      case kClosing: {
        if (rec.WallCount() < 1) {
          Message(-8);
          at = kTop;
          break;
        }
        const std::int32_t leftWith = code;
        int changed = 0;
        // Result 0 releases the page with the code it was left with. Result 2 reads the masks
        // again and redraws; any other result returns to the top in the current page state.
        const int result = M1test(rec, display, SystemTableColumns(), changed);
        if (result == 0) {
          code = leftWith;
          return;
        }
        at = result == 2 ? kMasks : kTop;
        if (result == 2) pageState = 1;
        break;
      }
    }
  }
}

}  // namespace vx::masonry
