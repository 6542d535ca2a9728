#include "input/numpic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/fformat.h"
#include "runtime/numconv.h"
#include "runtime/text.h"

namespace vx::input {

std::string Susing(std::string_view format) {
  auto digit = [&format](std::size_t pos) {
    return pos < format.size() && format[pos] >= '0' && format[pos] <= '9' ? format[pos] - '0' : -1;
  };
  // Only characters 2 and 4 are looked at, so the letter and the separator may be anything. For
  // "f6.2" w is 6, d is 2 and the point lands at index 3.
  const int w = digit(1);
  if (w <= 0) return {};
  const int d = std::max(digit(3), 0);
  std::string picture(static_cast<std::size_t>(w), '#');
  if (d > 0 && w - d >= 1) picture[static_cast<std::size_t>(w - d - 1)] = '.';
  return picture;
}

void Using(int n, std::span<char> picture, float value) {
  const std::size_t limit = std::min(static_cast<std::size_t>(std::max(n, 0)), picture.size());
  std::size_t start = 0;
  while (start < limit && picture[start] != '#') ++start;
  if (start == limit) return;

  std::size_t len = 0;
  int decimals = 0;
  bool point = false;
  for (std::size_t k = start; k < limit && (picture[k] == '#' || picture[k] == '.'); ++k) {
    // A second point widens the run but is no decimal: "##.#.#" is edited as F6.2.
    ++len;
    if (picture[k] == '.') point = true;
    else if (point) ++decimals;
  }
  const int w = static_cast<int>(len);

  std::string text;
  if (point) {
    const std::string format = "(F" + std::to_string(w) + "." + std::to_string(decimals) + ")";
    const fmt::Written out = fmt::Write(format, {value});
    text = out.status.ok() ? out.records.front() : std::string(len, '*');
    // The units zero before the point (p is its 1-based position).
    const int p = w - decimals - 1;
    // For F6.2 p is 3, and an edit of "  -.25" becomes " -0.25". Without the finite test the blank
    // before "Inf" would turn into a zero.
    if (std::isfinite(value) && p >= 1 && static_cast<std::size_t>(p) <= text.size()) {
      char& units = text[static_cast<std::size_t>(p - 1)];
      if (units == '-' && p > 1) {
        text[static_cast<std::size_t>(p - 2)] = '-';
        units = '0';
      } else if (units == ' ') {
        units = '0';
      }
    }
  } else {
    // Cut toward zero to a four-byte integer; a value beyond its range (or
    // not a number) has no such integer and shows asterisks, never the
    // limit the conversion saturates at.
    const double t = std::trunc(static_cast<double>(value));
    // Written as a negated <= because a comparison with NaN is false, which sends NaN to the
    // asterisks too.
    if (!(std::fabs(t) <= static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
      text.assign(len, '*');
    } else {
      const fmt::Written out = fmt::Write("(I" + std::to_string(w) + ")", {TruncToInt(t)});
      text = out.status.ok() ? out.records.front() : std::string(len, '*');
    }
  }
  text.resize(len, ' ');
  std::copy(text.begin(), text.end(), picture.begin() + static_cast<std::ptrdiff_t>(start));
}

int Ird(float x) {
  constexpr float kTolerance = 1e-5f;
  // NaN has to be caught here, since x > 0 is false for it and it would come out as -1.
  if (std::isnan(x) || std::fabs(x) < kTolerance) return 0;
  return x > 0 ? 1 : -1;
}

int Irr(std::int32_t a, std::int32_t b) { return a == b ? 1 : 0; }

bool wildcard(int n, std::string_view name, std::string_view pattern) {
  const std::size_t un = static_cast<std::size_t>(std::max(n, 0));
  name = name.substr(0, std::min(un, name.size()));
  pattern = pattern.substr(0, std::min(un, pattern.size()));
  const int ln = static_cast<int>(TrimmedLength(name));
  int lp = static_cast<int>(TrimmedLength(pattern));
  // 1-based characters; beyond the length (or before the start) a blank.
  auto nc = [&](int i) {
    return i >= 1 && i <= ln && static_cast<std::size_t>(i) <= name.size() ? name[static_cast<std::size_t>(i - 1)] : ' ';
  };
  auto pc = [&](int j) {
    return j >= 1 && static_cast<std::size_t>(j) <= pattern.size() ? pattern[static_cast<std::size_t>(j - 1)] : ' ';
  };

  const bool trailingStar = pc(lp) == '*';
  if (trailingStar) --lp;
  if (lp == 0) return true;

  int i = 1;
  int j = 1;
  for (;;) {
    const char p = pc(j);
    if (p == '*') {
      int k = 0;
      while (j + k + 1 <= lp && pc(j + k + 1) != '*' && pc(j + k + 1) != '?') ++k;
      // For "A*C" and "ABC", k is 1 and ln is 3, so i jumps to 3 and only the last character is
      // compared.
      if (j + k == lp && !trailingStar) i = ln + 1 - k;  // tied to the end of the name
      auto differs = [&] {
        for (int m = 0; m < k; ++m)
          if (nc(i + m) != pc(j + 1 + m)) return true;
        return false;
      };
      // The first place where the run fits is taken for good; a run of length 0 fits at once.
      while (differs()) {
        ++i;
        if (i > ln) return false;
      }
      // Stops on the run's last character because the shared ++i and ++j below step past it.
      i = i + k - 1;
      j = j + k;
    } else if (p != '?' && p != nc(i)) {
      return false;
    }
    ++i;
    ++j;
    // With the name used up, the pattern must be used up too. A final star was taken off lp, so
    // "W*" still matches "W".
    if (i > ln) return j > lp;
    if (j > lp) return trailingStar;
  }
}

}  // namespace vx::input
