// Mat series in memory: the columns of a storage-mat series (series layout
// and the position layout the positions read), of a list-mat series, the
// defaults of new rows, the series selector `itab` and the file keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mesh/record.h"

namespace vx::mesh {

enum class SeriesKind { kStorage, kList };

// Columns of a storage-mat series in the series layout.
namespace sm {
inline constexpr int kShortNo = 1, kMatFlag = 2, kGroup = 3, kPerSquareMetre = 4, kWeight = 5,
                     kLength = 6, kWidth = 7, kOverlapLong = 8, kOverlapTrans = 9, kAsLong = 10,
                     kAsTrans = 11, kNewMarker = 12, kCarried = 13, kSpecialLength = 14,
                     kSpecialWidth = 15;
}  // namespace sm

// Columns of a storage-mat series in the position layout (reader mode 7).
namespace smp {
inline constexpr int kMatFlag = 1, kPerSquareMetre = 2, kWeight = 3, kLength = 4, kWidth = 5,
                     kAsLong = 6, kAsTrans = 7, kOverlapLong = 8, kOverlapTrans = 9, kGroup = 10,
                     kShortNo = 11;
}  // namespace smp

// For position-layout column c (1 to 11), the series-layout column it holds.
int PositionLayoutSource(int positionColumn);

// Columns of a list-mat series.
namespace lm {
inline constexpr int kAL = 1, kDL1 = 2, kDL2 = 3, kGL1 = 4, kGL2 = 5, kDS1 = 6, kDS2 = 7, kNl = 8,
                     kNr = 9, kUeAn = 10, kUeEn = 11, kAQ = 12, kDQ1 = 13, kDQ2 = 14, kGQ1 = 15,
                     kGQ2 = 16, kDSQ1 = 17, kDSQ2 = 18, kMA = 19, kME = 20, kUeli = 21, kUere = 22,
                     kUeDL = 23, kUeDQ = 24, kLength = 25, kWidth = 26, kAsL = 27, kAsQ = 28,
                     kCarried = 29, kType = 30;
}  // namespace lm

// List-mat types (column 30 of a list-mat series, column 3 of a list row).
inline constexpr int kTypeNone = 1, kTypeListe = 2, kTypeFeMaL = 3, kTypeFeMaQ = 4, kTypeFeMaLQ = 5;

// The series selector: 0 = new, 1-9 storage-mat series n, 11-19 list-mat series n.
inline int Itab(SeriesKind kind, int n) { return kind == SeriesKind::kStorage ? n : n + 10; }
inline bool ItabIsList(int itab) { return itab >= 11 && itab <= 19; }
inline int ItabNumber(int itab) { return itab > 10 ? itab - 10 : itab; }
// Index record of a series in the index file: itab + 1.
inline int IndexRecordOf(int itab) { return itab + 1; }

// "TABMn", "TABLn", "SONDn", blank-padded to 8 characters; n must be 1 to 9.
Text<8> SeriesKey(SeriesKind kind, int n);
Text<8> SpecialLengthKey(int n);

// The short-designation number of a storage-mat designation: characters
// 2-5 read as I4, else 2-4 (I3), 2-3 (I2), for "SBA " characters 4-5 (I2),
// else character 2 (I1) unless it is a sign; negative for designations
// beginning with "Q" or "SBA". False when no reading succeeds.
bool ShortDesignationNumber(std::string_view designation, int& number);

// Row r of a new storage-mat series (row 1 of a new series).
void SetStorageRowDefaults(SeriesValues& t, Name& name, int r);
// Row r of a new list-mat series; column 23 and 24 in mm as the editor holds them.
void SetListRowDefaults(SeriesValues& t, Name& name, int r);

// Columns 23 and 24 of rows 1 to count: file/position metres -> editor mm, and back.
void ListOverlapsToEditor(SeriesValues& t, int count);
void ListOverlapsToFile(SeriesValues& t, int count);

// Columns 14 and 15 as copies of 6 and 7, for rows 1 to count (no
// special-length file, or a new special-length series).
void StartSpecialLengths(SeriesValues& t, int count);

// The 9 characters of the occupancy: "0" none, "1" storage, "2" list, "3" both.
std::string SeriesOccupancy(const SeriesIndex& index);
// The 9 characters of the special-length presence: "1" = file of number n exists.
std::string SpecialLengthPresence(bool (*exists)(int n, void* ctx), void* ctx);

}  // namespace vx::mesh
