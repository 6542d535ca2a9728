// The mask-line reader of the timber programs: ParseMaskLines and
// MaskFileLines of timber/mask_lines.h, on the shared mask-file parser. The
// column record and the grades know only the MaskLines interface, so the
// timber kernel does not link the parser.

#include "input/mask_file.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"
#include "timber/mask_lines.h"

namespace vx::timber {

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
  if (!lines && reason) *reason = std::string(file) + ": " + why;
  return lines;
}

}  // namespace vx::timber
