// The result list of the timber column: the kernel's results, section by
// section, from masks 50 to 80 of "rupaus.msk", with the result sketch
// placed after the first section.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "timber/calc/kernel.h"
#include "timber/column_record.h"

namespace vx::timber::output {

// Writes the result sketch and returns its drawing file name (Kolbaz);
// tests replace it. The status keeps the first failure.
using SketchWriter = std::function<std::string(const ColumnRecord&, std::int32_t& status)>;

// The result list into the print unit, which is closed at its end. The
// status keeps the first failure of the run, the close's included.
void Kolb_a(std::int32_t printUnit, std::int32_t& status, const ColumnRecord& rec, const ColumnResult& res,
            const KernelOutputs& out, const SketchWriter& sketch);

// The utilisation limit: a ratio above it counts as exceeded.
inline constexpr float kUtilisationLimit = 1.005f;

}  // namespace vx::timber::output
