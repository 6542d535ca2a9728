// The list viewer's pages, without any drawing: a print list (text lines and
// control records "\" + code, value and text length in four columns each +
// the text) laid out on pages of 80 fixed-pitch columns.
//
// Control records are never shown. Code 30 prints its text as a heading line
// and makes it the running heading of the following pages; code 9 with n
// starts a new page when fewer than n lines are left; the lines between
// codes 13 and 14 are a table head, repeated at the top of a page that breaks
// the table before its code 15; code 24 with n and code 25 with a file name
// place a drawing of n lines; codes 18 to 22 and 40 are texts of the page
// header; every other code is read and ignored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace vx::lister {

inline constexpr int kColumns = 80;
// Lines of a page's body (between the header block and the footer block).
inline constexpr int kBodyLines = 60;

struct ControlRecord {
  std::int32_t code = 0;
  std::int32_t value = 0;
  std::string text;
};
// A line that begins with "\" and whose three numbers can be read.
std::optional<ControlRecord> ParseControlRecord(std::string_view line);

struct Row {
  enum class Kind { kText, kHeading, kDrawing };
  Kind kind = Kind::kText;
  std::string text;          // code page 850, at most 80 characters
  std::string drawingFile;   // for a drawing: the file name as the list gives it
  int lines = 1;             // rows the element takes on the page
};

struct Page {
  int number = 1;
  std::vector<std::string> header;  // texts of codes 18 to 22 and 40, in that order, non-blank
  std::vector<Row> rows;
  int usedLines() const;
};

struct Layout {
  std::array<Text<80>, 3> footers;
  int firstPageNumber = 1;
  int bodyLines = kBodyLines;
};

// Lays out the lines of a list file (code page 850).
std::vector<Page> LayOut(const std::vector<std::string>& lines, const Layout& layout);

// The page's number line under the footers: "Seite n", centred like them.
std::string PageNumberLine(int number);

}  // namespace vx::lister
