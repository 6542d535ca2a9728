// The input report of a masonry position: the whole wall input, wall by wall,
// into the position's print list. Every heading, label and column layout is
// a line of the template pages of "mwaus.msk"; most value lines use a
// template line as the format of their values. The input program writes it
// from its print action (mode 1), the calculation program ahead of its
// results (mode 2). Also the placing of a drawing file into the print list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "masonry/input/mwein.h"
#include "runtime/text.h"

namespace vx::masonry {

// The output mask file of the masonry programs in the suite folder.
inline constexpr std::string_view kOutputMaskName = "mwaus.msk";

// The report entry: reads "ARB1" of the work directory into rec, sets the
// status-clock mode and shows the status window (mode 1 the listing window
// of the input program, 2 the status box of the calculation program), then
// writes the report. status is the print list's status, passed through.
void Maueri(Mwein& rec, std::int32_t& status, std::int32_t mode);
// The report from the record in memory.
void Mw_i1(Mwein& rec, std::int32_t& status, std::int32_t mode);

// "Wand nn:" and the text after it, written as a section heading (control
// record 30 with the line's trimmed length).
void WriteWallHeading(std::int32_t& status, std::int32_t wall, std::string_view text);
// Line n of the loaded page formatted with the value, written with Wprint.
void Mw_write(std::int32_t n, float value);
void WriteTemplateLineInt(std::int32_t n, std::int32_t value);
// Places a finished drawing file of lineCount lines into the print list
// (the first 11 characters of the 14-character name).
void Mw_zeilz(std::int32_t lineCount, const Text<14>& name);
// Blanks the columns of each of the four values that is zero in the 80-
// character line (layout 0: 38-43, 46-51, 53-58, 61-66; layout 4: 32-39,
// 41-48, 50-57, 59-66).
void BlankZeroColumns(std::string& line, float v1, float v2, float v3, float v4, std::int32_t layout);
// The start column of a code's word in a word-list line: "S" 1, "G" 9,
// "K" 17, any other 0.
std::int32_t EdgeCodeColumn(char code);

}  // namespace vx::masonry
