// The screen drawer: mapping, clipping, line styles and pens, arcs and the
// stroke font, on the console's surface.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "platform/console/console.h"
#include "runtime/numconv.h"
#include "screen/drawing.h"
#include "screen/screen_drawer.h"
#include "screen/tests/drawing_fixture.h"
#include "screen/tests/grid_fixture.h"

namespace vx::testing {
namespace {

constexpr int kSlot = 15;  // the colour word of a screen drawing

class ScreenDrawerTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    UseClass(2);  // 800 x 600
    ink_ = static_cast<std::uint8_t>(SlotColour(kSlot));
    Metcom& m = metcom();
    m.screen = 1;
    m.conf3 = 0;  // y upwards on the screen: no flip
    m.conf5 = 599;
    m.screenScale = 1;
    m.colour = kSlot;
    m.pen = 1;
    m.lineType = 1;
    Area(0, 799, 0, 599);
  }
  // A picture area whose window maps plot units one to one onto pixels.
  void Area(int x1, int x2, int y1, int y2) {
    Oinioli(x1, x2, y1, y2, 0, 0);
    Oscale(static_cast<float>(x1), static_cast<float>(x2), static_cast<float>(y1), static_cast<float>(y2));
  }
  bool On(int x, int y) const { return Px(x, y) == ink_; }
  int Count(int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += On(x, y);
    return n;
  }
  int CountAll() const { return Count(0, 0, 799, 599); }
  std::uint8_t ink_ = 0;
};

TEST(StrokeWord, TakenApart) {
  struct Case {
    std::int32_t word;
    int pen, dx, dy;
  } cases[] = {{10468, 1, -35, 39}, {3929, 0, 0, 0}, {9929, 0, 60, 0}, {29999, 2, 60, 70}, {10000, 1, -39, -29}};
  for (const Case& c : cases) {
    const Stroke s = DecodeStroke(c.word);
    EXPECT_EQ(s.pen, c.pen) << c.word;
    EXPECT_EQ(s.dx, c.dx) << c.word;
    EXPECT_EQ(s.dy, c.dy) << c.word;
    EXPECT_EQ(EncodeStroke(c.pen, c.dx, c.dy), c.word);
  }
}

TEST_F(ScreenDrawerTest, StrokeDrawsInFontUnits) {
  ScreenDrawer& d = screenDrawer();
  d.font = VectorFont{};
  d.font.loaded = true;
  d.font.strokes[0] = 3929;   // move to (0, 0)
  d.font.strokes[1] = 10468;  // draw to (-35, 39)
  d.font.strokeCount = 2;
  d.font.first.fill(1);
  d.font.last.fill(0);
  d.font.first['X' - 1] = 1;
  d.font.last['X' - 1] = 2;
  Ocsize(60, 60, 0);  // one pixel per font unit
  Omove(400, 300);
  Ocplot(1, "X");
  EXPECT_TRUE(On(400, 300));
  EXPECT_TRUE(On(365, 339));
  EXPECT_FALSE(On(364, 340));
  EXPECT_FALSE(On(401, 299));
  // A text leaves the current point where it was.
  EXPECT_EQ(d.cx, 400.0f);
  EXPECT_EQ(d.cy, 300.0f);
}

TEST_F(ScreenDrawerTest, BackspaceWritesOverThePreviousCharacter) {
  ASSERT_TRUE(screenDrawer().font.loaded) << "ZGRA.DAT of the suite tree";
  Ocsize(20, 30, 0);
  auto draw = [&](std::string_view text) {
    console::Current().surface().resize(800, 600);
    Omove(100, 100);
    Ocplot(static_cast<std::int32_t>(text.size()), text);
    return console::Current().surface().toImage();
  };
  const QImage a = draw("A"), b = draw("B"), overstruck = draw("A\bB"), ab = draw("AB");
  QImage both = a;
  for (int y = 0; y < both.height(); ++y)
    for (int x = 0; x < both.width(); ++x)
      if (b.pixel(x, y) != b.pixel(0, 0)) both.setPixel(x, y, b.pixel(x, y));
  EXPECT_TRUE(overstruck == both);
  EXPECT_FALSE(ab == both);
}

TEST_F(ScreenDrawerTest, LinesAreClippedToThePictureArea) {
  Area(100, 300, 100, 200);
  Omove(0, 150);
  Oplot(400, 150);
  EXPECT_EQ(Count(0, 150, 799, 150), 201);
  EXPECT_TRUE(On(100, 150));
  EXPECT_TRUE(On(300, 150));
  // A diagonal through the area ends on its edges.
  Omove(50, 125);
  Oplot(350, 175);
  EXPECT_FALSE(On(99, 133));
  EXPECT_EQ(Count(0, 0, 99, 599) + Count(301, 0, 799, 599), 0);
  EXPECT_GT(Count(100, 101, 300, 199), 150);
  // Wholly left of the area, and a vertical one through it.
  const int before = CountAll();
  Omove(10, 0);
  Oplot(90, 500);
  EXPECT_EQ(CountAll(), before);
  Omove(200, 0);
  Oplot(200, 599);
  EXPECT_EQ(Count(200, 0, 200, 99), 0);
  EXPECT_TRUE(On(200, 100));
  EXPECT_TRUE(On(200, 200));
}

TEST_F(ScreenDrawerTest, ClippedSegments) {
  Area(100, 300, 100, 200);
  struct Case {
    float x1, y1, x2, y2;
    int result;
    float cx1, cy1, cx2, cy2;
  } cases[] = {
      {150, 150, 250, 160, 1, 150, 150, 250, 160},   // inside
      {0, 150, 400, 150, 1, 100, 150, 300, 150},     // horizontal through
      {200, 0, 200, 500, 1, 200, 100, 200, 200},     // vertical through
      {0, 50, 400, 250, 1, 100, 100, 300, 200},      // diagonal through the corners
      {0, 0, 50, 500, -1, 0, 0, 50, 500},            // left of it
      {0, 180, 60, 260, -1, 0, 180, 60, 260},        // past the upper left corner
  };
  for (const Case& c : cases) {
    float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    std::int32_t r = 0;
    Ochkvec(x1, y1, x2, y2, r);
    EXPECT_EQ(r, c.result) << c.x1 << "," << c.y1;
    if (r != 1) continue;
    EXPECT_NEAR(x1, c.cx1, 1e-3) << c.x1 << "," << c.y1;
    EXPECT_NEAR(y1, c.cy1, 1e-3) << c.x1 << "," << c.y1;
    EXPECT_NEAR(x2, c.cx2, 1e-3) << c.x1 << "," << c.y1;
    EXPECT_NEAR(y2, c.cy2, 1e-3) << c.x1 << "," << c.y1;
  }
}

TEST_F(ScreenDrawerTest, ThickPenAndLineStyle) {
  Metcom& m = metcom();
  m.pen = 5;
  m.lineType = 3;
  Omove(100, 300);
  Oplot(300, 300);
  for (int y : {299, 300, 301})
    for (int x = 100; x <= 300; ++x) ASSERT_EQ(On(x, y), (x - 100) % 16 < 12) << x << "," << y;
  EXPECT_EQ(Count(0, 298, 799, 298) + Count(0, 302, 799, 302), 0);
  EXPECT_EQ(console::Current().surface().lineStyle(), 0xFFFF);
  // Pen 3: a second line, a steep one beside it in x.
  m.pen = 3;
  m.lineType = 1;
  Omove(500, 100);
  Oplot(500, 200);
  EXPECT_EQ(Count(499, 100, 499, 200), 101);
  EXPECT_EQ(Count(500, 100, 500, 200), 101);
  EXPECT_EQ(Count(501, 100, 501, 200), 0);
}

TEST_F(ScreenDrawerTest, YIsFlippedWhenTheScreenCountsDownwards) {
  Metcom& m = metcom();
  m.conf3 = 599;
  m.conf5 = 0;
  Omove(10, 10);
  Oplot(20, 10);
  EXPECT_TRUE(On(15, 589));
  EXPECT_FALSE(On(15, 10));
}

TEST_F(ScreenDrawerTest, ArcsAreDrawnAsChords) {
  // A quarter of a large circle in 18 chords of 5 degrees: the middle of the
  // chord from -5 to 0 degrees lies two pixels inside the true arc.
  Omove(-1700 + 2000 * std::cos(-0.7853982f), 300 + 2000 * std::sin(-0.7853982f));
  Okreis(5, -1700, 300, 2000, 2000, -0.7853982f, 1.5707964f, 0);
  EXPECT_TRUE(On(296, 213));
  EXPECT_FALSE(On(298, 213));
  EXPECT_TRUE(On(300, 300));
  // A step of nothing is taken as ten degrees instead of dividing by zero.
  Omove(500, 300);
  Ocircl(0, 0, 450, 300, 50, 50, 0, 6.2831853f, 0);
  EXPECT_TRUE(On(450, 350) || On(450, 349));
}

TEST_F(ScreenDrawerTest, CirclesThatMissTheWindowAreNotDrawn) {
  Area(100, 300, 100, 200);
  Omove(1010, 1000);
  Okreis(5, 1000, 1000, 10, 10, 0, 6.2831853f, 0);
  EXPECT_EQ(CountAll(), 0);
  // Centre outside, but the circle crosses the right edge.
  Omove(330, 150);
  Okreis(5, 310, 150, 20, 20, 0, 6.2831853f, 0);
  EXPECT_GT(Count(290, 130, 300, 170), 0);
}

TEST(Ozquad, RootsWithTolerance) {
  struct Case {
    double a, b, c;
    int flag;
    double r1, r2;
  } cases[] = {
      {1, 0, -4, 0, 2, -2},     {1, -2, 1, 0, 1, 1},  {1, 0, 4, 1, 0, 0},
      {0.001, 2, -4, 0, 2, 2},  {0, 0.001, 1, 1, 0, 0}, {1, 0, -0.001, 0, 0, 0},
  };
  for (const Case& c : cases) {
    double r1 = 0, r2 = 0;
    std::int32_t flag = -1;
    Ozquad(r1, r2, c.a, c.b, c.c, flag);
    EXPECT_EQ(flag, c.flag) << c.a << " " << c.b << " " << c.c;
    if (flag == 0) {
      EXPECT_NEAR(r1, c.r1, 1e-9);
      EXPECT_NEAR(r2, c.r2, 1e-9);
    }
  }
}

TEST(Ozschn2, LineThroughAnEllipse) {
  FPoint p1, p2;
  std::int32_t flag = -1;
  // A vertical line through a rotated ellipse's centre.
  Ozschn2(p1, p2, 5, -10, 5, 10, 5, 0, 4, 2, 1.5707964f, flag);
  ASSERT_EQ(flag, 0);
  EXPECT_NEAR(std::max(p1.y, p2.y), 4, 1e-4);
  EXPECT_NEAR(std::min(p1.y, p2.y), -4, 1e-4);
  Ozschn2(p1, p2, -10, 5, 10, 5, 0, 0, 4, 2, 0, flag);
  EXPECT_EQ(flag, 1);
}

TEST_F(ScreenDrawerTest, FixtureDrawingOnTheScreen) {
  metcom() = Metcom{};
  eboxf(0, 0, 799, 599, 15);
  Metini(20, "", 0, 3, 3, 3, 3);
  const std::uint8_t ink = static_cast<std::uint8_t>(SlotColour(15));
  DrawFixture();
  Metend();
  console::Surface& s = console::Current().surface();
  ASSERT_TRUE(s.dump(VX_BINARY_DIR "/tests/drawing_screen"));
  auto pixel = [&](float x, float y, int& px, int& py) {
    float X, Y;
    OmapPoint(x, y, X, Y);
    px = RoundHalfAway(X * metcom().screenScale);
    py = metcom().conf3 - RoundHalfAway(Y);
  };
  int px, py;
  // The box's corners.
  for (auto [x, y] : {std::pair{20.f, 20.f}, {100.f, 20.f}, {100.f, 70.f}, {20.f, 70.f}}) {
    pixel(x, y, px, py);
    EXPECT_EQ(s.pixelIndex(px, py), ink) << x << "," << y;
  }
  // The text "Wand 1" has strokes right of its start, the drawing stays in
  // the picture area.
  pixel(20, 150, px, py);
  int text = 0;
  for (int y = py - 40; y <= py; ++y)
    for (int x = px; x < px + 200; ++x) text += s.pixelIndex(x, y) == ink;
  EXPECT_GT(text, 50);
  EXPECT_EQ(s.pixelIndex(799, 0), 15);
}

TEST_F(ScreenDrawerTest, MissingFontGivesOneMessageAndLinesWithoutTexts) {
  std::filesystem::remove("ZGRA.DAT");
  Area(0, 799, 0, 599);
  EXPECT_FALSE(screenDrawer().font.loaded);
  ASSERT_EQ(host_.messages().size(), 1u);
  EXPECT_NE(host_.messages()[0].text.find("ZGRA.DAT"), std::string::npos);
  Ocsize(20, 30, 0);
  Omove(100, 100);
  Ocplot(4, "Wand");
  EXPECT_EQ(CountAll(), 0);
  Oplot(200, 100);
  EXPECT_EQ(CountAll(), 101);
  Area(0, 799, 0, 599);
  EXPECT_EQ(host_.messages().size(), 1u);
}

}  // namespace
}  // namespace vx::testing
