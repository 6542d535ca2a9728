// The text lines of a mask of a mask file, read without drawing the mask.
// The column record and the grades take button labels and grade lists from
// mask lines; they reach them only through MaskLines.
//
// MaskFileLines reads the masks with the shared mask-file parser of the mask
// engine, each into a mask of its own, so that reading a grade list never
// disturbs the mask the screen has loaded. It and ParseMaskLines are built in
// timber/masks (library vx_timber_masks), which a program or test that reads
// mask files links; the timber kernel holds only the interface.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::timber {

inline constexpr std::size_t kMaskLineWidth = 80;

class MaskLines {
 public:
  virtual ~MaskLines() = default;
  // The 24 stored lines of mask `number` of mask file `file`, each 80
  // characters (blank-padded); nullopt and a reason naming the file when the
  // file or the mask cannot be read.
  virtual std::optional<std::vector<std::string>> Lines(std::string_view file, int number,
                                                        std::string* reason) = 0;
};

// Mask `number` from the whole text of a mask file: the text lines of the
// first element marked "*", or of the last element when none is marked (the
// lines beyond that element's own count keep what earlier elements of the
// mask left in the element buffer, as on the screen).
std::optional<std::vector<std::string>> ParseMaskLines(std::string_view text, int number,
                                                       std::string* reason);

// Mask files of one directory (the suite folder), their names matched without
// regard to case.
class MaskFileLines : public MaskLines {
 public:
  explicit MaskFileLines(std::filesystem::path dir) : dir_(std::move(dir)) {}
  std::optional<std::vector<std::string>> Lines(std::string_view file, int number,
                                                std::string* reason) override;

 private:
  std::filesystem::path dir_;
};

// Lines given directly (tests, tools).
class FixedMaskLines : public MaskLines {
 public:
  void Set(std::string file, int number, std::vector<std::string> lines);
  std::optional<std::vector<std::string>> Lines(std::string_view file, int number,
                                                std::string* reason) override;

 private:
  std::map<std::pair<std::string, int>, std::vector<std::string>> masks_;
};

// The file of `dir` whose name equals `name` without regard to case; nullopt
// when there is none.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& dir,
                                                    std::string_view name);

}  // namespace vx::timber
