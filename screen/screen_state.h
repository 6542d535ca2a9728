// Screen-state words by number, the wait for a key or click, the mouse
// movement and the status clock in the bottom row.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "screen/screen_records.h"

namespace vx {

// The codes of Lmgpma.
enum ScreenStateCode : std::int32_t {
  kStateInput = 1, kStateNone = 2, kStateTargetRow = 3, kStateTargetColumn = 4, kStateClockMode = 5,
  kStateCursorRow = 6, kStateCursorColumn = 7, kStateMouseButton = 8, kStateMouseX = 9,
  kStateMouseY = 10, kStateWordBase = 100,
};

void Lmgpma(std::int32_t& mode, std::int32_t& code, std::int32_t& value);
void Lmtama();
void reamau(std::int16_t& dx, std::int16_t& dy, std::int16_t& button);
void Lmtime();
void Lmdelc();
void NoopMouseReset();
void NoopMouseMove(std::int32_t x, std::int32_t y);
void NoopCursorPlace(std::int32_t column, std::int32_t row);

// Draws the clock's flat face: row, first column, the ten characters (code
// page 850). The push-button part installs its face drawer; until then the
// characters are written into the cells through the console's text output.
using ClockFaceDrawer = std::function<void(std::int32_t row, std::int32_t column, std::string_view text)>;
void SetClockFaceDrawer(ClockFaceDrawer d);  // empty: the default drawer

}  // namespace vx
