/*
 * Copies rectangles of the screen into memory and puts them back. Two static stores hold one image
 * each: pacopy uses the one for the window, pdcopy the one for a rectangle. Save goes through
 * TakeImage, which sizes and fills the buffer and, on deep screens, rewrites its header. Restore
 * puts the bytes back and keeps them until the next save or a Free.
 */
#include "screen/screen_image.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/console/console.h"
#include "runtime/le.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/window_layer.h"

namespace vx {

namespace {

std::atomic<bool> gAllocationFails{false};

struct ImageStore {
  std::vector<unsigned char> bytes;
  bool allocated = false;
  std::int32_t status = 0;  // nonzero: the last allocation failed
};
ImageStore& WindowStore() {
  static ImageStore s;
  return s;
}
ImageStore& RectStore() {
  static ImageStore s;
  return s;
}

void RegisterRelease() {
  // The initialiser of the static runs once, so the release is registered at the first save only.
  static const bool done = [] {
    SetScreenImageRelease([] {
      FreeScreenImage();
      FreeRectImage();
    });
    return true;
  }();
  (void)done;
}

void Free(ImageStore& s) {
  std::vector<unsigned char>().swap(s.bytes);
  s.allocated = false;
}

void Save(ImageStore& s, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  RegisterRelease();
  // The old image goes first, so a store does not hold two at once. After a failed save it is
  // empty and Restore does nothing, instead of showing an outdated picture.
  Free(s);
  s.status = TakeImage(s.bytes, x1, y1, x2, y2) ? 0 : 1;
  s.allocated = s.status == 0;
}

void Restore(const ImageStore& s, std::int16_t x, std::int16_t y) {
  if (s.status != 0 || !s.allocated) return;
  console::Current().surface().putImage(x, y, s.bytes, console::kPutCopy);
}

}  // namespace

bool TakeImage(std::vector<unsigned char>& buffer, std::int16_t x1, std::int16_t y1, std::int16_t x2,
               std::int16_t y2) {
  std::vector<unsigned char>().swap(buffer);
  console::Surface& screen = console::Current().surface();
  const std::size_t size = screen.imageSize(x1, y1, x2, y2);
  if (gAllocationFails) return false;
  // resize throws bad_alloc when memory runs out and length_error when the size exceeds what a
  // vector can hold; both count as a failed save.
  try {
    buffer.resize(size);
  } catch (const std::bad_alloc&) {
    std::vector<unsigned char>().swap(buffer);
    return false;
  } catch (const std::length_error&) {
    std::vector<unsigned char>().swap(buffer);
    return false;
  }
  if (!screen.getImage(x1, y1, x2, y2, buffer)) {
    std::vector<unsigned char>().swap(buffer);
    return false;
  }
  // The console swaps corners given in either order, so the image is
  // |x2 - x1| + 1 by |y2 - y1| + 1 pixels.
  if (GetColourDepth() > 8) PrepareImageHeader(buffer, size, std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
  return true;
}

void WindowCorner(std::int16_t& width, std::int16_t& height) {
  const Qwmeta& q = qwmeta();
  width = q.childWidth;
  height = q.childHeight;
  if (width <= 0 || height <= 0) {
    const console::Surface& s = console::Current().surface();
    width = static_cast<std::int16_t>(s.width());
    height = static_cast<std::int16_t>(s.height());
  }
}

void SetImageAllocationFailure(bool fail) { gAllocationFails = fail; }

void PrepareImageHeader(std::span<unsigned char> buffer, std::size_t size, std::int32_t width,
                        std::int32_t height, std::int32_t platform) {
  if (buffer.size() < console::kImageHeaderSize) return;
  char* p = reinterpret_cast<char*>(buffer.data());
  auto colour = [&](std::size_t entry, std::uint32_t rgb) {
    // An entry is four bytes, lowest colour byte first, after the 54 bytes of the two bitmap
    // headers: entry 2 starts at byte 62.
    char* e = p + 54 + 4 * entry;
    e[0] = static_cast<char>(rgb & 0xFF);
    e[1] = static_cast<char>((rgb >> 8) & 0xFF);
    e[2] = static_cast<char>((rgb >> 16) & 0xFF);
    e[3] = 0;
  };
  if (platform == 1) {
    // Only these entries change here; the header and the other colours stay as they came in the
    // buffer.
    static constexpr std::size_t kEntries[16] = {36, 1, 12, 13, 96, 97, 108, 182, 109, 3, 28, 31, 224, 227, 252, 255};
    for (std::size_t i = 0; i < 16; ++i) colour(kEntries[i], console::kPalette[i]);
    return;
  }
  // Clears the fields not written below, such as the colour count, where 0 means all 256 entries
  // of an 8-bit bitmap.
  std::fill(buffer.begin() + 4, buffer.begin() + 54, static_cast<unsigned char>(0));
  p[0] = 'B';
  p[1] = 'M';
  EncodeU32(p + 2, static_cast<std::uint32_t>(size));
  EncodeU32(p + 6, 0);
  EncodeU32(p + 10, static_cast<std::uint32_t>(console::kImageHeaderSize));
  EncodeU32(p + 14, 40);
  EncodeU32(p + 18, static_cast<std::uint32_t>(width));
  EncodeU32(p + 22, static_cast<std::uint32_t>(height));
  EncodeU16(p + 26, 1);
  EncodeU16(p + 28, 8);
  EncodeU32(p + 30, 0);
  EncodeU32(p + 34, static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height));
  for (std::size_t i = 0; i < 16; ++i) colour(i, console::kPalette[i]);
}

void PrepareImageHeader(std::span<unsigned char> buffer, std::size_t size, std::int32_t width,
                        std::int32_t height) {
  PrepareImageHeader(buffer, size, width, height, GetWindowsPlatform());
}

void pacopy(std::int32_t mode) {
  if (mode == 0) {
    std::int16_t w, h;
    WindowCorner(w, h);
    Save(WindowStore(), 0, 0, w, h);
  } else {
    Restore(WindowStore(), 0, 0);
  }
}

void Lmpaco(std::int32_t mode) {
  pacopy(mode);
  // A restore stops here. After a save the clock is handled last, so the image already taken holds
  // the clock's former state.
  if (mode != 0) return;
  maske()[kClockShown] -= 1;
  Lmtime();
}

void pdcopy(std::int32_t mode, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  if (mode == 0) Save(RectStore(), x1, y1, x2, y2);
  else Restore(RectStore(), x1, y1);
}

void FreeScreenImage() { Free(WindowStore()); }
void FreeRectImage() { Free(RectStore()); }

// The span points into the store, so the next save or free makes it invalid.
std::span<const unsigned char> ScreenImageBytes() {
  const ImageStore& s = WindowStore();
  if (!s.allocated) return {};
  return s.bytes;
}

}  // namespace vx
