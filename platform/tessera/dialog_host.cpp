/*
 * Answers message boxes and dialogs without a window. One host prints each request to stderr and
 * returns a default answer; the other records requests and replays scripted answers, falling back
 * to the same defaults. Callers reach the installed host through CurrentDialogHost, which uses the
 * stderr host while none is set.
 */
#include "platform/tessera/dialog_host.h"

#include <atomic>
#include <cstdio>

#include "runtime/text.h"

namespace vx::tessera {

Button DefaultButton(Buttons buttons) {
  switch (buttons) {
    case Buttons::kYesNo:
    case Buttons::kYesNoCancel:
      return Button::kYes;
    case Buttons::kOk:
    case Buttons::kOkCancel:
      break;
  }
  return Button::kOk;
}

Button StderrDialogHost::MessageBox(const MessageBoxRequest& request) {
  const std::string caption = Cp850ToUtf8(request.caption);
  const std::string text = Cp850ToUtf8(request.text);
  std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
  std::fflush(stderr);
  return DefaultButton(request.buttons);
}

DialogResult StderrDialogHost::ModalDialog(const DialogRequest& request) {
  std::string line = Cp850ToUtf8(request.caption);
  for (const std::string& t : request.texts) {
    // The separator is added only once the line has content, so an empty caption leaves no leading
    // bar: "A" with "B" and "C" gives "A | B | C".
    line += line.empty() ? "" : " | ";
    line += Cp850ToUtf8(t);
  }
  std::fprintf(stderr, "[Dialog %d] %s\n", request.resource, line.c_str());
  std::fflush(stderr);
  return DialogResult{Button::kOk, request.fields};
}

Button RecordingDialogHost::MessageBox(const MessageBoxRequest& request) {
  std::lock_guard lock(mu_);
  messages_.push_back(request);
  // Scripted answers are used up in order: with two scripted, the third box gets the default.
  if (messageAnswers_.empty()) return DefaultButton(request.buttons);
  const Button b = messageAnswers_.front();
  messageAnswers_.pop_front();
  return b;
}

DialogResult RecordingDialogHost::ModalDialog(const DialogRequest& request) {
  std::lock_guard lock(mu_);
  dialogs_.push_back(request);
  if (dialogAnswers_.empty()) return DialogResult{Button::kOk, request.fields};
  // The scripted result replaces everything, including the fields; the request's own fields are
  // not merged in.
  DialogResult r = std::move(dialogAnswers_.front());
  dialogAnswers_.pop_front();
  return r;
}

void RecordingDialogHost::ScriptMessageAnswer(Button b) {
  std::lock_guard lock(mu_);
  messageAnswers_.push_back(b);
}

void RecordingDialogHost::ScriptDialogAnswer(DialogResult r) {
  std::lock_guard lock(mu_);
  dialogAnswers_.push_back(std::move(r));
}

std::vector<MessageBoxRequest> RecordingDialogHost::messages() const {
  std::lock_guard lock(mu_);
  // Returns a copy made under the lock, so the caller can read it while other threads record.
  return messages_;
}

std::vector<DialogRequest> RecordingDialogHost::dialogs() const {
  std::lock_guard lock(mu_);
  return dialogs_;
}

void RecordingDialogHost::Clear() {
  std::lock_guard lock(mu_);
  messages_.clear();
  dialogs_.clear();
  messageAnswers_.clear();
  dialogAnswers_.clear();
}

namespace {
std::atomic<DialogHost*> g_host{nullptr};
}  // namespace

DialogHost& CurrentDialogHost() {
  static StderrDialogHost stderrHost;
  DialogHost* h = g_host.load();
  return h ? *h : stderrHost;
}

// The pointer is not owned: the host must outlive its use, and null brings back the stderr host.
void SetDialogHost(DialogHost* host) { g_host.store(host); }

}  // namespace vx::tessera
