// The position choice list on the screen: the matching positions collected
// into "pos_dum" are offered as a pull-down beside the position field, for
// choosing one or for marking several.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace vx::menu {

// Shows the `count` entries of the open choice file: mode 1 chooses one
// entry (its name and number are handed back; none chosen gives number 0
// and a blank name), any other mode marks entries and writes the marks back
// into the file. Nothing is shown for a count of 0 (code 0). The last page
// code is left as the input return code.
void ShowPositionChoice(std::int32_t count, Text<16>& name, std::int32_t& number, std::int32_t mode);

// Builds the choice file for the pattern in `name` (project::Posss) and
// shows it; the callers in the library use mode 1.
void ChoosePositions(std::int32_t& count, Text<16>& name, std::int32_t& number, bool& built, std::int32_t mode,
                     const Text<5>& code);

}  // namespace vx::menu
