// Position locks and the single-instance test, between real processes.
#include <gtest/gtest.h>

#include "helper_process.h"
#include "platform/tessera/linux_tessera.h"
#include "tessera_test_dir.h"

using vx::tessera::LinuxTessera;
using vx::tessera::LinuxTesseraOptions;

namespace {

// Checks that a position lock keeps other processes out, names its holder and ends with the
// holder's life. The helper takes the part of the second program: it acts on one command, reports
// a line, and the test reads that line before its next step, so the two run in a fixed order. The
// rest covers the lock file's name, mode and contents, refused arguments and the instance lock of
// a program.
constexpr const char* kProject = "C:\\PROJ\\";

class PositionLockTest : public TesseraTest {
 protected:
  // Asks from outside, because a holder's own test reports its position as free. The helper is
  // killed and reaped on return, so a position that the probe found free, and thereby took, is
  // free again.
  std::string ProbeFromOtherProcess(int position) {
    HelperProcess p({"probe", dir_.string(), std::to_string(position)});
    return p.ReadLine();
  }
};

TEST_F(PositionLockTest, SecondProcessIsRefusedAndTakesTheLockWhenTheHolderDies) {
  HelperProcess first({"hold", dir_.string(), "3", "ANNA"});
  ASSERT_EQ(first.ReadLine(), "rc=0");

  LinuxTessera second;
  std::int32_t locked = 0;
  second.IsPositionLocked(3, locked, kProject);
  EXPECT_EQ(locked, 1);
  EXPECT_NE(second.LockPosition(3, "BERND", kProject), 0);
  ASSERT_TRUE(second.LastRefusedHolder().has_value());
  EXPECT_EQ(second.LastRefusedHolder()->user, "ANNA");
  second.Message_LockPosition(nullptr);
  EXPECT_NE(LastMessage().find("ANNA"), std::string::npos) << LastMessage();

  // Another position of the same project is free.
  second.IsPositionLocked(4, locked, kProject);
  EXPECT_EQ(locked, 0);

  // Kill waits for the process to be gone, so its lock is released before the next attempt.
  first.Kill();
  EXPECT_EQ(second.LockPosition(3, "BERND", kProject), 0);
  EXPECT_EQ(ProbeFromOtherProcess(3), "locked=1 user=BERND");
}

TEST_F(PositionLockTest, UnlockFromAProcessThatDoesNotHoldTheLockLeavesItHeld) {
  LinuxTessera holder;
  ASSERT_EQ(holder.LockPosition(3, "ANNA", kProject), 0);

  HelperProcess other({"unlock", dir_.string(), "3"});
  EXPECT_EQ(other.ReadLine(), "done");
  EXPECT_EQ(ProbeFromOtherProcess(3), "locked=1 user=ANNA");

  holder.UnLockPosition(3, kProject);
  EXPECT_EQ(ProbeFromOtherProcess(3), "locked=0 user=");
}

TEST_F(PositionLockTest, TestingAFreePositionTakesItForThisProcess) {
  // The test and the lock are one step: after a test that found the position
  // free, no other program can take it before LockPosition.
  LinuxTessera t;
  std::int32_t locked = 1;
  t.IsPositionLocked(7, locked, kProject);
  ASSERT_EQ(locked, 0);
  // Only the state is compared: no user name has been given before LockPosition.
  EXPECT_EQ(ProbeFromOtherProcess(7).substr(0, 8), "locked=1");
  // The holder's own test and lock succeed.
  t.IsPositionLocked(7, locked, kProject);
  EXPECT_EQ(locked, 0);
  EXPECT_EQ(t.LockPosition(7, "CARLA", kProject), 0);
  EXPECT_EQ(ProbeFromOtherProcess(7), "locked=1 user=CARLA");
}

TEST_F(PositionLockTest, LockFileIsFoundWhateverTheCaseOfTheProjectPath) {
  LinuxTessera t;
  // Lower case and trailing blanks lead to the same folder PROJ; position 12 becomes the four
  // digits 0012.
  ASSERT_EQ(t.LockPosition(12, "ANNA", "c:\\proj\\     "), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "PROJ" / "pos0012.lck"));
  EXPECT_EQ(ProbeFromOtherProcess(12), "locked=1 user=ANNA");
}

TEST_F(PositionLockTest, LockFilesOfASharedProjectAreWritableByItsGroup) {
  std::filesystem::permissions(dir_ / "PROJ", std::filesystem::perms(0770));
  LinuxTessera t;
  ASSERT_EQ(t.LockPosition(5, "ANNA", kProject), 0);
  // The folder's 0770 without the execute bits gives 0660.
  EXPECT_EQ(std::filesystem::status(dir_ / "PROJ" / "pos0005.lck").permissions(),
            std::filesystem::perms(0660));
}

TEST(LockHolderFile, WhateverItHoldsGivesABoundedHolder) {
  struct Case {
    std::string text;
    std::string user, host;
    long pid;
  };
  // User and host are cut to 50 and 64 characters, control characters become blanks, and a pid
  // that is negative or no number becomes 0. A missing last newline does no harm.
  const Case cases[] = {
      {"ANNA\nws-statik-3\n4711\n", "ANNA", "ws-statik-3", 4711},
      {"M\x81LLER   \nhost\n12", "M\x81LLER", "host", 12},
      {"", "", "", 0},
      {"ANNA", "ANNA", "", 0},
      {std::string(80, 'X') + "\n" + std::string(100, 'h') + "\n-5\n", std::string(50, 'X'),
       std::string(64, 'h'), 0},
      {"A\tB\x1b[2J\nh\nabc\n", "A B [2J", "h", 0},
  };
  for (const Case& c : cases) {
    const auto h = vx::tessera::ParseLockHolder(c.text);
    EXPECT_EQ(h.user, c.user) << c.text;
    EXPECT_EQ(h.host, c.host) << c.text;
    EXPECT_EQ(h.pid, c.pid) << c.text;
  }
}

TEST_F(PositionLockTest, BadPositionOrProjectIsNoLock) {
  LinuxTessera t;
  EXPECT_NE(t.LockPosition(0, "ANNA", kProject), 0);
  EXPECT_NE(t.LockPosition(10000, "ANNA", kProject), 0);
  EXPECT_NE(t.LockPosition(3, "ANNA", "Q:\\NOWHERE\\"), 0);
  // An impossible position or drive is refused silently, unlike the folder below.
  EXPECT_TRUE(host_.messages().empty());
  // A project where the lock cannot be made: the engineer is told that
  // others are not kept out.
  EXPECT_NE(t.LockPosition(3, "ANNA", "C:\\MISSING\\"), 0);
  EXPECT_EQ(host_.messages().size(), 1u);
}

TEST_F(TesseraTest, SingleInstancePerProgram) {
  const std::string runtime = dir_.string();
  HelperProcess first({"instance", runtime, "maswin"});
  ASSERT_EQ(first.ReadLine(), "another=0");

  LinuxTessera sameProgram(LinuxTesseraOptions{.runtimeDirectory = dir_, .programName = "maswin"});
  EXPECT_EQ(sameProgram.Is_Another_APP_Runing(), 1);
  LinuxTessera otherProgram(LinuxTesseraOptions{.runtimeDirectory = dir_, .programName = "timwin"});
  EXPECT_EQ(otherProgram.Is_Another_APP_Runing(), 0);

  first.Kill();
  // Asking again tries afresh and now takes the instance, which is why the third process finds
  // another one.
  EXPECT_EQ(sameProgram.Is_Another_APP_Runing(), 0);
  HelperProcess third({"instance", runtime, "maswin"});
  EXPECT_EQ(third.ReadLine(), "another=1");
}

}  // namespace
