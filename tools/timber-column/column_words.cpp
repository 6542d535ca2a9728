// The words of the column input record as "word=value" lines: N(i), R(i),
// C(i) or C(i..j), Z(row,col), NamH(i), H(row,col), SH(i), NamZ(i),
// HZ(row,col), SZ(i).
#include "tools/timber-column/column_words.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "runtime/text.h"

namespace vx::timber {

// from_chars takes neither leading blanks nor a plus sign and reports a number beyond int, and the
// pointer test refuses trailing characters: "12 " and "+12" both fail.
bool ParseWholeInt(const std::string& s, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool ParseFiniteReal(const std::string& s, float& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtof sets errno on a range error but does not reset it on success, so an old value would
  // make a good number fail. 1e50 is refused here as too large for a float.
  errno = 0;
  v = std::strtof(s.c_str(), &end);
  return end == s.c_str() + s.size() && errno == 0 && std::isfinite(v);
}

namespace {

struct Word {
  std::string array;
  int i = 0, j = 0;  // C(i..j), or the two indices of Z, H, HZ
};

// Splits a name at its first bracket: "C(84..93)" gives C, 84, 93 and "Z(3,2)" gives Z, 3, 2. A
// single index fills both numbers, so "N(12)" gives 12, 12, and the caller recognises a single
// index by their being equal. Empty brackets fail, as an empty text is no integer.
std::optional<Word> ParseWord(const std::string& w) {
  if (w.empty()) return std::nullopt;
  const auto open = w.find('(');
  if (open == std::string::npos || w.back() != ')') return std::nullopt;
  Word word;
  word.array = w.substr(0, open);
  const std::string inner = w.substr(open + 1, w.size() - open - 2);
  const auto comma = inner.find(',');
  const auto dots = inner.find("..");
  if (comma != std::string::npos) {
    if (!ParseWholeInt(inner.substr(0, comma), word.i) || !ParseWholeInt(inner.substr(comma + 1), word.j)) return std::nullopt;
  } else if (dots != std::string::npos) {
    if (!ParseWholeInt(inner.substr(0, dots), word.i) || !ParseWholeInt(inner.substr(dots + 2), word.j)) return std::nullopt;
  } else {
    if (!ParseWholeInt(inner, word.i)) return std::nullopt;
    word.j = word.i;
  }
  return word;
}

}  // namespace

// The index and the value are checked before the record is written, so a refused word leaves the
// record as it was.
std::string SetColumnWord(ColumnRecord& rec, const std::string& name, const std::string& value) {
  const auto w = ParseWord(name);
  if (!w) return "not a word of the record";
  const std::string& a = w->array;
  auto in = [](int x, int lo, int hi) { return x >= lo && x <= hi; };
  int iv = 0;
  float fv = 0;
  if (a == "N") {
    if (!in(w->i, 1, 100) || w->i != w->j) return "index outside 1 to 100";
    if (!ParseWholeInt(value, iv)) return "not an integer";
    rec.N(w->i) = iv;
  } else if (a == "R" || a == "SH" || a == "SZ") {
    const int hi = a == "R" ? 50 : 5;
    if (!in(w->i, 1, hi) || w->i != w->j) return "index outside 1 to " + std::to_string(hi);
    if (!ParseFiniteReal(value, fv)) return "not a number";
    (a == "R" ? rec.R(w->i) : a == "SH" ? rec.SH(w->i) : rec.SZ(w->i)) = fv;
  } else if (a == "Z" || a == "H" || a == "HZ") {
    const int rows = a == "Z" ? 16 : 10, cols = a == "Z" ? 3 : 5;
    if (!in(w->i, 1, rows) || !in(w->j, 1, cols)) return "index outside the array";
    if (!ParseFiniteReal(value, fv)) return "not a number";
    (a == "Z" ? rec.Z(w->i, w->j) : a == "H" ? rec.H(w->i, w->j) : rec.HZ(w->i, w->j)) = fv;
  } else if (a == "C") {
    // The lower bound for the second position is the first one, which refuses a reversed range
    // such as C(93..84).
    if (!in(w->i, 1, 200) || !in(w->j, w->i, 200)) return "positions outside 1 to 200";
    bool lossy = false;
    const std::string cp = vx::Utf8ToCp850(value, &lossy);
    // Measured after the conversion, because an umlaut is two bytes in UTF-8 but one in code page
    // 850. C(84..93) takes up to 93 - 84 + 1 = 10 characters.
    if (cp.size() > static_cast<std::size_t>(w->j - w->i + 1)) return "text longer than its field";
    rec.SetC(w->i, w->j, cp);
  } else if (a == "NamH" || a == "NamZ") {
    if (!in(w->i, 1, 10) || w->i != w->j) return "index outside 1 to 10";
    const std::string cp = vx::Utf8ToCp850(value);
    if (cp.size() > 25) return "name longer than 25 characters";
    (a == "NamH" ? rec.NamH(w->i) : rec.NamZ(w->i)).assign(cp);
  } else {
    return "not a word of the record";
  }
  return {};
}


}  // namespace vx::timber
