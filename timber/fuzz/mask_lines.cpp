// Fuzz target: reading the lines of masks from a mask file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "timber/mask_lines.h"

using namespace vx::timber;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  for (int number : {0, 1, 14, 260, 316}) {
    auto lines = ParseMaskLines(text, number, &why);
    if (lines && lines->size() != 24) __builtin_trap();
  }
  return 0;
}
