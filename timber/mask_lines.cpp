#include "timber/mask_lines.h"

#include <fstream>
#include <sstream>

#include "runtime/dospath.h"
#include "runtime/fformat.h"
#include "runtime/textfile.h"

namespace vx::timber {

namespace {

std::string Line80(const std::string& s) {
  std::string out = s.substr(0, std::min(s.size(), kMaskLineWidth));
  out.resize(kMaskLineWidth, ' ');
  return out;
}

// An integer of a fixed field: blanks ignored, all blank = 0.
bool FieldInteger(std::string_view f, int& value) {
  if (f.empty()) {
    value = 0;
    return true;
  }
  std::int32_t v = 0;
  if (!fmt::Read("(BN,I" + std::to_string(f.size()) + ")", f, {&v})) return false;
  value = v;
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> ParseMaskLines(std::string_view text, int number,
                                                       std::string* reason) {
  auto fail = [&](std::string why) -> std::optional<std::vector<std::string>> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  const std::vector<std::string> lines = vx::SplitTextLines(text);
  const std::size_t n = lines.size();
  std::size_t i = 0;
  while (i < n) {
    if (lines[i].empty() || lines[i][0] != '#') {
      ++i;
      continue;
    }
    if (i + 1 >= n) break;
    int found = 0;
    if (!FieldInteger(std::string_view(lines[i + 1]).substr(0, std::min<std::size_t>(5, lines[i + 1].size())),
                      found))
      return fail("mask number is not a number in line " + std::to_string(i + 2));
    i += 2;
    if (found != number) continue;
    // The mask: elements until a separator line that begins with "#".
    std::vector<std::string> buffer(24, std::string(kMaskLineWidth, ' '));
    std::vector<std::string> stored;
    bool storing = true;
    for (;;) {
      if (i + 1 >= n) return fail("mask " + std::to_string(number) + " ends before its closing line");
      const std::string& element = lines[i];
      int kind = 0;
      if (!FieldInteger(std::string_view(element).substr(0, std::min<std::size_t>(5, element.size())), kind))
        return fail("element kind is not a number in line " + std::to_string(i + 1));
      const bool marked = element.size() > 5 && element[5] == '*';
      std::istringstream params(lines[i + 1]);
      std::string word;
      int p3 = 0;
      for (int k = 1; k <= 3 && (params >> word); ++k) {
        if (k == 3 && !FieldInteger(word, p3))
          return fail("parameter 3 is not a number in line " + std::to_string(i + 2));
      }
      if (p3 < 0) p3 = 0;
      if (p3 > 24) p3 = 24;
      i += 2;
      if (i + static_cast<std::size_t>(p3) >= n)
        return fail("mask " + std::to_string(number) + " ends before its closing line");
      for (int k = 0; k < p3; ++k) buffer[k] = Line80(lines[i + k]);
      i += p3;
      if (storing) stored = buffer;
      if (marked) storing = false;
      const std::string& separator = lines[i];
      ++i;
      if (!separator.empty() && separator[0] == '#') return stored;
    }
  }
  return fail("mask " + std::to_string(number) + " not found");
}

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& dir,
                                                    std::string_view name) {
  std::error_code ec;
  if (std::filesystem::exists(dir / std::string(name), ec)) return dir / std::string(name);
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameNameNoCase(it->path().filename().string(), name)) return it->path();
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> MaskFileLines::Lines(std::string_view file, int number,
                                                             std::string* reason) {
  const auto path = FindFileNoCase(dir_, file);
  if (!path) {
    if (reason) *reason = std::string(file) + ": file not found";
    return std::nullopt;
  }
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    if (reason) *reason = std::string(file) + ": cannot be read";
    return std::nullopt;
  }
  std::string why;
  auto lines = ParseMaskLines(text.str(), number, &why);
  if (!lines && reason) *reason = std::string(file) + ": " + why;
  return lines;
}

void FixedMaskLines::Set(std::string file, int number, std::vector<std::string> lines) {
  for (auto& l : lines) l = Line80(l);
  lines.resize(24, std::string(kMaskLineWidth, ' '));
  masks_[{std::move(file), number}] = std::move(lines);
}

std::optional<std::vector<std::string>> FixedMaskLines::Lines(std::string_view file, int number,
                                                              std::string* reason) {
  auto it = masks_.find({std::string(file), number});
  if (it == masks_.end()) {
    if (reason) *reason = std::string(file) + ": mask " + std::to_string(number) + " not found";
    return std::nullopt;
  }
  return it->second;
}

}  // namespace vx::timber
