// The script of a headless run is read from outside: any bytes must parse or
// be refused with a message, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto actions = vx::console::ParseScript(
      std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!actions && error.empty()) __builtin_trap();
  if (actions)
    for (const auto& a : *actions)
      if (a.verb == vx::console::ScriptAction::kDump && a.text.find('/') != std::string::npos) __builtin_trap();
  return 0;
}
