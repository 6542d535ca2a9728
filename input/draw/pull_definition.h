// The activation of a pull-down definition of the loaded mask: the list
// words of the screen's list record for the next field.
#pragma once

#include <cstdint>

#include "input/mask_file.h"
#include "screen/screen_records.h"

namespace vx::input {

// Makes pull-down definition n the list of the next field: 0 does nothing,
// 101 makes the next number field a yes/no field, 1..10 copy the definition
// into the list words of `list`. Returns false for any other number (the
// caller shows kPullNumberText) and leaves the list as it was.
bool ActivatePullDefinition(std::int32_t n, const PullDefinitions& pulls, Mpull& list);

}  // namespace vx::input
