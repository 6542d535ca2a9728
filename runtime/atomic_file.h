// Whole-file writes that never leave a half-written file behind: a temporary
// file in the same directory, flushed, then renamed over the old one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

// Writes data as the whole new content of path (a Linux path). Returns an
// empty string on success, else the reason (errno text) for the message.
// A symbolic link at path is followed only when it belongs to this user (as
// the kernel's protected-symlinks rule has it): a link that another account
// planted in a shared folder is refused, its target left alone.
std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view data);
// The same, and the new file gets exactly `mode` (e.g. 0600 for a file that
// no other account may read), whatever the old file's mode was.
std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view data, unsigned mode);

// The most a reader takes in when its format sets no smaller bound.
inline constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

// Reads a whole file. Returns false (and the reason) when it cannot be read.
// Only a regular file is read: a directory, a pipe or a device is refused
// before it is opened (so a pipe never hangs the reader and /dev/zero never
// fills the memory), and so is a file larger than maxBytes (errno EFBIG).
bool ReadFile(const std::filesystem::path& path, std::string& data, std::string* reason = nullptr,
              std::size_t maxBytes = kMaxReadBytes);

// Removes the temporary files of whole-file writes in dir that a killed
// process left behind: only the suite's own (by their name pattern), written
// on this machine by a process that no longer exists. Returns how many went.
int RemoveStaleTemporaries(const std::filesystem::path& dir);

// Copies src to dst through WriteFileAtomic. Empty string on success.
std::string CopyFileAtomic(const std::filesystem::path& src, const std::filesystem::path& dst);

}  // namespace vx
