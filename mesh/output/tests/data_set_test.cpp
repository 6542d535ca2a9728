// The records of the cutting-sketch data set and its refusals.
#include <gtest/gtest.h>

#include <string>

#include "mesh/output/data_set.h"
#include "platform/tessera/recording_tessera.h"
#include "project/paths.h"
#include "project/records.h"
#include "project/tests/fixture.h"
#include "runtime/le.h"

namespace vx::mesh {
namespace {

// The row values sit at columns 1 to 11, and the line does not keep their order. Columns 5 to 7
// come first with three decimals, then columns 10 and 11, and only then columns 8 and 9, as whole
// thousandths: 0.25 becomes 250 and -0.6 becomes -600. The text takes 48 characters and is padded
// to the fixed 60.
TEST(DataSetRecords, CommaLineOfASeriesRow) {
  SeriesValues v;
  const float row[11] = {0, 1, 0, 0, 4.5f, 6.0f, 2.15f, 0.25f, -0.6f, 1.88f, 1.88f};
  for (int c = 1; c <= 11; ++c) v.at(1, c) = row[c - 1];
  const std::string line = Tabm1Line(v, 1);
  ASSERT_EQ(line.size(), 60u);
  EXPECT_EQ(line, std::string("1,0,4.500,6.000,2.150,1.880,1.880,250,-600,1,0,0") + std::string(12, ' '));
}

// The old record is 8 + 16 + 20 = 44 bytes. Only the key and the numbers from byte 24 on are
// replaced; the 16-byte name is carried over. The x filling shows which bytes each new record
// leaves alone.
TEST(DataSetRecords, InfmRecordsTakeTheNameOfRecordTwo) {
  std::string old = "TABM7   " + std::string("Lagermatten Q/R ") + std::string(20, 'x');
  const InfmRecords r = RewriteInfm(old, 15, 3);
  ASSERT_EQ(r.first.size(), 44u);
  ASSERT_EQ(r.second.size(), 44u);
  for (const std::string* s : {&r.first, &r.second}) {
    EXPECT_EQ(s->substr(0, 24), "TABM1   Lagermatten Q/R ");
    EXPECT_EQ(DecodeU32(s->data() + 24), 15u);
    EXPECT_EQ(DecodeU32(s->data() + 28), 3u);
  }
  EXPECT_EQ(r.first.substr(32), std::string(12, 'x'));
  EXPECT_EQ(DecodeU32(r.second.data() + 32), 0u);
  EXPECT_EQ(r.second.substr(36), std::string(8, 'x'));  // bytes 36-43 keep their content
}

// Each row gives ten entries, nine numbers and then the name, so index 9 is the first row's name
// and the two rows end at index 19.
TEST(DataSetRecords, ArbDatOfTwoRows) {
  auto rows = std::make_unique<StorageRowTable>();
  auto names = std::make_unique<NameTable<kMaxRows>>();
  for (int i = 1; i <= 2; ++i) {
    for (int c = 1; c <= 10; ++c) rows->at(i, c) = static_cast<float>(c);
    (*names)[i] = "Q188A";
  }
  PlanRecord plan;
  plan.gew1 = 253.92;
  PlanHeader h;
  const auto head = ArbDatHead(h, 2);
  const auto rest = ArbDatRows(*rows, *names, 2, plan, "PLAN12");
  EXPECT_EQ(head.size() + rest.size(), 26u);
  EXPECT_EQ(rest[0], "    1.000");
  EXPECT_EQ(rest[8], "    9.000");
  EXPECT_EQ(rest[9], "Q188A           ");
  EXPECT_EQ(rest[22], "    PLAN12          ");
  EXPECT_EQ(rest[23], "  253.920");
}

class DataSetSlot : public project::testing::SuiteFixture {};

TEST_F(DataSetSlot, ASlotThatNamesNoDirectoryWritesNothing) {
  project::compos().number = 12;
  project::SetPathSlot(kDataSetSlot, 0, "");
  // Preset to 7 so that the 0 expected below can only come from the call.
  std::int32_t count = 7;
  Msch0(count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(project::commal().inputReturnCode, -1);
  EXPECT_FALSE(Exists("p1w/ARB.DAT"));
}

}  // namespace
}  // namespace vx::mesh
