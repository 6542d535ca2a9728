// Mask files: the static parts of every screen, mask after mask, in a text
// file of code page 850 lines (".msk").
//
// A mask begins at a line whose first character is "#"; the next line holds
// the mask number in columns 1-5. Then come its elements, each made of
//   - the element line: kind in columns 1-5, marker in column 6 ("*" marks
//     the element whose parameters and lines are kept as the mask's own);
//   - the parameter line: up to 15 blank-separated integers P1..P15;
//   - P3 text lines (at most 24; a larger P3 reads 24 and the lines after
//     them are the following lines of the mask);
//   - the separator line: "#" in column 1 ends the mask (and is the start
//     line of the next one), anything else means another element follows.
// Element kinds: 1 text lines, 2 framed box, 3 picture, 4 boxes and lines,
// 5 pull-down definition, 6 table frame; other kinds are read and skipped.
//
// This file holds the reading of a mask without any drawing: the scan into
// the loaded-mask record and the pull-down definitions, the queries of the
// loaded mask and the activation of a pull-down definition for the next
// field. Mask files come from outside: every count and index taken from them
// is checked before it is used.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace vx::input {

inline constexpr int kMaskParams = 15;
inline constexpr int kMaskLines = 24;
inline constexpr int kMaskLineWidth = 80;
inline constexpr int kPullDefinitions = 10;
inline constexpr int kPullEntryWidth = 50;
inline constexpr int kMaskFileUnit = 31;

using MaskLine = Text<kMaskLineWidth>;
using MaskLineBlock = std::array<MaskLine, kMaskLines>;

// The loaded mask. It lives as long as the process and is overwritten by
// every mask that is read; the element buffer is never cleared, so the lines
// beyond an element's own count keep what earlier elements left there.
struct LoadedMask {
  std::array<std::int32_t, kMaskParams> params{};
  MaskLineBlock lines;
  MaskLineBlock buffer;
};

// One pull-down definition of the loaded mask.
struct PullDefinition {
  std::int32_t row = 0, column = 0, count = 0, width = 0, kind = 0, key = 0, shown = 0;
  MaskLineBlock entries;
};

struct PullDefinitions {
  std::array<PullDefinition, kPullDefinitions> defs;
  std::int32_t count = 0;  // definitions of the loaded mask
};

LoadedMask& loadedMask();
PullDefinitions& pullDefinitions();

// One element as read, handed to the drawing after it has been stored.
struct MaskElement {
  std::int32_t kind = 0;
  char marker = ' ';
  std::array<std::int32_t, kMaskParams> params{};  // P3 as written (not cut)
  std::int32_t lineCount = 0;                      // text lines read: P3 cut to 0..24
  const MaskLineBlock* lines = nullptr;            // the element buffer after the read
  std::int32_t pullNumber = 0;  // kind 5: its number 1..10; 0 when beyond the tenth
  std::int32_t fileLine = 0;    // line of the element line in the file, from 1
};

// Where the lines come from: the next line, without its line end. Returns 0,
// -1 at the end of the file, or the status number of a failed read.
using MaskLineSource = std::function<int(std::string& line)>;

// A source over lines held in memory; the lines must outlive the source.
MaskLineSource LinesSource(const std::vector<std::string>& lines);

enum class MaskOutcome { kComplete, kNotFound, kReadError };

struct MaskScan {
  MaskOutcome outcome = MaskOutcome::kNotFound;
  std::int32_t lineCounter = 0;  // lines of the mask read after its number line
  std::int32_t status = 0;       // the input/output status of a failed read
};

// Scans for mask abs(number) and reads it into `loaded` and `pulls`, calling
// `element` for each element in file order once it has been stored. The
// pull-down count is cleared first; a mask that is not found leaves the
// stored parameters and lines as they were.
MaskScan ScanMask(const MaskLineSource& source, std::int32_t number, LoadedMask& loaded,
                  PullDefinitions& pulls, const std::function<void(const MaskElement&)>& element = {});

// Scans the mask file (its DOS name as the caller passes it, no path slot)
// on unit 31 into the loaded mask and the pull-down definitions of the
// process, and closes it. A file that cannot be opened is reported by the
// open routine, which ends the program.
MaskScan ReadMaskFile(std::string_view fileName, std::int32_t number,
                      const std::function<void(const MaskElement&)>& element = {});

// The 56-character messages of a failed read, file name (12 characters) and
// numbers in their columns.
std::string MaskNotFoundText(std::string_view fileName, std::int32_t number);
std::string MaskReadErrorText(std::string_view fileName, std::int32_t number, std::int32_t lineCounter,
                              std::int32_t status);

// Stored line n (1..24) of the loaded mask; 80 blanks otherwise.
MaskLine msktxt(std::int32_t n);
// Stored parameter n (1..15) of the loaded mask; 0 otherwise.
std::int32_t mskpar(std::int32_t n);

// The text of a pull-down number above 10, as `Error_Message` shows it.
inline constexpr std::string_view kPullNumberText =
    "           PullDownNummer > 10 ist unzul\x84\xe1ig            ";

}  // namespace vx::input
