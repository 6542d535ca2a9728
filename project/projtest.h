// The load-transfer test before a calculation: whether the positions from
// which the current position takes loads over must be calculated first, or
// whether the loads taken over must be refreshed; and the way back to the
// asking position after a supporting one was calculated. The masonry and the
// timber calculation programs run it with their own program file names.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vx::project {

// The work list of a chain of supporting calculations (work directory).
inline constexpr std::string_view kChainWorkList = "Arb_LW";
// The hand-over copy and the return file in a supporting position's directory.
inline constexpr std::int32_t kHandoverCopy = 30;
inline constexpr std::int32_t kReturnFile = 31;

// The walk of the binding tree; empty: the store's CheckTree with the
// common services' modification date (tests hand in another store).
using TreeCheck = std::function<std::int16_t(std::string_view bindFile, std::string& s1, std::string& s2)>;
void SetTreeCheck(TreeCheck check);

// Runs the test for the current position (compos). Returns when the
// calculation may go on; every other outcome ends the program.
void Projtest(std::string_view programFile);

// Has the supporting position S (a DOS path ending in its data-file name)
// calculated first; returns only for a position of the sibling family, whose
// kernel has then run.
void RecalcSupportingPosition(const std::string& s, const std::string& other, std::string_view programFile);

// The box of the test: kind 1 error, 2 warning; names without their
// trailing blanks. Status 0 shows nothing.
void ShowLoadTransferError(int kind, std::string_view codeText, int status, std::string_view name1,
                           std::string_view name2);

// True when the directories and the 11-character data-file names of the two
// paths differ (without regard to case, after resolving both).
bool DataFileDiffers(std::string_view path1, std::string_view path2);

// The question whether the supporting position is to be calculated first.
bool AskRecalculation();

// The strings of the message library "Vexomsg.deu" of the suite folder,
// converted to code page 850; nullopt (after the warning box) when missing.
std::optional<std::map<int, std::string>> LoadMessageLibrary();
// The strings of a library text (UTF-8 lines "number<TAB>text").
std::map<int, std::string> ParseMessageLibrary(std::string_view text);

// Title (50) and file name (31) of a program code from "pronamew"; the
// title's length, 0 when the code has no program.
std::int32_t Get_Program_Name(std::string_view code, std::string& title, std::string& fileName);
void Set_QXMan_Event();

// In a batch run (output mode 2): the current position's entry of "STAP"
// that the batch driver handed over ("   0") becomes "  -1", so that the
// driver does not count an early end as calculated.
void MarkBatchEntrySkipped();

// An end before the calculation: in a batch run the position's handed-over
// entry of "STAP" is marked as passed over and the batch driver goes on;
// otherwise the program stops. Does not return.
[[noreturn]] void StopCalculation();

// The way back: the return file (kind 031) of the current position in its
// directory, when there. Its hand-over copy (kind 030) becomes "arbi" again,
// both files are deleted, and the program it names is returned, to be
// chained to; "" when there is none (a return file that cannot be used is
// deleted with a message).
std::string TakeReturnFile();

}  // namespace vx::project
