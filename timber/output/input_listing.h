// The input listing of the timber column: the record stored back into ARB1
// and the position's input data file, then the input, section by section,
// from masks 1 to 40 of "rupaus.msk" into the position's print list.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "timber/column_record.h"

namespace vx::timber::output {

// What the listing needs besides the record.
struct ListingContext {
  std::filesystem::path arb1;  // the work file (path slot 4)
  OldRecordNotice& notice;     // the screen form of the conversion notice
  const RecordContext& record;
};

// Mode 1 (input program: reads ARB1 first) or 2 (calculation program). The
// status keeps the first failure: a notice left with code 3 (1), a record
// that cannot be stored or read (its RecordStatus + 10), a failed copy into
// the data file (Datu's status) or a failed list.
void Kolb_i(std::int32_t printUnit, std::int32_t& status, std::int32_t mode, ColumnRecord& rec,
            const ListingContext& ctx);
// The listing proper.
void Kolbi1(std::int32_t printUnit, std::int32_t& status, std::int32_t mode, const ColumnRecord& rec);

// A load total of mask line 30/4 into the field (its length) with the
// values of the bound cells of that column: "*" in the end column when one
// of them cannot be obtained. For list 2 the bindings of list 1 count too.
void FormatLoadTotal(std::span<char> field, std::int32_t endColumn, std::int32_t list, std::int32_t column,
                     float value);
// Columns 28-38 and 52-64 of the line to blanks (the values of part kind 2).
void BlankSecondKindColumns(std::string& line);

}  // namespace vx::timber::output
