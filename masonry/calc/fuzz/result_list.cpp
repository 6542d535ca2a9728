// Arbitrary bytes as the result file: the whole result list of a fixed wall
// system and of fixed separate walls, with every output switch on and all
// combinations printed, reads only words of the file and writes only its
// own lines, whatever the counts, entries and strip numbers hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "masonry/calc/result_array.h"
#include "masonry/calc/result_tables.h"
#include "masonry/calc/tests/fixtures/positions.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::masonry;
  static const ResultMaskSource masks = [] {
    std::string text;
    vx::ReadFile(std::string(VX_SOURCE_DIR) + "/suite/p1w/mwaus.msk", text);
    return MaskFileMasks(vx::SplitTextLines(text));
  }();
  static const std::vector<Mwein> inputs = [] {
    std::vector<Mwein> v{fixtures::WallSystem(), fixtures::SeparateWalls()};
    for (Mwein& r : v) {
      for (int k = 1; k <= 17; ++k) r.SetPrintOption(k, 1);
      r.SetPrintOption(8, 2);
    }
    return v;
  }();
  RARRAY().Assign(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const Mwein& rec : inputs) {
    std::size_t lines = 0;
    ListSink sink;
    sink.line = [&](std::string_view l) {
      if (l.size() > 80) __builtin_trap();
      ++lines;
    };
    sink.control = [&](int, int, std::string_view) { ++lines; };
    ResultListWriter(rec, masks, sink).Write();
    (void)lines;
  }
  return 0;
}
