/*
 * Provides the conversions and defaults around the tables of a mat series. The functions change
 * only what they are handed and keep no state between calls. Rows and series numbers count from 1,
 * the characters of the returned strings from 0. The overlaps of list mats have one scale in the
 * file and another in the editor, so the two conversions must be called in turn.
 */
#include "mesh/series/series.h"

#include <cstdlib>

#include "runtime/fformat.h"

namespace vx::mesh {

int PositionLayoutSource(int positionColumn) {
  static constexpr int kSource[12] = {0, sm::kMatFlag, sm::kPerSquareMetre, sm::kWeight, sm::kLength,
                                      sm::kWidth, sm::kAsLong, sm::kAsTrans, sm::kOverlapLong,
                                      sm::kOverlapTrans, sm::kGroup, sm::kShortNo};
  // Columns outside 1 to 11 have no source and give 0.
  return positionColumn >= 1 && positionColumn <= 11 ? kSource[positionColumn] : 0;
}

namespace {
Text<8> Key(const char* stem, int n) {
  std::string s(stem);
  // Only the last digit of n is used: 3 gives "TABM3" for a storage series, and 12 would give the
  // same key as 2.
  s += static_cast<char>('0' + (n % 10));
  return Text<8>(s);
}
}  // namespace

Text<8> SeriesKey(SeriesKind kind, int n) { return Key(kind == SeriesKind::kStorage ? "TABM" : "TABL", n); }
Text<8> SpecialLengthKey(int n) { return Key("SOND", n); }

bool ShortDesignationNumber(std::string_view designation, int& number) {
  // Padding lets the fixed positions below be read in short designations too.
  const std::string d = Padded(designation, kNameWidth);
  auto read = [&](std::size_t from, std::size_t width, int& v) {
    std::int32_t x = 0;
    const std::string format = "(BN,I" + std::to_string(width) + ")";  // blanks ignored
    if (!fmt::Read(format, d.substr(from, width), {&x}).ok()) return false;
    v = x;
    return true;
  };
  const bool sba = d.compare(0, 4, "SBA ") == 0;
  int v = 0;
  // The widest reading is tried first: "R188A" fails with four characters and gives 188 with
  // three.
  bool ok = read(1, 4, v) || read(1, 3, v) || read(1, 2, v) || (sba && read(3, 2, v));
  if (!ok && d[1] != '-' && d[1] != '+') ok = read(1, 1, v);
  if (!ok) return false;
  const bool negative = d[0] == 'Q' || d.compare(0, 3, "SBA") == 0;
  // "Q257" gives -257 and "R257" gives 257. A sign in the text itself does not count.
  number = negative ? -std::abs(v) : std::abs(v);
  return true;
}

void SetStorageRowDefaults(SeriesValues& t, Name& name, int r) {
  name = Name();
  t.at(r, sm::kShortNo) = 0.0f;
  t.at(r, sm::kMatFlag) = 1.0f;
  t.at(r, sm::kGroup) = 1.0f;
  t.at(r, sm::kPerSquareMetre) = 0.0f;
  t.at(r, sm::kWeight) = 4.5f;
  t.at(r, sm::kLength) = 6.0f;
  t.at(r, sm::kWidth) = 2.15f;
  t.at(r, sm::kOverlapLong) = 0.25f;
  t.at(r, sm::kOverlapTrans) = 0.25f;
  t.at(r, sm::kNewMarker) = 1.0f;
}

void SetListRowDefaults(SeriesValues& t, Name& name, int r) {
  name = Name();
  // Must run before the defaults; columns from 6 on without a default below stay 0.
  for (int c = 6; c <= kSeriesColumns; ++c) t.at(r, c) = 0.0f;
  t.at(r, lm::kAL) = 150.0f;
  t.at(r, lm::kDL1) = 6.0f;
  t.at(r, lm::kDL2) = 6.0f;
  t.at(r, lm::kGL1) = 0.222f;
  t.at(r, lm::kGL2) = 0.222f;
  t.at(r, lm::kUeAn) = 125.0f;
  t.at(r, lm::kUeEn) = 125.0f;
  t.at(r, lm::kAQ) = 250.0f;
  t.at(r, lm::kDQ1) = 6.0f;
  t.at(r, lm::kDQ2) = 6.0f;
  t.at(r, lm::kGQ1) = 0.222f;
  t.at(r, lm::kGQ2) = 0.222f;
  t.at(r, lm::kUeli) = 25.0f;
  t.at(r, lm::kUere) = 25.0f;
  t.at(r, lm::kUeDL) = 300.0f;
  t.at(r, lm::kUeDQ) = 300.0f;
  t.at(r, lm::kLength) = 12.0f;
  t.at(r, lm::kWidth) = 3.0f;
}

void ListOverlapsToEditor(SeriesValues& t, int count) {
  for (int r = 1; r <= count && r <= kSeriesRows; ++r) {
    // 0.3 becomes 300, the scale in which SetListRowDefaults sets its 300. A second call without
    // converting back would multiply again.
    t.at(r, lm::kUeDL) *= 1000.0f;
    t.at(r, lm::kUeDQ) *= 1000.0f;
  }
}

void ListOverlapsToFile(SeriesValues& t, int count) {
  for (int r = 1; r <= count && r <= kSeriesRows; ++r) {
    t.at(r, lm::kUeDL) /= 1000.0f;
    t.at(r, lm::kUeDQ) /= 1000.0f;
  }
}

void StartSpecialLengths(SeriesValues& t, int count) {
  for (int r = 1; r <= count && r <= kSeriesRows; ++r) {
    t.at(r, sm::kSpecialLength) = t.at(r, sm::kLength);
    t.at(r, sm::kSpecialWidth) = t.at(r, sm::kWidth);
  }
}

std::string SeriesOccupancy(const SeriesIndex& index) {
  std::string s(kSeriesPerKind, '0');
  for (int n = 1; n <= kSeriesPerKind; ++n) {
    // 0 stands for no name, 1 for storage only, 2 for list only and 3 for both.
    const int v = (index.storageNames[n].blank() ? 0 : 1) + (index.listNames[n].blank() ? 0 : 2);
    s[static_cast<std::size_t>(n - 1)] = static_cast<char>('0' + v);
  }
  return s;
}

std::string SpecialLengthPresence(bool (*exists)(int n, void* ctx), void* ctx) {
  std::string s(kSeriesPerKind, '0');
  // ctx is handed through to exists unchanged.
  for (int n = 1; n <= kSeriesPerKind; ++n)
    if (exists(n, ctx)) s[static_cast<std::size_t>(n - 1)] = '1';
  return s;
}

}  // namespace vx::mesh
