/*
 * Turns the lines of a text metafile into records, one per call. The caller takes the two header
 * lines with header() and then calls next() until it returns false. One line position is shared
 * and only moves forward, so a record must consume exactly its own lines or the following ones are
 * read out of step. A bad value only marks its record faulty, while a missing line ends the
 * reading and sets truncated_.
 */
#include "screen/metafile_records.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vx {

int MetaValueCount(std::int32_t code) {
  switch (code) {
    case 1: case 3: case 4: case 5: case 6: case 7: case 10: case 11: case 12: return 2;
    case 2: return 4;
    case 9: return 3;
    case 15: return 8;
    case 100: return 1;
    case 8: case 13: case 14: case 91: case 140: return -1;
    default: return 0;
  }
}

int ParseReals(std::string_view line, float* out, int max) {
  std::string s(line);
  const char* p = s.c_str();
  int k = 0;
  while (k < max) {
    while (*p == ' ' || *p == '\t' || *p == ',') ++p;
    if (*p == '\0') break;
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(p, &end);
    // The bound lies just under the largest float, so the cast below stays finite.
    if (end == p || !std::isfinite(d) || std::fabs(d) > 3.0e38) break;
    // A number must end at a separator: "3 4x" counts as one value, not two.
    if (*end != '\0' && *end != ' ' && *end != '\t' && *end != ',' && *end != '\r') break;
    out[k++] = static_cast<float>(d);
    p = end;
  }
  return k;
}

bool ParseInteger(std::string_view line, std::int32_t& value) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::size_t j = i;
  if (j < line.size() && (line[j] == '-' || line[j] == '+')) ++j;
  const std::size_t digits = j;
  long long v = 0;
  while (j < line.size() && line[j] >= '0' && line[j] <= '9') {
    v = v * 10 + (line[j] - '0');
    // Tested after each digit so that v cannot overflow on a long run of digits. The bound is the
    // same for both signs, so -2147483648 is refused.
    if (v > 2147483647LL) return false;
    ++j;
  }
  if (j == digits) return false;
  for (std::size_t k = j; k < line.size(); ++k)
    if (line[k] != ' ' && line[k] != '\t' && line[k] != '\r') return false;
  value = static_cast<std::int32_t>(line[i] == '-' ? -v : v);
  return true;
}

MetafileReader::MetafileReader(std::vector<std::string> lines, MetaDialect dialect)
    : lines_(std::move(lines)), dialect_(dialect) {}

bool MetafileReader::line(std::string& out) {
  if (pos_ >= lines_.size()) return false;
  out = lines_[pos_++];
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return true;
}

bool MetafileReader::header() {
  std::string a, b;
  if (line(a) && line(b)) return true;
  truncated_ = true;
  ended_ = true;
  return false;
}

bool MetafileReader::next(MetaRecord& r) {
  r = MetaRecord{};
  if (ended_) return false;
  std::string codeLine, value;
  if (!line(codeLine)) {
    ended_ = true;
    return false;
  }
  if (!line(value)) {
    truncated_ = true;
    ended_ = true;
    return false;
  }
  if (!ParseInteger(codeLine, r.code)) {
    // A code line that is no number: the record is skipped with its value line.
    r.code = -1;
    r.faulty = true;
    return true;
  }
  // With its code and value lines a filler takes four lines in the window dialect and three in the
  // other.
  if (r.code == 0) {
    const int further = dialect_ == MetaDialect::kWindow ? 2 : 1;
    std::string skip;
    for (int i = 0; i < further; ++i)
      if (!line(skip)) {
        truncated_ = true;
        ended_ = true;
        return false;
      }
    return true;
  }
  if (dialect_ == MetaDialect::kWindow && r.code >= 141) return true;
  const int count = MetaValueCount(r.code);
  if (count > 0) {
    r.faulty = ParseReals(value, r.v.data(), count) < count;
  } else if (count < 0) {
    r.faulty = !ParseInteger(value, r.n);
  }
  // The text line is read even when the integer was faulty; left unread, it would be taken for the
  // next code line.
  if (r.code == 8) {
    if (!line(r.text)) {
      truncated_ = true;
      ended_ = true;
      return false;
    }
  }
  if (!r.faulty) {
    if (r.code == 1) r.faulty = !(r.v[0] > 0.0f) || !(r.v[1] > 0.0f);
    // DrawMetafile divides by both differences.
    if (r.code == 2) r.faulty = r.v[1] == r.v[0] || r.v[3] == r.v[2];
  }
  if (r.code == 10) ended_ = true;
  return true;
}

}  // namespace vx
