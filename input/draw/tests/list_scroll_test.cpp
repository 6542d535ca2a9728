// A multiple-choice list longer than its window, edited through a text
// field headless: 50 entries in a window of 15 rows, scrolled by the cursor
// keys, the arrows, a click into the track and the dragged thumb. The owner
// refills the window for each new first entry and edits the field again;
// the window's entries, the marks over the whole list and the cells are
// checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "input/draw/field_editors.h"
#include "input/draw/pulldown.h"
#include "input/field_services.h"
#include "platform/console/run.h"
#include "platform/tessera/recording_tessera.h"
#include "platform/tessera/tessera.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"

namespace vx::input {
namespace {

using vx::testing::CellAt;

// The list at column 30 from row 5, 8 columns wide: rows 5 to 19, its
// scroll bar in columns 38 and 39 (up arrow on row 5, down arrow on row 19).
constexpr int kColumn = 30, kRow = 5, kWindow = 15, kTotal = 50, kBar = 38;
constexpr int kLastRow = kRow + kWindow - 1;

std::string Cells(int row, int column, int length) {
  std::string s;
  for (int c = column; c < column + length; ++c) s += static_cast<char>(CellAt(row, c).ch);
  return s;
}

std::string EntryText(int n) {
  std::string s = "Pos " + std::to_string(n);
  s.resize(8, ' ');
  return s;
}

// What the owner saw: the first entry after each call of the editor, and
// the window's rows as drawn at the end.
struct Seen {
  std::vector<std::int32_t> firsts;
  std::int32_t code = -7;
  std::vector<std::string> rows;
};

// The owning program: fills the window from the whole list's first entry
// and edits the field until the list no longer waits for a refill.
Seen EditScrollingField(std::int32_t kind, const std::function<void(std::int32_t& code)>& edit) {
  Seen seen;
  Mpull& p = mpull();
  p = Mpull{};
  p.definedKind = kind;
  p.count = kWindow;
  p.width = 8;
  p.listColumn = kColumn;
  p.listRow = kRow;
  p.total = kTotal;
  p.first = 1;
  list::MarkBits().assign(7, 0);
  for (int call = 0; call < 200; ++call) {
    for (int n = 1; n <= kWindow; ++n) p.entryTexts[static_cast<std::size_t>(n - 1)].assign(EntryText(p.first + n - 1));
    // The list keeps its words until the field ends; the owner sets the
    // total again as a program does for each call.
    p.total = kTotal;
    edit(seen.code);
    if (p.scrollState <= 0) break;
    seen.firsts.push_back(p.first);
  }
  for (int row = kRow; row <= kLastRow; ++row) seen.rows.push_back(Cells(row, kColumn, 8));
  return seen;
}

class ScrollingListField : public ::testing::Test {
 protected:
  void SetUp() override {
    tessera::SetTessera(&tessera_);
    fieldSourceNumber() = 0;
  }
  void TearDown() override {
    tessera::SetTessera(nullptr);
    mpull() = Mpull{};
  }
  Seen Run(const std::string& script, std::int32_t kind, console::ScriptedResult* result,
           std::function<void(std::int32_t& code)> edit = {}) {
    if (!edit) {
      edit = [](std::int32_t& code) {
        char text[6];
        Alfein(10, 5, 6, "", "", code, 0, text);
      };
    }
    Seen seen;
    *result = console::RunScripted(script, [&] {
      vx::testing::UseClassOnRunningConsole(0);
      vx::testing::InstallProcedures();
      Maske& m = maske();
      m[kMouseFlag] = 1;
      m[kInputState] = 1;
      m[kMouseX] = 5;
      m[kMouseY] = 5;
      for (int k = 0; k < 4; ++k) m[kTakeOverMask1 + k] = 255;
      seen = EditScrollingField(kind, edit);
      return 0;
    });
    return seen;
  }
  static bool Marked(int n) {
    const auto& bits = list::MarkBits();
    const auto byte = static_cast<std::size_t>((n - 1) / 8);
    return byte < bits.size() && (bits[byte] & (0x80u >> ((n - 1) % 8))) != 0;
  }
  static std::vector<int> Marks() {
    std::vector<int> out;
    for (int n = 1; n <= kTotal; ++n)
      if (Marked(n)) out.push_back(n);
    return out;
  }
  tessera::RecordingTessera tessera_;
};

std::string Click(int column, int row) { return "click " + std::to_string(column) + " " + std::to_string(row) + "\n"; }
std::string Repeat(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

// Each scroll suspends the field: the owner refills the window for the new
// first entry and edits the field again, which goes on where it stopped.
// The window moves by one entry for the cursor keys and the arrows, by half
// the window (7) for a track click, and by the pixels the thumb is dragged
// (at most the window); the marks of entries out of view survive.
TEST_F(ScrollingListField, ScrolledByKeysArrowsTrackAndThumb) {
  auto centre = [](int row, int column) {
    vx::testing::UseClass(0);
    int x = 0, y = 0;
    console::Current().surface().cellCentre(row, column, x, y);
    return std::to_string(x) + " " + std::to_string(y);
  };
  // Track rows below and above the thumb wherever it lies here.
  const std::string trackDown = Click(kBar, 18), trackUp = Click(kBar, 6);
  struct Case {
    const char* name;
    std::string script;
    std::int32_t kind;
    std::vector<std::int32_t> firsts;  // after each suspension
    std::vector<int> marks;
  };
  const Case cases[] = {
      // Down from entry 15 moves the window by one; Enter marks the last
      // row's entry and, with entries below, moves it once more.
      {"keys", Repeat("key down\n", 16) + "key enter\nkey esc", 4, {2, 3}, {16}},
      // At the first entry the up arrow has nothing to scroll: one return
      // for the owner, the window stays.
      {"up arrow at the top", Click(kBar, kRow) + "key esc", 4, {1}, {}},
      {"arrows", Click(kBar, kLastRow) + Click(kBar, kLastRow) + Click(kBar, kRow) + Click(31, 10) + "key esc", 4,
       {2, 3, 2}, {7}},
      // A held arrow scrolls once; the list waits for the release.
      {"held arrow", "press 38 19\ntick 3\nrelease\nkey esc", 4, {2}, {}},
      {"track", trackDown + trackDown + trackUp + "key esc", 4, {8, 15, 8}, {}},
      // 28 pixels down: the whole window.
      {"thumb", "press 38 6\nmove " + centre(8, kBar) + "\nrelease\nkey esc", 4, {16}, {}},
      // 14 pixels, then the second move draws the new rows.
      {"thumb in two moves", "press 38 6\nmove " + centre(7, kBar) + "\nmove " + centre(8, kBar) + "\nrelease\nkey esc",
       4, {15}, {}},
      {"marks out of view", Click(31, 7) + trackDown + trackDown + Click(31, 10) + trackDown + trackDown + trackDown +
                                Click(31, 17) + Repeat(trackUp, 5) + "key esc",
       -4, {8, 15, 22, 29, 36, 29, 22, 15, 8, 1}, {3, 20, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console::ScriptedResult r;
    const Seen seen = Run(c.script, c.kind, &r);
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(seen.code, 0);
    EXPECT_EQ(seen.firsts, c.firsts);
    EXPECT_EQ(Marks(), c.marks);
    EXPECT_EQ(r.beeps, 0);
    if (c.kind < 0) {
      // Left on the screen: the window of the last refill, drawn afresh.
      ASSERT_EQ(seen.rows.size(), static_cast<std::size_t>(kWindow));
      for (int n = 1; n <= kWindow; ++n) EXPECT_EQ(seen.rows[static_cast<std::size_t>(n - 1)], EntryText(n)) << n;
    } else {
      for (const std::string& row : seen.rows) EXPECT_EQ(row, std::string(8, ' ')) << "the screen under the list";
    }
  }
}

// What was typed before a scroll is still in the field when the edit goes
// on after the owner's refill.
TEST_F(ScrollingListField, TypedTextSurvivesTheRefill) {
  const std::string script = "type ab\n" + Click(kBar, kLastRow) + "key enter";
  console::ScriptedResult r;
  std::string text(6, '?');
  Seen seen = Run(script, 1, &r, [&](std::int32_t& code) { Alfein(10, 5, 6, "", "", code, 0, text); });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(seen.firsts, std::vector<std::int32_t>{2});
  EXPECT_EQ(seen.code, 0);
  EXPECT_EQ(text, "ab    ");

  float value = -7;
  seen = Run("type 12\n" + Click(kBar, kLastRow) + "key enter", 1, &r, [&](std::int32_t& code) {
    Numein(10, 5, 2, "I4", 1, 0, code, 0, value, -1e30f, 1e30f);
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(seen.firsts, std::vector<std::int32_t>{2});
  EXPECT_EQ(seen.code, 0);
  EXPECT_FLOAT_EQ(value, 12);
}

}  // namespace
}  // namespace vx::input
