// The path table `allgpf` (ten directories, loaded from the path file
// "RECHNEN"), the search for a project when the current one has no position
// list, and the routines that read and set the current project in the path
// file and read project names.
//
// Path file: direct access, records of 52 bytes; record 5 + i - 1 holds slot
// i as a two-byte little-endian length and 50 characters. A project directory
// is "X:\VENDRIX\Wn\D1\" (n = 1 to 80); its name is the first line of
// "X:\VENDRIX\Wn\$.NAM".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace vx::project {

inline constexpr std::size_t kPathRecordLength = 52;
inline constexpr std::size_t kPathFileText = 50;
inline constexpr std::string_view kSuiteFolderPath = "\\vendrix\\p1w\\";
inline constexpr std::string_view kNameFile = "\\vendrix\\p1w\\nampr.txt";
inline constexpr int kMaxProjectNumber = 80;

struct Allgpf {
  std::array<Text<80>, 10> path;
  std::array<std::int16_t, 10> length{};
};
Allgpf& allgpf();

// One record of the path file: two-byte length (at most 50) and 50 characters.
std::string EncodePathRecord(std::int32_t length, std::string_view text);

// The path of slot (1 to 10) up to its stored length; "" for other slots.
std::string SlotPath(std::int32_t slot);

void Pfadx(std::int32_t slot, std::int32_t& length, Text<80>& path);
// Sets the slot in memory; returns the length.
std::int32_t SetPathSlot(std::int32_t slot, std::int32_t length, std::string_view path);
void WritePathSlot(std::int32_t slot, std::int32_t length, std::string_view path, std::int32_t channel,
                   std::int32_t& status, std::int32_t alsoInMemory, std::int32_t pathFileLength,
                   std::string_view pathFile);
void WritePathRecord(std::int32_t record, std::int32_t length, std::string_view text, std::int32_t channel,
                     std::int32_t& status, std::int32_t pathFileLength, std::string_view pathFile);
void ReadPathRecord(std::int32_t record, std::int32_t& length, Text<50>& text, std::int32_t channel,
                    std::int32_t& status, std::int32_t pathFileLength, std::string_view pathFile);

// Loads the table; finds a project when slot 2 holds no position list.
// Without a project on any drive: the message, then the program ends.
void LoadPathTable(std::int32_t channel, std::int32_t& status, std::int32_t pathFileLength,
                   std::string_view pathFile);

// "X:\VENDRIX\Wn\D1\" and "X:\VENDRIX\Wn\$.NAM".
std::string ProjectDirectory(char drive, std::int32_t number);
std::string ProjectNameFile(char drive, std::int32_t number);

// The drives that the drive map offers, C to Z, and whether one is ready
// (mapped and its directory there).
std::vector<char> AvailableDrives();
std::int32_t DriveReady(char drive);

// The current project: drive ("X:"), name (38 characters, the 38th blank),
// number. 1 when read, 0 when a file cannot be opened.
std::int32_t ReadCurrentProject(Text<2>& drive, Text<38>& name, std::int32_t& number);
std::int32_t ReadProjectOfPath(std::string_view projectDirectory, Text<2>& drive, Text<38>& name,
                               std::int32_t& number);
std::int32_t ReadProjectName(char drive, std::int32_t number, Text<38>& name);
std::int32_t SetCurrentProject(char drive, std::string_view name, std::int32_t number);

// The three lines of the project-name file (missing lines blank); false when
// it cannot be read. Writing keeps lines 2 and 3 whole.
bool ReadNameFile(std::string_view dosName, std::array<std::string, 3>& lines, bool createMissing);
bool WriteNameFile(std::string_view dosName, const std::array<std::string, 3>& lines);

}  // namespace vx::project
