// The picture of the current wall beside the input fields: its elevation
// with openings and cross walls, its plan and dimension chains, on the loads
// page the loads; the plan with the supports and the sketch of the four
// support codes of a row on the supports page; and the popup that edits the
// percentage of the current wall on the loads page.
#pragma once

#include <cstdint>
#include <string_view>

#include "masonry/input/mwein.h"

namespace vx::masonry {

void Mwgrafik(Mwein& rec);
void Mwlastm(const Mwein& rec, float elevationX, float elevationTop, float largest, float sectionX, float sectionTop);
void MarkPointLoad(float x, float y, std::string_view code);
void DrawLoadArrow(float x, float y, float angle);
void DrawLoadBlock(float a, float b, float x, float y, float length, std::string_view code);
void Mwm7gr(Mwein& rec);
void DrawSupportSymbol(std::int32_t k, float x, float y, float r, float length);
void SupportCodeSketch(Mwein& rec, std::int32_t code, std::int32_t k);
void HatchEdge(float x, float y, float length, std::int32_t direction);
void Mwhlst(Mwein& rec);
// The whole percent of an entered value (halves away from zero); false for
// a value outside 0 to 100.
bool PercentOfInput(float value, int& percent);

}  // namespace vx::masonry
