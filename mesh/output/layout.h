// The layout of the cutting sketch: how the storage-mat pieces of a plan are
// cut from the stock mats of the storage-mat series. Pieces of one
// designation are collected fifty at a time, sorted by length and width, and
// laid out sheet by sheet in strips across the stock mat: a strip of pieces
// side by side, the free width beside it filled with narrower pieces (and
// shorter ones stacked behind those), the remaining length filled with
// pieces turned crosswise. Identical consecutive sheets are counted once.
//
// All lengths are whole millimetres in four-byte reals, as the mat program
// keeps them. Standard library only: the sketch's print and drawing code, the
// layout tool, the property test and the benchmark share this one routine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vx::mesh {

inline constexpr int kStripsPerSheet = 10;
inline constexpr int kPiecesPerRound = 50;
// Free widths and stacking lengths below this are not filled (mm).
inline constexpr float kSmallestFill = 400.0f;
// The largest quantity a four-byte real counts down one by one.
inline constexpr float kLargestQuantity = 16777216.0f;

// One row of the storage-mat series as the sketch uses it, lengths in mm.
struct StockRow {
  std::string designation;   // 16 characters, compared whole
  bool mat = true;           // the "Matte" flag; linear items take no part
  float length = 0;          // standard length SL
  float width = 0;           // stock width SW
  float special = 0;         // special length SP (0: none)
  float sectionLong = 0;     // steel section longitudinal
  float sectionCross = 0;    // steel section transverse
};

// One storage-mat row of the plan, in plan order, lengths in mm.
struct LayoutPiece {
  std::string designation;
  bool mat = true;  // the row's mat flag: only area mats are laid out
  float position = 0;
  float quantity = 0;
  float length = 0;
  float width = 0;
};

struct SheetStrip {
  float position = 0;
  float length = 0;        // piece length along the stock mat
  float width = 0;         // piece width across it
  float offsetAcross = 0;  // from the long edge
  float offsetAlong = 0;   // from the start of the stock mat
  float countAlong = 0;
  float countAcross = 0;
  bool operator==(const SheetStrip&) const = default;
  bool empty() const { return length == 0 || width == 0; }
};

struct Sheet {
  float length = 0;  // the used length during the layout, then the stock length cut from
  float usedLength = 0;
  float width = 0;
  std::int32_t count = 1;
  std::string designation;
  std::array<SheetStrip, kStripsPerSheet> strips{};
  int stripCount() const;
};

// A piece that the layout leaves out or cannot cut from one stock mat.
struct UncutPiece {
  enum class Reason { kWiderThanStock, kNoSize, kLongerThanStock, kQuantityTooLarge };
  float position = 0;
  std::string designation;
  Reason reason = Reason::kWiderThanStock;
};

struct SheetPlan {
  std::vector<Sheet> sheets;  // the kept sheets, in layout order
  std::vector<UncutPiece> uncut;
};

// Metres of the plan and the series to whole millimetres: INT(m x 1000 + 0.5).
float ToMillimetres(float metres);

// Lays out every piece of the plan on the stock rows of the series, with
// the series' special lengths when `specialLengths` is set.
SheetPlan LayOutSheets(const std::vector<StockRow>& series, const std::vector<LayoutPiece>& pieces,
                       bool specialLengths);

// The print-list line for a piece the sketch does not cut ("Pos.   12  nicht
// geschnitten: ..."), code page 850.
std::string UncutPieceLine(const UncutPiece& piece);

// A readable text of the plan, one line per sheet and per strip (tests and
// the layout tool).
std::string DumpSheetPlan(const SheetPlan& plan);

// The lower bound of sheets by area: per designation of the series, the total
// area of its pieces divided by the stock area (with special lengths, of the
// longer of the two lengths), rounded up, summed.
std::int64_t AreaLowerBound(const std::vector<StockRow>& series, const std::vector<LayoutPiece>& pieces,
                            bool specialLengths = false);

// The fixture text of the layout tool: lines "special 0|1",
// "stock DESIGNATION LENGTH WIDTH [SPECIAL [LONG CROSS]]" (mm) and
// "piece DESIGNATION POSITION QUANTITY LENGTH WIDTH [linear]" (mm); "#"
// begins a comment. False with a message naming the line on bad input.
struct LayoutFixture {
  std::vector<StockRow> series;
  std::vector<LayoutPiece> pieces;
  bool specialLengths = false;
};
bool ParseLayoutFixture(const std::string& text, LayoutFixture& out, std::string& error);

}  // namespace vx::mesh
