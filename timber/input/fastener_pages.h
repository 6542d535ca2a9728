// The fastener pages of the column: nails for packs, battens and lattices
// (types C, D, F, G, H) and connectors for packs with connectors (type E).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "timber/column_record.h"

namespace vx::timber::input {

// The 25 standard nails: "dd x lll  ", diameter in 1/10 mm, length in mm.
inline constexpr int kNailSizes = 25;
const std::array<std::string_view, kNailSizes>& NailSizeTable();
// Diameter and length of a nail text read with "(i2,3x,i3)"; false when
// the text is not of that form.
bool ReadNailText(std::string_view text, float& diameter, float& length);

// The first failed check of a page: its message and the field (column,
// row); message 0 when the page is complete.
struct PageFault {
  std::int32_t message = 0, column = 0, row = 0;
};
PageFault NailPageFault(const ColumnRecord& rec);
PageFault ConnectorPageFault(const ColumnRecord& rec);
// 0 for a complete page; 1 after the message, with the input pointed at
// the faulty field (input state 2).
std::int32_t ReportPageFault(const PageFault& fault);

std::int32_t CheckNailPage(ColumnRecord& rec);
// Least timber thickness in mm for the nail of the record.
float MinWoodThickness(const ColumnRecord& rec);
// c when b <= a, else 0.
std::int32_t FirstIfNotAbove(std::int32_t a, std::int32_t b, std::int32_t c);
// The automatic first choice of the nail (first visit of the page).
void ChooseNail(ColumnRecord& rec);

// Connector sizes in mm by type index 1 (A) to 5 (E); places beyond the
// type's count hold 0.
struct ConnectorSizes {
  std::int32_t count;
  std::array<std::int16_t, 9> sizes;
};
const std::array<ConnectorSizes, 5>& ConnectorSizeTable();
// 1 for "A" to 5 for "E", 0 from "F" on; below "A" the code less 64.
std::int32_t ConnectorTypeIndex(char letter);
std::int32_t CheckConnectorPage(ColumnRecord& rec);

}  // namespace vx::timber::input
