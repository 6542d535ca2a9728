// The configuration file, its word routines and the shared-record accessors.
#include <cstring>

#include "platform/tessera/tessera.h"
#include "project/bconf.h"
#include "project/records.h"
#include "project/tests/fixture.h"

namespace vx::project {
namespace {

using Config = testing::SuiteFixture;

TEST_F(Config, LineFifteenSetWriteBackAndSave) {
  auto lines = BlankBconf();
  lines[14] = "  1 22 3 4 5 ";
  Write("p1w/bconf", lines);
  std::int32_t status = 0;
  Lbconf(status, 1);
  // Value n is word n - 28 of this line, so value 30 is the second word, 22.
  for (int n = 29; n <= 33; ++n) EXPECT_EQ(BconfValue(n), (std::array{1, 22, 3, 4, 5})[n - 29]) << n;
  // Replacing 22 by 100 moves the words after it one column right, while the line in memory stays
  // 80 characters long.
  SetConfigValue(30, 100);
  EXPECT_EQ(bconf().lines[14].str(), Padded("  1 100 3 4 5 ", 80));
  const Bconf before = bconf();
  // Numbers 0 and 101 are out of range and must leave the values as they were.
  SetConfigValue(0, 7);
  SetConfigValue(101, 7);
  EXPECT_EQ(bconf().values, before.values);
  Sbconf(status, 1);
  EXPECT_EQ(status, 0);
  const auto written = ReadLines("p1w/bconf");
  ASSERT_EQ(written.size(), 35u);
  // The saved line ends at its last word; the padding to 80 columns is not written.
  EXPECT_EQ(written[14], "  1 100 3 4 5");
  EXPECT_EQ(written[22], " ");  // a blank line keeps one character
}

TEST(ConfigWords, WordsAreRunsThatABlankFollows) {
  struct Case {
    const char* text;
    int w;
    std::int32_t value;
  } cases[] = {
      {"  0 0 640 350 210 297 ", 3, 640},
      {"  0 0 640 350 210 297 ", 6, 297},
      {"  0 0 640 350 210 297", 6, 0},  // no blank after the last word
      {"-12 7 ", 1, -12},
      {"", 1, 0},
  };
  for (const auto& c : cases) {
    // Starting from 99 shows that a word not found yields 0 and does not leave the variable alone.
    std::int32_t v = 99;
    Idp13(v, c.w, static_cast<std::int32_t>(std::strlen(c.text)), c.text);
    EXPECT_EQ(v, c.value) << c.text << " word " << c.w;
  }
  // A last word that reaches column 80 without a blank after it is not counted.
  std::string full = Padded(" 5 ", 77) + "123";
  // The text fills 77 columns before 123, which therefore ends exactly at column 80 with no blank
  // behind it.
  std::int32_t v = 9;
  Idp13(v, 2, 80, full);
  EXPECT_EQ(v, 0);
}

// The reader blanks control characters in the text itself, so it needs a writable string and
// leaves it changed for the caller.
TEST(ConfigWords, RealWordsAndControlCharacters) {
  std::string t = "1.5 2 0.0000001 3.12345678\t";
  float v = 0;
  ReadRealWord(v, 1, static_cast<std::int32_t>(t.size()), t, nullptr);
  EXPECT_FLOAT_EQ(v, 1.5f);
  ReadRealWord(v, 2, static_cast<std::int32_t>(t.size()), t, nullptr);
  EXPECT_FLOAT_EQ(v, 2.0f);
  // Seven decimals are still read as a real; word 4 below has one more.
  ReadRealWord(v, 3, static_cast<std::int32_t>(t.size()), t, nullptr);
  EXPECT_FLOAT_EQ(v, 1e-7f);
  // Eight decimals: read as an integer, which it is not.
  bool ok = true;
  ReadRealWord(v, 4, static_cast<std::int32_t>(t.size()), t, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(t.back(), ' ');  // the tab became a blank, ending word 4
}

TEST(ConfigWords, ReplaceWordShiftsTheRestOfTheLine) {
  std::string line = Padded("  0 0 640 350 ", 80);
  // Going from 640 to 1024 pushes 350 one column right, and from 1024 to 7 pulls it back three.
  // The line keeps 80 characters each time.
  ReplaceWord(1024, 3, 80, line);
  EXPECT_EQ(line, Padded("  0 0 1024 350 ", 80));
  ReplaceWord(7, 3, 80, line);
  EXPECT_EQ(line, Padded("  0 0 7 350 ", 80));
  ReplaceWord(-5, 1, 80, line);
  EXPECT_EQ(line, Padded("  -5 0 7 350 ", 80));
}

TEST_F(Config, BadWordsReadAsZeroWithOneWarningPerLine) {
  auto lines = BlankBconf();
  lines[4] = "  0 0 6x0 350 12345678901 297 ";
  Write("p1w/bconf", lines);
  std::int32_t status = 0;
  Lbconf(status, 1);
  EXPECT_EQ(BconfValue(8), 0);
  EXPECT_EQ(BconfValue(9), 350);
  EXPECT_EQ(BconfValue(10), 0);
  EXPECT_EQ(BconfValue(11), 297);
  // Two bad words in one line share a single message, which gives the line number counted from 1.
  const auto msgs = tessera_.calls("Error_Message");
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_NE(msgs[0].args[0].find("Zeile 5"), std::string::npos);
  EXPECT_NE(msgs[0].args[0].find("bconf"), std::string::npos);
}

TEST_F(Config, RealValuesShareTheirFourBytes) {
  auto lines = BlankBconf();
  lines[1] = "  29.7 -1.25 ";
  lines[3] = "   1.000 ";
  Write("p1w/bconf", lines);
  std::int32_t status = 0;
  Lbconf(status, 1);
  EXPECT_FLOAT_EQ(BconfReal(64), 29.7f);
  EXPECT_FLOAT_EQ(BconfReal(65), -1.25f);
  EXPECT_FLOAT_EQ(BconfReal(66), 1.0f);
}

TEST(ConfigAccess, UncheckedAccessorsAreChecked) {
  // There is no fixture here to reset the shared record, so values left by an earlier test in the
  // process are cleared first.
  bconf() = Bconf{};
  SetConfigValueOnly(101, 5);
  SetConfigValueOnly(0, 5);
  std::int32_t v = 3;
  Uwbcx(101, v);
  EXPECT_EQ(v, 0);
  SetConfigValueOnly(7, 640);
  Uwbcx(7, v);
  EXPECT_EQ(v, 640);
  EXPECT_TRUE(bconf().lines[4].blank());  // no write-back
}

TEST(ConfigAccess, DrucomModes) {
  ResetSharedRecords();
  struct Case {
    std::int32_t mode, n, value, result;
  } sets[] = {{1, 3, 2, 0}, {1, 41, 2, 1}, {2, 50, 9, 0}, {2, 51, 9, 1}, {3, 0, 4, 0},
              {4, 0, 6, 0}, {5, 0, 11, 0}, {6, 0, 12, 0}, {8, 0, 14, 0}, {103, 1, 0, 1},
              {104, 1, 0, 1}, {107, 1, 0, 1}, {0, 1, 0, 1}};
  // The order matters: these calls store what the reading modes below fetch. A result of 1 means
  // refused, as for number 41 in mode 1 or 51 in mode 2.
  for (auto c : sets) EXPECT_EQ(Drucom(c.mode, c.n, c.value), c.result) << c.mode;
  EXPECT_EQ(comdru().outputMode(), 2);
  EXPECT_EQ(comdru().printCounterA, 4);
  EXPECT_EQ(comdru().printCounterB, 6);
  struct Get {
    std::int32_t mode, n, expect;
  } gets[] = {{101, 3, 2}, {102, 50, 9}, {105, 0, 11}, {106, 0, 12}, {108, 0, 14}};
  // A reading mode is the storing mode plus 100, so 102 with number 50 returns the 9 stored by
  // mode 2.
  for (auto g : gets) {
    std::int32_t v = -1;
    EXPECT_EQ(Drucom(g.mode, g.n, v), 0);
    EXPECT_EQ(v, g.expect) << g.mode;
  }
  // A refused read must leave the caller's variable untouched.
  std::int32_t v = 77;
  EXPECT_EQ(Drucom(107, 1, v), 1);
  EXPECT_EQ(v, 77);
}

TEST(ConfigAccess, PrintHeaderItems) {
  ResetSharedRecords();
  SetPrintHeader(4, 20, "MAUERWERKSNACHWEIS12");
  EXPECT_EQ(printHeader().title.str(), Padded("MAUERWERKSNACHWEIS12", 49) + ".");
  SetPrintHeader(2, 60, std::string(60, 'a'));
  // Of the 60 characters given, 37 are kept; 12 blanks and the closing point fill the field to 50.
  EXPECT_EQ(printHeader().text1.str(), std::string(37, 'a') + std::string(12, ' ') + ".");
  SetPrintHeader(1, 20, "POSITION-NAME-LONG");
  EXPECT_EQ(printHeader().name.str(), "POSITION-NAME-LO");
  SetPrintHeader(5, 5, "4.50a");
  EXPECT_EQ(printHeader().version.str(), "4.50a");
}

TEST(ConfigAccess, SubstrBlankFillsBeyondTheSource) {
  std::string target = "xxxxxxxx";
  // Columns 2 to 6 take abc and two blanks; columns 1, 7 and 8 keep their x.
  Substr(target, 8, 2, 6, "abc", 3, 1, 3);
  EXPECT_EQ(target, "xabc  xx");
}

}  // namespace
}  // namespace vx::project
