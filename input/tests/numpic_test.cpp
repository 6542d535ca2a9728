/*
 * Checks the number pictures, the two small comparisons and the wildcard matcher, mostly with
 * tables of inputs and expected results. The pictures are tested first on their own and then as a
 * chain, in which the result of Susing is handed to Using. The matcher tests fix its single pass
 * from left to right as wanted behaviour, so a matcher that backtracks would fail them.
 */
#include "input/numpic.h"

#include "runtime/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vx::input {
namespace {

// The point stands at index w - d - 1: index 0 for "f2.1", which gives ".#". Missing decimals, as
// in "f4", count as 0, whereas a missing width gives an empty picture.
TEST(Susing, PictureOfAFormatText) {
  EXPECT_EQ(Susing("f6.2"), "###.##");
  EXPECT_EQ(Susing("f3.0"), "###");
  EXPECT_EQ(Susing("F5.1"), "###.#");
  EXPECT_EQ(Susing("f2.1"), ".#");
  EXPECT_EQ(Susing("f9.7"), "#.#######");
  EXPECT_EQ(Susing("f3.3"), "###");  // no room before the point: no point
  EXPECT_EQ(Susing("fx.2"), "");
  EXPECT_EQ(Susing("f"), "");
  EXPECT_EQ(Susing("f4"), "####");
}

// n is passed on separately from the picture's size, so that a row can end the run early or ask
// for more than there is.
struct UsingCase {
  int n;
  std::string picture;
  float value;
  std::string expected;
};

// The rows cover both edits, values too wide for the run, text around the run and values that are
// not finite. Widths are exact, so blanks in the expected texts count.
TEST(Using, WritesTheValueIntoTheRun) {
  const float inf = std::numeric_limits<float>::infinity();
  const UsingCase cases[] = {
      {6, "###.##", 3.14159f, "  3.14"},
      {4, "####", 12.7f, "  12"},
      {4, "####", -12.7f, " -12"},
      {6, "###.##", 12345.0f, "******"},
      {4, "#.##", 0.25f, "0.25"},
      {6, "###.##", -0.25f, " -0.25"},
      {3, ".##", 0.25f, ". 0"},  // the run begins at the first "#"
      {5, "#.###", -0.5f, "-.500"},  // no room for the units zero
      {6, "###.##", 0.004f, "  0.00"},
      {6, "###.##", -0.004f, "  0.00"},
      {3, "###", 999.9f, "999"},
      {3, "###", -99.9f, "-99"},
      {3, "###", -999.0f, "***"},
      {12, "ab ###.## cd", 3.14159f, "ab   3.14 cd"},  // only the run changes
      {12, "ab ###.## cd", 12345.0f, "ab ****** cd"},
      {6, "ab####", 5.0f, "ab   5"},
      {4, "ab######", 5.0f, "ab 5####"},  // the run ends at n
      {6, "no run", 5.0f, "no run"},
      {0, "###", 5.0f, "###"},
      {9, "##.#.#xyz", 1.5f, "  1.50xyz"},  // decimals: "#" after the first point
      {12, "############", 3.0e9f, "************"},  // beyond a four-byte integer
      {12, "############", -2.0e9f, " -2000000000"},
      {4, "####", std::nanf(""), "****"},
      {6, "###.##", inf, "   Inf"},
  };
  for (const auto& c : cases) {
    // Using writes in place and the table is const, so each row works on its own copy.
    std::string picture = c.picture;
    Using(c.n, picture, c.value);
    EXPECT_EQ(picture, c.expected) << c.n << " '" << c.picture << "' " << c.value;
  }
}

TEST(Using, NeverWritesBeyondThePicture) {
  // A bare array of four without a terminator: n is 40, so only the span's size can stop the scan.
  char picture[4] = {'#', '.', '#', '#'};
  Using(40, picture, 1.25f);
  EXPECT_EQ(std::string(picture, 4), "1.25");
}

// "f8.3" gives "####.###", whose units place is column 4. The minus sign moves to column 3 to make
// room for the zero.
TEST(Using, TheUsualSequenceOfAMaskStep) {
  std::string picture = Susing("f8.3");
  Using(8, picture, -1.0f / 3.0f);
  EXPECT_EQ(picture, "  -0.333");
}

TEST(SmallComparisons, IrdAndIrr) {
  struct Case {
    float x;
    int sign;
  };
  // 0.00001f is the tolerance itself and already counts as nonzero, because the test in Ird is a
  // strict "less than".
  const Case cases[] = {
      {0.000009f, 0}, {0.00001f, 1}, {-0.000009f, 0}, {-0.00001f, -1}, {-0.5f, -1},
      {0.0f, 0},      {-0.0f, 0},     {1.0e30f, 1},    {std::nanf(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Ird(c.x), c.sign) << c.x;
  EXPECT_EQ(Irr(3, 3), 1);
  EXPECT_EQ(Irr(3, -3), 0);
  EXPECT_EQ(Irr(0, 0), 1);
}

// The pattern comes first here, while wildcard takes the name first; the failure message follows
// the order of the table.
struct WildCase {
  const char* pattern;
  const char* name;
  bool match;
};

// In "P*-*3" against "POS-A3" the "-" is found at position 4 and the "3" is then tied to position
// 6. In "W*1*" the "1" is found at position 5 of "WAND1X" and the last star takes the "X".
TEST(Wildcard, PositionNamesAgainstPatterns) {
  const WildCase cases[] = {
      {"W*", "W1", true},      {"W*", "WAND", true},   {"W*", "W", true},
      {"W*", "AW1", false},    {"W?", "W1", true},     {"W?", "W12", false},
      {"W?", "W", false},      {"*12", "W12", true},   {"*12", "W123", false},
      {"*12", "12", true},     {"*12", "2", false},    {"A*C*", "ABCD", true},
      {"A*C*", "ABD", false},  {"A*C", "ABC", true},   {"A*C", "ABCD", false},
      {"A*ABC", "ABC", true},  // the tied end run may reuse matched characters
      {"A*ABC", "AXABC", true}, {"A*B*", "A", false},  {"*", "WAND", true},
      {"*", "", true},         {"**", "W1", true},     {"**", "", true},
      {"", "", true},          {"", "W1", false},      {"W1", "W1", true},
      {"W1", "W12", false},    {"W12", "W1", false},   {"w1", "W1", false},
      // A "*" before a "?" matches the empty run; there is no going back.
      {"?1", "W1", true},      {"*?", "W", true},      {"*?", "W1", false},
      {"*?2", "12", true},     {"*?2", "W12", false},  {"*?2", "2", false},     {"W*1*", "WAND1X", true}, {"P*-*3", "POS-A3", true},
      {"*ABC", "AB", false},   {"W 1", "W 1", true},   {"W*D", "WAND", true},
  };
  for (const auto& c : cases) {
    // The 16 here and the n of 16 in the call belong together; with a smaller n, longer texts
    // would be cut before they are compared.
    const std::string name = vx::Text<16>(c.name).str();
    const std::string pattern = vx::Text<16>(c.pattern).str();
    EXPECT_EQ(wildcard(16, name, pattern), c.match) << "'" << c.pattern << "' / '" << c.name << "'";
  }
}

// The texts differ from their third character on, so n of 2 matches and n of 3 does not.
TEST(Wildcard, OnlyTheFirstNCharactersCount) {
  EXPECT_TRUE(wildcard(2, "W1xyz", "W1abc"));
  EXPECT_FALSE(wildcard(3, "W1xyz", "W1abc"));
  EXPECT_TRUE(wildcard(16, "W1", "W1              "));  // shorter texts: blanks
  // With n of 0 both texts are cut to nothing and therefore match.
  EXPECT_TRUE(wildcard(0, "W1", "X"));
}

}  // namespace
}  // namespace vx::input
