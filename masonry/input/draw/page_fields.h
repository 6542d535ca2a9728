// The small pieces that the input pages of the masonry input share: the
// field editors in the mode of the page state, the message of a rule, the
// cleared area of a field that does not apply, the pull-down definitions of
// a mask without drawing it, and the screen-state words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::masonry::page {

// Field editor mode of a page state: 1 shows only (first pass), 2 edits.
inline std::int32_t Mode(std::int32_t pageState) { return pageState == 1 ? 1 : 2; }

// A number field of the format ("f5.2", "f2.0"), help number shown by F1
// (0 none); result is the value typed.
void NumberField(std::int32_t column, std::int32_t row, std::string_view format, float value, std::int32_t help,
                 std::int32_t pageState, std::int32_t& code, float& result);
// A text field of width characters; result the field's text (width
// characters, blank-padded).
void TextField(std::int32_t column, std::int32_t row, std::int32_t width, std::string_view text, std::int32_t help,
               std::int32_t pageState, std::int32_t& code, std::string& result);

// The message of a rule (negative number of the "mauer" message file).
void Message(std::int32_t number);
// The cells of a field that does not apply, in the page background.
void ClearCells(std::int32_t row, std::int32_t column, std::int32_t cells);
// The pull-down definitions (and stored lines) of mask `number` of the
// input mask file, read without drawing.
void LoadLists(std::int32_t number);
// Pull-down definition n of the loaded lists for the next field; the entry
// texts and the values are then in mpull().
void List(std::int32_t n);
// The first `n` characters of entry e (1-based) of the next field's list.
std::string EntryText(std::int32_t e, std::size_t n);
// The first entry whose first n characters equal the text's (0 none).
std::int32_t EntryOfText(std::string_view text, std::size_t n);
// Disables list entry e of the next field (its value is kept).
void DisableEntry(std::int32_t e);
bool EntryDisabled(std::int32_t e);
// The entry of a value in a number list (0 none).
std::int32_t EntryOfValue(float value);

std::int32_t StateWord(std::int32_t code);
void SetStateWord(std::int32_t code, std::int32_t value);

// A mask of the input mask file drawn and framed by the rectangle of its
// header parameters (1, 2 first and last row; 4, 5 first and last column).
void FramedMask(std::int32_t number);
// The entries of the next field's list placed by the page at column 63: the
// first `perColumn` from firstRow down, the others beside them (63 plus the
// list's width) from secondRow down.
void PlaceEntries(std::int32_t perColumn, std::int32_t firstRow, std::int32_t secondRow);
// The cursor kept in ResumeRow and ResumeColumn of the record.
void RememberCursor(std::int32_t& row, std::int32_t& column);
// True when the cursor (the first cell of the field being edited) is there.
bool CursorAt(std::int32_t row, std::int32_t column);

// A real taken to the nearest whole number, halves away from zero.
std::int32_t Nearest(float value);

}  // namespace vx::masonry::page
