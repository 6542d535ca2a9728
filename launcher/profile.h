// The launcher's private profile files (its settings, "Durwin.ini"):
// read and written through the run-time kit's ini module. A missing or empty
// key takes its default; values are cut at 1027 characters.
#pragma once

#include <QString>

#include <filesystem>
#include <optional>

#include "runtime/ini.h"

namespace vx::launcher {

// Loads an ini file as UTF-8 (a file that is not valid UTF-8 is taken as
// Windows-1252). A missing file gives an empty ini. False with the reason
// when the file exists but cannot be read.
bool LoadIniText(const std::filesystem::path& file, vx::IniFile& ini, std::string* reason);

class Profile {
 public:
  explicit Profile(std::filesystem::path file) : file_(std::move(file)) {}
  const std::filesystem::path& File() const { return file_; }

  QString GetString(const QString& section, const QString& key, const QString& def,
                    std::size_t maxLen = 1027) const;
  // The value, or nullopt when missing or empty.
  std::optional<QString> Value(const QString& section, const QString& key) const;
  int GetInt(const QString& section, const QString& key, int def) const;

  // Each write reaches the file at once, unless a batch is open; then at EndBatch.
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInt(const QString& section, const QString& key, int value);
  void DeleteSection(const QString& section);
  void BeginBatch();
  void EndBatch();

  // The first failure of a write since the last call (empty: none), and clears it.
  QString TakeError();

 private:
  vx::IniFile Load() const;
  bool LoadForWrite(vx::IniFile& ini);
  void Store(vx::IniFile& ini);

  std::filesystem::path file_;
  std::optional<vx::IniFile> batch_;
  QString error_;
};

}  // namespace vx::launcher
