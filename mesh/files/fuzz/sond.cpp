// A special-length file SONDn.
#include "mesh/files/fuzz/fuzz_setup.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::mesh;
  fuzz::Put("SOND1", data, size);
  static SeriesTableData t;
  int count = 0, status = 0;
  Sondml(kSuiteSlot, 1, count, status, t);
  // A rejected file may leave any count; an accepted one must give 0 to kSeriesRows, or the trap
  // ends the run.
  if (status == 0 && (count < 0 || count > kSeriesRows)) __builtin_trap();
  return 0;
}
