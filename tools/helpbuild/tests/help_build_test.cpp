// The help builder: record layout, repeatability, and the refusals of broken
// sources, each named by file and line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/help_files.h"
#include "tools/helpbuild/help_build.h"

namespace {

using vx::helpbuild::BuildHelpSet;

// The texts stand out of number order (5, -2, 4) so that the builder has to sort them, leaving the
// sign aside. Number 5 has no box and gets a default one, -2 is a message in a box, 4 is a picture
// without text, and the empty line before "@-2" must not count as a third line of text 5.
const char* const kSource =
    "# fixture help set\n"
    "@5\n"
    "Wandhöhe in m\n"
    "zweite Zeile\n"
    "\n"
    "@-2\n"
    "box 10 18 44 3\n"
    "Fehler: Wert zu groß\n"
    "@4\n"
    "box 41 3 38 18\n"
    "picture BILD1.VMF\n";

TEST(HelpBuild, WritesFixedRecordsInOrderOfTheirNumbers) {
  std::vector<std::string> findings;
  const auto set = BuildHelpSet(kSource, "fix.txt", findings);
  ASSERT_TRUE(findings.empty()) << findings[0];
  // Records 1..5; 1 and 3 unused and blank.
  ASSERT_EQ(set.index.size(), 5u * 28u);
  EXPECT_EQ(set.index.substr(0, 28), std::string(28, ' '));
  EXPECT_EQ(set.index.substr(28, 28), "   1   1            101844 3");
  EXPECT_EQ(set.index.substr(56, 28), std::string(28, ' '));
  EXPECT_EQ(set.index.substr(84, 28), "   0   0BILD1.VMF   41 33818");
  EXPECT_EQ(set.index.substr(112, 28), "   2   3             22278 2");
  ASSERT_EQ(set.text.size(), 3u * 78u);
  // Code page 850: "ö" is 0x94, "ß" 0xE1; lines blank-padded.
  EXPECT_EQ(set.text.substr(0, 20), "Fehler: Wert zu gro\xE1");
  // Offset 78 starts the second text record; its 13 characters end at 91, and the other 65 must be
  // blanks.
  EXPECT_EQ(set.text.substr(78, 13), "Wandh\x94he in m");
  EXPECT_EQ(set.text.substr(91, 78 - 13), std::string(78 - 13, ' '));

  std::vector<std::string> again;
  const auto second = BuildHelpSet(kSource, "fix.txt", again);
  EXPECT_EQ(second.index, set.index);
  EXPECT_EQ(second.text, set.text);
}

TEST(HelpBuild, ItsFilesReadBackThroughTheProgramsReader) {
  std::vector<std::string> findings;
  const auto set = BuildHelpSet(kSource, "fix.txt", findings);
  vx::input::HelpFileSet files{vx::input::HelpFileNamesFor("fix"), set.index, set.text};
  const auto band = vx::input::ReadHelpText(files, 5);
  ASSERT_TRUE(band.ok) << band.error;
  EXPECT_EQ(band.box, (vx::input::HelpBox{2, 22, 78, 2}));
  ASSERT_EQ(band.lines.size(), 2u);
  EXPECT_EQ(band.lines[1], vx::Padded("zweite Zeile", 78));
  const auto msg = vx::input::ReadHelpText(files, -2);
  ASSERT_TRUE(msg.ok);
  EXPECT_EQ(msg.box, (vx::input::HelpBox{10, 18, 44, 3}));
  // Lines of a box come back with its width of 44, not with the 78 characters of the file record.
  EXPECT_EQ(msg.lines[0].size(), 44u);
  const auto pic = vx::input::ReadHelpPicture(files, 4);
  ASSERT_TRUE(pic.ok);
  EXPECT_EQ(pic.name.view(), "BILD1.VMF   ");
  EXPECT_EQ(pic.box, (vx::input::HelpBox{41, 3, 38, 18}));
}

std::string Lines(int n, std::string_view text) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(text) + "\n";
  return s;
}

TEST(HelpBuild, RefusesBrokenSourcesNamingFileAndLine) {
  struct Case {
    const char* what;
    std::string source;
    std::string finding;  // expected start of the first finding
  };
  const std::vector<Case> cases = {
      {"line of 79", "@1\nok\n" + std::string(79, 'x') + "\n", "bad.txt:3: line longer than 78"},
      {"line wider than box", "@-1\nbox 1 1 10 2\n12345678901\n", "bad.txt:3: line longer than its box"},
      {"24 lines in the band", "@3\n" + Lines(24, "a"), "bad.txt:25: text of more than 23 lines"},
      {"25 lines in a box", "@-3\nbox 1 1 10 25\n" + Lines(25, "a"), "bad.txt:27: text of more than 24 lines"},
      {"box off the grid", "@-1\nbox 70 1 12 1\nx\n", "bad.txt:2: box leaves the 80 x 25 grid"},
      {"box below the grid", "@-1\nbox 1 24 10 3\nx\n", "bad.txt:2: box leaves"},
      {"text box of 80", "@-1\nbox 1 1 80 1\nx\n", "bad.txt:1: text box wider than 78"},
      {"picture name of 13", "@2\nbox 1 1 10 3\npicture ABCDEFGHI.VMF\n", "bad.txt:3: picture name longer than 12"},
      {"number twice", "@7\na\n@-7\nbox 1 1 5 1\nb\n", "bad.txt:3: number -7 given twice"},
      {"not code page 850", "@1\nFläche \xE2\x82\xAC\n", "bad.txt:2: character that code page 850"},
      {"message without box", "@-4\nText\n", "bad.txt:1: message -4 needs a box"},
      {"bad number", "@x\n", "bad.txt:1: bad text number"},
      {"number 0", "@0\n", "bad.txt:1: bad text number"},
      {"text before any number", "Text\n@1\n", "bad.txt:1: text before"},
      {"box of three numbers", "@-1\nbox 1 1 5\nx\n", "bad.txt:2: box needs four integers"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> findings;
    const auto set = BuildHelpSet(c.source, "bad.txt", findings);
    ASSERT_FALSE(findings.empty()) << c.what;
    EXPECT_EQ(findings[0].substr(0, c.finding.size()), c.finding) << c.what << ": " << findings[0];
    EXPECT_TRUE(set.index.empty() && set.text.empty()) << c.what;
  }
}

// Sources exactly at the bounds must pass: 23 lines of 78 in the band, 24 in a box, and a picture
// box over the whole grid. The text file then has 23 + 24 = 47 records, as the picture adds none.
TEST(HelpBuild, AcceptsTheLimitsThemselves) {
  std::vector<std::string> findings;
  const std::string src = "@1\n" + Lines(23, std::string(78, 'x')) + "@-2\nbox 1 1 78 24\n" +
                          Lines(24, "y") + "@3\nbox 1 1 80 25\npicture ABCDEFGH.VMF\n";
  const auto set = BuildHelpSet(src, "lim.txt", findings);
  EXPECT_TRUE(findings.empty()) << findings[0];
  EXPECT_EQ(set.text.size(), 47u * 78u);
}

}  // namespace
