// One input page as a program draws it, headless in two resolution classes:
// its cells and chosen pixels, a picture of it for a person to look at, and
// the page given back after a message over it through each image store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/console/run.h"
#include "screen/saved_rects.h"
#include "screen/screen_image.h"
#include "screen/tests/grid_fixture.h"
#include "screen/text_grid.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using namespace vx::testing;

std::string CellText(int row, int column, int length) {
  std::string s;
  for (int c = column; c < column + length; ++c) s += static_cast<char>(CellAt(row, c).ch);
  return s;
}

void DrawPage() {
  Lmfill(1, 1, 25, 80, 2);
  std::int32_t scroll = 0;
  Lmtumr(2, 23, 2, 79, 1, scroll);
  Lmtueb(4, 5, 19, "Bemessung Mauerwerk");
  Lmtueb(-4, 45, 10, "Lastfaelle");
  Lmphel(7, 5, 5, 30, 0);
  Lmprin(17, 18, 7, 8, 13, "Wanddicke  cm", 1);
  Lmprin(4, 5, 7, 9, 13, "Hoehe      m ", 1);
  Lmprin(-14, -1, 7, 10, 12, "Steinfestig.", 3);
  Fnw(45, 8, 16, "Last kN/m  12.50");
  Lmprin(12, 2, 45, 14, 5, "Kopie", 2);
  Lmscro(2, 14, 45, 1, 10, 2, 0);
  Lmfill(20, 70, 8, 15, 6);
}

void DrawMessage() {
  Lmphel(11, 20, 3, 40, 0);
  Lmprin(-15, -4, 22, 12, 22, "Eingabe unvollstaendig", 1);
}

void CheckPage(int resolutionClass) {
  SCOPED_TRACE("class " + std::to_string(resolutionClass));
  const Maske& m = maske();
  // Texts in slots and in palette colours, in their cells.
  EXPECT_EQ(CellText(8, 7, 13), "Wanddicke  cm");
  EXPECT_EQ(CellAt(8, 7).fg, kHeadInk);
  EXPECT_EQ(CellAt(8, 7).bg, kHeadGround);
  EXPECT_EQ(CellText(9, 7, 5), "Hoehe");
  EXPECT_EQ(CellAt(9, 7).fg, m[4]);
  EXPECT_EQ(CellAt(9, 7).bg, m[5]);
  EXPECT_EQ(CellText(10, 7, 12), "Steinfestig.");
  EXPECT_EQ(CellAt(10, 7).fg, 14);
  EXPECT_EQ(CellAt(10, 7).bg, 1);
  EXPECT_EQ(CellText(8, 45, 16), "Last kN/m  12.50");
  EXPECT_EQ(CellAt(8, 45).fg, kInk);
  EXPECT_EQ(CellAt(8, 45).bg, kGround);
  // The moved block: two rows down, colours kept.
  EXPECT_EQ(CellText(16, 45, 5), "Kopie");
  EXPECT_EQ(CellAt(16, 45).fg, m[12]);
  EXPECT_EQ(CellAt(16, 45).bg, kGround);

  std::int32_t L, R, T, B, unused;
  // Raised frame of rows 7-11, columns 5-34.
  Lmxypi(5, 30, L, R, 7, T, unused);
  Lmxypi(5, 30, L, R, 11, unused, B);
  EXPECT_EQ(Px(L, T), kLight);
  EXPECT_EQ(Px(R, B), kDark);
  EXPECT_EQ(Px(L - 1, T - 1), kGround);
  // Triple frame: three outlines from the centre of cell (2, 2) inwards.
  Lmxypi(2, 1, L, R, 2, T, B);
  const int x = L + (R - L + 1) / 2 - 1, y = T + (B - T + 1) / 2 - 2;
  EXPECT_EQ(Px(x, y + 20), kTriple);
  EXPECT_EQ(Px(x + 1, y + 20), kDark);
  EXPECT_EQ(Px(x + 2, y + 20), kTriple);
  EXPECT_EQ(Px(x + 3, y + 20), kGround);
  // Headings lifted half a row: the framed one's light top edge, the plain
  // one's ink above its row and none in the erased lower half.
  Lmxypi(5, 21, L, R, 4, T, B);
  const int half = (B - T + 1) / 2;
  EXPECT_EQ(Px(L, T - half), kLight);
  Lmxypi(45, 12, L, R, 4, T, B);
  EXPECT_GT(CountOf(kInk, L, R, T - half, T - 1), 0);
  EXPECT_EQ(CountOf(kInk, L, R, T + half, B), 0);
  // The block filled past the edge reaches the window's last pixel.
  const int W = m[kGridWidth], H = m[kGridHeight];
  EXPECT_EQ(Px(W, H), m[6]);
  Lmxypi(70, 1, L, R, 20, T, B);
  EXPECT_EQ(Px(L, T), m[6]);
  EXPECT_NE(Px(L - 1, T), m[6]);
}

class SampleScreenTest : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    FreeScreenImage();
    FreeRectImage();
  }
};

TEST_P(SampleScreenTest, PageIsDrawnAndGivenBackByEveryStore) {
  const int k = GetParam();
  const console::ScriptedResult r = console::RunScripted("", [&] {
    UseClass(k);
    DrawPage();
    return 0;
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  CheckPage(k);
  const fs::path picture = fs::path(VX_BINARY_DIR) / "screen" / ("sample_screen_class" + std::to_string(k));
  EXPECT_TRUE(console::Current().surface().dump(picture.string())) << picture;
  const Snapshot page = Take();

  // The window store.
  pacopy(0);
  DrawMessage();
  EXPECT_EQ(CellText(12, 22, 7), "Eingabe");
  EXPECT_FALSE(Take() == page);
  pacopy(1);
  EXPECT_TRUE(Take() == page);

  // The rectangle store around the message, its outline included.
  std::int32_t L, R, T, B, unused;
  Lmxypi(20, 40, L, R, 11, T, unused);
  Lmxypi(20, 40, L, R, 13, unused, B);
  pdcopy(0, static_cast<std::int16_t>(L - 1), static_cast<std::int16_t>(T - 1), static_cast<std::int16_t>(R + 1),
         static_cast<std::int16_t>(B + 1));
  DrawMessage();
  pdcopy(1, static_cast<std::int16_t>(L - 1), static_cast<std::int16_t>(T - 1), 0, 0);
  EXPECT_TRUE(Take() == page);

  // Slots 1 and 2 nested: a popup over the page and a message over it.
  Sarewin(1, 1, 0, 0);
  Lmphel(5, 10, 12, 60, 0);
  Lmprin(17, 18, 12, 6, 6, "Fenster", 1);
  const Snapshot popup = Take();
  Sarewin(1, 2, 0, 0);
  DrawMessage();
  Sarewin(2, 2, 0, 0);
  EXPECT_TRUE(Take() == popup);
  Sarewin(2, 1, 0, 0);
  EXPECT_TRUE(Take() == page);
  CheckPage(k);
}

INSTANTIATE_TEST_SUITE_P(Classes, SampleScreenTest, ::testing::Values(0, 2));

}  // namespace
}  // namespace vx
