// The mat program `zede`: its main program and the routines the shared
// library calls by name (the save hook and the batch routine), the pages of
// a plan's input and the position run that leads the engineer through them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/list_rows.h"
#include "mesh/quantities.h"
#include "mesh/record.h"
#include "project/records.h"
#include "runtime/text.h"

namespace vx::mesh {

// The program table handed to the start-up.
project::ProgramIdentity ZedeProgramTable();

// The main program after the start-up: args are the command line's
// arguments left by the program shell (UTF-8). Does not return: ends with
// the next-program code ("START", "AUSG" or " ").
[[noreturn]] void Zede1(const std::vector<std::string>& args);

// The initial values of each chosen position.
void Inista(Stahlco& r);
// Prints the current plan into the print unit.
void Matti(std::int32_t& status);
// The program's batch routine: the mat-series maintenance; status 1.
void Stapeiqw(std::int32_t& status);
// The save hook: the kept rows into the work files, the state file, the
// plan and the position (Pabspr).
void ZedeSaveHook();
// Writes the plan (Mattwr); the unit is not used. Returns the error word.
int Zede_s(std::int32_t unit, std::int32_t storageSeries, std::int32_t listSeries, float startNo,
           const std::array<double, 7>& sums);
// Installs the hooks of the program (messages, save hook, batch routine).
void InstallZedeHooks();
// What the main program sets after the start-up: the help key "stahl", the
// plan record as the extra position file, the hooks.
void ZedeStartSettings();

// The output run (mat list, round-bar list, cutting sketch) and the series
// maintenance, reached through these two seams.
using OutputRun = std::function<void(std::int32_t& status)>;
void SetOutputRun(OutputRun run);  // empty: the stand-in, which prints nothing
using SeriesMaintenance = std::function<void()>;
void SetSeriesMaintenance(SeriesMaintenance run);  // empty: the stand-in

// The error word of Mattwr as the full name of the file that failed.
std::string PlanFileOfError(int word);
// Shows that a file of the plan could not be written.
void ReportWriteFailure(std::string_view fullName);
// Writes the rows to a work file ("arbL.dat" / "arbZ.dat", work directory);
// false (and the message naming the file) when it failed.
bool WriteWorkRows(std::string_view name, int count, int columns, const float* table, const Name* names);

// ---- Pages ----------------------------------------------------------------

// The page menu: the chosen entry in choice.
void Zede0(std::int32_t& code, std::int32_t& choice, std::string_view maskFile, std::int32_t mask);
// The type pop-up of a list row (mode 0 fills texts; 2 offers the choice;
// others show the type).
void Zede00(std::int32_t hotRow, std::int32_t hotColumn, std::int32_t row, std::int32_t column, std::int32_t& code,
            std::int32_t mode, std::array<Text<8>, 5>& texts, float& type);
// The cutting-sketch choice.
void Aussk(std::int32_t& code);
// General data.
void Zede4v(std::int32_t& storageSeries, std::int32_t& listSeries, float& storageWanted, float& listWanted,
            float& startNo, std::int32_t& numberingMode, std::int32_t& code, std::int32_t positionAction);
// Storage mats and the pop-up of matching designations.
void Zede4m(std::int32_t lgqum, std::array<float, kMaxRows>& listPosNos, std::int32_t& code, float startNo,
            std::int32_t& lastStorageNo, std::int32_t lastListNo);
void Zede4p(std::int32_t row, std::int32_t column, std::int32_t count, Name& text, std::int32_t& index,
            std::int32_t& code);
// List mats.
void Zede4l(std::int32_t lgqul, std::array<float, kMaxRows>& storagePosNos, std::int32_t& code, float startNo,
            std::int32_t& lastStorageNo, std::int32_t& lastListNo);

// The spacing box of the list-mat page (state 1 shows it, -1 clears it).
void SpacingInfo(std::int32_t& state, float endOverhang, float spacing);

// The position run of one plan: status 0 when its files could be read.
void Matte(std::int32_t& status);

// The mask file of the program's own pages.
inline constexpr std::string_view kZedeMaskFile = "zede.msk";

}  // namespace vx::mesh
