/*
 * Keeps the process-wide hooks and progress texts of the list run and passes the texts to the
 * screen hook if one is installed.
 */
#include "masonry/calc/list_hooks.h"

#include <algorithm>
#include <string>

namespace vx::masonry {

ListHooks& listHooks() {
  static ListHooks hooks;
  return hooks;
}

ListProgress& listProgress() {
  static ListProgress progress;
  return progress;
}

// Overwrites indexes 17 to 24 and keeps the rest, so a shorter step leaves no remains of the last
// one.
void ListProgress::SetStep(std::string_view step) {
  std::string s(second.view());
  s.resize(25, ' ');
  std::string part(step.substr(0, std::min<std::size_t>(step.size(), 8)));
  part.resize(8, ' ');
  s.replace(17, 8, part);
  second = Text<25>(s);
}

void ListProgress::Show() const {
  if (listHooks().progress) listHooks().progress(first, second);
}

void ProgressStart(std::string_view mask100Line4) {
  ListProgress& p = listProgress();
  p.first = Text<25>(mask100Line4.substr(0, std::min<std::size_t>(mask100Line4.size(), 25)));
  p.second = Text<25>();
}

void ProgressWall(int position, std::string_view wallName) {
  std::string s = "Nr10 " + std::string(wallName);
  s.resize(25, ' ');
  // Position 3 turns "Nr10 " into "Nr 3 "; other positions outside 1 to 9 keep the 10.
  if (position >= 1 && position <= 9) {
    s[2] = ' ';
    s[3] = static_cast<char>('0' + position);
  }
  ListProgress& p = listProgress();
  p.second = Text<25>(s);
  p.Show();
}

}  // namespace vx::masonry
