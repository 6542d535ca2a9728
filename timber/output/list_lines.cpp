/*
 * Turns masks of the listing template and computed values into fixed 80-column lines and passes
 * them to the print list. The mask loaded last is shared state: LoadListMask has to run before
 * MaskText, ValueLine and Heading read its lines. A value line is built, patched by columns and
 * then printed.
 */
#include "timber/output/list_lines.h"

#include <algorithm>

#include "input/mask_file.h"
#include "platform/tessera/tessera.h"
#include "project/printlist.h"
#include "runtime/text.h"

namespace vx::timber::output {

bool LoadListMask(std::int32_t n, std::int32_t& status) {
  const input::MaskScan scan = input::ReadMaskFile(kListMaskFile, n);
  if (scan.outcome == input::MaskOutcome::kComplete) return true;
  tessera::Error_Message(scan.outcome == input::MaskOutcome::kNotFound
                             ? input::MaskNotFoundText(kListMaskFile, n)
                             : input::MaskReadErrorText(kListMaskFile, n, scan.lineCounter, scan.status));
  KeepFirst(status, kListMaskFailed);
  return false;
}

std::string MaskText(std::int32_t n) { return std::string(input::msktxt(n).view()); }

std::string Formatted(std::string_view format, std::initializer_list<fmt::Value> values) {
  const fmt::Written w = fmt::Write(format, values);
  // Padding before the cut gives exactly 80 characters for short and long records alike; without a
  // record the line is blank.
  std::string line = w.records.empty() ? std::string() : w.records.front();
  return Padded(line, 80).substr(0, 80);
}

std::string ValueLine(std::int32_t n, std::initializer_list<fmt::Value> values, std::int32_t& status) {
  const std::string format(Trimmed(input::msktxt(n).view()));
  const fmt::Written w = fmt::Write(format, values);
  if (!w.status.ok()) {
    tessera::Error_Message(std::string(kListMaskFile) + ", Maske " + std::to_string(n) +
                           ": Format der Zeile nicht verwendbar: " + Utf8ToCp850(w.status.message()));
    KeepFirst(status, kListMaskFailed);
    // A blank line of full width lets the caller patch columns and print on as usual.
    return std::string(80, ' ');
  }
  std::string line = w.records.empty() ? std::string() : w.records.front();
  return Padded(line, 80).substr(0, 80);
}

void BlankColumns(std::string& line, int i, int j) { PutColumns(line, i, j, ""); }

void PutColumns(std::string& line, int i, int j, std::string_view text) {
  if (line.size() < 80) line.resize(80, ' ');
  // Columns count from 1, so column c is index c - 1. A 14-character text put into columns 26 to
  // 41 fills 26 to 39 and blanks 40 and 41.
  for (int c = i; c <= j && c <= static_cast<int>(line.size()); ++c) {
    const std::size_t k = static_cast<std::size_t>(c - i);
    line[static_cast<std::size_t>(c - 1)] = k < text.size() ? text[k] : ' ';
  }
}

void Control(std::int32_t code, std::int32_t value) { ControlText(code, value, " "); }

void ControlText(std::int32_t code, std::int32_t value, std::string_view text) {
  std::int32_t r = 0;
  project::Zeilzn(code, value, r, static_cast<std::int32_t>(text.size()), text);
}

void BlankLine() { project::Txtsch(0); }
void PrintText(std::int32_t n) { project::Txtsch(n); }

void Print(const std::string& line, std::int32_t length) { project::Fnwz7(length, line); }

void Heading(std::int32_t n, std::size_t limit) {
  const std::string line = MaskText(n);
  // The cut comes before the trimming, so blanks just before the limit do not count; the whole
  // line is passed on and only the length is limited.
  const std::size_t len = TrimmedLength(std::string_view(line).substr(0, std::min(limit, line.size())));
  std::int32_t r = 0;
  project::Zeilzn(30, 0, r, static_cast<std::int32_t>(len), line);
}

}  // namespace vx::timber::output
