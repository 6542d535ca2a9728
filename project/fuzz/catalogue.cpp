// The project catalogue "cpr00000.000": the directory of a project folder code.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "project/dispatch.h"
#include "runtime/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto lines = vx::SplitTextLines(text);
  for (std::string_view code : {"W1\\", "W12", ""}) (void)vx::project::CatalogueDirectory(lines, code);
  return 0;
}
