// The files of a plan and the program's state file: "ZSTASTA.DAT" (slot 6),
// the plan record `arb2`, the input file `ARB1` and the work files
// "arbL.dat" / "arbZ.dat" (the work directory, slot 4, where the library
// keeps a position's work copies).
//
// Row coding of the record files: a row is its columns (4 bytes each) and
// its designation (16 bytes). A list row (25 columns) holds columns 22 and
// 23 only when |type| > 2, 24 and 25 only when |type| >= 4.4: 21, 23 or 25
// values. A type-4 row keeps columns 24 and 25 in the places of 22 and 23.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mesh/files/lfby.h"
#include "mesh/record.h"
#include "runtime/seqfile.h"

namespace vx::mesh {

inline constexpr int kSuiteSlot = 6;
inline constexpr int kWorkSlot = 4;
inline constexpr std::size_t kStateRecordLength = 200;
inline constexpr std::size_t kPlanRecordShort = 134;
inline constexpr std::size_t kPlanRecordLong = 168;
inline constexpr int kMaxRoundBars = 200;

// The data-file error word of the plan's files.
int& DataFileError();

// The DOS full name of a file in a slot (for messages).
std::string SlotFileName(int slot, std::string_view name);

// "ZSTASTA.DAT": record `record` (1) holds 10 grade names and 20 two-byte
// state values. status 0 when read or written, else the failure's code; a
// failure is shown with the file's full name.
void Zstala(int slot, int record, int& status, std::array<Name, 10>& names, std::array<std::int32_t, 20>& values);
void Zstawa(int slot, int record, int& status, const std::array<Name, 10>& names,
            const std::array<std::int32_t, 20>& values);
// Takes read state values into the state words: elements 1 to 18 below 1
// are raised to 1; the steel grade outside 1 to 10 and the active series
// outside 1 to 9 become 1.
void TakeStateValues(StateWords& state, const std::array<std::int32_t, 20>& values);

// The plan record `arb2`.
struct PlanRecord {
  Text<50> prstr;
  std::array<Name, 3> str;
  std::int32_t ianz = 0;
  double gew1 = 0;
  std::int32_t qr = 0;
  double gew2 = 0;
  double gew3 = 0;
  std::int32_t li = 0;
  std::int32_t fm = 0;
  float ausf = 1.0f;
  std::int32_t i5 = 0;
  double d4 = 0, d5 = 0, d6 = 0, d7 = 0;
};
std::string EncodePlanRecord(const PlanRecord& p, bool longRecord);
// Decodes the fields the mode asks for; false when the record is too short.
bool DecodePlanRecord(std::string_view bytes, int mode, PlanRecord& p);
// Reads or writes `arb2` by mode: below -10 write long, -10 to -1 write
// short, 6 or 7 read `prstr`, other 1 to 10 read short, 11 and above read
// long; 0 does nothing. status 0, or the failure's code.
void Plansl(int mode, int& status, PlanRecord& p);

// Where the rows of a plan come from: `ARB1` in the record-file form
// (form 1) or its older segmented form (form 2).
struct PlanSource {
  int form = 0;
  RecordHandle file;
  std::optional<SeqFileReader> older;
  std::string fullName;
};

// The header words 3 to 13 of `ARB1` (index 0 = word 3).
struct PlanHeader {
  std::array<std::int32_t, 11> w{};
  float startNo = 1.0f;  // word 12
  Text<50> text2;
  std::int32_t& operator[](int word) { return w[static_cast<std::size_t>(word - 3)]; }
  std::int32_t operator[](int word) const { return w[static_cast<std::size_t>(word - 3)]; }
};

// Number of values of a row in the record files.
int PresentColumns(float type, int columns);

// Writes rows 1 to count of a table (rowDim rows, column by column).
void Matts(RecordFile* file, int count, int rowDim, int columns, const float* table, const Name* names);
// Clears rows 1 to nameRows and reads count rows; false when a read failed.
bool Matl(PlanSource& source, int count, int rowDim, int nameRows, int columns, float* table, Name* names);
// Copies count rows value by value from `ARB1` to a work file.
bool CopyMatRows(PlanSource& source, RecordFile* target, int count, int columns);
// Copies count rows of a work file into `ARB1`.
bool CopyMatRows(RecordFile* source, RecordFile* target, int count, int columns);

// Writes header words 1 to 13 (1 and 2 from the cutting-sketch flags) and plan text 2.
bool Matis(RecordFile* file, const SchneideFlags& flags, const PlanHeader& header);
// Reads the older header record; 0 when read.
int Matil(SeqFileReader& reader, PlanHeader& header);

// Saves the plan in memory: `arb2`, then `ARB1` whole from the work files.
// Returns the data-file error word: 0, 2 `ARB1` not written, 3 plan record
// not written, 4 "arbL.dat" / 5 "arbZ.dat" could not be read. A failed save
// leaves the old `ARB1`.
int Mattwr(Stahlco& r, int storageSeries, int listSeries, float startNo, std::array<double, 7> sums);

// Opens `ARB1` and reads its header. Mode 1 copies its rows into the work
// files, mode 2 leaves it open in source for Matl, others read the header
// only. status 0; 1 no `ARB1`; 2 / 3 a work file failed; 4 a count out of
// range (the plan is not loaded, nothing is written).
void Matiln(int mode, int& status, PlanSource& source, PlanHeader& header, SchneideFlags& flags);

// Sorts rows 1 to count by column 1 (count passes of neighbour exchanges).
void Sortpm(int count, int rowDim, int columns, float* table, Name* names);

// Reads count (0 taken as 1, at most 200) round bars of 7 values and a
// 12-character designation from `ARB1`, in either form, and the text after
// them. status 0, or non-zero when nothing could be read.
void Rundlo(int& status, float& extra, int& count, int rowDim, float* table, Text<12>* names, Text<50>& text);

}  // namespace vx::mesh
