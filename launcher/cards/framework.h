// The launcher's small window framework: numbered commands routed from the
// active card view to its document, its child window, the main frame and the
// application; update handlers for enabling and check marks; one runner for
// every modal dialog (scripted in the tests); help, file and colour choosers
// as services with fakes.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

#include "launcher/launcherapp.h"

class QDialog;
class QWidget;

namespace vx::launcher {

// Command numbers of the menus, accelerators and bars.
enum Command : unsigned {
  ID_FILE_NEW = 57600,
  ID_FILE_SAVE = 57603,
  ID_RUN_ITEM = 32785,
  ID_PROPERTIES = 32774,
  ID_EDIT_CUT = 32775,
  ID_EDIT_COPY = 32772,
  ID_EDIT_PASTE = 32776,
  ID_EDIT_DELETE = 32771,
  ID_RUN_AT_START = 32782,
  ID_ARRANGE = 57649,
  ID_CARD_ORDER = 32789,
  ID_RESTORE_DEFAULTS = 32786,
  ID_SAVE_NOW = 32780,
  ID_SAVE_AT_EXIT = 32779,
  ID_VIEW_TOOLBAR = 59392,
  ID_VIEW_PRODUCTBAR = 32797,
  ID_TOGGLE_BIGBAR = 32798,
  ID_VIEW_STATUS_BAR = 59393,
  ID_ALWAYS_ON_TOP = 32788,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_HELP_USING = 32807,
  ID_HELP_DOC = 32808,
  ID_HELP_DOC_USING = 32809,
  ID_HELP_INDEX = 57666,
  ID_HELP_USING_HELP = 57668,
  ID_CONTEXT_HELP = 57669,
  ID_HELP = 57670,
  ID_DEFAULT_HELP = 57671,
  ID_NEW_LOGIN = 32777,
  ID_WHO_AM_I = 32778,
  ID_CHANGE_CODE = 32781,
  ID_GROUP_FIRST = 32791,  // 32791 + group index
  ID_GROUP_DOC_FIRST = 32801,
  ID_VENDRIX_DOC = 32806,
  ID_WINDOW_FIRST = 0xFF00,  // the "&Fenster" list: + card index
};

// The property that marks a dialog's "&Hilfe" button, which F1 presses.
inline constexpr char kHelpButtonProperty[] = "helpButton";

// Help contexts.
inline constexpr int kHelpLogin = 131205;
inline constexpr int kHelpUserProps = 131207;
inline constexpr int kHelpChangeCode = 131209;
inline constexpr int kHelpCardProps = 131200;
inline constexpr int kHelpChangeIcon = 131204;
inline constexpr int kHelpNewObject = 131206;
inline constexpr int kHelpProgramProps = 131210;
inline constexpr int kHelpCardOrder = 131216;

// One link of the command route: runs a command or fills its state.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // True when this target handles `id`; with `state` only the update runs.
  virtual bool OnCmdMsg(unsigned id, CommandState* state) = 0;
};

// Routes along a list of targets; a command no target handles is disabled.
class CommandRoute {
 public:
  explicit CommandRoute(std::vector<CommandTarget*> targets) : targets_(std::move(targets)) {}
  CommandState Update(unsigned id) const;
  // Runs `id` unless it is disabled; false when nothing ran.
  bool Execute(unsigned id) const;

 private:
  std::vector<CommandTarget*> targets_;
};

// Every modal dialog runs through here: the real one runs the dialog's loop;
// the tests answer by script.
class DialogRunner {
 public:
  virtual ~DialogRunner() = default;
  // QDialog::Accepted or QDialog::Rejected.
  virtual int Run(QDialog& dialog) = 0;
};

class ModalDialogRunner : public DialogRunner {
 public:
  int Run(QDialog& dialog) override;
};

// Answers dialogs in order: each step fills the dialog's controls (found by
// their object names, "ctl1004") and returns the result; records the dialogs'
// object names.
class ScriptedDialogRunner : public DialogRunner {
 public:
  using Step = std::function<int(QDialog&)>;
  int Run(QDialog& dialog) override;
  std::deque<Step> steps;  // empty: Rejected
  QStringList shown;
};

// Help files: "X.hlp" stands for "X.html" in the same directory.
class Help {
 public:
  virtual ~Help() = default;
  // Opens `file` at `context` (0: the file without an anchor).
  virtual void Show(const QString& file, int context) = 0;
};

// Opens the HTML file in the desktop's browser; a missing file gives 61474.
class BrowserHelp : public Help {
 public:
  explicit BrowserHelp(Prompter* prompter) : prompter_(prompter) {}
  void Show(const QString& file, int context) override;
  // The HTML file and anchor the browser gets, or empty when none exists.
  static QString Url(const QString& file, int context);

 private:
  Prompter* prompter_;
};

class FakeHelp : public Help {
 public:
  void Show(const QString& file, int context) override { shown.push_back({file, context}); }
  std::vector<std::pair<QString, int>> shown;
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The chosen existing file, or empty on cancel.
  virtual QString Open(QWidget* parent, const QString& caption, const QStringList& filters) = 0;
};

class DialogFileChooser : public FileChooser {
 public:
  QString Open(QWidget* parent, const QString& caption, const QStringList& filters) override;
};

class FakeFileChooser : public FileChooser {
 public:
  QString Open(QWidget*, const QString&, const QStringList& filters) override {
    asked.push_back(filters);
    if (answers.empty()) return {};
    QString a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<QString> answers;
  std::vector<QStringList> asked;
};

class ColorChooser {
 public:
  virtual ~ColorChooser() = default;
  // False on cancel.
  virtual bool Choose(QWidget* parent, QColor& color) = 0;
};

class DialogColorChooser : public ColorChooser {
 public:
  bool Choose(QWidget* parent, QColor& color) override;
};

class FakeColorChooser : public ColorChooser {
 public:
  bool Choose(QWidget*, QColor& color) override {
    if (answers.empty()) return false;
    color = answers.front();
    answers.pop_front();
    return true;
  }
  std::deque<QColor> answers;
};

// What the windows need beside the core's services.
struct UiServices {
  DialogRunner* dialogs = nullptr;
  Help* help = nullptr;
  FileChooser* files = nullptr;
  ColorChooser* colors = nullptr;
  KeyboardIndicators* keyboard = nullptr;  // none: the lock panes stay blank
};

// The text of string `id` as a QString.
QString Str(unsigned id);
// The part of a path after its last separator, and a path without its extension.
QString FilePartOf(const QString& path);
QString WithoutExtension(const QString& path);

}  // namespace vx::launcher
