/*
 * Moves a window of V rows over a list of records and tells the calling program, through reference
 * arguments, which record to show or edit next. tabelle must first run in a set-up mode, which
 * fills gTable; later calls turn the screen row r into a window row, pass control to one step
 * function and turn it back on return. Scrolling spans several calls: a step leaves a request or a
 * pending record in gTable, mode 3 places the record, and the next mode 4 call ends the request.
 * While a record is edited, its number is offset plus its window row.
 */
#include "input/draw/table_editor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "platform/tessera/tessera.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx::input {
namespace {

TableState gTable;

std::int32_t Param(std::span<const std::int32_t> p, std::size_t n) { return n <= p.size() ? p[n - 1] : 0; }

// An unknown class counts as 0, which keeps the index into the offset table of DrawScrollBarFrame
// within its five rows.
std::int32_t ResolutionClass() {
  const std::int32_t c = qwmeta().resolutionClass;
  return c >= 0 && c <= 4 ? c : 0;
}

bool MouseClick() { return maske()[kInputState] >= 2; }

bool OnScrollBar(const TableGeometry& g, std::int32_t row, std::int32_t column) {
  return g.noScroll == 0 && (column == g.S || column == g.S + 1) && row >= g.F1 && row <= g.F2;
}

// The data rows of the window move by one row over the data columns.
void MoveRows(std::int32_t firstRow, std::int32_t rows, std::int32_t shift) {
  // Window rows count from 1 at screen row B + 1. The width W - 5 from column C + 2 leaves the
  // frame and the scroll bar in place.
  const TableGeometry& g = gTable.g;
  if (rows <= 0) return;
  Lmscro(2, g.B + firstRow, g.C + 2, rows, g.W - 5, shift, 0);
}
// Rows 2 to V move onto rows 1 to V - 1; with V = 1 that is no row at all and MoveRows returns.
void RowsUp() { MoveRows(2, gTable.g.V - 1, -1); }
void RowsDown() { MoveRows(1, gTable.g.V - 1, 1); }
void ClearLastRow() {
  const TableGeometry& g = gTable.g;
  Lmfill(g.B + g.V, g.C + 2, 1, g.W - 5, 2);
}

// Thumb row for the window's offset; computed in four-byte reals.
std::int32_t ThumbRow() {
  const TableState& t = gTable;
  const TableGeometry& g = t.g;
  // A list that fits the window has one thumb place; the test also keeps the divisor total - V
  // above zero.
  if (g.V >= t.total) return g.F1 + 1;
  // With F1 = 4, F2 = 24, V = 19 and total = 25, offset 0 gives row 5, offset 3 gives 18 * 3 / 6 +
  // 5.5, cut to 14, and offset 6 gives 23, the row above the lower arrow.
  const float row = static_cast<float>(g.F2 - g.F1 - 2) * static_cast<float>(t.offset) /
                        static_cast<float>(t.total - g.V) +
                    static_cast<float>(g.F1) + 1.5f;
  return std::min(static_cast<std::int32_t>(row), g.F2 - 1);
}

void PlaceThumb() {
  TableState& t = gTable;
  t.thumb = ThumbRow();
  // An unmoved thumb is not drawn again; mode 3 sets lastThumb to 0 to force a redraw.
  if (t.g.noScroll != 0 || t.thumb == t.lastThumb) return;
  Lmbalk(-2, t.thumb, t.g.S, t.g.F1, t.g.F2);
  t.lastThumb = t.thumb;
}

void BackOne(std::int32_t& q, std::int32_t& r, std::int32_t& code) {
  TableState& t = gTable;
  if (q <= 1) {
    t.drag = 0;
    code = 4;
    return;
  }
  --q;
  // From the first window row the window itself has to move; request -1 makes mode 3 show the
  // record that came in before it is edited.
  if (r == 1) {
    --t.offset;
    RowsDown();
    t.scrollRequest = -1;
  }
}

void FirstRecord(std::int32_t& q, std::int32_t& s, std::int32_t& code) {
  TableState& t = gTable;
  if (q == 1) return;
  q = 1;
  code = 4;
  // Only a moved window needs its rows shown again; with offset 0 record 1 is already in the first
  // row.
  if (t.offset > 0) s = 1;
  t.offset = 0;
}

// One step of an arrow of the scroll bar; false when there is nothing to
// scroll in its direction.
bool ArrowStep(std::int32_t arrow, std::int32_t& q, std::int32_t r) {
  TableState& t = gTable;
  if (arrow == 1) {
    if (t.offset == 0) return false;
    // q now names the record that came into the first row, which is shown first; the row being
    // edited is kept so that NextRecord can return to it.
    t.savedRow = r;
    q = t.offset;
    --t.offset;
    RowsDown();
  } else {
    // As q - r is the offset, this asks whether a record follows the last row: offset 6 and V = 19
    // need at least 26 records.
    if (q + t.g.V - r + 1 > t.total) return false;
    t.savedRow = r;
    ++t.offset;
    q = t.offset + t.g.V;  // the record that came into the last row is shown
    RowsUp();
  }
  t.scrollRequest = 2;
  return true;
}

// Declared ahead because ScrollBarClick and PageEnd can call each other.
void PageForward(std::int32_t& page, std::int32_t& q, std::int32_t& r, std::int32_t& s, std::int32_t& code);
void PageBack(std::int32_t& q, std::int32_t r, std::int32_t& s, std::int32_t& code);
void PageEnd(std::int32_t& page, std::int32_t& q, std::int32_t& r, std::int32_t& s, std::int32_t& code);
void NextAfterClick(std::int32_t& page, std::int32_t& q, std::int32_t& r, std::int32_t& s, std::int32_t& code,
                    bool click);

void ScrollBarClick(std::int32_t& page, std::int32_t& q, std::int32_t& r, std::int32_t& s, std::int32_t& code,
                    std::int32_t row) {
  TableState& t = gTable;
  const TableGeometry& g = t.g;
  // The click is used up here; otherwise the next MouseClick would act on it again.
  maske()[kInputState] = 1;
  if (row == g.F1) {
    t.drag = 1;
    // At the top of the list the arrow moves the cursor back one record instead of the window.
    if (t.offset == 0) {
      BackOne(q, r, code);
    } else {
      ArrowStep(1, q, r);
    }
  } else if (row == g.F2) {
    t.drag = 2;
    if (!ArrowStep(2, q, r)) NextAfterClick(page, q, r, s, code, true);
  } else if (row < t.thumb) {
    PageBack(q, r, s, code);
  } else if (row > t.thumb) {
    PageForward(page, q, r, s, code);
  } else {
    Lmbalk(1, t.thumb, g.S, g.F1, g.F2);
    t.lastThumb = t.thumb;
    const std::int32_t span = g.F2 - g.F1 - 2;
    // The reverse of ThumbRow: thumb 14 with F1 = 4, F2 = 24, V = 19 and total = 25 gives 9 * 6 /
    // 18 + 0.5, cut to 3. The span is 0 when a single row lies between the arrows.
    if (span != 0) {
      const float o = static_cast<float>(t.thumb - 1 - g.F1) * static_cast<float>(t.total - g.V) /
                          static_cast<float>(span) +
                      0.5f;
      t.offset = std::max(0, static_cast<std::int32_t>(o));
    }
    q = t.offset + 1;
    s = 1;
    // The display pass starts at the first window row; mode 3 adds this offset once s is 2, so
    // editing resumes in the row it left.
    t.pendingRowOffset = r - 1;
    code = 4;
  }
}

// Steps 3 and 4 of the next record.
void NextAfterClick(std::int32_t& page, std::int32_t& q, std::int32_t& r, std::int32_t& s, std::int32_t& code,
                    bool click) {
  TableState& t = gTable;
  // In a display pass the last window row ends the pass instead of scrolling on.
  if (s == 1 && r >= t.g.V) {
    PageEnd(page, q, r, s, code);
    return;
  }
  if (q < t.total) {
    if (r >= t.g.V) {
      if (click) {
        PageEnd(page, q, r, s, code);
        return;
      }
      ++t.offset;
      RowsUp();
      t.scrollRequest = 1;
    }
    ++q;
    return;
  }
  t.drag = 0;
  PageEnd(page, q, r, s, code);
}

void NextRecord(std::int32_t& page, std::int32_t& q, std::int32_t& r, std::int32_t& s, std::int32_t& code) {
  TableState& t = gTable;
  // After a one-row scroll the record was only shown, so this call keeps q and r and switches to
  // editing instead of moving on.
  if (t.scrollRequest == 1 || t.scrollRequest == -1) {
    if (t.scrollRequest == -1) code = 2;
    t.scrollRequest = 0;
    s = 2;
    return;
  }
  if (t.scrollRequest == 2) {
    // After an arrow step the cursor stays in its row while the records move under it: offset 7
    // and row 5 give record 12.
    r = t.savedRow;
    q = t.offset + r;
    t.scrollRequest = 0;
    s = 2;
    return;
  }
  const Maske& m = maske();
  const bool click = MouseClick();
  if (click && OnScrollBar(t.g, m[kTargetRow], m[kTargetColumn])) {
    ScrollBarClick(page, q, r, s, code, m[kTargetRow]);
    return;
  }
  NextAfterClick(page, q, r, s, code, click);
}

void PageForward(std::int32_t& page, std::int32_t& q, std::int32_t& r, std::int32_t& s, std::int32_t& code) {
  TableState& t = gTable;
  const std::int32_t V = t.g.V;
  if (t.total - t.offset <= V) {
    PageEnd(page, q, r, s, code);
    return;
  }
  // The loop runs to the last record of the next page and the lines after it go back to its first,
  // so q ends as offset + 1. A full page moves V - 1 records and keeps one in view. With V = 19
  // and total = 25, from record 1, q runs to 25 and becomes 7, while offset runs to 24 and becomes
  // 6. Stopping at total keeps the last window full.
  for (std::int32_t n = 0; n < 2 * V - r - 1 && q < t.total; ++n) {
    ++q;
    ++t.offset;
  }
  q -= V - 1;
  t.offset -= V - 1;
  t.offset += r - 1;
  s = 1;
  t.pendingRowOffset = r - 1;
  code = 4;
}

void PageBack(std::int32_t& q, std::int32_t r, std::int32_t& s, std::int32_t& code) {
  TableState& t = gTable;
  if (t.offset == 0) {
    q = 1;
    code = 4;
    return;
  }
  // A full page goes back V - 1 records: with V = 19, offset 20 and row 3, q goes from 23 to 3 and
  // offset to 0, then to 2. Near the top offset can fall below 0 in the loop; adding r - 1 brings
  // it back to 0.
  for (std::int32_t n = 0; n < t.g.V + r - 2 && q > 1; ++n) {
    --q;
    --t.offset;
  }
  t.offset += r - 1;
  s = 1;
  t.pendingRowOffset = r - 1;
  code = 4;
}

void PageEnd(std::int32_t& page, std::int32_t& q, std::int32_t& r, std::int32_t& s, std::int32_t& code) {
  TableState& t = gTable;
  const Maske& m = maske();
  // With s = 1 the rows were only being shown, and the expected answer is a return to the fields
  // at the first window row.
  if (s == 1) {
    for (;;) {
      Endc(s, code);
      if (code == kPageToFields) {
        q = t.offset + 1;
        code = 4;
        return;
      }
      std::fputs("Fehler in TABELLE Marke 50100\n", stderr);
      std::fflush(stderr);
      Belmsk(10);
      if (code >= 1 && code <= 3) return;
      if (code != 4) break;
    }
  } else if (t.pendingRecord == 1) {
    t.pendingRecord = 0;
    s = 2;
  }
  for (;;) {
    // Taken before Endc, so that the choice below rests on the click that led here, whatever Endc
    // leaves in m.
    const bool click = MouseClick();
    const std::int32_t row = m[kTargetRow], column = m[kTargetColumn];
    Endc(s, code);
    if (code >= 1 && code <= 3) return;
    if (code == 4) continue;
    if (click && (code == kPageForward || code == kPageToFields)) {
      if (OnScrollBar(t.g, row, column)) {
        ScrollBarClick(page, q, r, s, code, row);
      } else {
        q = t.offset + 1;
        code = 4;
      }
      return;
    }
    if (code == kPageForward) {
      code = 1;
      return;
    }
    if (code == kPageToFields) FirstRecord(q, s, code);
    return;
  }
}

void AutoRepeat(std::int32_t& q, std::int32_t r) {
  TableState& t = gTable;
  // Request 2 means the last arrow step still has to be shown; another step before NextRecord
  // clears it would overwrite savedRow.
  if ((t.drag != 1 && t.drag != 2) || t.scrollRequest == 2) return;
  std::int32_t button = 0;
  Lmtast(button);
  // A held arrow with nothing more to scroll ends the repetition.
  if (button == 0 || !ArrowStep(t.drag, q, r)) t.drag = 0;
}

void SetUp(std::int32_t& q, std::int32_t& s, std::int32_t& code, bool draw) {
  TableState& t = gTable;
  std::array<std::int32_t, 8> p{};
  for (std::size_t n = 1; n <= p.size(); ++n) p[n - 1] = mskpar(static_cast<std::int32_t>(n));
  t = TableState{};
  t.g = TableGeometryOf(p);
  if (draw) {
    MaskLineBlock lines;
    for (std::int32_t i = 1; i <= kMaskLines; ++i) lines[static_cast<std::size_t>(i - 1)] = msktxt(i);
    DrawTableFrame(p, lines);
  }
  t.total = q;
  // DrawTableFrame draws the thumb in this same row, so both values start equal and PlaceThumb
  // waits for a move.
  t.thumb = t.lastThumb = t.g.F1 + 1;
  code = 4;
  (void)s;
}

}  // namespace

TableState& tableState() { return gTable; }

TableGeometry TableGeometryOf(std::span<const std::int32_t> p) {
  TableGeometry g;
  g.R = Param(p, 1);
  g.C = Param(p, 2);
  g.H = std::max(0, Param(p, 3));
  g.W = Param(p, 4);
  // Parameter 5 packs two flags with the row count: 1119 means both extra lines and 19 visible
  // rows.
  std::int32_t v = Param(p, 5);
  if (v >= 1000) {
    g.top = 1;
    v -= 1000;
  }
  if (v >= 100) {
    g.bottom = 1;
    v -= 100;
  }
  g.V = std::max(1, v);
  g.headingOffset = Param(p, 6);
  g.headingLength = Param(p, 7);
  g.noScroll = Param(p, 8);
  // With R = 3, H = 0, V = 19 and no extra lines, B is 4, the data rows are 5 to 23 and the frame
  // rows 4 and 24.
  g.B = g.R + g.H + 1;
  g.S = g.C + g.W - 2;
  g.F1 = g.R - g.top + (g.H == 0 ? 1 : 0);
  g.F2 = g.R + g.H + g.V + g.bottom + 2;
  return g;
}

void tabelle(std::int32_t& page, std::int32_t& mode, std::int32_t& q, std::int32_t& r, std::int32_t& s,
             std::int32_t& code) {
  TableState& t = gTable;
  // A row other than 0 is taken as a table already running, so a set-up mode becomes mode 4, in
  // the caller's variable too.
  if ((mode == 0 || mode == -2) && r != 0) mode = 4;
  if (mode == 0 || mode == -2) {
    SetUp(q, s, code, true);
    q = 1;
    s = 1;
    return;
  }
  if (mode == -1) {
    const std::int32_t record = s;
    SetUp(q, s, code, false);
    r -= t.g.B;
    q = record;
    // After a click editing starts at the window's first record; the offset is the same either
    // way. Record 30 in window row 5 gives 30 - 5 = 25, or 26 - 1 = 25.
    if (MouseClick()) {
      q = record - r + 1;
      r = 1;
    }
    s = 2;
    t.offset = q - r;
    r += t.g.B;
    return;
  }
  r -= t.g.B;
  switch (mode) {
    case 3:
      // The pending record replaces q before the row offset is added. The cap at total comes last
      // because a window that is not full may have no record in the old row.
      if (t.pendingRecord != 0) {
        q = t.pendingRecord;
        t.pendingRecord = 0;
      }
      if (s == 2 && t.pendingRowOffset != 0) {
        q += t.pendingRowOffset;
        t.pendingRowOffset = 0;
      }
      if (t.total > 0) q = std::min(q, t.total);
      if (t.scrollRequest != 0) {
        s = 1;
        code = 4;
      }
      r = q - t.offset;
      if (s == 2 || t.scrollRequest == 2) PlaceThumb();
      if (s == 1) t.lastThumb = 0;
      break;
    case 2:
      BackOne(q, r, code);
      break;
    case 4:
      NextRecord(page, q, r, s, code);
      break;
    case 5:
      FirstRecord(q, s, code);
      break;
    case 1:
      PageForward(page, q, r, s, code);
      break;
    default: {
      const std::int32_t x = mode - 10;
      const std::int32_t V = t.g.V;
      if (x == 1) {
        // Appended: the cursor moves to the new record, with a scroll if it stood in the last row,
        // and mode 3 takes the record from pendingRecord.
        t.total = q;
        ++r;
        if (r > V) {
          RowsUp();
          ClearLastRow();
          --r;
          ++t.offset;
        }
        t.pendingRecord = t.offset + r;
      } else if (q < t.total) {
        t.total = q;
        MoveRows(r + 1, V - r, -1);
        ClearLastRow();
        // The only record of the window gone: the window moves back by one.
        if (r == 1 && t.offset + 1 > t.total && t.offset > 0) --t.offset;
        // If a record now belongs in the emptied last row, a display pass shows just that one and
        // the row offset brings the cursor back: V = 19, offset 2 and row 4 show record 21, then
        // edit 3 + 3 = 6.
        if (t.offset + V <= t.total) {
          s = 1;
          t.pendingRecord = V + t.offset;
          t.pendingRowOffset = r - 1;
        }
      } else if (q > t.total) {
        // Inserted: the rows from r on move down by one, and request 1 has the new record shown
        // and then edited.
        t.total = q;
        q = t.offset + r;
        MoveRows(r, V - r, 1);
        t.scrollRequest = 1;
      }
      break;
    }
  }
  AutoRepeat(q, r);
  r += t.g.B;
}

void DrawTableFrame(std::span<const std::int32_t> params, const MaskLineBlock& lines) {
  const TableGeometry g = TableGeometryOf(params);
  const std::int32_t k = ResolutionClass();
  std::array<std::int16_t, 4> o{};
  tessera::TAB_N1(o, k);
  const std::int32_t x1 = o[0], y1 = o[1] - g.top, x2 = o[2], y2 = o[3] + g.bottom;
  Lmumra(g.F1, g.C, g.F2, g.S + 1, x1, y1, x2, y2, 11, 4);
  Lmumra(g.F1, g.C, g.F2, g.S + 1, x1 + 1, y1 + 1, x2 - 1, y2 - 1, 9, 4);
  Lmumra(g.F1, g.C, g.F2, g.S + 1, x1 + 2, y1 + 2, x2 - 2, y2 - 2, 11, 4);
  if (g.noScroll == 0) {
    std::int32_t thumb = g.F1 + 1;
    Lmbalk(0, thumb, g.S, g.F1, g.F2);
  }
  // Without header lines, neither the rule below them nor the rules for the extra frame lines are
  // drawn.
  if (g.H <= 0) return;
  // The rules stop short of the scroll bar; without one they run two columns further.
  const std::int32_t lastColumn = g.C + g.W - 2 + 2 * g.noScroll;
  std::array<std::int16_t, 2> n2{};
  tessera::TAB_N2(n2, k);
  Lmumra(g.R + g.H + 1, g.C, g.R + g.H + 1, lastColumn, n2[0], 0, n2[1], 0, 11, 4);
  if (g.top != 0) {
    std::array<std::int16_t, 4> n3{};
    tessera::TAB_N3(n3, k);
    Lmumra(g.F1, g.C, g.F1, lastColumn, n3[0], n3[1], n3[2], n3[3], 9, 4);
  }
  if (g.bottom != 0) {
    std::array<std::int16_t, 4> n4{};
    tessera::TAB_N4(n4, k);
    Lmumra(g.F2 - 1, g.C, g.F2 - 1, lastColumn, n4[0], n4[1], n4[2], n4[3], 10, 4);
  }
  const bool heading = g.headingLength > 0;
  const std::int32_t headerLines = std::min(g.H, kMaskLines);
  // A first line that carries the heading is left out here and drawn separately below.
  for (std::int32_t i = heading ? 2 : 1; i <= headerLines; ++i)
    Fnw(g.C + 1, g.R + i, g.W - 3, lines[static_cast<std::size_t>(i - 1)].view());
  if (heading) {
    // The heading stands in the first header line at its offset.
    const std::string_view line = lines[0].view();
    // The clamp keeps the cut inside the line; an offset at or past its width leaves a length of
    // 0.
    const std::size_t from = static_cast<std::size_t>(std::clamp(g.headingOffset, 0, kMaskLineWidth));
    const std::int32_t length = std::min(g.headingLength, kMaskLineWidth - static_cast<std::int32_t>(from));
    Lmtueb(g.R + 1, g.C + g.headingOffset, length, line.substr(from, static_cast<std::size_t>(length)));
  }
}

void DrawScrollBarFrame(std::int32_t top, std::int32_t column, std::int32_t bottom) {
  static constexpr std::int32_t kOffsets[5][4] = {
      {-4, -8, 3, 10}, {-4, -8, 3, 10}, {-5, -11, 4, 12}, {-6, -14, 5, 15}, {-8, -19, 7, 18}};
  const auto& o = kOffsets[ResolutionClass()];
  Lmumra(top, column, bottom, column + 1, o[0], o[1], o[2], o[3], 11, 4);
}

void Lmbalk(std::int32_t mode, std::int32_t& thumb, std::int32_t column, std::int32_t top, std::int32_t bottom) {
  static constexpr std::string_view kUp = "\x18 ", kDown = "\x19 ", kThumb = "\xfe ";
  if (mode <= 0) {
    if (bottom - top - 1 > 0) Lmfill(top + 1, column, bottom - top - 1, 2, 9);
    if (mode != -2) {
      Lmknoa(top, column, kUp, 2);
      Lmknoa(bottom, column, kDown, 2);
    }
    if (mode != -1) Lmknoa(thumb, column, kThumb, 2);
    DrawScrollBarFrame(top, column, bottom);
    return;
  }
  Maske& m = maske();
  const std::int32_t rows = std::max(1, m[kBottomRow]);
  // Each mouse event while the button is held moves the thumb; the loop
  // waits on the events instead of reading the mouse over and over.
  for (;;) {
    Lmtime();
    std::int16_t dx = 0, dy = 0;
    if (ReadButton(dx, dy) == 0) break;
    m[kMouseY] = std::clamp(m[kMouseY] + dy, m[kGridTop], m[kGridTop] + m[kGridHeight]);
    // The divisor is one more than the height so that the lowest position still falls in the last
    // row: 25 rows and height 350 give 25 * 350 / 351 + 1 = 25. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp requires.
    const std::int32_t row = std::clamp(rows * (m[kMouseY] - m[kGridTop]) / (m[kGridHeight] + 1) + 1,
                                        top + 1, std::max(top + 1, bottom - 1));
    if (row != thumb) {
      Lmfill(thumb, column, 1, 2, 9);
      thumb = row;
      Lmknoa(thumb, column, kThumb, 2);
      DrawScrollBarFrame(top, column, bottom);
    }
    if (!WaitWhileButtonHeld()) break;
  }
  // The thumb is held between the arrows while the mouse can leave the bar, so the pointer is
  // asked back to it.
  RequestPointerAtCell(column, thumb);
}

void Tabpar(std::int32_t& column, std::int32_t& firstRow, std::int32_t& lastRow, std::int32_t rowsLess) {
  column = mskpar(2);
  firstRow = mskpar(3) + mskpar(1) + 2;
  lastRow = mskpar(5) + mskpar(3) + mskpar(1) + 3 - rowsLess;
  // The flags of parameter 5 are still in the sum: parameters 1, 3 and 5 of 3, 0 and 1119 with
  // rowsLess 2 give 1123, then 123, then 23.
  if (lastRow > 1000) lastRow -= 1000;
  if (lastRow > 100) lastRow -= 100;
}

std::int32_t Irz(std::int32_t n) { return n == 1 ? 1 : n - 1; }

std::int32_t Vypis(std::int32_t& switchWord, std::int32_t& code) {
  // Any other word leaves both arguments unchanged; a switch that is taken gets cleared, so it is
  // reported once.
  if (switchWord < 1 || switchWord > 3) return 0;
  const std::int32_t pending = switchWord;
  switchWord = 0;
  code = 2;
  return pending;
}

void InstallTableEditor() {
  SetScrollBarDrawer([](std::int32_t mode, std::int32_t& thumb, std::int32_t column, std::int32_t top,
                        std::int32_t bottom) { Lmbalk(mode, thumb, column, top, bottom); });
  SetTableFrameHook([](const MaskElement& e) {
    // An element without text lines still gets its frame, drawn with a default line block.
    if (e.lines != nullptr) {
      DrawTableFrame(e.params, *e.lines);
    } else {
      DrawTableFrame(e.params, MaskLineBlock{});
    }
  });
}

}  // namespace vx::input
