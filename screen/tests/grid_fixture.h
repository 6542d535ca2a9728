// A text grid of one resolution class on the process's console, with colour
// slots that are told apart by their palette indices, for the tests of the
// grid, the image stores and the screen slots.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <vector>

#include "platform/console/console.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx::testing {

struct ClassSize {
  int resolutionClass, width, height;
  const char* font;
};
// Window sizes and the suite's text fonts of the classes.
inline constexpr ClassSize kClasses[] = {
    {0, 640, 350, "t'Terminal'h10w8b"},  {1, 640, 475, "t'Terminal'h16w8b"},
    {2, 800, 600, "t'Terminal'h18w10b"}, {3, 960, 750, "t'Terminal'h24w12b"},
    {4, 1120, 875, "t'Terminal'h28w14b"},
};

// Palette indices of the slots in these tests.
enum : int {
  kInk = 0,          // slot 1
  kGround = 7,       // slot 2
  kDark = 8,         // slot 9
  kLight = 15,       // slot 10
  kTriple = 4,       // slot 11
  kHeadInk = 14,     // slot 17
  kHeadGround = 3,   // slot 18
};

// Sets up the grid of a class on the console as it stands: the window's
// pixel size, the grid over all of it with 25 rows, the fonts, the colour
// slots, no list and no yes/no field. A scripted run calls this one: it
// keeps the console's event queue.
inline void UseClassOnRunningConsole(int resolutionClass) {
  const ClassSize& c = kClasses[resolutionClass];
  console::Console& con = console::Current();
  ASSERT_TRUE(con.setChildSize(c.width, c.height));
  Qwmeta& q = qwmeta();
  q.resolutionClass = static_cast<std::int16_t>(c.resolutionClass);
  q.childWidth = static_cast<std::int16_t>(c.width);
  q.childHeight = static_cast<std::int16_t>(c.height);
  q.font.assign(c.font);
  q.font2.assign(c.font);
  q.font3.assign(c.font);
  con.surface().setFont(c.font);
  Maske& m = maske();
  m = Maske{};
  static constexpr int kSlots[19] = {kInk, kGround, 2, 5, 6, 12, 13, 10, kDark, kLight,
                                     kTriple, 9, 11, 1, 5, 6, kHeadInk, kHeadGround, 12};
  for (int s = 1; s <= 19; ++s) m[s] = kSlots[s - 1];
  SetTextGrid(0, 0, c.width - 1, c.height - 1, 25, c.width, c.height);
  mpull() = Mpull{};
  mskcom() = Mskcom{};
}

// The same on a console started afresh.
inline void UseClass(int resolutionClass) {
  console::Current().reset();
  UseClassOnRunningConsole(resolutionClass);
}

inline std::uint8_t Px(int x, int y) { return console::Current().surface().pixelIndex(x, y); }
inline console::Cell CellAt(int row, int column) { return console::Current().surface().cell(row, column); }

// Everything a person sees: the pixels and the cells.
struct Snapshot {
  QImage image;
  std::vector<console::Cell> cells;
  bool operator==(const Snapshot& o) const {
    if (image != o.image || cells.size() != o.cells.size()) return false;
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i].ch != o.cells[i].ch || cells[i].fg != o.cells[i].fg || cells[i].bg != o.cells[i].bg) return false;
    return true;
  }
};
inline Snapshot Take() {
  const console::Surface& s = console::Current().surface();
  Snapshot shot{s.toImage(), {}};
  for (int r = 1; r <= s.rows(); ++r)
    for (int c = 1; c <= console::Surface::kColumns; ++c) shot.cells.push_back(s.cell(r, c));
  return shot;
}

// The topmost pixel row in [y1, y2] of columns [x1, x2] that holds the
// palette index; -1 when none does.
inline int TopmostOf(std::uint8_t index, int x1, int x2, int y1, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (Px(x, y) == index) return y;
  return -1;
}
inline int CountOf(std::uint8_t index, int x1, int x2, int y1, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += Px(x, y) == index;
  return n;
}

}  // namespace vx::testing
