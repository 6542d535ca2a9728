/*
 * Finds a help text or picture by number in two files of fixed-length records. LoadHelpFiles reads
 * both files whole, and the Read functions then work on those bytes alone: the number picks an
 * index record, the record gives a line range and a box, and the range is cut out of the text
 * file. Failures come back as a message inside the result, never as an exception of this code's
 * own.
 */
#include "input/help_files.h"

#include <algorithm>

#include "input/numpic.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/fformat.h"

namespace vx::input {

namespace {

// One format serves reading and writing, and its widths 4 + 4 + 12 + 4 x 2 must add up to
// kHelpIndexRecordLength, 28.
constexpr std::string_view kIndexFormat = "(I4,I4,A12,4I2)";

HelpText TextError(std::string error) {
  HelpText t;
  t.error = std::move(error);
  return t;
}

HelpPicture PictureError(std::string error) {
  HelpPicture p;
  p.error = std::move(error);
  return p;
}

// A path that does not resolve and a file that cannot be read both give nullopt, so callers report
// either as a missing file.
std::optional<std::string> ReadWhole(std::string_view dir, const std::string& name) {
  std::string dosPath(dir);
  if (!dosPath.empty() && dosPath.back() != '\\') dosPath += '\\';
  dosPath += name;
  const auto path = ResolveDosPath(dosPath);
  if (!path) return std::nullopt;
  std::string data;
  if (!ReadFile(*path, data)) return std::nullopt;
  return data;
}

}  // namespace

HelpFileNames HelpFileNamesFor(std::string_view helpKey) {
  const std::size_t blank = helpKey.find(' ');
  // The limit of nine applies only without a blank: "ABCDEFGHIJK" gives "ABCDEFGHI", while "PROG
  // X" gives "PROG".
  std::string stem(blank == std::string_view::npos ? helpKey.substr(0, 9) : helpKey.substr(0, blank));
  return {stem + ".num", stem + ".hlp"};
}

std::string HelpFileMissingText(std::string_view fileName) {
  // 11 + 14 + 17 characters; the padding of the name keeps the total at 42.
  return "HILFEFILE \"" + Padded(fileName, 14) + "\" NICHT VORHANDEN";
}

std::string HelpRecordErrorText(std::int32_t messageNumber) {
  const fmt::Written w = fmt::Write("(I3)", {messageNumber});
  // A number that does not fit three places must still fill them, or the text would lose its
  // length of 42.
  const std::string number = w.status && !w.records.empty() ? Padded(w.records[0], 3) : "***";
  return "HILFENR. " + number + " FALSCH BZW. NICHT BESCHRIEBEN";
}

bool ParseHelpIndexRecord(std::string_view record, HelpIndexRecord& out) {
  if (record.size() < kHelpIndexRecordLength) return false;
  // Filled in a local record first, so `out` keeps its old value when a field fails to read.
  HelpIndexRecord r;
  std::int32_t c = 0, row = 0, w = 0, h = 0;
  if (!fmt::Read(kIndexFormat, record.substr(0, kHelpIndexRecordLength),
                 {&r.first, &r.last, &r.picture, &c, &row, &w, &h}))
    return false;
  r.box = {c, row, w, h};
  out = r;
  return true;
}

std::string FormatHelpIndexRecord(const HelpIndexRecord& record) {
  const fmt::Written w = fmt::Write(kIndexFormat, {record.first, record.last, record.picture.view(),
                                                   record.box.column, record.box.row, record.box.width,
                                                   record.box.height});
  return Padded(w.records.empty() ? std::string() : w.records[0], kHelpIndexRecordLength);
}

bool HelpBoxOnGrid(const HelpBox& b) {
  // Column - 1 + width is the last column covered: column 3 with width 78 ends exactly on 80 and
  // passes.
  return b.column >= 1 && b.row >= 1 && b.width >= 1 && b.height >= 1 &&
         b.column - 1 + b.width <= kHelpGridColumns && b.row - 1 + b.height <= kHelpGridRows;
}

// Grows upwards from row 23: 5 lines start on row 19, 23 lines on row 1.
HelpBox HelpBandBox(int lineCount) { return {2, 23 - (lineCount - 1), kHelpTextWidth, lineCount}; }

HelpFileSet LoadHelpFiles(std::string_view helpKey, std::string_view dir) {
  HelpFileSet set;
  set.names = HelpFileNamesFor(helpKey);
  set.index = ReadWhole(dir, set.names.index);
  set.text = ReadWhole(dir, set.names.text);
  return set;
}

std::optional<std::string> HelpIndexRecordAt(std::string_view index, std::int64_t n) {
  if (n < 1) return std::nullopt;
  const auto len = static_cast<std::int64_t>(kHelpIndexRecordLength);
  // Comparing with the number of whole records keeps the offset below inside the file and ignores
  // a partial record at the end: 60 bytes hold 2 records.
  if (n > static_cast<std::int64_t>(index.size()) / len) return std::nullopt;
  return std::string(index.substr(static_cast<std::size_t>((n - 1) * len), kHelpIndexRecordLength));
}

// The checks run in the order index file, record, text file, so a bad record is reported even when
// the text file is missing too. The sign of the number picks the box: positive takes the band and
// ignores the record's box, negative takes the record's box after checking it.
HelpText ReadHelpText(const HelpFileSet& files, std::int32_t messageNumber) {
  if (!files.index) return TextError(HelpFileMissingText(files.names.index));
  const std::string recordError = HelpRecordErrorText(messageNumber);
  // Widened before negating, because -2147483648 has no positive counterpart in 32 bits.
  const std::int64_t n = messageNumber < 0 ? -static_cast<std::int64_t>(messageNumber) : messageNumber;
  const auto raw = HelpIndexRecordAt(*files.index, n);
  HelpIndexRecord rec;
  if (!raw || !ParseHelpIndexRecord(*raw, rec)) return TextError(recordError);
  if (rec.first < 1 || rec.last < rec.first) return TextError(recordError);
  const std::int64_t count = static_cast<std::int64_t>(rec.last) - rec.first + 1;
  HelpText t;
  if (messageNumber > 0) {
    // The band ends on row 23 above the status line; it cannot start above row 1.
    if (count > kHelpLines - 1) return TextError(recordError);
    t.box = HelpBandBox(static_cast<int>(count));
  } else {
    if (count > kHelpLines) return TextError(recordError);
    t.box = rec.box;
    if (!HelpBoxOnGrid(t.box) || t.box.width > kHelpTextWidth) return TextError(recordError);
  }
  if (!files.text) return TextError(HelpFileMissingText(files.names.text));
  const std::string_view text = *files.text;
  const std::size_t end = static_cast<std::size_t>(rec.last) * kHelpTextRecordLength;
  if (end > text.size()) return TextError(recordError);
  for (std::int64_t k = 0; k < count; ++k) {
    const std::size_t at = static_cast<std::size_t>(rec.first - 1 + k) * kHelpTextRecordLength;
    t.lines.emplace_back(text.substr(at, static_cast<std::size_t>(t.box.width)));
  }
  t.ok = true;
  return t;
}

HelpPicture ReadHelpPicture(const HelpFileSet& files, std::int32_t pictureNumber) {
  if (!files.index) return PictureError(HelpFileMissingText(files.names.index));
  const std::string recordError = HelpRecordErrorText(pictureNumber);
  // The number goes in with its sign, so 0 and negative numbers find no record and give the record
  // error.
  const auto raw = HelpIndexRecordAt(*files.index, pictureNumber);
  HelpIndexRecord rec;
  if (!raw || !ParseHelpIndexRecord(*raw, rec) || !HelpBoxOnGrid(rec.box)) return PictureError(recordError);
  HelpPicture p;
  p.ok = true;
  p.box = rec.box;
  p.name = rec.picture;
  return p;
}

bool Interval(float a1, float a2, float b1, float b2) {
  const auto less = [](float x, float y) { return Ird(y - x) == 1; };
  const auto inside = [&](float x, float lo, float hi) { return less(lo, x) && less(x, hi); };
  // Both directions are needed: with (1,9) and (2,3) the ends of the second range lie inside the
  // first, and with the ranges swapped only the last two tests find it.
  return inside(b1, a1, a2) || inside(b2, a1, a2) || inside(a1, b1, b2) || inside(a2, b1, b2);
}

int Chint(char c, std::string_view text, int length) {
  if (length <= 0) return 0;
  // Characters beyond `length` do not count: 'b' in "abc" gives 2 for length 3 but 0 for length 1.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(length));
  const std::size_t at = text.substr(0, n).find(c);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace vx::input
