// The launcher's rules for cutting file names and paths. Both '/' and '\'
// separate directories; the launcher writes '/'.
#pragma once

#include <string>
#include <string_view>

namespace vx::launcher {

bool IsSeparator(char c);
// The text after the last separator (the whole text when there is none).
std::string_view FilePart(std::string_view path);
// The text before the last separator; empty when there is none.
std::string_view DirectoryPart(std::string_view path);
bool HasSeparator(std::string_view path);
// The file part cut before its last point: "C:\CARDS\TOOLS.MDL" -> "TOOLS".
std::string BaseName(std::string_view path);
// The text from the last point on (".MDL"); empty when there is no point.
std::string_view Extension(std::string_view name);
// The text before the last point (the whole text when there is none).
std::string_view CutBeforeLastPoint(std::string_view name);
// Removes every trailing decimal digit.
std::string_view StripTrailingDigits(std::string_view name);
// At the n-th separator from the start the path becomes the text after it;
// with fewer than n separators it stays unchanged.
std::string StripLeadingDirectories(std::string_view path, int n);
// A directory ends in '/' (added unless it ends in a separator).
std::string WithTrailingSeparator(std::string_view dir);
// The directory without its trailing separator (one character removed).
std::string WithoutTrailingSeparator(std::string_view dir);

}  // namespace vx::launcher

#include <filesystem>
namespace vx::launcher {
// The path itself when it exists; else the entry of its directory whose name
// differs only in letter case (UTF-8 names), else the path unchanged.
std::filesystem::path ResolveCaseBlind(const std::filesystem::path& path);
}  // namespace vx::launcher
