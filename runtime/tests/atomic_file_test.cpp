#include "runtime/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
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
