// The hand-over file's reader over arbitrary text; what it took must be
// written back in lines of the documented widths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "project/arbi.h"
#include "runtime/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto lines = vx::SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
  vx::project::Handover h;
  vx::project::ParseHandover(lines, h);
  if (h.values[12] != 4 || h.pathLength < 0 || h.pathLength > 80 || h.programNameLength < 0 ||
      h.programNameLength > 12 || h.lastNameLength < 0 || h.lastNameLength > 14)
    std::abort();
  const auto out = vx::project::HandoverLines(h, 0);
  if (out.size() != 20 || out[0].size() != 20 || out[5].size() != 50 || out[8].size() != 16) std::abort();
  return 0;
}
