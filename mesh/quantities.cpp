/*
 * Fills plan rows from a loaded series, works out their bar counts, overhangs and weights, and
 * compacts, renumbers and totals the row tables. Malib or StorageMatFromSeries first copies a mat
 * into a row; ListMatWeight or StorageMatWeight then reads that row and puts the weight in column
 * 6. The filling routines leave the quantity in column 2 alone, so it must be set before weighing.
 * Filling and weighing share two conventions that must change together: a negative diameter means
 * double bars, and one real carries two edge counts. The routines keep no state of their own.
 */
#include "mesh/quantities.h"

#include <cmath>
#include <cstring>

#include "mesh/series/series.h"

namespace vx::mesh {

namespace {

// Storage rows and list rows hold these fields in the same columns, so one set of indices serves
// both.
constexpr int kQty = 2, kType = 3, kLength = 4, kWidth = 5, kWeight = 6;

// Only one of the two loops runs, depending on the sign of n; 0 gives 1.
float Pow10(int n) {
  float a = 1.0f;
  for (int i = 0; i < n; ++i) a *= 10.0f;
  for (int i = 0; i > n; --i) a /= 10.0f;
  return a;
}

int Nint(float x) { return static_cast<int>(std::round(x)); }

// Whole part plus thousandths x 1000 of a packed count, not truncated.
float EdgeCount(float packed) {
  // The sum of both edge counts: 2.001 gives 2 + 1 = 3 bars. The float residue stays in, as the
  // weight is rounded later.
  const float w = std::trunc(packed);
  return w + (packed - w) * 1000.0f;
}

// Bar weight along one direction, core-length rule for FeMa types.
float DirectionWeight(bool core, float extent, float coreExtent, float unitWeight, int count) {
  // With a core, full and core-length bars alternate, and an odd count gives the extra bar the
  // full length. For 5 bars of 12 m with a 9 m core, h is 2, so 3 x 12 + 2 x 9 = 54 m are weighed.
  if (!core) return extent * unitWeight * static_cast<float>(count);
  if (count % 2 == 0) return (extent + coreExtent) * unitWeight * static_cast<float>(count) / 2.0f;
  const int h = count / 2;
  return (extent * static_cast<float>(count - h) + coreExtent * static_cast<float>(h)) * unitWeight;
}

}  // namespace

// With n = 2, 41.676 becomes 4167.6 + 0.5, truncated to 4168, which gives 41.68.
float Stafun(float value, int n) {
  const float a = Pow10(n);
  return std::trunc(value * a + 0.5f) / a;
}

// Rounds the magnitude and puts the sign back, so it is symmetric where Stafun is not. The result
// can reach 1: 2.996 to two decimals gives 1.00. With n below 1 the fraction is returned
// unrounded.
float RoundedFraction(float value, int n) {
  if (n < 1) return value - std::trunc(value);
  const float m = std::fabs(value);
  const float f = Stafun(m - std::trunc(m), n);
  return value < 0.0f ? -f : f;
}

// The weight is rounded to whole grams per metre before it becomes kilograms: d = 12 gives 887.8,
// rounded to 888, so 0.888.
float BarWeight(float d) {
  const float k = 24.661482f;
  return std::trunc(d * d * k / 4.0f + 0.5f) / 1000.0f;
}

// Edge-bar diameters turn negative only when their flag is exactly 1, inner-bar diameters for any
// flag other than 0. ListMatWeight reads these signs to double the weight.
void Malib(MatRowTable& rows, int row, const SeriesValues& s, int sr) {
  auto signedIf = [](float v, bool neg) { return neg ? -std::fabs(v) : v; };
  rows.at(row, kType) = s.at(sr, lm::kType);
  rows.at(row, kLength) = s.at(sr, lm::kLength);
  rows.at(row, kWidth) = s.at(sr, lm::kWidth);
  rows.at(row, kWeight) = 0.0f;
  rows.at(row, 7) = s.at(sr, lm::kAL);
  rows.at(row, 8) = s.at(sr, lm::kGL2);
  rows.at(row, 9) = signedIf(s.at(sr, lm::kDL2), s.at(sr, lm::kDS2) == 1.0f);
  // Left count 2 and right count 1 are stored as 2.001. The small addend keeps a count held as
  // 1.999999 from being truncated to 1.
  rows.at(row, 10) = s.at(sr, lm::kNr) / 1000.0f + std::trunc(s.at(sr, lm::kNl) + 0.00001f);
  rows.at(row, 11) = s.at(sr, lm::kUeAn);
  rows.at(row, 12) = s.at(sr, lm::kUeEn);
  rows.at(row, 13) = s.at(sr, lm::kAQ);
  rows.at(row, 14) = s.at(sr, lm::kGQ2);
  rows.at(row, 15) = signedIf(s.at(sr, lm::kDQ2), s.at(sr, lm::kDSQ2) == 1.0f);
  rows.at(row, 16) = s.at(sr, lm::kME) / 1000.0f + std::trunc(s.at(sr, lm::kMA) + 0.00001f);
  rows.at(row, 17) = s.at(sr, lm::kUeli);
  rows.at(row, 18) = s.at(sr, lm::kUere);
  rows.at(row, 19) = signedIf(s.at(sr, lm::kDL1), s.at(sr, lm::kDS1) != 0.0f);
  rows.at(row, 20) = signedIf(s.at(sr, lm::kDQ1), s.at(sr, lm::kDSQ1) != 0.0f);
  // Column 21 is the group under which KeptWeightSums adds the row's weight; a new row starts in
  // group 1.
  rows.at(row, 21) = 1.0f;
  const int type = Nint(rows.at(row, kType));
  const float length = rows.at(row, kLength);
  if (type == kTypeFeMaL || type == kTypeFeMaLQ) {
    rows.at(row, 23) = 0.0f;
    rows.at(row, 22) = length;
    // From 10 m on, the core is 9 m and the rest is split between both ends: 12 m gives 9 and 1.5.
    // Shorter mats have a core as long as the mat, so the core rule changes nothing.
    if (length >= 10.0f) {
      rows.at(row, 22) = 9.0f;
      rows.at(row, 23) = (length - 9.0f) / 2.0f;
    }
  }
  if (type == kTypeFeMaQ || type == kTypeFeMaLQ) {
    rows.at(row, 25) = 0.0f;
    rows.at(row, 24) = rows.at(row, kWidth);
  }
}

void StorageMatFromSeries(MatRowTable& rows, int row, const SeriesValues& s, int sr) {
  // The series in the position layout (reader mode 7).
  rows.at(row, 3) = s.at(sr, smp::kMatFlag);
  rows.at(row, kLength) = s.at(sr, smp::kLength);
  rows.at(row, kWidth) = s.at(sr, smp::kWidth);
  rows.at(row, 7) = s.at(sr, smp::kPerSquareMetre);
  rows.at(row, 8) = s.at(sr, smp::kWeight);
  // Column 9 keeps the series width as a divisor for StorageMatWeight, while column 5 holds the
  // width of the row itself.
  rows.at(row, 9) = s.at(sr, smp::kWidth);
  rows.at(row, 10) = 1.0f;
}

// Spaces between the outermost bars, plus one, less the edge bars on both sides. A width of 2.3 m
// with overhangs of 25 and 25 and a spacing of 150 gives 2250 / 150 = 15, so 16 bars; with 2 edge
// bars on each side, 12 inner ones remain.
void ListMatBarCounts(const MatRowTable& rows, int row, int& longitudinal, int& transverse) {
  int nl = 0, nr = 0, mA = 0, mE = 0;
  UnpackCounts(rows.at(row, 10), nl, nr);
  UnpackCounts(rows.at(row, 16), mA, mE);
  const float aL = rows.at(row, 7);
  const float aQ = rows.at(row, 13);
  longitudinal = 0;
  transverse = 0;
  if (aL != 0.0f)
    longitudinal = static_cast<int>(std::trunc(
                       (rows.at(row, kWidth) * 1000.0f - rows.at(row, 17) - rows.at(row, 18) + 0.0001f) / aL)) +
                   1 - nl - nr;
  if (aQ != 0.0f)
    transverse = static_cast<int>(std::trunc(
                     (rows.at(row, kLength) * 1000.0f - rows.at(row, 11) - rows.at(row, 12) + 0.0001f) / aQ)) +
                 1 - mA - mE;
}

void ListMatWeight(MatRowTable& rows, int row, const SeriesValues& s, int sr, int& longitudinal, int& transverse) {
  // A longitudinal count other than 0 is used as given, together with the transverse count passed
  // beside it.
  if (longitudinal == 0) {
    ListMatBarCounts(rows, row, longitudinal, transverse);
    if (longitudinal == 0 || transverse == 0) {
      rows.at(row, kWeight) = 0.0f;
      return;
    }
  }
  const int type = Nint(rows.at(row, kType));
  const float length = rows.at(row, kLength);
  const float width = rows.at(row, kWidth);
  const bool coreL = type == kTypeFeMaL || type == kTypeFeMaLQ;
  const bool coreQ = type == kTypeFeMaQ || type == kTypeFeMaLQ;
  float L = DirectionWeight(coreL, length, rows.at(row, 22), s.at(sr, lm::kGL1), longitudinal);
  if (rows.at(row, 19) < 0.0f) L *= 2.0f;
  float E = EdgeCount(rows.at(row, 10)) * rows.at(row, 8) * length;
  // Edge bars count double unless their diameter is above 0; inner bars only when theirs is below
  // 0.
  if (!(rows.at(row, 9) > 0.0f)) E *= 2.0f;
  float Q = DirectionWeight(coreQ, width, rows.at(row, 24), s.at(sr, lm::kGQ1), transverse);
  if (rows.at(row, 20) < 0.0f) Q *= 2.0f;
  float F = EdgeCount(rows.at(row, 16)) * width * rows.at(row, 14);
  if (!(rows.at(row, 15) > 0.0f)) F *= 2.0f;
  // The single mat is rounded before multiplying, so 4 mats of 41.676 give 4 x 41.68 = 166.72.
  // StorageMatWeight rounds only the product.
  rows.at(row, kWeight) = Stafun(L + E + Q + F, 2) * rows.at(row, kQty);
}

void EndOverhang(int& mode, float length, float& start, float spacing, float& end) {
  if (spacing == 0.0f) {
    start = 0.0f;
    end = 0.0f;
    return;
  }
  // x is the length left after the start overhang. A start overhang that uses up the whole mat is
  // dropped to 0.
  float x = length * 1000.0f - start;
  if (!(x > 0.0f)) {
    start = 0.0f;
    x = length * 1000.0f;
  }
  float n = std::trunc((x - end) / spacing);
  if (!(n > 0.0f)) n = std::trunc(x / spacing);
  const float r = std::round(x - n * spacing);
  // Length 5 m, start 100, spacing 150 and end 50 leave x = 4900, n = 32 and r = 100. As 50
  // differs from 100, the mode becomes -1 and the end 100.
  if (mode == 0) {
    if (std::round(end) != r) {
      mode = -1;
      end = r;
    }
    return;
  }
  // Rather than exceed the wanted end, one more spacing is fitted in if something remains: start
  // 100, spacing 150 and end 200 on 5 m give r = 250, so the end becomes 100.
  end = (r > end && r - spacing > 0.0f) ? r - spacing : r;
}

// A linear item weighs quantity x length x unit weight. A mat is also multiplied by its width; if
// its unit weight is not per square metre, it is divided by the series width in column 9, and a
// width of 0 there gives weight 0.
void StorageMatWeight(MatRowTable& rows, int row) {
  float w = rows.at(row, 2) * rows.at(row, 4) * rows.at(row, 8);
  if (rows.at(row, 3) > 0.0001f) {
    w *= rows.at(row, 5);
    if (rows.at(row, 7) < 0.0001f) w = rows.at(row, 9) != 0.0f ? w / rows.at(row, 9) : 0.0f;
  }
  rows.at(row, kWeight) = Stafun(w, 2);
}

// The compared length is capped at the 16 characters of a name. With n = 4, Q188 also finds a row
// named Q188A.
int FindDesignation(int n, int count, std::string_view text, const SeriesTableData& series) {
  if (n < 0) n = 0;
  const std::string key = Padded(text, static_cast<std::size_t>(std::min<int>(n, kNameWidth)));
  for (int r = 1; r <= count && r <= kSeriesRows; ++r)
    if (series.names[r].view().substr(0, key.size()) == key) return r;
  return 0;
}

void Kontp(int count, int rowDim, int /*columns*/, int skip, int& found, float number, const float* table) {
  found = 0;
  // Numbers are compared as whole hundredths; the 0.1 makes up for products that land just below
  // one.
  const float key = std::trunc(number * 100.0f + 0.1f);
  for (int i = 1; i <= count && i <= rowDim; ++i) {
    if (i == skip) continue;
    if (std::trunc(table[i - 1] * 100.0f + 0.1f) == key) found = 1;
  }
}

void Rmdelp(int rowDim, int columns, int key, int& count, float* table, Name* texts) {
  if (count <= 0) return;
  if (count > rowDim) count = rowDim;
  const int k = key < 0 ? -key : key;
  auto cell = [&](int row, int col) -> float& { return table[static_cast<std::size_t>(col - 1) * rowDim + (row - 1)]; };
  // A row without text is marked empty by clearing its key, so the loop below removes it like any
  // other.
  if (key < 0 && texts)
    for (int i = 1; i <= count; ++i)
      if (texts[i - 1][0] == ' ') cell(i, k) = 0.0f;
  int last = count;
  int i = 1;
  while (i <= last - 1) {
    // After a removal i stays, because the next row has moved into its place. Keys 5, 0, 0, 7
    // become 5, 0, 7 and then 5, 7.
    if (cell(i, k) == 0.0f) {
      for (int j = i; j < last; ++j) {
        for (int c = 1; c <= columns; ++c) cell(j, c) = cell(j + 1, c);
        if (texts) texts[j - 1] = texts[j];
      }
      --last;
    } else {
      ++i;
    }
  }
  count = last;
  // The loop stops before the last remaining row, so that row's key is tested here.
  if (cell(count, k) == 0.0f) --count;
}

void Rmaupo(int& mode, float start, int rowDim, int /*columns*/, float* table, int count, float* saved) {
  if (count > rowDim) count = rowDim;
  // An empty table still gets the start number in row 1; the mode stays as it is.
  if (count <= 0) {
    table[0] = start;
    return;
  }
  auto renumber = [&] {
    for (int i = 1; i <= count; ++i) table[i - 1] = start - 1.0f + static_cast<float>(i);
  };
  switch (mode) {
    case 4:
    // Modes 4 and 6 save the old numbers before overwriting them, which is what lets mode 7
    // restore them. saved must have room for count values.
    case 6:
      mode = 3;
      std::memcpy(saved, table, sizeof(float) * static_cast<std::size_t>(count));
      renumber();
      break;
    case 5:
      mode = 2;
      break;
    case 7:
      mode = 0;
      std::memcpy(table, saved, sizeof(float) * static_cast<std::size_t>(count));
      break;
    case 1:
    case 3:
      // Only row 1 is compared with the start number; a gap further down does not cause
      // renumbering by itself.
      if (table[0] != start) renumber();
      break;
    default:
      break;
  }
}

std::array<double, 7> KeptWeightSums(const Stahlco& r) {
  std::array<double, 7> sums{};
  for (int i = 1; i <= r.KeptStorageCount && i <= kMaxRows; ++i)
    sums[0] += Stafun(r.KeptStorageRows.at(i, 6), 2);
  for (int i = 1; i <= r.KeptListCount && i <= kMaxRows; ++i) {
    int group = static_cast<int>(std::round(r.KeptListRows.at(i, 21)));
    if (group < 1 || group > 3) group = 1;
    // Groups 1 to 3 go to elements 3 to 5, storage rows to element 0; elements 1 and 2 stay 0.
    sums[static_cast<std::size_t>(2 + group)] += Stafun(r.KeptListRows.at(i, 6), 2);
  }
  for (int k = 0; k < 6; ++k) sums[static_cast<std::size_t>(k)] *= r.Executions;
  sums[6] = r.WeightSums[6];
  return sums;
}

}  // namespace vx::mesh
