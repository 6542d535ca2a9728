// Reading the records of a text metafile: the two header lines, then per
// record a code line and its value line (and the further lines of texts and
// fillers). The two displays of drawings read the same records with small
// differences, chosen by the dialect. Standard library only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

enum class MetaDialect {
  kWindow,  // the display in the program window: a filler has two further lines
  kDialog,  // the picture of the help dialog: a filler has one further line
};

struct MetaRecord {
  std::int32_t code = 0;
  std::array<float, 8> v{};  // the values the code needs, all finite
  std::int32_t n = 0;        // integer value of the codes 8, 13, 14, 91, 140
  std::string text;          // code 8: the text line
  // The value line does not hold what the code needs, or holds a value that
  // cannot be drawn (a window or page without width or height, a value that
  // is not finite); the record is not to be drawn.
  bool faulty = false;
};

// Values a code's value line carries: reals, or -1 for one integer.
int MetaValueCount(std::int32_t code);

class MetafileReader {
 public:
  MetafileReader(std::vector<std::string> lines, MetaDialect dialect);

  // The two header lines; false when the file ends before them.
  bool header();
  // The next record; false at the end of the drawing (the end of the file,
  // a missing value or further line, or after code 10 was handed out).
  bool next(MetaRecord& r);
  // A line that the record needed was missing (the help dialog's fault).
  bool truncated() const { return truncated_; }

 private:
  bool line(std::string& out);

  std::vector<std::string> lines_;
  std::size_t pos_ = 0;
  MetaDialect dialect_;
  bool ended_ = false;
  bool truncated_ = false;
};

// Reals separated by blanks at the start of a line: how many parsed (at
// most max), each finite.
int ParseReals(std::string_view line, float* out, int max);
// One decimal integer (blanks around it allowed); false when it is none.
bool ParseInteger(std::string_view line, std::int32_t& value);

}  // namespace vx
