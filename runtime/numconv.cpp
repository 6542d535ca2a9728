/*
 * Rounds or truncates in floating point first, then clamps, so the narrowing cast stays in range.
 */
#include "runtime/numconv.h"

#include <cmath>
#include <limits>

namespace vx {

namespace {
std::int32_t Saturate(double v) {
  // NaN fails both comparisons below and would reach the cast, undefined for it.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}
}  // namespace

std::int32_t RoundHalfAway(double x) { return Saturate(std::round(x)); }
std::int32_t TruncToInt(double x) { return Saturate(std::trunc(x)); }

}  // namespace vx
