/*
 * Keeps the configuration as one shared table in two forms, the text lines and the values parsed
 * from their words, and gives access to the shared print settings and header. Lbconf reads the
 * file and passes its lines to ParseBconf, which finds each number through a word map; Sbconf
 * writes the lines back, not the values. The two forms agree only as far as the setters keep them
 * so: SetConfigValue rewrites a word for some values, the other setters change one form alone.
 */
#include "project/bconf.h"

#include <algorithm>
#include <cstring>

#include "platform/tessera/tessera.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/fformat.h"

namespace vx::project {
namespace {

struct WordMap {
  int line;
  int firstWord;
  int lastWord;
  int firstValue;
};
// Which words of which lines give which values.
constexpr WordMap kWordMap[] = {
    {1, 1, 1, 1},    {2, 1, 2, 64},   {3, 1, 4, 2},    {4, 1, 1, 66},   {5, 1, 6, 6},
    {6, 1, 1, 12},   {7, 1, 1, 13},   {8, 1, 2, 77},   {9, 1, 1, 14},   {10, 1, 1, 15},
    {11, 1, 1, 16},  {12, 1, 3, 17},  {13, 1, 3, 20},  {14, 1, 6, 23},  {15, 1, 5, 29},
    {16, 1, 3, 34},  {17, 1, 1, 63},  {18, 1, 5, 37},  {19, 1, 16, 42}, {19, 17, 19, 74},
    {20, 1, 1, 58},  {21, 1, 4, 59},  {30, 1, 7, 67},  {30, 8, 10, 86}, {33, 1, 1, 85},
};

// The first and last position (0-based, inclusive) of word w in text[0, length).
bool FindWord(std::string_view text, std::int32_t w, std::int32_t length, std::size_t& first, std::size_t& last) {
  // A word is counted at the blank that ends it, so one running up to the end of the searched part
  // is not found. In "12 34" with length 5, word 1 is positions 0 to 1 and word 2 is missing; with
  // a trailing blank and length 6, word 2 is 3 to 4.
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(length, 0)));
  std::int32_t count = 0;
  std::size_t start = 0;  // position after the previous blank
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] != ' ') continue;
    if (i > 0 && text[i - 1] != ' ') {
      if (++count == w) {
        first = start;
        last = i - 1;
        return true;
      }
    }
    // Moves on at each blank, so several blanks in a row do not make empty words.
    start = i + 1;
  }
  return false;
}

// Copies the bit pattern without converting the number, so a real fits into an integer slot of the
// table; BconfReal copies it back the same way.
std::int32_t FloatBits(float f) {
  std::int32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

}  // namespace

Bconf& bconf() {
  static Bconf b;
  return b;
}

// Must agree with kWordMap and with the callers' choice between BconfValue and BconfReal: an
// integer read of these slots gives the bits of a float.
bool IsRealValue(int n) { return n == 64 || n == 65 || n == 66 || n == 77 || n == 78; }

std::int32_t BconfValue(int n) {
  if (n < 1 || n > kBconfValues) return 0;
  return bconf().values[static_cast<std::size_t>(n - 1)];
}

float BconfReal(int n) {
  float f;
  const std::int32_t v = BconfValue(n);
  std::memcpy(&f, &v, 4);
  return f;
}

// A missing word is not an error: value stays 0 and ok stays true, so blank lines cause no
// warning. The format is built to the word's width, "-12" being read with "(I3)".
void Idp13(std::int32_t& value, std::int32_t w, std::int32_t length, std::string_view text, bool* ok) {
  value = 0;
  if (ok) *ok = true;
  std::size_t a = 0, b = 0;
  if (!FindWord(text, w, length, a, b)) return;
  const std::string word(text.substr(a, b - a + 1));
  std::int32_t v = 0;
  if (fmt::Read("(I" + std::to_string(word.size()) + ")", word, {&v}).ok()) {
    value = v;
  } else if (ok) {
    *ok = false;
  }
}

// The number of decimals picks the format: "1.25" has two and is read with "(F4.2)", while "3" has
// no point, is read with "(I1)" and becomes 3.0. Words with no digit or more than seven after the
// point also take the integer branch. A missing word gives 0 with ok true.
void ReadRealWord(float& value, std::int32_t w, std::int32_t length, std::span<char> text, bool* ok) {
  value = 0;
  if (ok) *ok = true;
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(length, 0)));
  // Blanks out control characters such as tabs in the caller's own text, so they separate words
  // here and stay blank in the stored line.
  for (std::size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(text[i]) < 0x20) text[i] = ' ';
  const std::string_view t(text.data(), n);
  std::size_t a = 0, b = 0;
  if (!FindWord(t, w, length, a, b)) return;
  const std::string word(t.substr(a, b - a + 1));
  const std::size_t point = word.find('.');
  const std::size_t after = point == std::string::npos ? 0 : word.size() - point - 1;
  bool good;
  if (point != std::string::npos && after >= 1 && after <= 7) {
    float f = 0;
    good = fmt::Read("(F" + std::to_string(word.size()) + "." + std::to_string(after) + ")", word, {&f}).ok();
    if (good) value = f;
  } else {
    std::int32_t v = 0;
    good = fmt::Read("(I" + std::to_string(word.size()) + ")", word, {&v}).ok();
    if (good) value = static_cast<float>(v);
  }
  if (ok) *ok = good;
}

// A new number of another width shifts the rest of the line: value 12 for word 1 turns "7 20 3"
// into "12 20 3". What moves beyond the n characters is cut, a shorter number is made up with
// blanks at the end, and a missing word leaves the text unchanged.
void ReplaceWord(std::int32_t value, std::int32_t w, std::int32_t length, std::span<char> text) {
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(length, 0)));
  std::string work(std::max<std::size_t>(n, kBconfWidth), ' ');
  std::memcpy(work.data(), text.data(), n);
  std::size_t a = 0, b = 0;
  if (!FindWord(work, w, static_cast<std::int32_t>(n), a, b)) return;
  const std::string digits = std::to_string(value);
  const std::size_t oldWidth = b - a + 1;
  if (digits.size() == oldWidth) {
    work.replace(a, oldWidth, digits);
  } else {
    std::string rest = work.substr(b + 1);
    work = work.substr(0, a) + digits + rest;
    // Restores the full width, since a shorter number would leave fewer than the n characters
    // copied back below.
    work.resize(std::max<std::size_t>(n, kBconfWidth), ' ');
  }
  std::memcpy(text.data(), work.data(), n);
}

// Copies source positions first to last into target positions from to to, all counted from 1.
// Target places with no source character become blank; places outside the range keep their
// content. With from 3, to 6 and source "AB" taken from 1 to 2, places 3 and 4 get A and B, 5 and
// 6 blanks.
void Substr(std::span<char> target, std::int32_t targetLength, std::int32_t from, std::int32_t to,
            std::string_view source, std::int32_t sourceLength, std::int32_t first, std::int32_t last) {
  const auto tl = std::min<std::int64_t>(targetLength, static_cast<std::int64_t>(target.size()));
  const auto sl = std::min<std::int64_t>(sourceLength, static_cast<std::int64_t>(source.size()));
  // The 64-bit counters can step past the largest 32-bit bound without overflow.
  std::int64_t s = first;
  for (std::int64_t t = from; t <= to; ++t, ++s) {
    if (t < 1 || t > tl) continue;
    target[static_cast<std::size_t>(t - 1)] =
        (s >= 1 && s <= last && s <= sl) ? source[static_cast<std::size_t>(s - 1)] : ' ';
  }
}

// Lines are stored first and parsed in place, because ReadRealWord may change them. Values that no
// map row covers, 79 to 84 and 89 to 100, are not touched and keep what they held before.
std::vector<std::string> ParseBconf(const std::vector<std::string>& lines, Bconf& out) {
  std::vector<std::string> warnings;
  for (int i = 0; i < kBconfLines; ++i)
    out.lines[static_cast<std::size_t>(i)] =
        Text<80>(static_cast<std::size_t>(i) < lines.size() ? std::string_view(lines[static_cast<std::size_t>(i)])
                                                            : std::string_view());
  for (const WordMap& m : kWordMap) {
    Text<80>& line = out.lines[static_cast<std::size_t>(m.line - 1)];
    bool lineBad = false;
    for (int w = m.firstWord; w <= m.lastWord; ++w) {
      const int n = m.firstValue + (w - m.firstWord);
      bool ok = true;
      std::int32_t v = 0;
      if (IsRealValue(n)) {
        float f = 0;
        ReadRealWord(f, w, 80, std::span<char>(line.data(), 80), &ok);
        v = FloatBits(f);
      } else {
        Idp13(v, w, 80, line.view(), &ok);
      }
      out.values[static_cast<std::size_t>(n - 1)] = v;
      lineBad = lineBad || !ok;
    }
    if (lineBad)
      warnings.push_back("bconf: Zeile " + std::to_string(m.line) + " enth\x84lt ein Wort, das keine Zahl ist");
  }
  return warnings;
}

std::vector<std::string> BconfFileLines(const Bconf& b) {
  std::vector<std::string> out;
  for (const auto& l : b.lines) out.emplace_back(l.view().substr(0, l.trimmedLength()));
  return out;
}

void Lbconf(std::int32_t& status, std::int32_t channel, std::int32_t) {
  status = 0;
  Openan(channel, status, 5, "bconf", kOpenOld, kFormatted, kSequential, 0, 6);
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < static_cast<std::size_t>(kBconfLines) && ReadLine(channel, line).ok())
    lines.push_back(line);
  // Fetched before the unit is closed, for use in the message afterwards.
  const std::string name = UnitName(channel);
  // A separate variable, so that closing does not overwrite the open status returned to the
  // caller.
  std::int32_t s = 0;
  CloseUnit(channel, s);
  const auto warnings = ParseBconf(lines, bconf());
  if (!warnings.empty()) {
    std::string text = name + ":";
    for (const auto& w : warnings) text += "\n" + w;
    text += "\nDie Werte werden als 0 gelesen.";
    tessera::Error_Message(text);
  }
}

void Sbconf(std::int32_t& status, std::int32_t channel, std::int32_t) {
  status = 0;
  Openan(channel, status, 5, "bconf", kOpenOld, kFormatted, kSequential, 0, 6);
  // Only the lines reach the file: a value set through SetConfigValueOnly is not saved by this.
  for (const auto& l : BconfFileLines(bconf())) (void)WriteLine(channel, l);
  CloseUnit(channel, status);
}

void Uwbcx(std::int32_t n, std::int32_t& value) { value = BconfValue(n); }

void SetConfigValueOnly(std::int32_t n, std::int32_t value) {
  if (n < 1 || n > kBconfValues) return;
  bconf().values[static_cast<std::size_t>(n - 1)] = value;
}

void SetConfigValue(std::int32_t n, std::int32_t value) {
  if (n < 1 || n > kBconfValues) return;
  bconf().values[static_cast<std::size_t>(n - 1)] = value;
  int line = 0, word = 0;
  if (n >= 6 && n <= 11) {
    line = 5;
    word = n - 5;
  } else if (n >= 29 && n <= 33) {
    line = 15;
    word = n - 28;
  } else if (n == 63) {
    line = 17;
    word = 1;
  }
  if (line == 0) return;
  Text<80>& t = bconf().lines[static_cast<std::size_t>(line - 1)];
  ReplaceWord(value, word, 80, std::span<char>(t.data(), 80));
}

// Replaces the text alone; the values parsed from the old line stay as they are until ParseBconf
// runs again.
void SetConfigLine(std::int32_t n, std::int32_t length, std::string_view text) {
  if (n < 1 || n > kBconfLines) return;
  const std::size_t k = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::clamp(length, 0, 80)));
  bconf().lines[static_cast<std::size_t>(n - 1)] = Text<80>(text.substr(0, k));
}

void GetConfigLine(std::int32_t n, std::int32_t length, std::string& text) {
  text.clear();
  if (n < 1 || n > kBconfLines) return;
  text = bconf().lines[static_cast<std::size_t>(n - 1)].str().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 80)));
}

// Modes below 100 store, modes above 100 fetch from the same fields. Modes 5 to 8 store batch
// words 0 to 3, but only 105, 106 and 108 read them back; 103, 104 and 107 are refused. On refusal
// value is left alone.
std::int32_t Drucom(std::int32_t mode, std::int32_t n, std::int32_t& value) {
  Comdru& d = comdru();
  const bool setting = n >= 1 && n <= 40;
  const bool list = n >= 1 && n <= 50;
  switch (mode) {
    case 1: if (!setting) return 1; d.setting(n) = value; return 0;
    case 2: if (!list) return 1; d.listWords[static_cast<std::size_t>(n - 1)] = value; return 0;
    case 3: d.printCounterA = value; return 0;
    case 4: d.printCounterB = value; return 0;
    case 5: case 6: case 7: case 8: d.batchWords[static_cast<std::size_t>(mode - 5)] = value; return 0;
    case 101: if (!setting) return 1; value = d.setting(n); return 0;
    case 102: if (!list) return 1; value = d.listWords[static_cast<std::size_t>(n - 1)]; return 0;
    case 105: value = d.batchWords[0]; return 0;
    case 106: value = d.batchWords[1]; return 0;
    case 108: value = d.batchWords[3]; return 0;
    default: return 1;
  }
}

// The modes run opposite to Drucom: here 1 reads and 2 writes, while mode 1 of Drucom writes.
void SettingAccess(std::int32_t mode, std::int32_t n, std::int32_t& value) {
  if (n < 1 || n > 40) return;
  if (mode == 1) value = comdru().setting(n);
  else if (mode == 2) comdru().setting(n) = value;
}

void SetPrintHeader(std::int32_t item, std::int32_t length, std::string_view text) {
  std::size_t limit;
  switch (item) {
    case 1: limit = 16; break;
    case 2: case 3: limit = 37; break;
    case 4: limit = 50; break;
    case 5: limit = 5; break;
    default: return;
  }
  std::string work(80, ' ');
  // Column 50 of the 50-character fields. Items 2 and 3 take at most 37 characters, so their dot
  // stays; a title of 50 characters overwrites it.
  work[49] = '.';
  const std::size_t k = std::min({text.size(), static_cast<std::size_t>(std::max(length, 0)), limit});
  work.replace(0, k, text.substr(0, k));
  PrintHeader& h = printHeader();
  switch (item) {
    case 1: h.name = Text<16>(work); break;
    case 2: h.text1 = Text<50>(work); break;
    case 3: h.text2 = Text<50>(work); break;
    case 4: h.title = Text<50>(work); break;
    case 5: h.version = Text<5>(work); break;
  }
}

}  // namespace vx::project
