/*
 * Draws through the text-grid calls into the console surface and reads the outcome back as palette
 * indices and character cells. UseClass chooses the window and its standard grid, Blank lays a
 * neutral ground, one drawing call follows, and Px or CellAt then shows which pixels and cells
 * changed. The calls share state across the process, such as the colour slots in maske, the grid,
 * the current font and the field records, so a test has to set what it depends on before it draws.
 * Where a call takes both, row and column order differs from call to call, so the expected pixels
 * are worked out from cell sizes.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/console/console.h"
#include "screen/screen_image.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx {
namespace {

using namespace vx::testing;

// Starts each test in class 0, whose 640 x 350 window has cells of 8 x 14 pixels; the pixel
// numbers in the tests rest on that unless they choose another class or grid.
class TextGridTest : public ::testing::Test {
 protected:
  void SetUp() override { UseClass(0); }
  // One test installs a drawer that holds references to its own local variables, so the drawer
  // must be gone before the next test draws a frame.
  void TearDown() override { SetScrollBarDrawer({}); }
  // Fills the whole window in a palette index that no slot here uses.
  static void Blank(int index = 13) {
    // Both corners of eboxf belong to the box, hence the one taken off width and height.
    const console::Surface& s = console::Current().surface();
    eboxf(0, 0, static_cast<std::int16_t>(s.width() - 1), static_cast<std::int16_t>(s.height() - 1), index);
  }
};

// Columns and rows count from 1 and both pixel ends are inclusive. In class 0, column 80 starts at
// 79 x 8 = 632 and ends at 639, and row 25 starts at 24 x 14 = 336 and ends at 349.
TEST_F(TextGridTest, CellsMapToPixelsWithRealsCutTowardZero) {
  struct Case {
    int cls, x0, y0, W, H, N;  // W 0: the whole window of the class with 25 rows
    int column, columns, row;
    int x1, x2, y1, y2;
  };
  // In class 2 the cells are 10 x 24, so column 80 of row 25 begins at (790, 576). In the last
  // case the origin (8, 4) is added: column 2 begins at 8 + 8 = 16, and the cut row ends come to
  // 18 and 31.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 7, 0, 13},
      {0, 0, 0, 0, 0, 0, 80, 1, 25, 632, 639, 336, 349},
      {0, 0, 0, 0, 0, 0, 10, 10, 5, 72, 151, 56, 69},
      {2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 9, 0, 23},
      {2, 0, 0, 0, 0, 0, 80, 1, 25, 790, 799, 576, 599},
      // 350 / 24 rows: the row's top 14.58 and bottom 27.58 are cut.
      {0, 8, 4, 639, 349, 24, 2, 1, 2, 16, 23, 18, 31},
  };
  for (const Case& c : cases) {
    UseClass(c.cls);
    // Has to follow UseClass, which would otherwise put the standard grid of the class back.
    if (c.W != 0) SetTextGrid(c.x0, c.y0, c.W, c.H, c.N, 640, 350);
    std::int32_t x1, x2, y1, y2;
    Lmxypi(c.column, c.columns, x1, x2, c.row, y1, y2);
    EXPECT_EQ((std::array{x1, x2, y1, y2}), (std::array{c.x1, c.x2, c.y1, c.y2}))
        << "class " << c.cls << " column " << c.column << " row " << c.row;
  }
}

// Checks both directions: pixel() must give the full colour value, and Px must lead from that
// pixel back to the index.
TEST_F(TextGridTest, PaletteIndicesDrawTheirColours) {
  constexpr std::uint32_t kRgb[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                      0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                      0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  // Box i covers x 10i to 10i + 9 and is probed near its middle, so index 15 is read at x 155.
  for (int i = 0; i < 16; ++i) {
    eboxf(static_cast<std::int16_t>(10 * i), 0, static_cast<std::int16_t>(10 * i + 9), 9, i);
    EXPECT_EQ(console::Current().surface().pixel(10 * i + 5, 5), kRgb[i]) << "index " << i;
    EXPECT_EQ(Px(10 * i + 5, 5), i) << "index " << i;
  }
}

// cellOrigin takes the row before the column, both from 1: 79 x 10 = 790 and 24 x 24 = 576.
TEST_F(TextGridTest, GridWordsReachTheConsoleCells) {
  UseClass(2);
  int x, y;
  console::Current().surface().cellOrigin(25, 80, x, y);
  EXPECT_EQ(x, 790);
  EXPECT_EQ(y, 576);
  EXPECT_EQ(maske()[kBottomRow], 25);
  // The word holds the last x of the grid, one less than its 800 pixels.
  EXPECT_EQ(maske()[kGridWidth], 799);
}

// The model is 640 x 350 points: x is scaled by width / 640 and y by height / 350. For 639 on 800
// x 600 that is 639 x 800 / 640 = 798.75, rounded to 799. The negative cases tell rounding away
// from zero apart from adding a half and cutting.
TEST_F(TextGridTest, ModelPointsScaleWithHalvesAwayFromZero) {
  struct Case {
    int width, height, value, x, y;
  };
  const Case cases[] = {
      {800, 600, 639, 799, 1095},  // 798.75; 1095.43
      {800, 600, -1, -1, -2},      // -1.25; -1.71
      {800, 600, 0, 0, 0},
      {660, 700, 16, 17, 32},      // 16.5 rounds up; 32 exact
      {660, 700, -16, -17, -32},   // -16.5 rounds down
  };
  for (const Case& c : cases) {
    // The grid stays the same in all cases and only the window size changes, which shows that the
    // scale comes from the last two arguments.
    SetTextGrid(0, 0, 639, 349, 25, c.width, c.height);
    EXPECT_EQ(dostoqw(c.value), c.x) << c.width << " " << c.value;
    EXPECT_EQ(DosToQwY(c.value), c.y) << c.height << " " << c.value;
  }
}

TEST_F(TextGridTest, BoxThroughCellCentresAddsHalfACellBeforeTheOffsets) {
  // Class 0: half a column 4, half a row less one 6. Cells (2, 3) and (4, 6)
  // have their top-left corners at (16, 14) and (40, 42).
  struct Case {
    int dx1, dy1, dx2, dy2;
    int x1, y1, x2, y2;
  };
  // The first corner is (16 + 4, 14 + 6) = (20, 20) and the second (40 + 4, 42 + 6) = (44, 48).
  // The second case adds its offsets to these, giving (19, 18) and (47, 49).
  const Case cases[] = {{0, 0, 0, 0, 20, 20, 44, 48}, {-1, -2, 3, 1, 19, 18, 47, 49}};
  for (const Case& c : cases) {
    Blank();
    // Each corner is a row followed by a column, and the colour 11 is a slot that holds kTriple.
    Lmumra(2, 3, 4, 6, c.dx1, c.dy1, c.dx2, c.dy2, 11, 0);
    EXPECT_EQ(Px(c.x1, c.y1), kTriple);
    EXPECT_EQ(Px(c.x2, c.y2), kTriple);
    // The pixels next to the corners must still be blank, which pins the box to the exact pixel.
    EXPECT_EQ(Px(c.x1 - 1, c.y1), 13);
    EXPECT_EQ(Px(c.x1, c.y1 - 1), 13);
    EXPECT_EQ(Px(c.x2 + 1, c.y2), 13);
    EXPECT_EQ(Px(c.x2, c.y2 + 1), 13);
    // Outlined: the sides only.
    Blank();
    Lmumra(2, 3, 4, 6, c.dx1, c.dy1, c.dx2, c.dy2, 11, 4);
    EXPECT_EQ(Px(c.x1, c.y1), kTriple);
    EXPECT_EQ(Px(c.x2, c.y1), kTriple);
    EXPECT_EQ(Px(c.x1, c.y2), kTriple);
    // One pixel in from the corner is still ground, so the outline is one pixel thick there and
    // nothing is filled.
    EXPECT_EQ(Px(c.x1 + 1, c.y1 + 1), 13);
  }
}

// The cut is made at the extent of the grid, not at that of the window: x 600 and y 300 exist on
// the surface and still stay blank.
TEST_F(TextGridTest, FillIsCutAtTheWindowBounds) {
  // A grid 600 x 300 on the 640 x 350 window shows the cut: the block of
  // rows 24-27 and columns 75-84 would reach x 629 and y 323.
  SetTextGrid(0, 0, 599, 299, 25, 640, 350);
  Blank();
  Lmfill(24, 75, 4, 10, 8);
  const int ink = maske()[8];
  // The cells are 7.5 x 12 here, so the block starts at 74 x 7.5 = 555 and 23 x 12 = 276.
  EXPECT_EQ(Px(555, 276), ink);
  EXPECT_EQ(Px(599, 299), ink);
  EXPECT_EQ(Px(600, 299), 13);
  EXPECT_EQ(Px(599, 300), 13);
  // From column 0: x -8 is raised to 0, the block still ends at x 15.
  UseClass(0);
  Blank();
  // Three columns from column 0 span x -8 to 15, so only columns 1 and 2 are coloured; raising the
  // left edge must not push the right edge along.
  Lmfill(1, 0, 1, 3, 8);
  EXPECT_EQ(Px(0, 0), ink);
  EXPECT_EQ(Px(15, 13), ink);
  EXPECT_EQ(Px(16, 13), 13);
  EXPECT_EQ(CellAt(1, 1).bg, ink);
  EXPECT_EQ(CellAt(1, 2).bg, ink);
  EXPECT_NE(CellAt(1, 3).bg, ink);
}

// The light left and top edges meet dark right and bottom edges, and the ground-coloured line lies
// one pixel outside the box, at 71, 55 and 152, 84.
TEST_F(TextGridTest, RaisedFrameEdgesAndFill) {
  // Rows 5-6, columns 10-19: L 72, R 151, T 56, B 83.
  for (int noFill : {0, 1}) {
    Blank();
    Lmphel(5, 10, 2, 10, noFill);
    EXPECT_EQ(Px(72, 56), kLight);
    EXPECT_EQ(Px(72, 82), kLight);
    // The light top edge stops at x 150, since the corner pixel at 151 belongs to the dark side.
    EXPECT_EQ(Px(150, 56), kLight);
    EXPECT_EQ(Px(151, 83), kDark);
    EXPECT_EQ(Px(151, 56), kDark);
    // The dark bottom edge is two rows deep in a step: row 83 is dark from x 72, row 82 only from
    // x 73, because (72, 82) is the end of the light left edge.
    EXPECT_EQ(Px(73, 82), kDark);
    EXPECT_EQ(Px(72, 83), kDark);
    EXPECT_EQ(Px(71, 55), kGround);
    EXPECT_EQ(Px(152, 84), kGround);
    // The last argument decides the inside alone; with 1 the earlier picture shows through while
    // the edges stay the same.
    EXPECT_EQ(Px(110, 70), noFill ? 13 : kHeadGround) << noFill;
  }
}

// The frame is given as top row, bottom row, first column and last column, so 3, 8, 5, 20 covers
// 16 columns. The fifth argument 1 leaves the scroll value alone, hence the check that 7 survives.
TEST_F(TextGridTest, TripleFrameLiesInsideItsBoxInEveryClass) {
  for (const ClassSize& c : kClasses) {
    UseClass(c.resolutionClass);
    Blank();
    std::int32_t scroll = 7;
    Lmtumr(3, 8, 5, 20, 1, scroll);
    EXPECT_EQ(scroll, 7);
    std::int32_t L, R, T, B, unused;
    // Two calls are needed because each gives the pixel ends of a single row: the top comes from
    // row 3 and the bottom from row 8.
    Lmxypi(5, 16, L, R, 3, T, unused);
    Lmxypi(5, 16, L, R, 8, unused, B);
    const int w = console::Current().surface().width(), h = console::Current().surface().height();
    // Scans the whole surface and counts instead of checking pixel by pixel, so a frame that
    // strays gives one failure rather than thousands.
    int outside = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((x < L || x > R || y < T || y > B) && Px(x, y) != 13) ++outside;
    EXPECT_EQ(outside, 0) << "class " << c.resolutionClass;
    // Three outlines side by side on the middle row: slots 11, 9, 11.
    std::int32_t my, unused2;
    Lmxypi(5, 1, unused, unused2, 5, my, unused2);
    // Searches from the left edge of the box for the first drawn pixel, as the distance of the
    // frame from that edge may differ between classes; -1 means that nothing was drawn.
    const int first = [&] {
      for (int x = L; x <= R; ++x)
        if (Px(x, my) != 13) return x;
      return -1;
    }();
    // Stops here because the next check would otherwise read pixels at x -1.
    ASSERT_GE(first, 0) << "class " << c.resolutionClass;
    EXPECT_EQ((std::array{Px(first, my), Px(first + 1, my), Px(first + 2, my), Px(first + 3, my)}),
              (std::array<std::uint8_t, 4>{kTriple, kDark, kTriple, 13}))
        << "class " << c.resolutionClass;
  }
}

// With 0 as the fifth argument the frame calls the installed drawer once and hands it the scroll
// value by reference, so the 4 written to thumb comes back in scroll.
TEST_F(TextGridTest, TripleFrameAsksForTheScrollBarUnlessTold) {
  struct Call {
    std::int32_t mode, column, top, bottom;
  };
  std::vector<Call> calls;
  SetScrollBarDrawer([&](std::int32_t mode, std::int32_t& thumb, std::int32_t column, std::int32_t top,
                         std::int32_t bottom) {
    calls.push_back({mode, column, top, bottom});
    thumb = 4;
  });
  std::int32_t scroll = 0;
  Lmtumr(3, 8, 5, 20, 1, scroll);
  EXPECT_TRUE(calls.empty());
  Lmtumr(3, 8, 5, 20, 0, scroll);
  ASSERT_EQ(calls.size(), 1u);
  // The bar gets column 19, one left of the frame's last column 20, together with the frame's own
  // rows.
  EXPECT_EQ((std::array{calls[0].mode, calls[0].column, calls[0].top, calls[0].bottom}),
            (std::array<std::int32_t, 4>{0, 19, 3, 8}));
  EXPECT_EQ(scroll, 4);
}

// A ground of -1 reaches the cell as palette index 1, while 17 and 18 further down are looked up
// as slots. The probed cell, column 11 of row 5, covers y 56 to 69.
TEST_F(TextGridTest, TextColoursAndSlotsAcrossModes) {
  struct Case {
    int mode;
    bool fullHeight;  // Fnw's background covers the top pixel row of the cell
  };
  const Case cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, false}};
  for (const Case& c : cases) {
    Blank();
    Lmprin(3, -1, 10, 5, 4, "W  d", c.mode);
    const console::Cell cell = CellAt(5, 10);
    EXPECT_EQ(cell.ch, 'W') << "mode " << c.mode;
    EXPECT_EQ(cell.fg, 3) << "mode " << c.mode;
    EXPECT_EQ(cell.bg, 1) << "mode " << c.mode;
    // The two blanks take cells of their own, so the fourth character stands in column 13.
    EXPECT_EQ(CellAt(5, 13).ch, 'd') << "mode " << c.mode;
    // Column 11 holds a blank: only the background box is seen there.
    EXPECT_EQ(Px(80, 56), c.fullHeight ? 1 : 13) << "mode " << c.mode;
    EXPECT_EQ(Px(80, 57), 1) << "mode " << c.mode;
    EXPECT_EQ(Px(80, 69), c.fullHeight ? 1 : 13) << "mode " << c.mode;
    // Whatever a mode changes while it draws, slots 1 and 2 and font number 2 must be in place
    // afterwards, as later calls build on them.
    EXPECT_EQ(maske()[1], kInk);
    EXPECT_EQ(maske()[2], kGround);
    EXPECT_EQ(textGrid().fontNumber, 2);
  }
  // Slots: 17 on 18.
  Lmprin(17, 18, 20, 6, 2, "Ok", 1);
  EXPECT_EQ(CellAt(6, 20).fg, kHeadInk);
  EXPECT_EQ(CellAt(6, 20).bg, kHeadGround);
}

TEST_F(TextGridTest, GlyphsSitByFontNumberInTheCell) {
  // Fonts 1 (Fnw, mode 0), 2 (mode 1) and 3 (mode 4) lie 0, 2 and -2
  // pixels below the cell's top + 1 in class 0.
  auto top = [](int mode) {
    // The search runs from y 40 to 80, beyond the cell's own 56 to 69, so that a glyph moved up or
    // down is still found.
    Blank();
    Lmprin(-15, -1, 10, 5, 1, "H", mode);
    return TopmostOf(15, 72, 79, 40, 80);
  };
  const int font1 = top(0), font2 = top(1), font3 = top(4);
  ASSERT_GE(font1, 0);
  EXPECT_EQ(font2 - font1, 2);
  // Font 2 sits at +2 and font 3 at -2, which makes 4 pixels between them.
  EXPECT_EQ(font2 - font3, 4);
}

// Text is held back in row 25 and for kinds 3, 4 and 6. Kinds 1 and 5 hold it back when the list's
// cell equals the field's; with the list in row 6 and the field in row 5 it is drawn again.
TEST_F(TextGridTest, CellTextWriterStaysOffCoveredCells) {
  struct Case {
    int row, kind, listColumn, listRow, firstColumn, fieldRow;
    bool drawn;
  };
  const Case cases[] = {
      {5, 0, 0, 0, 0, 0, true},       {25, 0, 0, 0, 0, 0, false},    {-25, 0, 0, 0, 0, 0, false},
      {5, 3, 0, 0, 0, 0, false},      {5, 4, 0, 0, 0, 0, false},     {5, 6, 0, 0, 0, 0, false},
      {5, 1, 10, 5, 10, 5, false},    {5, 5, 10, 5, 10, 5, false},   {5, 2, 13, 5, 10, 5, true},
      {5, 1, 10, 6, 10, 5, true},
  };
  for (const Case& c : cases) {
    UseClass(0);
    Blank();
    // These records outlive a case, so all five words are written each time and nothing carries
    // over.
    mpull().workingKind = c.kind;
    mpull().listColumn = c.listColumn;
    mpull().listRow = c.listRow;
    mskcom().firstColumn = c.firstColumn;
    mskcom().row = c.fieldRow;
    Lmseti(c.row, 10, "Last", 4, 0, 7);
    // A negative row means the same screen row, so -25 is looked up in row 25.
    EXPECT_EQ(CellAt(std::abs(c.row), 10).ch == 'L', c.drawn) << "row " << c.row << " kind " << c.kind;
  }
}

// A field of five characters shrinks to one letter: 1 gives J, while 0 and an empty field both
// give N. The next cell must be blank, or the raw text would show behind the letter.
TEST_F(TextGridTest, YesNoFieldShowsOneLetter) {
  for (const auto& [text, letter] : {std::pair{"1    ", 'J'}, std::pair{"0    ", 'N'}, std::pair{"     ", 'N'}}) {
    Blank();
    mpull().yesNo = 1;
    Lmseti(7, 30, text, 5, 0, 7);
    EXPECT_EQ(CellAt(7, 30).ch, letter) << text;
    EXPECT_EQ(CellAt(7, 31).ch, ' ') << text;
  }
}

TEST_F(TextGridTest, HeadingIsLiftedHalfARowAndFramedOnlyForAPositiveRow) {
  for (const ClassSize& c : {kClasses[0], kClasses[2]}) {
    UseClass(c.resolutionClass);
    std::int32_t x1, x2, y1, y2;
    Lmxypi(10, 8, x1, x2, 6, y1, y2);
    // A 14-pixel row gives 7 and a 24-pixel row gives 12.
    const int halfRow = (y2 - y1 + 1) / 2;
    // Plain text in the row, for the height of its glyphs.
    Blank();
    // Printed from column 11 because the heading's box spans 8 columns from column 10, one more
    // than the six letters on either side.
    Lmprin(1, 2, 11, 6, 6, "Lasten", 1);
    const int plain = TopmostOf(kInk, x1, x2, y1 - 30, y2 + 30);
    ASSERT_GE(plain, 0);

    Blank();
    // A negative row asks for the heading without a frame: the letters are in the plain ink, and
    // neither edge colour may appear around them.
    Lmtueb(-6, 10, 6, "Lasten");
    EXPECT_EQ(TopmostOf(kInk, x1, x2, y1 - 30, y2 + 30), plain - halfRow) << "class " << c.resolutionClass;
    EXPECT_EQ(CountOf(kDark, x1 - 4, x2 + 4, y1 - 30, y2 + 4), 0) << "class " << c.resolutionClass;
    EXPECT_EQ(CountOf(kLight, x1 - 4, x2 + 4, y1 - 30, y2 + 4), 0) << "class " << c.resolutionClass;
    // The strip under it is erased in slot 2.
    EXPECT_EQ(Px(x1 + 20, y2), kGround);

    Blank();
    // The positive row changes the ink to that of the heading and adds the frame; the lift stays
    // the same.
    Lmtueb(6, 10, 6, "Lasten");
    EXPECT_EQ(TopmostOf(kHeadInk, x1, x2, y1 - 30, y2 + 30), plain - halfRow) << "class " << c.resolutionClass;
    EXPECT_GT(CountOf(kDark, x1 - 4, x2 + 4, y1 - 30, y2 + 4), 0);
    EXPECT_GT(CountOf(kLight, x1 - 4, x2 + 4, y1 - 30, y2 + 4), 0);
    // The frame's light top edge is lifted with it.
    EXPECT_EQ(Px(x1, y1 - halfRow), kLight) << "class " << c.resolutionClass;
    EXPECT_EQ(textGrid().fontNumber, 2);
  }
}

TEST_F(TextGridTest, PixelTextKeepsBytesForATerminalFontAndConvertsOtherwise) {
  const std::string bytes = "\x9A\xC4\xE1";
  struct Case {
    const char* font;
    std::string converted, cells;
  };
  // Under a Terminal font the bytes pass unchanged. Otherwise code page 850 becomes Windows-1252:
  // 0x9A turns into 0xDC, 0xE1 into 0xDF, and the line-drawing byte 0xC4 into a question mark.
  const Case cases[] = {
      {"t'Terminal'h8w8b", "\x9A\xC4\xE1", "\x9A\xC4\xE1"},
      // Windows-1252 has no box drawing; the console reads its bytes back.
      {"t'Courier'h8w8", "\xDC?\xDF", "\x9A?\xE1"},
  };
  for (const Case& c : cases) {
    Blank();
    // OemToAnsiText gets no font as argument, so its choice rests on the shared font state set
    // here.
    qwmeta().font.assign(c.font);
    console::Current().surface().setFont(c.font);
    std::array<char, 3> out{};
    OemToAnsiText(bytes, out, 3);
    EXPECT_EQ(std::string(out.data(), 3), c.converted) << c.font;
    tcolor(0);
    // Takes y before x: 72 is the left edge of column 10, and 57 is one below the top of row 5.
    outte68x(57, 72, bytes, 3);
    std::string cells;
    for (int col = 10; col <= 12; ++col) cells += static_cast<char>(CellAt(5, col).ch);
    EXPECT_EQ(cells, c.cells) << c.font;
  }
}

// The font and position are equal in the three runs, so a difference can come only from the class.
// Class 3 lands 4 pixels below class 1 and thus 6 below class 2.
TEST_F(TextGridTest, PixelTextIsAdjustedByClass) {
  // The same glyph at y 100 lands 2 pixels higher in class 2 than in class 1.
  auto top = [](int cls) {
    UseClass(cls);
    qwmeta().font.assign("t'Terminal'h16w8b");
    console::Current().surface().setFont("t'Terminal'h16w8b");
    Blank();
    tcolor(0);
    outte68x(100, 200, "H", 1);
    return TopmostOf(0, 200, 215, 80, 130);
  };
  const int one = top(1), two = top(2), three = top(3);
  ASSERT_GE(one, 0);
  EXPECT_EQ(one - two, 2);
  EXPECT_EQ(three - one, 4);
}

// Single marked pixels on the border of the block and just outside it show exactly which rectangle
// is taken. Mode 2 takes 25 x 28 pixels from (72, 56); the other form starts one pixel further up
// and left and takes 25 x 29.
TEST_F(TextGridTest, BlockMovesTakeAndPutTheirRectangles) {
  // Block: row 5, column 10, 2 rows, 3 columns: (x1a, y1a) = (72, 56),
  // width 24, height 28.
  struct Mark {
    int x, y;
    std::uint8_t index;
  };
  struct Case {
    int mode, rowShift, columnShift;
    int dx, dy;                // where a pixel that moves goes
    std::vector<Mark> inside;  // taken along
    std::vector<Mark> outside; // left behind
  };
  const Case cases[] = {
      // Mode 2: (72, 56)-(96, 83) to the target cell (9, 10) at (72, 112).
      {2, 4, 0, 0, 56, {{72, 56, 1}, {96, 83, 2}}, {{71, 56, 3}, {97, 83, 4}, {96, 84, 5}, {72, 55, 6}}},
      // Mode 3: (71, 55)-(95, 83) to cell (4, 10) half a row lower, less one:
      // (71, 48).
      {3, -1, 0, 0, -7, {{71, 55, 1}, {95, 83, 2}}, {{70, 55, 3}, {96, 83, 4}, {95, 84, 5}, {71, 54, 6}}},
      // A column shift takes the second form in mode 2 as well: to (87, 111).
      {2, 4, 2, 16, 56, {{71, 55, 1}, {95, 83, 2}}, {{70, 55, 3}, {96, 83, 4}}},
  };
  for (const Case& c : cases) {
    Blank();
    for (const auto& list : {c.inside, c.outside})
      for (const Mark& m : list) eboxf(m.x, m.y, m.x, m.y, m.index);
    Lmscro(c.mode, 5, 10, 2, 3, c.rowShift, c.columnShift);
    for (const Mark& m : c.inside)
      EXPECT_EQ(Px(m.x + c.dx, m.y + c.dy), m.index) << "mode " << c.mode << " at " << m.x << "," << m.y;
    // Each mark has its own index, so its absence at the shifted place proves that this very pixel
    // was left behind.
    for (const Mark& m : c.outside)
      EXPECT_NE(Px(m.x + c.dx, m.y + c.dy), m.index) << "mode " << c.mode << " at " << m.x << "," << m.y;
  }
  // The vertical move takes (x, y)-(x + width, y + height) to (x, ty).
  Blank();
  eboxf(100, 200, 100, 200, 1);
  eboxf(120, 210, 120, 210, 2);
  eboxf(121, 210, 121, 210, 5);
  // The arguments are x, y, target y, width and height. Both ends count, so 21 x 11 pixels move
  // and the mark at x 121 stays.
  MoveRectImageVertical(100, 200, 20, 20, 10);
  EXPECT_EQ(Px(100, 20), 1);
  EXPECT_EQ(Px(120, 30), 2);
  EXPECT_EQ(Px(121, 30), 13);
  // Mode 1 moves nothing: the outline of the top strip in slot 2.
  Blank();
  Lmscro(1, 5, 10, 2, 3, 4, 0);
  EXPECT_EQ(Px(0, 0), kGround);
  EXPECT_EQ(Px(639, 1), kGround);
  EXPECT_EQ(Px(320, 1), kGround);
  EXPECT_EQ(Px(320, 2), 13);
}

// The image buffer serves a single put: getput fills it, PutRectImage uses it up, and a put with
// no buffer must leave the screen as it was.
TEST_F(TextGridTest, PutWithoutATakeDoesNothing) {
  Blank();
  eboxf(10, 10, 20, 20, 1);
  const Snapshot before = Take();
  PutRectImage(100, 100, 0);  // nothing taken
  EXPECT_TRUE(Take() == before);
  getput(10, 10, 20, 20);
  PutRectImage(100, 100, 0);
  // The taken square is 11 pixels wide, so (110, 110) is its far corner.
  EXPECT_EQ(Px(110, 110), 1);
  const Snapshot once = Take();
  PutRectImage(200, 200, 0);  // the buffer went with the first put
  EXPECT_TRUE(Take() == once);
  SetImageAllocationFailure(true);
  getput(10, 10, 20, 20);
  // Switched off before the put, so that the put fails for want of an image and later tests can
  // take images again.
  SetImageAllocationFailure(false);
  PutRectImage(300, 200, 0);
  EXPECT_TRUE(Take() == once);
}

TEST_F(TextGridTest, PutModesCombineWithTheScreen) {
  struct Case {
    int mode;
    std::uint8_t result;  // image 5 put on screen 3
  };
  // With 5 (binary 101) and 3 (011) the modes give 5, 1, 7 and 6, four different results, so no
  // two modes can be confused.
  for (const Case& c : {Case{0, 5}, Case{1, 5 & 3}, Case{2, 5 | 3}, Case{3, 5 ^ 3}}) {
    Blank(3);
    eboxf(0, 0, 4, 4, 5);
    getput(0, 0, 4, 4);
    PutRectImage(50, 50, c.mode);
    EXPECT_EQ(Px(52, 52), c.result) << "mode " << c.mode;
  }
}

#ifdef NDEBUG
// Without assertions a bad argument is pulled to the nearest allowed value: slots to 1 to 19,
// palette indices to at most 15 and text lengths to 80.
TEST_F(TextGridTest, OutOfRangeSlotsIndicesAndLengthsAreClamped) {
  Blank();
  Lmfill(1, 1, 1, 1, 0);  // slot 1
  EXPECT_EQ(Px(0, 0), maske()[1]);
  Lmfill(1, 2, 1, 1, 25);  // slot 19
  EXPECT_EQ(Px(8, 0), maske()[19]);
  eboxf(0, 20, 0, 20, 99);  // index 15
  EXPECT_EQ(Px(0, 20), 15);
  const std::string wide(100, 'x');
  Lmprin(-0, -7, 1, 3, 200, wide, 1);  // 80 characters
  EXPECT_EQ(CellAt(3, 80).ch, 'x');
  // The slot number is valid here but its content is not, so the clamp must also act on the index
  // read from the slot. Row 4 starts at y 42.
  maske()[1] = 40;  // a slot that holds no palette index
  Lmfill(4, 1, 1, 1, 1);
  EXPECT_EQ(Px(0, 42), 15);
}
#else
// With assertions the same arguments end the process. EXPECT_DEATH runs each call in a child
// process and matches the text against its error output; 16 and 81 are the first values past their
// limits.
TEST_F(TextGridTest, OutOfRangeSlotsIndicesAndLengthsStopADebugBuild) {
  EXPECT_DEATH(Lmfill(1, 1, 1, 1, 0), "colour slot");
  EXPECT_DEATH(eboxf(0, 0, 1, 1, 16), "palette index");
  EXPECT_DEATH(Lmprin(-1, -2, 1, 1, 81, "x", 1), "text length");
}
#endif

}  // namespace
}  // namespace vx
