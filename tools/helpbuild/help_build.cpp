/*
 * Compiles a help source into two strings of fixed-length records, an index and the text lines it
 * points to. The first pass splits the source at its "@" lines into texts with their box, picture
 * and lines; the second checks each text against the limits and files it under its record number;
 * the third writes both strings in record order. Errors are collected with their source line while
 * checking goes on, so one call can report many, and output is built only if there are none.
 */
#include "tools/helpbuild/help_build.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <sstream>

#include "input/help_files.h"
#include "runtime/text.h"
#include "runtime/textfile.h"

namespace vx::helpbuild {

namespace {

// One text of the source; lines and lineNumbers run in parallel and must grow and shrink together.
// Number 0 marks a bad "@" line.
struct Source {
  std::int32_t number = 0;
  int line = 0;  // source line of "@n"
  bool hasBox = false;
  input::HelpBox box;
  std::string picture;
  std::vector<std::string> lines;  // code page 850
  std::vector<int> lineNumbers;
};

bool ParseInt(std::string_view s, std::int32_t& v) {
  // The whole string must be a number in range: "12x", "+5" and an overflowing value are refused.
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// Splits at blanks only, so a tab belongs to its word. The views point into s and must not outlive
// it.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> w;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t b = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > b) w.push_back(s.substr(b, i - b));
  }
  return w;
}

// The line's UTF-8 as code page 850, cut after its last non-blank character.
bool ToCp850(std::string_view utf8, std::string& out) {
  bool lossy = false;
  out = Utf8ToCp850(utf8, &lossy);
  out.resize(Trimmed(out).size());
  return !lossy;
}

}  // namespace

HelpSet BuildHelpSet(std::string_view source, std::string_view sourceName,
                     std::vector<std::string>& findings) {
  const auto fail = [&](int line, const std::string& why) {
    std::ostringstream o;
    o << sourceName << ':' << line << ": " << why;
    findings.push_back(o.str());
  };
  const std::vector<std::string> lines = SplitTextLines(source);
  std::vector<Source> texts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int ln = static_cast<int>(i) + 1;
    const std::string_view l = lines[i];
    if (!l.empty() && l[0] == '@') {
      Source s;
      s.line = ln;
      if (!ParseInt(Trimmed(l.substr(1)), s.number) || s.number == 0 || s.number < -9999 || s.number > 9999) {
        fail(ln, "bad text number \"" + std::string(l) + "\"");
        // The text is still entered under 0, so that the lines after it are not added to the text
        // before; the second pass leaves it out.
        s.number = 0;
      }
      texts.push_back(std::move(s));
      continue;
    }
    if (texts.empty()) {
      if (!Trimmed(l).empty() && l[0] != '#') fail(ln, "text before the first \"@\" line");
      continue;
    }
    Source& s = texts.back();
    const std::vector<std::string_view> w = Words(l);
    // Box and picture lines count only before the first text line. A blank line is a text line
    // too, so after one, a line starting with "box" is shown as text.
    if (s.lines.empty() && !w.empty() && w[0] == "box") {
      std::int32_t v[4] = {};
      bool ok = w.size() == 5;
      for (int k = 0; ok && k < 4; ++k) ok = ParseInt(w[static_cast<std::size_t>(k) + 1], v[k]);
      if (!ok) {
        fail(ln, "box needs four integers: column row width height");
        continue;
      }
      s.hasBox = true;
      s.box = {v[0], v[1], v[2], v[3]};
      if (!input::HelpBoxOnGrid(s.box)) fail(ln, "box leaves the 80 x 25 grid");
      continue;
    }
    if (s.lines.empty() && !w.empty() && w[0] == "picture") {
      std::string name;
      if (w.size() != 2) {
        fail(ln, "picture needs one file name");
      } else if (!ToCp850(w[1], name)) {
        fail(ln, "character that code page 850 cannot hold");
      } else if (name.size() > 12) {
        fail(ln, "picture name longer than 12 characters");
      } else {
        s.picture = name;
      }
      continue;
    }
    std::string cp;
    if (!ToCp850(l, cp)) fail(ln, "character that code page 850 cannot hold");
    s.lines.push_back(cp);
    s.lineNumbers.push_back(ln);
  }

  std::map<std::int32_t, const Source*> byRecord;
  for (Source& s : texts) {
    // Blank lines at the end merely separate texts in the source; those at the start or in between
    // are kept and count as lines.
    while (!s.lines.empty() && s.lines.back().empty()) {
      s.lines.pop_back();
      s.lineNumbers.pop_back();
    }
    if (s.number == 0) continue;
    // The sign chooses between help text and message, but both share one numbering: 5 and -5 claim
    // the same record 5, and the second is reported.
    const std::int32_t rec = s.number < 0 ? -s.number : s.number;
    if (const auto it = byRecord.find(rec); it != byRecord.end()) {
      fail(s.line, "number " + std::to_string(s.number) + " given twice (record " + std::to_string(rec) +
                       " first at line " + std::to_string(it->second->line) + ")");
      continue;
    }
    // The map points into texts, which must not grow from here on.
    byRecord[rec] = &s;
    const int count = static_cast<int>(s.lines.size());
    const int maxLines = s.number > 0 ? input::kHelpLines - 1 : input::kHelpLines;
    // The finding names the first line too many, whose index equals the limit.
    if (count > maxLines)
      fail(s.lineNumbers[static_cast<std::size_t>(maxLines)],
           "text of more than " + std::to_string(maxLines) + " lines");
    // A message with a picture but no box is passed over here because the picture check below
    // reports it, which avoids two findings for one cause.
    if (s.number < 0 && !s.hasBox && s.picture.empty())
      fail(s.line, "message " + std::to_string(s.number) + " needs a box");
    if (count > 0 && s.hasBox && s.box.width > input::kHelpTextWidth)
      fail(s.line, "text box wider than 78 columns");
    if (s.picture.size() > 0 && !s.hasBox) fail(s.line, "picture needs a box");
    // Text lines are shown in the band (positive numbers) or in the box.
    const int width = s.number > 0 || !s.hasBox ? input::kHelpTextWidth : s.box.width;
    for (int k = 0; k < count; ++k) {
      const auto& t = s.lines[static_cast<std::size_t>(k)];
      const int ln = s.lineNumbers[static_cast<std::size_t>(k)];
      // Code page 850 has one byte per character, so the size is the width in columns.
      if (t.size() > input::kHelpTextRecordLength)
        fail(ln, "line longer than 78 characters");
      else if (static_cast<int>(t.size()) > width)
        fail(ln, "line longer than its box (" + std::to_string(width) + " columns)");
    }
    if (s.number < 0 && s.hasBox && count > s.box.height)
      fail(s.line, "text of more lines than its box is high");
  }

  HelpSet out;
  // Findings already in the list when the function is called suppress the output too, so callers
  // pass an empty one.
  if (!findings.empty()) return out;
  // The highest number sets the record count, and gaps become blank records so that a record's
  // place is its number: texts 1 and 4 give four records, with 2 and 3 blank.
  const std::int32_t records = byRecord.empty() ? 0 : byRecord.rbegin()->first;
  std::int32_t nextLine = 1;
  for (std::int32_t rec = 1; rec <= records; ++rec) {
    const auto it = byRecord.find(rec);
    if (it == byRecord.end()) {
      out.index += std::string(input::kHelpIndexRecordLength, ' ');
      continue;
    }
    const Source& s = *it->second;
    input::HelpIndexRecord r;
    const auto count = static_cast<std::int32_t>(s.lines.size());
    // Line numbers count from 1 and include the last: texts of 3 and 2 lines get 1 to 3 and 4 to
    // 5. A text without lines keeps the record's default range and uses up no number.
    if (count > 0) {
      r.first = nextLine;
      r.last = nextLine + count - 1;
      nextLine += count;
      if (r.last > 9999) {
        fail(s.line, "help text file of more than 9999 lines");
        // Returns a fresh set, since out is already partly filled.
        return {};
      }
    }
    r.picture.assign(s.picture);
    r.box = s.hasBox ? s.box : input::HelpBandBox(count);
    out.index += input::FormatHelpIndexRecord(r);
    // The length check above ensures that each line fits its record, so padding alone gives the
    // fixed length.
    for (const auto& t : s.lines) out.text += Padded(t, input::kHelpTextRecordLength);
  }
  return out;
}

}  // namespace vx::helpbuild
