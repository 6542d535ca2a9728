// The lines of the mat list: storage lines, list-row lines and the fitting
// of long designations.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "mesh/output/mat_list.h"

namespace vx::mesh {
namespace {

// A whole position number prints without decimals, any other with two, and the columns behind it
// stay in place. Flag 0 blanks the width. The weight of one piece is derived from the row weight:
// 75.68 / 3 = 25.23.
TEST(MatListLines, StorageLineByPositionAndMatFlag) {
  struct Case {
    float position, flag;
    std::string line;
  };
  const std::vector<Case> cases = {
      {12.0f, 1.0f, "  12        3  Q257A              6.000  2.150   25.23       75.68"},
      {12.5f, 1.0f, "  12.50     3  Q257A              6.000  2.150   25.23       75.68"},
      {12.0f, 0.0f, "  12        3  Q257A              6.000          25.23       75.68"},
  };
  for (const Case& c : cases) {
    const std::array<float, 10> row = {c.position, 3.0f, c.flag, 6.0f, 2.15f, 75.68f, 0, 0, 0, 0};
    EXPECT_EQ(StorageLine(row.data(), "Q257A"), c.line) << c.position << " " << c.flag;
  }
  const std::array<float, 10> empty = {4.0f, 0.0f, 1.0f, 6.0f, 2.15f, 0.0f, 0, 0, 0, 0};
  // With a quantity of 0 the weight of one piece prints as 0.00 instead of a division by zero.
  EXPECT_EQ(StorageLine(empty.data(), "Q257A").substr(47, 7), "   0.00");
}

// Builds a list row whose values differ enough to show a swapped column. The wire counts share one
// number: 2.004 stands for 2 and 4, 1.002 for 1 and 2. Binary floats do not hold such fractions
// exactly, so the second count has to be rounded, not cut off.
std::array<float, 25> ListRow(float position, float pieces, float type) {
  std::array<float, 25> c{};
  c[0] = position;
  c[1] = pieces;
  c[2] = type;
  c[3] = 5.0f;     // length
  c[4] = 2.3f;     // width
  c[5] = 120.0f;   // row weight
  c[6] = 150.0f;   // aL
  c[8] = 8.5f;     // DL2
  c[9] = 2.004f;   // nl, nr
  c[10] = 25.0f;
  c[11] = 25.0f;
  c[12] = 250.0f;  // aQ
  c[14] = 6.0f;
  c[15] = 1.002f;
  c[16] = 50.0f;
  c[17] = 50.0f;
  c[18] = 6.0f;    // DL1
  c[19] = 6.0f;
  c[21] = 1.25f;
  c[22] = 0.5f;
  c[23] = 2.0f;
  c[24] = 0.75f;
  return c;
}

TEST(MatListLines, FirstLineFitsLongDesignations) {
  struct Case {
    float position, pieces;
    std::string name, line;
  };
  // A designation longer than 14 characters takes its room from the blanks before the quantity.
  // When a wide position and quantity leave none, as in the last case, the first diameter shrinks
  // from 6.0 to 6, so the columns after it keep their place.
  const std::vector<Case> cases = {
      {7.0f, 12.0f, "FL10-150/8-250", "   7      12 FL10-150/8-250 150  6.0   8.5   2  4   25   25  5.000"},
      {7.0f, 12.0f, "FL10-150/8-250AB", "   7    12 FL10-150/8-250AB 150  6.0   8.5   2  4   25   25  5.000"},
      {7.5f, 12.0f, "FL10-150/8-250A", "   7.50  12 FL10-150/8-250A 150  6.0   8.5   2  4   25   25  5.000"},
      {1234.5f, 1500.0f, "FL10-150/8-250AB", "1234.50 1500 FL10-150/8-250AB 150  6   8.5   2  4   25   25  5.000"},
  };
  for (const Case& c : cases) {
    const auto row = ListRow(c.position, c.pieces, 2.0f);
    const std::vector<std::string> lines = ListRowLines(row.data(), c.name);
    ASSERT_EQ(lines.size(), 2u) << c.name;
    EXPECT_EQ(lines[0], c.line + std::string(66 - c.line.size(), ' ')) << c.name;
  }
}

TEST(MatListLines, SecondAndThirdLineByType) {
  // Type 5 prints four dimensions in two groups. Type 4 keeps only the second group, moved into
  // the place of the first, and type 2 has no third line. Type 6 prints position, quantity and
  // name, then a blank line.
  auto row = ListRow(3.0f, 2.0f, 5.0f);
  std::vector<std::string> lines = ListRowLines(row.data(), "FeMa");
  ASSERT_EQ(lines.size(), 3u);
  // The weight of one mat is the row weight over the pieces: 120 / 2 = 60.00.
  EXPECT_EQ(lines[1], "          60.00     120.00  250  6.0   6.0   1  2   50   50  2.300");
  EXPECT_EQ(lines[2].substr(0, 15), "        FeMa-LQ");
  EXPECT_EQ(lines[2].substr(15, 24), "  Lk= 1.250m  Ak= 0.500m");
  EXPECT_EQ(lines[2].substr(42, 24), "  Bk= 2.000m  Rk= 0.750m");
  row[2] = 4.0f;
  lines = ListRowLines(row.data(), "FeMa");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].substr(15, 24), "  Bk= 2.000m  Rk= 0.750m");
  EXPECT_EQ(lines[2].substr(39), std::string(27, ' '));
  row[2] = 2.0f;
  EXPECT_EQ(ListRowLines(row.data(), "FeMa").size(), 2u);
  row[2] = 6.0f;
  lines = ListRowLines(row.data(), "FeMa");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 29), "   3       2 FeMa            ");
  EXPECT_EQ(lines[1], " ");
}

}  // namespace
}  // namespace vx::mesh
