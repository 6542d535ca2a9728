// The path file "RECHNEN" through the loader of the path table (and the
// project search it falls back on).
#include "project/fuzz/fuzz_suite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::project;
  fuzz::Root();
  fuzz::Put("p1w/RECHNEN", data, size);
  fuzz::Guarded([] {
    std::int32_t status = 0;
    LoadPathTable(1, status, 7, "RECHNEN");
    for (std::int32_t slot = 1; slot <= 10; ++slot) (void)SlotPath(slot);
  });
  fuzz::SetSlots();
  return 0;
}
