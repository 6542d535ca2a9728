// The bound-load file of timber-column: one line "list row column value" per
// bound cell ("none" in place of the value for a load that cannot be
// obtained), "#" comments and blank lines passed over.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace vx::timber {

// The cells of the file's text. False with the message (naming `file` and
// the line) at the first line that is not a cell of lists 1-2, rows 1-10,
// columns 1-5 with a finite value.
bool ParseBoundLoads(std::string_view text, const std::string& file,
                     std::map<std::tuple<int, int, int>, double>& values, std::string& error);

}  // namespace vx::timber
