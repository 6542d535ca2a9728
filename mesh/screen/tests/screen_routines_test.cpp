/*
 * Checks the screen helpers by calling them and reading back the character grid, the shared
 * pull-down record and the state words. The fixture tests prepare that shared state themselves,
 * and several steps build on what the step before left there. The last test covers plain text,
 * table and message helpers and needs no fixture.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "mesh/screen/input_helpers.h"
#include "mesh/screen/stamsk.h"
#include "mesh/screen/text_service.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/tests/grid_fixture.h"
#include "screen/text_grid.h"

namespace vx::mesh {
namespace {

using vx::testing::CellAt;

class MatScreenTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so the screen class is set before anything is drawn.
  void SetUp() override { vx::testing::UseClass(0); }
  // Reads n cells of one row back as text, so a test can compare what really stands on the grid.
  static std::string Row(int row, int from, int n) {
    std::string s;
    for (int c = from; c < from + n; ++c) s += static_cast<char>(CellAt(row, c).ch);
    return s;
  }
  static void State(std::int32_t code, std::int32_t value) {
    std::int32_t put = 1;
    Lmgpma(put, code, value);
  }
  static std::int32_t StateOf(std::int32_t code) {
    std::int32_t get = 0, v = 0;
    Lmgpma(get, code, v);
    return v;
  }
};

// The row is filled with x first so that stray writes show. The 11 letters cover columns 10 to 20,
// and the x at 9 and at 21 must survive.
TEST_F(MatScreenTest, NumberedTextIsWrittenExactlyWhereAsked) {
  Fnw(1, 5, 40, std::string(40, 'x'));
  FnwhSetText(12, 11);
  Fnwhx(10, 5, 11, "Lagermatten");
  EXPECT_EQ(Row(5, 9, 13), "xLagermattenx");
  EXPECT_EQ(CurrentTextNumber(), 12);
  EXPECT_EQ(FnwhMode(1), 0);
  EXPECT_EQ(FnwhMode(2), -1);
}

TEST_F(MatScreenTest, PullDownOfNumberedTextsGetsDigitsAndIsCentred) {
  Mpull& p = mpull();
  p.width = 20;
  for (int i = 0; i < 3; ++i) p.entryTexts[static_cast<std::size_t>(i)].assign("Eintrag " + std::to_string(i + 1));
  std::int32_t ms = 0, irot = 0;
  // The numbering adds four columns, 20 + 4 = 24, and the centred list starts at (80 - 24) / 2 =
  // 28.
  FNWHPD(101, 20, 3, 7, ms, irot);
  EXPECT_EQ(p.width, 24);
  EXPECT_EQ(irot, 2301);
  EXPECT_EQ(ms, 28);
  EXPECT_EQ(p.entryTexts[1].view().substr(20, 4), "  2 ");
  EXPECT_EQ(p.entryTexts[2].view().substr(0, 9), "Eintrag 3");
  EXPECT_EQ(p.listRow, 7);
  EXPECT_EQ(p.count, 3);
  // A list already prepared keeps its width and column.
  ms = 5;
  FNWHPD(101, 20, 3, 8, ms, irot);
  EXPECT_EQ(p.width, 24);
  EXPECT_EQ(p.listColumn, 5);
}

TEST_F(MatScreenTest, PrintLinesGoToTheInstalledWriter) {
  std::vector<std::string> lines;
  EXPECT_FALSE(FnwhPrintLine(0, 4, "Plan"));
  // The writer gets the length apart from the text and cuts it itself, so "Plan 1" with length 4
  // is recorded as "Plan".
  SetPrintLineWriter([&](std::int32_t n, std::string_view t) { lines.emplace_back(t.substr(0, static_cast<std::size_t>(n))); });
  EXPECT_TRUE(FnwhPrintLine(0, 4, "Plan 1"));
  // The writer holds a reference to the local vector, so it must be removed before the test ends.
  SetPrintLineWriter({});
  EXPECT_EQ(lines, std::vector<std::string>{"Plan"});
}

TEST_F(MatScreenTest, TitleWidthFollowsItsEdges) {
  struct Case { std::int32_t column; const char* text; std::int32_t x, w, textColumn; };
  // The first text has blanks at both ends and keeps its width of 20. The second touches both
  // edges, so the frame is 22 wide and starts at (80 - 22) / 2 = 29. The third has a fixed column:
  // its frame starts at 35 and its text at 36.
  const Case cases[] = {
      {0, "   Lagermatten      ", 30, 20, 30},
      {0, "Lagermatten Reihe 12", 29, 22, 30},
      {35, "Lagermatten", 35, 13, 36},
  };
  for (const auto& c : cases) {
    std::int32_t x, w, tc;
    TitleBox(c.column, static_cast<std::int32_t>(std::string_view(c.text).size()), c.text, x, w, tc);
    EXPECT_EQ(x, c.x) << c.text;
    EXPECT_EQ(w, c.w) << c.text;
    EXPECT_EQ(tc, c.textColumn) << c.text;
  }
  StamskTitle(35, 3, 11, "Lagermatten");
  EXPECT_EQ(Row(3, 36, 11), "Lagermatten");
}

TEST_F(MatScreenTest, TextBlockIsClearedWithItsFrame) {
  Fnw(1, 10, 60, std::string(60, 'x'));
  Fnw(1, 11, 60, std::string(60, 'x'));
  const std::array<Text<80>, 2> lines = {Text<80>("Zeile eins"), Text<80>("Zeile zwei")};
  StamskTextBlock(20, 10, 2, 12, 0, lines);
  EXPECT_EQ(Row(11, 20, 12), "Zeile zwei  ");
  StamskTextBlock(20, 10, 2, 12, -1, lines);
  // The block of width 12 at column 20 has its frame on columns 19 to 32. Reading 18 to 33 must
  // give 14 blanks between two untouched x.
  EXPECT_EQ(Row(10, 18, 16), "x              x");
  EXPECT_EQ(Row(11, 18, 16), "x              x");
  StamskClear(2, 10, 3, 2);
  EXPECT_EQ(Row(11, 1, 5), "x   x");
}

TEST_F(MatScreenTest, ScrollKeepsTheEntriesThatStayShown) {
  Mpull& p = mpull();
  p.count = 18;
  p.total = 40;
  p.width = 16;
  for (int i = 0; i < 18; ++i) {
    p.entryTexts[static_cast<std::size_t>(i)].assign("M" + std::to_string(i + 1));
    p.values[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  }
  p.first = 4;
  std::int32_t fill = -1, next = -1;
  // Slots 1 to 15 now hold M4 to M18, so filling starts at slot 16 with series row 18 + 1 = 19.
  StamskScroll(3, fill, next);
  EXPECT_EQ(fill, 16);
  EXPECT_EQ(next, 19);
  EXPECT_EQ(p.entryTexts[0], "M4");
  EXPECT_EQ(p.entryTexts[14], "M18");
  // Works on the result of the shift before: slot 18 takes M18 from slot 15, slot 4 takes M4 from
  // slot 1, and slots 1 to 3 are left for the caller.
  StamskScroll(-3, fill, next);
  EXPECT_EQ(fill, 3);
  EXPECT_EQ(p.entryTexts[17], "M18");
  EXPECT_EQ(next, 3);  // value of entry 4 (M4) less 1
  StamskScroll(0, fill, next);
  EXPECT_EQ(fill, 0);
  // Beyond the last entry of the series: blank and unavailable.
  p.first = 30;
  // With first at 30 and a total of 40, slot 11 is series row 40. Slot 12 onwards lies past the
  // end, and slot 16 would be row 45.
  StamskScroll(2, fill, next);
  EXPECT_TRUE(p.entryTexts[15].blank());
  EXPECT_EQ(p.disabled[15], 1);
}

TEST_F(MatScreenTest, MoveTargetsAndMousePresses) {
  struct Case { int input, button, row, column; std::int32_t stamsk, mouse; };
  // The rectangle covers rows 10 to 12 and columns 20 to 24, so row 13 and column 25 are the first
  // positions outside. Stamsk accepts input states 2 and 3 whatever the button, while mausin
  // reports 1 only in the case with state 2 and the button pressed.
  const Case cases[] = {
      {2, 1, 12, 24, 1, 1}, {2, 1, 13, 24, 0, 0}, {2, 1, 12, 25, 0, 0},
      {3, 1, 10, 20, 1, 0}, {2, 0, 12, 24, 1, 0}, {1, 1, 12, 24, 0, 0},
  };
  for (const auto& c : cases) {
    // All four words are set anew for each case, because Stamsk changes the input state when it
    // takes a move.
    State(kStateInput, c.input);
    State(kStateMouseButton, c.button);
    State(kStateTargetRow, c.row);
    State(kStateTargetColumn, c.column);
    // mausin has to be called first: a hit in Stamsk sets the input state to 1, and the last case
    // shows that mausin then reports 0.
    EXPECT_EQ(mausin(10, 20, 3, 5), c.mouse) << c.row << "," << c.column;
    std::int32_t result = -1;
    Stamsk(result, 10, 20, 3, 5);
    EXPECT_EQ(result, c.stamsk) << c.row << "," << c.column;
    EXPECT_EQ(StateOf(kStateInput), c.stamsk == 1 ? 1 : c.input);  // taken only when inside
  }
}

TEST(MatInputHelpers, TextsTablesAndRangeMessages) {
  struct Case { const char* in; const char* up; std::int32_t changed; };
  // Only the plain letters are raised: the byte \x84 in the third case comes back unchanged, and
  // the flag is 1 because of the letters around it.
  const Case cases[] = {{"q188a", "Q188A", 1}, {"R\x8e\x99 Z", "R\x8e\x99 Z", 0}, {"gr\x84n", "GR\x84N", 1}};
  for (const auto& c : cases) {
    std::string t = c.in;
    std::int32_t changed = -1;
    Rmstr(static_cast<std::int32_t>(t.size()), t, changed);
    EXPECT_EQ(t, c.up);
    EXPECT_EQ(changed, c.changed);
  }
  // The explicit length is needed because the text contains zero bytes. With a length of 3 the
  // first zero becomes a blank and the one at index 3 stays.
  std::string z("A\0B\0", 4);
  std::int32_t changed = 0;
  Stalib(3, z, changed);
  EXPECT_EQ(z, std::string("A B\0", 4));
  EXPECT_EQ(changed, 1);

  float t[12];
  std::fill(std::begin(t), std::end(t), 1.0f);
  // The table is stored column by column with 4 rows each, so t[4 + 1] is row 2 of column 2 and
  // t[8 + 2] is row 3 of column 3. Row 1 and row 4 must keep their 1.0.
  FillBlock(5.0f, 4, 2, 3, 3, 2, 3, t);
  EXPECT_EQ(t[4 + 1], 5.0f);
  EXPECT_EQ(t[8 + 2], 5.0f);
  EXPECT_EQ(t[4 + 0], 1.0f);
  EXPECT_EQ(t[8 + 3], 1.0f);
  ClearTable(4, 3, t);
  EXPECT_EQ(t[11], 0.0f);

  EXPECT_EQ(RangeMessage("I4", 1, 99, 0), Padded("unzul\x84ssiger Wert  MIN =    1 >    0", 75));
  // The format applies to the limit and the value alike, so 120.4 appears as 120 under I4.
  EXPECT_EQ(RangeMessage("I4", 1, 99, 120.4f), Padded("unzul\x84ssiger Wert  MAX =   99 <  120", 75));
  EXPECT_EQ(RangeMessage("F5.3", 0.1f, 2.5f, 3.0f), Padded("unzul\x84ssiger Wert  MAX = 2.500 < 3.000", 75));
  struct Box { std::int32_t column, n; const char* format; std::int32_t x; };
  // A box asked for at column 10 stays there, while those at 70 and 40 are moved to the left.
  const Box boxes[] = {{70, 40, "I4", 32}, {70, 40, "F10.3", 38}, {40, 38, "I4", 37}, {10, 40, "I2", 10}};
  for (const auto& b : boxes) EXPECT_EQ(RangeBoxColumn(b.column, b.n, b.format), b.x) << b.column << b.format;
}

}  // namespace
}  // namespace vx::mesh
