/*
 * Keeps up to nine full-window images in process memory, so that popups can open over each other
 * and give back what they covered. savwin, reswin and Sarewin all end in egawinf, which takes or
 * puts the image of one slot. A slot must be saved before each restore, because a restore empties
 * it.
 */
#include "screen/saved_rects.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/console/console.h"
#include "runtime/dospath.h"
#include "screen/screen_image.h"
#include "screen/window_layer.h"

namespace vx {

namespace {

struct Slot {
  std::int32_t status = 0;  // 1 when the last save could not allocate
  bool held = false;
  std::vector<unsigned char> bytes;
};
std::array<Slot, 9>& Slots() {
  static std::array<Slot, 9> s;
  return s;
}

// Swapping with an empty vector gives the image's memory back at once; clear() would keep its
// capacity.
void Release(Slot& s) {
  std::vector<unsigned char>().swap(s.bytes);
  s.held = false;
}

}  // namespace

void egawinf(std::int16_t mode, std::int16_t slot) {
  if (slot < 1 || slot > 9) return;
  Slot& s = Slots()[static_cast<std::size_t>(slot - 1)];
  if (mode == 1) {
    std::int16_t w, h;
    WindowCorner(w, h);
    // A save over a held slot drops the older image, even when the new one then fails.
    Release(s);
    s.status = TakeImage(s.bytes, 0, 0, w, h) ? 0 : 1;
    s.held = s.status == 0;
    return;
  }
  if (!s.held) return;
  console::Current().surface().putImage(0, 0, s.bytes, console::kPutCopy);
  Release(s);
}

void savwin(std::int16_t slot, std::int16_t, std::int16_t, std::int16_t, std::int16_t) { egawinf(1, slot); }
void reswin(std::int16_t slot, std::int16_t, std::int16_t, std::int16_t, std::int16_t) { egawinf(2, slot); }

void Sarewin(std::int32_t mode, std::int32_t slot, std::int32_t y1, std::int32_t y2) {
  if (slot < 1 || slot > 9) return;
  const auto n = static_cast<std::int16_t>(slot);
  const auto top = static_cast<std::int16_t>(y1), bottom = static_cast<std::int16_t>(y2);
  if (mode == 1) {
    savwin(n, 0, top, 0, bottom);
  } else if (mode == 2) {
    reswin(n, 0, top, 0, bottom);
    Delwin(slot);
  }
}

// 48 is the character '0': slot 3 becomes '3' and names window3.tmp, while slot 10 becomes ':',
// which is refused.
void Delwin(std::int32_t n) { DeleteWindowTempFile(n + 48); }

void DeleteWindowTempFile(int character) {
  if (character < '1' || character > '9') return;
  std::string name = "window .tmp";
  name[6] = static_cast<char>(character);
  const auto path = ResolveDosPath(name);
  if (!path) return;
  std::error_code ignored;
  std::filesystem::remove(*path, ignored);
}

}  // namespace vx
