// The local socket over which programs ask a running list viewer to show a
// list file instead of starting a new viewer.
//
// The viewer listens on a stream socket (AF_UNIX) at ListViewerSocketPath().
// A program connects and sends one request line; the viewer answers with one
// line and closes:
//
//   request:  "SHOW <absolute Linux path of the list file, UTF-8>\n"
//   answer:   "OK\n"   the list is shown now
//             "NO\n"   the viewer cannot show it (the program starts a viewer)
//
// A request line is at most kMaxListViewerLine bytes including its "\n";
// the path is absolute and holds no line end. No answer within the timeout counts as "NO".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vx::tessera {

inline constexpr std::string_view kListViewerShow = "SHOW ";
inline constexpr std::string_view kListViewerOk = "OK\n";
inline constexpr std::string_view kListViewerNo = "NO\n";
inline constexpr std::size_t kMaxListViewerLine = 4096;
inline constexpr int kListViewerTimeoutMs = 2000;

// The directory of this user's run-time files (instance locks, the viewer's
// socket): $XDG_RUNTIME_DIR when it is a directory of this user; else
// /tmp/vendrix-<uid>, made with mode 0700 when missing. nullopt when neither
// is a directory that only this user can write (the reason in *why).
std::optional<std::filesystem::path> UserRuntimeDirectory(std::string* why = nullptr);

// "<runtime directory>/vendrix-lister.sock".
std::optional<std::filesystem::path> ListViewerSocketPath();

// The request line for a list file; nullopt when the path cannot be sent
// (not absolute, a line end in it, or too long).
std::optional<std::string> ListViewerRequest(const std::filesystem::path& listFile);
// The list file of a request line (with or without its "\n"); nullopt when
// the line is not a request.
std::optional<std::filesystem::path> ParseListViewerRequest(std::string_view line);

// Sends the request to the viewer at socketPath: true when it answered "OK".
bool AskListViewer(const std::filesystem::path& socketPath, const std::filesystem::path& listFile,
                   int timeoutMs = kListViewerTimeoutMs);

}  // namespace vx::tessera
