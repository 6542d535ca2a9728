// The ceilings step of the wall system (tab 7): per wall the ceilings that
// the cross walls give (derived again at every entry, the entered values
// kept by ceiling index), with their loads, four edge codes, thickness and
// the grade of all slabs of the wall; mask 71 holds the table, 72 the frame
// of the system picture.
#include <algorithm>
#include <array>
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
#include "masonry/input/rules.h"
#include "runtime/fformat.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"

namespace vx::masonry {

namespace {

using input::Ird;
using namespace page;

constexpr int kHelp = 78;
// The order counts: the edge codes must stay side by side, as Mwmsk7 takes the code column from
// field - kC1 + 1 and steps with field + 1 and field - 1. kRowEnd is no field; it ends the walk
// through a row.
enum Field { kA = 1, kB, kC1, kC2, kC3, kC4, kT, kG, kRowEnd };
// Offsets from the table column X. The click test in Mwmsk7 repeats the ends as X + 24 and X + 33,
// so both places change together.
constexpr std::array<int, 4> kCodeColumn = {24, 27, 30, 33};
// The code buttons on row 21: column, width, label line of page 11, hot key.
struct CodeButton {
  int column, width, line, hotKey;
  char letter;
};
constexpr std::array<CodeButton, 3> kButtons = {{{52, 7, 17, 2, 'S'}, {59, 10, 18, 7, 'G'}, {69, 9, 19, 7, 'N'}}};

bool HasCeilings(const Mwein& rec, int w) { return rec.SupportCount(w) > 0; }

std::string Formatted(std::string_view format, float value) {
  const fmt::Written w = fmt::Write(std::string("(") + std::string(format) + ")", {value});
  return w.status.ok() && !w.records.empty() ? w.records[0] : std::string();
}

// result is preset to the stored value, and Mwmsk7 uses it only after code 0; unused merely fills
// the text argument, which a numeric field does not need.
void NumberCell(int column, int row, std::string_view format, float value, float proposal, std::int32_t s,
                std::int32_t& code, float& result) {
  mpull().MessageNumber = -kHelp;
  std::array<char, 1> unused{' '};
  result = value;
  input::Fne(column, row, static_cast<std::int32_t>(format.size()), format, value, 'N', proposal, " ", code,
             Mode(s), result, unused);
}

}  // namespace

// The code buttons before a field in the handle pass: released without hot
// keys for a value field (code column 0), for an edge-code field with their
// hot keys (unless the field is blank) and the button of its letter pressed;
// the ceiling sketch with that code column highlighted.
void ShowCodeButtons(Mwein& rec, std::int32_t state, char current, std::int32_t codeColumn, std::int32_t ceiling) {
  if (state != 2) return;
  const bool codes = codeColumn > 0 && current != ' ';
  for (const CodeButton& b : kButtons)
    input::Lmknop(b.column, 21, b.width, rec.inputTexts.Page11(b.line), codes ? b.hotKey : 0,
                  codes && current == b.letter ? 1 : 0);
  // Walls of type -1 have no edge-code fields in the walk, so the sketch is left out for them. For
  // the others SketchSupport notes which ceiling is drawn.
  if (rec.WallType(std::clamp(rec.CurrentWall(), 1, kWalls)) != -1) {
    inputRoutines().SupportCodeSketch(rec, ceiling, codeColumn);
    rec.SketchSupport() = ceiling;
  }
}

// The letter of a code button hit by click or hot key (' ' none).
char CodeButtonHit(Mwein& rec, std::int32_t state) {
  // The first button hit decides. state is a copy, so the caller's pass state stays as it was,
  // whatever Lmtein does with it; the caller itself turns a hit into an entered value.
  for (const CodeButton& b : kButtons) {
    std::int32_t bc = 0, hit = 0;
    input::Lmtein(b.column, 21, b.width, rec.inputTexts.Page11(b.line), b.hotKey, bc, state, 1, hit);
    if (hit == 1) return b.letter;
  }
  return ' ';
}

// 1 when the character is no edge code, or a free edge ("N") where the
// ceiling's side does not allow one (message -72 when strict); else 0.
std::int32_t CheckSupportCode(char c, char side, int codeColumn, bool strict) {
  // Small letters count like capitals, but the capital is not handed back: the caller must convert
  // the letter again before storing it. So 'n' in column 1 on side 'R' is refused as 'N', with
  // message -72 only when strict; a letter such as 'x' is refused without a message either way.
  const char u = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (u != 'S' && u != 'G' && u != 'N') return 1;
  if (u == 'N' && ((codeColumn == 1 && side == 'R') || (codeColumn == 3 && side == 'L'))) {
    if (strict) Message(-72);
    return 1;
  }
  return 0;
}

// One turn of the outer loop handles one row: the shared controls where due, the fields by the
// inner loop, then tabelle for the move to another row. s is 1 while the table is drawn and 2
// while input is taken, and the same fields run in both. On return code tells the direction in
// which the input goes on.
void Mwmsk7(Mwein& rec, std::int32_t& code) {
  const InputRoutines& R = inputRoutines();
  ScreenCheckDisplay display;
  PresetSupports(rec);
  const int walls = std::clamp(rec.WallCount(), 0, kWalls);
  if (!HasCeilings(rec, std::clamp(rec.CurrentWall(), 1, kWalls)) || rec.CurrentWall() > walls) {
    int found = 0;
    for (int w = 1; w <= walls && found == 0; ++w)
      if (HasCeilings(rec, w)) found = w;
    if (found == 0) {
      // No wall has a ceiling: the input goes on in its direction.
      rec.PageTabChoice() = 0;
      return;
    }
    rec.CurrentWall() = found;
  }
  R.Mwtab1(rec, 7, 70);
  std::int32_t s = 1;
  rec.RedrawMode() = 4;
  rec.SketchSupport() = 0;

  std::int32_t X = 0, first = 0, below = 0, page = 0, q = 1, r = 0;
  bool setUp = true, drawPicture = true, back = false;
  int field = kA;

  for (;;) {
    const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
    const bool simplified = rec.WallType(w) == -1;
    // Loads the mask and starts the table again at ceiling 1 in the drawing pass. At least one row
    // is set up, even for a count of 0. Places that change the wall or its ceilings set setUp and
    // leave the redrawing to this block.
    if (setUp) {
      setUp = false;
      input::rdmsk(kInputMaskName, 71);
      std::int32_t m = 0, n = std::clamp(rec.SupportCount(w), 1, kSupportRows);
      r = 0;
      input::tabelle(page, m, n, r, s, m);
      q = 1;
      s = 1;
      input::Tabpar(X, first, below, 0);
      FramedMask(72);
      if (drawPicture) {
        DrawInputFrames(3);
        R.Mwm7gr(rec);
      }
      drawPicture = true;
      field = kA;
      back = false;
    }

    // After the call m is 2 when the row is entered from below; the controls are then passed over
    // and the row starts at the grade. While FramePending is 1 the table is not asked and m stays
    // 3.
    std::int32_t m = 3;
    if (rec.FramePending() != 1) input::tabelle(page, m, q, r, s, m);
    if (rec.FramePending() == 1 || (m != 2 && field == kA && (s == 2 || r == first))) {
      const int wallBefore = rec.CurrentWall();
      R.WallTabs(rec, s, code);
      if (rec.CurrentWall() != wallBefore) {
        if (!HasCeilings(rec, std::clamp(rec.CurrentWall(), 1, kWalls))) {
          Message(-27);
          rec.CurrentWall() = wallBefore;
        } else {
          Lmfill(6, 3, 7, 75, 2);
          Lmfill(first, X + 2, 5, 43, 2);
          setUp = true;
          continue;
        }
      }
      const int countBefore = rec.SupportCount(w);
      const std::int32_t sBefore = s;
      R.Mwkop(rec, s, code);
      R.Mwloe(rec, s, code);
      // w is still the wall from the start of the turn, so both counts belong to the same index. A
      // changed count, a changed wall or a fall back into the drawing pass makes the rows on the
      // screen out of date, so the ceilings are derived again before the table is set up.
      if (rec.SupportCount(w) != countBefore || (sBefore == 2 && s == 1) || rec.CurrentWall() != wallBefore) {
        Lmfill(first, X + 2, 5, 42, 2);
        PresetSupports(rec);
        setUp = true;
        drawPicture = false;
        continue;
      }
      input::Lmtief(rec.TabRow(), 20, 12,
                    " " + std::string(rec.WallName(std::clamp(rec.CurrentWall(), 1, kWalls)).view().substr(0, 10)));
      R.Mwteil(rec, s, code);
      const std::string& label = rec.inputTexts.Page11(9);
      input::Lmknop(70, rec.TabRow(), 9, label, 3, rec.FramePending() == 1 ? 1 : 0);
      std::int32_t bc = 0, hit = 0;
      input::Lmtein(70, rec.TabRow(), 9, label, 3, bc, s, 1, hit);
      if (hit == 1) {
        // Switches between the table and the full picture. Opening saves the cursor and sets
        // ResumeMode to 1; closing clears it and has the table built again.
        rec.FramePending() = rec.FramePending() == 1 ? 0 : 1;
        s = 1;
        if (rec.FramePending() == 1) {
          rec.ResumeMode() = 1;
          SaveRestoreCursor(rec, 1);
        } else {
          DrawInputFrames(0);
          rec.ResumeMode() = 0;
          setUp = true;
        }
        continue;
      }
    }

    if (rec.FramePending() == 1) {
      rec.SketchSupport() = 0;
      if (s == 1) {
        DrawInputFrames(0);
        if (rec.CurrentWall() <= rec.WallCount()) R.Mwgrafik(rec);
      }
      input::Lmclbf();
      const std::int32_t pass = s;
      input::Endc(s, code);
      if (pass == 1 || code == 2 || code == 4) continue;
      if (code == 3 || code == 5) return;
      const int result = CeilingsCheck(rec, display);
      if (result == 0) return;
      if (result == 1) setUp = true;
      continue;
    }

    // The ceiling q at screen row r; proposals from the ceiling above.
    const int j = std::clamp(q, 1, kSupportRows);
    const int above = j > 1 ? j - 1 : 1;
    {
      char number[3] = {' ', ' ', 0};
      if (j >= 10) number[0] = static_cast<char>('0' + j / 10);
      number[1] = static_cast<char>('0' + j % 10);
      Lmprin(1, 2, X + 2, r, 2, number, 1);
    }
    if (m == 2) {
      field = kG;
      back = true;
    }

    // Handed to tabelle after the row: 4 as long as no field asks otherwise, 2 to go to the
    // ceiling above, 1 when a field was left with code 1.
    std::int32_t move = 4;
    bool leave = false;
    float value = 0;
    while (field != kRowEnd && !leave) {
      std::int32_t fc = 4;
      // Turns the field code into the next step and gives true for code 0 alone, when the caller
      // has a value to check and store. For the other codes field, move or leave is already set,
      // so callers just continue. prev 0 means that nothing lies before the field in this row, and
      // going back leaves for the ceiling above.
      auto route = [&](int prev, int next) {
        if (fc == 1) {
          move = 1;
          field = kRowEnd;
          return false;
        }
        if (fc == 3 || fc == 5) {
          code = fc;
          leave = true;
          return false;
        }
        if (fc == 2) {
          back = true;
          if (prev == 0) {
            move = 2;
            field = kRowEnd;
          } else {
            field = prev;
          }
          return false;
        }
        back = false;
        if (fc != 0) {
          field = next;
          return false;
        }
        return true;
      };
      // The fill rule: the first value of an all-zero column goes to every
      // ceiling of the wall.
      auto fill = [&](auto column, float v, std::string_view format, int offset, float scale) {
        // v is the stored value and v * scale the shown one: a thickness entered as 20 is stored
        // as 0.2 and printed as 20.0. Five rows are on the screen, so with offset 3 and 7 ceilings
        // the rows 0 to 3 show ceilings 4 to 7 and row 4 is left alone. If one ceiling already has
        // a value, only ceiling j changes.
        const int n = std::clamp(rec.SupportCount(w), 0, kSupportRows);
        bool zero = true;
        for (int k = 1; k <= n; ++k)
          if (Ird(column(k)) != 0) zero = false;
        if (zero) {
          for (int k = 1; k <= n; ++k) column(k) = v;
          const std::int32_t offsetRows = input::tableState().offset;
          for (int row = 0; row < 5 && offsetRows + row + 1 <= n; ++row)
            Lmprin(6, 5, X + offset, first + row, static_cast<std::int32_t>(format.size()),
                   Formatted(format, v * scale), 1);
        }
        column(j) = v;
      };

      if (field == kA) {
        if (s == 2) ShowCodeButtons(rec, s, ' ', 0, j);
        if (simplified) {
          fc = back ? 2 : 4;
          route(0, kB);
          continue;
        }
        NumberCell(X + 5, r, "f8.2", rec.SupportValue1(j, w), rec.SupportValue1(above, w), s, fc, value);
        if (fc == 2) {
          move = 2;
          field = kRowEnd;
          back = true;
          break;
        }
        if (!route(0, kB)) continue;
        fill([&](int k) -> float& { return rec.SupportValue1(k, w); }, value, "f8.2", 5, 1.0f);
        field = kB;
        continue;
      }
      if (field == kB) {
        if (s == 2) ShowCodeButtons(rec, s, ' ', 0, j);
        NumberCell(X + 14, r, "f8.2", rec.SupportValue2(j, w), rec.SupportValue2(above, w), s, fc, value);
        if (!route(simplified ? 0 : kA, simplified ? kT : kC1)) continue;
        // Tested only for an entered value and before it is stored. On refusal field stays kB, so
        // the cell is edited again from the old value.
        if (simplified && LiveLoadLimitTest(rec.Code(w), rec.WallThickness(w), value) > 0) {
          Message(-6);
          continue;
        }
        fill([&](int k) -> float& { return rec.SupportValue2(k, w); }, value, "f8.2", 14, 1.0f);
        field = simplified ? kT : kC1;
        continue;
      }
      if (field >= kC1 && field <= kC4) {
        const int column = field - kC1 + 1;
        if (simplified) {
          field = back ? kB : kT;
          continue;
        }
        char& c = rec.SupportCodes(column, j, w);
        if (s == 2) ShowCodeButtons(rec, s, c, column, j);
        const std::string shown(1, c);
        const std::string proposal(1, rec.SupportCodes(column, above, w));
        std::vector<char> buffer(shown.begin(), shown.end());
        float unused = 0;
        mpull().MessageNumber = -kHelp;
        input::Fne(X + kCodeColumn[static_cast<std::size_t>(column - 1)], r, 1, shown, 0.0f, 'A', 0.0f, proposal, fc,
                   Mode(s), unused, buffer);
        char letter = ' ';
        // Code 4 may mean that the field was left by a click or a hot key for a code button. The
        // buttons are asked only if the target lies in the code columns or a hot key of 2 or more
        // is pending; a hit then counts as an entered letter, so fc becomes 0.
        if (s == 2 && fc == 4) {
          const std::int32_t col = maske()[kTargetColumn];
          if ((col >= X + 24 && col <= X + 33) || maske()[kPendingHotKey] >= 2) letter = CodeButtonHit(rec, s);
          if (letter != ' ') {
            maske()[kInputState] = 1;
            fc = 0;
          }
        }
        if (!route(field == kC1 ? kB : field - 1, field == kC4 ? kT : field + 1)) continue;
        const char typed = letter != ' ' ? letter : buffer.empty() ? ' ' : buffer[0];
        if (CheckSupportCode(typed, rec.SupportSide(j, w), column, true) != 0) continue;
        const char u = typed >= 'a' && typed <= 'z' ? static_cast<char>(typed - 'a' + 'A') : typed;
        c = u;
        if (u != typed) Lmprin(6, 5, X + kCodeColumn[static_cast<std::size_t>(column - 1)], r, 1, std::string(1, u), 1);
        // A button's letter is shown again for confirmation.
        if (letter == ' ') field = field == kC4 ? kT : field + 1;
        continue;
      }
      if (field == kT) {
        if (s == 2) ShowCodeButtons(rec, s, ' ', 0, j);
        NumberCell(X + 36, r, "f4.1", rec.SupportValue3(j, w) * 100.0f, rec.SupportValue3(above, w) * 100.0f, s,
                   fc, value);
        if (!route(simplified ? kB : kC4, kG)) continue;
        if (Mwerrl(value, -9, display)) continue;
        fill([&](int k) -> float& { return rec.SupportValue3(k, w); }, value / 100.0f, "f4.1", 36, 100.0f);
        field = kG;
        continue;
      }
      // The grade: edited on the first ceiling, shown on the others.
      if (j == 1) {
        LoadLists(71);
        List(4);
        mpull().listColumn = X + 46;
        mpull().listRow = r;
        NumberCell(X + 42, r, "f2.0", static_cast<float>(rec.SupportValue7(1, w)), 0.0f, s, fc, value);
        if (!route(kT, kRowEnd)) continue;
        // One grade holds for the whole wall, so it is written to all its ceilings. The cell text
        // is built from the tens with a fixed second digit: 25 gives (25 - 5) / 10 = 2 and so
        // "25".
        const std::int32_t grade = Nearest(value);
        const int n = std::clamp(rec.SupportCount(w), 0, kSupportRows);
        for (int k = 1; k <= n; ++k) rec.SupportValue7(k, w) = grade;
        const std::int32_t offsetRows = input::tableState().offset;
        for (int row = 1; row < 5 && offsetRows + row + 1 <= n; ++row) {
          const char digit = static_cast<char>('0' + std::clamp((grade - 5) / 10, 0, 9));
          Lmprin(1, 2, X + 42, first + row, 2, std::string{digit, '5'}, 1);
        }
        move = 4;
        field = kRowEnd;
        continue;
      }
      {
        const std::int32_t grade = rec.SupportValue7(j, w);
        const char digit = static_cast<char>('0' + std::clamp((grade - 5) / 10, 0, 9));
        Lmprin(1, 2, X + 42, r, 2, std::string{digit, '5'}, 1);
        // Nothing is edited here, so the walk passes through: back to the thickness, or on to the
        // next row, as move is still 4.
        if (back) {
          field = kT;
          continue;
        }
        field = kRowEnd;
      }
    }
    if (leave) return;

    std::int32_t mv = move;
    const std::int32_t before = q;
    input::tabelle(page, mv, q, r, s, mv);
    if (move == 2) {
      // Back from the ceiling below: its grade column; the first stays.
      back = q != before;
      field = back ? kG : kA;
      continue;
    }
    back = false;
    field = kA;
    if (mv == 2) {
      field = kG;
      back = true;
      continue;
    }
    if (mv == 4) continue;
    if (mv == 3 || mv == 5) {
      code = mv;
      return;
    }
    const int result = CeilingsCheck(rec, display);
    // 0 leaves the page, where code stays 0 for mv 0 and becomes 1 otherwise; 1 builds the table
    // again; another result goes on at the first field without a rebuild.
    if (result == 0) {
      code = mv == 0 ? 0 : 1;
      return;
    }
    if (result == 1) setUp = true;
    field = kA;
  }
}

}  // namespace vx::masonry
