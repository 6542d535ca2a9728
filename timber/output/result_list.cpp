/*
 * Prints the calculated results as a sequence of sections, each of which loads its own mask and
 * then writes lines from it. Kolb_a runs the cross-section first; when a slenderness limit is
 * passed there, buckling, members and fasteners are left out, but the list is still ended and the
 * unit closed. Lines are made for two axes or two cases at once, and the columns that do not apply
 * to the column type are blanked before printing. One status runs through all sections and keeps
 * the first failure.
 */
#include "timber/output/result_list.h"

#include <algorithm>
#include <cmath>

#include "project/units.h"
#include "timber/output/list_lines.h"

namespace vx::timber::output {
namespace {

// Values below 1e-5 in magnitude count as zero, so rounding residue in a moment or load does not
// bring up extra lines.
bool Counts(float v) { return std::fabs(v) >= 1e-5f; }
bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

void PrintValues(std::int32_t n, std::initializer_list<fmt::Value> v, std::int32_t& status) {
  Print(ValueLine(n, v, status), 66);
}

// The end of the list: control record 2 and the close of the print unit.
void EndList(std::int32_t unit, std::int32_t& status) {
  Control(2, 0);
  // The close reports into its own variable, so its result cannot overwrite an earlier failure in
  // status.
  std::int32_t s = 0;
  project::CloseUnit(unit, s);
  KeepFirst(status, s);
}

// Section 1; false when the slenderness ends the list.
bool CrossSection(std::int32_t& status, const ColumnRecord& rec, const ColumnResult& res,
                  const SketchWriter& sketch) {
  const char type = rec.Type();
  // N(7) equal to 1 switches on the second set of results, index 2 in the result arrays.
  const bool hz = rec.N(7) == 1;
  Control(23, 2);
  LoadListMask(50, status);
  BlankLine();
  Control(9, 5);
  Heading(2);
  BlankLine();
  Control(13, 0);
  PrintText(3);
  BlankLine();
  Control(14, 0);
  // The factors 1e4 and 1e8 are 100 to the second and fourth power, as for metres shown in
  // centimetres.
  PrintValues(4, {res.Area[0] * 1e4f, res.Area[0] * 1e4f}, status);
  PrintValues(5, {res.NetArea[0] * 1e4f, res.NetArea[0] * 1e4f}, status);
  // SZ(5) is added only when the second set is on; without a value that counts, the inertia lines
  // are left out.
  const float m = rec.SH(5) + (hz ? rec.SZ(5) : 0.0f);
  if (Counts(m)) {
    PrintValues(6, {res.InertiaY[0] * 1e8f, res.InertiaZ[0] * 1e8f}, status);
    PrintValues(7, {res.NetInertiaY[0] * 1e8f, res.NetInertiaZ[0] * 1e8f}, status);
  }
  PrintValues(8, {res.LamY, res.LamZ}, status);
  // First limit, on the plain slenderness: from 250 on, the text is printed and the list ends
  // here.
  if (std::max(res.LamY, res.LamZ) >= 250.0f) {
    PrintText(14);
    return false;
  }
  // Types other than H get this text from 150 on about z: LamZ = 160 prints it for type C but not
  // for type H.
  if (res.LamY >= 175.0f || res.LamZ >= 175.0f || (res.LamZ >= 150.0f && type != 'H')) PrintText(15);
  std::string line = ValueLine(9, {res.LamEffY, res.LamEffZ}, status);
  // Columns 45 to 80 hold the z value, which is shown for type H alone; the same blanking follows
  // on the lines below.
  if (type != 'H') BlankColumns(line, 45, 80);
  Print(line, 66);
  // Second limit, on the effective slenderness: exactly 175 still goes on, anything above ends the
  // list.
  if (res.LamEffY > 175.0f || res.LamEffZ > 175.0f) {
    PrintText(14);
    return false;
  }
  // The single part's slenderness before the floor of 30.
  const float s1 = rec.R(9);
  // Length over radius of gyration, sqrt(I / A). With I = 4e-6, A = 0.01 and s1 = 0.5 the radius
  // is 0.02 and the slenderness 25. A zero area or inertia gives 0 instead of a division by zero.
  const float l1y = res.Area[1] > 0 && res.InertiaY[1] > 0 ? s1 / std::sqrt(res.InertiaY[1] / res.Area[1]) : 0;
  const float l1z = res.Area[1] > 0 && res.InertiaZ[1] > 0 ? s1 / std::sqrt(res.InertiaZ[1] / res.Area[1]) : 0;
  // True when the kernel's value lies above the one worked out here. For 25 against 30 the line
  // shows both, as " 25.00 < 30.00".
  const bool floorY = res.Lam1Y - l1y > 1e-5f;
  const bool floorZ = res.Lam1Z - l1z > 1e-5f;
  static constexpr std::string_view kFloor = "(F6.2,' <',F6.2)";
  line = ValueLine(10, {res.Lam1Y, res.Lam1Z}, status);
  if (floorY) PutColumns(line, 26, 41, Formatted(kFloor, {l1y, res.Lam1Y}));
  if (type != 'H') BlankColumns(line, 45, 80);
  else if (floorZ) PutColumns(line, 49, 80, Formatted(kFloor, {l1z, res.Lam1Z}));
  Print(line, 66);
  PrintValues(11, {res.OmegaMax}, status);
  line = ValueLine(12, {res.OmegaEffY, res.OmegaEffZ}, status);
  if (type != 'H') BlankColumns(line, 45, 80);
  Print(line, 66);
  line = ValueLine(13, {res.OmegaLam1Y, res.OmegaLam1Z}, status);
  if (floorY) {
    float w = 0;
    // The factor for the slenderness before the floor, so that this line shows the same kind of
    // pair as the slenderness line above.
    Pokom(rec.N(1), l1y, w);
    PutColumns(line, 26, 41, Formatted(kFloor, {w, res.OmegaLam1Y}));
  }
  if (type != 'H') {
    BlankColumns(line, 45, 80);
  } else if (floorZ) {
    float w = 0;
    Pokom(rec.N(1), l1z, w);
    PutColumns(line, 49, 80, Formatted(kFloor, {w, res.OmegaLam1Z}));
  }
  Print(line, 66);
  Control(15, 0);
  // The result sketch, placed by the list viewer.
  const std::string name = sketch ? sketch(rec, status) : std::string();
  ControlText(27, 15, "80 6 8 16 0");
  ControlText(27, 5, "1 16 79 1 25 80");
  Control(27, 99);
  Control(24, 16);
  ControlText(25, 0, Padded(name, 11).substr(0, 11));
  return true;
}

// The line of mask line 8 in columns 56..80 of a blank line.
void OverloadLine() {
  std::string line(80, ' ');
  PutColumns(line, 56, 80, MaskText(8));
  Print(line, 66);
}

void Buckling(std::int32_t& status, const ColumnRecord& rec, const ColumnResult& res, const KernelOutputs& out) {
  const bool hz = rec.N(7) == 1;
  LoadListMask(60, status);
  BlankLine();
  Control(9, 4);
  Heading(1);
  BlankLine();
  Control(13, 0);
  PrintText(Counts(rec.SH(5)) ? 2 : 3);
  Control(14, 0);
  // A zero divisor gives utilisation 0, which never brings up the overload line.
  float u = rec.Z(4, 2) != 0 ? res.BucklingStress[1] / rec.Z(4, 2) : 0;
  if (Counts(rec.SH(5))) PrintValues(4, {res.OmegaMax, res.KbPart[1], out.compression[0], out.bending[0], u}, status);
  else PrintValues(5, {res.OmegaMax, out.compression[0], u}, status);
  // The limit leaves room for rounding: 1.004 passes, 1.01 adds the overload line.
  if (u > kUtilisationLimit) OverloadLine();
  if (hz) {
    // When just one of the two values counts, the second line has other columns than the first and
    // needs its own heading text; otherwise the first heading serves both.
    if (Counts(rec.SH(5)) != Counts(rec.SZ(5))) {
      Control(15, 0);
      BlankLine();
      Control(9, 2);
      PrintText(Counts(rec.SZ(5)) ? 2 : 3);
    }
    u = rec.Z(12, 2) != 0 ? res.BucklingStress[2] / rec.Z(12, 2) : 0;
    if (Counts(rec.SZ(5))) PrintValues(6, {res.OmegaMax, res.KbPart[2], out.compression[1], out.bending[1], u}, status);
    else PrintValues(7, {res.OmegaMax, out.compression[1], u}, status);
    if (u > kUtilisationLimit) OverloadLine();
  }
  Control(15, 0);
}

float Ratio(float a, float b) { return b != 0 ? a / b : 0; }

void Members(std::int32_t& status, const ColumnRecord& rec, const ColumnResult& res) {
  const char type = rec.Type();
  const bool hz = rec.N(7) == 1;
  const int m = rec.N(3);
  const bool packs = IsOneOf(type, "ABCDE");
  LoadListMask(70, status);
  BlankLine();
  // u3 and u4 belong to types A to E; for the others they stay 0 and so never count as exceeded.
  float u1, u2, u3 = 0, u4 = 0;
  if (packs) {
    u1 = Ratio(res.MemberBending[1], rec.Z(1, 3));
    u2 = Ratio(res.MemberBending[2], rec.Z(9, 3));
    u3 = Ratio(res.MemberShear[1], rec.Z(7, 3));
    u4 = Ratio(res.MemberShear[2], rec.Z(15, 3));
  } else {
    u1 = Ratio(res.OmegaDiag * res.DiagonalStress[1], rec.Z(4, 3));
    u2 = Ratio(res.OmegaDiag * res.DiagonalStress[2], rec.Z(12, 3));
  }
  const auto over = [](float u) { return u > kUtilisationLimit; };
  // The value is 7 instead of 6 when an overload line will follow, so the utilisations must be
  // known before the heading is printed.
  Control(9, 6 + ((over(u1) || over(u2) || over(u3) || over(u4)) ? 1 : 0));
  const int heading = IsOneOf(type, "ACE") ? 1 : IsOneOf(type, "BD") ? 2 : rec.N(11) == 0 ? 3 : 4;
  Heading(heading, hz ? 65 : 54);
  BlankLine();
  if (packs) {
    // Half the centre distance of two parts: gap 20 and height 10 give (20 + 10) * 0.01 / 2 =
    // 0.15.
    const float p = (rec.R(23) + rec.R(24)) * 0.01f / 2;
    if (!hz) {
      std::string line = ValueLine(11, {1000 * res.IdealShear[1], 1000 * res.PackForce[1][1]}, status);
      // Only with four parts is there a second pack force to show: the first then gets a prime,
      // and the second keeps its columns in the next line.
      if (m == 4) PutColumns(line, 27, 27, "'");
      Print(line, 66);
      line = ValueLine(13, {1000 * res.PackForce[1][1] * p, 1000 * res.PackForce[2][1]}, status);
      if (m != 4) BlankColumns(line, 25, 80);
      Print(line, 66);
      PrintValues(14, {res.MemberBending[1], res.MemberShear[1]}, status);
      PrintValues(15, {u1, u3}, status);
      if (over(u1) || over(u3)) {
        // The mask line carries the marks for both checks; the mark of a check that is met is
        // blanked out.
        line = Padded(MaskText(16), 80);
        if (!over(u1)) BlankColumns(line, 11, 20);
        if (!over(u3)) BlankColumns(line, 35, 80);
        Print(line, 66);
      }
    } else {
      std::string line = ValueLine(5, {1000 * res.IdealShear[1], 1000 * res.IdealShear[2],
                                       1000 * res.PackForce[1][1], 1000 * res.PackForce[1][2]}, status);
      if (m == 4) PutColumns(line, 36, 36, "'");
      Print(line, 66);
      line = ValueLine(7, {1000 * res.PackForce[1][1] * p, 1000 * res.PackForce[1][2] * p,
                           1000 * res.PackForce[2][1], 1000 * res.PackForce[2][2]}, status);
      if (m != 4) BlankColumns(line, 34, 80);
      Print(line, 66);
      PrintValues(8, {res.MemberBending[1], res.MemberBending[2], res.MemberShear[1], res.MemberShear[2]}, status);
      PrintValues(9, {u1, u2, u3, u4}, status);
      if (over(u1) || over(u2) || over(u3) || over(u4)) {
        line = Padded(MaskText(10), 80);
        if (!over(u1)) BlankColumns(line, 10, 19);
        if (!over(u2)) BlankColumns(line, 21, 30);
        if (!over(u3)) BlankColumns(line, 43, 52);
        if (!over(u4)) BlankColumns(line, 54, 63);
        Print(line, 66);
      }
    }
    return;
  }
  // Lattice: the two-case columns close up for list H alone.
  const auto shift = [hz](std::string& line) {
    if (hz) return;
    // Columns 31 and 32 move to 22 and 23. The copy must come before the blanking, which covers
    // the columns it is taken from.
    PutColumns(line, 22, 23, line.substr(30, 2));
    BlankColumns(line, 24, 32);
  };
  std::string line = ValueLine(17, {1000 * res.IdealShear[1], 1000 * res.IdealShear[2], rec.R(26) * rec.R(28)},
                               status);
  shift(line);
  Print(line, 66);
  const float sinT = std::sin(res.Theta);
  // Length of a diagonal across twice the eccentricity: 0.15 and a sine of 0.6 give 0.5. Type H
  // takes the larger of its two directions.
  float ld = sinT != 0 ? 2 * res.EccY[1] / sinT : 0;
  if (type == 'H' && res.EccZ[1] > res.EccY[1] && sinT != 0) ld = 2 * res.EccZ[1] / sinT;
  line = ValueLine(18, {Ratio(1000 * res.IdealShear[1], sinT), Ratio(1000 * res.IdealShear[2], sinT), ld}, status);
  shift(line);
  Print(line, 66);
  line = ValueLine(19, {res.LamDiag, res.OmegaDiag * res.DiagonalStress[1], res.OmegaDiag * res.DiagonalStress[2]},
                   status);
  if (!hz) {
    // Columns 62 to 66 close up to 53 to 57 before the rest is blanked.
    PutColumns(line, 53, 57, line.substr(61, 5));
    BlankColumns(line, 58, 80);
  }
  Print(line, 66);
  line = ValueLine(20, {res.OmegaDiag, u1, u2}, status);
  if (!hz) BlankColumns(line, 53, 80);
  Print(line, 66);
  if (over(u1) || over(u2)) {
    line = Padded(MaskText(21), 80);
    if (!over(u1)) BlankColumns(line, 43, 52);
    if (!over(u2)) BlankColumns(line, 54, 63);
    Print(line, 66);
  }
}

int Nearest(float v) { return static_cast<int>(std::lround(v)); }

void Fasteners(std::int32_t& status, const ColumnRecord& rec, const ColumnResult& res, const KernelOutputs& out) {
  const char type = rec.Type();
  const int hz = rec.N(7) == 1 ? 1 : 0;
  LoadListMask(80, status);
  BlankLine();
  // The line count grows with the second case and with a fastener message: 3 to 5.
  Control(9, hz + (res.FastenerError > 0 ? 1 : 0) + 3);
  if (IsOneOf(type, "CDE")) {
    PrintValues(1, {res.EtaY}, status);
  } else if (type == 'F' || (type == 'H' && rec.N(11) == 0)) {
    PrintValues(2, {Nearest(1000 * res.DisplacementModulus[1])}, status);
  } else {
    PrintValues(3, {Nearest(1000 * res.DisplacementModulus[1]), Nearest(1000 * res.DisplacementModulus[3])}, status);
  }
  BlankLine();
  for (int lc = 1; lc <= 1 + hz; ++lc) {
    const float r = Ratio(res.FastenerForce[lc], res.FastenerAllow[lc]);
    std::string line = ValueLine(3 + lc, {1000 * res.FastenerForce[lc], 1000 * res.FastenerAllow[lc], r}, status);
    if (r < kUtilisationLimit) BlankColumns(line, 56, 80);
    Print(line, 66);
  }
  const float d = 1000 * rec.R(36);
  // With d = 4 this gives 4 * (3 + 3.2) = 24.8; with d = 3.5 it gives 20.3, and the lower bound of
  // 24 holds.
  const float tm = std::max(24.0f, d * (3 + 0.8f * d));
  const bool nails = rec.N(5) == 1;
  switch (res.FastenerError) {
    case 1: PrintText(6); break;
    case 2:
      // The kernel's index picks which entry after N(29) is tested; above 3 no text is printed.
      if (rec.N(29 + out.thinner) <= 3) {
        if (nails) PrintValues(7, {tm}, status);
        else PrintText(8);
      }
      break;
    case 3:
      if (rec.N(29 + out.flag2) <= 3) PrintText(9);
      break;
    case 4: PrintText(nails ? 10 : 11); break;
    default: break;
  }
}

}  // namespace

void Kolb_a(std::int32_t printUnit, std::int32_t& status, const ColumnRecord& rec, const ColumnResult& res,
            const KernelOutputs& out, const SketchWriter& sketch) {
  // EndList stands outside the condition, so the unit is closed after a shortened list too. Types
  // A and B have no fastener section.
  if (CrossSection(status, rec, res, sketch)) {
    Buckling(status, rec, res, out);
    Members(status, rec, res);
    if (!IsOneOf(rec.Type(), "AB")) Fasteners(status, rec, res, out);
  }
  EndList(printUnit, status);
}

}  // namespace vx::timber::output
