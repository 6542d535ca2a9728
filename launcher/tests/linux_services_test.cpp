// The Linux services against the running system: /proc, process start,
// the single-instance lock file.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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


// The lock folder may lie in the shared temporary directory: a folder that
// another account owns or may write, and a lock file that is a link, are
// refused with a message naming them, and a link's target stays as it was.
TEST(LauncherInstanceGuard, RefusesAFolderOrLockFileThatAnotherAccountCouldPlant) {
  namespace fs = std::filesystem;
  QTemporaryDir tmp;
  const fs::path base = tmp.path().toStdString();

  const fs::path open = base / "open";
  fs::create_directory(open);
  fs::permissions(open, fs::perms(0777));

  // As root a folder can be handed to another account; else the root's own
  // folder is one that belongs to another account.
  fs::path foreign = "/";
  if (::geteuid() == 0) {
    foreign = base / "foreign";
    fs::create_directory(foreign);
    fs::permissions(foreign, fs::perms(0700));
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
  }

  const fs::path linked = base / "linked";
  fs::create_directory(linked);
  fs::permissions(linked, fs::perms(0700));
  const fs::path target = base / "target.txt";
  testing::WriteText(target, "Inhalt bleibt\n");
  fs::create_symlink(target, linked / "progdesk.lock");

  const struct {
    fs::path dir;
    std::string named;
  } refused[] = {{open, open.string()}, {foreign, foreign.string()}, {linked, (linked / "progdesk.lock").string()}};
  for (const auto& c : refused) {
    InstanceGuard guard(QString::fromStdString(c.dir.string()), "progdesk");
    EXPECT_FALSE(guard.Acquire()) << c.dir;
    EXPECT_FALSE(guard.Held());
    EXPECT_NE(guard.Error().indexOf(QString::fromStdString(c.named)), -1) << guard.Error().toStdString();
  }
  EXPECT_EQ(testing::ReadText(target), "Inhalt bleibt\n");

  // A missing folder is made for this user alone.
  const fs::path fresh = base / "fresh";
  InstanceGuard guard(QString::fromStdString(fresh.string()), "progdesk");
  ASSERT_TRUE(guard.Acquire()) << guard.Error().toStdString();
  struct stat st {};
  ASSERT_EQ(::lstat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::getuid());
}


// The first start copies the launcher's files into the user's folder; the
// user file with the access codes' hashes is readable by this user alone.
TEST(LauncherDirectory, TheCopiedUserFileIsThisUsersAlone) {
  namespace fs = std::filesystem;
  QTemporaryDir tmp;
  const fs::path base = tmp.path().toStdString();
  testing::WriteText(base / "tree/progdesk/z2_user.dbf", "Benutzer");
  testing::WriteText(base / "tree/progdesk/progdesk.ini", "[Deskbay-Settings]\n");
  const QByteArray old = qgetenv("VENDRIX_SUITE");
  qputenv("VENDRIX_SUITE", QByteArray::fromStdString((base / "copy/p1w").string()));
  QString error;
  const QString dir = SetupLauncherDirectory(QString::fromStdString((base / "tree").string()), &error);
  if (old.isEmpty()) qunsetenv("VENDRIX_SUITE");
  else qputenv("VENDRIX_SUITE", old);
  ASSERT_FALSE(dir.isEmpty()) << error.toStdString();
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/z2_user.dbf").toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((dir + "/progdesk.ini").toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
}  // namespace vx::launcher
