// Screen images: the window store (the whole window) and the rectangle store
// (one pixel rectangle) that messages, help pages and pull-down lists save
// before they draw over the screen and restore afterwards, and the header of
// the bitmap that every saved image buffer begins with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vx {

// Mode 0 saves the whole window and makes the status clock redraw itself;
// any other mode restores the window.
void Lmpaco(std::int32_t mode);
// Mode 0 saves the rectangle (0, 0)-(pixel width, pixel height) of the
// window, both corners included; any other mode puts it back at (0, 0).
void pacopy(std::int32_t mode);
// Mode 0 saves the rectangle (x1, y1)-(x2, y2); any other mode puts the
// stored image with its top-left at (x1, y1). A restore can be repeated
// until the next save.
void pdcopy(std::int32_t mode, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void FreeScreenImage();
void FreeRectImage();
// The bytes the window store keeps (empty when it keeps nothing).
std::span<const unsigned char> ScreenImageBytes();

// Rewrites the header of a saved image of width x height pixels whose
// buffer holds size bytes, for the platform value of the window layer:
// 1 (the 95/98 family) writes the 16 palette colours into the colour-table
// entries that system maps them to; every other value writes the whole
// bitmap header with the palette in entries 0-15. A buffer shorter than the
// header is left alone.
void PrepareImageHeader(std::span<unsigned char> buffer, std::size_t size, std::int32_t width,
                        std::int32_t height, std::int32_t platform);
// The same for the platform of this system (GetWindowsPlatform).
void PrepareImageHeader(std::span<unsigned char> buffer, std::size_t size, std::int32_t width,
                        std::int32_t height);

// Takes the image of the rectangle (corners included) into buffer,
// allocated to the size the console reports, and rewrites its header on a
// screen of more than 8 bits per pixel. False, with an empty buffer, when
// the buffer cannot be had. Every image save of the screen layer takes its
// image through here.
bool TakeImage(std::vector<unsigned char>& buffer, std::int16_t x1, std::int16_t y1, std::int16_t x2,
               std::int16_t y2);
// The far corner of the window's rectangle: its pixel width and height as
// the window set-up left them (the console's size before the set-up).
void WindowCorner(std::int16_t& width, std::int16_t& height);
// For tests: makes every following allocation fail (true) or work again.
void SetImageAllocationFailure(bool fail);

}  // namespace vx
