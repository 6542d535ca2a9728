// The input pages of the column: page 1 (type, grades, dimensions), the
// fastener pages (nails, connectors), the load lists H and HZ and page 4
// (buckling lengths). Each page leaves the input return code of its end.
#pragma once

#include "timber/column_record.h"

namespace vx::timber::input {

void Rup_1(ColumnRecord& rec);
void Verb1(ColumnRecord& rec);
void Verb2(ColumnRecord& rec);
void Rup_2(ColumnRecord& rec);
void Rup_2z(ColumnRecord& rec);
void Rup_4(ColumnRecord& rec);

}  // namespace vx::timber::input
