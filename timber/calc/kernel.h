// The calculation kernel of the multi-part spaced timber column: section
// values, effective slenderness, buckling factors, lateral buckling, ideal
// shear force, forces on packs, battens, diagonals and fasteners, net section
// and the buckling check, for load list H (case 1) and list HZ (case 2).
// All arithmetic in four-byte reals; build with floating-point contraction
// off so that results do not depend on the machine.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "timber/column_record.h"

namespace vx::timber {

inline constexpr float kPi = 3.1415927f;

// The result record of one calculation. Arrays are sized so that the
// index of the engineering rules is the array index ([0..4], [1..4], ...);
// unused elements stay 0.
struct ColumnResult {
  std::int32_t ConnectorIndex = 0;
  std::int32_t ShearPlanes = 0;
  std::int32_t FastenerError = 0;
  std::array<float, 5> Area{}, NetArea{};
  std::array<float, 5> EccY{}, EccZ{};      // [1..4]
  std::array<float, 5> GammaY{}, GammaZ{};  // [1..4]
  std::array<float, 5> NetInertiaY{}, NetInertiaZ{};
  std::array<float, 5> InertiaY{}, InertiaZ{};
  float Theta = 0;
  float PartWidth = 0, MemberThickness = 0;
  std::array<float, 4> DisplacementModulus{};  // [1..3]
  float EtaY = 0, EtaZ = 0;
  float MemberLength = 0, PartThickness = 0, ChordWidth = 0;
  float RadiusZ = 0;
  float EffInertiaY = 0, EffInertiaZ = 0;
  std::array<float, 3> KbMember{}, KbPart{};      // [1..2]
  std::array<float, 3> LamBMember{}, LamBPart{};  // [1..2]
  std::array<float, 3> FastenerAllow{};           // [1..2]
  std::array<float, 3> IdealShear{};              // [1..2]
  std::array<float, 3> MemberBending{};           // [1..2]
  std::array<float, 3> DiagonalStress{};          // [1..2]
  std::array<float, 3> BucklingStress{};          // [0..2]
  std::array<float, 3> PostStress{};              // [1..2]
  std::array<float, 3> MemberShear{};             // [1..2]
  std::array<float, 3> FastenerForce{};           // [1..2]
  std::array<std::array<float, 3>, 3> PackForce{};  // [1..2][1..2]: [plane][case]
  float Lam1Y = 0, Lam1Z = 0;
  float LamEffY = 0, LamEffZ = 0;
  float LamY = 0, LamZ = 0;
  float LamDiag = 0;
  float OmegaLam1Y = 0, OmegaLam1Z = 0, OmegaMax = 0, OmegaDiag = 0;
  float OmegaEffY = 0, OmegaEffZ = 0, OmegaY = 0, OmegaZ = 0;
  float GovThickness = 0, GovWidth = 0;
  float EndDistance = 0, Spacing = 0, EdgeDistance = 0, EdgeDistance2 = 0;
  float RowSpacingMin = 0, RowSpacing = 0;

  // Calls f(name, value) for every field, array elements as name[i] (and
  // name[j][lc]) over the index ranges of the rules, in declaration order.
  template <class F>
  void ForEachField(F&& f) const;
  // True when every field is a finite number.
  bool AllFinite() const;
};

// ---- the rules of slenderness and buckling ----------------------------------

// Buckling factor omega of slenderness lam for a grade 1..14; false for a
// grade outside.
bool Pokom(int grade, float lam, float& omega);

// Shear reduction factor table, type A..E, index 3..5 (ratio sky/s1).
float ShearFactorTable(char type, int index);
// Reduction factor of the shear force a pack or batten passes on.
float Rupk2(char type, float sky, float s1, float a, float h);
// Lateral-buckling factor k.
float Rupkb(float lamB);

// Coefficients eta and, for lattice columns, displacement moduli.
struct CyzResult {
  float theta = 0, k2nc = 0, etaY = 0, etaZ = 0;
  bool thetaSet = false, modulusSet = false;
  std::array<float, 4> modulus{};
};
CyzResult Rupcyz(char type, int kind, float thetaDeg, int nc, int np, int shearPlanes, float e,
                 float area1, float eccY1, float eccZ1);

// ---- bound loads -------------------------------------------------------------

inline constexpr double kLoadNotObtainable = 1e300;

// The load bindings of the position: values taken over from other positions.
class BoundLoads {
 public:
  virtual ~BoundLoads() = default;
  virtual void ReadBoundLoads(int fromPosition, int lists, int rows, int columns) = 0;
  // The bound value of a cell (kN or kNm), 0 without binding, >= 1e300 when
  // the value cannot be obtained.
  virtual double GetBoundLoadValue(int list, int row, int column) = 0;
  virtual void FreeBoundLoads() = 0;
};

// No bindings at all.
class NoBoundLoads : public BoundLoads {
 public:
  void ReadBoundLoads(int, int, int, int) override {}
  double GetBoundLoadValue(int, int, int) override { return 0; }
  void FreeBoundLoads() override {}
};

// ---- the kernel ----------------------------------------------------------------

enum class KernelStatus { Ok, LoadNotObtainable, NotCalculable, GradeError, NotFinite };
const char* KernelStatusText(KernelStatus s);

struct KernelOutputs {
  std::int32_t thinner = 0, flag2 = 0;
  std::array<float, 2> compression{}, bending{};
  KernelStatus status = KernelStatus::Ok;
  std::string word;    // the word that makes the record not calculable
  std::string reason;
};

// Work values of the fastener rules that live for the run.
struct FastenerWork {
  float loadFactor = 1;
  float s1 = 0, s2 = 0;  // penetrations into the first and second member (m)
  int jointFaces = 1;
  float grooveDepth = 0;    // connector groove depth u (mm)
  float minThickness = 0;   // least thickness (m)
  float requiredWidth = 0;  // (m)
  bool firstCall = false;
};

// One calculation run: the result record and what the rules remember between
// their calls start at zero.
class ColumnCalculation {
 public:
  // Calculates the column. The record is changed in memory as the rules say
  // (bound loads in the totals, N(3) of type H, Z rows 9-16, R(35), R(44),
  // R(45), N(18)). On a status other than Ok the result record is left as it
  // was.
  KernelOutputs Rupkern(ColumnRecord& rec, BoundLoads& loads);

  const ColumnResult& result() const { return res_; }
  const FastenerWork& work() const { return work_; }

  // The single rules, for the kernel and for tests. They work on `res`.
  void GoverningDimensions(char type, float h, float a, float b, float t, float l, float c,
                           float& r44, float& r45, std::int32_t& thinner, std::int32_t& flag2);
  int Rupvor(int callFlag, ColumnRecord& rec, float a, std::int32_t thinner, int k2nc);
  void Rupnet(const ColumnRecord& rec, int m, int kind);
  void Rupdel(const ColumnRecord& rec, int m, int kind);
  static float Rupmin(float axialMN, float area0) { return axialMN / area0; }
  // The connector row of letter and size into ConnectorIndex; without a
  // match the row stays as it was (row 0 at the start of the run).
  void FindConnector(char letter, float size);
  // Area deducted per fastener row from part i (m2) and the bolt hole (m).
  float HoleArea(int i) const { return holeArea_[static_cast<std::size_t>(i)]; }
  float BoltHole() const { return boltHole_; }

  ColumnResult& mutableResult() { return res_; }
  FastenerWork& mutableWork() { return work_; }

 private:
  ColumnResult res_;
  FastenerWork work_;
  std::array<float, 5> holeArea_{};
  float boltHole_ = 0;
  // Work values of one run (dimensions in m).
  float h_ = 0, a_ = 0, b_ = 0, t_ = 0, l_ = 0, c_ = 0;
  bool grade_ok_ = true;
};

// Nail diameter R(36) (1/10 mm) and length R(37) (mm) to metres, as the
// calculation program converts them after the input listing.
void NailUnitsToMetres(ColumnRecord& rec);

// ---- template ------------------------------------------------------------------

template <class F>
void ColumnResult::ForEachField(F&& f) const {
  auto one = [&](const char* name, float v) { f(std::string(name), v); };
  auto arr = [&](const char* name, const auto& a, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i <= to; ++i) f(std::string(name) + "[" + std::to_string(i) + "]", a[i]);
  };
  f(std::string("ConnectorIndex"), static_cast<float>(ConnectorIndex));
  f(std::string("ShearPlanes"), static_cast<float>(ShearPlanes));
  f(std::string("FastenerError"), static_cast<float>(FastenerError));
  arr("Area", Area, 0, 4);
  arr("NetArea", NetArea, 0, 4);
  arr("EccY", EccY, 1, 4);
  arr("EccZ", EccZ, 1, 4);
  arr("GammaY", GammaY, 1, 4);
  arr("GammaZ", GammaZ, 1, 4);
  arr("NetInertiaY", NetInertiaY, 0, 4);
  arr("NetInertiaZ", NetInertiaZ, 0, 4);
  arr("InertiaY", InertiaY, 0, 4);
  arr("InertiaZ", InertiaZ, 0, 4);
  one("Theta", Theta);
  one("PartWidth", PartWidth);
  one("MemberThickness", MemberThickness);
  arr("DisplacementModulus", DisplacementModulus, 1, 3);
  one("EtaY", EtaY);
  one("EtaZ", EtaZ);
  one("MemberLength", MemberLength);
  one("PartThickness", PartThickness);
  one("ChordWidth", ChordWidth);
  one("RadiusZ", RadiusZ);
  one("EffInertiaY", EffInertiaY);
  one("EffInertiaZ", EffInertiaZ);
  arr("KbMember", KbMember, 1, 2);
  arr("KbPart", KbPart, 1, 2);
  arr("LamBMember", LamBMember, 1, 2);
  arr("LamBPart", LamBPart, 1, 2);
  arr("FastenerAllow", FastenerAllow, 1, 2);
  arr("IdealShear", IdealShear, 1, 2);
  arr("MemberBending", MemberBending, 1, 2);
  arr("DiagonalStress", DiagonalStress, 1, 2);
  arr("BucklingStress", BucklingStress, 0, 2);
  arr("PostStress", PostStress, 1, 2);
  arr("MemberShear", MemberShear, 1, 2);
  arr("FastenerForce", FastenerForce, 1, 2);
  for (std::size_t j = 1; j <= 2; ++j)
    for (std::size_t lc = 1; lc <= 2; ++lc)
      f("PackForce[" + std::to_string(j) + "][" + std::to_string(lc) + "]", PackForce[j][lc]);
  one("Lam1Y", Lam1Y);
  one("Lam1Z", Lam1Z);
  one("LamEffY", LamEffY);
  one("LamEffZ", LamEffZ);
  one("LamY", LamY);
  one("LamZ", LamZ);
  one("LamDiag", LamDiag);
  one("OmegaLam1Y", OmegaLam1Y);
  one("OmegaLam1Z", OmegaLam1Z);
  one("OmegaMax", OmegaMax);
  one("OmegaDiag", OmegaDiag);
  one("OmegaEffY", OmegaEffY);
  one("OmegaEffZ", OmegaEffZ);
  one("OmegaY", OmegaY);
  one("OmegaZ", OmegaZ);
  one("GovThickness", GovThickness);
  one("GovWidth", GovWidth);
  one("EndDistance", EndDistance);
  one("Spacing", Spacing);
  one("EdgeDistance", EdgeDistance);
  one("EdgeDistance2", EdgeDistance2);
  one("RowSpacingMin", RowSpacingMin);
  one("RowSpacing", RowSpacing);
}

}  // namespace vx::timber
