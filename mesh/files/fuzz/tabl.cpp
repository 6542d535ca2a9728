// A list-mat table of 160-byte records.
#include "mesh/files/fuzz/fuzz_setup.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::mesh;
  fuzz::Put("TABL1.DAT", data, size);
  static SeriesTableData t;
  // The file's first byte doubles as the row count, 0 to 129: byte 200 gives 70, empty input gives
  // 0.
  const int count = size > 0 ? data[0] % 130 : 0;
  int status = 0;
  Tabll(kSuiteSlot, 1, count, status, t);
  return 0;
}
