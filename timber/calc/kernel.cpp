/*
 * Calculates a timber column made of several joined parts: section values, slenderness, buckling
 * factors, fastener loads and the stress terms of the buckling check. Rupkern drives the run: it
 * adds the bound loads to the record, derives the section, and hands the work to the helpers in a
 * fixed order. Rupvor runs twice, first to fix shear planes, spacings and permissible fastener
 * loads, then, once the ideal shear force is known, to find the forces on connecting members and
 * fasteners. Between these calls come Rupcyz, Rupnet and Rupdel, which read what the first call
 * left in res_, work_ and the record. Arrays mostly count from 1, and index 0 often holds the
 * value of the whole section.
 */
#include "timber/calc/kernel.h"

#include <algorithm>
#include <cmath>

#include "timber/connector_table.h"

namespace vx::timber {

namespace {

// Compared with == in Pokom, so the table entries and the test must use this same constant. A
// slenderness above it still stays on the last segment.
constexpr float kNoBound = 10251.0f;

// One buckling curve cut into pieces: the upper slenderness limits of the pieces in rising order,
// and the row of kSegments where its first piece lies.
struct CurveGroup {
  std::array<float, 5> bound;
  int firstSegment;
};
// Groups 1 to 3 share segments 1 to 5. A group with five real limits needs six segments, as group
// 5 does with rows 11 to 16, because a slenderness above the last limit moves one row further.
// Group 0 only fills the slot of grade 0, which Pokom rejects.
constexpr std::array<CurveGroup, 9> kCurveGroups = {{
    {{0, 0, 0, 0, 0}, 0},
    {{20, 60, 80, 100, kNoBound}, 1},
    {{20, 60, 80, 100, kNoBound}, 1},
    {{20, 60, 80, 100, kNoBound}, 1},
    {{30, 50, 60, 80, kNoBound}, 6},
    {{30, 70, 80, 110, 150}, 11},
    {{20, 50, 90, 110, 130}, 17},
    {{30, 80, 100, kNoBound, kNoBound}, 23},
    {{20, 60, 80, kNoBound, kNoBound}, 27},
}};

// Curve group of a grade number 1..14.
constexpr std::array<int, 15> kGradeCurve = {0, 3, 3, 2, 2, 1, 1, 1, 5, 4, 4, 4, 6, 7, 8};

// Coefficients of omega = alpha * lam² + beta * lam + gamma on one piece of a curve.
struct Segment {
  float alpha, beta, gamma;
};
// The rows of a group must stay next to each other in the order of its limits, since Pokom reaches
// them by counting up from firstSegment. A row inserted here shifts the firstSegment of the groups
// behind it.
constexpr std::array<Segment, 31> kSegments = {{
    {0, 0, 0},
    {0, 0.004f, 1},
    {0.000216f, -0.003833f, 1.07f},
    {0.0003f, -0.013f, 1.32f},
    {0.0002f, 0.004f, 0.6f},
    {0.0003f, 0, 0},
    {0, 0, 1},
    {0.00035f, -0.0215f, 1.33f},
    {0, 0.015f, 0.38f},
    {0.0009f, -0.094f, 3.68f},
    {0.0003f, 0, 0},
    {0, 0, 1},
    {0.000288f, -0.0175f, 1.26625f},
    {0, 0.03f, -0.65f},
    {0.0002833f, -0.0015f, 0.0566667f},
    {0.0002875f, -0.0035f, 0.22625f},
    {0.00027813f, -0.0016875f, 0.1690625f},
    {0, 0.004f, 1},
    {0.0001833f, -0.0021667f, 1.05f},
    {0.000275f, -0.011575f, 1.2875f},
    {0.00075f, -0.1025f, 5.63f},
    {0.0002f, 0.02f, -1.19f},
    {0.0002833f, 0.0001667f, -0.02f},
    {0.0001f, 0.002f, 1},
    {0.000325f, -0.01125f, 1.195f},
    {0.00095f, -0.1125f, 5.3f},
    {0.00035455f, 0, 0.00454545f},
    {0.00005f, 0.0025f, 1},
    {0.00035f, -0.01f, 1.13f},
    {0.0006f, -0.04f, 2.03f},
    {0.00041766f, -0.00012897f, 0.000857143f},
}};

// Rows are the types A to E, columns the indices 3, 4 and 5 that ShearFactorTable accepts. Rupk2
// uses the columns as the values at the length ratios 3, 4 and 5.
constexpr std::array<std::array<float, 3>, 5> kShearFactors = {{
    {0.87f, 0.92f, 0.94f},
    {0.67f, 0.81f, 0.88f},
    {0.65f, 0.79f, 0.86f},
    {0.49f, 0.72f, 0.81f},
    {0.70f, 0.82f, 0.88f},
}};

// These three tests sort the type letters into families that the formulas branch on. Several
// callers test only the first two and treat whatever is left as lattice, so a new letter would
// land in their last branch.
bool PackTypes(char t) { return t == 'A' || t == 'C' || t == 'E'; }
bool BattenTypes(char t) { return t == 'B' || t == 'D'; }
bool LatticeTypes(char t) { return t == 'F' || t == 'G' || t == 'H'; }

}  // namespace

// Looks up the buckling factor for a slenderness. Grade 5 with lam = 70 uses group 1, passes the
// limits 20 and 60 and so reaches segment 3: (0.0003 * 70 - 0.013) * 70 + 1.32 = 1.88. A grade
// outside 1 to 14 returns false and leaves omega untouched, so the caller must look at the result.
bool Pokom(int grade, float lam, float& omega) {
  if (grade < 1 || grade > 14) return false;
  const CurveGroup& g = kCurveGroups[static_cast<std::size_t>(kGradeCurve[static_cast<std::size_t>(grade)])];
  int seg = g.firstSegment;
  // A slenderness equal to a limit still belongs to the lower piece.
  for (float bound : g.bound) {
    // 10251 stands for no further bound: the last real segment goes on.
    if (bound == kNoBound || lam <= bound) break;
    ++seg;
  }
  const Segment& s = kSegments[static_cast<std::size_t>(seg)];
  omega = (s.alpha * lam + s.beta) * lam + s.gamma;
  return true;
}

// Returns the neutral factor 1 for a type or index outside the table, which also keeps both
// subscripts in range.
float ShearFactorTable(char type, int index) {
  if (type < 'A' || type > 'E' || index < 3 || index > 5) return 1.0f;
  return kShearFactors[static_cast<std::size_t>(type - 'A')][static_cast<std::size_t>(index - 3)];
}

float Rupk2(char type, float sky, float s1, float a, float h) {
  const float rho = a / h;
  if (PackTypes(type)) {
    // Written as a negated range so that a ratio that is not a number also ends at 1.
    if (!(rho >= 1.0f && rho <= 3.0f)) return 1.0f;
  } else if (BattenTypes(type)) {
    if (!(rho >= 3.0f && rho <= 6.0f)) return 1.0f;
  } else {
    return 1.0f;
  }
  const float f = sky / s1;
  const float t3 = ShearFactorTable(type, 3), t4 = ShearFactorTable(type, 4), t5 = ShearFactorTable(type, 5);
  if (f < 3.0f) return t3;
  if (f < 4.0f) return t3 + (t4 - t3) * (f - 3.0f);
  if (f < 5.0f) return t4 + (t5 - t4) * (f - 4.0f);
  return t5;
}

// Lateral-buckling factor in three ranges: constant, falling line, then 1 / lamB². The result
// never exceeds 1 / 1.1.
float Rupkb(float lamB) {
  float k;
  if (lamB <= 0.75f) k = 1.0f;
  else if (lamB <= 1.4f) k = 1.56f - 0.75f * lamB;
  else k = 1.0f / (lamB * lamB);
  // Cuts off the top of the curve. For lamB = 0.8 the line gives 0.96, and 1.1 * 0.96 is above 1,
  // so 0.9090909 is returned; for lamB = 1 the value 0.81 passes unchanged. Rupkern divides by
  // this factor together with 0.4545454, which is 0.5 / 1.1, so the two constants belong together.
  if (1.1f * k > 1.0f) k = 0.9090909f;
  return k;
}

// Supplies the flexibility terms that turn the geometric slenderness into the effective one. Types
// A to E get a fixed etaY by fastener kind and return early, with thetaSet and modulusSet not set
// here, so Rupkern then keeps its own angle and modulus. The lattice types compute theirs from the
// angle, the number of fasteners and the displacement modulus.
CyzResult Rupcyz(char type, int kind, float thetaDeg, int nc, int np, int shearPlanes, float e,
                 float area1, float eccY1, float eccZ1) {
  CyzResult r;
  if (PackTypes(type)) {
    r.etaY = kind == 1 ? 3.0f : kind == 2 ? 2.5f : 1.0f;
    return r;
  }
  if (BattenTypes(type)) {
    r.etaY = kind == 1 ? 4.5f : kind == 2 ? 2.5f : 3.0f;
    return r;
  }
  r.thetaSet = r.modulusSet = true;
  // Degrees to radians; the factor is 1 / 180.
  r.theta = thetaDeg * kPi * 0.0055555557f;
  r.k2nc = 2.0f * static_cast<float>(nc);
  float c1, c2, c3 = 0;
  if (shearPlanes == 1) {
    c1 = 0.6f;
    c2 = 0.9f;
  } else {
    c1 = 0.7f;
    c2 = 1.8f;
  }
  // Type H uses the smaller modulus for both axes, which is 0.6 with one shear plane and 0.7
  // otherwise.
  if (type == 'H') c1 = c2 = c3 = std::min(c1, c2);
  const float fourPi2EA = 4.0f * kPi * kPi * e * area1;
  const float sin2 = std::sin(2.0f * r.theta);
  const float sinT = std::sin(r.theta);
  // Flexibility of the diagonals' fasteners alone. It stands for type F and for H without post
  // fasteners; the branch for G and for H with posts replaces it below.
  r.etaY = fourPi2EA / (sin2 * r.k2nc * eccY1 * c1);
  if (type == 'H' && np == 0) {
    r.etaZ = fourPi2EA / (sin2 * r.k2nc * eccZ1 * c2);
  } else if (type == 'G' || type == 'H') {
    c3 = c1;
    const float fnp = static_cast<float>(np), fnc = static_cast<float>(nc);
    // With posts the flexibilities add up: the post term carries sin² of the angle and the post
    // fastener count np, the diagonal term the count nc.
    r.etaY = fourPi2EA * (sinT * sinT / (2.0f * fnp * c3) + 1.0f / (2.0f * fnc * c1)) / (sin2 * eccY1);
    if (type == 'H')
      r.etaZ = fourPi2EA * (sinT * sinT / (2.0f * fnp * c2) + 1.0f / (2.0f * fnc * c2)) / (sin2 * eccZ1);
  }
  r.modulus = {0, c1, c2, c3};
  return r;
}

// Converts the nail diameter from tenths of a millimetre and the nail length from millimetres, so
// 42 becomes 0.0042 and 90 becomes 0.09. The other methods expect metres in R(36) and R(37). It
// must run once per record, because a second call would scale the values again.
void NailUnitsToMetres(ColumnRecord& rec) {
  rec.R(36) = rec.R(36) * 0.0001f;
  rec.R(37) = rec.R(37) * 0.001f;
}

const char* KernelStatusText(KernelStatus s) {
  switch (s) {
    case KernelStatus::Ok: return "ok";
    case KernelStatus::LoadNotObtainable: return "load cannot be obtained";
    case KernelStatus::NotCalculable: return "not calculable";
    case KernelStatus::GradeError: return "grade has no buckling curve";
    case KernelStatus::NotFinite: return "result is not a finite number";
  }
  return "?";
}

// Visits the fields through ForEachField, so a field listed there is covered without a change
// here. One infinite or undefined value makes the answer false.
bool ColumnResult::AllFinite() const {
  bool ok = true;
  ForEachField([&](const std::string&, float v) { ok = ok && std::isfinite(v); });
  return ok;
}

// ---- governing dimensions, net section -------------------------------------------

void ColumnCalculation::GoverningDimensions(char type, float h, float a, float b, float t, float l,
                                            float c, float& r44, float& r45, std::int32_t& thinner,
                                            std::int32_t& flag2) {
  thinner = 0;
  flag2 = 0;
  if (PackTypes(type)) {
    r44 = std::min(h, a);
    thinner = a <= h;
    r45 = b;
  } else if (BattenTypes(type)) {
    r44 = std::min(b, t);
    thinner = t < b;
    r45 = h;
  } else if (type == 'F' || type == 'G') {
    r44 = std::min(b, t);
    thinner = t < b;
    r45 = std::min(l, h);
    flag2 = h <= l;
  } else {
    thinner = std::min(h, c) > l;
    r45 = std::min({h, c, l});
    flag2 = thinner == 1 || r45 > t;
    work_.minThickness = std::min({h, c, l, t});
  }
  res_.GovThickness = r44;
  res_.GovWidth = r45;
}

namespace {

// Nails weaken the section when predrilled or at least 4.2 mm thick.
bool HoleRule(const ColumnRecord& rec) { return rec.N(18) == 1 || rec.R(36) >= 0.0042f; }

}  // namespace

// Net areas after deducting the fastener holes. It fills holeArea_ and boltHole_, which Rupdel
// reads afterwards, and depends on penetrations, spacing, connector row and joint faces from
// Rupvor's set-up call. Type H and kind 4 have no deduction and take over the gross areas, index 0
// included.
void ColumnCalculation::Rupnet(const ColumnRecord& rec, int m, int kind) {
  const char type = rec.Type();
  holeArea_.fill(0);
  if (type == 'H' || kind == 4) {
    for (int i = 0; i <= m; ++i) res_.NetArea[i] = res_.Area[i];
    return;
  }
  const int nr = rec.N(6);
  const float d = rec.R(36);
  if (kind == 2) {
    const ConnectorRow& row = ConnectorTable()[static_cast<std::size_t>(res_.ConnectorIndex)];
    // Characters 3 and 4 of the bolt name are read as a two-digit number and the hole is taken 1
    // mm wider: the digits 12 give a hole of 0.013 m.
    const int n = (row.bolt[2] - '0') * 10 + (row.bolt[3] - '0');
    boltHole_ = static_cast<float>(n + 1) * 0.001f;
    const float g = (rec.C(94) > 'C' ? row.r2 : row.r5) * 0.0001f;
    for (int i = 1; i <= m; ++i) {
      // An inner member carries the connector groove on both faces, the first and last member on
      // one.
      const bool inner = i != 1 && i != m;
      holeArea_[i] = boltHole_ * h_ + (inner ? 2.0f * g : g);
    }
    if (rec.N(18) == 1) {
      const float s = res_.Spacing, r35 = rec.R(35);
      // With staggered rows more than 0.15 m clear distance between neighbouring connectors on the
      // diagonal, not every row weakens the same cross-section. The deduction is multiplied by nr
      // later, so it is scaled here: with three rows by 2 / 3, leaving two rows, and with an even
      // count by one half.
      if (std::sqrt(s * s / 4.0f + r35 * r35) - row.dd * 0.001f > 0.15f) {
        for (int i = 1; i <= m; ++i) {
          if (nr % 2 == 1)
            holeArea_[i] = holeArea_[i] / static_cast<float>(nr) * static_cast<float>(nr / 2 + 1);
          else
            holeArea_[i] = holeArea_[i] / 2.0f;
        }
      }
    }
  } else if (kind == 1 && HoleRule(rec)) {
    // Length of the nail hole inside a part: both penetrations for type C, otherwise the first
    // penetration but at most half the part width.
    const float len = type == 'C' ? work_.s1 + work_.s2 : std::min(work_.s1, b_ / 2.0f);
    for (int i = 1; i <= m; ++i) holeArea_[i] = len * d;
  }
  res_.NetArea[0] = 0;
  for (int i = 1; i <= m; ++i) {
    res_.NetArea[i] = res_.Area[i] - holeArea_[i] * static_cast<float>(nr) * static_cast<float>(work_.jointFaces);
    res_.NetArea[0] += res_.NetArea[i];
  }
}

// Net moments of inertia. Run it after Rupnet, since it uses that method's net areas, bolt hole
// and hole areas, including their reduction for staggered rows.
void ColumnCalculation::Rupdel(const ColumnRecord& rec, int m, int kind) {
  const char type = rec.Type();
  if (kind == 4 || type == 'H') {
    for (int i = 0; i <= m; ++i) {
      res_.NetInertiaY[i] = res_.InertiaY[i];
      res_.NetInertiaZ[i] = res_.InertiaZ[i];
    }
    return;
  }
  const int nr = rec.N(6);
  const float fnr = static_cast<float>(nr);
  const float d = rec.R(36);
  const float r35 = rec.R(35);
  const int k = nr / 2;
  const float fk = static_cast<float>(k);
  const float e0 = k >= 1 ? (fk - 0.5f) * r35 : 0.0f;
  // For an even number of rows this closed form is the sum of the squared row distances from the
  // axis on one side. Two rows give 0.25 * r35², and four rows, lying at 0.5 and 1.5 spacings,
  // give 2.5 * r35². The formulas below double it for the other side.
  const float S = fk * (r35 * r35 * ((2.0f * fk + 1.0f) * (fk + 1.0f) - 6.0f * fk) / 6.0f +
                        (r35 * (1.0f - fk) + e0) * e0);
  const float F = static_cast<float>(work_.jointFaces);
  res_.NetInertiaY[0] = res_.NetInertiaZ[0] = 0;
  for (int i = 1; i <= m; ++i) {
    float i1 = 0, i2 = 0;
    if (kind == 1 && HoleRule(rec)) {
      if (type == 'C') {
        const float s1 = work_.s1, s2 = work_.s2;
        i1 = (s2 * s2 * s2 + s1 * s1 * s1) * d / 12.0f;
        i2 = (s1 + s2) * d * d * d / 12.0f;
      } else {
        const float L = std::min(work_.s1, b_ / 2.0f);
        i1 = L * d * d * d / 12.0f;
        i2 = d * L * L * L / 12.0f;
      }
    } else if (kind == 2) {
      const ConnectorRow& row = ConnectorTable()[static_cast<std::size_t>(res_.ConnectorIndex)];
      const float dd = row.dd, u = work_.grooveDepth, dh = boltHole_;
      // The groove terms count in full for inner members and half for the two outer ones; the
      // bolt-hole terms x2 and x5 are not divided.
      const float f = (i == 1 || i == m) ? 2.0f : 1.0f;
      const float x1 = dd * (u * 0.001f) * (u * 0.001f) * 0.0000083333f;
      const float x2 = h_ * h_ * h_ * dh / 12.0f;
      const float x3 = dd * (h_ / 2.0f - u * 0.0005f) * (h_ / 2.0f - u * 0.0005f);
      const float x4 = dd * (0.05f * dd / u) * (0.05f * dd / u) * 0.0000083333f;
      const float x5 = h_ * dh * dh * dh / 12.0f;
      i1 = x1 / f + x2 + x3 * 0.0001f / f;
      i2 = x4 / f + x5;
    }
    float dIy, dIz;
    // Decides which axis the rows are spread across: for type D and the lattice types the distance
    // term lowers the Y inertia, for the others the Z inertia.
    if (type == 'D' || LatticeTypes(type)) {
      dIy = (holeArea_[i] * S * 2.0f + i1 * fnr) * F;
      dIz = i2 * fnr * F;
    } else {
      dIy = i1 * fnr;
      dIz = holeArea_[i] * S * 2.0f + i2 * fnr;
    }
    res_.NetInertiaY[i] = res_.InertiaY[i] - dIy;
    res_.NetInertiaZ[i] = res_.InertiaZ[i] - dIz;
    // The whole section adds up each part's own net inertia and its net area times the squared
    // distance from the common axis. The part's value must therefore be final before this line.
    res_.NetInertiaY[0] += res_.EccY[i] * res_.EccY[i] * res_.NetArea[i] + res_.NetInertiaY[i];
    res_.NetInertiaZ[0] += res_.EccZ[i] * res_.EccZ[i] * res_.NetArea[i] + res_.NetInertiaZ[i];
  }
}

// ---- fastener rules -----------------------------------------------------------------

void ColumnCalculation::FindConnector(char letter, float size) {
  // A negative row means not found, and the index then keeps its previous value. Callers use
  // ConnectorIndex as a subscript without a further test.
  if (const int row = FindConnectorRow(letter, size); row >= 0) res_.ConnectorIndex = row;
}

// Fastener rules in two phases. With callFlag 0 it derives geometry, spacings and permissible
// loads and returns 1; otherwise it computes forces from IdealShear and returns 2. It also writes
// to the record, where R(35) receives the row spacing and, for connectors, N(18) the staggering.
// FastenerError holds one code, so a later failing rule replaces an earlier one.
int ColumnCalculation::Rupvor(int callFlag, ColumnRecord& rec, float a, std::int32_t thinner, int k2nc) {
  const char type = rec.Type();
  const int kind = rec.N(5);
  const int m = rec.N(3);
  const int nr = rec.N(6);
  const float fnr = static_cast<float>(nr);
  const int nc = rec.N(12);
  const int np = rec.N(11);
  const int g1 = rec.N(29), g2 = rec.N(30);
  const bool hz = rec.N(7) == 1;
  if (callFlag == 0) {
    work_.firstCall = true;
    res_.FastenerError = 0;
    if (kind == 4) {
      work_.firstCall = false;
      return 1;
    }
    if (kind == 1) {
      const float d = rec.R(36), ln = rec.R(37);
      const float dmm = 1000.0f * d;
      const bool predrilled = rec.N(18) == 1;
      work_.loadFactor = 1.0f;
      float reduction = 1.0f;
      // Length: the nail must not be longer than the joined members together.
      const float members = type == 'C' ? static_cast<float>(m - 1) * a + static_cast<float>(m) * h_
                                        : 2.0f * t_ + b_;
      if (members < ln) res_.FastenerError = 1;
      // Least thickness of the timber.
      float tmin = dmm * (3.0f + 0.8f * dmm);
      // Works in millimetres. A nail of 3.1 mm gives 3.1 * 5.48 = 17.0 and is raised to 24; one of
      // 4.2 mm gives 26.7. Predrilled nails from 4.2 mm on use six diameters without the lower
      // limit of 24.
      if (predrilled && dmm >= 4.2f) tmin = 6.0f * dmm;
      else tmin = std::max(tmin, 24.0f);
      tmin *= 0.001f;
      work_.minThickness = tmin;
      // The grade class that matters is that of the thinner side, which GoverningDimensions has
      // reported in thinner.
      const int gThin = thinner == 0 ? g1 : g2;
      if (tmin - res_.GovThickness > 1e-6f && gThin <= 3) {
        if (predrilled) {
          // Thin predrilled timber carries a reduced load instead; a code set
          // by an earlier rule stands.
          work_.loadFactor = res_.GovThickness / (6.0f * d);
          if (work_.loadFactor < 1.0f) reduction *= work_.loadFactor;
        } else {
          // Without predrilling, timber that is too thin is an error, not a reduction.
          res_.FastenerError = 2;
        }
      }
      // Rows across the connection.
      res_.RowSpacingMin = rec.R(34) > 0 ? rec.R(34) : 5.0f * d;
      res_.EdgeDistance = res_.EdgeDistance2 = 5.0f * d;
      // Width taken by the rows: three rows of 4.2 mm nails at five diameters need 2 * 21 + 2 * 21
      // = 84 mm.
      work_.requiredWidth = (fnr - 1.0f) * res_.RowSpacingMin + 2.0f * res_.EdgeDistance;
      if (work_.requiredWidth > res_.GovWidth) res_.FastenerError = 3;
      // A single row has no spacing, and the division by nr - 1 below needs at least two.
      if (nr < 2) {
        res_.RowSpacing = 0;
        rec.R(35) = 0;
      } else {
        res_.RowSpacing = std::max(res_.RowSpacingMin, (res_.GovWidth - 2.0f * res_.EdgeDistance) / (fnr - 1.0f));
        // An entered spacing is kept; otherwise the rows go halfway between the least spacing and
        // the one that uses the full width. Rupdel and the stagger test read this value.
        rec.R(35) = std::fabs(rec.R(34)) >= 1e-5f ? rec.R(34) : (res_.RowSpacingMin + res_.RowSpacing) / 2.0f;
      }
      // Penetrations and shear planes.
      float s1, s2 = 0;
      if (type == 'C') {
        // A nail longer than the first two layers reaches a third one and gets a second shear
        // plane; s2 is the length left in that last layer.
        if (a + h_ < ln) {
          res_.ShearPlanes = 2;
          s1 = a;
          s2 = ln - a - h_;
        } else {
          res_.ShearPlanes = 1;
          s1 = ln - h_;
        }
      } else if (type == 'H') {
        res_.ShearPlanes = 1;
        s1 = ln - t_;
      } else if (b_ + t_ < ln) {
        res_.ShearPlanes = 2;
        s1 = b_;
        s2 = ln - b_ - t_;
      } else {
        res_.ShearPlanes = 1;
        s1 = ln - t_;
      }
      // A limit entered in R(38), in millimetres, caps the first penetration when N(17) is 1.
      if (rec.N(17) == 1) s1 = std::min(s1, rec.R(38) * 0.001f);
      // Penetration rule.
      float k1, k2;
      bool singleTest = false;
      if (res_.ShearPlanes == 2) {
        k1 = 8.0f;
        k2 = 4.0f;
        // With less than four diameters in the last layer the second plane does not count. The
        // nail is then judged as single-shear, with the middle layer as its penetration and the
        // factors 8 and 4.
        if (s2 < 4.0f * d) {
          res_.ShearPlanes = 1;
          s1 = type == 'C' ? a : t_;
          singleTest = true;
        }
      } else {
        const bool long12 = rec.N(17) == 0 || (rec.N(17) == 1 && rec.N(23) == 1) ||
                            (rec.N(23) > 1 && predrilled);
        k1 = long12 ? 12.0f : 8.0f;
        k2 = long12 ? 6.0f : 4.0f;
        singleTest = true;
      }
      // Below k2 diameters the nail fails, between k2 and k1 it carries a proportional load, above
      // k1 the full load. With k1 = 12, a 4 mm nail and 36 mm penetration the factor is 36 / 48 =
      // 0.75. A nail that keeps two planes skips this test.
      if (singleTest) {
        if (s1 < k2 * d) res_.FastenerError = 4;
        else if (s1 < k1 * d) reduction *= s1 / (k1 * d);
      }
      work_.s1 = s1;
      work_.s2 = s2;
      // Permissible load of one nail.
      float lf = 1.0f;
      if (predrilled) lf = g2 == 3 ? 1.5f : 1.25f;
      if (g2 == 4 && g1 < 3) lf *= 1.2f;
      lf *= reduction;
      // The diameter enters in millimetres: 4.2 mm gives 500 * 17.64 / 14.2 = 621, stored as
      // 0.000621 before the factor lf. The load case HZ gets 1.25 times the value.
      res_.FastenerAllow[1] = lf * 500.0f * dmm * dmm / (10.0f + dmm) * 1e-6f;
      res_.FastenerAllow[2] = hz ? 1.25f * res_.FastenerAllow[1] : 0.0f;
      // Spacing along the grain.
      if (rec.R(33) > 1e-5f) res_.Spacing = rec.R(33);
      else res_.Spacing = dmm > 4.2f ? 12.0f * d : 10.0f * d;
      if (predrilled) res_.Spacing = 5.0f * d;
      // Nails with two shear planes get twice the spacing; with one plane ten diameters are the
      // minimum. Predrilled nails thus end at ten diameters in both branches.
      if (res_.ShearPlanes == 2) res_.Spacing *= 2.0f;
      else res_.Spacing = std::max(res_.Spacing, 10.0f * d);
      // Types B, D and the lattice types are joined on two faces, so Rupnet deducts their holes
      // twice.
      work_.jointFaces = (type == 'B' || type == 'D' || LatticeTypes(type)) ? 2 : 1;
      res_.EndDistance = predrilled ? 5.0f * d : dmm > 4.2f ? 10.0f * d : 7.0f * d;
      work_.firstCall = false;
      return 1;
    }
    // Connectors.
    rec.N(18) = 0;
    FindConnector(rec.C(94), rec.R(39));
    const ConnectorRow& row = ConnectorTable()[static_cast<std::size_t>(res_.ConnectorIndex)];
    float u;
    if (row.letter == 'A' || row.letter == 'B') u = row.hd / 2.0f;
    else if (row.letter == 'C') u = (row.hd - row.t3) / 2.0f;
    else u = (row.t3 - row.r1) / 2.0f;
    // Kept for Rupdel, which needs the groove depth for the net inertia.
    work_.grooveDepth = u;
    const float tcm = 100.0f * res_.GovThickness;
    // The table gives two timber thicknesses in centimetres, each with its own edge width. From t2
    // on, e2 applies; between t1 and t2, e1; below t1 the timber is too thin. The factor 0.005
    // turns centimetres into metres and takes half.
    if (tcm >= row.t2) {
      res_.EdgeDistance = 0.005f * row.e2;
      work_.minThickness = 0.01f * row.t2;
    } else if (row.t1 > tcm) {
      res_.FastenerError = 2;
    } else {
      res_.EdgeDistance = 0.005f * row.e1;
      work_.minThickness = 0.01f * row.t1;
    }
    res_.RowSpacing = 0;
    if (nr > 1) res_.RowSpacing = (res_.GovWidth - 2.0f * res_.EdgeDistance) / (fnr - 1.0f);
    res_.Spacing = std::fabs(rec.R(33)) >= 1e-5f ? rec.R(33) : 0.01f * row.sp;
    res_.RowSpacingMin = (std::fabs(rec.R(34)) < 1e-5f && nr > 1) ? 0.001f * (row.dd + u) : rec.R(34);
    float w = (fnr - 1.0f) * res_.RowSpacingMin + 2.0f * res_.EdgeDistance;
    if (w <= res_.GovWidth) {
      rec.R(35) = (res_.RowSpacingMin + res_.RowSpacing) / 2.0f;
    } else {
      // For connectors N(18) means staggering, while for nails it means predrilling. Rupnet reads
      // this flag to decide whether some rows can be left out of the deduction.
      rec.N(18) = 1;  // staggered rows
      const float d0 = 0.001f * row.dd;
      const float w0 = (fnr - 1.0f) * d0 + 2.0f * res_.EdgeDistance;
      if (std::fabs(rec.R(34)) < 1e-5f && nr > 1) rec.R(35) = res_.RowSpacing;
      if (res_.GovWidth >= w0) {
        w = w0;
        // Closer rows are paid for with a longer spacing along the grain. The factor is 1 at the
        // least row spacing and rises to 1.1 where the rows are one connector diameter apart.
        res_.Spacing = res_.Spacing * (1.0f + 0.1f * (res_.RowSpacingMin - rec.R(35)) / (res_.RowSpacingMin - d0));
      } else {
        const float half = res_.RowSpacingMin / 2.0f;
        w = (fnr - 1.0f) * half + 2.0f * res_.EdgeDistance;
        if (w > res_.GovWidth) res_.FastenerError = 3;
        // Continues the same line for still closer rows: 1.1 at one diameter, 1.8 at half the
        // least spacing. If even that half spacing does not fit into the width, error 3 is set.
        res_.Spacing = res_.Spacing * (1.1f + 0.7f * (d0 - rec.R(35)) / (d0 - half));
      }
    }
    work_.requiredWidth = w;
    work_.jointFaces = 1;
    // From here on EdgeDistance holds the distance along the grain. The width tests above need the
    // old value, so this assignment must stay behind them.
    res_.EdgeDistance = 0.01f * row.sp;
    // Member length for the fasteners of one row: nc = 4 in nr = 2 rows means one spacing plus an
    // end distance on both sides. It is used only when no length was entered.
    const float L = static_cast<float>(nc / nr - 1) * res_.Spacing + 2.0f * res_.EdgeDistance;
    if (std::fabs(res_.MemberLength) < 1e-5f) res_.MemberLength = L;
    res_.FastenerAllow[1] = 0.001f * row.p;
    res_.FastenerAllow[2] = hz ? 1.25f * res_.FastenerAllow[1] : 0.0f;
    work_.firstCall = false;
    return 1;
  }

  // Second call: forces in the connecting members and on the fasteners.
  const float s1 = rec.R(9), sky = rec.R(14);
  const float k = Rupk2(type, sky, s1, a, h_);
  const float fm = static_cast<float>(m);
  const float l = res_.MemberLength;
  const float sinT = std::sin(res_.Theta);
  const int cases = hz ? 2 : 1;
  for (int lc = 1; lc <= cases; ++lc) {
    const float qi = res_.IdealShear[lc];
    // Shear force in the connection from the ideal shear force over the field length s1 and the
    // distance a + h of the part centres.
    const float T = k * qi * s1 / (a + h_);
    // Up to two parts the one gap takes the whole force, three parts share it equally, and from
    // four parts on the gaps get 0.4 and 0.3 of it.
    if (m <= 2) res_.PackForce[1][lc] = T;
    else if (m == 3) res_.PackForce[1][lc] = 0.5f * T;
    else {
      res_.PackForce[1][lc] = 0.4f * T;
      res_.PackForce[2][lc] = 0.3f * T;
    }
    if (PackTypes(type)) {
      // Rectangular section b * l: 1.5 * force / area for shear and 6 * moment / (b * l²) for
      // bending.
      res_.MemberShear[lc] = 1.5f * res_.PackForce[1][lc] / (b_ * l);
      res_.MemberBending[lc] = 6.0f * k * qi * s1 / (fm * b_ * l * l);
    } else if (BattenTypes(type)) {
      res_.MemberShear[lc] = 0.8333334f * res_.PackForce[1][lc] / (t_ * l);
      res_.MemberBending[lc] = 3.3333335f * k * qi * s1 / (fm * t_ * l * l);
    } else {
      const float w = std::min(t_, l);
      float e = res_.EccY[1];
      if (type == 'H' && res_.EccY[1] < res_.EccZ[1]) e = res_.EccZ[1];
      // Length of the diagonal, 2e / sin of the angle, divided by the radius w / sqrt(12). For e =
      // 0.1 m, 45 degrees and w = 0.04 m this is 0.283 / 0.01155 = 24.5. Type H takes the larger
      // of the two eccentricities.
      res_.LamDiag = 2.0f * e / (std::sqrt(1.0f / 12.0f) * sinT * w);
      // The failure is only noted here; Rupkern turns it into a status at its end.
      if (!Pokom(rec.N(1), res_.LamDiag, res_.OmegaDiag)) grade_ok_ = false;
      res_.DiagonalStress[lc] = 0.5f * qi / (sinT * t_ * l);
      res_.PostStress[lc] = sinT * res_.DiagonalStress[lc];
    }
  }
  // Kind 4 has member stresses but no single fasteners to load.
  if (kind == 4) return 2;
  for (int lc = 1; lc <= cases; ++lc) {
    const float qi = res_.IdealShear[lc];
    for (int j = 1; j <= 2; ++j) {
      float F;
      if (PackTypes(type)) {
        F = res_.PackForce[j][lc] / static_cast<float>(nc);
      } else if (BattenTypes(type)) {
        const float n = static_cast<float>(nc / nr);
        const float mb = k * qi * s1 / fm;
        // Force on the outermost fastener from the batten's moment. With nc = 6, nr = 2 and so n =
        // 3 it comes to mb / (8 * Spacing): two rows on two sides, each with a lever arm of two
        // spacings.
        const float fmom = 3.0f * (n - 1.0f) * mb / (res_.Spacing * (n - 1.0f) * (n + 1.0f) * fnr * n);
        const float fq = res_.PackForce[j][lc] / (2.0f * static_cast<float>(nc));
        // The shear share and the moment share act at right angles, so they are combined as a
        // vector.
        F = std::sqrt(fq * fq + fmom * fmom);
      } else {
        // The diagonal's force is spread over the fasteners of both sides. Where there are posts,
        // the larger of this and the post fastener force governs.
        F = qi / (sinT * static_cast<float>(k2nc));
        if (type == 'G' || np != 0) F = std::max(F, qi / (2.0f * static_cast<float>(np)));
      }
      if (F > res_.FastenerForce[lc]) res_.FastenerForce[lc] = F;
    }
  }
  return 2;
}

// ---- the kernel -------------------------------------------------------------------

KernelOutputs ColumnCalculation::Rupkern(ColumnRecord& rec, BoundLoads& loads) {
  // Runs the whole calculation and reports failures through the status, never by leaving
  // half-finished results in res_. The record is changed in place: bound loads are added, N(3) may
  // be reset, and rows 9 to 16 of Z are filled. A second run on the same record would add the
  // loads again.
  KernelOutputs out;
  auto stop = [&](KernelStatus s, std::string word, std::string reason) {
    out.status = s;
    out.word = std::move(word);
    out.reason = std::move(reason);
    return out;
  };
  if (const CheckResult check = CheckColumnRecord(rec); !check)
    return stop(KernelStatus::NotCalculable, check.word, check.reason);

  const bool hz = rec.N(7) == 1;
  // 1. Loads taken over from other positions.
  loads.ReadBoundLoads(1, 2, 11, 5);
  std::array<double, 6> sumH{}, sumZ{};
  bool obtainable = true;
  std::string missing;
  for (int list = 1; list <= (hz ? 2 : 1); ++list) {
    for (int k : {1, 3, 5}) {
      double sum = 0;
      for (int row = 1; row <= 10; ++row) {
        const double v = loads.GetBoundLoadValue(list, row, k);
        // The negated comparison also catches a value that is not a number. Only the first such
        // entry is named in the reason.
        if (!(v < kLoadNotObtainable) && obtainable) {
          obtainable = false;
          missing = std::string(list == 1 ? "H" : "HZ") + " row " + std::to_string(row) + " column " +
                    std::to_string(k);
        }
        sum += v;
      }
      (list == 1 ? sumH : sumZ)[static_cast<std::size_t>(k)] = sum;
    }
  }
  // Released before the status is tested, so the early return does not leave the loads allocated.
  loads.FreeBoundLoads();
  if (!obtainable) return stop(KernelStatus::LoadNotObtainable, "", "bound load of list " + missing);
  // Column 1 is subtracted because compression is negative in the record: -10 with a bound load of
  // 5 becomes -15. Columns 3 and 5 are added.
  rec.SH(1) = static_cast<float>(static_cast<double>(rec.SH(1)) - sumH[1]);
  rec.SH(3) = static_cast<float>(static_cast<double>(rec.SH(3)) + sumH[3]);
  rec.SH(5) = static_cast<float>(static_cast<double>(rec.SH(5)) + sumH[5]);
  if (hz) {
    // Case HZ includes the bound loads of H: -12 with 2 from HZ and 5 from H becomes -19.
    rec.SZ(1) = static_cast<float>(static_cast<double>(rec.SZ(1)) - sumZ[1] - sumH[1]);
    rec.SZ(3) = static_cast<float>(static_cast<double>(rec.SZ(3)) + sumH[3] + sumZ[3]);
    rec.SZ(5) = static_cast<float>(static_cast<double>(rec.SZ(5)) + sumH[5] + sumZ[5]);
  }
  // Index 0 is unused so that the load case number, 1 for H and 2 for HZ, is the subscript.
  const std::array<float, 3> axial = {0, rec.SH(1), hz ? rec.SZ(1) : 0.0f};
  const std::array<float, 3> moment = {0, rec.SH(5), hz ? rec.SZ(5) : 0.0f};
  // Lengths that the loads make necessary.
  bool compression = false, bending = false;
  for (int lc = 1; lc <= (hz ? 2 : 1); ++lc) {
    compression = compression || axial[lc] < -1e-5f;
    bending = bending || std::fabs(moment[lc]) >= 1e-5f;
  }
  if (compression) {
    for (int w : {14, 16})
      if (!(rec.R(w) > 0))
        return stop(KernelStatus::NotCalculable, "R(" + std::to_string(w) + ")",
                    "buckling length must be above 0 for a column in compression");
  }
  // The lateral slenderness, and through it the bending term, is built on this length, so a moment
  // needs it.
  if (bending && !(rec.R(15) > 0))
    return stop(KernelStatus::NotCalculable, "R(15)", "lateral-buckling length must be above 0 under a moment");

  // The run works on a copy, so that a failed run leaves the results as they were.
  const ColumnResult before = res_;
  // Rupvor may clear this flag during its second call, so it must be set before the fastener work
  // starts.
  grade_ok_ = true;
  const char type = rec.Type();
  const int kind = rec.N(5);

  // 2. Dimensions in metres.
  h_ = rec.R(24) * 0.01f;
  a_ = rec.R(23) * 0.01f;
  l_ = rec.R(26) * 0.01f;
  b_ = rec.R(27) * 0.01f;
  t_ = rec.R(28) * 0.01f;
  // The chord width and the second gap belong to type H only; a value left
  // in the record by another type must not enter the section.
  c_ = type == 'H' ? rec.R(25) * 0.01f : 0.0f;
  const float az = type == 'H' ? rec.R(29) * 0.01f : 0.0f;
  // Type H always counts as two parts, each made of two chords of width c. This must happen before
  // m and b are read below.
  if (type == 'H') {
    rec.N(3) = 2;
    b_ = 2.0f * c_;
  }
  const int m = rec.N(3);
  const float fm = static_cast<float>(m);
  const float a = a_, h = h_, b = b_, c = c_;
  res_.PartThickness = h;
  res_.ChordWidth = c;
  res_.MemberLength = l_;
  res_.PartWidth = b;
  res_.MemberThickness = t_;
  res_.Theta = rec.R(20) * kPi * 0.0055555557f;

  // 3. Permissible values of list HZ.
  for (int k = 1; k <= 3; ++k)
    for (int r = 1; r <= 8; ++r) rec.Z(8 + r, k) = 1.25f * rec.Z(r, k);

  // 4. Section values.
  const float p = (h + a) * (fm - 1.0f) / 2.0f;
  // Half the distance between the outermost part centres, as p is for the other axis. Three parts
  // with h = a = 0.06 give p = 0.12 and distances of 0.12, 0 and 0.12. Outside type H, c and az
  // are 0, so EccZ is 0 as well.
  const float q = (c + az) * (fm - 1.0f) / 2.0f;
  res_.InertiaY[0] = res_.InertiaZ[0] = 0;
  for (int i = 1; i <= m; ++i) {
    const float fi = static_cast<float>(i - 1);
    res_.Area[i] = b * h;
    res_.EccY[i] = std::fabs((h + a) * fi - p);
    res_.EccZ[i] = std::fabs((c + az) * fi - q);
    res_.InertiaY[i] = h * h * h * b / 12.0f;
    // A part of type H is two chords, each with c³ * h / 12, hence the divisor 6.
    res_.InertiaZ[i] = type == 'H' ? c * c * c * h / 6.0f : b * b * b * h / 12.0f;
    res_.InertiaY[0] += res_.EccY[i] * res_.EccY[i] * res_.Area[i] + res_.InertiaY[i];
    res_.InertiaZ[0] += res_.EccZ[i] * res_.EccZ[i] * res_.Area[i] + res_.InertiaZ[i];
  }
  res_.Area[0] = fm * res_.Area[1];

  // 5. Governing dimensions.
  GoverningDimensions(type, h, a, b, t_, l_, c, rec.R(44), rec.R(45), out.thinner, out.flag2);

  // 6. Fastener set-up.
  const int k2nc = 2 * rec.N(12);
  // Has to come before Rupcyz, which needs the shear planes, and before Rupnet and Rupdel, which
  // need penetrations, spacing and joint faces.
  const int setup = Rupvor(0, rec, a, out.thinner, k2nc);
  const float s1 = rec.R(9), sky = rec.R(14), skz = rec.R(16);
  const float lBp = rec.R(15), lBm = rec.R(17);
  float lamMax = 0;
  if (setup != 2) {
    // 7. Effective slenderness.
    const CyzResult cyz = Rupcyz(type, kind, rec.R(20), rec.N(12), rec.N(11), res_.ShearPlanes, rec.R(2),
                                 res_.Area[1], res_.EccY[1], res_.EccZ[1]);
    res_.EtaY = cyz.etaY;
    res_.EtaZ = cyz.etaZ;
    if (cyz.thetaSet) res_.Theta = cyz.theta;
    if (cyz.modulusSet) res_.DisplacementModulus = cyz.modulus;
    // The slenderness of a single part between its connections is taken as at least 30.
    res_.Lam1Y = std::max(30.0f, s1 / std::sqrt(res_.InertiaY[1] / res_.Area[1]));
    res_.Lam1Z = std::max(30.0f, s1 / std::sqrt(res_.InertiaZ[1] / res_.Area[1]));
    res_.LamY = sky / std::sqrt(res_.InertiaY[0] / res_.Area[0]);
    res_.LamZ = skz / std::sqrt(res_.InertiaZ[0] / res_.Area[0]);
    // Types A to E scale etaY by the squared slenderness of the single part; the lattice types use
    // it as it is. Two parts with LamY = 60, etaY = 3 and Lam1Y = 30 give sqrt(3600 + 2700) =
    // 79.4.
    const float f = type <= 'E' ? res_.Lam1Y * res_.Lam1Y : 1.0f;
    res_.LamEffY = std::sqrt(res_.LamY * res_.LamY + fm * res_.EtaY / 2.0f * f);
    res_.LamEffZ = type == 'H' ? std::sqrt(res_.LamZ * res_.LamZ + fm * res_.EtaZ / 2.0f) : 0.0f;
    lamMax = std::max({res_.Lam1Y, res_.Lam1Z, res_.LamY, res_.LamZ, res_.LamEffY, res_.LamEffZ});
    // Without an axial force the buckling lengths may be 0: no radius then.
    const float iy = res_.LamEffY != 0 ? sky / res_.LamEffY : 0.0f;
    res_.RadiusZ = res_.LamZ != 0 ? skz / res_.LamZ : 0.0f;
    res_.EffInertiaY = res_.EffInertiaZ = 0;
    for (int i = 1; i <= m; ++i) {
      // Share of the parts' distance term that takes effect, between 0 for loose parts and 1 for a
      // rigid joint. Two rigidly joined parts have radius² = thick² / 12 + ecc², which gives
      // exactly 1. A part on the axis has no distance term, and returning 1 avoids the division by
      // 0.
      auto gamma = [&](float radius, float thick, float ecc) {
        if (std::fabs(ecc) < 1e-5f) return 1.0f;
        const float g = fm * (12.0f * radius * radius - thick * thick) / (24.0f * ecc * ecc);
        return std::clamp(g, 0.0f, 1.0f);
      };
      res_.GammaY[i] = gamma(iy, h, res_.EccY[i]);
      res_.GammaZ[i] = gamma(res_.RadiusZ, c, res_.EccZ[i]);
      res_.EffInertiaY += res_.GammaY[i] * res_.EccY[i] * res_.EccY[i] * res_.Area[i] + res_.InertiaY[i];
      res_.EffInertiaZ += res_.GammaZ[i] * res_.EccZ[i] * res_.EccZ[i] * res_.Area[i] + res_.InertiaZ[i];
    }
    // 8. Net section.
    Rupnet(rec, m, kind);
    Rupdel(rec, m, kind);
    // 9. Buckling factors.
    const int grade = rec.N(1);
    bool ok = Pokom(grade, lamMax, res_.OmegaMax);
    // The call stands left of && so that the factor is computed even after an earlier failure.
    ok = Pokom(grade, res_.LamY, res_.OmegaY) && ok;
    ok = Pokom(grade, res_.LamZ, res_.OmegaZ) && ok;
    ok = Pokom(grade, res_.Lam1Y, res_.OmegaLam1Y) && ok;
    ok = Pokom(grade, res_.Lam1Z, res_.OmegaLam1Z) && ok;
    ok = Pokom(grade, res_.LamEffY, res_.OmegaEffY) && ok;
    ok = Pokom(grade, res_.LamEffZ, res_.OmegaEffZ) && ok;
    if (!ok) grade_ok_ = false;
    // 10. Lateral buckling, for both cases.
    const float s = std::sqrt(rec.R(18) * rec.R(2));
    for (int lc = 1; lc <= 2; ++lc) {
      // Height of a solid rectangle of width b that has the same effective inertia.
      const float hef = std::pow(12.0f * res_.EffInertiaY / b, 1.0f / 3.0f);
      const float x = lc == 1 ? rec.Z(1, 2) : rec.Z(9, 3);
      const float y = lc == 1 ? rec.Z(1, 2) : rec.Z(9, 2);
      res_.LamBMember[lc] = std::sqrt(2.0f * lBm * x * hef / (kPi * b * b * s));
      res_.LamBPart[lc] = std::sqrt(2.0f * lBp * b * y / (kPi * h * h * s));
      res_.KbMember[lc] = Rupkb(res_.LamBMember[lc]);
      res_.KbPart[lc] = Rupkb(res_.LamBPart[lc]);
    }
    // 11. Ideal shear force.
    float omegaQ, lamQ;
    // The axis with the larger buckling factor governs the shear force, and its slenderness goes
    // with it. Outside type H, LamEffZ is 0 and its factor is 1.
    if (res_.OmegaEffZ < res_.OmegaEffY) {
      omegaQ = res_.OmegaEffY;
      lamQ = res_.LamEffY;
    } else {
      omegaQ = res_.OmegaEffZ;
      lamQ = res_.LamEffZ;
    }
    for (int lc = 1; lc <= 2; ++lc) {
      float qi = 0;
      if (lc == 1 || hz) {
        // Only compression produces an ideal shear force. The divisor joins 60 with the factor
        // 1000 that the stresses below also apply: -100 with a factor of 1.5 gives 0.0025.
        if (axial[lc] < -1e-5f) qi = std::fabs(axial[lc]) * omegaQ / 60000.0f;
        if (lamQ < 60.0f) {
          const float qp = qi * lamQ / 60.0f;
          if (qp > qi / 2.0f) qi = qp;
        }
      }
      res_.IdealShear[lc] = qi;
    }
    // 12. Fastener forces and checks.
    Rupvor(1, rec, a, out.thinner, k2nc);
  }
  // 13, 14. Axial stress and the terms of the buckling check.
  for (int lc = 1; lc <= (hz ? 2 : 1); ++lc) {
    const float sigma = Rupmin(axial[lc] * 0.001f, res_.Area[0]);
    const float M = std::fabs(moment[lc]) * 0.001f;
    out.compression[lc - 1] = 0;
    out.bending[lc - 1] = 0;
    if (sigma < -1e-5f) {
      // Index 0 is reused for each load case and ends with the last one; the value of each case is
      // kept in out.compression.
      res_.BucklingStress[0] = std::fabs(sigma) * res_.OmegaMax;
      out.compression[lc - 1] = res_.BucklingStress[0];
    } else {
      res_.BucklingStress[0] = 0;
    }
    // Tension, or neither compression nor moment, needs no buckling check, and the bending term
    // stays 0.
    if ((!(sigma < -1e-5f) && std::fabs(M) < 1e-5f) || sigma > 1e-5f) continue;
    const int off = 8 * (lc - 1);
    // Rows 1 to 8 of Z belong to H and rows 9 to 16 to HZ. The ratio of the permissible stresses
    // brings the bending term to the level of the compression term, and is left out when there is
    // no compression to add to.
    const float r = std::fabs(res_.BucklingStress[0]) < 1e-5f ? 1.0f : rec.Z(4 + off, 2) / rec.Z(1 + off, 2);
    // Times 0.4545454 this is the edge stress M * (b / 2) / InertiaZ, raised by lateral buckling.
    // At the upper limit of KbPart, 0.4545454 / 0.9090909 is 0.5, so a stocky part gets the plain
    // bending stress.
    const float term = b / (res_.KbPart[lc] * res_.InertiaZ[0]) * M;
    res_.BucklingStress[lc] = res_.BucklingStress[0] + term * r * 0.4545454f;
    out.bending[lc - 1] = term * 0.4545454f;
  }

  // Tested before the finiteness check so that an unusable grade is reported under its own status.
  // Only res_ is put back; the changes to the record remain.
  if (!grade_ok_) {
    res_ = before;
    return stop(KernelStatus::GradeError, "N(1)", "grade " + std::to_string(rec.N(1)) + " has no buckling curve");
  }
  bool finite = res_.AllFinite();
  for (int lc = 0; lc < 2; ++lc)
    finite = finite && std::isfinite(out.compression[lc]) && std::isfinite(out.bending[lc]);
  // The terms in out may already be filled at this point, so callers must look at the status
  // before using them.
  if (!finite) {
    res_ = before;
    return stop(KernelStatus::NotFinite, "", "the calculation gives a value that is not a finite number");
  }
  return out;
}

}  // namespace vx::timber
