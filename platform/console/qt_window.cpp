/*
 * Shows the console in a Qt main window and turns Qt's events into the window messages that the
 * console takes. RunWithWindow() runs the program's logic on a thread of its own while the Qt
 * event loop stays on the calling thread, and FrameWindow carries work to the latter by queued or
 * blocking calls. Input goes to Console::deliver(); in the other direction applyFrame() reads the
 * console's frame and fits title, menu, size and timer to it. Dialogs run on the window thread,
 * through a registered dialog function or a plain fallback, and TemplateDialog builds a form from
 * a list of controls.
 */
#include "platform/console/qt_window.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <exception>
#include <mutex>
#include <thread>

#include "platform/console/headless.h"
#include "platform/console/run.h"
#include "runtime/text.h"

namespace vx::console {

// Named keys are tried first, then function and keypad keys, and characters last. A key that gives
// none of these, such as Shift pressed alone, returns nullopt.
std::optional<KeyInput> KeyFromQt(const QKeyEvent& e) {
  KeyInput k;
  const Qt::KeyboardModifiers mods = e.modifiers();
  k.alt = mods & Qt::AltModifier;
  k.ctrl = mods & Qt::ControlModifier;
  k.shift = mods & Qt::ShiftModifier;
  k.repeat = e.isAutoRepeat();
  const bool keypad = mods & Qt::KeypadModifier;
  const int key = e.key();
  switch (key) {
    case Qt::Key_Return: k.key = Key::kEnter; break;
    case Qt::Key_Enter: k.key = Key::kKPEnter; break;
    case Qt::Key_Escape: k.key = Key::kEsc; break;
    // Qt reports Shift+Tab as Key_Backtab; both become kTab, and the shift flag tells them apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: k.key = Key::kTab; break;
    case Qt::Key_Backspace: k.key = Key::kBackspace; break;
    case Qt::Key_Up: k.key = Key::kUp; break;
    case Qt::Key_Down: k.key = Key::kDown; break;
    case Qt::Key_Left: k.key = Key::kLeft; break;
    case Qt::Key_Right: k.key = Key::kRight; break;
    case Qt::Key_Home: k.key = Key::kHome; break;
    case Qt::Key_End: k.key = Key::kEnd; break;
    case Qt::Key_PageUp: k.key = Key::kPgUp; break;
    case Qt::Key_PageDown: k.key = Key::kPgDn; break;
    case Qt::Key_Insert: k.key = Key::kIns; break;
    case Qt::Key_Delete: k.key = Key::kDel; break;
    default: break;
  }
  // Relies on F1 to F12 being consecutive in both enums: Key_F3 lies 2 after Key_F1 and so gives
  // kF3. The keypad digits below work the same way.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
    k.key = static_cast<Key>(static_cast<int>(Key::kF1) + (key - Qt::Key_F1));
  // With Num Lock off Qt reports these keys as Home, Up and so on, which the switch has already
  // mapped to the plain navigation keys.
  if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
    k.key = static_cast<Key>(static_cast<int>(Key::kKP0) + (key - Qt::Key_0));
  // Without this line the keypad's slash would go on as an ordinary '/' character.
  if (keypad && key == Qt::Key_Slash) k.key = Key::kKPDivide;
  if (k.key != Key::kNone) return k;

  // A character key. With Alt or Ctrl the key's label counts; otherwise the
  // character that the layout gives.
  const QString text = e.text();
  char32_t ch = 0;
  // AltGr (reported as Ctrl+Alt on some systems) gives a plain character.
  if (k.alt && k.ctrl && !text.isEmpty() && text.at(0).unicode() >= 0x20) k.alt = k.ctrl = false;
  if (!k.alt && !k.ctrl && !text.isEmpty() && text.at(0).unicode() >= 0x20) {
    // Conversion to UCS-4 keeps a character outside the basic plane, two units in a QString, as
    // one code point. Just the first character of the text is used.
    ch = text.toUcs4().value(0);
  } else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    // With Ctrl the text is a control character or empty, so the letter is worked out from the
    // key: Key_C lies 2 after Key_A and gives 'c', or 'C' with Shift.
    ch = static_cast<char32_t>('a' + (key - Qt::Key_A));
    if (k.shift) ch = static_cast<char32_t>('A' + (key - Qt::Key_A));
  } else if (key >= 0x20 && key < 0x110000 && key != Qt::Key_unknown && key < Qt::Key_Escape) {
    // In this range Qt's key codes equal the character codes, with letters in upper case: Alt+Ä
    // has key 0xC4 and becomes 0xE4, 'ä'.
    ch = QChar::toLower(static_cast<char32_t>(key));
  }
  if (ch == 0) return std::nullopt;
  k.key = Key::kChar;
  k.ch = ch;
  return k;
}

SurfaceView::SurfaceView(Console& console, QWidget* parent) : QWidget(parent), console_(console) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt would report mouse moves only while a button is held.
  setMouseTracking(true);
  // Qt no longer clears the background before painting, so the image drawn in paintEvent() has to
  // cover the view.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, console_.surface().toImage());
}

bool SurfaceView::event(QEvent* e) {
  // No shortcut of the window takes a key away from the procedures.
  if (e->type() == QEvent::ShortcutOverride) {
    // Accepting the override makes Qt send the key as a normal key press instead of triggering a
    // shortcut.
    e->accept();
    return true;
  }
  return QWidget::event(e);
}

void SurfaceView::keyPressEvent(QKeyEvent* e) {
  if (auto k = KeyFromQt(*e)) {
    WindowMessage m;
    m.type = WindowMessage::kKey;
    m.key = *k;
    console_.deliver(m);
  }
  // Accepted even when the key has no translation, so that it does not travel on to the parent
  // window.
  e->accept();
}

void SurfaceView::mouse(int message, QMouseEvent* e) {
  WindowMessage m;
  m.type = WindowMessage::kMouse;
  m.mouse.message = message;
  // buttons() gives the state after the event: a left press already has kStateLeft set and its
  // release has it cleared, as in the headless front end.
  const Qt::MouseButtons b = e->buttons();
  m.mouse.keyState = (b & Qt::LeftButton ? kStateLeft : 0) | (b & Qt::RightButton ? kStateRight : 0) |
                     (e->modifiers() & Qt::ShiftModifier ? kStateShift : 0) |
                     (e->modifiers() & Qt::ControlModifier ? kStateControl : 0);
  const QPoint p = e->position().toPoint();
  m.mouse.x = p.x();
  m.mouse.y = p.y();
  console_.deliver(m);
}

// The second press of a double click arrives here too, because QWidget's default double-click
// handler calls mousePressEvent(). Other buttons send nothing.
void SurfaceView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) mouse(kLeftDown, e);
  else if (e->button() == Qt::RightButton) mouse(kRightDown, e);
}
void SurfaceView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) mouse(kLeftUp, e);
  else if (e->button() == Qt::RightButton) mouse(kRightUp, e);
}
void SurfaceView::mouseMoveEvent(QMouseEvent* e) { mouse(kMouseMove, e); }

FrameWindow::FrameWindow(Console& console) : console_(console) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  view_ = new SurfaceView(console_, this);
  setCentralWidget(view_);
  view_->setFocus();
  // The surface may change on the logic thread, so the callback just requests a repaint, which is
  // queued to the window thread.
  console_.surface().setOnChange([this] { requestRepaint(); });
  QObject::connect(&timer_, &QTimer::timeout, this, [this] {
    WindowMessage m;
    m.type = WindowMessage::kTimer;
    console_.deliver(m);
  });
  QClipboard* cb = QGuiApplication::clipboard();
  auto mirror = [this, cb] { console_.store().setClipboardHasText(!cb->text().isEmpty()); };
  QObject::connect(cb, &QClipboard::dataChanged, this, mirror);
  // dataChanged reports later changes only, so the state at the start is fetched by hand.
  mirror();
  applyFrame();
}

// The surface can outlive the window; without this its next change would call into a destroyed
// object.
FrameWindow::~FrameWindow() { console_.surface().setOnChange(nullptr); }

// Joins many surface changes into one repaint: while a request is pending, further calls return at
// once.
void FrameWindow::requestRepaint() {
  if (repaintPending_.exchange(true)) return;
  QMetaObject::invokeMethod(this, [this] {
    // Cleared before the update, so a change that comes from now on queues a repaint of its own.
    repaintPending_ = false;
    view_->update();
  }, Qt::QueuedConnection);
}

// Queued even when called on the window thread: f runs once control is back in the event loop.
void FrameWindow::post(std::function<void()> f) {
  QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

// Qt's blocking call deadlocks when made from the receiver's own thread, hence the direct call
// there. An exception must not pass through Qt's event loop, so it is caught on the window thread
// and rethrown in the caller.
void FrameWindow::invoke(std::function<void()> f) {
  if (onWindowThread()) {
    f();
    return;
  }
  std::exception_ptr error;
  QMetaObject::invokeMethod(this, [&] {
    try {
      f();
    } catch (...) {
      error = std::current_exception();
    }
  }, Qt::BlockingQueuedConnection);
  if (error) std::rethrow_exception(error);
}

bool FrameWindow::onWindowThread() const { return QThread::currentThread() == thread(); }

// Joined like the repaints. applyFrame() reads the frame when it runs, so one pending call covers
// all changes made before it.
void FrameWindow::frameChanged() {
  if (framePending_.exchange(true)) return;
  QMetaObject::invokeMethod(this, [this] {
    framePending_ = false;
    applyFrame();
  }, Qt::QueuedConnection);
}

namespace {
// Compares what buildMenu() uses. The grey state is left out because applyFrame() sets it on the
// existing actions without a rebuild.
bool SameMenu(const Menu& a, const Menu& b) {
  if (a.popups.size() != b.popups.size()) return false;
  for (std::size_t i = 0; i < a.popups.size(); ++i) {
    const auto& x = a.popups[i];
    const auto& y = b.popups[i];
    if (x.title != y.title || x.items.size() != y.items.size()) return false;
    for (std::size_t j = 0; j < x.items.size(); ++j)
      if (x.items[j].command != y.items[j].command || x.items[j].text != y.items[j].text ||
          x.items[j].shortcut != y.items[j].shortcut)
        return false;
  }
  return true;
}
// Menu texts without mnemonics: an ampersand is shown as it is.
QString Plain(const std::string& utf8) { return QString::fromStdString(utf8).replace("&", "&&"); }
}  // namespace

void FrameWindow::buildMenu(const Menu& m) {
  menuBar()->clear();
  // Emptied together with the menu bar, since applyFrame() goes through this map to enable or grey
  // the commands.
  actions_.clear();
  for (const MenuPopup& p : m.popups) {
    QMenu* menu = menuBar()->addMenu(Plain(p.title));
    for (const MenuItem& item : p.items) {
      // Command 0 stands for a separator and gets no entry in actions_.
      if (item.command == 0) {
        menu->addSeparator();
        continue;
      }
      // The shortcut text after a tab is only shown; no shortcut is set.
      QString text = Plain(item.text);
      if (!item.shortcut.empty()) text += "\t" + QString::fromStdString(item.shortcut);
      QAction* a = menu->addAction(text);
      a->setShortcutContext(Qt::WidgetShortcut);
      const int command = item.command;
      QObject::connect(a, &QAction::triggered, this, [this, command] {
        WindowMessage msg;
        msg.type = WindowMessage::kCommand;
        msg.command = command;
        console_.deliver(msg);
      });
      actions_[command] = a;
    }
  }
}

// Runs for every kind of frame change, so most parts are compared first and touched only when they
// differ. It has to run on the window thread.
void FrameWindow::applyFrame() {
  const FrameState f = console_.frame();
  setWindowTitle(QString::fromStdString(f.caption()));
  // The first test makes the second valid: if both sides agree on having a menu, shownMenu_ holds
  // one whenever f.menu does. Rebuilding only on a real difference leaves an unchanged menu alone.
  if (f.menu.has_value() != shownMenu_.has_value() || (f.menu && !SameMenu(*f.menu, *shownMenu_))) {
    if (f.menu) buildMenu(*f.menu);
    else menuBar()->clear(), actions_.clear();
    menuBar()->setVisible(f.menu.has_value());
    shownMenu_ = f.menu;
  }
  for (auto& [command, action] : actions_) action->setEnabled(!console_.store().commandGrey(command));
  int w, h;
  console_.childSize(w, h);
  // The minimum size is compared too, because the view can have the right size by chance before
  // setFixedSize() was ever called.
  if (view_->width() != w || view_->height() != h || view_->minimumSize() != QSize(w, h)) view_->setFixedSize(w, h);
  // The frame holds the menu bar and the whole cell picture: a menu that
  // appears after the first sizing must not push the last rows out.
  if (layout()) layout()->activate();
  if (size() != sizeHint() || minimumSize() != sizeHint()) setFixedSize(sizeHint());
  if (f.shown && !isVisible()) {
    move(f.x, f.y);
    show();
  }
  if (f.minimised && !isMinimized()) showMinimized();
  if (!f.minimised && isMinimized()) showNormal();
  const int period = console_.timerPeriod();
  // A running timer with the right period is left alone: start() begins the interval anew, and
  // frequent frame changes could keep it from firing.
  if (period > 0 && (!timer_.isActive() || timer_.interval() != period)) timer_.start(period);
  if (period <= 0) timer_.stop();
  view_->update();
}

// From here on closeEvent() lets the window close. The 0 below is just the event loop's result;
// RunWithWindow() returns the status of the logic.
void FrameWindow::endRun() {
  allowClose_ = true;
  timer_.stop();
  // exit, not quit: quit would first ask the windows to close.
  QCoreApplication::exit(0);
}

// Closing is a request to the program: the event is refused and sent on as kClose, and the window
// stays until the logic ends.
void FrameWindow::closeEvent(QCloseEvent* e) {
  if (allowClose_) {
    e->accept();
    return;
  }
  e->ignore();
  WindowMessage m;
  m.type = WindowMessage::kClose;
  console_.deliver(m);
}

void FrameWindow::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowStateChange) {
    const bool minimised = isMinimized();
    // The event also comes for other state changes, so a message is sent only when the minimised
    // state really flips.
    if (minimised != wasMinimised_) {
      wasMinimised_ = minimised;
      WindowMessage m;
      m.type = minimised ? WindowMessage::kMinimise : WindowMessage::kRestore;
      console_.deliver(m);
    }
  }
  QMainWindow::changeEvent(e);
}

bool FrameWindow::setClipboardText(const std::string& utf8) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
  return true;
}

std::optional<std::string> FrameWindow::clipboardText() {
  const QString t = QGuiApplication::clipboard()->text();
  // Empty text and a clipboard without text both give nullopt, in line with the flag that the
  // constructor's mirror sets.
  if (t.isEmpty()) return std::nullopt;
  return t.toStdString();
}

void FrameWindow::setWaitCursor(bool wait) {
  // Qt stacks override cursors. Without this check two calls with true and one with false would
  // leave the wait cursor showing.
  if (wait == waitCursor_) return;
  waitCursor_ = wait;
  if (wait) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

// The box runs on the window thread while a calling logic thread waits in invoke() for the answer.
tessera::Button FrameWindow::MessageBox(const tessera::MessageBoxRequest& r) {
  tessera::Button result = tessera::Button::kOk;
  invoke([&] {
    QMessageBox box(this);
    box.setWindowTitle(QString::fromStdString(Cp850ToUtf8(r.caption)));
    box.setText(QString::fromStdString(Cp850ToUtf8(r.text)));
    switch (r.icon) {
      case tessera::Icon::kInformation: box.setIcon(QMessageBox::Information); break;
      case tessera::Icon::kWarning: box.setIcon(QMessageBox::Warning); break;
      case tessera::Icon::kStop: box.setIcon(QMessageBox::Critical); break;
      case tessera::Icon::kQuestion: box.setIcon(QMessageBox::Question); break;
      case tessera::Icon::kNone: break;
    }
    switch (r.buttons) {
      case tessera::Buttons::kOk: box.setStandardButtons(QMessageBox::Ok); break;
      case tessera::Buttons::kOkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
      case tessera::Buttons::kYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
      case tessera::Buttons::kYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
      case QMessageBox::Cancel: result = tessera::Button::kCancel; break;
      case QMessageBox::Yes: result = tessera::Button::kYes; break;
      case QMessageBox::No: result = tessera::Button::kNo; break;
      // Reached for OK and for any result not listed; a box without an OK button then answers
      // Cancel.
      default: result = r.buttons == tessera::Buttons::kOk || r.buttons == tessera::Buttons::kOkCancel
                            ? tessera::Button::kOk
                            : tessera::Button::kCancel;
    }
  });
  return result;
}

// Lays the controls out in list order in a grid of two columns, with the buttons gathered in a row
// at the bottom wherever they stand in the list. A text followed by an edit shares its row: text
// in column 0, edit in column 1.
TemplateDialog::TemplateDialog(QWidget* owner, int resource, const QString& caption,
                               const std::vector<WindowControl>& controls)
    : QDialog(owner) {
  setObjectName(QString::number(resource));
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* first = nullptr;
  QPushButton* ok = nullptr;
  int row = 0;
  QLabel* label = nullptr;  // the label of the field that follows
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const WindowControl& c = controls[i];
    QWidget* w = nullptr;
    switch (c.kind) {
      case WindowControl::Kind::kText: {
        auto* text = new QLabel(c.text, this);
        w = text;
        const bool labelsNext = i + 1 < controls.size() && (controls[i + 1].kind == WindowControl::Kind::kEdit ||
                                                            controls[i + 1].kind == WindowControl::Kind::kCombo ||
                                                            controls[i + 1].kind == WindowControl::Kind::kList);
        if (labelsNext) {
          // The row is not advanced here; the field that follows takes column 1 of the same row
          // and then moves on.
          grid->addWidget(text, row, 0);
          label = text;
        } else {
          grid->addWidget(text, row++, 0, 1, 2);
        }
        break;
      }
      case WindowControl::Kind::kList: {
        // A few rows of names (a position, support, load: 16 characters).
        auto* list = new QListWidget(this);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setMinimumWidth(list->fontMetrics().averageCharWidth() * 36);
        // Five text lines plus the frame at top and bottom and 4 pixels: with a line height of 16
        // and a frame of 1 that is 80 + 2 + 4 = 86.
        list->setFixedHeight(list->fontMetrics().height() * 5 + 2 * list->frameWidth() + 4);
        w = list;
        if (label) {
          label->setBuddy(w);
          label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
          grid->addWidget(w, row++, 1);
        } else {
          grid->addWidget(w, row++, 0, 1, 2);
        }
        label = nullptr;
        break;
      }
      case WindowControl::Kind::kEdit:
      case WindowControl::Kind::kCombo: {
        // Room for a project name (37 characters) in lists and fields.
        constexpr int kShownCharacters = 30;
        if (c.kind == WindowControl::Kind::kEdit) {
          w = new QLineEdit(c.text, this);
          w->setMinimumWidth(w->fontMetrics().averageCharWidth() * kShownCharacters);
        } else {
          auto* combo = new QComboBox(this);
          // The width follows the set number of characters and not the entries, so a long entry
          // added later does not widen the dialog.
          combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
          combo->setMinimumContentsLength(kShownCharacters);
          w = combo;
        }
        if (label) {
          label->setBuddy(w);
          grid->addWidget(w, row++, 1);
        } else {
          grid->addWidget(w, row++, 0, 1, 2);
        }
        // Forgotten once used, or the next field without a text of its own would be tied to this
        // label.
        label = nullptr;
        break;
      }
      case WindowControl::Kind::kButton: {
        auto* b = new QPushButton(c.text, this);
        // Otherwise a button in a QDialog becomes the default as soon as it has the focus; here
        // Enter stays with the default chosen at the end.
        b->setAutoDefault(false);
        w = b;
        buttons->addWidget(b);
        if (!first) first = b;
        if (c.id == 1) ok = b;
        // A button with id 2 is what allows reject() to end the dialog as cancelled.
        if (c.id == 2) cancellable_ = true;
        const int id = c.id;
        // The handler is looked up at the click, so it can be set after construction. With a
        // handler the dialog stays open unless the handler ends it; without one it ends with the
        // button's id as result.
        QObject::connect(b, &QPushButton::clicked, this, [this, id] {
          auto h = handlers_.find(id);
          if (h != handlers_.end()) h->second();
          else done(id);
        });
        break;
      }
    }
    // Controls with id 0 are shown but cannot be found through control().
    if (c.id != 0) {
      w->setObjectName(QString::number(c.id));
      controls_[c.id] = w;
    }
  }
  layout->addLayout(buttons);
  // The button with id 1 is the default, or the first one if there is none; a dialog without
  // buttons has no default.
  if (QPushButton* d = ok ? ok : first) d->setDefault(true);
  // Without a cancel button reject() does nothing, so the title bar offers no close button either.
  if (!cancellable_) setWindowFlag(Qt::WindowCloseButtonHint, false);
}

// Returns null for an id that is not in the dialog, so callers have to check before use.
QWidget* TemplateDialog::control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void TemplateDialog::setButtonHandler(int id, std::function<void()> handler) {
  handlers_[id] = std::move(handler);
}

// Call it before run(): changing a window flag hides a dialog that is already shown. A result of 0
// counts as not set.
void TemplateDialog::setCloseResult(int result) {
  closeResult_ = result;
  setWindowFlag(Qt::WindowCloseButtonHint, true);
}

// Escape and the close button both end up here. A set close result goes before Cancel, and with
// neither the dialog stays open.
void TemplateDialog::reject() {
  if (closeResult_ != 0) done(closeResult_);
  else if (cancellable_) done(static_cast<int>(tessera::Button::kCancel));
}

int TemplateDialog::run() {
  // The size must be settled before centring. With the owner's centre at (500, 400) and a dialog
  // of 200 by 100, the corner goes to (400, 350).
  adjustSize();
  // Centred over the window that owns it.
  if (QWidget* owner = parentWidget()) {
    const QRect over = owner->window()->frameGeometry();
    move(over.center() - QPoint(width() / 2, height() / 2));
  }
  return exec();
}

namespace {
std::mutex gWindowDialogsMu;
std::map<int, WindowDialog> gWindowDialogs;

// Returns a copy, so the dialog function runs without the lock and may open another dialog that is
// looked up here as well.
WindowDialog FindWindowDialog(int resource) {
  std::lock_guard lock(gWindowDialogsMu);
  auto it = gWindowDialogs.find(resource);
  return it == gWindowDialogs.end() ? WindowDialog() : it->second;
}
}  // namespace

void SetWindowDialog(int resource, WindowDialog dialog) {
  std::lock_guard lock(gWindowDialogsMu);
  if (dialog) gWindowDialogs[resource] = std::move(dialog);
  else gWindowDialogs.erase(resource);
}

tessera::DialogResult FrameWindow::ModalDialog(const tessera::DialogRequest& r) {
  tessera::DialogResult result;
  invoke([&] {
    // A dialog with controls of its own; it is owned by the dialog open
    // over the frame, if any (dialog 114 by 113).
    if (const WindowDialog own = FindWindowDialog(r.resource)) {
      QWidget* owner = QApplication::activeModalWidget();
      // When the dialog function returns no result, the plain dialog below is shown instead.
      if (auto a = own(owner ? *owner : *this, r)) {
        result = std::move(*a);
        return;
      }
    }
    QDialog d(this);
    d.setWindowTitle(QString::fromStdString(Cp850ToUtf8(r.caption)));
    auto* layout = new QVBoxLayout(&d);
    // A dialog with a renderer (the help windows) shows the client area it
    // paints; any other shows its texts.
    const QImage client = RenderDialog(r);
    if (!client.isNull()) {
      auto* picture = new QLabel(&d);
      picture->setPixmap(QPixmap::fromImage(client));
      picture->setFixedSize(client.size());
      layout->addWidget(picture);
    } else {
      for (const std::string& t : r.texts) layout->addWidget(new QLabel(QString::fromStdString(Cp850ToUtf8(t)), &d));
    }
    std::vector<QLineEdit*> edits;
    for (const std::string& f : r.fields) {
      edits.push_back(new QLineEdit(QString::fromStdString(Cp850ToUtf8(f)), &d));
      layout->addWidget(edits.back());
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(buttons);
    result.button = d.exec() == QDialog::Accepted ? tessera::Button::kOk : tessera::Button::kCancel;
    // The texts are returned in the order of the request after Cancel too, so the caller has to go
    // by the button.
    for (QLineEdit* e : edits) result.fields.push_back(Utf8ToCp850(e->text().toStdString()));
  });
  return result;
}

// Loads the German translation of Qt's own texts, such as those of the standard buttons. The
// application object must exist. It owns the translator, because installTranslator() does not take
// ownership; if the file is not found, Qt's texts stay untranslated.
bool LoadGermanQtTexts() {
  auto* qt = new QTranslator(QCoreApplication::instance());
  if (!qt->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qt;
    return false;
  }
  return QCoreApplication::installTranslator(qt);
}

int RunWithWindow(int argc, char** argv, Logic logic) {
  QApplication app(argc, argv);
  LoadGermanQtTexts();
  // The run ends through endRun() when the logic is finished, not when the last window happens to
  // close.
  app.setQuitOnLastWindowClosed(false);
  Console& c = Current();
  c.reset();
  SystemServices services;
  // Without a primary screen the sizes that SystemServices starts with remain.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    services.screenWidth = s->size().width();
    services.screenHeight = s->size().height();
  }
  // The call goes through the application object, so a beep asked for on the logic thread is made
  // on the window thread.
  services.beeper = [&app] { QMetaObject::invokeMethod(&app, [] { QApplication::beep(); }); };
  c.setServices(&services);
  int status = 0;
  {
    FrameWindow w(c);
    c.setFrontEnd(&w);
    tessera::SetDialogHost(&w);
    // Started after the front end and the dialog host are set, since the logic may use both at
    // once.
    std::thread logicThread([&] {
      status = RunLogic([&] { return logic(argc, argv); });
      // Queued as the thread's last act, so endRun() runs on the window thread, behind work queued
      // there earlier.
      QMetaObject::invokeMethod(&w, [&w] { w.endRun(); }, Qt::QueuedConnection);
    });
    app.exec();
    // status is written by the logic thread, so it may be read only after the join.
    logicThread.join();
    // Host and front end are taken back while w still exists; the end of the block then destroys
    // it, before the services go.
    tessera::SetDialogHost(nullptr);
    c.setFrontEnd(nullptr);
  }
  c.setServices(nullptr);
  return status;
}

}  // namespace vx::console
