// Positioned little-endian access to the result file "arb8".
//
// Every access is checked. The first failure is kept (what failed and the
// system's error number) and every later access does nothing, reading 0, so
// that a caller can run a whole writer and look once at the end. A write
// past the end extends the file with zeros; a read past the end gives 0.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vx::masonry {

class Arb8File {
 public:
  // What failed first.
  enum Failure : std::int16_t { kNone = 0, kOpen = 1, kRead = 2, kWrite = 3 };

  explicit Arb8File(std::filesystem::path path) : path_(std::move(path)) {}
  virtual ~Arb8File();
  Arb8File(const Arb8File&) = delete;
  Arb8File& operator=(const Arb8File&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Creates the file empty, truncating an existing one, and closes it.
  void create();

  // Keeps the file open for update while it lives; the outermost scope
  // closes it. Accesses outside a scope open and close the file themselves.
  class Scope {
   public:
    explicit Scope(Arb8File& f) : f_(f) { f_.enter(); }
    ~Scope() { f_.leave(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Arb8File& f_;
  };

  void write_i16(std::int64_t offset, std::int16_t v);
  void write_i32(std::int64_t offset, std::int32_t v);
  void write_f32(std::int64_t offset, float v);
  void write_bytes(std::int64_t offset, std::string_view bytes);
  std::int16_t read_i16(std::int64_t offset);
  std::int32_t read_i32(std::int64_t offset);
  float read_f32(std::int64_t offset);
  // n bytes at offset; bytes beyond the end read as 0.
  std::string read_bytes(std::int64_t offset, std::size_t n);

  bool failed() const { return failure_ != kNone; }
  Failure failure() const { return failure_; }
  int system_error() const { return errno_; }

 protected:
  // The system calls, replaceable by a fault-injecting layer in tests.
  // Each returns 0 or the system error number.
  virtual int sys_open(bool truncate, int& fd);
  virtual int sys_close(int fd);
  virtual int sys_pwrite(int fd, const char* data, std::size_t n, std::int64_t offset);
  // Reads up to n bytes; got receives the count (less at the end of the file).
  virtual int sys_pread(int fd, char* data, std::size_t n, std::int64_t offset, std::size_t& got);

 private:
  void enter();
  void leave();
  void fail(Failure what, int err);

  std::filesystem::path path_;
  int fd_ = -1;
  int depth_ = 0;
  Failure failure_ = kNone;
  int errno_ = 0;
};

// The file of that name in dir, matched without regard to case ("arb8" is
// the "ARB8" that is there); dir/name when there is none.
std::filesystem::path work_file(const std::filesystem::path& dir, std::string_view name);

}  // namespace vx::masonry
