// Mask files from outside: any bytes, scanned for a few mask numbers, with
// every pull-down definition activated into the list words.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/draw/pull_definition.h"
#include "runtime/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines =
      vx::SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
  vx::input::LoadedMask loaded;
  vx::input::PullDefinitions pulls;
  for (std::int32_t n : {1, -7, 0}) {
    vx::input::ScanMask(vx::input::LinesSource(lines), n, loaded, pulls, [](const vx::input::MaskElement&) {});
    for (std::int32_t k = 0; k <= 11; ++k) {
      vx::Mpull list;
      vx::input::ActivatePullDefinition(k, pulls, list);
      if (list.count < 0 || list.count > vx::input::kMaskLines || list.width > vx::input::kPullEntryWidth)
        __builtin_trap();
    }
  }
  return 0;
}
