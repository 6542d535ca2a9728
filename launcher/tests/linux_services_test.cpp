// The Linux services against the running system: /proc, process start,
// the single-instance lock file.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

#include "launcher/platform/instance_guard.h"
#include "launcher/platform/linux_services.h"
#include "launcher/tests/fixtures.h"

namespace vx::launcher {
namespace {

TEST(ProcProcessTable, SeesThisProcessWithItsExecutable) {
  ProcProcessTable table;
  ASSERT_TRUE(table.Readable());
  EXPECT_EQ(table.CurrentUid(), ::getuid());
  const auto procs = table.Processes();
  const qint64 self = QCoreApplication::applicationPid();
  auto it = std::find_if(procs.begin(), procs.end(), [self](const ProcessInfo& p) { return p.pid == self; });
  ASSERT_NE(it, procs.end());
  EXPECT_EQ(it->exe, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
  EXPECT_EQ(it->uid, ::getuid());
  EXPECT_FALSE(ProcProcessTable("/nonexistent").Readable());
}

TEST(DetachedProcessLauncher, FailuresCarryTheirReason) {
  DetachedProcessLauncher launcher;
  QString reason;
  EXPECT_FALSE(launcher.Start("/nonexistent/program", {}, {}, &reason));
  EXPECT_FALSE(reason.isEmpty());
  reason.clear();
  EXPECT_FALSE(launcher.Start("/bin/true", {}, "/nonexistent/dir", &reason));
  EXPECT_NE(reason.indexOf("/nonexistent/dir"), -1);
  EXPECT_TRUE(launcher.Start("/bin/true", {"a b"}, "/", &reason));
}

TEST(LauncherInstanceGuard, LockFileNamesTheHolderAndEndsWithIt) {
  QTemporaryDir dir;
  {
    InstanceGuard first(dir.path(), "progdesk");
    ASSERT_TRUE(first.Acquire());
    const std::string holder = testing::ReadText((dir.path() + "/progdesk.lock").toStdString());
    EXPECT_NE(holder.find(" " + std::to_string(QCoreApplication::applicationPid()) + "\n"), std::string::npos);
    InstanceGuard second(dir.path(), "progdesk");
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.Held());
  }
  InstanceGuard later(dir.path(), "progdesk");
  EXPECT_TRUE(later.Acquire());
}

}  // namespace
}  // namespace vx::launcher
