// The two sketches of a wall in the input report: the section through a
// separate wall with the walls above and below (Mw_iz1) and the elevation of
// a wall of the wall system with its cross walls and openings (Mw_iz2). Each
// is written into the next drawing file of the position and placed into the
// print list; a drawing file that cannot be named is left out. Also the
// drawing services they share with the wall picture and the wall-system
// drawing: the dimension chain of the segment list, axis crosses, support
// symbols, ceiling loads and normal forces.
#pragma once

#include <cstdint>
#include <string_view>

#include "masonry/input/mwein.h"

namespace vx::masonry {

void Mw_iz1(const Mwein& rec, std::int32_t wall);
void Mw_iz2(const Mwein& rec, std::int32_t wall);

// The dimension chain of the drawing state's segment list at the world
// point, shifted by (dx, dy) plot units, along the angle: zero segments are
// dropped, the rest scaled to plot units; nothing without segments.
void Masli1(float x, float y, float dx, float dy, float angle);
// The chain of the cross walls of rows first..last of the wall (distance and
// thickness of each row and the rest of the wall); nothing for first <= 0.
void CrossWallBlockChain(const Mwein& rec, std::int32_t wall, std::int32_t first, std::int32_t last, float y,
                         float x, float dy);
// The axis cross at a world point with its two one-character labels.
void Mw_achse(float x, float y, char first, char second);
// The support symbol of code "S" or "G" at a world point; any other code
// draws nothing.
void Mwauf(float x, float y, float angleS, float angleG, char code);
// The loads of one side of a ceiling (side 1 left, -1 right) scaled by the
// largest load.
void CeilingLoads(std::int32_t side, float largest, float span, float start, float y, float x0, float drawnLength,
                  float g, float p, float referenceWidth);
// A load block in plot units with its 13-character label.
void LoadBlock(std::int32_t side, float x, float y, float length, float height, float value, char label,
               float textX);
// The normal-force arrow with the largest and smallest force.
void NormalForceArrow(float x, float y, float largest, float smallest);

// The areas the elevation sketch marks, numbered per sketch.
struct RegionMarkers {
  std::int32_t count = 0;
};
void RegionMarker(RegionMarkers& markers, float x, float y);
void CrossWallBlockPlan(const Mwein& rec, std::int32_t wall, std::int32_t side, std::int32_t first,
                        std::int32_t last, float axisY, float base, float x, RegionMarkers& markers);

}  // namespace vx::masonry
