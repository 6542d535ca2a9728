// Help texts and messages by number on the screen: the help routine (a text
// of the program's help files in boxes on the grid or in the help dialog,
// with its picture), the message calls, and the numbered help windows that
// wait for one key.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "input/help_files.h"

namespace vx::input {

// What the help dialog is asked to show (columns and rows from 1).
struct HelpDialogCall {
  HelpBox text, picture;
  std::string metafile;  // up to its NUL; empty without a picture
  std::int32_t kind = 0;  // 0 message, 1 field help
};

// The help routine on the program's help files, for mpull's MessageNumber
// and HelpPictureNumber: mode 1 in boxes on the grid, mode 0 in the help
// dialog as a message (kind 0), a negative mode as field help (kind 1).
// InstallHelpMessages makes it the help of the field editors (Lmhelp).
void ShowNumberedHelp(std::int32_t mode);
void InstallHelpMessages();

// Seams of the help dialog and the metafile drawing, for tests; empty
// restores the screen's own.
void SetHelpDialogShower(std::function<void(const HelpDialogCall&)> shower);
void SetMetafileDrawer(std::function<void(std::string_view name)> drawer);

// MessageNumber = n, one beep, the message in the help dialog, MessageNumber = 0.
void Pomoc(std::int32_t n);
// The same with HelpPictureNumber = m, which keeps its value afterwards.
void ShowMessageWithPicture(std::int32_t n, std::int32_t m);

// Message n in its box on the grid with a three-digit number at (row,
// column) and, when row2 is above 0, one character at (row2, column2); waits
// for one key or click and gives the window back.
void Help2(std::int32_t n, std::int32_t row, std::int32_t column, std::int32_t number, std::int32_t row2,
           std::int32_t column2, char character);
// The same with two numbers; the character at (row3, column3).
void help3(std::int32_t n, std::int32_t row1, std::int32_t column1, std::int32_t number1, std::int32_t row3,
           std::int32_t column3, char character, std::int32_t row2, std::int32_t column2, std::int32_t number2);

// Line 5 of the configuration file with the rectangle of a picture box:
// left, bottom, right, top and the two values the line held as words 5 and 6.
// Gives "" on success, else the message for the engineer; the file is left
// whole on any failure.
std::string RewriteBconfPictureLine(const HelpBox& picture);

}  // namespace vx::input
