/*
 * Answers the launcher's service calls from tables that a test fills beforehand, and records the
 * calls so that the test can check them afterwards.
 */
#include "launcher/platform/fakes.h"

#include <algorithm>

namespace vx::launcher {

int FakePrompter::Show(unsigned stringId, Buttons buttons, const QString& detail) {
  shown.push_back({stringId, buttons, detail});
  // Answers are used up from the front, one a call, whatever the buttons are. With only IDNO
  // queued, the first question gets No and a second Yes/No question gets Yes.
  if (!answers.empty()) {
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  return buttons == Buttons::YesNo ? IDYES : IDOK;
}

std::vector<unsigned> FakePrompter::Ids() const {
  std::vector<unsigned> ids;
  for (const auto& s : shown) ids.push_back(s.id);
  return ids;
}

bool FakeProcessLauncher::Start(const QString& program, const QStringList& arguments,
                                const QString& workDir, QString* reason) {
  // A failed start leaves no entry in `started`.
  if (fail) {
    if (reason) *reason = QStringLiteral("Zugriff verweigert");
    return false;
  }
  started.push_back({program, arguments, workDir});
  return true;
}

bool FakeDocumentOpener::Open(const QString& path, const QString& workDir, QString*) {
  opened.emplace_back(path, workDir);
  return true;
}

std::vector<WindowInfo> FakeWindowSystem::FindByTitle(const QString& title) {
  std::vector<WindowInfo> out;
  for (const auto& w : windows)
    if (w.title == title) out.push_back(w);
  return out;
}

std::vector<WindowInfo> FakeWindowSystem::WindowsOf(std::int64_t pid) {
  std::vector<WindowInfo> out;
  for (const auto& w : windows)
    if (w.pid == pid) out.push_back(w);
  return out;
}

bool FakeWindowSystem::Exists(std::uint64_t id) {
  return std::any_of(windows.begin(), windows.end(), [id](const WindowInfo& w) { return w.id == id; });
}

void FakeWindowSystem::RequestClose(std::uint64_t id) {
  // Logged before the stubborn test, so a request that the window ignores is recorded too; Exists
  // then stays true for it.
  log.push_back("close " + QString::number(id));
  if (std::find(stubborn.begin(), stubborn.end(), id) != stubborn.end()) return;
  std::erase_if(windows, [id](const WindowInfo& w) { return w.id == id; });
}

std::optional<std::uint32_t> FakeVersionInfo::OsField(const QString& file) {
  auto it = fields.find(file);
  // An unknown file gives no value, which differs from a stored 0.
  if (it == fields.end()) return std::nullopt;
  return it->second;
}

}  // namespace vx::launcher
