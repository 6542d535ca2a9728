/*
 * Keeps a table from channel numbers to open files and does all reading and writing through it.
 * Openan builds the DOS name, resolves it to a path and enters a Unit for the channel; the read
 * and write functions then look that Unit up. Sequential files are loaded whole at the open,
 * changed in memory and written back by CloseUnit, while direct-access records go through a
 * DirectFile. Changed sequential channels must therefore be closed, singly or by CloseAllUnits,
 * before the program ends, or their changes are lost.
 */
#include "project/units.h"

#include <fnmatch.h>
#include <algorithm>
#include <unistd.h>

#include <map>
#include <system_error>
#include <vector>

#include "platform/tessera/tessera.h"
#include "project/dispatch.h"
#include "project/paths.h"
#include "runtime/direct_file.h"
#include "runtime/dospath.h"
#include "runtime/file_faults.h"
#include "runtime/seqfile.h"
#include "runtime/textfile.h"

namespace vx::project {
namespace fs = std::filesystem;

namespace {

// One open file. pos is the index of the next sequential record and stays within 0 to
// records.size(). dirty says that a sequential file must be written at the close; direct access
// uses neither.
struct Unit {
  std::string fullName;
  fs::path path;
  std::int32_t form = kFormatted;
  std::int32_t access = kSequential;
  DirectFile direct;                 // direct access
  std::vector<std::string> records;  // sequential: lines or records
  std::size_t pos = 0;
  bool dirty = false;
};

// The map keeps its elements in place, so a Unit pointer stays valid while other channels open and
// close, until its own channel is closed.
std::map<std::int32_t, Unit>& units() {
  static std::map<std::int32_t, Unit> u;
  return u;
}

Unit* Find(std::int32_t channel) {
  auto it = units().find(channel);
  return it == units().end() ? nullptr : &it->second;
}

// A drive colon ends the folder part too: "C:LPOSN" gives "LPOSN".
std::string FileNamePart(std::string_view full) {
  const std::size_t k = full.find_last_of("\\:/");
  return std::string(k == std::string_view::npos ? full : full.substr(k + 1));
}

// False for a directory and also when the path cannot be examined.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Whether the file may be written: a sequential file is replaced as a
// whole, so its directory must take a new file as well.
IoStatus Writable(const fs::path& p, bool exists) {
  if (const int injected = InjectedFault(p, FileStep::kOpen)) return IoStatus::FromErrno(injected);
  // A bare file name has no parent path; it lies in the current directory.
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (::access(dir.c_str(), W_OK) != 0) return IoStatus::FromErrno(errno);
  // Reports a write-protected file at the open instead of at the close, after the work is done.
  if (exists && ::access(p.c_str(), W_OK) != 0) return IoStatus::FromErrno(errno);
  return IoStatus::Ok();
}

// Opens or loads the file into u, which the caller discards on a failure.
IoStatus OpenOn(Unit& u, std::int32_t openStatus, std::int32_t recordLength, bool exists) {
  if (u.access == kDirect) {
    // Checked before the cast below, which would turn a negative length into a huge one.
    if (recordLength < 1) return IoStatus::Fail(IoCode::kBadArgument, "record length");
    const OpenStatus os = openStatus == kOpenNew ? OpenStatus::kNew
                          : openStatus == kOpenOld ? OpenStatus::kOld
                                                   : OpenStatus::kUnknown;
    const RecordForm rf = u.form == kFormatted ? RecordForm::kFormatted : RecordForm::kUnformatted;
    IoStatus s = u.direct.open(u.path, static_cast<std::size_t>(recordLength), os, rf, FileAccess::kReadWrite);
    // An existing file without write permission is still opened for reading.
    if (!s.ok() && s.code == IoCode::kNoPermission && exists)
      s = u.direct.open(u.path, static_cast<std::size_t>(recordLength), os, rf, FileAccess::kReadOnly);
    return s;
  }
  if (openStatus == kOpenNew && exists) return IoStatus::Fail(IoCode::kExists);
  // An old file is not tested for writing, so a write-protected one can be read; if it is written
  // to, the failure appears at the close.
  if (openStatus != kOpenOld) {
    if (IoStatus w = Writable(u.path, exists); !w.ok()) return w;
  }
  if (exists) {
    if (u.form == kFormatted) {
      if (IoStatus s = ReadTextFile(u.path, u.records); !s.ok()) return s;
    } else {
      SeqFileReader r = SeqFileReader::Open(u.path);
      std::string rec;
      IoStatus s;
      while ((s = r.read(rec)).ok()) u.records.push_back(rec);
      // An empty file is a new sequential file without records.
      if (s.code != IoCode::kPastEnd && !(s.code == IoCode::kDamaged && fs::file_size(u.path) == 0))
        return s;
    }
  } else {
    // The name must be free for a file: a directory (or a pipe, a device)
    // under it fails the open, as the file's making at the open would.
    std::error_code ec;
    // A missing name gives a status that is neither a directory nor existing, so the normal new
    // file passes both tests.
    const fs::file_status st = fs::status(u.path, ec);
    if (fs::is_directory(st)) return IoStatus::FromErrno(EISDIR);
    if (fs::exists(st)) return IoStatus::Fail(IoCode::kOther, "keine gewöhnliche Datei");
    // A new file is written whole at the close, through a temporary file and
    // a rename like a rewritten one, so that a program ended before never
    // leaves it empty or half written; that it can be made was checked above.
    u.dirty = true;
  }
  // Otherwise pos stays 0, and a first write without reading drops all the old records.
  if (u.access == kAppend) u.pos = u.records.size();
  return IoStatus::Ok();
}

// An unchanged sequential file is not touched on the disk.
IoStatus Flush(Unit& u) {
  if (u.access == kDirect) return u.direct.close();
  if (!u.dirty) return IoStatus::Ok();
  if (u.form == kFormatted) return WriteTextFile(u.path, u.records);
  // The writer learns the path only in save, so a record it refuses leaves the old file as it was.
  SeqFileWriter w;
  for (const auto& r : u.records)
    if (IoStatus s = w.write(r); !s.ok()) return s;
  return w.save(u.path);
}

// Deletes the regular files in one folder that fit the pattern. A folder that does not resolve, or
// a file that cannot be removed, is passed over silently.
void DeleteMatching(const std::string& full) {
  const std::size_t k = full.find_last_of("\\:");
  const std::string dirPart = k == std::string::npos ? std::string(".") : full.substr(0, k + 1);
  const std::string pattern = FileNamePart(full);
  const auto dir = k == std::string::npos ? std::optional<fs::path>(fs::path(".")) : ResolveDosPath(dirPart);
  if (!dir) return;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(*dir, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string n = e.path().filename().string();
    // Case is ignored as in DOS: "W*.TMP" also takes "w1.tmp".
    if (fnmatch(pattern.c_str(), n.c_str(), FNM_CASEFOLD) == 0) fs::remove(e.path(), ec);
  }
}

}  // namespace

std::string FullName(std::int32_t slot, std::int32_t nameLength, std::string_view name) {
  std::string full;
  if (slot >= 1 && slot <= 10) full = SlotPath(slot);
  // A negative length counts as 0, and one beyond the name is cut to it. A slot outside 1 to 10
  // adds no path.
  const std::size_t n = nameLength < 0 ? 0 : static_cast<std::size_t>(nameLength);
  full += name.substr(0, std::min(n, name.size()));
  return full;
}

void Openan(std::int32_t channel, std::int32_t& status, std::int32_t nameLength, std::string_view name,
            std::int32_t openStatus, std::int32_t form, std::int32_t access, std::int32_t recordLength,
            std::int32_t slot, std::int32_t /*ignored*/) {
  // status is both input and output; the incoming value is saved because it is overwritten before
  // the test for kOptional.
  const std::int32_t incoming = status;
  const std::string full = FullName(slot, nameLength, name);
  const auto path = ResolveDosPath(full);

  // Deleting returns with status as it came in, and leaves the channel alone.
  if (openStatus == kOpenDelete) {
    DeleteMatching(full);
    return;
  }
  const bool exists = path && Exists(*path);
  if (openStatus == kOpenTest) {
    status = exists ? 1 : 0;
    return;
  }
  status = 0;
  IoStatus failure = IoStatus::Fail(IoCode::kNotFound);
  // Tells a file that is simply not there (code 0 in the message) from an open that failed for
  // another reason.
  bool missing = true;
  if (!path) {
    failure = IoStatus::Fail(IoCode::kBadPath);
    missing = false;
  } else if (exists || openStatus == kOpenNew || openStatus == kOpenUnknown) {
    missing = false;
    if (access < kDirect || access > kAppend || (form != kFormatted && form != kUnformatted) ||
        openStatus < kOpenNew || openStatus > kOpenUnknown) {
      // An access, form or status the run time does not know opens nothing.
      failure = IoStatus::Fail(IoCode::kBadArgument);
      // For an optional file, bad arguments count as a missing file.
      if (incoming == kOptional) {
        status = 1;
        return;
      }
    } else {
      if (Unit* old = Find(channel)) {
        std::int32_t s = 0;
        (void)old;
        // The old file is written before the new one is opened, which matters when both are the
        // same file. A failure there is shown by CloseUnit and does not stop this open.
        CloseUnit(channel, s);
      }
      Unit u;
      u.fullName = full;
      u.path = *path;
      u.form = form;
      u.access = access;
      failure = OpenOn(u, openStatus, recordLength, exists);
      if (failure.ok()) {
        // Entered only after a successful open, so a failed one leaves the channel closed.
        units()[channel] = std::move(u);
        return;
      }
    }
  } else if (openStatus == kOpenOld) {
    status = 1;
    if (incoming == kOptional) return;
  }
  // Compares just the last part of the name, without regard to case, so the folder does not
  // matter.
  if (SameNameNoCase(FileNamePart(full), "LPOSN") && failure.code == IoCode::kNoPermission) {
    status = kLastPositionReadOnly;
    return;
  }
  const std::int32_t code = missing ? 0 : static_cast<std::int32_t>(failure.code);
  tessera::Error_Message_Openan(full, code, failure.reason);
  Chaiet("ENDE ", 1);
}

// Closing a channel that is not open does nothing and gives status 0.
void CloseUnit(std::int32_t channel, std::int32_t& status) {
  status = 0;
  auto it = units().find(channel);
  if (it == units().end()) return;
  Unit u = std::move(it->second);
  // Removed before the write, so the channel is free even when the write fails and CloseAllUnits
  // cannot loop forever on it.
  units().erase(it);
  if (IoStatus s = Flush(u); !s.ok()) {
    // A write that did not reach the disk is never a success.
    tessera::Error_Message("Die Datei " + u.fullName + " konnte nicht geschrieben werden: " +
                           Utf8ToCp850(s.message()));
    status = static_cast<std::int32_t>(s.code);
  }
}

void CloseUnitStatus(std::int32_t channel, std::int32_t& status, std::int32_t) { CloseUnit(channel, status); }

void CloseAllUnits() {
  // Starts from begin() each time because CloseUnit erases the entry. A failed write is shown and
  // the remaining channels are still closed.
  while (!units().empty()) {
    std::int32_t s = 0;
    CloseUnit(units().begin()->first, s);
  }
}

bool UnitOpen(std::int32_t channel) { return Find(channel) != nullptr; }

std::string UnitName(std::int32_t channel) {
  const Unit* u = Find(channel);
  return u ? u->fullName : std::string();
}

std::optional<fs::path> UnitPath(std::int32_t channel) {
  const Unit* u = Find(channel);
  if (!u) return std::nullopt;
  return u->path;
}

namespace {
// Sets u and checks that the channel suits the call: not direct access, and opened in the same
// form. Append counts as sequential.
IoStatus SequentialUnit(std::int32_t channel, std::int32_t form, Unit*& u) {
  u = Find(channel);
  if (!u) return IoStatus::Fail(IoCode::kNotOpen);
  if (u->access == kDirect || u->form != form) return IoStatus::Fail(IoCode::kBadArgument);
  return IoStatus::Ok();
}
IoStatus NextRecord(Unit& u, std::string& out) {
  // Past the end the caller gets an empty string, not the previous record.
  out.clear();
  if (u.pos >= u.records.size()) return IoStatus::Fail(IoCode::kPastEnd);
  out = u.records[u.pos++];
  return IoStatus::Ok();
}
IoStatus PutRecord(Unit& u, std::string_view rec) {
  // Cuts off what follows the current place: with 5 records and pos 2, a write leaves 3 records
  // and pos 3.
  u.records.resize(u.pos);
  u.records.emplace_back(rec);
  ++u.pos;
  u.dirty = true;
  return IoStatus::Ok();
}
}  // namespace

IoStatus ReadLine(std::int32_t channel, std::string& line) {
  Unit* u = nullptr;
  if (IoStatus s = SequentialUnit(channel, kFormatted, u); !s.ok()) return s;
  return NextRecord(*u, line);
}

IoStatus WriteLine(std::int32_t channel, std::string_view line) {
  Unit* u = nullptr;
  if (IoStatus s = SequentialUnit(channel, kFormatted, u); !s.ok()) return s;
  return PutRecord(*u, line);
}

// A write straight after this drops all records. A channel that is not open is ignored.
void Rewind(std::int32_t channel) {
  if (Unit* u = Find(channel)) u->pos = 0;
}

IoStatus ReadRecord(std::int32_t channel, std::string& record) {
  Unit* u = nullptr;
  if (IoStatus s = SequentialUnit(channel, kUnformatted, u); !s.ok()) return s;
  return NextRecord(*u, record);
}

IoStatus WriteRecord(std::int32_t channel, std::string_view record) {
  Unit* u = nullptr;
  if (IoStatus s = SequentialUnit(channel, kUnformatted, u); !s.ok()) return s;
  // Tested after the channel, so a closed channel is reported as such even for an empty record.
  if (record.empty()) return IoStatus::Fail(IoCode::kBadArgument);
  return PutRecord(*u, record);
}

IoStatus ReadRecord(std::int32_t channel, std::int64_t n, std::string& record) {
  Unit* u = Find(channel);
  if (!u) return IoStatus::Fail(IoCode::kNotOpen);
  if (u->access != kDirect) return IoStatus::Fail(IoCode::kBadArgument);
  return u->direct.read(n, record);
}

// Goes straight to the DirectFile; records, pos and dirty play no part here.
IoStatus WriteRecord(std::int32_t channel, std::int64_t n, std::string_view record) {
  Unit* u = Find(channel);
  if (!u) return IoStatus::Fail(IoCode::kNotOpen);
  if (u->access != kDirect) return IoStatus::Fail(IoCode::kBadArgument);
  return u->direct.write(n, record);
}

}  // namespace vx::project
