// The wall stack of the wall system (tab 8): up to ten entries from the top
// down, each naming a wall and how it rests on the entry above; mask 80
// gives the list's first column.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/table_editor.h"
#include "input/mask_file.h"
#include "input/numpic.h"
#include "masonry/input/checks.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/draw/input_routines.h"
#include "masonry/input/draw/input_window.h"
#include "masonry/input/draw/load_pages.h"
#include "masonry/input/draw/page_fields.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"

namespace vx::masonry {

namespace {

using input::Ird;
using namespace page;

// The cells of one entry in the order they are visited. Stepping adds or subtracts 1, and the
// range from kDepth to kOverhang selects the number fields, so the order is part of the logic.
enum Field { kName = 1, kDepth, kPercentA, kPercentB, kEccentricity, kOffset, kOverhang, kChoice };

// Asks for one number through Fne. The help number goes negated into MessageNumber before the
// call, and result starts at the stored value. The one-character array only fills the text
// argument, which is not read back here.
void NumberCell(int column, int row, std::string_view format, float value, float proposal, int help,
                std::int32_t s, std::int32_t& code, float& result) {
  mpull().MessageNumber = -help;
  std::array<char, 1> unused{' '};
  result = value;
  input::Fne(column, row, static_cast<std::int32_t>(format.size()), format, value, 'N', proposal, " ", code,
             Mode(s), result, unused);
}

// A freed entry: blank name, depth 0.5, the rest 0, choice and flag 1.
void ResetEntry(Mwein& rec, int e) {
  rec.SystemRowName(e) = Text<11>();
  rec.SystemRowWall(e) = 0;
  rec.SystemRowValue5(e) = 0.5f;
  rec.SystemRowInt6(e) = 0;
  rec.SystemRowInt7(e) = 0;
  rec.SystemRowValue8(e) = 0;
  rec.SystemRowValue4(e) = 0;
  StackOverhang(rec, e) = 0;
  rec.SystemRowFlag1(e) = 1;
  rec.SystemRowFlag2(e) = 1;
}

// Copies the same ten fields that ResetEntry sets. Deleting and inserting depend on it: a field
// missing here would stay in the old row while the rest of the entry moves.
void CopyEntry(Mwein& rec, int from, int to) {
  rec.SystemRowName(to) = rec.SystemRowName(from);
  rec.SystemRowWall(to) = rec.SystemRowWall(from);
  rec.SystemRowValue5(to) = rec.SystemRowValue5(from);
  rec.SystemRowInt6(to) = rec.SystemRowInt6(from);
  rec.SystemRowInt7(to) = rec.SystemRowInt7(from);
  rec.SystemRowValue8(to) = rec.SystemRowValue8(from);
  rec.SystemRowValue4(to) = rec.SystemRowValue4(from);
  StackOverhang(rec, to) = StackOverhang(rec, from);
  rec.SystemRowFlag1(to) = rec.SystemRowFlag1(from);
  rec.SystemRowFlag2(to) = rec.SystemRowFlag2(from);
}

// Gives the first wall whose name equals the typed one, or 0. The typed text is cut to ten
// characters and padded with blanks, so W1 is compared as W1 and eight blanks. Upper and lower
// case differ, and of two walls with the same name the lower number wins.
int WallOfName(const Mwein& rec, std::string_view name) {
  const std::string want(name.substr(0, std::min<std::size_t>(name.size(), 10)));
  for (int w = 1; w <= std::clamp(rec.WallCount(), 0, kWalls); ++w) {
    std::string have(rec.WallName(w).view().substr(0, 10));
    std::string typed = want;
    typed.resize(10, ' ');
    if (have == typed) return w;
  }
  return 0;
}

// The returns of the step: the tabs drawn again, a valid current wall,
// entry 1 without offset.
void Leave(Mwein& rec) {
  rec.TabRedraw() = 1;
  if (rec.CurrentWall() < 1 || rec.CurrentWall() > rec.WallCount()) rec.CurrentWall() = 1;
  // The offset field is skipped for entry 1 without being cleared, and deleting the first entry
  // moves the second one up with its offset, so it is zeroed on the way out.
  rec.SystemRowValue4(1) = 0;
}

}  // namespace

std::int32_t RowsOffered(const Mwein& rec) {
  // One row beyond HeaderWords(7) is offered for a new entry, up to the table size: 0 gives 1, 3
  // gives 4, and a full table gets no extra row.
  return std::min(std::clamp(rec.HeaderWords(7), 0, kSystemRows) + 1, kSystemRows);
}

// State 1 draws the pair; state 2 polls it and redraws it only after a change. Flag 1 shows yes as
// pressed, 0 shows no.
void StackChoiceButtons(Mwein& rec, std::int32_t column, std::int32_t state, std::int32_t e, std::int32_t hotKey) {
  const std::string& yes = rec.inputTexts.Page11(15);
  const std::string& no = rec.inputTexts.Page11(16);
  const int row = e + 9;
  bool draw = state == 1;
  if (state == 2) {
    std::int32_t bc = 0, a = 0, b = 0;
    input::Lmtein(column, row, 4, yes, hotKey, bc, state, 1, a);
    input::Lmtein(column + 4, row, 6, no, hotKey, bc, state, 1, b);
    // A hit on either button flips the flag, so pressing the one already down changes it as well.
    // An entry without a wall ignores the hit.
    if (a + b == 1 && rec.SystemRowWall(e) >= 1) {
      rec.SystemRowFlag1(e) = rec.SystemRowFlag1(e) == 1 ? 0 : 1;
      draw = true;
    }
  }
  if (draw) {
    input::Lmknop(column, row, 4, yes, hotKey, rec.SystemRowFlag1(e) == 1 ? 1 : 0);
    input::Lmknop(column + 4, row, 6, no, hotKey, rec.SystemRowFlag1(e) == 0 ? 1 : 0);
  }
}

// Runs the page as a walk: e is the entry, field the cell in it, and each turn of the inner loop
// handles one step and sets where to go next. s is the pass: buttons are drawn at 1 and polled at
// 2, and a change to the list sets s back to 1 so that the cells are drawn again. offered is the
// number of rows on screen, with the one for a new entry.
void Mwmsk8(Mwein& rec, std::int32_t& code) {
  const InputRoutines& R = inputRoutines();
  ScreenCheckDisplay display;
  // A system without walls has nothing to stack: the input goes on in its
  // direction (its walls are entered on step 1 first).
  if (rec.WallCount() < 1) {
    Leave(rec);
    return;
  }
  R.Mwtab1(rec, 8, 0);

  // A second turn comes only when the picture has covered the list and the check then failed; the
  // mask and its cells must be set up afresh.
  for (;;) {  // the page, restarted
    Lmfill(2, 1, 21, 80, 2);
    std::int32_t s = 1;
    rec.RedrawMode() = 4;
    bool picture = false;
    input::rdmsk(kInputMaskName, 80);
    std::int32_t c = 0, firstRow = 0, lastRow = 0;
    input::Tabpar(c, firstRow, lastRow, 0);
    const int buttons = 20 + 2;
    input::Lmtief(buttons, c + 15, 59, "");
    int offered = RowsOffered(rec);
    int e = 1;
    int field = kName;
    bool back = false, restart = false;
    float value = 0;
    std::string text;

    while (!restart) {
      // Reached by stepping past the last row, or on purpose by setting e to offered + 1.
      if (e > offered) {
        // The page end.
        if (picture) {
          input::Lmclbf();
          input::Endc(s, code);
        } else {
          input::Lmclbf();
          mpull().MessageNumber = -79;
          // Endc receives s and may change it, so the pass that just ended is kept. After the
          // drawing pass the walk returns to the first name without looking at the code.
          const std::int32_t pass = s;
          input::Endc(s, code);
          if (pass == 1) {
            e = 1;
            field = kName;
            continue;
          }
        }
        if (code == 4) continue;
        if (code == 3) {
          Leave(rec);
          return;
        }
        if (code == 5) {
          e = 1;
          field = kName;
          continue;
        }
        if (code == 2) {
          e = offered;
          field = kName;
          continue;
        }
        int entry = 1, column = 2;
        // The page is left this way only when the stack passes the check; otherwise the check
        // names the entry to go back to.
        if (StackCheck(rec, display, entry, column) == 0) {
          Leave(rec);
          return;
        }
        rec.ResumeRow() = entry + 9;
        e = entry;
        field = kName;
        if (picture) restart = true;
        continue;
      }

      const int row = e + 9;
      // True for the row just past the used ones: with three entries, row 4. The value is fixed
      // for this turn, even when the count is raised below.
      const bool newRow = e == rec.SystemRowCount() + 1;
      // The current wall follows the entry being visited; an entry without a wall leaves it as it
      // was.
      if (e <= kSystemRows && rec.SystemRowWall(e) >= 1 && rec.SystemRowWall(e) <= kWalls)
        rec.CurrentWall() = rec.SystemRowWall(e);
      // Source of the proposals. Entry 1 has nothing above it and proposes its own values.
      const int above = e > 1 ? e - 1 : 1;

      if (field == kName) {
        std::int32_t unused = code;
        R.Mwteil(rec, s, unused);
        if (s == 1) input::Lmtief(rec.TabRow(), 20, 12, "");
        // While drawing, entry 1 alone handles the page buttons, so they appear once; during input
        // the name field of each entry polls them.
        if (s == 2 || e == 1) {
          const int countBefore = rec.SystemRowCount();
          R.Mwkop(rec, s, unused);
          R.Mwloe(rec, s, unused);
          // If either call changed the number of entries, e and offered no longer fit the list, so
          // the area is cleared and the drawing starts over.
          if (rec.SystemRowCount() != countBefore) {
            Lmfill(10, c + 1, 10, 73, 2);
            offered = RowsOffered(rec);
            e = 1;
            s = 1;
            continue;
          }
          const std::string& label = rec.inputTexts.Page11(9);
          if (s == 1 && e == 1) input::Lmknop(70, rec.TabRow(), 9, label, 3, 0);
          std::int32_t bc = 0, hit = 0;
          if (s == 2) input::Lmtein(70, rec.TabRow(), 9, label, 3, bc, s, 1, hit);
          if (hit == 1) {
            // The picture needs an existing wall in each used entry. bad is the first entry
            // without one, and the walk goes to its name.
            int bad = 0;
            for (int k = 1; k <= rec.SystemRowCount() && bad == 0; ++k)
              if (rec.SystemRowWall(k) < 1 || rec.SystemRowWall(k) > rec.WallCount()) bad = k;
            if (rec.SystemRowCount() == 0) {
              Message(-73);
            } else if (bad != 0) {
              Message(-84);
              e = bad;
            } else {
              input::Lmknop(70, rec.TabRow(), 9, label, 3, 1);
              Lmfill(2, 1, 21, 80, 2);
              R.Mw_az2(rec, 1);
              maske()[kInputState] = 1;
              picture = true;
              // Sends the walk straight to the page end, where picture makes a failed check
              // rebuild the page.
              e = offered + 1;
            }
            continue;
          }
        }
        // The wall names as pull-down 11, a blank and the name each.
        Mpull& p = mpull();
        input::rdpull(0);
        const int walls = std::clamp(rec.WallCount(), 0, kWalls);
        p.count = walls;
        p.width = 11;
        p.workingKind = p.definedKind = 1;
        for (int w = 1; w <= walls; ++w) {
          p.entryTexts[static_cast<std::size_t>(w - 1)].assign(" " + std::string(rec.WallName(w).view().substr(0, 10)));
          p.valueTexts[static_cast<std::size_t>(w - 1)].assign(std::string(rec.WallName(w).view().substr(0, 10)));
          p.values[static_cast<std::size_t>(w - 1)] = 0;
          p.disabled[static_cast<std::size_t>(w - 1)] = 0;
        }
        p.listColumn = c + 14;
        // Moves the list up when it would run too low: with 8 walls, entry 5 on row 14 opens it at
        // row 12.
        p.listRow = std::min(row, 20 - walls);
        p.MessageNumber = -79;
        std::string shown(rec.SystemRowName(e).view().substr(0, 10));
        std::string proposal(rec.SystemRowName(above).view().substr(0, 10));
        std::vector<char> buffer(shown.begin(), shown.end());
        float unusedValue = 0;
        // 4 is none of the codes handled below; if it stays, the stored name is kept and the walk
        // goes on.
        std::int32_t fc = 4;
        input::Fne(c + 2, row, 10, shown, 0.0f, 'A', 0.0f, proposal, fc, Mode(s), unusedValue, buffer);
        if (fc == 1) {
          e = offered + 1;
          continue;
        }
        if (fc == 3) {
          code = 3;
          Leave(rec);
          return;
        }
        // Code 5 first leads to entry 1; given there, it leaves the page and is passed to the
        // caller.
        if (fc == 5) {
          if (e == 1) {
            code = 5;
            Leave(rec);
            return;
          }
          e = 1;
          continue;
        }
        if (fc == 2) {
          if (e > 1) {
            --e;
            // Going back enters the entry above at its last number field. back stays set so that
            // cells that do not apply are passed backwards.
            field = kOverhang;
            back = true;
          }
          continue;
        }
        back = false;
        if (fc == 0) {
          text.assign(buffer.begin(), buffer.end());
          if (newRow) {
            if (std::string(Trimmed(text)).empty()) {
              field = kChoice;
              continue;
            }
            // The slot is reset before the name is stored, since ResetEntry blanks the name. Once
            // the walk reaches the choice step of this entry, offered can grow by one row.
            rec.SystemRowCount() = e;
            ResetEntry(rec, e);
            // The rest of the entry is drawn first; the pending switch then tells the choice step
            // where to resume, 1 and 2 at the depth, 3 at the name.
            rec.PendingSwitch() = 1;
            s = 1;
          }
          rec.SystemRowName(e) = Text<11>(text.substr(0, 10));
          const int w = WallOfName(rec, text);
          // An unknown name is kept with wall 0; the picture button later stops at such an entry.
          rec.SystemRowWall(e) = w;
          if (w != 0 && w != rec.CurrentWall()) {
            rec.CurrentWall() = w;
            rec.PendingSwitch() = 2;
            s = 1;
          }
        }
        // newRow also holds for an entry created a moment ago; the count tells it from a row that
        // is still empty.
        if (newRow && rec.SystemRowCount() < e) {
          Lmfill(row, c + 14, 1, 58, 2);
          field = kChoice;
          continue;
        }
        field = kDepth;
        continue;
      }

      if (newRow && rec.SystemRowCount() < e && field != kChoice) {
        field = kChoice;
        continue;
      }

      if (field >= kDepth && field <= kOverhang) {
        // w is the wall of this entry, u that of the entry above. 0 means none, and the tests
        // against wall dimensions are then skipped.
        const int w = std::clamp(rec.SystemRowWall(e), 0, kWalls);
        const int u = e > 1 ? std::clamp(rec.SystemRowWall(e - 1), 0, kWalls) : 0;
        std::int32_t fc = 4;
        auto next = [&] {
          back = false;
          ++field;
        };
        auto prev = [&] {
          back = true;
          --field;
        };
        // Common handling of the return code. True means a number was entered that still has to be
        // checked and stored. False means the next position is already set, except for code 3,
        // where the caller must break out of the loop.
        auto route = [&]() {
          if (fc == 1) {
            e = offered + 1;
            field = kName;
            return false;
          }
          if (fc == 3) {
            code = 3;
            return false;
          }
          if (fc == 5) {
            e = 1;
            field = kName;
            return false;
          }
          if (fc == 2) {
            prev();
            return false;
          }
          if (fc != 0) {
            next();
            return false;
          }
          return true;
        };
        if (field == kDepth) {
          NumberCell(c + 14, row, "f5.1", rec.SystemRowValue5(e) * 100.0f, rec.SystemRowValue5(above) * 100.0f, 117,
                     s, fc, value);
          if (!route()) {
            if (fc == 3) break;
            continue;
          }
          // The field shows a hundred times the stored value, 0.5 as 50.0. The small tolerance
          // lets 24.0 pass despite rounding. A refused value leaves field unchanged, so the same
          // cell is asked again.
          if (value < 24.0f - 1e-5f) {
            Message(-110);
            continue;
          }
          rec.SystemRowValue5(e) = value / 100.0f;
          next();
          continue;
        }
        if (field == kPercentA || field == kPercentB) {
          // One branch serves both percentages. pct refers straight into the record, so it is
          // written only after the range test.
          std::int32_t& pct = field == kPercentA ? rec.SystemRowInt6(e) : rec.SystemRowInt7(e);
          const std::int32_t prop = field == kPercentA ? rec.SystemRowInt6(above) : rec.SystemRowInt7(above);
          NumberCell(c + (field == kPercentA ? 22 : 28), row, "f3.0", static_cast<float>(pct),
                     static_cast<float>(prop), 51, s, fc, value);
          if (!route()) {
            if (fc == 3) break;
            continue;
          }
          const std::int32_t v = Nearest(value);
          if (v < 0 || v > 100) {
            Message(-24);
            continue;
          }
          pct = v;
          next();
          continue;
        }
        if (field == kEccentricity) {
          if (e == 1) {
            rec.SystemRowValue8(e) = 0;
            ClearCells(row, c + 33, 5);
            // back keeps the direction of travel; without it, stepping back from the offset would
            // bounce forward again.
            if (back) prev();
            else next();
            continue;
          }
          mpull().HelpPictureNumber = 114;
          NumberCell(c + 33, row, "f5.1", rec.SystemRowValue8(e) * 100.0f, rec.SystemRowValue8(above) * 100.0f, 115, s,
                     fc, value);
          if (!route()) {
            if (fc == 3) break;
            continue;
          }
          // The limit is a third of the wall thickness: 0.24 allows 0.08, so an entered 7.0 is
          // accepted and 9.0 refused.
          if (w >= 1 && value / 100.0f > rec.WallThickness(w) / 3.0f) {
            Message(-116);
            continue;
          }
          rec.SystemRowValue8(e) = value / 100.0f;
          next();
          continue;
        }
        if (field == kOffset) {
          if (e == 1) {
            ClearCells(row, c + 39, 6);
            if (back) prev();
            else next();
            continue;
          }
          mpull().HelpPictureNumber = 92;
          // The record holds the offset with the opposite sign of the screen: an entered 0.25 is
          // stored as -0.25.
          NumberCell(c + 39, row, "f6.2", -rec.SystemRowValue4(e), -rec.SystemRowValue4(above), 93, s, fc, value);
          if (!route()) {
            if (fc == 3) break;
            continue;
          }
          float shown = 0, spread = 0;
          // The rule gets the value with the sign of the screen and fills in two figures for the
          // message. Only -120 and -121 refuse it.
          const int m = StackOffsetRule(rec, e, value, shown, spread);
          if (m == -120) {
            Help2r(-120, 29, 21, shown, 42, 22, spread, "f6.2");
            continue;
          }
          if (m == -121) {
            Help2r(-121, 30, 21, shown, 43, 22, spread, "f6.2");
            continue;
          }
          rec.SystemRowValue4(e) = -value;
          next();
          continue;
        }
        // The overhang.
        const bool applies = e > 1 && w >= 1 && u >= 1 &&
                             (rec.SystemRowValue4(e) < 0 ||
                              rec.WallLength(w) - rec.SystemRowValue4(e) - rec.WallLength(u) < 0);
        // An overhang applies when the stored offset is negative, or when the length less the
        // offset falls short of the wall above: two lengths of 3.0 and a stored offset of 0.2 give
        // -0.2. Otherwise it is zeroed, so no old value remains after a change.
        if (!applies) {
          StackOverhang(rec, e) = 0;
          ClearCells(row, c + 46, 6);
          if (back) prev();
          else next();
          continue;
        }
        mpull().HelpPictureNumber = 92;
        NumberCell(c + 46, row, "f6.2", StackOverhang(rec, e), std::max(StackOverhang(rec, above), 0.12f), 93, s, fc,
                   value);
        if (!route()) {
          if (fc == 3) break;
          continue;
        }
        // Subtracting 0.119 rather than 0.12 leaves a margin for rounding, so an entered 0.12
        // gives a clearly positive difference.
        if (Mwerrl(value - 0.119f, -90, display)) continue;
        if (w >= 1 && value > rec.WallLength(w)) {
          Message(-132);
          continue;
        }
        StackOverhang(rec, e) = value;
        next();
        continue;
      }

      // The choice buttons, the pending switch, the row buttons.
      if (e == rec.SystemRowCount() && e == offered && offered < kSystemRows) ++offered;
      StackChoiceButtons(rec, c + 53, s, e, 2);
      const std::int32_t taken = input::Vypis(rec.PendingSwitch(), s);
      if (taken == 1 || taken == 2) {
        field = kDepth;
        continue;
      }
      if (taken == 3) {
        field = kName;
        continue;
      }
      if (s == 2 || e == 1) {
        // Leaves one blank row below the list: four offered rows fill 10 to 13 and the buttons
        // stand on 15.
        const int below = 10 + offered + 1;
        const std::string& del = rec.inputTexts.Page11(11);
        const std::string& ins = rec.inputTexts.Page11(10);
        if (s == 1) {
          input::Lmknop(c + 1, below, 6, del, 4, 0);
          input::Lmknop(c + 7, below, 7, ins, 3, 0);
        }
        std::int32_t bc = 0, hitDelete = 0, hitInsert = 0;
        if (s == 2) {
          input::Lmtein(c + 1, below, 6, del, 4, bc, s, 1, hitDelete);
          input::Lmtein(c + 7, below, 7, ins, 3, bc, s, 1, hitInsert);
        }
        const int n = std::clamp(rec.SystemRowCount(), 0, kSystemRows);
        if (hitDelete == 1) {
          if (newRow) {
            Message(-15);
          } else {
            // Ascending, so each entry is copied before it is overwritten. Deleting 2 of 4 copies
            // 3 to 2 and 4 to 3, then resets entry 4.
            for (int k = e; k < n; ++k) CopyEntry(rec, k + 1, k);
            ResetEntry(rec, n);
            rec.SystemRowCount() = n - 1;
            Lmfill(10, c + 1, 11, 73, 2);
            offered = RowsOffered(rec);
            s = 1;
            e = 1;
            field = kName;
            continue;
          }
        }
        if (hitInsert == 1) {
          if (newRow) {
            Message(-16);
          } else if (n >= kSystemRows) {
            Message(-17);
          } else {
            // Descending, because the entries move down: inserting at 2 of 3 copies 3 to 4, then 2
            // to 3. Entry 2 keeps its old values until they are edited, and pending switch 3
            // brings the walk back to its name.
            for (int k = n; k >= e; --k) CopyEntry(rec, k, k + 1);
            rec.SystemRowCount() = n + 1;
            offered = std::min(offered + 1, kSystemRows);
            rec.PendingSwitch() = 3;
            s = 1;
            field = kName;
            continue;
          }
        }
      }
      ++e;
      field = kName;
      back = false;
    }
    // The breaks from the number fields arrive here with code 3; a restart goes on to a new turn
    // of the page.
    if (code == 3) {
      Leave(rec);
      return;
    }
  }
}

}  // namespace vx::masonry
