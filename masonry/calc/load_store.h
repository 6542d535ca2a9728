// The load store of a calculated masonry position ("datPPPP.017"): the
// foot loads of its walls as support reactions that other positions take
// over. One support per wall of the result file, three loads (permanent,
// variable, total), one reaction per support and load: the largest line
// load (kN/m) over the strips of the wall's foot level.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "masonry/input/mwein.h"
#include "platform/vexostore/vexostore.h"

namespace vx::masonry {

// The supports, loads and reactions of the result file's bytes (the
// position's fields are left to the caller). False with a reason when a wall
// block or its foot level cannot be read.
bool SupportReactions(const Mwein& rec, std::string_view arb8, vexostore::LoadStoreContents& c,
                      std::string* reason);

// Writes the store of the current position into the project directory: the
// project's name, the position, the date of its input data file and the
// reactions of "arb8" at path. False with the reason (CP850) when it was not
// written; an earlier store then stays as it was.
bool WriteSupportReactions(const Mwein& rec, const std::filesystem::path& arb8, std::string* reason);

}  // namespace vx::masonry
