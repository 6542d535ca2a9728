// Fixed-width texts and the code pages of the suite's files: code page 850
// for every text of the DOS side, Windows-1252 for the fonts whose bytes are
// taken as the Windows code page, UTF-8 at the edges (screen, dialogs).
#include "runtime/text.h"

#include <algorithm>

namespace vx {
namespace {

// Upper half of code page 850 (bytes 0x80 to 0xFF). The lower half is ASCII,
// control bytes included, so that every byte maps one to one.
constexpr char16_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Bytes 0x80 to 0x9F of Windows-1252; the five bytes the code page leaves
// free stand for the C1 control of the same number, so that every byte
// converts there and back.
constexpr char16_t kCp1252C1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsPad(char c) { return c == ' ' || c == '\0'; }

}  // namespace

std::size_t TrimmedLength(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && IsPad(s[n - 1])) --n;
  return n == 0 ? 1 : n;
}

std::size_t TrimmedLengthInPlace(char* s, std::size_t n) {
  const std::size_t len = TrimmedLength(std::string_view(s, n));
  if (len == 1 && n > 0 && static_cast<unsigned char>(s[0]) < 0x20) s[0] = ' ';
  return len;
}

std::string_view Trimmed(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && IsPad(s[n - 1])) --n;
  return s.substr(0, n);
}

bool TextEqual(std::string_view a, std::string_view b) {
  a = Trimmed(a);
  b = Trimmed(b);
  // Inside the trimmed lengths a NUL is a character like any other; only the
  // part beyond the shorter text counts as blank, and that part is all padding.
  return a == b;
}

std::string Padded(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

char32_t Cp850ToUnicode(unsigned char c) {
  return c < 0x80 ? char32_t{c} : char32_t{kCp850High[c - 0x80]};
}

int UnicodeToCp850(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  // The table is small; a linear search keeps the one table the only truth.
  for (int i = 0; i < 128; ++i)
    if (kCp850High[i] == u) return 0x80 + i;
  return -1;
}

std::string Cp850ToUtf8(std::string_view cp850) {
  std::string out;
  out.reserve(cp850.size());
  for (char c : cp850) AppendUtf8(out, Cp850ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp850(std::string_view utf8, bool* lossy) {
  std::string out;
  out.reserve(utf8.size());
  bool lost = false;
  for (std::size_t i = 0; i < utf8.size();) {
    const int b = UnicodeToCp850(NextUtf8(utf8, i));
    if (b < 0) {
      out.push_back('?');
      lost = true;
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  if (lossy) *lossy = lost;
  return out;
}

char32_t Cp1252ToUnicode(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kCp1252C1[c - 0x80];
  return c;
}

int UnicodeToCp1252(char32_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
  for (int i = 0; i < 32; ++i)
    if (kCp1252C1[i] == u) return 0x80 + i;
  return -1;
}

void AppendUtf8(std::string& out, char32_t u) {
  if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) u = 0xFFFD;
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

char32_t NextUtf8(std::string_view s, std::size_t& i) {
  if (i >= s.size()) return 0xFFFD;
  const auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  int more;
  char32_t u;
  char32_t least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, u = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, u = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, u = lead & 0x07, least = 0x10000;
  } else {
    return 0xFFFD;  // a continuation byte or a lead byte that UTF-8 never uses
  }
  for (int k = 0; k < more; ++k) {
    if (i >= s.size()) return 0xFFFD;
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return 0xFFFD;  // the next character starts here
    u = (u << 6) | (c & 0x3F);
    ++i;
  }
  if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0xFFFD;
  return u;
}

}  // namespace vx
