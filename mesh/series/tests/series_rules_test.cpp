/*
 * Checks the series rules on small tables and occupancy strings built in memory. Several tests
 * chain calls on the same data, so a later expectation depends on the steps before it.
 */
#include "mesh/series/series_rules.h"

#include <gtest/gtest.h>

namespace vx::mesh {
namespace {

TEST(SeriesRules, NumberFromDesignationOfNewAndOldRows) {
  struct Case { const char* designation; int rowNumber; int number; bool message22; };
  // "SBA12" lacks the blank after "SBA" and gives no reading, hence -9999 with the message. "K-"
  // shows both fallbacks: 9999 in a new row, the kept 257 in an old one. A bare "Q" counts as a
  // reading of 0, so no message is asked for.
  const Case cases[] = {
      {"Q131A", 0, -131, false}, {"SBA 8", 0, -8, false},   {"SBA12", 0, -9999, true},
      {"K-", 0, 9999, true},     {"K-5", 0, 5, false},      {"K-", 257, 257, false},
      {"Q", 0, 0, false},        {"QX", 0, -9999, true},    {"R257", 188, 257, false},
  };
  for (const auto& c : cases) {
    const DerivedNumber d = DeriveRowNumber(c.designation, c.rowNumber);
    EXPECT_EQ(d.number, c.number) << c.designation;
    EXPECT_EQ(d.noReading, c.message22) << c.designation;
  }
}

TEST(SeriesRules, FreeNumbersAndOccupancy) {
  // Storage series 1 and 2, list series 2.
  std::string occ = "130000000";
  // The "3" at position 2 blocks both kinds, while the "1" at position 1 blocks storage only.
  EXPECT_EQ(FirstFreeNumber(occ, SeriesKind::kStorage), 3);
  EXPECT_EQ(FirstFreeNumber(occ, SeriesKind::kList), 1);
  EXPECT_FALSE(IsFreeNumber(occ, SeriesKind::kList, 2));
  EXPECT_TRUE(IsFreeNumber(occ, SeriesKind::kList, 1));
  EXPECT_EQ(FirstFreeNumber("222222222", SeriesKind::kList), 0);
  EXPECT_EQ(FirstFreeNumber("222222222", SeriesKind::kStorage), 1);

  std::string a = occ;
  OccupancyAfterDelete(a, SeriesKind::kList, 2);
  EXPECT_EQ(a, "110000000");
  std::string b = occ;
  // Starts again from the untouched string: removing storage from the "3" leaves the list series,
  // "2".
  OccupancyAfterDelete(b, SeriesKind::kStorage, 2);
  EXPECT_EQ(b, "120000000");
  OccupancyAfterDelete(b, SeriesKind::kStorage, 1);
  EXPECT_EQ(b, "020000000");
  // Number 2 already holds a list series, so saving storage there gives "3"; number 4 was empty
  // and becomes "2".
  OccupancyAfterSave(b, SeriesKind::kStorage, 2);
  OccupancyAfterSave(b, SeriesKind::kList, 4);
  EXPECT_EQ(b, "030200000");
}

TEST(SeriesRules, AppendedRowsCopyTheRowAbove) {
  SeriesTableData t;
  Name n;
  SetStorageRowDefaults(t.values, n, 1);
  t.names[1] = Name("Q188A");
  t.values.at(1, sm::kShortNo) = -188.0f;
  // Marks the last column, so a copy that stops short of it is noticed.
  t.values.at(1, 30) = 7.0f;
  EXPECT_EQ(AppendStorageRow(t, 1), 2);
  EXPECT_EQ(t.values.at(2, sm::kShortNo), 0.0f);
  for (int c = 2; c <= kSeriesColumns; ++c) EXPECT_EQ(t.values.at(2, c), t.values.at(1, c)) << c;
  EXPECT_TRUE(t.names[2].blank());
  // A full table returns its count unchanged.
  EXPECT_EQ(AppendStorageRow(t, kSeriesRows), kSeriesRows);

  SeriesTableData l;
  SetListRowDefaults(l.values, n, 1);
  l.values.at(1, lm::kType) = kTypeFeMaLQ;
  l.names[1] = Name("L1");
  EXPECT_EQ(AppendListRow(l, 1), 2);
  EXPECT_EQ(l.values.at(2, lm::kAL), 150.0f);
  EXPECT_EQ(l.values.at(2, lm::kUeDL), 300.0f);
  EXPECT_EQ(l.values.at(2, lm::kType), 0.0f);
}

TEST(SeriesRules, MatFlagAndTidyBeforeSaving) {
  SeriesTableData t;
  Name n;
  // The defaults leave the number at 0, so row 2 will be removed unless a number is set.
  for (int r = 1; r <= 3; ++r) SetStorageRowDefaults(t.values, n, r);
  t.names[1] = Name("Q188A");
  t.values.at(1, sm::kShortNo) = -188.0f;
  t.names[2] = Name("Q");  // no number: dropped
  t.names[3] = Name("STAB");
  t.values.at(3, sm::kShortNo) = 9999.0f;
  // Clearing the flag does not touch the width; the 0.1 checked further down comes from the
  // tidying.
  SetStorageMatFlag(t.values, 3, 0.0f);
  EXPECT_EQ(t.values.at(3, sm::kLength), 2.0f);
  EXPECT_FLOAT_EQ(t.values.at(3, sm::kOverlapTrans), -0.6f);
  EXPECT_EQ(t.values.at(3, sm::kAsLong), 0.0f);
  SetStorageMatFlag(t.values, 1, 1.0f);
  EXPECT_FLOAT_EQ(t.values.at(1, sm::kAsTrans), 1.88f);
  EXPECT_EQ(t.values.at(1, sm::kWidth), 2.15f);

  // Row 2 goes and row 3 moves up, so the following checks read the linear item in row 2.
  EXPECT_EQ(TidyStorageSeries(t, 3), 2);
  EXPECT_EQ(t.names[2].trimmed(), "STAB");
  EXPECT_FLOAT_EQ(t.values.at(2, sm::kWidth), 0.1f);
  EXPECT_EQ(t.values.at(2, sm::kGroup), 1.0f);

  SeriesTableData empty;
  empty.names[1] = Name("Q");
  // A series may lose all its rows.
  EXPECT_EQ(TidyStorageSeries(empty, 1), 0);
}

TEST(SeriesRules, ChooserOffersExistingNamedSeriesInTwoColumns) {
  SeriesIndex idx;
  idx.storageNames[1] = Name("Standard");
  idx.storageNames[3] = Name("Eigene");
  idx.listNames[2] = Name("Listen");
  idx.storageNames[5] = Name();  // blank: not offered even if occupancy says so
  // The occupancy claims storage series 1, 3 and 5 and list series 2; number 5 has a blank name,
  // which leaves three entries.
  const auto e = ChooserEntries(idx, "121010000");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].itab, 1);
  EXPECT_EQ(e[0].row, 9);
  EXPECT_EQ(e[0].column, 17);
  EXPECT_EQ(e[0].text, " Standard          1 ");
  EXPECT_EQ(e[1].itab, 3);
  EXPECT_EQ(e[1].row, 10);
  EXPECT_EQ(e[2].itab, 12);
  EXPECT_EQ(e[2].column, 42);
  // Each column counts its own rows, so the first list series starts at row 9 again.
  EXPECT_EQ(e[2].row, 9);
  EXPECT_EQ(e[2].text, " Listen           12 ");
}

}  // namespace
}  // namespace vx::mesh
