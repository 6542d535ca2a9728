// The lines of the series printouts: two lines per storage mat, three per
// list mat, one per mat of a special-length series, and their headings.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "mesh/record.h"

namespace vx::mesh {

std::array<std::string, 2> StorageMatPrintLines(const SeriesTableData& t, int r);
// typeWords: " FeMa-L", " FeMa-Q", " FeMa-LQ" (texts 253-255). Columns 23
// and 24 in millimetres, as the editor holds them.
std::array<std::string, 3> ListMatPrintLines(const SeriesTableData& t, int r,
                                             const std::array<std::string, 3>& typeWords);
std::string SpecialLengthPrintLine(const SeriesTableData& t, int r);

// "Nr. " + digit + two blanks + series name, as the special-length list
// heads its page ("(A4,I1,A2,A16)").
std::string SeriesNumberHeading(int n, const Name& name);

}  // namespace vx::mesh
