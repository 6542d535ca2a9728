/*
 * Checks the helpers of the in-memory series: number reading, keys and selector values, new-row
 * defaults, unit conversion and occupancy. The second test reuses one value table, so its
 * conversions run in sequence on the same row.
 */
#include "mesh/series/series.h"

#include <gtest/gtest.h>

namespace vx::mesh {
namespace {

TEST(Series, ShortDesignationNumbers) {
  struct Case { const char* designation; bool ok; int number; };
  // "Q188A" fails as four digits because of the "A" and is then read from three characters as 188,
  // made negative by the "Q".
  const Case cases[] = {
      {"Q188", true, -188},  {"Q188A", true, -188}, {"R257", true, 257}, {"R524A", true, 524},
      {"Q636A", true, -636}, {"SBA 5", true, -5}, {"K8", true, 8},     {"N94", true, 94},
      {"R-", false, 0},      {"XAB", false, 0},
  };
  for (const auto& c : cases) {
    int n = 0;
    EXPECT_EQ(ShortDesignationNumber(c.designation, n), c.ok) << c.designation;
    // The number is compared only after a successful reading.
    if (c.ok) {
      EXPECT_EQ(n, c.number) << c.designation;
    }
  }
}

TEST(Series, KeysSelectorAndLayouts) {
  EXPECT_EQ(SeriesKey(SeriesKind::kStorage, 3).view(), "TABM3   ");
  EXPECT_EQ(SeriesKey(SeriesKind::kList, 9).view(), "TABL9   ");
  EXPECT_EQ(SpecialLengthKey(1).view(), "SOND1   ");
  EXPECT_EQ(IndexRecordOf(Itab(SeriesKind::kStorage, 4)), 5);
  // List series 4 has selector 14 and therefore index record 15.
  EXPECT_EQ(IndexRecordOf(Itab(SeriesKind::kList, 4)), 15);
  EXPECT_TRUE(ItabIsList(14));
  EXPECT_EQ(ItabNumber(14), 4);
  EXPECT_EQ(PositionLayoutSource(1), sm::kMatFlag);
  EXPECT_EQ(PositionLayoutSource(11), sm::kShortNo);
  // A column past the eleventh gives 0, which is no valid column.
  EXPECT_EQ(PositionLayoutSource(12), 0);

  SeriesValues t;
  // Starts non-blank, so the check below proves that the defaults clear the name.
  Name n = "x";
  SetListRowDefaults(t, n, 2);
  EXPECT_TRUE(n.blank());
  EXPECT_EQ(t.at(2, lm::kUeDL), 300.0f);
  EXPECT_EQ(t.at(2, lm::kType), 0.0f);
  ListOverlapsToFile(t, 2);
  EXPECT_FLOAT_EQ(t.at(2, lm::kUeDL), 0.3f);
  // Brings 0.3 m back to 300 mm; the crosswise overlap is checked after the full round trip.
  ListOverlapsToEditor(t, 2);
  EXPECT_FLOAT_EQ(t.at(2, lm::kUeDQ), 300.0f);

  SetStorageRowDefaults(t, n, 1);
  StartSpecialLengths(t, 1);
  EXPECT_EQ(t.at(1, sm::kSpecialLength), 6.0f);
  EXPECT_FLOAT_EQ(t.at(1, sm::kSpecialWidth), 2.15f);

  SeriesIndex index;
  index.storageNames[1] = "A";
  index.listNames[1] = "B";
  index.listNames[9] = "C";
  index.storageNames[5] = "D";
  // Number 1 has both names and gives "3", number 5 only a storage name, number 9 only a list
  // name.
  EXPECT_EQ(SeriesOccupancy(index), "300010002");
}

}  // namespace
}  // namespace vx::mesh
