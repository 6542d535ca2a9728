// The column input record of a multi-part spaced timber column: the whole
// input of one position, as both timber programs hold it and as the work
// file ARB1 stores it (one record of 1932 bytes in the segmented form of the
// unformatted sequential files, 1966 bytes on disk).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"
#include "timber/grades.h"
#include "timber/mask_lines.h"

namespace vx::timber {

inline constexpr std::size_t kRecordBytes = 1932;
inline constexpr std::size_t kArb1Bytes = 1966;

// The ten arrays in file order; accessors are 1-based as the engineering
// rules number the words. Z and H are stored with the row index fastest.
struct ColumnRecord {
  std::array<std::int32_t, 100> n{};
  std::array<float, 50> r{};
  std::array<char, 200> c{};
  std::array<float, 48> z{};
  std::array<Text<25>, 10> namH{};
  std::array<float, 50> h{};
  std::array<float, 5> sh{};
  std::array<Text<25>, 10> namZ{};
  std::array<float, 50> hz{};
  std::array<float, 5> sz{};

  ColumnRecord() { c.fill(' '); }

  std::int32_t& N(int i) { return n[static_cast<std::size_t>(i - 1)]; }
  std::int32_t N(int i) const { return n[static_cast<std::size_t>(i - 1)]; }
  float& R(int i) { return r[static_cast<std::size_t>(i - 1)]; }
  float R(int i) const { return r[static_cast<std::size_t>(i - 1)]; }
  char& C(int i) { return c[static_cast<std::size_t>(i - 1)]; }
  char C(int i) const { return c[static_cast<std::size_t>(i - 1)]; }
  // The characters C(i..j).
  std::string_view C(int i, int j) const {
    return {c.data() + (i - 1), static_cast<std::size_t>(j - i + 1)};
  }
  // C(i..j) = s, cut or blank-padded.
  void SetC(int i, int j, std::string_view s);
  float& Z(int row, int col) { return z[static_cast<std::size_t>((col - 1) * 16 + (row - 1))]; }
  float Z(int row, int col) const { return z[static_cast<std::size_t>((col - 1) * 16 + (row - 1))]; }
  Text<25>& NamH(int i) { return namH[static_cast<std::size_t>(i - 1)]; }
  const Text<25>& NamH(int i) const { return namH[static_cast<std::size_t>(i - 1)]; }
  float& H(int row, int col) { return h[static_cast<std::size_t>((col - 1) * 10 + (row - 1))]; }
  float H(int row, int col) const { return h[static_cast<std::size_t>((col - 1) * 10 + (row - 1))]; }
  float& SH(int i) { return sh[static_cast<std::size_t>(i - 1)]; }
  float SH(int i) const { return sh[static_cast<std::size_t>(i - 1)]; }
  Text<25>& NamZ(int i) { return namZ[static_cast<std::size_t>(i - 1)]; }
  const Text<25>& NamZ(int i) const { return namZ[static_cast<std::size_t>(i - 1)]; }
  float& HZ(int row, int col) { return hz[static_cast<std::size_t>((col - 1) * 10 + (row - 1))]; }
  float HZ(int row, int col) const { return hz[static_cast<std::size_t>((col - 1) * 10 + (row - 1))]; }
  float& SZ(int i) { return sz[static_cast<std::size_t>(i - 1)]; }
  float SZ(int i) const { return sz[static_cast<std::size_t>(i - 1)]; }

  // The cross-section type letter C(83).
  char Type() const { return C(83); }
};

// Byte for byte equality (reals compared by their bits).
bool SameRecord(const ColumnRecord& a, const ColumnRecord& b);

// The 1932 data bytes of the record, field by field, little-endian.
std::string EncodeRecordData(const ColumnRecord& rec);
// From exactly 1932 data bytes; false when the size differs.
bool DecodeRecordData(std::string_view data, ColumnRecord& rec);

// The whole ARB1 file (segmented form, 1966 bytes).
std::string EncodeArb1(const ColumnRecord& rec);

enum class RecordStatus {
  Ok,
  Empty,        // ARB1 missing or empty
  Damaged,      // framing broken, short file, or a word outside its range
  WriteFailed,  // ARB1 could not be written
};
const char* RecordStatusText(RecordStatus s);

// Reads the record of an ARB1 file image; the record is left as it was
// unless the status is Ok. `reason` tells what is wrong.
RecordStatus DecodeArb1(std::string_view file, ColumnRecord& rec, std::string* reason);

// ---- record check ----------------------------------------------------------

enum class CheckLevel { Ok, Damaged, NotCalculable };

struct CheckResult {
  CheckLevel level = CheckLevel::Ok;
  std::string word;    // the first word that fails, e.g. "N(3)" or "C(94)"
  std::string reason;  // what is wrong with it
  explicit operator bool() const { return level == CheckLevel::Ok; }
};

// The largest fastener count N(6), N(11), N(12) (their input fields have
// two digits).
inline constexpr int kMaxFastenerCount = 99;

// Level "damaged": words used as indices and loop bounds. With
// `calculable` also level "not calculable": what the calculation divides
// by or looks up. The first word that fails is named.
CheckResult CheckColumnRecord(const ColumnRecord& rec, bool calculable = true);

// Grade group of a grade number (1..7: 1, 8..11: 2, 12..14: 3, 0: 4); 0 outside.
int GradeGroup(int grade);
// Fastener kind of a type letter: 4 glued (A, B), 2 connectors (E), 1 nails.
int FastenerKindOf(char type);

// ---- defaults, reading, writing --------------------------------------------

// Everything the record needs from outside: the mask lines and the grade file.
struct RecordContext {
  MaskLines& masks;
  const GradeFile& grades;
};

struct DefaultsResult {
  GradeStatus grade1 = GradeStatus::Ok, grade2 = GradeStatus::Ok;
  bool labelsRead = true;
  std::string reason;
};

// The defaults of a new position. Every word the defaults do not name is 0
// (characters blank), so a new position inherits nothing.
DefaultsResult Rup_dat(ColumnRecord& rec, const RecordContext& ctx);

// Sets the three button labels C(106..131) from lines 1 to 3 of mask 1 of the
// input mask file. False (labels unchanged) when the mask cannot be read.
bool SetButtonLabels(ColumnRecord& rec, MaskLines& masks, std::string* reason);

// The notice shown while an old record is converted; returns the code of the
// key that closed it (3 = leave the input without saving).
class OldRecordNotice {
 public:
  virtual ~OldRecordNotice() = default;
  virtual int Show() = 0;
};

struct HsNormResult {
  bool converted = false;
  int keyCode = 0;
  GradeStatus grade1 = GradeStatus::Ok, grade2 = GradeStatus::Ok;
  std::string reason;
};

// Converts a record of the old eight-grade numbering (N(35) = 0); nothing
// happens for a current record or when the position action is 5 (print).
HsNormResult Hs_norm(ColumnRecord& rec, int positionAction, OldRecordNotice& notice,
                     const RecordContext& ctx);

struct LoadResult {
  RecordStatus status = RecordStatus::Ok;
  std::string reason;  // names the file, and the word when a check failed
  HsNormResult conversion;
  bool labelsRead = true;
};

// Reads ARB1 (file image), checks it, converts an old record and sets the
// button labels. On Empty or Damaged the record is left as it was.
LoadResult Kolb_l(std::string_view file, ColumnRecord& rec, int positionAction,
                  OldRecordNotice& notice, const RecordContext& ctx);
// The same from a file on disk.
LoadResult Kolb_l(const std::filesystem::path& arb1, ColumnRecord& rec, int positionAction,
                  OldRecordNotice& notice, const RecordContext& ctx);

// Writes the record as the whole new ARB1 (atomically); WriteFailed with the
// reason when it cannot be written.
RecordStatus Kolb_s(const std::filesystem::path& arb1, const ColumnRecord& rec,
                    std::string* reason);

}  // namespace vx::timber
