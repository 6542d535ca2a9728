/*
 * Fetches the text lines of one numbered mask, either from a mask file on disk or from lines held
 * in memory. For a file, the name is looked up in the directory, the whole text is read with a
 * size limit, and the mask parser picks out the wanted mask. Nothing is cached between calls, so a
 * changed file is seen at the next call. Failures come back as nullopt, with a reason if the
 * caller passed a string for it.
 */
#include "timber/mask_lines.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "input/mask_file.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/textfile.h"

namespace vx::timber {

namespace {

// Exactly 80 characters: longer lines are cut, shorter ones filled with blanks.
std::string Line80(const std::string& s) {
  std::string out = s.substr(0, std::min(s.size(), kMaskLineWidth));
  out.resize(kMaskLineWidth, ' ');
  return out;
}

}  // namespace

std::optional<std::vector<std::string>> ParseMaskLines(std::string_view text, int number,
                                                       std::string* reason) {
  // A mask of its own for each read: the element buffer starts blank, and the
  // loaded mask of the screen programs is not touched.
  const std::vector<std::string> lines = vx::SplitTextLines(text);
  input::LoadedMask mask;
  input::PullDefinitions pulls;
  const input::MaskScan scan = input::ScanMask(input::LinesSource(lines), number, mask, pulls);
  const std::string name = "mask " + std::to_string(number);
  switch (scan.outcome) {
    case input::MaskOutcome::kComplete: {
      std::vector<std::string> out;
      out.reserve(input::kMaskLines);
      for (const auto& line : mask.lines) out.push_back(line.str());
      return out;
    }
    case input::MaskOutcome::kNotFound:
      // A counter above zero means that the scan had already entered the mask when the text ran
      // out; at zero the mask was never met.
      if (reason)
        *reason = scan.lineCounter > 0 ? name + " ends before its closing line" : name + " not found";
      return std::nullopt;
    case input::MaskOutcome::kReadError:
      break;
  }
  if (reason)
    *reason = scan.lineCounter > 0
                  ? name + ": line " + std::to_string(scan.lineCounter + 1) + " of the mask is damaged"
                  : "a mask number is not a number before " + name;
  return std::nullopt;
}

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& dir,
                                                    std::string_view name) {
  std::error_code ec;
  // The exact spelling wins over other spellings in the directory. Only without it is the
  // directory scanned, and the first match in directory order is taken.
  if (std::filesystem::exists(dir / std::string(name), ec)) return dir / std::string(name);
  // With the error code overloads a missing or unreadable directory ends the loop and gives
  // nullopt instead of an exception.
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
  // A mask file is a text of a few hundred lines; a pipe or a device is not
  // read at all.
  constexpr std::size_t kMaxMaskFile = std::size_t{1} << 20;
  std::string text, why;
  if (!ReadFile(*path, text, &why, kMaxMaskFile)) {
    if (reason) *reason = std::string(file) + ": cannot be read: " + why;
    return std::nullopt;
  }
  auto lines = ParseMaskLines(text, number, &why);
  // The parser's reason knows only the mask number, so the file name is put in front here.
  if (!lines && reason) *reason = std::string(file) + ": " + why;
  return lines;
}

// Brings the lines to the shape that Lines promises: 24 lines of 80 characters, missing ones
// blank, surplus ones dropped. A second call for the same file and number replaces the first.
void FixedMaskLines::Set(std::string file, int number, std::vector<std::string> lines) {
  for (auto& l : lines) l = Line80(l);
  lines.resize(24, std::string(kMaskLineWidth, ' '));
  masks_[{std::move(file), number}] = std::move(lines);
}

std::optional<std::vector<std::string>> FixedMaskLines::Lines(std::string_view file, int number,
                                                              std::string* reason) {
  // The file name must match in case here, unlike the lookup in a directory.
  auto it = masks_.find({std::string(file), number});
  if (it == masks_.end()) {
    if (reason) *reason = std::string(file) + ": mask " + std::to_string(number) + " not found";
    return std::nullopt;
  }
  return it->second;
}

}  // namespace vx::timber
