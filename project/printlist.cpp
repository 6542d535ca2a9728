/*
 * Writes print lists line by line and builds the description block that heads a position's report.
 * Text lines and control records both end in PrintLine, which writes to the output channel in
 * `comdru` and keeps the code of the first failure. Zeilzn(12, 1) has to come before the lines of
 * a print, because it points that channel at the print channel and clears the kept failure. For
 * the block, Potxa gets a file name from Posnsr, reads the text with Dat0 and prints it under a
 * heading. Apart from this, plannf measures the position list on disk.
 */
#include "project/printlist.h"

#include <algorithm>
#include <system_error>

#include "platform/tessera/tessera.h"
#include "project/dispatch.h"
#include "project/paths.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/dospath.h"
#include "runtime/fformat.h"
#include "runtime/file_faults.h"

namespace vx::project {
namespace {

constexpr std::int32_t kDescriptionChannel = 8;

// Held inside the function so that it is constructed on first use, even if a source is installed
// during static initialization.
std::function<std::string(std::int32_t)>& MaskTexts() {
  static std::function<std::string(std::int32_t)> f;
  return f;
}

// The first line of the current print that could not be written.
std::int32_t g_printStatus = 0;

// An injected fault takes the place of the real write, so the list file gets nothing for that
// line. A failure is reported but not returned; callers learn of it through PrintListStatus.
void PrintLine(std::string_view line) {
  const std::int32_t ch = comdru().outputChannel;
  IoStatus s = IoStatus::Ok();
  // A line is one write of the list file for the file layer's test seam.
  if (const auto path = UnitPath(ch))
    if (const int injected = InjectedFault(*path, FileStep::kWrite)) s = IoStatus::FromErrno(injected);
  if (s.ok()) s = WriteLine(ch, line);
  if (!s.ok()) {
    if (g_printStatus == 0) g_printStatus = static_cast<std::int32_t>(s.code);
    tessera::Error_Message("Die Druckliste (Kanal " + std::to_string(ch) +
                           ") kann nicht geschrieben werden: " + Utf8ToCp850(s.message()));
  }
}

}  // namespace

// Code 30, value 0 and a text of 21 characters give "\", "  30", "   0", "  21" and then the text.
std::string ControlRecord(std::int32_t code, std::int32_t value, std::string_view text) {
  const auto w = fmt::Write("('\\',I4,I4,I4,A)", {code, value, static_cast<std::int32_t>(text.size()), text});
  return w.records.empty() ? std::string() : w.records.front();
}

// Codes 5 and 6 only query or set the shared print state; `result` is written only for value -1 of
// codes 5, 6 and 12. Other codes, and code 12 with values 2 to 6, become a control record in the
// list.
void Zeilzn(std::int32_t code, std::int32_t value, std::int32_t& result, std::int32_t textLength,
            std::string_view text) {
  Comdru& d = comdru();
  switch (code) {
    case 5:
      if (value == -1) result = d.printChannel;
      return;
    case 6:
      if (value == -1) result = d.outputMode();
      else if (value == -2) d.controlSwitch = 0;
      else if (value == -3) d.controlSwitch = 1;
      else {
        // Values other than -1, -2 and -3 are stored as the setting itself, so those three cannot
        // be stored this way.
        d.setting(3) = value;
        if (value == 2) d.printChannelCopy = d.printChannel;
      }
      return;
    case 12:
      if (value == 1) {
        g_printStatus = 0;
        d.pageState = 0;
        d.printStarted = 1;
        d.outputChannel = d.printChannel;
        d.printChannelCopy = d.printChannel;
        return;
      }
      if (value == -1) {
        result = d.pageState;
        return;
      }
      // Code 12 with 0, 7 or -2, for example, is ignored without a record.
      if (value < 2 || value > 6) return;
      break;
    default:
      break;
  }
  // The text is cut before the record is built, so the length field matches the characters that
  // follow. A negative length counts as 0.
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(textLength, 0)));
  PrintLine(ControlRecord(code, value, text.substr(0, n)));
}

void Fnwz7(std::int32_t length, std::string_view text) {
  PrintLine(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(length, 0)))));
}

void Wprint(std::string_view text) { PrintLine(text.substr(0, std::min<std::size_t>(text.size(), 66))); }

std::int32_t PrintListStatus() { return g_printStatus; }

void SetMaskTextSource(std::function<std::string(std::int32_t)> source) { MaskTexts() = std::move(source); }

void Txtsch(std::int32_t n) {
  if (n == 0 || !MaskTexts()) {
    Wprint(" ");
    return;
  }
  Wprint(MaskTexts()(n));
}

// Position 12 with kind 0 gives "dat0012.000". On a rejected number or kind `name` keeps its old
// content, so check the status before using it.
void Posnsr(std::int32_t number, std::int32_t kind, Text<14>& name, std::int32_t& status) {
  if (number < 1 || number > 9999 || kind < 0 || kind > 999) {
    tessera::Error_Message("Position " + std::to_string(number) + ", Dateiart " + std::to_string(kind) +
                           ": kein Dateiname m\x94glich.");
    status = 1;
    return;
  }
  const auto w = fmt::Write("('dat',I4.4,'.',I3.3)", {number, kind});
  name = Text<14>(w.records.empty() ? std::string() : w.records.front());
  status = 0;
}

void Dat0(std::int32_t channel, std::string_view name, Description& text, std::int32_t& status) {
  for (auto& l : text) l = Text<66>();
  const std::string_view n = Trimmed(name);
  status = 0;
  // The test open comes first so that a missing file is not created by the real open; here status
  // 1 means that the file exists.
  Openan(channel, status, static_cast<std::int32_t>(n.size()), n, kOpenTest, kFormatted, kSequential, 0, 2);
  if (status != 1) {
    status = 0;
    return;
  }
  status = 0;
  Openan(channel, status, static_cast<std::int32_t>(n.size()), n, kOpenOld, kFormatted, kSequential, 0, 2);
  std::string line;
  for (std::size_t i = 0; i < text.size() && ReadLine(channel, line).ok(); ++i) {
    std::replace(line.begin(), line.end(), '\0', ' ');
    text[i] = Text<66>(line);
  }
  // The close reports into its own variable, leaving `status` with the result of the open.
  std::int32_t c = 0;
  CloseUnit(channel, c);
}

void Potxa(std::int32_t& status, std::int32_t, std::int32_t mode, std::int32_t titleLength,
           std::string_view title) {
  status = 0;
  Description description;
  Text<14> name;
  // Without a current position there is no description to print.
  if (compos().number > 0) Posnsr(compos().number, 0, name, status);
  // A failed name only skips the reading: the heading below is still printed, and the caller gets
  // the status.
  if (status == 0 && compos().number > 0) Dat0(kDescriptionChannel, name.view(), description, status);

  std::string heading;
  if (mode == 1) {
    heading = std::string(title.substr(0, std::min<std::size_t>({title.size(),
                                                                  static_cast<std::size_t>(std::max(titleLength, 0)),
                                                                  40})));
  } else {
    Text<30> t;
    std::int32_t s = 0;
    Prbezl(kProgramNameChannel, compos().programCode.view(), t, s, 0);
    heading = std::string(t.trimmed());
  }
  std::int32_t r = 0;
  Zeilzn(1, 0, r, 1, " ");
  Zeilzn(30, 0, r, 21, "POSITIONSBESCHREIBUNG");
  std::string line = vdx_pos().matProgram ? "PLAN: " : "POS.: ";
  line += std::string(compos().name.trimmed()) + "   " + heading;
  // Padding to 66 before cutting guarantees the 65 characters printed below. A 16-character name
  // and a 40-character title just fit: 6 + 16 + 3 + 40 = 65.
  line = Padded(line, 66).substr(0, 65);
  Fnwz7(1, " ");
  Fnwz7(1, " ");
  Fnwz7(65, line);
  Fnwz7(1, " ");
  Fnwz7(1, " ");
  Zeilzn(23, 1, r, 1, " ");
  // These two programs get the heading but no description text.
  if (compos().programCode == "K.512" || compos().programCode == "K.513") return;
  std::size_t last = 0;
  for (std::size_t i = 0; i < description.size(); ++i)
    if (!description[i].blank()) last = i + 1;
  if (last == 0) return;
  for (std::size_t i = 0; i < last; ++i)
    Fnwz7(static_cast<std::int32_t>(description[i].trimmedLength()), description[i].view());
  Fnwz7(1, " ");
}

// `recordLength` receives the size of the whole file in bytes, not the length of one record. A
// file of 1000 bytes counts as 2 records, since the division drops the remainder; a missing file
// gives 0.
void plannf() {
  VdxPos& p = vdx_pos();
  p.loaded = p.user1 = p.user2 = p.modified = false;
  p.recordLength = 0;
  const auto path = ResolveDosPath(SlotPath(2) + "plann");
  std::error_code ec;
  if (path && std::filesystem::is_regular_file(*path, ec)) {
    const auto size = std::filesystem::file_size(*path, ec);
    if (!ec) p.recordLength = static_cast<std::int64_t>(size);
  }
  p.recordCount = p.recordLength / 400;
}

}  // namespace vx::project
