// Resolution of the programs' DOS paths to Linux paths.
#include "runtime/dospath.h"

#include <cstddef>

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

}  // namespace

DriveMap& CurrentDriveMap() {
  static DriveMap map;
  return map;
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
