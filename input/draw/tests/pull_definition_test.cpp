// The list words of a pull-down definition read from a mask file.
#include "input/draw/pull_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/textfile.h"

namespace vx::input {
namespace {

// A mask text is split into lines and scanned by ScanMask into a PullDefinitions;
// ActivatePullDefinition then fills the words of an Mpull from the definition with the given
// number, counted from 1. The scan has to complete before a definition can be activated.
struct Read {
  MaskScan scan;
};

Read ScanText(std::string_view text, std::int32_t number, LoadedMask& loaded, PullDefinitions& pulls) {
  const std::vector<std::string> lines = SplitTextLines(text);
  Read r;
  r.scan = ScanMask(LinesSource(lines), number, loaded, pulls, [](const MaskElement&) {});
  return r;
}

// The numbers of a definition are row, column, entries, width, kind, key columns and shown count.
// Key columns pack start * 100 + length: 1203 reads three columns from column 12.
constexpr std::string_view kPulls =
    "#\n1\n"
    "5\n3 40 3 10 1 1203 0\n"
    "Beton      12\n"
    "Stahl      7\n"
    "Holz        99\n"
    "-\n"
    "5\n3 40 2 6 -2 103 0\n"
    "MZ    Mauerziegel\n"
    "KS\n"
    "-\n"
    "5\n1 1 3 10 1 0 2\n"
    "a 5\nb 6\nc 7\n"
    "-\n"
    "5\n1 1 2 70 1 7905 9\n"
    "x\ny\n"
    "#\n";

TEST(ActivatePullDefinition, FillsTheListOfTheNextField) {
  LoadedMask loaded;
  PullDefinitions pulls;
  ASSERT_EQ(ScanText(kPulls, 1, loaded, pulls).scan.outcome, MaskOutcome::kComplete);
  ASSERT_EQ(pulls.count, 4);

  Mpull list;
  ASSERT_TRUE(ActivatePullDefinition(1, pulls, list));
  EXPECT_EQ(list.listRow, 3);
  EXPECT_EQ(list.listColumn, 40);
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.width, 10);
  EXPECT_EQ(list.workingKind, 1);
  EXPECT_EQ(list.entryTexts[0], "Beton      12");
  EXPECT_FLOAT_EQ(list.values[0], 12);
  EXPECT_FLOAT_EQ(list.values[1], 7);
  EXPECT_FLOAT_EQ(list.values[2], 99);  // columns 12-14 of "Holz        99"
  EXPECT_EQ(list.entryWords[0], 1203);

  Mpull text;
  // Preset to show that a text list does not write this word.
  text.entryWords[1] = 55;
  ASSERT_TRUE(ActivatePullDefinition(2, pulls, text));
  EXPECT_EQ(text.workingKind, -2);
  EXPECT_FLOAT_EQ(text.values[0], 103);
  EXPECT_EQ(text.valueTexts[0], "Mauerziegel");  // behind the width 6
  EXPECT_EQ(text.valueTexts[1], "KS");           // the key characters
  EXPECT_EQ(text.entryWords[1], 55);             // left as it was

  Mpull shown;
  ASSERT_TRUE(ActivatePullDefinition(3, pulls, shown));
  // The seventh number, 2, shortens the three entries; in the first definition a 0 there leaves
  // all three.
  EXPECT_EQ(shown.count, 2);  // P7
  EXPECT_FLOAT_EQ(shown.values[2], 0);
  EXPECT_EQ(shown.entryWords[2], 0);

  // Width, key columns and shown count kept inside their tables.
  Mpull clipped;
  ASSERT_TRUE(ActivatePullDefinition(4, pulls, clipped));
  // The file asks for width 70 and 9 shown entries; the width stops at 50 and the count at the 2
  // entries present.
  EXPECT_EQ(clipped.width, 50);
  EXPECT_EQ(clipped.count, 2);
  EXPECT_FLOAT_EQ(clipped.values[0], 0);  // columns 79-80: blank
  EXPECT_EQ(clipped.entryWords[0], 7905);
}

// No definitions are loaded here: 0 succeeds and changes no count, 101 succeeds by setting yesNo,
// and 11 and -1 are refused. The count of 7 shows that the list survives all four calls.
TEST(ActivatePullDefinition, SpecialNumbers) {
  PullDefinitions pulls;
  Mpull list;
  list.count = 7;
  EXPECT_TRUE(ActivatePullDefinition(0, pulls, list));
  EXPECT_EQ(list.count, 7);
  EXPECT_TRUE(ActivatePullDefinition(101, pulls, list));
  EXPECT_EQ(list.yesNo, 1);
  EXPECT_FALSE(ActivatePullDefinition(11, pulls, list));
  EXPECT_FALSE(ActivatePullDefinition(-1, pulls, list));
  EXPECT_EQ(list.count, 7);
  EXPECT_EQ(kPullNumberText.size(), 56u);
}

}  // namespace
}  // namespace vx::input
