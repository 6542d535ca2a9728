// Rules of the masonry input that answer small questions about one wall:
// strength classes and mortar groups, the category limits of the simplified
// method, which load values a load uses, lintel bearings, the material line
// of the report, and the run sums that place openings and cross walls along
// the wall. Pure functions of the masonry input record; they keep nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/help_files.h"
#include "masonry/input/mwein.h"
#include "runtime/text.h"

namespace vx::masonry {

// ---- classes and groups -----------------------------------------------------

// The unit strength class of an index 0..10 of the table 0, 2, 4, 6, 8, 12,
// 20, 28, 36, 48, 60; an index outside the table gives class 0.
int StrengthClassOfIndex(int index);
// The index of a class in that table; 0 for a class not in it.
int Mwimsfk(int unitClass);
// True when mortar group g refuses class c for wall type t.
bool Mw_matte(int group, int unitClass, int wallType);
// -1 when class c is refused for group g (walls of type 2 without class text), else 0.
int MortarClassRule(int unitClass, int group);
// True when class c is unusual for unit type u (a warning).
bool UnitTypeClassRule(int unitClass, int unitType);

// ---- category limits of the simplified method -------------------------------

// 0 when a wall of the code, thickness d and height h fits its category;
// else 1..8 naming the limit it breaks.
int Test1v(char code, float thickness, float height);
// 0 when the live load fits a wall of the code and thickness; else 1..3.
int LiveLoadLimitTest(char code, float thickness, float load);

// True when a wall higher than 3.5 of variant 3 or 4 lacks the value.
bool Mw_2dd(float height, int variant, float value);

// True when load value f (1..7) applies to a load of kind K and code C in
// the input mode (0 separate walls, any other the wall system).
bool Mw_6dxl(int f, int mode, char kind, std::string_view code, int wallType);

// ---- run sums and geometry ---------------------------------------------------

// Sum of OpeningPier + OpeningWidth over the openings of wall w: mode 0 those
// before j, mode 1 all but j, mode 2 all.
float OpeningRunSum(const Mwein& rec, int j, int mode, int w);
// Sum of CrossWallDistance + CrossWallThickness over the block of row j's
// side: mode 0 the block's rows before j, mode 1 all but j, mode 2 all.
float RowRunSum(const Mwein& rec, int j, int mode, int w);

// Signed distance of (px, py) from the line through (x1, y1) and (x2, y2).
float LineDistance(float x1, float y1, float x2, float y2, float px, float py);
// True when the lintel of opening i of wall w with bearing a cannot bear.
bool Mw_apunk(const Mwein& rec, float bearing, int i, int w);

// True when the ranges a1..a2 and b1..b2 overlap: an end of one lies
// strictly inside the other (by more than the 1e-5 tolerance).
using vx::input::Interval;

// The largest magnitude of load values 4 to 7 over the loads of the current
// wall that are not point loads; 0 without loads.
float LargestLoadValue(const Mwein& rec);

// ---- texts ------------------------------------------------------------------

// The n-th comma-separated field of an 80-character text, blank-padded, and
// the number of characters taken.
Text<80> CommaField(std::string_view text, int n, int& length);
// The non-blank characters of a class text, blank-padded, and their number.
Text<5> CompactClassText(const Text<5>& text, int& length);
// The material line of wall w for the report, from the text lines of the
// loaded mask page (line n is lines[n - 1]; a missing line is blank).
Text<80> Mw_typ(const Mwein& rec, const std::vector<std::string>& lines, int unitType,
                const Text<5>& classText, int group, int unitClass, int w, int mode, int& length);

// ---- support rows from the cross walls --------------------------------------

// Appends the support rows of one side (rows first..last of wall w, sign +1
// for side "L", -1 for "R"); stops at the 12 rows of the table.
void SupportsFromRows(Mwein& rec, int w, int first, int last, int sign, char side);
// Builds the support rows of every wall from its cross-wall rows, then
// SupportRowsPending := 0.
void PresetSupports(Mwein& rec);

}  // namespace vx::masonry
