// The table of a mask: a framed area of rows through which the records of a
// list are edited one field at a time, with a heading, header lines and a
// vertical scroll bar. `tabelle` keeps the window over the records (which
// record is in which screen row), draws the frame, scrolls the rows, follows
// the scroll bar under the mouse and hands the page-end decision to `Endc`.
// The owning program edits the fields of the current record itself and calls
// the table editor between fields.
//
// Also here: the vertical scroll bar `Lmbalk` that tables, pull-down lists
// and framed areas draw, its outline, and the small helpers of the mask
// steps `Tabpar`, `Irz` and `Vypis`. Logic thread only.
#pragma once

#include <cstdint>
#include <span>

#include "input/mask_file.h"

namespace vx::input {

// Geometry of a table from header parameters 1 to 8 of its element.
struct TableGeometry {
  std::int32_t R = 0, C = 0, H = 0, W = 0, V = 1;  // first row, column, header lines, width, visible rows
  std::int32_t top = 0, bottom = 0;                // extra frame lines (0 or 1)
  std::int32_t headingOffset = 0, headingLength = 0, noScroll = 0;
  std::int32_t B = 0, S = 0, F1 = 0, F2 = 0;  // base row, scroll-bar column, frame rows
};
// params holds P1..P8 (missing ones count as 0). Fewer than one visible row
// is taken as one.
TableGeometry TableGeometryOf(std::span<const std::int32_t> params);

// The state of the one table being edited.
struct TableState {
  TableGeometry g;
  std::int32_t total = 0;     // T
  std::int32_t offset = 0;    // O: records above the window
  std::int32_t thumb = 0, lastThumb = 0;
  std::int32_t pendingRecord = 0, pendingRowOffset = 0;
  std::int32_t scrollRequest = 0;  // 1 up by one, -1 down by one, 2 an arrow moved them
  std::int32_t drag = 0;           // 1 the mouse holds the up arrow, 2 the down arrow
  std::int32_t savedRow = 0;
};
TableState& tableState();

// The table editor. Modes: 0 and -2 set up and draw (T = q), -1 sets up
// without drawing and continues at the record given in s, 3 positions, 2 goes
// back one record, 4 to the next, 5 to the first, 1 pages forward, 10 + x
// reports a record appended (x = 1) or the count changed to q. r is the
// screen row of the current record; s the display mode of the field editors
// (1 show, 2 edit); code the page return code. The page argument is kept for
// the callers' sake; the page end works on the display mode.
void tabelle(std::int32_t& page, std::int32_t& mode, std::int32_t& q, std::int32_t& r, std::int32_t& s,
             std::int32_t& code);

// The table's frame, scroll bar, heading and header lines from its element's
// parameters and the mask's text lines.
void DrawTableFrame(std::span<const std::int32_t> params, const MaskLineBlock& lines);

// The vertical scroll bar: mode 0 or less draws it (-1 without thumb, -2
// without arrows), a mode above 0 drags the thumb until the button is let go
// and returns the thumb row.
void Lmbalk(std::int32_t mode, std::int32_t& thumb, std::int32_t column, std::int32_t top, std::int32_t bottom);
void DrawScrollBarFrame(std::int32_t top, std::int32_t column, std::int32_t bottom);

// Column, first data row and last row of the loaded mask's table.
void Tabpar(std::int32_t& column, std::int32_t& firstRow, std::int32_t& lastRow, std::int32_t rowsLess);
// n - 1, but 1 for n = 1.
std::int32_t Irz(std::int32_t n);
// The pending sub-page switch 1, 2 or 3 (the switch word then 0, the code 2),
// else 0.
std::int32_t Vypis(std::int32_t& switchWord, std::int32_t& code);

// Installs the scroll bar into the text grid and the frame into the mask
// reader.
void InstallTableEditor();

}  // namespace vx::input
