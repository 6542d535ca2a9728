// Fuzz target: reading a grade file and taking every grade's values from it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "timber/grades.h"

using namespace vx::timber;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GradeFile file;
  file.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  for (int grade = -1; grade <= 15; ++grade) {
    float g = 0, gUsed = 0, e = 0, ep = 0, factor = 0.9f, allow[8] = {};
    Pimmat(grade, g, gUsed, e, ep, allow, grade & 1, factor, 1, file);
  }
  return 0;
}
