// Numbered screen slots 1 to 9 for popups: each keeps an image of the whole
// window from a save until its restore, independent of the other slots and
// of the window and rectangle stores, so that saves nest.
#pragma once

#include <cstdint>

namespace vx {

// Mode 1: save into the slot; mode 2: restore from it, then delete its
// temporary file; other modes nothing. y1 and y2 are not used.
void Sarewin(std::int32_t mode, std::int32_t slot, std::int32_t y1, std::int32_t y2);
// Save and restore of a slot; the rectangle is not used, the slot always
// holds the whole window.
void savwin(std::int16_t slot, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void reswin(std::int16_t slot, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// Mode 1 saves the whole window into the slot; any other mode puts it back
// and empties the slot (nothing when it is empty). A slot outside 1-9
// changes nothing.
void egawinf(std::int16_t mode, std::int16_t slot);
// Deletes "window<n>.tmp" of slot n in the current directory.
void Delwin(std::int32_t n);
// Deletes "window<c>.tmp" for the digit c (1-9) in the current directory;
// any other character deletes nothing. The outcome is not reported.
void DeleteWindowTempFile(int character);

}  // namespace vx
