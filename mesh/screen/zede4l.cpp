// The list-mat page: two screen lines per row, the bars and overhangs of
// each mat, its type and its core values.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/page_end.h"
#include "mesh/list_rows.h"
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

namespace {

// Field indices of a list row, in their order.
enum ListField {
  // These values are indices into the page's field list and serve as targets of After::kGoto, so
  // their order must be the order in which the fields are registered below.
  kPos, kQty, kName, kLength, kDL2, kDSL, kGL2, kNl, kNr, kUeAn, kUeEn, kWidth, kDQ2, kDSQ, kGQ2, kMA, kME, kUeli,
  kUere, kLk, kAk, kBk, kRk, kTypeField, kBarCount,
};

std::string Written1(std::string_view format, fmt::Value v, std::size_t width) {
  fmt::Written w = fmt::Write(format, {v});
  return w.records.empty() ? std::string(width, ' ') : w.records[0];
}

}  // namespace

// The box with the spacing and the rest of the end overhang.
void SpacingInfo(std::int32_t& state, float endOverhang, float spacing) {
  // The state runs from 1 (draw) to -1 (on screen) to 0 (gone). With 0 nothing happens, so a
  // caller may ask for clearing without knowing whether the box is up.
  if (state == 1) {
    const std::int32_t rest = SpacingRest(endOverhang, spacing);
    // The format adds up to 13 + 4 + 12 + 4 + 2 = 35 characters, the width given to the text
    // block.
    fmt::Written w = fmt::Write("(A13,I4,A12,I4,A2)", {"Abst\x84nde = ", static_cast<std::int32_t>(std::round(spacing)),
                                                       "mm  Rest =", rest, "mm"});
    std::array<Text<80>, 1> line{Text<80>(w.records.empty() ? std::string() : w.records[0])};
    StamskTextBlock(43, 2, 1, 35, 0, line);
    state = -1;
  } else if (state == -1) {
    std::array<Text<80>, 1> line{};
    StamskTextBlock(43, 2, 1, 35, -1, line);
    state = 0;
  }
}

void Zede4l(std::int32_t lgqul, std::array<float, kMaxRows>& storagePosNos, std::int32_t& code, float /*startNo*/,
            std::int32_t& lastStorageNo, std::int32_t& lastListNo) {
  // The page is described to RunTablePage as a set of callbacks and fields that work directly on
  // the shared record. They hold references to the locals of this function and are therefore valid
  // just while it runs. After the page ends, the rows are weighed, sorted and written to the work
  // file.
  Stahlco& r = SharedRecord();
  // Columns of a row: 1 position number, 2 quantity, 3 type, 4 length, 5 width, 6 state of the
  // computed values, 7 and 13 bar spacings, 8 and 14 bar weights, 9 and 15 diameters, negative for
  // double bars. Columns 10 and 16 each pack two bar counts, 11 and 12 are the overhangs along the
  // length, 17 and 18 those along the width, and 22 to 25 the core values. Rows and columns count
  // from 1.
  MatRowTable& m = r.MatRows;
  const SeriesValues& s = r.SeriesTable.values;
  const std::int32_t seriesCount = r.seriesIndex.listCount;
  r.ScreenLayoutWords.baseRow = 5;
  r.ScreenLayoutWords.labelColumn = 2;
  r.ScreenLayoutWords.redraw = 0;
  std::int32_t spacingBox = 0;
  std::array<Text<8>, 5> types;
  float unusedType = 0;
  std::int32_t unusedCode = 0;
  // Mode 0 fills the type texts, which the heading and the row drawing need later; the other
  // arguments are placeholders.
  Zede00(0, 0, 0, 0, unusedCode, 0, types, unusedType);
  // Under automatic numbering the first appended row must also clear the last storage number. The
  // flag falls after that one row.
  bool firstNewRow = r.StorageCount > 0;
  if (r.ListCount == 0) {
    // The page needs a row to edit even in an empty plan. With automatic numbering, last storage
    // number 12 and start number 20, it gets max(12, 19) + 1 = 20.
    r.ListCount = 1;
    r.RowSeriesIndex[1] = 0;
    // The first row of a plan without list rows follows the storage rows.
    if (m.at(1, 1) < 0.5f)
      m.at(1, 1) = r.AutoNumbering == 1
                       ? std::max(static_cast<float>(lastStorageNo), std::trunc(r.StartNo) - 1.0f) + 1.0f
                       : NextFreeNumber(0.0f, r, 0, m.column(1), r.StorageCount, storagePosNos.data());
  }
  RowBuffer buffer;
  int bufferRow = 0, indexBefore = 0;  // the row the buffer holds as before its designation change
  // The number of leading characters that count when two designations are compared, held within
  // the 16 of a name.
  const auto n = static_cast<std::size_t>(std::clamp<std::int32_t>(lgqul, 0, 16));
  auto typeOf = [&](int row) { return m.at(row, 3); };
  auto intType = [&](int row) { return static_cast<int>(std::trunc(m.at(row, 3))); };
  auto seriesRowOf = [&](int row) {
    // The stored series row is used when it lies in the list; otherwise, as with the 0 of a new
    // row, the designation is looked up. The result is 0 when that finds nothing, so callers test
    // for it before reading the series.
    int k = r.RowSeriesIndex[static_cast<std::size_t>(row)];
    if (k < 1 || k > seriesCount) k = FindDesignation(lgqul, seriesCount, r.MatRowNames[row].view(), r.SeriesTable);
    return k;
  };

  auto show = [&](int column, int line, std::string_view format, float v) {
    // Value and format length are copied because the field routines take them by reference and may
    // change them: Numei1 turns the length 2 of "I4" into 4.
    std::int32_t c = 0, fl = static_cast<std::int32_t>(format.size());
    float x = v;
    if (format[0] == 'I') {
      Numei1(column, line, fl, format, v, 0, c, 1, x, 0, 0);
    } else {
      char unused[1];
      input::Fne(column, line, fl, format, v, 'N', 0, "", c, 1, x, unused);
    }
  };
  auto counts = [&](int row, int column, int& whole, int& thousandths) { UnpackCounts(m.at(row, column), whole, thousandths); };
  auto draw = [&](int row, int line) {
    std::int32_t c = 0;
    float v = 0;
    char unused[16];
    // An automatic number cannot be edited, so it is written as plain text. Its seven characters
    // also cover the place of the number field.
    if (r.AutoNumbering == 1)
      Fnw(2, line, 7, Written1("(I4,'   ')", static_cast<std::int32_t>(std::round(m.at(row, 1))), 7));
    else
      show(3, line, "F4.0", m.at(row, 1));
    show(10, line, "F4.0", m.at(row, 2));
    input::Fne(15, line, 16, r.MatRowNames[row].view(), 0, 'A', 0, "", c, 1, v, unused);
    Zede00(4, 24, line + 1, 23, c, 1, types, m.at(row, 3));
    // Below this limit the row has no bar values to show. The bar fields are offered from the same
    // limit on, so both have to change together.
    if (typeOf(row) < 1.2f) return;
    int nl = 0, nr = 0, ma = 0, me = 0;
    counts(row, 10, nl, nr);
    counts(row, 16, ma, me);
    show(32, line, "F6.3", m.at(row, 4));
    // The sign of the diameter carries the double-bar flag: -8.0 is shown as 8.0 with the flag
    // set.
    show(39, line, "F4.1", std::fabs(m.at(row, 9)));
    // The double-bar flags are yes/no fields, drawn as they are edited.
    mpull().yesNo = 1;
    show(44, line, "F1.0", m.at(row, 9) < 0.0f ? 1.0f : 0.0f);
    show(46, line, "F6.3", m.at(row, 8));
    show(53, line, "I2", static_cast<float>(nl));
    show(56, line, "I2", static_cast<float>(nr));
    show(59, line, "I4", m.at(row, 11));
    show(64, line, "I4", m.at(row, 12));
    show(32, line + 1, "F6.3", m.at(row, 5));
    show(39, line + 1, "F4.1", std::fabs(m.at(row, 15)));
    mpull().yesNo = 1;
    show(44, line + 1, "F1.0", m.at(row, 15) < 0.0f ? 1.0f : 0.0f);
    show(46, line + 1, "F6.3", m.at(row, 14));
    show(53, line + 1, "I2", static_cast<float>(ma));
    show(56, line + 1, "I2", static_cast<float>(me));
    show(59, line + 1, "I4", m.at(row, 17));
    show(64, line + 1, "I4", m.at(row, 18));
    const int t = intType(row);
    // Types 3 and 5 have a core along the length, types 4 and 5 one along the width. For other
    // types the 11 columns from 69 to 79 are blanked, or values of an earlier type would stay on
    // the screen.
    if (t == 3 || t == 5) {
      show(69, line, "F5.3", m.at(row, 22));
      show(75, line, "F5.3", m.at(row, 23));
    } else {
      Fnw(69, line, 11, std::string(11, ' '));
    }
    if (t == 4 || t == 5) {
      show(69, line + 1, "F5.3", m.at(row, 24));
      show(75, line + 1, "F5.3", m.at(row, 25));
    } else {
      Fnw(69, line + 1, 11, std::string(11, ' '));
    }
  };

  // A number field with its help message, a range when max >= min.
  auto number = [&](int column, int line, std::string_view format, float value, float proposal, std::int32_t help,
                    std::int32_t& c, float min = 1.0f, float max = 0.0f) {
    // The help message is passed through the shared record, so it has to be set before the field
    // routine is called.
    mpull().MessageNumber = -help;
    float result = value;
    std::int32_t fl = static_cast<std::int32_t>(format.size());
    // The defaults 1 and 0 form an empty range and select the editor without limits.
    if (max >= min) {
      Numei1(column, line, fl, format, value, proposal, c, 2, result, min, max);
    } else {
      char unused[1];
      input::Fne(column, line, fl, format, value, 'N', proposal, "", c, 2, result, unused);
    }
    return result;
  };
  auto yesNo = [&](int column, int line, float value, std::int32_t help, std::int32_t& c) {
    // Turns the number field that follows into a yes/no field. The answer comes back as a float,
    // which callers compare with 0.5.
    mpull().yesNo = 1;
    return number(column, line, "F1.0", value, value, help, c);
  };
  // Zero in column 6 marks the computed values as out of date. The bar-count step then counts
  // again and the code after the page weighs the row again, so an edit that affects either must
  // call this.
  auto changed = [&](int row) { m.at(row, 6) = 0.0f; };
  auto afterType = [&](int row) { return typeOf(row) >= 1.2f && m.at(row, 2) >= 0.5f; };

  TablePage t;
  t.rowsPerPage = 9;
  t.linesPerRow = 2;
  t.firstLine = 6;
  t.count = &r.ListCount;
  t.designationField = kName;
  t.heading = [&] {
    input::Eas();
    FnwhSetText(0, 12);
    StamskTitle(34, 1, 12, "Listenmatten");
    FnwhSetText(239, 78);
    Fnwhx(2, 3, 78,
          " Pos.  St\x81""ck Mattenbezeichn.  L\x84nge  DL2 DS  GL2  nl nr ueAn ueEn   Lk    Ak");
    FnwhSetText(240, 57);
    Fnwhx(23, 4, 57, "        Breite  DQ2 DS  GQ2  mA mE ueli uere   Bk    Rk");
    FnwhSetText(241, 78);
    Fnwhx(2, 5, 78, "                              m     mm     kg        mm   mm     m     m");
    input::Lmknop(24, 4, 5, types[0].view().substr(0, 5), 2, 0);
  };
  t.drawRow = draw;
  t.quantityZero = [&](int row) { return m.at(row, 2) == 0.0f; };
  t.rowLeft = [&](int row) {
    // The row just left supplies the proposals for the next one. Setting bufferRow to 0 says that
    // the buffer no longer holds a state to which a designation change could be taken back.
    Zede40(1, row, m, r.MatRowNames, buffer);
    bufferRow = 0;
  };
  t.append = [&] {
    const int last = r.ListCount, row = last + 1;
    float num = 0;
    if (r.AutoNumbering == 1) {
      num = std::trunc(m.at(last, 1));
      // With 12 in the last list row and 15 as the last storage number, the first new row gets 16
      // and the one after it 17.
      if (firstNewRow) num = std::max(num, static_cast<float>(lastStorageNo));
      num += 1.0f;
    } else {
      num = NextFreeNumber(m.at(last, 1), r, last, m.column(1), r.StorageCount, storagePosNos.data());
    }
    firstNewRow = false;
    m.clearRow(row);
    m.at(row, 1) = num;
    // The new row repeats the mat above it except for the quantity, which the copy leaves out by
    // starting at column 3. Column 6 is reset afterwards, since the computed values do not carry
    // over.
    for (int c = 3; c <= kListColumns; ++c) m.at(row, c) = m.at(last, c);
    m.at(row, 6) = 0.0f;
    r.MatRowNames[row] = r.MatRowNames[last];
    r.RowSeriesIndex[static_cast<std::size_t>(row)] = r.RowSeriesIndex[static_cast<std::size_t>(last)];
    r.ListCount = row;
  };
  t.remove = [&](int row) {
    // The last row stays in the table and is just emptied and no longer counted.
    if (r.ListCount == 1) {
      m.at(1, 2) = 0.0f;
      m.at(1, 6) = 0.0f;
      r.ListCount = 0;
      return;
    }
    RemoveRow(r, row, kListColumns, r.ListCount);
  };
  t.firstWithoutDesignation = [&] {
    // Rows without a quantity are passed over. The result 0 means that each remaining row has a
    // known designation.
    for (int row = 1; row <= r.ListCount; ++row)
      if (m.at(row, 2) != 0.0f && FindDesignation(lgqul, seriesCount, r.MatRowNames[row].view(), r.SeriesTable) == 0)
        return row;
    return 0;
  };
  auto onlyEmptyRow = [&] { return r.ListCount == 1 && m.at(1, 2) < 0.1f; };
  auto field = [&](ListField f, std::function<bool(int)> offered,
                   std::function<FieldResult(int, int, std::int32_t&, std::int32_t)> edit) {
    // A field registered out of order would send the jumps to the wrong place, so the mismatch
    // stops the page while it is being built.
    if (t.fields.size() != static_cast<std::size_t>(f)) throw std::logic_error("list-mat page fields out of order");
    t.fields.push_back({std::move(offered), std::move(edit)});
  };

  field(kPos, [&](int) { return r.AutoNumbering == 0; }, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const float v = number(3, line, "F4.0", m.at(row, 1), buffer.col(1) + 1.0f, 0, c);
    // A non-zero code means the field was left by a key. The entry is then dropped and the page
    // decides what the key does; the other fields follow the same pattern.
    if (c != 0) return {};
    if (v < 0.5f) return {After::kAgain};
    if (v != m.at(row, 1)) {
      int found = 0;
      // A number must be unique among both the list and the storage rows. The row itself is left
      // out of the first search; the second passes 0, as the row is not in that table.
      Kontp(r.ListCount, kMaxRows, 1, row, found, v, m.column(1));
      if (found == 0 && r.StorageCount > 0) Kontp(r.StorageCount, kMaxRows, 1, 0, found, v, storagePosNos.data());
      if (found != 0) {
        StamskMessage(11, 0);
        return {After::kAgain};
      }
      m.at(row, 1) = v;
    }
    return {};
  });
  field(kQty, nullptr, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const float v = number(10, line, "F4.0", m.at(row, 2), buffer.col(2), 0, c);
    // Code 1 is not accepted while the sole row is empty. Clearing it keeps the page from acting
    // on the key.
    if (c == 1 && onlyEmptyRow()) {
      StamskMessage(74, 0);
      c = 0;
      return {After::kAgain};
    }
    if (c != 0 || v == m.at(row, 2)) return {};
    const bool had = m.at(row, 2) != 0.0f;
    m.at(row, 2) = v;
    changed(row);
    if (v >= 0.5f) {
      draw(row, line);
      return {};
    }
    if (!had) return {After::kEndRow};
    // A quantity taken from 3 to 0 ends here and asks for the removal of the row.
    return {After::kRemove};
  });
  field(kName, [&](int row) { return m.at(row, 2) >= 0.5f; }, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    if (onlyEmptyRow()) {
      StamskMessage(74, 0);
      return {After::kGoto, kQty};
    }
    char text[16];
    EditDesignation(r, seriesCount, 6, 32, 18, 30, 15, line, r.MatRowNames[row].view(), std::string(buffer.name.view()),
                    c, text);
    if (c != 0) return {};
    Name typed(std::string_view(text, 16));
    if (typed.blank()) return {After::kAgain};
    std::int32_t up = 0;
    Rmstr(16, std::span<char>(typed.data(), 16), up);
    // The same designation entered again leaves the row as it is, so values edited by hand are not
    // overwritten from the series.
    if (typed.view().substr(0, n) == r.MatRowNames[row].view().substr(0, n)) {
      draw(row, line);
      return {};
    }
    if (bufferRow == row && typeOf(row) > 1.5f && typed.view() == Name(buffer.name.view()).view()) {
      // Back to the designation the row had: every edited value returns.
      Zede40(2, row, m, r.MatRowNames, buffer);
      r.RowSeriesIndex[static_cast<std::size_t>(row)] = indexBefore;
      bufferRow = 0;
    } else {
      // A wildcard opens the pop-up of matching designations, starting from the row's present
      // series row. Without one the designation must be found in the series, or the field is
      // edited again.
      int k = 0;
      std::int32_t place = 0;
      WildcardPlace(typed, place);
      if (place > 0) {
        std::int32_t index = seriesRowOf(row), pc = 0;
        Zede4p(6, 32, seriesCount, typed, index, pc);
        if (pc != 0) return {After::kAgain};
        k = index;
      } else {
        k = FindDesignation(lgqul, seriesCount, typed.view(), r.SeriesTable);
        if (k == 0) {
          StamskMessage(16, 0);
          return {After::kAgain};
        }
      }
      if (k != r.RowSeriesIndex[static_cast<std::size_t>(row)]) {
        // The row and its series index are saved before Malib fills it from the new series row.
        // Saved afterwards, the old values could not be brought back by typing the former
        // designation.
        Zede40(1, row, m, r.MatRowNames, buffer);
        bufferRow = row;
        indexBefore = r.RowSeriesIndex[static_cast<std::size_t>(row)];
        r.RowSeriesIndex[static_cast<std::size_t>(row)] = k;
        Malib(m, row, s, k);
      }
      // The full name from the series replaces the entry, so a wildcard is not kept in the row.
      typed = r.SeriesTable.names[k];
    }
    r.MatRowNames[row] = typed;
    changed(row);
    draw(row, line);
    return {After::kGoto, kLength};
  });
  field(kLength, afterType, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const int k = seriesRowOf(row);
    // The greatest length comes from column 25 of the series row; the width further down uses
    // column 26.
    const float v = number(32, line, "F6.3", m.at(row, 4), buffer.col(4), 32, c, 0.0f, k > 0 ? s.at(k, 25) : 0.0f);
    if (c != 0) return {};
    if (v != m.at(row, 4)) {
      // Overhangs and core values depend on the length. The overhangs are passed by reference, so
      // the row is redrawn after both have been brought into line with it.
      m.at(row, 4) = v;
      ListRowOverhangs(line, v, m.at(row, 11), m.at(row, 13), m.at(row, 12));
      CoreLengthFields(m, row);
      changed(row);
      draw(row, line);
    }
    return {};
  });
  field(kDL2, afterType, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const float d = number(39, line, "F4.1", std::fabs(m.at(row, 9)), buffer.col(9), 37, c);
    if (c != 0 || d == std::fabs(m.at(row, 9))) return {};
    // The sign, and with it the double-bar flag, survives a new diameter: -8.0 becomes -10.0 when
    // 10 is typed. The bar weight is then derived afresh and replaces one entered by hand.
    m.at(row, 9) = m.at(row, 9) < 0.0f ? -d : d;
    m.at(row, 8) = BarWeight(d);
    changed(row);
    draw(row, line);
    return {After::kGoto, kDSL};
  });
  field(kDSL, afterType, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const float v = yesNo(44, line, m.at(row, 9) < 0.0f ? 1.0f : 0.0f, 38, c);
    if (c != 0) return {};
    m.at(row, 9) = v >= 0.5f ? -std::fabs(m.at(row, 9)) : std::fabs(m.at(row, 9));
    changed(row);
    return {};
  });
  field(kGL2, afterType, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const float v = number(46, line, "F6.3", m.at(row, 8), buffer.col(8), 40, c);
    if (c != 0 || v == m.at(row, 8)) return {};
    m.at(row, 8) = v;
    changed(row);
    return {};
  });
  auto countField = [&](int column, int col, bool whole, std::int32_t help, int lineOffset) {
    // The arguments are captured by value because the returned function runs long after this call
    // has ended.
    return [&, column, col, whole, help, lineOffset](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
      int w = 0, th = 0;
      UnpackCounts(m.at(row, col), w, th);
      const float now = static_cast<float>(whole ? w : th);
      const float v = number(column, line + lineOffset, "I2", now, now, help, c, 0.0f, 99.0f);
      if (c != 0 || v == now) return {};
      const int x = static_cast<int>(std::round(v));
      // Both counts share one column, so the one not edited is packed again with its present
      // value.
      m.at(row, col) = whole ? PackCounts(static_cast<float>(x), static_cast<float>(th))
                             : PackCounts(static_cast<float>(w), static_cast<float>(x));
      changed(row);
      return {};
    };
  };
  field(kNl, afterType, countField(53, 10, true, 41, 0));
  field(kNr, afterType, countField(56, 10, false, 41, 0));
  // Start and end overhangs along the length (spacing column 13) or the width (7).
  auto startOverhang = [&](int column, int col, int endCol, int spacingCol, int sizeCol, int lineOffset) {
    return [&, column, col, endCol, spacingCol, sizeCol, lineOffset](int row, int line, std::int32_t& c,
                                                                      std::int32_t) -> FieldResult {
      // The size is in metres and the overhangs in millimetres: a mat of 5.0 m allows up to 5000.
      const float size = m.at(row, sizeCol) * 1000.0f;
      const float v = number(column, line + lineOffset, "I4", m.at(row, col), m.at(row, col), 42, c, 0.0f, size);
      if (c != 0) return {};
      if (v != m.at(row, col)) {
        m.at(row, col) = v;
        ListRowOverhangs(line + lineOffset, m.at(row, sizeCol), m.at(row, col), m.at(row, spacingCol), m.at(row, endCol));
        changed(row);
        draw(row, line);
      }
      // The box appears even if the start overhang was not changed, so that it is in view while
      // the end overhang is edited. That field takes it away again.
      spacingBox = 1;
      SpacingInfo(spacingBox, m.at(row, endCol), m.at(row, spacingCol));
      return {};
    };
  };
  auto endOverhang = [&](int column, int col, int startCol, int spacingCol, int sizeCol, int lineOffset) {
    return [&, column, col, startCol, spacingCol, sizeCol, lineOffset](int row, int line, std::int32_t& c,
                                                                      std::int32_t) -> FieldResult {
      const float size = m.at(row, sizeCol) * 1000.0f;
      const float v = number(column, line + lineOffset, "I4", m.at(row, col), m.at(row, col), 42, c, 0.0f, size);
      SpacingInfo(spacingBox, 0, 0);
      if (c != 0 || v == m.at(row, col)) return {};
      // The check works on a copy, so the row keeps its old value until the result is known. With
      // -1 the value left in the copy is stored and shown, and the field is edited once more.
      float end = v;
      if (ListRowOverhangs(0, m.at(row, sizeCol), m.at(row, startCol), m.at(row, spacingCol), end) == -1) {
        m.at(row, col) = end;
        draw(row, line);
        spacingBox = 1;
        SpacingInfo(spacingBox, end, m.at(row, spacingCol));
        return {After::kAgain};
      }
      m.at(row, col) = v;
      changed(row);
      return {};
    };
  };
  field(kUeAn, afterType, startOverhang(59, 11, 12, 13, 4, 0));
  field(kUeEn, afterType, endOverhang(64, 12, 11, 13, 4, 0));
  field(kWidth, afterType, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const int k = seriesRowOf(row);
    const float v = number(32, line + 1, "F6.3", m.at(row, 5), buffer.col(5), 32, c, 0.0f, k > 0 ? s.at(k, 26) : 0.0f);
    if (c != 0) return {};
    if (v != m.at(row, 5)) {
      m.at(row, 5) = v;
      ListRowOverhangs(line + 1, v, m.at(row, 17), m.at(row, 7), m.at(row, 18));
      CoreWidthFields(m, row, r.limit1);
      changed(row);
      draw(row, line);
    }
    return {};
  });
  field(kDQ2, afterType, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const float d = number(39, line + 1, "F4.1", std::fabs(m.at(row, 15)), buffer.col(15), 37, c);
    if (c != 0 || d == std::fabs(m.at(row, 15))) return {};
    m.at(row, 15) = m.at(row, 15) < 0.0f ? -d : d;
    m.at(row, 14) = BarWeight(d);
    changed(row);
    draw(row, line);
    return {After::kGoto, kDSQ};
  });
  field(kDSQ, afterType, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const float v = yesNo(44, line + 1, m.at(row, 15) < 0.0f ? 1.0f : 0.0f, 38, c);
    if (c != 0) return {};
    m.at(row, 15) = v >= 0.5f ? -std::fabs(m.at(row, 15)) : std::fabs(m.at(row, 15));
    changed(row);
    return {};
  });
  field(kGQ2, afterType, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const float v = number(46, line + 1, "F6.3", m.at(row, 14), buffer.col(14), 40, c);
    if (c != 0 || v == m.at(row, 14)) return {};
    m.at(row, 14) = v;
    changed(row);
    return {};
  });
  field(kMA, afterType, countField(53, 16, true, 41, 1));
  field(kME, afterType, countField(56, 16, false, 41, 1));
  field(kUeli, afterType, startOverhang(59, 17, 18, 7, 5, 1));
  field(kUere, afterType, endOverhang(64, 18, 17, 7, 5, 1));
  auto lengthCore = [&](int row) { return afterType(row) && (intType(row) == 3 || intType(row) == 5); };
  auto widthCore = [&](int row) { return afterType(row) && (intType(row) == 4 || intType(row) == 5); };
  field(kLk, lengthCore, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const float v = number(69, line, "F5.3", m.at(row, 22), m.at(row, 22), 44, c, 1.5f, m.at(row, 4));
    if (c != 0 || v == m.at(row, 22)) return {};
    m.at(row, 22) = v;
    // The remainder is split evenly: length 6.0 and core 5.0 give 0.5. It can still be changed in
    // the next field, up to the whole remainder of 1.0.
    m.at(row, 23) = (m.at(row, 4) - v) / 2.0f;
    changed(row);
    draw(row, line);
    return {};
  });
  field(kAk, lengthCore, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const float v = number(75, line, "F5.3", m.at(row, 23), m.at(row, 23), 44, c, 0.0f, m.at(row, 4) - m.at(row, 22));
    if (c == 2 && intType(row) == 4) {
      c = 0;
      return {After::kGoto, kUere};
    }
    if (c != 0 || v == m.at(row, 23)) return {};
    m.at(row, 23) = v;
    changed(row);
    return {};
  });
  field(kBk, widthCore, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    // The smallest core width is taken from the record, whereas the core length has the fixed
    // minimum 1.5.
    const float v = number(69, line + 1, "F5.3", m.at(row, 24), m.at(row, 24), 45, c, r.limit1, m.at(row, 5));
    if (c != 0 || v == m.at(row, 24)) return {};
    m.at(row, 24) = v;
    m.at(row, 25) = (m.at(row, 5) - v) / 2.0f;
    changed(row);
    draw(row, line);
    return {};
  });
  field(kRk, widthCore, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    const float v = number(75, line + 1, "F5.3", m.at(row, 25), m.at(row, 25), 45, c, 0.0f, m.at(row, 5) - m.at(row, 24));
    if (c != 0 || v == m.at(row, 25)) return {};
    m.at(row, 25) = v;
    changed(row);
    return {};
  });
  field(kTypeField, afterType, [&](int row, int line, std::int32_t& c, std::int32_t arrived) -> FieldResult {
    // The pop-up opens just when the field was reached with code 4; in other cases the page passes
    // over it.
    if (arrived != 4) return {};
    const int before = intType(row);
    float type = m.at(row, 3);
    Zede00(4, 24, line + 1, 23, c, 2, types, type);
    // Codes 1 and 5 go on to the page. Codes 2, 3, 4 and 6 are dealt with here and cleared, or the
    // page would act on them as well. With any other code the new type is taken.
    switch (c) {
      case 1: case 5: return {};
      case 2: c = 0; return {After::kGoto, kName};
      case 3: case 6: c = 0; return {After::kGoto, kLength};
      case 4: c = 0; return {};
      default: break;
    }
    // Drawing stops early for a type below 1.2 and would then leave the old core values standing,
    // so they are blanked here first.
    if (before == 3 || before == 5) Fnw(69, line, 11, std::string(11, ' '));
    if (before == 4 || before == 5) Fnw(69, line + 1, 11, std::string(11, ' '));
    m.at(row, 3) = type;
    changed(row);
    CoreLengthFields(m, row);
    CoreWidthFields(m, row, r.limit1);
    draw(row, line);
    return {After::kGoto, kLength};
  });
  field(kBarCount, afterType, [&](int row, int, std::int32_t& c, std::int32_t) -> FieldResult {
    // This entry asks for no input. It runs as the closing step of a row and counts the bars if
    // column 6 is out of date and the quantity and both spacings are set.
    c = 0;
    if (m.at(row, 6) == 0.0f && m.at(row, 2) != 0.0f && m.at(row, 7) != 0.0f && m.at(row, 13) != 0.0f) {
      int longitudinal = 0, transverse = 0;
      ListMatBarCounts(m, row, longitudinal, transverse);
      // A negative count means that the bars do not work out. The message is shown and the editor
      // returns to the counts of that direction.
      if (longitudinal < 0) {
        StamskMessage(13, 0);
        return {After::kGoto, kNl};
      }
      if (transverse < 0) {
        StamskMessage(14, 0);
        return {After::kGoto, kMA};
      }
      // The minus sign marks bar counts that are known but not yet weighed; the code after the
      // page turns it round again to unpack them.
      m.at(row, 6) = -PackCounts(static_cast<float>(longitudinal), static_cast<float>(transverse));
    }
    return {};
  });

  code = RunTablePage(t);
  // The page can be left while the spacing box is still up.
  SpacingInfo(spacingBox, 0, 0);

  // Leaving: empty rows go and the weights are computed (not with code 3);
  // the rows are sorted and written to "arbZ.dat".
  if (code != 3) {
    Rmdelp(kMaxRows, kListColumns, -2, r.ListCount, m.v.data(), r.MatRowNames.n.data());
    for (int row = 1; row <= r.ListCount; ++row) {
      // A positive value is already computed and is kept. A negative one holds the packed counts,
      // and with zero the weight is worked out from counts of 0.
      if (m.at(row, 6) > 0.0f) continue;
      int k = FindDesignation(lgqul, seriesCount, r.MatRowNames[row].view(), r.SeriesTable);
      // A designation missing from the series is weighed with series row 1, as 0 is not a row of
      // the table.
      if (k == 0) k = 1;
      int longitudinal = 0, transverse = 0;
      if (m.at(row, 6) != 0.0f) UnpackCounts(-m.at(row, 6), longitudinal, transverse);
      ListMatWeight(m, row, s, k, longitudinal, transverse);
    }
  }
  SortRowsKeepingSeries(r, r.ListCount, kListColumns, lgqul, seriesCount);
  // Read after the sort, so that it is the number of the last row in order. An empty list gives 0.
  lastListNo = r.ListCount > 0 ? static_cast<std::int32_t>(std::trunc(m.at(r.ListCount, 1))) : 0;
  // A failed write is reported to the caller as code 3, whatever code the page ended with.
  if (!WriteWorkRows("arbZ.dat", r.ListCount, kListColumns, m.v.data(), r.MatRowNames.n.data())) code = 3;
}

}  // namespace vx::mesh
