/*
 * Checks the text helpers from trimming and comparing up to the conversions between code page 850,
 * Windows-1252 and UTF-8. Tables of cases run through loops, and where a conversion has an
 * inverse, both directions are tested on the same pair. Texts with a NUL inside are built with an
 * explicit length, because a plain literal would end at the first NUL.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

#include <string>

namespace vx {
namespace {

TEST(Text, TrimmedLengthCountsToTheLastNonBlankNonNul) {
  struct Case {
    std::string text;
    std::size_t length;
    std::string trimmed;
  };
  const Case cases[] = {
      {"W1      ", 2, "W1"},
      {"", 1, ""},
      {"    ", 1, ""},
      {std::string("AB\0 \0", 5), 2, "AB"},
      {"  X", 3, "  X"},
      {"A B ", 3, "A B"},
      {std::string("\0\0", 2), 1, ""},
      {"Q", 1, "Q"},
      {std::string("A\0B", 3), 3, std::string("A\0B", 3)},  // a NUL inside is kept
  };
  for (const auto& c : cases) {
    // For blank or empty text the two results part: the length is held at 1 while the trimmed text
    // is empty, so neither can be derived from the other.
    EXPECT_EQ(TrimmedLength(c.text), c.length) << '"' << c.text << '"';
    EXPECT_EQ(Trimmed(c.text), c.trimmed) << '"' << c.text << '"';
  }
}

TEST(Text, TrimmedLengthInPlaceBlanksALoneControlCharacter) {
  // The length is 1 and the first byte lies below 0x20, so both conditions for overwriting it
  // hold. In b the length is 2, and in c the byte is printable.
  char a[4] = {'\x1A', ' ', ' ', ' '};
  EXPECT_EQ(TrimmedLengthInPlace(a, 4), 1u);
  EXPECT_EQ(a[0], ' ');
  char b[4] = {'\t', 'X', ' ', ' '};  // not alone: kept
  EXPECT_EQ(TrimmedLengthInPlace(b, 4), 2u);
  EXPECT_EQ(b[0], '\t');
  char c[2] = {'Q', ' '};
  EXPECT_EQ(TrimmedLengthInPlace(c, 2), 1u);
  EXPECT_EQ(c[0], 'Q');
}

TEST(Text, ComparisonByTrimmedLength) {
  EXPECT_TRUE(TextEqual("WAND", "WAND    "));
  EXPECT_TRUE(TextEqual(std::string("WAND\0\0", 6), "WAND  "));
  EXPECT_TRUE(TextEqual("", "   "));
  EXPECT_FALSE(TextEqual("WAND", "WAND1"));
  EXPECT_FALSE(TextEqual(" WAND", "WAND"));
  EXPECT_FALSE(TextEqual("wand", "WAND"));  // case counts
  // The NUL lies inside the trimmed length, so it is compared as a character and differs from the
  // blank.
  EXPECT_FALSE(TextEqual(std::string("A\0B", 3), "A B"));

  Text<8> t("W1");
  EXPECT_EQ(t.str(), "W1      ");
  EXPECT_TRUE(t == "W1");
  EXPECT_TRUE(t == Text<8>("W1  "));
  EXPECT_FALSE(t == "W12");
  EXPECT_EQ(Text<3>("ABCDE").str(), "ABC");  // cut to the width
  EXPECT_TRUE(Text<4>().blank());
  EXPECT_EQ(Padded("ab", 4), "ab  ");
  EXPECT_EQ(Padded("abcdef", 4), "abcd");
  EXPECT_EQ(Padded("x", 0), "");
}

TEST(Text, Cp850Characters) {
  struct Case {
    unsigned char byte;
    char32_t unicode;
  };
  const Case cases[] = {
      {0x9A, U'Ü'}, {0xE1, U'ß'}, {0xAF, U'»'}, {0xFD, U'²'}, {0xC4, U'─'},
      {0x81, U'ü'}, {0x84, U'ä'}, {0x94, U'ö'}, {0x8E, U'Ä'}, {0x99, U'Ö'},
      {0xF8, U'°'}, {0xE6, U'µ'}, {0xF1, U'±'}, {0xB3, U'│'}, {0xDA, U'┌'},
      {0xBF, U'┐'}, {0xC0, U'└'}, {0xD9, U'┘'}, {0xC5, U'┼'}, {0xCD, U'═'},
      {0xBA, U'║'}, {0xC9, U'╔'}, {0xBC, U'╝'}, {0xB0, U'░'}, {0xDB, U'█'},
      {0xD5, U'ı'}, {0x9F, U'ƒ'}, {0xF2, U'‗'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
      {0x41, U'A'}, {0x00, U'\0'}, {0x7F, U'\x7F'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp850ToUnicode(c.byte), c.unicode) << std::hex << int{c.byte};
    EXPECT_EQ(UnicodeToCp850(c.unicode), c.byte) << std::hex << int{c.byte};
  }
  EXPECT_EQ(Cp850ToUtf8("Gr\xE1\x9A\xFD"), "Grß" "Ü²");
  // The failure value is negative because 0 is a valid result, the byte for U+0000.
  EXPECT_EQ(UnicodeToCp850(U'€'), -1);
}

TEST(Text, EveryByteRoundTrips) {
  std::string all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    EXPECT_EQ(UnicodeToCp850(Cp850ToUnicode(c)), b);
    EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(c)), b);
    all.push_back(static_cast<char>(b));
  }
  // Starts as true so that the check below proves the call clears the flag and does not merely
  // leave it alone.
  bool lossy = true;
  EXPECT_EQ(Utf8ToCp850(Cp850ToUtf8(all), &lossy), all);
  EXPECT_FALSE(lossy);
  // No two bytes share a character.
  for (int a = 0x80; a < 256; ++a)
    for (int b = a + 1; b < 256; ++b)
      ASSERT_NE(Cp850ToUnicode(static_cast<unsigned char>(a)),
                Cp850ToUnicode(static_cast<unsigned char>(b)));
}

// Some literals here are split because a hex escape takes in all hex digits that follow: "\xC3b"
// would be read as one escape.
TEST(Text, Utf8ToCp850MarksWhatItCannotHold) {
  bool lossy = false;
  EXPECT_EQ(Utf8ToCp850("Maß 5 €", &lossy), "Ma\xE1 5 ?");
  EXPECT_TRUE(lossy);
  EXPECT_EQ(Utf8ToCp850("Wand", &lossy), "Wand");
  EXPECT_FALSE(lossy);
  // Broken UTF-8 becomes '?' without swallowing the next character.
  EXPECT_EQ(Utf8ToCp850("a\xC3" "b\xE2\x82" "c\xFF" "d", &lossy), "a?b?c?d");
  EXPECT_TRUE(lossy);
  // 0xC0 is refused as a lead byte and 0xAF is then a continuation byte on its own, which makes
  // two marks. The surrogate below is read through all three bytes before its value is refused,
  // which makes one.
  EXPECT_EQ(Utf8ToCp850("\xC0\xAF", &lossy), "??");  // overlong form of '/'
  EXPECT_EQ(Utf8ToCp850("\xED\xA0\x80", &lossy), "?");  // a surrogate
}

TEST(Text, Cp1252) {
  EXPECT_EQ(Cp1252ToUnicode(0x80), U'€');
  EXPECT_EQ(Cp1252ToUnicode(0xDF), U'ß');
  EXPECT_EQ(Cp1252ToUnicode(0x9F), U'Ÿ');
  EXPECT_EQ(UnicodeToCp1252(U'€'), 0x80);
  EXPECT_EQ(UnicodeToCp1252(U'─'), -1);
}

TEST(Text, Utf8Coding) {
  // The points need 1, 2, 3, 4 and 4 bytes; the last is the highest code point there is.
  const char32_t points[] = {0x24, 0xA2, 0x20AC, 0x10348, 0x10FFFF};
  const char* encoded[] = {"$", "\xC2\xA2", "\xE2\x82\xAC", "\xF0\x90\x8D\x88", "\xF4\x8F\xBF\xBF"};
  for (int k = 0; k < 5; ++k) {
    std::string s;
    AppendUtf8(s, points[k]);
    EXPECT_EQ(s, encoded[k]);
    std::size_t i = 0;
    EXPECT_EQ(NextUtf8(s, i), points[k]);
    EXPECT_EQ(i, s.size());
  }
  std::string bad;
  AppendUtf8(bad, 0x110000);
  EXPECT_EQ(bad, "\xEF\xBF\xBD");
  std::size_t i = 0;
  EXPECT_EQ(NextUtf8("\xF0\x90", i), U'\uFFFD');  // cut short
  std::size_t end = 3;
  // At the end of the text the index stays put, so a decoding loop has to test the index itself,
  // not wait for a special result.
  EXPECT_EQ(NextUtf8("abc", end), U'\uFFFD');
  EXPECT_EQ(end, 3u);
}

}  // namespace
}  // namespace vx
