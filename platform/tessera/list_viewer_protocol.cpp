/*
 * Builds and reads the request line, finds the directory for the socket, and carries out the
 * asking program's side of the exchange. ListViewerRequest and ParseListViewerRequest apply the
 * same path and length limits, so a line made by the first passes the second. AskListViewer sends
 * the whole line before it waits for an answer; refusal, error and timeout alike come back as
 * false.
 */
#include "platform/tessera/list_viewer_protocol.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "runtime/io_error.h"

namespace vx::tessera {

namespace fs = std::filesystem;

namespace {

// A directory that belongs to this user and that nobody else may write.
bool IsPrivateDirectory(const fs::path& dir, std::string* why) {
  struct stat st{};
  // lstat looks at the entry itself, so a symbolic link fails the directory test even when it
  // leads to a directory.
  if (::lstat(dir.c_str(), &st) != 0) {
    if (why) *why = dir.string() + ": " + ErrnoText(errno);
    return false;
  }
  // 022 are the write bits of group and others: mode 0755 passes, 0775 leaves 020 and is refused.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 022) != 0) {
    if (why) *why = dir.string() + ": not a private directory of this user";
    return false;
  }
  return true;
}

}  // namespace

std::optional<fs::path> UserRuntimeDirectory(std::string* why) {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg == '/') {
    const fs::path dir(xdg);
    // No reason is asked for here, because a failure only leads on to the /tmp directory, whose
    // own reason is reported.
    if (IsPrivateDirectory(dir, nullptr)) return dir;
  }
  const fs::path dir = fs::path("/tmp") / ("vendrix-" + std::to_string(::getuid()));
  // EEXIST is the normal case after the first run; the check below then decides whether the
  // existing directory may be used.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    if (why) *why = dir.string() + ": " + ErrnoText(errno);
    return std::nullopt;
  }
  if (!IsPrivateDirectory(dir, why)) return std::nullopt;
  return dir;
}

std::optional<fs::path> ListViewerSocketPath() {
  auto dir = UserRuntimeDirectory();
  if (!dir) return std::nullopt;
  return *dir / "vendrix-lister.sock";
}

std::optional<std::string> ListViewerRequest(const fs::path& listFile) {
  const std::string& p = listFile.native();
  if (p.empty() || p.front() != '/' || p.find_first_of("\r\n") != std::string::npos)
    return std::nullopt;
  std::string line = std::string(kListViewerShow) + p + "\n";
  // "SHOW " and the line end take 6 bytes, so the longest path is 4090 bytes.
  if (line.size() > kMaxListViewerLine) return std::nullopt;
  return line;
}

std::optional<fs::path> ParseListViewerRequest(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  // The added 1 stands for the line end, removed or absent, so both forms have the same limit.
  if (line.size() + 1 > kMaxListViewerLine || !line.starts_with(kListViewerShow)) return std::nullopt;
  line.remove_prefix(kListViewerShow.size());
  if (line.empty() || line.front() != '/' || line.find_first_of("\r\n") != std::string_view::npos)
    return std::nullopt;
  return fs::path(std::string(line));
}

bool AskListViewer(const fs::path& socketPath, const fs::path& listFile, int timeoutMs) {
  const auto request = ListViewerRequest(listFile);
  sockaddr_un addr{};
  // An equal length is refused too, since the terminating NUL needs a byte of sun_path.
  if (!request || socketPath.native().size() >= sizeof addr.sun_path) return false;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.native().size() + 1);

  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool shown = false;
  // A local connect either succeeds or fails at once (no listener: ECONNREFUSED).
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    const char* p = request->data();
    std::size_t left = request->size();
    while (left > 0) {
      // Without MSG_NOSIGNAL a viewer that has closed its end would raise SIGPIPE and by default
      // end this program.
      const ssize_t n = ::send(fd, p, left, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    std::string answer;
    // A fixed end time keeps interrupted polls and partial answers from starting the wait anew.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (left == 0 && answer.size() < kListViewerOk.size()) {
      const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (rest.count() <= 0) break;
      pollfd pfd{fd, POLLIN, 0};
      const int r = ::poll(&pfd, 1, static_cast<int>(rest.count()));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      char buf[8];
      // Only the missing bytes are asked for, at most 3, so buf suffices; "NO\n" is as long and
      // ends the loop too.
      const ssize_t n = ::recv(fd, buf, kListViewerOk.size() - answer.size(), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      answer.append(buf, static_cast<std::size_t>(n));
    }
    shown = answer == kListViewerOk;
  }
  ::close(fd);
  return shown;
}

}  // namespace vx::tessera
