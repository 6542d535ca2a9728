// The result list of a masonry position from RARRAY and the wall input: the
// list of load combinations, the wall headings with the wall's state as the
// kernel left it, the failure messages of a wall and of a failing table row,
// and the stress table of the more exact method with its strip lists.
//
// The writers take their texts and formats from masks of "mwaus.msk" and
// hand their lines and control records to a sink, so that a test reads what
// the print list would receive. Every word index they take from the file is
// checked against RARRAY before it is used.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "masonry/calc/kernel_messages.h"
#include "masonry/input/mwein.h"
#include "runtime/fformat.h"

namespace vx::masonry {

// One mask of "mwaus.msk": its text lines (line n at index n - 1) and its
// header parameters (parameter n at index n - 1).
struct ResultMask {
  std::vector<std::string> lines;
  std::array<std::int32_t, 15> params{};
  std::string_view Line(int n) const;
  std::int32_t Param(int n) const;
};
using ResultMaskSource = std::function<ResultMask(int number)>;

// The masks of the suite's "mwaus.msk", read through the mask reader.
ResultMaskSource SuiteOutputMasks();
// The masks of a mask file's lines held in memory (the lines are copied).
ResultMaskSource MaskFileMasks(std::vector<std::string> fileLines);

// Where the list goes: a list line (its first 66 columns are printed) and a
// print-list control record (code, value, text).
struct ListSink {
  std::function<void(std::string_view)> line;
  std::function<void(int code, int value, std::string_view text)> control;
};
// The sink of the open print list (Wprint and Zeilzn).
ListSink PrintListSink();

// The text of a wall's state in the result file: "nachgewiesen", "nicht
// nachgewiesen" with the check that failed, or "nicht bemessen" (mask 55);
// empty for a wall that ended with a kernel error (its message says why).
std::string WallStateText(int position, const ResultMask& mask55);

// The seven figures of a quantity over one wall segment, per combination:
// value at the start (1) and at the end (2), maximum (3), minimum (4), mean
// (5), integral (6) and first moment about the segment's start (7), with the
// flags of the pieces that set quantities 1 to 4.
struct SegmentAccumulator {
  std::array<std::array<float, 7>, 6> q{};
  std::array<std::array<int, 4>, 6> flags{};
  // All zero, the maxima at -10000.0 and the minima at 10000.0.
  void Clear();
  // Mean = integral / (x2 - x1) for every combination (0 for a segment of
  // no length).
  void Mean(float x1, float x2);
};

// Adds the linear piece a..b (values va at a, vb at b) to combination c
// (from 1) of the segment x1..x2.
void AccumulateSegment(float x1, float x2, float a, float b, float va, float vb, SegmentAccumulator& acc, int c,
                       int flag);
// Cuts a linear piece of six combinations to x1..x2: the end values become
// those of the piece's line at the cut.
void ClipLinearSegment(float x1, float x2, float& a, float& b, std::array<float, 6>& va, std::array<float, 6>& vb);

// "S" for 0, "G" for 1, "N" for 2 and a blank otherwise: the far-end
// support of a slab.
char SupportCodeLetter(int code);

class ResultListWriter {
 public:
  ResultListWriter(const Mwein& rec, ResultMaskSource masks, ListSink out);

  // The whole list of the walls in RARRAY, from control record 23 to
  // control record 2. With passLimit the kernel stopped after too many
  // passes; its error line comes before the walls.
  void Write(bool passLimit = false);

  // The list of load combinations (mask 53).
  void CombinationList();
  // The wall heading of position p (mask 55) with the wall's state.
  void WallHeading(int position, int wall);
  // The failure message of the wall (level 1, row 0) or of a failing table
  // row (level 0, row 1 to 3); 1 when the table or the wall's tables end.
  int Mw_amat(int level, int row);
  // The stress table of the more exact method (mask 71); 1 when a failure
  // ended it.
  int MWA_D12(int wall, int m);
  // The stress table of the simplified method (mask 70) and the shear
  // table of head and foot (mask 72).
  void Mw_a1d1v(int wall, int m);
  void Mw_a1s12(int wall, int m);
  // The governing combination of the segment at word S.
  int MAX2KOMB(int m, std::int64_t S, int strips) const;
  // The strip (from 1) of the group at word G for combination c; 0 none.
  static int STREIFEN(std::int64_t G, int c);
  // 1 when the segment at word S lies under an opening of full wall height.
  int Mw_t_o(std::int64_t S, int wall) const;

  // The note on the wall's small openings and its not-tabulated flag (mask
  // 110); true when the wall is not tabulated. Marks the openings named.
  bool Mw_a1w();
  // The basement-wall block (mask 99) of a wall with earth pressure; true
  // when a failure message ended it and with it the wall's tables.
  bool BasementBlock(int wall, int m);
  // The tables of the PointLoadList (masks 73, 74 and 78); 1 when a
  // failure ended them and with them the wall's tables.
  int PointLoadTables(int wall, int m);
  int Mw_a1ls(int wall, int m, std::int64_t L, int items);
  void Mw_a1dls(int wall, int m, std::int64_t L, int items);
  // The combination values of the first strip of a separate wall (mask 79).
  void Mw_a1sgr(int wall, int m);
  // The tables of the BedJointList (mask 76) and of the ShearPanelList
  // (mask 77).
  void Mw_a1zsp(int wall, int m);
  void Mw_a1sch(int wall, int m);
  // The segment list of a wall of a wall system (mask 75).
  void WriteSegmentTable(int wall);
  // The segments shorter than the wall is thick (mask 23).
  void Mw_bes(int wall);

  // Distributions over the wall segments (wall system): the IntervalList
  // (mask 66: rows 3, first word 2; mask 64: rows 2, first word 5), the
  // strips of the combination records, the cut records at the listed depths
  // and the three level records. number is the wall's number in headings.
  void Mw_a1m1(int wall, int m, int rows, int firstWord, int mask, int number);
  void MWA1M2(int wall, int m, int rows, int firstWord, int mask, std::array<int, 3> places, int number);
  void Mw_a1n1(int m, int wall, int number);
  void Mw_a1n2(int wall, int m, int number);
  // The depths below the wall head at which Mw_a1n1 prints: 0, the height
  // and the edges of the openings coded "J".
  void Mw_teil(int wall);
  bool IsListedLevel(float depth) const;
  const std::vector<float>& levels() const { return levels_; }

  // The tables of the horizontal-force case (masks 71 and 72); 1 when a
  // failure message ended them and with them the wall's tables.
  int Mw_a1zd(int wall, int m);
  int Mw_a1zs(int wall, int m);
  // Whether a segment has a strip in the head group of the horizontal-force
  // stresses (HasZdStrips) or of its shear checks (HasZsStrips).
  bool Mw_zusat(int m) const { return HasZdStrips(m) || HasZsStrips(m); }
  bool HasZdStrips(int m) const;
  bool HasZsStrips(int m) const;
  // The wall's masonry and material values (masks 80 and 19).
  void Mw_asch(std::int64_t P, int wall, int number);
  // Slab bearings, earth pressure and plate loads (masks 67 and 68).
  void Mw_adeck(int m, int wall, int number);
  // True when no segment of the wall is held at its sides (codes 2 and 3).
  bool NoSideHeldSegment() const;
  // "Wand nn:" and the text as a heading (control record 30).
  void WallHeadingRecord(int number, std::string_view text);
  const std::array<bool, 9>& openingMarks() const { return openingMarks_; }

  int mode() const { return mode_; }
  int switch8() const { return switch8_; }
  void SetSwitch8(int v) { switch8_ = v; }

 private:
  // The value and the limit of a place (from 1) of a combination record R.
  using RatioTerms = std::function<std::pair<double, double>(std::int64_t R, int place)>;
  // The combination with the largest ratio over the places whose strips the
  // groups (offsets from the segment's strip tables) name.
  int GoverningCombination(int m, std::int64_t S, int strips, std::initializer_list<int> groups,
                           const RatioTerms& terms) const;
  struct SegmentView {
    std::int64_t S = -1, X = -1;
    int code = 0, strips = 0;
    bool listed = false;  // false: left out (under a full-height opening, earth-pressure mark 1)
  };
  // Segment t of the current wall, checked against the file.
  SegmentView Segment(int t, int wall, int m, bool& damaged);
  static bool AfterFailingSegment(int t);
  void TableFrame(const ResultMask& k, int count, std::initializer_list<int> headings,
                  std::initializer_list<int> columns);
  void Exceedance(float value, float limit, int column);
  // Word L of the list of entry k + offset + n, its item count checked
  // against the file (items records of m x size words); -1 without a list,
  // -2 for a list whose count runs past the file.
  std::int64_t ListWord(int offset, int size, int m, int& items) const;
  // A table of a list of items, one record per combination (word Q before it).
  struct ItemTableForm {
    int mask = 0, count = 0, size = 0, markerColumn = 0;
    std::vector<int> headings, columns;  // 0: an empty line
    std::function<double(std::int64_t Q)> value, limit;
    std::function<std::string(const ResultMask&, std::int64_t Q, int c)> row;
  };
  void ItemTable(const ItemTableForm& form, std::int64_t L, int items, int m);
  void Line(std::string_view text);
  void Control(int code, int value = 0, std::string_view text = " ");
  // A line of the tables: Mwkurz by the mode, 66 columns printed.
  void TableLine(std::string_view line80);
  void KurzLine(const ResultMask& mask, int n);
  void MessageHead();
  std::string Format(std::string_view format, std::initializer_list<fmt::Value> values) const;
  // Whether words from..to lie in RARRAY.
  static bool InFile(std::int64_t from, std::int64_t to);
  // The segment word S of segment t (from 1) of the current wall; -1 when
  // its entry does not point into the file.
  std::int64_t SegmentWord(int t) const;
  bool SegmentFits(std::int64_t S, int m, int strips) const;
  void StripLists(int m);
  void WRSTREIF(std::string& line, int segment, int strip, bool& first);
  // Ends the listing of a wall whose block breaks its own counts.
  void DamagedBlock(int position);
  // The same inside an open table, which control record 15 then closes.
  void DamagedTable(int segment);
  void StressTables(int position, int wall);
  // The extra tables of a wall of a wall system (switches 2 to 7).
  void SystemTables(int position, int wall);
  // Whether a segment of the wall has a strip in the group at offset g of
  // its strip tables (segments after the failing one and those with
  // earth-pressure mark 1 not looked at).
  bool HasStripsInGroup(int m, int g) const;
  // Word U of cut record i (from 1) or V of level record i (1 to 3); -1
  // when the record does not lie in the file whole.
  std::int64_t CutWord(int i) const;
  std::int64_t LevelWord(int i) const;
  // A list line of a table that is never cut: 66 columns.
  void PlainLine(std::string_view line80);
  // The frame of a table headed by the wall: an empty line, (9, count), the
  // wall heading with mask line `heading`, the column heading lines.
  void WallTableFrame(const ResultMask& k, int count, int number, int heading, std::initializer_list<int> columns);
  // The combinations first..last that a segment prints: with switch 8 = 1
  // the failing one of the failing segment, else the governing one; with
  // switch 8 = 2 all, up to the failing one. False when the failing
  // combination lies outside 1..m.
  bool CombinationRange(int m, bool failing, const std::function<int()>& governing, int& first, int& last) const;
  // The result drawing of a wall-system position (kind 1 the cut records,
  // 2 the level records) through the installed hook.
  void ResultDrawing(int position, int wall, int kind);

  const Mwein& rec_;
  ResultMaskSource masks_;
  ListSink out_;
  int mode_ = 0;
  int switch8_ = 1;
  std::string marker_;
  MessageMasks messages_;
  ResultMask loaded_;
  bool footnote_ = false;
  int lastStripSegment_ = 0;
  int nextColumn_ = 28;
  std::array<bool, 9> openingMarks_{};
  std::vector<float> levels_;
  bool damaged_ = false;  // the current wall's block broke its counts
};

}  // namespace vx::masonry
