/*
 * Prints the result list: headings, kernel messages and the tables of a wall, read word by word
 * from the shared result array. ResultListWriter::Write goes through the walls, sets the shared
 * wall state and calls the table methods, which find their records through the wall's offset
 * table, format rows with mask texts and pass them to a sink for lines and control codes. Failure
 * state and damaged_ steer the flow: a failing segment cuts a table short, and a broken record
 * makes Write leave the wall at its next check.
 */
#include "masonry/calc/result_tables.h"

#include <algorithm>
#include <cmath>

#include "input/mask_file.h"
#include "masonry/calc/keyword_writer.h"
#include "masonry/calc/list_hooks.h"
#include "masonry/calc/result_array.h"
#include "masonry/calc/result_lines.h"
#include "masonry/kernel/arb8_records.h"
#include "project/printlist.h"
#include "runtime/text.h"

namespace vx::masonry {

namespace {

using namespace result_lines;

int Clamp1to6(int v) { return v >= 1 && v <= 6 ? v : 6; }

}  // namespace

// Mask lines count from 1. A missing line comes back empty, so a mask that could not be read gives
// empty texts instead of an error.
std::string_view ResultMask::Line(int n) const {
  if (n < 1 || static_cast<std::size_t>(n) > lines.size()) return {};
  return lines[static_cast<std::size_t>(n - 1)];
}

std::int32_t ResultMask::Param(int n) const {
  return n >= 1 && n <= 15 ? params[static_cast<std::size_t>(n - 1)] : 0;
}

ResultMaskSource SuiteOutputMasks() {
  return [](int number) {
    ResultMask m;
    const input::MaskScan scan = input::ReadMaskFile(kOutputMaskFile, number);
    if (scan.outcome != input::MaskOutcome::kComplete) return m;
    for (int n = 1; n <= input::kMaskLines; ++n) m.lines.emplace_back(input::msktxt(n).view());
    for (int n = 1; n <= 15; ++n) m.params[static_cast<std::size_t>(n - 1)] = input::mskpar(n);
    return m;
  };
}

// Builds masks from lines already in memory. The lambda owns the lines, so the source may outlive
// the caller's vector; parameters are copied up to the smaller of 15 and the number loaded.
ResultMaskSource MaskFileMasks(std::vector<std::string> fileLines) {
  return [lines = std::move(fileLines)](int number) {
    ResultMask m;
    input::LoadedMask loaded;
    input::PullDefinitions pulls;
    const input::MaskScan scan = input::ScanMask(input::LinesSource(lines), number, loaded, pulls);
    if (scan.outcome != input::MaskOutcome::kComplete) return m;
    for (const auto& l : loaded.lines) m.lines.emplace_back(l.view());
    std::copy_n(loaded.params.begin(), std::min<std::size_t>(15, loaded.params.size()), m.params.begin());
    return m;
  };
}

ListSink PrintListSink() {
  ListSink s;
  s.line = [](std::string_view text) { project::Fnwz7(static_cast<std::int32_t>(text.size()), text); };
  s.control = [](int code, int value, std::string_view text) {
    std::int32_t r = 0;
    project::Zeilzn(code, value, r, static_cast<std::int32_t>(text.size()), text);
  };
  return s;
}

std::string WallStateText(int p, const ResultMask& mask55) {
  if (p < 1 || p > kWalls) return {};
  const std::int64_t w = 2 * static_cast<std::int64_t>(p);
  if (RARRAY().size() < w + 1 || ResultWord(w, 1) != 0) return {};
  const int errorClass = ResultWord(w, 2);
  const int group = ResultWord(w + 1, 1);
  const int detail = ResultWord(w + 1, 2);
  const std::string prefix(Trimmed(mask55.Line(6)));
  if (errorClass != 0 && group == 4) {
    std::string check(Trimmed(detail >= 1 && detail <= 9 ? mask55.Line(9 + detail) : std::string_view{}));
    if (check.empty()) check = "(" + std::to_string(detail) + ")";
    return "   " + prefix + " " + std::string(Trimmed(mask55.Line(3))) + " " + check;
  }
  bool designed = errorClass == 0;
  if (designed) {
    // Entry k+7+n of the block (the PlateLoadList) is 0 for a wall whose
    // design did not run.
    const std::int64_t b0 = ResultWord(p + 21);
    const std::int64_t base = b0 / 4 + 21;
    if (b0 > 0 && b0 % 4 == 0 && base <= RARRAY().size()) {
      const std::int64_t e = base + 1 + ResultWord(base, 1) + ResultWord(base, 2) + 7;
      // The entry is tested against the array size first: a read beyond the end returns 0 and
      // would pass for a wall that was not designed.
      if (ResultWord(base, 1) >= 0 && ResultWord(base, 2) >= 0 && e <= RARRAY().size() && ResultWord(e) == 0)
        designed = false;
    }
  }
  return "   " + prefix + " " + std::string(Trimmed(mask55.Line(designed ? 2 : 4)));
}

// Fixes what holds for the whole list: mode, the switch between governing and full listing, and
// the message masks. Values of print option 8 other than 2 count as 1.
ResultListWriter::ResultListWriter(const Mwein& rec, ResultMaskSource masks, ListSink out)
    : rec_(rec), masks_(std::move(masks)), out_(std::move(out)) {
  mode_ = rec_.InputMode() == 1 ? 1 : 0;
  switch8_ = rec_.PrintOption(8) == 2 ? 2 : 1;
  messages_.mask100 = masks_(100).lines;
  messages_.mask101 = masks_(101).lines;
  marker_ = Padded(messages_.mask100.size() >= 5 ? messages_.mask100[4] : std::string(), 10);
}

void ResultListWriter::Line(std::string_view text) { out_.line(Trimmed(text)); }

void ResultListWriter::Control(int code, int value, std::string_view text) { out_.control(code, value, text); }

// Separate walls lose the first 10 columns before the cut to 66, so they show columns 11 to 76 of
// the row, a wall system columns 1 to 66.
void ResultListWriter::TableLine(std::string_view line80) {
  const std::string l = Mwkurz(line80, mode_);
  Line(std::string_view(l).substr(0, 66));
}

void ResultListWriter::KurzLine(const ResultMask& mask, int n) {
  if (n == 0) return Line("");
  TableLine(Padded(mask.Line(n)));
}

void ResultListWriter::MessageHead() {
  ResultMessageHead(messages_, [this](std::string_view l) { Line(l); });
}

// The result is padded to 80 columns, which the callers rely on when they blank, star or replace
// fixed columns. Of several records the first is used.
std::string ResultListWriter::Format(std::string_view format, std::initializer_list<fmt::Value> values) const {
  const fmt::Written w = fmt::Write(format, values);
  std::string out;
  if (w.status.ok() && !w.records.empty()) return Padded(w.records.front());
  // A format that does not serve: the values in a plain form, so that the
  // list loses no number.
  for (const fmt::Value& v : values)
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, std::string_view>) out += " " + std::string(Trimmed(x));
          else out += " " + std::to_string(x);
        },
        v.get());
  return Padded(out);
}

// Word range from..to, both counted from 1, lies in the array; an empty range counts as outside.
bool ResultListWriter::InFile(std::int64_t from, std::int64_t to) {
  return from >= 1 && to >= from && to <= RARRAY().size();
}

void ResultListWriter::CombinationList() {
  const ResultMask m = masks_(53);
  const int count = Clamp1to6(ResultWord(1, 2));
  Line("");
  Control(9, 5);
  Control(30, 0, std::string_view(Padded(m.Line(1), 44)));
  Line("");
  Control(13, 0);
  Line(m.Line(2));
  Line("");
  Control(14, 0);
  const int lines = count == 4 ? 5 : count;
  int number = 0;
  for (int n = 3; n <= 2 + lines; ++n) {
    if (count == 4 && n == 5) continue;
    std::string l = Padded(m.Line(n));
    l[3] = static_cast<char>('0' + (++number % 10));
    Line(l);
  }
  Control(15, 0);
}

void ResultListWriter::WallHeading(int p, int wall) {
  const ResultMask m = masks_(55);
  std::string h = Format(m.Line(1), {std::string_view(rec_.WallName(wall).view()).substr(0, 10), p});
  const std::size_t width = mode_ == 0 ? 16 : 40;
  h = Padded(h, width);
  Control(9, 5);
  Control(30, 0, h);
  const std::string state = WallStateText(p, m);
  if (!state.empty()) Line(state);
}

// Reports a kernel failure in place of results; 1 tells the caller to stop its table. Level 1 is
// asked before the rows: class 1 prints its message and stops, classes 2 to 6 add two lines of
// mask 101 and let the tables go on to the failing row. Level 0 is asked after that row and prints
// the numbers.
int ResultListWriter::Mw_amat(int level, int row) {
  const FailureState& f = failureState();
  if (f.failureClass == 0) return 0;
  const auto& m100 = messages_.mask100;
  auto l100 = [&](int n) { return n >= 1 && static_cast<std::size_t>(n) <= m100.size() ? std::string_view(m100[static_cast<std::size_t>(n - 1)]) : std::string_view{}; };
  auto cut = [&](std::string s, std::size_t n) {
    if (mode_ == 0) s.erase(0, std::min(n, s.size()));
    return s;
  };
  const float v1 = f.values[0], v2 = f.values[1], v3 = f.values[2];
  if (level == 1) {
    if (f.failureClass == 1) {
      MessageHead();
      Line(cut(Format(l100(12), {f.segment, f.strip, f.combination}), 25));
      Line(v1 > v3 ? Format(l100(13), {v1, v3}) : Format(l100(14), {v1, v2}));
      return 1;
    }
    if (f.failureClass >= 2 && f.failureClass <= 6) {
      Line("");
      Line(messages_.mask101.size() >= 1 ? messages_.mask101[0] : std::string());
      Line(messages_.mask101.size() >= 2 ? messages_.mask101[1] : std::string());
    }
    return 0;
  }
  // In the three-row table the message waits for one row: the third for class 2, the second for
  // the others. Row 0 comes from a table without such rows and passes.
  if (row == 1 || (row == 2 && f.failureClass == 2) || (row == 3 && f.failureClass != 2)) return 0;
  MessageHead();
  const std::string seg16 = cut(Format(l100(16), {f.segment, f.strip, f.combination, v1}), 25);
  switch (f.failureClass) {
    case 2:
      Line(seg16);
      Line(Format(l100(17), {v2}));
      break;
    case 3:
      Line(cut(Format(l100(18), {f.segment, f.strip, f.combination}), 25));
      Line(Format(l100(19), {v1, v2}));
      break;
    case 4:
      Line(cut(Format(l100(20), {f.segment, v1}), 15));
      Line(Format(l100(21), {v2}));
      break;
    case 5:
      Line(seg16);
      Line(Format(l100(22), {v2}));
      break;
    case 6:
      Line(seg16);
      Line(Format(l100(23), {v2}));
      break;
    default:
      break;
  }
  return 1;
}

// Segment entries follow the k cut and 3 level entries, so with k = 5 segment 1 is at wallBase +
// 9. The result is the word before the record, S + 1 its first field; -1 marks a missing or uneven
// offset, and the caller still has to check the record's own extent.
std::int64_t ResultListWriter::SegmentWord(int t) const {
  const ResultListState& s = mwaus();
  const std::int64_t e = s.wallBase + s.positions + 3 + t;
  if (!InFile(e, e)) return -1;
  const std::int64_t entry = ResultWord(e);
  if (entry <= 0 || entry % 4 != 0) return -1;
  return entry / 4;
}

// Whether the whole segment record lies in the file: 8 head words, 70 words per strip and
// combination, 30 words of strip numbers. For m = 3 and 10 strips the end is S + 8 + 2100 + 30 = S
// + 2138. After this test strip and combination records can be read unchecked as long as s and c
// stay in range.
bool ResultListWriter::SegmentFits(std::int64_t S, int m, int strips) const {
  if (S < 0 || strips < 0 || strips > kMaxStrips || m < 1 || m > 6) return false;
  const std::int64_t last = S + 8 + static_cast<std::int64_t>(kCombinationWords) * m * strips + 3 * kStripGroups;
  return InFile(S + 1, last);
}

// Governing strip of combination c from a group of three words behind G, two 16-bit numbers per
// word: c = 1 is the low half of G + 1, c = 2 its high half, c = 3 the low half of G + 2. Stored
// numbers count from 0, the result from 1, and a negative entry gives 0 for no strip.
int ResultListWriter::STREIFEN(std::int64_t G, int c) {
  const int h = c % 2 == 1 ? 1 : 2;
  const int entry = ResultWord(G + (c + 1) / 2, h);
  return entry < 0 ? 0 : entry + 1;
}

// 1 for a segment that is an opening as high as the wall, within 0.00001, so there is no masonry
// to tabulate. Raw code 7 means opening 3; codes up to 4 and numbers outside the input give 0.
int ResultListWriter::Mw_t_o(std::int64_t S, int wall) const {
  const int code = ResultWord(S + 4, 1);
  if (code < 4) return 0;
  const int opening = code - 4;
  if (opening < 1 || opening > kOpeningRows || wall < 1 || wall > kWalls) return 0;
  return std::fabs(rec_.WallHeight(wall) - rec_.OpeningHeight(opening, wall)) < 0.00001f ? 1 : 0;
}

// Picks the combination with the largest ratio of value to limit, looking at the governing strip
// of each group. Equal ratios keep the lower combination, since a new one must lead by more than
// 0.00001; without a ratio above that the result is 1.
int ResultListWriter::GoverningCombination(int m, std::int64_t S, int strips, std::initializer_list<int> groups,
                                           const RatioTerms& terms) const {
  const std::int64_t X = S + 8 + static_cast<std::int64_t>(kCombinationWords) * m * strips;
  double best = 0;
  int result = 1;
  for (int c = 1; c <= m; ++c) {
    int place = 0;
    for (int g : groups) {
      // Counted before the strip is tested, so that place keeps matching its group when an earlier
      // group has no strip.
      ++place;
      const int s = STREIFEN(X + g, c);
      if (s < 1 || s > strips) continue;
      // Records run by strip, then by combination: m = 4, s = 2, c = 3 is record 6 counted from 0,
      // so R = S + 8 + 420.
      const std::int64_t R = S + 8 + static_cast<std::int64_t>(kCombinationWords) * ((s - 1) * m + (c - 1));
      const auto [value, limit] = terms(R, place);
      double ratio = 0;
      if (std::fabs(limit) <= 0.00001) {
        // A value over a limit of 0 governs at once; 0 over 0 counts as 0.
        if (value > 0.00001) return c;
      } else {
        ratio = value / limit;
      }
      if (std::isfinite(ratio) && ratio - best > 0.00001) {
        best = ratio;
        result = c;
      }
    }
  }
  return result;
}

int ResultListWriter::MAX2KOMB(int m, std::int64_t S, int strips) const {
  return GoverningCombination(m, S, strips, {0, 3, 6}, [](std::int64_t R, int p) {
    return std::pair<double, double>(ResultReal(R + p + 12), ResultReal(R + p + 15));
  });
}

// For a break after the table's frame was opened: control 15 still goes out, as after a complete
// table.
void ResultListWriter::DamagedTable(int segment) {
  DamagedBlock(segment);
  Control(15, 0);
}

// Prints the damage message and sets damaged_, which Write tests between its steps to leave the
// wall.
void ResultListWriter::DamagedBlock(int p) {
  damaged_ = true;
  Line("");
  // With the number of the segment or wall where the file broke; without
  // one the line ends after its first sentence.
  std::string text = "   " + std::string(Trimmed(masks_(110).Line(p > 0 ? 16 : 17)));
  if (p > 0) text += " " + std::to_string(p);
  Line(text);
}

// Stress table of the three rows head, middle and foot. It returns 1 after a failure message or
// damage without sending control 15; StressTables sends it then.
int ResultListWriter::MWA_D12(int wall, int m) {
  // The record keeps the places as head, foot, middle, the table prints head, middle, foot, so row
  // 2 reads place 3.
  static constexpr int kPlace[3] = {1, 3, 2};
  const ResultListState& st = mwaus();
  const FailureState& f = failureState();
  loaded_ = masks_(71);
  const ResultMask& k = loaded_;
  Line("");
  Control(9, 7);
  Line(k.Line(switch8_ == 1 ? 1 : 14));
  Line("");
  Control(13, 0);
  for (int n : {2, 3, 4}) KurzLine(k, n);
  Line("");
  Control(14, 0);
  footnote_ = false;
  const int footColumn = k.Param(4);
  for (int t = 1; t <= std::min(st.segments, kMaxSegments); ++t) {
    const bool failing = f.failureClass > 0 && t == f.segment && f.tableKind == 1;
    if (AfterFailingSegment(t)) break;
    const std::int64_t S = SegmentWord(t);
    if (S < 0 || !InFile(S + 1, S + 8)) {
      DamagedBlock(t);
      return 1;
    }
    if (Mw_t_o(S, wall) == 1 || ResultWord(S + 6, 1) == 1) continue;
    const int code = ResultWord(S + 4, 1) + 1;
    const int strips = ResultWord(S + 4, 2);
    if (!SegmentFits(S, m, strips)) {
      DamagedBlock(t);
      return 1;
    }
    const std::int64_t X = S + 8 + static_cast<std::int64_t>(kCombinationWords) * m * strips;
    int first = 1, last = m;
    // False when the failing combination lies outside 1..m, which counts as damage because it
    // would be used as a record index.
    if (!CombinationRange(m, failing, [&] { return MAX2KOMB(m, S, strips); }, first, last)) {
      DamagedBlock(t);
      return 1;
    }
    int rows = 0;
    for (int c = first; c <= last; ++c) {
      const bool failingRow = failing && c == f.combination;
      for (int row = 1; row <= 3; ++row) {
        const int p = kPlace[row - 1];
        const int s = failingRow ? f.strip : STREIFEN(X + 3 * (p - 1), c);
        if (s == 0) continue;
        if (s < 1 || s > strips) {
          DamagedBlock(t);
          return 1;
        }
        // Counts places with a strip. If the earlier combinations had none, the head row of a
        // later one still carries the segment number.
        ++rows;
        if (row == 2 && code > 4) continue;
        const std::int64_t R = S + 8 + static_cast<std::int64_t>(kCombinationWords) * ((s - 1) * m + (c - 1));
        const std::string label = Padded(k.Line(6 + row), 6);
        std::string line = Format(k.Line(6), {t, s, c, std::string_view(label), ResultReal(R + p + 3),
                                              ResultReal(R + p), ResultReal(R + p + 8) * 100.0f,
                                              ResultReal(R + p + 12) / 1000.0f, ResultReal(R + p + 15) / 1000.0f,
                                              ResultReal(S + 3), ResultReal(R + 21)});
        const int flag = ResultWord(R + 12, row == 1 ? 1 : 2);
        if ((row == 1 || row == 3) && flag == 1 && footColumn >= 1 && footColumn <= 80) {
          const std::string_view mark = k.Line(10);
          line[static_cast<std::size_t>(footColumn - 1)] = mark.empty() ? '*' : mark[0];
          footnote_ = true;
        }
        BlankStressRow(line, row, c != first, rows > 1, failingRow);
        TableLine(line);
        if (failingRow && Mw_amat(0, row) == 1) return 1;
        // Compared in the file's unit and rounded to whole numbers: 1234.6 over 1234.4 is 1235
        // over 1234 and gets the marker line, while 1234.4 over 1234.3 does not.
        if (Mwread(ResultReal(R + p + 12), ResultReal(R + p + 15), 0) == 1) {
          std::string ex(80, ' ');
          ex.replace(44, 10, marker_);
          TableLine(ex);
        }
      }
    }
  }
  Control(15, 0);
  if (footnote_) {
    Line("");
    Control(9, 3);
    for (int n : {11, 12, 13}) Line(k.Line(n));
  }
  // k refers to loaded_, which StripLists replaces with mask 130, so the footnotes above must
  // already be printed.
  if (mode_ == 1) StripLists(m);
  return 0;
}

bool ResultListWriter::AfterFailingSegment(int t) {
  // The material search (class 8) has no failing segment: every segment is
  // listed.
  const FailureState& f = failureState();
  return f.failureClass > 0 && f.failureClass != 8 && t > f.segment;
}

// Common start of the segment tables. Three outcomes: damaged set, and the view is not to be used;
// listed false, a segment to pass over; listed true, with code, strip count and X, the word before
// the strip numbers, checked by SegmentFits. Callers test damaged first, since a damaged segment
// also comes back unlisted.
ResultListWriter::SegmentView ResultListWriter::Segment(int t, int wall, int m, bool& damaged) {
  SegmentView v;
  damaged = false;
  v.S = SegmentWord(t);
  if (v.S < 0 || !InFile(v.S + 1, v.S + 8)) {
    damaged = true;
    return v;
  }
  if (Mw_t_o(v.S, wall) == 1 || ResultWord(v.S + 6, 1) == 1) return v;
  v.code = ResultWord(v.S + 4, 1) + 1;
  v.strips = ResultWord(v.S + 4, 2);
  if (!SegmentFits(v.S, m, v.strips)) {
    damaged = true;
    return v;
  }
  v.X = v.S + 8 + static_cast<std::int64_t>(kCombinationWords) * m * v.strips;
  v.listed = true;
  return v;
}

void ResultListWriter::TableFrame(const ResultMask& k, int count, std::initializer_list<int> headings,
                                  std::initializer_list<int> columns) {
  Line("");
  Control(9, count);
  for (int n : headings) Line(k.Line(n));
  Line("");
  Control(13, 0);
  for (int n : columns) KurzLine(k, n);
  Line("");
  Control(14, 0);
}

void ResultListWriter::WallTableFrame(const ResultMask& k, int count, int number, int heading,
                                      std::initializer_list<int> columns) {
  Line("");
  Control(9, count);
  WallHeadingRecord(number, k.Line(heading));
  Line("");
  Control(13, 0);
  for (int n : columns) Line(k.Line(n));
  Line("");
  Control(14, 0);
}

// With switch 1 a segment shows one combination, the failing one or else the governing one, which
// is searched for just then. With switch 2 it shows them all, but stops at the failing one.
bool ResultListWriter::CombinationRange(int m, bool failing, const std::function<int()>& governing, int& first,
                                        int& last) const {
  const FailureState& f = failureState();
  first = 1;
  last = m;
  if (switch8_ == 1) first = last = failing ? f.combination : governing();
  else if (failing) last = f.combination;
  return first >= 1 && last <= m;
}

// Puts the marker on a line of its own below the row, starting at the 1-based column. Nothing is
// printed when value and limit round to the same whole number.
void ResultListWriter::Exceedance(float value, float limit, int column) {
  if (Mwread(value, limit, 0) != 1) return;
  std::string ex(80, ' ');
  ex.replace(static_cast<std::size_t>(column - 1), 10, marker_);
  TableLine(ex);
}

// Stress table of walls with type -1: two places per combination, R + 13 and R + 14, against the
// one limit R + 16.
void ResultListWriter::Mw_a1d1v(int wall, int m) {
  const ResultMask k = masks_(70);
  TableFrame(k, 7, {switch8_ == 1 ? 2 : 11}, {3, 4, 5});
  for (int t = 1; t <= std::min(mwaus().segments, kMaxSegments); ++t) {
    bool damaged = false;
    const SegmentView v = Segment(t, wall, m, damaged);
    if (damaged) return DamagedTable(t);
    if (!v.listed) continue;
    int first = 1, last = m;
    if (switch8_ == 1)
      first = last = GoverningCombination(m, v.S, v.strips, {0, 3}, [](std::int64_t R, int s) {
        return std::pair<double, double>(ResultReal(R + s + 12), ResultReal(R + 16));
      });
    for (int c = first; c <= last; ++c) {
      for (int place = 1; place <= 2; ++place) {
        const int s = STREIFEN(v.X + 3 * (place - 1), c);
        if (s == 0) continue;
        if (s > v.strips) return DamagedTable(t);
        const std::int64_t R = v.S + 8 + static_cast<std::int64_t>(kCombinationWords) * ((s - 1) * m + (c - 1));
        const std::string label = Padded(k.Line(place + 7), 5);
        std::string line = Format(k.Line(7), {t, s, c, std::string_view(label), ResultReal(R + place),
                                              ResultReal(R + place + 12) / 1000.0f, ResultReal(R + 16) / 1000.0f,
                                              ResultReal(R + 21), ResultReal(R + 17), ResultReal(R + 18),
                                              ResultReal(R + 19), ResultReal(R + 20)});
        if (c != first) {
          Blank(line, 1, 3);
          if (place == 1) Blank(line, 41, 66);
        }
        if (place == 2) {
          Blank(line, 1, 3);
          Blank(line, 9, 12);
          Blank(line, 41, 66);
        }
        TableLine(line);
        Exceedance(ResultReal(R + place + 12), ResultReal(R + 16), 30);
      }
    }
  }
  Control(15, 0);
}

// Table of checks with three limits, of which the smallest governs. Row r reads its value at R +
// 5r + 18 and the limits behind it: R + 23 against R + 24 to R + 26 for r = 1, R + 28 against R +
// 29 to R + 31 for r = 2.
void ResultListWriter::Mw_a1s12(int wall, int m) {
  const ResultMask k = masks_(72);
  if (switch8_ == 1) TableFrame(k, 11, {1, 2, 3, 4, 5}, {6, 7, 8});
  else TableFrame(k, 11, {14, 15, 16, 17, 18}, {6, 7, 8});
  auto smallest = [](std::int64_t R, int r) {
    return std::min({ResultReal(R + 5 * r + 19), ResultReal(R + 5 * r + 20), ResultReal(R + 5 * r + 21)});
  };
  for (int t = 1; t <= std::min(mwaus().segments, kMaxSegments); ++t) {
    if (AfterFailingSegment(t)) break;
    bool damaged = false;
    const SegmentView v = Segment(t, wall, m, damaged);
    if (damaged) return DamagedTable(t);
    if (!v.listed) continue;
    int first = 1, last = m;
    if (switch8_ == 1)
      first = last = GoverningCombination(m, v.S, v.strips, {9, 12}, [&](std::int64_t R, int r) {
        return std::pair<double, double>(ResultReal(R + 5 * r + 18), smallest(R, r));
      });
    for (int c = first; c <= last; ++c) {
      for (int r = 1; r <= 2; ++r) {
        const int s = STREIFEN(v.X + 9 + 3 * (r - 1), c);
        if (s == 0) continue;
        if (s > v.strips) return DamagedTable(t);
        const std::int64_t R = v.S + 8 + static_cast<std::int64_t>(kCombinationWords) * ((s - 1) * m + (c - 1));
        const std::string label = Padded(k.Line(r + 10), 5);
        std::string line = Format(k.Line(10), {t, s, c, std::string_view(label), ResultReal(R + r + 6),
                                               ResultReal(R + 5 * r + 17) / 1000.0f, ResultReal(R + 5 * r + 18) / 1000.0f,
                                               ResultReal(R + 5 * r + 19) / 1000.0f, ResultReal(R + 5 * r + 20) / 1000.0f,
                                               ResultReal(R + 5 * r + 21) / 1000.0f});
        if (c != first) Blank(line, 1, 3);
        if (r == 2) {
          Blank(line, 1, 3);
          Blank(line, 9, 13);
        }
        TableLine(line);
        Exceedance(ResultReal(R + 5 * r + 18), smallest(R, r), 52);
      }
    }
  }
  Control(15, 0);
}

// Builds the list of strips in line, which the caller keeps between calls and prints at the end of
// a segment. A false first means the list is still empty: the heading text is used and first
// becomes true. Strip numbers stand at columns 28, 32 and so on to 60, nine to a line.
void ResultListWriter::WRSTREIF(std::string& line, int segment, int strip, bool& first) {
  const ResultMask& k = loaded_;
  auto number = [&](int column, std::string_view format, int value, int width) {
    const std::string v = Format(format, {value});
    line = Padded(line);
    line.replace(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(width), v.substr(0, static_cast<std::size_t>(width)));
  };
  if (!first) {
    first = true;
    lastStripSegment_ = 0;
    line = Padded(k.Line(1));
    Line("");
    number(15, k.Line(9), segment, 2);
    nextColumn_ = 28;
  } else if (segment == lastStripSegment_) {
    nextColumn_ += 4;
    // The tenth number would start at column 64: the full line goes out and a continuation line
    // starts again at column 28.
    if (nextColumn_ > 62) {
      Line(line.substr(0, 66));
      line = Padded(k.Line(2));
      nextColumn_ = 28;
    }
  } else {
    line = Padded(k.Line(3));
    number(15, k.Line(9), segment, 2);
    nextColumn_ = 28;
  }
  number(nextColumn_, k.Line(10), strip, 80 - nextColumn_ + 1);
  lastStripSegment_ = segment;
}

void ResultListWriter::StripLists(int m) {
  const ResultListState& st = mwaus();
  // Pass 1 lists the strips flagged in the low half of R + 12, pass 2 those in the high half; each
  // pass starts its own list.
  for (int pass = 1; pass <= 2; ++pass) {
    bool listed = false, first = false;
    loaded_ = masks_(130);
    std::string line;
    for (int t = 1; t <= std::min(st.segments, kMaxSegments); ++t) {
      const std::int64_t S = SegmentWord(t);
      if (S < 0 || !InFile(S + 1, S + 8) || ResultWord(S + 6, 1) == 1) continue;
      const int strips = ResultWord(S + 4, 2);
      if (!SegmentFits(S, m, strips)) continue;
      bool segmentListed = false;
      for (int s = 1; s <= strips; ++s) {
        for (int c = 1; c <= m; ++c) {
          const std::int64_t R = S + 8 + static_cast<std::int64_t>(kCombinationWords) * ((s - 1) * m + (c - 1));
          if (ResultWord(R + 12, pass) != 1) continue;
          WRSTREIF(line, t, s, first);
          segmentListed = listed = true;
          break;
        }
      }
      // WRSTREIF prints just full lines, so the segment's last line is still pending here.
      if (segmentListed) Line(std::string_view(line).substr(0, std::min<std::size_t>(66, line.size())));
    }
    if (listed) Line(loaded_.Line(pass == 1 ? 4 : 8));
  }
}

// Lists segments shorter than the wall is thick, such as 0.20 long in a wall of 0.24. The first
// match is searched before anything is printed, so a wall without one gets no heading; unreadable
// segments are passed over.
void ResultListWriter::Mw_bes(int wall) {
  const ResultListState& st = mwaus();
  const float d = wall >= 1 && wall <= kWalls ? rec_.WallThickness(wall) : 0.0f;
  auto shortSegment = [&](int t, float& length) {
    const std::int64_t S = SegmentWord(t);
    if (S < 0 || !InFile(S + 1, S + 8)) return false;
    length = ResultReal(S + 2);
    return ResultWord(S + 4, 1) <= 3 && ResultWord(S + 8, 1) != 1 && d - length > 0.00001f;
  };
  const int n = std::min(st.segments, kMaxSegments);
  float length = 0;
  int first = 1;
  while (first <= n && !shortSegment(first, length)) ++first;
  if (first > n) return;
  const ResultMask m = masks_(23);
  Line("");
  Control(9, 2);
  Line(m.Line(mode_ == 0 ? 5 : 4));
  for (int t = first; t <= n; ++t) {
    if (!shortSegment(t, length)) continue;
    Line(mode_ == 1 ? Format(m.Line(2), {t, d, length}) : Format(m.Line(3), {d, length}));
  }
}

void ResultListWriter::WriteSegmentTable(int wall) {
  const ResultMask k = masks_(75);
  WallTableFrame(k, 7, wall, 1, {2, 3, 4});
  for (int t = 1; t <= std::min(mwaus().segments, kMaxSegments); ++t) {
    const std::int64_t S = SegmentWord(t);
    if (S < 0 || !InFile(S + 1, S + 8)) return DamagedTable(t);
    const int code = ResultWord(S + 4, 1) + 1;
    std::string line = Format(k.Line(6), {t, ResultReal(S + 1), ResultReal(S + 2), ResultReal(S + 7), code,
                                          static_cast<std::int32_t>(ResultWord(S + 4, 2)), ResultReal(S + 5) * 100.0f});
    if (code > 4) line.replace(31, 11, Padded(k.Line(7), 11));
    Line(std::string_view(line).substr(0, 66));
  }
  Control(15, 0);
}

// Table of one strip per marked segment for walls with a mark of 1 or 3; without such a mark
// nothing is printed. True means that a class 1 failure ended the block, and Write then leaves out
// the stress tables.
bool ResultListWriter::BasementBlock(int wall, int m) {
  ResultListState& st = mwaus();
  const int n = std::min(st.segments, kMaxSegments);
  bool earth = false;
  for (int t = 1; t <= n && !earth; ++t) {
    const std::int64_t S = SegmentWord(t);
    if (S < 0 || !InFile(S + 1, S + 8)) break;
    const int mark = ResultWord(S + 6, 1);
    earth = mark == 1 || mark == 3;
  }
  if (!earth) return false;
  const ResultMask k = masks_(99);
  const bool simplified = rec_.WallType(wall) == -1;
  Line("");
  Control(9, 9);
  WallHeadingRecord(wall, k.Line(10));
  Line(k.Line(mode_ == 1 ? 1 : 2));
  Line(k.Line(8));
  Line(k.Line(9));
  Line("");
  Control(13, 0);
  KurzLine(k, simplified ? 3 : 4);
  KurzLine(k, 5);
  Line("");
  Control(14, 0);
  for (int t = 1; t <= n; ++t) {
    if (simplified && Mw_amat(1, 0) == 1) {
      Control(15, 0);
      return true;
    }
    const std::int64_t S = SegmentWord(t);
    if (S < 0 || !InFile(S + 1, S + 8)) {
      DamagedBlock(t);
      break;
    }
    if (ResultWord(S + 6, 1) == 0) continue;
    st.segmentMarks[static_cast<std::size_t>(t - 1)] = true;
    const int strips = ResultWord(S + 4, 2);
    // The strip number is stored from 0, so it is raised by 1 before the range test.
    const int s = ResultWord(S + 6, 2) + 1;
    if (!SegmentFits(S, m, strips) || s < 1 || s > strips) {
      DamagedBlock(t);
      break;
    }
    for (int c = 1; c <= m; ++c) {
      const std::int64_t R = S + 8 + static_cast<std::int64_t>(kCombinationWords) * ((s - 1) * m + (c - 1));
      TableLine(Format(k.Line(7), {t, s, c, ResultReal(R + 65), ResultReal(R + 63), ResultReal(R + 64)}));
    }
  }
  Control(15, 0);
  return false;
}

// Finds one of the wall's item lists, whose entries follow the n segment entries: offset 3 is the
// first. Returns L, the word before the count, or -1 when there is no usable entry, or -2 when the
// count's two halves differ or the items run past the file. Callers take -1 as no list and -2 as
// damage.
std::int64_t ResultListWriter::ListWord(int offset, int size, int m, int& items) const {
  const ResultListState& st = mwaus();
  items = 0;
  const std::int64_t e = st.wallBase + 1 + st.positions + offset + st.segments;
  if (!InFile(e, e)) return -1;
  const std::int64_t entry = ResultWord(e);
  if (entry <= 0 || entry % 4 != 0) return -1;
  const std::int64_t L = entry / 4;
  if (!InFile(L + 1, L + 1)) return -1;
  items = ResultWord(L + 1, 1);
  if (items < 0 || items != ResultWord(L + 1, 2) ||
      !InFile(L + 1, L + 1 + static_cast<std::int64_t>(items) * m * size)) {
    items = 0;
    return -2;
  }
  return L;
}

// Shared table for lists whose items carry a value and a limit; the form supplies mask, texts,
// item size and the functions that read them. With switch 1 it shows the combination with the
// largest ratio per item, by the same rule as GoverningCombination.
void ResultListWriter::ItemTable(const ItemTableForm& form, std::int64_t L, int items, int m) {
  const ResultMask k = masks_(form.mask);
  Line("");
  Control(9, form.count);
  for (int n : form.headings) n == 0 ? Line("") : Line(k.Line(n));
  Line("");
  Control(13, 0);
  for (int n : form.columns) KurzLine(k, n);
  Line("");
  Control(14, 0);
  for (int i = 1; i <= items; ++i) {
    // Items run by number, then by combination: with size 6 and m = 3, item 2 and combination 2
    // start behind word L + 1 + 18 + 6 = L + 25.
    auto Q = [&](int c) { return L + 1 + static_cast<std::int64_t>(i - 1) * m * form.size + static_cast<std::int64_t>(c - 1) * form.size; };
    int first = 1, last = m;
    if (switch8_ == 1) {
      double best = 0;
      first = 1;
      for (int c = 1; c <= m; ++c) {
        const double value = form.value(Q(c)), limit = form.limit(Q(c));
        if (std::fabs(limit) <= 0.00001) {
          if (value > 0.00001) {
            first = c;
            break;
          }
          continue;
        }
        const double ratio = value / limit;
        if (std::isfinite(ratio) && ratio - best > 0.00001) best = ratio, first = c;
      }
      last = first;
    }
    for (int c = first; c <= last; ++c) {
      std::string line = form.row(k, Q(c), c);
      if (c != first) Blank(line, 1, 5);
      TableLine(line);
      Exceedance(static_cast<float>(form.value(Q(c))), static_cast<float>(form.limit(Q(c))), form.markerColumn);
    }
  }
  Control(15, 0);
}

void ResultListWriter::Mw_a1zsp(int wall, int m) {
  int items = 0;
  const std::int64_t L = ListWord(3, 6, m, items);
  if (L == -2) return DamagedBlock(0);
  if (L < 0 || items == 0) return;
  const bool simplified = rec_.WallType(wall) == -1;
  ItemTableForm form;
  form.mask = 76;
  form.count = simplified ? 9 : 14;
  form.headings = simplified ? std::vector<int>{1, 0, 2} : std::vector<int>{1, 0, 3, 4, 5, 6, 7, 8};
  form.columns = simplified ? std::vector<int>{9, 10, 11} : std::vector<int>{14, 15, 16};
  form.size = 6;
  form.markerColumn = 53;
  form.value = [](std::int64_t Q) { return static_cast<double>(ResultReal(Q + 4)); };
  form.limit = [](std::int64_t Q) { return static_cast<double>(std::min(ResultReal(Q + 5), ResultReal(Q + 6))); };
  form.row = [this](const ResultMask& k, std::int64_t Q, int c) {
    return Format(k.Line(13), {ResultWord(Q + 1, 1) + 1, c, ResultReal(Q + 3), ResultReal(Q + 2) / 1000.0f,
                               ResultReal(Q + 4) / 1000.0f, ResultReal(Q + 5) / 1000.0f, ResultReal(Q + 6) / 1000.0f});
  };
  ItemTable(form, L, items, m);
}

void ResultListWriter::Mw_a1sch(int wall, int m) {
  int items = 0;
  const std::int64_t L = ListWord(5, 10, m, items);
  if (L == -2) return DamagedBlock(0);
  if (L < 0 || items == 0) return;
  const bool simplified = rec_.WallType(wall) == -1;
  ItemTableForm form;
  form.mask = 77;
  form.count = 7;
  form.headings = {1};
  form.columns = simplified ? std::vector<int>{2, 3, 4} : std::vector<int>{7, 8, 9};
  form.size = 10;
  form.markerColumn = 51;
  form.value = [](std::int64_t Q) { return static_cast<double>(ResultReal(Q + 6)); };
  form.limit = [simplified](std::int64_t Q) {
    // A third limit, Q + 9, takes part outside type -1, matching the extra column printed there.
    const float two = std::min(ResultReal(Q + 7), ResultReal(Q + 8));
    return static_cast<double>(simplified ? two : std::min(two, ResultReal(Q + 9)));
  };
  form.row = [this, simplified](const ResultMask& k, std::int64_t Q, int c) {
    const std::int32_t segment = ResultWord(Q + 1, 1) + 1;
    if (simplified)
      return Format(k.Line(6), {segment, c, ResultReal(Q + 4), ResultReal(Q + 10), ResultReal(Q + 5) / 1000.0f,
                                ResultReal(Q + 6) / 1000.0f, ResultReal(Q + 7) / 1000.0f, ResultReal(Q + 8) / 1000.0f});
    return Format(k.Line(11), {segment, c, ResultReal(Q + 4), ResultReal(Q + 10), ResultReal(Q + 5) / 1000.0f,
                               ResultReal(Q + 6) / 1000.0f, ResultReal(Q + 7) / 1000.0f, ResultReal(Q + 8) / 1000.0f,
                               ResultReal(Q + 9) / 1000.0f});
  };
  ItemTable(form, L, items, m);
}

// Heading and two tables for the point loads. 1 means the list was damaged or a failure message
// ended the first table; the second is then left out and StressTables sends control 15.
int ResultListWriter::PointLoadTables(int wall, int m) {
  int items = 0;
  const std::int64_t L = ListWord(4, kPointLoadWords, m, items);
  if (L == -2) {
    DamagedBlock(0);
    return 1;
  }
  if (L < 0 || items == 0) return 0;
  Line("");
  Control(9, 9);
  Line(masks_(73).Line(2));
  if (Mw_a1ls(wall, m, L, items) == 1) return 1;
  Mw_a1dls(wall, m, L, items);
  return 0;
}

// Table of the point loads whose high half of Q + 1 is not 0. It appears when at least one load
// has the mark 1 in its first combination; otherwise the result is 0 and PointLoadTables goes on
// to the next table.
int ResultListWriter::Mw_a1ls(int wall, int m, std::int64_t L, int items) {
  const FailureState& f = failureState();
  auto Q = [&](int i, int c) {
    return L + 1 + static_cast<std::int64_t>(i - 1) * m * kPointLoadWords + static_cast<std::int64_t>(c - 1) * kPointLoadWords;
  };
  bool nearHead = false;
  for (int i = 1; i <= items && !nearHead; ++i) nearHead = ResultWord(Q(i, 1) + 1, 2) == 1;
  if (!nearHead) return 0;
  const bool simplified = rec_.WallType(wall) == -1;
  const ResultMask k = masks_(74);
  Line("");
  Control(9, 7);
  Line(k.Line(switch8_ == 1 ? 1 : 12));
  Line("");
  Control(13, 0);
  for (int n : simplified ? std::vector<int>{2, 3, 4} : std::vector<int>{7, 8, 9}) Line(k.Line(n));
  Line("");
  Control(14, 0);
  for (int i = 1; i <= items; ++i) {
    if (ResultWord(Q(i, 1) + 1, 2) == 0) continue;
    // Point load i is table kind i + 2, so the first load is kind 3; the segment is stored from 0.
    const bool failing = f.failureClass > 0 && ResultWord(Q(i, 1) + 1, 1) + 1 == f.segment && f.tableKind == i + 2;
    if (failing && (f.combination < 1 || f.combination > m)) {
      DamagedBlock(0);
      return 1;
    }
    int first = 1, last = m;
    if (switch8_ == 1) {
      if (failing) {
        first = last = f.combination;
      } else {
        double best = 0;
        for (int c = 1; c <= m; ++c) {
          const double v = ResultReal(Q(i, c) + 13), lim = ResultReal(Q(i, c) + 14);
          if (std::fabs(lim) <= 0.00001) {
            if (v > 0.00001) {
              first = c;
              break;
            }
            continue;
          }
          if (v / lim - best > 0.00001) best = v / lim, first = c;
        }
        last = first;
      }
    } else if (failing) {
      last = f.combination;
    }
    for (int c = first; c <= last; ++c) {
      const std::int64_t q = Q(i, c);
      // Start plus half the length: 1.00 and 0.40 give a centre of 1.20.
      const float centre = ResultReal(q + 2) + ResultReal(q + 3) / 2.0f;
      std::string line =
          simplified ? Format(k.Line(6), {centre, c, ResultReal(q + 9), ResultReal(q + 13) / 1000.0f,
                                          ResultReal(q + 14) / 1000.0f, ResultReal(q + 12), ResultReal(q + 16),
                                          ResultReal(q + 17), ResultReal(q + 18), ResultReal(q + 19)})
                     : Format(k.Line(11), {centre, c, ResultReal(q + 10), ResultReal(q + 9), ResultReal(q + 11) * 100.0f,
                                           ResultReal(q + 13) / 1000.0f, ResultReal(q + 14) / 1000.0f,
                                           ResultReal(q + 15), ResultReal(q + 12)});
      if (c != first) Blank(line, 1, 7);
      const bool failingRow = failing && c == f.combination;
      if (failingRow) Blank(line, 27, 80);
      Line(std::string_view(line).substr(0, 66));
      if (failingRow && Mw_amat(0, 0) == 1) return 1;
      if (Mwread(ResultReal(q + 13), ResultReal(q + 14), 0) == 1) {
        std::string ex(80, ' ');
        ex.replace(simplified ? 20 : 34, 10, marker_);
        Line(std::string_view(ex).substr(0, 66));
      }
    }
  }
  Control(15, 0);
  return 0;
}

// Second table of the same items, with value Q + 7 and limit Q + 8. Loads without the mark of the
// first table are listed too, and a kernel failure does not shorten it.
void ResultListWriter::Mw_a1dls(int wall, int m, std::int64_t L, int items) {
  const bool simplified = rec_.WallType(wall) == -1;
  const ResultMask k = masks_(78);
  Line("");
  Control(9, 6);
  Line(k.Line(1));
  Line("");
  Control(13, 0);
  Line(k.Line(2));
  Line(k.Line(3));
  Line("");
  Control(14, 0);
  for (int i = 1; i <= items; ++i) {
    auto Q = [&](int c) {
      return L + 1 + static_cast<std::int64_t>(i - 1) * m * kPointLoadWords + static_cast<std::int64_t>(c - 1) * kPointLoadWords;
    };
    int first = 1, last = m;
    if (switch8_ == 1) {
      double best = 0;
      for (int c = 1; c <= m; ++c) {
        const double v = ResultReal(Q(c) + 7), lim = ResultReal(Q(c) + 8);
        if (std::fabs(lim) <= 0.00001) {
          if (v > 0.00001) {
            first = c;
            break;
          }
          continue;
        }
        if (v / lim - best > 0.00001) best = v / lim, first = c;
      }
      last = first;
    }
    for (int c = first; c <= last; ++c) {
      const std::int64_t q = Q(c);
      std::string line = Format(k.Line(5), {ResultReal(q + 2), ResultReal(q + 4), ResultReal(q + 3) * 100.0f, c,
                                            ResultReal(q + 5), ResultReal(q + 7) / 1000.0f, ResultReal(q + 8) / 1000.0f});
      if (c != first) Blank(line, 1, 30);
      Line(std::string_view(line).substr(0, 66));
      if (Mwread(ResultReal(q + 7), ResultReal(q + 8), 0) == 1) {
        std::string ex(80, ' ');
        ex.replace(49, 10, marker_);
        Line(std::string_view(ex).substr(0, 66));
      }
      if (simplified && ResultReal(q + 6) > 0.00001f) Line(Format(k.Line(6), {ResultReal(q + 6)}));
    }
  }
  Control(15, 0);
}

// Reads strip 1 of segment 1, one row per combination. After a kernel failure of whatever class
// nothing is printed.
void ResultListWriter::Mw_a1sgr(int wall, int m) {
  if (failureState().failureClass > 0 || mwaus().segments < 1) return;
  const std::int64_t S = SegmentWord(1);
  if (S < 0 || !InFile(S + 1, S + 8)) return DamagedBlock(1);
  const int strips = ResultWord(S + 4, 2);
  if (strips < 1 || !SegmentFits(S, m, strips)) return DamagedBlock(1);
  const bool simplified = rec_.WallType(wall) == -1;
  const ResultMask k = masks_(79);
  Line("");
  Control(9, 6);
  Line(k.Line(1));
  Line("");
  Control(13, 0);
  for (int n : simplified ? std::vector<int>{2, 3} : std::vector<int>{6, 7}) Line(k.Line(n));
  Line("");
  Control(14, 0);
  bool star = false;
  for (int c = 1; c <= m; ++c) {
    const std::int64_t R = S + 8 + static_cast<std::int64_t>(kCombinationWords) * (c - 1);
    std::string line;
    if (simplified) {
      line = Format(k.Line(5), {c, ResultReal(R + 1), ResultReal(R + 2)});
    } else {
      line = Format(k.Line(9), {c, ResultReal(R + 1), ResultReal(R + 3), ResultReal(R + 2), ResultReal(R + 4),
                                ResultReal(R + 6), ResultReal(R + 5), ResultReal(R + 7), ResultReal(R + 8)});
      // Stars in columns 35 and 51 mark the two flags of R + 12 and bring in the footnote of mask
      // 66.
      if (ResultWord(R + 12, 1) == 1) line[34] = '*', star = true;
      if (ResultWord(R + 12, 2) == 1) line[50] = '*', star = true;
    }
    Line(std::string_view(line).substr(0, 66));
  }
  Control(15, 0);
  if (star) {
    const ResultMask m66 = masks_(66);
    Line("");
    Control(9, 3);
    for (int n : {10, 11, 12}) Line(m66.Line(n));
  }
}

// Reads the words ahead of wallBase, so ReadWallValues must have run. The result, also kept in the
// wall state, tells Write to put a note in place of the later tables. The opening marks are
// cleared first because they would otherwise carry over from the wall before.
bool ResultListWriter::Mw_a1w() {
  openingMarks_.fill(false);
  const std::int64_t base = mwaus().wallBase;
  if (!InFile(base - 6, base - 4)) return false;
  const bool notTabulated = ResultWord(base - 6, 1) == 3 && ResultWord(base - 6, 2) == 1;
  if (ResultWord(base - 4, 1) == 2) {
    const ResultMask m = masks_(110);
    const int bits = ResultWord(base - 4, 2);
    Line("");
    Control(9, 3);
    Line(m.Line(10));
    std::string line = Padded(m.Line(11));
    std::size_t column = 28, lastComma = std::string::npos;
    // Bit n stands for number n + 1: bits = 5 sets 1 and 3, written at indexes 28 and 31 with a
    // comma behind each.
    for (int n = 0; n <= 8; ++n) {
      if ((bits & (1 << n)) == 0) continue;
      line[column] = static_cast<char>('1' + n);
      line[column + 1] = ',';
      lastComma = column + 1;
      column += 3;
      openingMarks_[static_cast<std::size_t>(n)] = true;
    }
    // Blanks from the last comma on, as lastComma is an index and Blank counts columns from 1.
    if (lastComma != std::string::npos) Blank(line, static_cast<int>(lastComma) + 1, 80);
    Line(std::string_view(line).substr(0, 66));
    Line(m.Line(12));
  }
  mwaus().notTabulated = notTabulated;
  return notTabulated;
}

// Writes the checks of one wall. With switch 2 the tables run twice, first with the combinations
// in full and then, after switch8_ drops to 1, with the governing one; Write sets switch8_ back
// for the next wall. Walls of type -1 take one stress table, others the three-row table and the
// checks that follow it.
void ResultListWriter::StressTables(int p, int wall) {
  const ResultListState& st = mwaus();
  ResultMask m70 = masks_(70);
  Line("");
  Control(9, 13 - 2 * switch8_);
  Line(m70.Line(1));
  if (Mw_amat(1, 0) == 1) {
    mwaus().stop = true;
    return;
  }
  const int passes = switch8_ == 2 ? 2 : 1;
  for (int pass = 1; pass <= passes; ++pass) {
    if (switch8_ == 1) {
      m70 = masks_(70);
      Line("");
      Control(9, 9);
      Line(m70.Line(10));
    }
    if (rec_.WallType(wall) == -1) {
      Mw_a1d1v(wall, st.combinations);
      if (damaged_) break;
    } else {
      if (MWA_D12(wall, st.combinations) == 1) {
        Control(15, 0);
        break;
      }
      Mw_a1s12(wall, st.combinations);
      if (damaged_) break;
      if (rec_.PrintOption(1) != 3 && Mw_zusat(st.combinations)) {
        Control(9, 10);
        Line("");
        Line(masks_(73).Line(1));
        if ((HasZdStrips(st.combinations) && Mw_a1zd(wall, st.combinations) == 1) ||
            (HasZsStrips(st.combinations) && Mw_a1zs(wall, st.combinations) == 1)) {
          Control(15, 0);
          break;
        }
      }
    }
    if (PointLoadTables(wall, st.combinations) == 1) {
      Control(15, 0);
      break;
    }
    // A list whose counts break ends the wall's tables with its message.
    Mw_a1zsp(wall, st.combinations);
    if (damaged_) break;
    Mw_a1sch(wall, st.combinations);
    if (damaged_) break;
    if (switch8_ == 2) switch8_ = 1;
  }
  (void)p;
}

// Drives the list between control 23 and control 2, which also closes the early exits. Per wall
// the order matters: message, wall values, levels, opening marks, then the tables that use them. A
// wall with damage or a finished message is normally left with continue, so the next wall still
// gets its turn.
void ResultListWriter::Write(bool passLimit) {
  Control(23, 2, "");
  const ListLineSink lines = [this](std::string_view l) { Line(l); };
  if (passLimit) {
    MessageHead();
    Line(KernelErrorLine(messages_, 0, -1, 1001, 9, 4));
  }
  if (RARRAY().size() == 0) {
    Control(2, 0, "");
    return;
  }
  // The input-error form has no header of walls: its message is printed
  // once for the position, in either mode (its wall count is 0).
  if (RARRAY().size() < kHeaderWords) {
    Mw_aerr(1, mode_, messages_, lines);
    Control(2, 0, "");
    return;
  }
  const int switch1 = rec_.PrintOption(1);
  ProgressStart(messages_.mask100.size() >= 4 ? std::string_view(messages_.mask100[3]) : std::string_view{});
  if (switch1 != 3) CombinationList();
  if (switch1 != 3 && mode_ == 1 && rec_.PrintOption(15) != 0 && listHooks().systemDrawing)
    listHooks().systemDrawing(rec_);
  const int count = std::min(mode_ == 1 ? ResultWord(1, 1) : rec_.WallCount(), kWalls);
  // StressTables may lower switch8_, so the value is restored per wall and at the end.
  const int saved8 = switch8_;
  for (int p = 1; p <= count; ++p) {
    // In a wall system p numbers the rows and the blocks of the file, while wall is the input's
    // wall; a row without a valid wall is passed over.
    const int wall = mode_ == 1 ? (p <= kSystemRows ? rec_.SystemRowWall(p) : 0) : p;
    if (wall < 1 || wall > kWalls) continue;
    // After a wall whose load take-over failed, the kernel leaves the later
    // walls of a wall system at placeholder offsets: the list ends there.
    if (p > 1 && ResultWord(p + 21) == arb8::PlaceholderOffset(p - 1)) break;
    ResultListState& st = mwaus();
    st.stop = false;
    st.segmentMarks.fill(false);
    switch8_ = saved8;
    damaged_ = false;
    if (switch1 != 3) {
      Line("");
      if (p > 1) Line("");
      WallHeading(p, wall);
    }
    ProgressWall(p, rec_.WallName(wall).view());
    const int r = Mw_aerr(p, mode_, messages_, lines);
    if (r == 1) {
      // The input-error form has no wall blocks, and after a wall whose load
      // take-over failed the blocks are placeholders: nothing more to read.
      if (RARRAY().size() < 32 || ResultWord(p + 21) == 0) break;
      continue;
    }
    const std::int64_t b0 = ResultWord(p + 21);
    if (b0 <= 0 || b0 % 4 != 0 || !InFile(b0 / 4 + 21, b0 / 4 + 21)) {
      DamagedBlock(p);
      continue;
    }
    listProgress().SetStep("  Text");
    listProgress().Show();
    ReadWallValues(b0);
    // st is the state that ReadWallValues has just filled. The limits matter to what follows: more
    // than 6 combinations would run past the six values that the level and cut records hold.
    if (st.segments < 0 || st.segments > kMaxSegments || st.positions < 0 || st.combinations < 1 ||
        st.combinations > 6 || !InFile(st.summaryBase, st.summaryBase + 2)) {
      DamagedBlock(p);
      continue;
    }
    Mw_teil(wall);
    const bool notTabulated = Mw_a1w();
    // A system wall counts as tabulated when its first flag is not 0; separate walls count without
    // a flag.
    const bool tabulated = mode_ == 0 || (p <= kSystemRows && rec_.SystemRowFlag1(p) != 0);
    if (switch1 != 3 && tabulated) {
      if (!notTabulated) Mw_asch(st.summaryBase, wall, wall);
      Mw_adeck(st.combinations, wall, wall);
      if (mode_ == 1) WriteSegmentTable(wall);
    }
    if (damaged_) continue;
    if (mode_ == 1 && p <= kSystemRows) {
      const int stack = rec_.SystemRowFlag1(p);
      // The last wall of the system gets the cut table and drawing even with flag 0, while the
      // level table asks for flag 1.
      const bool lastSystemWall = p == count && stack == 0;
      st.lastSystemWall = lastSystemWall;
      if (rec_.PrintOption(2) == 1 && (stack == 1 || lastSystemWall)) Mw_a1n1(st.combinations, wall, wall);
      if (rec_.PrintOption(16) != 0 && (stack == 1 || lastSystemWall)) ResultDrawing(p, wall, 1);
      if (rec_.PrintOption(3) == 1 && stack == 1) Mw_a1n2(wall, st.combinations, wall);
      if (rec_.PrintOption(17) != 0 && stack == 1) ResultDrawing(p, wall, 2);
    }
    if (damaged_) continue;
    if (notTabulated) {
      Line("");
      Line(masks_(110).Line(14));
      continue;
    }
    if (mode_ == 1) SystemTables(p, wall);
    if (mode_ == 0 && rec_.PrintOption(9) == 1) Mw_a1sgr(wall, st.combinations);
    if (damaged_) continue;
    // When the block ended with a failure message, the stress tables are skipped, but Mw_bes still
    // runs.
    if (rec_.PrintOption(10) != 0 && tabulated && rec_.EarthSwitch(wall) == 1 &&
        BasementBlock(wall, st.combinations)) {
      Mw_bes(wall);
      continue;
    }
    if (damaged_) continue;
    if (rec_.PrintOption(10) != 0 && tabulated) StressTables(p, wall);
    Mw_bes(wall);
  }
  switch8_ = saved8;
  Control(2, 0, "");
}

// The result drawings of a wall of the wall system: kind 1 (switch 16) for
// a position that is designed (StackChoice 1) or the last one of the system,
// kind 2 (switch 17) for a designed position.
void ResultListWriter::ResultDrawing(int p, int wall, int kind) {
  // Does nothing without an installed hook. The opening marks are passed on, so Mw_a1w has to run
  // for the wall before.
  const ListHooks& hooks = listHooks();
  if (!hooks.resultDrawing || p > kSystemRows) return;
  hooks.resultDrawing(rec_, p, wall, kind, mwaus().combinations, openingMarks_);
}

}  // namespace vx::masonry
