#include "mesh/quantities.h"

#include <gtest/gtest.h>

#include <vector>

#include "mesh/series/series.h"

namespace vx::mesh {
namespace {

TEST(Rounding, StafunAndFraction) {
  struct Case { float v; int n; float want; float fraction; };
  const Case cases[] = {
      {0.125f, 2, 0.13f, 0.13f},     // half rounds up
      {-0.125f, 2, -0.12f, -0.13f},  // negative halves are not symmetric; the fraction is
      {2.345f, 2, 2.35f, 0.35f},
      {56.856f, 2, 56.86f, 0.86f},
      {7.0f, 0, 7.0f, 0.0f},
      {1.26f, 1, 1.3f, 0.3f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Stafun(c.v, c.n), c.want, 1e-6f) << c.v << " n=" << c.n;
    if (c.n >= 1) {
      EXPECT_NEAR(RoundedFraction(c.v, c.n), c.fraction, 1e-6f) << c.v;
    }
  }
  EXPECT_NEAR(RoundedFraction(-3.75f, 0), -0.75f, 1e-6f);
  // Large values round in floating point, not through a 32-bit cast.
  EXPECT_NEAR(Stafun(3.0e7f, 2), 3.0e7f, 4.0f);
}

TEST(Rounding, BarWeightsOfTheUsualDiameters) {
  const std::pair<float, float> cases[] = {{6, 0.222f}, {8, 0.395f}, {10, 0.617f}, {12, 0.888f}, {14, 1.208f}};
  for (auto [d, w] : cases) EXPECT_FLOAT_EQ(BarWeight(d), w) << d;
}

// A list-mat series row as the editor leaves it (overlaps in metres here,
// as a position sees them).
void ListSeriesRow(SeriesValues& s, int r, float type, float length, float width) {
  Name n;
  SetListRowDefaults(s, n, r);
  s.at(r, lm::kType) = type;
  s.at(r, lm::kLength) = length;
  s.at(r, lm::kWidth) = width;
}

TEST(ListMat, MalibFillsTheRowAndTheCoreLengths) {
  struct Case { float type; float length; float width; float lk, ak, bk, rk; };
  const Case cases[] = {
      {3, 12.0f, 2.5f, 9.0f, 1.5f, 0, 0},   // FeMa-L, 10 m or more
      {3, 8.0f, 2.5f, 8.0f, 0.0f, 0, 0},    // FeMa-L, shorter
      {4, 6.0f, 2.4f, 0, 0, 2.4f, 0.0f},    // FeMa-Q: core width only
      {5, 10.0f, 3.0f, 9.0f, 0.5f, 3.0f, 0.0f},
      {2, 12.0f, 3.0f, 0, 0, 0, 0},         // Liste: no core values
  };
  for (const auto& c : cases) {
    SeriesValues s;
    ListSeriesRow(s, 1, c.type, c.length, c.width);
    s.at(1, lm::kDS2) = 1;   // double bar of kind 2
    s.at(1, lm::kDSQ1) = 1;  // transverse double bar of kind 1
    s.at(1, lm::kNl) = 3;
    s.at(1, lm::kNr) = 12;
    MatRowTable rows;
    Malib(rows, 7, s, 1);
    EXPECT_EQ(rows.at(7, 3), c.type);
    EXPECT_FLOAT_EQ(rows.at(7, 4), c.length);
    EXPECT_FLOAT_EQ(rows.at(7, 9), -6.0f);
    EXPECT_FLOAT_EQ(rows.at(7, 19), 6.0f);
    EXPECT_FLOAT_EQ(rows.at(7, 20), -6.0f);
    EXPECT_NEAR(rows.at(7, 10), 3.012f, 1e-6f);
    EXPECT_EQ(rows.at(7, 21), 1.0f);
    EXPECT_FLOAT_EQ(rows.at(7, 22), c.lk) << c.type << " " << c.length;
    EXPECT_FLOAT_EQ(rows.at(7, 23), c.ak);
    EXPECT_FLOAT_EQ(rows.at(7, 24), c.bk);
    EXPECT_FLOAT_EQ(rows.at(7, 25), c.rk);
  }
}

TEST(ListMat, BarCountsAndWeight) {
  SeriesValues s;
  ListSeriesRow(s, 1, 2, 6.0f, 2.15f);
  MatRowTable rows;
  Malib(rows, 1, s, 1);
  rows.at(1, 2) = 2;  // two mats
  int nL = 0, nQ = 0;
  ListMatBarCounts(rows, 1, nL, nQ);
  EXPECT_EQ(nL, 15);  // (2150 - 50) / 150 + 1
  EXPECT_EQ(nQ, 24);  // (6000 - 250) / 250 + 1 = 24
  nL = nQ = 0;
  ListMatWeight(rows, 1, s, 1, nL, nQ);
  // 15 x 6.0 x 0.222 + 24 x 2.15 x 0.222; no edge bars (counts 0), per mat, two mats.
  EXPECT_NEAR(rows.at(1, 6), Stafun(15 * 6.0f * 0.222f + 24 * 2.15f * 0.222f, 2) * 2, 1e-4f);

  // Edge bars nl = 2, nr = 1 of 8 mm: three bars fewer inside, and their own weight.
  rows.at(1, 10) = PackCounts(2, 1);
  rows.at(1, 8) = BarWeight(8);
  rows.at(1, 9) = 8;
  nL = nQ = 0;
  ListMatBarCounts(rows, 1, nL, nQ);
  EXPECT_EQ(nL, 12);
  nL = 0;
  ListMatWeight(rows, 1, s, 1, nL, nQ);
  const float L = 12 * 6.0f * 0.222f, E = 3 * 0.395f * 6.0f, Q = 24 * 2.15f * 0.222f;
  EXPECT_NEAR(rows.at(1, 6), Stafun(L + E + Q, 2) * 2, 1e-3f);

  // Zero spacing: no bars that way, weight 0.
  rows.at(1, 13) = 0;
  nL = nQ = 0;
  ListMatWeight(rows, 1, s, 1, nL, nQ);
  EXPECT_EQ(nQ, 0);
  EXPECT_EQ(rows.at(1, 6), 0.0f);
}

TEST(ListMat, CoreLengthRuleForOddAndEvenCounts) {
  SeriesValues s;
  ListSeriesRow(s, 1, 3, 12.0f, 3.0f);
  MatRowTable rows;
  Malib(rows, 1, s, 1);  // Lk 9
  rows.at(1, 2) = 1;
  for (int count : {10, 11}) {
    int nL = count, nQ = 1;
    ListMatWeight(rows, 1, s, 1, nL, nQ);
    const float l = count % 2 == 0 ? (12.0f + 9.0f) * 0.222f * count / 2
                                   : (12.0f * (count - count / 2) + 9.0f * (count / 2)) * 0.222f;
    EXPECT_NEAR(rows.at(1, 6), Stafun(l + 3.0f * 0.222f, 2), 1e-3f) << count;
  }
}

TEST(Overhang, CheckAndAdjust) {
  struct Case { int mode; float len, start, spacing, end; int wantMode; float wantStart, wantEnd; };
  const Case cases[] = {
      {0, 6.0f, 125, 250, 125, 0, 125, 125},   // fits: nothing changes
      {0, 6.0f, 125, 250, 100, -1, 125, 125},  // corrected in check mode
      {1, 6.0f, 125, 250, 100, 1, 125, 125},   // adjust: r = 125
      {1, 6.0f, 100, 250, 25, 1, 100, 150},    // x 5900, n 23, r 150
      {0, 6.0f, 7000, 250, 0, 0, 0, 0},        // start beyond the length is dropped
      {0, 6.0f, 125, 0, 125, 0, 0, 0},         // no spacing: no overhangs
  };
  for (const auto& c : cases) {
    int mode = c.mode;
    float start = c.start, end = c.end;
    EndOverhang(mode, c.len, start, c.spacing, end);
    EXPECT_EQ(mode, c.wantMode) << c.start << "/" << c.end;
    EXPECT_FLOAT_EQ(start, c.wantStart);
    EXPECT_FLOAT_EQ(end, c.wantEnd) << c.start << "/" << c.end;
  }
}

TEST(StorageMat, RowWeight) {
  struct Case { float qty, flag, len, width, perM2, weight, nominal, want; };
  const Case cases[] = {
      {1, 1, 6.0f, 2.30f, 1, 4.12f, 2.30f, 56.86f},  // Q257A per m²
      {3, 1, 5.0f, 2.0f, 1, 3.02f, 2.30f, 90.6f},    // a cut piece
      {2, 0, 6.0f, 0, 0, 0.888f, 0, 10.66f},         // linear item
      {1, 1, 6.0f, 1.15f, 0, 20.0f, 2.30f, 60.0f},   // per metre of the nominal width
      {1, 1, 6.0f, 1.15f, 0, 20.0f, 0.0f, 0.0f},     // nominal width 0
  };
  for (const auto& c : cases) {
    MatRowTable rows;
    rows.at(4, 2) = c.qty;
    rows.at(4, 3) = c.flag;
    rows.at(4, 4) = c.len;
    rows.at(4, 5) = c.width;
    rows.at(4, 7) = c.perM2;
    rows.at(4, 8) = c.weight;
    rows.at(4, 9) = c.nominal;
    StorageMatWeight(rows, 4);
    EXPECT_NEAR(rows.at(4, 6), c.want, 1e-4f) << c.weight;
  }
}

TEST(Rows, FindKontpRmdelpRmaupo) {
  SeriesTableData series;
  series.names[1] = "Q188A";
  series.names[2] = "Q257A";
  series.names[3] = "R257A";
  EXPECT_EQ(FindDesignation(5, 3, "R257A", series), 3);
  EXPECT_EQ(FindDesignation(2, 3, "Q2xxx", series), 2);
  EXPECT_EQ(FindDesignation(16, 2, "R257A", series), 0);  // beyond the count

  float pos[4] = {12.001f, 3, 12.00f, 5};
  int found = 7;
  Kontp(4, 4, 1, 3, found, 12.004f, pos);
  EXPECT_EQ(found, 1);
  Kontp(4, 4, 1, 201, found, 12.01f, pos);
  EXPECT_EQ(found, 0);
  Kontp(4, 4, 1, 1, found, 12.004f, pos);  // row 3 (12.00) still matches
  EXPECT_EQ(found, 1);

  // keys 3, 0, 0, 5 in column 2 of a 6-row, 2-column table
  float t[12] = {1, 2, 3, 4, 0, 0, 3, 0, 0, 5, 0, 0};
  Name names[6] = {"A", "B", "C", "D", "", ""};
  int count = 4;
  Rmdelp(6, 2, 2, count, t, names);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(t[6], 3);
  EXPECT_EQ(t[7], 5);
  EXPECT_EQ(t[1], 4);  // column 1 moved with its row
  EXPECT_EQ(names[1], "D");
  // Negative key: a blank designation removes the row too.
  float u[6] = {1, 2, 3, 4, 4, 4};
  Name un[3] = {"A", " ", "C"};
  count = 3;
  Rmdelp(3, 2, -2, count, u, un);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(un[1], "C");

  float col[3] = {7, 9, 11};
  float saved[3] = {};
  int mode = 4;
  Rmaupo(mode, 20, 3, 1, col, 3, saved);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(col[0], 20);
  EXPECT_EQ(col[2], 22);
  mode = 7;
  Rmaupo(mode, 20, 3, 1, col, 3, saved);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(col[1], 9);
  mode = 1;
  Rmaupo(mode, 7, 3, 1, col, 3, saved);  // row 1 already 7: unchanged
  EXPECT_EQ(col[2], 11);
  mode = 5;
  Rmaupo(mode, 1, 3, 1, col, 3, saved);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(col[0], 7);
}

}  // namespace
}  // namespace vx::mesh
