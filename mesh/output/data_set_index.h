// The index of the cutting-sketch data set in its directory (path slot 3):
// "ITTT" gives the values that records 1 and 2 of "INFM" take. Both files
// come from outside and are read within their records.
#pragma once

#include <cstdint>
#include <string>

namespace vx::mesh {

inline constexpr std::int32_t kDataSetSlot = 3;
inline constexpr std::size_t kInfmLength = 44;

// The two "INFM" records written from record 2 and the values A and B.
struct InfmRecords {
  std::string first, second;
};
InfmRecords RewriteInfm(const std::string& record2, std::int32_t a, std::int32_t b);

// Reads value A (record seriesCount) and B (record 1) of "ITTT" and
// rewrites records 1 and 2 of "INFM"; a missing record, or a series without
// rows, is refused with a message and "INFM" stays as it is.
void UpdateDataSetIndex(int seriesCount);

}  // namespace vx::mesh
