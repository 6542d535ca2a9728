// The further outputs of a wall in the result list: the tables of the
// horizontal-force case, the summary of the wall's masonry and material
// values, the slab bearings with the earth pressure and the plate loads, and
// the extra tables of a wall of a wall system.
#include <cmath>

#include "masonry/calc/result_array.h"
#include "masonry/calc/result_lines.h"
#include "masonry/calc/result_tables.h"
#include "masonry/input/rules.h"
#include "runtime/numconv.h"
#include "runtime/text.h"

namespace vx::masonry {

using namespace result_lines;

namespace {

// Margin for comparing a wall height with 3.5, so that a height a rounding error above 3.5 still
// counts as low.
constexpr float kTol = 0.00001f;

// kN/m2 to MN/m2, taken to the nearest integer.
std::int32_t Mega(float v) { return RoundHalfAway(static_cast<double>(v) / 1000.0); }

}  // namespace

// Code 3 gets the blank of the default branch; Mw_adeck skips a side with that code before it
// prints a letter for it.
char SupportCodeLetter(int code) {
  switch (code) {
    case 0: return 'S';
    case 1: return 'G';
    case 2: return 'N';
    default: return ' ';
  }
}

// Tells whether a table that reads strip group g would have a row to show. It looks at the
// segments up to the failing one and stops at the first entry that is not 0. Segments whose words
// do not lie in the file, or whose word S + 6 starts with 1, are passed over and do not count as
// damage here.
bool ResultListWriter::HasStripsInGroup(int m, int g) const {
  for (int t = 1; t <= std::min(mwaus().segments, kMaxSegments); ++t) {
    if (AfterFailingSegment(t)) break;
    const std::int64_t S = SegmentWord(t);
    if (S < 0 || !InFile(S + 1, S + 8) || ResultWord(S + 6, 1) == 1) continue;
    const int strips = ResultWord(S + 4, 2);
    if (!SegmentFits(S, m, strips)) continue;
    // The strip index stands behind the result blocks: 8 header words, then m * strips blocks of
    // kCombinationWords words. With m = 2 and 3 strips, X lies 6 blocks past S + 8.
    const std::int64_t X = S + 8 + static_cast<std::int64_t>(kCombinationWords) * m * strips;
    for (int c = 1; c <= m; ++c)
      if (STREIFEN(X + g, c) != 0) return true;
  }
  return false;
}

// Group 15 is the head row of Mw_a1zd, so middle or foot strips alone (21, 18) do not make this
// true. The same holds for group 24, the head row of Mw_a1zs, in HasZsStrips.
bool ResultListWriter::HasZdStrips(int m) const { return HasStripsInGroup(m, 15); }
bool ResultListWriter::HasZsStrips(int m) const { return HasStripsInGroup(m, 24); }

// Codes 2 and 3 count as side-held. Segments that cannot be read are skipped, so a wall without a
// readable segment gives true. Mw_asch uses this to decide whether a low wall needs its slab
// moduli.
bool ResultListWriter::NoSideHeldSegment() const {
  for (int t = 1; t <= std::min(mwaus().segments, kMaxSegments); ++t) {
    const std::int64_t S = SegmentWord(t);
    if (S < 0 || !InFile(S + 1, S + 8)) continue;
    const int code = ResultWord(S + 4, 1);
    if (code == 2 || code == 3) return false;
  }
  return true;
}

// Lists edge stress against permissible stress at head, middle and foot. It returns 1 when damage
// or the failure message ends the listing, and 0 once the table is closed. Places are stored as
// head, foot, middle but printed as head, middle, foot, which kPlace translates: row 2 gives p =
// 3, so its strip comes from group 21, its stress from R + 42 and its limit from R + 20.
int ResultListWriter::Mw_a1zd(int wall, int m) {
  static constexpr int kPlace[3] = {1, 3, 2};
  // The permissible stress of the horizontal-force case by place: head,
  // foot, middle.
  static constexpr int kPermissible[3] = {43, 19, 20};
  const FailureState& f = failureState();
  const ResultMask k = masks_(71);
  TableFrame(k, 7, {switch8_ == 1 ? 1 : 14}, {2, 3, 4});
  const int footColumn = k.Param(4);
  bool footnote = false;
  // Reached when the segments run out or the loop breaks behind a failing segment. The footnote
  // lines appear only if some row received the mark; the returns of 1 do not pass through here.
  auto close = [&] {
    if (footnote) {
      Line("");
      Control(9, 3);
      for (int n : {11, 12, 13}) Line(k.Line(n));
    }
    Control(15, 0);
  };
  for (int t = 1; t <= std::min(mwaus().segments, kMaxSegments); ++t) {
    // A failure belongs to this table only with table kind 2; one of another kind leaves the rows
    // of its segment unshortened.
    const bool failing = f.failureClass > 0 && t == f.segment && f.tableKind == 2;
    if (AfterFailingSegment(t)) break;
    bool damaged = false;
    const SegmentView v = Segment(t, wall, m, damaged);
    if (damaged) {
      DamagedBlock(t);
      return 1;
    }
    if (!v.listed) continue;
    auto permissible = [](std::int64_t R, int p) { return ResultReal(R + kPermissible[p - 1]); };
    int first = 1, last = m;
    // The groups are given in place order, not print order, because the callback uses p for the
    // stress at R + p + 39 and for the permissible stress.
    const auto governing = [&] {
      return GoverningCombination(m, v.S, v.strips, {15, 18, 21}, [&](std::int64_t R, int p) {
        return std::pair<double, double>(ResultReal(R + p + 39), permissible(R, p));
      });
    };
    if (!CombinationRange(m, failing, governing, first, last)) {
      DamagedBlock(t);
      return 1;
    }
    for (int c = first; c <= last; ++c) {
      const bool failingRow = failing && c == f.combination;
      for (int row = 1; row <= 3; ++row) {
        const int p = kPlace[row - 1];
        // In the failing combination the strip comes from the failure record for all three rows,
        // not from the strip index.
        const int s = failingRow ? f.strip : STREIFEN(v.X + 15 + 3 * (p - 1), c);
        // An empty entry drops this one row and the loop goes on, unlike in Mw_a1zs, where it ends
        // the segment.
        if (s == 0) continue;
        // The strip number must be within range before R is formed from it, or the reads below
        // would land outside this segment's blocks.
        if (s < 1 || s > v.strips) {
          DamagedBlock(t);
          return 1;
        }
        if (row == 2 && v.code > 4) continue;
        // The combinations of one strip lie side by side. With m = 2, strip 2 and combination 1
        // the block starts 2 * kCombinationWords words past S + 8.
        const std::int64_t R = v.S + 8 + static_cast<std::int64_t>(kCombinationWords) * ((s - 1) * m + (c - 1));
        const std::string label = Padded(k.Line(6 + row), 6);
        std::string line =
            Format(k.Line(6), {t, s, c, std::string_view(label), ResultReal(R + p + 32), ResultReal(R + p),
                               ResultReal(R + p + 35) * 100.0f, ResultReal(R + p + 39) / 1000.0f,
                               permissible(R, p) / 1000.0f, 1.5f, ResultReal(R + 44)});
        // The two halves of R + 39 flag the head and the foot; the middle row has no flag. The
        // column comes from the mask and counts from 1, so it is checked before it serves as an
        // index.
        if ((row == 1 || row == 3) && ResultWord(R + 39, row == 1 ? 1 : 2) == 1 && footColumn >= 1 &&
            footColumn <= 80) {
          const std::string_view mark = k.Line(10);
          line[static_cast<std::size_t>(footColumn - 1)] = mark.empty() ? '*' : mark[0];
          footnote = true;
        }
        // No row counter: the segment number goes on every later combination.
        BlankStressRow(line, row, c != first, true, failingRow);
        TableLine(line);
        // The row is written first so that the message follows it. While Mw_amat does not return
        // 1, the next row of the failing combination is still listed.
        if (failingRow && Mw_amat(0, row) == 1) return 1;
        // Adds a line below the row when the stress is too high: 2100.4 against 2000 puts the
        // arrow in column 45.
        Exceedance(ResultReal(R + p + 39), permissible(R, p), 45);
      }
    }
  }
  close();
  return 0;
}

// Lists the shear stress at head (r = 1) and foot (r = 2), with the same return values as Mw_a1zd.
// The values of a row lie 5 words apart: the stress is at R + 46 for the head and R + 51 for the
// foot, and the three limits follow it directly.
int ResultListWriter::Mw_a1zs(int wall, int m) {
  const FailureState& f = failureState();
  const ResultMask k = masks_(72);
  TableFrame(k, 7, {switch8_ == 1 ? 13 : 19}, {6, 7, 8});
  // The lowest of the three limits decides, both for the choice of the governing combination and
  // for the exceedance line.
  auto smallest = [](std::int64_t R, int r) {
    return std::min({ResultReal(R + 5 * r + 42), ResultReal(R + 5 * r + 43), ResultReal(R + 5 * r + 44)});
  };
  for (int t = 1; t <= std::min(mwaus().segments, kMaxSegments); ++t) {
    const bool failing = f.failureClass > 0 && t == f.segment && f.tableKind == 2;
    if (AfterFailingSegment(t)) break;
    bool damaged = false;
    const SegmentView v = Segment(t, wall, m, damaged);
    if (damaged) {
      DamagedBlock(t);
      return 1;
    }
    if (!v.listed) continue;
    int first = 1, last = m;
    const auto governing = [&] {
      return GoverningCombination(m, v.S, v.strips, {24, 27}, [&](std::int64_t R, int r) {
        return std::pair<double, double>(ResultReal(R + 5 * r + 41), smallest(R, r));
      });
    };
    if (!CombinationRange(m, failing, governing, first, last)) {
      DamagedBlock(t);
      return 1;
    }
    // The break below leaves just the loop over head and foot, so this flag is needed to stop the
    // combinations too. If combination 2 has a head strip but no foot strip, the segment ends
    // after three rows.
    bool segmentEnds = false;
    for (int c = first; c <= last && !segmentEnds; ++c) {
      const bool failingRow = failing && c == f.combination;
      for (int r = 1; r <= 2; ++r) {
        const int s = failingRow ? f.strip : STREIFEN(v.X + 24 + 3 * (r - 1), c);
        // An empty entry ends the rows of the whole segment.
        if (s == 0) {
          segmentEnds = true;
          break;
        }
        if (s < 1 || s > v.strips) {
          DamagedBlock(t);
          return 1;
        }
        const std::int64_t R = v.S + 8 + static_cast<std::int64_t>(kCombinationWords) * ((s - 1) * m + (c - 1));
        const std::string label = Padded(k.Line(r + 10), 5);
        std::string line = Format(k.Line(10), {t, s, c, std::string_view(label), ResultReal(R + r + 6),
                                               ResultReal(R + 5 * r + 40) / 1000.0f, ResultReal(R + 5 * r + 41) / 1000.0f,
                                               ResultReal(R + 5 * r + 42) / 1000.0f, ResultReal(R + 5 * r + 43) / 1000.0f,
                                               ResultReal(R + 5 * r + 44) / 1000.0f});
        if (c != first) Blank(line, 1, 3);
        // The foot row repeats neither the segment number nor the combination, which stand in the
        // head row above it.
        if (r == 2) {
          Blank(line, 1, 3);
          Blank(line, 9, 13);
        }
        // The failing row keeps columns 1 to 37; the figures after them are removed before the row
        // is written.
        if (failingRow) Blank(line, 38, 80);
        TableLine(line);
        if (failingRow && Mw_amat(0, 0) == 1) return 1;
        Exceedance(ResultReal(R + 5 * r + 41), smallest(R, r), 52);
      }
    }
  }
  Control(15, 0);
  return 0;
}

// Writes the summary of masonry and material values from the words after P. The number goes into
// the heading, while wall selects the entries of the input record and must therefore be in range.
void ResultListWriter::Mw_asch(std::int64_t P, int wall, int number) {
  if (wall < 1 || wall > kWalls) return;
  if (!InFile(P + 1, P + 25)) return DamagedBlock(0);
  const ResultMask k = masks_(80);
  Line("");
  Control(9, 3);
  WallHeadingRecord(number, k.Line(1));
  Line("");
  // The masonry of the wall as the input report names it.
  const ResultMask m19 = masks_(19);
  int length = 0;
  const Text<80> classField = CommaField(m19.Line(21), ResultWord(P + 2, 2), length);
  Text<5> classText;
  // The class text holds five characters, so the field is cut to its reported length and to no
  // more than 5.
  classText.assign(classField.view().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 5))));
  const Text<80> description = Mw_typ(rec_, m19.lines, rec_.UnitType(wall), classText, ResultWord(P + 3, 1),
                                      std::abs(ResultWord(P + 3, 2)), wall, 2, length);
  // The line's name keeps its first ten columns; the colon stands in
  // column 11.
  std::string name(Trimmed(Padded(m19.Line(12), 10)));
  if (!name.empty() && name.back() == ':') name.pop_back();
  std::string line = Padded(name, 10) + ": " +
                     std::string(Trimmed(description.view().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 80)))));
  Line(Padded(line));
  const bool simplified = rec_.WallType(wall) == -1;
  if (simplified) {
    for (int n = 2; n <= 5; ++n) Line(Format(k.Line(n), {ResultReal(P + 3 + n) / 1000.0f}));
  } else {
    for (int n = 6; n <= 8; ++n) Line(Format(k.Line(n), {ResultReal(P + 4 + n) / 1000.0f}));
  }
  Line(Format(k.Line(9), {Mega(ResultReal(P + 13))}));
  const bool earth = rec_.EarthSwitch(wall) == 1;
  if (mode_ == 0) {
    // This return also drops the two slab lines at the end of the method, not just the walls above
    // and below.
    if (rec_.WallWord24(wall) == 1) return;
    Line(Format(k.Line(12), {Mega(ResultReal(P + 24))}));
    if (!earth && !simplified) Line(Format(k.Line(13), {Mega(ResultReal(P + 25))}));
  }
  // A simplified wall of height 3.5 without side-held segments stops here; at 3.6 the head slab is
  // still printed. The foot slab further needs a wall that is neither simplified nor under earth
  // pressure.
  if (simplified && rec_.WallHeight(wall) - 3.5f <= kTol && NoSideHeldSegment()) return;
  Line(Format(k.Line(10), {Mega(ResultReal(P + 17))}));
  if (!earth && !simplified) Line(Format(k.Line(11), {Mega(ResultReal(P + 18))}));
}

// Lists bearings, earth pressure and plate loads, whichever are present. Counts and offsets are
// checked before the heading goes out, so a damaged block leaves no half-written table behind.
void ResultListWriter::Mw_adeck(int m, int wall, int number) {
  const ResultListState& st = mwaus();
  const std::int64_t P = st.summaryBase;
  const std::int64_t G = P + 26;
  if (wall < 1 || wall > kWalls) return;
  if (!InFile(P, G)) return DamagedBlock(0);
  const bool simplified = rec_.WallType(wall) == -1;
  const int bearings = simplified ? 0 : ResultWord(G, 1);
  if (bearings < 0 || !InFile(G, G + static_cast<std::int64_t>(kBearingWords) * bearings)) return DamagedBlock(0);
  // The PlateLoadList: its group count, then per segment the count of its
  // plate loads and 8 words for each. Loads count only on a segment held
  // on four sides (code 3).
  struct PlateGroup {
    int segment = 0, count = 0;
    std::int64_t first = 0;  // the word before its first load
  };
  std::vector<PlateGroup> plates;
  if (mode_ == 1 && ResultWord(P) != 0) {
    // The entry is a byte offset, hence the test for a multiple of 4 and the division: 400 means
    // word 100, with the group count in word 101.
    const std::int64_t entry = ResultWord(P);
    if (entry < 0 || entry % 4 != 0 || !InFile(entry / 4 + 1, entry / 4 + 1)) return DamagedBlock(0);
    const std::int64_t L = entry / 4;
    const int groups = ResultWord(L + 1, 1);
    if (groups < 0 || groups > st.segments) return DamagedBlock(0);
    std::int64_t at = L + 2;
    for (int g = 1; g <= groups; ++g) {
      if (!InFile(at, at)) return DamagedBlock(g);
      const int count = ResultWord(at, 1);
      if (count < 0 || !InFile(at, at + static_cast<std::int64_t>(kPlateLoadWords) * count)) return DamagedBlock(g);
      const std::int64_t S = SegmentWord(g);
      // Groups on other segments are left out of the list, but the position below still moves past
      // their loads. With 8 words per load, a group of two at L + 2 puts the next one at L + 19.
      if (S > 0 && InFile(S + 4, S + 4) && ResultWord(S + 4, 1) + 1 == 4 && count > 0) plates.push_back({g, count, at});
      at += 1 + static_cast<std::int64_t>(kPlateLoadWords) * count;
    }
  }
  const bool earth = rec_.EarthSwitch(wall) == 1;
  if (bearings == 0 && !earth && plates.empty()) return;
  const bool third = m == 3 || m == 6;  // the governing live-load arrangement
  const ResultMask k = masks_(67);
  Line("");
  // The parameter depends on what comes first in the listing. The last value, 13, applies to plate
  // loads alone, since a wall with nothing to list has returned above.
  Control(9, bearings > 0 ? (mode_ == 1 && third ? 10 : 9) : earth ? 8 : 13);
  WallHeadingRecord(number, k.Line(1));
  if (bearings > 0) {
    Line("");
    Line(k.Line(2));
    Line(k.Line(3));
    Line("");
    Control(13, 0);
    if (mode_ == 1) {
      Line(k.Line(4));
      if (third) {
        Line(k.Line(6));
        Line(k.Line(7));
      } else {
        Line(k.Line(5));
      }
    } else {
      Line(k.Line(third ? 17 : 15));
      Line(k.Line(third ? 18 : 16));
    }
    Line("");
    Control(14, 0);
    for (int b = 1; b <= bearings; ++b) {
      const std::int64_t g = G + static_cast<std::int64_t>(kBearingWords) * (b - 1);
      auto r = [&](int w) { return ResultReal(g + w); };
      const int c1 = ResultWord(g + 14, 1), c2 = ResultWord(g + 14, 2);
      const std::string l1(1, SupportCodeLetter(c1)), l2(1, SupportCodeLetter(c2));
      // Per side: the permanent load a and reaction bb, and the words of the
      // share, span, full load, governing load and their reactions.
      for (int side = 0; side <= 1; ++side) {
        const int code = side == 0 ? c1 : c2;
        if (code == 3) continue;
        const std::string& letter = side == 0 ? l1 : l2;
        // The file holds totals, the table shows the share above the permanent load. With g 3,
        // full 5 and governing 6 the line gives 3, 2 and 3; the reactions are treated alike.
        const float a = r(8 + side), bb = r(15 + side);
        const float live = r(10 + side) - a, liveReaction = r(17 + side) - bb;
        const float governing = r(12 + side) - a, governingReaction = r(19 + side) - bb;
        std::string line;
        if (mode_ == 1) {
          line = Format(k.Line(8 + side), {r(1), r(2), ResultWord(g + 3, 1 + side) + 1, r(6 + side), a, live,
                                           r(4 + side), std::string_view(letter), bb, liveReaction});
          // Position and length stand in columns 1 to 12 of the left line. The right line repeats
          // them only when there is no left slab to carry them.
          if (side == 1 && c1 != 3) Blank(line, 1, 12);
          PlainLine(line);
          // Without a left slab the right slab gets no extra line either, so its governing values
          // are not shown in this mode.
          if (third && c1 != 3) {
            std::string extra = Format(k.Line(23), {governing, governingReaction});
            if (side == 1) Blank(extra, 1, 12);
            PlainLine(extra);
          }
        } else if (third) {
          PlainLine(Format(k.Line(21 + side), {r(4 + side), std::string_view(letter), a, live, governing, bb,
                                                liveReaction, governingReaction}));
        } else {
          PlainLine(Format(k.Line(19 + side), {r(4 + side), std::string_view(letter), a, live, bb, liveReaction}));
        }
      }
    }
    Control(15, 0);
  }
  if (earth) {
    Line("");
    Control(9, 6);
    PlainLine(Format(k.Line(10), {ResultReal(P + 19)}));
    Line("");
    Line(k.Line(11));
    Line(k.Line(12));
    Line("");
    // Here too the last column is a difference: 3.5 at P + 22 less 2.0 at P + 20 gives 1.50 for
    // the head.
    PlainLine(Format(k.Line(13), {ResultReal(P + 14), ResultReal(P + 20), ResultReal(P + 22) - ResultReal(P + 20)}));
    PlainLine(Format(k.Line(14), {ResultReal(P + 15), ResultReal(P + 21), ResultReal(P + 23) - ResultReal(P + 21)}));
  }
  if (!plates.empty()) {
    const ResultMask k68 = masks_(68);
    Line("");
    Control(9, 11);
    for (int n = 1; n <= 6; ++n) Line(k68.Line(n));
    Line("");
    Control(13, 0);
    Line(k68.Line(7));
    Line(k68.Line(8));
    Line("");
    Control(14, 0);
    for (const PlateGroup& pg : plates) {
      for (int i = 1; i <= pg.count; ++i) {
        const std::int64_t w = pg.first + static_cast<std::int64_t>(kPlateLoadWords) * (i - 1);
        const int kind = ResultWord(w + 1, 2);
        const std::string label = Padded(kind >= 1 && kind <= 5 ? k68.Line(10 + kind) : std::string_view{}, 10);
        PlainLine(Format(k68.Line(10), {ResultWord(w + 1, 1) + 1, std::string_view(label), ResultReal(w + 2),
                                        ResultReal(w + 3), ResultReal(w + 4), ResultReal(w + 5), ResultReal(w + 6),
                                        ResultReal(w + 7), ResultReal(w + 8)}));
      }
    }
    Control(15, 0);
  }
}

// Prints up to four extra tables, switched by print options 4 to 7, for a system wall not on the
// simplified method. The row limit is tested before the row's flag is read. After each of the
// first three, damage found so far stops the rest.
void ResultListWriter::SystemTables(int p, int wall) {
  const ResultListState& st = mwaus();
  const int m = st.combinations;
  if (rec_.WallType(wall) == -1 || p > kSystemRows || rec_.SystemRowFlag1(p) != 1) return;
  if (rec_.PrintOption(4) == 1) Mw_a1m1(wall, m, 3, 2, 66, wall);
  if (damaged_) return;
  // A basement wall is designed when a segment is not left to the basement
  // rule alone.
  bool designed = true;
  // With earth pressure, one readable segment whose word S + 6 does not start with 1 is enough. If
  // there is none, the tables of options 5 and 7 are left out, while those of 4 and 6 do not
  // depend on it.
  if (rec_.EarthSwitch(wall) == 1) {
    designed = false;
    for (int t = 1; t <= std::min(st.segments, kMaxSegments) && !designed; ++t) {
      const std::int64_t S = SegmentWord(t);
      designed = S > 0 && InFile(S + 6, S + 6) && ResultWord(S + 6, 1) != 1;
    }
  }
  if (rec_.PrintOption(5) == 1 && designed) MWA1M2(wall, m, 3, 3, 66, {1, 3, 2}, wall);
  if (damaged_) return;
  if (rec_.PrintOption(6) == 1) Mw_a1m1(wall, m, 2, 5, 64, wall);
  if (damaged_) return;
  if (rec_.PrintOption(7) == 1 && designed) MWA1M2(wall, m, 2, 6, 64, {1, 2, 3}, wall);
}

}  // namespace vx::masonry
