/*
 * Writes the files a calculation program reads at its start, runs it as a child process, and waits
 * for it and for the processes it leaves behind. HandOver and SetOutputMode prepare the position
 * and the mode, so they come before Run. Run polls its child until it ends or its time is up, then
 * passes control to WaitForChain, which collects the remaining children. That wait takes every
 * child of the calling process, so a caller must not have other children running that it wants to
 * wait for itself.
 */
#include "tools/demo-lists/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "project/arbi.h"
#include "project/handover.h"
#include "project/records.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"

namespace vx::programrun {

std::vector<project::PositionRecord> ReadPositionList(const fs::path& plann) {
  std::vector<project::PositionRecord> out;
  std::string data;
  if (!ReadFile(plann, data)) return out;
  // Records are 400 bytes without separators, and a shorter rest is left out: 1000 bytes give the
  // records at 0 and 400. Position n is element n - 1.
  for (std::size_t off = 0; off + 400 <= data.size(); off += 400) {
    project::PositionRecord r;
    project::DecodePositionRecord(std::string_view(data).substr(off, 400), r);
    out.push_back(r);
  }
  return out;
}

std::string HandOver(const project::PositionRecord& r, int number, const std::string& program,
                     const std::string& title) {
  // The record goes through the process-wide compos block, which keeps these values after the
  // call.
  project::Compos& p = project::compos();
  p.number = number;
  p.name = r.name;
  p.programCode = r.code;
  p.fileKindFlags = r.flags;
  p.text1 = r.text1;
  p.text2 = r.text2;
  p.state = r.state;
  std::int32_t s = 0;
  project::WriteCurrentHandover(Text<12>(program), 1, Text<50>(title), s);
  return s == 0 ? std::string() : "arbi: " + std::to_string(s);
}

std::string SetOutputMode(const fs::path& suiteFolder, int mode) {
  project::Stapcom c;
  std::vector<std::string> lines;
  // The existing settings are read first so that setting 2 alone is replaced; when the file cannot
  // be read, the defaults of Stapcom are written with it.
  if (ReadTextFile(suiteFolder / "STAPCOM", lines).ok()) project::ParseStapcom(lines, c);
  c.settings[2] = mode;
  return WriteTextFile(suiteFolder / "STAPCOM", project::StapcomLines(c)).ok() ? std::string()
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
    // The command name stands in parentheses and may itself contain blanks or ")", so the fields
    // are counted from the last one: "812 (a) b) S 700" yields state S and parent 700. A process
    // that ended since the listing gives an empty line and is skipped.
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

bool WaitForChain(int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    int st = 0;
    const pid_t r = ::waitpid(-1, &st, WNOHANG);
    // Collects ended children without a pause; 0 means that some still run, ECHILD that none is
    // left.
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

Result Run(const Start& start, const std::vector<std::string>& script) {
  Result result;
  // The programs that the run chains to come back to this process when
  // their starter ends, so that the whole chain can be waited for.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  std::string text;
  for (const auto& l : script) text += l + "\n";
  // Failures up to the fork return the default result, with status -1.
  if (!WriteFileAtomic(start.script, text.empty() ? "# no boxes\n" : text).empty()) return result;
  std::error_code ec;
  fs::create_directories(start.runtimeDir, ec);
  fs::permissions(start.runtimeDir, fs::perms::owner_all, fs::perm_options::replace, ec);
  const std::string exe = start.exe.string();
  const pid_t pid = ::fork();
  if (pid < 0) return result;
  if (pid == 0) {
    ::setenv("VENDRIX_SUITE", start.suiteFolder.c_str(), 1);
    ::setenv("VENDRIX_SCRIPT", start.script.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_RUNTIME_DIR", start.runtimeDir.c_str(), 1);
    // Appending lets the chained programs, which inherit this descriptor, add their messages
    // without overwriting earlier ones.
    const int fd = ::open(start.errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) ::dup2(fd, 2);
    if (::chdir(start.suiteFolder.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(exe.c_str()), nullptr};
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(start.seconds);
  int status = 0;
  for (;;) {
    // Waits for this pid alone, so that usage holds its times and not those of a chained program.
    const pid_t r = ::wait4(pid, &status, WNOHANG, &result.usage);
    if (r == pid) break;
    if (r < 0) return result;
    if (std::chrono::steady_clock::now() >= end) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &result.usage);
      result.stopped = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Needed after a stop as well, since killing the program does not end the programs it started.
  result.chainEnded = WaitForChain(start.chainSeconds);
  // An end by signal leaves status at -1.
  if (!result.stopped && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

}  // namespace vx::programrun
