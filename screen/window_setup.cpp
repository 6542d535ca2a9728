// Window set-up at program start, the resolution class of the screen, and
// the shutdown of the screen before every program end.
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "platform/tessera/dialog_host.h"
#include "platform/tessera/tessera.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/ini.h"
#include "runtime/program_end.h"
#include "screen/window_layer.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

std::function<void()> gReleaseImages;

// Widths of the frame around the child: dialog frame, caption and menu bar.
constexpr int kDialogFrame = 3;
constexpr int kCaption = 19;
constexpr int kMenuBar = 19;

fs::path SuiteIni() { return ResolveDosPath("vendrix.ini").value_or(fs::path("vendrix.ini")); }

void Box(std::string_view text) {
  tessera::MessageBoxRequest r;
  r.caption = "Fehler";
  r.text = Utf8ToCp850(text);
  r.icon = tessera::Icon::kStop;
  tessera::CurrentDialogHost().MessageBox(r);
}

struct ScreenClass {
  int height;
  int resolutionClass, width, childHeight;
  const char* viewport;
  const char* factor;
};
constexpr ScreenClass kScreens[] = {
    {480, 0, 640, 350, "0 349 639 0", "   0.729"},  {600, 1, 640, 475, "0 474 639 0", "   0.989"},
    {768, 2, 800, 600, "0 599 799 0", "   1.000"},  {864, 3, 960, 750, "0 749 959 0", "   1.042"},
    {1024, 3, 960, 750, "0 749 959 0", "   1.042"},
};

// Rewrites lines 3 and 4 of the configuration: its 35 lines, each cut after
// its last non-blank character (a blank line keeps one blank), written whole.
// Lines beyond the 35 and characters beyond column 80 are kept as they are.
void RewriteBconf(const char* viewport, const char* factor) {
  const fs::path path = ResolveDosPath("bconf").value_or(fs::path("bconf"));
  std::string data, why;
  if (!ReadFile(path, data, &why)) {
    Box("Die Konfiguration " + path.string() + " kann nicht gelesen werden: " + why);
    return;
  }
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '\x1A') break;
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  if (lines.size() < 35) lines.resize(35);
  lines[2] = viewport;
  lines[3] = factor;
  std::string out;
  for (const std::string& l : lines) out += (l.empty() ? std::string(" ") : l.substr(0, TrimmedLength(l))) + "\r\n";
  if (const std::string err = WriteFileAtomic(path, out); !err.empty())
    Box("Die Konfiguration " + path.string() + " kann nicht geschrieben werden: " + err);
}

// The font string with its height set to 18 and its width kept.
std::string WithHeight18(std::string_view font) {
  std::string f(font);
  std::size_t i = f.find('\'');
  i = i == std::string::npos ? 0 : f.find('\'', i + 1);
  i = f.find_first_of("hH", i == std::string::npos ? 0 : i);
  if (i == std::string::npos) return f + "h18";
  std::size_t j = i + 1;
  while (j < f.size() && f[j] >= '0' && f[j] <= '9') ++j;
  return f.substr(0, i + 1) + "18" + f.substr(j);
}

}  // namespace

void SetScreenImageRelease(std::function<void()> release) { gReleaseImages = std::move(release); }

std::int32_t GetWindowsPlatform() { return 0; }
std::int32_t GetColourDepth() { return 32; }

void CheckResolutionClass() {
  console::Console& c = console::Current();
  int screenW, screenH;
  c.services().screenSize(screenW, screenH);
  const fs::path iniPath = SuiteIni();
  IniFile ini = IniFile::Load(iniPath);
  const std::int32_t stored = ini.getInt("Graphic", "Res", 0);
  const ScreenClass* row = nullptr;
  for (const ScreenClass& s : kScreens)
    if (s.height == screenH) row = &s;
  if (!row || row->resolutionClass >= stored) return;
  Qwmeta& q = qwmeta();
  q.resolutionClass = static_cast<std::int16_t>(row->resolutionClass);
  q.childWidth = static_cast<std::int16_t>(row->width);
  q.childHeight = static_cast<std::int16_t>(row->childHeight);
  ini.set("Graphic", "Res", std::to_string(row->resolutionClass));
  ini.set("Graphic", "xpixels", std::to_string(row->width));
  ini.set("Graphic", "x", std::to_string(row->width));
  ini.set("Graphic", "ypixels", std::to_string(row->childHeight));
  ini.set("Graphic", "y", std::to_string(row->childHeight));
  if (const std::string err = ini.save(iniPath); !err.empty())
    Box("Die Datei " + iniPath.string() + " kann nicht geschrieben werden: " + err);
  RewriteBconf(row->viewport, row->factor);
}

void Endmsk() {
  console::Console& c = console::Current();
  c.stopTimer();
  c.setCloseWithoutPrompt(true);
  if (gReleaseImages) gReleaseImages();
  qwmeta().library.reset();
  ReleaseProcedureResources();
}

void iniqwwin(std::string_view windowTitle, std::string_view programCode, const WindowStart& start) {
  console::Console& c = console::Current();
  Qwmeta& q = qwmeta();
  windowTitle = windowTitle.substr(0, std::min<std::size_t>(windowTitle.find('\0'), 41));
  programCode = programCode.substr(0, programCode.find('\0'));

  // 1. A second instance ends silently.
  if (tessera::Is_Another_APP_Runing() != 0) {
    Endmsk();
    throw ProgramEnd(0);
  }
  // 2-3. Resolution class and child size.
  CheckResolutionClass();
  const fs::path iniPath = SuiteIni();
  const IniFile ini = IniFile::Load(iniPath);
  const std::int32_t res = ini.getInt("Graphic", "Res", 0);
  const std::int32_t xpixels = ini.getInt("Graphic", "xpixels", 0);
  const std::int32_t ypixels = ini.getInt("Graphic", "ypixels", 0);
  q.resolutionClass = static_cast<std::int16_t>(res);
  q.childWidth = static_cast<std::int16_t>(xpixels);
  q.childHeight = static_cast<std::int16_t>(ypixels);
  for (const char* key : {"xpixels", "ypixels"}) {
    if ((key[0] == 'x' ? xpixels : ypixels) > 0 && (key[0] == 'x' ? xpixels : ypixels) <= 8192) continue;
    Box(std::string("Der Wert \"") + key + "\" im Abschnitt [Graphic] von " + iniPath.string() +
        " fehlt oder ist keine gültige Fenstergröße.");
    Endmsk();
    throw ProgramEnd(1, std::string("bad ") + key + " in vendrix.ini");
  }
  // 4. The child's size; frame and child are the console's one window.
  if (!c.setChildSize(xpixels, ypixels) && !c.setChildSize(xpixels, ypixels)) {
    Box("Das Programmfenster kann nicht angelegt werden.");
    Endmsk();
    throw ProgramEnd(1, "no window");
  }
  q.frame = &c;
  q.child = &c;
  // 5. Resource library, frame title and window title.
  if (!q.library) q.library = resources::LoadResourceLibrary(resources::kLibraryName);
  c.setFrameTitle(q.library ? q.library->string(resources::kFrameTitle) : "");
  c.setWindowTitle(Cp850ToUtf8(windowTitle));
  // 7. Frame size and position, centred on the screen.
  int screenW, screenH;
  c.services().screenSize(screenW, screenH);
  const int frameW = 2 * kDialogFrame + xpixels;
  const int frameH = 2 * kDialogFrame + kCaption + kMenuBar + ypixels;
  const int x = std::max(0, (screenW - frameW) / 2), y = std::max(0, (screenH - frameH) / 2);
  // 8. The grey child area.
  c.surface().setColourRgb(192, 192, 192);
  c.surface().setFillSolid();
  c.surface().fillRect(0, 0, xpixels, ypixels);
  // 10. Placement: chained for printing on one named position, the
  // list-of-input dialog takes the window instead.
  const std::string digits = programCode.size() >= 5 ? std::string(programCode.substr(2, 3)) : "";
  if (start.printAction && start.args.size() == 1 && digits != "090" && digits != "513") {
    const std::string name = start.args[0].substr(0, std::min<std::size_t>(start.args[0].find('\0'), 16));
    tessera::Create_Listen_der_Eingabe_Dialog(digits, q.frame, name);
  } else {
    c.showFrame(x, y);
  }
  // 11. The frame menu.
  std::optional<console::Menu> menu;
  if (q.library) menu = q.library->menu(resources::kFrameMenu);
  c.setMenu(menu);
  // 12. The window procedures.
  SubclassWindows(&c, &c, q.library ? &*q.library : nullptr, menu.has_value(), xpixels, ypixels, res,
                  programCode, start.projectDirectory);
  // 13. The text font of the resolution class.
  static constexpr const char* kFontSections[] = {"EGAFont", "VGAFont", "SVGAFont", "XRESFont", "ZRESFont"};
  const char* section = res >= 0 && res <= 4 ? kFontSections[res] : kFontSections[0];
  const std::string font = Utf8ToCp850(ini.getString(section, "Font_32", "t'Terminal'h8w8b", 20));
  q.font.assign(font);
  q.font2.assign(font);
  q.font3.assign(font);
  if (c.surface().setFont(font) != 0 && res == 2) {
    const std::string font18 = WithHeight18(font);
    q.font.assign(font18);
    q.font2.assign(font18);
    q.font3.assign(font18);
    c.surface().setFont(font18);
  }
  // 14. The clock's timer.
  c.startTimer(500);
}

}  // namespace vx
