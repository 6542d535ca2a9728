#include "input/mask_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/mask_text.h"
#include "runtime/textfile.h"

namespace vx::input {
namespace {

struct Read {
  MaskScan scan;
  std::vector<MaskElement> elements;
  std::vector<std::vector<std::string>> firstLines;  // line 1 of each element as seen
};

Read ScanText(std::string_view text, std::int32_t number, LoadedMask& loaded, PullDefinitions& pulls) {
  const std::vector<std::string> lines = SplitTextLines(text);
  Read r;
  r.scan = ScanMask(LinesSource(lines), number, loaded, pulls, [&](const MaskElement& e) {
    r.elements.push_back(e);
    r.firstLines.push_back({std::string(Trimmed((*e.lines)[0].view()))});
  });
  return r;
}

// Mask 3 with two elements, then mask 7 with text lines and a box.
constexpr std::string_view kTwoMasks =
    "lines before the first mask are ignored\r\n"
    "#\r\n"
    "    3\r\n"
    "    1\r\n"
    "2 5 1 10\r\n"
    "mask three\r\n"
    "-\r\n"
    "    4\r\n"
    "0 0 0\r\n"
    "#\r\n"
    "    7\r\n"
    "    1\r\n"
    "4 10 2 20\r\n"
    "first line\r\n"
    "second line\r\n"
    "-\r\n"
    "    2*\r\n"
    "10 5 1 30 0 0\r\n"
    "box text\r\n"
    "-\r\n"
    "    1\r\n"
    "20 1 1 5\r\n"
    "after\r\n"
    "#\r\n";

TEST(ScanMask, SkipsOtherMasksAndKeepsTheMarkedElement) {
  LoadedMask loaded;
  PullDefinitions pulls;
  const Read r = ScanText(kTwoMasks, 7, loaded, pulls);
  ASSERT_EQ(r.scan.outcome, MaskOutcome::kComplete);
  ASSERT_EQ(r.elements.size(), 3u);
  EXPECT_EQ(r.elements[0].kind, 1);
  EXPECT_EQ(r.elements[1].kind, 2);
  EXPECT_EQ(r.elements[1].marker, '*');
  EXPECT_EQ(r.firstLines[0][0], "first line");
  EXPECT_EQ(r.firstLines[2][0], "after");
  EXPECT_EQ(r.elements[0].fileLine, 12);
  // The marked box is the mask's own; the element after it is not stored.
  EXPECT_EQ(loaded.params[0], 10);
  EXPECT_EQ(loaded.params[3], 30);
  EXPECT_EQ(loaded.lines[0], "box text");
  // Line 2 of the box's store is what the text element left in the buffer.
  EXPECT_EQ(loaded.lines[1], "second line");
  EXPECT_EQ(r.scan.lineCounter, 13);
}

TEST(ScanMask, NegativeNumberReadsTheSameMask) {
  LoadedMask loaded;
  PullDefinitions pulls;
  const Read r = ScanText(kTwoMasks, -3, loaded, pulls);
  ASSERT_EQ(r.scan.outcome, MaskOutcome::kComplete);
  ASSERT_EQ(r.elements.size(), 2u);
  // No marked element: the last one is kept, its P3 of 0 leaves the buffer
  // whose first line holds the parameter line.
  EXPECT_EQ(loaded.params, (std::array<std::int32_t, kMaskParams>{}));
  EXPECT_EQ(loaded.lines[0], "0 0 0");
}

TEST(ScanMask, TwoMarkedElementsKeepTheFirst) {
  LoadedMask loaded;
  PullDefinitions pulls;
  ScanText("#\n1\n    1*\n1 1 1 5\none\n-\n    1*\n2 2 1 5\ntwo\n#\n", 1, loaded, pulls);
  EXPECT_EQ(loaded.lines[0], "one");
  EXPECT_EQ(loaded.params[0], 1);
}

TEST(ScanMask, ATextLineBeginningWithHashStartsAMask) {
  LoadedMask loaded;
  PullDefinitions pulls;
  // The "#" text line of mask 3 is taken as a start line, the line after it
  // as the number 7, and the rest of mask 3 as the elements of mask 7.
  const Read r = ScanText("#\n3\n1\n1 1 2 5\n#\n7\n1\n1 1 1 5\nfrom three\n#\n#\n7\n#\n", 7, loaded, pulls);
  EXPECT_EQ(r.scan.outcome, MaskOutcome::kComplete);
  EXPECT_EQ(loaded.lines[0], "from three");
}

TEST(ScanMask, MoreThan24LinesReadTheNextAsSeparator) {
  std::string text = "#\n1\n1\n1 1 30 80\n";
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
  text += "#\n";
  LoadedMask loaded;
  PullDefinitions pulls;
  const Read r = ScanText(text, 1, loaded, pulls);
  // Line 25 is the separator (not "#"): line 26 is taken as the next
  // element line, 27 as its parameters (all words not numbers: 0).
  ASSERT_GE(r.elements.size(), 1u);
  EXPECT_EQ(r.elements[0].lineCount, 24);
  EXPECT_EQ(r.elements[0].params[2], 30);
  EXPECT_EQ(loaded.lines[23], "line 24");
  EXPECT_EQ(r.scan.outcome, MaskOutcome::kReadError);  // "line 26" is no kind
}

TEST(ScanMask, FailuresTellTheLineCounterAndStatus) {
  struct Case {
    const char* name;
    std::string text;
    MaskOutcome outcome;
    std::int32_t counter;
  };
  const Case cases[] = {
      {"missing mask", "#\n1\n1\n0 0 0\n#\n", MaskOutcome::kNotFound, 0},
      {"empty file", "", MaskOutcome::kNotFound, 0},
      {"no closing line", "#\n9\n1\n1 1 1 5\ntext\n", MaskOutcome::kNotFound, 3},
      {"end inside the lines", "#\n9\n1\n1 1 3 5\nonly one\n", MaskOutcome::kNotFound, 3},
      {"kind not a number", "#\n9\n1\n1 1 1 5\ntext\n-\nabc\n", MaskOutcome::kReadError, 4},
      {"mask number not a number", "#\nx9\n", MaskOutcome::kReadError, 0},
  };
  for (const Case& c : cases) {
    LoadedMask loaded;
    PullDefinitions pulls;
    const Read r = ScanText(c.text, 9, loaded, pulls);
    EXPECT_EQ(r.scan.outcome, c.outcome) << c.name;
    EXPECT_EQ(r.scan.lineCounter, c.counter) << c.name;
    if (c.outcome == MaskOutcome::kReadError) {
      EXPECT_EQ(r.scan.status, 9) << c.name;
    }
  }
}

TEST(ScanMask, AFailedReadOfTheFileCarriesItsStatus) {
  int calls = 0;
  LoadedMask loaded;
  PullDefinitions pulls;
  const MaskScan s = ScanMask(
      [&](std::string& line) {
        static const char* lines[] = {"#", "    5", "    1"};
        if (calls < 3) {
          line = lines[calls++];
          return 0;
        }
        return 7;
      },
      5, loaded, pulls);
  EXPECT_EQ(s.outcome, MaskOutcome::kReadError);
  EXPECT_EQ(s.status, 7);
  EXPECT_EQ(s.lineCounter, 1);
}

TEST(ScanMask, LongLinesAreCutAndShortOnesPadded) {
  LoadedMask loaded;
  PullDefinitions pulls;
  ScanText("#\n1\n1\n1 1 1 80\n" + std::string(85, 'x') + "\n#\n", 1, loaded, pulls);
  EXPECT_EQ(loaded.lines[0].view(), std::string(80, 'x'));
  ScanText("#\n1\n1\n1 1 1 80\nab\n#\n", 1, loaded, pulls);
  EXPECT_EQ(loaded.lines[0].view(), Padded("ab", 80));
}

TEST(ScanMask, PullDefinitionsBeyondTheTenthAreSkipped) {
  std::string text = "#\n1\n";
  for (int i = 1; i <= 12; ++i) {
    text += "5\n1 1 1 10 " + std::to_string(i) + "\nentry " + std::to_string(i) + "\n";
    text += i == 12 ? "#\n" : "-\n";
  }
  LoadedMask loaded;
  PullDefinitions pulls;
  pulls.count = 4;
  const Read r = ScanText(text, 1, loaded, pulls);
  ASSERT_EQ(r.scan.outcome, MaskOutcome::kComplete);
  EXPECT_EQ(pulls.count, 10);
  EXPECT_EQ(pulls.defs[9].kind, 10);
  EXPECT_EQ(pulls.defs[9].entries[0], "entry 10");
  EXPECT_EQ(r.elements[9].pullNumber, 10);
  EXPECT_EQ(r.elements[10].pullNumber, 0);
  // A mask that is not found still restarts the numbering.
  ScanText(text, 2, loaded, pulls);
  EXPECT_EQ(pulls.count, 0);
}

TEST(MaskMessages, FieldsInTheirColumns) {
  const std::string nf = MaskNotFoundText("MWEIN.MSK", -7);
  ASSERT_EQ(nf.size(), 56u);
  EXPECT_EQ(nf, "    Maskennummer   7 in MWEIN.MSK    nicht gefunden!    ");
  const std::string re = MaskReadErrorText("MWEIN.MSK", 12, 4, 9);
  ASSERT_EQ(re.size(), 56u);
  EXPECT_EQ(re, " Lesefehler in MWEIN.MSK    Nr.:  12/  4 - ERROR=     9 ");
}

TEST(LoadedMaskQueries, OutsideTheTablesGiveBlankAndZero) {
  loadedMask().lines[0] = "first";
  loadedMask().params[14] = 15;
  EXPECT_EQ(msktxt(1), "first");
  EXPECT_EQ(msktxt(0).view(), std::string(80, ' '));
  EXPECT_EQ(msktxt(25).view(), std::string(80, ' '));
  EXPECT_EQ(mskpar(15), 15);
  EXPECT_EQ(mskpar(16), 0);
  EXPECT_EQ(mskpar(0), 0);
}

// The definitions of one mask: numbers in columns 12-14, a text list with
// its value texts behind the width, and one with no key at all.

TEST(MaskText, WordsOfConfigurationLines) {
  std::int32_t pos = 1, v = -1;
  const std::string_view line = "  12 -3 x4  ";
  Lmrbco(12, line, pos, v);
  EXPECT_EQ(v, 12);
  EXPECT_EQ(pos, 5);
  Lmrbco(12, line, pos, v);
  EXPECT_EQ(v, -3);
  bool ok = true;
  Lmrbco(12, line, pos, v, &ok);
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(ok);
  Lmrbco(12, line, pos, v, &ok);  // nothing left
  EXPECT_EQ(v, 0);

  std::string out(12, ' ');
  pos = 1;
  Lmwbco(out, pos, 640);
  Lmwbco(out, pos, -5);
  Lmwbco(out, pos, 12345);  // "(I4)" cannot hold it: four asterisks
  EXPECT_EQ(out, "640 -5 **** ");
  EXPECT_EQ(pos, 13);
  Lmwbco(out, pos, 7);  // beyond the text: nothing written
  EXPECT_EQ(out, "640 -5 **** ");

  EXPECT_EQ(Lmstrl(10, "ab   "), 2);
  EXPECT_EQ(Lmstrl(10, "     "), 1);
  EXPECT_EQ(Lmstrl(2, "abcd"), 2);

  std::string target = "......";
  Lmspr2(0, 0, 4, "xy", target);
  EXPECT_EQ(target, "xy....");

  EXPECT_EQ(TakeOverMasks("10000001" "01", 10), (std::array<std::int32_t, 4>{0x81, 0x02, 0, 0}));
  EXPECT_EQ(TakeOverMasks("11111111", 3), (std::array<std::int32_t, 4>{0x07, 0, 0, 0}));
}

}  // namespace
}  // namespace vx::input
