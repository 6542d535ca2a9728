// The program shell: the launcher's user argument, the hooks it installs
// with their real readers, and programs started through it as processes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "input/draw/mask_screen.h"
#include "platform/console/run.h"
#include "platform/console/testing.h"
#include "platform/tessera/linux_tessera.h"
#include "platform/tessera/tessera.h"
#include "programs/shell/shell.h"
#include "project/load_bindings.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"

extern char** environ;

namespace vx {
namespace {

namespace fs = std::filesystem;

// A runtime directory of the test's own for the single-instance locks of the
// programs it starts: the test programs run side by side under one user.
class PrivateRuntimeDir {
 public:
  explicit PrivateRuntimeDir(const fs::path& dir) {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ~PrivateRuntimeDir() {
    if (old_)
      ::setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }

 private:
  std::optional<std::string> old_;
};

// The login name of the account, as get_name gives it without a launcher user.
Text<50> LoginName() {
  shell::ResetSharedState();
  Text<50> name;
  tessera::get_name(name);
  return name;
}

TEST(LauncherUser, TakenWhereverItStandsAndGivenToGetName) {
  const Text<50> login = LoginName();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> rest;
    std::string user;    // what get_name gives (trimmed); "" the login name
    std::string direct;  // the position opened directly; "" none
  };
  const Case cases[] = {
      {"as the launcher starts it", {"$_DEMO"}, {}, "DEMO", ""},
      {"with a position", {"$_DEMO", "W12"}, {"W12"}, "DEMO", "W12"},
      {"after the position", {"W12", "$_DEMO"}, {"W12"}, "DEMO", "W12"},
      {"no name", {"$_"}, {}, "", ""},
      {"blanks only", {"$_   "}, {}, "", ""},
      {"blank-trimmed, code page 850", {"$_ M\xc3\x9cLLER "}, {}, "M\x9aLLER", ""},
      {"cut to 50", {"$_" + std::string(60, 'X')}, {}, std::string(50, 'X'), ""},
      {"a character outside code page 850", {"$_\xc5\x81ukasz"}, {}, "?ukasz", ""},
      {"two parameters: no direct start", {"$_DEMO", "W12", "W13"}, {"W12", "W13"}, "DEMO", ""},
      {"the position name cut to 16", {"$_DEMO", "WAND-ACHSE-B-OBEN-LINKS"}, {"WAND-ACHSE-B-OBEN-LINKS"}, "DEMO",
       "WAND-ACHSE-B-OBE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell::ResetSharedState();
    std::vector<std::string> args = {"prog"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    bool changed = true;
    const auto rest = shell::TakeLauncherUser(static_cast<int>(argv.size()), argv.data(), &changed);
    EXPECT_EQ(rest, c.rest);
    EXPECT_EQ(changed, c.user.find('?') != std::string::npos);
    Text<50> user;
    tessera::get_name(user);
    EXPECT_EQ(user, c.user.empty() ? login : Text<50>(c.user));
    Text<16> position;
    EXPECT_EQ(shell::DirectStartName(rest, position), !c.direct.empty());
    EXPECT_EQ(position, Text<16>(c.direct));
  }
  shell::ResetSharedState();
}

// A program started through the shell in a copy of the suite.
class ShellStart : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::ResetSharedState();
    suite_ = std::make_unique<console::TempSuite>(fs::path(VX_BINARY_DIR) / "suite");
    ASSERT_TRUE(suite_->ok()) << suite_->error();
    runtime_ = std::make_unique<PrivateRuntimeDir>(suite_->root() / "run");
  }
  void TearDown() override {
    shell::ResetSharedState();
    runtime_.reset();
    suite_.reset();
  }
  // Starts through the shell with the arguments, then runs the logic.
  console::ScriptedResult Start(std::vector<std::string> args, const std::function<void()>& logic,
                                const std::string& script = "") {
    return console::RunScripted(script, [this, args, &logic]() mutable {
      args.insert(args.begin(), "prog");
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      project::ProgramIdentity id;
      id.printWords = {16, 10, 0, 0, 16};
      id.programCode = "K.734";
      id.fileNames = {Text<12>("maswin.EXE"), Text<12>("mascal.EXE"), {}, {}, {}, {}};
      id.title = "MAUERWERKSNACHWEIS";
      id.pathFileLength = 7;
      id.pathFile = "RECHNEN";
      id.version = "4.50a";
      id.date = "17.09.1993";
      for (auto& c : id.programCodes) c = "K.734";
      id.titleSource = 2;
      arguments_ = shell::StartProgram(id, static_cast<int>(argv.size()), argv.data());
      logic();
      return 0;
    });
  }
  // Opens a list in the work folder as the print list, runs print, and
  // gives the list's lines.
  std::vector<std::string> PrintList(const std::function<void()>& print) {
    std::int32_t status = 0;
    project::Openan(10, status, 9, "shell.lst", project::kOpenUnknown, project::kFormatted, project::kSequential,
                    0, 4);
    EXPECT_EQ(status, 0);
    project::comdru().printChannel = 10;
    project::comdru().outputChannel = 10;
    print();
    project::CloseUnit(10, status);
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadTextFile(suite_->suiteFolder() / "work" / "shell.lst", lines).ok());
    return lines;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<console::TempSuite> suite_;
  std::unique_ptr<PrivateRuntimeDir> runtime_;
  std::vector<std::string> arguments_;
};

TEST_F(ShellStart, TheStartGivesTheUserToTheMaskSystemAndTheSharedTexts) {
  const auto r = Start({"$_DEMO"}, [] {});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_TRUE(arguments_.empty());
  EXPECT_EQ(project::vdx_mqw().loggedInUser, Text<50>("DEMO"));
  EXPECT_EQ(input::maskSystem().userName, Text<50>("DEMO"));
  EXPECT_EQ(r.frame.windowTitle, "MAUERWERKSNACHWEIS  V4.50");
}

// A name that code page 850 changes is shown: the positions carry it as
// the files hold it.
TEST_F(ShellStart, AUserNameThatTheCodePageChangesIsShown) {
  const auto r = Start({"$_\xc5\x81ukasz"}, [] {});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(project::vdx_mqw().loggedInUser, Text<50>("?ukasz"));
  ASSERT_FALSE(r.dialogs.empty());
  EXPECT_EQ(r.dialogs[0].texts.at(0),
            "Der Benutzername enth\xc3\xa4lt Zeichen, die die Positionsdateien nicht aufnehmen; die Positionen "
            "werden unter dem Namen ?ukasz gesperrt.");
}

// The about box of the frame's command 127 names the program of the table.
TEST_F(ShellStart, TheAboutBoxNamesTheProgramNumber) {
  const auto r = Start({}, [] {
    // The script's command goes to the window procedures; the key after it
    // ends the wait.
    while (auto e = console::Current().queue().wait(std::chrono::seconds(5)))
      if (e->kind != console::kKindTimer && e->kind != console::kKindMouse) break;
  }, "menu 127\nkey a\n");
  EXPECT_EQ(r.status, 0) << r.reason;
  bool shown = false;
  for (const auto& d : r.dialogs)
    if (!d.texts.empty() && d.texts[0] == "Programm Nr. 734") shown = true;
  EXPECT_TRUE(shown);
}

// The lists print the text lines of the mask loaded last, and the report of
// the bound loads takes its line formats from mask 100 of "..\druqx.msk":
// both through the readers the shell installs.
TEST_F(ShellStart, ListsPrintMaskTextsAndTheBindReportReadsMask100) {
  std::vector<std::string> texts, report;
  const auto r = Start({}, [&] {
    input::rdmsk("..\\druqx.msk", 100);
    texts = PrintList([] {
      project::Txtsch(18);
      project::Txtsch(11);
      project::Txtsch(0);
    });
    project::SetBoundLoadDimensions(1, 1, 1);
    project::Loadbind(1, "C:\\VENDRIX\\W1\\D1\\none.016");
    project::BoundLoadTable& t = project::boundLoads();
    const auto c = t.Cell(1, 1, 1);
    ASSERT_GE(c, 0);
    t.records[c].source = -1;
    t.records[c].value = 12.5;
    t.records[c].factor = 1;
    report = PrintList([] {
      std::int32_t counter = 0;
      project::lw_ausg(counter, 0);
      EXPECT_EQ(counter, 1);
    });
    project::FreeBoundLoads();
  });
  EXPECT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(texts.size(), 3u);
  // A list line holds at most 66 characters of the text line.
  EXPECT_EQ(texts[0], std::string(" Bezug  Position     Last         Auflager     Reaktion          Wert").substr(0, 66));
  EXPECT_EQ(texts[1], "     nicht vorhanden" + std::string(46, ' '));
  EXPECT_EQ(texts[2], " ");
  const std::string all = JoinTextLines(report);
  // The own value's line (the format of line 6) and its factor line (line 10).
  EXPECT_TRUE(Has(report, " \x9a" "1")) << all;
  EXPECT_TRUE(Has(report, std::string(40, ' ') + "Faktor    1.000        12.500")) << all;
  for (const auto& d : r.dialogs) EXPECT_EQ(d.texts.empty() ? "" : d.texts[0], "") << d.caption;
}

// The programs as the launcher starts them: separate processes in a copy of
// the suite, headless on an empty script.
class LauncherStart : public ::testing::Test {
 protected:
  static constexpr const char* kProject = "drive-c/vendrix/W1/D1/";

  void SetUp() override {
    suite_ = std::make_unique<console::TempSuite>(fs::path(VX_BINARY_DIR) / "suite");
    ASSERT_TRUE(suite_->ok()) << suite_->error();
    runtime_ = std::make_unique<PrivateRuntimeDir>(suite_->root() / "run");
    dumps_ = suite_->root() / "dumps";
    fs::create_directories(dumps_);
    std::ofstream(dumps_ / "run.txt") << "# nothing to type\n";
    ::setenv("VENDRIX_SCRIPT", (dumps_ / "run.txt").c_str(), 1);
    ::setenv("VENDRIX_DUMP_DIR", dumps_.c_str(), 1);
    // Position 1 "W12" of the input program's code, free, with its input
    // and description files.
    project::PositionRecord w12;
    w12.flags = Text<20>("10000000000000000000");
    w12.version = "4.0.9";
    w12.creator = "SCHULZ";
    w12.created = "01/02/2020 08:00:00";
    w12.modified = "02/02/2020 09:00:00";
    w12.text1 = "Erdgeschoss";
    w12.text2 = "Achse B";
    w12.name = "W12";
    w12.code = "K.734";
    w12.state = "GRP1";
    Write(std::string(kProject) + "PLANN", project::EncodePositionRecord(w12));
    Write(std::string(kProject) + "dat0001.001", "Eingabe W12\r\n");
    Write(std::string(kProject) + "dat0001.000", "Wand in Achse B\r\n");
  }
  void TearDown() override {
    ::unsetenv("VENDRIX_SCRIPT");
    ::unsetenv("VENDRIX_DUMP_DIR");
    runtime_.reset();
    suite_.reset();
  }
  void Write(const std::string& relative, const std::string& bytes) {
    ASSERT_EQ(WriteFileAtomic(suite_->root() / relative, bytes), "");
  }
  // The exit status of the program started with the arguments; what the
  // headless run reports (its dialogs and message boxes) goes to log.
  int Run(const fs::path& program, std::vector<std::string> args) {
    std::string name = program.string();
    std::vector<char*> argv = {name.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = (dumps_ / "log.txt").string();
    posix_spawn_file_actions_t files;
    ::posix_spawn_file_actions_init(&files);
    ::posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, name.c_str(), &files, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&files);
    if (started != 0) return -1;
    int ws = 0;
    if (::waitpid(pid, &ws, 0) != pid) return -1;
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  }
  std::vector<std::string> Report() {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadTextFile(suite_->suiteFolder() / "shell_probe.txt", lines).ok());
    fs::remove(suite_->suiteFolder() / "shell_probe.txt");
    return lines;
  }
  project::PositionRecord W12() {
    std::string bytes;
    EXPECT_TRUE(ReadFile(suite_->root() / kProject / "PLANN", bytes));
    project::PositionRecord r;
    EXPECT_GE(bytes.size(), project::kPositionRecordLength);
    if (bytes.size() >= project::kPositionRecordLength)
      project::DecodePositionRecord(std::string_view(bytes).substr(0, project::kPositionRecordLength), r);
    return r;
  }

  std::unique_ptr<console::TempSuite> suite_;
  std::unique_ptr<PrivateRuntimeDir> runtime_;
  fs::path dumps_;
};

TEST_F(LauncherStart, TheUserNameNamesThePositionAndNoArgumentIsAPositionName) {
  const fs::path input = VX_PROBE_INPUT, calc = VX_PROBE_CALC;
  const std::string login(LoginName().trimmed());

  // "$_" alone: the login name, no argument.
  ASSERT_EQ(Run(input, {"$_"}), 0);
  EXPECT_EQ(Report(), (std::vector<std::string>{"arguments 0", "user " + login, "logged in " + login,
                                                "direct start off"}));

  // As the launcher starts it: no argument, so no position is opened.
  ASSERT_EQ(Run(input, {"$_DEMO"}), 0);
  EXPECT_EQ(Report(), (std::vector<std::string>{"arguments 0", "user DEMO", "logged in DEMO", "direct start off"}));
  EXPECT_EQ(W12().user, Text<50>());

  // With a parameter typed after it: the direct start of W12, which names
  // the user in the position's record and writes the hand-over file.
  ASSERT_EQ(Run(input, {"$_DEMO", "W12"}), 0);
  EXPECT_EQ(Report(), (std::vector<std::string>{"arguments 1", "argument W12", "user DEMO", "logged in DEMO",
                                                "direct start W12"}));
  EXPECT_EQ(W12().user, Text<50>("DEMO"));
  EXPECT_TRUE(fs::exists(suite_->suiteFolder() / "work" / "arbi"));

  // The calculation program started as the launcher starts it takes the
  // position of the hand-over file and locks it under the same name.
  // The calculation program started as the launcher starts it takes the
  // position of the hand-over file, locks it under the same name and shows
  // it in the status field while it copies the input.
  ASSERT_EQ(Run(calc, {"$_DEMO"}), 0);
  EXPECT_EQ(Report(), (std::vector<std::string>{"arguments 0", "user DEMO", "logged in DEMO", "direct start off",
                                                "input copied 0", "status field W12" + std::string(13, ' ')}));
  std::string lock;
  ASSERT_TRUE(ReadFile(suite_->root() / kProject / tessera::PositionLockFileName(1), lock));
  EXPECT_EQ(tessera::ParseLockHolder(lock).user, "DEMO");
  std::string copied;
  ASSERT_TRUE(ReadFile(suite_->suiteFolder() / "work" / "arb1", copied));
  EXPECT_EQ(copied, "Eingabe W12\r\n");
}

// A read-only input file of a locked position: the message of the shared
// mask file, and the program ends.
TEST_F(LauncherStart, AReadOnlyInputFileEndsTheCalculationWithTheMaskMessage) {
  ASSERT_EQ(Run(VX_PROBE_INPUT, {"$_DEMO", "W12"}), 0);
  fs::permissions(suite_->root() / kProject / "dat0001.001", fs::perms::owner_read, fs::perm_options::replace);
  EXPECT_EQ(Run(VX_PROBE_CALC, {"$_DEMO"}), 1);
  std::string log;
  ASSERT_TRUE(ReadFile(dumps_ / "log.txt", log));
  EXPECT_NE(log.find("Die Datendatei der Position ist schreibgeschuetzt. Programmende."), std::string::npos) << log;
}

// maswin as the launcher starts it: the user argument names no position.
// (Whether it then ends or waits in its menu or input, the script's end
// stops it.)
TEST_F(LauncherStart, MaswinTakesTheUserArgumentForNoPositionName) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"$_DEMO"},
                                               std::vector<std::string>{"$_DEMO", "W12"}}) {
    SCOPED_TRACE(args.size());
    const int status = Run(VX_MASWIN, args);
    EXPECT_TRUE(status == 0 || status == console::kScriptUsedUp) << status;
    std::string log;
    ASSERT_TRUE(ReadFile(dumps_ / "log.txt", log));
    EXPECT_EQ(log.find("NICHT VORHANDEN"), std::string::npos) << log;
    EXPECT_EQ(log.find("$_"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace vx
