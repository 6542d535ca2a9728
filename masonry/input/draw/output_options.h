// The output options of both input modes (register tab 9): the scope of the
// printed results, the switches of the tables and the two smaller choices,
// kept as the print options of the record.
#pragma once

#include <cstdint>
#include <string>

#include "masonry/input/mwein.h"

namespace vx::masonry {

// The step; returns with the code that ended the page and TabRedraw 1.
void Mwmsk9(Mwein& rec, std::int32_t& code);

// One switch button: in the handle pass (state 2) a hit flips the print
// option between 0 and 1; in the draw pass, or after a hit, the button is
// drawn, pressed while the option is positive. hotKey 0: none.
void OptionToggle(Mwein& rec, std::int32_t column, std::int32_t row, std::int32_t width, const std::string& label,
                  std::int32_t hotKey, std::int32_t state, int option);
// Text line `line` of the loaded mask cut before position p, with the
// letter of code 64 + k at position p.
void OptionLabel(std::string& label, int line, int k, int p);
// The options that belong to a scope (1 to 4); the state word becomes 1.
void OutputPreset(Mwein& rec, int scope, std::int32_t& state);

}  // namespace vx::masonry
