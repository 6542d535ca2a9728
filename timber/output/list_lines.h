// The lines of the timber column lists: the masks of the listing template
// file "rupaus.msk" (texts and the formats of the value lines), the 80-column
// line buffer a value line is written into, and the run status that keeps
// the first failure of the list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/fformat.h"

namespace vx::timber::output {

inline constexpr std::string_view kListMaskFile = "rupaus.msk";
// Status of a list whose template mask or value format cannot be used.
inline constexpr std::int32_t kListMaskFailed = 90;

// Keeps the first failure of a run: a later call never clears it.
inline void KeepFirst(std::int32_t& status, std::int32_t code) {
  if (status == 0 && code != 0) status = code;
}

// Loads mask n of the listing template file; a mask that is not there is
// shown (naming file and mask) and sets the status.
bool LoadListMask(std::int32_t n, std::int32_t& status);
// Line n of the loaded mask (80 characters).
std::string MaskText(std::int32_t n);
// Line n of the loaded mask used as a format: the first record of the values
// written with it, blank-padded to 80 columns. A format that cannot be used
// is shown and sets the status; the line is then blank.
std::string ValueLine(std::int32_t n, std::initializer_list<fmt::Value> values, std::int32_t& status);
// The values written with a format given in the program (e.g. the floor marker).
std::string Formatted(std::string_view format, std::initializer_list<fmt::Value> values);
// Columns i..j (1-based) of an 80-column line set to blanks, or to the text
// (cut or padded to the range).
void BlankColumns(std::string& line, int i, int j);
void PutColumns(std::string& line, int i, int j, std::string_view text);

// The print-list helpers: control record (text " " of length 1), blank
// line, text n, value/text line with its length, heading n (control record
// 30 with the trimmed length of the first `limit` columns).
void Control(std::int32_t code, std::int32_t value);
void ControlText(std::int32_t code, std::int32_t value, std::string_view text);
void BlankLine();
void PrintText(std::int32_t n);
void Print(const std::string& line, std::int32_t length);
void Heading(std::int32_t n, std::size_t limit = 80);

}  // namespace vx::timber::output
