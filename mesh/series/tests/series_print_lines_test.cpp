/*
 * Compares the printed lines with literal strings, so a shifted column fails as surely as a wrong
 * value. Rows are built from the series defaults or by hand, then changed only in the cells that
 * matter to the case.
 */
#include "mesh/series/series_print_lines.h"

#include <gtest/gtest.h>

#include "mesh/series/series.h"

namespace vx::mesh {
namespace {

TEST(SeriesPrintLines, StorageMatAndLinearItem) {
  SeriesTableData t;
  Name n;
  SetStorageRowDefaults(t.values, n, 1);
  t.names[1] = Name("Q188A");
  t.values.at(1, sm::kShortNo) = -188.0f;
  t.values.at(1, sm::kAsLong) = t.values.at(1, sm::kAsTrans) = 1.88f;
  // Row 2 skips the defaults, so its mat flag stays 0 and it prints as a linear item with "N".
  t.names[2] = Name("STAB 6");
  t.values.at(2, sm::kShortNo) = 6.0f;
  t.values.at(2, sm::kGroup) = 1.0f;
  t.values.at(2, sm::kWeight) = 0.222f;
  t.values.at(2, sm::kLength) = 2.0f;
  t.values.at(2, sm::kOverlapTrans) = -0.6f;
  const auto mat = StorageMatPrintLines(t, 1);
  EXPECT_EQ(mat[0], "Q188A              J     1     N     4.500   6.000   0.250    1.88");
  EXPECT_EQ(mat[1], "            -188                             2.150   0.250    1.88");
  const auto bar = StorageMatPrintLines(t, 2);
  EXPECT_EQ(bar[0], "STAB 6             N     1     N     0.222   2.000   0.000");
  EXPECT_EQ(bar[1], "               6                                    -0.600");
}

TEST(SeriesPrintLines, ListMatTypesDoubleBarsAndOverlapsInMillimetres) {
  SeriesTableData t;
  Name n;
  SetListRowDefaults(t.values, n, 1);
  t.values.at(1, lm::kDL1) = 8.0f;
  t.values.at(1, lm::kDS1) = 1.0f;
  t.values.at(1, lm::kGL1) = 0.395f;
  t.names[1] = Name("L1");
  const std::array<std::string, 3> words = {" FeMa-L", " FeMa-Q", " FeMa-LQ"};
  struct Case { float type; std::string first; };
  // Type 2 gives just the 16-character name; types 4 and 5 give 20 + 8 characters.
  const Case cases[] = {{2.0f, "L1              "},
                        {4.0f, "L1                   FeMa-Q "},
                        {5.0f, "L1                   FeMa-LQ"}};
  for (const auto& c : cases) {
    t.values.at(1, lm::kType) = c.type;
    EXPECT_EQ(ListMatPrintLines(t, 1, words)[0], c.first) << c.type;
  }
  const auto l = ListMatPrintLines(t, 1, words);
  // The cut at 29 characters ends on the first digit of the weight. The "d" follows only the first
  // diameter, since only its double-bar cell is set.
  EXPECT_EQ(l[1].substr(0, 29), "    12.000  150  8.0d  6.0  0");
  // Offset 56 is where the four-digit lengthwise overlap begins, printed in millimetres.
  EXPECT_EQ(l[1].substr(56, 4), " 300");
}

TEST(SeriesPrintLines, SpecialLengthsAndHeading) {
  SeriesTableData t;
  Name n;
  SetStorageRowDefaults(t.values, n, 1);
  t.names[1] = Name("R257A");
  t.values.at(1, sm::kSpecialLength) = 5.5f;
  t.values.at(1, sm::kSpecialWidth) = 2.0f;
  const std::string s = SpecialLengthPrintLine(t, 1);
  // The mat format yields 60 characters, so the last three blanks come from the padding.
  EXPECT_EQ(s.size(), 63u);
  EXPECT_EQ(s, "R257A              j      6.00    2.15      5.50        2.00   ");
  EXPECT_EQ(SeriesNumberHeading(3, Name("Eigene")), "Nr. 3  Eigene          ");
}

}  // namespace
}  // namespace vx::mesh
