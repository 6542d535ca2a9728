#include "project/projtest.h"

namespace vx::project {

void Projtest(std::string_view) {}

std::string TakeReturnFile() { return {}; }

}  // namespace vx::project
