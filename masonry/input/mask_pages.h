// The pages of the masonry input's mask file "mwein.msk" read without
// drawing them: the stored text lines of a page, for the labels and list
// texts that a new position takes (Mw_dat).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "masonry/input/mwein.h"

namespace vx::masonry {

inline constexpr const char* kInputMaskFile = "mwein.msk";

class MaskFilePages : public MaskPageSource {
 public:
  // The mask file at path (a Linux path; the suite folder's "mwein.msk").
  explicit MaskFilePages(std::filesystem::path path) : path_(std::move(path)) {}
  // The 24 stored lines of the page (80 characters each), or nullopt and the
  // mask engine's message naming the file when the file or page cannot be read.
  std::optional<std::vector<std::string>> Lines(int page, std::string* reason) override;

 private:
  std::filesystem::path path_;
  bool loaded_ = false;
  std::vector<std::string> lines_;
  std::string failure_;
};

}  // namespace vx::masonry
