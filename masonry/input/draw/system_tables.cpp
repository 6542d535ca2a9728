// The two tables of the current wall on the walls page of the wall system:
// its openings and the cross walls that brace it on either side. Row j of a
// table stands in screen row j + 10; the rows offered are the rows in use
// and one empty row after them (at most 9).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/table_editor.h"
#include "input/help_files.h"
#include "input/numpic.h"
#include "masonry/input/checks.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/draw/input_window.h"
#include "masonry/input/draw/page_fields.h"
#include "masonry/input/draw/system_walls.h"
#include "masonry/input/rules.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::masonry {

namespace {

using input::Ird;
using namespace page;

// Sums of lengths in float can exceed the wall length by a rounding error, and rows that fill the
// wall exactly must still be accepted.
constexpr float kSlack = 0.0001f;

// One lasting state per table, shared by all walls. It carries the position, the rows offered and
// the row where the input stopped from the drawing call to the testing calls, so a table has to be
// drawn before it is tested.
TableEdit& Edit(bool openings) {
  static TableEdit opening, cross;
  return openings ? opening : cross;
}

int Wall(const Mwein& rec) { return std::clamp(rec.CurrentWall(), 1, kWalls); }

// The first and last rows of the blocks of side "L" and "R".
struct Block {
  // References into the record: writing to them changes the rows of the wall, even through a Block
  // passed by value. An empty block holds 0 in both.
  std::int32_t& first;
  std::int32_t& last;
};
// Any side other than 'L' gives the right block.
Block Own(Mwein& rec, char side, int w) {
  if (side == 'L') return {rec.CrossWallRowsLeft(1, w), rec.CrossWallRowsLeft(2, w)};
  return {rec.CrossWallRowsRight(1, w), rec.CrossWallRowsRight(2, w)};
}

// A cell of a number written as the field editors show it.
void WriteNumber(std::int32_t row, std::int32_t column, std::string_view format, float value) {
  std::string picture = input::Susing(format);
  input::Using(static_cast<int>(picture.size()), std::span<char>(picture.data(), picture.size()), value);
  Lmprin(6, 5, column, row, static_cast<std::int32_t>(picture.size()), picture, 0);
}

// True when the opening would meet a cross wall. Each cross wall begins at the run sum before its
// row plus its own distance. CrossWallOverOpening makes the same test from the other table, so the
// rule holds whichever table is edited last.
bool OpeningOverCrossWall(const Mwein& rec, int w, float start, float width) {
  const int n = std::clamp(rec.CrossWallCount(w), 0, kCrossWallRows);
  for (int i = 1; i <= n; ++i) {
    const float s = RowRunSum(rec, i, 0, w) + rec.CrossWallDistance(i, w);
    if (input::Interval(start, start + width, s, s + rec.CrossWallThickness(i, w))) return true;
  }
  return false;
}

bool CrossWallOverOpening(const Mwein& rec, int w, float start, float thickness) {
  const int n = std::clamp(rec.OpeningCount(w), 0, kOpeningRows);
  for (int i = 1; i <= n; ++i) {
    const float s = OpeningRunSum(rec, i, 0, w) + rec.OpeningPier(i, w);
    if (input::Interval(start, start + thickness, s, s + rec.OpeningWidth(i, w))) return true;
  }
  return false;
}

// An empty block holds row 0, so j must be above 0 or row 0 would pass as a first row.
bool FirstOfBlock(const Mwein& rec, int j, int w) {
  return (rec.CrossWallRowsLeft(1, w) == j && j > 0) || (rec.CrossWallRowsRight(1, w) == j && j > 0);
}
bool LastOfBlock(const Mwein& rec, int j, int w) {
  const char side = rec.CrossWallSide(j, w);
  return side == 'L' ? rec.CrossWallRowsLeft(2, w) == j : rec.CrossWallRowsRight(2, w) == j;
}

// ---- one field of a row ------------------------------------------------------

// The field f of row j edited or shown; true when a typed value was checked
// and stored (or nothing was to be checked).
struct FieldRun {
  Mwein& rec;
  TableEdit& t;
  int w;
  // The page state given to the field editors; ShowRows sets it to 1 for its drawing and then puts
  // it back.
  std::int32_t mode;
};

// A return in a case means that a key was pressed or the value was stored. A break means that it
// was refused: the code becomes kRefused, and Walk opens the same field again. Keys return before
// the checks, so nothing is stored for them.
void OpeningField(FieldRun& r, int j, int f, std::int32_t& code) {
  Mwein& rec = r.rec;
  const int w = r.w;
  const std::int32_t row = j + 10, base = r.t.base;
  const float L = rec.WallLength(w), H = rec.WallHeight(w);
  mpull().HelpPictureNumber = 32;
  ScreenCheckDisplay display;
  float v = 0;
  std::string text;
  switch (f) {
    case 1: {
      NumberField(base + 2, row, "f6.3", rec.OpeningPier(j, w), 34, r.mode, code, v);
      if (!Checked(code)) return;
      // The new pier takes the place of the stored one, so the sum is that of the row as it would
      // be after storing.
      const float sum = OpeningRunSum(rec, j, 1, w) + rec.OpeningWidth(j, w) + v;
      if (MwerrlNonNeg(v, -10, display)) break;
      // The first pier must be at least 0.24. A later one may also be 0, when two openings adjoin:
      // in row 2 a value of 0 passes and 0.10 is refused. The limit 0.2399 leaves room for
      // rounding.
      if ((j == 1 && v < 0.2399f) || (j > 1 && Ird(v) == 1 && v < 0.2399f)) {
        input::ShowMessageWithPicture(-64, 63);
        break;
      }
      if (sum > L + kSlack) { Message(-13); break; }
      // At least 0.24 of wall must remain after the openings. In a wall of 5.00 a sum of 4.76
      // passes, while 4.80 is above 4.7602 and is refused.
      if (sum > L - 0.2398f) { input::ShowMessageWithPicture(-64, 63); break; }
      if (OpeningOverCrossWall(rec, w, OpeningRunSum(rec, j, 0, w) + v, rec.OpeningWidth(j, w))) {
        Message(-18);
        break;
      }
      rec.OpeningPier(j, w) = v;
      return;
    }
    case 2: {
      NumberField(base + 9, row, "f6.3", rec.OpeningSill(j, w), 34, r.mode, code, v);
      if (!Checked(code)) return;
      if (MwerrlNonNeg(v, -10, display)) break;
      // A sill is either 0 or at least 0.125; sill and height together may not exceed the wall
      // height.
      if (Ird(v) == 1 && v < 0.1249f) { input::ShowMessageWithPicture(-62, 61); break; }
      if (rec.OpeningHeight(j, w) + v > H + kSlack) { Message(-13); break; }
      rec.OpeningSill(j, w) = v;
      return;
    }
    case 3: {
      NumberField(base + 16, row, "f5.3", rec.OpeningWidth(j, w), 34, r.mode, code, v);
      if (!Checked(code)) return;
      if (Mwerrl(v, -9, display)) break;
      const float sum = OpeningRunSum(rec, j, 1, w) + rec.OpeningPier(j, w) + v;
      // The same two limits as for the pier, since a wider opening pushes the end of the row just
      // as far.
      if (sum > L + kSlack) { Message(-13); break; }
      if (sum > L - 0.2398f) { input::ShowMessageWithPicture(-64, 63); break; }
      if (OpeningOverCrossWall(rec, w, OpeningRunSum(rec, j, 0, w) + rec.OpeningPier(j, w), v)) {
        Message(-18);
        break;
      }
      rec.OpeningWidth(j, w) = v;
      return;
    }
    case 4: {
      NumberField(base + 22, row, "f5.3", rec.OpeningHeight(j, w), 34, r.mode, code, v);
      if (!Checked(code)) return;
      if (Ird(v - 0.1249f) != 1) { Message(-58); break; }
      if (rec.OpeningSill(j, w) + v > H + kSlack) { input::ShowMessageWithPicture(-62, 61); break; }
      rec.OpeningHeight(j, w) = v;
      return;
    }
    case 5: {
      // The bearing is shown and typed a hundred times its stored value: 12.0 in the field is 0.12
      // in the record. The limit is tested on the stored scale.
      NumberField(base + 28, row, "f4.1", rec.LintelBearing(j, w) * 100.0f, 34, r.mode, code, v);
      if (!Checked(code)) return;
      if (Ird(v / 100.0f - 0.1199f) != 1) { Message(-83); break; }
      if (Mw_apunk(rec, v / 100.0f, j, w)) { Message(-88); break; }
      rec.LintelBearing(j, w) = v / 100.0f;
      return;
    }
    default: {
      // The code J or N with its two-entry list.
      Mpull& p = mpull();
      p.definedKind = p.workingKind = 1;
      p.count = 2;
      p.width = 6;
      p.listRow = j + 12;
      p.listColumn = base + 31;
      const std::string yes = " " + rec.inputTexts.Page11(15).substr(0, 4);
      // Both entries begin with a blank before their label (the labels of
      // the mask's page 11 stand without one), so that the value texts from
      // the second character are the labels themselves.
      const std::string no = " " + rec.inputTexts.Page11(16).substr(0, 5);
      p.entryTexts[0] = Text<50>(yes);
      p.entryTexts[1] = Text<50>(no);
      p.valueTexts[0] = Text<50>(yes.substr(1));
      p.valueTexts[1] = Text<50>(no.substr(1));
      p.values[0] = 301;
      p.values[1] = 201;
      TextField(base + 33, row, 1, std::string(1, rec.OpeningCode(j, w)), 34, r.mode, code, text);
      if (!Checked(code)) return;
      const char c = text.empty() ? ' ' : text[0];
      // The digits 1 and 0 and small letters are accepted too, but only J or N is stored.
      if (c == '1' || c == 'J' || c == 'j') rec.OpeningCode(j, w) = 'J';
      else if (c == '0' || c == 'N' || c == 'n') rec.OpeningCode(j, w) = 'N';
      else { input::Belmsk(1); break; }
      // The cell may still show the digit or small letter typed, so the stored letter is written
      // over it.
      Lmprin(6, 5, base + 33, row, 1, std::string(1, rec.OpeningCode(j, w)), 0);
      return;
    }
  }
  code = kRefused;
}

void CrossField(FieldRun& r, int j, int f, std::int32_t& code) {
  Mwein& rec = r.rec;
  const int w = r.w;
  const std::int32_t row = j + 10, base = r.t.base;
  const float L = rec.WallLength(w);
  mpull().HelpPictureNumber = 33;
  ScreenCheckDisplay display;
  float v = 0;
  std::string text;
  switch (f) {
    case 1: {
      const int count = std::clamp(rec.CrossWallCount(w), 0, kCrossWallRows);
      char shown = rec.CrossWallSide(j, w);
      // The empty row after the last one proposes the side of the row above, which continues its
      // block.
      if (j == count + 1 && j > 1) shown = rec.CrossWallSide(j - 1, w);
      if (shown != 'L' && shown != 'R') shown = 'L';
      input::rdpull(9);
      mpull().listRow = j + 10;
      mpull().listColumn = base + 5;
      TextField(base + 2, row, 1, std::string(1, shown), 35, r.mode, code, text);
      if (!Checked(code)) return;
      // toupper is defined only for values of unsigned char, hence the cast before the call.
      const char side = text.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
      if (side != 'L' && side != 'R') { input::Belmsk(1); break; }
      // This call also moves the block limits in the record, so it comes right before the side is
      // stored and is not a mere test. A refusal leaves the limits as they were.
      if (CheckRowSide(rec, side, j, base) != 0) { Message(-70); break; }
      rec.CrossWallSide(j, w) = side;
      return;
    }
    case 2: {
      NumberField(base + 5, row, "f6.3", rec.CrossWallDistance(j, w), 35, r.mode, code, v);
      if (!Checked(code)) return;
      // The first row of a block may have distance 0 and stand at the start of the wall; for the
      // later rows the stricter check is used.
      const bool later = !FirstOfBlock(rec, j, w);
      if (later ? Mwerrl(v, -9, display) : MwerrlNonNeg(v, -10, display)) break;
      if (RowRunSum(rec, j, 1, w) + rec.CrossWallThickness(j, w) + v > L + kSlack) { Message(-69); break; }
      if (CrossWallOverOpening(rec, w, RowRunSum(rec, j, 0, w) + v, rec.CrossWallThickness(j, w))) {
        Message(-18);
        break;
      }
      rec.CrossWallDistance(j, w) = v;
      return;
    }
    case 3: {
      NumberField(base + 12, row, "f4.1", rec.CrossWallThickness(j, w) * 100.0f, 35, r.mode, code, v);
      if (!Checked(code)) return;
      const float c = v / 100.0f;
      if (MwerrlNonNeg(v, -10, display)) break;
      // A thickness other than 0 must reach a third of the wall's thickness and at least 0.115.
      // For a wall of 0.24 the third is 0.08, so 0.115 decides; for 0.49 it is about 0.163.
      if (Ird(c) == 1 && c < std::max(rec.WallThickness(w) / 3.0f, 0.115f)) { Message(-100); break; }
      if (RowRunSum(rec, j, 1, w) + rec.CrossWallDistance(j, w) + c > L + kSlack) { Message(-69); break; }
      if (CrossWallOverOpening(rec, w, RowRunSum(rec, j, 0, w) + rec.CrossWallDistance(j, w), c)) {
        Message(-18);
        break;
      }
      rec.CrossWallThickness(j, w) = c;
      return;
    }
    case 4: {
      NumberField(base + 17, row, "f5.3", rec.CrossWallBefore(j, w), 35, r.mode, code, v);
      if (!Checked(code)) return;
      if (MwerrlNonNeg(v, -10, display)) break;
      // A cross wall at distance 0 stands at the start of the wall, so no length can lie before
      // it.
      if (Ird(rec.CrossWallDistance(j, w)) == 0 && Ird(v) == 1) { Message(-67); break; }
      if (rec.WallType(w) == -1 && Ird(v - 6.0f) == 1) { Message(-95); break; }
      rec.CrossWallBefore(j, w) = v;
      return;
    }
    default: {
      NumberField(base + 23, row, "f5.3", rec.CrossWallAfter(j, w), 35, r.mode, code, v);
      if (!Checked(code)) return;
      if (MwerrlNonNeg(v, -10, display)) break;
      // The last row of a block that ends exactly at the wall's end can have no length after it.
      if (LastOfBlock(rec, j, w) &&
          Ird(RowRunSum(rec, j, 1, w) + rec.CrossWallDistance(j, w) + rec.CrossWallThickness(j, w) - L) == 0 &&
          Ird(v) == 1) {
        Message(-68);
        break;
      }
      if (rec.WallType(w) == -1 && Ird(v - 6.0f) == 1) { Message(-95); break; }
      rec.CrossWallAfter(j, w) = v;
      return;
    }
  }
  code = kRefused;
}

// The rows from `from` shown again (after a row was deleted or inserted)
// and the rows below the offered ones cleared.
void ShowRows(FieldRun& r, bool openings, int from) {
  // The field routines draw in mode 1. The caller's mode is put back at the end, as Walk goes on
  // using the same FieldRun.
  const std::int32_t kept = r.mode;
  r.mode = 1;
  const int fields = openings ? 6 : 5;
  for (int j = std::max(from, 1); j <= kCrossWallRows; ++j) {
    Lmfill(j + 10, r.t.base + 1, 1, openings ? 34 : 28, 2);
    // Rows past the offered ones are only cleared.
    if (j > r.t.offered) continue;
    const int count = openings ? r.rec.OpeningCount(r.w) : r.rec.CrossWallCount(r.w);
    for (int f = 1; f <= fields; ++f) {
      // The empty row shows just its first cell; its other cells have no values yet.
      if (j > count && f > 1) break;
      if (!openings && f == 4 && !FirstOfBlock(r.rec, j, r.w)) continue;
      // A code of its own, so that drawing the rows does not change the one the caller is working
      // with.
      std::int32_t c = 0;
      if (openings) OpeningField(r, j, f, c);
      else CrossField(r, j, f, c);
    }
  }
  r.mode = kept;
}

// The delete and insert buttons below the table; true when the call ends.
bool Buttons(FieldRun& r, bool openings, int j, std::int32_t& code) {
  TableEdit& t = r.t;
  // Walk comes here after each row, but in drawing mode the buttons are drawn only once, with the
  // row that stands at t.ref.
  if (r.mode == 1 && j + 10 != t.ref) return false;
  const std::string del = r.rec.inputTexts.Page11(11), ins = r.rec.inputTexts.Page11(10);
  std::int32_t bc = 0, hitDelete = 0, hitInsert = 0;
  input::Lmtein(t.base + 1, 21, 6, del, 0, bc, r.mode, 1, hitDelete);
  input::Lmtein(t.base + 7, 21, 7, ins, 0, bc, r.mode, 1, hitInsert);
  if (hitDelete != 1 && hitInsert != 1) return false;
  // The old input state is kept for Einwin, because the state word is set to 1 before the call.
  const int inputState = StateWord(kStateInput);
  SetStateWord(kStateInput, 1);
  // The cursor must stand in the table when the button is pressed.
  if (Einwin(t.ref, t.base, 9, openings ? 34 : 28, inputState, StateWord(kStateCursorRow),
             StateWord(kStateCursorColumn)) != 1) {
    Message(-14);
    code = 1;
    return true;
  }
  const int count = openings ? r.rec.OpeningCount(r.w) : r.rec.CrossWallCount(r.w);
  // The row is taken from the cursor, not from j: screen row 13 is table row 3.
  const int row = StateWord(kStateCursorRow) - 10;
  if (hitDelete == 1) {
    if (row > count) {
      Message(-15);
      return false;
    }
    if (openings) DeleteOpeningRow(r.rec, row, r.w);
    else DeleteCrossWallRow(r.rec, row, r.w);
    // `count` is from before the deletion, so count - 1 rows and one empty row make count. At
    // least one row stays offered when the last one is deleted.
    t.offered = std::max(1, std::min(count, kCrossWallRows));
    if (count == kCrossWallRows && t.newRow == 1) t.newRow = 0;
  } else {
    if (row > count) {
      Message(-16);
      return false;
    }
    if (count >= kCrossWallRows) {
      Message(-17);
      return false;
    }
    if (openings) InsertOpeningRow(r.rec, row, r.w);
    else InsertCrossWallRow(r.rec, row, r.w);
    // One row more and the empty one after it: from three rows the table goes to five offered, and
    // at most to kCrossWallRows. newRow is 1 when the insertion has filled the table.
    t.offered = std::min(count + 2, kCrossWallRows);
    t.newRow = count + 1 == kCrossWallRows ? 1 : 0;
  }
  ShowRows(r, openings, row);
  // Ends the call of Walk with code 1 after the table was changed under it.
  code = 1;
  return true;
}

// Runs both tables. Mode 1 first draws the masks and works out the offered rows; then field f of
// row j is run, and its code decides the next one. Past the last field of a row the buttons are
// tested and the next offered row begins. The call ends with code 4 after the last row, or with
// the key that led out.
void Walk(Mwein& rec, bool openings, std::int32_t& mode, std::int32_t& code) {
  TableEdit& t = Edit(openings);
  const int w = Wall(rec);
  auto countOf = [&]() -> int {
    return std::clamp(openings ? rec.OpeningCount(w) : rec.CrossWallCount(w), 0, kCrossWallRows);
  };
  if (mode == 1) {
    if (openings) {
      input::rdmsk(kInputMaskName, 8);
      input::rdmsk(kInputMaskName, 14);
    } else {
      input::rdmsk(kInputMaskName, 13);
    }
    std::int32_t page = 0, tm = 0, q = 0, tr = 0, ts = 0, tc = 0;
    input::tabelle(page, tm, q, tr, ts, tc);
    if (openings) input::Lmtief(21, 58, 19, " ");
    else input::Lmtief(21, 29, 13, " ");
    input::Tabpar(t.base, t.ref, t.last, 2);
    t.offered = std::min(countOf() + 1, kCrossWallRows);
    t.newRow = countOf() == kCrossWallRows ? 1 : 0;
  } else if (!openings) {
    // Pull-down 9 of the cross-wall page.
    input::ReadMaskFile(kInputMaskName, 13);
  }
  FieldRun r{rec, t, w, mode};
  const int fields = openings ? 6 : 5;
  // A testing call goes on at the row where the last one stopped, held within the offered rows,
  // whose number may have changed meanwhile.
  int j = (mode == 1 || StateWord(kStateInput) > 1) ? 1 : std::clamp(t.stopped, 1, t.offered);
  int f = 1;
  // Coming back from behind, the input begins at the last field of the row, except in the empty
  // row, where only the first field can be entered.
  if (code == 2 && !(j == countOf() + 1 && t.newRow == 0)) f = fields;
  bool back = code == 2;

  for (int guard = 0; guard < 100000; ++guard) {
    r.mode = mode;
    if (mode == 2) t.stopped = j;
    const bool empty = j == countOf() + 1;
    if (f > fields) {
      // The last counted row is complete, so an empty row is offered after it: with row 3 of 3
      // done, row 4 appears. A full table gets none.
      if (j == countOf()) {
        t.newRow = 0;
        if (t.offered == j && t.offered < kCrossWallRows) ++t.offered;
      }
      if (Buttons(r, openings, j, code)) return;
      if (j < t.offered) {
        ++j;
        f = 1;
        back = false;
        continue;
      }
      code = 4;
      return;
    }
    // Only the first row of a block has a value before it. In other rows it is set to 0 and the
    // field is passed over in the direction of travel.
    if (!openings && f == 4 && !FirstOfBlock(rec, j, w)) {
      rec.CrossWallBefore(j, w) = 0;
      f += back ? -1 : 1;
      continue;
    }
    if (openings) OpeningField(r, j, f, code);
    else CrossField(r, j, f, code);
    switch (code) {
      case 1:
      case 3:
        return;
      // Back from the first field leads to the last field of the row above, and from row 1 out of
      // the table with code 2.
      case 2:
        back = true;
        if (f > 1) --f;
        else if (j > 1) { --j; f = fields; }
        else return;
        continue;
      case 4:
        back = false;
        // Passing the empty row without a value clears the rest of its line and goes straight to
        // the end of the row, so the row is not counted.
        if (empty && f == 1) {
          Lmfill(j + 10, t.base + (openings ? 9 : 4), 1, openings ? 25 : 24, 2);
          f = fields + 1;
        } else {
          ++f;
        }
        continue;
      case 5:
        // From a lower row code 5 leads to row 1 first; only from there does it leave the table.
        if (j == 1) return;
        j = 1;
        f = 1;
        continue;
      case kRefused:
        continue;
      default:
        back = false;
        // A value accepted in the first field turns the empty row into a counted one: with three
        // rows in use, row 4 raises the count to 4. `empty` was worked out before the field ran
        // and still describes the old count.
        if (empty && f == 1) {
          if (openings) {
            rec.OpeningCount(w) = j;
            if (rec.OpeningCode(j, w) != 'J' && rec.OpeningCode(j, w) != 'N') rec.OpeningCode(j, w) = 'J';
          } else {
            rec.CrossWallCount(w) = j;
          }
          t.newRow = 1;
        }
        // After the last field a pending switch sends the input back into the same row, to field 2
        // or field 1 depending on what Vypis answers.
        if (!openings && f == 5) {
          std::int32_t pending = rec.PendingSwitch();
          std::int32_t c = code;
          const std::int32_t s = input::Vypis(pending, c);
          rec.PendingSwitch() = pending;
          if (s == 1 || s == 3) { f = 2; continue; }
          if (s == 2) { f = 1; continue; }
        }
        if (openings && f == 6) {
          std::int32_t pending = rec.PendingSwitch();
          std::int32_t c = code;
          if (input::Vypis(pending, c) != 0) {
            rec.PendingSwitch() = pending;
            f = 2;
            continue;
          }
        }
        ++f;
        continue;
    }
  }
}

}  // namespace

void DeleteOpeningRow(Mwein& rec, int j, int w) {
  const int count = std::clamp(rec.OpeningCount(w), 0, kOpeningRows);
  if (j < 1 || j > count) return;
  // Copied upwards in rising order, so each row is read before it is overwritten.
  for (int i = j; i < count; ++i) {
    rec.OpeningPier(i, w) = rec.OpeningPier(i + 1, w);
    rec.OpeningSill(i, w) = rec.OpeningSill(i + 1, w);
    rec.OpeningWidth(i, w) = rec.OpeningWidth(i + 1, w);
    rec.OpeningHeight(i, w) = rec.OpeningHeight(i + 1, w);
    rec.LintelBearing(i, w) = rec.LintelBearing(i + 1, w);
    rec.OpeningCode(i, w) = rec.OpeningCode(i + 1, w);
  }
  // The freed row gets zero dimensions, so it is empty when it is offered again.
  rec.OpeningPier(count, w) = rec.OpeningSill(count, w) = 0;
  rec.OpeningWidth(count, w) = rec.OpeningHeight(count, w) = 0;
  rec.OpeningCount(w) = count - 1;
}

void InsertOpeningRow(Mwein& rec, int j, int w) {
  const int count = std::clamp(rec.OpeningCount(w), 0, kOpeningRows);
  if (j < 1 || j > count || count >= kOpeningRows) return;
  // Starts with the last row; in rising order row j would be copied into all the rows after it.
  for (int i = count; i >= j; --i) {
    rec.OpeningPier(i + 1, w) = rec.OpeningPier(i, w);
    rec.OpeningSill(i + 1, w) = rec.OpeningSill(i, w);
    rec.OpeningWidth(i + 1, w) = rec.OpeningWidth(i, w);
    rec.OpeningHeight(i + 1, w) = rec.OpeningHeight(i, w);
    rec.LintelBearing(i + 1, w) = rec.LintelBearing(i, w);
    rec.OpeningCode(i + 1, w) = rec.OpeningCode(i, w);
  }
  rec.OpeningPier(j, w) = rec.OpeningSill(j, w) = rec.OpeningWidth(j, w) = rec.OpeningHeight(j, w) = 0;
  // The new row starts with a bearing of 0.12, shown as 12.0, which is just above the limit tested
  // in OpeningField.
  rec.LintelBearing(j, w) = 0.12f;
  rec.OpeningCode(j, w) = 'J';
  rec.OpeningCount(w) = count + 1;
}

void DeleteCrossWallRow(Mwein& rec, int j, int w) {
  const int count = std::clamp(rec.CrossWallCount(w), 0, kCrossWallRows);
  if (j < 1 || j > count) return;
  // The side is read before the rows move up, since afterwards row j holds the next row.
  const char side = rec.CrossWallSide(j, w) == 'R' ? 'R' : 'L';
  Block own = Own(rec, side, w);
  Block other = Own(rec, side == 'L' ? 'R' : 'L', w);
  // Each of these conditions describes a block of one row, which becomes empty and is marked with
  // 0. Otherwise the block loses its last row. With L in rows 1 to 3 and R in 4 to 5, deleting row
  // 2 leaves L in 1 to 2 and R in 3 to 4.
  if (own.first == count || own.last == 1 || own.first == own.last) {
    own.first = own.last = 0;
  } else {
    own.last -= 1;
  }
  // A block behind the deleted row moves up with its rows; one before it stays.
  if (other.first > j) {
    other.first -= 1;
    other.last -= 1;
  }
  for (int i = j; i < count; ++i) {
    rec.CrossWallSide(i, w) = rec.CrossWallSide(i + 1, w);
    rec.CrossWallDistance(i, w) = rec.CrossWallDistance(i + 1, w);
    rec.CrossWallThickness(i, w) = rec.CrossWallThickness(i + 1, w);
    rec.CrossWallBefore(i, w) = rec.CrossWallBefore(i + 1, w);
    rec.CrossWallAfter(i, w) = rec.CrossWallAfter(i + 1, w);
  }
  rec.CrossWallDistance(count, w) = rec.CrossWallThickness(count, w) = 0;
  rec.CrossWallBefore(count, w) = rec.CrossWallAfter(count, w) = 0;
  rec.CrossWallCount(w) = count - 1;
}

void InsertCrossWallRow(Mwein& rec, int j, int w) {
  const int count = std::clamp(rec.CrossWallCount(w), 0, kCrossWallRows);
  if (j < 1 || j > count || count >= kCrossWallRows) return;
  // The new row joins the block of row j. With L in rows 1 to 3 and R in 4 to 5, an insertion at
  // row 4 makes R 4 to 6, and one at row 2 makes L 1 to 4 and R 5 to 6.
  const char side = rec.CrossWallSide(j, w) == 'R' ? 'R' : 'L';
  for (int i = count; i >= j; --i) {
    rec.CrossWallSide(i + 1, w) = rec.CrossWallSide(i, w);
    rec.CrossWallDistance(i + 1, w) = rec.CrossWallDistance(i, w);
    rec.CrossWallThickness(i + 1, w) = rec.CrossWallThickness(i, w);
    rec.CrossWallBefore(i + 1, w) = rec.CrossWallBefore(i, w);
    rec.CrossWallAfter(i + 1, w) = rec.CrossWallAfter(i, w);
  }
  // The inserted row is the new first row of its block when it stands
  // there: the value before the block moves with it.
  const bool first = FirstOfBlock(rec, j, w);
  rec.CrossWallSide(j, w) = side;
  rec.CrossWallDistance(j, w) = rec.CrossWallThickness(j, w) = rec.CrossWallAfter(j, w) = 0;
  rec.CrossWallBefore(j, w) = first ? rec.CrossWallBefore(j + 1, w) : 0;
  if (first) rec.CrossWallBefore(j + 1, w) = 0;
  Block own = Own(rec, side, w);
  Block other = Own(rec, side == 'L' ? 'R' : 'L', w);
  own.last += 1;
  if (other.first > j) {
    other.first += 1;
    other.last += 1;
  }
  rec.CrossWallCount(w) = count + 1;
}

// Codes 1 to 5 are keys that leave a field without a value to check; any other code stands for an
// entered value.
bool Checked(std::int32_t code) { return code != 1 && code != 2 && code != 3 && code != 4 && code != 5; }

// The columns are those that Tabpar gave when Walk last drew each table.
TableColumns SystemTableColumns() { return {Edit(true).base, Edit(false).base}; }

TableEdit& OpeningTableState() { return Edit(true); }
TableEdit& CrossWallTableState() { return Edit(false); }

void Mwm1o(Mwein& rec, std::int32_t& pageState, std::int32_t& code) { Walk(rec, true, pageState, code); }
void Mwm1q(Mwein& rec, std::int32_t& pageState, std::int32_t& code) { Walk(rec, false, pageState, code); }

// Keeps the rows of each side in one unbroken run when row j takes the given side. It returns 0
// and moves the limits, or 1 or 2 with nothing changed when a block would be split. With L in 1 to
// 3 and R in 4 to 5, row 3 can become R, giving L 1 to 2 and R 3 to 5, but row 2 cannot.
int CheckRowSide(Mwein& rec, char side, int j, int base) {
  const int w = Wall(rec);
  if (side != 'L' && side != 'R') return 0;
  Block own = Own(rec, side, w);
  Block other = Own(rec, side == 'L' ? 'R' : 'L', w);
  // Kept from before the change, to find out below which blocks got a new first row.
  const int oldOwnFirst = own.first, oldOtherFirst = other.first;
  // Takes a row from the end of a block; a block of one row becomes empty and is marked 0 and 0.
  auto loseLast = [](Block b) {
    if (b.first == b.last) b.first = b.last = 0;
    else --b.last;
  };
  auto loseFirst = [](Block b) {
    if (b.first == b.last) b.first = b.last = 0;
    else ++b.first;
  };
  if (own.first == 0 && other.first == 0) {
    own.first = own.last = j;
  } else if (other.first == 0) {
    own.last = std::max(own.last, j);
    if (own.first == 0) own.first = j;
  } else if (own.first != 0) {
    if (j < own.first) {
      // Only the row next to the own block can join it from above, and that is the last row of the
      // other block.
      if (j != other.last) return 2;
      loseLast(other);
      own.first -= 1;
    } else if (j > own.last) {
      // Below the own block a row joins if it is the first of the other block. A new row at the
      // end is refused when the other block lies between: with L 1 to 3 and R 4 to 5, row 6 cannot
      // be L.
      if (j == other.first) loseFirst(other);
      else if (other.last >= j || other.last > own.last) return 2;
      own.last += 1;
    }
  } else {
    // A side without rows can begin only at an edge of the other block or after it. With L in rows
    // 1 to 3, row 2 is refused, while row 3 as R leaves L 1 to 2.
    if (other.first < j && j < other.last) return 1;
    own.first = own.last = j;
    if (j == other.last) loseLast(other);
    else if (j == other.first) loseFirst(other);
  }
  // The before-value belongs to the first row of a block only.
  for (const auto& [before, now] : {std::pair{oldOwnFirst, own.first}, std::pair{oldOtherFirst, other.first}}) {
    if (before == now) continue;
    if (before > 0) {
      // The row that is no longer first loses its value, both in the record and on the screen; the
      // new first row then shows its own.
      rec.CrossWallBefore(before, w) = 0;
      Lmfill(before + 10, base + 17, 1, 5, 2);
    }
    if (now > 0) WriteNumber(now + 10, base + 17, "f5.3", rec.CrossWallBefore(now, w));
  }
  return 0;
}

}  // namespace vx::masonry
