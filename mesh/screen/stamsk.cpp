/*
 * Builds small screen elements and input checks from calls to the screen layer. Nothing is stored
 * here: pending moves live in the state words reached through Lmgpma, and list contents and prompt
 * settings live in the shared Mpull record. A caller therefore has to set up the record before
 * scrolling a list, and the message and prompt routines set their fields just before the input
 * call. What gets blanked is computed from the same columns as what was drawn, so the two must be
 * changed together.
 */
#include "mesh/screen/stamsk.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "input/draw/field_editors.h"
#include "input/field_services.h"
#include "screen/screen_image.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::mesh {

namespace {

std::int32_t StateWord(std::int32_t code) {
  std::int32_t get = 0, value = 0;
  Lmgpma(get, code, value);
  return value;
}

void SetStateWord(std::int32_t code, std::int32_t value) {
  std::int32_t put = 1;
  Lmgpma(put, code, value);
}

// The early return also keeps a negative count from turning into a huge string size in the cast.
void Blanks(std::int32_t column, std::int32_t row, std::int32_t n) {
  if (n <= 0) return;
  Fnw(column, row, n, std::string(static_cast<std::size_t>(n), ' '));
}

}  // namespace

// The far edges are exclusive: row 10 with 3 rows covers 10 to 12. A move outside the rectangle
// stays pending, so the caller can test another area.
void Stamsk(std::int32_t& result, std::int32_t row, std::int32_t column, std::int32_t rows, std::int32_t columns) {
  result = 0;
  const std::int32_t state = StateWord(kStateInput);
  if (state != 2 && state != 3) return;
  const std::int32_t r = StateWord(kStateTargetRow);
  const std::int32_t c = StateWord(kStateTargetColumn);
  if (row <= r && r < row + rows && column <= c && c < column + columns) {
    result = 1;
    SetStateWord(kStateInput, 1);
  }
}

// The frame grows by one column on each side where the text touches the edge; a blank there
// already serves as margin. An 11-character text without edge blanks gives w = 13, and centred x =
// (80 - 13) / 2 = 33 with the text at 34. The length test comes first because front() and back()
// need a non-empty string.
void TitleBox(std::int32_t column, std::int32_t length, std::string_view text, std::int32_t& x, std::int32_t& w,
              std::int32_t& textColumn) {
  const std::string t = Padded(text, static_cast<std::size_t>(std::max(length, 0)));
  const bool first = length > 0 && t.front() != ' ';
  const bool last = length > 0 && t.back() != ' ';
  w = length + (first ? 1 : 0) + (last ? 1 : 0);
  x = column == 0 ? (80 - w) / 2 : column;
  textColumn = x + (first ? 1 : 0);
}

void StamskTitle(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text) {
  std::int32_t x = 0, w = 0, tc = 0;
  TitleBox(column, length, text, x, w, tc);
  Lmphel(row, x, 1, w, 0);
  Lmprin(17, 18, tc, row, length, text, 0);
  Lmphel(row, x, 1, w, 1);
}

void StamskTextBlock(std::int32_t column, std::int32_t row, std::int32_t lines, std::int32_t width,
                     std::int32_t mode, std::span<const Text<80>> texts) {
  // The limit holds for clearing too, so mode -1 must be given as many texts as were drawn, or
  // lines of the block stay on the screen.
  lines = std::min<std::int32_t>(lines, static_cast<std::int32_t>(texts.size()));
  width = std::clamp<std::int32_t>(width, 0, 80);
  if (mode == -1) {
    for (std::int32_t i = 0; i < lines; ++i) Blanks(column - 1, row + i, width + 2);
    return;
  }
  // The screen has to be put aside before the frame is drawn, otherwise the restore after the key
  // would bring the block back.
  if (mode == 2) Lmpaco(0);
  Lmphel(row, column - 1, lines, width + 2, 0);
  for (std::int32_t i = 0; i < lines; ++i)
    Lmprin(17, 18, column, row + i, width, texts[static_cast<std::size_t>(i)].view(), 0);
  Lmphel(row, column - 1, lines, width + 2, 1);
  if (mode != 0) {
    Lmtama();
    if (mode == 2) Lmpaco(1);
  }
}

void StamskMessage(std::int32_t n, std::int32_t mode) {
  mpull().MessageNumber = -n;
  input::Lmhelp(mode);
}

// The flag is set again before each Numein, so a repeated prompt is still a yes/no one. Code 3
// also ends the loop and leaves a number in result, so callers must check the code first. At
// column 15 with length 40 the answer stands at column 57, and blanking 43 columns clears 15 to
// 57.
void StamskYesNo(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text, float value,
                 std::int32_t& code, std::int32_t& result) {
  Fnw(column, row, length, text);
  float answer = value;
  do {
    mpull().yesNo = 1;
    input::Numein(column + length + 2, row, 2, "I1", value, value, code, 2, answer, 0.0f, 1.0f);
  } while (code != 0 && code != 3);
  result = static_cast<std::int32_t>(std::round(answer));
  Blanks(column, row, length + 3);
}

void StamskClear(std::int32_t column, std::int32_t row, std::int32_t length, std::int32_t lines) {
  for (std::int32_t i = 0; i < lines; ++i) Blanks(column, row + i, length);
}

// Slot v stands for series row first + v - 1; slots past total are blanked and disabled. Scrolling
// forward copies from slot 1 up and scrolling back copies from the last slot down, so no source is
// overwritten before it is read. With 18 slots holding 1 to 18, a shift of 3 gives fill 16 and
// next 19. A shift of 0 or an empty list sets fill to 0 and leaves next untouched.
void StamskScroll(std::int32_t d, std::int32_t& fill, std::int32_t& next) {
  Mpull& p = mpull();
  const std::int32_t kMax = static_cast<std::int32_t>(p.entryTexts.size());
  const std::int32_t s = std::clamp<std::int32_t>(p.count, 0, kMax);
  const std::int32_t f = p.first;
  const std::int32_t c = p.total;
  auto idx = [](std::int32_t v) { return static_cast<std::size_t>(v - 1); };
  auto blank = [&](std::int32_t v) {
    p.entryTexts[idx(v)] = Text<50>();
    p.disabled[idx(v)] = 1;
  };
  auto take = [&](std::int32_t v, std::int32_t from) {
    Text<50> t;
    const std::size_t w = static_cast<std::size_t>(std::clamp<std::int32_t>(p.width, 0, 50));
    t.assign(p.entryTexts[idx(from)].view().substr(0, w));
    p.entryTexts[idx(v)] = t;
    p.disabled[idx(v)] = p.disabled[idx(from)];
    p.values[idx(v)] = p.values[idx(from)];
  };
  fill = 0;
  if (d == 0 || s == 0) return;
  if (d > 0) {
    const float oldLast = p.values[idx(s)];
    for (std::int32_t v = 1; v <= s - d; ++v) {
      if (f + v - 1 > c)
        blank(v);
      else
        take(v, v + d);
    }
    if (d < s) {
      fill = s - d + 1;
      next = static_cast<std::int32_t>(std::round(p.values[idx(s - d)])) + 1;
    } else {
      fill = 1;
      next = static_cast<std::int32_t>(std::round(oldLast)) + 1;
    }
    return;
  }
  const std::int32_t a = -d;
  const float oldFirst = p.values[0];
  for (std::int32_t v = s; v >= a + 1; --v) {
    if (f + v - 1 > c)
      blank(v);
    else
      take(v, v - a);
  }
  if (a < s) {
    fill = a;
    next = static_cast<std::int32_t>(std::round(p.values[idx(a + 1)])) - 1;
  } else {
    fill = s;
    next = static_cast<std::int32_t>(std::round(oldFirst)) - 1;
  }
}

}  // namespace vx::mesh
