// Conversions of reals to integers, as the engineering programs do them.
#pragma once

#include <cstdint>

namespace vx {

// To the nearest integer, halves away from zero (NINT); saturates at the
// limits of a four-byte integer.
std::int32_t RoundHalfAway(double x);
// Toward zero (INT); saturates at the limits of a four-byte integer.
std::int32_t TruncToInt(double x);

}  // namespace vx
