// The load bindings of a position: a table of I x J x K cells (every index
// from 1), one per bindable value of the program's input (the masonry input
// program: 10 walls x 20 load rows x 2 values). A cell holds a 64-byte bind
// record, a 260-character source text (the name of the source position,
// relative to the project directory) and a cell kind word (set by the
// owning program; bindings are copied only between cells of equal words).
//
// Source numbers: 0 not bound, -1, -2, ... own values of this position
// offered for load transfer, 1, 2, ... loads taken over from the load store
// of another position. The table moves between memory and the position's
// bind file ("datPPPP.016", work copy "Arb16") through the load-transfer
// store.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vexostore/vexostore.h"
#include "runtime/text.h"

namespace vx::project {

// The fields of a bind record (little-endian, offsets from 0).
struct BindRecordFields {
  std::int32_t i = 0, j = 0, k = 0;
  std::int32_t source = 0;
  std::int32_t support = 0, load = 0, reaction = 0;
  std::int32_t unused28 = 0;
  double factor = 0;
  double value = 0;
  std::int32_t unused48 = 0;
  std::int32_t option1 = 0;  // offset 52
  std::int32_t option3 = 0;  // offset 56
  std::int32_t option2 = 0;  // offset 60
};
vexostore::BindRecord EncodeBindRecord(const BindRecordFields& f);
BindRecordFields DecodeBindRecord(const vexostore::BindRecord& r);

using SourceText = Text<260>;

struct BoundLoadTable {
  std::int32_t ni = 0, nj = 0, nk = 0;  // the dimensions
  bool allocated = false;
  std::vector<BindRecordFields> records;
  std::vector<SourceText> texts;
  std::vector<std::int16_t> kinds;
  // The cell's index in the arrays; -1 for an index outside.
  std::ptrdiff_t Cell(std::int32_t i, std::int32_t j, std::int32_t k) const;
};
BoundLoadTable& boundLoads();

// The dimensions the next read sets up (ReadBoundLoads sets them too).
void SetBoundLoadDimensions(std::int32_t i, std::int32_t j, std::int32_t k);
void SetCellKind(std::int32_t i, std::int32_t j, std::int32_t k, std::int16_t word);
std::int16_t CellKind(std::int32_t i, std::int32_t j, std::int32_t k);

// The work copy of the bind file: the position file kind 16, whose work
// copy ("arb16") lives in the work directory, where the save of a position
// takes it from.
inline constexpr std::int32_t kBindWorkKind = 16;
// The position's bind file in the project directory ("" without a position).
std::string PositionBindFile();

// mode 1 read (the table is set up), 0 write and free, 3 write and keep,
// 2 free. Failures of the store are shown in warning boxes.
void Loadbind(std::int32_t mode, std::string_view path);
void BindPositionLoads(std::int32_t mode);
void ReadBoundLoads(std::int32_t fromPosition, std::int32_t i, std::int32_t j, std::int32_t k);
void WriteBoundLoads(std::int32_t toPosition);
void FreeBoundLoads();

std::int32_t GetBoundLoad(std::int32_t i, std::int32_t j, std::int32_t k);
void CopyBoundLoad(std::int32_t i1, std::int32_t j1, std::int32_t k1, std::int32_t i2, std::int32_t j2,
                   std::int32_t k2);
void RenumberBoundLoad(std::int32_t i, std::int32_t j, std::int32_t k);
void ClearBoundLoad(std::int32_t i, std::int32_t j, std::int32_t k);
// The value of a bound cell and the status of the last store call (0 when
// none was made). A taken-over load whose source position has no load store,
// or cannot be found, gives kNoLoadData without a message and the value
// kNoLoadValue, which is never a load: the caller reports it with
// ReportMissingLoad.
std::int16_t GetBoundLoadValue(double& value, std::int32_t i, std::int32_t j, std::int32_t k);
inline constexpr std::int16_t kNoLoadData = 1;
// The message of a taken-over load that is not there (the load of cell
// i, j, k is not taken over); nothing for an own value or an unbound cell.
void ReportMissingLoad(std::int32_t i, std::int32_t j, std::int32_t k);
// Lowest free own and taken-over numbers (magnitudes); 0 when all are used.
void FreeLoadNumbers(std::int32_t& own, std::int32_t& taken);
// The reference "V"/byte 154 + number, ending at column endColumn (1-based)
// of text; an unbound cell leaves the text as it was.
void FormatLoadReference(std::span<char> text, std::int32_t endColumn, std::int32_t i, std::int32_t j,
                         std::int32_t k);

// The value a taken-over load stands for when its source holds no data.
inline constexpr double kNoLoadValue = 1.0E300;

// The load-reference values of the field being edited.
struct LoadReferenceValues {
  std::int32_t source = 0;
  std::int16_t kind = 0;  // 1 force, 2 moment, 3 moment per area
  std::int32_t support = 0, load = 0, reaction = 0;
  double factor = 0;
  double value = 0;
  std::int32_t option1 = 0, option2 = 0, option3 = 0;
  std::string sourcePath;    // project directory + source text (DOS form)
  std::string positionName;  // the current position's name
};
// Value and unit of a binding, NUL-ended, into a 64-character text.
void DescribeBoundLoad(const LoadReferenceValues& v, Text<64>& text);

// The report of the bound loads into the print list (first index n, 0 all);
// counter: bound cells of the last first index examined.
void lw_ausg(std::int32_t& counter, std::int32_t n);
// The lines of mask 100 of the print-options mask file "..\druqx.msk";
// the mask system installs it. False: the mask could not be read.
using BindReportMask = std::function<bool(std::vector<std::string>& lines)>;
void SetBindReportMask(BindReportMask source);

// Warning boxes for a store status (nothing for 0).
void BindErrorText(std::string_view message, std::int32_t status);
void LoadStoreErrorText(std::string_view message, std::int32_t status);
std::string StoreStatusText(std::int32_t status);

// The whole source path of a source text; "" when the text would lead out
// of the project directory (a drive, an absolute path, a ".." component).
std::string SourcePath(std::string_view sourceText);

}  // namespace vx::project
