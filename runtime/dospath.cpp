// Resolution of the programs' DOS paths to Linux paths.
#include "runtime/dospath.h"

#include <cstddef>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/text.h"

namespace vx {

namespace {

// The lower-case form of a letter: ASCII, and the Latin-1 capitals (all the
// capital letters code page 850 holds are among them).
char32_t FoldCase(char32_t u) {
  if (u >= 'A' && u <= 'Z') return u + 0x20;
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return u + 0x20;
  return u;
}

namespace fs = std::filesystem;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The components of a path, blanks and dots at the end of each name dropped
// as DOS drops them ("." and ".." kept); empty components skipped.
std::vector<std::string> SplitComponents(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = i;
    while (j < s.size() && !IsSeparator(s[j])) ++j;
    std::string_view c = s.substr(i, j - i);
    while (!c.empty() && c.back() == ' ') c.remove_suffix(1);
    if (c != "." && c != "..") {
      while (!c.empty() && (c.back() == '.' || c.back() == ' ')) c.remove_suffix(1);
    }
    if (!c.empty()) out.emplace_back(c);
    i = j + 1;
  }
  return out;
}

// "." and ".." of a path from a drive's root; ".." at the root stays there.
std::vector<std::string> Normalize(const std::vector<std::string>& comps) {
  std::vector<std::string> out;
  for (const auto& c : comps) {
    if (c == ".") continue;
    if (c == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// The entry of dir that name stands for: the exact spelling when it exists,
// else an entry that differs only in case (the first in byte order when
// there are several), else name itself. found tells whether one exists; once
// a component is missing, nothing below it is looked for.
fs::path Step(const fs::path& dir, const std::string& name, bool& found) {
  if (!found) return dir / name;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(dir / name, ec))) return dir / name;
  std::string best;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (SameNameNoCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  if (!best.empty()) return dir / best;
  found = false;
  return dir / name;
}

}  // namespace

DriveMap& CurrentDriveMap() {
  static DriveMap map;
  return map;
}

std::optional<fs::path> ResolveDosPath(std::string_view dosPath, const DriveMap& map) {
  std::string_view s = Trimmed(dosPath);
  if (s.empty() || s.find('\0') != std::string_view::npos) return std::nullopt;

  std::optional<char> drive;
  if (s.size() >= 2 && s[1] == ':') {
    const char d = s[0];
    if (d >= 'a' && d <= 'z') {
      drive = static_cast<char>(d - 'a' + 'A');
    } else if (d >= 'A' && d <= 'Z') {
      drive = d;
    } else {
      return std::nullopt;
    }
    s.remove_prefix(2);
  } else if (s.size() >= 2 && IsSeparator(s[0]) && IsSeparator(s[1])) {
    return std::nullopt;  // a network path: the suite knows no servers
  }
  const bool rooted = !s.empty() && IsSeparator(s[0]);
  std::vector<std::string> comps = SplitComponents(s);

  auto driveRoot = [&](char d) -> std::optional<fs::path> {
    const auto it = map.drives.find(d);
    if (it == map.drives.end()) return std::nullopt;
    return it->second;
  };

  fs::path cur;
  bool mayLeaveBase = false;
  if (rooted) {
    comps = Normalize(comps);
    if (!map.suiteFolder.empty() && comps.size() >= 2 && SameNameNoCase(comps[0], "vendrix") &&
        SameNameNoCase(comps[1], "p1w")) {
      cur = map.suiteFolder;
      comps.erase(comps.begin(), comps.begin() + 2);
    } else {
      const auto root = driveRoot(drive.value_or(map.currentDrive));
      if (!root) return std::nullopt;
      cur = *root;
    }
  } else if (drive && *drive != map.currentDrive) {
    // No current directory is kept per drive: a drive's relative path starts
    // at its root.
    const auto root = driveRoot(*drive);
    if (!root) return std::nullopt;
    cur = *root;
    comps = Normalize(comps);
  } else {
    if (drive && !driveRoot(*drive)) return std::nullopt;
    std::error_code ec;
    cur = fs::current_path(ec);
    if (ec) return std::nullopt;
    mayLeaveBase = true;
  }

  bool found = true;
  for (const auto& c : comps) {
    if (c == ".") continue;
    if (c == "..") {
      // Only a relative path gets here with "..": up from the current directory.
      if (mayLeaveBase && cur.has_relative_path()) cur = cur.parent_path();
      std::error_code ec;
      found = fs::is_directory(cur, ec);
      continue;
    }
    cur = Step(cur, Cp850ToUtf8(c), found);
  }
  return cur;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const std::size_t i0 = i;
    const std::size_t j0 = j;
    const char32_t x = NextUtf8(a, i);
    const char32_t y = NextUtf8(b, j);
    // Bytes that are no UTF-8 (a name written in another code page) match
    // only themselves.
    if (x == 0xFFFD || y == 0xFFFD) {
      if (a.substr(i0, i - i0) != b.substr(j0, j - j0)) return false;
    } else if (FoldCase(x) != FoldCase(y)) {
      return false;
    }
  }
  return i == a.size() && j == b.size();
}

}  // namespace vx
