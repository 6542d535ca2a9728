// The timber column input program timwin: the program table, the main
// program over the positions, the input sequence over the pages with its
// page menu, and the save hook.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "project/records.h"
#include "timber/column_record.h"

namespace vx::timber::input {

// The input masks of the program.
inline constexpr std::string_view kInputMaskName = "rupein.msk  ";
// The page menu of an existing position.
inline constexpr std::int32_t kPageMenuMask = 199;

// The program's messages of help key "kolb".
enum TimwinMessage : std::int32_t {
  kMessageGradeNotFound = -41,  // grade not in MATHOLZ.DAT
  kMessageGradeFileMissing = -42,
  kMessageGradeFileLines = -43,  // unreadable lines skipped
  kMessageInputDamaged = -44,    // input file damaged: defaults, file kept
};

// The fixed program table of the timber pair.
project::ProgramIdentity ProgramTable();

// The mask lines and the grade file of the suite folder the program runs in
// (its current directory); read again when that folder is another, so that
// the input never takes masks or grades of an earlier suite.
RecordContext& SuiteContext();

// The column input record, owned by the program for its whole run.
ColumnRecord& InputRecord();

// The work file ARB1 of the work directory (path slot 4).
std::filesystem::path WorkInputPath();

// The save hook: ARB1 written, then the position saved; the save status
// stays nonzero unless the position was saved.
void Ippa();

// The page menu (mask `number` of maskFile): the choice is in and out; code
// is the return code of the choice field.
void PageMenu(std::int32_t& code, std::int32_t& choice, std::string_view maskFile, std::int32_t number);

// The input sequence of one position; leaves the input return code: 3 or 5
// left without saving, 2 left backwards from page 1, other finished.
void Kolb_e(std::int32_t& status);

// The main program after the start through the program shell (the
// arguments it returns): the loop over positions, the end through the
// dispatcher.
[[noreturn]] void Timwin(const std::vector<std::string>& args);

}  // namespace vx::timber::input
