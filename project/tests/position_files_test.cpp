// Work copies of the position data files, drawing numbers and the
// description files.
#include <sys/stat.h>

#include "project/position_files.h"
#include "project/records.h"
#include "project/tests/position_fixture.h"
#include "project/units.h"
#include "runtime/program_end.h"

namespace vx::project {
namespace {

using PositionFiles = testing::PositionFixture;

// The number is written without padding. 1000 has more than three digits and gives an empty name,
// which callers have to treat as "no file".
TEST(PositionFileNames, WorkCopiesWithoutLeadingZeros) {
  EXPECT_EQ(WorkFileName(0), "arb0");
  EXPECT_EQ(WorkFileName(1), "arb1");
  EXPECT_EQ(WorkFileName(16), "arb16");
  EXPECT_EQ(WorkFileName(101), "arb101");
  EXPECT_EQ(WorkFileName(1000), "");
}

TEST_F(PositionFiles, CopyToTheWorkCopyAndBack) {
  WriteBytes(ProjectFile("dat0007.016"), "bound loads");
  std::int32_t status = -1;
  // Direction 1 copies the position's file to the work copy, direction 2 copies it back. Kind 16
  // is both the file extension and the number in arb16.
  Datu(7, 16, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes("p1w/work/arb16"), "bound loads");

  WriteBytes("p1w/work/arb16", "changed loads");
  Datu(7, 16, 2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(ProjectFile("dat0007.016")), "changed loads");
}

// The work copy of the position chosen before must never stay for the next
// one, whatever happens to the copy.
TEST_F(PositionFiles, OldWorkCopyNeverStaysForAnotherPosition) {
  WriteBytes("p1w/work/arb17", "reactions of position 4");
  std::int32_t status = -1;
  Datu(5, 17, 1, status);  // position 5 has no file of kind 17
  // A position without a file of this kind is no error, but the old work copy still has to go. No
  // copy is attempted.
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(Exists("p1w/work/arb17"));
  EXPECT_TRUE(files_.calls("copyf").empty());

  // The leftover has an upper-case name, so the removal has to find it whatever the case.
  WriteBytes("p1w/work/ARB1", "input of position 4");
  WriteBytes(ProjectFile("dat0005.001"), "input of position 5");
  // The copy is made to fail, which shows that the old file is removed even then. The caller gets
  // an error and no work copy under either spelling.
  files_.failCopyTo = "arb1";
  Datu(5, 1, 1, status);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(Exists("p1w/work/ARB1"));
  EXPECT_FALSE(Exists("p1w/work/arb1"));
}

TEST_F(PositionFiles, MissingWorkCopyIsNotCopiedBack) {
  WriteBytes(ProjectFile("dat0005.017"), "old");
  std::int32_t status = 0;
  Datu(5, 17, 2, status);
  // Copying back without a work copy is reported, and the position's file keeps its content.
  EXPECT_EQ(status, kNoWorkCopy);
  EXPECT_EQ(ReadBytes(ProjectFile("dat0005.017")), "old");
  EXPECT_TRUE(files_.calls("copyf").empty());
}

TEST_F(PositionFiles, ReadOnlyDataFile) {
  WriteBytes(ProjectFile("dat0003.001"), "input");
  ::chmod((root_ / ProjectFile("dat0003.001")).c_str(), 0444);
  WriteBytes("p1w/work/arb1", "stale");
  std::int32_t status = 0;
  Datu(3, 1, 1, status);
  // A read-only file is refused with its own status, and the stale work copy is removed as well.
  EXPECT_EQ(status, kReadOnlyDataFile);
  EXPECT_FALSE(Exists("p1w/work/arb1"));

  std::vector<std::pair<std::string, std::int32_t>> shown;
  bool ended = false;
  // The hooks refer to local variables, so they have to be taken out again before the test ends.
  SetPositionFileHooks({[&](std::string_view f, std::int32_t m) { shown.emplace_back(std::string(f), m); },
                        [&] { ended = true; }, {}});
  vdx_pos().locking = true;
  // With locking on, the same file ends the program: the message is shown, the end hook runs and
  // ProgramEnd is thrown, so nothing after the call is reached.
  EXPECT_THROW(Datu(3, 1, 1, status), ProgramEnd);
  SetPositionFileHooks({});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "..\\hoqx.msk");
  EXPECT_EQ(shown[0].second, -401);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(files_.calls("copyf").empty());
}

TEST_F(PositionFiles, ChoosingShowsTheNameWhileLockingIsOn) {
  compos().number = 2;
  compos().name = "WAND 2";
  WriteBytes(ProjectFile("dat0002.001"), "input 2");
  std::string field;
  SetPositionFileHooks({{}, {}, [&](std::string_view t) { field = std::string(t); }});
  std::int32_t status = -1;
  // Ldatena takes the position from the shared data. The field hook stays silent until locking is
  // on.
  Ldatena(status);
  EXPECT_EQ(field, "");
  vdx_pos().locking = true;
  Ldatena(status);
  SetPositionFileHooks({});
  EXPECT_EQ(status, 0);
  // The field text is one blank and the name filled to 16 characters.
  EXPECT_EQ(field, " WAND 2          ");
  EXPECT_EQ(ReadBytes("p1w/work/arb1"), "input 2");
}

TEST_F(PositionFiles, DrawingNumbers) {
  struct Case {
    std::int32_t action, counter, drawing;
    const char* name;
    std::int32_t counterAfter;
  };
  // The extension is 100 plus the drawing number. With no number given, the counter goes up by
  // one, so 3 gives 104. In a print run, counters 0 and 1000 both lead to 102 and a counter of 2.
  const Case cases[] = {
      {0, 0, 0, "dat0004.101", 1},    // first drawing of the position
      {0, 3, 0, "dat0004.104", 4},
      {5, 0, 0, "dat0004.102", 2},    // print run after a reset
      {5, 1000, 0, "dat0004.102", 2},
      {0, 2, 5, "dat0004.105", 5},    // a given number raises a smaller counter
      {0, 7, 5, "dat0004.105", 7},
      {5, 1, 5, "dat0004.105", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    commal().positionAction = c.action;
    compos().number = 4;
    // Action 5 counts in the print data and the others in the position's values. The counter not
    // in use is set to 0, so a mix-up would show.
    compos().values[0] = static_cast<std::int16_t>(c.action == 5 ? 0 : c.counter);
    comdru().printCounterA = c.action == 5 ? c.counter : 0;
    Text<14> name;
    Text<80> path;
    std::int32_t unit = 0, status = -1, length = 0;
    Pofnz(c.drawing, name, 0, unit, status, path, length);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(c.action == 5 ? comdru().printCounterA : compos().values[0], c.counterAfter);
    EXPECT_EQ(path, std::string("C:\\VENDRIX\\W1\\D1\\") + c.name);
    // The length covers 17 characters of directory and 11 of file name.
    EXPECT_EQ(length, 28);
  }
}

TEST_F(PositionFiles, DrawingPast999IsRefusedAndOpensNothing) {
  commal().positionAction = 0;
  compos().number = 4;
  // The next drawing would be 900 and need the extension 1000. The call fails before it changes
  // the counter or opens the channel.
  compos().values[0] = 899;
  Text<14> name;
  Text<80> path;
  std::int32_t unit = 0, status = 0, length = 0;
  Pofnz(0, name, 1, unit, status, path, length);
  EXPECT_NE(status, 0);
  EXPECT_EQ(compos().values[0], 899);
  EXPECT_FALSE(UnitOpen(kDrawingUnit));

  compos().values[0] = 0;
  // The third argument, 1, asks for the file to be opened as well, and the caller closes it.
  Pofnz(0, name, 1, unit, status, path, length);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(UnitOpen(unit));
  CloseUnit(unit, status);
  EXPECT_TRUE(Exists(ProjectFile("dat0004.101")));
}

TEST_F(PositionFiles, DescriptionWorkCopy) {
  Description text;
  std::int32_t status = -1;
  // A missing file counts as an empty description and not as an error.
  ReadDescriptionWork(kDescriptionUnit, text, status);  // missing: 25 blank lines
  EXPECT_EQ(status, 0);
  for (const auto& l : text) EXPECT_TRUE(l.blank());

  Write("p1w/work/arb0", {"Wand im Erdgeschoss", "\x1a" "Rest", "Achse B"});
  ReadDescriptionWork(kDescriptionUnit, text, status);
  EXPECT_EQ(text[0], "Wand im Erdgeschoss");
  // A line that starts with the byte 0x1a reads as blank, but reading goes on: the third line
  // still arrives.
  EXPECT_TRUE(text[1].blank());
  EXPECT_EQ(text[2], "Achse B");
  for (std::size_t i = 3; i < 25; ++i) EXPECT_TRUE(text[i].blank()) << i;

  Description edited;
  for (std::size_t i = 0; i < 25; ++i) edited[i] = Text<66>("Zeile " + std::to_string(i + 1));
  // The last line uses the full 66 characters, so one cut short would show in the comparison.
  edited[24] = Text<66>(std::string(66, 'x'));
  WriteDescriptionWork(kDescriptionUnit, edited, status);
  EXPECT_EQ(status, 0);
  const auto lines = ReadLines("p1w/work/arb0");
  ASSERT_EQ(lines.size(), 25u);
  // Short lines are filled with blanks to 66 when written.
  EXPECT_EQ(lines[0].size(), 66u);
  Description back;
  ReadDescriptionWork(kDescriptionUnit, back, status);
  EXPECT_EQ(back, edited);

  // The name comes with trailing blanks from its 14-character field, and they must not become part
  // of the file name.
  WriteDescriptionData(kDescriptionUnit, "dat0004.000   ", edited, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadLines(ProjectFile("dat0004.000")), lines);
}

}  // namespace
}  // namespace vx::project
