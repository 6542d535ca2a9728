// Text files of the suite: lines of code page 850 bytes. Reading accepts
// CR LF and LF line ends and drops a last line that begins with 0x1A (the
// end mark of DOS editors); writing ends every line with CR LF and replaces
// the file as a whole through the atomic write.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/io_error.h"

namespace vx {

// The lines of a file's content, without their line ends. A last line
// without a line end counts; the empty rest after the last line end does not.
std::vector<std::string> SplitTextLines(std::string_view data);

// The content of a file of these lines, each ended with CR LF.
std::string JoinTextLines(std::span<const std::string> lines);

// Reads the lines of a file (a Linux path); on a failure lines is empty.
IoStatus ReadTextFile(const std::filesystem::path& path, std::vector<std::string>& lines);

// Writes the lines as the whole new content of the file. On a failure the
// old file is left as it was.
IoStatus WriteTextFile(const std::filesystem::path& path, std::span<const std::string> lines);

}  // namespace vx
