/*
 * Turns the shared program state into fixed lines of text and back, so that a following program or
 * a later run can pick it up. A save gathers the records into a struct, formats that as lines and
 * writes them to a channel; a load runs the other way. Line order is the whole format: nothing in
 * a file names its values, so each pair of writer and parser has to list the same fields in the
 * same order. The chain and control file routines expect an open channel, while the last position
 * routines open their own.
 */
#include "project/handover.h"

#include "platform/tessera/tessera.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/fformat.h"

namespace vx::project {
namespace {

// Gives the value in seven columns, so 1.5 becomes two blanks and "1.500". When the formatter
// returns no record, seven asterisks keep the line at its width and the line count unchanged.
std::string RealLine(float v) {
  const auto w = fmt::Write("(F7.3)", {v});
  return w.records.empty() ? std::string(7, '*') : w.records.front();
}

// Looks at the first 14 characters only, so anything further right on the line is ignored. The
// value goes through a local, which leaves v as it was when the line is missing or no number.
bool ReadInt(const std::vector<std::string>& lines, std::size_t i, std::int32_t& v) {
  if (i >= lines.size()) return false;
  std::int32_t x = 0;
  if (!fmt::ReadIntegerLine(lines[i].substr(0, std::min<std::size_t>(lines[i].size(), 14)), x).ok()) return false;
  v = x;
  return true;
}

bool ReadReal(const std::vector<std::string>& lines, std::size_t i, float& v) {
  if (i >= lines.size()) return false;
  float x = 0;
  if (!fmt::Read("(F7.3)", lines[i], {&x}).ok()) return false;
  v = x;
  return true;
}

// Fails only on a missing line; an empty line is a valid, blank text.
template <std::size_t N>
bool ReadText(const std::vector<std::string>& lines, std::size_t i, Text<N>& t) {
  if (i >= lines.size()) return false;
  t = Text<N>(lines[i]);
  return true;
}

}  // namespace

// The lines add up to 43: 1 + 20 settings + 9 integers + 3 reals + 6 texts + 4 batch words. The
// eighth setting is written as 0 and both footers as blanks, whatever s holds. A field added here
// needs the same place in ParseStapcom and a new kStapcomLines.
std::vector<std::string> StapcomLines(const Stapcom& s) {
  std::vector<std::string> l;
  l.push_back(fmt::IntegerLine(s.batchWord));
  for (std::size_t i = 0; i < 20; ++i) l.push_back(fmt::IntegerLine(i == 7 ? 0 : s.settings[i]));
  for (std::int32_t v : {s.positionAction, s.batchInteger1, s.batchInteger2, s.positionNumber, s.pageState,
                         s.batchWordD, s.batchWordC, s.batchWordE, s.flag})
    l.push_back(fmt::IntegerLine(v));
  for (float r : s.reals) l.push_back(RealLine(r));
  l.push_back(s.name.str());
  l.push_back(s.programName.str());
  l.push_back(s.text1.str());
  l.push_back(s.text2.str());
  l.push_back(std::string(80, ' '));
  l.push_back(std::string(80, ' '));
  for (std::int32_t v : s.batchWords) l.push_back(fmt::IntegerLine(v));
  return l;
}

int ParseStapcom(const std::vector<std::string>& lines, Stapcom& s) {
  std::size_t i = 0;
  // The index counts from 0 and the result from 1, so a bad first setting, at index 1, returns 2.
  // The index is advanced before each read, which leaves it on the failed line.
  auto fail = [&] { return static_cast<int>(i) + 1; };
  if (!ReadInt(lines, i, s.batchWord)) return fail();
  for (std::size_t k = 0; k < 20; ++k)
    if (!ReadInt(lines, ++i, s.settings[k])) return fail();
  for (std::int32_t* v : {&s.positionAction, &s.batchInteger1, &s.batchInteger2, &s.positionNumber, &s.pageState,
                          &s.batchWordD, &s.batchWordC, &s.batchWordE, &s.flag})
    if (!ReadInt(lines, ++i, *v)) return fail();
  for (float& r : s.reals)
    if (!ReadReal(lines, ++i, r)) return fail();
  if (!ReadText(lines, ++i, s.name)) return fail();
  if (!ReadText(lines, ++i, s.programName)) return fail();
  if (!ReadText(lines, ++i, s.text1)) return fail();
  if (!ReadText(lines, ++i, s.text2)) return fail();
  if (!ReadText(lines, ++i, s.footer1)) return fail();
  if (!ReadText(lines, ++i, s.footer2)) return fail();
  for (std::int32_t& v : s.batchWords)
    if (!ReadInt(lines, ++i, v)) return fail();
  return 0;
}

void Sstapcom(const Stapcom& s, std::int32_t channel, std::int32_t& status) {
  status = 0;
  // A failed write does not stop the loop, so status ends up with the code of the last failure.
  // The close result counts only when all lines went out.
  for (const auto& l : StapcomLines(s)) {
    if (IoStatus w = WriteLine(channel, l); !w.ok()) status = static_cast<std::int32_t>(w.code);
  }
  std::int32_t c = 0;
  CloseUnit(channel, c);
  if (status == 0) status = c;
}

void Lstapcom(Stapcom& s, std::int32_t channel, std::int32_t& status) {
  std::vector<std::string> lines;
  std::string line;
  // Stops at 43 lines, so further text in the file is ignored. A read that ends early shows up
  // through the parser: an empty file gives status 1.
  while (lines.size() < static_cast<std::size_t>(kStapcomLines) && ReadLine(channel, line).ok())
    lines.push_back(line);
  std::int32_t c = 0;
  CloseUnit(channel, c);
  status = ParseStapcom(lines, s);
}

Stapcom StapcomFromRecords() {
  Stapcom s;
  const Comdru& d = comdru();
  s.batchWord = d.batchWord;
  for (std::size_t i = 0; i < 20; ++i) s.settings[i] = d.settings[i];
  s.positionAction = commal().positionAction;
  s.batchInteger1 = commal().batchInteger1;
  s.batchInteger2 = commal().batchInteger2;
  s.positionNumber = compos().number;
  s.pageState = d.pageState;
  s.batchWordD = d.batchWordD;
  s.batchWordC = d.batchWordC;
  s.batchWordE = d.batchWordE;
  // The flag and the footers have no source among the records and keep the defaults of the struct.
  s.reals = d.batchReals;
  s.name = compos().name;
  s.programName = commal().fileNames[0];
  s.text1 = compos().text1;
  s.text2 = compos().text2;
  s.batchWords = d.batchWords;
  return s;
}

// Not the exact reverse of StapcomFromRecords: the page state, the flag and the footers stay
// behind, and the program name goes to chainedProgram instead of the first file name it was taken
// from.
void StapcomToRecords(const Stapcom& s) {
  Comdru& d = comdru();
  d.batchWord = s.batchWord;
  for (std::size_t i = 0; i < 20; ++i) d.settings[i] = s.settings[i];
  commal().positionAction = s.positionAction;
  commal().batchInteger1 = s.batchInteger1;
  commal().batchInteger2 = s.batchInteger2;
  compos().number = s.positionNumber;
  d.batchWordD = s.batchWordD;
  d.batchWordC = s.batchWordC;
  d.batchWordE = s.batchWordE;
  d.batchReals[0] = s.reals[0];  // the second real is read back and not kept
  d.batchReals[2] = s.reals[2];
  compos().name = s.name;
  commal().chainedProgram = s.programName;
  compos().text1 = s.text1;
  compos().text2 = s.text2;
  d.batchWords = s.batchWords;
}

std::vector<std::string> LastPositionLines(const LastPosition& p) {
  return {fmt::IntegerLine(p.number), p.name.str(), p.text1.str(), p.text2.str(), p.code.str()};
}

// All or nothing: the line count and the number are checked before the first assignment, so a
// false result leaves p untouched.
bool ParseLastPosition(const std::vector<std::string>& lines, LastPosition& p) {
  if (lines.size() < 5) return false;
  std::int32_t n = 0;
  if (!ReadInt(lines, 0, n)) return false;
  p.number = n;
  p.name = Text<16>(Trimmed(lines[1]));
  p.text1 = Text<50>(Trimmed(lines[2]));
  p.text2 = Text<50>(Trimmed(lines[3]));
  p.code = Text<5>(lines[4]);
  return true;
}

// Tests for the file first and opens it for reading only if it is there. Every failure, be it a
// missing file, a failed open or bad lines, runs on to the end, where the channel is closed before
// WriteLastPosition opens it again. The status is then that of the write.
void ReadLastPosition(std::int32_t channel, std::int32_t& status, LastPosition& p) {
  status = 0;
  Openan(channel, status, 5, "LPOSN", kOpenTest, kFormatted, kSequential, 0, 2);
  if (status == 1) {
    // It exists: opened for reading, which a project that may not be written allows.
    status = 0;
    Openan(channel, status, 5, "LPOSN", kOpenOld, kFormatted, kSequential, 0, 2);
    if (status == 0) {
      std::vector<std::string> lines;
      std::string line;
      while (lines.size() < 5 && ReadLine(channel, line).ok()) lines.push_back(line);
      if (ParseLastPosition(lines, p)) return;
    }
  }
  std::int32_t c = 0;
  CloseUnit(channel, c);
  p = LastPosition{};
  WriteLastPosition(channel, status, p);
}

void WriteLastPosition(std::int32_t channel, std::int32_t& status, const LastPosition& p) {
  status = 0;
  Openan(channel, status, 5, "LPOSN", kOpenUnknown, kFormatted, kSequential, 0, 2);
  // Returns with this status still set and nothing written, so a caller can tell it from an
  // ordinary success.
  if (status == kLastPositionReadOnly) return;
  // The open also accepts an existing file, so the position is set to the start before the five
  // lines go out.
  Rewind(channel);
  for (const auto& l : LastPositionLines(p)) (void)WriteLine(channel, l);
  CloseUnit(channel, status);
}

// Each value is replaced only by a line that holds a number in its first five columns. A line that
// does not is reported with its number counted from 1, and reading goes on with the next, so one
// bad line costs one value.
void Lsteun(std::int32_t& pages, std::array<std::int32_t, 3>& values, std::int32_t& counterA,
            std::int32_t channel) {
  std::array<std::int32_t*, 5> targets{&pages, &values[0], &values[1], &values[2], &counterA};
  for (std::size_t i = 0; i < targets.size(); ++i) {
    std::string line;
    if (!ReadLine(channel, line).ok()) return;  // a short file keeps the rest
    std::int32_t v = 0;
    if (!fmt::ReadIntegerLine(line.substr(0, std::min<std::size_t>(line.size(), 5)), v).ok()) {
      tessera::Error_Message(UnitName(channel) + ": Zeile " + std::to_string(i + 1) + " ist keine Zahl.");
      continue;
    }
    *targets[i] = v;
  }
}

std::vector<std::string> SteuernLines(std::int32_t pages, const std::array<std::int32_t, 3>& values,
                                      std::int32_t counterA) {
  return {fmt::IntegerLine(pages), fmt::IntegerLine(values[0]), fmt::IntegerLine(values[1]),
          fmt::IntegerLine(values[2]), fmt::IntegerLine(counterA)};
}

}  // namespace vx::project
