#include "timber/mask_lines.h"

#include <algorithm>

#include "runtime/dospath.h"
#include "runtime/textfile.h"

namespace vx::timber {

namespace {

std::string Line80(const std::string& s) {
  std::string out = s.substr(0, std::min(s.size(), kMaskLineWidth));
  out.resize(kMaskLineWidth, ' ');
  return out;
}

}  // namespace

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& dir,
                                                    std::string_view name) {
  std::error_code ec;
  if (std::filesystem::exists(dir / std::string(name), ec)) return dir / std::string(name);
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameNameNoCase(it->path().filename().string(), name)) return it->path();
  }
  return std::nullopt;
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
