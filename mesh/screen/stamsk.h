// Small screen routines the mat program's pages share: a click-in-rectangle
// test, a title in a raised frame, a framed block of text lines, a message
// by number, a yes/no prompt, blanking of lines and the scrolling of a
// pull-down list whose entries the program fills itself.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/text.h"

namespace vx::mesh {

// 1 when the pending move target of the mask layer lies in the rectangle;
// the move is then taken (input state 1). Rows and columns from 1.
void Stamsk(std::int32_t& result, std::int32_t row, std::int32_t column, std::int32_t rows, std::int32_t columns);

// A one-row title in a raised frame; column 0 centres it.
void StamskTitle(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text);
// The frame's left column and width StamskTitle uses.
void TitleBox(std::int32_t column, std::int32_t length, std::string_view text, std::int32_t& x, std::int32_t& w,
              std::int32_t& textColumn);

// Mode 0 draws the framed block, 1 draws and waits for a key, 2 shows it
// until a key and restores the screen, -1 clears the block and its frame.
void StamskTextBlock(std::int32_t column, std::int32_t row, std::int32_t lines, std::int32_t width,
                     std::int32_t mode, std::span<const Text<80>> texts);

// Message n through the help service.
void StamskMessage(std::int32_t n, std::int32_t mode);

// Asks yes (1) or no (0) after the text until the step code is 0 or 3.
void StamskYesNo(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text, float value,
                 std::int32_t& code, std::int32_t& result);

void StamskClear(std::int32_t column, std::int32_t row, std::int32_t length, std::int32_t lines);

// Moves the shown entries of the current pull-down list by shift; the caller
// fills from fillPosition on, taking series rows from nextSeriesRow.
void StamskScroll(std::int32_t shift, std::int32_t& fillPosition, std::int32_t& nextSeriesRow);

}  // namespace vx::mesh
