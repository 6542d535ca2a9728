// The Qt front end: the frame window with its menu bar and the widget that
// shows the console's surface; keys, mouse, timer and the frame's system
// commands become window messages for the installed procedures.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <map>
#include <optional>

#include "platform/console/console.h"
#include "platform/tessera/dialog_host.h"

class QKeyEvent;
class QMouseEvent;

namespace vx::console {

// The key of a Qt key event as the window procedures see it; nullopt for
// keys that carry nothing (modifiers alone, unknown keys).
std::optional<KeyInput> KeyFromQt(const QKeyEvent& e);

class SurfaceView : public QWidget {
 public:
  explicit SurfaceView(Console& console, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab reaches the keys
  bool event(QEvent* e) override;

 private:
  void mouse(int message, QMouseEvent* e);
  Console& console_;
};

class FrameWindow : public QMainWindow, public FrontEnd, public tessera::DialogHost {
 public:
  explicit FrameWindow(Console& console);
  ~FrameWindow() override;

  SurfaceView* view() { return view_; }

  // FrontEnd
  void post(std::function<void()> f) override;
  void invoke(std::function<void()> f) override;
  bool onWindowThread() const override;
  void frameChanged() override;
  bool setClipboardText(const std::string& utf8) override;
  std::optional<std::string> clipboardText() override;
  void setWaitCursor(bool wait) override;

  // DialogHost
  tessera::Button MessageBox(const tessera::MessageBoxRequest& request) override;
  tessera::DialogResult ModalDialog(const tessera::DialogRequest& request) override;

  // Window thread: brings title, menu, size, placement and timer up to date.
  void applyFrame();
  // Window thread: the program's logic has ended; the window may close and
  // the event loop ends.
  void endRun();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void requestRepaint();
  void buildMenu(const Menu& m);

  Console& console_;
  SurfaceView* view_;
  QTimer timer_;
  std::atomic<bool> repaintPending_{false};
  std::atomic<bool> framePending_{false};
  std::optional<Menu> shownMenu_;
  std::map<int, QAction*> actions_;
  bool wasMinimised_ = false;
  bool waitCursor_ = false;
  bool allowClose_ = false;

};

}  // namespace vx::console
