#include "timber/input/pages.h"

#include "project/records.h"

namespace vx::timber::input {

// The pages are not on the screen yet: each one passes the input on with
// the record as it stands (return code 0, the next page).
namespace {
void PassOn() { project::commal().inputReturnCode = 0; }
}  // namespace

void Verb1(ColumnRecord&) { PassOn(); }
void Verb2(ColumnRecord&) { PassOn(); }
void Rup_2(ColumnRecord&) { PassOn(); }
void Rup_2z(ColumnRecord&) { PassOn(); }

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
