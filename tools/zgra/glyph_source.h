// The readable source of the stroke font: one block per character,
//
//   glyph A            the character (UTF-8, one code page 850 byte) or "space"
//   0 10 0             strokes: pen (0 or 2 move, 1 draw), dx, dy
//   1 30 42
//   ...
//   0 60 0             every glyph ends with a move to its advance
//
//   glyph Ä +          "+": the range runs on into the next block's strokes,
//                      so that the umlaut shares the strokes of its letter
//
// A line that begins with "#" is a comment. The generator lays the blocks out in source order and
// writes the tables and strokes of the font file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::zgra {

struct FontTables {
  std::array<std::int16_t, 255> first{};
  std::array<std::int16_t, 255> last{};
  std::vector<std::int16_t> strokes;
};

// Parses and checks the source; on a fault returns false with the line and
// the reason in *error.
bool BuildFont(std::string_view source, FontTables& out, std::string* error);

// The font file's bytes: the three records in the unformatted framing.
std::string FontFileBytes(const FontTables& t);

}  // namespace vx::zgra
