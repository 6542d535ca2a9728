// The plan record arb2, short and long.
#include "mesh/files/fuzz/fuzz_setup.h"
#include "mesh/files/position_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::mesh;
  fuzz::Put("arb2", data, size);
  for (int mode : {1, 6, 11}) {
    PlanRecord p;
    int status = 0;
    Plansl(mode, status, p);
  }
  return 0;
}
