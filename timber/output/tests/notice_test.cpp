// The cursor slots and the letter search of the timber input.
#include "timber/output/notice.h"

#include <gtest/gtest.h>

#include "screen/screen_records.h"
#include "screen/screen_state.h"

namespace vx::timber::output {
namespace {

// Mode 0 reads a state word; the -1 start value shows up in the check if the call writes nothing
// back.
std::int32_t Word(std::int32_t code) {
  std::int32_t mode = 0, value = -1;
  Lmgpma(mode, code, value);
  return value;
}
void SetWord(std::int32_t code, std::int32_t value) {
  std::int32_t mode = 1;
  Lmgpma(mode, code, value);
}

// Positions count from 1 and 0 means not found: 'C' is third in "ABCDE", so n = 2 yields 0. With
// "AB" and n = 9 the count exceeds the text.
TEST(Instr, FirstOccurrenceWithinN) {
  struct Case {
    std::string_view text;
    int n;
    char c;
    int position;
  } cases[] = {
      {"ABCDE", 5, 'C', 3}, {"ABCDE", 2, 'C', 0}, {"FGH", 3, 'A', 0},
      {"AACA", 4, 'A', 1},  {"AB", 9, 'B', 2},    {"AB", 0, 'A', 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Instr(c.text, c.n, c.c), c.position) << c.text << " " << c.c;
}

TEST(Savepos, SlotsKeepTheCursorAndRestoreResetsTheInputWords) {
  SetWord(kStateCursorRow, 7);
  SetWord(kStateCursorColumn, 33);
  Savepos(1, 2);
  SetWord(kStateCursorRow, 12);
  SetWord(kStateCursorColumn, 4);
  Savepos(1, 3);
  // These three differ from the values expected after the restore, so leftovers cannot satisfy the
  // checks.
  SetWord(kStateInput, 0);
  SetWord(kStateTargetRow, 5);
  SetWord(kStateTargetColumn, 9);
  Savepos(2, 2);
  EXPECT_EQ(Word(kStateCursorRow), 7);
  EXPECT_EQ(Word(kStateCursorColumn), 33);
  EXPECT_EQ(Word(kStateInput), 1);
  EXPECT_EQ(Word(kStateTargetRow), 0);
  EXPECT_EQ(Word(kStateTargetColumn), 0);
  EXPECT_EQ(Word(kStateClockMode), 0);
  Savepos(2, 3);
  EXPECT_EQ(Word(kStateCursorRow), 12);
  // Slots outside 1..5 and other modes change nothing.
  Savepos(2, 6);
  // Slot 2 still holds row 7, so a mode 3 that restored it would change the 12 checked below.
  Savepos(3, 2);
  EXPECT_EQ(Word(kStateCursorRow), 12);
}

}  // namespace
}  // namespace vx::timber::output
