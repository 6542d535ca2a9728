// The frame every list of the mat program shares: the list start with its
// title and heading records, the steel-grade line, the total-weight footer,
// the list end that hands over to the list viewer, and the one writer of a
// print line. The mat list and the round-bar list write into the print unit
// the main program opened on the position's list file; the series printouts
// open "DRUCK.LST" themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace vx::mesh {

// A numbered text of the lists: the default, cut to maxLength, passed
// through the text service under its number.
std::string ListText(std::int32_t number, std::string_view defaultText, std::int32_t maxLength);

// One output line: the text (length n) into the print list, or in screen
// output drawn at the text position with its margin.
void Fnwz6(std::int32_t length, std::string_view text);
// Installs Fnwz6 as the text service's print-line writer.
void InstallPrintLineWriter();

// Starts a list. openFlag 1 opens "DRUCK.LST" (slot 6) on the print unit
// first; 0 takes the print unit as open. status 0 when started.
void Rumad(std::int32_t& status, std::int32_t openFlag);
// The heading line of a list section (label, position name, "STAHLGUETE",
// grade) with the rule under it.
void PrintSteelGradeLine(std::string_view label, std::string_view steelGrade, std::int32_t& status);
// The footer with the per-execution weight and the total.
void PrintTotalWeight(double totalWeight, std::int32_t& status);
// The 66 columns of the footer line, for a total and a number of executions.
std::string TotalWeightLine(double totalWeight, float executions, double* perExecution = nullptr);
// Ends the list and the program: "AUSG" (viewer flag 0) or "AUSGQW" (1).
[[noreturn]] void EndList(std::int32_t status, std::int32_t viewerFlag);
// The list end without the program end (closing and reset), for callers
// that go on; EndList runs it first.
void CloseList();
// The message box of a failed list file: code 9 open, other codes create.
void ShowOutputFileError(std::int32_t code);
// The fixed print options of a series printout, without asking: answer "2",
// output mode 1, settings 16-19 = 0,1,0,1; the print unit out, last 0.
void Ausdrr(std::int32_t& printUnit, char& answer, std::int32_t& last);
// The chain communication file "stapcom" with the program name.
void Ausan(std::string_view programName, std::int32_t& status);

// The fixed file unit the list end closes.
inline constexpr std::int32_t kListEndUnit = 15;

}  // namespace vx::mesh
