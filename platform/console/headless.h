// The headless front end: the window side of a run driven by a script, with
// the scripted responder that answers every dialog and records what it showed.
#pragma once

#include <QImage>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/script.h"
#include "platform/tessera/dialog_host.h"

namespace vx::console {

// What the responder saw of one message box or dialog.
struct DialogLogEntry {
  int resource = 0;                  // 0: a message box
  std::string caption;               // UTF-8
  std::vector<std::string> texts;    // UTF-8; a message box's text is texts[0]
  std::vector<std::string> fields;   // UTF-8, as shown
  int answer = 0;                    // the button
  std::vector<std::string> answerFields;  // UTF-8
  QImage picture;  // the dialog's client area, when its renderer is set
};

// Renders the client area of a dialog for the responder's record (a dialog
// that paints pictures sets one); empty: none.
using DialogRenderer = std::function<QImage(const tessera::DialogRequest&)>;
void SetDialogRenderer(int resource, DialogRenderer renderer);
// The client area that the dialog's renderer paints; a null image when the
// dialog has none. The window front end shows it in place of the texts.
QImage RenderDialog(const tessera::DialogRequest& request);

// Exit status of a run whose script was used up while the program waited,
// and of one stopped at a dialog that the script did not answer.
inline constexpr int kScriptUsedUp = 3;
inline constexpr int kDialogUnanswered = 4;

class HeadlessFrontEnd : public FrontEnd, public tessera::DialogHost {
 public:
  HeadlessFrontEnd(Console& console, std::vector<ScriptAction> script, FakeServices& services,
                   std::filesystem::path dumpDir);
  ~HeadlessFrontEnd() override;

  // The window thread's loop: runs posted work until stop() (the calling
  // thread becomes the window thread).
  void run();
  void stop();

  // FrontEnd
  void post(std::function<void()> f) override;
  void invoke(std::function<void()> f) override;
  bool onWindowThread() const override;
  void frameChanged() override {}
  bool setClipboardText(const std::string& utf8) override;
  std::optional<std::string> clipboardText() override;
  void setWaitCursor(bool wait) override;

  // DialogHost: on whichever thread asks; the answer comes on the window thread.
  tessera::Button MessageBox(const tessera::MessageBoxRequest& request) override;
  tessera::DialogResult ModalDialog(const tessera::DialogRequest& request) override;

  // Logic side, from the event queue: delivers the next action; false never
  // (true: something was done, ask again while the queue stays empty).
  bool deliverNext();

  // Writes every dialog and message box to stderr as it is answered.
  void setEcho(bool echo) { echo_ = echo; }

  std::vector<DialogLogEntry> dialogLog() const;
  std::string clipboard() const;  // UTF-8
  bool waitCursor() const;

 private:
  bool step();  // window thread
  void execute(const ScriptAction& a);
  void endRun(int status, const std::string& message);
  std::optional<ScriptAction> takeAnswer(int dialog);  // window thread
  void mouse(int message, int x, int y);
  void record(DialogLogEntry e);

  Console& console_;
  FakeServices& services_;
  std::filesystem::path dumpDir_;
  std::vector<ScriptAction> script_;
  std::size_t next_ = 0;
  std::deque<ScriptAction> answers_;
  int buttons_ = 0;  // held mouse buttons (key-state bits)
  int mouseX_ = 0, mouseY_ = 0;

  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
  bool stop_ = false;
  std::thread::id windowThread_;
  std::vector<DialogLogEntry> log_;
  std::optional<std::string> clipboard_;
  bool waitCursor_ = false;
  bool echo_ = false;
};

}  // namespace vx::console
