// A storage-mat table in either form, both layouts.
#include "mesh/files/fuzz/fuzz_setup.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::mesh;
  fuzz::Put("TABM1.DAT", data, size);
  static SeriesTableData t;
  // Taken from the last byte, so the count (255 gives 125) can vary while the start of the file
  // stays the same.
  const int count = size > 0 ? data[size - 1] % 130 : 0;
  int status = 0;
  Tabml(kSuiteSlot, 1, count, 7, status, t);
  Tabml(kSuiteSlot, 1, count, 0, status, t);
  return 0;
}
