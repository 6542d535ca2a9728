// The user file "z2_user.dbf" of the rights management: a dBASE table whose
// header, descriptors and records come from outside and are checked before
// use. The launcher reads it and writes only the two fields of a user's
// access code (stored form and check value). Free of Qt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::launcher::users {

// Flag bits of field "USFLAGS".
inline constexpr long kFlagHidden = 2;     // neither offered nor accepted
inline constexpr long kFlagRefused = 256;  // login refused

struct FieldDesc {
  std::string name;
  std::uint32_t offset = 0;  // within a record; the deletion flag is byte 0
  std::uint8_t length = 0;
};

struct Layout {
  std::uint32_t recordCount = 0;
  std::uint16_t headerSize = 0;
  std::uint16_t recordSize = 0;
  std::vector<FieldDesc> fields;
  // The descriptor of `name`, or nullptr.
  const FieldDesc* Find(std::string_view name) const;
  std::uint64_t RecordStart(std::uint32_t index) const {
    return headerSize + std::uint64_t{recordSize} * index;
  }
};

// Reads the layout from the first bytes of a file of `fileSize` bytes
// (`head` holds at least min(fileSize, headerSize) bytes when it can).
// Nothing when the header does not describe a table that lies inside the file.
std::optional<Layout> ParseLayout(std::string_view head, std::uint64_t fileSize);

// A field's text from a record's bytes: trailing blanks removed, turned into
// UTF-8 (taken as Windows-1252 when it is not valid UTF-8).
std::string FieldText(std::string_view record, const FieldDesc* field);
std::string Cp1252ToUtf8(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
// The decimal value of a flags text; 0 when it holds no number.
long ParseFlags(std::string_view text);

// The one-way stored form of an access code (Argon2id with its own salt);
// empty for an empty code.
std::string ScrambleAccessCode(std::string_view code);
// Whether `code` is the code of the stored form. An empty form matches only
// an empty code.
bool VerifyAccessCode(std::string_view code, std::string_view stored);
// The check value of a text: its CRC-32 as an unsigned decimal text.
std::string CheckValue(std::string_view text);

// The outcome of a user-file operation.
enum class Status {
  Ok,
  CannotOpen,  // missing, unreadable, held exclusively at login, or not a valid table
  Locked,      // a lock that could not be had
  DoesNotFit,  // the new stored form or check value is wider than its field
  Changed,     // the record is no longer the logged-in user's
  WriteFailed,
};

// The user file is this user's alone: every write replaces it whole (a
// temporary file renamed over it, mode 0600), so that a kill leaves the old
// or the new file and no other account reads its hashes. Its lock is the file
// "<user file>.lock" beside it (mode 0600, never opened through a link):
// readers hold it shared, the login and every writer exclusively, each for
// the whole of its work, so that a change is checked and written as one step.
std::filesystem::path UserFileLockPath(const std::filesystem::path& userFile);

// What the lock is taken for: a read (shared), the login's read of the
// whole table and a write (exclusive).
enum class LockUse { Read, Login, Write };

class UserFileLock {
 public:
  // Takes the lock without waiting. A reader that cannot make the lock file
  // (a folder it may not write) reads without it: nobody can write there.
  UserFileLock(const std::filesystem::path& userFile, LockUse use);
  ~UserFileLock();
  UserFileLock(const UserFileLock&) = delete;
  UserFileLock& operator=(const UserFileLock&) = delete;
  // Ok; Locked when another holds it; CannotOpen when the user file is not a
  // regular file or a writer has no lock file.
  Status status() const { return status_; }

 private:
  int fd_ = -1;
  Status status_;
};

// Writes the whole user file (atomically, mode 0600); Ok or WriteFailed.
Status WriteUserFile(const std::filesystem::path& path, std::string_view bytes);

// One active record's login data.
struct UserEntry {
  std::uint32_t index = 0;
  bool active = false;
  std::string logName, storedCode, checkValue;
  long flags = 0;
};

// The whole table as read at login (under the exclusive lock, released
// before returning).
struct LoginTable {
  Layout layout;
  std::vector<UserEntry> users;  // every record in file order
};
Status ReadLoginTable(const std::filesystem::path& path, LoginTable& table);
// The same from a file's bytes; false when they are not a valid table.
bool ParseLoginTable(std::string_view bytes, LoginTable& table);

// The login names of `recent` that are offered: each once, when a usable
// record (active, without the hidden bit) has exactly that name.
std::vector<std::string> OfferedNames(const LoginTable& table, const std::vector<std::string>& recent);

enum class LoginMatch { NotFound, Refused, WrongCode, Ok };
// Looks the typed name up among the usable records (exact comparison) and
// checks the code and check value. `index` receives the record's index.
LoginMatch MatchLogin(const LoginTable& table, std::string_view name, std::string_view code,
                      UserEntry* entry);

// The nine address fields "USANREDE" to "USFAX" of record `index`, read under
// the shared lock.
inline constexpr const char* kAddressFields[9] = {"USANREDE", "USFNAME",  "USLNAME",
                                                  "USSTRASSE", "USORT",   "USPLZ",
                                                  "USLAND",    "USTELEFON", "USFAX"};
Status ReadUserRecord(const std::filesystem::path& path, std::uint32_t index,
                      std::vector<std::string>& values);

// Writes a new stored form and check value into record `index`: under the
// exclusive lock the file is read, the record checked (still active, carries
// `userName`, holds `oldStored`) and the file rewritten whole with the two
// fields changed. Nothing is written unless all holds and both values fit
// their fields.
Status WriteAccessCode(const std::filesystem::path& path, std::uint32_t index,
                       std::string_view userName, std::string_view oldStored,
                       std::string_view newStored, std::string_view newCheck);

// Building user files (the user-file tool and the tests' fixtures).
struct NewUser {
  std::string logName, code;
  long flags = 0;
  std::vector<std::string> address;  // up to nine values in the order of kAddressFields
};
struct FieldSpec {
  std::string name;
  std::uint8_t length;
};
// The fields and widths of the user file the tool writes.
std::vector<FieldSpec> StandardFields();
// An empty dBASE III table of `fields`.
std::string NewUserFile(const std::vector<FieldSpec>& fields);
// Appends a user to the table in `bytes`. False (with the reason) when the
// table is invalid or a value does not fit its field.
bool AddUser(std::string& bytes, const NewUser& user, std::string* reason);
// Sets the flags, or marks deleted, the first active record named `logName`.
bool SetUserFlags(std::string& bytes, std::string_view logName, long flags, std::string* reason);
bool DeleteUser(std::string& bytes, std::string_view logName, std::string* reason);

}  // namespace vx::launcher::users
