#include "programs/mascal/tests/suite_project.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <chrono>
#include <fcntl.h>
#include <sstream>
#include <thread>

#include "masonry/input/arb1.h"
#include "project/arbi.h"
#include "project/handover.h"
#include "project/paths.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/ini.h"
#include "runtime/textfile.h"

namespace vx::mascal::testing {

void CopyingTessera::copyf(std::string_view source, std::string_view target, std::int32_t& status) {
  RecordingTessera::copyf(source, target, status);
  const auto from = ResolveDosPath(tessera::CallerText(source));
  const auto to = ResolveDosPath(tessera::CallerText(target));
  status = from && to && CopyFileAtomic(*from, *to).empty() ? 0 : 6;
}

std::string SuiteProject::Open(const fs::path& installedTree, bool keepDemo) {
  suite_ = std::make_unique<console::TempSuite>(installedTree);
  if (!suite_->ok()) return suite_->error();
  tessera::SetTessera(&tessera_);
  project::ResetSharedRecords();
  if (std::string w = IniWriteString(suite_->suiteFolder() / "vendrix.ini", "Lister", "Drucker", "PDF"); !w.empty())
    return w;
  project_ = suite_->root() / "drive-c/vendrix/W1/D1";
  errFile_ = suite_->root() / "mascal.err";
  // The fixtures make their own position list: the demo project's position
  // files go, so that no description or list of theirs is taken for a
  // fixture's.
  std::error_code ec;
  if (keepDemo) {
    const std::string plann = Bytes(project_ / "PLANN");
    for (std::size_t off = 0; off + 400 <= plann.size(); off += 400) {
      project::PositionRecord r;
      project::DecodePositionRecord(std::string_view(plann).substr(off, 400), r);
      records_.push_back(r);
    }
  } else {
    for (const auto& e : fs::directory_iterator(project_, ec)) {
      const std::string n = e.path().filename().string();
      if (n.size() == 11 && (n.rfind("dat", 0) == 0 || n.rfind("DAT", 0) == 0)) fs::remove(e.path(), ec);
    }
  }
  std::int32_t s = 0;
  project::LoadPathTable(project::kGeneralChannel, s, 7, "RECHNEN");
  if (s != 0) return "RECHNEN: " + std::to_string(s);
  return SetOutputMode(0);
}

void SuiteProject::Close() {
  project::CloseAllUnits();
  tessera::SetTessera(nullptr);
  suite_.reset();
}

std::string SuiteProject::AddPosition(int number, const std::string& name, const masonry::Mwein& rec,
                                      bool withoutInput, const std::string& code) {
  if (records_.size() < static_cast<std::size_t>(number)) records_.resize(static_cast<std::size_t>(number));
  project::PositionRecord r;
  r.flags = Text<20>("1" + std::string(19, '0'));
  r.name = Text<16>(name);
  r.code = Text<5>(code);
  r.user = Text<50>("");
  r.created = Text<25>("03/04/2021 10:11:12");
  r.modified = Text<25>("03/04/2021 10:11:12");
  r.text1 = Text<50>("Mauerwerk " + name);
  records_[static_cast<std::size_t>(number - 1)] = r;
  std::string plann;
  for (const auto& p : records_) plann += EncodePositionRecord(p);
  if (std::string w = WriteFileAtomic(project_ / "PLANN", plann); !w.empty()) return w;
  char file[16];
  std::snprintf(file, sizeof file, "dat%04d.001", number);
  if (!withoutInput && !masonry::Mauers(rec, project_ / file).ok()) return std::string("Mauers ") + file;
  return {};
}

std::string SuiteProject::HandOver(int number) {
  project::Compos& p = project::compos();
  const project::PositionRecord& r = records_.at(static_cast<std::size_t>(number - 1));
  p.number = number;
  p.name = r.name;
  p.programCode = r.code;
  p.fileKindFlags = r.flags;
  p.text1 = r.text1;
  p.text2 = r.text2;
  p.state = r.state;
  std::int32_t s = 0;
  project::WriteCurrentHandover(Text<12>("mascal"), 1, Text<50>("MAUERWERKSNACHWEIS"), s);
  return s == 0 ? std::string() : "arbi: " + std::to_string(s);
}

std::string SuiteProject::SetOutputMode(int mode) {
  project::Stapcom c;
  std::vector<std::string> lines;
  if (ReadTextFile(suite_->suiteFolder() / "STAPCOM", lines).ok()) project::ParseStapcom(lines, c);
  c.settings[2] = mode;
  return WriteTextFile(suite_->suiteFolder() / "STAPCOM", project::StapcomLines(c)).ok() ? std::string()
                                                                                       : std::string("STAPCOM");
}

namespace {

// The processes whose parent is this one (the chained programs once the
// program that started them has ended).
std::vector<pid_t> OwnChildren() {
  std::vector<pid_t> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string n = e.path().filename().string();
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(e.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == ::getpid()) out.push_back(static_cast<pid_t>(std::stoi(n)));
  }
  return out;
}

}  // namespace

bool SuiteProject::WaitForChain(int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    int st = 0;
    const pid_t r = ::waitpid(-1, &st, WNOHANG);
    if (r > 0) continue;
    if (r < 0 && errno == ECHILD) return true;
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (pid_t pid : OwnChildren()) ::kill(pid, SIGKILL);
  while (::waitpid(-1, nullptr, 0) > 0) {
  }
  return false;
}

int SuiteProject::RunProgram(const std::string& program, const std::vector<std::string>& script,
                             struct rusage* usage) {
  // The programs that the run chains to come back to this process when
  // their starter ends, so that the test can wait for the whole chain.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  const fs::path scriptFile = suite_->root() / "mascal.script";
  std::string text;
  for (const auto& l : script) text += l + "\n";
  if (!WriteFileAtomic(scriptFile, text.empty() ? "# no boxes\n" : text).empty()) return -1;
  const std::string exe = std::string(VX_BIN_DIR) + "/" + program;
  // The single-instance locks of this project's programs, apart from those
  // of other tests running at the same time.
  const fs::path runtime = suite_->root() / "run";
  std::error_code ec;
  fs::create_directories(runtime, ec);
  fs::permissions(runtime, fs::perms::owner_all, ec);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::setenv("VENDRIX_SUITE", suite_->suiteFolder().c_str(), 1);
    ::setenv("VENDRIX_SCRIPT", scriptFile.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const int fd = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) ::dup2(fd, 2);
    ::chdir(suite_->suiteFolder().c_str());
    std::vector<char*> argv{const_cast<char*>(exe.c_str()), nullptr};
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage own {};
  if (::wait4(pid, &status, 0, &own) != pid || !WIFEXITED(status)) return -1;
  if (usage) *usage = own;
  chainEnded_ = WaitForChain(60);
  return WEXITSTATUS(status);
}

std::string SuiteProject::Bytes(const fs::path& p) const {
  std::string data;
  ReadFile(p, data);
  return data;
}

project::PositionRecord SuiteProject::Record(int number) const {
  project::PositionRecord r;
  const std::string plann = Bytes(project_ / "PLANN");
  const std::size_t off = static_cast<std::size_t>(number - 1) * 400;
  if (plann.size() >= off + 400) project::DecodePositionRecord(std::string_view(plann).substr(off, 400), r);
  return r;
}

bool SuiteProject::WaitFor(const fs::path& p, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    std::error_code ec;
    if (fs::exists(p, ec) && fs::file_size(p, ec) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace vx::mascal::testing
