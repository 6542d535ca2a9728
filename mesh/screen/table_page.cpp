/*
 * Drives the table as a small state machine over the current row, the field index, the page on the
 * screen and a flag for the page end. Each pass handles the page end, a row end or one field, and
 * the step code of the field or key bar picks the next position. A field index equal to the number
 * of fields means the row is finished. The row count belongs to the caller and is used by
 * reference, so the append and remove callbacks change it while the loop runs.
 */
#include "mesh/screen/table_page.h"

#include <algorithm>

#include "input/draw/page_end.h"
#include "mesh/screen/stamsk.h"
#include "screen/screen_state.h"

namespace vx::mesh {

namespace {

void SetStateWord(std::int32_t code, std::int32_t value) {
  std::int32_t put = 1;
  Lmgpma(put, code, value);
}

std::int32_t StateWord(std::int32_t code) {
  std::int32_t get = 0, value = 0;
  Lmgpma(get, code, value);
  return value;
}

// The page end came from a mouse press elsewhere than on the key bar's
// forward button (row 25 beyond column 75): the engineer is moving to
// another place of the page, not leaving it.
bool ClickedElsewhere() {
  if (StateWord(kStateMouseButton) != 1) return false;
  return !(StateWord(kStateTargetRow) == 25 && StateWord(kStateTargetColumn) > 75);
}

}  // namespace

// The count pointer, drawRow, quantityZero and each field's edit must be set, and append and
// remove wherever they can be reached. The heading, rowLeft, firstWithoutDesignation and a field's
// offered function may be empty.
std::int32_t RunTablePage(TablePage& t) {
  std::int32_t& count = *t.count;
  // At least one row per page keeps the divisions below from dividing by zero.
  const int per = std::max(t.rowsPerPage, 1);
  const int nFields = static_cast<int>(t.fields.size());
  // With 18 rows per page, row 19 is on page 2, firstOf(2) is 19, and its line is firstLine again.
  auto pageOf = [&](int row) { return (row - 1) / per + 1; };
  auto firstOf = [&](int page) { return (page - 1) * per + 1; };
  auto lineOf = [&](int row) { return t.firstLine + ((row - 1) % per) * t.linesPerRow; };
  auto lastOnPage = [&](int page) { return std::min(count, firstOf(page) + per - 1); };
  auto offered = [&](int f, int row) { return !t.fields[static_cast<std::size_t>(f)].offered || t.fields[static_cast<std::size_t>(f)].offered(row); };
  // A row that offers no field yields nFields, which the main loop treats as a row end, so the row
  // is passed over.
  auto firstField = [&](int row) {
    for (int f = 0; f < nFields; ++f)
      if (offered(f, row)) return f;
    return nFields;
  };
  auto nextField = [&](int f, int row) {
    for (int g = f + 1; g < nFields; ++g)
      if (offered(g, row)) return g;
    return nFields;
  };
  auto previousField = [&](int f, int row) {
    for (int g = f - 1; g >= 0; --g)
      if (offered(g, row)) return g;
    return -1;
  };

  // The page on the screen is tracked apart from the row; comparing it with pageOf(row) shows when
  // a redraw is needed.
  int page = 0;
  auto drawPage = [&](int p) {
    page = p;
    if (t.heading) t.heading();
    for (int row = firstOf(p); row <= lastOnPage(p); ++row) t.drawRow(row, lineOf(row));
  };

  int row = 1;
  drawPage(1);
  int f = firstField(row);
  std::int32_t arrived = 0;
  bool atPageEnd = false;

  // Back by one row; false on the first line of the first page.
  auto backwards = [&]() {
    if (row <= 1) return false;
    --row;
    if (pageOf(row) != page) drawPage(pageOf(row));
    f = firstField(row);
    return true;
  };

  for (;;) {
    if (atPageEnd) {
      atPageEnd = false;
      if (t.firstWithoutDesignation && !ClickedElsewhere()) {
        const int k = t.firstWithoutDesignation();
        if (k > 0) {
          StamskMessage(69, 0);
          // Resets the input state so that a pending move does not act on the field the user is
          // sent to.
          SetStateWord(kStateInput, 1);
          if (pageOf(k) != page) drawPage(pageOf(k));
          row = k;
          f = t.designationField;
          continue;
        }
      }
      std::int32_t pageState = 2, code = 0;
      input::Endc(pageState, code);
      // True while rows remain after this page: with 40 rows and page 2 ending at 36 it holds, on
      // page 3 it does not. Forward then means the next page, and only on the last page is the
      // table left.
      const bool follow = count > lastOnPage(page);
      switch (code) {
        case 2:
          row = lastOnPage(page);
          f = firstField(row);
          break;
        case 3:
          return 3;
        case 4:
          if (follow) {
            drawPage(page + 1);
            row = firstOf(page);
            f = firstField(row);
          } else {
            atPageEnd = true;
          }
          break;
        case 5:
          row = firstOf(page);
          f = firstField(row);
          break;
        default:
          if (!follow) return code;
          drawPage(page + 1);
          row = firstOf(page);
          f = firstField(row);
          break;
      }
      continue;
    }

    if (f >= nFields) {
      // Row end.
      if (t.rowLeft) t.rowLeft(row);
      const int next = row + 1;
      if (next <= count) {
        if (pageOf(next) == page) {
          row = next;
          f = firstField(row);
        } else {
          atPageEnd = true;
        }
        continue;
      }
      // A new row is added only after the last one, and not after a cursor move (code 4), a zero
      // quantity or a full table.
      if (arrived == 4 || t.quantityZero(row) || count >= t.maxRows) {
        atPageEnd = true;
        continue;
      }
      // The callback must raise the count itself; the next row is taken to exist from here on.
      t.append();
      row = next;
      if (pageOf(row) == page) t.drawRow(row, lineOf(row));
      else drawPage(pageOf(row));
      f = firstField(row);
      continue;
    }
    // A jump to a fixed field, by kGoto or the designation check, can land on one this row does
    // not offer.
    if (!offered(f, row)) {
      f = nextField(f, row);
      continue;
    }
    std::int32_t code = 0;
    const FieldResult r = t.fields[static_cast<std::size_t>(f)].edit(row, lineOf(row), code, arrived);
    arrived = code;
    // True on the first and the second offered field of the row.
    const bool rowStart = previousField(f, row) < 0 || previousField(previousField(f, row), row) < 0;
    switch (code) {
      case 1:
        atPageEnd = true;
        break;
      case 2: {
        const int p = previousField(f, row);
        if (p >= 0) {
          f = p;
        } else {
          backwards();
        }
        break;
      }
      case 3:
        return 3;
      case 4:
        f = nextField(f, row);
        break;
      // On page 2 with rows 19 to 36, code 5 goes from row 25 to row 19, from the start of row 19
      // to row 18 on page 1, and from the start of row 1 out of the table.
      case 5:
        if (row == firstOf(page) && rowStart) {
          if (!backwards()) return 5;
        } else {
          row = firstOf(page);
          f = firstField(row);
        }
        break;
      // The field's own result counts only here; the step codes above override it.
      default:
        switch (r.after) {
          case After::kNext: f = nextField(f, row); break;
          case After::kAgain: break;
          case After::kGoto: f = r.target; break;
          case After::kEndRow: f = nFields; break;
          // The callback lowers the count. At least one row is kept so there is still something to
          // edit, and the cursor goes to the row above: removing row 19 shows page 1 at row 18.
          case After::kRemove: {
            t.remove(row);
            if (count < 1) count = 1;
            int to = std::max(row - 1, 1);
            if (row > count) row = count;
            drawPage(pageOf(to));
            row = std::min(to, count);
            if (pageOf(row) != page) drawPage(pageOf(row));
            f = firstField(row);
            break;
          }
        }
        break;
    }
  }
}

}  // namespace vx::mesh
