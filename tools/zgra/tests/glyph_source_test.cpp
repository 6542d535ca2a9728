// The glyph source of the stroke font: the authoring rules the generator
// checks and the tables it lays out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/atomic_file.h"
#include "runtime/seqfile.h"
#include "tools/zgra/glyph_source.h"

namespace vx::zgra {
namespace {

// Feeds small glyph sources to BuildFont and checks the tables, the encoded strokes and the fault
// messages, then builds the font from the suite's test data. The first test also passes the tables
// through FontFileBytes and DecodeSeqFile, which ties the generator to the record framing.
TEST(GlyphSource, TablesAndSharedRanges) {
  const std::string src =
      "# two letters\n"
      "glyph space\n"
      "  0 60 0\n"
      "glyph \xC3\x84 +\n"  // Ä runs on into A
      "  0 10 56\n"
      "  1 10 60\n"
      "glyph A\n"
      "  0 5 0\n"
      "  1 25 48\n"
      "  1 45 0\n"
      "  0 60 0\n"
      "glyph #\n"
      "  2 0 0\n"
      "  1 -39 70\n"
      "  0 60 0\n";
  FontTables t;
  std::string error;
  ASSERT_TRUE(BuildFont(src, t, &error)) << error;
  ASSERT_EQ(t.strokes.size(), 10u);
  // Tables are indexed by character code minus 1, while the stroke numbers in them count from 1;
  // strokes itself is indexed from 0, so stroke 5 is strokes[4].
  EXPECT_EQ(t.first[' ' - 1], 1);
  EXPECT_EQ(t.last[' ' - 1], 1);
  EXPECT_EQ(t.first[0x8E - 1], 2);  // Ä: its dots and all of A
  EXPECT_EQ(t.last[0x8E - 1], 7);
  EXPECT_EQ(t.first['A' - 1], 4);
  EXPECT_EQ(t.last['A' - 1], 7);
  // An empty range has first above last; the zeros of a fresh FontTables would not satisfy this.
  EXPECT_GT(t.first['B' - 1], t.last['B' - 1]);  // no strokes
  // A stroke packs as pen * 10000 + (dx + 39) * 100 + (dy + 29): 1 25 48 gives 16477. The offsets
  // keep both fields within 0 to 99, so dx runs from -39 to 60 and dy from -29 to 70.
  EXPECT_EQ(t.strokes[4], 10000 + 64 * 100 + 77);
  EXPECT_EQ(t.strokes[7], 20000 + 39 * 100 + 29);  // a move with pen 2
  EXPECT_EQ(t.strokes[8], 10000 + 0 * 100 + 99);   // the extremes
  std::vector<std::string> records;
  ASSERT_TRUE(DecodeSeqFile(FontFileBytes(t), records).ok());
  ASSERT_EQ(records.size(), 3u);
  // 255 entries of two bytes each; the 10 strokes likewise take 20.
  EXPECT_EQ(records[0].size(), 510u);
  EXPECT_EQ(records[2].size(), 20u);
  // The low byte comes first.
  EXPECT_EQ(static_cast<unsigned char>(records[0][2 * (0x8E - 1)]), 2);
}

TEST(GlyphSource, AuthoringFaultsAreRefusedWithTheirLine) {
  struct Case {
    const char* src;
    const char* fault;
  } cases[] = {
      {"glyph A\n  0 61 0\n", "line 2: dx 61"},
      {"glyph A\n  0 0 -30\n", "line 2: dy -30"},
      {"glyph A\n  3 0 0\n", "line 2: pen 3"},
      {"glyph A\n  1 0 0\n  0 60 0\n", "does not begin with a move"},
      {"glyph A\n  0 0 0\n  1 60 0\n", "does not end with a move"},
      {"glyph A\n  0 60 0\nglyph A\n  0 60 0\n", "line 3: the character of line 1 again"},
      {"glyph \xE2\x82\xAC\n  0 60 0\n", "not one character of code page 850"},
      {"  0 60 0\n", "before the first glyph"},
      {"glyph A +\n  0 1 1\n", "needs a following glyph"},
      {"glyph A\n  0 x 0\n", "\"x\" is not a number"},
      {"glyph A\n  0 1\n", "PEN DX DY"},
  };
  for (const Case& c : cases) {
    FontTables t;
    std::string error;
    EXPECT_FALSE(BuildFont(c.src, t, &error)) << c.src;
    // Matches a part of the message, so the wording around it may change.
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
  std::string big = "glyph A\n";
  // Exactly 1250 strokes still build; the one added below must fail.
  for (int i = 0; i < 1250; ++i) big += "  0 60 0\n";
  FontTables t;
  std::string error;
  EXPECT_TRUE(BuildFont(big, t, &error)) << error;
  big += "  0 60 0\n";
  EXPECT_FALSE(BuildFont(big, t, &error));
  EXPECT_NE(error.find("more than 1250"), std::string::npos);
}

TEST(GlyphSource, TheSuiteFontBuilds) {
  std::string src;
  ASSERT_TRUE(ReadFile(VX_TEST_DATA "/glyphs.txt", src));
  FontTables t;
  std::string error;
  ASSERT_TRUE(BuildFont(src, t, &error)) << error;
  EXPECT_LE(t.strokes.size(), 1250u);
}

}  // namespace
}  // namespace vx::zgra
