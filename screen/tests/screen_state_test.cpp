/*
 * The shared words of maske() are checked through the functions that read and change them: Lmgpma
 * by code, Lmtime for the clock field, Lmtama for waiting on a key or click, and reamau for mouse
 * movement. Input and time come from scripts run by console::RunScripted, mostly with a lambda
 * that records what it sees for comparison after the run. The words are global, so the fixture
 * resets them before each test.
 */
#include <gtest/gtest.h>

#include "screen/screen_state.h"
#include "screen/tests/test_support.h"

namespace vx {
namespace {

class ScreenStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    maske() = Maske{};
    for (int slot = 1; slot <= 19; ++slot) maske()[slot] = slot % 16;
    maske()[kBottomRow] = 25;
    // No clock value matches -1, so the first Lmtime of a test draws.
    maske()[kClockShown] = -1;
  }
  // A drawer may capture a test's local variables by reference and must not stay installed for the
  // next test.
  void TearDown() override { SetClockFaceDrawer(nullptr); }
};

TEST_F(ScreenStateTest, LmgpmaReachesTheNamedWordsOnly) {
  struct Case { std::int32_t code; int word; };
  const Case cases[] = {{1, kInputState}, {3, kTargetRow}, {4, kTargetColumn}, {6, kCursorRow},
                        {7, kCursorColumn}, {8, kMouseButtonState}, {9, kMouseX}, {10, kMouseY}};
  for (const Case& c : cases) {
    // The first argument selects the direction: 1 writes the word, 0 reads it. Each code gets its
    // own value, 46 for code 6, so a mix-up of two words would show.
    std::int32_t put = 1, get = 0, code = c.code, value = 40 + c.code;
    Lmgpma(put, code, value);
    EXPECT_EQ(maske()[c.word], 40 + c.code) << c.code;
    // The assignment clears value and passes it by reference, so the 40 + code checked next can
    // only come from the read.
    Lmgpma(get, code, value = 0);
    EXPECT_EQ(value, 40 + c.code) << c.code;
  }
  const Maske before = maske();
  // Writing through these codes must change no word, although 2 and 101 can be read. Code 5 is
  // left out here because it switches the clock field.
  for (std::int32_t code : {2, 11, 100, 101, 0, -5}) {
    std::int32_t put = 1, value = 99;
    Lmgpma(put, code, value);
  }
  EXPECT_EQ(maske().words, before.words);

  std::int32_t get = 2, code = 2, value = 77;
  Lmgpma(get, code, value);
  EXPECT_EQ(value, 0);
  code = 101;
  Lmgpma(get, code, value);
  EXPECT_EQ(value, maske()[kColourSlot1]);
  // Codes outside the readable ranges leave the caller's variable as it was, rather than setting
  // it to 0.
  for (std::int32_t outside : {50, 100 + kMaskeWords + 1, -1}) {
    code = outside;
    value = 1234;
    Lmgpma(get, code, value);
    EXPECT_EQ(value, 1234) << outside;
  }
}

TEST_F(ScreenStateTest, ClockShowsDateTimeAndStatusTexts) {
  std::vector<std::string> shown;
  console::RunScripted("time 1999-03-05 09:05:07\n", [&] {
    maske()[kClockMode] = 1;
    Lmtime();
    // Offset 1 is column 2, where the field of ten characters starts. A date fills it; a time has
    // eight characters and a blank on each side.
    shown.push_back(console::Current().surface().rowText(25).substr(1, 10));
    std::int32_t put = 1, code = 5, mode = 3;
    Lmgpma(put, code, mode);  // shown at once
    shown.push_back(console::Current().surface().rowText(25).substr(1, 10));
    EXPECT_EQ(maske()[kClockMode], 0);
    Lmtime();  // the next update shows the time again
    shown.push_back(console::Current().surface().rowText(25).substr(1, 10));
    return 0;
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"05.03.1999", " BERECHNG ", " 09:05:07 "}));
  EXPECT_EQ(console::Current().surface().rowText(25).substr(0, 1), " ");
  EXPECT_EQ(console::Current().surface().rowText(25).substr(11, 2), "  ");
}

TEST_F(ScreenStateTest, ClockDrawsOnlyWhenItsValueChanges) {
  std::vector<std::string> drawn;
  SetClockFaceDrawer([&](std::int32_t row, std::int32_t column, std::string_view text) {
    EXPECT_EQ(row, 25);
    EXPECT_EQ(column, 2);
    drawn.emplace_back(text);
  });
  console::RunScripted("time 2001-07-08 23:59:58\n", [&] {
    // The cast is unchecked and relies on the scripted run having a FakeServices in place.
    auto& fake = static_cast<console::FakeServices&>(console::Current().services());
    Lmtime();
    // 58.0 s plus 400 ms is still second 58, so nothing is drawn; 700 ms more gives 59.1 s and the
    // second entry.
    fake.advanceMs(400);
    Lmtime();  // the same second
    fake.advanceMs(700);
    Lmtime();
    maske()[kClockMode] = 9;  // no such mode: a blank field, the value stays
    Lmtime();
    return 0;
  });
  EXPECT_EQ(drawn, (std::vector<std::string>{" 23:59:58 ", " 23:59:59 "}));
}

class FakeLoadTransfer : public LoadTransferService {
 public:
  int RunDialog() override { return 1; }
  std::int32_t SourceNumber() override { return source; }
  // Zero alternates between -1 and 1, starting with -1 on a new object; other numbers are stored
  // as given.
  void SetSourceNumber(std::int32_t n) override { source = n == 0 ? (flip = !flip) ? -1 : 1 : n; }
  std::int32_t PresetNumber() override { return 0; }
  void FreeLoadNumbers(std::int32_t& own, std::int32_t& taken) override { own = 4, taken = 7; }
  std::int32_t source = 0;
  bool flip = false;
};

// Runs Lmtama after the waits that first, then collects what is left.
struct WaitRun {
  // Stays false when the script runs out while Lmtama is still waiting.
  bool returned = false;
  std::vector<testing::Ev> after;
  console::ScriptedResult result;
};
WaitRun RunLmtama(const std::string& script, int mouseFlag, int eventsBefore = 0) {
  WaitRun w;
  w.result = console::RunScripted(script, [&] {
    testing::InstallProcedures();
    maske()[kMouseFlag] = mouseFlag;
    maske()[kGridWidth] = 639;
    maske()[kGridHeight] = 479;
    char text[81] = {};
    std::int32_t s, c, k;
    // WaitForEvent adds 1 only when it delivers an event. Taking a press here makes Lmtama start
    // with the button already held.
    for (int i = 0; i < eventsBefore;) i += WaitForEvent(s, c, k, text);
    Lmtama();
    w.returned = true;
    // The loop has no exit of its own: the run ends when the script is used up. That is why the
    // results go into w as they arrive.
    for (;;)
      if (WaitForEvent(s, c, k, text)) w.after.push_back({s, c, k});
    return 0;
  });
  return w;
}

TEST_F(ScreenStateTest, LmtamaEndsAtAKeyAndNotAtPasteOrLoadReferences) {
  FakeLoadTransfer load;
  SetLoadTransferService(&load);
  const WaitRun w = RunLmtama("clipboard x\nmenu 110\nmenu 120\nmenu 120\ntick\nkey F11\nkey a\nkey b\n", 0);
  SetLoadTransferService(nullptr);
  // The clipboard line, the menu entries, the tick and F11 are all used up inside the wait.
  EXPECT_TRUE(w.returned);
  EXPECT_EQ(w.after, (std::vector<testing::Ev>{{48, 'b', 1}}));  // the wait ended at "a"
  EXPECT_EQ(load.source, 7);  // the second transfer took the lowest free taken-over number
}

// In the second script the press is taken beforehand, so the move, the tick and the release do not
// end the wait. The press of the click at 5 5 does, which leaves its release and the key: two
// events.
TEST_F(ScreenStateTest, LmtamaWithTheMouseWaitsForAFreshClick) {
  struct Case { const char* script; int before; bool returns; std::size_t after; };
  const Case cases[] = {
      // A press ends it; the release of the click and the key are left.
      {"click 2 2\nkey x\n", 0, true, 2},
      {"press 3 3\nmove 30 30\ntick\nrelease\nclick 5 5\nkey x\n", 1, true, 2},  // held at the start
      {"press 3 3\nmove 30 30\ntick\nkey x\n", 1, true, 0},                    // a key always ends it
      {"press 3 3\nmove 30 30\ntick\n", 1, false, 0},                          // never released
  };
  for (const Case& c : cases) {
    const WaitRun w = RunLmtama(c.script, 1, c.before);
    EXPECT_EQ(w.returned, c.returns) << c.script;
    EXPECT_EQ(w.after.size(), c.after) << c.script;
  }
}

TEST_F(ScreenStateTest, LmtamaClampsTheMouseToTheWindow) {
  // The move only updates the words; the key ends the wait. With a grid of 639 by 479, x 900
  // becomes 639 and y -40 becomes 0, and the last position also gets the limited value.
  const WaitRun w = RunLmtama("move 900 -40\nkey a\n", 1);
  EXPECT_TRUE(w.returned);
  EXPECT_EQ(maske()[kMouseX], 639);
  EXPECT_EQ(maske()[kMouseY], 0);
  EXPECT_EQ(maske()[kMouseUpdated], 1);
  EXPECT_EQ(maske()[kLastMouseX], 639);
}

TEST_F(ScreenStateTest, ReamauGivesTheMovementSinceTheStoredPosition) {
  std::vector<std::array<int, 3>> seen;
  console::RunScripted("move 50 60\nclick 1 1 right\n", [&] {
    testing::InstallProcedures();
    maske()[kMouseX] = 40;
    maske()[kMouseY] = 70;
    char text[81] = {};
    for (;;) {
      std::int32_t s, c, k;
      if (!WaitForEvent(s, c, k, text)) continue;
      std::int16_t dx, dy, b;
      // reamau does not move the stored position (40, 70), so the last entry is still measured
      // from there: 4 - 40 = -36 and 9 - 70 = -61.
      reamau(dx, dy, b);
      seen.push_back({dx, dy, b});
    }
    return 0;
  });
  // A move without a button, the right button down (0: nothing) and up (2)
  // at the centre (4, 9) of the first cell.
  EXPECT_EQ(seen, (std::vector<std::array<int, 3>>{{10, -10, 0}, {0, 0, 0}, {-36, -61, 2}}));
}

}  // namespace
}  // namespace vx
