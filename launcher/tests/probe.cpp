// A tiny program for the launcher's tests. It writes its argument vector
// (one per line) and its working directory into the file that the
// environment variable LAUNCHER_PROBE_OUT names. With the first argument
// "--window TITLE" it shows a window of that title until it is closed; with
// "--guard DIR" it tries the single-instance lock of DIR.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <cstdlib>

#include "launcher/platform/instance_guard.h"

int main(int argc, char** argv) {
  if (argc >= 3 && QByteArray(argv[1]) == "--window") {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("launcher_probe"));
    QWidget w;
    w.setWindowTitle(QString::fromLocal8Bit(argv[2]));
    w.resize(200, 100);
    w.show();
    return app.exec();
  }
  if (argc >= 3 && QByteArray(argv[1]) == "--guard") {
    // Tries to become the one launcher of the directory: 0 when it is, 4
    // when another one runs (and was asked to come forward).
    QCoreApplication app(argc, argv);
    vx::launcher::InstanceGuard guard(QString::fromLocal8Bit(argv[2]), QStringLiteral("progdesk"));
    return guard.Acquire() ? 0 : 4;
  }
  const char* out = std::getenv("LAUNCHER_PROBE_OUT");
  if (!out) return 2;
  QFile f(QString::fromLocal8Bit(out));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 3;
  QByteArray text = "cwd=" + QDir::currentPath().toUtf8() + "\n";
  for (int i = 1; i < argc; ++i) text += QByteArray("arg=") + argv[i] + "\n";
  f.write(text);
  return 0;
}
