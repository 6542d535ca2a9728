// The rules a mask file must keep so that every mask reads as its author
// meant it: the scanner looks only at column 1 for "#", counts and columns
// of the elements must stay inside the tables of the mask engine, and the
// bytes are code page 850 text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::maskcheck {

struct Finding {
  std::int32_t line = 0;  // from 1
  std::string message;
};

// All findings of one mask file's content, in line order.
std::vector<Finding> CheckMaskText(std::string_view content);

}  // namespace vx::maskcheck
