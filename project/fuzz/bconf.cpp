// The configuration file's reader over arbitrary text: 35 lines of words.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "project/bconf.h"
#include "runtime/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto lines = vx::SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
  vx::project::Bconf b;
  vx::project::ParseBconf(lines, b);
  // Every write-back must keep the lines at their width.
  vx::project::bconf() = b;
  for (int n : {6, 11, 29, 33, 63}) vx::project::SetConfigValue(n, -2147483647 - 1);
  (void)vx::project::BconfFileLines(vx::project::bconf());
  return 0;
}
