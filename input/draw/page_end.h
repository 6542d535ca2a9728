// The status line in the bottom row, the push buttons that pages, lists and
// scroll bars are drawn with, the hot-key and click test of a button, the
// sunken field, the window box with a shadow, and the page end that turns
// the engineer's last key on a page into the page's return code.
//
// Rows and columns are text cells; colours are slots of `maske`: 2 page
// background, 7 button text, 8 face, 9 dark edge, 10 light edge, 11 button
// outline, 12 pressed text, 13 pressed face, 19 hot-key character.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/text.h"

namespace vx::input {

// Page return codes of Endc.
enum PageCode : std::int32_t {
  kPageForward = 0, kPageDown = 1, kPageUp = 2, kPageEscape = 3, kPageStay = 4, kPageToFields = 5,
};

// Clears rows 1-24 (unless the mouse-button state is -2); the first call
// after the start also draws the status line.
void Eas();
void DrawStatusSeparators();
// Does nothing; the mask steps call it before the page end.
void Lmclbf();

void Lmknop(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text,
            std::int32_t hotKey, std::int32_t pressed);
// Raised button; a negative column draws the flat face only.
void Lmknoa(std::int32_t row, std::int32_t column, std::string_view text, std::int32_t length);
void Lmknoe(std::int32_t row, std::int32_t column, std::string_view text, std::int32_t length);
void Lmkns1(std::int32_t row, std::int32_t column, char character, std::int32_t length, std::int32_t pressed,
            std::int32_t shift);
void Lmtein(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text,
            std::int32_t hotKey, std::int32_t& code, std::int32_t mode, std::int32_t selectedValue,
            std::int32_t& selected);
void Lmtief(std::int32_t row, std::int32_t column, std::int32_t length, std::string_view text);
void Lmfens(std::int32_t row, std::int32_t column, std::int32_t rows, std::int32_t columns);

// The page end: page state 1 -> 2 with code 5; a move under way returns 5
// or 0; otherwise the key bar's one-character field at column 76 of the
// bottom row is edited and its code is the page's.
void Endc(std::int32_t& pageState, std::int32_t& code);

// The one-character field of the key bar (column 76 of the bottom row).
Text<1>& keyBarField();

// The editor of the key bar's field: edits it in the given mode and returns
// the page code. The text-field editor installs itself here; until then the
// stand-in waits for one key or click and returns kPageForward.
using KeyBarEditor = std::function<std::int32_t(std::int32_t mode, Text<1>& field)>;
void SetKeyBarEditor(KeyBarEditor editor);  // empty: the stand-in

}  // namespace vx::input
