// The keyword text of the calculation kernel, written from the masonry input
// record: one block per wall and, for a wall system, the order list. Every
// line is a text line of masks 10 and 11 of "mwaus.msk": a keyword line is
// the mask line as it stands, a value line is the mask line used as the
// format of the values. On the way the material entries become the kernel's
// codes, gaps become positions along the wall, the upper edge of each
// opening becomes its depth below the wall head, and loads bound to the
// support reactions of other positions take their current values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "masonry/input/mwein.h"

namespace vx::masonry {

inline constexpr const char* kOutputMaskFile = "mwaus.msk";
inline constexpr int kKeywordMask = 10;
inline constexpr int kWallBlockMask = 11;

// The twelve masonry classes of a wall of type 2 given by class, index 1..12.
inline constexpr const char* kMasonryClasses[12] = {"M 1.5", "M 2.5", "M 3.5", "M  5 ", "M  6 ", "M  7 ",
                                                     "M  9 ", "M 11 ", "M 13 ", "M 16 ", "M 20 ", "M 25 "};

// The kernel's three material codes: stone code (index of the strength class,
// 100 to be dimensioned), mortar code (the group; 200 for 0, 100 for -1) and
// masonry class index (type 2 by class: 1..12, 100 for a text not in the
// table; else 0).
void ClassifyMaterial(int& stoneCode, int& mortarCode, int& classIndex, int type, int byClass,
                      std::string_view classText, int stoneClass, int mortarGroup);

// The category code of the GE line: for a wall of type -1 the position (1 to
// 3) of its code in "Iez", 0 for any other code; 0 for every other type.
int WallCategory(int type, char code);

// Replaces a load value by the bound reaction times the binding's factor
// (k = 1: the dead load LoadValue4, k = 2: the live load LoadValue6); an
// unbound value stays. The status of the store, 0 when all went well.
using BoundValueSource = std::function<std::int16_t(double& value, int wall, int row, int k)>;

// Text lines 1..n of masks 10 and 11 (index 0 is line 1), trailing blanks kept
// or not: keyword lines are written without them.
struct KeywordMasks {
  std::vector<std::string> mask10;
  std::vector<std::string> mask11;
};

struct KeywordText {
  bool ok = false;
  std::string text;             // CP850 lines with CR LF, the last one "EN"
  std::vector<std::string> lines;
  std::string message;          // why the text could not be written (CP850)
};

// The keyword text of rec. The foot loads of separate walls are set to 0 in
// rec (as the kernel computes them). A value that does not fit its field, a
// format that fails and a taken-over load without data give ok = false with
// a message naming the wall and the keyword or load.
KeywordText WriteKeywordText(Mwein& rec, const KeywordMasks& masks, const BoundValueSource& bound);

// The text lines (1..24) of a mask of a mask file's content, read without the
// loaded mask of the process; empty when the mask is not there.
std::vector<std::string> MaskTextLines(const std::vector<std::string>& fileLines, int number);

// The text lines (1..24) of a mask of "mwaus.msk", read through the loaded
// mask of the process (the file in the suite folder); empty when the mask is
// not there.
std::vector<std::string> OutputMaskLines(int number);

// The outcome of Mwdata for the calculation program.
struct MwdataResult {
  bool ok = false;
  bool held = false;          // the record was read, but values were held to their tables
  bool fileFailed = false;    // the text could not be written to ARB1 (the input was fine)
  std::string message;        // CP850, for the message box when !ok or held
};

// Mwdata: reads the wall input file "ARB1" (its resolved path), the bound
// loads of the current position and masks 10 and 11 of "mwaus.msk", and
// writes "ARB1" anew, whole and atomically, as the keyword text. On failure
// ARB1 is unchanged and the message says why.
// rec receives the input as it was read (with the foot loads of separate
// walls set to 0).
MwdataResult Mwdata(const std::filesystem::path& arb1, Mwein& rec);

}  // namespace vx::masonry
