/*
 * Turns one page of a mask file into plain text lines: the first request reads the whole file into
 * memory, and later ones scan the stored lines again for their page.
 */
#include "masonry/input/mask_pages.h"

#include "input/mask_file.h"
#include "runtime/textfile.h"

namespace vx::masonry {

std::optional<std::vector<std::string>> MaskFilePages::Lines(int page, std::string* reason) {
  if (!loaded_) {
    // Set before the read, so a failed read is not repeated: later calls return the stored
    // message.
    loaded_ = true;
    const IoStatus st = ReadTextFile(path_, lines_);
    if (!st) failure_ = std::string(kInputMaskFile) + ": " + st.message();
  }
  if (!failure_.empty()) {
    if (reason) *reason = failure_;
    return std::nullopt;
  }
  input::LoadedMask mask;
  input::PullDefinitions pulls;
  const input::MaskScan scan = input::ScanMask(input::LinesSource(lines_), page, mask, pulls);
  if (scan.outcome != input::MaskOutcome::kComplete) {
    if (reason)
      *reason = scan.outcome == input::MaskOutcome::kNotFound
                    ? input::MaskNotFoundText(kInputMaskFile, page)
                    : input::MaskReadErrorText(kInputMaskFile, page, scan.lineCounter, scan.status);
    return std::nullopt;
  }
  std::vector<std::string> out;
  for (const input::MaskLine& line : mask.lines) out.push_back(line.str());
  return out;
}

}  // namespace vx::masonry
