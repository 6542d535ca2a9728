// File channels and `Openan`, the one routine through which the programs
// open, create, delete and test files: a channel number stands for an open
// file of the run-time kit (text lines, unformatted sequential records or
// direct-access records), the name is formed from a path slot and a short
// file name in DOS form and resolved when the file is opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/io_error.h"

namespace vx::project {

// Open statuses.
inline constexpr std::int32_t kOpenNew = 1;
inline constexpr std::int32_t kOpenOld = 2;
inline constexpr std::int32_t kOpenUnknown = 3;
inline constexpr std::int32_t kOpenDelete = 4;
inline constexpr std::int32_t kOpenTest = 5;
// Forms and accesses.
inline constexpr std::int32_t kFormatted = 1;
inline constexpr std::int32_t kUnformatted = 2;
inline constexpr std::int32_t kDirect = 1;
inline constexpr std::int32_t kSequential = 2;
inline constexpr std::int32_t kAppend = 3;
// Incoming status of an optional file.
inline constexpr std::int32_t kOptional = -1;
// Passed back for "LPOSN" when it may not be written (no permission or a
// read-only file system), without a message.
inline constexpr std::int32_t kLastPositionReadOnly = 6414;

// The full DOS name of a file: the slot's path (its stored length) and the
// name (its first nameLength characters), or the name alone for slot 0.
std::string FullName(std::int32_t slot, std::int32_t nameLength, std::string_view name);

// Opens the file on the channel (see the open statuses above). Status out:
// 0 opened; for kOpenTest 1 when it exists, else 0; 1 for a missing optional
// file; kLastPositionReadOnly for "LPOSN". Any other failure shows the open
// error with the full name and ends the program ("ENDE ").
void Openan(std::int32_t channel, std::int32_t& status, std::int32_t nameLength, std::string_view name,
            std::int32_t openStatus, std::int32_t form, std::int32_t access, std::int32_t recordLength,
            std::int32_t slot, std::int32_t ignored = 0);

// Closes the channel: what was written is on the disk, or the failure is shown
// and the status is its code (0 when the channel closed cleanly).
void CloseUnit(std::int32_t channel, std::int32_t& status);
void CloseUnitStatus(std::int32_t channel, std::int32_t& status, std::int32_t unused);
// Closes every channel (at the end of the program).
void CloseAllUnits();

bool UnitOpen(std::int32_t channel);
// The full DOS name and the Linux path of an open channel.
std::string UnitName(std::int32_t channel);
std::optional<std::filesystem::path> UnitPath(std::int32_t channel);

// Formatted sequential channels: the next line (kPastEnd after the last), and
// a line written at the current place (what followed it is gone, as with a
// sequential file).
[[nodiscard]] IoStatus ReadLine(std::int32_t channel, std::string& line);
[[nodiscard]] IoStatus WriteLine(std::int32_t channel, std::string_view line);
// Back to the first line.
void Rewind(std::int32_t channel);

// Unformatted sequential channels: one record.
[[nodiscard]] IoStatus ReadRecord(std::int32_t channel, std::string& record);
[[nodiscard]] IoStatus WriteRecord(std::int32_t channel, std::string_view record);

// Direct-access channels: record n (from 1).
[[nodiscard]] IoStatus ReadRecord(std::int32_t channel, std::int64_t n, std::string& record);
[[nodiscard]] IoStatus WriteRecord(std::int32_t channel, std::int64_t n, std::string_view record);

}  // namespace vx::project
