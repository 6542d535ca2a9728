// What the result list hands to the screen side of the calculation program:
// the progress box of the list run, the drawing of the wall system and the
// result drawings of a wall. The list itself stays free of the screen; the
// program installs these before it writes the list, and without them the
// list is written without its drawings and without progress texts.
#pragma once

#include <array>
#include <functional>

#include "masonry/input/mwein.h"
#include "runtime/text.h"

namespace vx::masonry {

// The two texts of the progress box of the list run.
struct ListProgress {
  Text<25> first;
  Text<25> second;
  // Columns 18 to 25 of the second text (blank-filled), then the box shown.
  void SetStep(std::string_view step);
  void Show() const;
};

struct ListHooks {
  // Shows the progress box with its two texts.
  std::function<void(const Text<25>& first, const Text<25>& second)> progress;
  // The drawing of the wall system (output switch 15).
  std::function<void(const Mwein& rec)> systemDrawing;
  // The result drawing of kind 1 (check levels) or 2 (head, middle and
  // foot) of the wall at position p, with its C combinations and the marks
  // of its small openings (those the calculation leaves out); the wall's
  // values of the result array are those of the current wall.
  std::function<void(const Mwein& rec, int position, int wall, int kind, int combinations,
                     const std::array<bool, 9>& smallOpenings)>
      resultDrawing;
};

// The hooks of the process (empty until the program installs them).
ListHooks& listHooks();
// The progress texts of the current list run.
ListProgress& listProgress();

// The progress box at the start of the list (first text: line 4 of mask 100)
// and at a wall: "Nr10 " and the wall name, for positions 1 to 9 with the
// position digit in the fourth column.
void ProgressStart(std::string_view mask100Line4);
void ProgressWall(int position, std::string_view wallName);

}  // namespace vx::masonry
