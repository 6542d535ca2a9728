/*
 * Keeps the three shared records and runs the wait for input on them. Lmtama loops over console
 * events: each round lets Lmtime refresh the status clock, waits for one event, takes the mouse
 * position into `maske` through reamau, and ends on a key-like event or a fresh button press.
 * Lmgpma gives callers the same words by code number. Clock mode, shown value and mouse position
 * are all words of `maske`, so its grid and mouse words have to be filled before the wait starts.
 */
#include "screen/screen_state.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/console/console.h"
#include "screen/window_layer.h"

namespace vx {

Maske& maske() {
  static Maske m;
  return m;
}
Mskcom& mskcom() {
  static Mskcom m;
  return m;
}
Mpull& mpull() {
  static Mpull m;
  return m;
}

namespace {

ClockFaceDrawer gFace;
std::int32_t gClockValue = 0;  // the value last computed

void DefaultFace(std::int32_t row, std::int32_t column, std::string_view text) {
  console::Surface& s = console::Current().surface();
  s.setColourRgb(192, 192, 192);
  int x1, y1, x2, y2;
  s.cellOrigin(row, column, x1, y1);
  // The origin of the cell diagonally past the text, less one pixel, bounds the face.
  s.cellOrigin(row + 1, column + static_cast<int>(text.size()), x2, y2);
  s.fillRect(x1, y1, x2 - 1, y2 - 1);
  s.setColourRgb(0, 0, 0);
  // One character at a time, so that each starts on its own cell whatever the font's advance is.
  for (std::size_t i = 0; i < text.size(); ++i) {
    int x, y;
    s.cellOrigin(row, column + static_cast<int>(i), x, y);
    s.moveTo(x, y);
    s.outText(text.substr(i, 1));
  }
}

}  // namespace

void SetClockFaceDrawer(ClockFaceDrawer d) { gFace = std::move(d); }

// Mode 1 stores value in the word that code selects; any other mode reads the word into value.
// Codes above 100 can only be read: 122 gives word 22, the bottom row.
void Lmgpma(std::int32_t& mode, std::int32_t& code, std::int32_t& value) {
  Maske& m = maske();
  const bool put = mode == 1;
  int word = 0;
  switch (code) {
    case kStateInput: word = kInputState; break;
    case kStateNone:
      if (!put) value = 0;
      return;
    case kStateTargetRow: word = kTargetRow; break;
    case kStateTargetColumn: word = kTargetColumn; break;
    case kStateClockMode:
      if (put) {
        m[kClockMode] = value;
        // Draws the new mode at once; this may already set the word back to 0, so a later read
        // need not return the value put here.
        Lmtime();
      } else {
        value = m[kClockMode];
      }
      return;
    case kStateCursorRow: word = kCursorRow; break;
    case kStateCursorColumn: word = kCursorColumn; break;
    case kStateMouseButton: word = kMouseButtonState; break;
    case kStateMouseX: word = kMouseX; break;
    case kStateMouseY: word = kMouseY; break;
    default:
      // 101 and above read the word (code - 100); a code beyond the record
      // leaves the value as it is, like the codes without a word.
      if (!put && code > kStateWordBase && code - kStateWordBase <= kMaskeWords)
        value = m[code - kStateWordBase];
      return;
  }
  if (put) m[word] = value;
  else value = m[word];
}

void Lmtime() {
  Maske& m = maske();
  const std::int32_t mode = m[kClockMode];
  char text[16];
  static constexpr const char* kStatus[] = {"LADE PRG", "BERECHNG", "LESE DAT", "AUSDRUCK"};
  if (mode == 0 || mode == 1) {
    const console::LocalTime t = console::Current().services().now();
    if (mode == 0) {
      std::snprintf(text, sizeof text, " %02d:%02d:%02d ", t.hour % 100, t.minute % 100, t.second % 100);
      gClockValue = t.second;
    } else {
      std::snprintf(text, sizeof text, "%02d.%02d.%04d", t.day % 100, t.month % 100, t.year % 10000);
      gClockValue = t.day;
    }
  } else if (mode >= 2 && mode <= 5) {
    std::snprintf(text, sizeof text, " %s ", kStatus[mode - 2]);
    // Status values run from 70 to 73, apart from all seconds and days, so a change between clock
    // and status text counts as a new value.
    gClockValue = mode + 68;
  } else {
    std::snprintf(text, sizeof text, "          ");
  }
  // The wait calls this on every round; an unchanged value must not redraw the face.
  if (gClockValue == m[kClockShown]) return;
  m[kClockShown] = gClockValue;
  const std::int32_t row = m[kBottomRow] > 0 ? m[kBottomRow] : console::Current().surface().rows();
  if (gFace) gFace(row, 2, std::string_view(text, 10));
  else DefaultFace(row, 2, std::string_view(text, 10));
  // The status text stays on the screen until a later call finds mode 0 and draws the time over
  // it.
  if (m[kClockMode] > 1) m[kClockMode] = 0;
}

// Gives the movement since the position in `maske`, not since the last call, so the caller has to
// add it on. A negative state gives movement with button 0.
void reamau(std::int16_t& dx, std::int16_t& dy, std::int16_t& button) {
  std::int32_t x, y, b;
  ReadMouseState(x, y, b);
  if (b == 0) {
    dx = dy = button = 0;
    return;
  }
  const Maske& m = maske();
  dx = static_cast<std::int16_t>(x - m[kMouseX]);
  dy = static_cast<std::int16_t>(y - m[kMouseY]);
  button = static_cast<std::int16_t>(b > 0 ? b : 0);
}

void Lmtama() {
  Maske& m = maske();
  Lmdelc();
  NoopMouseReset();
  char fieldText[81] = {};
  // A button that is held when the wait starts is not a click: the wait then
  // needs its release first (the events are waited for, not polled).
  bool held = false;
  auto readMouse = [&]() -> int {
    std::int16_t dx, dy, b;
    reamau(dx, dy, b);
    m[kMouseX] += dx;
    m[kMouseY] += dy;
    return b;
  };
  auto pass = [&]() {
    const std::int32_t left = m[kGridLeft], right = m[kGridLeft] + m[kGridWidth];
    const std::int32_t top = m[kGridTop], bottom = m[kGridTop] + m[kGridHeight];
    // std::clamp needs its upper bound not below the lower one; the inner max keeps that for a
    // negative grid extent.
    m[kMouseX] = std::clamp(m[kMouseX], left, std::max(left, right));
    m[kMouseY] = std::clamp(m[kMouseY], top, std::max(top, bottom));
    m[kMouseUpdated] = 1;
    if (m[kMouseX] != m[kLastMouseX] || m[kMouseY] != m[kLastMouseY]) NoopMouseMove(m[kMouseX], m[kMouseY]);
    m[kLastMouseX] = m[kMouseX];
    m[kLastMouseY] = m[kMouseY];
  };

  Lmtime();
  if (m[kMouseFlag] > 0) {
    const int button = m[kMouseFlag] == 1 ? readMouse() : 0;
    pass();
    held = button != 0;
  }
  for (;;) {
    Lmtime();
    std::int32_t scan, character, kind;
    WaitForEvent(scan, character, kind, fieldText);
    if (kind == kEventMouse || kind == kEventTimer || kind == kEventProjectChanged || kind == kEventSave) kind = 0;
    if (kind > 0) return;
    if (m[kMouseFlag] == 0) continue;
    const int button = m[kMouseFlag] == 1 ? readMouse() : 0;
    pass();
    if (button == 0) {
      held = false;
      continue;
    }
    // A button down at entry sets held, its release clears it, and only the next press returns.
    if (!held) return;
  }
}

// Empty bodies, but Lmtama calls the first three: code put here would run at the start of the wait
// or when the mouse position changes.
void Lmdelc() {}
void NoopMouseReset() {}
void NoopMouseMove(std::int32_t, std::int32_t) {}
void NoopCursorPlace(std::int32_t, std::int32_t) {}

}  // namespace vx
