// Runs of the built timber column input program: as a process, headless on
// a copy of the installed suite tree, driven by the scripts beside this
// file, with fixture columns written into the demo project first and the
// saved input read back with timber-column.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input/draw/help_messages.h"
#include "platform/console/run.h"
#include "platform/console/testing.h"
#include "platform/vexostore/vexostore.h"
#include "programs/shell/shell.h"
#include "project/menu/direct_start.h"
#include "project/position_list.h"
#include "screen/screen_records.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"
#include "timber/column_record.h"
#include "timber/grades.h"
#include "timber/input/timwin.h"
#include "timber/mask_lines.h"

namespace vx::timber::input::testing {

namespace fs = std::filesystem;

struct ProcessRun {
  int status = -1;
  std::string out, err;
};

// Starts a program of the build; false when it did not run to its end.
inline ProcessRun Start(const std::string& program, const QStringList& args, const QProcessEnvironment& env,
                 const fs::path& cwd) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(cwd.string()));
  p.start(QString::fromStdString((fs::path(VX_BIN_DIR) / program).string()), args);
  ProcessRun r;
  if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished(5000);
    r.err = p.readAllStandardError().toStdString();
    ADD_FAILURE() << program << " did not run to its end: " << r.err;
    return r;
  }
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

class TimwinRun : public ::testing::Test {
 protected:
  static constexpr const char* kProject = "drive-c/vendrix/W1/D1/";

  void SetUp() override {
    // The programs' single-instance locks are this test's own.
    runtime_ = fs::temp_directory_path() / ("vx_timwin_run_" + std::to_string(::getpid()));
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    // Also for the program run in-process.
    ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    suite_ = std::make_unique<console::TempSuite>(fs::path(VX_BINARY_DIR) / "suite");
    ASSERT_TRUE(suite_->ok()) << suite_->error();
    dumps_ = suite_->root() / "dumps";
    fs::create_directories(dumps_);
  }
  void TearDown() override {
    suite_.reset();
    std::error_code ec;
    fs::remove_all(runtime_, ec);
  }

  QProcessEnvironment Environment(const std::string& script = "") const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.string()));
    env.insert("VENDRIX_SUITE", QString::fromStdString(suite_->suiteFolder().string()));
    if (!script.empty())
      env.insert("VENDRIX_SCRIPT",
                 QString::fromStdString((fs::path(VX_SOURCE_DIR) / "programs/timwin/tests/scripts" / script).string()));
    env.insert("VENDRIX_DUMP_DIR", QString::fromStdString(dumps_.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
  }

  ProcessRun Run(const std::string& script, const std::vector<std::string>& args = {}) {
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    return Start("timwin", list, Environment(script), suite_->suiteFolder());
  }

  // The words of an input file that differ from the defaults of a new
  // position, as "word=value" lines.
  std::vector<std::string> Show(const fs::path& file) const {
    const ProcessRun r = Start("timber-column",
                               {"show", QString::fromStdString(file.string()), "--suite",
                                QString::fromStdString(suite_->suiteFolder().string())},
                               Environment(), suite_->suiteFolder());
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // A column on the defaults of a new position with the words set.
  ColumnRecord Column(char type) const {
    MaskFileLines masks(suite_->suiteFolder());
    GradeFile grades;
    grades.LoadOnce(suite_->suiteFolder());
    const RecordContext ctx{masks, grades};
    ColumnRecord rec;
    Rup_dat(rec, ctx);
    rec.C(83) = type;
    rec.N(3) = 2;
    rec.N(5) = FastenerKindOf(type);
    rec.R(24) = 8;
    rec.R(23) = 6;
    rec.R(27) = 12;
    rec.R(28) = 12;
    rec.R(8) = 4;
    rec.N(8) = 1;
    rec.NamH(1) = Text<25>("Eigenlast und Schnee");
    rec.H(1, 1) = rec.SH(1) = -30;
    return rec;
  }

  // A fixture column at number (from 101 on): its record in "PLANN" (the
  // entries before it free), its input file and a description line.
  void AddColumn(int number, const std::string& name, const ColumnRecord& rec) {
    const fs::path project = suite_->root() / kProject;
    std::string list;
    ReadFile(project / "PLANN", list);
    list.resize(list.size() / project::kPositionRecordLength * project::kPositionRecordLength);
    while (list.size() < static_cast<std::size_t>(number) * project::kPositionRecordLength) {
      project::PositionRecord free;
      free.flags = Text<20>("00000000000000000000");
      free.name = Text<16>(std::string(project::kFreeEntryMark));
      list += project::EncodePositionRecord(free);
    }
    project::PositionRecord r;
    r.flags = Text<20>("10000000000000000000");
    r.version = "4.50";
    r.creator = "SCHULZ";
    r.created = "01/02/2020 08:00:00";
    r.modified = "02/02/2020 09:00:00";
    r.text1 = "Holzstuetze";
    r.name = Text<16>(name);
    r.code = Text<5>("K.461");
    const std::size_t at = static_cast<std::size_t>(number - 1) * project::kPositionRecordLength;
    list.replace(at, project::kPositionRecordLength, project::EncodePositionRecord(r));
    ASSERT_EQ(WriteFileAtomic(project / "PLANN", list), "");
    std::string why;
    ASSERT_EQ(Kolb_s(DataFile(number, 1), rec, &why), RecordStatus::Ok) << why;
    std::string description;
    for (int i = 0; i < 25; ++i) description += Padded(i == 0 ? "Fixture " + name : "", 66) + "\r\n";
    ASSERT_EQ(WriteFileAtomic(DataFile(number, 0), description), "");
  }

  // A position with a load store: support "A1", load "g", reaction
  // "Auflagerkraft" of -42 kN.
  void AddLoadSource(int number, const std::string& name) {
    AddColumn(number, name, Column('C'));
    vexostore::LoadStoreContents c;
    c.positionNumber = number;
    c.positionName = name;
    c.supports = {{1, "A1"}};
    c.loads = {{1, "g"}};
    c.reactions = {{1, 1, 1, 1, -42.0, "Auflagerkraft"}};
    ASSERT_EQ(WriteFileAtomic(DataFile(number, 17), vexostore::FormatLoadStore(c)), "");
  }

  // The program in this process, driven by the script; args without the
  // program name.
  console::ScriptedResult InProcess(const std::string& script, std::vector<std::string> args) {
    shell::ResetSharedState();
    menu::NewPositionHandled() = false;
    InputRecord() = ColumnRecord{};
    args.insert(args.begin(), "timwin");
    return console::RunScripted(script, [args]() mutable -> int {
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      project::ProgramIdentity id = ProgramTable();
      Timwin(shell::StartProgram(id, static_cast<int>(argv.size()), argv.data()));
      return 0;
    });
  }
  // The numbers of the messages shown in the help dialog while f runs.
  template <typename F>
  std::vector<std::int32_t> Messages(F&& f) {
    std::vector<std::int32_t> numbers;
    vx::input::SetHelpDialogShower([&](const vx::input::HelpDialogCall&) { numbers.push_back(vx::mpull().MessageNumber); });
    f();
    vx::input::SetHelpDialogShower(nullptr);
    return numbers;
  }

  fs::path DataFile(int number, int kind) const {
    char name[16];
    std::snprintf(name, sizeof name, "dat%04d.%03d", number, kind);
    return suite_->root() / kProject / name;
  }
  int NewEntry() const {
    int n = 1;
    while (fs::exists(DataFile(n, 0)) || fs::exists(DataFile(n, 1))) ++n;
    return n;
  }
  project::PositionRecord Record(int number) const {
    std::string list;
    ReadFile(suite_->root() / kProject / "PLANN", list);
    const std::size_t at = static_cast<std::size_t>(number - 1) * project::kPositionRecordLength;
    project::PositionRecord r;
    if (list.size() >= at + project::kPositionRecordLength)
      project::DecodePositionRecord(std::string_view(list).substr(at, project::kPositionRecordLength), r);
    return r;
  }
  std::string Bytes(const fs::path& p) const {
    std::string data;
    ReadFile(p, data);
    return data;
  }
  std::string DumpRow(const std::string& name, int row) const {
    std::vector<std::string> lines;
    if (!ReadTextFile(dumps_ / (name + ".txt"), lines).ok()) return {};
    return row >= 1 && static_cast<std::size_t>(row) <= lines.size() ? lines[static_cast<std::size_t>(row - 1)] : "";
  }
  bool Contains(const std::vector<std::string>& lines, const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }

  fs::path runtime_, dumps_;
  std::unique_ptr<console::TempSuite> suite_;
};

}  // namespace vx::timber::input::testing
