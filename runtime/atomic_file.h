// Whole-file writes that never leave a half-written file behind: a temporary
// file in the same directory, flushed, then renamed over the old one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

// Writes data as the whole new content of path (a Linux path). Returns an
// empty string on success, else the reason (errno text) for the message.
std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view data);

// Reads a whole file. Returns false (and the reason) when it cannot be read.
bool ReadFile(const std::filesystem::path& path, std::string& data, std::string* reason = nullptr);

// Copies src to dst through WriteFileAtomic. Empty string on success.
std::string CopyFileAtomic(const std::filesystem::path& src, const std::filesystem::path& dst);

}  // namespace vx
