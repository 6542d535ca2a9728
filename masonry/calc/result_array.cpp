/*
 * Holds the result file as words and gives typed access to them. LoadResultArray fills the one
 * shared array; ResultWord and ResultReal read from it, and ReadWallValues uses them to set the
 * shared state of the current wall, so a file must be loaded first. An index outside the array
 * yields 0 and raises a flag instead of failing.
 */
#include "masonry/calc/result_array.h"

#include <cmath>
#include <new>

#include "platform/tessera/dialog_host.h"
#include "runtime/atomic_file.h"

namespace vx::masonry {

void ResultArray::Assign(std::string_view bytes) {
  words_.assign(bytes.size() / 4, 0);
  for (std::size_t i = 0; i < words_.size(); ++i) {
    std::uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(bytes[i * 4 + static_cast<std::size_t>(b)]);
    words_[i] = v;
  }
  beyond_ = false;
}

// The swap gives the memory back; clear() would keep the capacity.
void ResultArray::Clear() {
  std::vector<std::uint32_t>().swap(words_);
  beyond_ = false;
}

std::uint32_t ResultArray::Word(std::int64_t w) const {
  if (w < 1 || w > size()) {
    beyond_ = true;
    return 0;
  }
  return words_[static_cast<std::size_t>(w - 1)];
}

ResultArray& RARRAY() {
  static ResultArray array;
  return array;
}

bool LoadResultArray(const std::filesystem::path& path, std::string* reason) {
  RARRAY().Clear();
  std::string bytes;
  try {
    if (!ReadFile(path, bytes, reason)) return false;
    RARRAY().Assign(bytes);
  } catch (const std::bad_alloc&) {
    RARRAY().Clear();
    tessera::MessageBoxRequest box;
    box.caption = "ERROR";
    box.text = "Allocation Error (RARRAY)";
    box.icon = tessera::Icon::kStop;
    tessera::CurrentDialogHost().MessageBox(box);
    if (reason) *reason = "Allocation Error (RARRAY)";
    return false;
  }
  return true;
}

std::int32_t ResultWord(std::int64_t w, int h) {
  const std::uint32_t v = RARRAY().Word(w);
  if (h == 1) return static_cast<std::int16_t>(v & 0xffffu);
  if (h == 2) return static_cast<std::int16_t>(v >> 16);
  return static_cast<std::int32_t>(v);
}

float ResultReal(std::int64_t w) {
  const std::uint32_t v = RARRAY().Word(w);
  float f = 0;
  static_assert(sizeof f == sizeof v);
  __builtin_memcpy(&f, &v, sizeof f);
  return f;
}

namespace {
std::int64_t RoundHalfAway(double v) {
  const double r = v >= 0 ? v + 0.5 : v - 0.5;
  // Casting a double outside the int64 range is undefined, so such values saturate first; a NaN
  // fails the test too and ends at INT64_MAX.
  if (!(std::fabs(r) < 9.0e18)) return r < 0 ? INT64_MIN : INT64_MAX;
  return static_cast<std::int64_t>(r);
}
}  // namespace

// Compares as printed: for n = 0, 12.4 over 12.3 gives 0 (12 and 12), 12.6 over 12.4 gives 1 (13
// and 12).
int Mwread(float a, float b, int n, std::int64_t* ra, std::int64_t* rb) {
  const double p = PowerOfTen(n);
  const std::int64_t x = RoundHalfAway(static_cast<double>(a) * p);
  const std::int64_t y = RoundHalfAway(static_cast<double>(b) * p);
  if (ra) *ra = x;
  if (rb) *rb = y;
  return y < x ? 1 : 0;
}

double PowerOfTen(int n) {
  double p = 1;
  for (int i = 0; i < n && i < 300; ++i) p *= 10;
  return p;
}

ResultListState& mwaus() {
  static ResultListState state;
  return state;
}

void ReadWallValues(std::int64_t blockOffset) {
  ResultListState& s = mwaus();
  // An offset of 124 is 31 words, so wallBase = 52; with n = 2 and k = 5 summaryBase = 52 + 2 + 5
  // + 8 = 67.
  s.wallBase = blockOffset / 4 + 21;
  s.segments = ResultWord(s.wallBase, 1);
  s.positions = ResultWord(s.wallBase, 2);
  s.summaryBase = s.wallBase + s.segments + s.positions + 8;
  s.combinations = ResultWord(s.summaryBase + 2, 1);
}

std::string Mwkurz(std::string_view line, int mode) {
  std::string out(line.substr(0, std::min<std::size_t>(line.size(), 80)));
  if (mode == 0) out.erase(0, std::min<std::size_t>(10, out.size()));
  out.resize(80, ' ');
  return out;
}

}  // namespace vx::masonry
