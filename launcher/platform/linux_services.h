// The launcher's services on Linux.
#pragma once

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <tuple>

#include "launcher/platform/services.h"

namespace vx::launcher {

class FixedSystemDirectory : public SystemDirectory {
 public:
  explicit FixedSystemDirectory(QString path) : path_(std::move(path)) {}
  QString Path() const override { return path_; }

 private:
  QString path_;
};

// The launcher's directory of the per-user suite tree: "progdesk" beside the
// suite folder (VENDRIX_SUITE, else $XDG_DATA_HOME/vendrix/p1w), completed
// from the installed tree's progdesk/ without overwriting a file.
QString SetupLauncherDirectory(const QString& installedTree, QString* error);

// Message boxes with the caption "Tarvisco-Manager" and German buttons.
class MessageBoxPrompter : public Prompter {
 public:
  int Show(unsigned stringId, Buttons buttons, const QString& detail) override;
};

// /proc.
class ProcProcessTable : public ProcessTable {
 public:
  explicit ProcProcessTable(QString procDir = QStringLiteral("/proc")) : dir_(std::move(procDir)) {}
  bool Readable() const override;
  std::vector<ProcessInfo> Processes() const override;
  std::uint32_t CurrentUid() const override;

 private:
  QString dir_;
};

class DetachedProcessLauncher : public ProcessLauncher {
 public:
  bool Start(const QString& program, const QStringList& arguments, const QString& workDir,
             QString* reason) override;
};

// xdg-open with the path as its one argument.
class XdgDocumentOpener : public DocumentOpener {
 public:
  explicit XdgDocumentOpener(ProcessLauncher& launcher) : launcher_(launcher) {}
  bool Open(const QString& path, const QString& workDir, QString* reason) override;

 private:
  ProcessLauncher& launcher_;
};

// Without a window system that shows other programs' windows (Wayland, offscreen).
class NullWindowSystem : public WindowSystem {
 public:
  std::vector<WindowInfo> FindByTitle(const QString&) override { return {}; }
  std::vector<WindowInfo> WindowsOf(std::int64_t) override { return {}; }
  bool Exists(std::uint64_t) override { return false; }
  void Activate(std::uint64_t) override {}
  void Restore(std::uint64_t) override {}
  void ShowNormal(std::uint64_t) override {}
  void RequestClose(std::uint64_t) override {}
};

// The X11 implementation when an X display is there, else the null one.
std::unique_ptr<WindowSystem> MakeWindowSystem();

// Without an X display (Wayland, offscreen): no indicators can be read.
class NoKeyboardIndicators : public KeyboardIndicators {
 public:
  std::optional<KeyLocks> Read() override { return std::nullopt; }
};

// The X11 keyboard's lamps (its own connection) when an X display is there,
// else none.
std::unique_ptr<KeyboardIndicators> MakeKeyboardIndicators();

// Linux files carry no version information.
class NoVersionInfo : public VersionInfo {
 public:
  std::optional<std::uint32_t> OsField(const QString&) override { return std::nullopt; }
};

// Icons of .ico (each image one icon), .png, .xpm and .svg files, and of a
// directory (its image files in name order are icons 0, 1, 2 ...).
class FileIconProvider : public IconProvider {
 public:
  QPixmap Icon(const QString& file, unsigned number) override;
  QPixmap AppIcon() override;

 private:
  std::map<std::tuple<QString, unsigned, qint64>, QPixmap> cache_;
};

// Every Linux service, owned together, as the program's main sets them up.
struct LinuxLauncherServices {
  explicit LinuxLauncherServices(const QString& systemDirectory);
  LinuxLauncherServices(const LinuxLauncherServices&) = delete;
  LinuxLauncherServices& operator=(const LinuxLauncherServices&) = delete;

  FixedSystemDirectory directory;
  MessageBoxPrompter prompter;
  ProcProcessTable processes;
  DetachedProcessLauncher launcher;
  XdgDocumentOpener opener{launcher};
  std::unique_ptr<WindowSystem> windows;
  std::unique_ptr<KeyboardIndicators> keyboard;
  NoVersionInfo versions;
  FileIconProvider icons;
  LauncherServices services;
};

}  // namespace vx::launcher
