/*
 * Opens the sketch layer first, then sets its world scale.
 */
#include "timber/input/screen_helpers.h"

namespace vx::timber::input {

void Zeiini(output::SketchDrawing& d) {
  d.Metini(0, "", 0, 0, 0, 0, 0);
  d.Mwscal(0, 240, 0, 180);
}

}  // namespace vx::timber::input
