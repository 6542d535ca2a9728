// Ini files with the semantics of the Windows private-profile functions:
// sections and keys found without regard to case, defaults for missing keys,
// a missing key told apart from an empty one, and writes that keep every
// other line, comment and section. Values are UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class IniFile {
 public:
  IniFile() = default;
  // Parses text (CR LF or LF; a trailing line beginning with 0x1A is ignored).
  static IniFile FromText(std::string_view text);
  // Loads a file; a missing file gives an empty ini (exists() false).
  static IniFile Load(const std::filesystem::path& path);

  bool exists() const { return exists_; }
  // Why an existing file could not be read (empty when it was read or is
  // missing). Such a file reads as empty, and IniWriteString refuses to
  // replace it.
  const std::string& loadError() const { return loadError_; }
  const std::filesystem::path& path() const { return path_; }

  // The value, or nullopt when section or key is missing. Surrounding blanks
  // of the value are removed; so are one pair of enclosing double quotes.
  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  // GetPrivateProfileString: the value or the default, cut to maxLen bytes
  // (maxLen 0: not cut) without splitting a UTF-8 character.
  std::string getString(std::string_view section, std::string_view key,
                        std::string_view def, std::size_t maxLen = 0) const;
  // GetPrivateProfileInt: leading integer of the value, else the default.
  std::int32_t getInt(std::string_view section, std::string_view key, std::int32_t def) const;

  bool hasSection(std::string_view section) const;
  // Names of the sections, and of the keys of a section, in file order.
  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;

  // WritePrivateProfileString: sets the value (adds the key after the last
  // key of its section, or the section at the end, when missing); every other
  // line stays byte for byte. A line end inside a name or value becomes a blank.
  void set(std::string_view section, std::string_view key, std::string_view value);
  // Removes one key, or a whole section.
  void removeKey(std::string_view section, std::string_view key);
  void removeSection(std::string_view section);

  // The text as it would be written (lines end as they were read; new ones
  // as the file's first line ends, CR LF in a file without line ends).
  std::string text() const;
  // Writes the whole file atomically. Empty string on success, else the reason.
  std::string save(const std::filesystem::path& path) const;
  std::string save() const { return save(path_); }

 private:
  struct Line {
    std::string raw;   // the line without its end
    std::string eol;   // "\r\n", "\n" or "" (last line without end)
  };
  std::vector<Line> lines_;
  std::filesystem::path path_;
  bool exists_ = false;
  std::string loadError_;

  friend struct IniAccess;
};

// One-call forms on a file, as the programs use them.
std::string IniReadString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view def, std::size_t maxLen = 0);
std::int32_t IniReadInt(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::int32_t def);
// Empty string on success, else the reason (also when the file exists but
// cannot be read: it is never replaced by one holding only the new key).
std::string IniWriteString(const std::filesystem::path& file, std::string_view section,
                           std::string_view key, std::string_view value);

}  // namespace vx
