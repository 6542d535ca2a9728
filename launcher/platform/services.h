// The services the launcher takes from the system: each an interface with a
// Linux implementation (linux_services.h) and a fake for the tests (fakes.h).
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::launcher {

// The launcher's own directory: its settings, cards and start-up card.
class SystemDirectory {
 public:
  virtual ~SystemDirectory() = default;
  virtual QString Path() const = 0;
};

enum class Buttons { Ok, OkCancel, YesNo };
// The answers, numbered as the message boxes' results.
enum Answer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// A message of the string table by its number, with an optional second part
// (a file name and a reason) below it.
class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual int Show(unsigned stringId, Buttons buttons, const QString& detail = {}) = 0;
};

struct ProcessInfo {
  std::int64_t pid = 0;
  std::uint32_t uid = 0;
  QString exe;  // the canonical path of the executable
};

class ProcessTable {
 public:
  virtual ~ProcessTable() = default;
  virtual bool Readable() const = 0;
  virtual std::vector<ProcessInfo> Processes() const = 0;
  virtual std::uint32_t CurrentUid() const = 0;
};

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Starts program with an argument vector in workDir (empty: the launcher's
  // current directory) without waiting. False, with the reason, on failure.
  virtual bool Start(const QString& program, const QStringList& arguments, const QString& workDir,
                     QString* reason) = 0;
};

class DocumentOpener {
 public:
  virtual ~DocumentOpener() = default;
  virtual bool Open(const QString& path, const QString& workDir, QString* reason) = 0;
};

struct WindowInfo {
  std::uint64_t id = 0;
  QString title;
  QString windowClass;
  bool visible = false;
  bool minimised = false;
  std::int64_t pid = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual std::vector<WindowInfo> FindByTitle(const QString& title) = 0;
  virtual std::vector<WindowInfo> WindowsOf(std::int64_t pid) = 0;
  virtual bool Exists(std::uint64_t id) = 0;
  virtual void Activate(std::uint64_t id) = 0;
  virtual void Restore(std::uint64_t id) = 0;
  virtual void ShowNormal(std::uint64_t id) = 0;
  virtual void RequestClose(std::uint64_t id) = 0;
};

class VersionInfo {
 public:
  virtual ~VersionInfo() = default;
  // The operating-system field of a file's version information, if it has one.
  virtual std::optional<std::uint32_t> OsField(const QString& file) = 0;
};

class IconProvider {
 public:
  virtual ~IconProvider() = default;
  // Icon `number` of an icon file; a null pixmap when the file yields none.
  virtual QPixmap Icon(const QString& file, unsigned number) = 0;
  // The application's icon 129.
  virtual QPixmap AppIcon() = 0;
};

// The lock keys' states as the keyboard's indicator lamps show them.
struct KeyLocks {
  bool caps = false;
  bool num = false;
  bool scroll = false;
  bool operator==(const KeyLocks&) const = default;
};

class KeyboardIndicators {
 public:
  virtual ~KeyboardIndicators() = default;
  // The current states, or nullopt when the display offers none.
  virtual std::optional<KeyLocks> Read() = 0;
};

// The wait cursor, from construction to destruction.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool active_ = false;
};

// Everything the launcher's core uses of the system.
struct LauncherServices {
  SystemDirectory* systemDirectory = nullptr;
  Prompter* prompter = nullptr;
  ProcessTable* processes = nullptr;
  ProcessLauncher* launcher = nullptr;
  DocumentOpener* opener = nullptr;
  WindowSystem* windows = nullptr;
  VersionInfo* versions = nullptr;
  IconProvider* icons = nullptr;
  // The whole-file write (atomic); empty string on success, else the reason.
  std::function<std::string(const std::filesystem::path&, std::string_view)> writeFile;
  // How long a program's windows may take to close after a close request.
  int closeTimeoutMs = 10000;
};

}  // namespace vx::launcher
