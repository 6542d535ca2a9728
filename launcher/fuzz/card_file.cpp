// Reads arbitrary bytes as a card file and writes the card back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "launcher/cards/cardformat.h"

// Traps when a card that was read, written and read again has a different number of items; only
// the count is compared, not the items' contents.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const vx::IniFile ini = vx::IniFile::FromText(vx::launcher::TextAsUtf8(bytes));
  // The callback gives a fixed answer, so the result depends on the input bytes alone.
  const auto card = vx::launcher::ReadCard(ini, "C:/CARDS/FUZZ.MDL",
                                           [](const std::string&) { return std::optional<std::uint32_t>(0x10001); });
  const auto again = vx::launcher::ReadCard(vx::IniFile::FromText(vx::launcher::WriteCard(card).text()), "FUZZ.MDL", {});
  if (again.items.size() != card.items.size()) __builtin_trap();
  return 0;
}
