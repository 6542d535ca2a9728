// The index file INFM of the cutting-sketch data set, read and rewritten
// by the index update over a well-formed ITTT of 15 values. A rewritten
// file keeps its other records and has at least its two.
#include <filesystem>
#include <string>

#include "mesh/files/fuzz/fuzz_setup.h"
#include "mesh/output/data_set_index.h"
#include "runtime/le.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::mesh;
  static bool once = [] {
    fuzz::Folder();
    vx::project::SetPathSlot(kDataSetSlot, 5, "C:\\W\\");
    return true;
  }();
  (void)once;
  std::string ittt;
  for (std::uint32_t v = 1; v <= 15; ++v) {
    char b[4];
    vx::EncodeU32(b, v);
    ittt.append(b, 4);
  }
  fuzz::Put("ITTT", reinterpret_cast<const std::uint8_t*>(ittt.data()), ittt.size());
  fuzz::Put("INFM", data, size);
  UpdateDataSetIndex(15);
  std::error_code ec;
  const auto after = std::filesystem::file_size(fuzz::Folder() / "INFM", ec);
  if (!ec && after < size) __builtin_trap();
  return 0;
}
