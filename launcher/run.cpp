// Starting a program item: a program as a new process (or the running one
// brought forward), any other file through the document opener.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "launcher/launcherapp.h"
#include "launcher/names.h"
#include "launcher/strings.h"

namespace vx::launcher {
namespace {

QString FileName(const QString& path) {
  return QString::fromStdString(std::string(FilePart(path.toStdString())));
}

bool IsGrathel(const QString& fileName) {
  for (const char* n : {"GRATHEL", "GRATHEL.EXE", "GRATH32", "GRATH32.EXE"})
    if (SameName(fileName, QString::fromLatin1(n))) return true;
  return false;
}

// The file a command line names: a bare name lies in the suite's program
// directory; another relative path is taken from the working directory.
QString ResolveCommand(const QString& commandLine, const QString& workDir, const QString& programDir) {
  // With program directory /p and working directory /w, "A.EXE" becomes /p/A.EXE and "sub/A.EXE"
  // becomes /w/sub/A.EXE; an absolute path stays as it is. The result then goes through
  // ResolveCaseBlind.
  QString path = commandLine;
  if (!HasSeparator(commandLine.toStdString()))
    path = QDir(programDir).filePath(commandLine);
  else if (QDir::isRelativePath(commandLine))
    path = QDir(workDir.isEmpty() ? QDir::currentPath() : workDir).filePath(commandLine);
  return QString::fromStdString(ResolveCaseBlind(path.toStdString()).string());
}

}  // namespace

void CItemInfo::Run() {
  CLauncherApp* app = CLauncherApp::Instance();
  if (!app) return;
  LauncherServices& sv = app->Services();
  // Lives until Run returns, so it also spans the wait for closing windows.
  WaitCursor wait;
  const QString path = ResolveCommand(m_strCommandLine, m_strWorkingDirectory, app->m_strProgramDir);
  const QFileInfo info(path);
  // The empty command line needs its own test: it resolves to the program directory, which would
  // pass exists().
  if (m_strCommandLine.isEmpty() || !info.exists()) {
    // The message names the file that was looked for.
    if (sv.prompter)
      sv.prompter->Show(IDS_FILE_NOT_FOUND, Buttons::Ok,
                        m_strCommandLine.isEmpty() ? QStringLiteral("Das Programm hat keine Befehlszeile.")
                                                   : QStringLiteral("Gesucht: ") + path);
    return;
  }
  const QString ext = m_strCommandLine.right(3);
  const bool module = app->IsInModuleList(m_strCommandLine);
  // A stale name of a failed new login is never passed on.
  const QString user = app->m_bLoggedIn ? app->m_strUserName : QString();
  // The same parameters in two forms: one string to compare with m_szLastArgs, and a list for the
  // start. For a listed module with user u1 and parameter "/x" they are " $_u1 /x" and ["$_u1",
  // "/x"].
  const QString parameters = module ? " $_" + user + " " + m_strParameter : m_strParameter;
  QStringList arguments = QProcess::splitCommand(m_strParameter);
  // Added after the split, so a user name with a space stays one argument.
  if (module) arguments.prepend("$_" + user);

  // The three extensions count as programs even without the execute permission. isFile() keeps out
  // directories, which usually carry that permission as well.
  const bool program = SameName(ext, "EXE") || SameName(ext, "COM") || SameName(ext, "BAT") ||
                       (info.isFile() && info.isExecutable());
  QString reason;
  if (!program) {
    if (sv.opener && !sv.opener->Open(path, m_strWorkingDirectory, &reason) && sv.prompter)
      sv.prompter->Show(IDS_START_FAILED, Buttons::Ok, path + "\n" + reason);
    return;
  }
  // A nonzero answer means that nothing is to be started: the running program was handled, or its
  // windows did not close in time.
  if (app->m_bToolhelp && app->IsRunningToolhelp(path, parameters)) return;
  // Stored only after the check above, which compares the new parameters with the previous ones;
  // set earlier, they would match each time.
  if (IsGrathel(FileName(path))) app->m_szLastArgs = parameters;
  if (!sv.launcher || !sv.launcher->Start(path, arguments, m_strWorkingDirectory, &reason)) {
    if (sv.prompter) sv.prompter->Show(IDS_START_FAILED, Buttons::Ok, path + "\n" + reason);
  }
}

int CLauncherApp::LoadToolhelp() { return m_services.processes && m_services.processes->Readable() ? 1 : 0; }

// Looks for the first process of the same user with the same executable and raises or closes its
// windows. Returns 0 when the caller should start the program, else 1.
int CLauncherApp::IsRunningToolhelp(const QString& path, const QString& parameters) {
  if (!m_services.processes) return 0;
  const QString canonical = QFileInfo(path).canonicalFilePath();
  const std::uint32_t uid = m_services.processes->CurrentUid();
  std::optional<ProcessInfo> match;
  for (const ProcessInfo& p : m_services.processes->Processes()) {
    // An unresolvable path gives an empty canonical name, which must not match a process whose exe
    // is empty too.
    if (p.uid == uid && !canonical.isEmpty() && p.exe == canonical) {
      match = p;
      break;
    }
  }
  if (!match) return 0;
  s_bCloseWindows = false;
  int result = 1;
  // The running program is replaced only when its parameters differ by more than case: " $_u1 a"
  // against " $_u1 B" closes it and returns 0, while " $_u1 A" just raises it.
  if (IsGrathel(FileName(match->exe)) && parameters.compare(m_szLastArgs, Qt::CaseInsensitive) != 0) {
    s_bCloseWindows = true;
    result = 0;
  }
  // Ids left from an earlier call would otherwise be waited for again.
  m_closeRequested.clear();
  if (m_services.windows)
    for (const WindowInfo& w : m_services.windows->WindowsOf(match->pid)) RaiseWindowsProc(w, match->pid);
  if (s_bCloseWindows && !m_closeRequested.empty()) {
    // Wait, with the events running, until the closed windows are gone.
    QElapsedTimer timer;
    timer.start();
    for (;;) {
      std::erase_if(m_closeRequested, [this](std::uint64_t id) { return !m_services.windows->Exists(id); });
      // Tested after the erase, so windows that closed during the last pass still count as closed
      // when the time is up.
      if (m_closeRequested.empty() || timer.elapsed() >= m_services.closeTimeoutMs) break;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      // Keeps the loop from spinning when no events are pending.
      QThread::msleep(20);
    }
    if (!m_closeRequested.empty()) {
      if (m_services.prompter) m_services.prompter->Show(IDS_CLOSE_FAILED, Buttons::Ok);
      return 1;  // nothing is started
    }
  }
  return result;
}

// Handles one window in the mode that IsRunningToolhelp set in s_bCloseWindows beforehand. Ids go
// into m_closeRequested only when a close was requested, so the wait covers just those windows.
bool CLauncherApp::RaiseWindowsProc(const WindowInfo& window, std::int64_t pid) {
  if (window.pid != pid || !m_services.windows) return true;
  WindowSystem& ws = *m_services.windows;
  if (s_bCloseWindows) {
    if (window.visible) {
      ws.RequestClose(window.id);
      m_closeRequested.push_back(window.id);
    }
    return true;
  }
  // Mapping comes before Activate, because X gives no focus to a window that is not viewable.
  if (window.minimised) ws.Restore(window.id);
  else if (SameName(window.windowClass, QStringLiteral("QXManWClass"))) ws.ShowNormal(window.id);
  ws.Activate(window.id);
  return true;
}

}  // namespace vx::launcher
