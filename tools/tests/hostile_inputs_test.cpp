// The developer tools on inputs that are not their files: /dev/zero, a pipe
// and a directory are refused with a message naming them, within a second
// (never read until the memory is gone, never waited on), and the reproducers
// of damaged files that once slipped through are refused as damaged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  bool finished = false;  // within the time
  int status = -1;        // exit status
  std::string err;        // what it wrote to standard error
};

// Starts the tool (no shell, standard input empty) and waits at most `ms`.
ToolRun Start(const std::vector<std::string>& args, int ms = 1000) {
  ToolRun run;
  int pipeErr[2];
  if (::pipe2(pipeErr, O_CLOEXEC) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int nul = ::open("/dev/null", O_RDONLY);
    ::dup2(nul, 0);
    ::dup2(pipeErr[1], 2);
    const int out = ::open("/dev/null", O_WRONLY);
    ::dup2(out, 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeErr[1]);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{pipeErr[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[4096];
    const ssize_t n = ::read(pipeErr[0], buf, sizeof buf);
    if (n <= 0) break;  // the tool closed its standard error: it ended
    run.err.append(buf, static_cast<std::size_t>(n));
  }
  int status = 0;
  pid_t done = 0;
  while (std::chrono::steady_clock::now() < end && (done = ::waitpid(pid, &status, WNOHANG)) == 0) ::usleep(5000);
  if (done == pid) {
    run.finished = true;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  } else {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  ::close(pipeErr[0]);
  return run;
}

class HostileInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("vx_hostile_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "folder");
    fifo_ = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_, fifo_;
};

// Each tool with the place of its input file ("@") in its arguments.
struct Tool {
  const char* name;
  std::vector<std::string> args;
};

const std::string kSuite = VX_SOURCE_DIR "/suite/p1w";

TEST_F(HostileInputs, EveryToolRefusesWhatIsNotAFileWithinASecond) {
  const std::string out = (dir_ / "out").string();
  const Tool tools[] = {
      {"timber-column show", {VX_TIMBER_COLUMN, "show", "@", "--suite", kSuite}},
      {"timber-column calc", {VX_TIMBER_COLUMN, "calc", "@", "--suite", kSuite}},
      {"timber-column make", {VX_TIMBER_COLUMN, "make", "@", out, "--suite", kSuite}},
      {"arb8-dump", {VX_ARB8_DUMP, "@"}},
      {"maskcheck", {VX_MASKCHECK, "@"}},
      {"masonry-kernel", {VX_MASONRY_KERNEL, "@", out}},
      {"mesh-series", {VX_MESH_SERIES, "@", (dir_ / "suite-out").string()}},
      {"zgra", {VX_ZGRA, "@", out}},
      {"helpbuild", {VX_HELPBUILD, (dir_ / "help-out").string(), "@"}},
#ifdef VX_DESKUSERS
      {"deskusers list", {VX_DESKUSERS, "list", "@"}},
      {"deskusers flags", {VX_DESKUSERS, "flags", "@", "DEMO", "1"}},
#endif
  };
  const std::pair<const char*, std::string> inputs[] = {
      {"/dev/zero", "/dev/zero"}, {"a pipe", fifo_.string()}, {"a directory", (dir_ / "folder").string()}};
  for (const Tool& t : tools) {
    for (const auto& [what, path] : inputs) {
      std::vector<std::string> args = t.args;
      for (std::string& a : args)
        if (a == "@") a = path;
      const ToolRun r = Start(args);
      EXPECT_TRUE(r.finished) << t.name << " on " << what << " did not end within a second";
      if (!r.finished) continue;
      EXPECT_NE(r.status, 0) << t.name << " on " << what;
      EXPECT_LT(r.status, 128) << t.name << " on " << what << " ended by a signal";
      EXPECT_NE(r.err.find(path), std::string::npos) << t.name << " on " << what << ": " << r.err;
    }
  }
}

// Damaged files once read past their checks (undefined behaviour seen by the
// fuzzers): each is refused with a message and a nonzero status.
TEST_F(HostileInputs, ReproducersOfDamagedFilesAreRefused) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {"a nail count past its field",
       {VX_TIMBER_COLUMN, "calc", VX_SOURCE_DIR "/timber/fuzz/corpus/arb1/n12_overflow", "--suite", kSuite},
       1,
       "N(12)"},
      {"a wall block offset at the end of the integers",
       {VX_ARB8_DUMP, VX_SOURCE_DIR "/masonry/kernel/fuzz/corpus/arb8_dump/block_offset_overflow"},
       1,
       "damaged"},
  };
  for (const auto& c : cases) {
    const ToolRun r = Start(c.args, 5000);
    ASSERT_TRUE(r.finished) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
  }
}

}  // namespace
