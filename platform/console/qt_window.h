// The Qt front end: the frame window with its menu bar and the widget that
// shows the console's surface; keys, mouse, timer and the frame's system
// commands become window messages for the installed procedures.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <vector>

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

// A control of a dialog as the window builds it from the dialog's template.
struct WindowControl {
  enum class Kind { kText, kEdit, kCombo, kButton, kList };
  Kind kind = Kind::kText;
  int id = 0;    // the control number; 0 for a fixed text
  QString text;  // the fixed text, or the text of a button
};

// A dialog built from the controls of its template. A fixed text followed
// by a field, combo box or list is that field's label, on one row; any other text has
// a row of its own; the buttons stand in one row at the foot, button 1 (or
// the first) the default. The dialog's object name is its resource number,
// each numbered control's its control number. A button ends the dialog
// with its number unless a handler is set for it. Escape and the close box
// end it with 2 (Cancel), and do nothing when it has no button 2 (a
// question that must be answered).
class TemplateDialog : public QDialog {
 public:
  TemplateDialog(QWidget* owner, int resource, const QString& caption, const std::vector<WindowControl>& controls);

  QWidget* control(int id) const;
  template <class W>
  W* control(int id) const {
    return qobject_cast<W*>(control(id));
  }
  void setButtonHandler(int id, std::function<void()> handler);
  // Escape and the close box end the dialog with this result (a dialog
  // without button 2 that closing does answer).
  void setCloseResult(int result);
  // Shows the dialog centred over its owner and waits; the number of the
  // button that ended it.
  int run();

 protected:
  void reject() override;

 private:
  std::map<int, QWidget*> controls_;
  std::map<int, std::function<void()>> handlers_;
  bool cancellable_ = false;
  int closeResult_ = 0;  // 0: the result of button 2
};

// The dialogs that the window shows with their own controls, by resource
// number. The function runs on the window thread with the window that owns
// the dialog (the frame, or the dialog open over it); nullopt shows the
// generic dialog instead. An empty function removes the entry.
using WindowDialog =
    std::function<std::optional<tessera::DialogResult>(QWidget& owner, const tessera::DialogRequest& request)>;
void SetWindowDialog(int resource, WindowDialog dialog);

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
