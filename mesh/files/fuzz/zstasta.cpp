// The state file ZSTASTA.DAT and the index loader over it.
#include "mesh/files/fuzz/fuzz_setup.h"
#include "mesh/files/position_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::mesh;
  fuzz::Put("ZSTASTA.DAT", data, size);
  std::array<Name, 10> names;
  std::array<std::int32_t, 20> values{};
  int status = 0;
  Zstala(kSuiteSlot, 1, status, names, values);
  if (status == 0) {
    StateWords st;
    TakeStateValues(st, values);
    // Whatever the file held, a successful load must leave word 8 in 1 to 10 and words 16 and 17
    // in 1 to 9.
    if (st[8] < 1 || st[8] > 10 || st[16] < 1 || st[16] > 9 || st[17] < 1 || st[17] > 9) __builtin_trap();
  }
  return 0;
}
