// The readers of the help files: names, error texts, the bounds of every
// index record, and the two small helpers of the checks and lists.
#include <gtest/gtest.h>

#include <string>

#include "input/help_files.h"

namespace {

using namespace vx::input;

// Builds one index record through FormatHelpIndexRecord, so the tests need not spell out its
// columns. The box takes column, row, width and height in that order.
std::string Rec(int first, int last, std::string_view pic, int c, int r, int w, int h) {
  HelpIndexRecord rec;
  rec.first = first;
  rec.last = last;
  rec.picture = pic;
  rec.box = {c, r, w, h};
  return FormatHelpIndexRecord(rec);
}

std::string TextLines(int n) {
  std::string s;
  for (int k = 1; k <= n; ++k) s += vx::Padded("Zeile " + std::to_string(k), 78);
  return s;
}

// The second key has no blank in its ten characters, and the expected names keep only the first
// nine.
TEST(HelpFiles, NamesComeFromTheKeyUpToItsFirstBlank) {
  EXPECT_EQ(HelpFileNamesFor("mauer     ").index, "mauer.num");
  EXPECT_EQ(HelpFileNamesFor("mauer     ").text, "mauer.hlp");
  EXPECT_EQ(HelpFileNamesFor("ABCDEFGHIJ").index, "ABCDEFGHI.num");
  EXPECT_EQ(HelpFileNamesFor("ABCDEFGHIJ").text, "ABCDEFGHI.hlp");
}

// The number field is three characters wide: -34 and 7 fit, while -100 and 1000 need four and show
// asterisks. The file name is padded to 14, which with 11 characters before it and 17 after it
// makes 42.
TEST(HelpFiles, ErrorTextsAreFortyTwoCharacters) {
  EXPECT_EQ(HelpFileMissingText("mauer.num"), "HILFEFILE \"mauer.num     \" NICHT VORHANDEN");
  EXPECT_EQ(HelpRecordErrorText(-34), "HILFENR. -34 FALSCH BZW. NICHT BESCHRIEBEN");
  EXPECT_EQ(HelpRecordErrorText(7), "HILFENR.   7 FALSCH BZW. NICHT BESCHRIEBEN");
  EXPECT_EQ(HelpRecordErrorText(-100), "HILFENR. *** FALSCH BZW. NICHT BESCHRIEBEN");
  EXPECT_EQ(HelpRecordErrorText(1000), "HILFENR. *** FALSCH BZW. NICHT BESCHRIEBEN");
  EXPECT_EQ(HelpFileMissingText("x.hlp").size(), 42u);
}

TEST(HelpFiles, PositiveNumbersStandInTheBandNegativeOnesInTheirBox) {
  std::string index = std::string(4 * 28, ' ') + Rec(40, 42, "", 5, 5, 30, 3);
  HelpFileSet files{HelpFileNamesFor("t"), index, TextLines(42)};
  const auto band = ReadHelpText(files, 5);
  ASSERT_TRUE(band.ok) << band.error;
  EXPECT_EQ(band.box, (HelpBox{2, 21, 78, 3}));
  ASSERT_EQ(band.lines.size(), 3u);
  EXPECT_EQ(band.lines[0], vx::Padded("Zeile 40", 78));
  EXPECT_EQ(band.lines[2], vx::Padded("Zeile 42", 78));
  const auto box = ReadHelpText(files, -5);
  ASSERT_TRUE(box.ok);
  EXPECT_EQ(box.box, (HelpBox{5, 5, 30, 3}));
  EXPECT_EQ(box.lines[1], vx::Padded("Zeile 41", 30));
}

// Each row breaks one rule of a record, and the reader must then give the record error and no
// lines at all, not a part of the text.
TEST(HelpFiles, BadRecordsGiveTheRecordError) {
  struct Case {
    const char* what;
    std::string record;
    std::int32_t number;
  };
  // 8 + 12 + 8 characters make the full 28, so this record fails for the "xx" in its width field
  // and not for its length.
  const std::string bad = std::string("   1   5") + std::string(12, ' ') + " 1 1xx 5";
  const Case cases[] = {
      {"last before first", Rec(3, 2, "", 1, 1, 10, 2), -1},
      {"25 lines", Rec(1, 25, "", 1, 1, 10, 25), -1},
      {"24 lines in the band", Rec(1, 24, "", 1, 1, 10, 24), 1},
      {"first line 0", Rec(0, 2, "", 1, 1, 10, 3), -1},
      {"box off the grid", Rec(1, 2, "", 75, 1, 10, 2), -1},
      {"box below the grid", Rec(1, 2, "", 1, 25, 10, 2), -1},
      {"text box of 80", Rec(1, 2, "", 1, 1, 80, 2), -1},
      {"width not a number", bad, -1},
      {"line beyond the text file", Rec(30, 31, "", 1, 1, 10, 2), -1},
      {"blank record", std::string(28, ' '), -1},
      {"short record", Rec(1, 2, "", 1, 1, 10, 2).substr(0, 27), -1},
  };
  for (const Case& c : cases) {
    HelpFileSet files{HelpFileNamesFor("t"), c.record, TextLines(29)};
    const auto t = ReadHelpText(files, c.number);
    EXPECT_FALSE(t.ok) << c.what;
    EXPECT_EQ(t.error, HelpRecordErrorText(c.number)) << c.what;
    EXPECT_TRUE(t.lines.empty()) << c.what;
  }
  // Beyond the end of the index.
  HelpFileSet files{HelpFileNamesFor("t"), Rec(1, 1, "", 1, 1, 10, 1), TextLines(1)};
  // The index holds a single record, so numbers 34 and 2 have none, whichever sign or reader is
  // used.
  EXPECT_EQ(ReadHelpText(files, -34).error, "HILFENR. -34 FALSCH BZW. NICHT BESCHRIEBEN");
  EXPECT_FALSE(ReadHelpPicture(files, 2).ok);
}

// std::nullopt stands for a file that is not there. When both are missing the error names the
// index, so that one is checked first; a picture needs the index alone and still succeeds without
// the text file.
TEST(HelpFiles, MissingFilesNameTheFile) {
  HelpFileSet none{HelpFileNamesFor("mauer"), std::nullopt, std::nullopt};
  EXPECT_EQ(ReadHelpText(none, -1).error, HelpFileMissingText("mauer.num"));
  EXPECT_EQ(ReadHelpPicture(none, 1).error, HelpFileMissingText("mauer.num"));
  HelpFileSet noText{HelpFileNamesFor("mauer"), Rec(1, 1, "", 1, 1, 10, 1), std::nullopt};
  EXPECT_EQ(ReadHelpText(noText, -1).error, HelpFileMissingText("mauer.hlp"));
  EXPECT_TRUE(ReadHelpPicture(noText, 1).ok);
}

// Intervals that only touch do not overlap, and neither do two identical ones, because no end of
// one lies strictly inside the other.
TEST(HelpHelpers, IntervalNeedsAnEndStrictlyInside) {
  struct Case {
    float a1, a2, b1, b2;
    bool overlap;
  };
  const Case cases[] = {
      {0, 1, 0, 1, false}, {0, 1, 1, 2, false}, {0, 2, 1, 3, true},    {1, 3, 0, 2, true},
      {0, 3, 1, 2, true},  {1, 2, 0, 3, true},  {0, 1, 2, 3, false},   {0, 1, 1.000001f, 2, false},
      {0, 1, 0.99f, 2, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Interval(c.a1, c.a2, c.b1, c.b2), c.overlap) << c.a1 << ".." << c.a2 << " " << c.b1 << ".." << c.b2;
}

// Results are 1-based, with 0 for not found. A length of 2 hides the "z" at position 3, and a
// length of 10 is harmless on a text of three characters.
TEST(HelpHelpers, ChintFindsTheFirstWithinTheLength) {
  EXPECT_EQ(Chint('e', "Iez", 3), 2);
  EXPECT_EQ(Chint('x', "Iez", 3), 0);
  EXPECT_EQ(Chint('z', "Iez", 2), 0);
  EXPECT_EQ(Chint('I', "Iez", 0), 0);
  EXPECT_EQ(Chint('z', "Iez", 10), 3);
}

}  // namespace
