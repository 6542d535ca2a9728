/*
 * Runs the pull-down list of a field on the shared `mpull` record: opening, drawing, hit testing,
 * selecting and scrolling. Lmpula places the cells, saves the screen beneath and draws the
 * entries; Lmpulb then follows the mouse, while Lmpuln and Lmpuls select by typed input. A scroll
 * takes two calls of Lmpscr: the first moves the window and sets scrollState, the caller refills
 * the entries, and the second draws the rows that came in. The marks of a multiple-choice list
 * live in a bit store for the whole list, because the record holds one window of at most 25
 * entries.
 */
#include "input/draw/pulldown.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "input/draw/field_editors.h"
#include "input/draw/page_end.h"
#include "input/draw/table_editor.h"
#include "runtime/fformat.h"
#include "screen/screen_image.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::input::list {
namespace {

constexpr std::int32_t kPullEntryChars = 50;

// Entry numbers count from 1 and 0 means no entry, so check a number before it comes here: 0 would
// turn into a huge array index.
std::size_t Index(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

char Capital(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Capitals(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Capital(c);
  return out;
}

void MovePointerTo(std::int32_t column, std::int32_t row) { RequestPointerAtCell(column, row); }

// Takes entry n (or none when it is disabled), or deselects when n is 0.
void Take(std::int32_t n) {
  Mpull& p = mpull();
  if (n > 0) {
    MovePointerTo(p.cellColumns[Index(n)], p.cellRows[Index(n)]);
    p.selected = p.disabled[Index(n)] != 0 ? 0 : n;
    return;
  }
  // With nothing selected there is nothing to draw back, and the pointer stays where it is.
  if (p.selected <= 0) return;
  const std::int32_t c = p.cursor;
  if (c >= 1 && c <= WindowCount())
    Lmknoa(p.cellRows[Index(c)], p.cellColumns[Index(c)], p.entryTexts[Index(c)].view(), std::clamp(p.width, 1, 50));
  p.selected = 0;
  MovePointerTo(mskcom().firstColumn, mskcom().row);
}

// Kind 5 is left out: Lmpula places its cells but draws no list for it.
bool Working() {
  const std::int32_t k = mpull().workingKind;
  return k >= 1 && k <= 4;
}

// The record has room for 125 bytes, so marks past entry 1000 exist in the bit store alone. This
// has to run after the bits change, or the record shows old marks.
void SyncRecord() {
  Text<125>& t = mpull().multiSelection;
  const std::vector<unsigned char>& bits = MarkBits();
  for (std::size_t i = 0; i < t.size(); ++i) t.data()[i] = i < bits.size() ? static_cast<char>(bits[i]) : '\0';
}

void SetBit(std::int32_t n, bool on) {
  if (n < 1) return;
  std::vector<unsigned char>& bits = MarkBits();
  // Entry 10 has index 9, which is byte 1 and bit 0x80 >> 1 = 0x40.
  const std::size_t byte = Index(n) / 8;
  if (byte >= bits.size()) bits.resize(byte + 1, 0);
  const unsigned char bit = static_cast<unsigned char>(0x80u >> (Index(n) % 8));
  if (on) bits[byte] |= bit;
  else bits[byte] &= static_cast<unsigned char>(~bit);
}

bool GetBit(std::int32_t n) {
  if (n < 1) return false;
  const std::vector<unsigned char>& bits = MarkBits();
  const std::size_t byte = Index(n) / 8;
  // An entry past the end of the store counts as unmarked, and asking does not make the store
  // grow.
  return byte < bits.size() && (bits[byte] & (0x80u >> (Index(n) % 8))) != 0;
}

}  // namespace

std::int32_t WindowCount() { return std::clamp(mpull().count, 0, 25); }

// Steps over disabled entries until one can be taken. Past the edge, a scrolling list gives the
// edge entry even if it is disabled, a list with definedKind > 0 gives 0, and other lists wrap.
// Going down from entry 5 of 5, that is 5, 0, or a walk that goes on at entry 1.
void Lmchkt(std::int32_t direction, std::int32_t from, std::int32_t& result) {
  const Mpull& p = mpull();
  const std::int32_t count = WindowCount();
  result = 0;
  if (p.workingKind == 0 || count == 0) return;
  const std::int32_t step = direction < 0 ? -1 : 1;
  std::int32_t n = from;
  // Every entry is visited at most once before the walk comes back.
  for (std::int32_t i = 0; i <= count + 1; ++i) {
    n += step;
    if (n > count || n < 1) {
      if (p.scroll != 0) {
        result = n > count ? count : 1;
        return;
      }
      if (p.definedKind > 0) return;
      n = n > count ? 1 : count;
    }
    // Coming back to `from` ends the walk even if that entry is disabled, so a wrapping list with
    // no enabled entry gives `from` itself.
    if (n == from || p.disabled[Index(n)] == 0) {
      result = n;
      return;
    }
  }
  result = from;
}

void Lmpuln(std::span<const char> text, std::int32_t length) {
  if (!Working()) return;
  const std::size_t len = std::min<std::size_t>({static_cast<std::size_t>(std::max(length, 0)), 20, text.size()});
  const std::string_view typed(text.data(), len);
  if (len == 0) return;
  float number = -1.0e20f;
  const std::size_t point = typed.find('.');
  auto twoDigits = [](std::size_t n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  std::string format;
  // The format is built from the typed length: "12.5" is read with (F04.1) and "12" with (I02).
  // Text that is no integer leaves the selection alone, whereas a decimal that cannot be read
  // keeps -1.0e20 and normally ends in Take(0).
  if (point != std::string_view::npos) {
    format = "(F" + twoDigits(len) + "." + twoDigits(len - (point + 1)) + ")";
    float v = 0;
    if (fmt::Read(format, typed, {&v}).ok()) number = v;
  } else {
    format = "(I" + twoDigits(len) + ")";
    std::int32_t v = 0;
    if (!fmt::Read(format, typed, {&v}).ok()) return;
    number = static_cast<float>(v);
  }
  const Mpull& p = mpull();
  for (std::int32_t n = 1; n <= WindowCount(); ++n) {
    if (std::fabs(p.values[Index(n)] - number) < 0.001f) {
      Take(n);
      return;
    }
  }
  Take(0);
}

void Lmpuls(std::span<const char> text, std::int32_t length, std::int32_t entry, std::int32_t& match) {
  match = 0;
  if (!Working()) return;
  const Mpull& p = mpull();
  const std::size_t fieldLength = std::min<std::size_t>({static_cast<std::size_t>(std::max(length, 0)), 50, text.size()});
  const std::string typed = Capitals(std::string_view(text.data(), fieldLength));
  // L is the typed length without trailing blanks, and 1 for a blank field, so that the key
  // comparison still covers a character.
  std::size_t L = typed.find_last_not_of(' ');
  L = L == std::string::npos ? 1 : L + 1;
  const std::size_t width = static_cast<std::size_t>(std::clamp(p.width, 0, 50));
  auto matches = [&](std::int32_t n) {
    const std::string entryText = Capitals(p.entryTexts[Index(n)].view());
    // A value of 302 puts the key at column 3. As many characters as were typed are compared from
    // there; the length part, 2, plays no role.
    const std::int32_t key = static_cast<std::int32_t>(std::lround(p.values[Index(n)])) / 100;
    if (key > 0 && static_cast<std::size_t>(key - 1) + L <= entryText.size() &&
        std::string_view(typed).substr(0, L) == std::string_view(entryText).substr(static_cast<std::size_t>(key - 1), L))
      return true;
    // The entry is cut to the list width and filled with blanks to the field length, so in a field
    // of 5 characters "ab" matches "Ab" but not "Abc".
    auto begins = [&](std::string_view s) {
      std::string shown(s.substr(0, std::min(width, s.size())));
      shown.resize(std::max(shown.size(), fieldLength), ' ');
      return Capitals(shown).substr(0, fieldLength) == typed;
    };
    return begins(p.entryTexts[Index(n)].view()) || begins(p.valueTexts[Index(n)].view());
  };
  // This test leaves selection and pointer alone, which Lmpscr needs when it asks about each new
  // row while drawing.
  if (entry > 0) {
    match = entry <= WindowCount() && matches(entry) ? 1 : 0;
    return;
  }
  for (std::int32_t n = 1; n <= WindowCount(); ++n) {
    if (matches(n)) {
      match = 1;
      Take(n);
      return;
    }
  }
  Take(0);
}

// SetBit and Lmpged may resize this one shared store, so don't keep pointers or iterators into it
// across calls to them.
std::vector<unsigned char>& MarkBits() {
  static std::vector<unsigned char> bits(125, 0);
  return bits;
}

// Flag i belongs to list entry first + i, so `first` must be the window position for which the
// flags were filled.
void Lmpge1(std::int32_t mode, std::int32_t first, std::span<std::int32_t> flags, std::int32_t count) {
  count = std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(flags.size()));
  for (std::int32_t i = 0; i < count; ++i) {
    if (mode == 1) SetBit(first + i, flags[static_cast<std::size_t>(i)] != 0);
    else flags[static_cast<std::size_t>(i)] = GetBit(first + i) ? 1 : 0;
  }
  if (mode == 1) SyncRecord();
}

void Lmpged(std::int32_t mode, std::int32_t two, std::span<std::int32_t> flags, std::int32_t count) {
  const std::int32_t state = mpull().scrollState;
  // States 1, 2 and 999 belong to a scroll that Lmpscr has yet to finish; until then neither the
  // store nor the flags are touched.
  if (two != 2 || (state > 0 && state != 1000)) return;
  if (mode == 1 && count > 0) {
    std::vector<unsigned char>& bits = MarkBits();
    // Ten entries need (10 - 1) / 8 + 1 = 2 bytes. Clearing whole bytes also drops the marks of
    // entries 11 to 16, while later bytes keep theirs.
    const std::size_t bytes = static_cast<std::size_t>((count - 1) / 8 + 1);
    if (bits.size() < bytes) bits.resize(bytes, 0);
    std::fill(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(bytes), 0);
  }
  Lmpge1(mode, 1, flags, count);
}

void Pulloe(char letter, std::int32_t mask) {
  Mpull& p = mpull();
  for (std::int32_t n = 1; n <= WindowCount() && n <= 31; ++n) {
    // Mask 5 has bits 0 and 2 set and disables entries 1 and 3. A clear bit does not enable an
    // entry again.
    if ((static_cast<std::uint32_t>(mask) >> (n - 1) & 1u) == 0) continue;
    p.disabled[Index(n)] = 1;
    if (letter == 'S') p.values[Index(n)] = 0;
    else p.entryWords[Index(n)] = 0;
  }
}

PixelRect SaveRect() {
  const Maske& m = maske();
  const Mpull& p = mpull();
  const std::int32_t rows = std::max(1, m[kBottomRow]);
  const std::int32_t cellW = (m[kGridWidth] + 1) / 80, cellH = (m[kGridHeight] + 1) / rows;
  const std::int32_t right = m[kGridLeft] + m[kGridWidth], bottom = m[kGridTop] + m[kGridHeight];
  PixelRect r;
  // The area starts one cell left of and above the list. With cells 8 pixels wide, column 10 and
  // width 20, x runs from 64 to 64 + 24 * 8 = 256 within the grid: a margin, 20 columns of text,
  // two for the scroll bar and another margin.
  const std::int32_t dx = (p.listColumn - 2) * cellW, dy = (p.listRow - 2) * cellH;
  r.x1 = m[kGridLeft] + (dx > 0 ? dx : 0);
  r.y1 = m[kGridTop] + (dy > 0 ? dy : 0);
  r.x2 = std::min(r.x1 + (std::clamp(p.width, 0, 50) + 4) * cellW, right);
  r.y2 = std::min(r.y1 + (WindowCount() + 4) * cellH, bottom);
  return r;
}

ListScreen& listScreen() {
  static ListScreen s;
  return s;
}

void lmpacopd(std::int32_t mode) {
  if (mpull().freeLayout != 0) {
    pacopy(mode);
  } else {
    // Saving and restoring each work out the rectangle from the record, so the list's place, width
    // and count must not change in between.
    const PixelRect r = SaveRect();
    pdcopy(mode, static_cast<std::int16_t>(r.x1), static_cast<std::int16_t>(r.y1), static_cast<std::int16_t>(r.x2),
           static_cast<std::int16_t>(r.y2));
  }
  if (mode == 0) {
    maske()[kClockShown] = -1;
    Lmtime();
  }
}

void Lmpula(std::int32_t mode) {
  Mpull& p = mpull();
  Maske& m = maske();
  const std::int32_t count = WindowCount();
  const std::int32_t width = std::clamp(p.width, 1, 50);
  if (mode <= 0) {
    if (p.saved == 1) {
      // Only definedKind > 0 puts the saved screen back. A list of kind -4 stays visible, and just
      // its cursor entry is redrawn, with the 11 that is also used when the cursor leaves an
      // entry.
      if (p.definedKind > 0) {
        lmpacopd(1);
      } else if (p.definedKind == -4 && p.cursor >= 1 && p.cursor <= count) {
        Lmeumr(p.cellRows[Index(p.cursor)], p.cellColumns[Index(p.cursor)], width, 11, 1);
      }
    }
    // The open state stays: -1 tells the field that a click took an entry.
    p.saved = 0;
    return;
  }
  const std::int32_t kind = p.workingKind;
  if (kind < 1 || kind > 5) return;
  if (mode == 1) p.first = 1;
  // In a free layout the cells are taken from the record as they are; otherwise the entries stand
  // one per row below each other.
  if (p.freeLayout == 0) {
    for (std::int32_t n = 1; n <= count; ++n) {
      p.cellColumns[Index(n)] = p.listColumn;
      p.cellRows[Index(n)] = p.listRow + n - 1;
    }
  }
  if (kind == 5) return;
  // The save has to come before any entry is drawn, or closing would bring back parts of the list.
  lmpacopd(0);
  p.saved = 1;
  // The entry words of the window describe the whole list only when it fits the window. A longer
  // list keeps the marks already in the store.
  if (count < p.total) {
    p.scroll = 1;
  } else if (p.definedKind == -4 && mode == 1) {
    Lmpged(1, 2, std::span<std::int32_t>(p.entryWords.data(), static_cast<std::size_t>(count)), count);
  }
  const bool mouse = m[kMouseFlag] == 1;
  auto raised = [&](std::int32_t n) {
    Lmknoa(p.cellRows[Index(n)], p.cellColumns[Index(n)], p.entryTexts[Index(n)].view(), width);
  };
  auto pressed = [&](std::int32_t n) {
    Lmknoe(p.cellRows[Index(n)], p.cellColumns[Index(n)], p.entryTexts[Index(n)].view(), width);
  };
  if (kind == 4) {
    for (std::int32_t n = 1; n <= count; ++n) {
      if (p.entryWords[Index(n)] != 0) pressed(n);
      else raised(n);
    }
    // Without a mouse the cursor starts on the first enabled entry, and the mouse cell words are
    // set to its cell. If Lmchkt finds none, it stays on entry 1, which is then not highlighted.
    if (!mouse && count > 0) {
      p.cursor = 1;
      if (p.disabled[0] != 0) {
        std::int32_t next = 0;
        Lmchkt(1, 1, next);
        p.cursor = next > 0 ? next : 1;
      }
      m[kMouseCellRow] = p.cellRows[Index(p.cursor)];
      m[kMouseCellColumn] = p.cellColumns[Index(p.cursor)];
      if (p.disabled[Index(p.cursor)] == 0)
        Lmeumr(p.cellRows[Index(p.cursor)], p.cellColumns[Index(p.cursor)], width, 13, 1);
    }
  } else {
    p.selected = 0;
    const bool textField = mskcom().textField != 0;
    for (std::int32_t n = 1; n <= count; ++n) {
      // For a text field currentValue holds the window number of the entry, not its value. If
      // several values match a number field, each is drawn pressed and the last stays selected.
      const bool current = textField ? n == static_cast<std::int32_t>(std::lround(p.currentValue))
                                     : std::fabs(p.values[Index(n)] - p.currentValue) < 0.0001f;
      if (!current) {
        raised(n);
        continue;
      }
      if (mouse) {
        std::int32_t x1, x2, y1, y2;
        Lmxypi(p.cellColumns[Index(n)], 1, x1, x2, p.cellRows[Index(n)], y1, y2);
        m[kMouseMoveX] = x1;
        m[kMouseMoveY] = y1;
      }
      if ((!textField && p.disabled[Index(n)] != 0) || p.takeOver != 0) {
        raised(n);
      } else {
        p.selected = p.cursor = n;
        pressed(n);
      }
    }
    if (mouse && p.takeOver == 0) {
      // Opening never preselects the entry that happens to lie under the
      // pointer: the pointer goes to the cell left of the field.
      const std::int32_t row = m[kMouseCellRow], column = m[kMouseCellColumn];
      for (std::int32_t n = 1; n <= count; ++n) {
        if (p.cellRows[Index(n)] == row && column >= p.cellColumns[Index(n)] &&
            column < p.cellColumns[Index(n)] + width) {
          MovePointerTo(std::max(1, mskcom().firstColumn - 1), mskcom().row);
          break;
        }
      }
    }
  }
  if (p.freeLayout == 0 && count > 0) {
    std::int32_t x1, x2, y1, y2, lx1, lx2, ly1, ly2;
    const std::int32_t columns = width + (p.scroll != 0 ? 2 : 0);
    Lmxypi(p.cellColumns[0], columns, x1, x2, p.cellRows[0], y1, y2);
    // A second call is needed for the bottom edge of the last row. The frame reaches four pixels
    // beyond the cells, which is what the margin in SaveRect is for.
    Lmxypi(p.cellColumns[0], columns, lx1, lx2, p.cellRows[Index(count)], ly1, ly2);
    y2 = ly2;
    Lmline(x1 - 2, y1 - 2, x2 + 1, y2 + 1, 2, 0);
    Lmline(x1 - 1, y1 - 2, x1 - 1, y2 + 1, 2, 1);
    Lmline(x1, y1 - 1, x2, y1 - 1, 2, 1);
    Lmline(x1 - 3, y1 - 3, x2 + 2, y2 + 2, 1, 0);
    Lmline(x1 - 4, y1 - 4, x2 + 3, y2 + 3, 1, 0);
  }
  if (p.scroll != 0 && count > 0) {
    std::int32_t thumb = 0;
    Lmbalk(-1, thumb, p.listColumn + width, p.listRow, p.listRow + count - 1);
    Lmscrb(mode - 1);
    // A negative first entry: the window shows that entry, and the thumb
    // moves there from where it was.
    if (p.first < 0) {
      p.first = -p.first;
      // State 2 makes Lmscrb shift the existing thumb image downwards. It is reset at once,
      // because Lmpscr would otherwise take it for a scroll whose rows still have to be drawn.
      p.scrollState = 2;
      Lmscrb(0);
      p.scrollState = 0;
    }
  }
  p.open = 1;
  if (mode == 1 && p.definedKind == -4) lmpacopd(0);
}

void Lmpulc(std::int32_t& found, std::int32_t& entry) {
  found = entry = 0;
  const Mpull& p = mpull();
  const Maske& m = maske();
  // Row or column 0: the mouse has not been on the grid yet.
  if (p.workingKind == 0 || m[kTargetRow] < 1 || m[kTargetColumn] < 1) return;
  const std::int32_t width = std::clamp(p.width, 1, 50);
  for (std::int32_t n = 1; n <= WindowCount(); ++n) {
    // The hit area is the text width alone, so the scroll bar columns never count as an entry.
    if (p.cellRows[Index(n)] == m[kTargetRow] && m[kTargetColumn] >= p.cellColumns[Index(n)] &&
        m[kTargetColumn] < p.cellColumns[Index(n)] + width) {
      found = 1;
      entry = n;
      return;
    }
  }
}

void Lmscrb(std::int32_t mode) {
  const Mpull& p = mpull();
  Maske& m = maske();
  const std::int32_t count = WindowCount();
  // The first and last rows of the bar lie outside the track, so fewer than three rows leave no
  // track for a thumb.
  if (count < 3 || p.total <= 0) return;
  const std::int32_t column = p.listColumn + std::clamp(p.width, 1, 50);
  std::int32_t x1, x2, top, unused, bottom;
  Lmxypi(column, 2, x1, x2, p.listRow + 1, top, unused);
  Lmxypi(column, 2, x1, x2, p.listRow + count - 2, unused, bottom);
  const std::int32_t h = bottom - top + 1;
  const std::int32_t oldTop = m[kThumbTop], oldBottom = m[kThumbBottom];
  // The thumb drawn last lies inside this track.
  const bool old = oldTop >= top && oldBottom <= bottom && oldBottom >= oldTop;
  std::int32_t y1 = 0, y2 = 0;
  // A nonzero mode keeps the thumb where it was drawn last, as long as that place fits the present
  // track; mode 0 works it out from `first`.
  if (mode != 0 && old) {
    y1 = oldTop;
    y2 = oldBottom;
  } else {
    std::int32_t offset = static_cast<std::int32_t>(static_cast<float>(p.first - 1) / static_cast<float>(p.total) *
                                                    static_cast<float>(h));
    std::int32_t length =
        static_cast<std::int32_t>(static_cast<float>(h) * (static_cast<float>(count) / static_cast<float>(p.total)));
    const std::int32_t rowHeight = (m[kGridHeight] + 1) / std::max(1, m[kBottomRow]);
    // A thumb shorter than a text row is lengthened, and its offset reduced in step with `first`
    // so that it still ends inside the track. With h = 128, total 100, count 10, first 51 and rows
    // of 16 pixels, offset is 64 and length 12; missing is 4, quotient 91 / 4 = 22, and offset
    // becomes 64 - 51 / 22 = 62.
    if (length < rowHeight) {
      const std::int32_t missing = rowHeight - length;
      length = rowHeight;
      const std::int32_t quotient = (p.total - count + 1) / missing;
      if (quotient != 0) offset -= p.first / quotient;
    }
    // The thumb stays inside its track.
    length = std::clamp(length, 1, h);
    offset = std::clamp(offset, 0, h - length);
    y1 = top + offset;
    y2 = y1 + length - 1;
  }
  const std::int32_t left = x1 + 2, right = x2 - 2;
  auto box = [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t index) {
    eboxf(static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), static_cast<std::int16_t>(c),
          static_cast<std::int16_t>(d), index);
  };
  const std::int32_t state = p.scrollState;
  // The image can be moved only if a thumb was drawn before and its height is unchanged; otherwise
  // the thumb is drawn anew.
  if ((state == 1 || state == 2) && old && y2 - y1 == oldBottom - oldTop) {
    // A scroll moves the thumb's image; it never moves against the scroll.
    if ((state == 2 && y1 < oldTop) || (state == 1 && y1 > oldTop)) {
      y1 = oldTop;
      y2 = oldBottom;
    }
    if (y1 != oldTop) {
      getput(static_cast<std::int16_t>(left), static_cast<std::int16_t>(oldTop), static_cast<std::int16_t>(right),
             static_cast<std::int16_t>(oldBottom));
      PutRectImage(static_cast<std::int16_t>(left), static_cast<std::int16_t>(y1), 0);
      // The strip of the track that the thumb uncovered.
      if (y1 > oldTop) box(left, oldTop, right, std::min(oldBottom, y1 - 1), SlotColour(9));
      else box(left, std::max(oldTop, y2 + 1), right, oldBottom, SlotColour(9));
    }
  } else {
    if (old && (y1 != oldTop || y2 != oldBottom)) box(left, oldTop, right, oldBottom, SlotColour(9));
    box(left, y1, right, y2, SlotColour(8));
    Lmline(left, y1, left, y2, 11, 1);
    Lmline(left, y1, right, y1, 11, 1);
    Lmline(right, y1, right, y2, 9, 1);
    Lmline(left, y2, right, y2, 9, 1);
    Lmline(right - 1, y1 + 1, right - 1, y2 - 1, 10, 1);
    Lmline(left + 1, y2 - 1, right - 1, y2 - 1, 10, 1);
  }
  // These rows are the old position for the next call, and Lmpscr tests mouse clicks against them.
  m[kThumbTop] = y1;
  m[kThumbBottom] = y2;
}

void Lmpscr(std::int32_t rows, std::span<char> text, std::int32_t length) {
  Mpull& p = mpull();
  Maske& m = maske();
  ListScreen& ls = listScreen();
  const std::int32_t count = WindowCount();
  const std::int32_t width = std::clamp(p.width, 1, 50);
  std::span<std::int32_t> words(p.entryWords.data(), static_cast<std::size_t>(count));
  // 999 marks a scroll that had nowhere to go. The follow-up call just clears it, since no rows
  // moved and none need drawing.
  if (p.scrollState == 999) {
    p.scrollState = 0;
    return;
  }
  if (p.scrollState == 1 || p.scrollState == 2) {
    // `first` is already the new position here, so the words receive the marks of the entries now
    // in the window.
    if (p.workingKind == 4) Lmpge1(0, p.first, words, count);
    const std::int32_t step = std::clamp(ls.step, 0, count);
    // Scrolling up brings new rows in at the top, scrolling down at the bottom: with count 10 and
    // step 3 these are 1..3 or 8..10.
    const std::int32_t from = p.scrollState == 1 ? 1 : count - step + 1;
    const bool inside = m[kTargetColumn] >= p.listColumn && m[kTargetColumn] < p.listColumn + width;
    for (std::int32_t n = from; n < from + step; ++n) {
      const std::int32_t row = p.cellRows[Index(n)], column = p.cellColumns[Index(n)];
      const std::string_view entryText = p.entryTexts[Index(n)].view();
      bool press = false;
      if (p.workingKind == 4) {
        press = p.entryWords[Index(n)] != 0 && p.disabled[Index(n)] == 0;
      } else {
        std::int32_t match = 0;
        if (mskcom().textField != 0) Lmpuls(text, length, n, match);
        else match = std::fabs(p.values[Index(n)] - p.currentValue) < 0.001f ? 1 : 0;
        // Besides the current entry, the one under the mouse is pressed too, except while the
        // thumb is dragged.
        press = match != 0 || (inside && p.thumbDrag == 0 && p.disabled[Index(n)] == 0 && n == p.cursor);
        if (press) p.cursor = p.selected = n;
      }
      if (press) Lmknoe(row, column, entryText, width);
      else Lmknoa(row, column, entryText, width);
    }
    if (p.workingKind == 4 && inside && p.cursor >= 1 && p.cursor <= count)
      Lmeumr(p.cellRows[Index(p.cursor)], p.cellColumns[Index(p.cursor)], width, 13, 1);
    p.scrollState = 0;
    // One scroll per press of an arrow or the track.
    if (p.thumbDrag == 0) WaitForButtonRelease();
    return;
  }
  const std::int32_t savedColumn = m[kTargetColumn];
  const std::int32_t barColumn = p.listColumn + width;
  // Keys borrow the bar's column to pass the column test below. The direction still comes from
  // kTargetRow, so it must be the last list row to scroll down or the first to scroll up.
  if (rows > 0) {
    m[kTargetColumn] = barColumn;
    if (p.workingKind == 4 && p.cursor >= 1 && p.cursor <= count)
      Lmeumr(p.cellRows[Index(p.cursor)], p.cellColumns[Index(p.cursor)], width, 11, 1);
  }
  const std::int32_t column = m[kTargetColumn];
  m[kTargetColumn] = savedColumn;
  if (column < barColumn || column > barColumn + 2 || count == 0) return;
  const std::int32_t row = m[kTargetRow];
  const std::int32_t lastRow = p.listRow + count - 1;
  // The middle pixel of the mouse row: the row's end would lie on the first
  // pixel of the next row, so that the up arrow of a list at its first
  // entry would take the thumb.
  const std::int32_t pixelRow = m[kGridTop] + (m[kGridHeight] + 1) * (2 * row - 1) / (2 * std::max(1, m[kBottomRow]));
  if (rows == 0 && pixelRow >= m[kThumbTop] && pixelRow <= m[kThumbBottom] && m[kThumbBottom] > 0) {
    p.thumbDrag = 1;
    Lmscpf(7);
    return;
  }
  const bool down = row == lastRow || (row > p.listRow && pixelRow > m[kThumbBottom]);
  if (down && row <= lastRow) {
    // `left` counts the entries below the window: 40 in all, first 21 and count 10 leave 10. The
    // last row steps by one or by the key's rows, the track by half a window.
    const std::int32_t left = p.total + 1 - p.first - count;
    const std::int32_t step = row == lastRow ? (rows > 1 ? std::min(rows, left) : 1) : std::min(left, count / 2);
    if (p.first > p.total - count || step <= 0) {
      p.scrollState = 999;
      return;
    }
    // The marks must be stored before `first` changes, or they would go to the wrong entries.
    if (p.workingKind == 4) Lmpge1(1, p.first, words, count);
    p.scrollState = 2;
    ls.step = step;
    p.first += step;
    // Rows that remain visible are moved as an image. When the step covers the whole window
    // nothing remains, and the second call draws every row.
    if (step < count) Lmscro(2, p.listRow + step, p.listColumn, count - step, width, -step, 0);
    // The numbers follow their entries: cursor 7 with step 3 becomes 4, and an entry scrolled out
    // at the top becomes 0, no entry.
    p.cursor = std::max(0, p.cursor - step);
    p.selected = std::max(0, p.selected - step);
    Lmscrb(0);
    return;
  }
  if (row < p.listRow) return;
  const std::int32_t step = row == p.listRow ? (rows > 0 ? std::min(rows, p.first - 1) : 1)
                                             : std::min(count / 2, p.first - 1);
  if (p.first < 2 || step <= 0) {
    p.scrollState = 999;
    return;
  }
  if (p.workingKind == 4) Lmpge1(1, p.first, words, count);
  p.scrollState = 1;
  ls.step = step;
  p.first -= step;
  if (step < count) Lmscro(2, p.listRow, p.listColumn, count - step, width, step, 0);
  if (p.cursor > 0) p.cursor += step;
  if (p.selected > 0) p.selected += step;
  if (p.cursor > count) p.cursor = p.selected = 0;
  // The thumb comes last because Lmscrb reads the new `first` and takes the direction from
  // scrollState.
  Lmscrb(0);
}

void Lmknos(std::int32_t entry, std::int32_t raised) {
  const Mpull& p = mpull();
  if (entry < 1 || entry > WindowCount()) return;
  // The key word is the value in a text field and the entry word in a number field. 302 means two
  // characters from column 3; a word below 100 has no key, which also covers the 0 and 1 flags of
  // a multiple-choice list.
  const std::int32_t code = mskcom().textField != 0 ? static_cast<std::int32_t>(std::lround(p.values[Index(entry)]))
                                                    : p.entryWords[Index(entry)];
  if (code < 100) return;
  const std::int32_t position = code / 100;
  const std::int32_t length = std::min(code % 100, kPullEntryChars - position + 1);
  if (length <= 0 || position > kPullEntryChars) return;
  const std::int32_t column = p.cellColumns[Index(entry)] + position - 1, row = p.cellRows[Index(entry)];
  std::int32_t x1, x2, y1, y2;
  Lmxypi(column, length, x1, x2, row, y1, y2);
  const std::string_view keys = p.entryTexts[Index(entry)].view().substr(static_cast<std::size_t>(position - 1),
                                                                           static_cast<std::size_t>(length));
  tcolor(SlotColour(19));
  if (raised != 0) {
    outte68x(static_cast<std::int16_t>(y1 + 3), static_cast<std::int16_t>(x1), keys, length);
    Lmline(x1, y1 + 1, x2, y1 + 1, 10, 1);
    Lmline(x1, y2 - 2, x2, y2 - 2, 9, 1);
  } else {
    // Pressed key characters sit one pixel lower and three further right than raised ones.
    outte68x(static_cast<std::int16_t>(y1 + 4), static_cast<std::int16_t>(x1 + 3), keys, length);
    Lmline(x1, y1 + 1, x2, y1 + 1, 9, 1);
  }
}

void Lmpulb() {
  Mpull& p = mpull();
  Maske& m = maske();
  if (p.open <= 0 || p.workingKind <= 0) return;
  const std::int32_t count = WindowCount();
  const std::int32_t width = std::clamp(p.width, 1, 50);
  auto valid = [&](std::int32_t n) { return n >= 1 && n <= count; };
  auto draw = [&](std::int32_t n, bool pressed) {
    const std::string_view t = p.entryTexts[Index(n)].view();
    if (pressed) Lmknoe(p.cellRows[Index(n)], p.cellColumns[Index(n)], t, width);
    else Lmknoa(p.cellRows[Index(n)], p.cellColumns[Index(n)], t, width);
    Lmknos(n, pressed ? 0 : 1);
  };
  std::int32_t found = 0, entry = 0;
  Lmpulc(found, entry);
  // `open` is 2 while the mouse is on an entry and 1 otherwise. Leaving is handled before
  // entering, so one call can do both when the mouse goes straight from entry to entry. `selected`
  // does not change here.
  if (p.open == 2 && entry != p.cursor) {
    p.open = 1;
    if (valid(p.cursor)) {
      if (p.workingKind == 4 || p.disabled[Index(p.cursor)] != 0)
        Lmeumr(p.cellRows[Index(p.cursor)], p.cellColumns[Index(p.cursor)], width, 11, 1);
      else draw(p.cursor, false);
    }
    // Once the mouse is off the list, the selected entry is shown pressed again.
    if (found == 0 && p.workingKind != 4 && valid(p.selected)) draw(p.selected, true);
    p.cursor = p.selected;
  }
  if (found != 0 && p.open == 1) {
    // The selected entry is raised before another is pressed, so that two don't look chosen at
    // once.
    if (p.workingKind != 4 && valid(p.cursor) && (p.cursor == p.selected || m[kScanCodeWord] != 0)) {
      draw(p.cursor, false);
      m[kScanCodeWord] = 0;
    }
    if (p.disabled[Index(entry)] == 0) {
      if (p.workingKind == 4) Lmeumr(p.cellRows[Index(entry)], p.cellColumns[Index(entry)], width, 13, 1);
      else draw(entry, true);
    }
    p.open = 2;
  }
  // A disabled entry becomes the cursor as well, though it was not drawn pressed; the next call
  // needs it to notice that the mouse has left.
  if (found != 0) p.cursor = entry;
}

}  // namespace vx::input::list
