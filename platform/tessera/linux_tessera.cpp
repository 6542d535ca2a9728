#include "platform/tessera/linux_tessera.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/tessera/list_viewer_protocol.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/file_faults.h"
#include "runtime/fformat.h"
#include "runtime/io_error.h"
#include "runtime/suite_folder.h"

extern char** environ;

namespace vx::tessera {

namespace fs = std::filesystem;

namespace {

// Our German texts are written here in UTF-8 and shown as code page 850.
std::string Cp(std::string_view utf8) { return Utf8ToCp850(utf8); }

void Show(WindowHandle owner, std::string_view captionUtf8, std::string text, Icon icon,
          Buttons buttons = Buttons::kOk) {
  MessageBoxRequest r;
  r.owner = owner;
  r.caption = Cp(captionUtf8);
  r.text = std::move(text);
  r.buttons = buttons;
  r.icon = icon;
  CurrentDialogHost().MessageBox(r);
}

// A DOS path of the callers as a Linux path; nullopt when it cannot be
// resolved (unknown drive, empty).
std::optional<fs::path> Resolve(std::string_view dosPath) {
  const std::string_view p = CallerText(dosPath);
  if (p.empty()) return std::nullopt;
  return ResolveDosPath(p);
}

// The DOS path of a file in a directory given as the callers keep it.
std::string InDirectory(std::string_view dir, std::string_view name) {
  std::string p(CallerText(dir));
  if (!p.empty() && p.back() != '\\' && p.back() != '/' && p.back() != ':') p += '\\';
  p += name;
  return p;
}

std::string HostName() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "?";
  return buf;
}

std::string LoginName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd pw{};
  passwd* result = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result &&
      result->pw_name && *result->pw_name) {
    return Cp(result->pw_name);
  }
  if (const char* u = std::getenv("USER"); u && *u) return Cp(u);
  return std::to_string(::getuid());
}

std::string UserName() {
  std::string n = LauncherUserName();
  return n.empty() ? LoginName() : n;
}

// Writes the holder lines into a lock file this process holds.
void WriteHolder(int fd, std::string_view user) {
  std::string text(CallerText(user));
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  text += "\n" + HostName() + "\n" + std::to_string(static_cast<long>(::getpid())) + "\n";
  // Written over the old lines and then cut, so that a reader never finds
  // the file empty while it is held. A short write leaves a cut name, which
  // only the message shows.
  ssize_t n;
  do {
    n = ::pwrite(fd, text.data(), text.size(), 0);
  } while (n < 0 && errno == EINTR);
  if (n > 0 && ::ftruncate(fd, n) != 0) {
    // Old lines may follow the new ones; the reader takes the first three.
  }
}

LockHolder ReadHolder(int fd) {
  std::string text;
  char buf[512];
  ::lseek(fd, 0, SEEK_SET);
  while (text.size() < 4096) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  return ParseLockHolder(text);
}

// One write lock over the whole file, without waiting. 0, or the errno.
int TryWriteLock(int fd) {
  struct flock fl{};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
  return errno;
}

IoCode CodeOfReason(const std::string& reason) {
  for (const int e : {ENOSPC, EDQUOT, EACCES, EPERM, EROFS, ENOENT, ENOTDIR, EISDIR, EMFILE, ENFILE,
                      ENAMETOOLONG, EIO}) {
    if (reason == ErrnoText(e)) return IoCodeFromErrno(e);
  }
  return IoCode::kWriteFailed;
}

}  // namespace

LockHolder ParseLockHolder(std::string_view text) {
  // Any program of any user may have written the file: each field is cut to
  // its width and control characters become blanks.
  auto field = [&text](std::size_t width) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string f(text.substr(0, std::min(end, width)));
    text.remove_prefix(end < text.size() ? end + 1 : end);
    for (char& c : f)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return f;
  };
  LockHolder h;
  h.user = std::string(CallerText(field(50)));
  h.host = std::string(CallerText(field(64)));
  const std::string pid = field(12);
  char* stop = nullptr;
  const long n = std::strtol(pid.c_str(), &stop, 10);
  h.pid = (stop != pid.c_str() && n > 0) ? n : 0;
  return h;
}

bool ParsePageNumbering(std::string_view text, std::int32_t& value1, std::int32_t& value2) {
  std::int32_t values[2] = {0, 0};
  for (std::int32_t& v : values) {
    // Two integer lines, CR LF or LF.
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!fmt::ReadIntegerLine(line, v).ok()) return false;
    text.remove_prefix(end + 1);
  }
  value1 = values[0];
  value2 = values[1];
  return true;
}

std::string PositionLockFileName(std::int32_t position) {
  if (position < 1 || position > 9999) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "pos%04d.lck", static_cast<int>(position));
  return buf;
}

LinuxTessera::~LinuxTessera() {
  std::lock_guard lock(mu_);
  for (auto& [path, held] : positions_)
    if (held.pid == ::getpid()) ::close(held.fd);
  if (instance_.fd >= 0 && instance_.pid == ::getpid()) ::close(instance_.fd);
}

// After a fork the child shares the parent's lock files; the locks stay the
// parent's, so the child forgets them (closing its copies frees nothing).
void LinuxTessera::DropInheritedLocks() {
  const pid_t self = ::getpid();
  for (auto it = positions_.begin(); it != positions_.end();) {
    if (it->second.pid != self) {
      ::close(it->second.fd);
      it = positions_.erase(it);
    } else {
      ++it;
    }
  }
  if (instance_.fd >= 0 && instance_.pid != self) {
    ::close(instance_.fd);
    instance_ = {};
  }
}

std::int32_t LinuxTessera::Is_Another_APP_Runing() {
  std::lock_guard lock(mu_);
  DropInheritedLocks();
  if (instance_.fd >= 0) return 0;
  fs::path dir = options_.runtimeDirectory;
  if (dir.empty()) {
    auto d = UserRuntimeDirectory();
    if (!d) return 0;  // no place for the lock: the program may run
    dir = *d;
  }
  std::string name = options_.programName;
  if (name.empty()) {
    std::error_code ec;
    name = fs::read_symlink("/proc/self/exe", ec).filename().string();
    if (name.empty()) name = "program";
  }
  const fs::path file = dir / (name + ".instance");
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return 0;
  const int err = TryWriteLock(fd);
  if (err == 0) {
    instance_ = {fd, ::getpid()};
    return 0;
  }
  ::close(fd);
  return (err == EAGAIN || err == EACCES) ? 1 : 0;
}

namespace {

// The lock file of a position and the key it is held under in this process
// (its canonical path); nullopt for a bad number or path.
std::optional<std::pair<fs::path, std::string>> LockFile(std::int32_t position,
                                                          std::string_view projectDirectory) {
  const std::string name = PositionLockFileName(position);
  if (name.empty()) return std::nullopt;
  const auto path = Resolve(InDirectory(projectDirectory, name));
  if (!path) return std::nullopt;
  std::error_code ec;
  fs::path key = fs::weakly_canonical(*path, ec);
  if (ec) key = *path;
  return std::make_pair(*path, key.string());
}

// Opens a position's lock file for writing, making it when missing. A new
// lock file may be written by whoever may write the project directory, so
// that every engineer of a shared project can take and see its locks.
int OpenLockFile(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) {
    struct stat dir{};
    if (::stat(path.parent_path().c_str(), &dir) == 0) {
      if (::fchmod(fd, (dir.st_mode & 0666) | 0600) != 0) {
        // The file stays this user's alone; the lock works all the same.
      }
    }
    return fd;
  }
  if (errno != EEXIST) return -1;
  return ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
}

// Frees a lock this process holds. The file stays: removing it would let a
// later program lock a new file while another still holds the old one.
// Emptied, it names no holder.
void FreeLock(int fd) {
  if (::ftruncate(fd, 0) != 0) {
    // The lock goes all the same; the name left in a free file is never read.
  }
  ::close(fd);
}

}  // namespace

namespace {

// A position that cannot be locked in a project that may be written: the
// engineer must know that others are not kept out.
void ReportLockProblem(const std::string& problem) {
  if (problem.empty()) return;
  Show(nullptr, "Position nicht gesperrt",
       Cp("Die Position kann nicht für andere Benutzer gesperrt werden:\n") + Cp(problem),
       Icon::kWarning);
}

}  // namespace

LinuxTessera::LockResult LinuxTessera::TryLockPosition(std::int32_t position, std::string_view user,
                                                       std::string_view projectDirectory,
                                                       bool nameHolder, std::string* problem) {
  DropInheritedLocks();
  const auto file = LockFile(position, projectDirectory);
  if (!file) return LockResult::kError;
  const auto& [path, key] = *file;
  if (const auto it = positions_.find(key); it != positions_.end()) {
    if (nameHolder) WriteHolder(it->second.fd, user);
    return LockResult::kOurs;
  }

  int fd = OpenLockFile(path);
  if (fd < 0) {
    const int openErr = errno;
    // A project that may not be written: the lock cannot be taken, but a
    // holder's lock can still be seen. Its saves are refused elsewhere.
    if (openErr != EACCES && openErr != EPERM && openErr != EROFS)
      *problem = path.string() + ": " + ErrnoText(openErr);
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return LockResult::kError;
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool other = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    if (other) lastRefused_ = ReadHolder(fd);
    ::close(fd);
    return other ? LockResult::kOther : LockResult::kError;
  }
  const int err = TryWriteLock(fd);
  if (err != 0) {
    if (err == EAGAIN || err == EACCES)
      lastRefused_ = ReadHolder(fd);
    else
      *problem = path.string() + ": " + ErrnoText(err);
    ::close(fd);
    return (err == EAGAIN || err == EACCES) ? LockResult::kOther : LockResult::kError;
  }
  WriteHolder(fd, user);
  positions_[key] = {fd, ::getpid()};
  return LockResult::kOurs;
}

void LinuxTessera::IsPositionLocked(std::int32_t position, std::int32_t& locked,
                                    std::string_view projectDirectory) {
  const std::string user = UserName();
  std::string problem;
  {
    std::lock_guard lock(mu_);
    locked = TryLockPosition(position, user, projectDirectory, false, &problem) == LockResult::kOther;
  }
  ReportLockProblem(problem);
}

std::int32_t LinuxTessera::LockPosition(std::int32_t position, std::string_view userName,
                                        std::string_view projectDirectory) {
  std::string problem;
  LockResult r;
  {
    std::lock_guard lock(mu_);
    r = TryLockPosition(position, userName, projectDirectory, true, &problem);
  }
  ReportLockProblem(problem);
  return r == LockResult::kOurs ? 0 : r == LockResult::kOther ? 1 : -1;
}

void LinuxTessera::UnLockPosition(std::int32_t position, std::string_view projectDirectory) {
  const auto file = LockFile(position, projectDirectory);
  if (!file) return;
  std::lock_guard lock(mu_);
  DropInheritedLocks();
  const auto it = positions_.find(file->second);
  if (it == positions_.end()) return;  // not ours: whoever holds it keeps it
  FreeLock(it->second.fd);
  positions_.erase(it);
}

std::optional<LockHolder> LinuxTessera::LastRefusedHolder() const {
  std::lock_guard lock(mu_);
  return lastRefused_;
}

pid_t LinuxTessera::LastStartedProcess() const {
  std::lock_guard lock(mu_);
  return lastStarted_;
}

std::int32_t LinuxTessera::Is_Projekt_Schreibgeschuzt(std::string_view positionListPath) {
  const auto path = Resolve(positionListPath);
  if (!path) return 1;
  fs::path dir = path->parent_path();
  if (dir.empty()) dir = ".";
  // A file that the test seam makes unwritable counts as one whose mode
  // forbids the write: the folder (no file may be made in it) or the list.
  if (::access(dir.c_str(), W_OK | X_OK) != 0 || InjectedFault(dir, FileStep::kOpen) != 0) return 1;
  if (::access(path->c_str(), F_OK) == 0 && ::access(path->c_str(), W_OK) != 0) return 1;
  if (InjectedFault(*path, FileStep::kOpen) != 0) return 1;
  return 0;
}

void LinuxTessera::get_name(Text<50>& name) { name.assign(UserName()); }

void LinuxTessera::modify_date(std::string_view path, Text<25>& date) {
  date.assign("");
  const auto p = Resolve(path);
  struct stat st{};
  if (!p || ::stat(p->c_str(), &st) != 0) return;
  std::tm tm{};
  if (!::localtime_r(&st.st_mtime, &tm)) return;
  char buf[32];
  if (std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &tm) == 0) return;
  date.assign(buf);
}

void LinuxTessera::copyf(std::string_view source, std::string_view target, std::int32_t& status) {
  const auto src = Resolve(source);
  const auto dst = Resolve(target);
  IoStatus result;
  if (!src || !dst) {
    result = IoStatus::Fail(IoCode::kBadPath);
  } else if (struct stat st{}; ::stat(src->c_str(), &st) != 0) {
    result = IoStatus::FromErrno(errno);
  } else if (std::string reason = CopyFileAtomic(*src, *dst); !reason.empty()) {
    result = IoStatus::Fail(CodeOfReason(reason), reason);
  }
  status = static_cast<std::int32_t>(result.code);
  if (result.ok()) return;
  // The callers go on without a word; a copy that did not happen must
  // still reach the engineer.
  Show(nullptr, "Fehler",
       Cp("Die Datei\n") + std::string(CallerText(source)) + Cp("\nkonnte nicht nach\n") +
           std::string(CallerText(target)) + Cp("\nkopiert werden:\n") + Cp(result.message()),
       Icon::kStop);
}

char DecimalSeparatorOfLocale(const std::string& localeName) {
  locale_t loc = ::newlocale(LC_NUMERIC_MASK, localeName.c_str(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return '.';
  const char* radix = ::nl_langinfo_l(RADIXCHAR, loc);
  bool lossy = false;
  const std::string cp = (radix && *radix) ? Utf8ToCp850(radix, &lossy) : std::string();
  ::freelocale(loc);
  return (cp.size() == 1 && !lossy) ? cp[0] : '.';
}

void LinuxTessera::punkt_line(std::span<char> text) {
  if (text.empty()) return;
  std::string name;
  for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    if (const char* v = std::getenv(var); v && *v) {
      name = v;
      break;
    }
  }
  std::fill(text.begin(), text.end(), ' ');
  text[0] = name.empty() ? '.' : DecimalSeparatorOfLocale(name);
}

void LinuxTessera::ReleaseAllPositions() {
  std::lock_guard lock(mu_);
  DropInheritedLocks();
  for (auto& [key, held] : positions_) FreeLock(held.fd);
  positions_.clear();
}

std::int32_t LinuxTessera::Spawn(const std::string& name, const std::vector<std::string>& args) {
  // A program starts the next one only as it ends. Its positions are handed
  // on now, so that the next program does not find them still held by the
  // ending one; so is its single instance, for the next program may be the
  // same one (a batch chain starts mascal after mascal).
  ReleaseAllPositions();
  {
    std::lock_guard lock(mu_);
    if (instance_.fd >= 0 && instance_.pid == ::getpid()) {
      ::close(instance_.fd);
      instance_ = {};
    }
  }
  fs::path dir = options_.programDirectory.empty() ? ProgramDirectory() : options_.programDirectory;
  const fs::path exe = dir / name;
  std::vector<char*> argv;
  std::string argv0 = name;
  argv.push_back(argv0.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  const int err = ::posix_spawn(&pid, exe.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (err != 0) {
    Show(nullptr, "Programmstart",
         Cp("Das Programm \"") + name + Cp("\" konnte nicht gestartet werden:\n") +
             Cp(exe.string()) + "\n" + Cp(ErrnoText(err)),
         Icon::kStop);
    return 1;
  }
  std::lock_guard lock(mu_);
  lastStarted_ = pid;
  return 0;
}

namespace {

void Refuse(std::string_view what) {
  Show(nullptr, "Programmstart",
       Cp("\"") + std::string(what) +
           Cp("\" ist kein Programm dieser Programmfolge und wird nicht gestartet."),
       Icon::kStop);
}

}  // namespace

std::int32_t LinuxTessera::Run_Next_Program(std::string_view code) {
  const std::string_view text = CallerText(code);
  const std::string name = ProgramExecutableName(text);
  if (name.empty() || !IsKnownProgram(name)) {
    Refuse(text);
    return 1;
  }
  return Spawn(name, {});
}

std::int32_t LinuxTessera::Run_Next_Windows_Program(std::string_view commandLine) {
  const std::string_view line = CallerText(commandLine);
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::size_t j = line.find(' ', i);
    if (j == std::string_view::npos) j = line.size();
    words.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return Run_Next_Windows_Program_Argv(words);
}

std::int32_t LinuxTessera::Run_Next_Windows_Program_Argv(const std::vector<std::string>& argv) {
  const std::string name = argv.empty() ? std::string() : ProgramExecutableName(argv.front());
  if (name.empty() || !IsKnownProgram(name)) {
    // The arguments are in the window code page; the message shows the
    // program's name in code page 850.
    Refuse(argv.empty() ? std::string() : Utf8ToCp850(argv.front()));
    return 1;
  }
  return Spawn(name, std::vector<std::string>(argv.begin() + 1, argv.end()));
}

std::int32_t LinuxTessera::Run_MDI_Window(std::string_view listPath) {
  const auto path = Resolve(listPath);
  if (!path) return 0;
  std::error_code ec;
  const fs::path absolute = fs::absolute(*path, ec);
  if (ec) return 0;
  fs::path socket = options_.listViewerSocket;
  if (socket.empty()) {
    auto s = ListViewerSocketPath();
    if (!s) return 0;
    socket = *s;
  }
  return AskListViewer(socket, absolute) ? 1 : 0;
}

void LinuxTessera::RW_Page_dbs(std::int32_t mode, std::int32_t& value1, std::int32_t& value2) {
  const fs::path file = options_.pageFile.empty() ? fs::path("seitnum.dat") : options_.pageFile;
  if (mode == 0) {
    const std::string text = fmt::IntegerLine(value1) + "\r\n" + fmt::IntegerLine(value2) + "\r\n";
    if (std::string reason = WriteFileAtomic(file, text); !reason.empty()) {
      Show(nullptr, "Fehler",
           Cp("Die Seitennummerierung konnte nicht gespeichert werden:\n") + Cp(file.string()) +
               "\n" + Cp(reason),
           Icon::kStop);
    }
    return;
  }
  if (mode != 1) return;
  value1 = 0;
  value2 = 0;
  std::error_code ec;
  if (!fs::exists(file, ec)) return;  // nothing stored yet
  std::string data;
  std::string reason;
  if (ReadFile(file, data, &reason) && ParsePageNumbering(data, value1, value2)) return;
  if (reason.empty()) reason = IoMessage(IoCode::kDamaged);
  Show(nullptr, "Fehler",
       Cp("Die Seitennummerierung ist nicht lesbar:\n") + Cp(file.string()) + "\n" + Cp(reason),
       Icon::kWarning);
}

void LinuxTessera::TAB_N1(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) {
  offsets = FrameOffsets(1, resolutionClass);
}

void LinuxTessera::TAB_N2(std::array<std::int16_t, 2>& offsets, std::int32_t resolutionClass) {
  const auto o = FrameOffsets(2, resolutionClass);
  offsets = {o[0], o[1]};
}

void LinuxTessera::TAB_N3(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) {
  offsets = FrameOffsets(3, resolutionClass);
}

void LinuxTessera::TAB_N4(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) {
  offsets = FrameOffsets(4, resolutionClass);
}

// Messages and dialogs.

void LinuxTessera::Create_Listen_der_Eingabe_Dialog(std::string_view programNumber,
                                                    WindowHandle frame,
                                                    std::string_view positionName) {
  DialogRequest r;
  r.owner = frame;
  r.resource = kInputListDialog;
  r.caption = Cp("Liste der Eingabe");
  r.texts = {std::string(CallerText(programNumber)), std::string(CallerText(positionName))};
  CurrentDialogHost().ModalDialog(r);
}

void LinuxTessera::AboutVendrixQuickWinDlg(WindowHandle owner, std::int32_t programRecord) {
  DialogRequest r;
  r.owner = owner;
  r.resource = kAboutDialog;
  r.caption = Cp("Info");
  char number[16];
  std::snprintf(number, sizeof number, "%03d", static_cast<int>(programRecord + 64));
  r.texts = {Cp("Programm Nr. ") + number};
  CurrentDialogHost().ModalDialog(r);
}

// The dialog host places every dialog centred over its owner.
void LinuxTessera::Center_Window(WindowHandle) {}

void LinuxTessera::Run_Solvatic_Rechenkern(std::string_view commandLine) {
  // The positions of this suite are never of the sibling family, whose
  // kernel is not part of it: nothing is started.
  const std::string_view line = commandLine.substr(0, commandLine.find('\0'));
  Show(nullptr, "Fehler",
       Cp("Der Rechenkern für diese Position ist nicht installiert:\n") + std::string(CallerText(line)),
       Icon::kStop);
}

void LinuxTessera::Error_Message(std::string_view text) {
  Show(nullptr, "Fehler", std::string(CallerText(text)), Icon::kStop);
}

void LinuxTessera::Error_Message_Openan(std::string_view fullName, std::int32_t code,
                                        std::string_view reason) {
  // 0: the file was missing (the open routine's own convention).
  const IoCode io = code == 0 ? IoCode::kNotFound : static_cast<IoCode>(code);
  Show(nullptr, "Fehler",
       Cp("Die Datei\n") + std::string(CallerText(fullName)) +
           Cp("\nkann nicht geöffnet werden:\n") + Cp(IoErrorText(io, reason)) + Cp(" (Code ") +
           std::to_string(code) + ")",
       Icon::kStop);
}

void LinuxTessera::mesbox(std::string_view text) {
  Show(nullptr, "Hinweis", std::string(CallerText(text)), Icon::kInformation);
}

void LinuxTessera::Message_LockPosition(WindowHandle frame) {
  const auto holder = LastRefusedHolder();
  std::string text;
  if (holder && !CallerText(holder->user).empty()) {
    text = Cp("Die Position wird zur Zeit von ") + std::string(CallerText(holder->user)) +
           Cp(" bearbeitet (Rechner ") + Cp(holder->host) + Cp(", Prozess ") +
           std::to_string(holder->pid) + ").";
  } else {
    text = Cp("Die Position wird zur Zeit von einem anderen Benutzer bearbeitet.");
  }
  Show(frame, "Position gesperrt", text, Icon::kWarning);
}

void LinuxTessera::Message_Temporary_Speichern(WindowHandle frame) {
  Show(frame, "Vorläufig gespeichert",
       Cp("Die Position wurde zuletzt nur vorläufig gespeichert.\n"
          "Ihre Eingabe muss erst vervollständigt und gespeichert werden."),
       Icon::kInformation);
}

std::int32_t LinuxTessera::TemporarySpeichernDlg(WindowHandle owner) {
  DialogRequest r;
  r.owner = owner;
  r.resource = kTemporarySaveDialog;
  r.caption = Cp("Eingabe nicht gespeichert");
  r.texts = {Cp("Die Eingabe wurde ohne Speichern verlassen."),
             Cp("Soll die bisherige Eingabe vorläufig gespeichert werden?")};
  const DialogResult result = CurrentDialogHost().ModalDialog(r);
  return (result.button == Button::kOk || result.button == Button::kYes) ? 1 : 0;
}

}  // namespace vx::tessera
