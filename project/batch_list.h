// The batch list "STAP" of the work directory (path slot 4): the positions
// that the calculation programs work through one after the other, under
// the batch driver. Unformatted, direct access, 60 records of 36 bytes:
//   0 position name (16), "xxxxxxxxxxxxxxxx" in an empty entry
//  16 program code (5), "xxxxx" in an empty entry
//  21 position number "(I4)", "xxxx" in an empty entry
//  25 status (4): blank waiting, "   0" handed to its calculation program,
//     "   1" done, "  -1" passed over; blank in an empty entry
//  29 blank (7)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace vx::project {

inline constexpr std::string_view kBatchListFile = "STAP";
inline constexpr std::size_t kBatchRecordLength = 36;
inline constexpr std::int32_t kBatchListEntries = 60;
inline constexpr std::int32_t kBatchListChannel = 21;

inline constexpr std::string_view kBatchStarted = "   0";
inline constexpr std::string_view kBatchDone = "   1";
inline constexpr std::string_view kBatchSkipped = "  -1";

struct BatchEntry {
  Text<16> name{"xxxxxxxxxxxxxxxx"};
  Text<5> code{"xxxxx"};
  std::int32_t number = 0;
  Text<4> status;

  // An entry that names no position (its name is the free mark).
  bool empty() const;
  // Waiting for its calculation: a position and a blank status.
  bool waiting() const { return !empty() && status.blank(); }
};

// The 36 bytes of an entry; an empty entry is written with its "x" fields.
std::string EncodeBatchEntry(const BatchEntry& e);
// An entry read back. A record of another length reads as an empty entry; a
// number field that is not a number reads as 0.
BatchEntry DecodeBatchEntry(std::string_view record);

// Opens "STAP" on the channel (unformatted, direct, 36 bytes, work
// directory) with the open status of `Openan` (kOpenOld, kOpenUnknown);
// status as `Openan` gives it (1 for a missing file opened kOpenOld with
// status kOptional coming in).
void OpenBatchList(std::int32_t channel, std::int32_t openStatus, std::int32_t& status);
// Entry n (1 to 60) of the open list; false past the end of the file or on
// a read failure (entry is then empty).
bool ReadBatchEntry(std::int32_t channel, std::int32_t n, BatchEntry& entry);
// Writes entry n; the failure's code (0 when written).
std::int32_t WriteBatchEntry(std::int32_t channel, std::int32_t n, const BatchEntry& entry);
// Sets all 60 entries empty; the first failure's code, 0 when written.
std::int32_t ClearBatchList(std::int32_t channel);

// How far a batch run has come, for the progress window of the calculation
// programs: the entries naming a position, those with a status (done,
// passed over or the one running), the name of the last of these, and
// (started - 1) / entries in percent, rounded; 0 for a list without entries
// or without a started one.
struct BatchProgress {
  std::int32_t entries = 0;
  std::int32_t started = 0;
  Text<16> lastStarted;
  std::int32_t percent = 0;
};
BatchProgress ProgressOf(const BatchEntry* first, std::size_t count);
// Reads "STAP" on the channel (at most 60 entries, not past its end) and
// closes it; a missing list has no entries.
BatchProgress ReadBatchProgress(std::int32_t channel);

}  // namespace vx::project
