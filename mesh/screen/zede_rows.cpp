/*
 * Keeps the values, designations and series rows of the mat rows in step when a mat is taken from
 * a series, a row is removed or the rows are sorted. The three tables share one row number,
 * counted from 1, so a change to one has to be made in the others.
 */
#include "mesh/screen/zede_rows.h"

#include <algorithm>

#include "mesh/files/position_files.h"
#include "mesh/quantities.h"
#include "project/menu/position_menu.h"

namespace vx::mesh {

void TakeStorageMat(Stahlco& r, int row, int k, int n) {
  MatRowTable& m = r.MatRows;
  r.RowSeriesIndex[static_cast<std::size_t>(row)] = k;
  StorageMatFromSeries(m, row, r.SeriesTable.values, k);
  r.MatRowNames[row] = Name(r.SeriesTable.names[k].view().substr(0, static_cast<std::size_t>(std::clamp(n, 0, 16))));
  // Comes last, once the row holds the values of the series mat.
  StorageMatWeight(m, row);
}

void RemoveRow(Stahlco& r, int row, int columns, std::int32_t& count) {
  for (int i = row; i < count; ++i) {
    for (int c = 1; c <= columns; ++c) r.MatRows.at(i, c) = r.MatRows.at(i + 1, c);
    r.MatRowNames[i] = r.MatRowNames[i + 1];
    r.RowSeriesIndex[static_cast<std::size_t>(i)] = r.RowSeriesIndex[static_cast<std::size_t>(i + 1)];
  }
  // After the move the last row still holds its old content, so it is cleared before count drops.
  if (count >= 1) {
    for (int c = 1; c <= columns; ++c) r.MatRows.at(count, c) = 0.0f;
    r.MatRowNames[count] = Name();
    r.RowSeriesIndex[static_cast<std::size_t>(count)] = 0;
    --count;
  }
}

void SortRowsKeepingSeries(Stahlco& r, int count, int columns, int n, int seriesCount) {
  // Sortpm receives only values and names.
  Sortpm(count, kMaxRows, columns, r.MatRows.v.data(), r.MatRowNames.n.data());
  for (int i = 1; i <= count; ++i)
    r.RowSeriesIndex[static_cast<std::size_t>(i)] = FindDesignation(n, seriesCount, r.MatRowNames[i].view(), r.SeriesTable);
}

void WildcardPlace(const Name& text, std::int32_t& position) { menu::Posz(text.view(), 16, position); }

}  // namespace vx::mesh
