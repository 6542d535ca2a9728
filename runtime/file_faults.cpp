/*
 * Lets chosen file operations report a chosen errno, or stops the process at a named point. Faults
 * and pauses come from two environment variables or from calls, and are kept in one store guarded
 * by a mutex. Every public function first goes through Armed, which has the environment read once;
 * the two queries then return without taking the lock while nothing is armed. InjectedFault only
 * returns the error number, so acting on it is left to the caller.
 */
#include "runtime/file_faults.h"

#include <strings.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace vx {
namespace {

struct Fault {
  std::string name;
  FileStep step;
  int nth;
  int err;
  // Matching calls so far; the fault fires only when this reaches nth, so it fires once.
  int seen = 0;
};

struct Pause {
  std::string name, point;
};

struct Seam {
  std::mutex mutex;
  std::vector<Fault> faults;
  std::vector<Pause> pauses;
  bool environmentRead = false;
  std::atomic<bool> armed{false};
};

Seam& seam() {
  static Seam s;
  return s;
}

// Compares only the last path component, ignoring case; the length is passed because a string_view
// need not end in NUL.
bool SameName(std::string_view pattern, const std::filesystem::path& path) {
  if (pattern == "*") return true;
  const std::string file = path.filename().string();
  return pattern.size() == file.size() && ::strncasecmp(pattern.data(), file.data(), file.size()) == 0;
}

// Empty pieces are kept, so "a::b" gives three parts and "" gives one. The views point into s,
// which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

// Returns 0 for text that is neither a listed name nor a whole number from 1 to 4095: "28" gives
// 28, "28x" gives 0.
int ErrnoOf(std::string_view text) {
  static const std::pair<const char*, int> kNames[] = {
      {"EACCES", EACCES}, {"EPERM", EPERM}, {"EROFS", EROFS},   {"ENOSPC", ENOSPC},
      {"EDQUOT", EDQUOT}, {"EIO", EIO},     {"EMFILE", EMFILE}, {"ENOENT", ENOENT}};
  for (const auto& [n, v] : kNames)
    if (text == n) return v;
  const std::string s(text);
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  return (end != s.c_str() && *end == '\0' && v > 0 && v < 4096) ? static_cast<int>(v) : 0;
}

// Reads the two variables once (under the lock).
void ReadEnvironment(Seam& s) {
  if (s.environmentRead) return;
  s.environmentRead = true;
  if (const char* f = std::getenv("VENDRIX_TEST_FAULTS"); f && *f) {
    // "*:write:2:ENOSPC" fails the second write, whatever the file; a malformed item is skipped
    // and the rest still count.
    for (std::string_view item : Split(f, ',')) {
      const auto parts = Split(item, ':');
      if (parts.size() != 4) continue;
      FileStep step;
      if (parts[1] == "open") {
        step = FileStep::kOpen;
      } else if (parts[1] == "read") {
        step = FileStep::kRead;
      } else if (parts[1] == "write") {
        step = FileStep::kWrite;
      } else {
        continue;
      }
      const int nth = std::atoi(std::string(parts[2]).c_str());
      const int err = ErrnoOf(parts[3]);
      if (parts[0].empty() || nth < 1 || err == 0) continue;
      s.faults.push_back({std::string(parts[0]), step, nth, err});
    }
  }
  if (const char* p = std::getenv("VENDRIX_TEST_PAUSE"); p && *p) {
    const auto parts = Split(p, ':');
    if (parts.size() == 2 && !parts[0].empty() && !parts[1].empty())
      s.pauses.push_back({std::string(parts[0]), std::string(parts[1])});
  }
  s.armed = !s.faults.empty() || !s.pauses.empty();
}

// Whether anything may be armed; reads the environment at the first call.
bool Armed(Seam& s) {
  static std::once_flag once;
  // Concurrent first callers wait here until the environment has been read, so none sees armed too
  // early.
  std::call_once(once, [&s] {
    std::lock_guard lock(s.mutex);
    ReadEnvironment(s);
  });
  return s.armed.load(std::memory_order_acquire);
}

}  // namespace

void InjectFileFault(std::string_view name, FileStep step, int nth, int err) {
  Seam& s = seam();
  Armed(s);
  std::lock_guard lock(s.mutex);
  s.faults.push_back({std::string(name), step, nth, err});
  s.armed = true;
}

void SetPausePoint(std::string_view name, std::string_view point) {
  Seam& s = seam();
  Armed(s);
  std::lock_guard lock(s.mutex);
  s.pauses.push_back({std::string(name), std::string(point)});
  s.armed = true;
}

void ClearFileFaults() {
  Seam& s = seam();
  // Reading the environment first keeps a later call from bringing its entries back after the
  // clear.
  Armed(s);
  std::lock_guard lock(s.mutex);
  s.faults.clear();
  s.pauses.clear();
  s.armed = false;
}

int InjectedFault(const std::filesystem::path& path, FileStep step) {
  Seam& s = seam();
  if (!Armed(s)) return 0;
  std::lock_guard lock(s.mutex);
  int err = 0;
  for (Fault& f : s.faults) {
    if (f.step != step || !SameName(f.name, path)) continue;
    // Counting goes on after a match, so overlapping faults all advance; the earliest in the list
    // supplies the result.
    if (++f.seen == f.nth && err == 0) err = f.err;
  }
  return err;
}

void PausePoint(const std::filesystem::path& path, std::string_view point) {
  Seam& s = seam();
  if (!Armed(s)) return;
  bool stop = false;
  {
    std::lock_guard lock(s.mutex);
    for (const Pause& p : s.pauses)
      if (p.point == point && SameName(p.name, path)) stop = true;
  }
  // Halts all threads until SIGCONT arrives; the lock is already released.
  if (stop) std::raise(SIGSTOP);
}

}  // namespace vx
