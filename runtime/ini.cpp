// Ini files kept as their lines, so that a write changes one line (or adds
// one) and leaves every other byte of the file as it was.
//
// A line is a section header ("[Name]", blanks allowed around the name), a
// key line ("Key=Value"), or anything else (comments beginning with ';',
// blank lines, stray text), which is kept but never read. Lines before the
// first section header belong to no section. A line that begins with the DOS
// end-of-file byte 0x1A ends the readable text; it and whatever follows stay
// in the file, and new lines go in before it.
#include "runtime/ini.h"

#include <charconv>
#include <cstddef>
#include <limits>

#include "runtime/atomic_file.h"
#include "runtime/dospath.h"

namespace vx {

namespace {

constexpr char kDosEof = '\x1A';
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A carriage return is never part of a name or value: a stray one (at the
// end of a file, or doubled before a line feed) counts as a blank.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

struct ParsedLine {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string_view name;    // section or key name, blanks removed
  std::string_view value;   // key lines: the value, blanks removed
  std::size_t valueAt = 0;  // key lines: offset of the value in the raw line
};

// first: the file's first line, which may carry a byte-order mark.
ParsedLine ParseLine(std::string_view raw, bool first) {
  ParsedLine p;
  std::size_t skip = 0;
  if (first && raw.substr(0, kUtf8Bom.size()) == kUtf8Bom) skip = kUtf8Bom.size();
  const std::string_view body = TrimBlanks(raw.substr(skip));
  if (body.empty() || body.front() == ';') return p;
  if (body.front() == '[') {
    std::string_view name = body.substr(1);
    const std::size_t close = name.rfind(']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    p.kind = ParsedLine::kSection;
    p.name = TrimBlanks(name);
    return p;
  }
  const std::size_t eq = raw.find('=', skip);
  if (eq == std::string_view::npos) return p;
  const std::string_view key = TrimBlanks(raw.substr(skip, eq - skip));
  if (key.empty()) return p;
  std::size_t at = eq + 1;
  while (at < raw.size() && IsBlank(raw[at])) ++at;
  p.kind = ParsedLine::kKey;
  p.name = key;
  p.valueAt = at;
  p.value = TrimBlanks(raw.substr(at));
  return p;
}

// Cuts s to at most n bytes without splitting a UTF-8 sequence.
std::string CutUtf8(std::string_view s, std::size_t n) {
  if (n == 0 || s.size() <= n) return std::string(s);
  std::size_t cut = n;
  // Step back over continuation bytes to the start of the sequence at cut.
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return std::string(s.substr(0, cut));
}

// Names and values never carry a line end into the file: it would make a
// second line (a forged section or key) out of one value.
std::string OneLine(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return out;
}

}  // namespace

// Walks the lines as the reader sees them.
struct IniAccess {
  // Number of lines before the end-of-file marker.
  static std::size_t End(const IniFile& f) {
    for (std::size_t i = 0; i < f.lines_.size(); ++i) {
      if (!f.lines_[i].raw.empty() && f.lines_[i].raw.front() == kDosEof) return i;
    }
    return f.lines_.size();
  }

  static ParsedLine Parse(const IniFile& f, std::size_t i) {
    return ParseLine(f.lines_[i].raw, i == 0);
  }

  // Calls fn(index, parsed line) for each key line of every section named
  // section; stops when fn returns true. Returns the index it stopped at.
  template <typename Fn>
  static std::optional<std::size_t> ForKeys(const IniFile& f, std::string_view section, Fn fn) {
    const std::size_t end = End(f);
    bool inside = false;
    for (std::size_t i = 0; i < end; ++i) {
      const ParsedLine p = Parse(f, i);
      if (p.kind == ParsedLine::kSection) {
        inside = SameNameNoCase(p.name, section);
      } else if (inside && p.kind == ParsedLine::kKey && fn(i, p)) {
        return i;
      }
    }
    return std::nullopt;
  }

  static std::optional<std::size_t> FindKey(const IniFile& f, std::string_view section,
                                            std::string_view key) {
    return ForKeys(f, section, [&](std::size_t, const ParsedLine& p) {
      return SameNameNoCase(p.name, key);
    });
  }

  // The line end new lines get: that of the file's first ended line.
  static std::string Eol(const IniFile& f) {
    for (const auto& l : f.lines_) {
      if (!l.eol.empty()) return l.eol;
    }
    return "\r\n";
  }

  // Inserts a line at index i, giving the line before it a line end if the
  // file ended without one.
  static void Insert(IniFile& f, std::size_t i, std::string raw) {
    const std::string eol = Eol(f);
    if (i > 0 && f.lines_[i - 1].eol.empty()) f.lines_[i - 1].eol = eol;
    f.lines_.insert(f.lines_.begin() + static_cast<std::ptrdiff_t>(i),
                    IniFile::Line{std::move(raw), eol});
  }
};

IniFile IniFile::FromText(std::string_view text) {
  IniFile f;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    Line line;
    if (nl == std::string_view::npos) {
      line.raw = std::string(text);
      text = {};
    } else {
      std::size_t len = nl;
      if (len > 0 && text[len - 1] == '\r') {
        --len;
        line.eol = "\r\n";
      } else {
        line.eol = "\n";
      }
      line.raw = std::string(text.substr(0, len));
      text.remove_prefix(nl + 1);
    }
    f.lines_.push_back(std::move(line));
  }
  return f;
}

IniFile IniFile::Load(const std::filesystem::path& path) {
  std::error_code ec;
  const bool present = std::filesystem::exists(path, ec);
  IniFile f;
  std::string data;
  std::string reason;
  if (present && ReadFile(path, data, &reason)) {
    f = FromText(data);
  } else if (present || (ec && ec != std::errc::no_such_file_or_directory)) {
    // There is something by that name that cannot be read: it is not an
    // empty ini, and a save must not replace it.
    f.loadError_ = reason.empty() ? ec.message() : reason;
  }
  f.exists_ = present;
  f.path_ = path;
  return f;
}

std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const {
  const auto i = IniAccess::FindKey(*this, section, key);
  if (!i) return std::nullopt;
  std::string_view v = IniAccess::Parse(*this, *i).value;
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return std::string(v);
}

std::string IniFile::getString(std::string_view section, std::string_view key,
                               std::string_view def, std::size_t maxLen) const {
  const auto v = get(section, key);
  return CutUtf8(v ? std::string_view(*v) : def, maxLen);
}

std::int32_t IniFile::getInt(std::string_view section, std::string_view key,
                             std::int32_t def) const {
  const auto v = get(section, key);
  if (!v) return def;
  std::string_view s = *v;
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  std::size_t digits = 0;
  while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
  if (digits == 0) return def;
  // Read as a wider number so that the sign applies before the range check.
  std::int64_t n = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + digits, n);
  (void)ptr;
  if (ec != std::errc()) return def;
  if (negative) n = -n;
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    return def;
  return static_cast<std::int32_t>(n);
}

bool IniFile::hasSection(std::string_view section) const {
  const std::size_t end = IniAccess::End(*this);
  for (std::size_t i = 0; i < end; ++i) {
    const ParsedLine p = IniAccess::Parse(*this, i);
    if (p.kind == ParsedLine::kSection && SameNameNoCase(p.name, section)) return true;
  }
  return false;
}

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> names;
  const std::size_t end = IniAccess::End(*this);
  for (std::size_t i = 0; i < end; ++i) {
    const ParsedLine p = IniAccess::Parse(*this, i);
    if (p.kind != ParsedLine::kSection) continue;
    bool known = false;
    for (const auto& n : names) known = known || SameNameNoCase(n, p.name);
    if (!known) names.emplace_back(p.name);
  }
  return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> names;
  IniAccess::ForKeys(*this, section, [&](std::size_t, const ParsedLine& p) {
    bool known = false;
    for (const auto& n : names) known = known || SameNameNoCase(n, p.name);
    if (!known) names.emplace_back(p.name);
    return false;
  });
  return names;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string sec = OneLine(section);
  const std::string k = OneLine(key);
  const std::string v = OneLine(value);

  if (const auto i = IniAccess::FindKey(*this, sec, k)) {
    // Keep the key's spelling and everything up to the old value.
    std::string& raw = lines_[*i].raw;
    raw = raw.substr(0, IniAccess::Parse(*this, *i).valueAt) + v;
    return;
  }

  // A new key goes after the last key of the section's first occurrence (or
  // right after its header), so that blank lines and comments before the
  // next section stay where they are.
  const std::size_t end = IniAccess::End(*this);
  std::optional<std::size_t> after;
  for (std::size_t i = 0; i < end; ++i) {
    const ParsedLine p = IniAccess::Parse(*this, i);
    if (p.kind == ParsedLine::kSection) {
      if (after) break;
      if (SameNameNoCase(p.name, sec)) after = i;
    } else if (after && p.kind == ParsedLine::kKey) {
      after = i;
    }
  }
  if (after) {
    IniAccess::Insert(*this, *after + 1, k + "=" + v);
    return;
  }

  // A new section at the end of the readable text, after a blank line.
  std::size_t at = end;
  if (at > 0 && !TrimBlanks(lines_[at - 1].raw).empty()) IniAccess::Insert(*this, at++, "");
  IniAccess::Insert(*this, at++, "[" + sec + "]");
  IniAccess::Insert(*this, at, k + "=" + v);
}

void IniFile::removeKey(std::string_view section, std::string_view key) {
  while (const auto i = IniAccess::FindKey(*this, section, key)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*i));
  }
}

void IniFile::removeSection(std::string_view section) {
  std::vector<Line> kept;
  const std::size_t end = IniAccess::End(*this);
  bool inside = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i < end) {
      const ParsedLine p = IniAccess::Parse(*this, i);
      if (p.kind == ParsedLine::kSection) inside = SameNameNoCase(p.name, section);
    } else {
      inside = false;
    }
    if (!inside) kept.push_back(lines_[i]);
  }
  lines_ = std::move(kept);
}

std::string IniFile::text() const {
  std::string out;
  for (const auto& l : lines_) {
    out += l.raw;
    out += l.eol;
  }
  return out;
}

std::string IniFile::save(const std::filesystem::path& path) const {
  if (path.empty()) return "no file name";
  // The file this ini came from could not be read: writing the few lines we
  // hold would destroy what it has.
  if (!loadError_.empty() && path == path_) return loadError_;
  return WriteFileAtomic(path, text());
}

std::string IniReadString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view def, std::size_t maxLen) {
  return IniFile::Load(file).getString(section, key, def, maxLen);
}

std::int32_t IniReadInt(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::int32_t def) {
  return IniFile::Load(file).getInt(section, key, def);
}

std::string IniWriteString(const std::filesystem::path& file, std::string_view section,
                           std::string_view key, std::string_view value) {
  IniFile f = IniFile::Load(file);
  if (!f.loadError().empty()) return f.loadError();
  f.set(section, key, value);
  return f.save(file);
}

}  // namespace vx
