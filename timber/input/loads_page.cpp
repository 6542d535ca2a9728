// The pages of load lists H and HZ: one row per load case (name, axial
// force, transverse force, bending moment), every value cell bindable to a
// load of another position, the buttons below the table, the totals of the
// own values and the explanation line.
#include "timber/input/loads_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "input/draw/bound_load_field.h"
#include "input/draw/field_editors.h"
#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/table_editor.h"
#include "input/field_services.h"
#include "input/mask_file.h"
#include "project/load_bindings.h"
#include "project/load_transfer.h"
#include "project/records.h"
#include "runtime/fformat.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"
#include "timber/input/field_helpers.h"
#include "timber/input/pages.h"
#include "timber/input/text_window.h"
#include "timber/input/timwin.h"

namespace vx::timber::input {

namespace {

// Bindings are kept for columns 1 to 5, although only 1, 3 and 5 carry values, so moving and
// clearing a row must cover all five.
constexpr int kBindColumns = 5;
constexpr std::string_view kTotalsFormat = "(5X,F9.2,4X,F9.2,4X,F9.2)";
constexpr std::array<int, 3> kValueColumns = {1, 3, 5};

// Masks of the pages: texts, table, buttons (H, HZ).
struct PageMasks {
  int texts, table, buttons, help, sunken;
};
constexpr PageMasks kMasksH{32, 31, 30, 11, 46}, kMasksHZ{42, 41, 40, 12, 59};

// These helpers return references into the record, which lets the same page code edit either list
// in place.
float& Value(ColumnRecord& rec, int list, int row, int column) {
  return list == kListH ? rec.H(row, column) : rec.HZ(row, column);
}
Text<25>& Name(ColumnRecord& rec, int list, int row) { return list == kListH ? rec.NamH(row) : rec.NamZ(row); }
std::int32_t& Count(ColumnRecord& rec, int list) { return rec.N(list == kListH ? 8 : 9); }
float& Total(ColumnRecord& rec, int list, int k) { return list == kListH ? rec.SH(k) : rec.SZ(k); }

bool Bound(int list, int row, int column) { return project::GetBoundLoad(list, row, column) != 0; }

// A text of the record's characters a..b.
std::string Chars(ColumnRecord& rec, int a, int b) {
  std::string s;
  for (int i = a; i <= b; ++i) s += rec.C(i);
  return s;
}

// Recounts the totals from the rows and redraws them. Bound cells are left out: own values of -10
// and -5 beside a bound cell give -15, and the "(*)" marker shows that the column holds more than
// its total. ListAccepted relies on the totals left here.
void ShowTotalsOf(ColumnRecord& rec, int list, std::int32_t extraRows = 0) {
  const int count = std::clamp(Count(rec, list) + extraRows, 0, kLoadCases);
  for (int k : kValueColumns) Total(rec, list, k) = 0;
  for (int k = 1; k <= kBindColumns; ++k) project::ClearBoundLoad(list, 11, k);
  for (int row = 1; row <= count; ++row)
    for (int k : kValueColumns)
      if (!Bound(list, row, k)) Total(rec, list, k) += Value(rec, list, row, k);
  const fmt::Written w =
      fmt::Write(kTotalsFormat, {Total(rec, list, 1), Total(rec, list, 3), Total(rec, list, 5)});
  // If the values cannot be written, asterisks fill the same 45 characters, so no old total stays
  // visible.
  const std::string line = w.status.ok() && !w.records.empty() ? w.records[0] : std::string(45, '*');
  Lmprin(1, 2, 30, 23, 45, line, 0);
  // The markers of the bound columns, for list HZ also those of list H.
  vx::input::ReadMaskFile(kInputMaskName, 28);
  for (int k : kValueColumns) {
    const bool bound = ColumnBound(list, k) || (list == kListHZ && ColumnBound(kListH, k));
    Lmprin(1, 2, vx::input::mskpar(k + 3), 20, 3, bound ? "(*)" : "   ", 0);
  }
  // Rup_be takes its texts and widths from the mask read last, so this mask must be read after the
  // markers are drawn and before the call.
  vx::input::ReadMaskFile(kInputMaskName, 70);
  float totals[5];
  for (int k = 1; k <= 5; ++k) totals[k - 1] = Total(rec, list, k);
  std::string text;
  // The result is the next free position counted from 1, hence one less for the number of
  // characters: with nothing appended it is 2 and a single blank is shown.
  const std::int32_t length = Rup_be(totals, text, list);
  Lmtext(16, 20, 58, std::max(0, length - 1), text);
}

// The check of a list before the page is left; false after the message.
bool ListAccepted(ColumnRecord& rec, int list) {
  std::array<bool, 6> bound{};
  for (int k = 1; k <= kBindColumns; ++k) {
    bound[static_cast<std::size_t>(k)] = ColumnBound(list, k);
    // Row 1 of list HZ is the load case H: its bound loads are those of
    // list H.
    if (list == kListHZ) bound[static_cast<std::size_t>(k)] = bound[static_cast<std::size_t>(k)] || ColumnBound(kListH, k);
  }
  const bool allZero = Total(rec, list, 1) == 0 && Total(rec, list, 3) == 0 && Total(rec, list, 5) == 0;
  if (allZero && !bound[1] && !bound[3] && !bound[5]) {
    vx::input::Pomoc(-14);
    return false;
  }
  // Without a bound axial load the own axial total must be below zero. A list with only a
  // transverse force has an axial total of 0 and is refused as well.
  if (!bound[1] && Total(rec, list, 1) >= 0) {
    vx::input::Pomoc(-16);
    return false;
  }
  return true;
}

// Row 1 of list HZ: name and values on its screen row, the markers of the
// columns bound in list H behind the values.
void ShowLoadCaseH(ColumnRecord& rec, int screenRow) {
  Lmprin(6, 5, 4, screenRow, 25, std::string(rec.NamZ(1).view()), 0);
  const fmt::Written w = fmt::Write(kTotalsFormat, {rec.HZ(1, 1), rec.HZ(1, 3), rec.HZ(1, 5)});
  const std::string line = w.status.ok() && !w.records.empty() ? w.records[0] : std::string(45, '*');
  Lmprin(6, 5, 30, screenRow, 45, line, 0);
  // The markers follow from kTotalsFormat printed at column 30: five blanks and nine digits end at
  // 43, so the first marker stands at 44; the next values end at 56 and 69.
  const std::array<int, 3> at = {44, 57, 70};
  for (std::size_t i = 0; i < kValueColumns.size(); ++i)
    Lmprin(1, 2, at[i], screenRow, 3, ColumnBound(kListH, kValueColumns[i]) ? "(*)" : "   ", 0);
}

// The order matters, since the page moves between cells by adding or subtracting one; kRowEnd
// means that the row is finished.
enum Field { kName = 0, kAxial, kTransverse, kMoment, kRowEnd };
constexpr std::array<int, 4> kFieldColumn = {4, 36, 50, 63};
constexpr std::array<const char*, 4> kFieldFormat = {"", "f8.2", "f7.2", "f7.2"};
// Valid for the three value fields only: axial gives column 1, transverse 3 and moment 5. kName
// would index before the array.
int CellOf(int field) { return kValueColumns[static_cast<std::size_t>(field - 1)]; }

// Each turn of the main loop positions the table on list row `q`, drawn at screen row `r`, runs
// the cells of that row, handles the buttons at its end and then moves the table. `s` is the pass:
// 1 shows, 2 edits. Codes 3 and 5 leave at once; the other exit must pass ListAccepted.
void LoadPage(ColumnRecord& rec, int list) {
  project::Commal& c = project::commal();
  std::int32_t& code = c.inputReturnCode;
  const PageMasks& M = list == kListH ? kMasksH : kMasksHZ;
  const bool typeH = rec.C(83) == 'H';

  vx::input::Eas();
  std::int32_t s = 1, pending = 0;
  project::ResetFieldLoadValues();

  // Row 1 of list HZ is rebuilt from the totals of list H on each entry, so those must be up to
  // date. Its own bindings are cleared because ColumnBound on list H stands in for them.
  if (list == kListHZ) {
    rec.NamZ(1) = Text<25>("Lastfall H");
    for (int k : kValueColumns) rec.HZ(1, k) = rec.SH(k);
    for (int k = 1; k <= kBindColumns; ++k) project::ClearBoundLoad(kListHZ, 1, k);
    if (rec.N(9) == 0) rec.N(9) = 1;
  }
  // Texts of the page: the totals label and the explanation label.
  vx::input::ReadMaskFile(kInputMaskName, M.texts);
  {
    const std::string l1(vx::input::msktxt(1).view()), l2(vx::input::msktxt(2).view());
    // Fills all 80 characters, and the next loop then overwrites 40 to 80 with the second label,
    // so the order of the two loops matters.
    for (int i = 1; i <= 80; ++i) rec.C(i) = i <= static_cast<int>(l1.size()) ? l1[static_cast<std::size_t>(i - 1)] : ' ';
    for (int i = 40; i <= 80; ++i) rec.C(i) = i - 40 < static_cast<int>(l2.size()) ? l2[static_cast<std::size_t>(i - 40)] : ' ';
  }
  vx::input::ReadMaskFile(kInputMaskName, 28);
  Lmtueb(-19, 46, 30, vx::input::msktxt(1).view().substr(0, 30));

  std::int32_t page = 0, X = 0, first = 0, below = 0, q = 1, r = 0;
  const auto setUpTable = [&] {
    vx::input::rdmsk(kInputMaskName, M.table);
    // One row more than the load cases leaves an empty row for the next one: 3 cases give 4 rows,
    // up to the limit.
    std::int32_t m = 0, n = std::min(Count(rec, list) + 1, kLoadCases);
    r = 0;
    vx::input::tabelle(page, m, n, r, s, m);
    q = 1;
    s = 1;
    vx::input::Tabpar(X, first, below, 0);
  };
  Lmprin(1, 2, 5, 23, 20, Chars(rec, 1, 20), 1);
  Lmprin(1, 2, 4, 16, 20, Chars(rec, 40, 59), 0);
  // Empty rows are removed before the table is set up, because its row count comes from the list's
  // count.
  Rup_2k(rec, list);
  setUpTable();
  vx::input::rdmsk(kInputMaskName, M.buttons);
  const std::int32_t p2 = vx::input::mskpar(2);
  const std::int32_t b = vx::input::mskpar(1) + vx::input::mskpar(3) + vx::input::mskpar(5) + 3;
  vx::input::Lmtief(b, p2 + 15, M.sunken, std::string(static_cast<std::size_t>(M.sunken), ' '));
  ShowTotalsOf(rec, list);

  // The character ranges match the button widths used below: 6, 7 and 13.
  const std::string del = Chars(rec, 106, 111), ins = Chars(rec, 112, 118), hz = Chars(rec, 119, 131);
  const auto drawButtons = [&] {
    vx::input::Lmknop(p2 + 1, b, 6, del, 3, 0);
    vx::input::Lmknop(p2 + 7, b, 7, ins, 2, 0);
    if (list == kListH) vx::input::Lmknop(p2 + 62, b, 13, hz, 2, rec.N(7) == 1 ? 1 : 0);
  };
  const auto redrawRows = [&](std::int32_t n) {
    std::int32_t op = 10;
    n = std::clamp(n, 1, kLoadCases);
    vx::input::tabelle(page, op, n, r, s, op);
    s = 1;
  };

  // Remembers the direction of travel, so that cells that are skipped are passed the same way.
  int field = kName;
  bool back = false;
  for (;;) {
    std::int32_t m = 3;
    vx::input::tabelle(page, m, q, r, s, m);
    const int j = std::clamp(q, 1, kLoadCases);
    const int count = std::clamp(Count(rec, list), 0, kLoadCases);
    const bool blankRow = j == count + 1;
    if (s == 1 && q == 1) drawButtons();

    std::int32_t move = 4;
    bool leave = false;
    // Going straight to kRowEnd bypasses the edit loop, so nothing in this row can be changed
    // here.
    if (list == kListHZ && j == 1) {
      // The load case H: shown, not edited.
      ShowLoadCaseH(rec, r);
      field = kRowEnd;
    }
    while (field != kRowEnd && !leave) {
      mpull().MessageNumber = -M.help;
      std::int32_t fc = 4;
      if (field == kName) {
        std::string text;
        TextCell(kFieldColumn[0], r, 25, std::string(Name(rec, list, j).view()), s, fc, text);
        if (fc == 2) {
          move = 2;
          break;
        }
        if (fc == 1) {
          move = 1;
          break;
        }
        if (fc == 3 || fc == 5) {
          code = fc;
          leave = true;
          break;
        }
        if (fc == 0) {
          Name(rec, list, j) = Text<25>(text);
          // Confirming the name in the empty row is what creates the load case. The count rises at
          // once, and `pending` makes the row end run through the row again from the axial cell.
          if (blankRow) {
            Count(rec, list) = j;
            s = 1;
            pending = 1;
          }
        } else if (blankRow) {
          // The empty row after the last load case: no values.
          Lmfill(r, 29, 1, 48, 2);
          field = kRowEnd;
          continue;
        }
        field = kAxial;
        continue;
      }
      const int k = CellOf(field);
      float& v = Value(rec, list, j, k);
      // Type H has only the axial column: the other two are zeroed, unbound and skipped. Coming
      // back from the row below, the page passes from moment to transverse to axial; without
      // `back` it would be sent forward again.
      if (typeH && k != 1) {
        v = 0;
        project::ClearBoundLoad(list, j, k);
        field = back ? field - 1 : field + 1;
        if (field == kName) back = false;
        continue;
      }
      // A copy is edited, and the record takes it only after the checks below.
      float value = v;
      const bool copied = vx::input::EditBoundLoadCell(list, j, k, k == 5 ? 2 : 1, [&] {
        NumberCell(kFieldColumn[static_cast<std::size_t>(field)], r, kFieldFormat[static_cast<std::size_t>(field)], v,
                   s, fc, value);
      });
      if (copied) continue;
      if (fc == 2) {
        back = true;
        --field;
        continue;
      }
      if (fc == 1) {
        move = 1;
        break;
      }
      if (fc == 3 || fc == 5) {
        code = fc;
        leave = true;
        break;
      }
      back = false;
      if (fc != 0) {
        ++field;
        continue;
      }
      // Zero is refused as well as a positive force. A bound cell is exempt, since its value is
      // not counted as an own one.
      if (k == 1 && !Bound(list, j, k) && !(value < 0)) {
        vx::input::Pomoc(-16);
        continue;
      }
      v = value;
      ShowTotalsOf(rec, list);
      ++field;
    }
    // The code is already set here, and the page is left without the acceptance check or the
    // removal of empty rows.
    if (leave) return;

    if (field == kRowEnd) {
      field = kName;
      back = false;
      if (pending >= 1 && pending <= 3) {
        vx::input::Vypis(pending, s);
        field = kAxial;
        continue;
      }
      const std::int32_t shown = vx::input::tableState().total;
      // On the last load case with no empty row below it, one is added: with 3 cases and 3 rows
      // the table grows to 4.
      if (j == Count(rec, list) && shown == Count(rec, list) && shown < kLoadCases) {
        std::int32_t add = 11, n = shown + 1;
        vx::input::tabelle(page, add, n, r, s, add);
      }
      // Combined with the test for pass 2 below, only the cursor row decides: the buttons are
      // tried unless it is 25.
      const bool testButtons = !(s == 1 && r != first) && !(maske()[kCursorRow] == 25 && s == 2);
      if (testButtons && s == 2) {
        std::int32_t bc = 0, hitDelete = 0, hitInsert = 0, hitHz = 0;
        vx::input::Lmtein(p2 + 1, b, 6, del, 3, bc, s, 1, hitDelete);
        vx::input::Lmtein(p2 + 7, b, 7, ins, 2, bc, s, 1, hitInsert);
        if (list == kListH) vx::input::Lmtein(p2 + 62, b, 13, hz, 2, bc, s, 1, hitHz);
        const int loads = std::clamp(Count(rec, list), 0, kLoadCases);
        // Keeps row 1 of list HZ, the load case H, from being deleted or pushed down.
        const int firstCase = list == kListHZ ? 2 : 1;
        if (hitDelete == 1) {
          if (blankRow || loads < firstCase || j < firstCase) {
            vx::input::Pomoc(-1);
          } else {
            // Rows move up from the top: deleting row 3 of 5 copies 4 to 3 and 5 to 4, then clears
            // 5. The redraw covers the 4 that remain and the empty row.
            for (int i = j; i < loads; ++i) MoveLoadCase(rec, list, i + 1, i);
            ClearLoadCase(rec, list, loads);
            Count(rec, list) = loads - 1;
            redrawRows(loads);
            ShowTotalsOf(rec, list);
          }
          continue;
        }
        if (hitInsert == 1) {
          if (blankRow || loads < firstCase || j < firstCase) {
            vx::input::Pomoc(-2);
          } else if (loads >= kLoadCases) {
            vx::input::Pomoc(-3);
          } else {
            // Runs from the bottom up, as the other direction would overwrite rows not yet moved:
            // inserting at row 2 of 4 copies 4 to 5, 3 to 4 and 2 to 3, then clears 2.
            for (int i = loads; i >= j; --i) MoveLoadCase(rec, list, i, i + 1);
            ClearLoadCase(rec, list, j);
            Count(rec, list) = loads + 1;
            redrawRows(loads + 2);
            ShowTotalsOf(rec, list);
          }
          continue;
        }
        if (hitHz == 1) {
          // Flips between 0 and 1. Switching off drops the bindings of list HZ, while its values
          // and names stay.
          rec.N(7) = std::abs(rec.N(7) - 1);
          vx::input::Lmknop(p2 + 62, b, 13, hz, 2, rec.N(7) == 1 ? 1 : 0);
          if (rec.N(7) == 0)
            for (int row = 1; row <= 11; ++row)
              for (int k = 1; k <= kBindColumns; ++k) project::ClearBoundLoad(kListHZ, row, k);
          continue;
        }
      }
    }

    // The table move.
    std::int32_t mv = move;
    // Tells whether the table could move up. If it did, editing goes on at the last cell of the
    // row above; on the first row it stays at the name.
    const std::int32_t before = q;
    vx::input::tabelle(page, mv, q, r, s, mv);
    if (move == 2) {
      back = q != before;
      field = back ? kMoment : kName;
      continue;
    }
    field = kName;
    back = false;
    if (mv == 4) continue;
    if (mv == 2) {
      field = kMoment;
      back = true;
      continue;
    }
    if (mv == 3 || mv == 5) {
      code = mv;
      return;
    }
    // The totals are recounted first because ListAccepted judges by them; if it refuses, the page
    // goes on at the name field.
    ShowTotalsOf(rec, list);
    if (!ListAccepted(rec, list)) continue;
    Rup_2k(rec, list);
    code = mv;
    return;
  }
}

}  // namespace

// Looks at all rows up to the limit, not just those in use, so a binding left behind the last load
// case would still mark the column.
bool ColumnBound(int list, int column) {
  for (int row = 1; row <= kLoadCases; ++row)
    if (Bound(list, row, column)) return true;
  return false;
}

// Copies name, values, bindings and cell kinds but leaves the source row as it was; the callers
// clear the row that becomes free and set the count.
void MoveLoadCase(ColumnRecord& rec, int list, int from, int to) {
  Name(rec, list, to) = Name(rec, list, from);
  for (int k = 1; k <= kBindColumns; ++k) {
    Value(rec, list, to, k) = Value(rec, list, from, k);
    project::CopyBoundLoad(list, from, k, list, to, k);
    project::SetCellKind(list, to, k, project::CellKind(list, from, k));
    // The bind record names its cell: the row it moved to.
    project::BoundLoadTable& t = project::boundLoads();
    const std::ptrdiff_t cell = t.Cell(list, to, k);
    if (cell >= 0) {
      t.records[static_cast<std::size_t>(cell)].i = list;
      t.records[static_cast<std::size_t>(cell)].j = to;
      t.records[static_cast<std::size_t>(cell)].k = k;
    }
  }
}

// Does not change the count; the caller sets it.
void ClearLoadCase(ColumnRecord& rec, int list, int row) {
  Name(rec, list, row) = Text<25>();
  for (int k = 1; k <= kBindColumns; ++k) {
    Value(rec, list, row, k) = 0;
    project::ClearBoundLoad(list, row, k);
  }
}

void ShowLoadTotals(ColumnRecord& rec, std::int32_t extraRows) { ShowTotalsOf(rec, kListH, extraRows); }
void ShowLoadTotalsZ(ColumnRecord& rec, std::int32_t extraRows) { ShowTotalsOf(rec, kListHZ, extraRows); }

// Closes gaps in the list. A row is empty when its three values are within 0.00001 of zero and
// none is bound, so a row with only a name goes too. After a removal `row` stays, as the next case
// has moved into it: with row 2 of 3 empty, 3 moves to 2 and is tested there.
void Rup_2k(ColumnRecord& rec, std::int32_t list) {
  const int firstCase = list == kListHZ ? 2 : 1;
  int n = std::clamp(Count(rec, list), 0, kLoadCases);
  for (int row = firstCase; row <= n;) {
    bool empty = true;
    for (int k : kValueColumns)
      if (std::fabs(Value(rec, list, row, k)) > 1e-5f || Bound(list, row, k)) empty = false;
    if (!empty) {
      ++row;
      continue;
    }
    for (int i = row; i < n; ++i) MoveLoadCase(rec, list, i + 1, i);
    ClearLoadCase(rec, list, n);
    --n;
  }
  Count(rec, list) = n;
}

// Builds the explanation from mask texts for the columns that have a total or a binding: moment
// first, then axial, then transverse, with joining texts between them. Needs the mask with these
// texts to be the one read last.
std::int32_t Rup_be(const float totals[5], std::string& text, std::int32_t list) {
  const auto present = [&](int k) {
    if (std::fabs(totals[k - 1]) > 1e-5f) return true;
    return ColumnBound(list, k) || (list == kListHZ && ColumnBound(kListH, k));
  };
  text.assign(80, ' ');
  std::int32_t length = 2;
  const auto append = [&](int line) {
    // The width of a text is the mask parameter one above its line number. A width of 10 at
    // position 2 fills characters 2 to 11 and gives position 12; anything past 80 is cut.
    const std::int32_t n = std::clamp(vx::input::mskpar(line + 1), 0, 80);
    const std::string piece(vx::input::msktxt(line).view());
    for (std::int32_t i = 0; i < n && length - 1 + i < 80; ++i)
      text[static_cast<std::size_t>(length - 1 + i)] = static_cast<std::size_t>(i) < piece.size() ? piece[static_cast<std::size_t>(i)] : ' ';
    length = std::min<std::int32_t>(length + n, 81);
  };
  const bool moment = present(5);
  if (moment) {
    append(3);
    append(5);
  }
  if (present(1)) {
    if (moment) append(6);
    append(7);
  }
  if (present(3)) {
    // The position has moved beyond its start of 2 only if something was appended, and only then
    // is a joining text needed.
    if (length > 2) append(11);
    append(10);
  }
  return length;
}

void Rup_2(ColumnRecord& rec) { LoadPage(rec, kListH); }
void Rup_2z(ColumnRecord& rec) { LoadPage(rec, kListHZ); }

}  // namespace vx::timber::input
