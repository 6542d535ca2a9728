/*
 * Works out the pixel geometry of the card tabs and of the area below them, without drawing
 * anything. LayoutTabs writes the rectangles into the caller's vector and reports the strip's
 * height; CardAreaFrame and FitToClient take a strip height to place the frame and the card under
 * it. The other functions are small calculations that depend only on their arguments.
 */
#include "launcher/cards/tablayout.h"

#include <algorithm>

namespace vx::launcher {

StripLayout LayoutTabs(std::vector<TabGeometry>& tabs, int width, int textHeight, int anchor,
                       const TextWidthFn& textWidth) {
  StripLayout out;
  const int h = textHeight + 2 * kTabTextMarginY;
  const int s = h + kTabGap;
  // Rows are stacked upwards from zero: the first has top -s, the next -2s, so -y is the height of
  // all rows once the loop ends.
  int x = kTabGap, y = -s;
  for (TabGeometry& t : tabs) {
    t.previous = t.rect;
    if (t.neededWidth < 0) t.neededWidth = textWidth(t.text) + 2 * kTabTextMarginX;
    // A tab that does not fit starts a new row, unless it is the row's first:
    // a row never stays empty.
    if (t.neededWidth + kTabGap + x > width && x > kTabGap) {
      x = kTabGap;
      y -= s;
      out.wraps = true;
    }
    t.rect = {x, y, x + t.neededWidth, y + h};
    x += t.neededWidth + kTabGap;
  }
  if (tabs.empty()) return out;
  const int H = -y;
  const int a = std::clamp(anchor, 0, static_cast<int>(tabs.size()) - 1);
  const int d = H - tabs[a].rect.bottom;
  for (TabGeometry& t : tabs) {
    t.rect = t.rect.Moved(0, d);
    // Rows below the anchor's reappear at the top. With h 20, s 22 and two rows, H is 44; an
    // anchor in the second row gives d 68, so the first row's bottom goes from -2 to 66 and back
    // to 22.
    if (t.rect.bottom > H) t.rect = t.rect.Moved(0, -H);
    t.rect = t.rect.Moved(0, kTabGap);
  }
  out.height = H + kTabGap;
  // Rows: runs of tabs with equal tops. Every row is stretched when the strip
  // wraps; a row that overflows is narrowed also when it does not.
  for (std::size_t first = 0; first < tabs.size();) {
    std::size_t end = first;
    while (end < tabs.size() && tabs[end].rect.top == tabs[first].rect.top) ++end;
    const int n = static_cast<int>(end - first);
    const int e = width - tabs[end - 1].rect.right - 3;
    if (out.wraps || e < 0) {
      const int p = e / n;
      for (int k = 0; k < n; ++k) {
        Rect& r = tabs[first + k].rect;
        // Moving left by k shares and right by k + 1 changes each width by p and keeps the gaps.
        r.left += k * p;
        r.right += (k + 1) * p;
      }
      if (p != 0) tabs[end - 1].rect.right += e % p;
      for (std::size_t k = first; k < end; ++k)
        tabs[k].rect.right = std::max(tabs[k].rect.right, tabs[k].rect.left);
    }
    first = end;
  }
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (!(tabs[i].rect == tabs[i].previous)) out.changed.push_back(static_cast<int>(i));
  return out;
}

int IndexAfterRemove(int current, int removed, int countAfter) {
  if (removed < current) --current;
  // Removing the last tab while it is current selects the first: current 3 with 3 left gives 0.
  if (current >= countAfter) current = 0;
  return std::max(current, 0);
}

int StepIndex(int count, int current, bool forward) {
  if (count <= 0) return 0;
  return forward ? (count + current + 1) % count : (count + current - 1) % count;
}

// Division truncates towards zero, so rows 0 to 11 give 0, 1, 1, 1, 0, 0, 0, 0, 0, -1, -1, -1.
int TornEdgeOffset(int y, int top) { return ((6 - ((y - top) % 12)) / 3) % 2; }

QColor DimmedTextColor(QColor c) {
  return QColor((c.red() + 0x40) % 256, (c.green() + 0x40) % 256, (c.blue() + 0x40) % 256);
}

std::vector<std::pair<int, int>> BaselineSegments(const Rect& current, int width) {
  if (current.IsEmpty()) return {{0, width + 1}};
  return {{0, current.left - 2}, {current.right + 3, width + 1}};
}

Rect CardAreaFrame(int clientWidth, int clientHeight, int stripHeight) {
  constexpr int F = 23;
  const int t = stripHeight;
  const int c = (F - t) / 2 - F - 1;
  Rect r{10, -c, clientWidth - 10, clientHeight + c};
  const int dy = static_cast<int>((t - F) * 0.5 + 0.5) + 4;
  return r.Moved(0, dy);
}

ClientFit FitToClient(int clientWidth, int clientHeight, int stripHeight) {
  // The growth of the frame's style around its client: left, top, right, bottom.
  Rect r{-4, -23, clientWidth + 4, clientHeight + 4};
  ClientFit f;
  f.stripX = 10;
  f.stripY = 5;
  f.stripWidth = r.Width() - 28;
  const int g = (23 - stripHeight) / 2 - 23 - 15;
  // For a strip height of 23, g is -38 and the card runs from (11, 28) to (clientWidth - 11,
  // clientHeight - 21), just inside CardAreaFrame's rectangle.
  r = {r.left + 15, r.top - g, r.right - 15, r.bottom + g};
  f.card = {11, stripHeight + 5, 11 + std::max(0, r.Width()), stripHeight + 5 + std::max(0, r.Height())};
  return f;
}

Size2 ViewLayoutSize(int w, int h, int n, Size2 page) {
  if (w < 100 || h < 100) return page;
  const int c = std::max(1, w / 101);  // a width of exactly 100 is one column
  // Seven items at width 350 take 3 columns and 3 rows, so 300 high.
  return {w, ((n - 1) / c) * 100 + 100};
}

}  // namespace vx::launcher
