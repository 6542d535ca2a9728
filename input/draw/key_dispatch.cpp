// The wait for the next event of a field and its meaning: the timer, a
// change of project, the save request, paste, a chosen load reference, the
// mouse on the page, the status line and the list; the key table of the
// field; the text cursor, the thumb's grip, the mouse steps and the waits.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/field_draw.h"
#include "input/field_services.h"
#include "platform/console/console.h"
#include "platform/tessera/tessera.h"
#include "runtime/fformat.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx::input {

namespace {

using field::Draw;
using field::Len;

bool IsHotKeyScan(std::int32_t s) {
  return (s >= 16 && s <= 25) || (s >= 30 && s <= 38) || (s >= 44 && s <= 50) || (s >= 120 && s <= 130);
}

std::int32_t Rows() {
  const std::int32_t n = maske()[kBottomRow];
  return n > 0 ? n : 25;
}

// The buffer after a paste: the text up to its first NUL, cut to the field,
// characters below a blank as blanks, the rest of the field blank.
void TakeText(std::span<char> buffer, std::size_t n, std::string_view text) {
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  for (std::size_t i = 0; i < n; ++i) {
    const char ch = i < text.size() ? text[i] : ' ';
    buffer[i] = static_cast<unsigned char>(ch) < 0x20 ? ' ' : ch;
  }
}

// A pasted number in the field's format; false when the text is no number
// that the field could hold.
bool PasteNumber(std::span<char> buffer, std::size_t n, std::string_view text) {
  std::string s(text.substr(0, std::min(text.find('\0'), text.size())));
  std::array<char, 8> sep{};
  tessera::punkt_line(sep);
  if (sep[0] != '.' && sep[0] != ' ' && sep[0] != '\0') std::replace(s.begin(), s.end(), sep[0], '.');
  const std::string_view t = Trimmed(s);
  if (t.empty()) return false;
  double v = 0;
  const std::string readFormat = "(F" + std::to_string(t.size()) + ".0)";
  if (!fmt::Read(readFormat, t, {&v}).ok() || !std::isfinite(v) || std::fabs(v) > 1.2e38) return false;
  const std::string_view format = CurrentNumberFormat();
  if (format.empty()) return false;
  fmt::Written w;
  if (mskcom().integerField != 0) {
    if (std::fabs(v) > 1.0e9) return false;
    w = fmt::Write(format, {static_cast<std::int32_t>(std::lround(v))});
  } else {
    w = fmt::Write(format, {static_cast<float>(v)});
  }
  if (!w.status.ok() || w.records.empty()) return false;
  TakeText(buffer, n, w.records.front());
  return true;
}

// The list step for entry e under the mouse (0: none) with a button held
// since the last step (0: none). True when Reakbd returns with the key code.
bool ListStep(std::int32_t e, std::int32_t heldButton, std::int32_t& keyCode, std::span<char> buffer,
              std::int32_t length) {
  Mpull& p = mpull();
  if (e <= 0 || e > 25 || p.workingKind == 5) {
    keyCode = 13;
    return true;
  }
  const auto i = static_cast<std::size_t>(e - 1);
  if (p.workingKind == 4) {
    // Multiple choice: the entry's mark toggles and is drawn pressed or
    // raised. At the window's edge a scrolling list moves by one entry;
    // Enter from the keyboard sends the pointer to the next selectable
    // entry. A list defined as multiple choice stays open.
    Maske& m = maske();
    if (p.disabled[i] != 0) return false;
    p.entryWords[i] = p.entryWords[i] == 1 ? 0 : 1;
    Lmknos(e, p.entryWords[i] == 1 ? 0 : 1);
    Lmeumr(p.cellRows[i], p.cellColumns[i], p.width, 13, 1);
    mskcom().cursor = 1;
    if (p.scroll != 0 && ((e == 1 && p.first > 1) || (e == p.count && p.first + p.count - 1 < p.total))) {
      m[kTargetRow] = p.cellRows[i];
      Lmpscr(1, buffer, length);
      keyCode = 0;
      return true;
    }
    if (m[kMouseButtonState] == 0) {
      std::int32_t next = 0;
      Lmchkt(1, e, next);
      const auto t = static_cast<std::size_t>(std::clamp(next > 0 ? next : e, 1, 25) - 1);
      m[kTargetRow] = p.cellRows[t];
      m[kTargetColumn] = p.cellColumns[t];
      RequestPointerAtCell(m[kTargetColumn], m[kTargetRow]);
    }
    if (p.definedKind == 4 || p.definedKind == -4) return false;
    keyCode = 13;
    return true;
  }
  if (heldButton != 0 || p.disabled[i] != 0) return false;
  p.open = -1;
  p.currentValue = mskcom().textField != 0 ? static_cast<float>(e) : p.values[i];
  keyCode = 13;
  return true;
}

}  // namespace

void Lmdrag(std::int32_t& dx, std::int32_t& dy, std::int32_t& button) {
  Maske& m = maske();
  dx = dy = button = 0;
  if (m[kMouseFlag] != 1) return;
  std::int16_t x, y, b;
  reamau(x, y, b);
  dx = mpull().thumbDrag != 0 ? 0 : x;
  dy = y;
  button = b;
  m[kMouseX] = std::clamp(m[kMouseX] + dx, m[kGridLeft], m[kGridLeft] + m[kGridWidth]);
  m[kMouseY] = std::clamp(m[kMouseY] + dy, m[kGridTop], m[kGridTop] + m[kGridHeight]);
}

void Reakbd(std::int32_t& keyCode, std::span<char> buffer, std::int32_t length) {
  Maske& m = maske();
  Mskcom& c = mskcom();
  Mpull& p = mpull();
  const std::size_t n = Len(buffer, length);
  m[kInputState] = 1;
  if (p.thumbDrag == 0) m[kLastMouseY] = 0;
  std::int32_t previousButton = -1;
  bool sameButton = false;
  // The field text that the copy command puts on the clipboard.
  std::array<char, 81> fieldText;
  fieldText.fill(' ');
  std::copy_n(buffer.begin(), std::min<std::size_t>(n, 80), fieldText.begin());
  fieldText[std::min<std::size_t>(n, 80)] = '\0';
  std::int32_t previousEntry = 0;
  const bool tracking = p.workingKind == 4 || p.scroll != 0;
  m[kCursorRow] = c.row;
  m[kCursorColumn] = c.firstColumn;

  for (;;) {
    Lmtime();
    bool mouseStep = false;
    if (p.thumbDrag == 0 && tracking && p.open == 2 && p.scrollState > 0) {
      keyCode = 0;
      mouseStep = true;
    } else {
      std::int32_t scan = 0, character = 0, kind = 0;
      if (WaitForEvent(scan, character, kind, fieldText) == 0) continue;
      switch (kind) {
        case kEventTimer:
          continue;
        case kEventProjectChanged:
          // The window layer noted the change; the field is left as by ESC.
          kind = kEventChar;
          break;
        case kEventSave:
          Ippa();
          // The bindings belong to the saved position: without a save they
          // stay in memory for the input that goes on.
          if (saveStatus() == 0) loadBindings().Loadbind(3);
          continue;
        case kEventPaste: {
          kind = kEventChar;
          const std::string copy(buffer.data(), n);
          const std::string_view pasted(fieldText.data(), fieldText.size());
          if (c.textField != 0) TakeText(buffer, n, pasted);
          else if (!PasteNumber(buffer, n, pasted)) std::copy(copy.begin(), copy.end(), buffer.begin());
          break;
        }
        case kEventTakenLoad:
          kind = kEventChar;
          fieldSourceNumber() = 1;
          break;
        case kEventOwnLoad:
          kind = kEventChar;
          fieldSourceNumber() = -1;
          break;
        default:
          break;
      }
      if (kind > 0 && kind != kEventMouse && p.scrollState == 0 && p.thumbDrag == 0) {
        m[kScanCodeWord] = scan;
        keyCode = kind > 1 ? 0 : character;
        if (keyCode != 13 || p.workingKind <= 0) return;
        // Enter on a list: the entry under the mouse, which the list walk
        // keeps on the list's cursor entry.
        std::int32_t found = 0, e = 0;
        Lmpulc(found, e);
        if (ListStep(found != 0 ? e : 0, 0, keyCode, buffer, length)) return;
        continue;
      }
      if (kind <= 0) continue;
      mouseStep = true;
    }
    if (!mouseStep) continue;

    // The mouse step.
    std::int32_t dx = 0, dy = 0, button = 0;
    Lmdrag(dx, dy, button);
    m[kMouseButtonState] = button;
    if (!tracking && button != 0 && button == previousButton) continue;
    sameButton = button == previousButton;
    previousButton = button;
    if (button == 0) {
      m[kButtonHeld] = 0;
      if (p.thumbDrag != 0) {
        p.thumbDrag = 0;
        Lmscpf(2);
        m[kMouseY] = (m[kThumbTop] + m[kThumbBottom]) / 2;
      }
      if (m[kMouseX] == m[kLastMouseX] && m[kMouseY] == m[kLastMouseY]) continue;
    }
    const std::int32_t x = std::clamp(m[kMouseX], m[kGridLeft], m[kGridLeft] + m[kGridWidth]);
    const std::int32_t y = std::clamp(m[kMouseY], m[kGridTop], m[kGridTop] + m[kGridHeight]);
    const bool moved = x != m[kLastMouseX] || y != m[kLastMouseY];
    m[kTargetRow] = Rows() * (y - m[kGridTop]) / (m[kGridHeight] + 1) + 1;
    m[kTargetColumn] = 80 * (x - m[kGridLeft]) / (m[kGridWidth] + 1) + 1;
    if (moved) {
      m[kMouseCellRow] = m[kTargetRow];
      m[kMouseCellColumn] = m[kTargetColumn];
    }
    if (p.thumbDrag != 0) {
      const std::int32_t change = y - m[kLastMouseY];
      if (change != 0) {
        m[kTargetRow] = p.listRow + (change > 0 ? p.count - 1 : 0);
        const std::int32_t rows = std::min(std::abs(change), p.count);
        if (rows > 0) Lmpscr(rows, buffer, length);
      }
      m[kLastMouseY] = y;
      if (p.scrollState > 0) {
        keyCode = 0;
        return;
      }
      continue;
    }
    m[kLastMouseX] = x;
    m[kLastMouseY] = y;
    if ((button == 1 && p.scroll != 0) || p.scrollState > 0) {
      Lmpscr(0, buffer, length);
      if (p.thumbDrag != 0) continue;
      if (p.scrollState > 0) {
        keyCode = 0;
        return;
      }
    }
    std::int32_t found = 0, entry = 0;
    Lmpulc(found, entry);
    if (p.workingKind == 4 && entry == previousEntry && sameButton) continue;
    previousEntry = entry;
    if (p.thumbDrag == 0) Lmpulb();
    if (button == 0) continue;
    if (!sameButton && m[kTargetRow] == m[kBottomRow]) {
      const std::int32_t col = m[kTargetColumn];
      if (col <= 10) {
        m[kClockMode] = m[kClockMode] == 0 ? 1 : 0;
        continue;
      }
      if (col <= 70) continue;
      keyCode = 0;
      if (col <= 75) {
        m[kScanCodeWord] = 73;  // PgUp
      } else {
        c.exitCode = kFieldPageDown;
        m[kInputState] = 2;
      }
      return;
    }
    if (found != 0 && p.workingKind > 0 && (p.workingKind != 4 || button == 1)) {
      if (ListStep(entry, sameButton ? button : 0, keyCode, buffer, length)) return;
      continue;
    }
    if (tracking && sameButton) continue;
    if (button == 2) {
      keyCode = 13;
      return;
    }
    m[kInputState] = 2;
    c.exitCode = (c.firstColumn == 76 && c.row == m[kBottomRow]) ? kFieldPageUp : kFieldNext;
    keyCode = 0;
    return;
  }
}

void Lmmocu(std::int32_t direction, std::int32_t length) {
  Mskcom& c = mskcom();
  const bool multiple = mpull().workingKind == 4;
  if (direction == 1) {
    if (c.cursor >= length || multiple) c.exitCode = kFieldNext;
    else ++c.cursor;
  } else {
    if (c.cursor <= 1 || multiple) c.exitCode = kFieldBack;
    else c.cursor -= c.cursor > length ? 2 : 1;
  }
}

void Lmchkz(std::span<char> buffer, std::int32_t length) {
  Maske& m = maske();
  Mskcom& c = mskcom();
  Mpull& p = mpull();
  std::int32_t key = c.keyCode;
  const bool extended = key == 0;
  if (!extended) {
    m[kPendingHotKey] = 0;
  } else {
    key = m[kScanCodeWord];
    m[kPendingHotKey] = key;
    if (IsHotKeyScan(key)) return;
    m[kPendingHotKey] = 1;
  }
  c.exitCode = kExitCursor;
  const bool numberField = c.textField == 0;
  const std::int32_t mode = c.mode;
  auto walk = [&](bool up) {
    const bool walks = p.workingKind > 0 && p.workingKind != 5 &&
                       ((up ? p.cursor > 0 : p.cursor < p.count) || p.definedKind < 0 || p.scroll != 0);
    std::int32_t next = 0;
    if (walks) Lmchkt(up ? -1 : 1, p.cursor, next);
    const std::int32_t leave = up ? 2 + 4 * mode : 4 + 3 * mode;
    if (next == 0) {
      c.exitCode = leave;
      return;
    }
    const std::int32_t count = std::clamp(p.count, 0, 25);
    const std::int32_t edge = up ? 1 : count, other = up ? count : 1;
    // A list that does not scroll wraps around in Lmchkt already, past its
    // disabled entries.
    if (p.cursor == edge && p.scroll != 0) {
      // At the end of the whole list; else the window moves by one entry.
      const bool atEnd = up ? p.first <= 1 : p.first + count - 1 >= p.total;
      if (next == other && atEnd) {
        if (p.definedKind >= 0) {
          c.exitCode = leave;
          return;
        }
        next = edge;
        Belmsk(1);
        if (p.workingKind == 4)
          Lmeumr(p.cellRows[static_cast<std::size_t>(edge - 1)], p.cellColumns[static_cast<std::size_t>(edge - 1)],
                 p.width, 13, 1);
      } else if (!atEnd) {
        m[kTargetRow] = p.cellRows[static_cast<std::size_t>(edge - 1)];
        Lmpscr(1, buffer, length);
        return;
      }
    }
    const std::size_t e = static_cast<std::size_t>(std::clamp(next, 1, 25) - 1);
    m[kTargetRow] = p.cellRows[e];
    m[kTargetColumn] = p.cellColumns[e];
    c.exitCode = kExitCursor;
    RequestPointerAtCell(m[kTargetColumn], m[kTargetRow]);
    Lmpulb();
  };
  if (key == 13) {
    c.exitCode = kFieldAccepted;
  } else if (key == 8) {
    Lmzelb(3, buffer, length);
  } else if (key == 27) {
    c.exitCode = kFieldEscape;
    if (p.workingKind == 4 && m[kMouseButtonState] == 0) {
      c.exitCode = kFieldAccepted;
      if (p.cursor >= 1 && p.cursor <= 25) {
        const std::size_t e = static_cast<std::size_t>(p.cursor - 1);
        Lmeumr(p.cellRows[e], p.cellColumns[e], p.width, 11, 1);
      }
      p.cursor = 0;
    }
  } else if ((key == 43 && numberField) || key == 9) {
    c.exitCode = kExitDefault;
  } else if (extended && key == 77) {
    Lmmocu(1, length);
  } else if (extended && key == 75) {
    Lmmocu(2, length);
  } else if (extended && key == 82) {
    Lmzelb(1, buffer, length);
  } else if (extended && key == 83) {
    Lmzelb(2, buffer, length);
  } else if (extended && key == 81) {
    c.exitCode = kFieldPageDown;
  } else if (extended && key == 72) {
    walk(true);
  } else if (extended && key == 71) {
    c.cursor = 1;
  } else if (extended && key == 79) {
    c.cursor = length;
  } else if (extended && key == 116 && !numberField) {
    const auto last = static_cast<std::int32_t>(TrimmedLength(std::string_view(buffer.data(), Len(buffer, length))));
    c.cursor = std::min(last + 1, length);
  } else if (extended && key == 80) {
    walk(false);
  } else if (extended && key == 73) {
    c.exitCode = kFieldPageUp;
  } else if (extended && key == 59) {
    if (p.MessageNumber != 0 || p.HelpPictureNumber != 0) Lmhelp(-1);
    c.exitCode = kExitRedraw;
  } else if (!extended && p.workingKind != 2) {
    c.exitCode = kExitCharacter;
  } else {
    Belmsk(1);
  }
}

void Lmscpf(std::int32_t slot) {
  const Maske& m = maske();
  const Mpull& p = mpull();
  std::int32_t x1, x2, y1, y2;
  Lmxypi(p.listColumn + p.width, 2, x1, x2, p.listRow, y1, y2);
  const std::int32_t xm = (x2 - x1) / 2 + x1 - 1;
  const std::int32_t ym = (m[kThumbTop] + m[kThumbBottom]) / 2;
  if (m[kThumbBottom] - m[kThumbTop] > y2 - y1) {
    Lmline(xm, ym + 3, xm, ym - 4, slot, 1);
    Lmline(xm, ym + 3, xm - 2, ym + 1, slot, 1);
    Lmline(xm - 1, ym + 2, xm - 2, ym + 1, slot, 1);
    Lmline(xm + 3, ym - 4, xm + 3, ym + 3, slot, 1);
    Lmline(xm + 3, ym - 4, xm + 4, ym - 2, slot, 1);
    Lmline(xm + 4, ym - 2, xm + 5, ym - 2, slot, 1);
  } else {
    Lmline(xm, ym - 1, xm + 2, ym + 1, slot, 4);
    Lmline(xm, ym, xm + 2, ym, slot, 1);
  }
}

void wdelay(std::int16_t seconds) {
  console::Services& s = console::Current().services();
  auto t = [&s] {
    const console::LocalTime now = s.now();
    return now.minute * 60 + now.second;
  };
  const int t0 = t();
  for (;;) {
    int now = t();
    if (now < t0) now += 3600;  // a new hour began
    if (now >= t0 + seconds) return;
    // Sleep to the next full second instead of reading the clock in a loop.
    s.sleepMs(std::max(10, 1000 - s.now().millisecond));
  }
}

void RequestPointerAtCell(std::int32_t column, std::int32_t row) {
  if (column < 1 || row < 1) return;
  Maske& m = maske();
  std::int32_t x1, x2, y1, y2;
  Lmxypi(column, 1, x1, x2, row, y1, y2);
  m[kMouseMoveRequest] = 1;
  m[kMouseMoveX] = x1;
  m[kMouseMoveY] = y1;
  if (m[kMouseFlag] != 1) return;
  m[kMouseX] = (x1 + x2) / 2;
  m[kMouseY] = (y1 + y2) / 2;
  m[kTargetRow] = m[kMouseCellRow] = row;
  m[kTargetColumn] = m[kMouseCellColumn] = column;
}

std::int32_t ReadButton(std::int16_t& dx, std::int16_t& dy) {
  dx = dy = 0;
  if (maske()[kMouseFlag] != 1) return 0;
  std::int16_t b = 0;
  reamau(dx, dy, b);
  return b;
}

bool WaitWhileButtonHeld() {
  std::int32_t scan = 0, character = 0, kind = 0;
  Lmtime();
  // Without an event the caller reads the button again.
  if (WaitForEvent(scan, character, kind, std::span<char>()) == 0) return true;
  return kind == kEventMouse || kind == kEventTimer;
}

void WaitForButtonRelease() {
  // The events are waited for: the window thread reports the release.
  for (;;) {
    std::int16_t dx, dy;
    if (ReadButton(dx, dy) == 0) return;
    if (!WaitWhileButtonHeld()) return;
  }
}

void Lmtast(std::int32_t& button) {
  Maske& m = maske();
  Lmtime();
  auto read = [&m]() -> std::int32_t {
    if (m[kMouseFlag] != 1) return 0;
    std::int16_t dx, dy, b;
    reamau(dx, dy, b);
    return b;
  };
  button = read();
  if (m[kButtonHeld] == 0 && button != 0) {
    for (int i = 0; i < 5; ++i) {
      wdelay(2);
      button = read();
      if (button == 0) return;
    }
    m[kButtonHeld] = 1;
  }
}

}  // namespace vx::input
