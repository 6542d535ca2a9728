// The helpers of the list-mat page that need no screen: the row buffer that
// keeps a list row as it stood (for the proposals of the next row and the
// undo of a designation change), the end overhang fitted to length, start
// overhang and spacing, the rest the spacing leaves, the core values
// "Lk"/"Ak" and "Bk"/"Rk", and the check of a loaded plan's rows against the
// loaded series. The page draws what they change.
//
// Rows are those of `MatRows` (list rows of 25 columns, storage rows of 10),
// series rows those of `SeriesTable`.
#pragma once

#include <array>
#include <cstdint>

#include "mesh/record.h"
#include "runtime/text.h"

namespace vx::mesh {

// One saved list row: its 25 columns, with "DL2" (9) and "DQ2" (15) as
// magnitudes and the packed counts 10 and 16 as their whole parts; flags
// 1 and 2 = 1.0 for a double bar (a negative 9 / 15), flags 3 and 4 the
// thousandths of 10 and 16 ("nr", "mE"); the designation, all 16
// characters: one of 13 to 16 characters cut to 12 would be proposed, and
// put back, as a name the series does not hold.
struct RowBuffer {
  std::array<float, kListColumns> values{};
  std::array<float, 4> flags{};
  Text<16> name;
  float& col(int c) { return values[static_cast<std::size_t>(c - 1)]; }
  float col(int c) const { return values[static_cast<std::size_t>(c - 1)]; }
};

// Mode 1 saves list row `row` into the buffer, mode 2 puts the buffer back
// into the row; other modes do nothing.
void Zede40(int mode, int row, MatRowTable& rows, NameTable<kMaxRows>& names, RowBuffer& buffer);

// The end overhang (mm) that length (m), start overhang and spacing (mm)
// leave. screenRow 0 tests: when the end overhang does not fit it becomes
// the fitting value and -1 is returned, else 0. Any other screenRow adjusts
// the end overhang (a start overhang not below the length becomes 0) and
// returns the screen row. The page draws the fields.
int ListRowOverhangs(int screenRow, float length, float& startOverhang, float spacing, float& endOverhang);

// The rest of the spacing box: end overhang less the whole spacings in it,
// truncated to whole millimetres (0 for a spacing of 0).
int SpacingRest(float endOverhang, float spacing);

// Types 3 ("FeMa-L") and 5 ("FeMa-LQ"): "Lk" (22) outside 1.5 to the length
// (4) becomes the length, or 9.0 for a length of 10.0 m or more; "Ak" (23)
// := (length - "Lk") / 2. True when the row is of such a type.
bool CoreLengthFields(MatRowTable& rows, int row);
// Types 4 ("FeMa-Q") and 5: "Bk" (24) below the lower limit or above the
// width (5) becomes the width; "Rk" (25) := (width - "Bk") / 2.
bool CoreWidthFields(MatRowTable& rows, int row, float lowerLimit = 1.0f);

// Tests rows 1 to rowCount of `MatRows` against the series in `SeriesTable`
// (kind 'M' storage rows, 'L' list rows; n characters of a designation
// count, seriesCount mats). A row fits when its designation is found and it
// is not larger than the mat (and, for list rows, its kind-1 bars are the
// mat's); a fitting row gets the mat's row as its `RowSeriesIndex`. At the
// first row that does not fit message 62 is shown (the core's message hook)
// and status -1 returned; 0 when every row fits.
void RowSeriesCheck(Stahlco& r, char kind, int n, int rowCount, int seriesCount, int& status);

// The message of a row that does not fit the active series.
inline constexpr int kRowDoesNotFitMessage = 62;

}  // namespace vx::mesh
