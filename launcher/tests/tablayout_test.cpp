// The geometry of the card tabs, the card area and the card view.
#include <gtest/gtest.h>

#include "launcher/cards/tablayout.h"

using namespace vx::launcher;

namespace {

// Tabs whose texts are their needed width less the margins, in a strip `width` wide.
std::vector<TabGeometry> Tabs(std::initializer_list<int> needed) {
  std::vector<TabGeometry> t;
  for (int n : needed) t.push_back({QString::number(n - 20), {}, {}, -1});
  return t;
}
const TextWidthFn kWidth = [](const QString& s) { return s.toInt(); };
constexpr int kTextHeight = 13;  // tab height 19, row step 21

}  // namespace

TEST(TabLayout, WrapsTheLastTabAndStretchesTheUpperRow) {
  auto tabs = Tabs({80, 90, 100});
  StripLayout l = LayoutTabs(tabs, 200, kTextHeight, 2, kWidth);
  EXPECT_TRUE(l.wraps);
  EXPECT_EQ(l.height, 2 * 21 + 2);
  // The anchor's row at the bottom of the strip, the first row above it;
  // e = 200 - 174 - 3 = 23, p = 11.
  EXPECT_EQ(tabs[2].rect, (Rect{2, 25, 2 + 100 + 95, 44}));  // alone in its row: e = 95
  EXPECT_EQ(tabs[0].rect, (Rect{2, 4, 2 + 80 + 11, 23}));
  EXPECT_EQ(tabs[1].rect, (Rect{84 + 11, 4, 84 + 11 + 90 + 12, 23}));
  // With the first tab as anchor, its row is at the bottom.
  LayoutTabs(tabs, 200, kTextHeight, 0, kWidth);
  EXPECT_EQ(tabs[0].rect.top, 25);
  EXPECT_EQ(tabs[2].rect.top, 4);
}

TEST(TabLayout, StretchesARowOfThreeByItsRemainder) {
  // Three tabs of 50 end at 156; with a second row, e = 170 - 156 - 3 = 11.
  auto tabs = Tabs({50, 50, 50, 160});
  LayoutTabs(tabs, 170, kTextHeight, 3, kWidth);
  EXPECT_EQ(tabs[0].rect.left, 2);
  EXPECT_EQ(tabs[0].rect.Width(), 53);
  EXPECT_EQ(tabs[1].rect.left, 54 + 3);
  EXPECT_EQ(tabs[1].rect.Width(), 53);
  EXPECT_EQ(tabs[2].rect.left, 106 + 6);
  EXPECT_EQ(tabs[2].rect.Width(), 55);
  EXPECT_EQ(tabs[2].rect.right, 170 - 3);
}

TEST(TabLayout, OneRowIsNotStretchedAndATooWideTabStaysInside) {
  auto tabs = Tabs({60, 70});
  StripLayout l = LayoutTabs(tabs, 400, kTextHeight, 0, kWidth);
  EXPECT_FALSE(l.wraps);
  EXPECT_EQ(l.height, 23);
  EXPECT_EQ(tabs[1].rect, (Rect{64, 4, 134, 23}));
  // A tab wider than the strip keeps its own row and is narrowed to fit.
  auto wide = Tabs({500});
  LayoutTabs(wide, 200, kTextHeight, 0, kWidth);
  EXPECT_EQ(wide[0].rect, (Rect{2, 4, 197, 23}));
  EXPECT_TRUE(wide[0].Truncated());
  auto two = Tabs({60, 500});
  LayoutTabs(two, 200, kTextHeight, 0, kWidth);
  EXPECT_LE(two[1].rect.right, 200);
  EXPECT_EQ(two[0].rect.Width(), 60 + (200 - 62 - 3));
}

TEST(TabLayout, ARetitledTabKeepsItsNeededWidth) {
  auto tabs = Tabs({80, 90});
  LayoutTabs(tabs, 400, kTextHeight, 0, kWidth);
  tabs[0].text = "300";
  StripLayout l = LayoutTabs(tabs, 400, kTextHeight, 0, kWidth);
  EXPECT_EQ(tabs[0].neededWidth, 80);
  EXPECT_TRUE(l.changed.empty());
}

TEST(TabIndex, RemovingAndStepping) {
  const struct {
    int current, removed, countAfter, want;
  } removals[] = {{1, 1, 3, 1}, {2, 2, 2, 0}, {2, 0, 3, 1}, {0, 2, 2, 0}, {0, 0, 0, 0}};
  for (const auto& c : removals)
    EXPECT_EQ(IndexAfterRemove(c.current, c.removed, c.countAfter), c.want) << c.current << "/" << c.removed;
  EXPECT_EQ(StepIndex(3, 0, false), 2);
  EXPECT_EQ(StepIndex(3, 2, true), 0);
  EXPECT_EQ(StepIndex(3, 1, true), 2);
}

TEST(TabPainting, TornEdgeDimmedTextAndBaselineGap) {
  const int T = 5;
  EXPECT_EQ(TornEdgeOffset(T, T), 0);
  EXPECT_EQ(TornEdgeOffset(T + 3, T), 1);
  EXPECT_EQ(TornEdgeOffset(T + 6, T), 0);
  EXPECT_EQ(TornEdgeOffset(T + 9, T), -1);
  EXPECT_EQ(TornEdgeOffset(T + 12, T), 0);
  EXPECT_EQ(DimmedTextColor(Qt::black), QColor(0x40, 0x40, 0x40));
  EXPECT_EQ(DimmedTextColor(QColor(0xF0, 0x10, 0xC0)), QColor(0x30, 0x50, 0x00));
  auto segs = BaselineSegments({40, 2, 90, 21}, 300);
  ASSERT_EQ(segs.size(), 2u);
  EXPECT_EQ(segs[0], std::make_pair(0, 38));
  EXPECT_EQ(segs[1], std::make_pair(93, 301));
  EXPECT_EQ(BaselineSegments({}, 300).size(), 1u);
}

TEST(CardArea, FrameAndPlacesOfStripAndCard) {
  // A strip of the nominal height: the frame lies 10 in from the sides.
  Rect f = CardAreaFrame(600, 400, 23);
  EXPECT_EQ(f, (Rect{10, 24 + 4, 590, 376 + 4}));
  ClientFit fit = FitToClient(600, 400, 23);
  EXPECT_EQ(fit.stripX, 10);
  EXPECT_EQ(fit.stripY, 5);
  EXPECT_EQ(fit.stripWidth, 580);
  EXPECT_EQ(fit.card, (Rect{11, 28, 11 + 578, 28 + 351}));
  // The card window lies inside the strip's span and the client.
  EXPECT_LE(fit.card.right, fit.stripX + fit.stripWidth);
  EXPECT_LE(fit.card.bottom, 400);
}

TEST(CardView, LayoutSize) {
  const Size2 page{500, 1000};
  const struct {
    int w, h, n;
    Size2 want;
  } cases[] = {
      {505, 300, 9, {505, 200}}, {150, 300, 0, {150, 0}}, {250, 300, 0, {250, 100}},
      {99, 300, 4, page},        {300, 99, 4, page},      {100, 300, 3, {100, 300}},
  };
  for (const auto& c : cases) EXPECT_EQ(ViewLayoutSize(c.w, c.h, c.n, page), c.want) << c.w << "x" << c.h;
}
