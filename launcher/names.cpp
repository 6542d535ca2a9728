/*
 * Cuts names and paths as plain text and finds files whose names differ only in case. The
 * functions returning a string_view give a part of the caller's text, which must outlive the
 * result; those returning a std::string give a copy. ResolveCaseBlind alone looks at the disk.
 */
#include "launcher/names.h"

#include "runtime/text.h"

namespace vx::launcher {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string_view FilePart(std::string_view path) {
  auto p = path.find_last_of("/\\");
  return p == std::string_view::npos ? path : path.substr(p + 1);
}

std::string_view DirectoryPart(std::string_view path) {
  auto p = path.find_last_of("/\\");
  return p == std::string_view::npos ? std::string_view{} : path.substr(0, p);
}

bool HasSeparator(std::string_view path) { return path.find_first_of("/\\") != std::string_view::npos; }

std::string BaseName(std::string_view path) { return std::string(CutBeforeLastPoint(FilePart(path))); }

// The last point is sought in the whole text, so a path goes through FilePart first: "a.b/c" would
// give ".b/c".
std::string_view Extension(std::string_view name) {
  auto p = name.rfind('.');
  return p == std::string_view::npos ? std::string_view{} : name.substr(p);
}

std::string_view CutBeforeLastPoint(std::string_view name) {
  auto p = name.rfind('.');
  return p == std::string_view::npos ? name : name.substr(0, p);
}

std::string_view StripTrailingDigits(std::string_view name) {
  while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.remove_suffix(1);
  return name;
}

// With n = 2, "a/b/c" gives "c": the separator at index 3 is the second one. With n = 0 the count
// never matches and the path stays whole.
std::string StripLeadingDirectories(std::string_view path, int n) {
  int seen = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsSeparator(path[i]) && ++seen == n) return std::string(path.substr(i + 1));
  }
  return std::string(path);
}

std::string WithTrailingSeparator(std::string_view dir) {
  std::string s(dir);
  if (s.empty() || !IsSeparator(s.back())) s += '/';
  return s;
}

std::string WithoutTrailingSeparator(std::string_view dir) {
  std::string s(dir);
  if (!s.empty()) s.pop_back();
  return s;
}

}  // namespace vx::launcher

namespace vx::launcher {
namespace {
// Simple case folding of UTF-8 text: ASCII and the Latin-1 letters.
std::u32string Folded(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t u = vx::NextUtf8(s, i);
    // Adding 32 turns 'A' (65) into 'a' (97) and 0xC0 into 0xE0. 0xD7 is the multiplication sign,
    // which has no lower case.
    if (u >= U'A' && u <= U'Z') u += 32;
    else if (u >= 0xC0 && u <= 0xDE && u != 0xD7) u += 32;
    out.push_back(u);
  }
  return out;
}
}  // namespace

std::filesystem::path ResolveCaseBlind(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec) || path.filename().empty()) return path;
  const auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  const auto want = Folded(path.filename().string());
  std::filesystem::path best;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const auto name = it->path().filename();
    // A directory is listed in no fixed order, so the smallest of several matches is taken:
    // "A.MDL" wins over "a.mdl" on each call.
    if (Folded(name.string()) == want && (best.empty() || name < best)) best = name;
  }
  return best.empty() ? path : path.parent_path() / best;
}

}  // namespace vx::launcher
