/*
 * Exercises the list-row helpers on tables filled by hand: saving and restoring a row, fitting
 * overhangs to a bar spacing, deriving core sizes, and checking rows against a loaded series. The
 * first three groups call the functions directly. The series checks share a fixture that supplies
 * a small storage series and records message numbers through a hook, so a test can compare status,
 * messages and the row-to-series index together.
 */
#include "mesh/list_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "mesh/messages.h"

namespace vx::mesh {
namespace {

TEST(RowBuffer, SavesMagnitudesAndCountsAndPutsThemBack) {
  MatRowTable rows;
  NameTable<kMaxRows> names;
  // Every column gets a different value, so a restore into the wrong column would show.
  for (int c = 1; c <= kListColumns; ++c) rows.at(3, c) = static_cast<float>(c) + 0.5f;
  rows.at(3, 9) = -8.0f;   // double bar
  // One cell carries two values: the buffer splits 3.012 into 3 and 12 thousandths.
  rows.at(3, 10) = 3.012f;
  rows.at(3, 15) = 10.0f;  // single bar
  rows.at(3, 16) = PackCounts(4.0f, 7.0f);
  names[3] = Name("FEMA-L 4711 LONG");
  RowBuffer b;
  // Mode 1 copies the row into the buffer. The sign of a diameter moves to a flag, -8 becoming 8
  // with flag 1, and packed counts are separated.
  Zede40(1, 3, rows, names, b);
  EXPECT_FLOAT_EQ(b.col(9), 8.0f);
  EXPECT_FLOAT_EQ(b.flags[0], 1.0f);
  EXPECT_FLOAT_EQ(b.col(10), 3.0f);
  EXPECT_FLOAT_EQ(b.flags[2], 12.0f);
  EXPECT_FLOAT_EQ(b.col(15), 10.0f);
  EXPECT_FLOAT_EQ(b.flags[1], 0.0f);
  EXPECT_FLOAT_EQ(b.col(16), 4.0f);
  EXPECT_FLOAT_EQ(b.flags[3], 7.0f);
  EXPECT_EQ(b.name.view(), "FEMA-L 4711 LONG");

  // The row is edited, then restored from the buffer.
  rows.at(3, 9) = 10.0f;
  rows.at(3, 10) = 0.0f;
  rows.at(3, 4) = 1.0f;
  names[3] = Name("Q257A");
  // Mode 2 writes the buffer back and must rebuild the sign and the packed cells exactly.
  Zede40(2, 3, rows, names, b);
  EXPECT_FLOAT_EQ(rows.at(3, 9), -8.0f);
  EXPECT_FLOAT_EQ(rows.at(3, 10), 3.012f);
  EXPECT_FLOAT_EQ(rows.at(3, 16), PackCounts(4.0f, 7.0f));
  EXPECT_FLOAT_EQ(rows.at(3, 4), 4.5f);
  EXPECT_EQ(names[3].view(), "FEMA-L 4711 LONG");
}

TEST(ListRowOverhangs, TestModeReplacesAnEndThatDoesNotFit) {
  struct Case { float start, end; int mode; float fitted; };
  // With 6000 mm length and spacing 250, a start of 125 leaves 5875, so the end must be 125 or 375
  // for whole spacings. An end of 200 does not fit and is replaced by 375, reported as -1.
  const Case cases[] = {{125, 200, -1, 375}, {125, 375, 0, 375}, {125, 125, 0, 125}};
  for (const auto& c : cases) {
    float start = c.start, end = c.end;
    EXPECT_EQ(ListRowOverhangs(0, 6.0f, start, 250.0f, end), c.mode) << c.end;
    EXPECT_FLOAT_EQ(end, c.fitted) << c.end;
    EXPECT_FLOAT_EQ(start, c.start);
  }
  // Adjusting: a start overhang not below the length becomes 0.
  float start = 7000.0f, end = 100.0f;
  // A start of 7000 mm exceeds the 6000 mm length; the mode passed in is returned.
  EXPECT_EQ(ListRowOverhangs(9, 6.0f, start, 250.0f, end), 9);
  EXPECT_FLOAT_EQ(start, 0.0f);
}

TEST(ListRowOverhangs, SpacingRest) {
  EXPECT_EQ(SpacingRest(375.0f, 250.0f), 125);
  EXPECT_EQ(SpacingRest(500.0f, 250.0f), 0);
  EXPECT_EQ(SpacingRest(80.0f, 150.0f), 80);
  // A spacing of 0 gives 0 instead of a division by zero.
  EXPECT_EQ(SpacingRest(80.0f, 0.0f), 0);
}

TEST(CoreFields, LengthAndWidthCoresByType) {
  struct Case { float type, length, lk, wantLk, wantAk; bool touched; };
  // The overhang is half of what the core leaves: (12 - 9) / 2 = 1.5 and (8 - 7) / 2 = 0.5. A core
  // longer than the mat is cut to the mat, leaving 0. Types 2 and 4 have no lengthwise core here,
  // so the call returns false.
  const Case cases[] = {
      {3, 12.0f, 0.0f, 9.0f, 1.5f, true},   // "FeMa-L" of 12 m
      {3, 8.0f, 9.0f, 8.0f, 0.0f, true},    // shortened to 8 m
      {5, 8.0f, 7.0f, 7.0f, 0.5f, true},    // a fitting core stays
      {2, 12.0f, 0.0f, 0.0f, 0.0f, false},  // " Liste" is left alone
      {4, 12.0f, 0.0f, 0.0f, 0.0f, false},
  };
  for (const auto& c : cases) {
    MatRowTable rows;
    rows.at(1, 3) = c.type;
    rows.at(1, 4) = c.length;
    rows.at(1, 22) = c.lk;
    EXPECT_EQ(CoreLengthFields(rows, 1), c.touched) << c.type << " " << c.length;
    EXPECT_FLOAT_EQ(rows.at(1, 22), c.wantLk) << c.type << " " << c.length;
    EXPECT_FLOAT_EQ(rows.at(1, 23), c.wantAk) << c.type << " " << c.length;
  }
  MatRowTable rows;
  rows.at(1, 3) = 4;
  rows.at(1, 5) = 2.15f;
  rows.at(1, 24) = 0.8f;
  EXPECT_TRUE(CoreWidthFields(rows, 1));
  // The width core of 0.8 is replaced by the full width, while 1.15 below is kept and leaves (2.15
  // - 1.15) / 2 = 0.5 per side.
  EXPECT_FLOAT_EQ(rows.at(1, 24), 2.15f);
  EXPECT_FLOAT_EQ(rows.at(1, 25), 0.0f);
  rows.at(1, 24) = 1.15f;
  EXPECT_TRUE(CoreWidthFields(rows, 1));
  EXPECT_FLOAT_EQ(rows.at(1, 25), 0.5f);
  rows.at(1, 3) = 3;
  // Type 3 is handled lengthwise only, the reverse of type 4.
  EXPECT_FALSE(CoreWidthFields(rows, 1));
}

// Gives each test a fresh data object and an empty message list.
class LoadCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook captures this fixture, so TearDown must remove it before the fixture is destroyed.
    SetMessageHook([this](int n) { messages.push_back(n); });
    r = std::make_unique<Stahlco>();
    // Storage mats: Q188A 6.0 x 2.3, R257A 5.0 x 2.15.
    auto& s = r->SeriesTable;
    s.names[1] = Name("Q188A");
    s.values.at(1, 4) = 6.0f;
    s.values.at(1, 5) = 2.3f;
    s.names[2] = Name("R257A");
    s.values.at(2, 4) = 5.0f;
    s.values.at(2, 5) = 2.15f;
  }
  void TearDown() override { SetMessageHook({}); }
  void StorageRow(int row, const char* name, float length, float width) {
    r->MatRowNames[row] = Name(name);
    r->MatRows.at(row, 4) = length;
    r->MatRows.at(row, 5) = width;
  }
  std::unique_ptr<Stahlco> r;
  std::vector<int> messages;
};

TEST_F(LoadCheck, StorageRowsFitOrStopAtTheFirstThatDoesNot) {
  StorageRow(1, "R257A", 5.0f, 2.0f);
  StorageRow(2, "Q188A", 6.0f, 2.3f);
  // Starts at a value the check is not expected to return, so the 0 below must have been written
  // by the call.
  int status = 9;
  RowSeriesCheck(*r, 'M', 5, 2, 2, status);
  EXPECT_EQ(status, 0);
  // The index is the position in the series, not in the list: R257A is row 1 here but series row
  // 2.
  EXPECT_EQ(r->RowSeriesIndex[1], 2);
  EXPECT_EQ(r->RowSeriesIndex[2], 1);
  EXPECT_TRUE(messages.empty());

  struct Case { const char* name; float length, width; };
  // Too long for 6.0, too wide for 2.3, and a name the series does not hold.
  const Case failing[] = {{"Q188A", 6.5f, 2.0f}, {"Q188A", 5.0f, 2.4f}, {"Q999A", 1.0f, 1.0f}};
  for (const auto& c : failing) {
    messages.clear();
    // Clears the result of the previous call, so the 0 expected for row 2 cannot hide a stale
    // index.
    r->RowSeriesIndex.fill(0);
    StorageRow(1, "R257A", 5.0f, 2.0f);
    StorageRow(2, c.name, c.length, c.width);
    RowSeriesCheck(*r, 'M', 5, 2, 2, status);
    EXPECT_EQ(status, -1) << c.name << " " << c.length;
    EXPECT_EQ(messages, std::vector<int>{62}) << c.name;
    EXPECT_EQ(r->RowSeriesIndex[1], 2);
    EXPECT_EQ(r->RowSeriesIndex[2], 0);
  }
}

// The series keeps double bars in separate flag cells, whereas a list row marks them by a negative
// diameter; the check has to bring the two together.
TEST_F(LoadCheck, ListRowsCheckSizeAndTheKindOneBars) {
  auto& s = r->SeriesTable;
  s.names[1] = Name("FEMA-L");
  s.values.at(1, 25) = 12.0f;  // largest length and width
  s.values.at(1, 26) = 2.5f;
  s.values.at(1, 2) = 8.0f;    // DL1
  s.values.at(1, 6) = 0.0f;    // single bars
  s.values.at(1, 13) = 6.0f;   // DQ1
  s.values.at(1, 17) = 1.0f;   // double bars crosswise
  struct Case { float length, dl1, dq1; int status; };
  const Case cases[] = {
      {12.0f, 8.0f, -6.0f, 0},   // fits
      {12.0f, -8.0f, -6.0f, 0},  // a double bar against single bars is not caught
      {12.5f, 8.0f, -6.0f, -1},  // too long
      {10.0f, 10.0f, -6.0f, -1}, // another diameter
      {10.0f, 8.0f, 6.0f, -1},   // single bar against double bars
  };
  for (const auto& c : cases) {
    r->RowSeriesIndex.fill(0);
    r->MatRowNames[1] = Name("FEMA-L");
    r->MatRows.at(1, 4) = c.length;
    r->MatRows.at(1, 5) = 2.0f;
    r->MatRows.at(1, 19) = c.dl1;
    r->MatRows.at(1, 20) = c.dq1;
    int status = 9;
    RowSeriesCheck(*r, 'L', 6, 1, 2, status);
    EXPECT_EQ(status, c.status) << c.length << " " << c.dl1 << " " << c.dq1;
    // The index is set only for a row that fits.
    EXPECT_EQ(r->RowSeriesIndex[1], c.status == 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace vx::mesh
