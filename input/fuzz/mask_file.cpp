// Mask files from outside: any bytes, scanned for a few mask numbers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/mask_file.h"
#include "runtime/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines =
      vx::SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
  // Shared by the three scans, so each later one runs over the lines the earlier ones left.
  vx::input::LoadedMask loaded;
  vx::input::PullDefinitions pulls;
  // LinesSource starts each pass at the first line again; -7 searches for mask 7, and 0 matches a
  // blank number line.
  for (std::int32_t n : {1, -7, 0}) {
    vx::input::ScanMask(vx::input::LinesSource(lines), n, loaded, pulls, [](const vx::input::MaskElement& e) {
      if (e.lineCount < 0 || e.lineCount > vx::input::kMaskLines) __builtin_trap();
    });
  }
  return 0;
}
