// The series index INFM.DAT, through the index loader.
#include "mesh/files/fuzz/fuzz_setup.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::mesh;
  // Done on the first input only. Folder() has to precede Zstawa, which works through the path
  // slots mapped there.
  static bool once = [] {
    std::array<Name, 10> names;
    std::array<std::int32_t, 20> values{};
    values.fill(1);
    int status = 0;
    fuzz::Folder();
    Zstawa(kSuiteSlot, 1, status, names, values);
    return true;
  }();
  (void)once;
  fuzz::Put("INFM.DAT", data, size);
  static Stahlco r;
  int status = 0;
  Init(r, status);
  // The trap turns a storage count outside the table into a crash that the fuzzer reports.
  if (r.seriesIndex.storageCount < 0 || r.seriesIndex.storageCount > kSeriesRows) __builtin_trap();
  return 0;
}
