/*
 * Draws the frames, values and help texts of the masonry input pages and gives the input checks a
 * display that forwards to these screen routines. Mwdefw and Mwklein fill the same rows, one with
 * numbers and the other with the mask texts beside them. Both go through the record's scratch
 * line, so its former content is lost, and both depend on which mask page is loaded.
 */
#include "masonry/input/draw/input_window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/mask_file.h"
#include "input/numpic.h"
#include "masonry/input/mask_pages.h"
#include "runtime/fformat.h"
#include "screen/screen_image.h"
#include "masonry/input/draw/page_fields.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::masonry {

namespace {

// A box through the centres of two cells, its model offsets scaled.
void ModelBox(int row1, int column1, int row2, int column2, int dx1, int dy1, int dx2, int dy2, int slot,
              int mode) {
  Lmumra(row1, column1, row2, column2, dostoqw(dx1), DosToQwY(dy1), dostoqw(dx2), DosToQwY(dy2), slot, mode);
}

// Writes the first `length` characters of the scratch line in slots 1 on 2.
void WriteScratch(const Mwein& rec, int column, int row, int length) {
  Lmprin(1, 2, column, row, length, rec.ScratchLine.view(), 1);
}

}  // namespace

int Einwin(int row, int column, int rows, int columns) {
  return Einwin(row, column, rows, columns, page::StateWord(kStateInput), page::StateWord(kStateCursorRow),
                page::StateWord(kStateCursorColumn));
}

// Mode 0 frames rows 5 to 22, mode 1 adds a box over rows 2 and 3, mode 2 takes rows 2 to 22 in
// one box and mode 3 stops at row 12. Other modes draw nothing.
void DrawInputFrames(int mode) {
  switch (mode) {
    case 0: ModelBox(5, 3, 22, 78, -4, 1, 2, 6, 2, -4); break;
    case 1:
      ModelBox(5, 3, 22, 78, -4, 1, 2, 6, 2, -4);
      ModelBox(2, 3, 3, 78, -4, 0, 2, 7, 2, -4);
      break;
    case 2: ModelBox(2, 3, 22, 78, -4, 1, 2, 6, 2, -4); break;
    case 3: ModelBox(5, 3, 12, 78, -4, 1, 2, 5, 2, -4); break;
    default: break;
  }
}

void SaveRestoreCursor(Mwein& rec, int mode) {
  if (mode == 1) {
    rec.ResumeRow() = page::StateWord(kStateCursorRow);
    rec.ResumeColumn() = page::StateWord(kStateCursorColumn);
  } else if (mode == 2) {
    page::SetStateWord(kStateInput, 2);
    page::SetStateWord(kStateTargetRow, 0);
    page::SetStateWord(kStateTargetColumn, 0);
    page::SetStateWord(kStateClockMode, 0);
    page::SetStateWord(kStateCursorRow, rec.ResumeRow());
    page::SetStateWord(kStateCursorColumn, rec.ResumeColumn());
    // Clearing the mode marks the kept position as used; the row and column themselves stay in the
    // record.
    rec.ResumeMode() = 0;
  }
}

// Both corners lie in one cell with the same x offset, and only the y offsets differ, so the box
// has height but no width.
void MarkCell(int row, int column) { ModelBox(row, column, row, column, 4, -7, 4, 7, 11, 1); }

void ShowHelpWithValues(int help, const std::vector<HelpCellValue>& values, int width) {
  mpull().MessageNumber = help;
  input::Belmsk(1);
  Lmpaco(0);
  input::ShowNumberedHelp(1);
  // The values come after the help text because they are printed into it; printed earlier, they
  // could be covered.
  for (const HelpCellValue& v : values) Lmprin(17, 18, v.column, v.row, width, v.text, 1);
  Lmtama();
  mpull().MessageNumber = 0;
  Lmpaco(1);
}

void Help2r(int help, int column1, int row1, float value1, int column2, int row2, float value2,
            std::string_view format) {
  // The width is the second character of the format, one digit ("f6.3": 6);
  // the numbers are edited into a 10-character text.
  int width = 0;
  if (format.size() >= 2 && format[1] >= '0' && format[1] <= '9') width = format[1] - '0';
  auto edited = [&](float value) {
    std::string text = input::Susing(format);
    // Using edits the text in place and is told it has 10 characters, so the pattern is brought to
    // exactly that length first.
    text.resize(10, ' ');
    input::Using(10, text, value);
    return text;
  };
  ShowHelpWithValues(help, {{column1, row1, edited(value1)}, {column2, row2, edited(value2)}}, width);
}

void ShowWallValue(Mwein& rec, int column, int row, float value, int line, int blank) {
  const input::MaskLine format = input::msktxt(line);
  std::string text;
  // A blanked or zero value, or a failed edit, leaves the text empty. It is still written below,
  // so that an older number does not remain in the field.
  if (blank != 1 && input::Ird(value) != 0) {
    const fmt::Written w = fmt::Write(format.trimmed(), {value});
    if (w.status.ok() && !w.records.empty()) text = w.records[0];
  }
  rec.ScratchLine.assign(text);
  WriteScratch(rec, column, row, std::clamp((line + 7) / 2, 0, 80));
}

void Mwdefw(Mwein& rec) {
  input::rdmsk(kInputMaskFile, 23);
  const int w = std::clamp(rec.CurrentWall(), 1, kWalls);
  const int page = rec.CurrentPage();
  if (page != 4) ShowWallValue(rec, 32, 14, rec.WallHeight(w), 5, 0);
  const bool system = rec.WallType(w) == -1;
  for (int k = 1; k <= 2; ++k) {
    if ((k == 2 && page == 5) || (k == 1 && page == 3)) continue;
    // For a wall of type -1, b blanks its four fields in both blocks, while a blanks the others
    // only in the second block.
    const int a = system && k == 2 ? 1 : 0;
    const int b = system ? 1 : 0;
    // The row formulas place both blocks: 9 * k - 1 gives rows 8 and 17, and 13 * k - 5 further
    // down gives 8 and 21.
    ShowWallValue(rec, 4, 9 * k - 1, rec.NeighbourValue7(k, w), 3, a);
    ShowWallValue(rec, 15, 9 * k - 1, rec.NeighbourValue4(k, w), 3, a);
    ShowWallValue(rec, 4, 9 * k, rec.NeighbourValue5(k, w), 3, b);
    ShowWallValue(rec, 15, 9 * k, rec.NeighbourValue6(k, w), 3, b);
    ShowWallValue(rec, 4, 9 * k + 2, rec.NeighbourValue8(k, w), 3, a);
    ShowWallValue(rec, 15, 9 * k + 2, rec.NeighbourValue9(k, w), 3, a);
    ShowWallValue(rec, 32, 13 * k - 5, rec.NeighbourHeight(k, w), 5, b);
    ShowWallValue(rec, 32, 9 * k + 1, rec.CeilingThickness(k, w), 5, b);
  }
}

void Mwklein(Mwein& rec) {
  // Loads no mask itself: the texts come from whichever page is current, so the caller must have
  // the right one loaded.
  rec.ScratchLine = input::msktxt(1);
  for (int row : {8, 9, 17, 18}) WriteScratch(rec, 23, row, 5);
  rec.ScratchLine = input::msktxt(2);
  for (int row : {8, 10, 14, 19, 21}) WriteScratch(rec, 39, row, 1);
  for (int row : {11, 20}) WriteScratch(rec, 21, row, 1);
}

void ScreenCheckDisplay::Message(int number) { input::Pomoc(number); }

void ScreenCheckDisplay::MessageWithPicture(int number, int second) {
  input::ShowMessageWithPicture(number, second);
}

void ScreenCheckDisplay::Help(int number, const std::vector<HelpValue>& values) {
  if (values.size() == 2 && values[1].text.size() == 1) {
    char* end = nullptr;
    const long n = std::strtol(values[0].text.c_str(), &end, 10);
    // Only a whole number from -99 to 999 takes the short form: "24" passes, while "0.24" stops at
    // the point and goes to the general form below. The empty text needs its own test, because
    // strtol ends at its terminator too.
    if (!values[0].text.empty() && *end == '\0' && n >= -99 && n <= 999) {
      input::Help2(number, values[0].row, values[0].column, static_cast<std::int32_t>(n), values[1].row,
                   values[1].column, values[1].text[0]);
      return;
    }
  }
  std::vector<HelpCellValue> cells;
  int width = 0;
  for (const HelpValue& v : values) {
    cells.push_back({v.column, v.row, v.text});
    // One width serves all values, so it is that of the longest text.
    width = std::max(width, static_cast<int>(v.text.size()));
  }
  ShowHelpWithValues(number, cells, width);
}

// The qualification is needed: the plain name would find this member and call itself without end.
void ScreenCheckDisplay::DrawInputFrames(int mode) { masonry::DrawInputFrames(mode); }

void ScreenCheckDisplay::FillBlock(int row, int column, int rows, int columns, int slot) {
  Lmfill(row, column, rows, columns, slot);
}

}  // namespace vx::masonry
