// The host that shows the common services' messages and modal dialogs.
//
// The common services never draw anything themselves: every message box and
// every dialog goes through the DialogHost that is installed. The window
// front end installs one that shows Qt windows, the headless front end one
// that answers from a script; before any window exists the default host
// writes to stderr. Texts at this interface are code page 850 bytes; a host
// converts them to Unicode where it shows them.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace vx::tessera {

// The window that owns a dialog (the frame window of a program, or a dialog
// window); null for none. What it points to belongs to the window layer.
using WindowHandle = const void*;

// The choices of a message box.
enum class Buttons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class Icon { kNone, kInformation, kWarning, kStop, kQuestion };

// The button that closed a message box or dialog (the numbers of the
// resource library's dialogs: 1 OK, 2 Cancel, 6 Yes, 7 No).
enum class Button : int { kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };

// Dialogs of the resource library that the common services run.
inline constexpr int kAboutDialog = 103;          // the about box
inline constexpr int kTemporarySaveDialog = 112;  // keep or discard the input
inline constexpr int kInputListDialog = 190;      // list of the input (print action)

struct MessageBoxRequest {
  WindowHandle owner = nullptr;
  std::string caption;  // code page 850
  std::string text;     // code page 850; "\n" separates lines
  Buttons buttons = Buttons::kOk;
  Icon icon = Icon::kNone;
};

struct DialogRequest {
  WindowHandle owner = nullptr;
  int resource = 0;                 // dialog number of the resource library
  std::string caption;              // code page 850
  std::vector<std::string> texts;   // fixed texts shown, in control order
  std::vector<std::string> fields;  // initial values of the edit fields
};

struct DialogResult {
  Button button = Button::kOk;
  std::vector<std::string> fields;  // the values of the edit fields at the end
};

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // Shows a message box and waits for the engineer's answer.
  virtual Button MessageBox(const MessageBoxRequest& request) = 0;
  // Runs a modal dialog and returns the button that closed it.
  virtual DialogResult ModalDialog(const DialogRequest& request) = 0;
};

// The first button of a choice: what a host answers that cannot ask.
Button DefaultButton(Buttons buttons);

// Before a window exists: writes each message to stderr (UTF-8) and answers
// with the first button, a dialog with its first button and unchanged fields.
class StderrDialogHost : public DialogHost {
 public:
  Button MessageBox(const MessageBoxRequest& request) override;
  DialogResult ModalDialog(const DialogRequest& request) override;
};

// For tests: records every request and answers from a script; without a
// scripted answer it answers as StderrDialogHost does, without writing.
class RecordingDialogHost : public DialogHost {
 public:
  Button MessageBox(const MessageBoxRequest& request) override;
  DialogResult ModalDialog(const DialogRequest& request) override;

  void ScriptMessageAnswer(Button b);
  void ScriptDialogAnswer(DialogResult r);

  std::vector<MessageBoxRequest> messages() const;
  std::vector<DialogRequest> dialogs() const;
  void Clear();

 private:
  mutable std::mutex mu_;
  std::vector<MessageBoxRequest> messages_;
  std::vector<DialogRequest> dialogs_;
  std::deque<Button> messageAnswers_;
  std::deque<DialogResult> dialogAnswers_;
};

// The host in use; the stderr host until SetDialogHost installs another.
DialogHost& CurrentDialogHost();
// Installs a host (not owned; it must outlive its use). Null restores the
// stderr host.
void SetDialogHost(DialogHost* host);

}  // namespace vx::tessera
