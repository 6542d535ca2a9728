/*
 * Reads the text line by line, each line as four fields parted by white space, and stores each
 * accepted cell straight into the caller's map. A bad line ends the reading at once, so after a
 * false return the map still holds the cells of the lines before it.
 */
#include "tools/timber-column/bound_loads.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "runtime/textfile.h"
#include "timber/calc/kernel.h"

namespace vx::timber {
namespace {

bool ParseCell(const std::string& s, int& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

}  // namespace

bool ParseBoundLoads(std::string_view text, const std::string& file,
                     std::map<std::tuple<int, int, int>, double>& values, std::string& error) {
  const auto lines = SplitTextLines(text);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::istringstream in(lines[k]);
    std::string list, row, col, value, extra;
    // A "#" opens a comment only as the first character of the line's first word; behind a value
    // it counts as a fifth word and the line is refused.
    if (!(in >> list) || list[0] == '#') continue;
    const std::string where = file + ", line " + std::to_string(k + 1) + ": ";
    int l = 0, r = 0, c = 0;
    if (!(in >> row >> col >> value) || (in >> extra) || !ParseCell(list, l) || !ParseCell(row, r) ||
        !ParseCell(col, c)) {
      error = where + "expected \"list row column value\"";
      return false;
    }
    if (l < 1 || l > 2 || r < 1 || r > 10 || c < 1 || c > 5) {
      error = where + "cell outside lists 1-2, rows 1-10, columns 1-5";
      return false;
    }
    double v = kLoadNotObtainable;
    if (value != "none") {
      char* end = nullptr;
      v = std::strtod(value.c_str(), &end);
      // The end test refuses "12x"; the finite test refuses "inf", "nan" and overflow such as
      // 1e999.
      if (end != value.c_str() + value.size() || !std::isfinite(v)) {
        error = where + "value is not a number";
        return false;
      }
    }
    // A cell given twice keeps its later value.
    values[{l, r, c}] = v;
  }
  return true;
}

}  // namespace vx::timber
