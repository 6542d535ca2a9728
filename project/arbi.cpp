/*
 * Carries one position from program to program as a text file whose meaning lies entirely in its
 * line order, so the line builder and the parser must change together. WriteCurrentHandover
 * gathers the current state into a Handover and gives it to Plsir, which writes the lines, closes
 * the file and then frees the lock. Pllir goes the other way: it reads, parses into a copy,
 * accepts the result, and with locking on checks the directory before making it slot 2 and locking
 * there. Both sides lock and unlock through slot 2, which ties the pair together.
 */
#include "project/arbi.h"

#include <algorithm>
#include <cctype>

#include "platform/tessera/tessera.h"
#include "project/dispatch.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/printlist.h"
#include "project/projtest.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/dospath.h"
#include "runtime/fformat.h"
#include "runtime/program_end.h"

namespace vx::project {

namespace {

// A format that yields no record becomes an empty line, so the lines after it keep their numbers.
std::string First(const fmt::Written& w) { return w.records.empty() ? std::string() : w.records.front(); }

std::string IntLine(std::int32_t v) { return First(fmt::Write("(I5)", {v})); }

// The characters of a line before its first control character.
std::string_view UpToControl(std::string_view line) {
  // The cast matters for umlauts: a character such as 0x84 is negative where char is signed and
  // would otherwise pass for a control character.
  const auto it = std::find_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  return line.substr(0, static_cast<std::size_t>(it - line.begin()));
}

// Copies the characters into the text; the characters after them keep what
// they held.
template <std::size_t N>
void Overlay(Text<N>& t, std::string_view s) {
  const std::size_t n = std::min(s.size(), N);
  std::copy_n(s.begin(), n, t.data());
}

// Reads into a copy, so a line that is not a number leaves v as it was.
bool ReadInt(const std::string& line, std::int32_t& v) {
  std::int32_t x = v;
  if (!fmt::Read("(I5)", line, {&x}).ok()) return false;
  v = x;
  return true;
}

std::string DirectoryWithNul(std::string_view dir) { return std::string(dir) + '\0'; }

// Does not return: after the message and the Chaiet call it leaves by throwing ProgramEnd.
[[noreturn]] void DamagedHandover(const std::string& full, std::string_view why) {
  tessera::Error_Message_Openan(full, static_cast<std::int32_t>(IoCode::kDamaged), why);
  Chaiet("ENDE ", 1);
  throw ProgramEnd(1, "damaged hand-over file");
}

}  // namespace

std::vector<std::string> HandoverLines(const Handover& h, std::int32_t pathSlot) {
  std::vector<std::string> lines;
  lines.emplace_back(h.flags.view());
  {
    std::vector<fmt::Value> v;
    for (auto x : h.values) v.emplace_back(static_cast<std::int32_t>(x));
    // Fifteen fields of five columns: values[12] is written to columns 61 to 65, which
    // ParseHandover skips.
    lines.push_back(First(fmt::Write("(15I5)", std::span<const fmt::Value>(v))));
  }
  {
    std::vector<fmt::Value> v;
    for (float x : h.reals) v.emplace_back(x);
    lines.push_back(First(fmt::Write("(15F10.3)", std::span<const fmt::Value>(v))));
  }
  lines.push_back(IntLine(h.number));
  lines.push_back(IntLine(h.callerInteger));
  lines.emplace_back(h.text1.view());
  lines.emplace_back(h.text2.view());
  lines.emplace_back(h.state.view());
  lines.emplace_back(h.name.view());
  lines.emplace_back(h.inputFile.view());
  lines.emplace_back(h.code.view());
  lines.push_back(IntLine(h.programIndex));
  lines.emplace_back(h.version.view());
  lines.emplace_back(h.title.view());
  for (const auto& n : h.names) lines.emplace_back(n.view());
  // A valid slot wins over h.path, so the caller need not fill path and pathLength then.
  if (pathSlot >= 1 && pathSlot <= 10) {
    lines.push_back(SlotPath(pathSlot));
  } else {
    // Without the lower bound, a negative length would turn into a huge count and take the whole
    // text.
    lines.emplace_back(h.path.view().substr(0, static_cast<std::size_t>(std::clamp(h.pathLength, 0, 80))));
  }
  lines.emplace_back(h.programName.view().substr(0, static_cast<std::size_t>(std::clamp(h.programNameLength, 0, 12))));
  lines.emplace_back(h.lastName.view());
  return lines;
}

bool ParseHandover(const std::vector<std::string>& lines, Handover& h) {
  // Counts from 1 like the line numbers in the header; a line that is not there reads as empty.
  auto line = [&](std::size_t n) -> std::string { return n <= lines.size() ? lines[n - 1] : std::string(); };
  bool ok = true;
  h.flags = Text<20>(line(1));
  {
    std::array<std::int32_t, 14> v{};
    for (std::size_t i = 0; i < 12; ++i) v[i] = h.values[i];
    v[12] = h.values[13];
    v[13] = h.values[14];
    std::vector<fmt::Target> t;
    for (auto& x : v) t.emplace_back(&x);
    // Takes columns 1 to 60, skips 61 to 65 and takes 66 to 75, so v[12] and v[13] belong to
    // values[13] and values[14]. values[12] is set to 4 whatever the file holds.
    ok = fmt::Read("(12I5,5X,2I5)", std::vector<std::string>{line(2)}, t).ok() && ok;
    for (std::size_t i = 0; i < 12; ++i) h.values[i] = static_cast<std::int16_t>(v[i]);
    h.values[13] = static_cast<std::int16_t>(v[12]);
    h.values[14] = static_cast<std::int16_t>(v[13]);
    h.values[12] = 4;
  }
  ok = ReadInt(line(4), h.number) && ok;
  ok = ReadInt(line(5), h.callerInteger) && ok;
  h.text1 = Text<50>();
  h.text1[49] = '.';
  Overlay(h.text1, UpToControl(line(6)));
  // Unlike text1, text2 is not reset first: "AB" laid over "XYZ" gives "ABZ". The title below
  // behaves the same way.
  Overlay(h.text2, UpToControl(line(7)));
  h.state = Text<34>(line(8));
  h.name = Text<16>(UpToControl(line(9)));
  h.inputFile = Text<14>(line(10));
  h.code = Text<5>(line(11));
  ok = ReadInt(line(12), h.programIndex) && ok;
  h.version = Text<5>(line(13));
  Overlay(h.title, UpToControl(line(14)));
  for (std::size_t i = 0; i < 3; ++i) h.names[i] = Text<14>(line(15 + i));
  h.path = Text<80>(line(18));
  h.pathLength = static_cast<std::int32_t>(h.path.trimmedLength());
  const std::string program = line(19);
  h.programNameLength = static_cast<std::int32_t>(std::min<std::size_t>(TrimmedLength(program), 12));
  // Only the first programNameLength characters are replaced, so programName is to be read
  // together with its length.
  for (std::size_t i = 0; i < static_cast<std::size_t>(h.programNameLength); ++i) h.programName[i] = program[i];
  // With 19 lines, lastName and its length stay as they came in.
  if (lines.size() >= 20) {
    h.lastName = Text<14>(line(20));
    h.lastNameLength = static_cast<std::int32_t>(h.lastName.trimmedLength());
  }
  return ok;
}

bool IsProjectDirectory(std::string_view p) {
  auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
  // 17 is the shortest match: "C:\VENDRIX\W" has 12 characters, then one digit and the four of
  // "\D1\".
  if (p.size() < 17 || !std::isalpha(static_cast<unsigned char>(p[0])) || p[1] != ':') return false;
  const std::string_view head = ":\\VENDRIX\\W";
  for (std::size_t i = 0; i < head.size(); ++i)
    if (upper(p[1 + i]) != head[i]) return false;
  std::size_t i = 1 + head.size();
  std::int32_t n = 0;
  const std::size_t digits = i;
  while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i])) && i - digits < 3) n = n * 10 + (p[i++] - '0');
  // W80 passes; W0 and W08 fail on the leading zero and W81 on the limit. For W1234 the scan stops
  // at 123, which is also too large.
  if (i == digits || p[digits] == '0' || n < 1 || n > kMaxProjectNumber) return false;
  const std::string_view tail = "\\D1\\";
  // Demanding the exact length rules out anything after the tail and keeps the loop below inside
  // p.
  if (p.size() != i + tail.size()) return false;
  for (std::size_t k = 0; k < tail.size(); ++k)
    if (upper(p[i + k]) != tail[k]) return false;
  return true;
}

void Plsir(std::int32_t channel, const Handover& h, std::int32_t pathSlot, std::int32_t& status) {
  status = 0;
  const std::string name(kHandoverFile);
  Openan(channel, status, static_cast<std::int32_t>(name.size()), name, kOpenUnknown, kFormatted, kSequential, 0, 4);
  const auto lines = HandoverLines(h, pathSlot);
  Rewind(channel);
  for (const auto& l : lines) {
    if (IoStatus w = WriteLine(channel, l); !w.ok()) {
      status = static_cast<std::int32_t>(w.code);
      break;
    }
  }
  std::int32_t c = 0;
  CloseUnit(channel, c);
  // A write failure takes precedence over the result of closing.
  if (status == 0) status = c;
  if (vdx_pos().locking) tessera::UnLockPosition(h.number, DirectoryWithNul(SlotPath(2)));
}

void Pllir(std::int32_t channel, Handover& h, std::int32_t& status) {
  status = 0;
  const std::string name(kHandoverFile);
  Openan(channel, status, static_cast<std::int32_t>(name.size()), name, kOpenOld, kFormatted, kSequential, 0, 4);
  std::vector<std::string> lines;
  std::string l;
  while (lines.size() < static_cast<std::size_t>(kHandoverLines) && ReadLine(channel, l).ok()) lines.push_back(l);
  // The name is fetched while the unit is still open, for the messages below.
  const std::string full = UnitName(channel);
  std::int32_t c = 0;
  CloseUnit(channel, c);
  // A file that cannot be taken as it is hands over nothing: the caller
  // goes on without it rather than save into a position it cannot trust.
  Handover read = h;
  if (lines.size() < 19 || !ParseHandover(lines, read)) {
    // The literals are split because a hex escape takes in every hex digit that follows; the "b"
    // and the "d" would otherwise become part of it.
    tessera::Error_Message("Die \x9A" "bergabedatei " + full + " ist besch\x84" "digt (" +
                           (lines.size() < 19 ? std::string("weniger als 19 Zeilen")
                                              : std::string("keine Zahl in einer Zahlenzeile")) +
                           ").");
    status = static_cast<std::int32_t>(IoCode::kDamaged);
    return;
  }
  h = read;

  if (!vdx_pos().locking) return;
  const std::string dir(h.path.view().substr(0, static_cast<std::size_t>(h.pathLength)));
  bool known = IsProjectDirectory(dir);
  // An empty directory is never compared, so it cannot match a slot and ends as damaged.
  for (std::int32_t s = 1; s <= 10 && !known; ++s) known = !dir.empty() && SameNameNoCase(SlotPath(s), dir);
  if (!known) DamagedHandover(full, "kein Projektverzeichnis in Zeile 18");
  // Slot 2 has to be set for the later unlock in Plsir, which looks there for the directory of
  // this lock.
  SetPathSlot(2, h.pathLength, dir);
  std::int32_t locked = 0;
  tessera::IsPositionLocked(h.number, locked, DirectoryWithNul(dir));
  if (locked != 1) {
    Text<50> user;
    tessera::get_name(user);
    // Any nonzero result counts as held, which also covers a position taken between the query
    // above and this call.
    locked = tessera::LockPosition(h.number, user.view(), DirectoryWithNul(dir)) == 0 ? 0 : 1;
  }
  if (locked == 1) {
    tessera::Message_LockPosition(nullptr);
    // In a batch the held position is marked as not calculated, so that the
    // batch driver does not count it as done.
    compos().number = h.number;
    compos().name = h.name;
    MarkBatchEntrySkipped();
    EndPositionScreen();
    Chai30("STAPEL");
  }
}

void WriteCurrentHandover(const Text<12>& program, std::int32_t programIndex, const Text<50>& title,
                          std::int32_t& status) {
  const Compos& p = compos();
  Handover h;
  h.flags = p.fileKindFlags;
  h.values = p.values;
  h.reals = p.reals;
  h.number = p.number;
  h.text1 = p.text1;
  h.text2 = p.text2;
  h.state = p.state;
  h.name = p.name;
  h.code = p.programCode;
  h.programIndex = programIndex;
  h.version = commal().version;
  h.title = title;
  status = 0;
  for (std::int32_t kind = 1; kind <= 3; ++kind) {
    // Kind 1 fills names[0], which also becomes inputFile. A failure returns before the hand-over
    // file is touched.
    Posnsr(p.number, kind, h.names[static_cast<std::size_t>(kind - 1)], status);
    if (status != 0) return;
  }
  h.inputFile = h.names[0];
  h.programName = program;
  h.programNameLength = static_cast<std::int32_t>(program.trimmedLength());
  Plsir(kHandoverChannel, h, 2, status);
}

}  // namespace vx::project
