// The initial series the build writes into the suite folder, loaded through
// the program's own readers and compared with the catalogue they came from.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "mesh/files/lfby.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "mesh/quantities.h"
#include "platform/tessera/recording_tessera.h"
#include "project/paths.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"

namespace vx::mesh {
namespace {

namespace fs = std::filesystem;

// Gives the test a private drive C: four built series files are copied to P1W below a temporary
// directory and path slot 6 points there, so the readers work on copies. Init runs first, because
// its index supplies the list-mat count used later. The storage mats are then read twice, in the
// position layout to fill a plan row and in the series layout to match the catalogue line by line.
// Readers report through the recording receiver, which must stay empty to the end.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("mesh-catalogue-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "P1W");
    for (const char* n : {"INFM.DAT", "TABM1.dat", "TABL1.DAT", "ZSTASTA.DAT"}) {
      const fs::path src = fs::path(VX_BINARY_DIR) / "suite" / "p1w" / n;
      ASSERT_TRUE(fs::exists(src)) << src;
      fs::copy_file(src, root_ / "P1W" / n);
    }
    saved_ = CurrentDriveMap();
    CurrentDriveMap().drives['C'] = root_;
    project::SetPathSlot(6, 7, "C:\\P1W\\");
    tessera::SetTessera(&tess_);
  }
  void TearDown() override {
    // The receiver is a member of the fixture, so the global pointer has to go before the member
    // is destroyed.
    tessera::SetTessera(nullptr);
    CurrentDriveMap() = saved_;
    fs::remove_all(root_);
  }
  fs::path root_;
  DriveMap saved_;
  tessera::RecordingTessera tess_;
};

TEST_F(CatalogueTest, StockMatsAsAuthored) {
  Stahlco r;
  int status = -1;
  Init(r, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(r.GradeNames[0], "B500A");
  EXPECT_EQ(r.DefaultGradeTexts[0], "B500A");
  EXPECT_EQ(r.seriesIndex.storageNames[1], "Lagermatten Q/R");
  ASSERT_EQ(r.seriesIndex.storageCount, 11);
  ASSERT_GE(r.seriesIndex.listCount, 6);
  IndexRecord rec;
  Infml(status, rec, 2);
  EXPECT_EQ(rec.key, "TABM1");
  EXPECT_EQ(rec.selector, 1);

  SeriesTableData pos;
  Tabml(6, 1, 11, 7, status, pos);
  ASSERT_EQ(status, 0);
  // Tabml tries the segmented form first; flag 2 shows that the built table was read as a record
  // file.
  EXPECT_EQ(SeriesFormFlag(), 2);
  const int q257 = FindDesignation(5, 11, "Q257A", pos);
  ASSERT_GT(q257, 0);
  const float want[5] = {1, 1, 4.12f, 6.0f, 2.30f};
  for (int c = 1; c <= 5; ++c) EXPECT_FLOAT_EQ(pos.values.at(q257, c), want[c - 1]) << c;
  // The sign of column 11 separates the two families: Q257A gives -257, R524A gives +524.
  EXPECT_EQ(pos.values.at(q257, 11), -257.0f);
  EXPECT_FLOAT_EQ(pos.values.at(FindDesignation(5, 11, "Q636A", pos), 5), 2.35f);
  EXPECT_FLOAT_EQ(pos.values.at(FindDesignation(5, 11, "R524A", pos), 11), 524.0f);

  // A plan row of one full Q257A, filled as the storage-mat screen fills it.
  MatRowTable rows;
  rows.at(1, 2) = 1;
  rows.at(1, 3) = pos.values.at(q257, 1);
  rows.at(1, 4) = pos.values.at(q257, 4);
  rows.at(1, 5) = pos.values.at(q257, 5);
  rows.at(1, 7) = pos.values.at(q257, 2);
  rows.at(1, 8) = pos.values.at(q257, 3);
  rows.at(1, 9) = pos.values.at(q257, 5);
  StorageMatWeight(rows, 1);
  // 4.12 * 6.0 * 2.30 = 56.856, so the expected 56.86 also pins the rounding to two decimals.
  EXPECT_FLOAT_EQ(rows.at(1, 6), 56.86f);

  // Series layout: every mat of the catalogue, and its weight per mat.
  SeriesTableData t;
  Tabml(6, 1, 11, 0, status, t);
  ASSERT_EQ(status, 0);
  std::ifstream in(std::string(VX_SOURCE_DIR) + "/tools/mesh-series/catalogue.txt");
  ASSERT_TRUE(in);
  std::string line;
  int mats = 0;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string key, d;
    float len, wid, perM2, perMat, dL, sL, dQ, sQ;
    // Lines that are blank or start with another word than "mat" are passed over; a "mat" line
    // that does not parse stops the test.
    if (!(s >> key) || key != "mat") continue;
    ASSERT_TRUE(s >> d >> len >> wid >> perM2 >> perMat >> dL >> sL >> dQ >> sQ) << line;
    ++mats;
    const int row = FindDesignation(16, 11, d, t);
    ASSERT_GT(row, 0) << d;
    const auto& v = t.values;
    EXPECT_FLOAT_EQ(v.at(row, sm::kWeight), perM2) << d;
    EXPECT_NEAR(v.at(row, sm::kWeight) * v.at(row, sm::kLength) * v.at(row, sm::kWidth), perMat, 0.1f) << d;
    EXPECT_EQ(v.at(row, sm::kMatFlag), 1.0f);
    EXPECT_EQ(v.at(row, sm::kPerSquareMetre), 1.0f);
    EXPECT_EQ(v.at(row, sm::kGroup), 1.0f);
    EXPECT_FLOAT_EQ(v.at(row, sm::kOverlapLong), 0.25f);
    EXPECT_NEAR(v.at(row, sm::kAsLong), std::abs(v.at(row, sm::kShortNo)) / 100.0f, 1e-5f) << d;
    // Bar area times bars per metre, from mm2 to cm2: 7 mm bars every 150 mm give 38.48 * 6.667 /
    // 100 = 2.57.
    const float asTrans = 3.14159265f * dQ * dQ / 4.0f * (1000.0f / sQ) / 100.0f;
    EXPECT_NEAR(v.at(row, sm::kAsTrans), asTrans, 0.006f) << d;
    EXPECT_EQ(v.at(row, sm::kShortNo) < 0, d[0] == 'Q') << d;
  }
  // Without this count a catalogue with no "mat" line would pass, since the loop would check
  // nothing.
  EXPECT_EQ(mats, 11);

  // The list-mat templates: types 2 to 5, double bars, kind-2 edge bars.
  SeriesTableData l;
  Tabll(6, 1, r.seriesIndex.listCount, status, l);
  ASSERT_EQ(status, 0);
  bool type[6] = {}, doubleBar = false, edge = false;
  for (int row = 1; row <= r.seriesIndex.listCount; ++row) {
    const auto& v = l.values;
    const int ty = static_cast<int>(v.at(row, lm::kType));
    // These two are assertions because ty indexes type[6] just below; a value outside the array
    // must end the test first.
    ASSERT_GE(ty, 2);
    ASSERT_LE(ty, 5);
    type[ty] = true;
    doubleBar = doubleBar || v.at(row, lm::kDS1) != 0 || v.at(row, lm::kDSQ1) != 0;
    edge = edge || v.at(row, lm::kNl) + v.at(row, lm::kNr) + v.at(row, lm::kMA) + v.at(row, lm::kME) > 0;
    EXPECT_LE(v.at(row, lm::kLength), 12.0f);
    EXPECT_LE(v.at(row, lm::kWidth), 3.0f);
    EXPECT_FLOAT_EQ(v.at(row, lm::kGL1), BarWeight(v.at(row, lm::kDL1)));
    EXPECT_FLOAT_EQ(v.at(row, lm::kGQ1), BarWeight(v.at(row, lm::kDQ1)));
    EXPECT_LT(v.at(row, lm::kUeDL), 1.0f);  // metres in the file
    EXPECT_GE(v.at(row, lm::kUeli), 25.0f);
    // Every template gives a weight when taken into a plan.
    MatRowTable plan;
    // Malib fills plan row 1 from the template; the number of mats in column 2 is set afterwards,
    // and ListMatWeight puts the weight into column 6.
    Malib(plan, 1, l.values, row);
    plan.at(1, 2) = 1;
    int nL = 0, nQ = 0;
    ListMatWeight(plan, 1, l.values, row, nL, nQ);
    EXPECT_GT(plan.at(1, 6), 10.0f) << l.names[row].trimmed();
  }
  EXPECT_TRUE(type[2] && type[3] && type[4] && type[5]);
  EXPECT_TRUE(doubleBar);
  EXPECT_TRUE(edge);
  // Init can report a bad index record and count it as absent, so the status alone would not show
  // every problem.
  EXPECT_TRUE(tess_.calls("Error_Message").empty());
}

}  // namespace
}  // namespace vx::mesh
