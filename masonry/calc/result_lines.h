// The line helpers and the record sizes that the writers of the result list
// share: blanking columns of an 80-column line, blank padding, and the word
// counts of the records of a wall block in "arb8".
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx::masonry::result_lines {

inline constexpr int kMaxSegments = 50;
inline constexpr int kMaxStrips = 999;
inline constexpr int kCombinationWords = 70;
inline constexpr int kStripGroups = 10;
inline constexpr int kPointLoadWords = 19;
inline constexpr int kIntervalWords = 7;
inline constexpr int kCutPointWords = 13;
inline constexpr int kLevelStripWords = 8;
inline constexpr int kBearingWords = 20;
inline constexpr int kPlateLoadWords = 8;
inline constexpr std::int64_t kHeaderWords = 31;  // 124 bytes: counts, 10 status records, 10 block offsets

// Blanks columns from..to (1-based) of an 80-column line.
inline void Blank(std::string& line, int from, int to) {
  for (int c = std::max(from, 1); c <= to && c <= static_cast<int>(line.size()); ++c)
    line[static_cast<std::size_t>(c - 1)] = ' ';
}

inline std::string Padded(std::string_view s, std::size_t width = 80) {
  std::string out(s.substr(0, std::min(s.size(), width)));
  out.resize(width, ' ');
  return out;
}

}  // namespace vx::masonry::result_lines
