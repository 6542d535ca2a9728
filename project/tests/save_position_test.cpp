// Saving a position: work files back into the project, files and drawings
// the position no longer has removed, the record with user, dates and save
// mark; refused and failed saves; two programs saving at once.
#include <sys/wait.h>
#include <unistd.h>

#include "project/arbi.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/records.h"
#include "project/save_position.h"
#include "project/tests/position_fixture.h"
#include "project/units.h"

namespace vx::project {
namespace {

// Builds a project of five used positions and the program state in which a changed position is
// saved. Choose brings a position into the work directory, the test alters the work files, and
// Pabspr saves them back.
class SavePosition : public testing::PositionFixture {
 protected:
  void SetUp() override {
    PositionFixture::SetUp();
    // Flag i stands for data file kind i + 1, so index 0 is kind 1 and index 14 is kind 15.
    std::string f(20, '0');
    f[0] = '1';   // input
    f[14] = '1';  // kind 15
    flags_ = f;
    WriteList({Record("WAND 1", "K.734", f), Record("WAND 2", "K.734", f), Record("WAND 3", "K.734", f),
               Record("WAND 4", "K.734", f), Record("WAND 5", "K.734", f)});
    // Besides the input, work files arb16 and arb17 belong to the position; a save carries them
    // back as kinds 16 and 17.
    comzus() = {16, 17};
    commal().programIndex = 1;
    commal().positionAction = 2;
    ProgramKeepsNoInputFile() = false;
  }
  void TearDown() override {
    // These are globals that would otherwise carry over into the next test.
    comzus().clear();
    vdx_mqw().saving = 0;
    PositionFixture::TearDown();
  }

  // The position chosen as the menu does it: its record read, its input
  // copied into the work directory, the hand-over file written.
  void Choose(std::int32_t n) {
    Compos& p = compos();
    p.number = n;
    ASSERT_EQ(LoadPositionList(kListWriter), 0);
    // The record has to be read first: the hand-over below is filled from the fields it sets.
    Plrr(n, 0, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, p.name, p.programCode);
    ReleasePositionList(kListWriter);
    std::int32_t status = -1;
    Ldatena(status);
    ASSERT_EQ(status, 0);
    Handover h;
    h.flags = p.fileKindFlags;
    h.values = p.values;
    h.number = n;
    h.text1 = p.text1;
    h.text2 = p.text2;
    h.state = p.state;
    h.name = p.name;
    Posnsr(n, 1, h.inputFile, status);
    h.code = p.programCode;
    Plsir(2, h, 2, status);
    ASSERT_EQ(status, 0);
  }

  void DataFiles(std::int32_t n, const std::vector<int>& kinds) {
    for (int k : kinds) {
      Text<14> name;
      std::int32_t s = 0;
      Posnsr(n, k, name, s);
      // The content names the kind, so a test can tell an untouched data file from one replaced by
      // a save.
      WriteBytes(ProjectFile(std::string(name.trimmed())), "kind " + std::to_string(k));
    }
  }
  bool Has(const std::string& name) const { return Exists(ProjectFile(name)); }

  std::string flags_;
};

TEST_F(SavePosition, WorkFilesBackFilesAndDrawingsRemovedRecordWritten) {
  // Kind 3 has no flag and must go, kind 15 has one and must stay. Kinds 101, 102 and 999 are
  // drawings of this position; position 1 gets a 101 too, which must survive.
  DataFiles(2, {0, 1, 3, 15, 16, 101, 102, 999});
  DataFiles(1, {101});
  Choose(2);
  EXPECT_EQ(ReadBytes("p1w/work/arb1"), "kind 1");
  WriteBytes("p1w/work/arb1", "new input");
  WriteBytes("p1w/work/arb16", "new loads");
  Description text;
  text[0] = "Innenwand";
  text[2] = "Achse B";
  std::int32_t status = -1;
  WriteDescriptionWork(kDescriptionUnit, text, status);
  const std::string before = ReadBytes(ProjectFile("PLANN"));

  Pabspr(status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(vdx_pos().loaded);
  EXPECT_EQ(ReadBytes(ProjectFile("dat0002.001")), "new input");
  EXPECT_EQ(ReadBytes(ProjectFile("dat0002.016")), "new loads");
  EXPECT_FALSE(Has("dat0002.017"));  // arb17 was never written
  EXPECT_FALSE(Has("dat0002.003"));  // flag "0"
  EXPECT_TRUE(Has("dat0002.015"));
  for (const char* drawing : {"dat0002.101", "dat0002.102", "dat0002.999"}) EXPECT_FALSE(Has(drawing)) << drawing;
  EXPECT_TRUE(Has("dat0001.101"));
  const auto description = ReadLines(ProjectFile("dat0002.000"));
  ASSERT_EQ(description.size(), 25u);
  EXPECT_EQ(description[0], Padded("Innenwand", 66));
  EXPECT_EQ(description[2], Padded("Achse B", 66));

  const auto list = ReadList();
  ASSERT_EQ(list.size(), 5u);
  const PositionRecord& r = list[1];
  std::string flags = flags_;
  // Kinds 16 and 17 both get their flag, 17 too, although it had no work file.
  flags[15] = flags[16] = '1';
  EXPECT_EQ(r.flags.view(), flags);
  // Outside the save hook both save marks are 0; the next test shows them set.
  EXPECT_EQ(r.values[13], 0);
  EXPECT_EQ(r.values[14], 0);
  EXPECT_EQ(r.version, "4.1.0");
  EXPECT_EQ(r.user.view(), std::string(1, '\0') + std::string(49, ' '));
  EXPECT_EQ(r.creator, "SCHULZ");
  EXPECT_EQ(r.created, "01/02/2020 08:00:00");
  EXPECT_EQ(r.modified, kDate);
  EXPECT_EQ(r.name, "WAND 2");
  EXPECT_EQ(r.code, "K.734");
  EXPECT_TRUE(r.text1.blank());
  EXPECT_EQ(r.state, "GRP1");
  // The other records are as they were.
  EXPECT_EQ(ReadBytes(ProjectFile("PLANN")).substr(0, 400), before.substr(0, 400));
  EXPECT_EQ(ReadBytes(ProjectFile("PLANN")).substr(800), before.substr(800));
  const auto date = files_.calls("modify_date");
  ASSERT_FALSE(date.empty());
  // The modification date in the record is that of the input file just copied back.
  EXPECT_EQ(date.back().args[0], "C:\\VENDRIX\\W1\\D1\\dat0002.001");
}

TEST_F(SavePosition, SaveMarkUserAndCreator) {
  struct Case {
    std::int16_t saving;
    std::int32_t action;
    std::int32_t value14, value15;
    std::string user, creator, created;
  };
  // Inside the save hook the step goes into values[13], values[14] becomes 1 and the user is
  // entered. For a new position creator and creation date are replaced, even though the record
  // held SCHULZ and an older date.
  const Case cases[] = {
      {1, 2, 4, 1, "MEIER", "SCHULZ", "01/02/2020 08:00:00"},     // inside the save hook at step 4
      {0, 1, 0, 0, std::string(1, '\0'), "MEIER", kDate},           // a new position
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saving);
    DataFiles(3, {1});
    Choose(3);
    vdx_mqw().saving = c.saving;
    SaveHookInputStep() = 4;
    commal().positionAction = c.action;
    std::int32_t status = -1;
    Pabspr(status);
    EXPECT_EQ(status, 0);
    const PositionRecord r = ReadList()[2];
    EXPECT_EQ(r.values[13], c.value14);
    EXPECT_EQ(r.values[14], c.value15);
    EXPECT_EQ(r.user.view(), Padded(c.user, 50));
    EXPECT_EQ(r.creator, c.creator);
    EXPECT_EQ(r.created, c.created);
  }
}

TEST_F(SavePosition, UserTextDecidesWhetherTheSaveMayGoOn) {
  // Only a foreign name starting in the first column refuses the save. The own name, a leading
  // null or a leading blank lets it go on, whatever follows.
  const std::pair<std::string, bool> cases[] = {
      {"OTHER", false}, {"      .000 alt", true}, {"MEIER", true}, {std::string(1, '\0') + "X", true}, {" X", true}};
  for (const auto& [user, free] : cases) {
    SCOPED_TRACE(user);
    std::string f(20, '0');
    f[0] = '1';
    WriteList({Record("WAND 1", "K.734", f), Record("WAND 2", "K.734", f, user)});
    DataFiles(2, {1, 101});
    compos().number = 2;
    WriteBytes("p1w/work/arb1", "new input");
    // The hand-over is filled by hand instead of through Choose, so nothing reads the record with
    // its user text before Pabspr.
    Handover h;
    h.number = 2;
    h.flags = Text<20>(f);
    h.name = "WAND 2";
    std::int32_t written = -1;
    Plsir(2, h, 2, written);
    ASSERT_EQ(written, 0);
    // From here on the recorded calls are those of the save alone, which the check for copyf
    // relies on.
    files_.Clear();
    const std::string before = ReadBytes(ProjectFile("PLANN"));
    std::int32_t status = 0;
    Pabspr(status);
    EXPECT_FALSE(vdx_pos().loaded);
    EXPECT_FALSE(vdx_pos().user1 || vdx_pos().user2);
    if (free) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(ReadList()[1].modified, kDate);
      continue;
    }
    // A refusal has to come before anything is changed: one message, no copy, and the list, the
    // drawing and the input file as they were. The list is released all the same.
    EXPECT_EQ(status, kSaveRefused);
    EXPECT_EQ(files_.calls("Message_LockPosition").size(), 1u);
    EXPECT_EQ(ReadBytes(ProjectFile("PLANN")), before);
    EXPECT_TRUE(Has("dat0002.101"));
    EXPECT_EQ(ReadBytes(ProjectFile("dat0002.001")), "kind 1");
    EXPECT_TRUE(files_.calls("copyf").empty());
  }
}

TEST_F(SavePosition, FailedCopyOfAWorkFileIsNoSave) {
  DataFiles(2, {1, 16, 101});
  Choose(2);
  WriteBytes("p1w/work/arb16", "new loads");
  // The copy of kind 16 fails with status 6. Since the drawing and the record must then be
  // untouched, drawings may be removed and the record written only after the copies have
  // succeeded.
  files_.failCopyTo = "dat0002.016";
  const std::string before = ReadBytes(ProjectFile("PLANN"));
  std::int32_t status = 0;
  Pabspr(status);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(vdx_pos().loaded);
  EXPECT_EQ(ReadBytes(ProjectFile("PLANN")), before);
  // The work file still holds the new data, so nothing entered is lost.
  EXPECT_EQ(ReadBytes("p1w/work/arb16"), "new loads");
  EXPECT_TRUE(Has("dat0002.101"));
}

// Two programs save positions 3 and 5 of one project at the same time: both
// have read the list before either writes it back.
TEST_F(SavePosition, TwoProgramsSavingAtOnceKeepBothRecords) {
  DataFiles(3, {1});
  DataFiles(5, {1});
  for (int n : {3, 5}) {
    const std::string work = "\\vendrix\\p1w\\work" + std::to_string(n) + "\\";
    std::filesystem::create_directories(root_ / ("p1w/work" + std::to_string(n)));
    // Each program gets its own work directory through path slot 4; in a shared one the two would
    // overwrite each other's arb1.
    SetPathSlot(4, static_cast<std::int32_t>(work.size()), work);
    Choose(n);
  }
  int toFirst[2], toSecond[2];
  ASSERT_EQ(::pipe(toFirst), 0);
  ASSERT_EQ(::pipe(toSecond), 0);
  std::vector<pid_t> children;
  for (int n : {3, 5}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The loop above left the slot and the number at position 5, so each child sets its own
      // again.
      const std::string work = "\\vendrix\\p1w\\work" + std::to_string(n) + "\\";
      SetPathSlot(4, static_cast<std::int32_t>(work.size()), work);
      compos().number = n;
      bool met = false;
      const int tell = n == 3 ? toSecond[1] : toFirst[1];
      const int wait = n == 3 ? toFirst[0] : toSecond[0];
      // At its first copy each child sends a byte to the other and waits for the other's byte, so
      // neither goes on alone. Later copies skip this, since no second byte would ever come.
      files_.beforeCopy = [&] {
        if (met) return;
        met = true;
        char c = 'x';
        if (::write(tell, &c, 1) != 1 || ::read(wait, &c, 1) != 1) ::_exit(3);
      };
      std::int32_t status = -1;
      // A child leaves only through _exit; returning would run the rest of the test and the
      // tear-down a second time. The codes tell the causes apart: 1 a failed save, 2 an exception,
      // 3 a broken meeting.
      try {
        Pabspr(status);
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(status == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int ws = 0;
    ASSERT_EQ(::waitpid(pid, &ws, 0), pid);
    EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0) << ws;
  }
  for (int fd : {toFirst[0], toFirst[1], toSecond[0], toSecond[1]}) ::close(fd);
  const auto list = ReadList();
  ASSERT_EQ(list.size(), 5u);
  // Indexes 2 and 4 are positions 3 and 5. If the later writer had put back its whole list, one of
  // the two would still have its old date.
  for (std::size_t i : {2u, 4u}) {
    EXPECT_EQ(list[i].modified, kDate) << i + 1;
    EXPECT_EQ(list[i].version, "4.1.0") << i + 1;
  }
  EXPECT_EQ(list[3].modified, "02/02/2020 09:00:00");
}

}  // namespace
}  // namespace vx::project
