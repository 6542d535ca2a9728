// The small text files that carry state from one program to the next and
// from one run to the next: the chain file "STAPCOM" (suite folder, 43 lines,
// one value each), the last position "LPOSN" and the control file "steuern"
// (both in the project directory).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/io_error.h"
#include "runtime/text.h"

namespace vx::project {

inline constexpr int kStapcomLines = 43;

struct Stapcom {
  std::int32_t batchWord = 0;
  std::array<std::int32_t, 20> settings{};
  std::int32_t positionAction = 0;
  std::int32_t batchInteger1 = 0;
  std::int32_t batchInteger2 = 0;
  std::int32_t positionNumber = 0;
  std::int32_t pageState = 0;
  std::int32_t batchWordD = 0;
  std::int32_t batchWordC = 0;
  std::int32_t batchWordE = 0;
  std::int32_t flag = 0;
  std::array<float, 3> reals{};
  Text<16> name;
  Text<12> programName;
  Text<50> text1;
  Text<50> text2;
  Text<14> field;  // carried by the callers, never written
  Text<80> footer1;
  Text<80> footer2;
  std::array<std::int32_t, 4> batchWords{};
};

// The 43 lines of the file.
std::vector<std::string> StapcomLines(const Stapcom& s);
// Reads the lines into s; after the first line that is missing or not a
// number the rest keep their values. Returns the number of the failed line,
// 0 when all 43 were read.
int ParseStapcom(const std::vector<std::string>& lines, Stapcom& s);

// The caller has opened the channel; both close it. status 0, or the number
// of the line where reading stopped.
void Sstapcom(const Stapcom& s, std::int32_t channel, std::int32_t& status);
void Lstapcom(Stapcom& s, std::int32_t channel, std::int32_t& status);

// The chain file's items from and into the shared records.
Stapcom StapcomFromRecords();
void StapcomToRecords(const Stapcom& s);

struct LastPosition {
  std::int32_t number = 1;
  Text<16> name;
  Text<50> text1;
  Text<50> text2;
  Text<5> code;
};
std::vector<std::string> LastPositionLines(const LastPosition& p);
// false when a line is missing or the number is not one.
bool ParseLastPosition(const std::vector<std::string>& lines, LastPosition& p);

// Reads "LPOSN" of the project directory; a missing or short file gives the
// defaults (number 1, blanks), which are written back. On success the
// channel stays open.
void ReadLastPosition(std::int32_t channel, std::int32_t& status, LastPosition& p);
// Writes "LPOSN"; a project directory that may not be written is passed over.
void WriteLastPosition(std::int32_t channel, std::int32_t& status, const LastPosition& p);

// Reads "steuern" (opened by the caller): pages, three values, print counter A.
void Lsteun(std::int32_t& pages, std::array<std::int32_t, 3>& values, std::int32_t& counterA,
            std::int32_t channel);
std::vector<std::string> SteuernLines(std::int32_t pages, const std::array<std::int32_t, 3>& values,
                                      std::int32_t counterA);

}  // namespace vx::project
