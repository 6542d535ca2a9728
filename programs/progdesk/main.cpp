// progdesk: the suite's launcher. Shows the suite's programs on cards, one
// set of cards per product group, and starts them.
#include <QApplication>
#include <QMessageBox>

#include "launcher/cards/mainframe.h"
#include "launcher/launcherapp.h"
#include "launcher/platform/instance_guard.h"
#include "launcher/platform/linux_services.h"
#include "platform/console/run.h"
#include "runtime/suite_folder.h"

using namespace vx::launcher;

int main(int argc, char** argv) {
  // Comes before QApplication, whose constructor ends the process itself when it finds no display;
  // here the caller gets kNoDisplay as the status.
  if (!vx::console::CheckDisplay(argv[0])) return vx::console::kNoDisplay;
  QApplication qapp(argc, argv);
  vx::console::LoadGermanQtTexts();
  QApplication::setApplicationName(QStringLiteral("progdesk"));
  QString error;
  const QString dir = SetupLauncherDirectory(QString::fromStdString(vx::InstalledSuiteTree().string()), &error);
  if (dir.isEmpty()) {
    QMessageBox::critical(nullptr, QStringLiteral("Tarvisco-Manager"),
                          QStringLiteral("Das Verzeichnis des Managers kann nicht angelegt werden:\n") + error);
    // Without a directory nothing below can run. An error text beside a directory that was set up
    // is only a warning, and the start goes on.
    return 1;
  }
  if (!error.isEmpty())
    QMessageBox::warning(nullptr, QStringLiteral("Tarvisco-Manager"),
                         QStringLiteral("Eine Datei des Managers konnte nicht angelegt werden:\n") + error);
  LinuxLauncherServices sv(dir);
  ModalDialogRunner dialogs;
  BrowserHelp help(&sv.prompter);
  DialogFileChooser files;
  DialogColorChooser colors;
  // The windows keep pointers to the objects declared above, so these must come first: locals are
  // destroyed in reverse order.
  LauncherWindows windows(sv.services, UiServices{&dialogs, &help, &files, &colors, sv.keyboard.get()});
  InstanceGuard guard(InstanceGuard::DefaultDirectory(), QStringLiteral("progdesk"));
  CLauncherApp app(sv.services, windows.Ui(), &guard);
  app.m_strProgramDir = QString::fromStdString(vx::ProgramDirectory().string());
  // A refused start ends with status 0 and skips the saving and ExitInstance below.
  if (!app.InitInstance(1)) return 0;
  const int rc = QApplication::exec();
  // Saved after the event loop has ended and before ExitInstance.
  app.SaveAllModified();
  app.ExitInstance();
  return rc;
}
