// Whole-file writes through a temporary file in the target's directory.
//
// The temporary file is created beside the target (so that the rename stays
// on one file system), written in full, flushed to the disk, and renamed over
// the old file. The old file therefore is either untouched or completely
// replaced; a failure at any step removes the temporary file and returns the
// system's reason. An existing file keeps its permission bits, and one that
// this process may not write is not replaced.
//
// On a failure errno is left at the failure's error number, so that callers
// that keep an error code (runtime/io_error.h) can classify it.
//
// The temporary file is named ".<name>.tmp<process>.<count>.<machine>"; the
// machine is a short hash of the host name, so that a start on one machine
// never takes the temporary file of a save running on another machine in a
// shared folder for a stale one.
#include "runtime/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "runtime/file_faults.h"
#include "runtime/io_error.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Writes all of data to fd, retrying short writes and interrupted calls.
// Returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// The file the name finally stands for: a symbolic link is followed, so that
// the rename replaces the file it points to instead of the link itself, but
// only a link of this user. nullopt (errno EACCES, the link in *refused) for
// a link of another account.
std::optional<fs::path> FinalTarget(const fs::path& path, fs::path* refused) {
  std::error_code ec;
  fs::path target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (st.st_uid != ::geteuid()) {
      *refused = target;
      errno = EACCES;
      return std::nullopt;
    }
    fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

// The machine part of a temporary file's name: 8 hex digits of the host name.
const std::string& MachineTag() {
  static const std::string tag = [] {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::uint32_t h = 2166136261u;
    for (const char* p = host; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    char out[9];
    std::snprintf(out, sizeof out, "%08x", h);
    return std::string(out);
  }();
  return tag;
}

// The writing process of a temporary file's name, or 0 when the name is not
// one of ours or the file was written on another machine.
long TemporaryWriter(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  const std::size_t at = name.rfind(".tmp");
  if (at == std::string::npos || at == 0) return 0;
  long pid = 0;
  unsigned count = 0;
  char machine[9] = {};
  int used = 0;
  if (std::sscanf(name.c_str() + at, ".tmp%ld.%u.%8[0-9a-f]%n", &pid, &count, machine, &used) != 3) return 0;
  if (static_cast<std::size_t>(at + used) != name.size() || MachineTag() != machine) return 0;
  return pid > 0 ? pid : 0;
}

// Creates a new, empty temporary file in dir with the mode 0666 as narrowed
// by the umask (as a newly created file would get). Returns the descriptor or
// -1 with errno set.
int CreateTemp(const fs::path& dir, const std::string& base, fs::path& tempPath) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp%ld.%u.%s", static_cast<long>(::getpid()),
                  counter.fetch_add(1), MachineTag().c_str());
    tempPath = dir / ("." + base + suffix);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The reason for a failure, with errno left at its number.
std::string Failed(int err) {
  std::string text = ErrnoText(err);
  errno = err;
  return text;
}

}  // namespace

namespace {

// The first write into a directory removes what killed saves left there.
void SweepOnce(const fs::path& dir) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  {
    std::lock_guard lock(mutex);
    if (!swept.insert(dir.string()).second) return;
  }
  RemoveStaleTemporaries(dir);
}

std::string WriteAtomic(const fs::path& path, std::string_view data, std::optional<unsigned> mode) {
  if (path.empty() || !path.has_filename()) return Failed(ENOENT);
  fs::path refused;
  const std::optional<fs::path> final = FinalTarget(path, &refused);
  if (!final) {
    std::string text = refused.string() + ": symbolische Verknüpfung eines anderen Benutzers";
    errno = EACCES;
    return text;
  }
  const fs::path& target = *final;
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return Failed(EISDIR);
  // A write-protected file stays protected: the rename could replace it (it
  // needs only the directory's permission), but a write in place could not.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return Failed(errno);
  }

  if (const int injected = InjectedFault(target, FileStep::kOpen)) return Failed(injected);
  SweepOnce(dir);
  fs::path temp;
  const int fd = CreateTemp(dir, target.filename().string(), temp);
  if (fd < 0) return Failed(errno);
  PausePoint(target, "created");

  int err = 0;
  if (mode) {
    if (::fchmod(fd, *mode & 07777) != 0) err = errno;
  } else if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) {
    err = errno;
  }
  if (err == 0) err = InjectedFault(target, FileStep::kWrite);
  if (err == 0) err = WriteAll(fd, data);
  if (err == 0) PausePoint(target, "written");
  if (err == 0) {
    while (::fsync(fd) != 0) {
      if (errno != EINTR) {
        err = errno;
        break;
      }
    }
  }
  if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  if (err == 0) PausePoint(target, "flushed");
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return Failed(err);
  }
  PausePoint(target, "renamed");

  // Make the rename itself durable. The new content is already in place, so
  // a directory that cannot be synced (some file systems refuse) is no failure.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

}  // namespace

std::string WriteFileAtomic(const fs::path& path, std::string_view data) { return WriteAtomic(path, data, {}); }

std::string WriteFileAtomic(const fs::path& path, std::string_view data, unsigned mode) {
  return WriteAtomic(path, data, mode);
}

bool ReadFile(const fs::path& path, std::string& data, std::string* reason, std::size_t maxBytes) {
  data.clear();
  auto fail = [&](int err) {
    data.clear();
    if (reason) *reason = ErrnoText(err);
    errno = err;
    return false;
  };
  auto notAFile = [&] {
    data.clear();
    if (reason) *reason = "keine gewöhnliche Datei (ein Gerät oder eine Pipe)";
    errno = EINVAL;
    return false;
  };
  // Only a regular file is opened: a pipe would hang the program, a device
  // such as /dev/zero never ends.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail(errno);
  if (S_ISDIR(st.st_mode)) return fail(EISDIR);
  if (!S_ISREG(st.st_mode)) return notAFile();
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return fail(EFBIG);
  if (const int injected = InjectedFault(path, FileStep::kRead)) return fail(injected);
  // Not blocking all the same: the name may have changed since the look.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(errno);
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return S_ISDIR(st.st_mode) ? fail(EISDIR) : notAFile();
  }
  if (st.st_size > 0) data.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return fail(err);
    }
    if (n == 0) break;
    if (data.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return fail(EFBIG);  // it grew past the bound while being read
    }
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (reason) reason->clear();
  return true;
}

int RemoveStaleTemporaries(const fs::path& dir) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const long pid = TemporaryWriter(name);
    if (pid == 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // it still runs
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

std::string CopyFileAtomic(const fs::path& src, const fs::path& dst) {
  std::string data;
  std::string reason;
  if (!ReadFile(src, data, &reason)) return reason;
  return WriteFileAtomic(dst, data);
}

}  // namespace vx
