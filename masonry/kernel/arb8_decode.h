// The decoder of the result file "arb8": every record of the writers, read
// back from the file's bytes with its bounds checked, and a text dump of a
// whole file (one field per line, in file order).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "masonry/kernel/arb8_records.h"

namespace vx::masonry::arb8 {

// A fixed record at offset; false when it does not lie wholly in the file.
template <class R>
bool DecodeAt(std::string_view file, std::int64_t offset, R& out) {
  if (offset < 0 || static_cast<std::uint64_t>(offset) > file.size()) return false;
  ByteReader r(file.substr(static_cast<std::size_t>(offset)));
  return DecodeRecord(r, out);
}

// The variable records; *end receives the offset behind the record.
bool DecodeCut(std::string_view file, std::int64_t offset, CutRecord& out, std::int64_t* end = nullptr);
bool DecodeLevel(std::string_view file, std::int64_t offset, LevelRecord& out,
                 std::int64_t* end = nullptr);
// A complete SegmentRecord of a wall with `combinations` load combinations.
bool DecodeSegment(std::string_view file, std::int64_t offset, int combinations, SegmentRecord& out,
                   std::int64_t* end = nullptr);

// A list of items with `combinations` records each (the wall's reported
// combinations): out receives the records item by item, *items the count.
template <class R>
bool DecodeList(std::string_view file, std::int64_t offset, int combinations, std::vector<R>& out,
                std::int64_t* end = nullptr, int* items = nullptr) {
  if (offset < 0 || static_cast<std::uint64_t>(offset) > file.size() || combinations < 0) return false;
  ByteReader r(file.substr(static_cast<std::size_t>(offset)));
  std::int16_t count = 0, again = 0;
  if (!r.i16(count) || !r.i16(again) || count < 0 || count != again) return false;
  const std::size_t records = static_cast<std::size_t>(count) * static_cast<std::size_t>(combinations);
  if (records > r.remaining()) return false;  // every record takes at least one byte
  out.assign(records, R{});
  for (auto& rec : out)
    if (!DecodeRecord(r, rec)) return false;
  if (end) *end = offset + static_cast<std::int64_t>(r.position());
  if (items) *items = count;
  return true;
}
bool DecodePlateLoadList(std::string_view file, std::int64_t offset,
                         std::vector<PlateLoadGroup>& out, std::int64_t* end = nullptr);

// The whole file as text: the header (or the 14-byte input-error form),
// then every wall block. A record that does not decode is named with its
// byte offset and the dump goes on where it can.
std::string DumpArb8(std::string_view file);

// A short summary per wall, as a test aid: its status, its material and the
// segment that governs each of the four result groups (edge stress, shear,
// and both in the horizontal-force case; -1 none).
std::string SummarizeArb8(std::string_view file);

// Whether the block of a wall with result code 0 holds a real that is not
// finite (a test and fuzz aid: such a value must never read as a result).
bool CalculatedWallHoldsNonFinite(std::string_view file);

}  // namespace vx::masonry::arb8
