// The pull-down list of the field being edited, on the list words of
// `mpull`: the next selectable entry, the selection by a typed number or by
// typed text and key letters, the marks of a multiple-choice list kept as a
// bit string over the whole list, the disabling of entries by a bit mask and
// the rectangle saved under an open list.
//
// The field editors call these through their list routines of the same
// names (input/draw/field_editors.h). Logic thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vx::input::list {

// Entries of the window that exist: the count cut to the 25 rows of the
// entry table.
std::int32_t WindowCount();

// Next selectable entry from `from` in direction 1 (down) or -1 (up).
void Lmchkt(std::int32_t direction, std::int32_t from, std::int32_t& result);
// Selects the entry whose value is the number typed into the field.
void Lmpuln(std::span<const char> text, std::int32_t length);
// Selects the entry that the typed text names; entry > 0 only tests it.
void Lmpuls(std::span<const char> text, std::int32_t length, std::int32_t entry, std::int32_t& match);

// The marks of a multiple-choice list, one bit per entry of the whole
// list: entry n in byte (n - 1) / 8 + 1, the first entry of a byte in its
// most significant bit. The store grows with the list; the first 125 bytes
// are kept in `mpull().multiSelection` as well.
std::vector<unsigned char>& MarkBits();
// Mode 1 stores count flags as the bits of entries first, first + 1, ...;
// other modes load them.
void Lmpge1(std::int32_t mode, std::int32_t first, std::span<std::int32_t> flags, std::int32_t count);
// With two = 2 and no scroll under way: mode 1 clears the bytes that count
// entries need and stores the flags from entry 1; other modes load them.
void Lmpged(std::int32_t mode, std::int32_t two, std::span<std::int32_t> flags, std::int32_t count);

// Disables each window entry n whose bit n - 1 of mask is set; letter "S"
// also zeroes its value, any other its entry word.
void Pulloe(char letter, std::int32_t mask);

// The pixel rectangle saved under a list at the list words' cell, width and
// count, cut to the window.
struct PixelRect {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
PixelRect SaveRect();

}  // namespace vx::input::list

namespace vx::input::list {

// What the list keeps besides `mpull` between the two calls of a scroll:
// the entries the window moved by.
struct ListScreen {
  std::int32_t step = 0;
};
ListScreen& listScreen();

// 0 saves the screen under the list, 1 restores it.
void lmpacopd(std::int32_t mode);
// 1 opens the list with first = 1, 2 opens it again keeping first, 0 or
// less closes it.
void Lmpula(std::int32_t mode);

// The entry of the window under the mouse cell: found 1 and its number,
// else 0 and 0.
void Lmpulc(std::int32_t& found, std::int32_t& entry);
// Follows the mouse over an open list.
void Lmpulb();
// The key characters of an entry, raised (1) or pressed (0).
void Lmknos(std::int32_t entry, std::int32_t raised);
// The thumb of the list's scroll bar, its pixel rows kept in `maske`.
void Lmscrb(std::int32_t mode);
// Scrolls the window (rows > 0 by keys, 0 by the mouse); called again after
// the owner has refilled the entries, draws the new rows.
void Lmpscr(std::int32_t rows, std::span<char> text, std::int32_t length);

}  // namespace vx::input::list
