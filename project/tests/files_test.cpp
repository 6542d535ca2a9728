// Opening files through path slots, the path table and the project search.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/tessera/tessera.h"
#include "project/handover.h"
#include "project/paths.h"
#include "project/units.h"
#include "project/tests/fixture.h"
#include "runtime/file_faults.h"
#include "runtime/program_end.h"

namespace vx::project {
namespace {

using Files = testing::SuiteFixture;

// The test mode answers through the status: 0 for absent, 1 for present. The unit stays closed
// either way.
TEST_F(Files, TestOfExistenceOpensAndCreatesNothing) {
  std::int32_t status = 0;
  // The arguments are unit, status, name length, name, action, form, access, record length and
  // path slot. Slot 2 is the project directory.
  Openan(1, status, 5, "LPOSN", kOpenTest, kFormatted, kSequential, 0, 2);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(UnitOpen(1));
  EXPECT_FALSE(Exists("drive-c/VENDRIX/W1/D1/LPOSN"));
  // Written in lower case to show that names are matched without regard to case.
  Write("drive-c/VENDRIX/W1/D1/lposn", {"1"});
  Openan(1, status, 5, "LPOSN", kOpenTest, kFormatted, kSequential, 0, 2);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(UnitOpen(1));
}

// The status is input as well as output. With 0 on entry a missing file shows the open message and
// ends the program; with kOptional on entry it returns 1 and stays silent.
TEST_F(Files, MissingFileIsFatalUnlessOptional) {
  std::int32_t status = 0;
  try {
    Openan(1, status, 7, "steuern", kOpenOld, kFormatted, kSequential, 0, 2);
    FAIL() << "no program end";
  } catch (const ProgramEnd& e) {
    EXPECT_NE(e.status(), 0);
  }
  const auto calls = tessera_.calls("Error_Message_Openan");
  ASSERT_EQ(calls.size(), 1u);
  // The message receives the full DOS path, put together from slot 2 and the name.
  EXPECT_EQ(calls[0].args[0], "C:\\VENDRIX\\W1\\D1\\steuern");
  EXPECT_EQ(calls[0].args[1], "0");

  tessera_.Clear();
  // The status has to be set before the call, since the open overwrites it with its result.
  status = kOptional;
  Openan(1, status, 7, "steuern", kOpenOld, kFormatted, kSequential, 0, 2);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(tessera_.calls().empty());
}

TEST_F(Files, UnknownAccessIsAnOpenFailure) {
  // The file exists, so the failure can come from the access code 4 alone.
  Write("p1w/bconf", {"1"});
  std::int32_t status = kOptional;
  Openan(1, status, 5, "bconf", kOpenOld, kFormatted, 4, 0, 6);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(UnitOpen(1));
  // With 0 on entry the same failure is fatal, just as a missing file is.
  status = 0;
  EXPECT_THROW(Openan(1, status, 5, "bconf", kOpenOld, kFormatted, 4, 0, 6), ProgramEnd);
}

TEST_F(Files, LongNamesAreNotCut) {
  // A name past the old 70-character limit is that file, not a cut one.
  const std::string dir(60, 'x');
  std::filesystem::create_directories(root_ / "drive-c" / dir);
  // Length 64 is three characters for the drive, 60 for the folder and one for the backslash. With
  // the 15 characters of the name the whole path has 79.
  SetPathSlot(3, 64, "C:\\" + dir + "\\");
  std::int32_t status = 0;
  Openan(1, status, 15, "abcdefghijk.lst", kOpenUnknown, kFormatted, kSequential, 0, 3);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WriteLine(1, "x").ok());
  CloseUnit(1, status);
  EXPECT_EQ(status, 0);
  // Checking the full name on disk would catch a path cut at 70, which would have produced another
  // file.
  EXPECT_TRUE(Exists("drive-c/" + dir + "/abcdefghijk.lst"));
}

TEST_F(Files, LastPositionThatCannotBeWrittenIsPassedBackSilently) {
  // A project folder that may not be written keeps its last position: the
  // caller gets code 6414, no message, and the old file stays as it was.
  const auto dir = root_ / "drive-c" / "VENDRIX" / "W1" / "D1";
  std::filesystem::create_directories(dir);
  LastPosition last;
  last.number = 4;
  last.name = Text<16>("Wand W4");
  std::int32_t status = 0;
  // Writes an empty position first, so that there is an old file whose bytes can be compared after
  // each refused write.
  WriteLastPosition(1, status, LastPosition{});
  ASSERT_EQ(status, 0);
  const std::string before = ReadBytes("drive-c/VENDRIX/W1/D1/LPOSN");
  // Shared by the injected faults and the real folder mode. The status is reset to 0 on each run,
  // the value with which other open failures are fatal, so the quiet return is special to this
  // file.
  auto passedOver = [&] {
    status = 0;
    WriteLastPosition(1, status, last);
    EXPECT_EQ(status, kLastPositionReadOnly);
    EXPECT_FALSE(UnitOpen(1));
    EXPECT_TRUE(tessera_.calls().empty());
    EXPECT_EQ(ReadBytes("drive-c/VENDRIX/W1/D1/LPOSN"), before);
  };
  // Through the test seam (file modes do not bind the super-user, as whom
  // CI runs) ...
  for (const int err : {EACCES, EPERM, EROFS}) {
    SCOPED_TRACE(err);
    // Makes the open of LPOSN fail with the given error. It is cleared after each round so that
    // the next error is tested by itself.
    vx::InjectFileFault("LPOSN", vx::FileStep::kOpen, 1, err);
    passedOver();
    vx::ClearFileFaults();
  }
  // ... and through the folder's mode for any other user.
  if (::geteuid() != 0) {
    ::chmod(dir.c_str(), 0555);
    // The mode must go back to 0755 afterwards, or the write below and the removal of the tree
    // would be refused as well.
    passedOver();
    ::chmod(dir.c_str(), 0755);
  }
  // With the obstacle gone the same position is written. The changed bytes also prove that the
  // comparisons above would have noticed a write.
  WriteLastPosition(1, status, last);
  EXPECT_EQ(status, 0);
  EXPECT_NE(ReadBytes("drive-c/VENDRIX/W1/D1/LPOSN"), before);
}

// Covers four ways through a unit: sequential records, direct records, appended lines and deletion
// by pattern. Each file is closed before its contents are checked.
TEST_F(Files, SequentialAndDirectChannelsRoundTrip) {
  std::int32_t status = 0;
  Openan(2, status, 4, "ARB1", kOpenUnknown, kUnformatted, kSequential, 0, 4);
  // The explicit length 2 builds the record from raw bytes, without relying on a terminating zero.
  ASSERT_TRUE(WriteRecord(2, std::string("\x01\x02", 2)).ok());
  ASSERT_TRUE(WriteRecord(2, std::string(300, 'a')).ok());
  CloseUnit(2, status);
  // Opened again under a lower-case name, the file created as ARB1 must be found. Its records of 2
  // and 300 bytes come back with their own lengths.
  Openan(2, status, 4, "arb1", kOpenOld, kUnformatted, kSequential, 0, 4);
  std::string r;
  ASSERT_TRUE(ReadRecord(2, r).ok());
  EXPECT_EQ(r, std::string("\x01\x02", 2));
  ASSERT_TRUE(ReadRecord(2, r).ok());
  EXPECT_EQ(r.size(), 300u);
  // Reading after the last record reports the end of the file as a code of its own.
  EXPECT_EQ(ReadRecord(2, r).code, IoCode::kPastEnd);
  CloseUnit(2, status);

  Openan(3, status, 5, "versv", kOpenUnknown, kUnformatted, kDirect, 15, 1);
  // Writing record 3 first still leaves room for records 1 and 2: three records of 15 bytes make
  // the 45 bytes checked below.
  ASSERT_TRUE(WriteRecord(3, 3, "4.50a17.09.1993").ok());
  CloseUnit(3, status);
  EXPECT_EQ(ReadBytes("p1w/versv").size(), 45u);

  // Append keeps the lines and adds after them; delete takes wildcards.
  Write("p1w/work/a.lst", {"one"});
  Openan(4, status, 5, "a.lst", kOpenOld, kFormatted, kAppend, 0, 4);
  ASSERT_TRUE(WriteLine(4, "two").ok());
  CloseUnit(4, status);
  EXPECT_EQ(ReadLines("p1w/work/a.lst"), (std::vector<std::string>{"one", "two"}));
  Write("p1w/work/B.LST", {"x"});
  // The pattern is matched without regard to case, so it removes B.LST along with a.lst.
  Openan(4, status, 5, "*.lst", kOpenDelete, kFormatted, kSequential, 0, 4);
  EXPECT_FALSE(Exists("p1w/work/a.lst"));
  EXPECT_FALSE(Exists("p1w/work/B.LST"));
}

TEST_F(Files, PathTableLoadsSlotsAndFixesTheSuiteFolder) {
  WritePathFile("C:\\VENDRIX\\W1\\D1\\");
  // Slot 2 must lead to an existing project, otherwise the load would go searching and change the
  // path.
  MakeProject("drive-c", 1);
  // Clears the paths set by the fixture, so that what is checked below can only come from the
  // file.
  allgpf() = Allgpf{};
  std::int32_t status = 0;
  LoadPathTable(1, status, 7, "RECHNEN");
  EXPECT_EQ(SlotPath(2), "C:\\VENDRIX\\W1\\D1\\");
  EXPECT_EQ(SlotPath(4), "\\vendrix\\p1w\\work\\");
  EXPECT_EQ(SlotPath(6), "\\vendrix\\p1w\\");
  EXPECT_EQ(allgpf().length[5], 13);
  EXPECT_FALSE(UnitOpen(1));
}

// A slot is stored as a two-byte length, low byte first, and 50 characters of text. Four records
// precede slot 1, so slot 4 is record 8 and begins at 7 times the record length.
TEST_F(Files, PathRecordsAreWrittenAndReadInPlace) {
  WritePathFile("C:\\VENDRIX\\W1\\D1\\");
  std::int32_t status = -1;
  // The path has 64 characters: more than a file record holds, but within the 80 kept in memory.
  const std::string longPath = "C:\\" + std::string(60, 'p') + "\\";
  WritePathSlot(4, static_cast<std::int32_t>(longPath.size()), longPath, 1, status, 1, 7, "RECHNEN");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(SlotPath(4), longPath);  // memory keeps 80 characters, the file 50
  const std::string file = ReadBytes("p1w/RECHNEN");
  EXPECT_EQ(file.size(), 14 * kPathRecordLength);
  // Hex 32 is 50: the stored length is cut together with the text, so a reader never runs past the
  // record.
  EXPECT_EQ(file.substr(7 * kPathRecordLength, 2), std::string("\x32\x00", 2));
  EXPECT_EQ(file.substr(7 * kPathRecordLength + 2, 50), longPath.substr(0, 50));
  std::int32_t length = 0;
  Text<50> text;
  ReadPathRecord(8, length, text, 1, status, 7, "RECHNEN");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(length, 50);
  EXPECT_EQ(text.str(), longPath.substr(0, 50));
  EXPECT_FALSE(UnitOpen(1));
}

TEST_F(Files, ProjectSearchTakesTheFirstProjectOfTheDrive) {
  WritePathFile("C:\\VENDRIX\\W9\\D1\\");
  // The folder W9 exists but has neither PLANN nor $.NAM, so it does not count as a project and
  // the search begins.
  std::filesystem::create_directories(root_ / "drive-c/VENDRIX/W9/D1");
  MakeProject("drive-c", 7);
  // W3 is made after W7 yet must be the one found, so the order of creation does not decide.
  MakeProject("drive-c", 3);
  Write("p1w/nampr.txt", {"C:\\VENDRIX\\W9\\D1\\", "  line two with more than nine", "line three"});
  std::int32_t status = 0;
  LoadPathTable(1, status, 7, "RECHNEN");
  EXPECT_EQ(SlotPath(2), "C:\\VENDRIX\\W3\\D1\\");
  EXPECT_EQ(allgpf().length[1], 17);
  const std::string file = ReadBytes("p1w/RECHNEN");
  // Slot 2 is the sixth record of 52 bytes and starts at 260. Hex 11 is 17, the length of the W3
  // path.
  EXPECT_EQ(file.substr(260, 2), std::string("\x11\x00", 2));
  EXPECT_EQ(file.substr(262, 17), "C:\\VENDRIX\\W3\\D1\\");
  // The first line is replaced by the new path; the other two keep their text and leading blanks.
  EXPECT_EQ(ReadLines("p1w/nampr.txt"),
            (std::vector<std::string>{"C:\\VENDRIX\\W3\\D1\\", "  line two with more than nine", "line three"}));
  Text<2> drive;
  Text<38> name;
  std::int32_t number = 0;
  // The project number is read back out of the path itself, giving 3 for W3.
  EXPECT_EQ(ReadProjectOfPath(SlotPath(2), drive, name, number), 1);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(ProjectNameFile('C', 3), "C:\\VENDRIX\\W3\\$.NAM");
}

TEST_F(Files, ProjectSearchGoesOnToTheOtherDrivesAndCreatesTheNameFile) {
  std::filesystem::create_directories(root_ / "drive-e");
  CurrentDriveMap().drives['E'] = root_ / "drive-e";
  // Drive C has no project and drive D points to a missing directory. The search has to pass over
  // both and go on to E.
  CurrentDriveMap().drives['D'] = root_ / "no-such-dir";
  WritePathFile("C:\\VENDRIX\\W1\\D1\\");
  MakeProject("drive-e", 12);
  std::int32_t status = 0;
  LoadPathTable(1, status, 7, "RECHNEN");
  EXPECT_EQ(SlotPath(2), "E:\\VENDRIX\\W12\\D1\\");
  EXPECT_EQ(allgpf().length[1], 18);
  // The name file did not exist before, so it is created with the path and two empty lines.
  EXPECT_EQ(ReadLines("p1w/nampr.txt"), (std::vector<std::string>{"E:\\VENDRIX\\W12\\D1\\", "", ""}));
}

TEST_F(Files, NoProjectAnywhereStopsWithTheBox) {
  WritePathFile("C:\\VENDRIX\\W1\\D1\\");
  std::int32_t status = 0;
  // The path file is there but no drive holds a project, so the program stops after one message
  // box.
  EXPECT_THROW(LoadPathTable(1, status, 7, "RECHNEN"), ProgramEnd);
  const auto boxes = dialogs_.messages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Bemerkung");
  EXPECT_EQ(boxes[0].text, "Kein Projekt vorhanden - Programmstop");
  EXPECT_EQ(boxes[0].icon, tessera::Icon::kStop);
}

TEST_F(Files, MissingPathFileIsAFatalOpen) {
  std::int32_t status = 0;
  // Without the path file the load fails at the open, before any project search, with a single
  // open message.
  EXPECT_THROW(LoadPathTable(1, status, 7, "RECHNEN"), ProgramEnd);
  EXPECT_EQ(tessera_.calls("Error_Message_Openan").size(), 1u);
}

TEST_F(Files, ProjectNamesKeepThirtySevenCharacters) {
  MakeProject("drive-c", 12, std::string(50, 'N'));
  Text<38> name;
  ASSERT_EQ(ReadProjectName('C', 12, name), 1);
  // The field has 38 characters but the name fills 37 of them, and the last stays blank.
  EXPECT_EQ(name.str(), std::string(37, 'N') + " ");
  // Project 13 does not exist; the result 0 tells this apart from a found name.
  EXPECT_EQ(ReadProjectName('C', 13, name), 0);
}

TEST_F(Files, SetCurrentProjectWritesThePathFileAndKeepsTheNameFileLines) {
  WritePathFile("C:\\VENDRIX\\W12\\D1\\");
  Write("p1w/nampr.txt", {"C:\\VENDRIX\\W12\\D1\\", "0123456789ABC", std::string(45, 'z')});
  // W4 has no folder at this point: the call records the path without asking for the project. The
  // folder is made further down, before its name is read.
  ASSERT_EQ(SetCurrentProject('C', "", 4), 1);
  const std::string file = ReadBytes("p1w/RECHNEN");
  // The 19 bytes are the two of the length, 17, and the path itself.
  EXPECT_EQ(file.substr(260, 19), std::string("\x11\x00", 2) + "C:\\VENDRIX\\W4\\D1\\");
  EXPECT_EQ(ReadLines("p1w/nampr.txt"),
            (std::vector<std::string>{"C:\\VENDRIX\\W4\\D1\\", "0123456789ABC", std::string(45, 'z')}));
  MakeProject("drive-c", 4, "VIER");
  Text<2> drive;
  Text<38> name;
  std::int32_t number = 0;
  // Drive and number come from the stored path, the name from the $.NAM file of W4.
  ASSERT_EQ(ReadCurrentProject(drive, name, number), 1);
  EXPECT_EQ(drive, "C:");
  EXPECT_EQ(name, "VIER");
  EXPECT_EQ(number, 4);
}


// A first description written through a unit, with the program killed after
// the open, after its lines, and at each step of the save at the close: the
// work file is missing or whole, never empty or cut.
TEST_F(Files, NewFileKilledAtAnyStepIsMissingOrWhole) {
  const std::vector<std::string> lines = {"Wand im Erdgeschoss", "Achse B", "Stand 2024"};
  for (const char* point : {"opened", "lines", "created", "written", "flushed", "renamed"}) {
    // Each round starts without the file, so whatever is found afterwards was left by the killed
    // child.
    std::filesystem::remove(root_ / "p1w" / "work" / "arb0");
    // The work runs in a child process, because the kill must end it without closing units or
    // cleaning up, as a crash would.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const std::string p = point;
      // The first two points lie before the close, where the child stops itself. The other four
      // are steps inside the save and are reached through the pause point.
      if (p != "opened" && p != "lines") vx::SetPausePoint("arb0", point);
      std::int32_t status = 0;
      Openan(7, status, 4, "arb0", kOpenUnknown, kFormatted, kSequential, 0, 4);
      if (p == "opened") ::raise(SIGSTOP);
      for (const auto& l : lines) (void)WriteLine(7, l);
      if (p == "lines") ::raise(SIGSTOP);
      // The save happens here. A child that passes its stopping point goes on to exit, which the
      // parent notices because it expects a stopped process.
      CloseUnit(7, status);
      ::_exit(status == 0 ? 0 : 1);
    }
    int status = 0;
    // WUNTRACED makes the wait return when the child stops; without it the parent would wait for
    // an exit that does not come.
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << point;
    ::kill(pid, SIGKILL);
    // The second wait collects the killed child, so that none is left over for the next round.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The file appears under its name with the rename, complete at once. At the five earlier
    // points there is nothing under that name.
    if (std::string(point) == "renamed") {
      EXPECT_EQ(ReadLines("p1w/work/arb0"), lines) << point;
    } else {
      EXPECT_FALSE(Exists("p1w/work/arb0")) << point;
    }
  }
}


// The file layer's seam stands in for a project folder that may not be
// written (root may write everywhere): the last position is passed back
// silently, any other file ends the program with the open error.
TEST_F(Files, InjectedOpenFailureActsAsAFolderThatMayNotBeWritten) {
  std::filesystem::create_directories(root_ / "drive-c" / "VENDRIX" / "W1" / "D1");
  vx::InjectFileFault("LPOSN", vx::FileStep::kOpen, 1, EACCES);
  std::int32_t status = 0;
  // The open itself gives the special code for LPOSN, before any line is written.
  Openan(1, status, 5, "LPOSN", kOpenUnknown, kFormatted, kSequential, 0, 2);
  EXPECT_EQ(status, kLastPositionReadOnly);
  EXPECT_TRUE(tessera_.calls().empty());
  vx::InjectFileFault("steuern", vx::FileStep::kOpen, 1, EROFS);
  EXPECT_THROW(Openan(1, status, 7, "steuern", kOpenUnknown, kFormatted, kSequential, 0, 2), ProgramEnd);
  ASSERT_EQ(tessera_.calls("Error_Message_Openan").size(), 1u);
  vx::ClearFileFaults();
  // Once the faults are cleared the same open succeeds, so the refusal left no lasting state
  // behind.
  Openan(1, status, 5, "LPOSN", kOpenUnknown, kFormatted, kSequential, 0, 2);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace vx::project
