// The stroke font "ZGRA.DAT" of the drawings on the screen: the first and
// last stroke of each character code and the stroke words, read from the
// run time's unformatted sequential file of three records of two-byte
// little-endian integers. Both screen drawers take the font from here.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "runtime/io_error.h"

namespace vx {

inline constexpr int kFontCodes = 255;
inline constexpr int kFontStrokes = 1250;
// Font units of one character cell at character size 1.
inline constexpr int kFontCell = 60;

struct VectorFont {
  // first[c - 1], last[c - 1]: 1-based stroke indices of character code c;
  // first > last for a character without strokes.
  std::array<std::int16_t, kFontCodes> first{};
  std::array<std::int16_t, kFontCodes> last{};
  std::array<std::int16_t, kFontStrokes> strokes{};
  int strokeCount = 0;  // stroke words held (the rest are 0)
  bool loaded = false;
};

// One stroke word taken apart: pen 1 draws to the point, any other pen moves.
struct Stroke {
  int pen = 0;
  int dx = 0;
  int dy = 0;
};
Stroke DecodeStroke(std::int32_t word);
// The word of a stroke; the generator of the font file writes these.
std::int32_t EncodeStroke(int pen, int dx, int dy);

// The stroke range of a character code as 0-based indices [begin, end)
// into font.strokes, cut to the strokes the font holds; empty for a code
// outside 1..255 or a character without strokes.
void GlyphRange(const VectorFont& font, unsigned char code, int& begin, int& end);

// Walks the strokes of a text as the drawers write it: a backspace (8) takes
// back the last character's advance, any other character first advances by
// the x offset of the previous character's last stroke, then its strokes
// follow. f(pen, x, y) gets each stroke's point in font units, the advance
// included.
template <class F>
void ForEachTextStroke(const VectorFont& font, std::string_view text, F&& f) {
  int advance = 0, lastDx = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 8) {
      advance -= lastDx;
      continue;
    }
    advance += lastDx;
    int begin, end;
    GlyphRange(font, c, begin, end);
    for (int k = begin; k < end; ++k) {
      const Stroke s = DecodeStroke(font.strokes[static_cast<std::size_t>(k)]);
      lastDx = s.dx;
      f(s.pen, s.dx + advance, s.dy);
    }
  }
}

// Decodes the file's bytes. Records 1 and 2 must hold 255 words each (a
// longer record is cut), record 3 up to 1250 stroke words (it may be missing
// or shorter). A broken frame or a short table gives kDamaged.
IoStatus ParseVectorFont(std::string_view bytes, VectorFont& font);
// Reads the file of a Linux path.
IoStatus ReadVectorFontFile(const std::filesystem::path& path, VectorFont& font);
// The font file in the current directory, matched without regard to case;
// nullopt-like empty path when no such file exists.
std::filesystem::path FindFontFile();

}  // namespace vx
