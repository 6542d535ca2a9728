// The dispatch to the installed implementation, and the state the program
// start sets: the launcher's user name and the programs that may be started.
#include "platform/tessera/tessera.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "platform/tessera/linux_tessera.h"

namespace vx::tessera {

namespace {

std::atomic<Tessera*> g_current{nullptr};

std::mutex g_mu;
std::string g_launcherName;
std::set<std::string>& KnownPrograms() {
  static std::set<std::string> known{std::string(kListViewerProgram),
                                     std::string(kBatchDriverProgram)};
  return known;
}

}  // namespace

Tessera& Current() {
  static LinuxTessera native;
  Tessera* t = g_current.load();
  return t ? *t : native;
}

void SetTessera(Tessera* t) { g_current.store(t); }

std::string_view CallerText(std::string_view s) {
  const auto nul = s.find('\0');
  if (nul != std::string_view::npos) s = s.substr(0, nul);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void SetLauncherUserName(std::string_view name) {
  std::lock_guard lock(g_mu);
  g_launcherName = std::string(CallerText(name));
}

std::string LauncherUserName() {
  std::lock_guard lock(g_mu);
  return g_launcherName;
}

std::string ProgramExecutableName(std::string_view fileName) {
  fileName = CallerText(fileName);
  if (fileName.empty() || fileName.front() == '.' || fileName.front() == '-') return {};
  std::string name;
  for (const char c : fileName) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    if (!plain) return {};
    name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
  if (name.empty() || name == "." || name == ".." || name.ends_with(".exe")) return {};
  return name;
}

void RegisterKnownProgram(std::string_view fileName) {
  std::string name = ProgramExecutableName(fileName);
  if (name.empty()) return;
  std::lock_guard lock(g_mu);
  KnownPrograms().insert(std::move(name));
}

bool IsKnownProgram(std::string_view fileName) {
  const std::string name = ProgramExecutableName(fileName);
  if (name.empty()) return false;
  std::lock_guard lock(g_mu);
  return KnownPrograms().count(name) != 0;
}

// The frames of the text grid run through the centres of their border
// cells (the box routine adds half a cell): the outer frame's three lines
// lie one pixel outside, on and one pixel inside that centre line; the line
// under the header lines ends on the inner frame line; the extra top and
// bottom lines lie a little inside the frame, by the height of the cells.
std::array<std::int16_t, 4> FrameOffsets(int which, std::int32_t resolutionClass) {
  // Vertical distance of the extra lines from the centre line, by class
  // (cell heights 10, 13, 17, 20 and 27 pixels).
  static constexpr std::int16_t kInset[5] = {2, 3, 4, 4, 6};
  const int c = (resolutionClass >= 0 && resolutionClass <= 4) ? resolutionClass : 0;
  const std::int16_t v = kInset[c];
  switch (which) {
    case 1:
      return {-1, -1, 1, 1};
    case 2:
      return {1, -1, 0, 0};
    case 3:
      return {1, v, 1, v};
    case 4:
      return {1, static_cast<std::int16_t>(-v), 1, static_cast<std::int16_t>(-v)};
    default:
      return {0, 0, 0, 0};
  }
}

}  // namespace vx::tessera
