/*
 * Turns batch list entries into fixed 36-byte records and back, and works out how far a run has
 * come. OpenBatchList prepares the channel; the entry reads, writes and ClearBatchList then
 * address records by number from 1 and rely on that open unit. ReadBatchProgress does the whole
 * round itself: open, read in order, close, then hand the entries to ProgressOf, which touches no
 * file.
 */
#include "project/batch_list.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "project/position_list.h"
#include "project/units.h"
#include "runtime/fformat.h"

namespace vx::project {

bool BatchEntry::empty() const { return name == kFreeEntryMark; }

std::string EncodeBatchEntry(const BatchEntry& e) {
  std::string rec(kBatchRecordLength, ' ');
  if (e.empty()) {
    // 25 is 16 + 5 + 4: name, code and number are marked, while status and tail keep their blanks.
    rec.replace(0, 25, std::string(25, 'x'));
    return rec;
  }
  rec.replace(0, 16, e.name.view());
  rec.replace(16, 5, e.code.view());
  const fmt::Written w = fmt::Write("(I4)", {e.number});
  if (!w.records.empty()) rec.replace(21, 4, Text<4>(w.records.front()).view());
  rec.replace(25, 4, e.status.view());
  return rec;
}

BatchEntry DecodeBatchEntry(std::string_view record) {
  BatchEntry e;
  if (record.size() != kBatchRecordLength) return e;
  e.name = Text<16>(record.substr(0, 16));
  // Stops here because the number field of an empty entry holds "xxxx", not digits.
  if (e.empty()) return e;
  e.code = Text<5>(record.substr(16, 5));
  std::int32_t n = 0;
  if (fmt::Read("(I4)", record.substr(21, 4), {&n}).ok()) e.number = n;
  e.status = Text<4>(record.substr(25, 4));
  return e;
}

void OpenBatchList(std::int32_t channel, std::int32_t openStatus, std::int32_t& status) {
  const std::string name(kBatchListFile);
  Openan(channel, status, static_cast<std::int32_t>(name.size()), name, openStatus, kUnformatted, kDirect,
         static_cast<std::int32_t>(kBatchRecordLength), 4);
}

bool ReadBatchEntry(std::int32_t channel, std::int32_t n, BatchEntry& entry) {
  entry = BatchEntry{};
  std::string rec;
  if (!ReadRecord(channel, n, rec).ok()) return false;
  entry = DecodeBatchEntry(rec);
  return true;
}

std::int32_t WriteBatchEntry(std::int32_t channel, std::int32_t n, const BatchEntry& entry) {
  const IoStatus w = WriteRecord(channel, n, EncodeBatchEntry(entry));
  return w.ok() ? 0 : static_cast<std::int32_t>(w.code);
}

std::int32_t ClearBatchList(std::int32_t channel) {
  for (std::int32_t n = 1; n <= kBatchListEntries; ++n)
    if (const std::int32_t s = WriteBatchEntry(channel, n, BatchEntry{}); s != 0) return s;
  return 0;
}

BatchProgress ProgressOf(const BatchEntry* first, std::size_t count) {
  BatchProgress p;
  for (std::size_t i = 0; i < count; ++i) {
    const BatchEntry& e = first[i];
    if (e.empty()) continue;
    ++p.entries;
    if (e.status.blank()) continue;
    ++p.started;
    p.lastStarted = e.name;
  }
  // The last started entry counts as still running, hence started - 1: 3 started of 5 gives 100 *
  // 2 / 5 = 40. With all 5 started it gives 80, so 100 is not reached.
  if (p.entries > 0 && p.started > 1)
    p.percent = static_cast<std::int32_t>(std::lround(100.0 * (p.started - 1) / p.entries));
  return p;
}

BatchProgress ReadBatchProgress(std::int32_t channel) {
  std::int32_t s = kOptional;
  OpenBatchList(channel, kOpenOld, s);
  if (s != 0) return {};
  std::vector<BatchEntry> entries;
  BatchEntry e;
  // The next record number is the count read so far plus 1; the first failed read ends the list.
  while (entries.size() < static_cast<std::size_t>(kBatchListEntries) &&
         ReadBatchEntry(channel, static_cast<std::int32_t>(entries.size()) + 1, e))
    entries.push_back(e);
  CloseUnit(channel, s);
  return ProgressOf(entries.data(), entries.size());
}

}  // namespace vx::project
