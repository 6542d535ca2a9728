/*
 * Computes and checks the values of mat rows in place, on tables whose rows and columns count from
 * 1. The buffer routine splits signed diameters and packed counts into plain numbers and joins
 * them again, so saving must come before putting back. The core functions first bring a core size
 * into range and then derive the overhang from it, while the series check links each fitting row
 * to its mat.
 */
#include "mesh/list_rows.h"

#include <cmath>

#include "mesh/messages.h"
#include "mesh/quantities.h"

namespace vx::mesh {

namespace {

constexpr int kType = 3, kLength = 4, kWidth = 5;
constexpr int kLk = 22, kAk = 23, kBk = 24, kRk = 25;

// Truncates, so a type stored as 3.9 counts as 3.
int TypeOf(const MatRowTable& rows, int row) { return static_cast<int>(std::trunc(rows.at(row, kType))); }

}  // namespace

void Zede40(int mode, int row, MatRowTable& rows, NameTable<kMaxRows>& names, RowBuffer& b) {
  if (row < 1 || row > kMaxRows) return;
  if (mode == 1) {
    for (int c = 1; c <= kListColumns; ++c) b.col(c) = rows.at(row, c);
    for (int k = 0; k < 2; ++k) {
      const int diameter = k == 0 ? 9 : 15;
      const int counts = k == 0 ? 10 : 16;
      // The sign must be read before the next step removes it: -8 gives flag 1 and diameter 8.
      b.flags[static_cast<std::size_t>(k)] = b.col(diameter) < 0.0f ? 1.0f : 0.0f;
      b.col(diameter) = std::fabs(b.col(diameter));
      int whole = 0, thousandths = 0;
      UnpackCounts(b.col(counts), whole, thousandths);
      b.flags[static_cast<std::size_t>(k + 2)] = static_cast<float>(thousandths);
      b.col(counts) = static_cast<float>(whole);
    }
    b.name.assign(names[row].view().substr(0, 16));
  } else if (mode == 2) {
    // The row first gets the plain values; the loop below then restores the minus signs and
    // thousandths from the flags.
    for (int c = 1; c <= kListColumns; ++c) rows.at(row, c) = b.col(c);
    for (int k = 0; k < 2; ++k) {
      const int diameter = k == 0 ? 9 : 15;
      const int counts = k == 0 ? 10 : 16;
      if (b.flags[static_cast<std::size_t>(k)] == 1.0f) rows.at(row, diameter) = -std::fabs(rows.at(row, diameter));
      rows.at(row, counts) = PackCounts(rows.at(row, counts), b.flags[static_cast<std::size_t>(k + 2)]);
    }
    names[row] = Name(b.name.view());
  }
}

int ListRowOverhangs(int screenRow, float length, float& start, float spacing, float& end) {
  int mode = screenRow;
  EndOverhang(mode, length, start, spacing, end);
  // EndOverhang takes the mode by reference; its result counts only for a test, while an adjusting
  // call returns the caller's row.
  return screenRow == 0 ? mode : screenRow;
}

int SpacingRest(float end, float spacing) {
  if (spacing == 0.0f) return 0;
  // End 130 with spacing 50 holds 2 whole spacings and leaves 30.
  const float whole = std::trunc(end / spacing);
  return static_cast<int>(std::trunc(end - whole * spacing));
}

bool CoreLengthFields(MatRowTable& rows, int row) {
  const int type = TypeOf(rows, row);
  if (type != 3 && type != 5) return false;
  const float length = rows.at(row, kLength);
  float& lk = rows.at(row, kLk);
  // lk refers to the row itself. Length 12 with Lk 0 gives Lk 9 and Ak 1.5; a length below 1.5
  // always ends with Lk equal to the length and Ak 0.
  if (lk < 1.5f || lk > length) lk = length >= 10.0f ? 9.0f : length;
  rows.at(row, kAk) = (length - lk) / 2.0f;
  return true;
}

bool CoreWidthFields(MatRowTable& rows, int row, float lowerLimit) {
  const int type = TypeOf(rows, row);
  if (type != 4 && type != 5) return false;
  const float width = rows.at(row, kWidth);
  float& bk = rows.at(row, kBk);
  // Width 2.3 with Bk 1.7 leaves Rk about 0.3; Bk 0.5 is below the default limit, so Bk becomes
  // 2.3 and Rk 0.
  if (bk < lowerLimit || bk > width) bk = width;
  rows.at(row, kRk) = (width - bk) / 2.0f;
  return true;
}

void RowSeriesCheck(Stahlco& r, char kind, int n, int rowCount, int seriesCount, int& status) {
  status = 0;
  const SeriesValues& s = r.SeriesTable.values;
  const bool list = kind == 'L' || kind == 'l';
  for (int row = 1; row <= rowCount && row <= kMaxRows; ++row) {
    // k is the mat's row in the series, 0 when the designation is not found; then no series value
    // is read.
    const int k = FindDesignation(n, seriesCount, r.MatRowNames[row].view(), r.SeriesTable);
    bool fails = k == 0;
    if (!fails && !list) {
      fails = s.at(k, 4) < r.MatRows.at(row, kLength) || s.at(k, 5) < r.MatRows.at(row, kWidth);
    } else if (!fails) {
      const float dl1 = r.MatRows.at(row, 19);
      const float dq1 = r.MatRows.at(row, 20);
      // Diameters are compared exactly and by magnitude, so -8 matches 8; a positive one also
      // fails when the series has a value above 0 in column 6 or 17.
      fails = s.at(k, 25) < r.MatRows.at(row, kLength) || s.at(k, 26) < r.MatRows.at(row, kWidth) ||
              std::fabs(dl1) != s.at(k, 2) || (dl1 > 0.0f && s.at(k, 6) > 0.0f) ||
              std::fabs(dq1) != s.at(k, 13) || (dq1 > 0.0f && s.at(k, 17) > 0.0f);
    }
    if (fails) {
      ShowMeshMessage(kRowDoesNotFitMessage);
      status = -1;
      // Rows before this one already have their new index; this row and those after it keep the
      // old one.
      return;
    }
    r.RowSeriesIndex[static_cast<std::size_t>(row)] = k;
  }
}

}  // namespace vx::mesh
