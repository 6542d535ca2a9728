/*
 * Runs a state machine over repeated Lmlast calls: the shared word in takeOverState decides
 * whether a call reads the field, offers positions or offers loads. The position list is built
 * once from the project's fixed-length files into a work file and paged from there, while loads
 * are read afresh from the chosen position's file. Both stages fill the same TakeOverList and
 * finish in Place or NothingFound. The caller must keep that list between calls, because its
 * cursor, first and values carry the choice.
 */
#include "project/load_takeover.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/tessera/tessera.h"
#include "project/paths.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/fformat.h"
#include "runtime/numconv.h"
#include "runtime/textfile.h"

namespace vx::project {
namespace {

// A POSITN record is one page of 20 entries of 30 bytes; PLANN has one 400-byte record per
// position number.
constexpr std::size_t kPositnRecord = 600;
constexpr std::size_t kPositnEntry = 30;
constexpr std::size_t kPlannRecord = 400;
constexpr std::size_t kListRecord = 25;
constexpr std::string_view kFreeSlot = "xxxxxxxxxxxxxxxx";

// Hooks start out empty, so each use tests them before calling.
TakeOverHooks& hooks() {
  static TakeOverHooks h;
  return h;
}

void CloseList() {
  if (hooks().closeList) hooks().closeList();
}

// lastBackslash is 1-based, so the returned part keeps its closing backslash and a file name can
// be appended directly; without a backslash the result is empty.
std::string ProjectDirectory() {
  const TakeOverState& s = takeOverState();
  const std::string_view line = s.line.view().substr(0, 80);
  return s.lastBackslash > 0 ? std::string(line.substr(0, static_cast<std::size_t>(s.lastBackslash))) : std::string();
}

bool ReadDos(const std::string& dos, std::string& data) {
  const auto path = ResolveDosPath(dos);
  return path && ReadFile(*path, data);
}

std::string ListFile() { return SlotPath(4) + "pos_lst"; }

// Step 3: the take-over list of the positions that have a load list.
bool BuildList() {
  TakeOverState& s = takeOverState();
  std::vector<std::string> lines;
  const auto nampr = ResolveDosPath("nampr.txt");
  if (!nampr || !ReadTextFile(*nampr, lines).ok() || lines.empty()) return false;
  // Padding to 80 keeps the backslash scan and the later substr within the text, however short the
  // line is.
  s.line = Text<125>(Padded(lines[0], 80));
  s.lastBackslash = 0;
  for (std::size_t i = 0; i < 80; ++i)
    if (s.line[i] == '\\') s.lastBackslash = static_cast<std::int32_t>(i + 1);
  const std::string dir = ProjectDirectory();
  std::vector<std::string> control;
  const auto steuern = ResolveDosPath(dir + "steuern");
  std::int32_t pages = 0;
  if (!steuern || !ReadTextFile(*steuern, control).ok() || control.empty() ||
      !fmt::Read("(I4)", control[0], {&pages}).ok())
    return false;
  std::string positn, plann;
  if (!ReadDos(dir + "POSITN", positn) || !ReadDos(dir + "PLANN", plann)) return false;
  // Never more pages than the file holds.
  pages = std::clamp<std::int32_t>(pages, 0, static_cast<std::int32_t>(positn.size() / kPositnRecord));
  std::string out;
  std::int32_t written = 0;
  for (std::int32_t r = 1; r <= pages; ++r)
    for (std::int32_t e = 1; e <= 20; ++e) {
      // Page 2, entry 3 lies at 600 + 60 = 660 and is position 23, whose PLANN record starts at 22
      // * 400 = 8800.
      const std::size_t at = static_cast<std::size_t>(r - 1) * kPositnRecord + static_cast<std::size_t>(e - 1) * kPositnEntry;
      const std::string_view name = std::string_view(positn).substr(at, 16);
      if (name == kFreeSlot || Trimmed(name).empty()) continue;
      const std::int32_t number = (r - 1) * 20 + e;
      const std::size_t rec = static_cast<std::size_t>(number - 1) * kPlannRecord;
      // A position beyond the end of PLANN is skipped like one without the '1' mark, so no read
      // runs past the data.
      if (rec + kPlannRecord > plann.size() || plann[rec + 6] != '1') continue;
      const auto num = fmt::Write("(I5)", {number});
      // Name 16, number 5 and group bytes 4 give exactly kListRecord; any other length would shift
      // all later records.
      out += std::string(name) + (num.records.empty() ? std::string(5, ' ') : num.records[0]) +
             plann.substr(rec + 366, 4);
      ++written;
    }
  const auto list = ResolveDosPath(ListFile());
  if (!list) return false;
  std::error_code ec;
  std::filesystem::remove(*list, ec);
  if (!WriteFileAtomic(*list, out).empty()) return false;
  // Set only after the file is written, so a failed build leaves listBuilt at 0 and the next
  // request tries again.
  s.positions = written;
  s.listBuilt = 1;
  return true;
}

// One common bit in any of the four bytes is enough: 0x04 against a filter byte of 0x06 matches,
// 0x01 does not.
bool InGroup(std::string_view rec) {
  const TakeOverState& s = takeOverState();
  for (std::size_t b = 0; b < 4; ++b)
    if ((static_cast<unsigned char>(rec[21 + b]) & s.groupFilter[b]) != 0) return true;
  return false;
}

void Place(TakeOverList& list, const TakeOverField& field, std::span<char> text, std::int32_t& result) {
  const std::int32_t rows = list.count;
  list.definedKind = list.workingKind = 1;
  list.row = field.row + 2;
  list.column = field.column;
  // Ten rows under field row 15 would reach 27, so the list moves up to row 14 and beside the
  // field, where it does not cover it.
  if (field.row + 2 + rows > 25) {
    list.row = 25 - rows - 1;
    list.column = field.lastColumn + 2;
  }
  // A list with more entries than it shows needs three more columns. At column 70 and width 18
  // that makes 91, past 80, so the list goes left of the field to 70 - 18 - 3 - 1 = 48.
  const std::int32_t bar = rows < list.total ? 3 : 0;
  if (list.column + list.width + bar > 80) list.column = field.column - list.width - bar - 1;
  std::fill(text.begin(), text.end(), ' ');
  result = 1;
}

// Puts back the total and first that Lmlast saved on entry, since its steps may already have reset
// them.
void NothingFound(TakeOverList& list, std::int32_t total, std::int32_t first, std::int32_t& result) {
  TakeOverState& s = takeOverState();
  result = 2;
  s.chosen = 0;
  s.word = "L  ";
  list.total = total;
  list.first = first;
  list.cursor = list.selected = 0;
  if (hooks().beep) hooks().beep();
}

}  // namespace

TakeOverState& takeOverState() {
  static TakeOverState s;
  return s;
}

void SetTakeOverHooks(TakeOverHooks h) { hooks() = std::move(h); }

void Lmlast(std::span<char> fieldText, TakeOverList& list, const TakeOverField& field, std::int32_t& result) {
  TakeOverState& s = takeOverState();
  result = 0;
  const std::int32_t total0 = list.total, first0 = list.first;
  // Step 1: a position was chosen.
  if (s.word.view() == "L  " && !list.scrolling) {
    s.word = "LL";
    CloseList();
    list.scrolling = false;
    list.total = 0;
    list.first = 1;
  }
  // Step 2: the field's text decides.
  if (s.word.blank() && !list.scrolling) {
    list.first = 1;
    std::string word;
    // Takes the first word of the field, at most three characters, skipping leading blanks and
    // stopping at a NUL.
    for (char c : fieldText) {
      if (c == '\0') break;
      if (c != ' ' && word.size() < 3) word += c;
      else if (!word.empty()) break;
    }
    s.word = Text<3>(word);
  }
  // Step 3: "L" offers the positions.
  if ((s.word[0] == 'L' || s.word[0] == 'l') && s.word[1] == ' ') {
    // A lower-case l is normalised because step 1 compares with the capital form on the next call.
    s.word = "L  ";
    if (s.listBuilt == 0 && !BuildList()) {
      NothingFound(list, total0, first0, result);
      return;
    }
    std::string data;
    if (!ReadDos(ListFile(), data)) {
      NothingFound(list, total0, first0, result);
      return;
    }
    const std::size_t records = std::min<std::size_t>(data.size() / kListRecord, static_cast<std::size_t>(s.positions));
    if (s.listBuilt == 1) {
      // Counts every matching record, not just the visible ones, because Place compares the total
      // with the rows shown.
      list.total = 0;
      for (std::size_t r = 0; r < records; ++r)
        if (InGroup(std::string_view(data).substr(r * kListRecord, kListRecord))) ++list.total;
      s.listBuilt = 2;
    }
    list.count = 0;
    std::int32_t seen = 0;
    for (std::size_t r = 0; r < records && list.count < static_cast<std::int32_t>(kTakeOverRows); ++r) {
      const std::string_view rec = std::string_view(data).substr(r * kListRecord, kListRecord);
      if (!InGroup(rec)) continue;
      // first counts matching records from 1: with first 11, ten matches are passed over and the
      // window starts at the eleventh.
      if (++seen < list.first) continue;
      std::int32_t number = 0;
      if (!fmt::Read("(I5)", std::string(rec.substr(16, 5)), {&number}).ok()) continue;
      const auto n = static_cast<std::size_t>(list.count++);
      list.entries[n] = Text<50>(" " + std::string(rec.substr(0, 16)));
      // The position number travels in the float value and is rounded back in step 4; five digits
      // fit a float exactly.
      list.values[n] = static_cast<float>(number);
      list.words[n] = 0;
    }
    if (!list.scrolling) CloseList();
    list.width = 18;
    if (list.count == 0) {
      NothingFound(list, total0, first0, result);
      return;
    }
    Place(list, field, fieldText, result);
    return;
  }
  // Step 4: the loads of the chosen position.
  if (s.word.view() != "LL ") {
    // Any other text is no take-over request: clearing the word lets the next call read the field
    // again, and result stays 0.
    s.word = Text<3>();
    return;
  }
  if (list.cursor <= 0 && !list.scrolling) {
    NothingFound(list, total0, first0, result);
    return;
  }
  // The number is taken only while none is chosen, because the loads then overwrite list.values
  // and a scrolling call would read a load as a position.
  if (s.chosen == 0 && list.cursor > 0 && list.cursor <= static_cast<std::int32_t>(kTakeOverRows))
    s.chosen = RoundHalfAway(list.values[static_cast<std::size_t>(list.cursor - 1)]);
  // The number is zero-filled to four digits, so position 7 gives DAT0007.007.
  const auto name = fmt::Write("('DAT',I4.4,'.007')", {s.chosen});
  std::vector<std::string> lines;
  const auto path = ResolveDosPath(ProjectDirectory() + (name.records.empty() ? std::string() : name.records[0]));
  if (s.chosen <= 0 || !path || !ReadTextFile(*path, lines).ok()) {
    NothingFound(list, total0, first0, result);
    return;
  }
  list.total = 0;
  list.count = 0;
  bool warned = false;
  const std::string filter = s.filter.str();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // Padding makes the fixed columns below valid on short lines.
    const std::string line = Padded(lines[n], 125);
    const std::string kind = line.substr(15, 3);
    // A blank filter accepts all lines, "M  " and "H  " accept any kind with that first letter,
    // and other filters must equal all three characters.
    const bool offered = Trimmed(filter).empty() || (filter == "M  " && line[15] == 'M') ||
                         (filter == "H  " && line[15] == 'H') || filter == kind;
    if (!offered) continue;
    float value = 0;
    if (!fmt::Read("(F8.3)", line.substr(19, 8), {&value}).ok()) {
      // Only the first unreadable value in a call raises a message; later ones are skipped
      // silently.
      if (!warned)
        tessera::Error_Message("Lastliste " + path->filename().string() + ", Zeile " + std::to_string(n + 1) +
                               ": der Wert ist keine Zahl; die Zeile wird \x81" "bersprungen.");
      warned = true;
      continue;
    }
    if (++list.total < list.first || list.count >= static_cast<std::int32_t>(kTakeOverRows)) continue;
    std::string entry(28, ' ');
    entry.replace(1, 15, line.substr(0, 15));
    entry[17] = '=';
    // The value is shown as the file writes it, while the parsed number goes into list.values.
    entry.replace(19, 8, line.substr(19, 8));
    const auto e = static_cast<std::size_t>(list.count++);
    list.entries[e] = Text<50>(entry);
    list.values[e] = value;
    list.words[e] = kLoadEntryWord;
  }
  if (list.count == 0) {
    NothingFound(list, total0, first0, result);
    return;
  }
  list.width = 28;
  Place(list, field, fieldText, result);
}

}  // namespace vx::project
