// zede's outputs, on a copy of the suite: the print from the position menu
// (the built program as a process) with the plan's list file, its drawing
// file, the plan record's sketch total and the list viewer's PDF; the
// cutting-sketch data set of the printed plan; the print line on the
// screen. Files are compared with the approved files beside this test
// (zede_output_approved/; VX_APPROVE=1 writes them anew).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "mesh/output/data_set.h"
#include "mesh/output/list_frame.h"
#include "mesh/record.h"
#include "mesh/screen/zede.h"
#include "platform/console/run.h"
#include "platform/console/testing.h"
#include "platform/tessera/linux_tessera.h"
#include "platform/tessera/recording_tessera.h"
#include "programs/shell/shell.h"
#include "programs/zede/zede.h"
#include "project/position_list.h"
#include "project/printlist.h"
#include "runtime/atomic_file.h"
#include "runtime/ini.h"
#include "runtime/le.h"
#include "runtime/seqfile.h"
#include "screen/window_layer.h"

namespace vx::zede_output_testing {
namespace {

namespace fs = std::filesystem;

// A script with a dump after every action (s01, s02, ...), so that each key
// reaches the field that waits for it.
std::string Script(const std::vector<std::string>& actions) {
  std::string s;
  int n = 0;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "s%02d", ++n);
    s += actions[i] + "\n";
    if (i + 1 < actions.size() && actions[i + 1].rfind("answer", 0) == 0) continue;
    s += std::string("dump ") + name + "\n";
  }
  return s;
}

// A new plan of storage and list mats: 2 x Q188A and 3 x Q257A
// (6.000 x 2.300 m) of storage series 1, one FeMa-L FL10-150/8-250 of list
// series 1 with DL2 8; saved with the cutting sketch on (and, when asked,
// its special lengths).
std::vector<std::string> PlanActions(const std::string& name, bool specialLengths) {
  std::vector<std::string> a = {"type 1", "key Enter", "type " + name, "key Enter",
                                "key Enter", "key Enter", "key Enter", "type 1"};  // list mats: J
  for (int i = 0; i < 7; ++i) a.push_back("key Enter");
  for (const char* s : {"type 2", "key Enter", "type Q*", "key Enter", "key Enter", "key Enter", "key Enter",
                        "type 3", "key Enter", "type q257a", "key Enter", "key Enter", "key Enter", "key PgDn",
                        "key Enter", "type 1", "key Enter", "type FL10*", "key Enter", "key Enter", "key Enter",
                        "type 8", "key Enter", "key PgDn", "key Enter", "key Alt+S"})
    a.emplace_back(s);
  if (specialLengths) a.emplace_back("key Alt+L");
  a.emplace_back("key Enter");
  a.emplace_back("key Esc");
  return a;
}

// Position menu: output, the plan's name, taken.
std::vector<std::string> PrintActions(const std::string& name) {
  return {"type 4", "key Enter", "type " + name, "key Enter"};
}

// Records every call and copies files as the common services do, so that
// the position menu makes a plan's work copies.
class CopyingTessera : public tessera::RecordingTessera {
 public:
  void copyf(std::string_view source, std::string_view target, std::int32_t& status) override {
    tessera::RecordingTessera::copyf(source, target, status);
    files_.copyf(source, target, status);
  }

 private:
  tessera::LinuxTessera files_;
};

class ZedeOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_ = std::make_unique<console::TempSuite>(fs::path(VX_BINARY_DIR) / "suite");
    ASSERT_TRUE(suite_->ok()) << suite_->error();
    // The viewer writes a PDF instead of printing.
    ASSERT_EQ(IniWriteString(suite_->suiteFolder() / "vendrix.ini", "Lister", "Drucker", "PDF"), "");
    fs::create_directories(Dumps());
  }
  void TearDown() override { suite_.reset(); }

  fs::path Project() const { return suite_->root() / "drive-c/vendrix/W1/D1"; }
  fs::path Dumps() const { return suite_->root() / "dumps"; }
  std::string Bytes(const fs::path& p) const {
    std::string data;
    ReadFile(p, data);
    return data;
  }
  std::string Dump(const std::string& name) const { return Bytes(Dumps() / (name + ".txt")); }

  // A built program as a process in the suite folder, headless; the
  // programs it chains to are waited for. Returns its exit status.
  int Exec(const std::string& program, const std::vector<std::string>& args, const fs::path& script) {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const fs::path run = suite_->root() / "run";
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    const std::string exe = (fs::path(VX_BINARY_DIR) / "bin" / program).string();
    const std::string err = (suite_->root() / "zede.err").string();
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      ::setenv("VENDRIX_SUITE", suite_->suiteFolder().c_str(), 1);
      if (!script.empty()) ::setenv("VENDRIX_SCRIPT", script.c_str(), 1);
      ::setenv("VENDRIX_DUMP_DIR", Dumps().c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
      const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
      }
      if (::chdir(suite_->suiteFolder().c_str()) != 0) ::_exit(126);
      std::vector<std::string> words{exe};
      words.insert(words.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (auto& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    chainEnded_ = WaitForChain(60);
    return WEXITSTATUS(status);
  }
  // The built zede on a script.
  int Run(const std::vector<std::string>& actions) {
    const fs::path script = suite_->root() / "script.txt";
    if (!WriteFileAtomic(script, Script(actions)).empty()) return -1;
    return Exec("zede", {}, script);
  }
  // zede in this process on a script; the result's reason is the chain code.
  console::ScriptedResult InProcess(const std::vector<std::string>& actions) {
    shell::ResetSharedState();
    mesh::SharedRecord() = mesh::Stahlco();
    tessera::SetTessera(&tessera_);
    console::ScriptedOptions o;
    o.dumpDir = Dumps();
    auto r = console::RunScripted(Script(actions), [] {
      std::string name = "zede";
      char* argv[] = {name.data()};
      return zede::Run(1, argv);
    }, o);
    tessera::SetTessera(nullptr);
    return r;
  }
  // Waits for the chained programs; false when they had to be stopped.
  static bool WaitForChain(int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      int st = 0;
      const pid_t r = ::waitpid(-1, &st, WNOHANG);
      if (r > 0) continue;
      if (r < 0 && errno == ECHILD) return true;
      if (std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::string Errors() const { return Bytes(suite_->root() / "zede.err"); }

  // The entry a new plan takes: the first after the demo project's own.
  int PlanEntry() const {
    int n = 1;
    for (;; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "dat%04d.001", n);
      if (!fs::exists(Project() / name)) return n;
    }
  }
  fs::path PlanFile(int number, int kind) const {
    char name[32];
    std::snprintf(name, sizeof name, "dat%04d.%03d", number, kind);
    return Project() / name;
  }
  // A plan typed and saved, then its list and drawings taken away and its
  // list mark cleared, so that the position menu's output prints it anew.
  int PlanWithoutList(const std::string& name, bool specialLengths) {
    const int number = PlanEntry();
    EXPECT_EQ(Run(PlanActions(name, specialLengths)), 0) << Errors();
    std::string plann = Bytes(Project() / "PLANN");
    const std::size_t at = static_cast<std::size_t>(number - 1) * project::kPositionRecordLength;
    EXPECT_EQ(plann.substr(at + project::record::kName, name.size()), name);
    EXPECT_EQ(plann[at + project::record::kFlags + 2], '1');
    plann[at + project::record::kFlags + 2] = '0';
    EXPECT_EQ(WriteFileAtomic(Project() / "PLANN", plann), "");
    for (int kind : {3, 101, 102}) fs::remove(PlanFile(number, kind));
    fs::remove(suite_->root() / "zede.err");
    return number;
  }
  // The file compared with its approved copy beside this test; VX_APPROVE=1
  // writes the copy anew. The names of the plan's own files carry its entry
  // number, which follows the demo project's positions: the copy has
  // "dat####." in their place.
  void ExpectApproved(std::string actual, const std::string& approvedName, int number = 0) {
    if (number > 0) {
      char own[32];
      std::snprintf(own, sizeof own, "dat%04d.", number);
      for (std::size_t at = actual.find(own); at != std::string::npos; at = actual.find(own, at + 8))
        actual.replace(at, 8, "dat####.");
    }
    const fs::path approved = fs::path(VX_TEST_DATA) / "tests/zede_output_approved" / approvedName;
    if (std::getenv("VX_APPROVE")) {
      fs::create_directories(approved.parent_path());
      ASSERT_EQ(WriteFileAtomic(approved, actual), "");
    }
    std::string want;
    ASSERT_TRUE(ReadFile(approved, want)) << approved;
    EXPECT_EQ(actual, want) << approvedName;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string l = text.substr(at, end - at);
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(l);
      at = end + 1;
    }
    return lines;
  }
  static std::ptrdiff_t IndexOf(const std::vector<std::string>& lines, const std::string& line,
                                std::ptrdiff_t from = 0) {
    for (std::size_t i = static_cast<std::size_t>(from); i < lines.size(); ++i)
      if (lines[i] == line) return static_cast<std::ptrdiff_t>(i);
    return -1;
  }
  static bool WaitFor(const fs::path& p, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      std::error_code ec;
      if (fs::exists(p, ec) && fs::file_size(p, ec) > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::unique_ptr<console::TempSuite> suite_;
  bool chainEnded_ = true;
  CopyingTessera tessera_;
};


// The output of the position menu prints a plan without a list: the list
// file with the position block, both sections of the mat list with their
// footers, the cutting sketch with the references of its drawing page and
// the weight summary; the drawing file under the position's name; the
// sketch total in the work copy of the plan record; the list viewer the
// run chains to ("AUSG") writes the list's PDF.
TEST_F(ZedeOutput, PrintFromThePositionMenuWritesListDrawingAndPdf) {
  const int number = PlanWithoutList("PBEIDE", false);
  ASSERT_EQ(Run(PrintActions("PBEIDE")), 0) << Errors();
  EXPECT_TRUE(chainEnded_);
  const std::string list = Bytes(PlanFile(number, 3));
  const std::vector<std::string> lines = Lines(list);
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  char drawing[32];
  std::snprintf(drawing, sizeof drawing, "dat%04d.101", number);
  // In this order: position block, storage section and its footer, list
  // section and its footer, sketch, drawing reference, weight summary.
  std::ptrdiff_t at = 0;
  for (const std::string& l :
       {project::ControlRecord(30, 0, "POSITIONSBESCHREIBUNG"), std::string("PLAN: PBEIDE") + std::string(53, ' '),
        project::ControlRecord(20, 0, "Mattenliste"),
        std::string("   1        2  Q188A              6.000  2.300   41.67       83.35"),
        std::string("   2        3  Q257A              6.000  2.300   56.86      170.57"),
        std::string("                                  Gesamtgewicht kg          253.92"),
        std::string("   3       1 FL10-150/8-250 150 10.0   8.0   0  0  125  125 12.000"),
        std::string("                                  Gesamtgewicht kg          158.46"),
        project::ControlRecord(30, 0, "SCHNEIDESKIZZE"), project::ControlRecord(25, 0, drawing),
        project::ControlRecord(30, 0, "GESAMTGEWICHT NACH SCHNEIDESKIZZE"),
        std::string("Gesamtgewicht (nach Schneideskiz.)                        253.92 kg")}) {
    const std::ptrdiff_t next = IndexOf(lines, l, at);
    EXPECT_GE(next, at) << "missing after line " << at << ": " << l << "\n" << all;
    if (next >= 0) at = next;
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), project::ControlRecord(2, 0, " "));
  ExpectApproved(list, "PBEIDE.003", number);

  // The drawing page under the position's name, and no second one.
  ASSERT_TRUE(fs::exists(PlanFile(number, 101)));
  EXPECT_FALSE(fs::exists(PlanFile(number, 102)));
  ExpectApproved(Bytes(PlanFile(number, 101)), "PBEIDE.101");

  // The work copy of the plan record holds the sketch's total.
  mesh::PlanRecord plan;
  SeqFileReader arb2 = SeqFileReader::Open(suite_->suiteFolder() / "work/arb2");
  std::string record;
  ASSERT_TRUE(arb2.read(record).ok());
  ASSERT_TRUE(mesh::DecodePlanRecord(record, 11, plan));
  EXPECT_NEAR(plan.d4, 253.92, 0.005);


  // The same print in this process ends with "AUSG": the list viewer is
  // started on the plan's list. Started to print, it writes the list's PDF
  // beside the list.
  fs::remove(PlanFile(number, 3));
  fs::remove(PlanFile(number, 101));
  const console::ScriptedResult r = InProcess(PrintActions("PBEIDE"));
  EXPECT_EQ(r.reason, "AUSG");
  EXPECT_EQ(Bytes(PlanFile(number, 3)), list);
  const auto viewer = tessera_.calls("Run_Next_Windows_Program_Argv");
  ASSERT_EQ(viewer.size(), 1u);
  std::vector<std::string> args = viewer[0].args;
  ASSERT_GE(args.size(), 2u);
  EXPECT_EQ(args[0], tessera::kListViewerProgram);
  EXPECT_EQ(args.back(), "PBEIDE");
  args.erase(args.begin());
  args.insert(args.begin(), "/p");
  ASSERT_TRUE(fs::exists(fs::path(VX_BINARY_DIR) / "bin/lister32")) << "the list viewer lister32 is not built";
  ASSERT_EQ(Exec("lister32", args, {}), 0) << Errors();
  EXPECT_TRUE(WaitFor(Project() / "PBEIDE.pdf", 1)) << Errors();
  EXPECT_EQ(Bytes(Project() / "PBEIDE.pdf").rfind("%PDF", 0), 0u);
}

// With screen output a print line goes to the screen at the text row of
// the print state, behind the margin of settings 21 and 22 and cut to the
// width of setting 23, less its first character; only while the print
// channel is the output channel, no screen hold is set and the two batch
// words agree.
TEST_F(ZedeOutput, ScreenOutputShowsThePrintLineInTheTextRow) {
  struct Case {
    const char* name;
    std::int32_t hold, secondBatchWord;
    bool shown;
  };
  for (const Case& c : {Case{"shown", 0, 0, true}, Case{"held", 1, 0, false},
                        Case{"batch words differ", 0, 1, false}}) {
    const fs::path dumps = Dumps() / c.name;
    fs::create_directories(dumps);
    shell::ResetSharedState();
    console::ScriptedOptions o;
    o.dumpDir = dumps;
    console::RunScripted("", [&c] {
      project::ProgramIdentity id = mesh::ZedeProgramTable();
      std::string name = "zede";
      char* argv[] = {name.data()};
      shell::StartProgram(id, 1, argv);
      mesh::ZedeStartSettings();
      project::Comdru& d = project::comdru();
      d.setting(3) = 2;
      d.setting(21) = 5;
      d.setting(22) = 2;
      d.setting(23) = 12;
      d.batchWord = 7;
      d.outputChannel = d.printChannel;
      d.controlSwitch = c.hold;
      d.batchWords = {0, c.secondBatchWord, 0, 0};
      mesh::Fnwz6(14, "SCHNEIDESKIZZE");
      // The screen as it stands when the program next waits.
      std::int32_t scan = 0, character = 0, kind = 0;
      char text[2] = {};
      for (int i = 0; i < 3; ++i) WaitForEvent(scan, character, kind, text);
      return 0;
    }, o);
    const std::vector<std::string> screen = Lines(Bytes(dumps / "final.txt"));
    ASSERT_GE(screen.size(), 8u) << c.name;
    std::string all;
    for (const auto& l : screen) all += l + "\n";
    EXPECT_EQ(screen[6].substr(0, 16), c.shown ? "  SCHNEIDES     " : std::string(16, ' ')) << c.name << "\n" << all;
  }
  shell::ResetSharedState();
}

// The cutting-sketch data set of a printed plan: "ARB.DAT" and "ARBT.DAT"
// in the suite folder, "TABM1" with the plan's storage series in the
// data-set directory of path slot 3, whose "INFM" takes the values of
// "ITTT" in records 1 and 2 and keeps its third.
TEST_F(ZedeOutput, DataSetOfAPrintedPlan) {
  const int number = PlanWithoutList("PBEIDE", false);
  ASSERT_EQ(Run(PrintActions("PBEIDE")), 0) << Errors();
  const fs::path dir = suite_->suiteFolder() / "skizze";
  ASSERT_TRUE(fs::is_directory(dir));
  std::string ittt;
  for (std::uint32_t v = 1; v <= 40; ++v) {
    char b[4];
    EncodeU32(b, v * 10);
    ittt.append(b, 4);
  }
  ASSERT_EQ(WriteFileAtomic(dir / "ITTT", ittt), "");
  const std::string third(44, 'c');
  ASSERT_EQ(WriteFileAtomic(dir / "INFM", std::string(44, 'a') + "TABM9   Lagermatten Q/R " + std::string(20, 'z') + third),
            "");

  shell::ResetSharedState();
  mesh::SharedRecord() = mesh::Stahlco();
  tessera::SetTessera(&tessera_);
  std::int32_t count = -1;
  std::int32_t seriesRows = 0;
  console::RunScripted("", [&] {
    project::ProgramIdentity id = mesh::ZedeProgramTable();
    std::string name = "zede";
    char* argv[] = {name.data()};
    shell::StartProgram(id, 1, argv);
    mesh::ZedeStartSettings();
    project::compos().number = number;
    project::compos().name = Text<16>("PBEIDE");
    mesh::Msch0(count);
    mesh::IndexRecord index;
    std::int32_t s = 0;
    mesh::Infml(s, index, 2);
    seriesRows = index.count;
    return 0;
  });
  tessera::SetTessera(nullptr);
  EXPECT_TRUE(tessera_.calls("Error_Message").empty());
  EXPECT_EQ(count, 2);
  ExpectApproved(Bytes(suite_->suiteFolder() / "ARB.DAT"), "ARB.DAT");
  ExpectApproved(Bytes(suite_->suiteFolder() / "ARBT.DAT"), "ARBT.DAT");
  ExpectApproved(Bytes(dir / "TABM1"), "TABM1");
  ASSERT_GT(seriesRows, 0);
  const std::string infm = Bytes(dir / "INFM");
  ASSERT_EQ(infm.size(), 132u);
  for (std::size_t at : {std::size_t{0}, std::size_t{44}}) {
    EXPECT_EQ(infm.substr(at, 24), "TABM1   Lagermatten Q/R ");
    EXPECT_EQ(DecodeU32(infm.data() + at + 24), static_cast<std::uint32_t>(seriesRows) * 10);
    EXPECT_EQ(DecodeU32(infm.data() + at + 28), 10u);
  }
  EXPECT_EQ(infm.substr(88), third);
}

// A plan with its special lengths asked for, of a series that has none:
// the print names the missing special lengths and lays the sketch out from
// the standard length.
TEST_F(ZedeOutput, SpecialLengthsOfASeriesWithoutThemAreReportedAndLeftOut) {
  const int number = PlanWithoutList("PSOND", true);
  ASSERT_EQ(Run(PrintActions("PSOND")), 0) << Errors();
  EXPECT_NE(Errors().find("Zur Lagermattenreihe 1 gibt es keine Sonderl\xc3\xa4ngen"), std::string::npos) << Errors();
  const std::vector<std::string> lines = Lines(Bytes(PlanFile(number, 3)));
  EXPECT_NE(IndexOf(lines, "     2   Q188A              6.000   2.300      41.67       83.35"), -1);
  EXPECT_NE(IndexOf(lines, "     3   Q257A              6.000   2.300      56.86      170.57"), -1);
  EXPECT_NE(IndexOf(lines, "Gesamtgewicht (nach Schneideskiz.)                        253.92 kg"), -1);
  EXPECT_TRUE(fs::exists(PlanFile(number, 101)));
}

}  // namespace
}  // namespace vx::zede_output_testing
