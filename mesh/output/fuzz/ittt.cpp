// The value file ITTT of the cutting-sketch data set, as the index update
// reads it: the first input byte is the series' row count, the rest the
// file. A well-formed INFM is written anew at each run.
#include <string>

#include "mesh/files/fuzz/fuzz_setup.h"
#include "mesh/output/data_set_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::mesh;
  static bool once = [] {
    fuzz::Folder();
    vx::project::SetPathSlot(kDataSetSlot, 5, "C:\\W\\");
    return true;
  }();
  (void)once;
  if (size == 0) return 0;
  const int count = static_cast<signed char>(data[0]);
  fuzz::Put("ITTT", data + 1, size - 1);
  const std::string infm = std::string(kInfmLength, 'a') + "TABM9   Lagermatten Q/R " + std::string(20, '\0');
  fuzz::Put("INFM", reinterpret_cast<const std::uint8_t*>(infm.data()), infm.size());
  UpdateDataSetIndex(count);
  return 0;
}
