// The design of one wall: every check of the wall in its order and, where
// the input leaves the stone class or mortar group open, the search for the
// weakest admissible masonry that meets them all.
#pragma once

#include <cstdint>
#include <string>

#include "masonry/kernel/arb8_file.h"
#include "masonry/kernel/keyword_input.h"
#include "masonry/kernel/model.h"

namespace vx::masonry {

// Sub-codes of the design's own failures (check number 4).
constexpr std::int16_t kDesignSearchExhausted = 1;
constexpr std::int16_t kDesignNoRoom = 10;

// Designs the wall at position `wall`: 0 when it ran through its checks and
// search (the outcomes are in arb8), -1 with the error record set. The
// status line shows the material under check during a search.
std::int16_t dimension_wall(WallModel& model, ErrorRecord& error, WallLoadWork& work, int wall, Arb8File& f,
                            const StatusSink& status);

// The status text of a search step: "Bemessung 12/ III Wand:1".
std::string design_status_text(std::int16_t stone_index, std::int16_t mortar_index, int wall);

}  // namespace vx::masonry
