/*
 * Reads, checks and edits a table of user records: a header with field descriptors, then records
 * of fixed size. Everything passes through ParseLayout, whose result tells the other functions
 * where each record and field lies in the raw bytes. The login side reads the table under a file
 * lock and matches names and codes against it in memory. The editing functions change a byte
 * string that the caller has loaded and must write back, while WriteAccessCode does the whole
 * cycle of lock, read, compare and write itself. Edits overwrite fields at their exact width, so
 * no other record moves.
 */
#include "launcher/users/userfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>

#include "runtime/atomic_file.h"
#include "runtime/le.h"

namespace vx::launcher::users {
namespace {

constexpr std::size_t kDescSize = 32;
// A user file is small; anything beyond this is not one.
constexpr off_t kMaxFileSize = off_t{64} << 20;

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The whole user file, at most kMaxFileSize bytes, and its layout.
Status ReadTable(const std::filesystem::path& path, std::string& bytes, Layout& layout) {
  // The size limit is passed to the read itself, so a larger file comes back as CannotOpen, as
  // does one whose header does not parse.
  if (!vx::ReadFile(path, bytes, nullptr, static_cast<std::size_t>(kMaxFileSize))) return Status::CannotOpen;
  auto parsed = ParseLayout(bytes, bytes.size());
  if (!parsed) return Status::CannotOpen;
  layout = std::move(*parsed);
  return Status::Ok;
}

// Turns one raw record into strings of its own, so the entry outlives the bytes it was read from.
// A field the file does not have gives an empty text, and flags of 0. The first byte is the delete
// mark: a blank means active, and DeleteUser puts '*' there.
UserEntry EntryOf(const Layout& layout, std::uint32_t index, std::string_view rec) {
  UserEntry e;
  e.index = index;
  e.active = !rec.empty() && rec[0] == ' ';
  e.logName = FieldText(rec, layout.Find("USLOGNAME"));
  e.storedCode = FieldText(rec, layout.Find("USLCNAME"));
  e.checkValue = FieldText(rec, layout.Find("USCKSUM"));
  e.flags = ParseFlags(FieldText(rec, layout.Find("USFLAGS")));
  return e;
}

// Hidden and deleted users are passed over alike. A refused user still counts as usable here;
// MatchLogin deals with that flag separately.
bool Usable(const UserEntry& e) { return e.active && (e.flags & kFlagHidden) == 0; }

// The Windows-1252 characters of 0x80-0x9F (0 where the code page has none).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Handles code points up to 0xFFFF, which covers whatever Cp1252ToUtf8 passes in. For 0x20AC the
// last branch gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Gives null for an unknown name. The pointer goes into `fields`, so it must not be used after the
// layout is gone or its fields change.
const FieldDesc* Layout::Find(std::string_view name) const {
  for (const FieldDesc& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// `head` may be just the start of the file, but it must hold the complete header; `fileSize` is
// the length of the whole file, against which the records are checked.
std::optional<Layout> ParseLayout(std::string_view head, std::uint64_t fileSize) {
  if (head.size() < kDescSize || fileSize < kDescSize) return std::nullopt;
  Layout l;
  l.recordCount = DecodeU32(head.data() + 4);
  l.headerSize = DecodeU16(head.data() + 8);
  l.recordSize = DecodeU16(head.data() + 10);
  // 33 is the smallest header: 32 fixed bytes and one end mark, with no fields.
  if (l.headerSize < 33 || l.headerSize > fileSize || l.headerSize > head.size()) return std::nullopt;
  if (l.recordSize < 1) return std::nullopt;
  // The count comes from the file itself. Once the end of the last record is known to lie within
  // the file, callers can cut out any record below recordCount and reserve memory by the count.
  if (l.RecordStart(l.recordCount) > fileSize) return std::nullopt;
  // With the 13 standard fields the header has 449 bytes, and (449 - 33) / 32 gives 13 again. This
  // is an upper bound, since the 0x0D mark may end the list sooner.
  const std::size_t n = (l.headerSize - 33u) / kDescSize;
  std::vector<std::uint32_t> given;
  for (std::size_t i = 1; i <= n; ++i) {
    const char* d = head.data() + kDescSize * i;
    if (d[0] == '\x0D') break;
    FieldDesc f;
    std::string_view raw(d, 10);
    // A name that fills all 10 bytes has no zero byte; find then returns npos and min keeps the
    // full width.
    f.name = std::string(raw.substr(0, std::min(raw.find('\0'), raw.size())));
    given.push_back(DecodeU32(d + 12));
    // Goes through an unsigned byte because char may be signed: a length of 128 would otherwise
    // turn negative.
    f.length = static_cast<std::uint8_t>(d[16]);
    l.fields.push_back(std::move(f));
  }
  // The offsets stored in the descriptors are used only if all of them fit. A single one that is
  // 0, which is the place of the delete mark, or that runs past the record makes the whole set
  // count as absent.
  bool givenFit = true;
  for (std::size_t i = 0; i < l.fields.size(); ++i)
    if (given[i] < 1 || std::uint64_t{given[i]} + l.fields[i].length > l.recordSize) givenFit = false;
  // Without usable offsets the fields are laid end to end, starting at 1 behind the delete mark.
  // Lengths 10 and 128 give offsets 1 and 11, and the next field starts at 139. Fields that
  // together exceed the record make the layout invalid.
  std::uint64_t next = 1;
  for (std::size_t i = 0; i < l.fields.size(); ++i) {
    FieldDesc& f = l.fields[i];
    if (givenFit) {
      f.offset = given[i];
    } else {
      f.offset = static_cast<std::uint32_t>(next);
      next += f.length;
      if (next > l.recordSize) return std::nullopt;
    }
  }
  return l;
}

// Strict check that decides in FieldText how a value is decoded. An empty text is valid.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int more;
    char32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte is at i + more and must exist, so a sequence cut off by the end
    // of the text is rejected.
    if (i + more >= s.size()) return false;
    for (int k = 1; k <= more; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest code point for each number of continuation bytes. C0 80 decodes to 0, which is
    // below 0x80, so this overlong form is refused; surrogates and values above 0x10FFFF are
    // refused as well.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    char32_t cp = c;
    // Outside 0x80-0x9F the byte value already is the code point: 0xE4 becomes U+00E4, written as
    // C3 A4. Bytes without a character, such as 0x81, become '?'.
    if (c >= 0x80 && c < 0xA0) cp = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : U'?';
    AppendUtf8(out, cp);
  }
  return out;
}

// Callers may pass the result of Find unchecked, as a null field gives an empty text. The padding
// is trimmed first, then the value is kept if it is valid UTF-8 and otherwise converted as a whole
// from Windows-1252.
std::string FieldText(std::string_view record, const FieldDesc* field) {
  if (!field || field->offset >= record.size()) return {};
  std::string_view v = TrimRight(record.substr(field->offset, field->length));
  return IsValidUtf8(v) ? std::string(v) : Cp1252ToUtf8(v);
}

// from_chars does not skip blanks, so they are removed first. Reading stops at the first character
// that is not part of the number; an empty, non-numeric or overflowing text gives 0.
long ParseFlags(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  long v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  (void)p;
  return ec == std::errc() ? v : 0;
}

bool ParseLoginTable(std::string_view bytes, LoginTable& table) {
  table = {};
  auto l = ParseLayout(bytes, bytes.size());
  if (!l) return false;
  table.layout = std::move(*l);
  const Layout& t = table.layout;
  table.users.reserve(t.recordCount);
  // Deleted records are kept in the list, so a position in `users` equals the record's index in
  // the file, which ReadUserRecord and WriteAccessCode expect.
  for (std::uint32_t r = 0; r < t.recordCount; ++r)
    table.users.push_back(EntryOf(t, r, bytes.substr(static_cast<std::size_t>(t.RecordStart(r)), t.recordSize)));
  return true;
}

std::filesystem::path UserFileLockPath(const std::filesystem::path& userFile) {
  return userFile.string() + ".lock";
}

// The constructor does not throw for a failed lock; callers must look at status(). The lock lasts
// as long as the object.
UserFileLock::UserFileLock(const std::filesystem::path& userFile, LockUse use) : status_(Status::Ok) {
  // No lock file beside what is not a user file (a missing name, a device).
  struct stat file {};
  if (::stat(userFile.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
    status_ = Status::CannotOpen;
    return;
  }
  const std::filesystem::path lock = UserFileLockPath(userFile);
  fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // Where the lock file cannot be opened for writing, a read-only descriptor will do, since flock
  // does not need write access.
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
    fd_ = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // With no lock file and no right to make one, readers go on with status Ok and hold no lock. A
    // writer gets CannotOpen instead.
    if (fd_ < 0 && errno == ENOENT && use != LockUse::Write) return;  // nobody can write here
  }
  if (fd_ < 0) {
    status_ = Status::CannotOpen;
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    status_ = Status::CannotOpen;
    return;
  }
  // Only Read shares the lock; Login and Write each take it exclusively. LOCK_NB makes a busy lock
  // return at once as Locked instead of waiting.
  if (::flock(fd_, (use == LockUse::Read ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) status_ = Status::Locked;
}

UserFileLock::~UserFileLock() {
  // Closing the descriptor releases the flock. The lock file itself stays in place for the next
  // user.
  if (fd_ >= 0) ::close(fd_);
}

// Takes no lock itself. A caller that changes an existing file must hold the Write lock from its
// read until this call, or a change made in between is lost.
Status WriteUserFile(const std::filesystem::path& path, std::string_view bytes) {
  return vx::WriteFileAtomic(path, bytes, 0600).empty() ? Status::Ok : Status::WriteFailed;
}

Status ReadLoginTable(const std::filesystem::path& path, LoginTable& table) {
  table = {};
  const UserFileLock lock(path, LockUse::Login);
  // A busy lock is reported as CannotOpen too, so callers cannot tell the two cases apart here.
  // ReadUserRecord does pass Locked on.
  if (lock.status() != Status::Ok) return Status::CannotOpen;
  std::string all;
  if (!vx::ReadFile(path, all, nullptr, static_cast<std::size_t>(kMaxFileSize))) return Status::CannotOpen;
  return ParseLoginTable(all, table) ? Status::Ok : Status::CannotOpen;
}

// Keeps the order of `recent` and drops names that have no usable record. The break adds a name
// once even if several records carry it.
std::vector<std::string> OfferedNames(const LoginTable& table, const std::vector<std::string>& recent) {
  std::vector<std::string> out;
  for (const std::string& name : recent) {
    if (name.empty()) continue;
    for (const UserEntry& e : table.users)
      if (Usable(e) && e.logName == name) {
        out.push_back(name);
        break;
      }
  }
  return out;
}

// The first usable record with the name decides, and later ones are not tried. The refused flag is
// tested before the code, so such a user gets Refused whatever code was typed. `entry` is filled
// only on Ok.
LoginMatch MatchLogin(const LoginTable& table, std::string_view name, std::string_view code, UserEntry* entry) {
  if (name.empty()) return LoginMatch::NotFound;
  for (const UserEntry& e : table.users) {
    if (!Usable(e) || e.logName != name) continue;
    if (e.flags & kFlagRefused) return LoginMatch::Refused;
    // The check value covers the name followed directly by the stored code, without field padding.
    // AddUser builds it the same way, and the `newCheck` given to WriteAccessCode must be built so
    // too, or the login answers WrongCode.
    std::string combined(name);
    combined += e.storedCode;
    if (!VerifyAccessCode(code, e.storedCode) || CheckValue(combined) != e.checkValue) return LoginMatch::WrongCode;
    if (entry) *entry = e;
    return LoginMatch::Ok;
  }
  return LoginMatch::NotFound;
}

Status ReadUserRecord(const std::filesystem::path& path, std::uint32_t index, std::vector<std::string>& values) {
  // The result has nine values even on failure; fields that are absent or have no length stay
  // empty.
  values.assign(9, {});
  const UserFileLock lock(path, LockUse::Read);
  if (lock.status() != Status::Ok) return lock.status();
  std::string bytes;
  Layout l;
  if (Status s = ReadTable(path, bytes, l); s != Status::Ok) return s;
  if (index >= l.recordCount) return Status::Changed;
  const std::string_view rec = std::string_view(bytes).substr(static_cast<std::size_t>(l.RecordStart(index)), l.recordSize);
  for (int i = 0; i < 9; ++i) {
    const FieldDesc* f = l.Find(kAddressFields[i]);
    if (!f || f->length == 0) continue;
    values[i] = FieldText(rec, f);
  }
  return Status::Ok;
}

Status WriteAccessCode(const std::filesystem::path& path, std::uint32_t index, std::string_view userName,
                       std::string_view oldStored, std::string_view newStored, std::string_view newCheck) {
  const UserFileLock lock(path, LockUse::Write);
  if (lock.status() == Status::Locked) return Status::Locked;
  std::string bytes;
  Layout l;
  if (Status s = ReadTable(path, bytes, l); s != Status::Ok) return s;
  if (lock.status() != Status::Ok) return Status::CannotOpen;
  const FieldDesc* name = l.Find("USLOGNAME");
  const FieldDesc* code = l.Find("USLCNAME");
  const FieldDesc* check = l.Find("USCKSUM");
  if (!name || !code || !check) return Status::CannotOpen;
  // Lengths count bytes. Both are tested before anything is changed, because a longer value would
  // shift all bytes behind it.
  if (newStored.size() > code->length || newCheck.size() > check->length) return Status::DoesNotFit;
  if (index >= l.recordCount) return Status::Changed;
  const std::size_t start = static_cast<std::size_t>(l.RecordStart(index));
  UserEntry e = EntryOf(l, index, std::string_view(bytes).substr(start, l.recordSize));
  // The caller's index and old code come from an earlier read. Comparing them again under the lock
  // keeps the new code from landing in a record that was deleted, renamed or given another code
  // meanwhile.
  if (!e.active || e.logName != userName || e.storedCode != oldStored) return Status::Changed;
  std::string codeBytes(newStored), checkBytes(newCheck);
  codeBytes.resize(code->length, ' ');
  checkBytes.resize(check->length, ' ');
  bytes.replace(start + code->offset, code->length, codeBytes);
  bytes.replace(start + check->offset, check->length, checkBytes);
  return WriteUserFile(path, bytes);
}

// Building files.

std::vector<FieldSpec> StandardFields() {
  // The stored form of libsodium's password hash fits into 128 bytes with its terminator, so
  // USLCNAME holds it. With the delete mark, these lengths add up to a record of 425 bytes.
  return {{"USLOGNAME", 10}, {"USLCNAME", 128}, {"USCKSUM", 10},   {"USFLAGS", 6},  {"USANREDE", 15},
          {"USFNAME", 40},   {"USLNAME", 40},   {"USSTRASSE", 40}, {"USORT", 40},   {"USPLZ", 15},
          {"USLAND", 40},    {"USTELEFON", 20}, {"USFAX", 20}};
}

std::string NewUserFile(const std::vector<FieldSpec>& fields) {
  // The header is the fixed part, one descriptor per field and the 0x0D mark. The zero fill also
  // ends the names that are shorter than their place.
  const std::size_t headerSize = kDescSize + kDescSize * fields.size() + 1;
  std::size_t recordSize = 1;
  for (const FieldSpec& f : fields) recordSize += f.length;
  std::string out(headerSize, '\0');
  out[0] = 3;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  // tm_year counts from 1900, so 2024 is 124 and is stored as 24.
  out[1] = static_cast<char>(tm.tm_year % 100);
  out[2] = static_cast<char>(tm.tm_mon + 1);
  out[3] = static_cast<char>(tm.tm_mday);
  EncodeU32(out.data() + 4, 0);
  EncodeU16(out.data() + 8, static_cast<std::uint16_t>(headerSize));
  EncodeU16(out.data() + 10, static_cast<std::uint16_t>(recordSize));
  std::uint32_t offset = 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    char* d = out.data() + kDescSize * (i + 1);
    std::memcpy(d, fields[i].name.data(), std::min<std::size_t>(fields[i].name.size(), 10));
    d[11] = 'C';
    EncodeU32(d + 12, offset);
    d[16] = static_cast<char>(fields[i].length);
    offset += fields[i].length;
  }
  out[headerSize - 1] = '\x0D';
  out += '\x1A';
  return out;
}

namespace {

std::optional<Layout> LayoutOf(const std::string& bytes, std::string* reason) {
  auto l = ParseLayout(bytes, bytes.size());
  if (!l && reason) *reason = "not a valid user file";
  return l;
}

// The record must already exist in `bytes`. An absent field is an error only if there is a value
// for it, so files without some address fields can still take a user.
bool PutField(std::string& bytes, const Layout& l, std::uint32_t index, const char* name, std::string_view value,
              std::string* reason) {
  const FieldDesc* f = l.Find(name);
  if (!f) {
    if (value.empty()) return true;
    if (reason) *reason = std::string("the file has no field ") + name;
    return false;
  }
  if (value.size() > f->length) {
    if (reason) *reason = std::string("the value of ") + name + " is longer than its field";
    return false;
  }
  std::string padded(value);
  padded.resize(f->length, ' ');
  bytes.replace(l.RecordStart(index) + f->offset, f->length, padded);
  return true;
}

// The first active record named `logName`, or -1.
long FindActive(const std::string& bytes, const Layout& l, std::string_view logName) {
  for (std::uint32_t r = 0; r < l.recordCount; ++r) {
    UserEntry e = EntryOf(l, r, std::string_view(bytes).substr(l.RecordStart(r), l.recordSize));
    // Hidden users are found as well, so their names count as taken, while the name of a deleted
    // user can be used again.
    if (e.active && e.logName == logName) return r;
  }
  return -1;
}

}  // namespace

bool AddUser(std::string& bytes, const NewUser& user, std::string* reason) {
  auto l = LayoutOf(bytes, reason);
  if (!l) return false;
  if (user.logName.empty() || user.logName.find(' ') != std::string::npos) {
    if (reason) *reason = "a login name must be given and hold no blank";
    return false;
  }
  if (FindActive(bytes, *l, user.logName) >= 0) {
    if (reason) *reason = "the user " + user.logName + " exists already";
    return false;
  }
  const std::uint32_t index = l->recordCount;
  const std::uint64_t end = l->RecordStart(index);
  // What follows the last record, normally the 0x1A mark, is set aside so that the new record can
  // go in before it. For the first user of a new standard file, end is 449 and the file grows from
  // 450 to 875 bytes.
  std::string tail = bytes.substr(static_cast<std::size_t>(end));
  bytes.resize(static_cast<std::size_t>(end));
  // A record of blanks is already active, since its first byte is the delete mark, and has all its
  // fields empty.
  bytes.append(l->recordSize, ' ');
  std::string stored = ScrambleAccessCode(user.code);
  std::string combined = user.logName + stored;
  bool ok = PutField(bytes, *l, index, "USLOGNAME", user.logName, reason) &&
            PutField(bytes, *l, index, "USLCNAME", stored, reason) &&
            PutField(bytes, *l, index, "USCKSUM", CheckValue(combined), reason) &&
            PutField(bytes, *l, index, "USFLAGS", user.flags ? std::to_string(user.flags) : "", reason);
  for (std::size_t i = 0; ok && i < user.address.size() && i < 9; ++i)
    ok = PutField(bytes, *l, index, kAddressFields[i], user.address[i], reason);
  // PutField may have failed halfway through the record; cutting at the old end and putting the
  // tail back restores the bytes as they came in.
  if (!ok) {
    bytes.resize(static_cast<std::size_t>(end));
    bytes += tail;
    return false;
  }
  if (tail.empty() || tail.back() != '\x1A') tail += '\x1A';
  bytes += tail;
  // The count is raised last, after every field has been written, so a failed add never shows in
  // the header.
  EncodeU32(bytes.data() + 4, index + 1);
  return true;
}

namespace {

// The layout and the index of the first active record named `logName`.
bool FindUser(const std::string& bytes, std::string_view logName, std::optional<Layout>& l, std::uint32_t& index,
              std::string* reason) {
  l = LayoutOf(bytes, reason);
  if (!l) return false;
  const long r = FindActive(bytes, *l, logName);
  if (r < 0) {
    if (reason) *reason = "no active user " + std::string(logName);
    return false;
  }
  index = static_cast<std::uint32_t>(r);
  return true;
}

}  // namespace

bool SetUserFlags(std::string& bytes, std::string_view logName, long flags, std::string* reason) {
  std::optional<Layout> l;
  std::uint32_t r = 0;
  // Flags of 0 are written as "0" here, whereas AddUser leaves the field blank; ParseFlags reads
  // both as 0.
  return FindUser(bytes, logName, l, r, reason) && PutField(bytes, *l, r, "USFLAGS", std::to_string(flags), reason);
}

bool DeleteUser(std::string& bytes, std::string_view logName, std::string* reason) {
  std::optional<Layout> l;
  std::uint32_t r = 0;
  if (!FindUser(bytes, logName, l, r, reason)) return false;
  // Only the mark changes. The record keeps its contents and its place, so the indexes of the
  // other users stay valid.
  bytes[static_cast<std::size_t>(l->RecordStart(r))] = '*';
  return true;
}

}  // namespace vx::launcher::users
