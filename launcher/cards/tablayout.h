// The geometry of the card tabs, the card area and the card view, as pure
// functions: the tab strip's rows and their stretching, the torn edge of a
// truncated tab, the card area's frame, the placing of strip and card window,
// and the card view's layout size.
#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

namespace vx::launcher {

// A rectangle as left, top, right, bottom (right and bottom exclusive).
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Rect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  bool operator==(const Rect&) const = default;
};

struct TabGeometry {
  QString text;
  Rect rect, previous;
  int neededWidth = -1;  // text width + 2 x 10, computed once and kept
  bool Truncated() const { return rect.Width() < neededWidth; }
};

inline constexpr int kTabGap = 2;          // between tabs, and the left and top margins
inline constexpr int kTabTextMarginX = 10;  // between a tab's border and its text
inline constexpr int kTabTextMarginY = 3;

using TextWidthFn = std::function<int(const QString&)>;

struct StripLayout {
  int height = 0;    // the strip's height
  bool wraps = false;
  std::vector<int> changed;  // indices of the tabs whose rectangle changed
};

// Lays the tabs out in a strip `width` wide, with the anchor's row at the
// bottom; `textHeight` is the height of "M" in the bold font.
StripLayout LayoutTabs(std::vector<TabGeometry>& tabs, int width, int textHeight, int anchor,
                       const TextWidthFn& textWidth);

// The current index after tab `removed` was deleted, with `countAfter` tabs left.
int IndexAfterRemove(int current, int removed, int countAfter);
// The index one step forward or back, wrapping.
int StepIndex(int count, int current, bool forward);

// The x offset of a truncated tab's torn edge at row y of a tab with top `top`.
int TornEdgeOffset(int y, int top);
// The text colour of a tab that is not current.
QColor DimmedTextColor(QColor buttonText);
// The baseline pieces along the bottom of a strip `width` wide: [x0, x1) pairs.
std::vector<std::pair<int, int>> BaselineSegments(const Rect& current, int width);

// The raised frame around the card area, for a client `clientWidth` x
// `clientHeight` and a strip `stripHeight` high (23 without a strip).
Rect CardAreaFrame(int clientWidth, int clientHeight, int stripHeight);

struct ClientFit {
  int stripX = 0, stripY = 0, stripWidth = 0;
  Rect card;
};
// Where the strip and the card window go in a card area of the given size.
ClientFit FitToClient(int clientWidth, int clientHeight, int stripHeight);

// The card view's layout size for a client area and n items; the page size
// `page` when the client is narrower or lower than 100.
struct Size2 {
  int width = 0, height = 0;
  bool operator==(const Size2&) const = default;
};
Size2 ViewLayoutSize(int clientWidth, int clientHeight, int itemCount, Size2 page);

}  // namespace vx::launcher
