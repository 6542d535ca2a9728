// The end of a program: the next-program code names what comes next (the
// edition's manager, the list viewer on the position's list, or another
// program of the suite), `DispatchNextProgram` starts it through the common
// services, and the process ends as a ProgramEnd. Also the reads of the
// program-name file "pronamew" and of the project catalogue "cpr00000.000".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace vx::project {

// What the status clock shows while the next program loads; the screen layer
// installs the real one (the clock's mode 2).
void SetLoadingClockHook(std::function<void()> hook);

// Does not return: throws vx::ProgramEnd (status 0, or 1 when the next
// program could not be started).
[[noreturn]] void Chai30(std::string_view code);
// Starts what the code names. Returns true when a program was started or an
// open viewer took the list (the caller then ends the process), false when a
// start was refused (the message has been shown). The manager codes end the
// process at once (ProgramEnd 0).
bool DispatchNextProgram(std::string_view code);
// "ENDE " ends the process with exitStatus; any other code is started with
// Run_Next_Program and Chaiet returns.
void Chaiet(std::string_view code, int exitStatus = 0);

// The argument vector that DispatchNextProgram hands to the list viewer for
// an "AUSG" code (empty when nothing is to be started), and the list path
// that is first offered to an open viewer. Exposed for the tests.
struct ViewerStart {
  std::vector<std::string> args;  // "lister32", "/p", "/s", name2, "/prj", dir, "/pos", file (UTF-8)
  std::string listPath;           // DOS form
  bool offerToOpenViewer = false;
};
ViewerStart ViewerArguments(std::string_view code);

// The list viewer's project directory from the catalogue of the drive of slot
// 2: "X:\" + the name of the last "$NAME:" line before the "$PFAD:" line of
// the project + "\". Without catalogue or matching line: slot 2 itself.
void ReadProjectPath(std::string& directory, std::int32_t& length);
// The directory name the catalogue's lines give for a project folder code
// ("W4\", "W12"), nullopt when no "$PFAD:" line matches or no "$NAME:" line
// came before it. Exposed for the tests and the fuzz target.
std::optional<std::string> CatalogueDirectory(const std::vector<std::string>& lines,
                                              std::string_view folderCode);

// One record of the program-name file.
struct ProgramNameRecord {
  Text<12> name1;
  Text<12> name2;
  Text<30> title;
};
inline constexpr std::size_t kProgramNameRecordLength = 58;
ProgramNameRecord DecodeProgramNameRecord(std::string_view record);
std::string EncodeProgramNameRecord(const ProgramNameRecord& r);

// The program a file name of a program table names: a name with inner
// blanks ("timwin  .EXE") names the executable before them ("timwin").
std::string ProgramFileName(std::string_view fileName);

// The program number of a code ("K.734" -> 734), nullopt when digits 3 to 5
// are not a number.
std::optional<std::int32_t> ProgramNumber(std::string_view code);

void Pronsl(std::int32_t channel, std::int32_t& status, std::string_view code, Text<50>& title);
void Pronl(std::int32_t channel, std::int32_t& status, std::string_view code, Text<50>& title);
void Prbezl(std::int32_t channel, std::string_view code, Text<30>& title, std::int32_t& status,
            std::int32_t incomingStatus);
// The whole record of a program (for the dispatcher); reads on the channel.
bool ReadProgramNameRecord(std::int32_t channel, std::string_view code, ProgramNameRecord& record);

}  // namespace vx::project
