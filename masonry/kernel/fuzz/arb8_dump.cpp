// Fuzz target of the result-file decoder: any bytes give a dump and a
// summary, never a read outside the data.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "masonry/kernel/arb8_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const std::string text = vx::masonry::arb8::DumpArb8(file);
  if (text.empty()) __builtin_trap();
  (void)vx::masonry::arb8::SummarizeArb8(file);
  (void)vx::masonry::arb8::CalculatedWallHoldsNonFinite(file);
  return 0;
}
