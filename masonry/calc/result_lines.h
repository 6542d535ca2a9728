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

// The blanking of a row of the stress tables of three rows (row 1 head, 2
// middle, 3 foot): on later combinations the segment number (when
// blankSegment) and the safety factor of the head row; on the middle and
// foot rows the segment number, the combination and the safety factor; on
// head and foot the buckling factor; on a failing row its values from
// column 35.
inline void BlankStressRow(std::string& line, int row, bool laterCombination, bool blankSegment, bool failingRow) {
  if (laterCombination) {
    if (blankSegment) Blank(line, 1, 3);
    if (row == 1) Blank(line, 56, 61);
  }
  if (row == 2 || row == 3) {
    Blank(line, 1, 3);
    Blank(line, 9, 12);
    Blank(line, 56, 61);
  }
  if (row == 1 || row == 3) Blank(line, 62, 66);
  if (failingRow) Blank(line, 35, 80);
}

inline std::string Padded(std::string_view s, std::size_t width = 80) {
  std::string out(s.substr(0, std::min(s.size(), width)));
  out.resize(width, ' ');
  return out;
}

}  // namespace vx::masonry::result_lines
