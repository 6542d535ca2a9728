/*
 * Turns typed accesses at absolute offsets into system calls, whose error numbers end up in
 * fail(). The typed reads and writes go through read_bytes and write_bytes, and each of those
 * enters a Scope of its own. depth_ counts the nested scopes, which share one descriptor, so a
 * caller that holds a Scope around many accesses pays for a single open and close.
 */
#include "masonry/kernel/arb8_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "runtime/dospath.h"
#include "runtime/le.h"

namespace vx::masonry {

Arb8File::~Arb8File() {
  if (fd_ >= 0) sys_close(fd_);
}

int Arb8File::sys_open(bool truncate, int& fd) {
  const int flags = truncate ? (O_RDWR | O_CREAT | O_TRUNC) : O_RDWR;
  fd = ::open(path_.c_str(), flags | O_CLOEXEC, 0666);
  return fd < 0 ? errno : 0;
}

int Arb8File::sys_close(int fd) { return ::close(fd) < 0 ? errno : 0; }

int Arb8File::sys_pwrite(int fd, const char* data, std::size_t n, std::int64_t offset) {
  // pwrite may take fewer bytes than asked, so each pass moves data, n and offset on by what was
  // written.
  while (n > 0) {
    const ssize_t w = ::pwrite(fd, data, n, static_cast<off_t>(offset));
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // No progress and no error number would repeat the loop forever, so it ends as EIO.
    if (w == 0) return EIO;
    data += w;
    n -= static_cast<std::size_t>(w);
    offset += w;
  }
  return 0;
}

int Arb8File::sys_pread(int fd, char* data, std::size_t n, std::int64_t offset, std::size_t& got) {
  got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, data + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // The end of the file is no error: got stays below n, and read_bytes keeps its zeros behind
    // the bytes that were read.
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return 0;
}

void Arb8File::fail(Failure what, int err) {
  if (failure_ != kNone) return;
  failure_ = what;
  errno_ = err;
}

void Arb8File::create() {
  if (failed()) return;
  int fd = -1;
  if (const int err = sys_open(true, fd)) return fail(kOpen, err);
  if (const int err = sys_close(fd)) fail(kWrite, err);
}

void Arb8File::enter() {
  // The depth is counted even after a failure, because leave() runs for every scope and takes one
  // step back each time.
  if (depth_++ > 0 || failed()) return;
  if (const int err = sys_open(false, fd_)) {
    fd_ = -1;
    fail(kOpen, err);
  }
}

void Arb8File::leave() {
  if (--depth_ > 0 || fd_ < 0) return;
  const int err = sys_close(fd_);
  // Cleared before the error is looked at, so that the destructor does not close the same
  // descriptor number again.
  fd_ = -1;
  if (err) fail(kWrite, err);
}

void Arb8File::write_bytes(std::int64_t offset, std::string_view bytes) {
  Scope scope(*this);
  if (failed()) return;
  if (offset < 0) return fail(kWrite, EINVAL);
  if (const int err = sys_pwrite(fd_, bytes.data(), bytes.size(), offset)) fail(kWrite, err);
}

std::string Arb8File::read_bytes(std::int64_t offset, std::size_t n) {
  std::string out(n, '\0');
  Scope scope(*this);
  if (failed()) return out;
  if (offset < 0) {
    fail(kRead, EINVAL);
    return out;
  }
  std::size_t got = 0;
  if (const int err = sys_pread(fd_, out.data(), n, offset, got)) {
    fail(kRead, err);
    // A read that fails midway may have filled part of the buffer; the caller gets zeros, not a
    // mixture.
    std::fill(out.begin(), out.end(), '\0');
  }
  return out;
}

void Arb8File::write_i16(std::int64_t offset, std::int16_t v) {
  char b[2];
  EncodeI16(b, v);
  write_bytes(offset, {b, 2});
}
void Arb8File::write_i32(std::int64_t offset, std::int32_t v) {
  char b[4];
  EncodeI32(b, v);
  write_bytes(offset, {b, 4});
}
void Arb8File::write_f32(std::int64_t offset, float v) {
  char b[4];
  EncodeF32(b, v);
  write_bytes(offset, {b, 4});
}
std::int16_t Arb8File::read_i16(std::int64_t offset) { return DecodeI16(read_bytes(offset, 2).data()); }
std::int32_t Arb8File::read_i32(std::int64_t offset) { return DecodeI32(read_bytes(offset, 4).data()); }
float Arb8File::read_f32(std::int64_t offset) { return DecodeF32(read_bytes(offset, 4).data()); }

std::filesystem::path work_file(const std::filesystem::path& dir, std::string_view name) {
  std::error_code ec;
  const std::filesystem::path exact = dir / std::string(name);
  if (std::filesystem::exists(exact, ec)) return exact;
  // With ec, a directory that cannot be opened gives an empty loop instead of an exception, and
  // the plain path below is returned.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string found = entry.path().filename().string();
    if (SameNameNoCase(found, name)) return entry.path();
  }
  return dir / std::string(name);
}

}  // namespace vx::masonry
