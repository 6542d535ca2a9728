// The configuration file "bconf" (suite folder, 35 lines of 80 characters of
// blank-separated numbers) read into 100 values and the 35 lines, the word
// routines on such lines, and the accessors of the shared print and batch
// record and of the print header.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace vx::project {

inline constexpr int kBconfLines = 35;
inline constexpr int kBconfValues = 100;
inline constexpr std::size_t kBconfWidth = 80;

// The table: 100 four-byte values (64, 65, 66, 77 and 78 are reals in the
// same four bytes) and the lines.
struct Bconf {
  std::array<std::int32_t, kBconfValues> values{};
  std::array<Text<80>, kBconfLines> lines;
};
Bconf& bconf();

// The value n (1 to 100) as an integer or as a real.
std::int32_t BconfValue(int n);
float BconfReal(int n);
bool IsRealValue(int n);

// Parses 35 lines (missing lines blank) into the table. Each word that is not
// a number (or leaves the 32-bit range) reads as 0 and gives one warning
// ("line n"); the warnings are returned.
std::vector<std::string> ParseBconf(const std::vector<std::string>& lines, Bconf& out);
// The lines as written: each cut after its last non-blank character.
std::vector<std::string> BconfFileLines(const Bconf& b);

void Lbconf(std::int32_t& status, std::int32_t channel, std::int32_t ignored = 0);
void Sbconf(std::int32_t& status, std::int32_t channel, std::int32_t ignored = 0);
// Value n; 0 for n outside 1 to 100.
void Uwbcx(std::int32_t n, std::int32_t& value);
// Sets value n without write-back; n outside 1 to 100 does nothing.
void SetConfigValueOnly(std::int32_t n, std::int32_t value);
// Sets value n (1 to 100) and rewrites its word in the lines for 6-11, 29-33, 63.
void SetConfigValue(std::int32_t n, std::int32_t value);
void SetConfigLine(std::int32_t n, std::int32_t length, std::string_view text);
void GetConfigLine(std::int32_t n, std::int32_t length, std::string& text);

// Word routines on the first `length` characters of a text: word w is the
// w-th run of non-blank characters that a blank follows.
// ok is false when the word is not a number (value 0 then).
void Idp13(std::int32_t& value, std::int32_t w, std::int32_t length, std::string_view text, bool* ok = nullptr);
void ReadRealWord(float& value, std::int32_t w, std::int32_t length, std::span<char> text, bool* ok = nullptr);
void ReplaceWord(std::int32_t value, std::int32_t w, std::int32_t length, std::span<char> text);
void Substr(std::span<char> target, std::int32_t targetLength, std::int32_t from, std::int32_t to,
            std::string_view source, std::int32_t sourceLength, std::int32_t first, std::int32_t last);

// 0 done, 1 refused.
std::int32_t Drucom(std::int32_t mode, std::int32_t n, std::int32_t& value);
// Mode 1 gets, mode 2 sets shared setting n (1 to 40).
void SettingAccess(std::int32_t mode, std::int32_t n, std::int32_t& value);
void SetPrintHeader(std::int32_t item, std::int32_t length, std::string_view text);

}  // namespace vx::project
