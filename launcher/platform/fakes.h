// Stand-ins of the launcher's services for the tests: scripted answers and
// records of what the launcher asked for.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <vector>

#include "launcher/platform/services.h"

namespace vx::launcher {

class FakePrompter : public Prompter {
 public:
  struct Shown {
    unsigned id;
    Buttons buttons;
    QString detail;
  };
  int Show(unsigned stringId, Buttons buttons, const QString& detail) override;
  std::deque<int> answers;  // next answers; empty: OK, Yes
  std::vector<Shown> shown;
  std::vector<unsigned> Ids() const;
};

class FakeProcessTable : public ProcessTable {
 public:
  bool Readable() const override { return readable; }
  std::vector<ProcessInfo> Processes() const override { return processes; }
  std::uint32_t CurrentUid() const override { return uid; }
  bool readable = true;
  std::uint32_t uid = 1000;
  std::vector<ProcessInfo> processes;
};

class FakeProcessLauncher : public ProcessLauncher {
 public:
  struct Started {
    QString program;
    QStringList arguments;
    QString workDir;
  };
  bool Start(const QString& program, const QStringList& arguments, const QString& workDir,
             QString* reason) override;
  bool fail = false;
  std::vector<Started> started;
};

class FakeDocumentOpener : public DocumentOpener {
 public:
  bool Open(const QString& path, const QString& workDir, QString* reason) override;
  std::vector<std::pair<QString, QString>> opened;  // path, working directory
};

// Windows of other programs as a table; a close request removes a window
// unless it is marked stubborn.
class FakeWindowSystem : public WindowSystem {
 public:
  std::vector<WindowInfo> FindByTitle(const QString& title) override;
  std::vector<WindowInfo> WindowsOf(std::int64_t pid) override;
  bool Exists(std::uint64_t id) override;
  void Activate(std::uint64_t id) override { log.push_back("activate " + QString::number(id)); }
  void Restore(std::uint64_t id) override { log.push_back("restore " + QString::number(id)); }
  void ShowNormal(std::uint64_t id) override { log.push_back("shownormal " + QString::number(id)); }
  void RequestClose(std::uint64_t id) override;
  std::vector<WindowInfo> windows;
  std::vector<std::uint64_t> stubborn;
  QStringList log;
};

class FakeKeyboardIndicators : public KeyboardIndicators {
 public:
  std::optional<KeyLocks> Read() override { return locks; }
  std::optional<KeyLocks> locks;  // nullopt: none can be read
};

class FakeVersionInfo : public VersionInfo {
 public:
  std::optional<std::uint32_t> OsField(const QString& file) override;
  std::map<QString, std::uint32_t> fields;
};

}  // namespace vx::launcher
