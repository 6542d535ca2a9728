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
#include "runtime/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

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
// the rename replaces the file it points to instead of the link itself.
fs::path FinalTarget(const fs::path& path) {
  std::error_code ec;
  fs::path target = path;
  for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
    fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

// Creates a new, empty temporary file in dir with the mode 0666 as narrowed
// by the umask (as a newly created file would get). Returns the descriptor or
// -1 with errno set.
int CreateTemp(const fs::path& dir, const std::string& base, fs::path& tempPath) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp%ld.%u", static_cast<long>(::getpid()),
                  counter.fetch_add(1));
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

std::string WriteFileAtomic(const fs::path& path, std::string_view data) {
  if (path.empty() || !path.has_filename()) return Failed(ENOENT);
  const fs::path target = FinalTarget(path);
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

  fs::path temp;
  const int fd = CreateTemp(dir, target.filename().string(), temp);
  if (fd < 0) return Failed(errno);

  int err = 0;
  if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) err = errno;
  if (err == 0) err = WriteAll(fd, data);
  if (err == 0) {
    while (::fsync(fd) != 0) {
      if (errno != EINTR) {
        err = errno;
        break;
      }
    }
  }
  if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return Failed(err);
  }

  // Make the rename itself durable. The new content is already in place, so
  // a directory that cannot be synced (some file systems refuse) is no failure.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

bool ReadFile(const fs::path& path, std::string& data, std::string* reason) {
  data.clear();
  auto fail = [&](int err) {
    data.clear();
    if (reason) *reason = ErrnoText(err);
    errno = err;
    return false;
  };
  // Not blocking: a pipe under the name must not hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(err);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail(EISDIR);
  }
  if (S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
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
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (reason) reason->clear();
  return true;
}

std::string CopyFileAtomic(const fs::path& src, const fs::path& dst) {
  std::string data;
  std::string reason;
  if (!ReadFile(src, data, &reason)) return reason;
  return WriteFileAtomic(dst, data);
}

}  // namespace vx
