// Starting the next program and asking a running list viewer.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "helper_process.h"
#include "platform/tessera/linux_tessera.h"
#include "platform/tessera/list_viewer_protocol.h"
#include "runtime/atomic_file.h"
#include "tessera_test_dir.h"

namespace fs = std::filesystem;
using vx::tessera::LinuxTessera;
using vx::tessera::LinuxTesseraOptions;

namespace {

// Checks how LinuxTessera turns a program name or a command line into a child process, and how it
// talks to a list viewer over a Unix socket. The fixture fills a folder with links to the test
// helper, which records its arguments in args.txt, so a test compares what really arrived after
// waiting for the child. Further tests cover the handing over of position and instance locks at a
// start, the choice of the runtime directory and the text of viewer requests. FakeViewer plays the
// other end of the socket in a thread.
class ProgramStartTest : public TesseraTest {
 protected:
  void SetUp() override {
    TesseraTest::SetUp();
    programs_ = dir_ / "bin";
    fs::create_directories(programs_);
    // Every name a start could reach is the helper, which writes its
    // arguments to a file when it runs.
    for (const char* name : {"lister32", "mascal", "maswin", "sh", "unknown"})
      fs::create_symlink(VX_TESSERA_HELPER, programs_ / name);
    argsFile_ = dir_ / "args.txt";
    ::setenv("VX_HELPER_ARGS_OUT", argsFile_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("VX_HELPER_ARGS_OUT");
    TesseraTest::TearDown();
  }
  LinuxTessera Make() { return LinuxTessera(LinuxTesseraOptions{.programDirectory = programs_}); }

  // The arguments the started program received, one per line; "" when it
  // did not run within a few seconds.
  std::string StartedWith(LinuxTessera& t) {
    const pid_t pid = t.LastStartedProcess();
    // Reaps the child first: args.txt is complete only once the helper has ended.
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    std::string s;
    vx::ReadFile(argsFile_, s);
    return s;
  }

  fs::path programs_;
  fs::path argsFile_;
};

TEST_F(ProgramStartTest, UnknownOrUnsafeNamesAreRefusedWithAMessage) {
  // One name is made known so that variants such as "maswin;touch x" are not refused merely
  // because maswin itself is unknown.
  vx::tessera::RegisterKnownProgram("maswin.EXE  ");
  const char* refused[] = {
      "",        "unknown", "UNKNOWN.EXE", "sh",          "maswin;touch x", "maswin x",
      "../maswin", "/bin/sh", "bin/maswin", "maswin.exe.exe", "$(maswin)",   "-maswin",
  };
  LinuxTessera t = Make();
  for (const char* code : refused) {
    SCOPED_TRACE(code);
    host_.Clear();
    EXPECT_NE(t.Run_Next_Program(code), 0);
    EXPECT_EQ(host_.messages().size(), 1u);
  }
  for (const char* line : {"sh -c maswin", "unknown /s", "/bin/sh -c lister32", "maswin;x /s"}) {
    SCOPED_TRACE(line);
    host_.Clear();
    EXPECT_NE(t.Run_Next_Windows_Program(line), 0);
    EXPECT_EQ(host_.messages().size(), 1u);
  }
  EXPECT_EQ(t.LastStartedProcess(), 0);
  // A program started by mistake needs a moment to write args.txt; without the wait its absence
  // would prove little.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(argsFile_));
}

TEST_F(ProgramStartTest, KnownProgramStartsByItsLowerCaseNameWithoutExe) {
  vx::tessera::RegisterKnownProgram("MASCAL.EXE");
  LinuxTessera t = Make();
  // A 30 character field with a NUL behind it, hence the length 31; blanks, NUL and .EXE must all
  // go to leave mascal.
  EXPECT_EQ(t.Run_Next_Program(std::string("MASCAL.EXE                    \0", 31)), 0);
  EXPECT_EQ(StartedWith(t), "mascal\n");
  EXPECT_TRUE(host_.messages().empty());
}

TEST_F(ProgramStartTest, TheStartedProgramFindsThePositionsOfTheEndingOneFree) {
  vx::tessera::RegisterKnownProgram("MASCAL.EXE");
  LinuxTessera t = Make();
  ASSERT_EQ(t.LockPosition(3, "ANNA", "C:\\PROJ\\"), 0);
  ASSERT_EQ(t.Run_Next_Program("MASCAL.EXE"), 0);
  // Waits for the started program to end; the starter t is still alive, so the position can only
  // be free because the start gave it up.
  StartedWith(t);
  ::unsetenv("VX_HELPER_ARGS_OUT");
  HelperProcess probe({"probe", dir_.string(), "3"});
  EXPECT_EQ(probe.ReadLine(), "locked=0 user=");
}

TEST_F(ProgramStartTest, TheStartedProgramDoesNotInheritTheInstanceLock) {
  ::setenv("VX_HELPER_LINGER_MS", "3000", 1);
  pid_t started = 0;
  {
    // The starter lives in this block only, so that its own hold on the instance is gone while its
    // child runs on.
    LinuxTessera maswin(LinuxTesseraOptions{
        .runtimeDirectory = dir_, .programName = "maswin", .programDirectory = programs_});
    ASSERT_EQ(maswin.Is_Another_APP_Runing(), 0);
    ASSERT_EQ(maswin.Run_Next_Windows_Program("lister32 /s"), 0);
    started = maswin.LastStartedProcess();
  }  // maswin ends; the viewer it started runs on
  ::unsetenv("VX_HELPER_LINGER_MS");
  // Up to 100 waits of 20 ms, 2 s in all, which stays below the 3 s for which the helper lingers.
  for (int i = 0; i < 100 && !fs::exists(argsFile_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(argsFile_));
  ASSERT_EQ(::kill(started, 0), 0);  // still running
  LinuxTessera nextMaswin(LinuxTesseraOptions{.runtimeDirectory = dir_, .programName = "maswin"});
  EXPECT_EQ(nextMaswin.Is_Another_APP_Runing(), 0);
  ::kill(started, SIGKILL);
  ::waitpid(started, nullptr, 0);
}

TEST_F(ProgramStartTest, CommandLineBecomesAnArgumentVectorWithoutAShell) {
  LinuxTessera t = Make();
  // Neither the semicolon nor $(id) may have a meaning: each blank-separated word arrives as one
  // argument, while the program name is lowered and loses .exe.
  ASSERT_EQ(t.Run_Next_Windows_Program("Lister32.exe /p /s druck.lst /prj C:\\VENDRIX\\W1 /pos a;touch_x $(id)"),
            0);
  EXPECT_EQ(StartedWith(t),
            "lister32\n/p\n/s\ndruck.lst\n/prj\nC:\\VENDRIX\\W1\n/pos\na;touch_x\n$(id)\n");
  EXPECT_FALSE(fs::exists(programs_ / "a"));
}

TEST_F(ProgramStartTest, ArgumentVectorKeepsBlanksInsideAnArgument) {
  LinuxTessera t = Make();
  // The caller's own split is kept, so WAND 3 stays one argument, which a single command line cut
  // at blanks could not carry.
  ASSERT_EQ(t.Run_Next_Windows_Program_Argv(
                {"Lister32.exe", "/s", "MWX", "/prj", "C:\\MEINE PROJEKTE\\W1", "/pos", "WAND 3"}),
            0);
  EXPECT_EQ(StartedWith(t), "lister32\n/s\nMWX\n/prj\nC:\\MEINE PROJEKTE\\W1\n/pos\nWAND 3\n");
  EXPECT_NE(t.Run_Next_Windows_Program_Argv({"sh", "-c", "id"}), 0);
}

TEST_F(ProgramStartTest, AStartThatFailsIsReported) {
  vx::tessera::RegisterKnownProgram("TIMCAL.EXE");  // known, but not installed
  LinuxTessera t = Make();
  EXPECT_NE(t.Run_Next_Program("TIMCAL.EXE"), 0);
  ASSERT_EQ(host_.messages().size(), 1u);
  EXPECT_NE(LastMessage().find("timcal"), std::string::npos) << LastMessage();
}

TEST(ProgramNames, ExecutableNameOfAProgramFileName) {
  // A trailing .exe and trailing blanks are dropped and the rest is lowered. An empty result means
  // that the name cannot be used, as for .exe, where nothing is left, or for the last entry with
  // its byte outside ASCII.
  const std::pair<const char*, const char*> cases[] = {
      {"MASCAL.EXE", "mascal"}, {"maswin.exe  ", "maswin"}, {"STAPEL", "stapel"},
      {"Lister32.exe", "lister32"}, {"a b", ""}, {"x;y", ""}, {"..", ""}, {".exe", ""},
      {"dir/prog", ""}, {"dir\\prog", ""}, {"", ""}, {"M\x81LLER", ""},
  };
  for (const auto& [file, exe] : cases) EXPECT_EQ(vx::tessera::ProgramExecutableName(file), exe) << file;
  EXPECT_TRUE(vx::tessera::IsKnownProgram("STAPEL"));
  EXPECT_TRUE(vx::tessera::IsKnownProgram("LISTER32.EXE"));
}

// A list viewer stand-in: answers one request on a socket.
class FakeViewer {
 public:
  // Binds and listens before the thread starts, so a client can connect as soon as the constructor
  // is done.
  FakeViewer(const fs::path& socketPath, std::string answer) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 1);
    thread_ = std::thread([this] {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[512];
      ssize_t n;
      // A request may come in pieces; it is complete at its newline or when the client closes.
      while ((n = ::read(c, buf, sizeof buf)) > 0) {
        request_.append(buf, static_cast<std::size_t>(n));
        if (request_.back() == '\n') break;
      }
      ::write(c, answer_.data(), answer_.size());
      ::close(c);
    });
  }
  ~FakeViewer() {
    ::shutdown(fd_, SHUT_RDWR);
    // The shutdown wakes an accept to which no client ever came; without it this join could wait
    // forever.
    thread_.join();
    ::close(fd_);
  }
  std::string request() {
    // Joining first guarantees that the thread has finished with request_; the empty thread put in
    // its place gives the destructor something to join.
    thread_.join();
    thread_ = std::thread([] {});
    return request_;
  }

 private:
  int fd_;
  std::string answer_;
  std::string request_;
  std::thread thread_;
};

TEST_F(TesseraTest, ListIsShownByARunningViewerOnly) {
  const fs::path socket = dir_ / "viewer.sock";
  LinuxTessera t(LinuxTesseraOptions{.listViewerSocket = socket});
  std::ofstream(dir_ / "PROJ" / "W12") << "list";

  EXPECT_EQ(t.Run_MDI_Window("C:\\PROJ\\W12"), 0);  // no viewer runs
  {
    FakeViewer viewer(socket, "OK\n");
    EXPECT_EQ(t.Run_MDI_Window(std::string("C:\\proj\\w12\0", 12)), 1);
    EXPECT_EQ(viewer.request(), "SHOW " + (dir_ / "PROJ" / "W12").string() + "\n");
  }
  // Closing a Unix socket leaves its path behind, and bind would fail on it for the second viewer.
  fs::remove(socket);
  {
    FakeViewer viewer(socket, "NO\n");
    EXPECT_EQ(t.Run_MDI_Window("C:\\PROJ\\W12"), 0);
  }
}

TEST_F(TesseraTest, RuntimeFilesLieOnlyInADirectoryOfThisUserAlone) {
  const fs::path own = dir_ / "own";
  const fs::path open = dir_ / "open";
  const fs::path foreign = dir_ / "foreign";
  for (const fs::path& d : {own, open, foreign}) fs::create_directory(d);
  fs::permissions(own, fs::perms(0700));
  fs::permissions(open, fs::perms(0777));
  fs::permissions(foreign, fs::perms(0700));
  // Giving a directory to another user normally takes root; where that is refused, the foreign
  // case is left out.
  const bool canGiveAway = ::chown(foreign.c_str(), ::getuid() + 1, ::getgid()) == 0;

  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  const fs::path fallback = fs::path("/tmp") / ("vendrix-" + std::to_string(::getuid()));
  struct Case {
    std::string xdg;
    fs::path expected;
  };
  std::vector<Case> cases = {{own.string(), own}, {open.string(), fallback}, {"relative", fallback}};
  if (canGiveAway) cases.push_back({foreign.string(), fallback});
  for (const Case& c : cases) {
    ::setenv("XDG_RUNTIME_DIR", c.xdg.c_str(), 1);
    const auto dir = vx::tessera::UserRuntimeDirectory();
    ASSERT_TRUE(dir.has_value()) << c.xdg;
    EXPECT_EQ(*dir, c.expected) << c.xdg;
  }
  if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1); else ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(fs::status(fallback).permissions() & fs::perms(0077), fs::perms::none);
}

TEST(ListViewerProtocol, RequestLines) {
  using vx::tessera::ListViewerRequest;
  using vx::tessera::ParseListViewerRequest;
  const fs::path p = "/home/anna/projekt/W 12";
  ASSERT_TRUE(ListViewerRequest(p).has_value());
  EXPECT_EQ(*ListViewerRequest(p), "SHOW /home/anna/projekt/W 12\n");
  EXPECT_EQ(ParseListViewerRequest(*ListViewerRequest(p)), p);
  EXPECT_FALSE(ListViewerRequest("/tmp/a\nSHOW /etc/passwd").has_value());
  EXPECT_FALSE(ListViewerRequest(std::string(5000, 'a')).has_value());
  EXPECT_FALSE(ListViewerRequest("relative/W12").has_value());
  for (const char* bad : {"", "SHOW \n", "show /x\n", "OPEN /x\n", "SHOW /a\r\n", "SHOW x\n"})
    EXPECT_FALSE(ParseListViewerRequest(bad).has_value()) << bad;
}

}  // namespace

// The next program of a chain may be the same program (mascal after mascal
// in a batch): the starter hands its single instance on with the start.
TEST_F(ProgramStartTest, TheStartedProgramTakesTheSameInstanceWhileTheStarterLives) {
  vx::tessera::RegisterKnownProgram("mascal");
  const LinuxTesseraOptions options{.runtimeDirectory = dir_, .programName = "mascal", .programDirectory = programs_};
  LinuxTessera starter(options);
  ASSERT_EQ(starter.Is_Another_APP_Runing(), 0);
  // Another process of the same program and user finds it running ...
  auto other = [&] {
    // A fork with _exit gives a second process without running the fixture's cleanup in it; the
    // child's exit code carries the answer 0 or 1.
    const pid_t pid = ::fork();
    if (pid == 0) {
      LinuxTessera next(options);
      ::_exit(next.Is_Another_APP_Runing());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(other(), 1);
  // ... until the starter has started the next one, though it still runs.
  ASSERT_EQ(starter.Run_Next_Program("mascal"), 0);
  // After this wait the started mascal has ended, so the 0 below shows that the starter itself let
  // go of the instance.
  StartedWith(starter);
  EXPECT_EQ(other(), 0);
}
