// The round-bar list of a plan of the variant "K.512": up to three
// sections, one per steel-grade text of the plan, each with a line per bar,
// a summary per designation in order-number order and the section total.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "mesh/files/position_files.h"
#include "runtime/text.h"

namespace vx::mesh {

inline constexpr int kRoundBarColumns = 7;


// One bar: columns 1 to 7 (position, quantity, section, length, weight per
// metre, unused, order number) and its designation.
struct RoundBar {
  std::array<float, kRoundBarColumns> c{};
  Text<12> designation;
};

// The bar line's designation field: the trimmed designation centred in 11
// characters.
std::string RoundBarDesignation(std::string_view designation);

// Writes the sections of the bars into the started list (steel-grade texts
// 1 to 3 of the plan; the totals times the executions).
void WriteRoundBarSections(const std::vector<RoundBar>& bars, const std::array<std::string, 3>& grades,
                           float executions);

// The round-bar list of the current position; ends the program through
// EndList.
void Ruausg();

}  // namespace vx::mesh
