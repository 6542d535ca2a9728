/*
 * Starts the mask system and puts the elements of a mask on the screen. Inimsk has to run first:
 * it reads the configuration, computes the window geometry kept in maskSystem(), fills the shared
 * records and ends with Eas, which already depends on all of them. After that rdmsk hands a
 * callback to ReadMaskFile, and the callback sends each element to a drawing helper by its kind.
 * Pictures and table frames go through replaceable hooks, so other layers can supply those
 * drawings without this code calling them directly.
 */
#include "input/draw/mask_screen.h"
#include "input/draw/pull_definition.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/draw/page_end.h"
#include "input/mask_text.h"
#include "platform/tessera/dialog_host.h"
#include "platform/tessera/tessera.h"
#include "project/bconf.h"
#include "project/units.h"
#include "runtime/dospath.h"
#include "runtime/fformat.h"
#include "runtime/ini.h"
#include "runtime/io_error.h"
#include "runtime/program_end.h"
#include "screen/metafile_view.h"
#include "screen/screen_image.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::input {

namespace {

constexpr std::int32_t kBconfUnit = 1;
constexpr int kRows = 25;
constexpr int kColumns = 80;

// The picture element's player: the drawing layer's metafile display. It
// takes its rectangle from configuration values 6-9, which the element has
// just written back to "bconf".
void ShowPicture(std::string_view name, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  ShowMetafile(name);
}

// Is never empty: it starts as ShowPicture, and SetShowMetafileHook puts ShowPicture back when
// given an empty hook. gTableFrame may be empty, so rdmsk tests it before each call.
MetafileHook gMetafile = ShowPicture;
TableFrameHook gTableFrame;

// A colour slot of a mask element; outside 1-19 the given default.
std::int32_t SlotOr(std::int32_t slot, std::int32_t fallback) { return slot >= 1 && slot <= 19 ? slot : fallback; }

// The count of characters from `column` on that stay inside the row.
std::int32_t InsideRow(std::int32_t column, std::int32_t length) {
  // Columns count from 1, so column 70 with length 20 leaves 80 - 70 + 1 = 11 characters. A column
  // outside the row gives 0, which callers take as nothing to draw.
  if (column < 1 || column > kColumns) return 0;
  return std::clamp<std::int32_t>(length, 0, kColumns - column + 1);
}

void TextLines(const MaskElement& e) {
  const auto& p = e.params;
  const std::int32_t n = InsideRow(p[1], std::min(p[3], kColumns));
  if (n <= 0) return;
  for (std::int32_t i = 0; i < e.lineCount; ++i) {
    const std::int32_t row = p[0] + i;
    // Rows are skipped one by one, so a block that starts above row 1 still shows the lines that
    // fall on the screen.
    if (row < 1 || row > kRows) continue;
    Fnw(p[1], row, n, (*e.lines)[static_cast<std::size_t>(i)].view());
  }
}

void FramedBox(const MaskElement& e) {
  const auto& p = e.params;
  const std::int32_t columns = InsideRow(p[1], std::min(p[3], kColumns));
  const std::int32_t first = p[0], rows = e.lineCount;
  if (columns <= 0 || first < 1 || first > kRows) return;
  // Cuts the box at the last row: 10 lines starting in row 20 leave min(10, 25 - 20 + 1) = 6. The
  // same count goes to both Lmphel calls and the loop, so frame and text stay in step.
  const std::int32_t shown = std::min(rows, kRows - first + 1);
  const std::int32_t fg = SlotOr(p[4], 17), bg = SlotOr(p[5], 18);
  Lmphel(first, p[1], shown, columns, 0);
  for (std::int32_t i = 0; i < shown; ++i)
    Lmprin(fg, bg, p[1], first + i, columns, (*e.lines)[static_cast<std::size_t>(i)].view(), 1);
  Lmphel(first, p[1], shown, columns, 1);
}

void BoxMessage(const MaskElement& e) {
  // The length comes from the mask file, so it is held to 0-80 before the cast to an unsigned
  // size; a negative value would otherwise become a huge count.
  const std::int32_t n = std::clamp<std::int32_t>(e.params[3], 0, kColumns);
  tessera::MessageBoxRequest r;
  r.caption = "Fehler";
  r.text = std::string((*e.lines)[0].view().substr(0, static_cast<std::size_t>(n)));
  r.buttons = tessera::Buttons::kOk;
  r.icon = tessera::Icon::kStop;
  tessera::CurrentDialogHost().MessageBox(r);
}

void Picture(const MaskElement& e) {
  const auto& p = e.params;
  // Three of the edges are stored one lower than the cell they mean, so a stored 9 becomes 10;
  // p[8] is used as it stands.
  const std::int32_t left = p[6] + 1, bottom = p[7] + 1, right = p[8], top = p[5] + 1;
  project::SetConfigValue(6, left);
  project::SetConfigValue(7, bottom);
  project::SetConfigValue(8, right);
  project::SetConfigValue(9, top);
  std::int32_t status = 0;
  // Has to come before the hook call, because ShowPicture ignores its rectangle arguments and the
  // metafile display takes them from the configuration.
  project::Sbconf(status, kBconfUnit);
  const std::int32_t n = std::clamp<std::int32_t>(p[3], 0, kColumns);
  const std::string_view line = (*e.lines)[0].view();
  std::string name(line.substr(0, static_cast<std::size_t>(n)));
  // Cuts the name at the first NUL. Without one, find returns npos and substr keeps the whole
  // name.
  name = name.substr(0, name.find('\0'));
  if (gMetafile) gMetafile(Trimmed(name), left, bottom, right, top);
}

void Boxes(const MaskElement& e) {
  // params[0] is the index of the first line to use: 3 passes over three lines and begins with the
  // fourth. A negative value begins at the first line.
  for (std::int32_t i = std::max<std::int32_t>(e.params[0], 0); i < e.lineCount; ++i) {
    const std::string_view line = (*e.lines)[static_cast<std::size_t>(i)].view();
    std::array<std::int32_t, 10> b{};
    for (int w = 1; w <= 10; ++w) project::Idp13(b[static_cast<std::size_t>(w - 1)], w, kColumns, line);
    // The slot is clamped here instead of replaced by a default as in SlotOr: 0 becomes 1 and 25
    // becomes 19.
    Lmumra(b[0], b[1], b[2], b[3], dostoqw(b[4]), DosToQwY(b[5]), dostoqw(b[6]), DosToQwY(b[7]),
           std::clamp<std::int32_t>(b[8], 1, 19), b[9]);
  }
}

// The message of a failed read over row 15, until a key or click.
void ShowReadMessage(const std::string& text) {
  Lmpaco(0);
  Lmphel(15, 13, 1, 56, 0);
  Lmprin(17, 18, 13, 15, 56, text, 1);
  Lmphel(15, 13, 1, 56, 1);
  Lmtama();
  Lmpaco(1);
}

std::filesystem::path SuiteIniPath() {
  // If the DOS path cannot be resolved, the bare name is used, which is relative to the current
  // directory.
  return ResolveDosPath("vendrix.ini").value_or(std::filesystem::path("vendrix.ini"));
}

// Never returns, so the checks in Inimsk can go on using the values they have just tested without
// an else branch.
[[noreturn]] void BconfUnreadable(const std::string& name, const std::string& why) {
  tessera::Error_Message("Die Konfigurationsdatei " + name + " kann nicht gelesen werden: " + why);
  throw ProgramEnd(1, "unreadable " + name);
}

// The face of the status clock: a flat button face with the clock's text.
void ClockFace(std::int32_t row, std::int32_t column, std::string_view text) {
  // The minus sign selects the flat form of Lmknoa, which returns before it draws any button
  // edges.
  Lmknoa(row, -column, text, static_cast<std::int32_t>(text.size()));
}

}  // namespace

// Centres a text area of x by y pixels in the window. With a 1024 by 768 window and 800 by 600
// text, a cell is 10 by 24, the margins are 112 and 84, and the grid is 799 by 599. Grid width and
// height are offsets to the last pixel, hence the - 1; code that needs the full size adds 1 again.
MaskGeometry GeometryFromIni(std::int32_t xpixels, std::int32_t ypixels, std::int32_t x, std::int32_t y) {
  MaskGeometry g;
  g.windowWidth = xpixels;
  g.windowHeight = ypixels;
  g.cellWidth = x / 80;
  g.cellHeight = y / 25;
  g.leftMargin = (xpixels - x) / 2;
  g.topMargin = (ypixels - y) / 2;
  g.gridLeft = g.leftMargin;
  g.gridTop = g.topMargin;
  g.gridWidth = x - 1;
  g.gridHeight = y - 1;
  return g;
}

MaskSystem& maskSystem() {
  // Built on the first call and shared by all callers. Its geometry stays zero until Inimsk fills
  // it, so the pixel getters below return 0 before then.
  static MaskSystem s;
  return s;
}

void pixels(std::int32_t& value) { value = maskSystem().geometry.windowWidth; }
void WindowHeightPixels(std::int32_t& value) { value = maskSystem().geometry.windowHeight; }
void CellWidthPixels(std::int32_t& value) { value = maskSystem().geometry.cellWidth; }
void CellHeightPixels(std::int32_t& value) { value = maskSystem().geometry.cellHeight; }
void LeftMarginPixels(std::int32_t& value) { value = maskSystem().geometry.leftMargin; }
void TopMarginPixels(std::int32_t& value) { value = maskSystem().geometry.topMargin; }
void GridPixels(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height) {
  const MaskGeometry& g = maskSystem().geometry;
  left = g.gridLeft;
  top = g.gridTop;
  width = g.gridWidth;
  height = g.gridHeight;
}

// Checks the whole configuration before it changes any shared record, so a bad file ends the
// program with the records untouched.
void Inimsk(std::int32_t mode, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  // The configuration lines 19, 20 and 32.
  std::int32_t status = 0;
  project::Openan(kBconfUnit, status, 5, "BCONF", project::kOpenOld, project::kFormatted, project::kSequential, 0, 0);
  // The name is fetched while the unit is still open, because the error messages below need it
  // after the close.
  const std::string name = project::UnitName(kBconfUnit);
  std::vector<std::string> lines;
  std::string line;
  IoStatus read;
  while (lines.size() < 32 && (read = project::ReadLine(kBconfUnit, line)).ok()) lines.push_back(line);
  std::int32_t closed = 0;
  project::CloseUnit(kBconfUnit, closed);
  if (lines.size() < 32) {
    BconfUnreadable(name, read.code == IoCode::kPastEnd ? "sie hat weniger als 32 Zeilen"
                                                        : Utf8ToCp850(read.message()));
  }
  std::array<std::int32_t, 19> slots{};
  {
    // One position serves all 19 calls, so each takes up the line where the previous one left it.
    // Resetting it inside the loop would read the first word 19 times.
    std::int32_t pos = 1;
    for (std::int32_t& s : slots) {
      bool ok = true;
      Lmrbco(80, lines[18], pos, s, &ok);
      if (!ok) BconfUnreadable(name, "Zeile 19 enth\x84lt ein Wort, das keine Zahl ist");
    }
  }
  std::int32_t mouseFlag = 0;
  // Only the first four characters count as the number; min keeps a shorter line from being asked
  // for more than it has.
  if (!fmt::Read("(I4)", std::string_view(lines[19]).substr(0, std::min<std::size_t>(4, lines[19].size())),
                 {&mouseFlag}).ok())
    BconfUnreadable(name, "Zeile 20 ist keine Zahl");
  std::int32_t mouseX = 0, mouseY = 0;
  {
    std::int32_t pos = 1;
    bool okX = true, okY = true;
    Lmrbco(80, lines[31], pos, mouseX, &okX);
    Lmrbco(80, lines[31], pos, mouseY, &okY);
    if (!okX || !okY) BconfUnreadable(name, "Zeile 32 enth\x84lt ein Wort, das keine Zahl ist");
  }

  // The grid from the suite ini.
  const IniFile ini = IniFile::Load(SuiteIniPath());
  MaskSystem& ms = maskSystem();
  // Must be set before Eas at the end, which takes margins and cell height from this geometry.
  ms.geometry = GeometryFromIni(ini.getInt("Graphic", "xpixels", 0), ini.getInt("Graphic", "ypixels", 0),
                                ini.getInt("Graphic", "x", 0), ini.getInt("Graphic", "y", 0));
  const MaskGeometry& g = ms.geometry;
  SetTextGrid(g.gridLeft, g.gridTop, g.gridWidth, g.gridHeight, kRows, g.gridWidth + 1, g.gridHeight + 1);
  textGrid().fontNumber = 2;
  tessera::get_name(ms.userName);

  Maske& m = maske();
  // Palette indices outside the 16 colours are taken to the nearest one.
  for (int s = 0; s < 19; ++s) m[kColourSlot1 + s] = std::clamp<std::int32_t>(slots[static_cast<std::size_t>(s)], 0, 15);
  // A 0 in the file is stored as 1; other values are kept.
  m[kMouseFlag] = mouseFlag == 0 ? 1 : mouseFlag;
  m[kMouseX] = mouseX;
  m[kMouseY] = mouseY;
  m[kBottomRow] = kRows;
  m[kInputState] = 1;
  // -1 tells Eas to draw the status line once, after which Eas sets 0. A state of -2 is left alone
  // because Eas then neither clears the page nor draws the buttons.
  if (m[kMouseButtonState] != -2) m[kMouseButtonState] = -1;
  m[kClockMode] = 0;
  // 255 sets all eight low bits of each mask; Lmslun later replaces them for a field.
  for (int k = 0; k < 4; ++k) m[kTakeOverMask1 + k] = 255;

  Mpull& p = mpull();
  p.workingKind = 0;
  for (auto& t : p.entryTexts) t = Text<50>();
  p.disabled.fill(0);
  p.HelpKey = Text<10>();
  p.takeOver = 0;
  mskcom().mode = mode;

  // Installed before Eas, because Eas may call Lmtime for the clock.
  SetClockFaceDrawer(ClockFace);
  Eas();
}

void rdmsk(std::string_view fileName, std::int32_t number) {
  // The sign only affects kinds 1 and 2. Pictures, boxes and table frames are handled for negative
  // numbers as well.
  const bool draw = number >= 0;
  const MaskScan scan = ReadMaskFile(fileName, number, [&](const MaskElement& e) {
    switch (e.kind) {
      case 1:
        if (draw) TextLines(e);
        break;
      case 2:
        if (draw) FramedBox(e);
        else BoxMessage(e);
        break;
      case 3: Picture(e); break;
      case 4: Boxes(e); break;
      case 6:
        if (gTableFrame) gTableFrame(e);
        break;
      default: break;  // 5: stored by the scan; other kinds are skipped
    }
  });
  const std::string name = Padded(fileName, 12);
  if (scan.outcome == MaskOutcome::kNotFound) ShowReadMessage(MaskNotFoundText(name, number));
  else if (scan.outcome == MaskOutcome::kReadError)
    ShowReadMessage(MaskReadErrorText(name, number, scan.lineCounter, scan.status));
}

void rdpull(std::int32_t n) {
  if (!ActivatePullDefinition(n, pullDefinitions(), mpull())) tessera::Error_Message(kPullNumberText);
}

void Lmslun(std::string_view digits, std::int32_t count) {
  const auto masks = TakeOverMasks(digits, count);
  for (int k = 0; k < 4; ++k) maske()[kTakeOverMask1 + k] = masks[static_cast<std::size_t>(k)];
}

// An empty hook selects ShowPicture again, so a picture element always has a player.
void SetShowMetafileHook(MetafileHook hook) { gMetafile = hook ? std::move(hook) : MetafileHook(ShowPicture); }
void SetTableFrameHook(TableFrameHook hook) { gTableFrame = std::move(hook); }

}  // namespace vx::input
