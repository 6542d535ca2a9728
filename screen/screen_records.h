// The shared records of the mask engine: the screen state `maske`, the
// field-editing state `mskcom` and the pull-down and help state `mpull`.
// They live as long as the process; the mask-system start-up fills them and
// the screen, field and list routines read and write them (logic thread only).
#pragma once

#include <array>
#include <cstdint>

#include "runtime/text.h"

namespace vx {

// Word numbers (1-based) of `maske`, in the record's order.
enum MaskeWord : int {
  kColourSlot1 = 1,       // colour slots 1-19: palette indices
  kMouseFlag = 20,        // the mouse mode: 1 when the mouse is used
  kMouseButtonState = 21,
  kBottomRow = 22,        // text rows of the grid (N)
  kTargetRow = 23,
  kTargetColumn = 24,
  kCursorColumn = 25,
  kCursorRow = 26,
  kMouseX = 27,
  kMouseY = 28,
  kGridLeft = 29,
  kGridWidth = 30,        // pixel extent less 1
  kGridTop = 31,
  kGridHeight = 32,       // pixel extent less 1
  kInputState = 33,
  kCopiedLength = 34,
  kClockMode = 35,
  kTakeOverMask1 = 36,    // four masks, 36-39
  kCopiedFieldKind = 40,
  // The words of the event wait and the status clock.
  kLastMouseX = 41,       // the position last passed on to the pointer
  kLastMouseY = 42,
  kMouseUpdated = 43,     // 1 when the wait has updated the mouse position
  kClockShown = 44,       // the value the clock shows now
  // The words of the field editor's key and mouse dispatch.
  kScanCodeWord = 45,     // scan code of the last key
  kPendingHotKey = 46,    // scan of an Alt key; 1 another key without character; 0; -1 taken
  kButtonHeld = 47,
  kMouseCellRow = 48,
  kMouseCellColumn = 49,
  kMouseMoveRequest = 50, // flag, then the pixel target
  kMouseMoveX = 51,
  kMouseMoveY = 52,
  kThumbTop = 53,         // pixels of the list's scroll-bar thumb
  kThumbBottom = 54,
  kMaskeWords = 64,       // room for the words that later parts name
};

struct Maske {
  std::array<std::int32_t, kMaskeWords> words{};
  std::int32_t& operator[](int word) { return words[static_cast<std::size_t>(word - 1)]; }
  std::int32_t operator[](int word) const { return words[static_cast<std::size_t>(word - 1)]; }
};

struct Mskcom {
  std::int32_t firstColumn = 0, lastColumn = 0;  // cells of the field being edited
  std::int32_t cursor = 0;                       // text cursor in the field, from 1
  std::int32_t row = 0;
  std::int32_t keyCode = 0;  // character of the last key, 0 without one
  std::int32_t exitCode = 0;
  std::int32_t insert = 0;   // 1 replace the field, 2 overwrite, 0, negative: 2 at the next field
  std::int32_t mode = 0;     // the mode of the mask-system start-up
  std::int32_t textField = 0, integerField = 0;
  Text<64> copyBuffer;
};

struct Mpull {
  std::array<Text<50>, 25> entryTexts;
  std::array<Text<50>, 25> valueTexts;
  Text<125> multiSelection;
  Text<10> HelpKey;
  Text<3> takeOverMarker;
  std::array<float, 25> values{};
  float currentValue = 0;
  std::int32_t definedKind = 0, workingKind = 0, yesNo = 0;
  std::int32_t width = 0, count = 0, listColumn = 0, listRow = 0;
  std::array<std::int32_t, 25> cellColumns{}, cellRows{};
  std::array<std::int32_t, 25> disabled{};
  std::array<std::int32_t, 25> entryWords{};
  std::int32_t total = 0, scroll = 0, scrollState = 0, first = 0, cursor = 0, selected = 0, open = 0;
  std::int32_t thumbDrag = 0;
  std::int32_t MessageNumber = 0, HelpPictureNumber = 0;
  std::int32_t takeOver = 0;
  // 1 while the screen under the open list is held.
  std::int32_t saved = 0;
  // 1 when the caller placed the entries itself: the whole window is saved
  // under the list and no frame is drawn. Reset after every field.
  std::int32_t freeLayout = 0;
  // The list-built state of the load take-over (0 not built, 1 built, 2
  // built and counted); after every field it is at most 1.
  std::int32_t takeOverState = 0;
};

Maske& maske();
Mskcom& mskcom();
Mpull& mpull();

}  // namespace vx
