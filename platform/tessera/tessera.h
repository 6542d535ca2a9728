// The suite's common services: single-instance test, position locks, the
// user's name, file dates and copies, the decimal separator, the start of
// the next program, the list viewer, page numbering, frame offsets, and the
// messages and dialogs every program shares.
//
// Programs call the free functions below; they go to the implementation that
// is installed (the Linux one by default; tests install a RecordingTessera).
// Texts are code page 850 bytes. An input text may be NUL-terminated or
// blank-padded: it is taken up to its first NUL and without trailing blanks.
// Paths are DOS paths as the programs keep them; they are resolved through
// the suite's drive map when a file is touched. Numbers are four-byte
// integers, the frame offsets two-byte integers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tessera/dialog_host.h"
#include "runtime/text.h"

namespace vx::tessera {

class Tessera {
 public:
  virtual ~Tessera() = default;

  // Nonzero when another instance of this program runs for this user. The
  // first call makes this process the running instance.
  virtual std::int32_t Is_Another_APP_Runing() = 0;
  // Shows the list-of-input dialog for the print action instead of the
  // program window: the three digits of the program number and the name.
  virtual void Create_Listen_der_Eingabe_Dialog(std::string_view programNumber, WindowHandle frame,
                                                std::string_view positionName) = 0;
  // Runs the about box of the program whose program-name record is given
  // (program number - 64).
  virtual void AboutVendrixQuickWinDlg(WindowHandle owner, std::int32_t programRecord) = 0;
  // Centres a dialog over its owner.
  virtual void Center_Window(WindowHandle dialog) = 0;

  // Shows the text; the caller goes on.
  virtual void Error_Message(std::string_view text) = 0;
  // Shows that the file could not be opened. code is a number of the suite's
  // I/O error table (runtime/io_error.h); 0 means the file was missing.
  // reason is the system's text, when the caller has it.
  virtual void Error_Message_Openan(std::string_view fullName, std::int32_t code,
                                    std::string_view reason = {}) = 0;
  // Shows the text in a message box.
  virtual void mesbox(std::string_view text) = 0;
  // Shows that another user has the position (naming the holder when known).
  virtual void Message_LockPosition(WindowHandle frame) = 0;
  // Shows that the position was last saved temporarily.
  virtual void Message_Temporary_Speichern(WindowHandle frame) = 0;
  // Asks whether to keep the input: nonzero keep, 0 discard.
  virtual std::int32_t TemporarySpeichernDlg(WindowHandle owner) = 0;

  // locked = 1 when another program holds the position. When it is free this
  // process takes it in the same step, so that a test followed by
  // LockPosition cannot let two programs have one position.
  virtual void IsPositionLocked(std::int32_t position, std::int32_t& locked,
                                std::string_view projectDirectory) = 0;
  // Takes the position for the user (50 characters). 0 when this process
  // holds it now; nonzero when another program holds it (or the lock file
  // cannot be made).
  virtual std::int32_t LockPosition(std::int32_t position, std::string_view userName,
                                    std::string_view projectDirectory) = 0;
  // Frees the position when this process holds it; else nothing changes.
  virtual void UnLockPosition(std::int32_t position, std::string_view projectDirectory) = 0;
  // Nonzero when the position list or its directory cannot be written.
  virtual std::int32_t Is_Projekt_Schreibgeschuzt(std::string_view positionListPath) = 0;

  // The user's name, blank-padded to 50.
  virtual void get_name(Text<50>& name) = 0;
  // The file's modification date "dd/mm/yyyy hh:mm:ss", blank-padded to 25;
  // all blanks when the file cannot be found.
  virtual void modify_date(std::string_view path, Text<25>& date) = 0;
  // Copies the file; status 0 only when the whole target was written, else
  // a code of the I/O error table.
  virtual void copyf(std::string_view source, std::string_view target, std::int32_t& status) = 0;
  // First character: the decimal separator of the user's settings; the rest
  // of the text becomes blank.
  virtual void punkt_line(std::span<char> text) = 0;

  // Starts the suite program named by the next-program code. 0 when it was
  // started; otherwise the refusal or failure has been shown.
  virtual std::int32_t Run_Next_Program(std::string_view code) = 0;
  // Starts an outside program of the suite from a command line (program
  // name and blank-separated arguments; the arguments are in the window
  // code page, UTF-8). 0 when it was started.
  virtual std::int32_t Run_Next_Windows_Program(std::string_view commandLine) = 0;
  // The same with the argument vector already split: argv[0] is the
  // program, every further element one argument as it stands (blanks in a
  // directory or a position name stay inside their argument).
  virtual std::int32_t Run_Next_Windows_Program_Argv(const std::vector<std::string>& argv) = 0;
  // Nonzero when an open list viewer now shows the list file.
  virtual std::int32_t Run_MDI_Window(std::string_view listPath) = 0;
  // The edition's manager is not part of this system: both do nothing.
  virtual void SetForeground_VendrixQXManager() = 0;
  virtual void Aktualisieren_VendrixQXManager() = 0;
  // Runs the calculation kernel of the sibling product family on the command
  // line ("<program> /n /c <drive>|<project>|<position>") and returns when it
  // is done. The line is never handed to a shell.
  virtual void Run_Solvatic_Rechenkern(std::string_view commandLine) = 0;

  // Mode 1 reads the two page-numbering values last stored by mode 0.
  virtual void RW_Page_dbs(std::int32_t mode, std::int32_t& value1, std::int32_t& value2) = 0;

  // Pixel offsets of frame lines for a resolution class (0 to 4; others
  // take class 0), added to the cell centres the frame boxes run through.
  // TAB_N1: (dx1, dy1, dx2, dy2) of the outer of a frame's three outlines,
  // the next two lying 1 and 2 pixels further in. TAB_N2: (dx1, dx2) of the
  // two ends of the line under a table's header lines, on the centre line of
  // its row. TAB_N3 and TAB_N4: (dx1, dy1, dx2, dy2) of a table's extra top
  // and bottom lines.
  virtual void TAB_N1(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) = 0;
  virtual void TAB_N2(std::array<std::int16_t, 2>& offsets, std::int32_t resolutionClass) = 0;
  virtual void TAB_N3(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) = 0;
  virtual void TAB_N4(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) = 0;
};

// The implementation in use: the Linux one until SetTessera installs another.
Tessera& Current();
// Installs an implementation (not owned). Null restores the Linux one.
void SetTessera(Tessera* t);

// Set by the program start: the user name the launcher passes (" $_" and
// the name, code page 850); get_name returns it instead of the login name.
void SetLauncherUserName(std::string_view name);

// The programs that may be started: the program start registers its program
// table's file names and the program-name file's; the list viewer and the
// batch driver are known from the beginning. Names are kept lower case
// without ".exe"; a name with anything but letters, digits, ".", "_" and "-"
// is never registered.
void RegisterKnownProgram(std::string_view fileName);
bool IsKnownProgram(std::string_view fileName);
// The executable's name for a program file name ("MASCAL.EXE" -> "mascal"),
// empty when the name is not a plain file name.
std::string ProgramExecutableName(std::string_view fileName);

// The user name set by SetLauncherUserName (trimmed); empty when none was set.
std::string LauncherUserName();

// A text as the callers hand it over: up to its first NUL, without trailing
// blanks.
std::string_view CallerText(std::string_view s);

// The frame offsets of a resolution class (classes outside 0 to 4 take
// those of class 0); see TAB_N1 to TAB_N4.
std::array<std::int16_t, 4> FrameOffsets(int which, std::int32_t resolutionClass);

inline constexpr std::string_view kListViewerProgram = "lister32";
inline constexpr std::string_view kBatchDriverProgram = "stapel";

// The free functions the programs call, dispatching to Current().
inline std::int32_t Is_Another_APP_Runing() { return Current().Is_Another_APP_Runing(); }
inline void Create_Listen_der_Eingabe_Dialog(std::string_view programNumber, WindowHandle frame,
                                             std::string_view positionName) {
  Current().Create_Listen_der_Eingabe_Dialog(programNumber, frame, positionName);
}
inline void AboutVendrixQuickWinDlg(WindowHandle owner, std::int32_t programRecord) {
  Current().AboutVendrixQuickWinDlg(owner, programRecord);
}
inline void Center_Window(WindowHandle dialog) { Current().Center_Window(dialog); }
inline void Error_Message(std::string_view text) { Current().Error_Message(text); }
inline void Error_Message_Openan(std::string_view fullName, std::int32_t code,
                                 std::string_view reason = {}) {
  Current().Error_Message_Openan(fullName, code, reason);
}
inline void mesbox(std::string_view text) { Current().mesbox(text); }
inline void Message_LockPosition(WindowHandle frame) { Current().Message_LockPosition(frame); }
inline void Message_Temporary_Speichern(WindowHandle frame) {
  Current().Message_Temporary_Speichern(frame);
}
inline std::int32_t TemporarySpeichernDlg(WindowHandle owner) {
  return Current().TemporarySpeichernDlg(owner);
}
inline void IsPositionLocked(std::int32_t position, std::int32_t& locked,
                             std::string_view projectDirectory) {
  Current().IsPositionLocked(position, locked, projectDirectory);
}
inline std::int32_t LockPosition(std::int32_t position, std::string_view userName,
                                 std::string_view projectDirectory) {
  return Current().LockPosition(position, userName, projectDirectory);
}
inline void UnLockPosition(std::int32_t position, std::string_view projectDirectory) {
  Current().UnLockPosition(position, projectDirectory);
}
inline std::int32_t Is_Projekt_Schreibgeschuzt(std::string_view positionListPath) {
  return Current().Is_Projekt_Schreibgeschuzt(positionListPath);
}
inline void get_name(Text<50>& name) { Current().get_name(name); }
inline void modify_date(std::string_view path, Text<25>& date) { Current().modify_date(path, date); }
inline void copyf(std::string_view source, std::string_view target, std::int32_t& status) {
  Current().copyf(source, target, status);
}
inline void punkt_line(std::span<char> text) { Current().punkt_line(text); }
inline std::int32_t Run_Next_Program(std::string_view code) { return Current().Run_Next_Program(code); }
inline std::int32_t Run_Next_Windows_Program_Argv(const std::vector<std::string>& argv) {
  return Current().Run_Next_Windows_Program_Argv(argv);
}
inline std::int32_t Run_Next_Windows_Program(std::string_view commandLine) {
  return Current().Run_Next_Windows_Program(commandLine);
}
inline std::int32_t Run_MDI_Window(std::string_view listPath) { return Current().Run_MDI_Window(listPath); }
inline void SetForeground_VendrixQXManager() { Current().SetForeground_VendrixQXManager(); }
inline void Aktualisieren_VendrixQXManager() { Current().Aktualisieren_VendrixQXManager(); }
inline void Run_Solvatic_Rechenkern(std::string_view commandLine) { Current().Run_Solvatic_Rechenkern(commandLine); }
inline void RW_Page_dbs(std::int32_t mode, std::int32_t& value1, std::int32_t& value2) {
  Current().RW_Page_dbs(mode, value1, value2);
}
inline void TAB_N1(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) {
  Current().TAB_N1(offsets, resolutionClass);
}
inline void TAB_N2(std::array<std::int16_t, 2>& offsets, std::int32_t resolutionClass) {
  Current().TAB_N2(offsets, resolutionClass);
}
inline void TAB_N3(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) {
  Current().TAB_N3(offsets, resolutionClass);
}
inline void TAB_N4(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) {
  Current().TAB_N4(offsets, resolutionClass);
}

}  // namespace vx::tessera
