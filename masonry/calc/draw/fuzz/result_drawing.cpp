// Arbitrary bytes as the result file: both result drawings of every wall of
// a fixed wall system (openings, cross walls, point loads of the simplified
// method) read only words of the file and put only finite numbers into the
// drawing, whatever its counts, entries and values hold. The drawing goes
// to the null unit of the drawing layer.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "masonry/calc/draw/result_drawing.h"
#include "masonry/calc/result_array.h"
#include "masonry/calc/tests/fixtures/positions.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"
#include "screen/drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::masonry;
  static const ResultMaskSource masks = [] {
    std::string text;
    vx::ReadFile(std::string(VX_SOURCE_DIR) + "/suite/p1w/mwaus.msk", text);
    return MaskFileMasks(vx::SplitTextLines(text));
  }();
  static const Mwein rec = [] {
    Mwein r = fixtures::WallSystem();
    r.WallType(1) = -1;
    r.OpeningCode(1, 1) = 'J';  // its edges are check levels
    return r;
  }();
  static const std::array<bool, 9> small{true, false, true};
  RARRAY().Assign(std::string_view(reinterpret_cast<const char*>(data), size));
  const int walls = std::min(ResultWord(1, 1), 3);
  for (int p = 1; p <= walls; ++p) {
    const std::int64_t offset = ResultWord(p + 21);
    if (offset <= 0 || offset % 4 != 0) continue;
    ReadWallValues(offset);
    for (int kind : {1, 2}) {
      vx::Metcom& m = vx::metcom();
      m = vx::Metcom{};
      m.x2 = 240;
      m.y2 = 179;
      DrawResultDrawing(rec, p, rec.SystemRowWall(p), kind, mwaus().combinations, small, masks);
      if (!std::isfinite(m.sx) || !std::isfinite(m.sy)) __builtin_trap();
    }
  }
  return 0;
}
