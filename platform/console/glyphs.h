// The console's bitmap font: 8 pixels wide, kGlyphHeight rows, one glyph per
// Unicode code point (the table is generated from a console font at build time).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx::console {

struct GlyphEntry {
  std::uint32_t codePoint;
  std::uint8_t rows[32];  // bit 7 is the leftmost pixel
};

extern const int kGlyphHeight;
extern const GlyphEntry kGlyphs[];  // sorted by code point
extern const std::size_t kGlyphCount;

// The glyph of a code point; the replacement glyph (or a blank one) when the
// font has none.
const GlyphEntry& GlyphOf(char32_t u);

}  // namespace vx::console
