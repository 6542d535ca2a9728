// The calculation kernel: buckling factors, shear and lateral-buckling
// factors, section values, fastener rules, net section and the guards.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "timber/calc/kernel.h"

namespace vx::timber {
namespace {

// VX_SOURCE_DIR must be defined by the build. Both the mask lines and the grade table of the
// fixture are read from this folder.
const std::filesystem::path kSuite = std::filesystem::path(VX_SOURCE_DIR) / "suite" / "p1w";

TEST(Pokom, SegmentsAndBounds) {
  struct Case {
    int grade;
    float lam, omega, tol;
  };
  // The grade 5 rows fit omega = 3 * (lam / 100)^2 from slenderness 100 up: 150 gives 6.75 and
  // 20000 gives 120000. Grade 14 at 80.5 probes a value between whole slendernesses. The tolerance
  // grows to 1.0 at 20000 because a four-byte real carries only about seven digits.
  const Case cases[] = {
      {5, 150, 6.75f, 1e-4f},      {9, 50, 1.13f, 1e-4f},       {12, 130, 4.79f, 1e-4f},
      {14, 80, 2.67f, 1e-4f},      {14, 80.5f, 2.6970f, 1e-4f}, {8, 160, 7.0192f, 1e-4f},
      {13, 20000, 141820, 1.0f},   {5, 20000, 120000, 1.0f},    {5, 20, 1.08f, 1e-5f},
      {5, 100, 3.0f, 1e-5f},
  };
  for (const Case& c : cases) {
    float w = 0;
    ASSERT_TRUE(Pokom(c.grade, c.lam, w)) << c.grade;
    EXPECT_NEAR(w, c.omega, c.tol) << "grade " << c.grade << " lambda " << c.lam;
  }
  // The 7 is a marker: a refused grade must return false and leave the caller's omega untouched. 0
  // and 15 are the nearest grades outside 1..14.
  float w = 7;
  EXPECT_FALSE(Pokom(0, 50, w));
  EXPECT_FALSE(Pokom(15, 50, w));
  EXPECT_EQ(w, 7.0f);
}

TEST(ShearAndLateralFactors, Tables) {
  struct K2 {
    char type;
    float sky, s1, a, h, k;
  };
  // Type D with sky/s1 = 2 lies below the first table index 3, and type F has no row among the
  // table letters A..E, so its factor has to come out as 1.
  const K2 k2[] = {{'B', 5.0f, 1.0f, 0.32f, 0.08f, 0.88f},
                   {'E', 4.5f, 1.0f, 0.16f, 0.08f, 0.85f},
                   {'A', 4.0f, 1.0f, 0.28f, 0.08f, 1.0f},
                   {'D', 2.0f, 1.0f, 0.24f, 0.08f, 0.49f},
                   {'F', 4.0f, 1.0f, 0.16f, 0.08f, 1.0f}};
  for (const K2& c : k2) EXPECT_NEAR(Rupk2(c.type, c.sky, c.s1, c.a, c.h), c.k, 1e-6f) << c.type;
  const std::pair<float, float> kb[] = {{0.8f, 0.9090909f}, {1.2f, 0.66f}, {1.4f, 0.51f}, {1.5f, 0.444444f}};
  for (auto [lam, k] : kb) EXPECT_NEAR(Rupkb(lam), k, 1e-6f) << lam;
  struct Eta {
    char type;
    int kind;
    float eta;
  };
  // Type and kind alone vary here. The expected coefficients are exact in binary, which is why
  // they can be compared without a tolerance.
  const Eta etas[] = {{'A', 4, 1}, {'B', 4, 3}, {'D', 1, 4.5f}, {'E', 2, 2.5f}, {'C', 1, 3}};
  for (const Eta& c : etas) EXPECT_EQ(Rupcyz(c.type, c.kind, 60, 1, 1, 1, 1e4f, 0.01f, 0.1f, 0).etaY, c.eta);
}

// Stands in for the bindings to other positions. Cells are keyed by list, row and column, and a
// cell that was not entered reads as 0, which the interface defines as no binding.
class RecordingLoads : public BoundLoads {
 public:
  std::map<std::tuple<int, int, int>, double> values;
  bool freed = false;
  void ReadBoundLoads(int, int, int, int) override {}
  double GetBoundLoadValue(int list, int row, int col) override {
    auto it = values.find({list, row, col});
    return it == values.end() ? 0.0 : it->second;
  }
  void FreeBoundLoads() override { freed = true; }
};

// Run works on the one calc of the fixture, so a second Run in the same test starts from the
// results of the first. Tests that rely on a zero start create their own ColumnCalculation.
class KernelTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the grades are loaded before Column passes ctx to Rup_dat.
  void SetUp() override { grades.LoadOnce(kSuite); }

  // A column of the given type on the defaults, dimensions in cm, with the
  // words the input pages set when page 1 is left.
  ColumnRecord Column(char type, int m, float h, float a, float b, float t = 0) {
    ColumnRecord rec;
    // The defaults go in first; everything below overrides them and would be lost if the order
    // were turned round.
    Rup_dat(rec, ctx);
    rec.C(83) = type;
    rec.N(3) = m;
    rec.N(5) = FastenerKindOf(type);
    rec.N(29) = GradeGroup(rec.N(1));
    rec.N(30) = GradeGroup(rec.N(2));
    rec.R(24) = h;
    rec.R(23) = a;
    rec.R(27) = b;
    // Without a t the thickness takes the value of b.
    rec.R(28) = t > 0 ? t : b;
    rec.R(26) = 20;
    rec.R(8) = 4;
    rec.R(9) = 1;
    // These lengths are demanded as soon as the matching loads are present; LoadsNeedTheirLengths
    // clears them one at a time.
    rec.R(14) = rec.R(15) = rec.R(16) = 4;
    rec.N(8) = 1;
    // Compression is negative. The load row and its total are set alike, and the tests that change
    // the load afterwards change just the total.
    rec.H(1, 1) = rec.SH(1) = -50;
    rec.R(36) = 38;
    rec.R(37) = 100;
    // Turns 38 (1/10 mm) into 0.0038 m and 100 mm into 0.1 m. A test that sets R(36) or R(37)
    // after Column must therefore give metres.
    NailUnitsToMetres(rec);
    return rec;
  }

  KernelOutputs Run(ColumnRecord& rec) { return calc.Rupkern(rec, loads); }

  MaskFileLines masks{kSuite};
  GradeFile grades;
  // Members are built in declaration order, so masks and grades have to stand above ctx.
  RecordContext ctx{masks, grades};
  RecordingLoads loads;
  ColumnCalculation calc;
};

TEST_F(KernelTest, WithoutListHZCaseTwoStaysZero) {
  ColumnRecord rec = Column('C', 2, 8, 6, 12);
  rec.SH(5) = 3;
  const KernelOutputs out = Run(rec);
  ASSERT_EQ(out.status, KernelStatus::Ok) << out.word << " " << out.reason;
  const ColumnResult& r = calc.result();
  // These four are the exceptions to the zero rule: they are filled for case 2 even when list HZ
  // is absent.
  const std::set<std::string> alwaysComputed = {"LamBMember[2]", "LamBPart[2]", "KbMember[2]", "KbPart[2]"};
  r.ForEachField([&](const std::string& name, float v) {
    // The last index is the load case, so PackForce[1][2] counts as case 2 while PackForce[2][1]
    // does not. The length test keeps the subtraction from wrapping on short names.
    const bool case2 = name.size() > 3 && name.substr(name.size() - 3) == "[2]";
    if (name.rfind("DisplacementModulus", 0) == 0 || name.rfind("Area", 0) == 0 ||
        name.rfind("NetArea", 0) == 0 || name.rfind("Ecc", 0) == 0 || name.rfind("Gamma", 0) == 0 ||
        name.rfind("Inertia", 0) == 0 || name.rfind("NetInertia", 0) == 0)
      return;  // per part, not per case
    if (case2 && !alwaysComputed.count(name)) {
      EXPECT_EQ(v, 0.0f) << name << " " << v;
    }
  });
  // The lateral-buckling values of case 2 are computed with the list-HZ stresses.
  EXPECT_GT(r.LamBPart[2], r.LamBPart[1]);
  EXPECT_GT(r.KbPart[2], 0.0f);
  EXPECT_GT(r.KbMember[2], 0.0f);
  EXPECT_EQ(r.BucklingStress[2], 0.0f);
  EXPECT_EQ(out.compression[1], 0.0f);
  EXPECT_EQ(out.bending[1], 0.0f);
  EXPECT_GT(r.IdealShear[1], 0.0f);
  EXPECT_GT(r.BucklingStress[1], 0.0f);
}

TEST_F(KernelTest, TensionAndNoAxialForce) {
  ColumnRecord tension = Column('C', 2, 8, 6, 12);
  // A positive total is tension, for which neither an ideal shear force nor a buckling stress may
  // arise.
  tension.SH(1) = 30;
  ASSERT_EQ(Run(tension).status, KernelStatus::Ok);
  EXPECT_EQ(calc.result().IdealShear[1], 0.0f);
  EXPECT_EQ(calc.result().BucklingStress[1], 0.0f);

  // A new run is needed because calc already holds the values of the tension column, and RadiusZ
  // is expected to be still at its starting 0.
  ColumnCalculation fresh;
  ColumnRecord none = Column('C', 2, 8, 6, 12);
  none.SH(1) = 0;
  none.R(14) = none.R(15) = none.R(16) = 0;  // no lengths needed without loads
  const KernelOutputs out = fresh.Rupkern(none, loads);
  ASSERT_EQ(out.status, KernelStatus::Ok) << out.reason;
  EXPECT_EQ(fresh.result().RadiusZ, 0.0f);
  EXPECT_TRUE(fresh.result().AllFinite());
  EXPECT_EQ(out.compression[0], 0.0f);
}

TEST_F(KernelTest, SectionRules) {
  // Type H: two single parts and twice the chord width, whatever the record says.
  ColumnRecord h = Column('H', 4, 8, 6, 30, 4);
  h.R(25) = 10;
  h.R(29) = 5;
  h.Z(4, 3) = 8;
  h.N(11) = 1;
  // The Run in the message is executed only when the assertion fails.
  ASSERT_EQ(Run(h).status, KernelStatus::Ok) << Run(h).reason;
  // The kernel writes the corrected number of parts back into the caller's record, here 2 in place
  // of 4.
  EXPECT_EQ(h.N(3), 2);
  EXPECT_FLOAT_EQ(calc.result().PartWidth, 0.2f);

  // The middle one of three parts sits on the axis.
  ColumnCalculation c3;
  ColumnRecord three = Column('C', 3, 8, 6, 12);
  ASSERT_EQ(c3.Rupkern(three, loads).status, KernelStatus::Ok);
  // Without eccentricity the middle part has nothing to reduce, hence a gamma of exactly 1.
  EXPECT_EQ(c3.result().EccY[2], 0.0f);
  EXPECT_EQ(c3.result().GammaY[2], 1.0f);
  // The slenderness of the single part has a lower bound of 30 about both axes.
  EXPECT_GE(c3.result().Lam1Y, 30.0f);
  EXPECT_GE(c3.result().Lam1Z, 30.0f);

  // A chord width left in the record by type H adds nothing to type A.
  ColumnCalculation ca;
  ColumnRecord glued = Column('A', 2, 8, 6, 16);
  glued.R(25) = 10;
  ASSERT_EQ(ca.Rupkern(glued, loads).status, KernelStatus::Ok);
  // Two parts of 8 x 16 cm give 2 * 0.08 * 0.16^3 / 12 = 5.4613e-5 m4, with no share from the
  // chord width.
  EXPECT_NEAR(ca.result().InertiaZ[0], 5.4613e-5f, 1e-9f);
}

TEST_F(KernelTest, BoundLoadsEnterBothTotals) {
  ColumnRecord rec = Column('C', 2, 8, 6, 12);
  rec.N(7) = 1;
  rec.SZ(1) = -60;
  rec.SZ(3) = 1;
  rec.SH(3) = 1;
  // A bound axial force is positive in compression and is subtracted: -50 becomes -60 in list H
  // and -60 becomes -70 in list HZ. The value in column 3 is added, 1 + 2 = 3. Both cells name
  // list 1, yet they enter both totals.
  loads.values[{1, 1, 1}] = 10;
  loads.values[{1, 4, 3}] = 2;
  ASSERT_EQ(Run(rec).status, KernelStatus::Ok);
  EXPECT_TRUE(loads.freed);
  EXPECT_FLOAT_EQ(rec.SH(1), -60);
  EXPECT_FLOAT_EQ(rec.SZ(1), -70);
  EXPECT_FLOAT_EQ(rec.SH(3), 3);
  EXPECT_FLOAT_EQ(rec.SZ(3), 3);

  ColumnCalculation other;
  ColumnRecord lost = Column('C', 2, 8, 6, 12);
  // The cell bound to 10 above is still in the map, so an unchanged SH(1) shows that no total is
  // altered when a later cell cannot be obtained.
  loads.values[{1, 2, 5}] = 1e300;
  const KernelOutputs out = other.Rupkern(lost, loads);
  EXPECT_EQ(out.status, KernelStatus::LoadNotObtainable);
  EXPECT_EQ(lost.SH(1), -50.0f);
  EXPECT_EQ(other.result().Area[0], 0.0f);
}

TEST_F(KernelTest, ValueThatIsNotFiniteStopsTheRun) {
  // Diagonals at 90 degrees: sin 2 theta is about 0 and the effective
  // slenderness has no real value.
  ColumnRecord ok = Column('F', 2, 8, 20, 12, 3);
  ok.Z(4, 3) = 8;
  ASSERT_EQ(Run(ok).status, KernelStatus::Ok);
  // A copy is needed, since result() returns a reference into calc and the next Run works on the
  // same object.
  const ColumnResult before = calc.result();
  ColumnRecord rec = ok;
  rec.R(20) = 90;
  rec.SH(1) = -50;
  const KernelOutputs out = Run(rec);
  EXPECT_EQ(out.status, KernelStatus::NotFinite);
  EXPECT_TRUE(calc.result().AllFinite());
  // The failed run must leave the finite results of the run before it in place, not zeros or half
  // of the new values.
  EXPECT_EQ(calc.result().LamEffY, before.LamEffY);
}

TEST_F(KernelTest, LoadsNeedTheirLengths) {
  ColumnRecord rec = Column('C', 2, 8, 6, 12);
  rec.R(16) = 0;
  KernelOutputs out = Run(rec);
  EXPECT_EQ(out.status, KernelStatus::NotCalculable);
  EXPECT_EQ(out.word, "R(16)");
  ColumnRecord m = Column('C', 2, 8, 6, 12);
  // Without an axial force the moment alone has to call for its own length, so the word changes
  // from R(16) to R(15).
  m.SH(1) = 0;
  m.SH(5) = 2;
  m.R(15) = 0;
  out = Run(m);
  EXPECT_EQ(out.word, "R(15)");
  ColumnRecord d = Column('D', 2, 8, 6, 12, 3);
  // N(12) = 3 with N(6) = 2 is refused, whereas 4 with 2 passes in NailHolesWeakenTheSection.
  d.N(12) = 3;
  d.N(6) = 2;
  out = Run(d);
  EXPECT_EQ(out.status, KernelStatus::NotCalculable);
  EXPECT_EQ(out.word, "N(12)");
}

TEST_F(KernelTest, NailPenetrationAndLength) {
  struct Case {
    const char* name;
    char type;
    float h, a, b, t;  // cm
    float d, len;      // 1/10 mm, mm
    bool own, predrilled;
    float penetration;  // mm
    int error, planes;
  };
  // For type C the depth is h + a + h = 220 mm, so 230 is too long, while 140 = a + h just ends at
  // the second part and gives one shear plane. For type D it is t + b + t = 120 mm: 130 is too
  // long and 110 fits. With 100 only 10 mm reach the second batten, too little for a second plane.
  const Case cases[] = {
      {"type C nail longer than the member", 'C', 8, 6, 12, 12, 31, 230, true, false, 100, 1, 2},
      {"type D nail longer than the member", 'D', 8, 6, 6, 3, 31, 130, false, false, 0, 1, 2},
      {"type D nail that fits", 'D', 8, 6, 6, 3, 31, 110, false, false, 0, 0, 2},
      {"type C nail exactly a + h", 'C', 8, 6, 12, 12, 31, 140, false, false, 0, 0, 1},
      {"double shear, short second member", 'D', 8, 6, 6, 3, 31, 100, false, false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    ColumnCalculation run;
    ColumnRecord rec = Column(c.type, 2, c.h, c.a, c.b, c.t);
    if (c.type == 'D') rec.N(12) = 4;
    rec.R(36) = c.d * 0.0001f;
    rec.R(37) = c.len * 0.001f;
    rec.N(17) = c.own ? 1 : 0;
    rec.N(18) = c.predrilled ? 1 : 0;
    rec.R(38) = c.penetration;
    const KernelOutputs out = run.Rupkern(rec, loads);
    // A nail that is too long does not stop the run: the status stays Ok and the fault is reported
    // in FastenerError alone.
    ASSERT_EQ(out.status, KernelStatus::Ok) << c.name << ": " << out.word << " " << out.reason;
    EXPECT_EQ(run.result().FastenerError, c.error) << c.name;
    EXPECT_EQ(run.result().ShearPlanes, c.planes) << c.name;
    // The extra check is chosen by the start of the case name, so renaming that case would
    // silently drop it.
    if (std::string(c.name).rfind("double shear", 0) == 0) {
      EXPECT_FLOAT_EQ(run.work().s1, 0.03f);
    }
  }
}

TEST_F(KernelTest, NailLeastThickness) {
  // The least thickness is six nail diameters but not below 24 mm: 6 * 4.6 = 27.6 mm, whereas 6 *
  // 3.8 = 22.8 mm is raised to 24.
  const std::pair<float, float> cases[] = {{46, 0.0276f}, {38, 0.024f}};
  for (auto [d, tmin] : cases) {
    ColumnCalculation run;
    ColumnRecord rec = Column('C', 2, 8, 6, 12);
    rec.R(36) = d * 0.0001f;
    rec.N(18) = 1;
    ASSERT_EQ(run.Rupkern(rec, loads).status, KernelStatus::Ok);
    EXPECT_NEAR(run.work().minThickness, tmin, 1e-6f) << d;
  }
}

TEST_F(KernelTest, NailHolesWeakenTheSection) {
  struct Case {
    float d;  // 1/10 mm
    bool predrilled, weakened;
  };
  // Without predrilling the 4.2 mm nail counts as a weakening and the 3.8 mm nail does not;
  // predrilled, the 3.8 mm nail counts too.
  const Case cases[] = {{42, false, true}, {38, false, false}, {38, true, true}};
  for (const Case& c : cases) {
    ColumnCalculation run;
    ColumnRecord rec = Column('D', 2, 8, 6, 12, 3);
    rec.N(12) = 4;
    rec.N(6) = 2;
    rec.R(37) = 0.14f;
    rec.R(36) = c.d * 0.0001f;
    rec.N(18) = c.predrilled ? 1 : 0;
    ASSERT_EQ(run.Rupkern(rec, loads).status, KernelStatus::Ok) << c.d;
    const ColumnResult& r = run.result();
    if (c.weakened) {
      // Two rows, holes as long as the penetration into the single part,
      // in both faces.
      const float hole = std::min(run.work().s1, 0.06f) * c.d * 0.0001f;
      EXPECT_FLOAT_EQ(run.HoleArea(1), hole);
      // Where the 0.06 m limit governs, a 4.2 mm nail takes 0.06 * 0.0042 = 2.52e-4 m2 per row, so
      // four times that, 1.008e-3 m2, for two rows in two faces.
      EXPECT_FLOAT_EQ(r.NetArea[1], r.Area[1] - hole * 2 * 2);
      EXPECT_LT(r.NetInertiaY[0], r.InertiaY[0]);
    } else {
      // Compared exactly, because no deduction at all may be made here, not just a small one.
      EXPECT_EQ(r.NetArea[0], r.Area[0]);
      EXPECT_EQ(r.NetInertiaY[0], r.InertiaY[0]);
    }
  }
}

TEST_F(KernelTest, RowTermOfTheNetInertia) {
  // Predrilled nails in battens of type D: the rows across the width take
  // HoleArea * S * 2 (times the two faces) off the inertia about y.
  ColumnRecord rec = Column('D', 2, 8, 6, 12, 3);
  rec.N(12) = 8;
  rec.N(18) = 1;
  rec.R(37) = 0.14f;
  ASSERT_EQ(Run(rec).status, KernelStatus::Ok);
  const float r35 = 0.02f;
  // S sums the squared row offsets on one side of the axis. Two rows 20 mm apart lie at 10 mm and
  // give 1e-4 m2; four lie at 10 and 30 mm and give 1e-4 + 9e-4 = 2.5 * r35^2.
  const std::pair<int, float> cases[] = {{1, 0.0f}, {2, r35 * r35 / 4}, {3, r35 * r35 / 4}, {4, 2.5f * r35 * r35}};
  for (auto [nr, S] : cases) {
    rec.N(6) = nr;
    rec.R(35) = r35;
    // Only the net section rules are repeated for each row count; the penetration and the gross
    // inertia stay from the full run above.
    calc.Rupnet(rec, 2, 1);
    calc.Rupdel(rec, 2, 1);
    const ColumnResult& r = calc.result();
    const float d = rec.R(36), L = std::min(calc.work().s1, 0.06f);
    const float i1 = L * d * d * d / 12.0f;
    // Undoes the deduction step by step: halve it for the two faces, then take off each hole's own
    // inertia. What is left is the row term 2 * HoleArea * S.
    const float deducted = (r.InertiaY[1] - r.NetInertiaY[1]) / 2.0f - i1 * static_cast<float>(nr);
    EXPECT_NEAR(deducted / (2.0f * calc.HoleArea(1)), S, 1e-7f) << "nr " << nr;
  }
}

TEST_F(KernelTest, NailLoadCarriesThePenetrationReduction) {
  ColumnRecord rec = Column('C', 2, 7, 4, 14);
  rec.SetC(84, 93, "38 x 100  ");
  rec.N(7) = 1;  // list HZ present: the permissible load of case 2 too
  rec.SZ(1) = -50;
  ASSERT_EQ(Run(rec).status, KernelStatus::Ok);
  const ColumnResult& r = calc.result();
  EXPECT_EQ(r.ShearPlanes, 1);
  // The nail passes through the 70 mm part, which leaves 100 - 70 = 30 mm in the next one.
  EXPECT_FLOAT_EQ(calc.work().s1, 0.03f);
  EXPECT_EQ(r.FastenerError, 0);
  EXPECT_NEAR(r.FastenerAllow[1], 3.4420e-4f, 5e-8f);
  // The value for case 2 is 1.25 times that of case 1: 3.4420e-4 * 1.25 = 4.3025e-4.
  EXPECT_NEAR(r.FastenerAllow[2], 4.3025e-4f, 5e-8f);
}

TEST_F(KernelTest, ConnectorRowsAndStaleStagger) {
  ColumnRecord rec = Column('E', 2, 10, 10, 20);
  rec.N(6) = 2;
  rec.N(12) = 4;
  rec.C(94) = 'C';
  rec.N(25) = 3;
  rec.R(39) = 62;
  rec.R(33) = 0.5f;
  rec.R(34) = 0;
  // For nails this word means predrilled, for connectors staggered rows. The 1 set here is a
  // leftover that the kernel must clear, because two rows fit the 20 cm width.
  rec.N(18) = 1;
  ASSERT_EQ(Run(rec).status, KernelStatus::Ok);
  EXPECT_EQ(rec.N(18), 0);
  EXPECT_EQ(calc.result().ConnectorIndex, 10);
  // The gross area is 2 * 0.1 * 0.2 = 0.04 m2. The missing 0.006 m2 is 0.0015 for each of two rows
  // in two parts.
  EXPECT_NEAR(calc.result().NetArea[0], 0.034f, 1e-6f);

  // Rows that do not fit the width are staggered; the spacing grows by at
  // most a tenth.
  ColumnCalculation narrow;
  ColumnRecord n = rec;
  n.R(27) = 15.5f;
  // Cleared beforehand so that the 1 expected below can only come from this run.
  n.N(18) = 0;
  ASSERT_EQ(narrow.Rupkern(n, loads).status, KernelStatus::Ok);
  EXPECT_EQ(n.N(18), 1);
  EXPECT_GT(narrow.result().Spacing, 0.5f);
  EXPECT_LE(narrow.result().Spacing, 0.55f);
}

}  // namespace
}  // namespace vx::timber
