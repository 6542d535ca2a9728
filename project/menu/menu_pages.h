// The pages of the position menu that the direct start on a named position
// shares with the menu, and the menu's working fields kept between pages.
#pragma once

#include <array>
#include <cstdint>

#include "project/printlist.h"
#include "runtime/text.h"

namespace vx::menu {

// The position actions the menu leaves in commal.
inline constexpr std::int32_t kNewAction = 1;
inline constexpr std::int32_t kEditAction = 3;
inline constexpr std::int32_t kBatchAction = 4;
inline constexpr std::int32_t kReportAction = 5;  // print the input report
inline constexpr std::int32_t kHandOverAction = 6;
inline constexpr std::int32_t kListAction = 7;
inline constexpr std::int32_t kFirstProgramAction = 9;

// The results of the new-position page and of its taking.
inline constexpr std::int32_t kTaken = 0;
inline constexpr std::int32_t kPageTaken = 1;

// The mat programs' codes, whose positions have no description.
inline bool IsMatCode(const Text<5>& code) { return code == "K.512" || code == "K.513"; }

// The menu's working fields, kept between its pages (and between calls).
struct MenuWork {
  Text<16> name;
  std::int32_t number = 0;
  Text<5> code;
  std::int32_t codeIndex = 1;  // which of the program's five codes matched, 1 to 5
  Text<50> text1, text2;
  std::int32_t copy = 0;  // 1 while the choose page copies the position
  Text<16> copyName;
  std::int32_t copyNumber = 0;
  Text<50> copyText1, copyText2;
  project::Description description;
};
MenuWork& menuWork();

// The new-position page up to its page end: the name field, the name test
// and the search for a free entry, the program choice when the menu flag is
// 2, the page end. The list is loaded as user 2 on entry. Returns 1 when the
// engineer takes the page (name and number are in menuWork()), 3 for the
// way back to the menu (escape in the name field or at the page end) and 5
// for the way back from the name field.
std::int32_t NewPositionPage();

// Takes the new position of menuWork(): the record set up, the list released
// as user 2, compos and the data-file names, the hand-over file, the
// description editor (not for the mat codes). Returns 0 when the position
// is taken (the description is in "arb0", "arb16" and "arb17" deleted), 1
// when the page is to be shown again (blank name, failed search, number 0),
// 3 when the description editor was left to the menu and 5 when it went
// back to the name field.
std::int32_t TakeNewPosition();

// The chain file "STAPCOM" of the suite folder (opened with the given open
// status of Openan: 3 unknown, 2 old) and the last position "LPOSN" of the
// project, both from the shared records and compos. False after a message
// that names the file which could not be written; a project that may not be
// written keeps its old last position without a message.
bool WriteChainFiles(std::int32_t openStatus = 3);

}  // namespace vx::menu
