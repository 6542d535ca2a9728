/*
 * Connects the launcher to the Linux desktop: wait cursor, message boxes, process list, detached
 * programs, xdg-open and icon images. LinuxLauncherServices holds the service objects and fills
 * `services` with plain pointers to them, so it must outlive everyone who uses that structure.
 * SetupLauncherDirectory stands apart from these objects and prepares the user's own folder from
 * the installed tree.
 */
#include "launcher/platform/linux_services.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <unistd.h>

#include <cstdlib>

#include "launcher/strings.h"

namespace vx::launcher {
namespace {
#include "launcher/cards/icon129.xpm"

QString Text(unsigned id) {
  const auto s = StringText(id);
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

WaitCursor::WaitCursor() {
  // Without a GUI application there is no cursor to set. active_ records whether this object set
  // one, so that the destructor takes back no other override; Qt stacks them, and nested objects
  // work.
  if (qGuiApp) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    active_ = true;
  }
}

WaitCursor::~WaitCursor() {
  // Tested again, since the application may have ended before this object.
  if (active_ && qGuiApp) QGuiApplication::restoreOverrideCursor();
}

// An empty result means the folder could not be made. A file that fails to copy only sets `error`
// and the folder is still returned, so a caller has to look at both.
QString SetupLauncherDirectory(const QString& installedTree, QString* error) {
  QString base;
  const QByteArray suite = qgetenv("VENDRIX_SUITE");
  if (!suite.isEmpty()) {
    // The variable names a file, and its directory becomes the base: "/a/b/suite.ini" gives
    // "/a/b".
    base = QFileInfo(QString::fromLocal8Bit(suite)).absolutePath();
  } else {
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (data.isEmpty()) data = qgetenv("HOME") + "/.local/share";
    base = QString::fromLocal8Bit(data) + "/vendrix";
  }
  const QString dir = base + "/progdesk";
  if (!QDir().mkpath(dir)) {
    if (error) *error = dir;
    return {};
  }
  // Missing files come from the installed tree; existing ones stay.
  const QString from = installedTree + "/progdesk";
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    // The relative path keeps the subfolders: x/y.mdl in the tree becomes x/y.mdl in the user's
    // folder. The line after next makes the folder x, which QFile::copy would not do.
    const QString dst = dir + "/" + QDir(from).relativeFilePath(src);
    if (QFileInfo::exists(dst)) continue;
    QDir().mkpath(QFileInfo(dst).absolutePath());
    // The first failure is kept and later ones do not replace it; the remaining files are still
    // tried.
    if (!QFile::copy(src, dst) && error && error->isEmpty()) *error = dst;
    // The user file holds the access codes' hashes: this user's alone.
    const bool userFile = QFileInfo(dst).fileName().compare(QStringLiteral("z2_user.dbf"), Qt::CaseInsensitive) == 0;
    // QFile::copy takes over the permissions of the source, so a read-only installed file would
    // give a copy the user cannot write. Files that were there before are skipped above and keep
    // their permissions.
    QFile(dst).setPermissions(userFile ? QFile::ReadOwner | QFile::WriteOwner
                                       : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  return dir;
}

int MessageBoxPrompter::Show(unsigned stringId, Buttons buttons, const QString& detail) {
  QMessageBox box;
  box.setWindowTitle(Text(IDS_APP_TITLE));
  box.setText(Text(stringId));
  if (!detail.isEmpty()) box.setInformativeText(detail);
  struct B { QString text; QMessageBox::ButtonRole role; int answer; };
  std::vector<B> list;
  switch (buttons) {
    case Buttons::Ok:
      list = {{"OK", QMessageBox::AcceptRole, IDOK}};
      box.setIcon(QMessageBox::Information);
      break;
    case Buttons::OkCancel:
      list = {{"OK", QMessageBox::AcceptRole, IDOK}, {"Abbrechen", QMessageBox::RejectRole, IDCANCEL}};
      box.setIcon(QMessageBox::Question);
      break;
    case Buttons::YesNo:
      list = {{"&Ja", QMessageBox::YesRole, IDYES}, {"&Nein", QMessageBox::NoRole, IDNO}};
      box.setIcon(QMessageBox::Question);
      break;
  }
  // Each button is kept with its answer, because the result of exec() does not identify buttons
  // added by hand.
  std::vector<std::pair<QAbstractButton*, int>> made;
  for (const B& b : list) made.emplace_back(box.addButton(b.text, b.role), b.answer);
  box.setDefaultButton(static_cast<QPushButton*>(made.front().first));
  box.exec();
  for (const auto& [button, answer] : made)
    if (box.clickedButton() == button) return answer;
  // Reached when none of the buttons was clicked. A question then counts as No or Cancel, so
  // closing the box agrees to nothing.
  return buttons == Buttons::Ok ? IDOK : (buttons == Buttons::YesNo ? IDNO : IDCANCEL);
}

bool ProcProcessTable::Readable() const { return QFileInfo(dir_ + "/self/exe").exists(); }

std::uint32_t ProcProcessTable::CurrentUid() const { return ::getuid(); }

std::vector<ProcessInfo> ProcProcessTable::Processes() const {
  std::vector<ProcessInfo> out;
  const QStringList entries = QDir(dir_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& e : entries) {
    bool ok = false;
    const qint64 pid = e.toLongLong(&ok);
    // Only names that are numbers stand for processes: "1234" is kept, "self" is passed over.
    if (!ok) continue;
    const QFileInfo fi(dir_ + "/" + e);
    const QByteArray exeLink = QFile::encodeName(fi.filePath() + "/exe");
    char buf[4096];
    // readlink adds no terminating zero, so the text is built from the returned length n. A target
    // longer than 4095 bytes is cut off.
    const ssize_t n = ::readlink(exeLink.constData(), buf, sizeof buf - 1);
    if (n <= 0) continue;  // another user's process, or a kernel thread
    out.push_back({pid, fi.ownerId(), QFile::decodeName(QByteArray(buf, static_cast<qsizetype>(n)))});
  }
  return out;
}

bool DetachedProcessLauncher::Start(const QString& program, const QStringList& arguments,
                                    const QString& workDir, QString* reason) {
  QProcess p;
  p.setProgram(program);
  p.setArguments(arguments);
  if (!workDir.isEmpty()) {
    // Checked beforehand so that the reason names the missing folder.
    if (!QFileInfo(workDir).isDir()) {
      if (reason) *reason = QStringLiteral("Arbeitsverzeichnis nicht gefunden: ") + workDir;
      return false;
    }
    p.setWorkingDirectory(workDir);
  }
  qint64 pid = 0;
  // True means that the program was started; how it ends is not followed.
  if (p.startDetached(&pid)) return true;
  if (reason) *reason = p.errorString();
  return false;
}

bool XdgDocumentOpener::Open(const QString& path, const QString& workDir, QString* reason) {
  // Success means only that xdg-open started, not that the document was opened.
  return launcher_.Start(QStringLiteral("xdg-open"), {path}, workDir, reason);
}

QPixmap FileIconProvider::AppIcon() { return QPixmap(icon129_xpm); }

QPixmap FileIconProvider::Icon(const QString& file, unsigned number) {
  if (file.isEmpty()) return {};
  const QFileInfo fi(file);
  if (!fi.exists()) return {};
  // The modification time is part of the key, so a changed file is loaded again. Pictures that
  // failed to load are kept as well and not tried again until the file changes.
  const auto key = std::make_tuple(fi.absoluteFilePath(), number, fi.lastModified().toMSecsSinceEpoch());
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  QPixmap pm;
  if (fi.isDir()) {
    const QStringList images = QDir(file).entryList({"*.ico", "*.png", "*.xpm", "*.svg", "*.ICO", "*.PNG", "*.XPM", "*.SVG"},
                                                    QDir::Files, QDir::Name);
    // In a folder the number picks from the images sorted by name: with a.ico, b.png and c.png,
    // number 2 gives c.png. The inner call asks for picture 0 of that file and never meets a
    // folder, since only files are listed.
    if (number < static_cast<unsigned>(images.size())) pm = Icon(QDir(file).filePath(images[static_cast<qsizetype>(number)]), 0);
  } else if (fi.suffix().compare("ico", Qt::CaseInsensitive) == 0) {
    QImageReader reader(file);
    // Picture 0 is read even if the jump fails, as a reader starts at the first picture; a higher
    // number that does not exist gives an empty pixmap.
    if (reader.jumpToImage(static_cast<int>(number)) || number == 0) {
      const QImage img = reader.read();
      if (!img.isNull()) pm = QPixmap::fromImage(img);
    }
  } else if (number == 0) {
    pm.load(file);
  }
  cache_[key] = pm;
  return pm;
}

LinuxLauncherServices::LinuxLauncherServices(const QString& systemDirectory)
    : directory(systemDirectory), windows(MakeWindowSystem()), keyboard(MakeKeyboardIndicators()) {
  services.systemDirectory = &directory;
  services.prompter = &prompter;
  services.processes = &processes;
  services.launcher = &launcher;
  services.opener = &opener;
  services.windows = windows.get();
  services.versions = &versions;
  services.icons = &icons;
}

}  // namespace vx::launcher
