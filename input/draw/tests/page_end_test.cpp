// The hot-key and click test of push buttons, the first steps of the page
// end, and the arrows of raised buttons, driven through the screen-state
// words.
#include "input/draw/page_end.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/run.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/text_grid.h"

namespace vx::input {
namespace {

using namespace vx::testing;

// These tests steer the button and page-end routines through the shared words of maske(): they
// write slots, make the call, then compare the outputs, the slots or single drawn pixels. The
// tests that need a screen run inside console::RunScripted after UseClass(0), find a button's
// pixel bounds with Lmxypi and compare colours with values held in maske() slots. Since maske()
// outlives each case, every word a case depends on has to be set before its call.
struct TeinCase {
  const char* name;
  std::int32_t pending, inputState, targetRow, targetColumn;
  const char* text;
  std::int32_t hotKey;
  std::int32_t selected;  // expected
};

// The columns hit are 30 to 34 (30 + 5 - 1), so a click at 34 selects and one at 35 does not. A
// click hands back the value 7 passed in, while a hot key hands back 1.
TEST(Lmtein, HotKeysAndClicksSelectTheButton) {
  // Button at column 30 of row 20, five columns wide; selected value 7.
  const TeinCase cases[] = {
      {"Alt+S, small s", 31, 1, 0, 0, " Sen ", 2, 1},
      {"Alt+S, capital S", 31, 1, 0, 0, "  s  ", 3, 1},
      {"Alt+1", 120, 1, 0, 0, " 1.  ", 2, 1},
      {"Alt+ss", 130, 1, 0, 0, " \xe1   ", 2, 1},
      {"Alt+Q (scan 16)", 16, 1, 0, 0, "Quit ", 1, 1},
      {"other letter", 31, 1, 0, 0, " Ab  ", 2, 0},
      {"capital only for a to z", 31, 1, 0, 0, " \x84   ", 2, 0},
      {"no hot-key position", 31, 1, 0, 0, " S   ", 0, 0},
      {"click inside", 0, 2, 20, 34, "     ", 0, 7},
      {"click at the first column", 1, 3, 20, 30, "     ", 0, 7},
      {"click beside", 0, 2, 20, 35, "     ", 0, 0},
      {"click in another row", 0, 2, 19, 31, "     ", 0, 0},
      {"no move under way", 0, 1, 20, 31, "     ", 0, 0},
      {"hot key already taken", -1, 2, 20, 31, "     ", 0, 0},
  };
  for (const TeinCase& c : cases) {
    SCOPED_TRACE(c.name);
    Maske& m = maske();
    // Clears what the previous case left behind, such as a hot key already set to -1.
    m = Maske{};
    m[kPendingHotKey] = c.pending;
    m[kInputState] = c.inputState;
    m[kTargetRow] = c.targetRow;
    m[kTargetColumn] = c.targetColumn;
    m[kCursorRow] = 12;
    m[kCursorColumn] = 44;
    // Neither output may legitimately be -9, so a routine that leaves one unwritten fails even
    // where 0 is expected.
    std::int32_t code = -9, selected = -9;
    Lmtein(30, 20, 5, c.text, c.hotKey, code, 2, 7, selected);
    EXPECT_EQ(code, kPageStay);
    EXPECT_EQ(selected, c.selected);
    // Separates the two ways to select: with pending 31 and result 1 the hot key is used up and
    // becomes -1, whereas a click with result 7 leaves the pending word and the target cell alone.
    const bool hotKeyHit = c.pending >= 2 && c.selected == 1;
    EXPECT_EQ(m[kPendingHotKey], hotKeyHit ? -1 : c.pending);
    // A hot key sends the input back to the field it came from.
    EXPECT_EQ(m[kTargetRow], hotKeyHit ? 12 : c.targetRow);
    EXPECT_EQ(m[kTargetColumn], hotKeyHit ? 44 : c.targetColumn);
  }
}

// With the target on row 25, the bottom row, the pending word decides: 31 returns to the fields
// and keeps input state 2, while 0 leaves the page forward and resets the state to 1.
TEST(Endc, FirstCallAndMovesNeedNoKey) {
  struct Case {
    const char* name;
    std::int32_t pageState, inputState, targetRow, cursorRow, pending;
    std::int32_t code, pageStateAfter, inputStateAfter;
  };
  const Case cases[] = {
      {"first call of the page", 1, 3, 4, 9, 31, kPageToFields, 2, 1},
      {"move to a field of the page", 2, 2, 5, 7, 0, kPageToFields, 2, 2},
      {"hot key pending from a field", 2, 2, 25, 7, 31, kPageToFields, 2, 2},
      {"move away from a field below", 2, 2, 25, 7, 0, kPageForward, 2, 1},
      {"target cell above, cursor on the key bar", 2, 4, 3, 25, 0, kPageDown, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t code = -9, pageState = c.pageState, editorMode = -1;
    bool editorPressed = false;
    const console::ScriptedResult r = console::RunScripted("", [&] {
      UseClass(0);
      maske()[kBottomRow] = 25;
      maske()[kInputState] = c.inputState;
      maske()[kTargetRow] = c.targetRow;
      maske()[kCursorRow] = c.cursorRow;
      maske()[kPendingHotKey] = c.pending;
      // The callback takes the place of the key-bar editor and its return value is expected back
      // as the code. The pixel is probed in here because the button has to look pressed while the
      // editor is running.
      SetKeyBarEditor([&](std::int32_t mode, Text<1>&) {
        editorMode = mode;
        std::int32_t x1, x2, y1, y2;
        Lmxypi(76, 5, x1, x2, 25, y1, y2);
        // Slot 13 holds the face colour of a pressed button; the probe sits inside the button at
        // column 76 of the bottom row.
        editorPressed = Px(x1 + 4, y1 + 2) == maske()[13];
        return kPageDown;
      });
      Endc(pageState, code);
      // The callback refers to locals of this loop pass, so it is removed before they go out of
      // scope.
      SetKeyBarEditor({});
      return 0;
    });
    // Status 0: no key was waited for (the empty script would end the run).
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(pageState, c.pageStateAfter);
    EXPECT_EQ(maske()[kInputState], c.inputStateAfter);
    if (c.pageState == 1) {
      EXPECT_EQ(maske()[kCursorRow], 0);
    }
    // Only the key-bar case expects kPageDown. In the others editorMode must still be -1, which
    // proves the editor was not called.
    const bool keyBar = c.code == kPageDown;
    EXPECT_EQ(editorMode, keyBar ? c.pageState : -1);
    EXPECT_EQ(editorPressed, keyBar);
  }
}

TEST(Lmknoa, ArrowsByStrokes) {
  const console::ScriptedResult r = console::RunScripted("", [&] {
    UseClass(0);
    const std::uint8_t ink = static_cast<std::uint8_t>(maske()[7]);
    const std::uint8_t face = static_cast<std::uint8_t>(maske()[8]);
    std::int32_t x1, x2, y1, y2;
    for (int d = 0; d <= 1; ++d) {
      SCOPED_TRACE(d == 0 ? "up" : "down");
      const std::string text{static_cast<char>(d == 0 ? 24 : 25), ' '};
      Lmknoa(10, 20, text, 2);
      Lmxypi(20, 2, x1, x2, 10, y1, y2);
      for (int i = 0; i <= 2; ++i) {
        // Stroke 0 is the widest, 8 pixels, and each further stroke loses one at both ends. For
        // the up arrow the rows are y1 + 8, 7, 6; for the down arrow the d term turns them into y1
        // + 5, 6, 7.
        const int y = y1 + 8 - i + d * (2 * i - 3);
        for (int x = x1 + 4 + i; x <= x1 + 11 - i; ++x) EXPECT_EQ(Px(x, y), ink) << "stroke " << i << " x " << x;
        // Face colour right beside both ends pins the exact length of the stroke.
        EXPECT_EQ(Px(x1 + 3 + i, y), face) << "stroke " << i;
        EXPECT_EQ(Px(x1 + 12 - i, y), face) << "stroke " << i;
      }
      // The tip is two pixels wide and lies beyond the narrowest stroke: at y1 + 5 for up, y1 + 8
      // for down.
      EXPECT_EQ(Px(x1 + 7, y1 + 5 + 3 * d), ink);
      EXPECT_EQ(Px(x1 + 8, y1 + 5 + 3 * d), ink);
      EXPECT_EQ(Px(x1 + 6, y1 + 5 + 3 * d), face);
    }
    // Character 254 draws a bare face.
    Lmknoa(12, 20, "\xfe ", 2);
    Lmxypi(20, 2, x1, x2, 12, y1, y2);
    EXPECT_EQ(CountOf(ink, x1 + 2, x2 - 3, y1 + 2, y2 - 3), 0);
    return 0;
  });
  // Status 0 is the lambda's own return value, so a run that ended early cannot pass with its
  // remaining checks skipped.
  ASSERT_EQ(r.status, 0) << r.reason;
}


TEST(Buttons, PressedButtonHotKeyShiftSunkenFieldAndWindowBox) {
  const console::ScriptedResult r = console::RunScripted("", [&] {
    UseClass(0);
    const Maske& m = maske();
    auto px = [&](int slot) { return static_cast<std::uint8_t>(m[slot]); };
    std::int32_t x1, x2, y1, y2;
    // Pressed: face in slot 13, outline 11, inner rectangle 9.
    Lmknop(10, 5, 6, " Ende ", 2, 1);
    Lmxypi(10, 6, x1, x2, 5, y1, y2);
    EXPECT_EQ(Px(x1, y1), px(11));
    EXPECT_EQ(Px(x1 + 1, y1 + 1), px(9));
    EXPECT_EQ(Px(x1 + 2, y1 + 2), px(13));
    // Equal counts mean no text pixel lies left of x1 + 11 or above y1 + 4: 8 pixels for the
    // leading blank, and 3 more for the shift.
    EXPECT_EQ(CountOf(px(19), x1, x2, y1, y2), CountOf(px(19), x1 + 8 + 3, x2, y1 + 4, y2));
    // Without this, a button drawn with no text would pass the comparison as 0 == 0.
    EXPECT_GT(CountOf(px(19), x1, x2, y1, y2), 0);
    // A two-character text with a blank second character: the character
    // and its hot key stand 4 pixels further right.
    Lmknop(30, 5, 2, "X ", 1, 0);
    Lmxypi(30, 2, x1, x2, 5, y1, y2);
    EXPECT_EQ(CountOf(px(19), x1 + 2, x1 + 3, y1 + 2, y2 - 3), 0);
    EXPECT_GT(CountOf(px(19), x1 + 4, x2 - 3, y1 + 2, y2 - 3), 0);
    // Sunken field: dark edge at the top, light edge at the bottom.
    Lmtief(8, 20, 10, "Feld");
    Lmxypi(20, 10, x1, x2, 8, y1, y2);
    EXPECT_EQ(Px(x1 + 5, y1 + 1), px(9));
    EXPECT_EQ(Px(x1 + 5, y2 - 1), px(10));
    EXPECT_EQ(Px(x1 - 1, y1 + 5), px(9));
    // Window box: the shadow to the right and below, the page background
    // inside, the double frame.
    Lmfens(12, 10, 4, 20);
    std::int32_t bx1, bx2, by1, by2, unused;
    // The box covers rows 12 to 15, so its top comes from the first row and its bottom from a
    // second call for the last.
    Lmxypi(10, 20, bx1, bx2, 12, by1, unused);
    Lmxypi(10, 20, bx1, bx2, 15, unused, by2);
    EXPECT_EQ(Px(bx2 + 4, by1 + 20), px(9));
    EXPECT_EQ(Px(bx1 + 20, by2 + 5), px(9));
    EXPECT_EQ(Px(bx1, by1), px(10));
    EXPECT_EQ(Px(bx1 + 4, by1 + 10), px(9));
    EXPECT_EQ(Px(bx1 + 10, by1 + 10), px(2));
    return 0;
  });
  ASSERT_EQ(r.status, 0) << r.reason;
}

}  // namespace
}  // namespace vx::input
