// The input listing from prepared records: line lengths with and without
// list HZ, the totals lines, an own nail, the lengths that depend on loads
// and bindings, the gap line of the lattice types, and the totals with
// bound loads, one of which cannot be obtained.
#include "timber/output/input_listing.h"

#include "project/load_bindings.h"
#include "timber/output/tests/list_fixture.h"

namespace vx::timber::output {
namespace {

using testing::kPrintUnit;

ColumnRecord Column(char type) {
  ColumnRecord rec;
  rec.C(83) = type;
  rec.N(1) = 3;
  rec.N(2) = 3;
  rec.SetC(183, 186, "S10 ");
  rec.SetC(187, 190, "S10 ");
  rec.N(3) = type == 'H' ? 4 : 2;
  rec.N(5) = type == 'E' ? 2 : (type == 'A' || type == 'B') ? 4 : 1;
  rec.N(6) = 1;
  rec.N(11) = 1;
  rec.N(12) = 4;
  rec.N(23) = 1;
  rec.N(25) = 3;
  rec.C(94) = 'C';
  rec.N(29) = 1;
  rec.N(30) = 1;
  rec.SetC(84, 93, "31 x  80  ");
  rec.R(2) = 10000;
  rec.R(9) = 0.6f;
  rec.R(14) = rec.R(15) = rec.R(16) = 2.4f;
  rec.R(18) = 333;
  rec.R(20) = 60;
  rec.R(23) = 8;
  rec.R(24) = 8;
  rec.R(25) = 10;
  rec.R(26) = 6;
  rec.R(27) = 16;
  rec.R(28) = 3;
  rec.R(29) = 12;
  rec.Z(4, 2) = 8.5f;
  rec.Z(4, 3) = 8.5f;
  rec.Z(1, 3) = 10;
  rec.Z(7, 3) = 0.9f;
  rec.N(8) = 1;
  rec.NamH(1) = Text<25>("Eigenlast");
  rec.H(1, 1) = -40;
  rec.SH(1) = -40;
  return rec;
}

class InputListing : public testing::ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    project::compos().number = 1;
    project::compos().name = "K1";
    project::compos().programCode = "K.461";
  }
  std::vector<std::string> Run(const ColumnRecord& rec) {
    if (!project::UnitOpen(kPrintUnit)) OpenList();
    std::int32_t status = 0;
    Kolbi1(kPrintUnit, status, 2, rec);
    EXPECT_EQ(status, 0);
    return ListLines();
  }
  // A binding of cell (list, row, column) in the position's bind file.
  void BindCells(const std::vector<std::tuple<int, int, int, int, double>>& cells) {
    project::SetBoundLoadDimensions(2, 11, 5);
    project::Loadbind(1, "C:\\VENDRIX\\W1\\D1\\none.016");
    auto& t = project::boundLoads();
    for (const auto& [list, row, column, source, value] : cells) {
      const auto c = t.Cell(list, row, column);
      ASSERT_GE(c, 0);
      t.records[c].source = source;
      t.records[c].value = value;
      t.records[c].factor = 1;
      t.texts[c] = project::SourceText(source > 0 ? "Sturz S1" : "");
    }
    project::WriteBoundLoads(1);
  }
};

TEST_F(InputListing, ListHZWidensTheMaterialLines) {
  for (int hz : {0, 1}) {
    ColumnRecord rec = Column('C');
    rec.N(7) = hz;
    rec.N(9) = 1;
    const auto lines = Run(rec);
    const std::string line = Find(lines, " zul sigma D");
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.size(), hz ? 66u : 40u) << line;
    // The list-HZ values are 1.25 times the stored ones; part kind 2 is
    // blanked for the pack types.
    if (hz) {
      EXPECT_EQ(line.substr(40, 11), "      10.63") << line;
    }
    EXPECT_EQ(line.substr(27, 11), std::string(11, ' ')) << line;
    EXPECT_EQ(Has(lines, "BELASTUNG (LASTFALL HZ)"), hz == 1);
  }
}

TEST_F(InputListing, TotalsLineOnlyForMoreThanOneLoadCase) {
  for (int cases : {1, 2}) {
    ColumnRecord rec = Column('C');
    rec.N(8) = cases;
    rec.NamH(2) = Text<25>("Schnee");
    rec.H(2, 1) = -10;
    rec.SH(1) = cases == 2 ? -50.0f : -40.0f;
    const auto lines = Run(rec);
    EXPECT_EQ(Has(lines, " Summe"), cases == 2) << cases;
    if (cases == 2) {
      EXPECT_EQ(Find(lines, " Summe").substr(26, 8), "  -50.00");
    }
  }
}

TEST_F(InputListing, OwnNailPrintsItsStoredUnits) {
  ColumnRecord rec = Column('C');
  rec.N(17) = 1;
  rec.N(23) = 2;
  rec.R(36) = 31;
  rec.R(37) = 80;
  rec.R(38) = 40;
  const auto lines = Run(rec);
  EXPECT_EQ(Trimmed(Find(lines, " d =")), " d =  31/10 mm  l =  80 mm  s =  40 mm");
  EXPECT_TRUE(Has(lines, " eigener Nagel Nr. 2"));
}

TEST_F(InputListing, LengthsFollowLoadsAndBindings) {
  struct Case {
    float axial, moment;
    bool bindAxial, bindMoment;
    bool buckling, lateral;
  } cases[] = {
      {0, 0, false, false, false, false},
      {-40, 0, false, false, true, false},
      {0, 5, false, false, false, true},
      {0, 0, true, true, true, true},
  };
  for (const Case& c : cases) {
    ColumnRecord rec = Column('C');
    rec.H(1, 1) = rec.SH(1) = c.axial;
    rec.H(1, 5) = rec.SH(5) = c.moment;
    std::vector<std::tuple<int, int, int, int, double>> cells;
    if (c.bindAxial) cells.emplace_back(1, 1, 1, -1, -5.0);
    if (c.bindMoment) cells.emplace_back(1, 1, 5, -2, 1.0);
    BindCells(cells);
    const auto lines = Run(rec);
    SCOPED_TRACE(std::to_string(c.axial) + " " + std::to_string(c.moment) + " " + std::to_string(c.bindAxial));
    EXPECT_EQ(Has(lines, "sk,z ="), c.buckling);
    EXPECT_EQ(Has(lines, " Kippl\x84nge sB"), c.lateral);
    EXPECT_TRUE(Has(lines, " Anschlussabstand s1"));
  }
}

TEST_F(InputListing, GapLineOfTheLatticeTypes) {
  for (char type : {'F', 'G', 'H'}) {
    const auto lines = Run(Column(type));
    const std::string line = Find(lines, " Abstand ay");
    EXPECT_EQ(line.size(), type == 'H' ? 66u : 46u) << type;
  }
}

TEST_F(InputListing, TotalsCarryTheBoundLoads) {
  ColumnRecord rec = Column('E');
  rec.N(7) = 1;
  rec.N(8) = 2;
  rec.N(9) = 2;
  rec.NamH(2) = Text<25>("Schnee");
  rec.H(2, 1) = -10;
  rec.SH(1) = -50;
  rec.NamZ(1) = Text<25>("Lastfall H");
  rec.HZ(1, 1) = -50;
  rec.NamZ(2) = Text<25>("Wind");
  rec.HZ(2, 5) = 3;
  rec.SZ(1) = -50;
  rec.SZ(5) = 3;
  // An own value bound in row 2 of list H (12.5 kN of compression taken
  // over), and a moment in list HZ from a position without a load store.
  BindCells({{1, 2, 1, -1, 12.5}, {2, 2, 5, 2, 0.0}});
  const auto lines = Run(rec);
  // List H: the total includes the bound load (compression negative).
  const std::string sumH = Find(lines, " Summe");
  EXPECT_EQ(sumH.substr(26, 8), "  -62.50") << sumH;
  // Row 1 of list HZ: the totals of list H with its bound loads.
  const std::string row1 = Find(lines, " Lastfall H     ");
  EXPECT_EQ(row1.substr(26, 8), "  -62.50") << row1;
  // The list-HZ moment total cannot be obtained: blanks and "*".
  std::string sumZ;
  for (const auto& l : lines)
    if (l.find(" Summe") != std::string::npos) sumZ = l;
  EXPECT_EQ(sumZ.substr(58, 8), "       *") << sumZ;
}

TEST(FormatLoadTotal, WithoutBindingsTheValueAlone) {
  project::SetBoundLoadDimensions(2, 11, 5);
  std::string field(8, '#');
  FormatLoadTotal(field, 8, 1, 3, 4.256f);
  EXPECT_EQ(field, "    4.26");
  std::string line(80, 'x');
  BlankSecondKindColumns(line);
  EXPECT_EQ(line.substr(27, 11), std::string(11, ' '));
  EXPECT_EQ(line.substr(51, 13), std::string(13, ' '));
  EXPECT_EQ(line[26], 'x');
  EXPECT_EQ(line[38], 'x');
  EXPECT_EQ(line[64], 'x');
}

}  // namespace
}  // namespace vx::timber::output

namespace vx::timber::output {
namespace {

// The notice of an old record, closed with the given code.
class ClosedNotice : public OldRecordNotice {
 public:
  explicit ClosedNotice(int code) : code_(code) {}
  int Show() override {
    ++shown;
    return code_;
  }
  int shown = 0;

 private:
  int code_;
};

class InputProgramListing : public testing::ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    std::filesystem::copy_file(std::filesystem::path(VX_SOURCE_DIR) / "suite/p1w/rupein.msk",
                               root_ / "p1w/rupein.msk");
    project::compos().number = 1;
    project::compos().name = "K1";
  }
  MaskFileLines masks_{std::filesystem::path(VX_SOURCE_DIR) / "suite/p1w"};
  GradeFile grades_;
};

TEST_F(InputProgramListing, NoticeLeftWithoutSavingListsNothingAndFreesThePosition) {
  ColumnRecord rec = Column('C');
  rec.N(35) = 0;
  const CheckResult check = CheckColumnRecord(rec, false);
  ASSERT_TRUE(check) << check.word << ": " << check.reason;
  const std::filesystem::path arb1 = root_ / "p1w/work/ARB1";
  std::string why;
  ASSERT_EQ(Kolb_s(arb1, rec, &why), RecordStatus::Ok) << why;
  const std::string before = ReadBytes("p1w/work/ARB1");
  // A code left from an earlier input decides nothing.
  project::commal().inputReturnCode = 3;
  for (int code : {0, 3}) {
    ClosedNotice notice(code);
    const RecordContext ctx{masks_, grades_};
    ColumnRecord held;
    std::int32_t status = 0;
    ListLines();
    std::filesystem::remove(root_ / "drive-c/VENDRIX/W1/D1/dat0001.003");
    OpenList();
    Kolb_i(kPrintUnit, status, 1, held, ListingContext{arb1, notice, ctx});
    EXPECT_EQ(notice.shown, 1) << code;
    EXPECT_EQ(project::commal().inputReturnCode, 0) << code;
    const auto lines = ListLines();
    if (code == 3) {
      EXPECT_EQ(status, 1);
      EXPECT_TRUE(lines.empty());
      EXPECT_EQ(tessera_.calls("UnLockPosition").size(), 1u);
      // Nothing was stored back: the file still holds the old record.
      EXPECT_EQ(ReadBytes("p1w/work/ARB1"), before);
    } else {
      EXPECT_TRUE(Has(lines, "QUERSCHNITT UND BAUSTOFF"));
      EXPECT_TRUE(tessera_.calls("UnLockPosition").empty());
      ColumnRecord stored;
      ASSERT_EQ(DecodeArb1(ReadBytes("p1w/work/ARB1"), stored, &why), RecordStatus::Ok) << why;
      EXPECT_EQ(stored.N(35), 1);
      // The old record is written again for the next case.
      ASSERT_EQ(Kolb_s(arb1, rec, &why), RecordStatus::Ok) << why;
    }
  }
}

}  // namespace
}  // namespace vx::timber::output
