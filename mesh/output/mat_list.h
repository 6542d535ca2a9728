// The mat list of a plan: the storage-mat section (one line per storage
// row) and the list-mat section (two or three lines per list row), each
// with its heading, column titles and total-weight footer.
#pragma once

#include <string>
#include <vector>

#include "mesh/record.h"

namespace vx::mesh {

// A value without hundredths (the position numbers of whole rows).
bool IsWhole(float v);

// The storage line (66 characters) of a storage row: columns 1 to 6 and
// the designation.
std::string StorageLine(const float* columns, std::string_view designation);

// The lines of a list row (columns 1 to 25): the first and second line, the
// third for types 3 to 5; a row of a type above 5 gives its one line and a
// blank line. The first line's format fits long designations.
std::vector<std::string> ListRowLines(const float* columns, std::string_view designation);

// Writes the mat list of the current position; ends the program through
// EndList unless the direct-print flag is set or a status arose.
void Maausg();

}  // namespace vx::mesh
