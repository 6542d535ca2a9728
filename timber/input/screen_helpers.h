// Screen helpers of the input pages: the drawing set-up of the type sketch.
#pragma once

#include "timber/output/sketches.h"

namespace vx::timber::input {

// Opens the drawing layer for the screen and sets the world window 0..240
// by 0..180 on the drawing layer's page window (the type sketch of page 1).
void Zeiini(output::SketchDrawing& d = output::DrawingLayer());

}  // namespace vx::timber::input
