// The result drawings of a wall of the wall system: the wall in elevation
// with its openings, cross walls and segments, and over every drawn level
// the line loads along the wall, one curve per load combination, with the
// level chain, the scale bar, the largest value of each segment and, for a
// wall of the simplified method, the spread regions of its point loads.
// Kind 1 draws the check levels of the wall (the cut records of the result
// file), kind 2 head, middle and foot (the level records). Each drawing goes
// into the next drawing file of the position and is placed into the list.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "masonry/calc/listed_levels.h"
#include "masonry/calc/result_tables.h"
#include "masonry/input/mwein.h"

namespace vx::masonry {

// Colour and line type of the curve of combination i (1 to 6).
inline constexpr std::array<int, 6> kCombinationColours{4, 1, 12, 11, 14, 13};
inline constexpr std::array<int, 6> kCombinationLineTypes{2, 1, 3, 5, 6, 4};

// The result drawing of kind 1 or 2 of the wall at position p with its
// combination count C; the current wall's values of the result array must
// be read (ReadWallValues). Kind 2 draws the small openings that the
// calculation left out (marked by the list's note on them) dashed. Nothing is drawn for a wall whose block does
// not hold the records the drawing needs; a drawing file that cannot be
// named is left out (its message says why).
void Mw_az1(const Mwein& rec, int p, int wall, int kind, int C, const std::array<bool, 9>& smallOpenings,
            const ResultMaskSource& masks);
// The drawing itself, into the drawing that is open.
void DrawResultDrawing(const Mwein& rec, int p, int wall, int kind, int C, const std::array<bool, 9>& smallOpenings,
                       const ResultMaskSource& masks);

// The scale bar of the diagrams for the largest value v at the diagram
// scale D; nothing for a value outside 1e-10 to 1e11. Returns the value the
// bar stands for (0 without a bar).
double Mierka(double v, double D);

// A polyline through the world points, each taken to plot coordinates.
void Mwpoly(int pen, int lineType, std::span<const float> x, std::span<const float> y, int count);

// The spread of point loads through the wall: the wall cut at its openings
// into stretches (the pieces of the spread: piers and openings, numbered
// from 1 along the wall).
class SpreadRegions {
 public:
  // x0 and yT: the world point of the wall's start at its head; angle: the
  // spread of a side per depth, as the angle in radians whose tangent it is.
  SpreadRegions(const Mwein& rec, int wall, float x0, float yT, float angle);
  // The number of pieces: 2 e + 1 for e openings.
  int stretches() const { return static_cast<int>(stretches_.size()); }
  // The end of piece n (sum of the lengths of pieces 1 to n).
  float PieceEnd(int n) const;
  // The piece that holds x: -1 left of the wall, 100 beyond it; on a
  // piece's end side 1 gives that piece, side 2 the next.
  int PieceAtX(float x, int side) const;
  // Draws the region of one load (x from the wall start, width, depth z of
  // its level below the head, spread depth t). True when one was drawn.
  bool Mw_zlok(float x, float width, float z, float t);

 private:
  struct Stretch {
    float start = 0, length = 0;
    int opening = 0;
  };
  struct Continuation {
    int stretch = 0;
    float z = 0, t = 0;
  };
  bool SpreadPiece(int n, float offset, float width, float z, float t, Continuation& left, Continuation& right);
  void SillTriangle(float xs, float length, int opening, float bottomDepth);
  void FollowLeft(Continuation c);
  void FollowRight(Continuation c);

  const Mwein& rec_;
  int wall_;
  float x0_, yT_, height_, tan_;
  std::vector<Stretch> stretches_;
  bool drawn_ = false;
};

// Installs the screen side of the result list: the progress box, the
// drawing of the wall system and the result drawings.
void InstallResultDrawings();

}  // namespace vx::masonry
