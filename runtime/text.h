// Fixed-width texts of code page 850 bytes, blank-padded to their width,
// and the conversion between code page 850 and Unicode.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace vx {

// Position (1-based) of the last character that is neither blank nor NUL;
// at least 1, also for an empty or all-blank text.
std::size_t TrimmedLength(std::string_view s);

// TrimmedLength of the n bytes at s that also blanks a control character
// (below a blank) in position 1 when the result is 1, as the module's text
// helper does to a field that holds nothing else.
std::size_t TrimmedLengthInPlace(char* s, std::size_t n);

// The text up to its trimmed length ("" for an all-blank text).
std::string_view Trimmed(std::string_view s);

// Compares two texts by their trimmed lengths: equal when the characters up
// to the longer trimmed length are equal, a missing character counting as blank.
bool TextEqual(std::string_view a, std::string_view b);

// Blank-padded copy of s cut or padded to exactly n bytes.
std::string Padded(std::string_view s, std::size_t n);

// A fixed-width text field of N code page 850 bytes.
template <std::size_t N>
struct Text {
  std::array<char, N> b;

  Text() { b.fill(' '); }
  Text(std::string_view s) { assign(s); }  // NOLINT: texts convert freely
  Text(const char* s) { assign(s); }       // NOLINT

  void assign(std::string_view s) {
    const std::size_t n = s.size() < N ? s.size() : N;
    if (n != 0) std::memcpy(b.data(), s.data(), n);
    for (std::size_t i = n; i < N; ++i) b[i] = ' ';
  }
  static constexpr std::size_t size() { return N; }
  char* data() { return b.data(); }
  const char* data() const { return b.data(); }
  char& operator[](std::size_t i) { return b[i]; }
  const char& operator[](std::size_t i) const { return b[i]; }
  std::string_view view() const { return {b.data(), N}; }
  std::string str() const { return std::string(b.data(), N); }
  std::string_view trimmed() const { return Trimmed(view()); }
  std::size_t trimmedLength() const { return TrimmedLength(view()); }
  bool blank() const { return trimmed().empty(); }
  operator std::string_view() const { return view(); }  // NOLINT

  friend bool operator==(const Text& x, const Text& y) { return TextEqual(x.view(), y.view()); }
  friend bool operator==(const Text& x, std::string_view y) { return TextEqual(x.view(), y); }
  friend bool operator==(const Text& x, const char* y) { return TextEqual(x.view(), y); }
};

// Code page 850 <-> Unicode, for all 256 byte values (box drawing included).
char32_t Cp850ToUnicode(unsigned char c);
// The byte of code page 850 for a Unicode code point; -1 when it has none.
int UnicodeToCp850(char32_t u);

std::string Cp850ToUtf8(std::string_view cp850);
// A character that code page 850 cannot hold becomes '?'; *lossy is set then.
std::string Utf8ToCp850(std::string_view utf8, bool* lossy = nullptr);

// Windows-1252 <-> Unicode, for the fonts whose bytes are taken as the
// Windows code page (and the OEM-to-ANSI conversion of texts).
char32_t Cp1252ToUnicode(unsigned char c);
int UnicodeToCp1252(char32_t u);

// UTF-8 helpers used by the converters.
void AppendUtf8(std::string& out, char32_t u);
// Decodes one code point at s[i] and advances i; U+FFFD for a bad sequence.
char32_t NextUtf8(std::string_view s, std::size_t& i);

}  // namespace vx
