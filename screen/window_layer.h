// The window layer: the record of the program's window, the event words and
// frame menu (window procedures), set-up and shutdown of the window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/resources/resources.h"
#include "runtime/text.h"

namespace vx {

// Frame-menu commands.
enum MenuCommandId : int {
  kCmdExit = 108, kCmdCopy = 109, kCmdPaste = 110, kCmdFieldHelp = 111, kCmdHelpContents = 112,
  kCmdCalculator = 113, kCmdProgramHelp = 115, kCmdSave = 118, kCmdChangeProject = 119,
  kCmdLoadTransfer = 120, kCmdLoadHandOver = 121, kCmdKeyboardHelp = 124, kCmdGeneralHelp = 126,
  kCmdAbout = 127,
};

// Kinds of the event words.
enum EventKind : int {
  kEventChar = 1, kEventAlt = 2, kEventExtended = 3, kEventAltNoted = -1, kEventPaste = -99,
  kEventOwnLoad = -89, kEventTakenLoad = -88, kEventTimer = 20111, kEventProjectChanged = 20112,
  kEventSave = 20113, kEventMouse = 31300,
};

// The commands whose states SaveMenuStates keeps, in this order.
inline constexpr std::array<int, 7> kSavedCommands = {118, 119, 109, 110, 120, 111, 121};
using MenuStates = std::array<std::int32_t, 7>;  // 1 grey, 0 enabled

// A project as the change-project dialog and the path table name it.
struct ProjectChoice {
  char drive = ' ';
  std::string name;  // code page 850
  std::int32_t number = 0;
};

// What the window procedures take from the project part of the suite.
class ProjectService {
 public:
  virtual ~ProjectService() = default;
  // Drive, name and number of the project of a project directory.
  virtual bool ReadProjectOfPath(const std::string& projectDirectory, ProjectChoice& current) = 0;
  virtual void SetCurrentProject(const ProjectChoice& chosen) = 0;
};

// The change-project dialog (dialog 113): nonzero when a project was chosen.
using ChangeProjectDialog = std::function<int(ProjectChoice& chosen)>;

// The load-transfer dialog of command 120 and the numbers it needs.
class LoadTransferService {
 public:
  virtual ~LoadTransferService() = default;
  // Runs the dialog on the hand-over record; 0 when it was not confirmed.
  virtual int RunDialog() = 0;
  virtual std::int32_t SourceNumber() = 0;
  virtual void SetSourceNumber(std::int32_t n) = 0;
  // The number that the load-reference dialog preset (0: none).
  virtual std::int32_t PresetNumber() = 0;
  // Lowest free own and taken-over source numbers (0: all are used). The
  // logic thread asks, when the event of the dialog's answer arrives.
  virtual void FreeLoadNumbers(std::int32_t& own, std::int32_t& taken) = 0;
  // Logic thread: every number of the chosen kind is in use, nothing is
  // bound (the answer is taken back and the engineer told).
  virtual void NoFreeNumber() {}
};

// Until the project and load-transfer parts install theirs: the change of
// project asks the dialog host for dialog 113 (fields drive, number, name),
// the load transfer answers 0, and no project is read or set.
void SetProjectService(ProjectService* s);
void SetChangeProjectDialog(ChangeProjectDialog d);
void SetLoadTransferService(LoadTransferService* s);
ProjectService* CurrentProjectService();

// The record of the program's window.
struct Qwmeta {
  console::Console* frame = nullptr;  // frame and child are the one console
  console::Console* child = nullptr;
  std::optional<resources::ResourceLibrary> library;
  bool menuLoaded = false;
  std::int16_t resolutionClass = 0;
  std::int16_t childWidth = 0;
  std::int16_t childHeight = 0;
  Text<30> font;   // the text-font string and its two alternatives
  Text<30> font2;
  Text<30> font3;
};
Qwmeta& qwmeta();

// What the procedures keep besides (logic thread): program code, project
// directory. The window thread works on its own copy of what it needs,
// taken by SubclassWindows under a lock.
struct WindowLayer {
  std::string programCode;       // up to 5 characters
  std::string projectDirectory;  // DOS form
  bool installed = false;
};
WindowLayer& windowLayer();
// The program number that the about box shows (set by the program start-up).
void SetAboutProgramNumber(std::int32_t number);
// Frees the window procedures' copy of the resource library (Endmsk).
void ReleaseProcedureResources();

// Part of the window procedures.
std::int32_t SubclassWindows(console::Console* frame, console::Console* child,
                             const resources::ResourceLibrary* library, bool menu, std::int32_t width,
                             std::int32_t height, std::int32_t resolutionClass,
                             std::string_view programCode, std::string_view projectDirectory);
// Waits for the next event: 1 with an event, 0 without (callers wait again).
// text is the caller's field text (code page 850, NUL-terminated within the
// buffer); a paste replaces it.
std::int32_t WaitForEvent(std::int32_t& scan, std::int32_t& character, std::int32_t& kind,
                          std::span<char> text);
bool ChildWindowProc(const console::WindowMessage& m);
bool FrameWindowProc(const console::WindowMessage& m);
void ReadMouseState(std::int32_t& x, std::int32_t& y, std::int32_t& button);
void SaveMenuStates(MenuStates& states);
void RestoreMenuStates(const MenuStates& states);
void menufont(std::int32_t mode);
void EnableSaveCommand(std::int32_t flag);
void EnableMenuCommand(std::int32_t flag, std::int32_t command);

// How long one WaitForEvent blocks before it returns 0.
inline constexpr int kEventWaitMs = 1000;

// The DOS scan code of the key that carries a character on the US layout
// (the umlauts and sharp s at their German places); 0 when unknown.
int ScanCodeOfLabel(char32_t label);

// Window set-up and shutdown.
struct WindowStart {
  std::string projectDirectory;   // path slot 2, DOS form
  bool printAction = false;       // chained for printing on a named position
  std::vector<std::string> args;  // the program's arguments (code page 850)
};
void iniqwwin(std::string_view windowTitle, std::string_view programCode, const WindowStart& start = {});
void CheckResolutionClass();
void Endmsk();
std::int32_t GetWindowsPlatform();
std::int32_t GetColourDepth();

// The two screen-image stores of the screen-image part free themselves here.
void SetScreenImageRelease(std::function<void()> release);

}  // namespace vx
