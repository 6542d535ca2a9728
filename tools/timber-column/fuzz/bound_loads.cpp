// The bound-load file of timber-column over arbitrary text: every cell taken
// lies in the lists' bounds and holds a finite value (or "none").
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "timber/calc/kernel.h"
#include "tools/timber-column/bound_loads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::map<std::tuple<int, int, int>, double> values;
  std::string error;
  if (!vx::timber::ParseBoundLoads(std::string_view(reinterpret_cast<const char*>(data), size), "bound", values,
                                   error))
    return 0;
  for (const auto& [cell, v] : values) {
    const auto [l, r, c] = cell;
    if (l < 1 || l > 2 || r < 1 || r > 10 || c < 1 || c > 5) std::abort();
    if (!std::isfinite(v) && v != vx::timber::kLoadNotObtainable) std::abort();
  }
  return 0;
}
