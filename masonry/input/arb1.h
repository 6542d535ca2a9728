// The wall input file "ARB1": the masonry input record in three records of
// an unformatted sequential file (version word; elements 1 to 34; elements
// 35 to 86). The writer always writes version 3; the reader takes versions
// 1, 2 and 3 and repairs values that the input pages would never store.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "masonry/input/mwein.h"
#include "runtime/io_error.h"

namespace vx::masonry {

inline constexpr const char* kWallInputFile = "ARB1";
inline constexpr int kArb1Version = 3;

// One element of a record of a given version, as the layout places it.
struct Arb1Field {
  const char* name;
  enum Kind { kInt, kReal, kBytes } kind;
  std::size_t offset;  // within the record's data
  std::size_t length;  // bytes
};

// The elements of record 2 or 3 of a version (1, 2 or 3) in file order.
std::vector<Arb1Field> Arb1Layout(int version, int record);
// The data length of record 2 or 3 of a version.
std::size_t Arb1RecordLength(int version, int record);

// The data of record 2 or 3 of a version from the record, field by field.
// For version 1 the classes are written as they are held (the caller that
// wants a version-1 file puts class indices and exchanged codes in first).
std::string EncodeArb1Record(const Mwein& rec, int version, int record);

// The whole file of version 3 (Mauers).
std::string EncodeArb1(const Mwein& rec);
// The whole file of any layout version, for fixtures of older files.
std::string EncodeArb1AsVersion(const Mwein& rec, int version);

// Writes "ARB1" of version 3 whole and atomically to path.
[[nodiscard]] IoStatus Mauers(const Mwein& rec, const std::filesystem::path& path);

enum class Arb1Status {
  kOk,
  // The file is cut short or its framing or record lengths are broken: the
  // record is unchanged. Also given when the file was read but counts or
  // indices lay outside their tables and were held to them (recordRead).
  kDamaged,
  // The version word is none of 1, 2, 3: only the repairs were applied (and
  // for a word below 3 the defaults of the missing elements).
  kUnknownVersion,
};

struct Arb1ReadResult {
  Arb1Status status = Arb1Status::kOk;
  int version = 0;
  bool recordRead = false;             // records 2 and 3 were taken into the record
  std::vector<std::string> heldValues;  // values held to their limits, e.g. "LoadCount(3)=25"
  std::string reason;                   // what was wrong, for the message naming "ARB1"
  bool ok() const { return status == Arb1Status::kOk; }
};

// Reads a wall input file from its bytes into rec (Mauerl). Shows nothing.
Arb1ReadResult Mauerl(Mwein& rec, std::string_view data);
// The same from a file; a file that cannot be read is "damaged" with the
// system's reason and leaves the record unchanged.
Arb1ReadResult Mauerl(Mwein& rec, const std::filesystem::path& path);

// The text of a result for a message: names the file.
std::string Arb1ResultText(const Arb1ReadResult& r);

}  // namespace vx::masonry
