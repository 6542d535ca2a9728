#include "runtime/atomic_file.h"
#include "runtime/file_faults.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) /
           ("vx_atomic_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string Content(const fs::path& p) {
    std::string s;
    EXPECT_TRUE(vx::ReadFile(p, s));
    return s;
  }
  // Only the named files remain: no temporary file left behind.
  std::size_t EntryCount() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
  fs::path dir_;
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeContentIncludingBinaryBytes) {
  const fs::path f = dir_ / "ARB1";
  const std::string first("K\0\x81\xff" "abc", 7);
  ASSERT_EQ(vx::WriteFileAtomic(f, first), "");
  EXPECT_EQ(Content(f), first);
  ASSERT_EQ(vx::WriteFileAtomic(f, "x"), "");  // shorter: no old tail remains
  EXPECT_EQ(Content(f), "x");
  ASSERT_EQ(vx::WriteFileAtomic(f, ""), "");
  EXPECT_EQ(Content(f), "");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, ReplacingKeepsPermissionBitsAndNewFileFollowsUmask) {
  const fs::path kept = dir_ / "plann";
  ASSERT_EQ(vx::WriteFileAtomic(kept, "old"), "");
  ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
  ASSERT_EQ(vx::WriteFileAtomic(kept, "new"), "");
  struct stat st {};
  ASSERT_EQ(::stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  const mode_t mask = ::umask(022);
  ::umask(mask);
  const fs::path fresh = dir_ / "fresh";
  ASSERT_EQ(vx::WriteFileAtomic(fresh, "n"), "");
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}

TEST_F(AtomicFileTest, WritingThroughSymlinkReplacesTheLinkedFile) {
  const fs::path real = dir_ / "real";
  const fs::path link = dir_ / "link";
  ASSERT_EQ(vx::WriteFileAtomic(real, "old"), "");
  fs::create_symlink("real", link);
  ASSERT_EQ(vx::WriteFileAtomic(link, "new"), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Content(real), "new");
}

// In a project folder that several accounts share, a link that another
// account planted under the name of a work file would redirect the save into
// any file of the saving user: the save is refused, naming the link.
TEST_F(AtomicFileTest, LinkOfAnotherAccountIsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another account can only be made as root";
  const fs::path mine = dir_ / "mine.txt";
  ASSERT_EQ(vx::WriteFileAtomic(mine, "meine Daten"), "");
  const fs::path planted = dir_ / "ARB0";
  fs::create_symlink(mine, planted);
  ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
  const std::string reason = vx::WriteFileAtomic(planted, "umgeleitet");
  EXPECT_EQ(errno, EACCES);
  EXPECT_NE(reason.find(planted.string()), std::string::npos) << reason;
  EXPECT_EQ(Content(mine), "meine Daten");
  EXPECT_TRUE(fs::is_symlink(planted));
  EXPECT_EQ(EntryCount(), 2u);
}

// A save killed at each step between its system calls leaves the old file or
// the new one, whole; the temporary file it leaves is removed by the next
// start (its writer no longer exists), never one of a running process.
TEST_F(AtomicFileTest, KillAtEveryStepLeavesOldOrNewWholeAndTheNextStartSweeps) {
  const fs::path f = dir_ / "versv";
  const std::string oldText(70000, 'a'), newText(90000, 'b');
  for (const char* point : {"created", "written", "flushed", "renamed"}) {
    ASSERT_EQ(vx::WriteFileAtomic(f, oldText), "");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      vx::SetPausePoint("VERSV", point);
      vx::WriteFileAtomic(f, newText);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << point << ": the save did not reach its pause point";
    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::string now = Content(f);
    const bool renamed = std::string(point) == "renamed";
    EXPECT_EQ(now, renamed ? newText : oldText) << point;
    EXPECT_EQ(vx::RemoveStaleTemporaries(dir_), renamed ? 0 : 1) << point;
    EXPECT_EQ(EntryCount(), 1u) << point;
  }
  // A temporary file of this (running) process stays.
  const std::string mine = ".versv.tmp" + std::to_string(::getpid()) + ".0.00000000";
  std::ofstream(dir_ / mine) << "x";
  const fs::path foreign = dir_ / ".other";
  std::ofstream(foreign) << "y";
  EXPECT_EQ(vx::RemoveStaleTemporaries(dir_), 0);
  EXPECT_TRUE(fs::exists(foreign));
}

// The test seam of the file layer: the n-th open or write of a named file
// fails with the given errno, other files and other counts are untouched.
TEST_F(AtomicFileTest, InjectedFaultsFailTheNamedStepOnce) {
  const fs::path f = dir_ / "STAPCOM";
  const fs::path other = dir_ / "LPOSN";
  vx::InjectFileFault("stapcom", vx::FileStep::kWrite, 2, ENOSPC);
  vx::InjectFileFault("STAPCOM", vx::FileStep::kOpen, 4, EACCES);
  vx::InjectFileFault("STAPCOM", vx::FileStep::kRead, 1, EIO);
  EXPECT_EQ(vx::WriteFileAtomic(f, "eins"), "");
  EXPECT_EQ(vx::WriteFileAtomic(f, "zwei"), "No space left on device");
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(vx::WriteFileAtomic(other, "anders"), "");
  EXPECT_EQ(vx::WriteFileAtomic(f, "drei"), "");
  EXPECT_EQ(vx::WriteFileAtomic(f, "vier"), "Permission denied");
  std::string data, reason;
  EXPECT_FALSE(vx::ReadFile(f, data, &reason));
  EXPECT_EQ(reason, "Input/output error");
  vx::ClearFileFaults();
  EXPECT_EQ(Content(f), "drei");
  EXPECT_EQ(EntryCount(), 2u);
}

// What is not a regular file is refused before it is read: a pipe would
// hang the reader, a device such as /dev/zero never ends, and a file past
// the reader's bound would fill the memory.
TEST_F(AtomicFileTest, ReadFileRefusesPipesDevicesAndFilesPastItsBound) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string data, reason;
  for (const fs::path& p : {fifo, fs::path("/dev/zero")}) {
    EXPECT_FALSE(vx::ReadFile(p, data, &reason)) << p;
    EXPECT_EQ(reason, "keine gewöhnliche Datei (ein Gerät oder eine Pipe)") << p;
  }
  const fs::path big = dir_ / "big";
  ASSERT_EQ(vx::WriteFileAtomic(big, std::string(1001, 'x')), "");
  EXPECT_FALSE(vx::ReadFile(big, data, &reason, 1000));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_TRUE(data.empty());
  EXPECT_TRUE(vx::ReadFile(big, data, &reason, 1001));
  EXPECT_EQ(data.size(), 1001u);
}

TEST_F(AtomicFileTest, ChosenModeIsTheNewFilesWhateverTheOldWas) {
  const fs::path f = dir_ / "z2_user.dbf";
  ASSERT_EQ(vx::WriteFileAtomic(f, "alt"), "");
  ASSERT_EQ(::chmod(f.c_str(), 0644), 0);
  ASSERT_EQ(vx::WriteFileAtomic(f, "neu", 0600), "");
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Runs fn in a process of its own that gives up root rights first (root may
// write everything), and returns what fn returned.
std::string RunWithoutRootRights(std::string (*fn)(const fs::path&), const fs::path& arg) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    ::close(fds[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    const std::string out = fn(arg);
    if (::write(fds[1], out.data(), out.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  ::close(fds[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "the child could not drop its rights";
  }
  return out;
}

std::string WriteNewContent(const fs::path& f) { return vx::WriteFileAtomic(f, "new content"); }

// A directory the process may not write: the write fails with the system's
// reason and the old file stays as it was, although the file itself is
// writable.
TEST_F(AtomicFileTest, UnwritableDirectoryFailsAndLeavesOldFileIntact) {
  const fs::path f = dir_ / "versv";
  ASSERT_EQ(vx::WriteFileAtomic(f, "old content"), "");
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(f.c_str(), 0666), 0);

  EXPECT_EQ(RunWithoutRootRights(WriteNewContent, f), "Permission denied");
  EXPECT_EQ(Content(f), "old content");
  EXPECT_EQ(EntryCount(), 1u);
}

// A write-protected file in a writable directory: a rename could replace it,
// but the protection holds.
TEST_F(AtomicFileTest, WriteProtectedFileIsNotReplaced) {
  const fs::path f = dir_ / "plann";
  ASSERT_EQ(vx::WriteFileAtomic(f, "old content"), "");
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(f.c_str(), 0444), 0);

  EXPECT_EQ(RunWithoutRootRights(WriteNewContent, f), "Permission denied");
  EXPECT_EQ(Content(f), "old content");
  EXPECT_EQ(EntryCount(), 1u);
}

// A write that fails half-way (here: the file size limit, as on a full disk)
// reports the failure, removes the temporary file and keeps the old file.
TEST_F(AtomicFileTest, FailedWriteRemovesTemporaryFileAndKeepsOldFile) {
  const fs::path f = dir_ / "STAP";
  ASSERT_EQ(vx::WriteFileAtomic(f, "old"), "");

  rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string reason = vx::WriteFileAtomic(f, std::string(5000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(Content(f), "old");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, FailuresReportTheSystemReason) {
  struct Case {
    const char* what;
    fs::path path;
    const char* reason;
  };
  fs::create_directory(dir_ / "sub");
  const Case cases[] = {
      {"missing directory", dir_ / "nodir" / "f", "No such file or directory"},
      {"target is a directory", dir_ / "sub", "Is a directory"},
      {"empty name", fs::path(), "No such file or directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vx::WriteFileAtomic(c.path, "data"), c.reason) << c.what;
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, ReadFileReportsMissingFileAndDirectory) {
  std::string data = "stale";
  std::string reason;
  EXPECT_FALSE(vx::ReadFile(dir_ / "missing", data, &reason));
  EXPECT_EQ(reason, "No such file or directory");
  EXPECT_EQ(data, "");
  EXPECT_FALSE(vx::ReadFile(dir_, data, &reason));
  EXPECT_EQ(reason, "Is a directory");
}

TEST_F(AtomicFileTest, CopyWritesWholeTargetOrLeavesItAlone) {
  const fs::path src = dir_ / "src";
  const fs::path dst = dir_ / "dst";
  const std::string big(200000, '\x9a');
  ASSERT_EQ(vx::WriteFileAtomic(src, big), "");
  ASSERT_EQ(vx::WriteFileAtomic(dst, "old"), "");
  ASSERT_EQ(vx::CopyFileAtomic(src, dst), "");
  EXPECT_EQ(Content(dst), big);

  ASSERT_EQ(vx::WriteFileAtomic(dst, "old"), "");
  EXPECT_EQ(vx::CopyFileAtomic(dir_ / "missing", dst), "No such file or directory");
  EXPECT_EQ(Content(dst), "old");
}

}  // namespace
