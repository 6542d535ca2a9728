// The position list "plann" of a project directory: one record of 400 bytes
// per position (record n is position n), and its in-memory copy in `vdx_pos`
// that the position menu, the choice list, the batch list and the save hold
// while they work. User 1 is the writer, user 2 a reader; the copy is freed
// when the last holder lets it go.
//
// Several programs and workstations share one list. The whole file is read
// under a shared open-file-description lock on "plann", and a writer puts
// back only the records it changed, one by one, under a short exclusive lock:
// what another program saved in between stays.
//
// Record layout (offsets from 0, code page 850, blank-padded):
//   0 file-kind flags of kinds 1 to 20 ("1"/"0"), 20 values 1 to 12 (I5),
//   80 version of the program that wrote it (in the place of value 13),
//   85 values 14 and 15 (I5), 95 user text (50), 145 creator (50),
//   195 creation date (25), 220 modification date (25), 245 first position
//   text (50), 295 second position text (50), 345 name (16), 361 program
//   code (5), 366 further state (34, carried unchanged).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace vx::project {

inline constexpr std::size_t kPositionRecordLength = 400;
inline constexpr std::int32_t kPositionListUnit = 55;
inline constexpr std::int32_t kPositionsPerPage = 20;
inline constexpr std::string_view kPositionListName = "plann";
// The name Porr gives a free entry.
inline constexpr std::string_view kFreeEntryMark = "xxxxxxxxxxxxxxxx";

namespace record {
inline constexpr std::size_t kFlags = 0;
inline constexpr std::size_t kValues = 20;
inline constexpr std::size_t kVersion = 80;
inline constexpr std::size_t kValues14 = 85;
inline constexpr std::size_t kUser = 95;
inline constexpr std::size_t kCreator = 145;
inline constexpr std::size_t kCreated = 195;
inline constexpr std::size_t kModified = 220;
inline constexpr std::size_t kText1 = 245;
inline constexpr std::size_t kText2 = 295;
inline constexpr std::size_t kName = 345;
inline constexpr std::size_t kCode = 361;
inline constexpr std::size_t kState = 366;
}  // namespace record

// The users of the list.
inline constexpr std::int32_t kListWriter = 1;
inline constexpr std::int32_t kListReader = 2;

// A record as the position list holds it.
struct PositionRecord {
  Text<20> flags;
  std::array<std::int32_t, 15> values{};  // value 13 is stored as the version
  Text<5> version;
  Text<50> user;
  Text<50> creator;
  Text<25> created;
  Text<25> modified;
  Text<50> text1;
  Text<50> text2;
  Text<16> name;
  Text<5> code;
  Text<34> state;
};
// The 400 bytes of a record: flags and values through "(20A1,15I5)", the
// version over characters 81 to 85, then the texts.
std::string EncodePositionRecord(const PositionRecord& r);
// A record read back: flags and values 1 to 12 with "(20A1,12I5)", values 14
// and 15 with "(2I5)"; value 13 is 0. A shorter text is blank-padded. False
// when a value field is not a number (the fields before it are kept).
bool DecodePositionRecord(std::string_view bytes, PositionRecord& r);

// True when the record's name and program code are both blank.
bool IsFreeRecord(std::string_view bytes);
// A valid date has "/" as its third and sixth character.
bool IsValidDate(std::string_view date);

// The cache. Statuses: 0 done, -1 (already loaded / nothing loaded), other
// values a failed allocation or file status.
std::int32_t LoadPositionList(std::int32_t user);
std::int32_t ReleasePositionList(std::int32_t user);
std::int32_t ReloadPositionList();
std::int32_t LoadPositionListFile(std::int32_t nameLength, std::string_view fileName);
std::int32_t FreePositionList();

// Writes one record: through the cache while user 1 holds it, else on the
// unit (the caller has "plann" open there with record length 400; it stays
// open for the caller's close).
void Plwr(std::int32_t number, std::int32_t unit, Text<20>& flags, std::array<std::int16_t, 15>& values,
          std::array<float, 15>& reals, Text<50>& text1, Text<50>& text2, Text<34>& state, Text<16>& name,
          Text<5>& code);
// Reads one record: from the cache while user 1 holds it, else from the unit.
void Plrr(std::int32_t number, std::int32_t unit, Text<20>& flags, std::array<std::int16_t, 15>& values,
          std::array<float, 15>& reals, Text<50>& text1, Text<50>& text2, Text<34>& state, Text<16>& name,
          Text<5>& code);

// Names and codes of the 20 entries of a page, from the cache; free entries
// and entries beyond the loaded records get the free-entry mark.
void Porr(std::int32_t page, std::int32_t unit, std::array<Text<16>, 20>& names, std::array<Text<5>, 20>& codes);

enum PositionSearchMode : std::int32_t {
  kCountFree = 0,
  kNewName = 1,
  kFindWithCode = 3,
  kFindRegularSave = 4,
  kFindWithCode5 = 5,
  kFindName = 8,
};
void Possr(std::int32_t unit, std::int32_t pages, std::int32_t mode, std::int32_t& freeCount, std::int32_t& result,
           std::int32_t& position, Text<5>& codeOut, const Text<16>& name, std::int32_t& codeIndex,
           const std::array<Text<5>, 5>& codes);

}  // namespace vx::project
