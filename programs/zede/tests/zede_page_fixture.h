// The mat pages run on their own after the program's start, on a copy of
// the suite: the page tests and the menu tests share it.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mesh/files/series_files.h"
#include "mesh/record.h"
#include "mesh/screen/zede.h"
#include "platform/console/run.h"
#include "platform/console/testing.h"
#include "platform/tessera/linux_tessera.h"
#include "platform/tessera/recording_tessera.h"
#include "platform/tessera/tessera.h"
#include "programs/shell/shell.h"
#include "programs/zede/zede.h"
#include "runtime/atomic_file.h"

namespace vx::zede_testing {

namespace fs = std::filesystem;

// The script of actions with a dump after each one, named s01, s02, ...
// (an action that opens a dialog is followed by its answer directly).
inline std::string DumpedScript(const std::vector<std::string>& actions) {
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

// The actions and n times the same key.
inline std::vector<std::string> Keys(std::vector<std::string> a, const std::string& key, int n) {
  for (int i = 0; i < n; ++i) a.push_back(key);
  return a;
}

inline std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& more) {
  a.insert(a.end(), more.begin(), more.end());
  return a;
}

// The longest trimmed designation of the loaded series (the page's lgqu).
inline int LongestName(const mesh::SeriesTableData& t, int count) {
  int n = 0;
  for (int i = 1; i <= count && i <= mesh::kSeriesRows; ++i)
    n = std::max<int>(n, static_cast<int>(t.names[i].trimmedLength()));
  return n;
}

// Records every call and copies files as the common services do, so that a
// plan's work copies are made.
class CopyingTessera : public tessera::RecordingTessera {
 public:
  void copyf(std::string_view source, std::string_view target, std::int32_t& status) override {
    tessera::RecordingTessera::copyf(source, target, status);
    files_.copyf(source, target, status);
  }

 private:
  tessera::LinuxTessera files_;
};

// A new storage-mat plan: general data as offered, one row of two Q188A,
// the appended row left empty, the cutting sketch as it is, then the menu
// left.
inline std::vector<std::string> NewStoragePlanActions(const std::string& name) {
  std::vector<std::string> a = {"type 1", "key Enter", "type " + name, "key Enter"};
  a = Keys(a, "key Enter", 9);  // description, 7 fields, key bar
  return Then(a, {"type 2", "key Enter", "type q188a", "key Enter", "key Enter", "key Enter", "key Enter",
                  "key Enter", "key Enter", "key Esc"});
}

class PageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_ = std::make_unique<console::TempSuite>(fs::path(VX_BINARY_DIR) / "suite");
    ASSERT_TRUE(suite_->ok()) << suite_->error();
    tessera::SetTessera(&tessera_);
    Reset();
    fs::create_directories(Dumps());
    for (int n = 1; n < 101; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "dat%04d.001", n);
      if (fs::exists(Project() / name)) demo_.push_back(n);
    }
  }
  void TearDown() override {
    tessera::SetTessera(nullptr);
    suite_.reset();
  }
  void Reset() {
    shell::ResetSharedState();
    mesh::SharedRecord() = mesh::Stahlco();
  }
  fs::path Dumps() const { return suite_->root() / "dumps"; }
  fs::path Project() const { return suite_->root() / "drive-c/vendrix/W1/D1"; }
  // A new position takes the first entry after the demo project's own.
  int PlanEntry() const {
    int n = 1;
    while (std::find(demo_.begin(), demo_.end(), n) != demo_.end()) ++n;
    return n;
  }
  fs::path PlanFile(int kind) const {
    char name[16];
    std::snprintf(name, sizeof name, "dat%04d.%03d", PlanEntry(), kind);
    return Project() / name;
  }
  std::string Bytes(const fs::path& p) const {
    std::string data;
    ReadFile(p, data);
    return data;
  }

 public:
  std::string Dump(const std::string& name) const { return Bytes(Dumps() / (name + ".txt")); }
  // Screen row n (from 1) of a dump.
  std::string DumpRow(const std::string& name, int n) const {
    std::istringstream in(Dump(name));
    std::string line;
    for (int i = 1; std::getline(in, line); ++i)
      if (i == n) return line;
    return std::string();
  }

 protected:
  static std::string Texts(const console::ScriptedResult& r) {
    std::string texts;
    for (const auto& d : r.dialogs)
      for (const auto& t : d.texts) texts += t + "\n";
    return texts;
  }

  // Runs page after the program's start.
  console::ScriptedResult Page(const std::string& script, const std::function<void()>& page) {
    console::ScriptedOptions o;
    o.dumpDir = Dumps();
    return console::RunScripted(script, [page] {
      project::ProgramIdentity id = mesh::ZedeProgramTable();
      std::string name = "zede";
      char* argv[] = {name.data()};
      shell::StartProgram(id, 1, argv);
      mesh::ZedeStartSettings();
      page();
      return 0;
    }, o);
  }

  // The program in this process; the result's reason is the next-program
  // code.
  console::ScriptedResult Start(const std::string& script, std::vector<std::string> args) {
    console::ScriptedOptions o;
    o.dumpDir = Dumps();
    return console::RunScripted(script, [args]() mutable {
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      return zede::Run(static_cast<int>(argv.size()), argv.data());
    }, o);
  }

  // The built program as a process on the suite copy, with its script and
  // dumps; its exit code (-1 when it did not end in time).
  int StartProcess(const std::string& script, const QStringList& args, std::string* output = nullptr) {
    const fs::path file = suite_->root() / "script.txt";
    std::ofstream(file) << script;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VENDRIX_SUITE", QString::fromStdString(suite_->suiteFolder().string()));
    env.insert("VENDRIX_SCRIPT", QString::fromStdString(file.string()));
    env.insert("VENDRIX_DUMP_DIR", QString::fromStdString(Dumps().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A run-time directory of its own: zede runs as a single instance per
    // user, and the tests' processes run side by side.
    const fs::path run = suite_->root() / "run";
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromStdString((fs::path(VX_BINARY_DIR) / "bin/zede").string()), args);
    if (!p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      return -1;
    }
    if (output) *output = p.readAll().toStdString();
    return p.exitCode();
  }

  // Loads storage series 1 (kind 'M') or list series 1 (kind 'L') into the
  // shared record; returns the length of its longest designation.
  static int LoadSeries(char kind) {
    mesh::Stahlco& m = mesh::SharedRecord();
    int s = 0;
    mesh::Init(m, s);
    mesh::IndexRecord rec;
    if (kind == 'M') {
      mesh::Infml(s, rec, 2);
      mesh::Tabml(6, 1, rec.count, 7, s, m.SeriesTable);
      m.seriesIndex.storageCount = rec.count;
    } else {
      mesh::Infml(s, rec, 12);
      mesh::Tabll(6, 1, rec.count, s, m.SeriesTable);
      m.seriesIndex.listCount = rec.count;
    }
    return LongestName(m.SeriesTable, rec.count);
  }

  std::unique_ptr<console::TempSuite> suite_;
  std::vector<int> demo_;  // the demo project's own positions
  CopyingTessera tessera_;
};

}  // namespace vx::zede_testing
