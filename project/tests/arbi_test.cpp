// The hand-over file "arbi" and the position locks around it.
#include "project/arbi.h"
#include "project/paths.h"
#include "project/records.h"
#include "project/tests/position_fixture.h"
#include "runtime/program_end.h"

namespace vx::project {
namespace {

using HandoverFile = testing::PositionFixture;

// A hand-over with a different value in nearly every field, so that swapped lines or columns show
// up. The lengths fit their texts: the path has 17 characters and the program name 10.
Handover Sample() {
  Handover h;
  h.flags = "11000000000000000000";
  for (std::size_t i = 0; i < 15; ++i) h.values[i] = static_cast<std::int16_t>(i + 1);
  // Replaces the 13 from the loop, giving the line one value of three digits.
  h.values[12] = 410;
  h.reals[0] = 1.5f;
  h.number = 3;
  h.callerInteger = 9;
  h.text1 = "Erdgeschoss";
  h.text2 = "Achse B";
  h.state = "GRP1";
  h.name = "WAND 3";
  h.inputFile = "dat0003.001";
  h.code = "K.734";
  h.programIndex = 2;
  h.version = "4.1.0";
  h.title = "Mauerwerk";
  h.names = {"dat0003.003", "dat0003.002", "dat0003."};
  h.pathLength = 17;
  h.path = "C:\\VENDRIX\\W2\\D1\\";
  h.programName = "MASCAL.EXE";
  h.programNameLength = 10;
  h.lastName = "LETZTER";
  return h;
}

TEST_F(HandoverFile, WrittenAndReadBackWithLockingOff) {
  std::int32_t status = -1;
  Plsir(2, Sample(), 0, status);  // "arbi" is made when it is not there
  EXPECT_EQ(status, 0);
  const auto lines = ReadLines("p1w/work/arbi");
  ASSERT_EQ(lines.size(), 20u);
  // Each value takes five columns, so column offset 55 = 11 * 5 begins with values[11], and the 15
  // characters cover 12, 410 and 14.
  EXPECT_EQ(lines[1].substr(55, 15), "   12  410   14");
  EXPECT_EQ(lines[2].substr(0, 20), "     1.500     0.000");
  EXPECT_EQ(lines[3], "    3");
  EXPECT_EQ(lines[17], "C:\\VENDRIX\\W2\\D1\\");
  EXPECT_EQ(lines[18], "MASCAL.EXE");

  Handover back;
  // A wrong length set on purpose, to show that reading replaces it with the 7 characters of
  // "LETZTER".
  back.lastNameLength = 77;
  Pllir(2, back, status);
  // The two directions are not mirror images: values[12] goes out as 410 and comes back as 4, and
  // reals[0] goes out as 1.5 but keeps the 0 of the fresh record.
  EXPECT_EQ(back.values[11], 12);
  EXPECT_EQ(back.values[12], 4);  // whatever was written
  EXPECT_EQ(back.values[14], 15);
  EXPECT_EQ(back.reals[0], 0.0f);  // never read
  EXPECT_EQ(back.number, 3);
  EXPECT_EQ(back.programIndex, 2);
  EXPECT_EQ(back.text1.view(), Padded("Erdgeschoss", 50));
  EXPECT_EQ(back.name, "WAND 3");
  EXPECT_EQ(back.pathLength, 17);
  EXPECT_EQ(back.programName, "MASCAL.EXE");
  EXPECT_EQ(back.programNameLength, 10);
  EXPECT_EQ(back.lastName, "LETZTER");
  EXPECT_EQ(back.lastNameLength, 7);
  // With locking off neither the project directory nor the locks are touched.
  EXPECT_EQ(SlotPath(2), "C:\\VENDRIX\\W1\\D1\\");
  for (const char* op : {"IsPositionLocked", "LockPosition", "UnLockPosition", "get_name"})
    EXPECT_TRUE(files_.calls(op).empty()) << op;
}

TEST_F(HandoverFile, TextsCutAtTheirFirstControlCharacter) {
  // Four texts, each with its own rule for what follows the cut. The first is filled with blanks
  // and gets a point in column 50 (9 + 40 + 1), and the name is filled with blanks only. The
  // second text and the title overwrite just their leading characters, so "Neu" over ten A's gives
  // "NeuAAAAAAA".
  auto lines = HandoverLines(Sample(), 0);
  lines[5] = std::string("Erdgesch") + 'o' + '\0' + "ss und mehr";
  lines[6] = std::string("Neu") + '\x09' + "xx";
  lines[8] = std::string("WA") + '\0' + "ND";
  lines[13] = "Holz";
  // A missing last line is no damage: parsing still succeeds and the name length keeps its earlier
  // 5.
  lines.resize(19);  // no line 20
  Handover h;
  h.text2 = "AAAAAAAAAA";
  h.title = "Mauerwerk DIN";
  h.lastNameLength = 5;
  ASSERT_TRUE(ParseHandover(lines, h));
  EXPECT_EQ(h.text1.view(), "Erdgescho" + std::string(40, ' ') + ".");
  EXPECT_EQ(h.text2.view().substr(0, 10), "NeuAAAAAAA");
  EXPECT_EQ(h.name.view(), "WA" + std::string(14, ' '));
  EXPECT_EQ(h.title.view().substr(0, 13), "Holzrwerk DIN");
  EXPECT_EQ(h.lastNameLength, 5);
}

TEST_F(HandoverFile, LockingOnTakesTheProjectAndTheLock) {
  vdx_pos().locking = true;
  std::int32_t status = 0;
  Plsir(2, Sample(), 0, status);
  // Writing gives up position 3 in the directory that is current at that moment, W1. Reading then
  // switches slot 2 to the W2 path from the file and takes the lock there, under the name of the
  // logged-in user.
  auto unlock = files_.calls("UnLockPosition");
  ASSERT_EQ(unlock.size(), 1u);
  EXPECT_EQ(unlock[0].args, (std::vector<std::string>{"3", "C:\\VENDRIX\\W1\\D1\\"}));

  Handover h;
  Pllir(2, h, status);
  EXPECT_EQ(SlotPath(2), "C:\\VENDRIX\\W2\\D1\\");
  const auto lock = files_.calls("LockPosition");
  ASSERT_EQ(lock.size(), 1u);
  EXPECT_EQ(lock[0].args, (std::vector<std::string>{"3", "MEIER", "C:\\VENDRIX\\W2\\D1\\"}));
  EXPECT_TRUE(files_.calls("Message_LockPosition").empty());
}

TEST_F(HandoverFile, PositionOfAnotherUserEndsWithTheBatchCode) {
  vdx_pos().locking = true;
  std::int32_t status = 0;
  Plsir(2, Sample(), 0, status);
  // Either call can refuse the position, and both must end the same way: one message, then the
  // batch program as the next to run.
  for (const char* refusal : {"IsPositionLocked", "LockPosition"}) {
    SCOPED_TRACE(refusal);
    // Forgets the calls of the previous pass, without which the counts of 1 below would not hold
    // for the second refusal.
    files_.Clear();
    files_.Script(refusal, 1);
    Handover h;
    try {
      Pllir(2, h, status);
      ADD_FAILURE() << "the program went on";
    } catch (const ProgramEnd& e) {
      EXPECT_EQ(e.reason(), "STAPEL");
    }
    EXPECT_EQ(files_.calls("Message_LockPosition").size(), 1u);
    const auto next = files_.calls("Run_Next_Program");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].args[0], "STAPEL");
  }
}

TEST_F(HandoverFile, DamagedFileHandsOverNothing) {
  auto lines = HandoverLines(Sample(), 0);
  // One file stops after ten lines. The other is complete, but its fourth line, the position
  // number, holds a word.
  std::vector<std::vector<std::string>> damaged{std::vector<std::string>(lines.begin(), lines.begin() + 10), lines};
  damaged[1][3] = "drei";
  for (const auto& file : damaged) {
    Write("p1w/work/arbi", file);
    Handover h;
    h.number = 8;
    h.name = "ALT";
    std::int32_t status = 0;
    Pllir(2, h, status);
    EXPECT_EQ(status, 9);
    // The old values must survive, so nothing may reach the caller's record until the whole file
    // has proved readable.
    EXPECT_EQ(h.number, 8);
    EXPECT_EQ(h.name, "ALT");
  }
  EXPECT_EQ(files_.calls("Error_Message").size(), 2u);
}

TEST_F(HandoverFile, ProjectDirectoryOfLine18MustBeAProject) {
  // Accepted are a drive letter, the suite folder, W1 to W80 without a leading zero, and D1, in
  // upper or lower case. Anything after the final backslash, such as "..\\", is refused.
  EXPECT_TRUE(IsProjectDirectory("C:\\VENDRIX\\W1\\D1\\"));
  EXPECT_TRUE(IsProjectDirectory("d:\\vendrix\\w80\\d1\\"));
  for (const char* bad : {"C:\\VENDRIX\\W81\\D1\\", "C:\\VENDRIX\\W0\\D1\\", "C:\\VENDRIX\\W1\\D1\\..\\",
                          "C:\\VENDRIX\\W1\\D2\\", "/etc/", "C:\\VENDRIX\\W01\\D1\\"})
    EXPECT_FALSE(IsProjectDirectory(bad)) << bad;

  vdx_pos().locking = true;
  Handover s = Sample();
  s.path = "C:\\ANDERS\\";
  s.pathLength = 10;
  std::int32_t status = 0;
  Plsir(2, s, 0, status);
  Handover h;
  // The path is checked before it is used: slot 2 still holds W1 afterwards and no lock was asked
  // for.
  EXPECT_THROW(Pllir(2, h, status), ProgramEnd);
  EXPECT_EQ(SlotPath(2), "C:\\VENDRIX\\W1\\D1\\");
  EXPECT_TRUE(files_.calls("LockPosition").empty());
  // A path slot is accepted as it is.
  Plsir(2, s, 6, status);
  // With slot number 6 in the file, the directory comes from the program's own path table, so the
  // project pattern does not apply.
  Pllir(2, h, status);
  EXPECT_EQ(SlotPath(2), "\\vendrix\\p1w\\");
}

}  // namespace
}  // namespace vx::project
