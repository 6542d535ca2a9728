/*
 * Reads and writes fixed-length records in place through one Linux descriptor. A successful open()
 * fixes the record length, form and access; read() and write() then turn a record number into a
 * byte offset through checkRecord() and loop until the whole record has moved. Each transfer names
 * its own offset, so the calls share no file position and records may be visited in any order. A
 * write marks the object dirty, and close() flushes only then. Failures come back as IoStatus.
 */
#include "runtime/direct_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <utility>

#include "runtime/file_faults.h"

namespace vx {
namespace {

IoStatus ErrnoStatus(int err) { return IoStatus::FromErrno(err); }

// A nameless file in dir for scratch use: O_TMPFILE where the file system
// has it, else a named temporary file that is unlinked at once.
int OpenScratch(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // EOPNOTSUPP comes from a file system without O_TMPFILE, EISDIR from a kernel that does not know
  // the flag. Any other error is returned as -1 with errno intact for open() to report.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  std::string name = (dir / "vxscratchXXXXXX").string();
  const int tfd = ::mkostemp(name.data(), O_CLOEXEC);
  // The open descriptor keeps the file alive without its name; the kernel frees it at the last
  // close, even after a crash.
  if (tfd >= 0) ::unlink(name.c_str());
  return tfd;
}

}  // namespace

// The source is left closed, so its destructor cannot close the descriptor now held here. The duty
// to flush moves along with dirty_.
DirectFile::DirectFile(DirectFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      length_(other.length_),
      form_(other.form_),
      access_(other.access_),
      dirty_(std::exchange(other.dirty_, false)),
      path_(std::move(other.path_)) {}

DirectFile& DirectFile::operator=(DirectFile&& other) noexcept {
  // Without this test a self-assignment would close its own file.
  if (this != &other) {
    (void)close();  // no one to report to; owners close explicitly
    fd_ = std::exchange(other.fd_, -1);
    length_ = other.length_;
    form_ = other.form_;
    access_ = other.access_;
    dirty_ = std::exchange(other.dirty_, false);
    path_ = std::move(other.path_);
  }
  return *this;
}

DirectFile::~DirectFile() { (void)close(); }

IoStatus DirectFile::open(const std::filesystem::path& path, std::size_t recordLength,
                          OpenStatus status, RecordForm form, FileAccess access) {
  // When closing the old file fails, the new path is not touched and the object stays closed.
  if (isOpen()) {
    IoStatus st = close();
    if (!st.ok()) return st;
  }
  if (recordLength < 1 ||
      recordLength > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return IoStatus::Fail(IoCode::kBadArgument, "Satzlänge " + std::to_string(recordLength));
  }

  int fd = -1;
  if (status == OpenStatus::kScratch) {
    if (access != FileAccess::kReadWrite) {
      return IoStatus::Fail(IoCode::kBadArgument, "Arbeitsdatei nur zum Lesen");
    }
    fd = OpenScratch(path.empty() ? std::filesystem::temp_directory_path() : path);
  } else {
    if (path.empty()) return ErrnoStatus(ENOENT);
    // O_NONBLOCK lets the open of a pipe return at once, so that the file type can be checked
    // below. Without O_TRUNC existing records survive.
    int flags = (access == FileAccess::kReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
    // O_EXCL makes the existence test and the creation one step, so two processes cannot both
    // create the file.
    if (status == OpenStatus::kNew) flags |= O_CREAT | O_EXCL;
    if (status == OpenStatus::kUnknown) flags |= O_CREAT;
    if (const int injected =
            InjectedFault(path, access == FileAccess::kReadOnly ? FileStep::kRead : FileStep::kOpen)) {
      return ErrnoStatus(injected);
    }
    fd = ::open(path.c_str(), flags, 0666);
  }
  if (fd < 0) return ErrnoStatus(errno);

  // Only a regular file holds records (a directory opens for reading, and a
  // pipe or device would block or never end).
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, since ::close may overwrite errno.
    const int err = errno;
    ::close(fd);
    return ErrnoStatus(err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) return ErrnoStatus(EISDIR);
    return IoStatus::Fail(IoCode::kOther, "keine gewöhnliche Datei");
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);

  // Members are set only after every check has passed; a failed open leaves fd_ at -1.
  fd_ = fd;
  length_ = recordLength;
  form_ = form;
  access_ = access;
  dirty_ = false;
  path_ = path;
  return IoStatus::Ok();
}

// Sets offset to the record's first byte: with length 128, record 3 starts at 256 and ends at 384.
// The file size is not consulted, because a write may extend the file and read() notices the end
// itself.
IoStatus DirectFile::checkRecord(std::int64_t n, std::int64_t& offset) const {
  if (!isOpen()) return IoStatus::Fail(IoCode::kNotOpen);
  if (n < 1) return IoStatus::Fail(IoCode::kBadArgument, "Satznummer " + std::to_string(n));
  // (n - 1) x length, and the end of the record, must fit a file offset.
  std::int64_t end = 0;
  // Checking the end as well keeps the sums offset + got and offset + done in the transfer loops
  // from overflowing.
  if (__builtin_mul_overflow(n - 1, static_cast<std::int64_t>(length_), &offset) ||
      __builtin_add_overflow(offset, static_cast<std::int64_t>(length_), &end)) {
    return IoStatus::Fail(IoCode::kBadArgument, "Satznummer " + std::to_string(n));
  }
  return IoStatus::Ok();
}

IoStatus DirectFile::read(std::int64_t n, std::string& record) {
  record.clear();
  std::int64_t offset = 0;
  IoStatus st = checkRecord(n, offset);
  if (!st.ok()) return st;

  std::string buf(length_, '\0');
  std::size_t got = 0;
  // pread may deliver fewer bytes than asked for, so the loop continues behind those already
  // received.
  while (got < length_) {
    const ssize_t r = ::pread(fd_, buf.data() + got, length_ - got,
                              static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
    if (r < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      return IoStatus::Fail(IoCode::kReadFailed, ErrnoText(err));
    }
    // In a file of 250 bytes with length 100, record 3 gets 50 bytes, then 0, and counts as past
    // the end. The partial bytes stay in buf and never reach the caller.
    if (r == 0) {
      return IoStatus::Fail(IoCode::kPastEnd, "Satz " + std::to_string(n));
    }
    got += static_cast<std::size_t>(r);
  }
  record = std::move(buf);
  return IoStatus::Ok();
}

IoStatus DirectFile::write(std::int64_t n, std::string_view record) {
  std::int64_t offset = 0;
  IoStatus st = checkRecord(n, offset);
  if (!st.ok()) return st;
  if (access_ == FileAccess::kReadOnly) return IoStatus::Fail(IoCode::kReadOnly);
  if (record.size() > length_) {
    return IoStatus::Fail(IoCode::kBadArgument, "Satz länger als " + std::to_string(length_) +
                                                    " Bytes");
  }

  std::string buf(record);
  // Padding to the full length also overwrites what a longer, older record left in this place.
  buf.resize(length_, form_ == RecordForm::kFormatted ? ' ' : '\0');
  // Set before the first byte goes out: a write that fails midway may have changed part of the
  // record, which close() must still flush.
  dirty_ = true;
  if (const int injected = InjectedFault(path_, FileStep::kWrite)) {
    const IoCode code = IoCodeFromErrno(injected);
    // A full disk keeps its own code; other errors become kWriteFailed.
    return IoStatus::Fail(code == IoCode::kDiskFull ? code : IoCode::kWriteFailed, ErrnoText(injected));
  }
  std::size_t done = 0;
  while (done < length_) {
    const ssize_t w = ::pwrite(fd_, buf.data() + done, length_ - done,
                               static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (w < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      const IoCode code = IoCodeFromErrno(err);
      return IoStatus::Fail(code == IoCode::kDiskFull ? code : IoCode::kWriteFailed,
                            ErrnoText(err));
    }
    done += static_cast<std::size_t>(w);
  }
  return IoStatus::Ok();
}

IoStatus DirectFile::close() {
  if (!isOpen()) return IoStatus::Ok();
  IoStatus st;
  if (dirty_) {
    // A failed flush is remembered in st, and the descriptor is still closed below.
    while (::fsync(fd_) != 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      const IoCode code = IoCodeFromErrno(err);
      st = IoStatus::Fail(code == IoCode::kDiskFull ? code : IoCode::kWriteFailed, ErrnoText(err));
      break;
    }
  }
  // The descriptor is released even when close reports an error (Linux);
  // it is never closed twice.
  if (::close(fd_) != 0 && st.ok() && errno != EINTR) {
    // An earlier flush error takes precedence over one from ::close.
    st = IoStatus::Fail(IoCode::kWriteFailed, ErrnoText(errno));
  }
  fd_ = -1;
  dirty_ = false;
  return st;
}

std::int64_t DirectFile::recordCount() const {
  if (!isOpen()) return -1;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return -1;
  // Integer division drops a partial last record: 250 bytes at length 100 give 2. An open file has
  // a length of at least 1, so the divisor is not zero.
  return static_cast<std::int64_t>(st.st_size) / static_cast<std::int64_t>(length_);
}

}  // namespace vx
