/*
 * Shows a numbered help text, with an optional picture, either in boxes on the text grid or in the
 * help dialog. The message and picture numbers travel through the shared words of mpull: the
 * message calls set them, ShowNumberedHelp reads them, and the calls put MessageNumber back to 0.
 * For the dialog, the text itself goes through the shared help lines, while the call record
 * carries only the boxes, the metafile name and the kind. A picture also has its rectangle written
 * to the configuration file before its name is passed on for drawing.
 */
#include "input/draw/help_messages.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "input/draw/field_editors.h"
#include "input/field_services.h"
#include "input/mask_text.h"
#include "platform/tessera/dialog_host.h"
#include "project/bconf.h"
#include "runtime/dospath.h"
#include "runtime/fformat.h"
#include "runtime/textfile.h"
#include "screen/help_dialog.h"
#include "screen/metafile_view.h"
#include "screen/screen_image.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::input {

namespace {

// Both are process-wide, so a replacement stays in force until an empty function is set.
std::function<void(const HelpDialogCall&)> gShower;
std::function<void(std::string_view)> gDrawer;

void ShowDialog(const HelpDialogCall& c) {
  if (gShower) {
    gShower(c);
    return;
  }
  vx::ShowHelpDialog(c.text.column, c.text.row, c.text.width, c.text.height, c.picture.column, c.picture.row,
                     c.picture.width, c.picture.height, c.metafile, c.kind);
}

void DrawMetafile(std::string_view name) {
  if (gDrawer) gDrawer(name);
  else vx::ShowMetafile(name);
}

void Message(const std::string& text) {
  tessera::MessageBoxRequest r;
  r.caption = "Fehler:";
  r.text = text;
  tessera::CurrentDialogHost().MessageBox(r);
}

void ClearHelpLines() {
  for (int k = 0; k < kHelpLines; ++k) SetHelpLine("", k);
}

// The error in place of the text: line 1 of three, in a fixed box, no picture.
void ShowError(const std::string& error, std::int32_t kind) {
  // The help lines outlive a call, so without this lines of an earlier text would stand around the
  // error.
  ClearHelpLines();
  // Line indexes start at 0, so index 1 is the middle of the three lines.
  SetHelpLine(error, 1);
  ShowDialog({{10, 18, 44, 3}, {}, {}, kind});
}

// A three-character number or character in the help colours.
void WriteInBox(std::int32_t row, std::int32_t column, std::string_view text) {
  Lmprin(17, 18, column, row, static_cast<std::int32_t>(text.size()), text, 1);
}

// Right-aligned in three cells: 7 becomes two blanks and the digit. Without a written record three
// stars stand in, which keeps the width.
std::string I3(std::int32_t v) {
  const fmt::Written w = fmt::Write("(I3)", {v});
  return w.status && !w.records.empty() ? Padded(w.records[0], 3) : "***";
}

}  // namespace

void SetHelpDialogShower(std::function<void(const HelpDialogCall&)> shower) { gShower = std::move(shower); }
void SetMetafileDrawer(std::function<void(std::string_view)> drawer) { gDrawer = std::move(drawer); }

std::string RewriteBconfPictureLine(const HelpBox& p) {
  const auto path = ResolveDosPath("bconf");
  std::vector<std::string> lines;
  if (!path || !ReadTextFile(*path, lines).ok())
    return "Konfigurationsdatei \"bconf\" nicht lesbar: das Bild wird nicht gezeigt.";
  project::Bconf file;
  for (std::size_t i = 0; i < lines.size() && i < file.lines.size(); ++i) file.lines[i].assign(lines[i]);
  std::int32_t w5 = 0, w6 = 0;
  // A view into the old line, so words 5 and 6 must be read before that line is replaced below.
  const std::string_view line5 = file.lines[4].view();
  project::Idp13(w5, 5, 80, line5);
  project::Idp13(w6, 6, 80, line5);
  Text<80> out;
  std::int32_t pos = 1;
  // The far edges are inclusive, hence the minus 1: column 10, row 5, width 20 and height 8 give
  // 10, 12, 29, 5.
  for (std::int32_t v : {p.column, p.row + p.height - 1, p.column + p.width - 1, p.row, w5, w6})
    Lmwbco(std::span<char>(out.data(), 80), pos, v);
  file.lines[4] = out;
  std::vector<std::string> written = project::BconfFileLines(file);
  // A file longer than the table keeps its further lines as they were.
  for (std::size_t i = file.lines.size(); i < lines.size(); ++i) written.push_back(lines[i]);
  if (lines.size() < file.lines.size()) written.resize(std::max<std::size_t>(lines.size(), 5));
  if (!WriteTextFile(*path, written).ok())
    return "Konfigurationsdatei \"bconf\" nicht schreibbar: das Bild wird nicht gezeigt.";
  return {};
}

void ShowNumberedHelp(std::int32_t mode) {
  const std::int32_t kind = mode < 0 ? 1 : 0;
  // The sign is already kept in kind, so from here on only mode 1 (grid) differs from the dialog.
  if (mode < 0) mode = 0;
  Mpull& pull = mpull();
  const std::int32_t message = pull.MessageNumber, picture = pull.HelpPictureNumber;
  if (message == 0 && picture == 0) return;
  const HelpFileSet files = LoadHelpFiles(pull.HelpKey.view());

  HelpDialogCall call;
  call.kind = kind;
  if (message != 0) {
    const HelpText t = ReadHelpText(files, message);
    if (!t.ok) {
      ShowError(t.error, kind);
      return;
    }
    call.text = t.box;
    const HelpBox& b = t.box;
    if (mode == 1) {
      Lmfill(b.row, b.column, b.height, b.width, 18);
      // The cell writer draws only outside a list and a yes/no field.
      const std::int32_t working = pull.workingKind, yesNo = pull.yesNo;
      pull.workingKind = 0;
      pull.yesNo = 0;
      for (std::size_t k = 0; k < t.lines.size(); ++k)
        Lmprin(17, 18, b.column, b.row + static_cast<std::int32_t>(k), b.width, t.lines[k], 1);
      pull.workingKind = working;
      pull.yesNo = yesNo;
      Lmphel(b.row, b.column, b.height, b.width, 1);
    } else {
      ClearHelpLines();
      for (std::size_t k = 0; k < t.lines.size(); ++k) SetHelpLine(t.lines[k], static_cast<std::int32_t>(k));
    }
  } else if (mode != 1) {
    // A picture without a message must not show the lines of the previous text.
    ClearHelpLines();
  }

  if (picture > 0) {
    const HelpPicture p = ReadHelpPicture(files, picture);
    if (!p.ok) {
      // The record error names the message number, also for a picture.
      ShowError(files.index ? HelpRecordErrorText(message) : p.error, kind);
      return;
    }
    call.picture = p.box;
    if (mode == 1) Lmphel(p.box.row, p.box.column, p.box.height, p.box.width, 0);
    const std::string fault = RewriteBconfPictureLine(p.box);
    if (fault.empty()) {
      call.metafile = std::string(p.name.view());
      if (mode == 1) DrawMetafile(call.metafile);
    } else {
      // The metafile name stays empty here, so the dialog still opens with the text but without
      // the drawing.
      Message(fault);
    }
  }
  if (mode == 1) return;
  // With no message there is no text box, so the picture's rectangle serves for both.
  if (message == 0) call.text = call.picture;
  ShowDialog(call);
}

void InstallHelpMessages() { SetHelpHook(ShowNumberedHelp); }

void Pomoc(std::int32_t n) {
  // HelpPictureNumber is not touched, so a picture number still set there is shown along with the
  // message.
  mpull().MessageNumber = n;
  Belmsk(1);
  ShowNumberedHelp(0);
  mpull().MessageNumber = 0;
}

void ShowMessageWithPicture(std::int32_t n, std::int32_t m) {
  mpull().MessageNumber = n;
  mpull().HelpPictureNumber = m;
  Belmsk(1);
  ShowNumberedHelp(0);
  mpull().MessageNumber = 0;
}

namespace {

struct Written {
  std::int32_t row, column;
  std::string text;
  bool always;  // the numbers; the character only on a row above 0
};

// The order matters: the help fills its box first, then the items are written over it, and only
// after the key wait does Lmpaco(1) close what Lmpaco(0) began.
void NumberedWindow(std::int32_t n, const std::vector<Written>& items) {
  mpull().MessageNumber = n;
  Belmsk(1);
  Lmpaco(0);
  ShowNumberedHelp(1);
  for (const Written& w : items)
    if (w.always || w.row > 0) WriteInBox(w.row, w.column, w.text);
  Lmtama();
  mpull().MessageNumber = 0;
  Lmpaco(1);
}

}  // namespace

void Help2(std::int32_t n, std::int32_t row, std::int32_t column, std::int32_t number, std::int32_t row2,
           std::int32_t column2, char character) {
  NumberedWindow(n, {{row, column, I3(number), true}, {row2, column2, std::string(1, character), false}});
}

// The character's position comes before the second number in the parameters, so calls must not
// assume the order 1, 2, 3.
void help3(std::int32_t n, std::int32_t row1, std::int32_t column1, std::int32_t number1, std::int32_t row3,
           std::int32_t column3, char character, std::int32_t row2, std::int32_t column2, std::int32_t number2) {
  NumberedWindow(n, {{row1, column1, I3(number1), true}, {row2, column2, I3(number2), true},
                     {row3, column3, std::string(1, character), false}});
}

}  // namespace vx::input
