// The input pages of the column: page 1 (type, grades, dimensions), the
// fastener pages (nails, connectors), the load lists H and HZ and page 4
// (buckling lengths). Each page leaves the input return code of its end.
#pragma once

#include <functional>

#include "timber/column_record.h"

namespace vx::timber::input {

void Rup_1(ColumnRecord& rec);
void Verb1(ColumnRecord& rec);
void Verb2(ColumnRecord& rec);
void Rup_2(ColumnRecord& rec);
void Rup_2z(ColumnRecord& rec);
void Rup_4(ColumnRecord& rec);

// The pages the input sequence runs, replaceable by tests of the sequence.
struct PageRoutines {
  using Page = std::function<void(ColumnRecord&)>;
  Page Rup_1, Verb1, Verb2, Rup_2, Rup_2z, Rup_4;
};
PageRoutines& pageRoutines();
// Puts the program's own pages back.
void ResetPageRoutines();

}  // namespace vx::timber::input
