/*
 * Works on two kinds of data held by the caller: the occupancy string, where character n - 1
 * describes series number n for both kinds at once, and the series table, whose rows count from 1.
 * The free-number search and the chooser read the occupancy, and the save and delete functions
 * update it in place. The row functions change the table in place and return the row count, which
 * the caller must carry on with.
 */
#include "mesh/series/series_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mesh/quantities.h"

namespace vx::mesh {

// A successful reading wins even over an existing number: "R257" in a row numbered 188 gives 257.
DerivedNumber DeriveRowNumber(std::string_view designation, int rowNumber) {
  DerivedNumber d;
  if (ShortDesignationNumber(designation, d.number)) return d;
  if (rowNumber != 0) {
    d.number = rowNumber;
    return d;
  }
  d.noReading = true;
  // Padding gives even an empty designation characters to test.
  const std::string s = Padded(designation, kNameWidth);
  const bool negative = s[0] == 'Q' || s.compare(0, 3, "SBA") == 0;
  d.number = negative ? -9999 : 9999;
  return d;
}

std::string_view KindPair(SeriesKind kind) { return kind == SeriesKind::kStorage ? "13" : "23"; }

bool IsFreeNumber(std::string_view occupancy, SeriesKind kind, int n) {
  // A number outside 1 to 9, or beyond the end of a short string, counts as not free.
  if (n < 1 || n > kSeriesPerKind || static_cast<std::size_t>(n) > occupancy.size()) return false;
  const char c = occupancy[static_cast<std::size_t>(n - 1)];
  return KindPair(kind).find(c) == std::string_view::npos;
}

int FirstFreeNumber(std::string_view occupancy, SeriesKind kind) {
  for (int n = 1; n <= kSeriesPerKind; ++n)
    if (IsFreeNumber(occupancy, kind, n)) return n;
  return 0;
}

// Expects a number that was free for the kind: a "1" saved again as storage would turn into "3".
void OccupancyAfterSave(std::string& occupancy, SeriesKind kind, int n) {
  if (n < 1 || n > kSeriesPerKind || static_cast<std::size_t>(n) > occupancy.size()) return;
  char& c = occupancy[static_cast<std::size_t>(n - 1)];
  c = c == '0' ? (kind == SeriesKind::kStorage ? '1' : '2') : '3';
}

void OccupancyAfterDelete(std::string& occupancy, SeriesKind kind, int n) {
  if (n < 1 || n > kSeriesPerKind || static_cast<std::size_t>(n) > occupancy.size()) return;
  char& c = occupancy[static_cast<std::size_t>(n - 1)];
  c = c == '3' ? (kind == SeriesKind::kList ? '1' : '2') : '0';
}

namespace {
// Returns count unchanged when there is no row to copy or the table is full; callers recognise
// this by comparing the result with count.
int Append(SeriesTableData& t, int count, int firstColumn) {
  if (count < 1 || count >= kSeriesRows) return count;
  const int r = count + 1;
  t.values.clearRow(r);
  for (int c = firstColumn; c <= kSeriesColumns; ++c) t.values.at(r, c) = t.values.at(count, c);
  t.names[r] = Name();
  return r;
}
}  // namespace

int AppendStorageRow(SeriesTableData& t, int count) {
  const int r = Append(t, count, 2);
  // Without the guard, a refused append would wipe the number of the existing last row.
  if (r != count) t.values.at(r, sm::kShortNo) = 0.0f;
  return r;
}

int AppendListRow(SeriesTableData& t, int count) {
  const int r = Append(t, count, 1);
  if (r != count) t.values.at(r, lm::kType) = 0.0f;
  return r;
}

void SetStorageMatFlag(SeriesValues& t, int r, float flag) {
  t.at(r, sm::kMatFlag) = flag;
  if (flag == 0.0f) {
    t.at(r, sm::kPerSquareMetre) = 0.0f;
    t.at(r, sm::kLength) = 2.0f;
    t.at(r, sm::kOverlapTrans) = -0.6f;
    t.at(r, sm::kAsLong) = 0.0f;
    t.at(r, sm::kAsTrans) = 0.0f;
  } else {
    // Uses the number already in the row, so that must be set before the flag: -188 gives 1.88.
    const float as = std::abs(t.at(r, sm::kShortNo)) / 100.0f;
    t.at(r, sm::kLength) = 6.0f;
    t.at(r, sm::kWidth) = 2.15f;
    t.at(r, sm::kOverlapTrans) = 0.0f;
    t.at(r, sm::kAsLong) = as;
    t.at(r, sm::kAsTrans) = as;
  }
}

int TidyStorageSeries(SeriesTableData& t, int count) {
  int n = std::clamp(count, 0, kSeriesRows);
  // Closes the gaps and lowers n, so the loop below visits only the rows that remain.
  Rmdelp(kSeriesRows, kSeriesColumns, sm::kShortNo, n, t.values.v.data(), t.names.n.data());
  for (int r = 1; r <= n; ++r) {
    if (t.values.at(r, sm::kMatFlag) < 0.1f) {
      t.values.at(r, sm::kGroup) = 1.0f;
      t.values.at(r, sm::kWidth) = 0.1f;
      t.values.at(r, sm::kAsLong) = 0.0f;
      t.values.at(r, sm::kAsTrans) = 0.0f;
    }
  }
  return n;
}

int TidyListSeries(SeriesTableData& t, int count) {
  int n = std::clamp(count, 0, kSeriesRows);
  Rmdelp(kSeriesRows, kSeriesColumns, lm::kType, n, t.values.v.data(), t.names.n.data());
  return n;
}

std::vector<ChooserEntry> ChooserEntries(const SeriesIndex& index, std::string_view occupancy) {
  std::vector<ChooserEntry> out;
  auto column = [&](SeriesKind kind) {
    // Counts offered series only, so skipped numbers leave no gap on screen: series 1 and 3 land
    // in rows 9 and 10.
    int k = 0;
    for (int n = 1; n <= kSeriesPerKind && static_cast<std::size_t>(n) <= occupancy.size(); ++n) {
      const char c = occupancy[static_cast<std::size_t>(n - 1)];
      const bool has = kind == SeriesKind::kStorage ? (c == '1' || c == '3') : (c == '2' || c == '3');
      const Name& name = kind == SeriesKind::kStorage ? index.storageNames[n] : index.listNames[n];
      if (!has || name.blank()) continue;
      ChooserEntry e;
      e.itab = Itab(kind, n);
      e.column = kind == SeriesKind::kStorage ? 17 : 42;
      e.row = 8 + ++k;
      e.text = " " + std::string(name.view()) + "   ";
      const std::string no = std::to_string(e.itab);
      // The number ends at character 20 whatever its length: "12" starts at index 18, "3" at index
      // 19.
      e.text.replace(20 - no.size(), no.size(), no);
      e.text.resize(21, ' ');
      out.push_back(e);
    }
  };
  column(SeriesKind::kStorage);
  column(SeriesKind::kList);
  return out;
}

}  // namespace vx::mesh
