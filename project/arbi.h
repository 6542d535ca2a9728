// The hand-over file "arbi" of the work directory (path slot 4): the current
// position, its files, the program and the project directory, one item per
// line (20 lines), from the program that chose the position to the one that
// works on it. The writer frees the position's lock, the reader takes it
// again, so that a position is locked while a program works on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace vx::project {

inline constexpr std::string_view kHandoverFile = "arbi";
inline constexpr int kHandoverLines = 20;

struct Handover {
  Text<20> flags;                         // line 1
  std::array<std::int16_t, 15> values{};  // line 2; value 13 reads back as 4
  std::array<float, 15> reals{};          // line 3, written only
  std::int32_t number = 0;                // line 4
  std::int32_t callerInteger = 0;         // line 5
  Text<50> text1;                         // line 6
  Text<50> text2;                         // line 7
  Text<34> state;                         // line 8
  Text<16> name;                          // line 9
  Text<14> inputFile;                     // line 10
  Text<5> code;                           // line 11
  std::int32_t programIndex = 0;          // line 12
  Text<5> version;                        // line 13
  Text<50> title;                         // line 14
  std::array<Text<14>, 3> names;          // lines 15 to 17
  Text<80> path;                          // line 18
  std::int32_t pathLength = 0;
  Text<12> programName;                   // line 19
  std::int32_t programNameLength = 0;
  Text<14> lastName;                      // line 20, when present
  std::int32_t lastNameLength = 0;
};

// The 20 lines of the file. The path of line 18 is that of the path slot
// (1 to 10) or the given path up to its length.
std::vector<std::string> HandoverLines(const Handover& h, std::int32_t pathSlot);
// Takes the lines into h as the reader does; false when a number line is
// not a number (the items of the other lines are still taken).
bool ParseHandover(const std::vector<std::string>& lines, Handover& h);

// True for a project directory "X:\VENDRIX\Wn\D1\" (n = 1 to 80), in any case.
bool IsProjectDirectory(std::string_view path);

// Writes "arbi" (made when it is not there) and, with position locking on,
// frees the position in the project directory of slot 2. status 0 or the
// file's failure, which has been shown.
void Plsir(std::int32_t channel, const Handover& h, std::int32_t pathSlot, std::int32_t& status);
// Writes "arbi" for the current position (compos) and the program file
// `program` of program index `programIndex` titled `title`: the names of
// the position's data files of kinds 1 to 3 are built first. status 0, or
// the failure of the names or of the file.
inline constexpr std::int32_t kHandoverChannel = 2;
void WriteCurrentHandover(const Text<12>& program, std::int32_t programIndex, const Text<50>& title,
                          std::int32_t& status);

// Reads "arbi" (it must exist); a file of fewer than 19 lines or with a
// number line that is not a number gives status 9 (damaged) with a message
// and changes nothing else. With position locking on, line 18 becomes
// the project directory (slot 2) and the position is locked for the user;
// when another program holds it the lock message is shown and the program
// ends with the next-program code "STAPEL". A directory of line 18 that is
// neither a project directory nor a path slot ends the program as a damaged
// file.
void Pllir(std::int32_t channel, Handover& h, std::int32_t& status);

}  // namespace vx::project
