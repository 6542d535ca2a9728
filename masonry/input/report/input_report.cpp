/*
 * Prints the input of a masonry position as a list of template lines filled with values from the
 * record. Maueri reads the wall file into the record and hands it to Mw_i1, which goes through the
 * walls: the heading first, then SystemWall in input mode 1 or SeparateWall otherwise, then
 * LoadsOfTheWall. In mode 1 the wall-system table closes the report. Templates come from the mask
 * page loaded last, so each step depends on which page is current, and moving a print across a
 * LoadPage changes its text.
 */
#include "masonry/input/report/input_report.h"
#include "masonry/input/report/sketches.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/step_menu.h"
#include "input/mask_file.h"
#include "input/numpic.h"
#include "masonry/input/arb1.h"
#include "masonry/input/rules.h"
#include "project/load_bindings.h"
#include "project/menu/batch_request.h"
#include "project/printlist.h"
#include "project/units.h"
#include "runtime/fformat.h"
#include "screen/screen_state.h"

namespace vx::masonry {
namespace {

using input::Ird;

constexpr std::int32_t kInputChannel = 21;
constexpr std::size_t kLine = 80;

// The state of one report run: the wall and the flags the steps share.
struct ReportState {
  // Mw_i1 keeps one state for the whole run, so a flag holds the previous wall's value until a
  // step sets it again. LoadsOfTheWall resets sWLoad, the supports part sets supportsCut before
  // using it, and SeparateWall sets printLength.
  int wall = 0;
  bool sWLoad = false;
  bool supportsCut = false;
  int printLength = 66;
};

// Replaces the page that Line and Formatted read. Text of the old page that is needed later must
// be copied out before this call.
void LoadPage(std::int32_t page) { input::rdmsk(kOutputMaskName, page); }

// Text line n of the page loaded last, 80 characters.
std::string Line(std::int32_t n) { return std::string(input::msktxt(n).view()); }

// A copy of the page, which stays valid after another page is loaded.
std::vector<std::string> PageLines() {
  std::vector<std::string> lines;
  for (int n = 1; n <= input::kMaskLines; ++n) lines.push_back(Line(n));
  return lines;
}

// Line n of the loaded page as the format of the values, into an 80-
// character buffer blank-filled to its end.
std::string Formatted(std::int32_t n, std::initializer_list<fmt::Value> values) {
  // The trimmed template line itself is the format. Only the first record written is kept, and a
  // format that yields none gives a blank line.
  const fmt::Written w = fmt::Write(Trimmed(Line(n)), values);
  std::string out = w.records.empty() ? std::string() : w.records.front();
  return Padded(out, kLine).substr(0, kLine);
}

// Columns count from 1 and both ends are included. The range is clipped to the line, so a call
// reaching past its end blanks what is there and does not lengthen it.
void Blank(std::string& line, int first, int last) {
  for (int c = std::max(first, 1); c <= std::min<int>(last, static_cast<int>(line.size())); ++c)
    line[static_cast<std::size_t>(c - 1)] = ' ';
}

// Sends a control code with a value and no real text. The tables of cross walls, openings,
// supports, loads and the wall system send 13 before the column heads, 14 before the rows and 15
// after the last row.
void Control(std::int32_t code, std::int32_t value) {
  std::int32_t r = 0;
  project::Zeilzn(code, value, r, 1, " ");
}

void BlankLine() { project::Txtsch(0); }
void Copy(std::int32_t n) { project::Txtsch(n); }

float Cm(float metres) { return metres * 100.0f; }

// The text of line n from column c on (a text of 81 - c characters); an
// empty text for column 0.
std::string From(const std::string& line, int column) {
  if (column < 1 || column > static_cast<int>(line.size())) return std::string();
  return line.substr(static_cast<std::size_t>(column - 1));
}

// Puts text from the column to column 80 of the line.
void PlaceFrom(std::string& line, int column, std::string_view text) {
  // Everything from the column to 80 is replaced, the rest being filled with blanks, so several
  // texts must be placed from left to right. The line must already reach the column: a shorter one
  // would let the text slip to the left. Columns below 1 count as 1.
  column = std::max(column, 1);
  if (column > static_cast<int>(kLine)) return;
  line = line.substr(0, static_cast<std::size_t>(column - 1)) +
         Padded(text, kLine - static_cast<std::size_t>(column - 1)).substr(0, kLine - static_cast<std::size_t>(column - 1));
}

Text<25> StatusText(std::string_view text) { return Text<25>(text); }

// The wall-system part of a wall (steps 9 to 15).
void SystemWall(Mwein& rec, std::int32_t& status, ReportState& s) {
  const int w = s.wall;
  // Material line.
  BlankLine();
  {
    // Page 19, loaded by Mw_i1, is still current and supplies both this template and the lines
    // passed to Mw_typ. This block must therefore stay ahead of LoadPage(20).
    std::string line = Padded(Line(12), kLine);
    int length = 0;
    const Text<80> material = Mw_typ(rec, PageLines(), rec.UnitType(w), rec.MasonryClassText(w), rec.MortarGroup(w),
                                      rec.UnitStrengthClass(w), w, 0, length);
    PlaceFrom(line, 15, material.view());
    project::Wprint(line);
  }
  LoadPage(20);
  WriteTemplateLineInt(1, rec.SpreadAngle(w));
  Mw_write(2, rec.WallWord22(w));
  Mw_write(3, rec.WallWord23(w));

  LoadPage(50);
  BlankLine();
  Control(9, 3);
  WriteWallHeading(status, w, Line(1));
  BlankLine();
  project::Wprint(Formatted(2, {rec.WallLength(w), rec.WallHeight(w), Cm(rec.WallThickness(w))}));

  // Cross walls.
  const int crossWalls = std::min(rec.CrossWallCount(w), kCrossWallRows);
  // A count above nine was cut to the nine rows of the table, since row 10 would throw. Zero or a
  // negative count prints neither heading nor table.
  if (crossWalls > 0) {
    BlankLine();
    Control(9, 6);
    Copy(3);
    BlankLine();
    Control(13, 0);
    Copy(4);
    Copy(5);
    BlankLine();
    Control(14, 0);
    const std::string sides = Line(19);
    for (int j = 1; j <= crossWalls; ++j) {
      const char side = rec.CrossWallSide(j, w);
      // The side words stand in one template line, left at column 1 and right at column 7. Another
      // code gives column 0, for which From returns an empty text.
      const int column = side == 'L' ? 1 : side == 'R' ? 7 : 0;
      std::string line = Formatted(6, {j, From(sides, column), rec.CrossWallDistance(j, w),
                                       Cm(rec.CrossWallThickness(j, w)), rec.CrossWallBefore(j, w),
                                       rec.CrossWallAfter(j, w)});
      if (j != rec.CrossWallRowsLeft(1, w) && j != rec.CrossWallRowsRight(1, w)) Blank(line, 40, 50);
      if (Ird(rec.CrossWallDistance(j, w)) == 0) Blank(line, 14, 23);
      if (Ird(rec.CrossWallThickness(j, w)) == 0) Blank(line, 24, 35);
      if (Ird(rec.CrossWallBefore(j, w)) == 0) Blank(line, 36, 47);
      if (Ird(rec.CrossWallAfter(j, w)) == 0) Blank(line, 48, 59);
      project::Wprint(line);
    }
    Control(15, 0);
  }

  // Openings.
  const int openings = std::min(rec.OpeningCount(w), kOpeningRows);
  if (openings > 0) {
    BlankLine();
    Control(9, 6);
    Copy(7);
    BlankLine();
    Control(13, 0);
    Copy(8);
    Copy(9);
    BlankLine();
    Control(14, 0);
    for (int j = 1; j <= openings; ++j) {
      std::string line = Formatted(11, {j, rec.OpeningPier(j, w), rec.OpeningSill(j, w), rec.OpeningWidth(j, w),
                                        rec.OpeningHeight(j, w), Cm(rec.LintelBearing(j, w))});
      if (Ird(rec.OpeningPier(j, w)) == 0) Blank(line, 3, 13);
      if (Ird(rec.OpeningSill(j, w)) == 0) Blank(line, 14, 24);
      if (Ird(rec.OpeningWidth(j, w)) == 0) Blank(line, 25, 35);
      if (Ird(rec.OpeningHeight(j, w)) == 0) Blank(line, 36, 46);
      if (Ird(rec.LintelBearing(j, w)) == 0) Blank(line, 47, 66);
      project::Wprint(line);
    }
    Control(15, 0);
  }

  if (rec.PrintOption(14) == 1) Mw_iz2(rec, w);

  // Supports.
  const int supports = std::min(rec.SupportCount(w), kSupportRows);
  if (supports > 0) {
    const bool simplified = rec.WallType(w) == -1;
    // A simplified wall not above 3.5 m shows only the first support value; head and rows are
    // blanked from column 14. At 2.75 m the difference is -0.75 and the columns go, at 4.00 m it
    // is 0.50 and they stay.
    s.supportsCut = simplified && Ird(rec.WallHeight(w) - 3.5f) != 1;
    BlankLine();
    Control(9, simplified ? 6 : 8);
    WriteWallHeading(status, w, Line(12));
    BlankLine();
    if (!simplified) Copy(18);
    BlankLine();
    Control(13, 0);
    if (simplified) {
      for (const int n : {20, 21}) {
        std::string line = Padded(Line(n), kLine);
        if (s.supportsCut) Blank(line, 14, 80);
        project::Wprint(line);
      }
    } else {
      Copy(13);
      Copy(14);
      Copy(15);
    }
    BlankLine();
    Control(14, 0);
    for (int j = 1; j <= supports; ++j) {
      std::string line;
      if (simplified) {
        // Simplified rows leave out SupportValue1 and the four support codes, which the full rows
        // below print.
        line = Formatted(23, {j, rec.SupportValue2(j, w), Cm(rec.SupportValue3(j, w)), rec.SupportValue7(j, w)});
        if (Ird(rec.SupportValue2(j, w)) == 0) Blank(line, 3, 12);
        if (s.supportsCut) Blank(line, 14, 80);
      } else {
        const auto code = [&](int m) { return std::string(1, rec.SupportCodes(m, j, w)); };
        line = Formatted(17, {j, rec.SupportValue1(j, w), rec.SupportValue2(j, w), code(1), code(2), code(3), code(4),
                              Cm(rec.SupportValue3(j, w)), rec.SupportValue7(j, w)});
        if (Ird(rec.SupportValue1(j, w)) == 0) Blank(line, 3, 12);
        if (Ird(rec.SupportValue2(j, w)) == 0) Blank(line, 13, 22);
      }
      project::Wprint(line);
    }
    Control(15, 0);
  }
}

// The separate-walls part of a wall (steps 16 to 27); false when the wall
// has no walls above and below (variant 1).
void SeparateWall(Mwein& rec, std::int32_t& status, ReportState& s) {
  const int w = s.wall;
  const bool simplified = rec.WallType(w) == -1;
  // Variant 1, a wall with none above or below. It suppresses the neighbours' columns here and
  // ends the function before the end conditions.
  const bool alone = rec.WallWord24(w) == 1;
  LoadPage(25);
  BlankLine();
  if (!alone) {
    Control(13, 0);
    Copy(1);
    BlankLine();
    Control(14, 0);
  }
  // The material of the wall above, the wall and the wall below.
  {
    std::string line = Padded(Line(2), kLine);
    LoadPage(19);
    const std::vector<std::string> lines = PageLines();
    int length = 0;
    // The three materials are placed from left to right because PlaceFrom wipes the rest of the
    // line. The outer two end at a fixed column and the middle one is centred: with a length of 12
    // they start at columns 21, 40 and 56. Mw_typ sets the length anew for each.
    if (!simplified && !alone && Ird(rec.NeighbourThickness(1, w)) == 1) {
      const Text<80> t = Mw_typ(rec, lines, rec.UnitType(w), rec.NeighbourClassText(1, w), rec.NeighbourGroup(1, w),
                                rec.NeighbourClass(1, w), w, 1, length);
      PlaceFrom(line, 33 - length, t.view());
    }
    {
      const Text<80> t = Mw_typ(rec, lines, rec.UnitType(w), rec.MasonryClassText(w), rec.MortarGroup(w),
                                rec.UnitStrengthClass(w), w, 0, length);
      PlaceFrom(line, 46 - length / 2, t.view());
    }
    if (!simplified && rec.EarthSwitch(w) == 0 && !alone && Ird(rec.NeighbourThickness(2, w)) == 1) {
      const Text<80> t = Mw_typ(rec, lines, rec.UnitType(w), rec.NeighbourClassText(2, w), rec.NeighbourGroup(2, w),
                                rec.NeighbourClass(2, w), w, 1, length);
      PlaceFrom(line, 68 - length, t.view());
    }
    LoadPage(25);
    project::Wprint(line);
  }
  project::Wprint(Formatted(3, {rec.WallLength(w)}));
  // These two decide whether the outer columns are shown. A neighbour of zero thickness counts as
  // absent, and earth pressure on the wall removes the lower one.
  const bool noUpper = simplified || alone || Ird(rec.NeighbourThickness(1, w)) == 0;
  const bool noLower = simplified || rec.EarthSwitch(w) == 1 || alone || Ird(rec.NeighbourThickness(2, w)) == 0;
  {
    std::string line = Formatted(4, {rec.NeighbourHeight(1, w), rec.WallHeight(w), rec.NeighbourHeight(2, w)});
    // Blanking is done after formatting, so the middle column of the wall itself keeps its place.
    if (noUpper) Blank(line, 25, 31);
    if (noLower) Blank(line, 60, 66);
    project::Wprint(line);
  }
  {
    std::string line = Formatted(5, {Cm(rec.NeighbourThickness(1, w)), Cm(rec.WallThickness(w)),
                                     Cm(rec.NeighbourThickness(2, w))});
    if (noUpper) Blank(line, 25, 31);
    if (noLower) Blank(line, 60, 66);
    project::Wprint(line);
  }
  Mw_write(6, rec.WallWord22(w));
  Mw_write(7, rec.WallWord23(w));
  WriteTemplateLineInt(8, rec.WallWord24(w));
  if (!simplified && !alone) {
    // Read as unsigned, since a stored 200 would otherwise print as -56 where char is signed. Wall
    // 3 takes bytes 5 and 6.
    const auto byte = [&](int k) { return static_cast<std::int32_t>(static_cast<unsigned char>(rec.WallPercentPair(k))); };
    WriteTemplateLineInt(9, byte(2 * w - 1));
    WriteTemplateLineInt(10, byte(2 * w));
  }
  Control(15, 0);
  // Leaving here skips the end conditions and the sketch of Mw_iz1; Mw_i1 still goes on to the
  // loads of this wall.
  if (alone) return;

  // End conditions at the walls above and below.
  LoadPage(30);
  BlankLine();
  // Higher than 3.5 m and a variant above 2. For a simplified wall the two together drop the whole
  // block of ceilings and spans below.
  const bool high = Ird(rec.WallHeight(w) - 3.5f) == 1 && rec.WallWord24(w) > 2;
  int& P = s.printLength;
  // The line length given to Fnwz7, held in the shared state. It is 49 instead of 66 when the
  // lower end has nothing to show: earth pressure, a simplified wall or no lower ceiling.
  P = (rec.EarthSwitch(w) == 1 || simplified || Ird(rec.CeilingThickness(2, w)) == 0) ? 49 : 66;
  if (!(simplified && high)) {
    Control(9, simplified ? 5 : 6);
    project::Fnwz7(P, Line(5));
    BlankLine();
    project::Fnwz7(P, Formatted(6, {rec.NeighbourPercent(1, w), rec.NeighbourPercent(2, w)}));
    project::Fnwz7(P, Formatted(7, {Cm(rec.CeilingThickness(1, w)), Cm(rec.CeilingThickness(2, w))}));
    const float a = rec.NeighbourValue8(1, w), b = rec.NeighbourValue9(1, w), c = rec.NeighbourValue8(2, w),
                d = rec.NeighbourValue9(2, w);
    std::string spans = Formatted(8, {a, b, c, d});
    BlankZeroColumns(spans, a, b, c, d, 4);
    project::Fnwz7(P, spans);
    if (!simplified) {
      const std::string words = Line(10);
      const auto word = [&](char code) { return From(words, EdgeCodeColumn(code)); };
      std::string codes = Formatted(9, {word(rec.NeighbourCodeA(1, w)), word(rec.NeighbourCodeB(1, w)),
                                        word(rec.NeighbourCodeA(2, w)), word(rec.NeighbourCodeB(2, w))});
      // The words are blanked by the spans and not by the codes, so an edge whose span is zero
      // shows no word even though its code is set.
      BlankZeroColumns(codes, a, b, c, d, 4);
      project::Fnwz7(P, codes);
    }
  }
  BlankLine();
  Control(9, simplified ? 6 : 8);
  // The second table is a little wider: 49 becomes 52, while 66 stays 66 because of the limit.
  // Earth pressure or a simplified wall then sets 51, so 52 remains only for a full wall whose
  // lower ceiling is zero.
  P = std::min(P + 3, 66);
  WriteWallHeading(status, w, Line(11));
  BlankLine();
  if (rec.EarthSwitch(w) == 1 || simplified) P = 51;
  project::Fnwz7(P, Line(12));
  BlankLine();
  // Prints a line of four values, two for the upper end and then two for the lower, with zeros
  // blanked in the columns of layout 0.
  const auto four = [&](int n, float v1, float v2, float v3, float v4) {
    std::string line = Formatted(n, {v1, v2, v3, v4});
    BlankZeroColumns(line, v1, v2, v3, v4, 0);
    project::Fnwz7(P, line);
  };
  four(13, rec.NeighbourValue13(1, w), rec.NeighbourValue14(1, w), rec.NeighbourValue13(2, w),
       rec.NeighbourValue14(2, w));
  if (!simplified) {
    std::string line = Formatted(14, {Cm(rec.LoadOffset(1, w)), Cm(rec.LoadOffset(2, w))});
    if (Ird(rec.LoadOffset(1, w)) == 0) Blank(line, 42, 47);
    if (Ird(rec.LoadOffset(2, w)) == 0) Blank(line, 58, 63);
    project::Fnwz7(P, line);
    four(15, rec.NeighbourValue5(1, w), rec.NeighbourValue6(1, w), rec.NeighbourValue5(2, w),
         rec.NeighbourValue6(2, w));
  }
  // The print order differs from the numbering: value 7 comes before value 4 at each end.
  four(16, rec.NeighbourValue7(1, w), rec.NeighbourValue4(1, w), rec.NeighbourValue7(2, w),
       rec.NeighbourValue4(2, w));

  if (rec.PrintOption(14) == 1) Mw_iz1(rec, w);
}

// The loads, the taken-over loads and the earth pressure (steps 28 to 31).
void LoadsOfTheWall(Mwein& rec, std::int32_t& status, ReportState& s) {
  const int w = s.wall;
  const int mode = rec.InputMode();
  const bool simplified = rec.WallType(w) == -1;
  LoadPage(40);
  s.sWLoad = false;
  const int loads = std::min(rec.LoadCount(w), kLoadRows);
  if (loads > 0) {
    BlankLine();
    // The value moves with the explanatory lines copied below, of which mode 0 and a simplified
    // wall each drop three. In mode 1 a full wall gives 14 for eight lines; a simplified wall in
    // mode 0 gives 8 for two.
    Control(9, 3 * mode + (simplified ? 8 : 11));
    WriteWallHeading(status, w, Line(16));
    BlankLine();
    for (int n = 1; n <= 8; ++n) {
      if (mode == 0 && (n == 2 || n == 5 || n == 8)) continue;
      if (simplified && (n == 3 || n == 6 || n == 7)) continue;
      Copy(n);
    }
    BlankLine();
    Control(13, 0);
    Copy(9);
    Copy(10);
    BlankLine();
    Control(14, 0);
    // First and last columns of the seven load numbers, from the position to load value 7. Entry 0
    // is a filler so that m can be used directly as the index.
    static constexpr int kColumns[8] = {0, 9, 16, 23, 30, 39, 48, 57};
    static constexpr int kLast[8] = {0, 15, 22, 29, 38, 47, 56, 65};
    for (int j = 1; j <= loads; ++j) {
      const Text<2> code = rec.LoadCode(j, w);
      const char kind = rec.LoadKind(j, w);
      // Gathered over all rows of the wall, because the percentage line after the table depends on
      // it.
      if (code == "sW" || code == "wS") s.sWLoad = true;
      std::string line = Formatted(12, {std::string(1, kind), code, rec.LoadPosition(j, w), rec.LoadDepth(j, w),
                                        rec.LoadWidth(j, w), rec.LoadValue4(j, w), rec.LoadValue5(j, w),
                                        rec.LoadValue6(j, w), rec.LoadValue7(j, w)});
      // Mw_6dxl tells which of the seven numbers apply to this kind, code, mode and wall type. The
      // others are blanked even when the record holds a value.
      for (int m = 1; m <= 7; ++m)
        if (!Mw_6dxl(m, mode, kind, code.view(), rec.WallType(w))) Blank(line, kColumns[m], kLast[m]);
      // A load bound to another position shows its reference in place of the number. The cells
      // start at column 31 for m = 1 and 49 for m = 2, within the fields of load values 4 and 6.
      // This must follow the blanking above, which could otherwise wipe the reference.
      if (kind == 'E') {
        for (int m = 1; m <= 2; ++m) {
          if (project::GetBoundLoad(w, j, m) == 0) continue;
          std::span<char> cells(line.data() + (18 * m + 13 - 1), 8);
          project::FormatLoadReference(cells, 8, w, j, m);
        }
      }
      project::Wprint(line);
      if (code == "vG") {
        // The limit is twice the wall thickness, 0.48 m for a wall of 0.24 m; a width equal to it
        // is not wide. The note goes directly under its row, so it may appear several times in a
        // table.
        const bool wide = rec.LoadWidth(j, w) > 2.0f * rec.WallThickness(w);
        if (kind == 'E' && wide) Copy(13);
        if (kind == 'L' && !wide) Copy(14);
      }
    }
    Control(15, 0);
  }
  // Printed once per wall and only in mode 1, for earth pressure or when a row had the code sW or
  // wS.
  if ((rec.EarthSwitch(w) == 1 || s.sWLoad) && mode == 1) {
    BlankLine();
    project::Wprint(Formatted(15, {static_cast<std::int32_t>(rec.WallPercent(w))}));
  }
  std::int32_t counter = 0;
  project::lw_ausg(counter, w);

  LoadPage(45);
  if (rec.EarthSwitch(w) != 0) {
    BlankLine();
    Control(9, 6);
    WriteWallHeading(status, w, Line(1));
    BlankLine();
    Copy(2);
    Copy(3);
    BlankLine();
    std::string line = Formatted(5, {std::fabs(rec.EarthSideValue(w)), rec.EarthAngle(w), rec.FillHeight(w),
                                     rec.GroundLoad(w)});
    if (Ird(rec.EarthSideValue(w)) == -1) PlaceFrom(line, 60, Line(6).substr(0, 21));
    project::Wprint(line);
  }
}

// The length of the wall of a wall-system row; 0 for a row that names no
// wall of the position.
float RowWallLength(const Mwein& rec, int r) {
  const int wall = rec.SystemRowWall(r);
  // The wall number is checked against the walls in use as well as the table, so a row pointing at
  // an unused slot counts as length 0.
  if (wall < 1 || wall > std::min(rec.WallCount(), kWalls)) return 0.0f;
  return rec.WallLength(wall);
}

void SystemTable(Mwein& rec) {
  LoadPage(60);
  const int rows = std::min(rec.SystemRowCount(), kSystemRows);
  if (rows <= 0) return;
  BlankLine();
  Control(9, 10);
  {
    std::int32_t r = 0;
    project::Zeilzn(30, 0, r, 13, Line(9));
  }
  BlankLine();
  for (int n = 1; n <= 4; ++n) Copy(n);
  BlankLine();
  Control(13, 0);
  Copy(5);
  Copy(6);
  BlankLine();
  Control(14, 0);
  for (int r = 1; r <= rows; ++r) {
    const float offset = rec.SystemRowValue4(r);
    // The r-th real of the element in storage order.
    const float force = rec.NeighbourValue13.v.at(static_cast<std::size_t>(r - 1));
    std::string line = Formatted(8, {r, rec.SystemRowName(r), Cm(rec.SystemRowValue5(r)), Cm(rec.SystemRowValue8(r)),
                                     -offset, force, rec.SystemRowInt6(r), rec.SystemRowInt7(r)});
    // The first row has no row before it to compare with, so its columns 25 to 48 stay empty.
    // Later rows keep the force only if the offset is negative or the wall ends short of the
    // previous one. With lengths 4 after 5 and offset 0.5 the difference is -1.5 and the force
    // stays; with 6 after 5 it is 0.5 and the force is blanked.
    if (r == 1) {
      Blank(line, 25, 48);
    } else if (!(Ird(offset) == -1 || Ird(RowWallLength(rec, r) - offset - RowWallLength(rec, r - 1)) == -1)) {
      Blank(line, 41, 48);
    }
    project::Wprint(line);
  }
  Control(15, 0);
}

}  // namespace

void WriteWallHeading(std::int32_t&, std::int32_t wall, std::string_view text) {
  const fmt::Written w = fmt::Write("('Wand ',I2,':')", {wall});
  std::string line = Padded(w.records.empty() ? std::string() : w.records.front(), kLine).substr(0, kLine);
  // The text starts after one free column: wall 3 gives "Wand  3:" with eight characters, so the
  // text begins at column 10.
  const int last = static_cast<int>(TrimmedLength(line));
  PlaceFrom(line, last + 2, text);
  std::int32_t r = 0;
  project::Zeilzn(30, 0, r, static_cast<std::int32_t>(TrimmedLength(line)), line);
}

void Mw_write(std::int32_t n, float value) { project::Wprint(Formatted(n, {value})); }

void WriteTemplateLineInt(std::int32_t n, std::int32_t value) { project::Wprint(Formatted(n, {value})); }

void Mw_zeilz(std::int32_t lineCount, const Text<14>& name) {
  const fmt::Written w = fmt::Write("(I2)", {lineCount});
  // Exactly two characters are needed, as they replace the two digits in each string below. The
  // lengths 11 and 15 passed with those strings stay right only because of this. A count of 66
  // gives "80 6 8 66 0" and "1 66 79 1 25 80".
  const std::string n = w.records.empty() ? std::string("**") : Padded(w.records.front(), 2).substr(0, 2);
  std::string first = "80 6 8 16 0", second = "1 16 79 1 25 80";
  first.replace(7, 2, n);
  second.replace(2, 2, n);
  std::int32_t r = 0;
  project::Zeilzn(27, 15, r, 11, first);
  project::Zeilzn(27, 5, r, 15, second);
  project::Zeilzn(27, 99, r, 1, " ");
  project::Zeilzn(24, lineCount, r, 1, " ");
  project::Zeilzn(25, 0, r, 11, name.view().substr(0, 11));
}

void BlankZeroColumns(std::string& line, float v1, float v2, float v3, float v4, std::int32_t layout) {
  // Short lines are filled to 80 so that the columns exist; longer ones are not cut.
  line = Padded(line, kLine).substr(0, std::max(line.size(), kLine));
  static constexpr int kLayout0[4] = {38, 46, 53, 61};
  static constexpr int kLayout4[4] = {32, 41, 50, 59};
  // Layout 4 has fields of eight characters, the first in columns 32 to 39. Any other layout
  // number takes the fields of six, the first in columns 38 to 43.
  const int* starts = layout == 4 ? kLayout4 : kLayout0;
  const int width = layout == 4 ? 8 : 6;
  const float v[4] = {v1, v2, v3, v4};
  for (int k = 0; k < 4; ++k)
    if (Ird(v[k]) == 0) Blank(line, starts[k], starts[k] + width - 1);
}

// Start column of the word for an edge code in the template line of words, which are spaced eight
// apart.
std::int32_t EdgeCodeColumn(char code) {
  switch (code) {
    case 'S': return 1;
    case 'G': return 9;
    case 'K': return 17;
    default: return 0;
  }
}

void Mw_i1(Mwein& rec, std::int32_t& status, std::int32_t mode) {
  // Must come before the wall loop, where LoadsOfTheWall asks for the bound loads; they are given
  // back after the last wall.
  project::ReadBoundLoads(1, kWalls, kLoadRows, 2);
  LoadPage(1);
  // Title and status text are copied now, because the loop replaces page 1.
  const std::string title = Line(rec.InputMode() == 1 ? 2 : 1);
  const Text<25> statusText = StatusText(Line(3));
  project::Potxa(status, 10, 1, input::mskpar(4), title);
  Control(26, 0);

  ReportState s;
  const int walls = std::min(rec.WallCount(), kWalls);
  for (int w = 1; w <= walls; ++w) {
    s.wall = w;
    // The progress window names walls by letter, A for wall 1 to J for wall 10, while the printed
    // headings use numbers.
    const std::string wallText = "Mauerwerk : " + std::string(1, static_cast<char>('A' + w - 1));
    if (mode == 1) {
      std::int32_t line = 2;
      input::Listwin("mwein.msk", 250, wallText, line);
    } else {
      menu::ShowStatusWindow(statusText, StatusText(wallText));
    }
    if (w > 1) BlankLine();
    BlankLine();
    // Loaded anew for each wall, since LoadsOfTheWall leaves page 45 behind.
    LoadPage(19);
    Control(9, (rec.InputMode() == 1 || rec.WallWord24(w) == 1) ? 9 : 11);
    {
      const std::string name = Formatted(1, {rec.WallName(w)});
      std::int32_t r = 0;
      project::Zeilzn(30, 0, r, static_cast<std::int32_t>(TrimmedLength(name)), name);
    }
    BlankLine();
    switch (rec.WallType(w)) {
      case -1: Copy(3); break;
      case 1: Copy(22); break;
      case 2: Copy(2); break;
      default: break;
    }
    BlankLine();
    WriteWallHeading(status, w, Line(rec.InputMode() == 1 ? 4 : 23));
    BlankLine();
    int codeLine = 5;
    if (rec.WallType(w) == -1) {
      const char c = rec.Code(w);
      codeLine = c == 'I' ? 6 : c == 'e' ? 7 : c == 'z' ? 8 : 5;
    }
    Copy(codeLine);
    if (rec.InputMode() == 1) SystemWall(rec, status, s);
    else SeparateWall(rec, status, s);
    LoadsOfTheWall(rec, status, s);
  }
  if (rec.InputMode() == 1) SystemTable(rec);
  project::FreeBoundLoads();
}

void Maueri(Mwein& rec, std::int32_t& status, std::int32_t mode) {
  std::int32_t open = 0;
  project::Openan(kInputChannel, open, 4, kWallInputFile, project::kOpenUnknown, project::kUnformatted,
                  project::kSequential, 0, 4);
  // The unit is opened to learn the path of the wall file, and the record is read through that
  // path. If the unit has no path, the report prints the record as the caller passed it.
  if (const auto path = project::UnitPath(kInputChannel)) (void)Mauerl(rec, *path);
  std::int32_t closed = 0;
  project::CloseUnit(kInputChannel, closed);
  std::int32_t put = 1, code = kStateClockMode, one = 1;
  Lmgpma(put, code, one);
  if (mode == 1) {
    input::Eas();
    std::int32_t line = 0;
    input::Listwin("mwein.msk", 250, "Formatierung Eingabedaten", line);
    line = 2;
    input::Listwin("mwein.msk", 250, " ", line);
  }
  Mw_i1(rec, status, mode);
}

}  // namespace vx::masonry
