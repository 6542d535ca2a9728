/*
 * Derives from the load sums and load bindings which lengths the column needs, then tests the
 * entered ones. CheckPage4 takes back the answers of AskedLengths, so both must see the same
 * record. Lengths are read in metres and section sizes in centimetres, and the first failure alone
 * is reported.
 */
#include "timber/input/page4.h"

#include <cmath>

#include "input/draw/help_messages.h"
#include "input/numpic.h"
#include "project/load_bindings.h"

namespace vx::timber::input {

namespace {

constexpr std::int32_t kMessageNotAboveZero = -4;
constexpr std::int32_t kMessageSpacingAboveThird = -40;
constexpr std::int32_t kMessagePartTooSlender = -39;
constexpr double kTolerance = 1e-5;

bool AboveZero(float value) { return vx::input::Ird(value) > 0; }

}  // namespace

bool ProjectBoundColumn(int list, int column) {
  for (int row = 1; row <= 10; ++row)
    if (project::GetBoundLoad(list, row, column) != 0) return true;
  return false;
}

Page4Questions AskedLengths(const ColumnRecord& rec, const BoundColumn& bound) {
  const bool hz = rec.N(7) == 1;
  Page4Questions q;
  // A bound cell counts as compression whatever the sums say. HZ counts only while N(7) is 1:
  // SZ(1) = -30 with N(7) = 0 asks for nothing.
  const bool compression = rec.SH(1) < 0 || bound(1, 1) || (hz && (rec.SZ(1) < 0 || bound(2, 1)));
  const bool moment = rec.SH(5) != 0 || bound(1, 5) || (hz && (rec.SZ(5) != 0 || bound(2, 5)));
  q.bucklingY = q.bucklingZ = compression;
  q.lateral = moment;
  // Shown for any load: an axial force of either sign, a moment sum, a
  // bound cell, and whenever the lateral-buckling length is asked (moments
  // of opposite sign in H and HZ sum to 0).
  const float momentSum = rec.SH(5) + (hz ? rec.SZ(5) : 0.0f);
  q.shown = rec.SH(1) != 0 || bound(1, 1) || (hz && (rec.SZ(1) != 0 || bound(2, 1))) || momentSum != 0 ||
            bound(1, 5) || bound(2, 5) || moment;
  return q;
}

PartSlenderness SinglePartSlenderness(const ColumnRecord& rec) {
  const double h = rec.R(24) / 100.0;
  const double c = rec.R(25) / 100.0;
  const bool typeH = rec.C(83) == 'H';
  const double b = typeH ? 2 * rec.R(25) / 100.0 : rec.R(27) / 100.0;
  const double a = b * h;
  const double iy = b * h * h * h / 12;
  // In type H two parts of width c each bend about their own axis: 2 * h * c^3 / 12 = c^3 * h / 6.
  // Using the joint width b here would double the radius and halve the slenderness.
  const double iz = typeH ? c * c * c * h / 6 : h * b * b * b / 12;
  PartSlenderness s;
  // Sizes of 0 leave the slenderness at 0, which passes the limit, and avoid a division by zero.
  if (a > 0 && iy > 0) s.y = rec.R(9) / std::sqrt(iy / a);
  if (a > 0 && iz > 0) s.z = rec.R(9) / std::sqrt(iz / a);
  return s;
}

std::optional<Page4Failure> CheckPage4(const ColumnRecord& rec, const Page4Questions& asked) {
  const std::pair<bool, int> lengths[] = {
      {asked.memberLength, 8}, {asked.bucklingY, 14}, {asked.bucklingZ, 16}, {asked.lateral, 15}, {asked.spacing, 9}};
  for (const auto& [isAsked, word] : lengths)
    if (isAsked && !AboveZero(rec.R(word))) return Page4Failure{word, kMessageNotAboveZero};
  // Runs before the slenderness check, so message -40 wins when both fail. For R(14) = 4 the limit
  // is 1.333, and 1.4 fails.
  if (asked.bucklingY && rec.R(9) - rec.R(14) / 3 > 0) return Page4Failure{9, kMessageSpacingAboveThird};
  const PartSlenderness s = SinglePartSlenderness(rec);
  if (s.y - kPartSlendernessLimit > kTolerance || s.z - kPartSlendernessLimit > kTolerance)
    return Page4Failure{9, kMessagePartTooSlender};
  return std::nullopt;
}

std::int32_t Rup_5(std::int32_t flag, float value) {
  if (flag != 1 || AboveZero(value)) return 0;
  vx::input::Pomoc(kMessageNotAboveZero);
  return 1;
}

}  // namespace vx::timber::input
