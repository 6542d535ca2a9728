// Help index and text files from outside: any bytes, split into an index and
// a text file, read for a few message and picture numbers. Every text read
// must keep within the dialog's 24 lines and the 80 x 25 grid.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/help_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = static_cast<std::size_t>(data[0]) * 4 < all.size() ? data[0] * 4u : all.size();
  vx::input::HelpFileSet files{vx::input::HelpFileNamesFor("fuzz"), std::string(all.substr(0, split)),
                               std::string(all.substr(split))};
  for (std::int32_t n : {1, -1, 2, -2, 3, -5, 9999, -2147483647 - 1}) {
    const auto t = vx::input::ReadHelpText(files, n);
    if (t.ok) {
      if (t.lines.empty() || t.lines.size() > 24 || !vx::input::HelpBoxOnGrid(t.box) || t.box.width > 78)
        __builtin_trap();
      for (const auto& l : t.lines)
        if (l.size() != static_cast<std::size_t>(t.box.width)) __builtin_trap();
    } else if (t.error.size() != 42) {
      __builtin_trap();
    }
    const auto p = vx::input::ReadHelpPicture(files, n);
    if (p.ok && !vx::input::HelpBoxOnGrid(p.box)) __builtin_trap();
  }
  return 0;
}
