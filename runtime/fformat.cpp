// Run-time interpretation of format texts: the parser, the walk through the
// format with groups, repeat counts and reversion, and the edits of numbers
// and texts in both directions.
#include "runtime/fformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vx::fmt {
namespace {

using Kind = Format::Kind;
using Node = Format::Node;

// Widths, decimals, repeat counts and columns above this are no format of a
// real record; the limits keep a damaged format from asking for gigabytes.
constexpr int kMaxNumber = 32767;
// The nodes a write or read may visit, and the characters it may produce.
constexpr long kMaxSteps = 1L << 22;
constexpr std::size_t kMaxOutput = 1u << 20;

// ---------------------------------------------------------------- parsing

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  Status Run(std::vector<Node>& nodes, int& reversion) {
    skipBlanks();
    const bool outer = peek() == '(';
    if (outer) ++i_;
    std::vector<int> open;  // indices of the open groups
    int lastTopGroup = -1;
    for (;;) {
      skipBlanks();
      if (i_ >= s_.size()) {
        if (outer || !open.empty()) return fault();  // a parenthesis is not closed
        break;
      }
      const char c = up(s_[i_]);
      if (c == ',') {
        ++i_;
        continue;
      }
      if (c == ')') {
        if (open.empty()) {
          if (!outer) return fault();
          ++i_;
          break;  // the end of the format; what follows is ignored
        }
        const int o = open.back();
        open.pop_back();
        Node n;
        n.kind = Kind::kClose;
        n.column = col();
        n.match = o;
        nodes[static_cast<std::size_t>(o)].match = static_cast<int>(nodes.size());
        nodes.push_back(n);
        ++i_;
        continue;
      }
      const int start = col();
      int repeat = -1;
      if (isDigit(c)) {
        repeat = number();
        if (repeat <= 0) return fault(start);
        skipBlanks();
        if (i_ >= s_.size()) return fault();
      }
      Node n;
      n.kind = Kind::kLit;
      n.column = start;
      n.repeat = repeat < 0 ? 1 : repeat;
      const char k = up(s_[i_]);
      if (k == '(') {
        ++i_;
        n.kind = Kind::kOpen;
        if (open.empty()) lastTopGroup = static_cast<int>(nodes.size());
        open.push_back(static_cast<int>(nodes.size()));
        nodes.push_back(n);
        continue;
      }
      ++i_;
      switch (k) {
        case 'I':
        case 'F':
        case 'E':
        case 'G':
        case 'A': {
          n.kind = k == 'I' ? Kind::kI : k == 'F' ? Kind::kF : k == 'E' ? Kind::kE
                 : k == 'G' ? Kind::kG : Kind::kA;
          skipBlanks();
          if (isDigit(peek())) {
            n.w = number();
            if (n.w < 0) return fault(start);
            skipBlanks();
            if (peek() == '.') {
              if (n.kind == Kind::kA) return fault(start);
              ++i_;
              skipBlanks();
              if (!isDigit(peek())) return fault(start);
              n.d = number();
              if (n.d < 0) return fault(start);
            }
          }
          if (n.kind == Kind::kF || n.kind == Kind::kE || n.kind == Kind::kG) {
            if (n.w < 0) {
              n.w = 15, n.d = 7;
            } else if (n.d < 0) {
              return fault(start);  // a real edit needs its decimals
            }
            if (n.kind != Kind::kF && n.d == 0) return fault(start);
            if (n.kind != Kind::kF && n.w == 0) return fault(start);
          } else if (n.kind == Kind::kI && n.w < 0) {
            n.w = 12;
          }
          if (n.kind == Kind::kA && n.w == 0) return fault(start);
          break;
        }
        case 'X':
          n.kind = Kind::kX;
          break;
        case '/':
          n.kind = Kind::kSlash;
          break;
        case '\'':
        case '"': {
          n.kind = Kind::kLit;
          for (;;) {
            if (i_ >= s_.size()) return fault(start);  // the literal is not closed
            if (s_[i_] == k) {
              if (i_ + 1 < s_.size() && s_[i_ + 1] == k) {
                n.lit.push_back(k);
                i_ += 2;
                continue;
              }
              ++i_;
              break;
            }
            n.lit.push_back(s_[i_++]);
          }
          break;
        }
        case 'B': {
          if (repeat >= 0) return fault(start);
          skipBlanks();
          const char z = up(peek());
          if (z == 'N') n.kind = Kind::kBN;
          else if (z == 'Z') n.kind = Kind::kBZ;
          else return fault(start);
          ++i_;
          break;
        }
        default:
          return fault(start);
      }
      nodes.push_back(n);
    }
    Node end;
    end.kind = Kind::kEnd;
    end.column = col();
    nodes.push_back(end);
    reversion = lastTopGroup < 0 ? 0 : lastTopGroup;
    return {};
  }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
  char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  int col() const { return static_cast<int>(std::min<std::size_t>(i_, kMaxNumber * 4)) + 1; }
  void skipBlanks() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }
  // Digits (a blank ends them); -1 when the number exceeds the limit.
  int number() {
    long v = 0;
    bool big = false;
    while (i_ < s_.size() && isDigit(s_[i_])) {
      v = v * 10 + (s_[i_] - '0');
      if (v > kMaxNumber) big = true, v = kMaxNumber;
      ++i_;
    }
    return big ? -1 : static_cast<int>(v);
  }
  Status fault(int column = 0) const {
    Status st;
    st.code = Code::kBadFormat;
    st.column = column > 0 ? column : col();
    return st;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

bool IsData(Kind k) {
  return k == Kind::kI || k == Kind::kF || k == Kind::kE || k == Kind::kG || k == Kind::kA;
}

// ------------------------------------------------------- walking a format

// Visits the nodes of a format in the order that groups, repeat counts and
// reversion give. The callbacks decide what a node does; the walk ends when
// a data edit or the end of the format is reached with no items left.
template <class Io>
Status Walk(const Format& f, std::size_t items, Io& io) {
  const auto& nodes = f.nodes();
  if (nodes.empty()) {  // a format that was never parsed
    Status st;
    st.code = Code::kBadFormat;
    return st;
  }
  struct Frame {
    std::size_t open;
    int left;
  };
  std::vector<Frame> stack;
  std::size_t item = 0;
  std::size_t idx = 0;
  long steps = 0;
  for (;;) {
    if (++steps > kMaxSteps) return io.fail(Code::kTooLong, static_cast<int>(item));
    const Node& n = nodes[idx];
    switch (n.kind) {
      case Kind::kOpen:
        stack.push_back({idx, n.repeat});
        ++idx;
        break;
      case Kind::kClose:
        if (--stack.back().left > 0) {
          idx = stack.back().open + 1;
        } else {
          stack.pop_back();
          ++idx;
        }
        break;
      case Kind::kEnd:
        if (item >= items) return {};
        if (!f.reversionHasData()) {
          Status st;
          st.code = Code::kBadFormat;
          st.column = n.column;
          st.item = static_cast<int>(item) + 1;
          return st;
        }
        if (Status st = io.slash(static_cast<int>(item)); !st) return st;
        stack.clear();
        idx = static_cast<std::size_t>(f.reversion());
        break;
      case Kind::kSlash:
        steps += n.repeat;
        for (int r = 0; r < n.repeat; ++r)
          if (Status st = io.slash(static_cast<int>(item)); !st) return st;
        ++idx;
        break;
      case Kind::kX:
        if (Status st = io.skip(n.repeat, static_cast<int>(item)); !st) return st;
        ++idx;
        break;
      case Kind::kLit:
        steps += n.repeat;
        for (int r = 0; r < n.repeat; ++r)
          if (Status st = io.literal(n.lit, static_cast<int>(item)); !st) return st;
        ++idx;
        break;
      case Kind::kBN:
      case Kind::kBZ:
        io.blankZero = n.kind == Kind::kBZ;
        ++idx;
        break;
      default:
        for (int r = 0; r < n.repeat; ++r) {
          if (item >= items) return {};
          if (r > 0 && ++steps > kMaxSteps) return io.fail(Code::kTooLong, static_cast<int>(item));
          if (Status st = io.data(n, item); !st) return st;
          ++item;
        }
        ++idx;
        break;
    }
  }
}

// ---------------------------------------------------------- number digits

// The exact decimal expansion of a finite, non-negative double: all digits,
// and how many of them stand before the point.
struct Decimal {
  std::string digits;
  int intLen = 0;
};

Decimal Exact(double ax) {
  int e = 0;
  std::frexp(ax, &e);
  // A double has at most 53 - e binary digits after the point, and as many
  // decimal digits make its expansion exact.
  const int frac = std::clamp(53 - e, 0, 1100);
  // At most 309 integer digits, the point and 1100 decimals.
  std::string s(1500, '\0');
  const int len = std::snprintf(s.data(), s.size(), "%.*f", frac, ax);
  s.resize(static_cast<std::size_t>(std::clamp(len, 0, 1499)));
  Decimal d;
  const std::size_t point = s.find('.');
  d.intLen = static_cast<int>(point == std::string::npos ? s.size() : point);
  if (point != std::string::npos) s.erase(point, 1);
  d.digits = std::move(s);
  return d;
}

// Rounds the digit string to its first n digits, halves away from zero (the
// expansion is exact, so a 5 in place n + 1 is at least the half). Returns
// true when the carry runs out of the front (999 -> 1000, one digit more).
bool RoundTo(std::string& digits, std::size_t n) {
  const bool up = n < digits.size() && digits[n] >= '5';
  digits.resize(n, '0');
  if (!up) return false;
  for (std::size_t i = n; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// Fixed form with d decimals: integer digits without leading zeros ("" for
// none) and exactly d decimal digits.
void Fixed(double ax, int d, std::string& intPart, std::string& fracPart) {
  Decimal x = Exact(ax);
  const std::size_t keep = static_cast<std::size_t>(x.intLen) + static_cast<std::size_t>(d);
  if (RoundTo(x.digits, keep)) ++x.intLen;
  intPart = x.digits.substr(0, static_cast<std::size_t>(x.intLen));
  fracPart = x.digits.substr(static_cast<std::size_t>(x.intLen));
  const std::size_t nz = intPart.find_first_not_of('0');
  intPart.erase(0, nz == std::string::npos ? intPart.size() : nz);
}

// Scientific form 0.D1..Dd x 10^exp with d significant digits; zero gives
// d zeros and exponent 0.
void Scientific(double ax, int d, std::string& digits, int& exp) {
  if (ax == 0) {
    digits.assign(static_cast<std::size_t>(d), '0');
    exp = 0;
    return;
  }
  Decimal x = Exact(ax);
  const std::size_t first = x.digits.find_first_not_of('0');
  exp = x.intLen - static_cast<int>(first);
  std::string s = x.digits.substr(first);
  if (RoundTo(s, static_cast<std::size_t>(d))) {
    ++exp;
    s.resize(static_cast<std::size_t>(d));
  }
  digits = std::move(s);
}

bool AllZero(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

std::string Stars(int w) { return std::string(static_cast<std::size_t>(w), '*'); }

// Right-justifies s in w columns; asterisks when it does not fit; w = 0 is
// the shortest form.
std::string Justify(const std::string& s, int w) {
  if (w == 0) return s;
  const auto uw = static_cast<std::size_t>(w);
  if (s.size() > uw) return Stars(w);
  return std::string(uw - s.size(), ' ') + s;
}

std::string EditInt(std::int64_t v, int w, int m) {
  if (v == 0 && m == 0) return std::string(static_cast<std::size_t>(w), ' ');
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (m > 0 && digits.size() < static_cast<std::size_t>(m))
    digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  return Justify((v < 0 ? "-" : "") + digits, w);
}

// Infinity and NaN in a numeric field.
std::string EditSpecial(double x, int w) {
  if (std::isnan(x)) return Justify("NaN", w);
  const std::string sign = x < 0 ? "-" : "";
  if (w == 0 || w >= static_cast<int>(sign.size()) + 8) return Justify(sign + "Infinity", w);
  return Justify(sign + "Inf", w);
}

std::string EditF(double x, int w, int d) {
  if (!std::isfinite(x)) return EditSpecial(x, w);
  std::string ip, fp;
  Fixed(std::fabs(x), d, ip, fp);
  const bool neg = std::signbit(x) && !(AllZero(ip) && AllZero(fp));
  std::string s = (neg ? "-" : "") + ip + "." + fp;
  // The units zero of a value below 1 is written when there is room for it,
  // and always when it would be the field's only digit.
  if (ip.empty() && (d == 0 || w == 0 || static_cast<int>(s.size()) < w))
    s.insert(neg ? 1 : 0, "0");
  return Justify(s, w);
}

std::string EditE(double x, int w, int d) {
  if (!std::isfinite(x)) return EditSpecial(x, w);
  std::string digits;
  int exp = 0;
  Scientific(std::fabs(x), d, digits, exp);
  const bool neg = std::signbit(x) && !AllZero(digits);
  const int ae = exp < 0 ? -exp : exp;
  if (ae > 999) return Stars(w);
  char e[16];
  if (ae <= 99)
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', ae);
  else
    std::snprintf(e, sizeof e, "%c%03d", exp < 0 ? '-' : '+', ae);
  std::string s = (neg ? "-" : "") + std::string(".") + digits + e;
  if (static_cast<int>(s.size()) < w) s.insert(neg ? 1 : 0, "0");
  return Justify(s, w);
}

// G editing of a real: F with the decimals that leave d significant digits
// and four blanks where the exponent would stand, for a magnitude from 0.1 up
// to 10^d (after rounding to d digits); E editing outside that range.
std::string EditG(double x, int w, int d) {
  if (!std::isfinite(x)) return EditSpecial(x, w);
  int fd;
  if (x == 0) {
    fd = d - 1;
  } else {
    std::string digits;
    int exp = 0;
    Scientific(std::fabs(x), d, digits, exp);
    if (exp < 0 || exp > d) return EditE(x, w, d);
    fd = d - exp;
  }
  if (w <= 4) return Stars(w);
  const std::string f = EditF(x, w - 4, fd);
  if (f.find('*') != std::string::npos) return Stars(w);
  return f + "    ";
}

std::string EditA(std::string_view t, int w) {
  if (w < 0) return std::string(t);
  const auto uw = static_cast<std::size_t>(w);
  if (t.size() >= uw) return std::string(t.substr(0, uw));
  return std::string(uw - t.size(), ' ') + std::string(t);
}

// ------------------------------------------------------------------ write

struct Writer {
  std::span<const Value> values;
  std::vector<std::string>& records;
  std::string cur;
  std::size_t col = 0;  // position of the next character; blanks fill up to it
  std::size_t total = 0;
  bool blankZero = true;

  Status fail(Code c, int item) const {
    Status st;
    st.code = c;
    st.item = item + 1;
    st.record = static_cast<int>(records.size()) + 1;
    st.column = static_cast<int>(std::min<std::size_t>(col, kMaxOutput)) + 1;
    return st;
  }
  Status put(const std::string& s, int item) {
    if (cur.size() < col) {
      total += col - cur.size();
      cur.resize(col, ' ');
    }
    total += s.size();
    if (total > kMaxOutput) return fail(Code::kTooLong, item);
    cur.replace(col, std::min(s.size(), cur.size() - col), s);
    col += s.size();
    return {};
  }
  Status slash(int item) {
    total += 2;  // the line end
    if (total > kMaxOutput) return fail(Code::kTooLong, item);
    records.push_back(std::move(cur));
    cur.clear();
    col = 0;
    return {};
  }
  Status skip(int n, int item) {
    col += static_cast<std::size_t>(n);
    if (col > kMaxOutput) return fail(Code::kTooLong, item);
    return {};
  }
  Status literal(const std::string& s, int item) { return put(s, item); }
  Status data(const Node& n, std::size_t item) {
    const auto& v = values[item].get();
    const int it = static_cast<int>(item);
    std::string s;
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
      if (n.kind == Kind::kI || n.kind == Kind::kG)
        s = EditInt(*i, n.w, n.kind == Kind::kI ? n.d : -1);
      else
        return fail(Code::kTypeMismatch, it);
    } else if (const auto* t = std::get_if<std::string_view>(&v)) {
      if (n.kind == Kind::kA || n.kind == Kind::kG)
        s = EditA(*t, n.w);
      else
        return fail(Code::kTypeMismatch, it);
    } else {
      const double x = std::holds_alternative<float>(v) ? double{std::get<float>(v)}
                                                        : std::get<double>(v);
      switch (n.kind) {
        case Kind::kF: s = EditF(x, n.w, n.d); break;
        case Kind::kE: s = EditE(x, n.w, n.d); break;
        case Kind::kG: s = EditG(x, n.w, n.d); break;
        default: return fail(Code::kTypeMismatch, it);
      }
    }
    return put(s, it);
  }
};

// ------------------------------------------------------------------- read

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a field's leading blanks and reads its sign; false for a field of
// blanks only (its value is 0).
bool StartField(std::string_view f, std::size_t& i, bool& neg) {
  while (i < f.size() && f[i] == ' ') ++i;
  if (i == f.size()) return false;
  if (f[i] == '+' || f[i] == '-') neg = f[i++] == '-';
  return true;
}

// Reads an integer field. Leading blanks are skipped, other blanks are zeros
// (blankZero) or ignored. bad is the 0-based offset of a faulty character.
Code ParseInt(std::string_view f, bool blankZero, std::int32_t& out, std::size_t& bad) {
  std::size_t i = 0;
  bool neg = false;
  if (!StartField(f, i, neg)) {
    out = 0;
    return Code::kOk;
  }
  std::int64_t v = 0;
  bool digits = false;
  bool big = false;
  for (; i < f.size(); ++i) {
    const char c = f[i];
    if (c == ' ') {
      if (!blankZero) continue;
      digits = true;
      v *= 10;
    } else if (IsDigit(c)) {
      digits = true;
      v = v * 10 + (c - '0');
    } else {
      bad = i;
      return Code::kNotNumber;
    }
    if (v > std::int64_t{1} << 32) big = true, v = std::int64_t{1} << 32;
  }
  if (!digits) {
    bad = f.size() ? f.size() - 1 : 0;
    return Code::kNotNumber;
  }
  if (neg) v = -v;
  if (big || v > std::numeric_limits<std::int32_t>::max() ||
      v < std::numeric_limits<std::int32_t>::min()) {
    bad = 0;
    return Code::kOutOfRange;
  }
  out = static_cast<std::int32_t>(v);
  return Code::kOk;
}

// Reads a real field as F, E or G input: a sign, digits with at most one
// point, and an exponent (E or D with an optional sign, or a sign alone).
// Without a point the last d digits are decimals.
template <class T>
Code ParseReal(std::string_view f, int d, bool blankZero, T& out, std::size_t& bad) {
  std::size_t i = 0;
  bool neg = false;
  if (!StartField(f, i, neg)) {
    out = 0;
    return Code::kOk;
  }
  std::string mant;
  int fracDigits = 0;
  bool point = false;
  for (; i < f.size(); ++i) {
    char c = f[i];
    if (c == ' ') {
      if (!blankZero) continue;
      c = '0';
    }
    if (IsDigit(c)) {
      mant.push_back(c);
      if (point) ++fracDigits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (mant.empty()) {
    bad = std::min(i, f.size() ? f.size() - 1 : 0);
    return Code::kNotNumber;
  }
  long exp = 0;
  if (i < f.size()) {
    const char c = f[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++i;
      while (i < f.size() && f[i] == ' ' && !blankZero) ++i;
    } else if (c != '+' && c != '-') {
      bad = i;
      return Code::kNotNumber;
    }
    bool eneg = false;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) eneg = f[i++] == '-';
    bool edigits = false;
    for (; i < f.size(); ++i) {
      char ch = f[i];
      if (ch == ' ') {
        if (!blankZero) continue;
        ch = '0';
      }
      if (!IsDigit(ch)) {
        bad = i;
        return Code::kNotNumber;
      }
      edigits = true;
      exp = std::min(exp * 10 + (ch - '0'), 1000000L);
    }
    if (!edigits) {
      bad = f.size() - 1;
      return Code::kNotNumber;
    }
    if (eneg) exp = -exp;
  }
  if (!point) fracDigits = d;
  const std::size_t lead = mant.find_first_not_of('0');
  if (lead == std::string::npos) {
    out = neg ? -T{0} : T{0};
    return Code::kOk;
  }
  mant.erase(0, lead);
  const long e10 = exp - fracDigits;
  // Magnitude of the value is 10^(e10 + digits - 1) up to 10^(e10 + digits).
  const long mag = e10 + static_cast<long>(mant.size());
  if (mag > 400) {
    bad = 0;
    return Code::kOutOfRange;
  }
  if (mag < -400) {
    out = neg ? -T{0} : T{0};
    return Code::kOk;
  }
  std::string text = mant + "e" + std::to_string(e10);
  T v{};
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    if (mag > 0) {
      bad = 0;
      return Code::kOutOfRange;
    }
    v = 0;  // below the smallest real: zero
  } else if (r.ec != std::errc()) {
    bad = 0;
    return Code::kNotNumber;
  }
  out = neg ? -v : v;
  return Code::kOk;
}

struct Reader {
  const std::vector<std::string>& records;
  std::span<const Target> targets;
  std::size_t rec = 0;
  std::size_t col = 0;
  bool blankZero = true;

  Status fail(Code c, int item, std::size_t column = std::string::npos) const {
    Status st;
    st.code = c;
    st.item = item + 1;
    st.record = static_cast<int>(rec) + 1;
    st.column = static_cast<int>(std::min<std::size_t>(column == std::string::npos ? col : column,
                                                       kMaxOutput)) + 1;
    return st;
  }
  Status slash(int) {
    ++rec;
    col = 0;
    return {};
  }
  Status skip(int n, int) {
    col = std::min(col + static_cast<std::size_t>(n), kMaxOutput);
    return {};
  }
  Status literal(const std::string& s, int item) { return skip(static_cast<int>(s.size()), item); }

  // The characters of the w-wide field at the current column that the record
  // holds. A text field is padded with blanks; a number field ends with the
  // record, since a blank there would count as a zero.
  std::string field(std::size_t w, bool pad) const {
    const std::string& r = records[rec];
    std::string f = col < r.size() ? r.substr(col, w) : std::string();
    if (pad) f.resize(w, ' ');
    return f;
  }

  Status data(const Node& n, std::size_t item) {
    const int it = static_cast<int>(item);
    if (rec >= records.size()) return fail(Code::kEndOfRecords, it);
    const auto& t = targets[item].get();
    const std::size_t start = col;
    if (const auto* tr = std::get_if<Target::TextRef>(&t)) {
      if (n.kind != Kind::kA && n.kind != Kind::kG) return fail(Code::kTypeMismatch, it);
      const std::size_t len = tr->width;
      const std::size_t w = n.w < 0 ? len : static_cast<std::size_t>(n.w);
      const std::string f = field(w, true);
      col += w;
      // A field wider than the target gives its rightmost characters; a
      // narrower one fills the target from the left, blanks after it.
      std::string v = w >= len ? f.substr(w - len) : f + std::string(len - w, ' ');
      if (tr->str) *tr->str = std::move(v);
      else if (len) std::copy(v.begin(), v.end(), tr->buf);
      return {};
    }
    if (n.kind == Kind::kA) return fail(Code::kTypeMismatch, it);
    if (n.w == 0) return fail(Code::kBadFormat, it);
    const std::string f = field(static_cast<std::size_t>(n.w), false);
    col += static_cast<std::size_t>(n.w);
    std::size_t bad = 0;
    Code c;
    if (auto* pi = std::get_if<std::int32_t*>(&t)) {
      if (n.kind != Kind::kI && n.kind != Kind::kG) return fail(Code::kTypeMismatch, it, start);
      std::int32_t v = 0;
      c = ParseInt(f, blankZero, v, bad);
      if (c == Code::kOk) **pi = v;
    } else if (auto* pf = std::get_if<float*>(&t)) {
      if (n.kind == Kind::kI) return fail(Code::kTypeMismatch, it, start);
      float v = 0;
      c = ParseReal(f, n.d, blankZero, v, bad);
      if (c == Code::kOk) **pf = v;
    } else {
      if (n.kind == Kind::kI) return fail(Code::kTypeMismatch, it, start);
      double v = 0;
      c = ParseReal(f, n.d, blankZero, v, bad);
      if (c == Code::kOk) **std::get_if<double*>(&t) = v;
    }
    if (c != Code::kOk) return fail(c, it, start + bad);
    return {};
  }
};

}  // namespace

// ------------------------------------------------------------- interfaces

std::string Status::message() const {
  const char* text = "Fehler bei der formatierten Ein-/Ausgabe";
  switch (code) {
    case Code::kOk: return "kein Fehler";
    case Code::kBadFormat: text = "Ungültiges Format"; break;
    case Code::kNotNumber: text = "Keine gültige Zahl"; break;
    case Code::kOutOfRange: text = "Zahl außerhalb des zulässigen Bereichs"; break;
    case Code::kTypeMismatch: text = "Wert passt nicht zum Format"; break;
    case Code::kEndOfRecords: text = "Zu wenige Zeilen für die gelesenen Werte"; break;
    case Code::kTooLong: text = "Satz zu lang"; break;
  }
  std::string m = text;
  std::string where;
  auto add = [&where](const char* what, int v) {
    if (v <= 0) return;
    where += where.empty() ? " (" : ", ";
    where += what;
    where += std::to_string(v);
  };
  add("Satz ", record);
  add("Spalte ", column);
  add("Wert ", item);
  if (!where.empty()) where += ")";
  return m + where;
}

Status Format::Parse(std::string_view text, Format& out) {
  out = Format();
  Parser p(text);
  Status st = p.Run(out.nodes_, out.reversion_);
  if (!st) {
    out = Format();
    return st;
  }
  for (std::size_t i = 0; i < out.nodes_.size(); ++i) {
    if (!IsData(out.nodes_[i].kind)) continue;
    out.hasData_ = true;
    if (static_cast<int>(i) >= out.reversion_) out.reversionHasData_ = true;
  }
  return st;
}

Written Write(const Format& format, std::span<const Value> values) {
  Written out;
  Writer w{values, out.records, {}};
  out.status = Walk(format, values.size(), w);
  out.records.push_back(std::move(w.cur));
  return out;
}

Written Write(std::string_view format, std::span<const Value> values) {
  Format f;
  if (Status st = Format::Parse(format, f); !st) return {st, {}};
  return Write(f, values);
}

Written Write(std::string_view format, std::initializer_list<Value> values) {
  return Write(format, std::span<const Value>(values.begin(), values.size()));
}

Status Read(const Format& format, const std::vector<std::string>& records,
            std::span<const Target> targets) {
  Reader r{records, targets, 0, 0, true};
  return Walk(format, targets.size(), r);
}

Status Read(std::string_view format, const std::vector<std::string>& records,
            std::span<const Target> targets) {
  Format f;
  if (Status st = Format::Parse(format, f); !st) return st;
  return Read(f, records, targets);
}

Status Read(std::string_view format, const std::vector<std::string>& records,
            std::initializer_list<Target> targets) {
  return Read(format, records, std::span<const Target>(targets.begin(), targets.size()));
}

Status Read(std::string_view format, std::string_view record, std::initializer_list<Target> targets) {
  return Read(format, std::vector<std::string>{std::string(record)}, targets);
}

Status ReadIntegerLine(std::string_view line, std::int32_t& value) {
  const std::string_view f = line.substr(0, std::min(line.size(), TrimmedLength(line)));
  std::int32_t v = 0;
  std::size_t bad = 0;
  const Code c = ParseInt(f, true, v, bad);
  if (c != Code::kOk) {
    Status st;
    st.code = c;
    st.item = 1;
    st.record = 1;
    st.column = static_cast<int>(std::min<std::size_t>(bad, kMaxOutput)) + 1;
    return st;
  }
  value = v;
  return {};
}

std::string IntegerLine(std::int32_t value) { return std::to_string(value); }

}  // namespace vx::fmt
