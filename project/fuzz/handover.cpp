// The readers of the chain file "STAPCOM" and of the last position "LPOSN".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "project/handover.h"
#include "runtime/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto lines = vx::SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
  vx::project::Stapcom s;
  vx::project::ParseStapcom(lines, s);
  (void)vx::project::StapcomLines(s);
  vx::project::LastPosition p;
  if (vx::project::ParseLastPosition(lines, p)) (void)vx::project::LastPositionLines(p);
  return 0;
}
