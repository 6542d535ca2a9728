// Arbitrary bytes as the message library "Vexomsg.deu": the strings that the
// reader takes are numbered and code page 850.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "project/projtest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto strings =
      vx::project::ParseMessageLibrary(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& [number, text] : strings) {
    if (number < 0) __builtin_trap();
    if (text.find('\n') != std::string::npos) __builtin_trap();
  }
  return 0;
}
