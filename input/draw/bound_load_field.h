// A number field of an input page that can be bound to a load: a cell of the
// bound-load table, whose load commands (take-over, own value, "+" copy from
// the cell above) the field offers while it is edited, and whose reference
// the field editor shows as its button.
#pragma once

#include <cstdint>
#include <functional>

namespace vx::input {

// Sets the cell's kind word, offers its load commands, edits the field with
// the cell's source number shown and clears kind and source after it. True
// when "+" copied the cell above into this one (the field is then edited
// again).
bool EditBoundLoadCell(std::int32_t i, std::int32_t j, std::int32_t k, std::int16_t kind,
                       const std::function<void()>& edit);

}  // namespace vx::input
