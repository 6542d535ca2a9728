// The storage-mat page and the pop-up of matching designations.
#include <algorithm>
#include <cmath>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/page_end.h"
#include "input/numpic.h"
#include "mesh/quantities.h"
#include "mesh/screen/input_helpers.h"
#include "mesh/screen/stamsk.h"
#include "mesh/screen/table_page.h"
#include "mesh/screen/text_service.h"
#include "mesh/screen/zede.h"
#include "mesh/screen/zede_rows.h"
#include "runtime/fformat.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"

namespace vx::mesh {

// Runs the input table for the storage mats of a plan, together with the lists used to choose a
// mat designation. Zede4m describes the page to RunTablePage through callbacks that work directly
// on the rows in the shared record. A typed designation comes from EditDesignation; if it holds a
// wildcard, Zede4p offers the matching series rows, and the chosen one supplies the mat data. Both
// lists are filled into the shared mpull() record before input::Fne runs and are refilled while it
// reports scrolling. After the page ends, the rows are sorted by number and written to the work
// file.
void Zede4p(std::int32_t row, std::int32_t column, std::int32_t count, Name& text, std::int32_t& index,
            std::int32_t& code) {
  const Stahlco& r = SharedRecord();
  const std::string pattern(text.view());
  const int last = std::min<int>(count, kSeriesRows);
  // Series rows count from 1, and the range test comes first so that names[k] is not read outside
  // the series table when a scan runs past either end.
  auto matches = [&](int k) { return k >= 1 && k <= last && input::wildcard(16, r.SeriesTable.names[k].view(), pattern); };
  // Places count from 1, the arrays from 0. The value of an entry is its series row, so the number
  // that Fne returns leads straight back to the name.
  auto put = [&](std::int32_t place, int k) {
    Mpull& p = mpull();
    const auto i = static_cast<std::size_t>(place - 1);
    p.entryTexts[i] = Text<50>(" " + std::string(r.SeriesTable.names[k].view()));
    p.values[i] = static_cast<float>(k);
    p.disabled[i] = 0;
    p.entryWords[i] = 0;
  };
  auto blank = [&](std::int32_t place) {
    Mpull& p = mpull();
    const auto i = static_cast<std::size_t>(place - 1);
    p.entryTexts[i] = Text<50>();
    p.values[i] = 0.0f;
    p.disabled[i] = 1;
  };
  for (;;) {
    Mpull& p = mpull();
    // A list starting on row 5 gets 24 - 5 = 19 entries. From row 23 downwards one entry is still
    // kept.
    const std::int32_t shown = std::clamp<std::int32_t>(24 - row, 1, 25);
    std::int32_t found = 0, placed = 0;
    // The scan goes on after the visible places are full, because the total must count all matches
    // and not just the entries shown.
    for (int k = 1; k <= last; ++k) {
      if (!matches(k)) continue;
      ++found;
      if (placed < shown) put(++placed, k);
    }
    // Without a match no list is opened: code 3 goes back to the caller, while text and index keep
    // their values.
    if (found == 0) {
      code = 3;
      return;
    }
    p.width = 18;
    p.total = found;
    p.count = placed;
    p.first = 1;
    p.listRow = row;
    p.listColumn = column;
    p.definedKind = 13;
    p.workingKind = 3;
    // A preset that is not among the matches starts on the first one.
    bool among = false;
    for (std::int32_t i = 0; i < placed; ++i) among = among || p.values[static_cast<std::size_t>(i)] == static_cast<float>(index);
    if (!among) index = static_cast<std::int32_t>(p.values[0]);
    const float value = static_cast<float>(index);
    char unused[1] = {' '};
    float result = value;
    std::int32_t shownFirst = 1;
    for (;;) {
      input::Fne(column, row, 4, "F3.0", value, 'N', value, "", code, 2, result, unused);
      if (p.scrollState <= 0) break;
      // The list was scrolled past the shown matches: the kept entries move,
      // the freed places take the next matches in series order.
      const std::int32_t shift = p.first - shownFirst;
      shownFirst = p.first;
      std::int32_t fill = 0, next = 0;
      StamskScroll(shift, fill, next);
      if (fill == 0) continue;
      int k = next;
      if (shift > 0) {
        for (std::int32_t place = fill; place <= placed; ++place) {
          while (k <= last && !matches(k)) ++k;
          // Stepping k past the match just placed keeps the next place from showing the same
          // series row again.
          if (k <= last) put(place, k++);
          else blank(place);
        }
      } else {
        for (std::int32_t place = fill; place >= 1; --place) {
          while (k >= 1 && !matches(k)) --k;
          // Filling runs from the lowest freed place up to place 1 with k falling, so the entries
          // stay in series order from top to bottom.
          if (k >= 1) put(place, k--);
          else blank(place);
        }
      }
    }
    if (code == 0) {
      const int k = static_cast<int>(std::trunc(result));
      // A number that is no series row is not accepted. The outer loop then builds the list again
      // from the first match and asks once more.
      if (k < 1 || k > count) continue;
      index = k;
      text = r.SeriesTable.names[k];
      return;
    }
    // Code 3 gives up the choice and leaves text and index as they are. After other non-zero codes
    // the list is built anew and stays open.
    if (code == 3) return;
  }
}

// Asks for a designation of up to 16 characters with a scrolling list of the series beside the
// field. Only a window of the series is held in mpull(), so each scroll rebuilds it from the new
// first row. The typed text is not checked here; the caller has to look at code first and then at
// text.
void EditDesignation(const Stahlco& r, std::int32_t count, std::int32_t listRow, std::int32_t listColumn,
                     std::int32_t maxShown, std::int32_t help, std::int32_t column, std::int32_t line,
                     std::string_view current, std::string_view proposal, std::int32_t& code, char (&text)[16]) {
  const std::int32_t shown = std::clamp<std::int32_t>(std::min(count, maxShown), 0, 25);
  std::int32_t first = 1;
  for (;;) {
    Mpull& p = mpull();
    // Shown entry k is series row first + k - 1.
    for (std::int32_t k = 1; k <= shown; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      const std::int32_t seriesRow = first + k - 1;
      // Places past the end of the series are emptied and disabled, so nothing from an earlier
      // list remains there. With 50 series rows and first at 45, place 7 would be row 51 and is
      // blanked.
      if (seriesRow > count || seriesRow > kSeriesRows) {
        p.entryTexts[i] = Text<50>();
        p.valueTexts[i] = Text<50>();
        p.disabled[i] = 1;
        continue;
      }
      const std::string name(r.SeriesTable.names[seriesRow].view().substr(0, 12));
      p.entryTexts[i] = Text<50>(" " + name);
      // The value text is the bare name, whereas the entry text above has a leading blank for
      // display.
      p.valueTexts[i] = Text<50>(name);
      p.values[i] = static_cast<float>(seriesRow);
      p.disabled[i] = 0;
      p.entryWords[i] = 0;
    }
    p.count = shown;
    p.total = count;
    p.first = first;
    p.width = 13;
    p.listRow = listRow;
    p.listColumn = listColumn;
    // An empty series switches the list off with kind 0, and the field then works without one.
    p.definedKind = p.workingKind = count > 0 ? 1 : 0;
    if (help != 0) p.MessageNumber = -help;
    float unused = 0;
    input::Fne(column, line, 16, current, 0, 'A', 0, proposal, code, 2, unused, text);
    if (p.scrollState <= 0) return;
    // The window never starts before row 1, which keeps seriesRow a valid index into the names.
    first = std::max(p.first, 1);
  }
}

// Counts up from last until a number is found neither in the storage rows nor in the list rows,
// since both share one set of position numbers. With last = 7, 8 used in own and 9 used in other,
// the result is 10. A fraction survives the counting, so 7.5 leads to 8.5, until the wrap cuts it
// off.
float NextFreeNumber(float last, const Stahlco& r, int ownCount, const float* own, int otherCount,
                     const float* other) {
  float candidate = last;
  // The guard bounds the search, which would otherwise circle through the wrapped numbers without
  // end if all were taken.
  for (int guard = 0; guard < 20000; ++guard) {
    candidate += 1.0f;
    // Numbers wrap to whole numbers: 10000 becomes 1.0.
    while (candidate >= 10000.0f) candidate = std::trunc(candidate - 9999.0f);
    int found = 0;
    Kontp(ownCount, kMaxRows, 1, 0, found, candidate, own);
    if (found == 0 && otherCount > 0) Kontp(otherCount, kMaxRows, 1, 0, found, candidate, other);
    if (found == 0) return candidate;
  }
  (void)r;
  return candidate;
}

// Edits the storage rows in place. The first lgqum characters decide whether two designations are
// equal. listPosNos holds the numbers of the list rows, which storage rows may not reuse when
// numbers are entered by hand. On return lastStorageNo is the number of the last sorted row, or 0
// without rows, and code is the page's code, or 3 if the rows could not be written.
void Zede4m(std::int32_t lgqum, std::array<float, kMaxRows>& listPosNos, std::int32_t& code, float /*startNo*/,
            std::int32_t& lastStorageNo, std::int32_t lastListNo) {
  Stahlco& r = SharedRecord();
  MatRowTable& m = r.MatRows;
  const std::int32_t seriesCount = r.seriesIndex.storageCount;
  r.ScreenLayoutWords.labelColumn = 8;
  r.ScreenLayoutWords.baseRow = 4;
  r.ScreenLayoutWords.redraw = 0;
  // Holds until the first row is appended; only that row has to jump past the numbers of the list.
  bool firstNewRow = r.ListCount > 0;
  // The page needs a row to stand on, and append copies from the row before it, so an empty plan
  // gets one row here.
  if (r.StorageCount == 0) {
    r.StorageCount = 1;
    m.clearRow(1);
    r.MatRowNames[1] = Name();
    r.RowSeriesIndex[1] = 0;
    // The first row of an empty plan takes the first free number.
    m.at(1, 1) = r.AutoNumbering == 1 ? std::max(std::trunc(r.StartNo), 1.0f)
                                      : NextFreeNumber(0.0f, r, 0, m.column(1), r.ListCount, listPosNos.data());
  }
  // Values of the row left last, offered as proposals in the fields of the next one.
  struct Proposal { float pos = 1, qty = 0, length = 0, width = 0; Name name; } prop;

  // The stored series index is used only while it is in range and its name still agrees in the
  // first lgqum characters. Otherwise the designation is searched again, and 0 means that the
  // series does not contain it.
  auto seriesRowOf = [&](int row) {
    int k = r.RowSeriesIndex[static_cast<std::size_t>(row)];
    if (k < 1 || k > seriesCount || r.SeriesTable.names[k].view().substr(0, static_cast<std::size_t>(lgqum)) !=
                                        r.MatRowNames[row].view().substr(0, static_cast<std::size_t>(lgqum)))
      k = FindDesignation(lgqum, seriesCount, r.MatRowNames[row].view(), r.SeriesTable);
    return k;
  };
  auto showWeight = [&](int row, int line) {
    fmt::Written w = fmt::Write("(F11.2)", {m.at(row, 6)});
    Fnw(61, line, 11, w.records.empty() ? std::string(11, ' ') : w.records[0]);
  };
  // The result starts as the old value, so a field left without a new number gives the old one
  // back. Callers must test c before they store the result.
  auto number = [&](int column, int line, std::string_view format, float value, float proposal, std::int32_t& c) {
    float result = value;
    char unused[1] = {' '};
    input::Fne(column, line, static_cast<std::int32_t>(format.size()), format, value, 'N', proposal, "", c, 2, result,
               unused);
    return result;
  };
  auto draw = [&](int row, int line) {
    std::int32_t c = 0;
    float v = 0;
    char unused[16];
    // Automatic numbers are written as plain text, because the position field is closed to input
    // in that mode.
    if (r.AutoNumbering == 1) {
      fmt::Written w = fmt::Write("(I4,'   ')", {static_cast<std::int32_t>(std::round(m.at(row, 1)))});
      Fnw(8, line, 7, w.records.empty() ? std::string(7, ' ') : w.records[0]);
    } else {
      input::Fne(9, line, 4, "F4.0", m.at(row, 1), 'N', 0, "", c, 1, v, unused);
    }
    input::Fne(18, line, 4, "F5.0", m.at(row, 2), 'N', 0, "", c, 1, v, unused);
    input::Fne(25, line, 16, r.MatRowNames[row].view(), 0, 'A', 0, "", c, 1, v, unused);
    std::int32_t fl = 4;
    Numei1(43, line, fl, "F8.3", m.at(row, 4), 0, c, 1, v, 0, 0);
    // The width is shown only when column 3 is at least 0.1, the same condition that opens the
    // width field below.
    if (m.at(row, 3) >= 0.1f) {
      fl = 4;
      Numei1(53, line, fl, "F6.3", m.at(row, 5), 0, c, 1, v, 0, 0);
    }
    showWeight(row, line);
  };

  TablePage t;
  t.rowsPerPage = 19;
  t.firstLine = 5;
  t.count = &r.StorageCount;
  // Fields count from 0 in the order they are pushed: position, quantity, designation, length,
  // width. Inserting or moving a field means changing this index and the kGoto target below.
  t.designationField = 2;
  t.heading = [&] {
    input::Eas();
    FnwhSetText(0, 11);
    StamskTitle(35, 2, 11, "Lagermatten");
    FnwhSetText(237, 64);
    // The literal is split after \x81 because the following c is a hex digit and would otherwise
    // become part of the escape.
    Fnwhx(8, 3, 64, " Pos.     St\x81""ck  Mattenbezeichn.      L\x84nge  Breite      Gewicht");
    FnwhSetText(238, 29);
    Fnwhx(43, 4, 29, "       m       m           kg");
  };
  t.drawRow = draw;
  t.quantityZero = [&](int row) { return m.at(row, 2) == 0.0f; };
  t.rowLeft = [&](int row) {
    prop.pos = m.at(row, 1) + 1.0f;
    prop.qty = m.at(row, 2);
    prop.length = m.at(row, 4);
    prop.width = m.at(row, 5);
    prop.name = r.MatRowNames[row];
  };
  t.append = [&] {
    const int last = r.StorageCount, row = last + 1;
    float n = 0;
    if (r.AutoNumbering == 1) {
      n = std::trunc(m.at(last, 1));
      // With 5 on the last storage row and 12 as the last list number, the first new row gets 13.
      // The next one simply counts on to 14.
      if (firstNewRow) n = std::max(n, static_cast<float>(lastListNo));
      n += 1.0f;
    } else {
      n = NextFreeNumber(m.at(last, 1), r, last, m.column(1), r.ListCount, listPosNos.data());
    }
    firstNewRow = false;
    m.clearRow(row);
    m.at(row, 1) = n;
    // The new row repeats the mat of the last one, but not its quantity. The copy includes the
    // weight in column 6, which is therefore set back to 0 afterwards; this keeps the length and
    // width fields closed until a weight is calculated.
    for (int c = 3; c <= kStorageColumns; ++c) m.at(row, c) = m.at(last, c);
    m.at(row, 6) = 0.0f;
    r.MatRowNames[row] = r.MatRowNames[last];
    r.RowSeriesIndex[static_cast<std::size_t>(row)] = r.RowSeriesIndex[static_cast<std::size_t>(last)];
    // The count is raised last, after the row has been filled completely from the row before it.
    r.StorageCount = row;
  };
  t.remove = [&](int row) { RemoveRow(r, row, kStorageColumns, r.StorageCount); };
  // Rows with quantity 0 are passed over, as they need no designation. The result 0 means that
  // each remaining row has a designation found in the series.
  t.firstWithoutDesignation = [&] {
    for (int row = 1; row <= r.StorageCount; ++row)
      if (m.at(row, 2) != 0.0f && FindDesignation(lgqum, seriesCount, r.MatRowNames[row].view(), r.SeriesTable) == 0)
        return row;
    return 0;
  };
  auto onlyEmptyRow = [&](int) { return r.StorageCount == 1 && m.at(1, 2) < 0.1f; };

  // Position number.
  t.fields.push_back({[&](int) { return r.AutoNumbering == 0; },
                      [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
                        float v = number(9, line, "F4.0", m.at(row, 1), prop.pos, c);
                        if (c != 0) return {};
                        v = Stafun(v, 2);
                        if (v < 0.5f) return {After::kAgain};
                        // Only a changed number is checked, against the storage rows and then the
                        // list rows. A duplicate brings message 11 and the field again, with the
                        // old number still stored.
                        if (v != m.at(row, 1)) {
                          int found = 0;
                          Kontp(r.StorageCount, kMaxRows, 1, row, found, v, m.column(1));
                          if (found == 0 && r.ListCount > 0) Kontp(r.ListCount, kMaxRows, 1, 0, found, v, listPosNos.data());
                          if (found != 0) {
                            StamskMessage(11, 0);
                            return {After::kAgain};
                          }
                          m.at(row, 1) = v;
                        }
                        return {};
                      }});
  // Quantity.
  t.fields.push_back({nullptr, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
                        const float v = number(18, line, "F5.0", m.at(row, 2), prop.qty, c);
                        // Code 1 is refused while the table consists of a single row without
                        // quantity. Clearing c keeps the page from acting on it.
                        if (c == 1 && onlyEmptyRow(row)) {
                          StamskMessage(74, 0);
                          c = 0;
                          return {After::kAgain};
                        }
                        if (c != 0) return {};
                        // An unchanged quantity needs no new weight. A 0 confirmed on a row that
                        // already had 0 also leaves here and never reaches the removal below.
                        if (v == m.at(row, 2)) return {};
                        const bool had = m.at(row, 2) != 0.0f;
                        m.at(row, 2) = v;
                        if (v >= 0.5f) {
                          StorageMatWeight(m, row);
                          showWeight(row, line);
                          return {};
                        }
                        // Below 0.5 the quantity counts as none: a row that had one before is
                        // removed, while a row that had none merely ends.
                        if (!had) return {After::kEndRow};
                        return {After::kRemove};
                      }});
  // Designation.
  t.fields.push_back({[&](int row) { return m.at(row, 2) >= 0.5f; },
                      [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
                        if (onlyEmptyRow(row)) {
                          StamskMessage(74, 0);
                          return {After::kGoto, 1};
                        }
                        char buffer[16];
                        EditDesignation(r, seriesCount, 5, 42, 19, 0, 25, line, r.MatRowNames[row].view(),
                                        prop.name.view(), c, buffer);
                        if (c != 0) return {};
                        // The length is given explicitly because the buffer is a fixed field of 16
                        // characters.
                        Name typed(std::string_view(buffer, 16));
                        if (typed.blank()) return {After::kAgain};
                        std::int32_t changed = 0;
                        Rmstr(16, std::span<char>(typed.data(), 16), changed);
                        const auto n = static_cast<std::size_t>(std::clamp<std::int32_t>(lgqum, 0, 16));
                        // If the compared characters are the same the row keeps its own length and
                        // width; taking the mat again would overwrite what was entered for it. The
                        // redraw replaces the typed text with the stored name.
                        if (typed.view().substr(0, n) == r.MatRowNames[row].view().substr(0, n)) {
                          draw(row, line);
                          return {};
                        }
                        int k = 0;
                        std::int32_t position = 0;
                        WildcardPlace(typed, position);
                        if (position > 0) {
                          // The pop-up starts on the series row the mat has now, if it is among
                          // the matches. Its code is kept apart in pc, so giving up the pop-up
                          // returns to this field and does not leave the page.
                          std::int32_t index = seriesRowOf(row), pc = 0;
                          Zede4p(5, 42, seriesCount, typed, index, pc);
                          if (pc != 0) return {After::kAgain};
                          k = index;
                        } else {
                          k = FindDesignation(lgqum, seriesCount, typed.view(), r.SeriesTable);
                          if (k == 0) {
                            StamskMessage(16, 0);
                            return {After::kAgain};
                          }
                        }
                        TakeStorageMat(r, row, k, static_cast<int>(n));
                        // The 29 blanks cover columns 43 to 71, that is length, width and weight.
                        // Without them an old width would stay visible when the new mat shows
                        // none.
                        Fnw(43, line, 29, std::string(29, ' '));
                        draw(row, line);
                        return {};
                      }});
  // Length.
  t.fields.push_back({[&](int row) { return m.at(row, 2) >= 0.5f && m.at(row, 6) >= 0.1f; },
                      [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
                        StorageMatWeight(m, row);
                        showWeight(row, line);
                        const int k = seriesRowOf(row);
                        // Column 4 of the series row gives the greatest length. If the designation
                        // is not in the series, 0 is passed instead.
                        const float max = k > 0 ? r.SeriesTable.values.at(k, 4) : 0.0f;
                        std::int32_t fl = 4;
                        float v = m.at(row, 4);
                        Numei1(43, line, fl, "F8.3", m.at(row, 4), prop.length, c, 2, v, r.limit0, max);
                        // The limit applies to a single input and is cleared even when the field
                        // is left with a code.
                        r.limit0 = 0.0f;
                        if (c != 0) return {};
                        if (v != m.at(row, 4)) {
                          m.at(row, 4) = v;
                          StorageMatWeight(m, row);
                          showWeight(row, line);
                        }
                        return {};
                      }});
  // Width.
  t.fields.push_back({[&](int row) { return m.at(row, 2) >= 0.5f && m.at(row, 6) >= 0.1f && m.at(row, 3) >= 0.1f; },
                      [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
                        const int k = seriesRowOf(row);
                        const float max = k > 0 ? r.SeriesTable.values.at(k, 5) : 0.0f;
                        std::int32_t fl = 4;
                        float v = m.at(row, 5);
                        Numei1(53, line, fl, "F6.3", m.at(row, 5), prop.width, c, 2, v, r.limit0, max);
                        // With code 2 the new width is dropped, and the weight is calculated and
                        // shown again from the width still stored.
                        if (c == 2) {
                          StorageMatWeight(m, row);
                          showWeight(row, line);
                        }
                        if (c != 0) return {};
                        m.at(row, 5) = v;
                        StorageMatWeight(m, row);
                        showWeight(row, line);
                        return {};
                      }});

  // The callbacks refer to local variables of this function, so the page has to run to its end
  // here and t must not outlive the call.
  code = RunTablePage(t);

  // Leaving: empty rows go (not with code 3), the rows are sorted by number
  // and written to "arbL.dat".
  if (code != 3) Rmdelp(kMaxRows, kStorageColumns, -2, r.StorageCount, m.v.data(), r.MatRowNames.n.data());
  // Sorting comes before the next step because the last row must carry the highest number. It also
  // runs with code 3, as does the writing.
  SortRowsKeepingSeries(r, r.StorageCount, kStorageColumns, lgqum, seriesCount);
  lastStorageNo = r.StorageCount > 0 ? static_cast<std::int32_t>(std::trunc(m.at(r.StorageCount, 1))) : 0;
  // WriteWorkRows has already told the user about a failure; code 3 passes it on to the caller.
  if (!WriteWorkRows("arbL.dat", r.StorageCount, kStorageColumns, m.v.data(), r.MatRowNames.n.data())) code = 3;
}

}  // namespace vx::mesh
