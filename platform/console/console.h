// The windowing console: one frame window with a menu around one child window
// of a fixed pixel size, its drawing surface and text cells, the messages the
// window side delivers to the installed window procedures, and the services
// (screen, clock, beep, outside programs) behind interfaces with fakes.
//
// The logic thread draws and waits for events; the front end (the Qt window
// or the scripted headless one) runs the window side on its own thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/events.h"
#include "platform/console/input.h"
#include "platform/console/surface.h"

namespace vx::console {

// A window procedure: true when it consumed the message.
using WindowProc = std::function<bool(const WindowMessage&)>;

// The frame menu: popups of commands; the shortcut texts are only shown.
struct MenuItem {
  int command = 0;        // 0: separator
  std::string text;       // UTF-8
  std::string shortcut;   // UTF-8, shown right-aligned
};
struct MenuPopup {
  std::string title;  // UTF-8
  std::vector<MenuItem> items;
};
struct Menu {
  std::vector<MenuPopup> popups;
  bool has(int command) const;
};


// The services the window layer takes from the system.
class Services {
 public:
  virtual ~Services() = default;
  virtual void screenSize(int& width, int& height) = 0;
  virtual LocalTime now() = 0;
  virtual void sleepMs(int ms) = 0;
  virtual void beep() = 0;
  // Starts the calculator program (a Linux path); false when it cannot start.
  virtual bool startCalculator(const std::filesystem::path& program) = 0;
  // Shows a help file with the desktop's viewer; false when it cannot.
  virtual bool openHelpFile(const std::filesystem::path& file) = 0;
};

// The real ones: the screen size that the front end reports, the local
// clock, the terminal bell or the window's beep, programs started through an
// argument vector.
class SystemServices : public Services {
 public:
  void screenSize(int& width, int& height) override;
  LocalTime now() override;
  void sleepMs(int ms) override;
  void beep() override;
  bool startCalculator(const std::filesystem::path& program) override;
  bool openHelpFile(const std::filesystem::path& file) override;

  std::atomic<int> screenWidth{1024}, screenHeight{768};
  std::function<void()> beeper;  // the window's beep
};

// The fakes for tests and scripted runs: the screen of the script, a clock
// that moves only when told (and by sleeps), counted beeps, recorded starts.
class FakeServices : public Services {
 public:
  void screenSize(int& width, int& height) override;
  LocalTime now() override;
  void sleepMs(int ms) override;
  void beep() override;
  bool startCalculator(const std::filesystem::path& program) override;
  bool openHelpFile(const std::filesystem::path& file) override;

  void setScreen(int width, int height);
  void setTime(const LocalTime& t);
  void advanceMs(long long ms);
  int beeps() const;
  std::vector<std::filesystem::path> calculatorStarts() const;
  std::vector<std::filesystem::path> helpFiles() const;

 private:
  mutable std::mutex mu_;
  int width_ = 1024, height_ = 768;
  long long ms_ = 0;  // milliseconds since 2000-01-01 00:00:00
  int beeps_ = 0;
  std::vector<std::filesystem::path> calculators_, helpFiles_;
};

// Milliseconds since 2000-01-01 and back (proleptic Gregorian, no time zone).
long long ToMs(const LocalTime& t);
LocalTime FromMs(long long ms);

// The window side, as the console sees it.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Runs f on the window thread later.
  virtual void post(std::function<void()> f) = 0;
  // Runs f on the window thread and waits for it (from the logic thread;
  // on the window thread itself it runs at once).
  virtual void invoke(std::function<void()> f) = 0;
  virtual bool onWindowThread() const = 0;
  // The frame changed (title, menu, size, shown): the window follows.
  virtual void frameChanged() = 0;
  // Window thread: the clipboard as UTF-8; nullopt when it holds no text.
  virtual bool setClipboardText(const std::string& utf8) = 0;
  virtual std::optional<std::string> clipboardText() = 0;
  virtual void setWaitCursor(bool wait) = 0;
};

struct FrameState {
  std::string frameTitle;   // UTF-8
  std::string windowTitle;  // UTF-8
  std::optional<Menu> menu;
  bool shown = false;
  int x = 0, y = 0;  // frame position on the screen
  bool minimised = false;
  bool closeWithoutPrompt = false;
  std::string caption() const;  // "<frame title> - [<window title>]"
};

class Console {
 public:
  Console();

  Surface& surface() { return surface_; }
  EventQueue& queue() { return queue_; }
  SharedStore& store() { return store_; }

  Services& services();
  void setServices(Services* s);  // not owned; null: the system services
  FrontEnd* frontEnd();
  void setFrontEnd(FrontEnd* f);

  // The child window's pixel size; false for a size of no pixels.
  bool setChildSize(int width, int height);
  void childSize(int& width, int& height) const;

  FrameState frame() const;
  void setFrameTitle(std::string utf8);
  void setWindowTitle(std::string utf8);
  void setMenu(std::optional<Menu> m);
  void showFrame(int x, int y);
  void setCloseWithoutPrompt(bool f);

  // The window procedures; without them the console's own (which do nothing).
  void installProcedures(WindowProc frame, WindowProc child);
  // Window thread: keys, mouse and timer go to the child's procedure, menu
  // and system commands to the frame's.
  void deliver(const WindowMessage& m);
  // The console's own frame procedure (minimise and restore of the frame).
  void defaultFrameProc(const WindowMessage& m);

  // The timer that the window side turns into timer messages.
  void startTimer(int periodMs);
  void stopTimer();
  int timerPeriod() const;  // 0: stopped

  // Clears everything back to a new console (between tests).
  void reset();

 private:
  Surface surface_;
  EventQueue queue_;
  SharedStore store_;
  mutable std::mutex mu_;
  Services* services_ = nullptr;
  FrontEnd* frontEnd_ = nullptr;
  FrameState frame_;
  int childW_ = 640, childH_ = 480;
  WindowProc frameProc_, childProc_;
  int timerMs_ = 0;
};

// The process's console.
Console& Current();

}  // namespace vx::console
