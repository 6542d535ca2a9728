/*
 * Runs the built maswin binary as a child process and reads back what it saved. SetUp prepares a
 * suite copy with a dump folder inside it, AddPosition writes fixture positions into that copy,
 * and Run starts the program with the script and folders named in its environment. Afterwards
 * DumpRow reads the screen pictures, while Dump sends a data file through mwdump so that Word can
 * pick single values. Fixtures have to be in place before Run, because the program works on the
 * same files.
 */
#include "programs/maswin/tests/maswin_run.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "masonry/input/arb1.h"
#include "masonry/input/mask_pages.h"
#include "project/position_list.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"

namespace vx::maswin::testing {

namespace fs = std::filesystem;

// Only lines that begin with the mark count, and the mark is cut off: "headless run: dialog 112"
// gives "dialog 112".
std::vector<std::string> ProcessRun::dialogs() const {
  std::vector<std::string> out;
  std::istringstream in(stderrText);
  const std::string mark = "headless run: ";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(mark, 0) == 0) out.push_back(line.substr(mark.size()));
  return out;
}

bool ProcessRun::hasDialog(const std::string& part) const {
  for (const auto& d : dialogs())
    if (d.find(part) != std::string::npos) return true;
  return false;
}

namespace {

// The run-time directory of the programs that this test process starts (and
// of the program it runs in-process): their single-instance locks are then
// their own, so test processes that run side by side do not see each other's
// program as "already running".
class RuntimeDirectory {
 public:
  // Run copies this process's environment for the child, so the variable has to be set before the
  // first program starts.
  RuntimeDirectory() : path_(fs::temp_directory_path() / ("vx_maswin_run_" + std::to_string(::getpid()))) {
    std::error_code ec;
    fs::create_directories(path_, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::replace, ec);
    ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
  }
  ~RuntimeDirectory() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }

 private:
  fs::path path_;
};

}  // namespace

void MaswinRun::SetUp() {
  // Static, so the first test creates the directory and later ones share it until the process
  // exits.
  static RuntimeDirectory runtime;
  suite_ = std::make_unique<console::TempSuite>(fs::path(VX_BINARY_DIR) / "suite");
  ASSERT_TRUE(suite_->ok()) << suite_->error();
  dumps_ = root() / "dumps";
  fs::create_directories(dumps_);
}

void MaswinRun::TearDown() { suite_.reset(); }

ProcessRun MaswinRun::Run(const std::string& script, const std::vector<std::string>& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VENDRIX_SUITE", QString::fromStdString(suite_->suiteFolder().string()));
  env.insert("VENDRIX_SCRIPT",
             QString::fromStdString((fs::path(VX_SOURCE_DIR) / "programs/maswin/tests/scripts" / script).string()));
  env.insert("VENDRIX_DUMP_DIR", QString::fromStdString(dumps_.string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(suite_->suiteFolder().string()));
  QStringList list;
  for (const auto& a : args) list << QString::fromStdString(a);
  p.start(QString::fromStdString((fs::path(VX_BINARY_DIR) / "bin" / "maswin").string()), list);
  ProcessRun r;
  // Allows 10 s to start and 60 s to finish. ADD_FAILURE does not leave the function; the result
  // goes back with status still -1, so a caller's check for 0 fails too.
  if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished(5000);
    r.stderrText = p.readAllStandardError().toStdString();
    ADD_FAILURE() << "maswin did not run to its end: " << r.stderrText;
    return r;
  }
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.stderrText = p.readAllStandardError().toStdString();
  return r;
}

void MaswinRun::AddPosition(int number, const std::string& name, const std::string& user,
                            const std::function<void(masonry::Mwein&)>& change) {
  const fs::path project = root() / kProject;
  std::string list;
  ReadFile(project / "PLANN", list);
  // The integer division cuts off an incomplete last record, so that appended entries start on a
  // record boundary.
  list.resize(list.size() / project::kPositionRecordLength * project::kPositionRecordLength);
  // Free entries fill the list up to and including this number, which keeps the replace below in
  // range: 101 overwrites the record at offset 100 times the record length. Other entries of a
  // longer list stay.
  while (list.size() < static_cast<std::size_t>(number) * project::kPositionRecordLength) {
    project::PositionRecord free;
    free.flags = Text<20>("00000000000000000000");
    free.name = Text<16>(std::string(project::kFreeEntryMark));
    list += project::EncodePositionRecord(free);
  }
  project::PositionRecord r;
  r.flags = Text<20>("10000000000000000000");
  r.version = "4.50";
  r.user = Text<50>(user);
  r.creator = "SCHULZ";
  r.created = "01/02/2020 08:00:00";
  r.modified = "02/02/2020 09:00:00";
  r.text1 = "Kellergeschoss";
  r.text2 = "Achse A";
  r.name = Text<16>(name);
  r.code = Text<5>("K.734");
  const std::size_t at = static_cast<std::size_t>(number - 1) * project::kPositionRecordLength;
  list.replace(at, project::kPositionRecordLength, project::EncodePositionRecord(r));
  ASSERT_EQ(WriteFileAtomic(project / "PLANN", list), "");

  masonry::Mwein rec;
  masonry::MaskFilePages masks(suite_->suiteFolder() / masonry::kInputMaskFile);
  std::string why;
  ASSERT_TRUE(masonry::Mw_dat(rec, masks, &why)) << why;
  // Applied after the defaults, which could otherwise overwrite the test's values.
  if (change) change(rec);
  ASSERT_TRUE(masonry::Mauers(rec, DataFile(number, 1)).ok());
  std::string description;
  for (int i = 0; i < 25; ++i) description += Padded(i == 0 ? "Fixture " + name : "", 66) + "\r\n";
  ASSERT_EQ(WriteFileAtomic(DataFile(number, 0), description), "");
  ASSERT_EQ(WriteFileAtomic(DataFile(number, 16), "Bindungen\r\n"), "");
}

// Ask before Run: once the program has saved the new position, its files exist and a later number
// comes back.
int MaswinRun::NewEntry() const {
  int n = 1;
  while (fs::exists(DataFile(n, 0)) || fs::exists(DataFile(n, 1))) ++n;
  return n;
}

fs::path MaswinRun::DataFile(int number, int kind) const {
  char name[16];
  // Number 101 and kind 1 give "dat0101.001", 11 characters plus the terminator.
  std::snprintf(name, sizeof name, "dat%04d.%03d", number, kind);
  return root() / kProject / name;
}

// If the tool does not finish within 20 s, the map is empty. A line splits at its first ": ", so a
// later one stays in the value.
std::map<std::string, std::string> MaswinRun::Dump(const fs::path& file) const {
  QProcess p;
  p.start(QString::fromStdString((fs::path(VX_BINARY_DIR) / "bin" / "mwdump").string()),
          {QString::fromStdString(file.string())});
  std::map<std::string, std::string> out;
  if (!p.waitForFinished(20000)) return out;
  std::istringstream in(p.readAllStandardOutput().toStdString());
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(": ");
    if (line.rfind("version ", 0) == 0) out["version"] = line.substr(8);
    else if (colon != std::string::npos) out[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return out;
}

// For "2.75 2.5" and n = 2 the second read leaves "2.5"; a line with too few words gives an empty
// string.
std::string MaswinRun::Word(const std::string& line, int n) {
  std::istringstream in(line);
  std::string w;
  for (int i = 0; i < n; ++i)
    if (!(in >> w)) return {};
  return w;
}

// Rows count from 1; an unreadable picture or a row outside it gives an empty string.
std::string MaswinRun::DumpRow(const std::string& name, int row) const {
  std::vector<std::string> lines;
  if (!ReadTextFile(dumps_ / (name + ".txt"), lines).ok()) return {};
  return row >= 1 && static_cast<std::size_t>(row) <= lines.size() ? lines[static_cast<std::size_t>(row - 1)] : "";
}

}  // namespace vx::maswin::testing
