// The viewer's reading of a list file: control records and page layout.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "programs/lister32/list_model.h"
#include "runtime/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto lines = vx::SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
  vx::lister::Layout layout;
  layout.bodyLines = 7;
  for (const auto& page : vx::lister::LayOut(lines, layout)) {
    if (page.usedLines() > layout.bodyLines) __builtin_trap();
  }
  return 0;
}
