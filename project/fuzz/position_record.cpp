// The position-list record's reader over arbitrary bytes; a record read
// back and written again keeps its texts in place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "project/position_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vx::project::PositionRecord r;
  vx::project::DecodePositionRecord(bytes, r);
  const std::string again = vx::project::EncodePositionRecord(r);
  if (again.size() != vx::project::kPositionRecordLength) std::abort();
  if (size >= vx::project::kPositionRecordLength &&
      again.substr(95) != bytes.substr(95, vx::project::kPositionRecordLength - 95))
    std::abort();
  (void)vx::project::IsFreeRecord(bytes);
  return 0;
}
