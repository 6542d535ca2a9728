/*
 * Turns a command number into a state or an action by walking a list of targets in order, and
 * supplies the working versions of the dialog, help, file and colour services. The first target
 * that answers ends the walk, so a target early in the list can take a command from those behind
 * it. Help pages are looked up on disk before the desktop is asked to open them.
 */
#include "launcher/cards/framework.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "launcher/names.h"
#include "launcher/strings.h"

namespace vx::launcher {

QString Str(unsigned id) {
  const std::string_view s = StringText(id);
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString FilePartOf(const QString& path) {
  const std::string s = path.toStdString();
  return QString::fromStdString(std::string(FilePart(s)));
}

QString WithoutExtension(const QString& path) {
  const std::string s = path.toStdString();
  return QString::fromStdString(std::string(CutBeforeLastPoint(s)));
}

CommandState CommandRoute::Update(unsigned id) const {
  CommandState state;
  for (CommandTarget* t : targets_)
    if (t && t->OnCmdMsg(id, &state)) return state;
  state.enabled = false;
  return state;
}

bool CommandRoute::Execute(unsigned id) const {
  // The state is asked for first, so a disabled command is never passed on with a null state,
  // which is the form that makes a target act.
  if (!Update(id).enabled) return false;
  for (CommandTarget* t : targets_)
    if (t && t->OnCmdMsg(id, nullptr)) return true;
  return false;
}

int ModalDialogRunner::Run(QDialog& dialog) { return dialog.exec(); }

int ScriptedDialogRunner::Run(QDialog& dialog) {
  shown << dialog.objectName();
  if (steps.empty()) return QDialog::Rejected;
  // The step leaves the queue before it runs, so a step that opens another dialog through this
  // runner gets the following one.
  Step step = std::move(steps.front());
  steps.pop_front();
  return step(dialog);
}

QString BrowserHelp::Url(const QString& file, int context) {
  QFileInfo info(file);
  QString html = info.fileName();
  // "Card.HLP" loses four characters and becomes "Card.html"; a name without that ending is kept
  // whole, so "index" becomes "index.html".
  if (html.endsWith(QStringLiteral(".hlp"), Qt::CaseInsensitive)) html.chop(4);
  html += QStringLiteral(".html");
  // The directory's entries are matched without regard to case.
  const QDir dir = info.absoluteDir();
  QString found;
  for (const QString& name : dir.entryList(QDir::Files))
    if (name.compare(html, Qt::CaseInsensitive) == 0) found = dir.filePath(name);
  if (found.isEmpty()) return {};
  QUrl url = QUrl::fromLocalFile(found);
  // A negative context stands for the page on using help.
  if (context < 0) url.setFragment(QStringLiteral("hilfe"));
  else if (context) url.setFragment(QString::number(context));
  return url.toString();
}

void BrowserHelp::Show(const QString& file, int context) {
  const QString url = Url(file, context);
  if (url.isEmpty()) {
    if (prompter_) prompter_->Show(IDS_HELP_NOT_FOUND, Buttons::Ok, file);
    return;
  }
  // Without a browser or xdg-open nothing would happen: the engineer is told.
  if (!QDesktopServices::openUrl(QUrl(url)) && prompter_)
    prompter_->Show(IDS_HELP_NOT_SHOWN, Buttons::Ok, QUrl(url).toLocalFile());
}

QString DialogFileChooser::Open(QWidget* parent, const QString& caption, const QStringList& filters) {
  return QFileDialog::getOpenFileName(parent, caption, QString(), filters.join(QStringLiteral(";;")));
}

bool DialogColorChooser::Choose(QWidget* parent, QColor& color) {
  const QColor c = QColorDialog::getColor(Qt::black, parent);
  // Cancelling gives an invalid colour; the caller's `color` then keeps its value.
  if (!c.isValid()) return false;
  color = c;
  return true;
}

}  // namespace vx::launcher
