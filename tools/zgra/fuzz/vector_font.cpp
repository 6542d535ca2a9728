// The reader of the stroke font file, over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screen/vector_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::VectorFont f;
  if (!vx::ParseVectorFont(std::string_view(reinterpret_cast<const char*>(data), size), f).ok()) return 0;
  long sum = 0;
  // Indexes the strokes with the range of each code from 1 to 255, `e` exclusive, so a range that
  // an accepted file carries past the array shows as a bad access.
  for (int c = 1; c <= 255; ++c) {
    int b, e;
    vx::GlyphRange(f, static_cast<unsigned char>(c), b, e);
    for (int k = b; k < e; ++k) sum += vx::DecodeStroke(f.strokes[static_cast<std::size_t>(k)]).dx;
  }
  return sum == 42 ? 0 : 0;
}
