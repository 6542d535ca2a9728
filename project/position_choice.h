// The choice file "pos_dum" of the work directory (path slot 4): the
// positions of the project that match a typed pattern, collected for the
// pull-down list of the position fields, which reads them and, when several
// are marked, writes the marks back. Unformatted, direct access, records of
// 36 bytes, record n = entry n of the list:
//   0 position name (16), 16 position number "(i5)", 21 program code (5),
//  26 mark "(i2)" (1 marked, 0 not), 28 text (8, blank when built)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace vx::project {

inline constexpr std::string_view kChoiceFile = "pos_dum";
inline constexpr std::size_t kChoiceRecordLength = 36;
inline constexpr std::int32_t kChoiceChannel = 20;

struct ChoiceEntry {
  Text<16> name;
  std::int32_t number = 0;
  Text<5> code;
  std::int32_t mark = 0;
  Text<8> text;
};

std::string EncodeChoiceEntry(const ChoiceEntry& e);
// A record of another length or with a number field that does not convert
// reads as a blank entry with number 0 and mark 0.
ChoiceEntry DecodeChoiceEntry(std::string_view record);

// Opens "pos_dum" on the choice channel (status "UNKNOWN").
void OpenChoiceFile(std::int32_t& status);
// Record n of the open choice file; an unreadable record reads blank with
// number 0.
void ReadChoiceEntry(std::int32_t n, Text<5>& code, Text<16>& name, std::int32_t& mark, std::int32_t& number,
                     Text<8>& text);
// Writes record n; the failure's code, 0 when written.
std::int32_t WriteChoiceEntry(std::int32_t n, const Text<5>& code, const Text<16>& name, std::int32_t mark,
                              std::int32_t number, const Text<8>& text);

// Whether a position (not free, its name matching the pattern) belongs into
// the list for the position action: edit (3) wants the caller's code and an
// input file unless the program keeps none; batch and output (4 to 7) want
// the caller's code, an input file and a last save that was a regular one
// (value 15 is 0); any other action takes none.
bool ChoiceMatches(std::int32_t action, std::string_view callerCode, std::string_view positionCode,
                   std::string_view flags, std::int16_t value15, bool programKeepsNoInputFile);

// The name test of the position fields ("*" and "?" over 16 characters);
// the input layer supplies it.
using NameMatcher = std::function<bool(std::string_view name, std::string_view pattern)>;

// Builds "pos_dum" for the current position action (commal) from the
// position list: count is the number of entries written. With built set
// and the same pattern as the last build nothing is searched again. The
// file is opened except for the batch action (its caller keeps it open) and
// stays open for the list; the list is loaded and released as user 1
// except for actions 3 and 4, whose callers hold it.
void Posss(const Text<5>& code, const Text<16>& pattern, bool& built, std::int32_t& count,
           const NameMatcher& matches);

}  // namespace vx::project
