/*
 * Checks the text of a mask file and collects findings with their line numbers. A Checker splits
 * the content once, tests the bytes of each line, then walks the masks: a number line, then an
 * element line, a parameter line, as many text lines as P3 says, and a separator that closes the
 * mask when it begins with "#". The walk has one line index that moves forward, so a wrong P3
 * shifts the meaning of the lines after it. The two passes report independently, which is why the
 * findings are sorted at the end.
 */
#include "tools/maskcheck/mask_check.h"

#include <algorithm>
#include <array>

#include "project/bconf.h"
#include "runtime/fformat.h"
#include "runtime/textfile.h"

namespace vx::maskcheck {

namespace {

constexpr int kParams = 15;
constexpr int kMaxLines = 24;
constexpr int kMaxPulls = 10;
constexpr int kPullWidth = 50;
constexpr std::size_t kWidth = 80;

bool StartsWithHash(const std::string& s) { return !s.empty() && s[0] == '#'; }

// Reads at most the first five characters as an integer. The format takes its width from what is
// there, so the short line "  5" is read with I3; BN makes blanks count as nothing, so "5    " is
// 5 and not 50000. An empty line gives 0 and is no fault.
bool FieldInteger(std::string_view line, std::int32_t& value) {
  value = 0;
  const std::string_view f = line.substr(0, std::min<std::size_t>(line.size(), 5));
  if (f.empty()) return true;
  return fmt::Read("(BN,I" + std::to_string(f.size()) + ")", f, {&value}).ok();
}

// A byte that code page 850 does not hold as text: the control characters.
bool ControlByte(unsigned char c) { return c < 0x20 || c == 0x7f; }

// A well-formed UTF-8 sequence of two to four bytes at s[i]: a file saved as
// UTF-8 shows its umlauts as two code page 850 characters each.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xc0) != 0x80) return 0;
  return n;
}

class Checker {
 public:
  explicit Checker(std::string_view content) : lines_(SplitTextLines(content)) {}

  std::vector<Finding> Run() {
    for (std::size_t i = 0; i < lines_.size(); ++i) CheckBytes(i);
    std::size_t i = 0;
    while (i < lines_.size()) {
      if (!StartsWithHash(lines_[i])) {
        ++i;
        continue;
      }
      // Mask returns the "#" line that ends the mask, and that line also opens the next one, so i
      // must not step past it. The result is at least i + 1, so the loop comes to an end.
      i = Mask(i + 1);
    }
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings_;
  }

 private:
  void Report(std::size_t index, std::string message) {
    findings_.push_back({static_cast<std::int32_t>(index + 1), std::move(message)});
  }

  void CheckBytes(std::size_t index) {
    const std::string& s = lines_[index];
    for (std::size_t k = 0; k < s.size(); ++k) {
      const auto c = static_cast<unsigned char>(s[k]);
      if (ControlByte(c)) {
        Report(index, "column " + std::to_string(k + 1) + ": control character " + std::to_string(c) +
                          " is not code page 850 text");
        return;
      }
      if (Utf8SequenceAt(s, k) != 0) {
        Report(index, "column " + std::to_string(k + 1) +
                          ": UTF-8 sequence; mask files are code page 850 text");
        return;
      }
    }
  }

  // A line of the mask's body that must not begin with "#".
  bool Body(std::size_t index, const char* what) {
    if (!StartsWithHash(lines_[index])) return true;
    Report(index, std::string(what) + " begins with \"#\" and is read as the start of a mask");
    return false;
  }

  // The mask whose number line is at index; returns the index of the line
  // that ends it (its closing "#" line, the start of the next mask).
  std::size_t Mask(std::size_t index) {
    // The closing line of the last mask ends the file.
    if (index >= lines_.size()) return index;
    std::int32_t number = 0;
    if (!FieldInteger(lines_[index], number)) Report(index, "mask number in columns 1-5 is not an integer");
    const std::size_t numberLine = index;
    int pulls = 0;
    std::size_t i = index + 1;
    for (;;) {
      if (i >= lines_.size()) return Unclosed(numberLine);
      // Element line.
      Body(i, "element line");
      std::int32_t kind = 0;
      if (!FieldInteger(lines_[i], kind)) Report(i, "element kind in columns 1-5 is not an integer");
      if (++i >= lines_.size()) return Unclosed(numberLine);
      // Parameter line.
      Body(i, "parameter line");
      std::array<std::int32_t, kParams> p{};
      // Padding to 80 columns gives a short line blanks in place of the parameters it leaves out.
      const std::string params = Padded(lines_[i], kWidth);
      for (int w = 1; w <= kParams; ++w) {
        bool ok = true;
        project::Idp13(p[static_cast<std::size_t>(w - 1)], w, static_cast<std::int32_t>(kWidth), params, &ok);
        if (!ok) Report(i, "parameter " + std::to_string(w) + " is not an integer");
      }
      const std::size_t paramLine = i;
      if (p[2] > kMaxLines)
        Report(paramLine, "P3 = " + std::to_string(p[2]) + " is above 24: the lines after the 24th are read as "
                          "the following lines of the mask");
      if (kind == 5) {
        // Testing for equality reports the 11th definition and stays silent for those after it.
        if (++pulls == kMaxPulls + 1)
          Report(paramLine - 1, "more than 10 pull-down definitions in mask " + std::to_string(number));
        PullRules(paramLine, p);
      }
      // A negative P3 counts as no text lines, and above 24 the walk takes 24 and goes on.
      const std::int32_t count = std::clamp(p[2], 0, kMaxLines);
      for (std::int32_t k = 0; k < count; ++k) {
        if (++i >= lines_.size()) return Unclosed(numberLine);
        Body(i, "text line");
      }
      // Separator line.
      if (++i >= lines_.size()) return Unclosed(numberLine);
      if (StartsWithHash(lines_[i])) return i;
      ++i;
    }
  }

  void PullRules(std::size_t index, const std::array<std::int32_t, kParams>& p) {
    if (p[3] > kPullWidth)
      Report(index, "pull-down width P4 = " + std::to_string(p[3]) + " is above 50");
    // P6 packs the key's first column and its length as 100 * column + length: 7605 gives columns
    // 76 to 80 and passes, 7606 reaches column 81 and is reported. A length of 0 or less is not
    // tested.
    const std::int32_t kp = p[5] / 100, kl = p[5] - 100 * (p[5] / 100);
    if (kl > 0 && (kp < 1 || kp + kl - 1 > static_cast<std::int32_t>(kWidth)))
      Report(index, "key columns " + std::to_string(kp) + "-" + std::to_string(kp + kl - 1) +
                        " of P6 = " + std::to_string(p[5]) + " lie beyond columns 1-80");
  }

  // The returned line count ends the loop in Run, so nothing more is walked after an unclosed
  // mask.
  std::size_t Unclosed(std::size_t numberLine) {
    Report(numberLine, "mask is not closed by a line beginning with \"#\"");
    return lines_.size();
  }

  std::vector<std::string> lines_;
  std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> CheckMaskText(std::string_view content) { return Checker(content).Run(); }

}  // namespace vx::maskcheck
