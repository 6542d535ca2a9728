// Arbitrary bytes as the result file in the result array: the kernel message
// of every wall reads only words that exist (a word beyond reads as 0) and
// never crashes, whatever the status and failure records hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "masonry/calc/kernel_messages.h"
#include "masonry/calc/result_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::masonry;
  static const MessageMasks masks = [] {
    MessageMasks m;
    m.mask100.assign(24, "");
    m.mask101.assign(24, "Hinweis");
    m.mask100[1] = "(' Wand',I3,': Fehler',5I6)";
    m.mask100[19] = "('Abschnitt',I3,F7.2)";
    m.mask100[20] = "(F7.2)";
    return m;
  }();
  RARRAY().Assign(std::string_view(reinterpret_cast<const char*>(data), size));
  std::size_t lines = 0;
  for (int mode = 0; mode <= 1; ++mode)
    for (int wall = 1; wall <= 10; ++wall)
      (void)Mw_aerr(wall, mode, masks, [&](std::string_view) { ++lines; });
  const FailureState& f = failureState();
  if (f.failureClass < 0 || (f.failureClass > 10 && f.failureClass != 100)) __builtin_trap();
  (void)lines;
  return 0;
}
