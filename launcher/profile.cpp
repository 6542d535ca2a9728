/*
 * Reads and changes single ini values by loading the file's text for each call and, for a write,
 * storing all of it again. Between BeginBatch and EndBatch batch_ stands in for the file, so reads
 * see the pending changes and the disk is written once at the end. Reads answer an unreadable file
 * with defaults, while writes refuse it and keep the first reason in error_ until TakeError
 * collects it.
 */
#include "launcher/profile.h"

#include <system_error>

#include "launcher/cards/cardformat.h"
#include "runtime/atomic_file.h"

namespace vx::launcher {

bool LoadIniText(const std::filesystem::path& file, vx::IniFile& ini, std::string* reason) {
  std::error_code ec;
  const auto st = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(st)) {
    // A missing file may set ec too, so that one code is let through; another error, such as a
    // denied directory, must not pass for an empty profile.
    if (ec && ec != std::errc::no_such_file_or_directory) {
      if (reason) *reason = ec.message();
      return false;
    }
    ini = vx::IniFile();
    return true;
  }
  if (!std::filesystem::is_regular_file(st)) {
    if (reason) *reason = "keine reguläre Datei";
    return false;
  }
  std::string bytes;
  if (!vx::ReadFile(file, bytes, reason)) return false;
  ini = vx::IniFile::FromText(TextAsUtf8(bytes));
  return true;
}

vx::IniFile Profile::Load() const {
  if (batch_) return *batch_;
  vx::IniFile ini;
  std::string reason;
  if (!LoadIniText(file_, ini, &reason)) return vx::IniFile();
  return ini;
}

void Profile::Store(vx::IniFile& ini) {
  if (batch_) {
    batch_ = ini;
    return;
  }
  const std::string err = vx::WriteFileAtomic(file_, ini.text());
  if (!err.empty() && error_.isEmpty()) error_ = QString::fromStdString(err);
}

std::optional<QString> Profile::Value(const QString& section, const QString& key) const {
  auto v = ReadValue(Load(), section.toStdString(), key.toStdString());
  if (!v) return std::nullopt;
  return QString::fromStdString(*v);
}

QString Profile::GetString(const QString& section, const QString& key, const QString& def,
                           std::size_t maxLen) const {
  auto v = Value(section, key);
  if (!v) return def;
  QByteArray b = v->toUtf8();
  if (static_cast<std::size_t>(b.size()) > maxLen) {
    // maxLen counts UTF-8 bytes, and the cut moves back to the start of a character: "aé" has 3
    // bytes, so with maxLen 2 it steps from the second byte of "é" to 1 and leaves "a".
    qsizetype n = static_cast<qsizetype>(maxLen);
    while (n > 0 && (static_cast<unsigned char>(b[n]) & 0xC0) == 0x80) --n;
    b.truncate(n);
  }
  return QString::fromUtf8(b);
}

int Profile::GetInt(const QString& section, const QString& key, int def) const {
  auto v = Value(section, key);
  if (!v) return def;
  auto n = SplitNumbers(v->toStdString(), "");
  // A value without a number gives 0, not def.
  return n.empty() ? 0 : n[0];
}

bool Profile::LoadForWrite(vx::IniFile& ini) {
  if (batch_) {
    ini = *batch_;
    return true;
  }
  // A profile that exists but cannot be read is never written over.
  std::string reason;
  if (LoadIniText(file_, ini, &reason)) return true;
  if (error_.isEmpty()) error_ = QString::fromStdString(reason);
  return false;
}

void Profile::WriteString(const QString& section, const QString& key, const QString& value) {
  vx::IniFile ini;
  if (!LoadForWrite(ini)) return;
  ini.set(section.toStdString(), key.toStdString(), value.toStdString());
  Store(ini);
}

void Profile::WriteInt(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void Profile::DeleteSection(const QString& section) {
  vx::IniFile ini;
  if (!LoadForWrite(ini)) return;
  ini.removeSection(section.toStdString());
  Store(ini);
}

void Profile::BeginBatch() {
  vx::IniFile ini;
  // A nested call changes nothing, so the first EndBatch ends the batch. If loading fails, no
  // batch opens.
  if (!batch_ && LoadForWrite(ini)) batch_ = std::move(ini);
}

void Profile::EndBatch() {
  if (!batch_) return;
  vx::IniFile ini = std::move(*batch_);
  // Must come before Store, which would otherwise put the ini back into batch_ instead of writing
  // the file.
  batch_.reset();
  Store(ini);
}

QString Profile::TakeError() {
  QString e = error_;
  error_.clear();
  return e;
}

}  // namespace vx::launcher
