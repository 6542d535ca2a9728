// The help files of a program, named after its help key: the index file
// "<key>.num" of 28-character records (record n belongs to the numbers n and
// -n: first and last text line, picture metafile name, box) and the text
// file "<key>.hlp" of 78-character lines of code page 850, record k being
// line k. Both come from outside and are checked before any of their numbers
// is used. Standard library only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace vx::input {

inline constexpr std::size_t kHelpIndexRecordLength = 28;
inline constexpr std::size_t kHelpTextRecordLength = 78;
// Lines of the help dialog's line store.
inline constexpr int kHelpLines = 24;
// The text grid the boxes stand on.
inline constexpr int kHelpGridColumns = 80;
inline constexpr int kHelpGridRows = 25;
// Widest text box; the help band of a positive number is this wide.
inline constexpr int kHelpTextWidth = 78;

// Column and row of the first cell (from 1), width and height in cells.
struct HelpBox {
  int column = 0, row = 0, width = 0, height = 0;
  friend bool operator==(const HelpBox&, const HelpBox&) = default;
};

struct HelpIndexRecord {
  std::int32_t first = 0, last = 0;  // text lines, from 1
  Text<12> picture;                  // metafile name of a picture record
  HelpBox box;
};

// "<key>.num" and "<key>.hlp": the key up to its first blank, or its first
// nine characters when it holds no blank.
struct HelpFileNames {
  std::string index, text;
};
HelpFileNames HelpFileNamesFor(std::string_view helpKey);

// The two 42-character error texts shown in place of a help text.
std::string HelpFileMissingText(std::string_view fileName);
std::string HelpRecordErrorText(std::int32_t messageNumber);

// Reads the six fields of an index record (28 bytes); false when the record
// is short or a numeric field is not an integer (blanks read as 0).
bool ParseHelpIndexRecord(std::string_view record, HelpIndexRecord& out);
// The 28 characters of a record: I4, I4, A12, 4 x I2. Values too wide for
// their field are the writer's fault; they show as asterisks.
std::string FormatHelpIndexRecord(const HelpIndexRecord& record);

// Does the box lie whole on the 80 x 25 grid (at least one cell)?
bool HelpBoxOnGrid(const HelpBox& box);
// The help band of a positive number: column 2, 78 wide, ending on row 23.
HelpBox HelpBandBox(int lineCount);

// A text ready to show, or the error that takes its place.
struct HelpText {
  bool ok = false;
  std::string error;               // 42-character error text when !ok
  HelpBox box;                     // text box (the band for a positive number)
  std::vector<std::string> lines;  // at most 24, each cut to the box width
};

// A picture record's box and metafile name, or the error.
struct HelpPicture {
  bool ok = false;
  std::string error;
  HelpBox box;
  Text<12> name;
};

// The contents of both files as read; nullopt for a file that is missing.
struct HelpFileSet {
  HelpFileNames names;
  std::optional<std::string> index, text;
};

// Reads both files of the key from directory dir (a DOS path, "" for the
// current directory), through the path resolver.
HelpFileSet LoadHelpFiles(std::string_view helpKey, std::string_view dir = "");

// Index record n (from 1) of the file's bytes; nullopt beyond the end.
std::optional<std::string> HelpIndexRecordAt(std::string_view index, std::int64_t n);

// The text of messageNumber (not 0). A record whose lines run backwards,
// whose text has more than 24 lines (23 in the band of a positive number),
// whose box leaves the grid or is wider than 78, or whose fields are not
// numbers gives the record error, as does a line beyond the text file.
HelpText ReadHelpText(const HelpFileSet& files, std::int32_t messageNumber);

// The picture of pictureNumber (above 0): its record's box and name. The
// record error names pictureNumber; the help routine shows it with its
// message number instead.
HelpPicture ReadHelpPicture(const HelpFileSet& files, std::int32_t pictureNumber);

// 1 when an end point of one range lies strictly inside the other (by more
// than the sign test's tolerance of 1e-5); equal and touching ranges give 0.
bool Interval(float a1, float a2, float b1, float b2);

// Position (from 1) of the first c in the first length characters of text;
// 0 when it does not occur or length is 0 or less.
int Chint(char c, std::string_view text, int length);

}  // namespace vx::input
