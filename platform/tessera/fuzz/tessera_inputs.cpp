// The texts the common services read from outside: lock files (written by
// any program of any user of a project), the page-numbering file and the
// list viewer's request lines. The first byte chooses the reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/tessera/linux_tessera.h"
#include "platform/tessera/list_viewer_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      const auto h = vx::tessera::ParseLockHolder(text);
      if (h.user.size() > 50 || h.host.size() > 64 || h.pid < 0) __builtin_trap();
      break;
    }
    case 1: {
      std::int32_t a = 0, b = 0;
      vx::tessera::ParsePageNumbering(text, a, b);
      break;
    }
    default: {
      const auto p = vx::tessera::ParseListViewerRequest(text);
      if (p && (p->native().empty() || p->native().front() != '/')) __builtin_trap();
      break;
    }
  }
  return 0;
}
