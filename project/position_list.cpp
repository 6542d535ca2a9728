/*
 * Keeps the project's position list in memory as one block of fixed-length records and gives
 * access to it by position number. LoadPositionList fills the cache and notes which of two users
 * holds it; ReleasePositionList writes the writer's changes back and frees the cache once neither
 * user needs it. Plrr and Plwr work on the cache while the writer holds a loaded list and on the
 * file unit otherwise, whereas Porr and Possr look only at the cache. A second copy, taken at
 * loading, shows which records changed. File locks are held just for the single read or write, so
 * other programs can use the list in between.
 */
#include "project/position_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>

#include "platform/tessera/tessera.h"
#include "project/paths.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/dospath.h"
#include "runtime/fformat.h"

namespace vx::project {
namespace fs = std::filesystem;

namespace {

// The records as they were read, so that a writer puts back only what it
// changed.
std::vector<char>& loadedCopy() {
  static std::vector<char> c;
  return c;
}

// A short open-file-description lock on the whole list file; waits for the
// other holders. Without a file that can be opened nothing is locked (a
// project that may not be written is refused by the write itself).
class ListLock {
 public:
  // The lock belongs to this descriptor's open file description. A classic process lock would be
  // lost as soon as Openan and CloseUnit closed another descriptor of the same file while it is
  // held. Two of these locks conflict even within one process, so do not nest an exclusive one
  // inside another.
  ListLock(const std::optional<fs::path>& path, bool exclusive) {
    if (!path) return;
    // A write lock needs a descriptor open for writing, a read lock one open for reading.
    fd_ = ::open(path->c_str(), (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd_ < 0) return;
    // The zeroed start and length cover the whole file, including what is appended later, and this
    // kind of lock requires a process id of 0.
    struct flock fl{};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    // A signal can interrupt the wait; only then is it started again.
    while (::fcntl(fd_, F_OFD_SETLKW, &fl) != 0 && errno == EINTR) {
    }
  }
  ~ListLock() {
    // Closing the descriptor releases the lock, so the lock lasts as long as the object's scope.
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;

 private:
  int fd_ = -1;
};

std::string ListDosName() { return SlotPath(2) + std::string(kPositionListName); }

// A missing file, a directory or a failed query gives 0, which ReadListFile treats as an empty
// list.
std::int64_t FileSize(const std::optional<fs::path>& p) {
  std::error_code ec;
  if (!p || !fs::is_regular_file(*p, ec)) return 0;
  const auto size = fs::file_size(*p, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

// Reads a whole list file into the cache under the shared lock: name in
// the path slot (0: a full name). The size is taken under the lock: another
// program may have added a position since the start.
std::int32_t ReadListFile(const std::string& name, std::int32_t slot) {
  VdxPos& p = vdx_pos();
  const std::string full = FullName(slot, static_cast<std::int32_t>(name.size()), name);
  const auto path = ResolveDosPath(full);
  ListLock lock(path, false);
  p.recordLength = FileSize(path);
  // The division drops an incomplete record at the end: a file of three and a half records counts
  // as 3.
  p.recordCount = p.recordLength / static_cast<std::int64_t>(kPositionRecordLength);
  try {
    p.cache.assign(static_cast<std::size_t>(p.recordCount) * kPositionRecordLength, ' ');
  } catch (const std::bad_alloc&) {
    p.cache.clear();
    return static_cast<std::int32_t>(IoCode::kOther);
  }
  // An empty or missing list is not an error; the cache stays empty and the status is 0.
  if (p.recordCount > 0) {
    std::int32_t status = 0;
    // The record length is the file's whole size, so one direct access read of record 1 fetches
    // the entire list.
    Openan(kPositionListUnit, status, static_cast<std::int32_t>(name.size()), name, kOpenOld, kUnformatted,
           kDirect, static_cast<std::int32_t>(p.recordLength), slot);
    std::string whole;
    const IoStatus r = ReadRecord(kPositionListUnit, 1, whole);
    std::int32_t c = 0;
    CloseUnit(kPositionListUnit, c);
    if (!r.ok()) {
      p.cache.clear();
      tessera::Error_Message("Die Positionsliste " + full + " konnte nicht gelesen werden: " +
                             Utf8ToCp850(r.message()));
      return static_cast<std::int32_t>(r.code);
    }
    std::memcpy(p.cache.data(), whole.data(), p.cache.size());
  }
  // Taken from the same read as the cache, so that a later difference can only come from this
  // program.
  loadedCopy() = p.cache;
  return 0;
}

std::int32_t ReadList() { return ReadListFile(std::string(kPositionListName), 2); }

// Puts back the records that differ from what was read, each in its place,
// under the exclusive lock. 0, or the status of the failed write.
std::int32_t WriteBackChanges() {
  VdxPos& p = vdx_pos();
  std::vector<char>& old = loadedCopy();
  const std::size_t count = p.cache.size() / kPositionRecordLength;
  std::vector<std::size_t> changed;
  // Comparing record by record keeps what other programs wrote to other positions since the load.
  // A record beyond the old copy counts as changed whatever it holds.
  for (std::size_t i = 0; i < count; ++i) {
    const char* now = p.cache.data() + i * kPositionRecordLength;
    const bool known = (i + 1) * kPositionRecordLength <= old.size();
    if (!known || std::memcmp(now, old.data() + i * kPositionRecordLength, kPositionRecordLength) != 0)
      changed.push_back(i);
  }
  if (changed.empty()) return 0;
  const auto path = ResolveDosPath(ListDosName());
  // Declared at function level, so the lock is still held while the unit is closed below.
  ListLock lock(path, true);
  std::int32_t status = 0;
  const std::string name(kPositionListName);
  Openan(kPositionListUnit, status, static_cast<std::int32_t>(name.size()), name, kOpenUnknown, kUnformatted,
         kDirect, static_cast<std::int32_t>(kPositionRecordLength), 2);
  IoStatus failed;
  for (std::size_t i : changed) {
    const std::string_view rec(p.cache.data() + i * kPositionRecordLength, kPositionRecordLength);
    if (IoStatus w = WriteRecord(kPositionListUnit, static_cast<std::int64_t>(i + 1), rec); !w.ok()) {
      failed = w;
      break;
    }
  }
  std::int32_t closeStatus = 0;
  CloseUnit(kPositionListUnit, closeStatus);
  if (!failed.ok()) {
    tessera::Error_Message("Die Positionsliste " + ListDosName() + " konnte nicht geschrieben werden: " +
                           Utf8ToCp850(failed.message()));
    return static_cast<std::int32_t>(failed.code);
  }
  if (closeStatus != 0) return closeStatus;
  // Brought up to date only after a full success; after a failure the same records still differ
  // and the next call writes them again.
  old = p.cache;
  return 0;
}

std::int32_t FreeCache() {
  VdxPos& p = vdx_pos();
  // Swapping with an empty vector gives the memory back, which clear() would not promise.
  std::vector<char>().swap(p.cache);
  std::vector<char>().swap(loadedCopy());
  return 0;
}

// Numbers start at 1; a number below that or past the end gives an empty view. The view points
// into the cache and becomes invalid when Plwr grows it or FreeCache empties it, so copy the
// record before either can happen.
std::string_view CachedRecord(std::int32_t number) {
  const VdxPos& p = vdx_pos();
  if (number < 1) return {};
  const std::size_t off = static_cast<std::size_t>(number - 1) * kPositionRecordLength;
  if (off + kPositionRecordLength > p.cache.size()) return {};
  return {p.cache.data() + off, kPositionRecordLength};
}

// No bounds are checked: rec must already have its full length before a field is put in.
template <std::size_t N>
void Put(std::string& rec, std::size_t offset, const Text<N>& t) {
  std::memcpy(rec.data() + offset, t.data(), N);
}

template <std::size_t N>
Text<N> Take(std::string_view rec, std::size_t offset) {
  Text<N> t;
  // A record that ends before the field gives a blank text, and one that ends within it gives the
  // part that is there.
  if (offset < rec.size()) t.assign(rec.substr(offset, N));
  return t;
}

// Twenty flags of one character and fifteen numbers of five make 20 + 75 = 95 characters. Padding
// and cutting hold that length, which the 95-byte copy in Plwr relies on.
std::string FormattedHead(const Text<20>& flags, const std::array<std::int32_t, 15>& v) {
  std::vector<fmt::Value> values;
  for (std::size_t i = 0; i < 20; ++i) values.emplace_back(std::string_view(flags.data() + i, 1));
  for (std::int32_t x : v) values.emplace_back(x);
  const auto w = fmt::Write("(20A1,15I5)", std::span<const fmt::Value>(values));
  return Padded(w.records.empty() ? std::string() : w.records.front(), 95).substr(0, 95);
}

}  // namespace

std::string EncodePositionRecord(const PositionRecord& r) {
  std::string rec = FormattedHead(r.flags, r.values);
  // The record is brought to full length first because the copies below write straight into it.
  rec.resize(kPositionRecordLength, ' ');
  std::memcpy(rec.data() + record::kVersion, r.version.data(), 5);
  Put(rec, record::kUser, r.user);
  Put(rec, record::kCreator, r.creator);
  Put(rec, record::kCreated, r.created);
  Put(rec, record::kModified, r.modified);
  Put(rec, record::kText1, r.text1);
  Put(rec, record::kText2, r.text2);
  Put(rec, record::kName, r.name);
  Put(rec, record::kCode, r.code);
  Put(rec, record::kState, r.state);
  return rec;
}

bool DecodePositionRecord(std::string_view bytes, PositionRecord& r) {
  // Short input is filled with blanks and long input is cut, so the fixed offsets below exist even
  // for an empty record.
  const std::string rec = Padded(bytes.substr(0, std::min(bytes.size(), kPositionRecordLength)),
                                 kPositionRecordLength);
  std::vector<fmt::Target> head;
  std::array<Text<1>, 20> flag;
  for (auto& f : flag) head.emplace_back(&f);
  // Twelve numbers end at 20 + 60 = 80. The thirteenth is not converted but set to 0, so the
  // characters in its place cannot make the read fail.
  for (std::size_t i = 0; i < 12; ++i) head.emplace_back(&r.values[i]);
  r.values[12] = 0;
  const bool a = fmt::Read("(20A1,12I5)", std::vector<std::string>{rec.substr(0, 80)}, head).ok();
  for (std::size_t i = 0; i < 20; ++i) r.flags[i] = flag[i][0];
  const bool b = fmt::Read("(2I5)", rec.substr(record::kValues14, 10), {&r.values[13], &r.values[14]}).ok();
  // The texts are taken even when a number did not convert; the result tells whether both number
  // reads succeeded.
  r.version = Take<5>(rec, record::kVersion);
  r.user = Take<50>(rec, record::kUser);
  r.creator = Take<50>(rec, record::kCreator);
  r.created = Take<25>(rec, record::kCreated);
  r.modified = Take<25>(rec, record::kModified);
  r.text1 = Take<50>(rec, record::kText1);
  r.text2 = Take<50>(rec, record::kText2);
  r.name = Take<16>(rec, record::kName);
  r.code = Take<5>(rec, record::kCode);
  r.state = Take<34>(rec, record::kState);
  return a && b;
}

bool IsFreeRecord(std::string_view bytes) {
  // A record too short to hold a code counts as free; otherwise name and code must both be blank,
  // so a code alone keeps the entry in use.
  if (bytes.size() < record::kCode + 5) return true;
  return Trimmed(bytes.substr(record::kName, 16)).empty() && Trimmed(bytes.substr(record::kCode, 5)).empty();
}

// Checks only the places of the two slashes, not the digits: "03/11/97" passes, a blank date does
// not.
bool IsValidDate(std::string_view date) { return date.size() >= 6 && date[2] == '/' && date[5] == '/'; }

// The result -1 means that the list was loaded already and the user was added, not that something
// failed. After a failed read neither the user nor the loaded mark is set.
std::int32_t LoadPositionList(std::int32_t user) {
  VdxPos& p = vdx_pos();
  if (p.loaded) {
    (user == kListWriter ? p.user1 : p.user2) = true;
    return -1;
  }
  const std::int32_t status = ReadList();
  if (status != 0) return status;
  p.loaded = true;
  (user == kListWriter ? p.user1 : p.user2) = true;
  return 0;
}

// The writer's changes go to the file even when the other user still holds the list; the cache is
// freed by whoever leaves last. The result is -1 when nothing was loaded.
std::int32_t ReleasePositionList(std::int32_t user) {
  VdxPos& p = vdx_pos();
  (user == kListWriter ? p.user1 : p.user2) = false;
  if (!p.loaded) return -1;
  std::int32_t status = 0;
  if (user == kListWriter) {
    status = WriteBackChanges();
    // Plwr sets the mark for each cached write, so many changes lead to one refresh here.
    if (p.modified) {
      tessera::Aktualisieren_VendrixQXManager();
      p.modified = false;
    }
    if (p.user2) return status;
  } else if (p.user1) {
    return 0;
  }
  const std::int32_t f = FreeCache();
  p.loaded = false;
  // A failed write back is reported in preference to the result of freeing the cache.
  return status != 0 ? status : f;
}

std::int32_t ReloadPositionList() {
  VdxPos& p = vdx_pos();
  std::int32_t status = 0;
  if (!p.loaded) {
    LoadPathTable(kGeneralChannel, status, 7, "RECHNEN");
    return status;
  }
  if (p.user1) {
    // Pending changes are written before the path table is read again, because the list's file
    // name is built from path slot 2 and must still lead to the old list. The user marks stay as
    // they are.
    status = WriteBackChanges();
    if (p.modified) {
      tessera::Aktualisieren_VendrixQXManager();
      p.modified = false;
    }
  }
  FreeCache();
  std::int32_t s = 0;
  LoadPathTable(kGeneralChannel, s, 7, "RECHNEN");
  const std::int32_t r = ReadList();
  // A failure to read the new list takes precedence over one to write the old.
  return r != 0 ? r : status;
}

std::int32_t LoadPositionListFile(std::int32_t nameLength, std::string_view fileName) {
  // A negative length counts as 0 and a length beyond the text is cut to it, so substr stays in
  // range.
  const std::size_t n = std::min<std::size_t>(fileName.size(), static_cast<std::size_t>(std::max(nameLength, 0)));
  // Replaces the cache but sets neither the loaded nor a user mark. Porr and Possr see the new
  // list at once, while Plrr and Plwr choose between cache and unit by the marks as they were.
  return ReadListFile(std::string(fileName.substr(0, n)), 0);
}

std::int32_t FreePositionList() { return FreeCache(); }

void Plwr(std::int32_t number, std::int32_t unit, Text<20>& flags, std::array<std::int16_t, 15>& values,
          std::array<float, 15>& reals, Text<50>& text1, Text<50>& text2, Text<34>& state, Text<16>& name,
          Text<5>& code) {
  VdxPos& p = vdx_pos();
  const bool cached = p.user1 && p.loaded;
  std::string rec(kPositionRecordLength, ' ');
  // The first real is a switch: above 0.5 the user, creator and dates come from the shared block
  // that Plrr fills, otherwise those of the stored record are kept.
  if (reals[0] > 0.5f) {
    const VdxMqw& m = vdx_mqw();
    Put(rec, record::kUser, m.userText);
    Put(rec, record::kCreator, m.creatorText);
    Put(rec, record::kCreated, m.creationDate);
    Put(rec, record::kModified, m.modificationDate);
  } else {
    std::string old;
    if (cached) {
      old = std::string(CachedRecord(number));
    } else if (!ReadRecord(unit, number, old).ok()) {
      old.clear();
    }
    // The range from the user to the first text is copied as one block. When there is no old
    // record it stays blank.
    if (old.size() >= record::kText1)
      std::memcpy(rec.data() + record::kUser, old.data() + record::kUser, record::kText1 - record::kUser);
  }
  std::array<std::int32_t, 15> v{};
  for (std::size_t i = 0; i < 15; ++i) v[i] = values[i];
  std::memcpy(rec.data(), FormattedHead(flags, v).data(), 95);
  const Text<5>& version = commal().version;

  if (cached) {
    // In the cache the version goes in only when value 13 is 410; the direct write below puts it
    // into every record.
    if (values[12] == 410) std::memcpy(rec.data() + record::kVersion, version.data(), 5);
    // Both texts are references, so the caller's variables are blanked along with the record.
    text1 = Text<50>();
    text2 = Text<50>();
    Put(rec, record::kText1, text1);
    Put(rec, record::kText2, text2);
    Put(rec, record::kName, name);
    Put(rec, record::kCode, code);
    Put(rec, record::kState, state);
    if (number < 1) return;
    const std::size_t off = static_cast<std::size_t>(number - 1) * kPositionRecordLength;
    // A position past the end of the list grows it; the entries between
    // are free.
    if (off + kPositionRecordLength > p.cache.size()) p.cache.resize(off + kPositionRecordLength, ' ');
    std::vector<char>& old = loadedCopy();
    // The old copy grows to one record less than the cache. If a list of 3 gets position 6,
    // entries 4 and 5 are blank in both and are not written, while 6 lies past the old copy and
    // is.
    if (old.size() < p.cache.size() - kPositionRecordLength) old.resize(p.cache.size() - kPositionRecordLength, ' ');
    p.recordCount = static_cast<std::int64_t>(p.cache.size() / kPositionRecordLength);
    std::memcpy(p.cache.data() + off, rec.data(), kPositionRecordLength);
    p.modified = true;
    return;
  }
  std::memcpy(rec.data() + record::kVersion, version.data(), 5);
  Put(rec, record::kText1, text1);
  Put(rec, record::kText2, text2);
  Put(rec, record::kName, name);
  Put(rec, record::kCode, code);
  Put(rec, record::kState, state);
  IoStatus w;
  {
    ListLock lock(UnitPath(unit), true);
    // The block ends the lock right after the write, so other programs do not wait while the error
    // message is shown.
    w = WriteRecord(unit, number, rec);
  }
  if (!w.ok())
    tessera::Error_Message("Die Position " + std::to_string(number) + " konnte nicht in " + UnitName(unit) +
                           " geschrieben werden: " + Utf8ToCp850(w.message()));
  tessera::Aktualisieren_VendrixQXManager();
}

void Plrr(std::int32_t number, std::int32_t unit, Text<20>& flags, std::array<std::int16_t, 15>& values,
          std::array<float, 15>& reals, Text<50>& text1, Text<50>& text2, Text<34>& state, Text<16>& name,
          Text<5>& code) {
  const VdxPos& p = vdx_pos();
  std::string rec;
  if (p.user1 && p.loaded) {
    rec = std::string(CachedRecord(number));
  } else if (!ReadRecord(unit, number, rec).ok()) {
    // An empty record decodes to blank texts, so a failed read does not leave an earlier
    // position's data in the outputs.
    rec.clear();
  }
  PositionRecord r;
  DecodePositionRecord(rec, r);
  flags = r.flags;
  for (std::size_t i = 0; i < 12; ++i) values[i] = static_cast<std::int16_t>(r.values[i]);
  // The incoming value 13 matters: it becomes 4 when it is above 0 or when the version has a point
  // as its second character, as in "7.1", and otherwise stays as passed. Callers should set it
  // before the call.
  if (r.version[1] == '.' || values[12] > 0) values[12] = 4;
  values[13] = static_cast<std::int16_t>(r.values[13]);
  values[14] = static_cast<std::int16_t>(r.values[14]);
  VdxMqw& m = vdx_mqw();
  m.userText = r.user;
  m.creatorText = r.creator;
  m.creationDate = r.created;
  m.modificationDate = r.modified;
  if (!IsValidDate(r.created.view()) || !IsValidDate(r.modified.view())) {
    // A record of an older program: nobody has it, its creator is unknown
    // and its dates are those of its input file.
    m.userText = Text<50>(std::string(1, '\0'));
    m.creatorText = Text<50>(std::string("undefined") + '\0');
    Text<14> input;
    std::int32_t s = 0;
    Posnsr(number, 1, input, s);
    Text<25> date;
    // When no file name can be formed, both dates stay blank.
    if (s == 0) tessera::modify_date(SlotPath(2) + std::string(input.trimmed()) + '\0', date);
    m.modificationDate = date;
    m.creationDate = date;
  }
  text1 = r.text1;
  text2 = r.text2;
  state = r.state;
  name = r.name;
  code = r.code;
  // The record holds no reals. Zeroing them also means that values passed straight on to Plwr keep
  // the stored user and dates.
  reals.fill(0.0f);
}

// The unit is not used, so the list has to be loaded first. Pages start at 1, and entries past the
// end of the list are reported as free.
void Porr(std::int32_t page, std::int32_t, std::array<Text<16>, 20>& names, std::array<Text<5>, 20>& codes) {
  for (std::int32_t e = 0; e < kPositionsPerPage; ++e) {
    const std::int32_t n = kPositionsPerPage * (page - 1) + e + 1;
    const std::string_view rec = CachedRecord(n);
    const auto i = static_cast<std::size_t>(e);
    if (rec.empty() || IsFreeRecord(rec)) {
      names[i] = Text<16>(kFreeEntryMark);
      codes[i] = rec.empty() ? Text<5>() : Take<5>(rec, record::kCode);
      continue;
    }
    names[i] = Take<16>(rec, record::kName);
    codes[i] = Take<5>(rec, record::kCode);
  }
}

void Possr(std::int32_t unit, std::int32_t pages, std::int32_t mode, std::int32_t& freeCount, std::int32_t& result,
           std::int32_t& position, Text<5>& codeOut, const Text<16>& name, std::int32_t& codeIndex,
           const std::array<Text<5>, 5>& codes) {
  result = 0;
  position = 0;
  // These modes search nothing and return with result and position 0; freeCount keeps the caller's
  // value.
  if (mode == 2 || mode == 6 || mode == 7) return;
  if (mode == kCountFree || mode == kNewName || mode == kFindName) freeCount = 0;
  bool matched = false;
  std::array<Text<16>, 20> names;
  std::array<Text<5>, 20> pcodes;
  std::int32_t n = 0;
  for (std::int32_t page = 1; page <= pages; ++page) {
    Porr(page, unit, names, pcodes);
    for (std::size_t e = 0; e < 20; ++e) {
      ++n;
      const bool free = names[e] == kFreeEntryMark;
      switch (mode) {
        case kCountFree:
          if (free) ++freeCount;
          break;
        // The search runs on after the first free entry because the name may still turn up later.
        // A result of 1 means the name is taken, and position is of use only with result 0.
        case kNewName:
          if (free) {
            ++freeCount;
            if (position == 0) position = n;
          }
          if (!free && names[e] == name) {
            matched = true;
            result = 1;
            position = 0;
          }
          break;
        case kFindWithCode:
        case kFindRegularSave:
        case kFindWithCode5: {
          if (free || !(names[e] == name)) break;
          if (mode == kFindRegularSave) {
            const std::string_view rec = CachedRecord(n);
            // Value 15 starts at 20 + 14 * 5 = 90. The text itself is compared, so only a 0
            // written right-aligned in five characters passes.
            if (rec.size() < 95 || rec.substr(90, 5) != "    0") break;
          }
          for (std::size_t c = 0; c < 5; ++c) {
            // Blank codes are skipped, since they would match an entry without a code. codeIndex
            // counts from 1; when no code fits, the search goes on to later entries of the same
            // name.
            if (!codes[c].blank() && pcodes[e] == codes[c]) {
              codeIndex = static_cast<std::int32_t>(c + 1);
              codeOut = codes[c];
              position = n;
              result = 0;
              return;
            }
          }
          break;
        }
        // A hit returns at once, so freeCount then covers only the entries before it. Without a
        // hit, position is the first free entry.
        case kFindName:
          if (free) {
            ++freeCount;
            if (position == 0) position = n;
          } else if (names[e] == name) {
            result = 1;
            position = n;
            return;
          }
          break;
        default:
          return;
      }
    }
  }
  // Reached only when no search returned early: 3 means that there is no free entry, 2 that no
  // entry had the name together with one of the codes.
  switch (mode) {
    case kNewName:
      if (!matched && position == 0) result = 3;
      break;
    case kFindWithCode:
    case kFindRegularSave:
    case kFindWithCode5:
      result = 2;
      position = 0;
      break;
    case kFindName:
      if (position == 0) result = 3;
      break;
    default:
      break;
  }
}

}  // namespace vx::project
