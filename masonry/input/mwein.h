// The masonry input record: the whole input of one masonry position (up to
// ten walls with geometry, material, openings, cross walls, supports, loads,
// the walls above and below, the wall-system table, print options and the
// state words of the input pages).
//
// Every element is held in the order and layout of the wall input file
// "ARB1": arrays are stored with the row index varying fastest, then the
// wall (the support codes: code, row, wall). Indices are 1-based as in the
// engineering tables; an index outside its table throws std::out_of_range
// instead of touching memory that belongs to another element.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/text.h"

namespace vx::masonry {

inline constexpr int kWalls = 10;
inline constexpr int kLoadRows = 20;
inline constexpr int kCrossWallRows = 9;
inline constexpr int kOpeningRows = 9;
inline constexpr int kSupportRows = 12;
inline constexpr int kSystemRows = 10;

// A one-dimensional element, index 1..N.
template <class T, int N>
struct Row {
  std::array<T, N> v{};
  T& operator()(int i) { return v.at(static_cast<std::size_t>(i - 1)); }
  const T& operator()(int i) const { return v.at(static_cast<std::size_t>(i - 1)); }
  void fill(const T& x) { v.fill(x); }
  static constexpr int size() { return N; }
};

// A table (row r = 1..R, wall w = 1..W), row index fastest.
template <class T, int R, int W>
struct Grid {
  std::array<T, static_cast<std::size_t>(R * W)> v{};
  T& operator()(int r, int w) { return v.at(Index(r, w)); }
  const T& operator()(int r, int w) const { return v.at(Index(r, w)); }
  void fill(const T& x) { v.fill(x); }
  static constexpr int size() { return R * W; }

 private:
  static std::size_t Index(int r, int w) {
    if (r < 1 || r > R || w < 1 || w > W) throw std::out_of_range("masonry record index");
    return static_cast<std::size_t>((w - 1) * R + (r - 1));
  }
};

// A table of three indices (code m = 1..M, row r = 1..R, wall w = 1..W).
template <class T, int M, int R, int W>
struct Grid3 {
  std::array<T, static_cast<std::size_t>(M * R * W)> v{};
  T& operator()(int m, int r, int w) { return v.at(Index(m, r, w)); }
  const T& operator()(int m, int r, int w) const { return v.at(Index(m, r, w)); }
  void fill(const T& x) { v.fill(x); }
  static constexpr int size() { return M * R * W; }

 private:
  static std::size_t Index(int m, int r, int w) {
    if (m < 1 || m > M || r < 1 || r > R || w < 1 || w > W)
      throw std::out_of_range("masonry record index");
    return static_cast<std::size_t>(((w - 1) * R + (r - 1)) * M + (m - 1));
  }
};

using IntPerWall = Row<std::int32_t, kWalls>;
using RealPerWall = Row<float, kWalls>;

// Short texts of the mask file "mwein.msk" that the input pages use as button
// labels and list texts: lines 1 to 24 of page 11, then lines 1 to 5 of page
// 7, each cut to its fixed width. Loaded by Mw_dat; not stored in "ARB1".
struct InputTexts {
  static constexpr int kCount = 29;
  // Widths in the order page 11 lines 1..24, page 7 lines 1..5.
  static const std::array<int, kCount>& Widths();
  std::array<std::string, kCount> text;  // each exactly its width
  InputTexts();
  // Line n (1..24) of page 11, line n (1..5) of page 7.
  const std::string& Page11(int n) const { return text.at(static_cast<std::size_t>(n - 1)); }
  const std::string& Page7(int n) const { return text.at(static_cast<std::size_t>(24 + n - 1)); }
};

struct Mwein {
  Mwein() { Clear(); }
  // Every element zero or blank: the state of a new process before Mw_dat.
  void Clear();

  // ---- record 2 of the wall input file (elements 1 to 34) ----
  Row<std::int32_t, 50> HeaderWords;      // 1
  Row<char, 100> ExtraWords;              // 2: 25 words, see ExtraReal and WallPercent
  Row<Text<11>, kWalls> WallName;         // 3
  IntPerWall WallType;                    // 4
  RealPerWall WallLength;                 // 5
  RealPerWall WallHeight;                 // 6
  RealPerWall WallThickness;              // 7
  IntPerWall UnitStrengthClass;           // 8
  IntPerWall MortarGroup;                 // 9
  IntPerWall UnitType;                    // 10
  IntPerWall SpreadAngle;                 // 11
  Row<char, 40> WallCode;                 // 12: byte w is the code of wall w
  Row<char, 40> WallSpare;                // 13
  Row<Text<5>, kWalls> MasonryClassText;  // 14
  IntPerWall ClassTextFlag;               // 15
  RealPerWall EarthAngle;                 // 16
  Row<char, 40> WallPercentPair;          // 17: bytes 2w-1 and 2w of wall w
  IntPerWall EarthSwitch;                 // 18
  RealPerWall EarthSideValue;             // 19
  RealPerWall GroundLoad;                 // 20
  RealPerWall FillHeight;                 // 21
  RealPerWall WallWord22;                 // 22
  RealPerWall WallWord23;                 // 23
  IntPerWall WallWord24;                  // 24
  Grid<Text<2>, kLoadRows, kWalls> LoadCode;  // 25
  Grid<char, kLoadRows, kWalls> LoadKind;     // 26
  IntPerWall LoadCount;                       // 27
  Grid<float, kLoadRows, kWalls> LoadPosition;  // 28
  Grid<float, kLoadRows, kWalls> LoadDepth;     // 29
  Grid<float, kLoadRows, kWalls> LoadWidth;     // 30
  Grid<float, kLoadRows, kWalls> LoadValue4;    // 31
  Grid<float, kLoadRows, kWalls> LoadValue5;    // 32
  Grid<float, kLoadRows, kWalls> LoadValue6;    // 33
  Grid<float, kLoadRows, kWalls> LoadValue7;    // 34

  // ---- record 3 (elements 35 to 86) ----
  Grid<char, kCrossWallRows, kWalls> CrossWallSide;        // 35
  IntPerWall CrossWallCount;                               // 36
  Grid<float, kCrossWallRows, kWalls> CrossWallDistance;   // 37
  Grid<float, kCrossWallRows, kWalls> CrossWallThickness;  // 38
  Grid<float, kCrossWallRows, kWalls> CrossWallAfter;      // 39
  Grid<float, kCrossWallRows, kWalls> CrossWallBefore;     // 40
  Grid<std::int32_t, 2, kWalls> CrossWallRowsLeft;         // 41
  Grid<std::int32_t, 2, kWalls> CrossWallRowsRight;        // 42
  IntPerWall OpeningCount;                                 // 43
  Grid<float, kOpeningRows, kWalls> OpeningPier;           // 44
  Grid<float, kOpeningRows, kWalls> OpeningSill;           // 45
  Grid<float, kOpeningRows, kWalls> OpeningWidth;          // 46
  Grid<float, kOpeningRows, kWalls> OpeningHeight;         // 47
  Grid<float, kOpeningRows, kWalls> LintelBearing;         // 48
  Grid<char, kOpeningRows, kWalls> OpeningCode;            // 49
  Grid<char, kSupportRows, kWalls> SupportSide;            // 50
  Grid3<char, 4, kSupportRows, kWalls> SupportCodes;       // 51
  IntPerWall SupportCount;                                 // 52
  Grid<float, kSupportRows, kWalls> SupportValue1;         // 53
  Grid<float, kSupportRows, kWalls> SupportValue2;         // 54
  Grid<float, kSupportRows, kWalls> SupportValue3;         // 55
  Grid<float, kSupportRows, kWalls> SupportStart;          // 56
  Grid<float, kSupportRows, kWalls> SupportLength;         // 57
  Grid<float, kSupportRows, kWalls> SupportValue6;         // 58
  Grid<std::int32_t, kSupportRows, kWalls> SupportValue7;  // 59
  Row<Text<11>, kSystemRows> SystemRowName;                // 60
  Row<std::int32_t, kSystemRows> SystemRowWall;            // 61
  Row<std::int32_t, kSystemRows> SystemRowFlag1;           // 62
  Row<std::int32_t, kSystemRows> SystemRowFlag2;           // 63
  Row<float, kSystemRows> SystemRowValue4;                 // 64
  Grid<char, 2, kWalls> NeighbourCodeA;                    // 65
  Grid<char, 2, kWalls> NeighbourCodeB;                    // 66
  Grid<std::int32_t, 2, kWalls> NeighbourClass;            // 67
  Grid<std::int32_t, 2, kWalls> NeighbourGroup;            // 68
  Grid<std::int32_t, 2, kWalls> NeighbourPercent;          // 69
  Grid<float, 2, kWalls> NeighbourValue4;                  // 70
  Grid<float, 2, kWalls> NeighbourValue5;                  // 71
  Grid<float, 2, kWalls> NeighbourValue6;                  // 72
  Grid<float, 2, kWalls> NeighbourValue7;                  // 73
  Grid<float, 2, kWalls> NeighbourValue8;                  // 74
  Grid<float, 2, kWalls> NeighbourValue9;                  // 75
  Grid<float, 2, kWalls> NeighbourHeight;                  // 76
  Grid<float, 2, kWalls> CeilingThickness;                 // 77
  Grid<float, 2, kWalls> NeighbourThickness;               // 78
  Grid<float, 2, kWalls> NeighbourValue13;                 // 79
  Grid<float, 2, kWalls> NeighbourValue14;                 // 80
  Grid<float, 2, kWalls> LoadOffset;                       // 81
  Grid<Text<5>, 2, kWalls> NeighbourClassText;             // 82
  Row<float, kSystemRows> SystemRowValue5;                 // 83
  Row<std::int32_t, kSystemRows> SystemRowInt6;            // 84
  Row<std::int32_t, kSystemRows> SystemRowInt7;            // 85
  Row<float, kSystemRows> SystemRowValue8;                 // 86

  // ---- not stored in the file ----
  InputTexts inputTexts;
  Text<80> ScratchLine;

  // ---- header words (element 1) ----
  std::int32_t& WallCount() { return HeaderWords(1); }
  std::int32_t& CurrentWall() { return HeaderWords(2); }
  std::int32_t& CurrentPage() { return HeaderWords(3); }
  std::int32_t& FramePending() { return HeaderWords(4); }
  std::int32_t& TabRow() { return HeaderWords(5); }
  std::int32_t& RedrawMode() { return HeaderWords(6); }
  std::int32_t& SystemRowCount() { return HeaderWords(7); }
  std::int32_t& PendingSwitch() { return HeaderWords(8); }
  std::int32_t& PageTabChoice() { return HeaderWords(9); }
  std::int32_t& TabRedraw() { return HeaderWords(10); }
  std::int32_t& InputMode() { return HeaderWords(11); }
  // Words 13 to 17 and 21 to 23 (1, 2, 0, 3, 4 and 5, 6, 7 after Mw_dat).
  std::int32_t& FixedWord(int word) { return HeaderWords(word); }
  std::int32_t& ResumeMode() { return HeaderWords(18); }
  std::int32_t& ResumeRow() { return HeaderWords(19); }
  std::int32_t& ResumeColumn() { return HeaderWords(20); }
  std::int32_t& SketchSupport() { return HeaderWords(24); }
  std::int32_t& SupportRowsPending() { return HeaderWords(25); }
  std::int32_t& ResumeKeep() { return HeaderWords(30); }
  std::int32_t WallCount() const { return HeaderWords(1); }
  std::int32_t CurrentWall() const { return HeaderWords(2); }
  std::int32_t InputMode() const { return HeaderWords(11); }

  // PrintOptions: flag k (1..17) is byte k of header words 41 to 45 (each
  // word little-endian, as in the file).
  int PrintOption(int k) const;
  void SetPrintOption(int k, int value);

  // ExtraWords: word 1 is the real ExtraReal; byte w + 4 is WallPercent(w).
  float ExtraReal() const;
  void SetExtraReal(float v);
  int WallPercent(int w) const;
  void SetWallPercent(int w, int v);

  // The code character of wall w (byte w of WallCode).
  char& Code(int w) { return WallCode(w); }
  char Code(int w) const { return WallCode(w); }
};

// The mask pages of "mwein.msk" that Mw_dat reads: the stored text lines of a
// page (each up to 80 characters), or nullopt and a reason naming the file.
class MaskPageSource {
 public:
  virtual ~MaskPageSource() = default;
  virtual std::optional<std::vector<std::string>> Lines(int page, std::string* reason) = 0;
};

// The defaults of a new position for all ten wall slots, then InputTexts from
// pages 11 and 7 and the read of page 99. Header words not named by the
// defaults and the carried bytes of WallCode, WallSpare and WallPercentPair
// keep what they held. False with a reason when a page could not be read (the
// defaults are set all the same; the texts of that page stay blank).
bool Mw_dat(Mwein& rec, MaskPageSource& masks, std::string* reason = nullptr);

// Presets load row i of wall w: kind "L", code "vG", position and depth 0;
// with a mode other than 1 also the width and load values 4 to 7.
void ClearLoadRow(Mwein& rec, int i, int w, int mode);

// True when the first ten characters of the current wall's name are blanks.
bool WallNameBlank(const Mwein& rec);

}  // namespace vx::masonry
