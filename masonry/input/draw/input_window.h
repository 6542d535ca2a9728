// The window routines the masonry input pages share, on the text grid and
// the screen-state words: the background frames of the input window, the
// cursor kept around popups, the cursor-in-rectangle test, the cell mark,
// the help popup with two numbers, the read-only values of the walls above
// and below (mask page 23 of "mwein.msk"), one value by a format of the
// loaded mask, the fixed labels of the separate-walls pages, and the display
// through which the checks of the input show their messages.
//
// Everything runs on the logic thread. Pixel offsets are given in the
// 640 x 350 model and scaled to the window.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "masonry/input/checks.h"
#include "masonry/input/mwein.h"

namespace vx::masonry {

// 1 when the input state is not 1 and the cursor lies in rows row..row +
// rows and columns column..column + columns (ends included); else 0.
int Einwin(int row, int column, int rows, int columns);

// Fills the background boxes of the input window (modes 0 to 3; any other
// mode draws nothing).
void DrawInputFrames(int mode);

// Mode 1 keeps the cursor in ResumeRow and ResumeColumn; mode 2 makes the
// page resume there (and clears ResumeMode); other modes do nothing.
void SaveRestoreCursor(Mwein& rec, int mode);

// A vertical mark through the cell, 7 pixels above and below its centre.
void MarkCell(int row, int column);

// A help text with values written at their cells over it; waits for a key or
// click, then puts the screen back. Each value is `width` characters wide.
struct HelpCellValue {
  int column = 0, row = 0;
  std::string text;
};
void ShowHelpWithValues(int help, const std::vector<HelpCellValue>& values, int width);

// The help text `help` with two numbers by the format text ("f6.3": the width
// is its second character).
void Help2r(int help, int column1, int row1, float value1, int column2, int row2, float value2,
            std::string_view format);

// Mask page 23 of the input mask file with the values of the walls above and
// below the current wall.
void Mwdefw(Mwein& rec);

// One value by the format in text line `line` of the loaded mask, written
// with (line + 7) / 2 characters; blanks instead when the value is 0 by the
// sign test or blank is 1.
void ShowWallValue(Mwein& rec, int column, int row, float value, int line, int blank);

// The fixed labels of the separate-walls pages from text lines 1 and 2 of the
// loaded mask.
void Mwklein(Mwein& rec);

// The display of the checks on the screen: the messages and numbered help
// windows of the program's help files, the frames and blocks on the text
// grid. A help with a load number and a wall letter is the numbered window
// with its three-digit number and its character.
class ScreenCheckDisplay : public CheckDisplay {
 public:
  void Message(int number) override;
  void MessageWithPicture(int number, int second) override;
  void Help(int number, const std::vector<HelpValue>& values) override;
  void DrawInputFrames(int mode) override;
  void FillBlock(int row, int column, int rows, int columns, int slot) override;
};

}  // namespace vx::masonry
