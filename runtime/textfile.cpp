/*
 * Converts between a file's bytes and a list of lines, and wraps the whole-file read and atomic
 * write so that their failures come back as an IoStatus.
 */
#include "runtime/textfile.h"

#include <cerrno>

#include "runtime/atomic_file.h"

namespace vx {

std::vector<std::string> SplitTextLines(std::string_view data) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? data.size() : end + 1;
    if (end == std::string_view::npos) end = data.size();
    // Removes one CR at most, and the test against start keeps an empty line from looking at the
    // byte before it.
    if (end > start && data[end - 1] == '\r') --end;
    lines.emplace_back(data.substr(start, end - start));
    start = next;
  }
  // The emptiness of the last line is tested before its first byte is read.
  if (!lines.empty() && !lines.back().empty() && lines.back()[0] == '\x1A') lines.pop_back();
  return lines;
}

std::string JoinTextLines(std::span<const std::string> lines) {
  std::size_t size = 0;
  for (const auto& l : lines) size += l.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

IoStatus ReadTextFile(const std::filesystem::path& path, std::vector<std::string>& lines) {
  lines.clear();
  std::string data;
  std::string reason;
  if (!ReadFile(path, data, &reason)) {
    // errno is taken before any other call can change it.
    const int err = errno;
    return {IoCodeFromErrno(err), reason};
  }
  lines = SplitTextLines(data);
  return {};
}

IoStatus WriteTextFile(const std::filesystem::path& path, std::span<const std::string> lines) {
  const std::string reason = WriteFileAtomic(path, JoinTextLines(lines));
  if (reason.empty()) return {};
  const int err = errno;
  return {IoCodeFromErrno(err), reason};
}

}  // namespace vx
