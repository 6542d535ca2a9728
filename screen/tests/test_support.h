// Helpers of the screen-layer tests: scripted runs that record the event
// words that WaitForEvent hands out.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/console/qt_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console/run.h"
#include "screen/window_layer.h"

namespace vx::testing {

struct Ev {
  int scan, character, kind;
  bool operator==(const Ev&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Ev& e) {
  return o << "(" << e.scan << ", " << e.character << ", " << e.kind << ")";
}

// The procedures installed as the window set-up installs them, with the
// frame menu of the resource library and the change-project lock cleared.
inline void InstallProcedures() {
  static const auto library = resources::LoadResourceLibrary(resources::kLibraryName);
  console::Console& c = console::Current();
  c.setMenu(library ? library->menu(resources::kFrameMenu) : std::nullopt);
  SubclassWindows(&c, &c, library ? &*library : nullptr, true, 640, 400, 2, "K.734", "C:\\PROJ\\17");
  c.store().setChangeProjectLock(0);
}

// Every event of the run until the script is used up. before runs on the
// logic thread after the procedures are installed; text is the field text.
inline std::vector<Ev> Events(const std::string& script, console::ScriptedResult* result = nullptr,
                              std::function<void()> before = {}, std::string text = "",
                              std::string* textAfter = nullptr) {
  std::vector<Ev> seen;
  const console::ScriptedResult r = console::RunScripted(script, [&] {
    InstallProcedures();
    if (before) before();
    char buffer[81] = {};
    for (;;) {
      std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(text.size(), 80)), buffer);
      std::int32_t scan, character, kind;
      if (WaitForEvent(scan, character, kind, buffer) == 1) seen.push_back({scan, character, kind});
      if (textAfter) *textAfter = buffer;
    }
    return 0;
  });
  EXPECT_EQ(r.status, console::kScriptUsedUp) << r.reason;
  if (result) *result = r;
  return seen;
}

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "screen_tests";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process: Qt's objects must not be torn down by
  // the static destructors.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The real window on a fresh console with the procedures installed; the
// events it posted are read through WaitForEvent.
class RealWindow {
 public:
  RealWindow() : console_((App(), console::Current())) {
    console_.reset();
    InstallProcedures();
    window_.emplace(console_);
    console_.setFrontEnd(&*window_);
    window_->applyFrame();
  }
  ~RealWindow() { console_.setFrontEnd(nullptr); }
  console::FrameWindow& window() { return *window_; }
  // The events queued now; each also goes to the callback with the text.
  std::vector<Ev> Drain(const std::function<void(const Ev&, const char* text)>& each = {}) {
    std::vector<Ev> seen;
    while (console_.queue().size() > 0) {
      std::int32_t scan, character, kind;
      char text[81] = {};
      if (!WaitForEvent(scan, character, kind, text)) continue;
      seen.push_back({scan, character, kind});
      if (each) each(seen.back(), text);
    }
    return seen;
  }

 private:
  console::Console& console_;
  std::optional<console::FrameWindow> window_;
};

// Runs each step on the dialog of its number once that dialog is the modal
// window in front; a step that opens another dialog goes on with the next
// step there. Whatever is still open after five seconds is closed, so that
// a test that waits for a dialog that never comes fails instead of hanging.
class DialogDriver {
 public:
  struct Step {
    int resource;
    std::function<void(console::TemplateDialog&)> act;
  };
  explicit DialogDriver(std::vector<Step> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
    deadline_.start();
  }
  bool finished() const { return next_ == steps_.size(); }

 private:
  void Poll() {
    auto* d = dynamic_cast<console::TemplateDialog*>(QApplication::activeModalWidget());
    if (deadline_.elapsed() > 5000) {
      if (QDialog* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->done(0);
      return;
    }
    if (!d || next_ >= steps_.size() || d->objectName() != QString::number(steps_[next_].resource)) return;
    // Acted on outside the poll: a step that opens a dialog waits in its
    // event loop, where the poll must go on.
    QTimer::singleShot(0, d, [d, act = steps_[next_++].act] { act(*d); });
  }
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  QTimer timer_;
  QElapsedTimer deadline_;
};

}  // namespace vx::testing
