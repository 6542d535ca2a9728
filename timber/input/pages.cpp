/*
 * Gathers the six page functions in one shared table, built on first use; a replaced page stays
 * until the reset.
 */
#include "timber/input/pages.h"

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
