// The rules of the series maintenance that hold without a screen: the number
// a storage-mat row derives from its designation, the free numbers of a
// kind and the occupancy after a save or a delete, the rows an editor
// appends, the mat flag of a storage row, the tidying of a series before it
// is written, and the entries of the series chooser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mesh/record.h"
#include "mesh/series/series.h"

namespace vx::mesh {

// The short-designation number of a row whose designation changed. A
// designation that gives no number keeps the row's number, or in a new row
// (number 0) gives 9999, made negative for "Q" and "SBA" designations, and
// asks for message 22.
struct DerivedNumber {
  int number = 0;
  bool noReading = false;  // message 22
};
DerivedNumber DeriveRowNumber(std::string_view designation, int rowNumber);

// The kind pair of the name entry: "13" storage, "23" list. Number n (1-9)
// is free for the kind when occupancy n is neither character.
std::string_view KindPair(SeriesKind kind);
bool IsFreeNumber(std::string_view occupancy, SeriesKind kind, int n);
int FirstFreeNumber(std::string_view occupancy, SeriesKind kind);  // 0: none

// Occupancy after series n of the kind was saved under a new number ("0"
// becomes "1" / "2", any other character "3") or deleted ("3" becomes the
// other kind's character, any other "0").
void OccupancyAfterSave(std::string& occupancy, SeriesKind kind, int n);
void OccupancyAfterDelete(std::string& occupancy, SeriesKind kind, int n);

// Appends a row after row count: storage rows copy columns 2-30 of the row
// above with number 0; list mats copy all 30 columns with type 0. The
// designation is blank. Returns the new count (count itself at 120).
int AppendStorageRow(SeriesTableData& t, int count);
int AppendListRow(SeriesTableData& t, int count);

// The mat flag of storage row r set to flag: a linear item (0) gets length
// 2.0, transverse overlap -0.6, no weight flag and no "as"; a mat gets 6.0 x
// 2.15, transverse overlap 0 and "as" |number| / 100.
void SetStorageMatFlag(SeriesValues& t, int r, float flag);

// Before writing: removes storage rows without a number (list mats of type
// 0) and sets the fixed values of linear items. Returns the rows left.
int TidyStorageSeries(SeriesTableData& t, int count);
int TidyListSeries(SeriesTableData& t, int count);

// One entry of the series chooser: storage-mat series in the left column
// (column 17), list-mat series in the right (column 42), each in number
// order from row 9; a blank name is not offered.
struct ChooserEntry {
  int itab = 0;
  int column = 0;
  int row = 0;
  std::string text;  // 21 characters: " " + name, the number in characters 19-20
};
std::vector<ChooserEntry> ChooserEntries(const SeriesIndex& index, std::string_view occupancy);

}  // namespace vx::mesh
