// The series files: the index "INFM.DAT" (slot 6), the storage-mat tables
// "TABMn.DAT" (segmented or record-file form), the list-mat tables
// "TABLn.DAT" (records of 160 bytes) and the special-length files "SONDn".
// File names are built from the series kind and number, never from a key
// read from the index.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "mesh/messages.h"
#include "mesh/record.h"
#include "mesh/series/series.h"

namespace vx::mesh {

inline constexpr std::size_t kIndexRecordLength = 44;
inline constexpr std::size_t kStorageRecordLength = 68;
inline constexpr std::size_t kListRecordLength = 160;
inline constexpr std::string_view kDeletedSeriesName = "xxxxxxxxxxxxxxxx";

// Form of the storage-mat table last read: 0 not read, 1 segmented, 2 record file.
int& SeriesFormFlag();


// Table file name of series n: "TABMn.DAT", "TABLn.DAT" (storage record-file
// form "TABMn.dat", the same file).
std::string TableFileName(SeriesKind kind, int n);

struct IndexRecord {
  Text<8> key;
  Name name;
  std::int32_t count = 0;
  std::int32_t selector = 0;
};
// One index record (slot 6). status 0 when written or read and sound; a
// count outside 0 to 120 is refused with a message naming the file.
void Infms(int& status, const IndexRecord& rec, int record);
void Infml(int& status, IndexRecord& rec, int record);

// The index loader: the state file, then the 18 index records into the
// record's series index. An index record whose key does not match its
// place, or whose count is out of range, is reported and counts as absent.
// Messages 75 / 76 when the active storage / list series is empty or deleted.
void Init(Stahlco& r, int& status);

// Writes a storage-mat table of series n in the form of the form flag (1
// segmented, else record file); blank rows are skipped and count becomes the
// number of rows written.
void Tabms(int slot, int n, int& count, int& status, const SeriesTableData& table);
// Reads count rows of storage-mat series n, segmented form first; layout 7
// is the position layout. Rows the file does not hold are cleared.
void Tabml(int slot, int n, int count, int layout, int& status, SeriesTableData& table);

// Writes / reads a list-mat table of series n; rewriting keeps the four
// kept words of every existing record. Columns 23 and 24 as in the file (m).
void Tabls(int slot, int n, int count, int& status, const SeriesTableData& table);
void Tabll(int slot, int n, int count, int& status, SeriesTableData& table);

// Special-length file "SONDn": status 1 for n outside 1 to 9 or a missing
// file; more than 120 mats are refused.
void Sondms(int slot, int n, int count, int& status, const SeriesTableData& table);
void Sondml(int slot, int n, int& count, int& status, SeriesTableData& table);
// Whether the special-length file of series n exists; its removal, status 0
// when the file is gone (a failure is reported with the file's full name).
bool SpecialLengthExists(int slot, int n);
void DeleteSpecialLength(int slot, int n, int& status);

}  // namespace vx::mesh
