#include "timber/input/pages.h"

#include "project/records.h"
#include "timber/input/page4.h"

namespace vx::timber::input {

// The pages not on the screen yet: each one passes the input on with
// the record as it stands (return code 0, the next page).
namespace {
void PassOn() { project::commal().inputReturnCode = 0; }
}  // namespace

void Rup_1(ColumnRecord&) { PassOn(); }
void Rup_4(ColumnRecord& rec) {
  // Lists without any load: no length is needed, and the code of the page
  // before stands.
  if (!AskedLengths(rec).shown) {
    for (int i = 14; i <= 17; ++i) rec.R(i) = 0;
    return;
  }
  PassOn();
}

}  // namespace vx::timber::input

namespace vx::timber::input {

namespace {
PageRoutines OwnPages() {
  return PageRoutines{input::Rup_1, input::Verb1, input::Verb2, input::Rup_2, input::Rup_2z, input::Rup_4};
}
}  // namespace

PageRoutines& pageRoutines() {
  static PageRoutines routines = OwnPages();
  return routines;
}

void ResetPageRoutines() { pageRoutines() = OwnPages(); }

}  // namespace vx::timber::input
