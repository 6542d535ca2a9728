// The result list from prepared results: where the slenderness ends the
// list, which lines the moments and the overloads bring, and the floor
// marker of the single part's slenderness.
#include "timber/output/result_list.h"

#include <cmath>

#include "timber/output/tests/list_fixture.h"

namespace vx::timber::output {
namespace {

using testing::kPrintUnit;

// A nailed type C column, list H only, with results that pass every check.
struct Prepared {
  ColumnRecord rec;
  ColumnResult res;
  KernelOutputs out;
  Prepared() {
    rec.C(83) = 'C';
    rec.N(1) = 3;
    rec.N(3) = 2;
    rec.N(5) = 1;
    rec.N(29) = 1;
    rec.N(30) = 1;
    rec.R(9) = 0.5f;
    rec.R(36) = 0.0031f;
    rec.Z(4, 2) = 8.5f;
    rec.Z(1, 3) = 10;
    rec.Z(7, 3) = 0.9f;
    rec.SH(1) = -60;
    res.Area = {0.0256f, 0.0128f};
    res.NetArea = {0.024f, 0.012f};
    res.InertiaY[0] = 1e-4f;
    res.InertiaZ[0] = 2e-4f;
    res.InertiaY[1] = 0.0128f * 0.025f * 0.025f;  // radius 2.5 cm: lambda1 = 20
    res.InertiaZ[1] = 0.0128f * 0.05f * 0.05f;
    res.LamY = 80;
    res.LamZ = 60;
    res.LamEffY = 90;
    res.LamEffZ = 60;
    res.Lam1Y = 20;
    res.Lam1Z = 10;
    res.OmegaMax = 2.1f;
    res.BucklingStress[1] = 4;
    res.FastenerForce[1] = 0.0005f;
    res.FastenerAllow[1] = 0.001f;
    res.MemberBending[1] = 2;
    res.MemberShear[1] = 0.3f;
  }
};

class ResultList : public testing::ListFixture {
 protected:
  std::vector<std::string> Run(const Prepared& p) {
    if (!project::UnitOpen(kPrintUnit)) OpenList();
    std::int32_t status = 0;
    Kolb_a(kPrintUnit, status, p.rec, p.res, p.out,
           [](const ColumnRecord&, std::int32_t&) { return std::string("dat0001.100"); });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(project::UnitOpen(kPrintUnit));
    return ListLines();
  }
};

TEST_F(ResultList, SlendernessLimitsEndTheList) {
  struct Case {
    float lamY, lamEffY;
    bool endsAfterLine8, endsAfterLine9;
  } cases[] = {
      {250.0f, 90, true, false},
      {249.9f, 175.0f, false, false},
      {249.9f, 175.01f, false, true},
  };
  for (const Case& c : cases) {
    Prepared p;
    p.res.LamY = c.lamY;
    p.res.LamEffY = c.lamEffY;
    const auto lines = Run(p);
    SCOPED_TRACE(c.lamY);
    const bool ended = c.endsAfterLine8 || c.endsAfterLine9;
    EXPECT_EQ(Has(lines, "kein Nachweis m"), ended);
    EXPECT_EQ(Has(lines, "KNICKSPANNUNGSNACHWEIS"), !ended);
    EXPECT_EQ(Has(lines, "wirks. Schlankheit"), !c.endsAfterLine8);
    EXPECT_EQ(lines.back(), "\\   2   0   1 ");
    // Slenderness of 175 and above carries the note, unless the list ends there.
    EXPECT_EQ(Has(lines, "Hinweis: Schlankheit"), !c.endsAfterLine8);
  }
}

TEST_F(ResultList, SecondMomentsOnlyWithAMoment) {
  for (float moment : {0.0f, 2.5f}) {
    Prepared p;
    p.rec.SH(5) = moment;
    const auto lines = Run(p);
    EXPECT_EQ(Has(lines, "Tr\x84gheitsmom."), moment != 0) << moment;
    // The buckling line with the lateral-buckling factor goes with the moment.
    EXPECT_EQ(Has(lines, "M/(kB*W)"), moment != 0) << moment;
  }
}

TEST_F(ResultList, OverloadColumnsFollowTheLimit) {
  struct Case {
    float fastenerRatio, bucklingRatio;
    bool fastenerMark, bucklingMark;
  } cases[] = {
      {1.005f, 1.005f, true, false},
      {1.0049f, 1.0051f, false, true},
  };
  for (const Case& c : cases) {
    Prepared p;
    p.res.FastenerForce[1] = c.fastenerRatio * p.res.FastenerAllow[1];
    p.res.BucklingStress[1] = c.bucklingRatio * p.rec.Z(4, 2);
    const auto lines = Run(p);
    const std::string fastener = Find(lines, " Lastfall H  F =");
    ASSERT_FALSE(fastener.empty());
    EXPECT_EQ(fastener.find("\x9a" "BERSCHR") == 55, c.fastenerMark) << fastener;
    if (!c.fastenerMark) {
      EXPECT_LE(TrimmedLength(fastener), 55u) << fastener;
    }
    // Mask line 8 alone, from column 56.
    EXPECT_EQ(Has(lines, std::string(55, ' ') + "\x9a" "BERSCHR.!"), c.bucklingMark);
  }
}

TEST_F(ResultList, FloorMarkerOnlyWhenLambda1WasRaised) {
  for (bool raised : {false, true}) {
    Prepared p;
    if (raised) p.res.Lam1Y = 30;
    const auto lines = Run(p);
    const std::string line = Find(lines, "Einzelstab lambda1");
    ASSERT_FALSE(line.empty());
    if (raised) {
      EXPECT_EQ(line.substr(25, 14), " 20.00 < 30.00") << line;
    } else {
      EXPECT_EQ(line.find('<'), std::string::npos) << line;
    }
    // The z values stand only for type H.
    EXPECT_LE(TrimmedLength(line), 44u);
  }
}

TEST_F(ResultList, SketchIsPlacedAfterTheFirstSection) {
  const auto lines = Run(Prepared());
  EXPECT_TRUE(Has(lines, "\\  27  15  1180 6 8 16 0"));
  EXPECT_TRUE(Has(lines, "\\  25   0  11dat0001.100"));
}

}  // namespace
}  // namespace vx::timber::output
