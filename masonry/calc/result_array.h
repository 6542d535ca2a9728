// The result array of the result list: the whole result file "arb8" in
// memory as 4-byte words numbered from 1, with the word access every table,
// message and drawing writer of the list uses, the rounded comparison that
// marks an exceeded limit, and the working values of the current wall.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vx::masonry {

class ResultArray {
 public:
  // The words of the file's bytes (size / 4, the rest of a last word dropped).
  void Assign(std::string_view bytes);
  void Clear();
  std::int64_t size() const { return static_cast<std::int64_t>(words_.size()); }
  // Word w (from 1); a word beyond the file reads as 0 and sets the flag.
  std::uint32_t Word(std::int64_t w) const;
  bool readBeyond() const { return beyond_; }
  void ClearFlag() { beyond_ = false; }

 private:
  std::vector<std::uint32_t> words_;
  mutable bool beyond_ = false;
};

// The result array of the process (RARRAY).
ResultArray& RARRAY();

// Loads the file at path into RARRAY. False and the reason when it cannot be
// read; an allocation that fails shows the box "Allocation Error (RARRAY)"
// with the caption "ERROR" and leaves RARRAY empty.
bool LoadResultArray(const std::filesystem::path& path, std::string* reason = nullptr);

// h = 0: the int32 of word w; 1: its low int16; 2: its high int16 (both
// sign-extended).
std::int32_t ResultWord(std::int64_t w, int h = 0);
float ResultReal(std::int64_t w);

// Rounds a x 10^n and b x 10^n half away from zero into ra and rb; 1 when rb
// is smaller than ra (the limit b is exceeded as printed), else 0.
int Mwread(float a, float b, int n, std::int64_t* ra = nullptr, std::int64_t* rb = nullptr);
// 10 to the power n; 1 for n of 0 or less.
double PowerOfTen(int n);

// The working values of the result list for the current wall.
struct ResultListState {
  std::int64_t wallBase = 0;     // word of SegmentCount (low) and CutCount (high)
  std::int32_t segments = 0;     // n
  std::int32_t positions = 0;    // k
  std::int64_t summaryBase = 0;  // P: the word before the WallSummary
  std::int32_t combinations = 0; // C
  bool notTabulated = false;
  bool stop = false;
  std::array<bool, 50> segmentMarks{};
  bool lastSystemWall = false;
  std::int32_t savedSwitch8 = 0;
  std::string line = std::string(80, ' ');  // the current output line of the tables
};
ResultListState& mwaus();

// Sets WallBase, n, k, SummaryBase and C of the wall whose block starts at
// byte offset blockOffset (the wall's word I + 21).
void ReadWallValues(std::int64_t blockOffset);

// The current output line from column 1 (wall system, mode 1) or from column
// 11 (separate walls, mode 0), blank-filled to 80.
std::string Mwkurz(std::string_view line, int mode);

}  // namespace vx::masonry
