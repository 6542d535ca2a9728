// Window procedures and event words: keys, mouse, timer and the frame menu's
// commands become the DOS-style event words that the mask engine reads.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/tessera/dialog_host.h"
#include "platform/tessera/tessera.h"
#include "runtime/dospath.h"
#include "runtime/ini.h"
#include "screen/window_layer.h"

namespace vx {

namespace fs = std::filesystem;
using console::EventRecord;
using console::Key;
using console::KeyInput;
using console::WindowMessage;

namespace {

// Guards the three service entries below. Users copy an entry under the lock and call it after
// letting go, so a dialog that stays open does not block the setters.
std::mutex gServicesMu;
ProjectService* gProjects = nullptr;
LoadTransferService* gLoadTransfer = nullptr;
ChangeProjectDialog gChangeProject;

console::Console& Con() { return console::Current(); }

// What the window thread's procedures read, copied from the logic thread's
// records when the procedures are installed.
struct ProcState {
  std::optional<resources::ResourceLibrary> library;
  std::string programCode;
  // Set by SetAboutProgramNumber alone; SubclassWindows leaves it as it is, so the two may run in
  // either order.
  std::int32_t programNumber = 0;
  // Serves as the owner handed to the about box; it is not dereferenced here.
  const void* frame = nullptr;
};
// Guards gProc, which the logic thread fills and the window thread reads.
std::mutex gProcMu;
ProcState gProc;

// Returns a copy, so the caller works on a consistent state and holds no lock while it opens a
// menu or dialog.
ProcState Proc() {
  std::lock_guard lock(gProcMu);
  return gProc;
}

// For events without pasted text, mouse record or project; those three members stay empty. Events
// that carry one of them build their EventRecord themselves.
void Post(int scan, int character, int kind, int message) {
  Con().queue().post(EventRecord{scan, character, kind, message, {}, {}, {}});
}

// A console may have no front end, in which case there is nobody to tell.
void Changed() {
  if (console::FrontEnd* f = Con().frontEnd()) f->frameChanged();
}

// Falls back to the bare file name when the DOS path does not resolve, so callers get a path to
// read from in either case.
fs::path SuiteIni() { return ResolveDosPath("vendrix.ini").value_or(fs::path("vendrix.ini")); }

// Takes code page 850 text; callers that add umlauts or paths convert the finished message first.
void Box(std::string_view caption, std::string_view text) {
  tessera::MessageBoxRequest r;
  r.caption = std::string(caption);
  r.text = std::string(text);
  r.icon = tessera::Icon::kWarning;
  tessera::CurrentDialogHost().MessageBox(r);
}

// Without an entry the root is the literal default word, which then appears in the path that
// OpenHelp reports as not found.
std::string HelpRoot() { return IniReadString(SuiteIni(), "pfade", "helpRoot", "DeFaUlT", 256); }

// Opens helpRoot + "\" + name with the help-file viewer; a missing file is named.
void OpenHelp(const std::string& name) {
  // The path is in code page 850 but the message literals are UTF-8, so the messages below are
  // joined in UTF-8 and converted back as a whole.
  const std::string dos = HelpRoot() + "\\" + name;
  const auto path = ResolveDosPath(dos);
  std::error_code ec;
  if (!path || !fs::is_regular_file(*path, ec)) {
    Box("Hilfe", Utf8ToCp850("Die Hilfedatei " + Cp850ToUtf8(dos) + " wurde nicht gefunden."));
    return;
  }
  if (!Con().services().openHelpFile(*path))
    Box("Hilfe", Utf8ToCp850("Die Hilfedatei " + Cp850ToUtf8(dos) + " kann nicht angezeigt werden."));
}

// The form of the value decides where to look: a backslash or colon makes it a DOS path, a slash a
// Linux path, and a bare name is searched along PATH. The first two are not searched for elsewhere
// when the file is missing.
std::optional<fs::path> FindProgram(const std::string& value) {
  std::error_code ec;
  if (value.find('\\') != std::string::npos || value.find(':') != std::string::npos) {
    auto p = ResolveDosPath(value);
    if (p && fs::is_regular_file(*p, ec)) return p;
    return std::nullopt;
  }
  if (value.find('/') != std::string::npos) {
    if (fs::is_regular_file(value, ec)) return fs::path(value);
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  // The two standard directories stand in when PATH is not set; a PATH set to an empty string
  // finds nothing.
  std::string_view dirs = path ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    // For the last entry colon is npos and substr takes the rest. An empty entry leaves the bare
    // name, which means the current directory.
    const fs::path candidate = fs::path(std::string(dirs.substr(0, colon))) / value;
    if (fs::is_regular_file(candidate, ec)) return candidate;
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

// A missing key gets its own message, since the user has to add it to the ini file; a program not
// found and one that fails to start share the second message.
void StartCalculator() {
  const std::string value = IniReadString(SuiteIni(), "Programme", "Rechner", "", 256);
  if (value.empty()) {
    Box("Rechner", Utf8ToCp850("Kein Rechner eingerichtet: Schlüssel \"Rechner\" im Abschnitt "
                               "[Programme] von vendrix.ini fehlt."));
    return;
  }
  const auto program = FindProgram(value);
  if (!program || !Con().services().startCalculator(*program))
    Box("Rechner", Utf8ToCp850("Der Rechner \"" + value + "\" wurde nicht gefunden."));
}

// The name goes last so that it may itself contain a bar: drive D, number 42 and name HALLE give
// "D|42|HALLE".
std::string EncodeProject(const ProjectChoice& p) {
  return std::string(1, p.drive) + "|" + std::to_string(p.number) + "|" + p.name;
}
// Reverses EncodeProject. In "D|42|HALLE" the search from index 2 skips the bar after the drive
// and finds the one at index 4; atoi stops there with 42, and the rest is the name. An empty
// string gives the default choice.
ProjectChoice DecodeProject(const std::string& s) {
  ProjectChoice p;
  if (s.empty()) return p;
  p.drive = s[0];
  const std::size_t bar = s.find('|', 2);
  p.number = std::atoi(s.c_str() + 2);
  if (bar != std::string::npos) p.name = s.substr(bar + 1);
  return p;
}

// Stands in while no dialog is installed. Answers 0 unless OK was pressed with a drive filled in.
// The fields come back in the order of the labels; the drive is cut to one upper-case letter, and
// a number that is not numeric becomes 0.
int DefaultChangeProjectDialog(ProjectChoice& chosen) {
  tessera::DialogRequest r;
  r.resource = 113;
  r.caption = "Projekt wechseln";
  r.texts = {"Laufwerk", "Projektnummer", "Projektname"};
  r.fields = {"", "", ""};
  const tessera::DialogResult a = tessera::CurrentDialogHost().ModalDialog(r);
  if (a.button != tessera::Button::kOk || a.fields.empty() || a.fields[0].empty()) return 0;
  chosen.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(a.fields[0][0])));
  chosen.number = a.fields.size() > 1 ? std::atoi(a.fields[1].c_str()) : 0;
  chosen.name = a.fields.size() > 2 ? a.fields[2] : "";
  return 1;
}

// Changes nothing itself: the choice travels as a string in the event, and WaitForEvent decides on
// the logic thread whether it takes effect.
void ChangeProject() {
  ChangeProjectDialog dialog;
  {
    std::lock_guard lock(gServicesMu);
    dialog = gChangeProject;
  }
  ProjectChoice chosen;
  const int result = dialog ? dialog(chosen) : DefaultChangeProjectDialog(chosen);
  if (result == 0) return;
  EventRecord e{27, 0, kEventProjectChanged, kCmdChangeProject, {}, {}, EncodeProject(chosen)};
  Con().queue().post(std::move(e));
}

// Frame command 120 (window thread): the dialog, and the event that tells
// the logic thread whether an own value or a taken-over load was chosen.
// The binding is numbered when the event arrives (NumberLoadBinding), on the
// logic thread that owns the binding table.
void LoadTransfer() {
  LoadTransferService* s;
  {
    std::lock_guard lock(gServicesMu);
    s = gLoadTransfer;
  }
  console::FrontEnd* f = Con().frontEnd();
  if (f) f->setWaitCursor(true);
  int result = 0;
  if (s) {
    // Cleared before the dialog runs, so that the sign read afterwards comes from this run and not
    // from an earlier binding.
    s->SetSourceNumber(0);
    result = s->RunDialog();
  }
  if (f) f->setWaitCursor(false);
  // Also the way out without a service, because result then stays 0; below this line s is not
  // null.
  if (result == 0) return;
  // A negative source number means an own value; zero or a positive one means a taken-over load.
  if (s->SourceNumber() < 0) Post(13, 0, kEventOwnLoad, kCmdLoadTransfer);
  else Post(13, 0, kEventTakenLoad, kCmdLoadHandOver);
}

// Logic thread: the chosen binding gets minus the lowest free own number or
// the lowest free taken-over number, or the number that the load-reference
// dialog preset for it. False when every number of its kind is in use.
bool NumberLoadBinding(bool own) {
  LoadTransferService* s;
  {
    std::lock_guard lock(gServicesMu);
    s = gLoadTransfer;
  }
  if (!s) return false;
  std::int32_t freeOwn = 0, freeTaken = 0;
  s->FreeLoadNumbers(freeOwn, freeTaken);
  const std::int32_t preset = s->PresetNumber();
  // Own numbers are negative, taken-over ones positive, and a preset counts only when its sign
  // fits the kind. With lowest free own number 3, preset 0 or 7 gives -3 and preset -5 gives -5.
  // The result is 0 when no preset fits and no number is free.
  const std::int32_t number = own ? (preset < 0 ? preset : -freeOwn) : (preset > 0 ? preset : freeTaken);
  if (number == 0) {
    s->NoFreeNumber();
    return false;
  }
  s->SetSourceNumber(number);
  return true;
}

// Copies the field text that WaitForEvent or Paste last put into the store, not the caller's
// buffer itself. A missing front end is reported like a clipboard that refuses the text.
void Copy() {
  std::string text = Con().store().fieldText();
  // Cut while still in code page 850, where one byte is one character; a cut after the conversion
  // could split a UTF-8 sequence.
  if (text.size() > 79) text.resize(79);
  console::FrontEnd* f = Con().frontEnd();
  if (!f || !f->setClipboardText(Cp850ToUtf8(text))) {
    tessera::MessageBoxRequest r;
    r.caption = "CHYBA !!!";
    r.text = "Otvorenie Clipboardu";
    tessera::CurrentDialogHost().MessageBox(r);
  }
}

void Paste() {
  console::FrontEnd* f = Con().frontEnd();
  if (!f) return;
  const auto clip = f->clipboardText();
  if (!clip) return;
  std::string text = Utf8ToCp850(*clip);
  if (text.size() > console::SharedStore::kFieldTextMax) text.resize(console::SharedStore::kFieldTextMax);
  Con().store().setFieldText(text);
  // The event carries its own copy of the text because each WaitForEvent first overwrites the
  // store's field text with the caller's buffer.
  EventRecord e{13, 0, kEventPaste, kCmdPaste, text, {}, {}};
  Con().queue().post(std::move(e));
}

// A key without a character: its scan code, and the virtual-key code that is posted in the place
// of the character.
struct Extended {
  Key key;
  int scan, vk;
};
constexpr Extended kExtended[] = {
    {Key::kUp, 72, 38},   {Key::kDown, 80, 40}, {Key::kLeft, 75, 37}, {Key::kRight, 77, 39},
    {Key::kHome, 71, 36}, {Key::kEnd, 79, 35},  {Key::kPgUp, 73, 33}, {Key::kPgDn, 81, 34},
    {Key::kIns, 82, 45},  {Key::kDel, 83, 46},
};
// Scan codes of the keypad digit keys 0-9.
constexpr int kKeypadScan[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};

bool Grey(int command) { return Con().store().commandGrey(command); }

// Sends a shortcut through the same handler as the menu entry. There is no grey test here, so a
// caller that must respect a greyed entry checks it beforehand.
void Command(int command) {
  WindowMessage m;
  m.type = WindowMessage::kCommand;
  m.command = command;
  FrameWindowProc(m);
}

// Returns true when the key is used up, even if it posts nothing; false comes solely from Alt
// combinations that are left to the window. The order matters: Alt is settled first, then the
// cursor keys, the single keys, keypad digits, Ctrl letters and at last plain characters.
// Auto-repeat is dropped for characters but passes for the cursor keys, F1 and Alt with a keypad
// digit.
bool TranslateKey(const KeyInput& k) {
  const int key = static_cast<int>(k.key);
  // Relies on kKP0 to kKP9 being consecutive enumerators.
  const bool keypadDigit = key >= static_cast<int>(Key::kKP0) && key <= static_cast<int>(Key::kKP9);
  const int digit = keypadDigit ? key - static_cast<int>(Key::kKP0) : -1;

  if (k.alt) {
    if (keypadDigit) {
      // Brings the keypad digits to the Alt codes of the top row: keypad 1 gives 79 + 41 = 120 and
      // keypad 0 gives 82 + 47 = 129, the same as 2 + 118 and 11 + 118 for the top-row keys.
      static constexpr int kAdd[10] = {47, 41, 41, 41, 48, 48, 48, 55, 55, 55};
      Post(kKeypadScan[digit] + kAdd[digit], '0' + digit, kEventAlt, 260);
      return true;
    }
    if (k.key == Key::kChar || k.key == Key::kEnter || k.key == Key::kBackspace) {
      if (k.repeat) return true;
      const char32_t ch = k.key == Key::kEnter ? U'\r' : k.key == Key::kBackspace ? U'\b' : k.ch;
      const int c = UnicodeToCp850(ch);
      // A character without a place in code page 850 cannot be put into an event, so the user
      // hears a beep and the key is used up.
      if (c < 0) {
        Con().services().beep();
        return true;
      }
      if (c == 18) return true;
      // Enter and Backspace have no entry in the label table and get their scan codes here.
      int scan = k.key == Key::kEnter ? 28 : k.key == Key::kBackspace ? 14 : ScanCodeOfLabel(ch);
      // Alt shifts the top-row scan codes 2 to 12 up to 120 to 130; letters keep theirs.
      if (scan >= 2 && scan < 13) scan += 118;
      Post(scan, c, kEventAlt, 262);
      return true;
    }
    return false;  // other Alt keys belong to the window
  }

  // Has no repeat test, so a cursor key held down keeps moving.
  for (const Extended& e : kExtended)
    if (e.key == k.key) {
      Post(e.scan, e.vk, kEventExtended, 256);
      return true;
    }
  switch (k.key) {
    case Key::kF1:
      Post(59, 112, kEventExtended, 256);
      return true;
    case Key::kF11:
      // The shortcut bypasses the menu, so the grey state has to be tested here.
      if (!Grey(kCmdSave)) Command(kCmdSave);
      return true;
    case Key::kF12:
      // Needs no grey test to keep the project: while the change-project lock is set, WaitForEvent
      // discards the resulting event.
      Command(kCmdChangeProject);
      return true;
    case Key::kKPEnter:
      if (!k.repeat) Post(28, 13, kEventChar, 258);
      return true;
    case Key::kKPDivide:
      if (!k.repeat) Post(8, 47, kEventChar, 258);
      return true;
    case Key::kEnter:
      if (!k.repeat && !k.ctrl) Post(28, 13, kEventChar, 258);  // Ctrl+Enter is a line feed: nothing
      return true;
    case Key::kEsc:
      if (!k.repeat) Post(1, 27, kEventChar, 258);
      return true;
    case Key::kBackspace:
      if (!k.repeat) Post(14, 8, kEventChar, 258);
      return true;
    case Key::kTab:
      if (!k.repeat && !k.ctrl) Post(9, 0, kEventExtended, 258);
      return true;
    default:
      break;
  }
  if (keypadDigit) {
    // The digit of the keypad is a character like that of the main keyboard.
    if (!k.repeat) Post(kKeypadScan[digit], '0' + digit, kEventChar, 258);
    return true;
  }
  if (k.key != Key::kChar) return true;  // F2-F10 and the like give nothing
  if (k.repeat) return true;
  if (k.ctrl) {
    // A character beyond ASCII becomes 0 and drops out at the range test, which also keeps tolower
    // within its valid arguments.
    const char32_t c = k.ch < 128 ? static_cast<char32_t>(std::tolower(static_cast<int>(k.ch))) : 0;
    if (c < U'a' || c > U'z') return true;
    switch (c - U'a' + 1) {
      case 3: Command(kCmdCopy); break;
      case 22: Command(kCmdPaste); break;
      case 12: if (!Grey(kCmdLoadTransfer)) Command(kCmdLoadTransfer); break;
      case 9: if (!Grey(kCmdKeyboardHelp)) Command(kCmdKeyboardHelp); break;
      default: break;
    }
    return true;
  }
  const int c = UnicodeToCp850(k.ch);
  if (c < 0) {
    Con().services().beep();
    return true;
  }
  // Control codes are dropped, since Enter, Esc, Backspace and Tab have had their own cases above.
  if (c < 32) return true;
  // A character missing from the label table is still posted, with scan code 0.
  Post(ScanCodeOfLabel(k.ch), c, kEventChar, 258);
  return true;
}

}  // namespace

// The service is not owned and must stay alive as long as it is installed; null takes it out.
void SetProjectService(ProjectService* s) {
  std::lock_guard lock(gServicesMu);
  gProjects = s;
}
// An empty function brings back the built-in dialog.
void SetChangeProjectDialog(ChangeProjectDialog d) {
  std::lock_guard lock(gServicesMu);
  gChangeProject = std::move(d);
}
// Not owned either. With null, the load-transfer command ends without posting an event.
void SetLoadTransferService(LoadTransferService* s) {
  std::lock_guard lock(gServicesMu);
  gLoadTransfer = s;
}
// The lock covers the read of the pointer, not the use that the caller makes of it.
ProjectService* CurrentProjectService() {
  std::lock_guard lock(gServicesMu);
  return gProjects;
}

// Takes no lock, so the window thread must not read it; SubclassWindows copies what that thread
// needs into gProc.
Qwmeta& qwmeta() {
  static Qwmeta q;
  return q;
}
WindowLayer& windowLayer() {
  static WindowLayer w;
  return w;
}

// ASCII letters are lowered first, so A and a both give 30. Characters beyond ASCII are compared
// as they are, which is why the umlauts are listed in both cases. Shifted characters share the
// code of their key: ? gives 53 like the slash.
int ScanCodeOfLabel(char32_t label) {
  if (label < 128) label = static_cast<char32_t>(std::tolower(static_cast<int>(label)));
  static const std::pair<char32_t, int> table[] = {
      {U'1', 2}, {U'2', 3}, {U'3', 4}, {U'4', 5}, {U'5', 6}, {U'6', 7}, {U'7', 8}, {U'8', 9},
      {U'9', 10}, {U'0', 11}, {U'-', 12}, {U'=', 13}, {U'q', 16}, {U'w', 17}, {U'e', 18},
      {U'r', 19}, {U't', 20}, {U'y', 21}, {U'u', 22}, {U'i', 23}, {U'o', 24}, {U'p', 25},
      {U'[', 26}, {U']', 27}, {U'a', 30}, {U's', 31}, {U'd', 32}, {U'f', 33}, {U'g', 34},
      {U'h', 35}, {U'j', 36}, {U'k', 37}, {U'l', 38}, {U';', 39}, {U'\'', 40}, {U'`', 41},
      {U'\\', 43}, {U'z', 44}, {U'x', 45}, {U'c', 46}, {U'v', 47}, {U'b', 48}, {U'n', 49},
      {U'm', 50}, {U',', 51}, {U'.', 52}, {U'/', 53}, {U' ', 57},
      // shifted characters of the same keys
      {U'!', 2}, {U'@', 3}, {U'#', 4}, {U'$', 5}, {U'%', 6}, {U'^', 7}, {U'&', 8}, {U'*', 9},
      {U'(', 10}, {U')', 11}, {U'_', 12}, {U'+', 13}, {U'{', 26}, {U'}', 27}, {U':', 39},
      {U'"', 40}, {U'~', 41}, {U'|', 43}, {U'<', 51}, {U'>', 52}, {U'?', 53},
      // the German letters at their places
      {U'ü', 26}, {U'Ü', 26}, {U'ö', 39}, {U'Ö', 39}, {U'ä', 40}, {U'Ä', 40}, {U'ß', 12},
      {U'§', 4}, {U'°', 41},
  };
  for (const auto& [c, scan] : table)
    if (c == label) return scan;
  return 0;
}

void SetAboutProgramNumber(std::int32_t number) {
  std::lock_guard lock(gProcMu);
  gProc.programNumber = number;
}

// Frees the copy in gProc and leaves the one in qwmeta alone. From then on a restored frame gets
// no menu and the about command shows nothing.
void ReleaseProcedureResources() {
  std::lock_guard lock(gProcMu);
  gProc.library.reset();
}

// Fills the logic thread's records first, then the window thread's copy, and installs the
// procedures after that, because they may be called at once and must find their state complete.
std::int32_t SubclassWindows(console::Console* frame, console::Console* child,
                             const resources::ResourceLibrary* library, bool menu, std::int32_t width,
                             std::int32_t height, std::int32_t resolutionClass,
                             std::string_view programCode, std::string_view projectDirectory) {
  Qwmeta& q = qwmeta();
  q.frame = frame;
  q.child = child;
  // A library already held is kept; the one passed in counts just for the first time.
  if (library && !q.library) q.library = *library;
  q.menuLoaded = menu;
  q.childWidth = static_cast<std::int16_t>(width);
  q.childHeight = static_cast<std::int16_t>(height);
  q.resolutionClass = static_cast<std::int16_t>(resolutionClass);
  WindowLayer& w = windowLayer();
  // Ends at the first NUL or after five characters, whichever comes first; without a NUL, find
  // gives npos and the limit of 5 applies.
  w.programCode = std::string(programCode.substr(0, std::min<std::size_t>(programCode.find('\0'), 5)));
  w.projectDirectory = std::string(projectDirectory.substr(0, projectDirectory.find('\0')));
  {
    std::lock_guard lock(gProcMu);
    gProc.library = q.library;
    gProc.programCode = w.programCode;
    gProc.frame = frame;
  }
  // The procedures are installed also without a menu, so that the program
  // still gets its keys.
  Con().store().setChangeProjectLock(1);
  Con().installProcedures(FrameWindowProc, ChildWindowProc);
  w.installed = true;
  return 0;
}

// Besides a timeout, 0 also stands for an event that was taken from the queue and discarded: a
// project change that is locked or names the current project, or a load binding that got no
// number. The words are zeroed first, so they are 0 on each of these ways out.
std::int32_t WaitForEvent(std::int32_t& scan, std::int32_t& character, std::int32_t& kind,
                          std::span<char> text) {
  scan = character = kind = 0;
  console::SharedStore& store = Con().store();
  if (!text.empty()) {
    const std::string_view t(text.data(), text.size());
    // Hands the field text to the store, where Copy on the window thread finds it. A buffer
    // without a NUL is taken whole.
    store.setFieldText(std::string(t.substr(0, t.find('\0'))));
  }
  // Forgets the previous event's mouse record, so that ReadMouseState cannot report it for a later
  // key or timer event.
  store.setMouse(console::MouseRecord{});
  auto e = Con().queue().wait(std::chrono::milliseconds(kEventWaitMs));
  if (!e) return 0;
  if (e->kind == kEventTimer) {
    kind = kEventTimer;
    return 1;
  }
  if (e->kind == kEventProjectChanged) {
    // SubclassWindows sets this lock, so changes are discarded until it has been set to 0.
    if (store.changeProjectLock() != 0) return 0;
    const ProjectChoice chosen = DecodeProject(e->project);
    if (ProjectService* p = CurrentProjectService()) {
      ProjectChoice current;
      // Drive, compared without regard to case, and number identify a project; a different name
      // alone does not make it another one. When the current project cannot be read, the change
      // goes ahead.
      if (p->ReadProjectOfPath(windowLayer().projectDirectory, current) &&
          std::toupper(static_cast<unsigned char>(current.drive)) ==
              std::toupper(static_cast<unsigned char>(chosen.drive)) &&
          current.number == chosen.number)
        return 0;
      p->SetCurrentProject(chosen);
    }
    // Set also when no project service is installed; the event then goes on to the caller like any
    // other.
    store.setProjectChanged(true);
  }
  // The binding must have its number before the caller sees the event, so it is numbered here and
  // the event dropped if that fails.
  if ((e->kind == kEventOwnLoad || e->kind == kEventTakenLoad) && !NumberLoadBinding(e->kind == kEventOwnLoad))
    return 0;
  if (e->mouse) store.setMouse(*e->mouse);
  // The test for an empty buffer also keeps size() - 1 from wrapping around.
  if (e->kind == kEventPaste && !text.empty()) {
    // One byte is kept for the NUL: a buffer of 80 takes at most 79 characters.
    const std::size_t n = std::min(e->text.size(), text.size() - 1);
    std::copy(e->text.begin(), e->text.begin() + static_cast<std::ptrdiff_t>(n), text.begin());
    text[n] = '\0';
  }
  scan = e->scan;
  character = e->character;
  kind = e->kind;
  return 1;
}

// Turns input into events and never waits for the logic thread. False tells the console that the
// message was not handled here.
bool ChildWindowProc(const WindowMessage& m) {
  switch (m.type) {
    case WindowMessage::kKey:
      return TranslateKey(m.key);
    case WindowMessage::kTimer:
      Post(0, 0, kEventTimer, 0);
      return true;
    case WindowMessage::kMouse: {
      // The position travels inside the event and reaches the store when WaitForEvent delivers it,
      // so it belongs to that event even if the pointer has moved on.
      EventRecord e{0, 0, kEventMouse, kEventMouse, {}, m.mouse, {}};
      Con().queue().post(std::move(e));
      return true;
    }
    default:
      return false;
  }
}

// Handles close, restore and the menu commands on the window thread. What concerns the program's
// data is posted as an event; help, calculator and about box are dealt with on the spot.
bool FrameWindowProc(const WindowMessage& m) {
  switch (m.type) {
    case WindowMessage::kClose:
      // Closing does not end anything here: it posts the same words as the exit command and leaves
      // the decision to the reader of the events.
      Post(27, 0, kEventChar, 61536);
      return true;
    case WindowMessage::kRestore: {
      MenuStates states;
      // Read before the menu is taken away and replaced, then applied to the new one. Without a
      // library the frame stays without a menu and the states are not applied.
      SaveMenuStates(states);
      Con().defaultFrameProc(m);
      Con().setMenu(std::nullopt);
      const ProcState p = Proc();
      if (p.library)
        if (auto menu = p.library->menu(resources::kFrameMenu)) {
          Con().setMenu(std::move(menu));
          RestoreMenuStates(states);
        }
      return true;
    }
    case WindowMessage::kCommand:
      break;
    default:
      return false;
  }
  switch (m.command) {
    case kCmdExit: Post(27, 0, kEventChar, 61536); return true;
    case kCmdCopy: Copy(); return true;
    case kCmdPaste: Paste(); return true;
    // The same words as F1 apart from the message, so both lead to the same help.
    case kCmdFieldHelp: Post(59, 112, kEventExtended, kCmdFieldHelp); return true;
    case kCmdHelpContents: OpenHelp("onld0012.hlp"); return true;
    case kCmdCalculator: StartCalculator(); return true;
    case kCmdProgramHelp: {
      // The ini file's section is the program code and its entry "name" the help file, relative to
      // the help root. If the file or the entry is missing, the general onld0000.hlp is opened.
      const fs::path ini = ResolveDosPath(HelpRoot() + "\\helpvend.ini").value_or(fs::path());
      const std::string code = Proc().programCode;
      OpenHelp(ini.empty() ? "onld0000.hlp" : IniReadString(ini, Cp850ToUtf8(code), "name", "onld0000.hlp", 80));
      return true;
    }
    case kCmdSave: Post(0, 0, kEventSave, kCmdSave); return true;
    case kCmdChangeProject: ChangeProject(); return true;
    case kCmdLoadTransfer: LoadTransfer(); return true;
    // Nothing to do: LoadTransfer uses this number as the message of a taken-over load's event.
    case kCmdLoadHandOver: return true;
    case kCmdKeyboardHelp: OpenHelp("Onld0104.hlp"); return true;
    case kCmdGeneralHelp: OpenHelp("onld0011.hlp"); return true;
    case kCmdAbout: {
      const ProcState p = Proc();
      // The box gets the number less 64, so 65 is shown as program 1.
      if (p.library) tessera::AboutVendrixQuickWinDlg(p.frame, p.programNumber - 64);
      return true;
    }
    default:
      return false;
  }
}

// Takes the record of the last delivered mouse event, or asks for the present pointer state if
// that record holds none of the known messages. Button is 1 for left, 2 for right, 0 for none and
// -1 for a move without dragging.
void ReadMouseState(std::int32_t& x, std::int32_t& y, std::int32_t& button) {
  const console::MouseRecord r = Con().store().takeMouse();
  x = r.x;
  y = r.y;
  switch (r.message) {
    // A move counts as dragging when the left button is the sole state bit; with a further bit set
    // it gives -1.
    case console::kMouseMove: button = r.keyState == console::kStateLeft ? 1 : -1; return;
    case console::kLeftDown: button = 1; return;
    case console::kLeftUp:
    // Pressing the right button gives 0 and releasing it gives 2, so a right click is reported
    // once, at its end.
    case console::kRightDown: button = 0; return;
    case console::kRightUp: button = 2; return;
    default: break;
  }
  const console::PointerState p = Con().store().queryPointer();
  x = p.x;
  y = p.y;
  button = 0;
  if (p.buttons & console::kStateLeft) button = 1;
  // Tested after the left button, so right wins when both apply. It also needs the
  // pressed-since-query flag, so the held state alone is not enough.
  if ((p.buttons & console::kStateRight) && p.rightPressedSinceQuery) button = 2;
}

// Entry i belongs to kSavedCommands[i]; RestoreMenuStates relies on the same order.
void SaveMenuStates(MenuStates& states) {
  for (std::size_t i = 0; i < kSavedCommands.size(); ++i)
    states[i] = Con().store().commandGrey(kSavedCommands[i]) ? 1 : 0;
}

// Greys what was grey and leaves the other commands as they stand; it does not enable any.
void RestoreMenuStates(const MenuStates& states) {
  for (std::size_t i = 0; i < kSavedCommands.size(); ++i)
    if (states[i]) Con().store().setCommandGrey(kSavedCommands[i], true);
  Changed();
}

// Mode 2 and 3 pick the alternative fonts, any other value the standard one. The choice stays on
// the surface until the next setFont.
void menufont(std::int32_t mode) {
  const Qwmeta& q = qwmeta();
  const Text<30>& f = mode == 2 ? q.font2 : mode == 3 ? q.font3 : q.font;
  Con().surface().setFont(f.trimmed());
}

// The flag runs opposite to the stored state: 1 enables and so clears grey, 0 sets it. Other
// values are ignored without a redraw.
void EnableMenuCommand(std::int32_t flag, std::int32_t command) {
  if (flag != 0 && flag != 1) return;
  Con().store().setCommandGrey(command, flag == 0);
  Changed();
}

void EnableSaveCommand(std::int32_t flag) { EnableMenuCommand(flag, kCmdSave); }

}  // namespace vx
