/*
 * Keeps the bindings of a project's positions and the reactions they offer each other in files,
 * and checks that both still agree. One process-wide bind table is opened for reading or writing,
 * filled or read by index, and freed; load stores are parsed into a table of handles, through
 * which callers ask for names and values. Source names become file names through the position list
 * of the project directory. The tree check ties these together: it follows the bindings from
 * source to source and compares each with the store it was taken from. Paths are DOS paths and
 * texts are blank-padded code page 850.
 */
#include "platform/vexostore/vexostore.h"

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/io_error.h"
#include "runtime/le.h"
#include "runtime/text.h"
#include "runtime/textfile.h"

namespace vx::vexostore {
namespace {

// A fixed size for each binding (64 + 260 = 324 bytes) lets a reader check the count against the
// file length before it allocates anything.
constexpr std::size_t kEntrySize = kBindRecordSize + kSourceTextSize;
// A bind file cannot hold more bindings than any table of the suite has cells.
constexpr std::int32_t kMaxBindings = 1 << 20;

// A new binding has a zeroed record and a blank text, so an entry that is never set is still
// written with defined bytes.
struct Binding {
  BindRecord record{};
  std::string text = std::string(kSourceTextSize, ' ');
};

// There is one table for the process, so opening another bind file drops the one before. The mode
// decides which calls are accepted: the Get calls need mode 1 and serialized, the Set calls mode
// 0.
struct BindState {
  std::mutex mu;
  std::string file;  // DOS path
  int mode = -1;     // 1 reading, 0 writing, -1 idle
  bool serialized = false;
  std::vector<Binding> bindings;
};
BindState& bindState() {
  static BindState s;
  return s;
}

// Handles index the map and start at 1, which leaves 0 free to mean "no store".
struct StoreState {
  std::mutex mu;
  std::int32_t next = 1;
  std::map<std::int32_t, LoadStoreContents> stores;
};
StoreState& storeState() {
  static StoreState s;
  return s;
}

// Ends a text at its first NUL, so leftovers in a fixed-width buffer are ignored: "Decke D1", NUL,
// "garbage" gives "Decke D1".
std::string_view CutAtNul(std::string_view s) {
  const std::size_t n = s.find('\0');
  return n == std::string_view::npos ? s : s.substr(0, n);
}

// The bytes of name blank-padded into out; returns the name's length.
std::int32_t PutName(std::string_view name, std::span<char> out) {
  // A longer name is cut to the field. The length returned is that of the trimmed part that was
  // copied, so an empty name blanks the field and gives 0.
  const std::size_t n = std::min(name.size(), out.size());
  if (n) std::memcpy(out.data(), name.data(), n);
  for (std::size_t i = n; i < out.size(); ++i) out[i] = ' ';
  return static_cast<std::int32_t>(Trimmed(name.substr(0, n)).size());
}

// Missing is kept apart from failed because callers treat them differently: a position without a
// store or bind file is normal for some of them, an unreadable file is not.
enum class ReadResult { kOk, kMissing, kFailed };
ReadResult ReadDosFile(std::string_view dosPath, std::string& data) {
  const auto path = ResolveDosPath(CutAtNul(dosPath));
  if (!path) return ReadResult::kFailed;
  std::error_code ec;
  if (!std::filesystem::exists(*path, ec)) return ReadResult::kMissing;
  return ReadFile(*path, data) ? ReadResult::kOk : ReadResult::kFailed;
}

std::int16_t WriteDosFile(std::string_view dosPath, std::string_view data) {
  const auto path = ResolveDosPath(CutAtNul(dosPath));
  if (!path) return kCannotOpen;
  // Cleared so that an error number from an earlier call is not taken for the reason of this
  // failure.
  errno = 0;
  const std::string reason = WriteFileAtomic(*path, data);
  if (reason.empty()) return kOk;
  // A full disk is told apart as kNoMemory; other failures give kCannotOpen.
  return IoCodeFromErrno(errno) == IoCode::kDiskFull ? kNoMemory : kCannotOpen;
}

// ---- position list of a project directory --------------------------------

constexpr std::size_t kPlannRecord = 400;
// The name has 16 bytes, so the 5 bytes of the code follow it directly at 345 + 16 = 361.
constexpr std::size_t kPlannName = 345;
constexpr std::size_t kPlannCode = 361;

struct PositionEntry {
  std::int32_t number = 0;
  std::string name;  // trimmed
  std::string code;  // trimmed
};

// dir is the directory with its trailing backslash (may be empty).
std::vector<PositionEntry> ReadPositions(const std::string& dir) {
  std::vector<PositionEntry> out;
  std::string data;
  if (ReadDosFile(dir + "PLANN", data) != ReadResult::kOk) return out;
  // An incomplete record at the end is ignored. The number comes from the place in the file,
  // counted from 1, and not from the entries kept: with an empty second record the third is still
  // position 3.
  for (std::size_t r = 0; (r + 1) * kPlannRecord <= data.size(); ++r) {
    const std::string_view rec(data.data() + r * kPlannRecord, kPlannRecord);
    PositionEntry e;
    e.number = static_cast<std::int32_t>(r + 1);
    e.name = std::string(Trimmed(rec.substr(kPlannName, 16)));
    e.code = std::string(Trimmed(rec.substr(kPlannCode, 5)));
    if (!e.name.empty()) out.push_back(std::move(e));
  }
  return out;
}

// The directory keeps its separator so that a file name can be appended directly: "P:\proj\Decke
// D1" splits into "P:\proj\" and "Decke D1". Without a backslash or colon the directory is empty.
void SplitPath(std::string_view path, std::string& dir, std::string& last) {
  path = Trimmed(CutAtNul(path));
  const std::size_t b = path.find_last_of("\\:");
  dir = b == std::string_view::npos ? std::string() : std::string(path.substr(0, b + 1));
  last = std::string(b == std::string_view::npos ? path : path.substr(b + 1));
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The position number of a data-file name "datPPPP" or "datPPPP.kkk"; 0 else.
std::int32_t DataFileNumber(std::string_view name) {
  // Only two lengths fit: 7 for the bare stem and 11 with a dot and three more characters.
  // "dat0003.017" gives 3.
  if (name.size() != 7 && !(name.size() == 11 && name[7] == '.')) return 0;
  if (Lower(name[0]) != 'd' || Lower(name[1]) != 'a' || Lower(name[2]) != 't') return 0;
  std::int32_t n = 0;
  for (std::size_t i = 3; i < 7; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

// ---- load-store text ------------------------------------------------------

bool HasControl(std::string_view s) {
  // The unsigned type matters: as signed values, code page 850 letters from 0x80 up would be
  // negative and count as control characters.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Control characters are refused because a line break inside a name would split its line in the
// store file.
bool NameOk(std::string_view s, std::size_t width) { return s.size() <= width && !HasControl(s); }

std::string ToUtf8(std::string_view cp850) { return Cp850ToUtf8(Trimmed(cp850)); }

// Reads a decimal integer token from s at i (advancing past it and one blank).
bool TakeInt(std::string_view s, std::size_t& i, std::int32_t& v) {
  const char* b = s.data() + i;
  const char* e = s.data() + s.size();
  // A sign is accepted here; whether the number is in range is left to CheckLoadStore. Digits must
  // end at a blank or at the end of the line, so "1x" is refused.
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p == b) return false;
  i = static_cast<std::size_t>(p - s.data());
  if (i < s.size()) {
    if (s[i] != ' ') return false;
    ++i;
  }
  return true;
}

bool TakeReal(std::string_view s, std::size_t& i, double& v) {
  const char* b = s.data() + i;
  const char* e = s.data() + s.size();
  auto [p, ec] = std::from_chars(b, e, v);
  // from_chars also reads "inf" and "nan", hence the test for a finite value. It knows only the
  // decimal point: for "1,5" it stops at the comma, which is not a blank, and the line is refused.
  if (ec != std::errc() || p == b || !std::isfinite(v)) return false;
  i = static_cast<std::size_t>(p - s.data());
  if (i < s.size()) {
    if (s[i] != ' ') return false;
    ++i;
  }
  return true;
}

// The rest of the line as a code page 850 name of at most width bytes.
bool TakeName(std::string_view s, std::size_t i, std::size_t width, std::string& name) {
  bool lossy = false;
  name = Utf8ToCp850(i < s.size() ? s.substr(i) : std::string_view(), &lossy);
  return NameOk(name, width);
}

std::string Real(double v) {
  // Without a precision, to_chars writes the shortest text that reads back to the same double. The
  // check for changed values relies on this, as it compares bits.
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

// A missing file and one of zero bytes both count as "no store yet": the result is true with empty
// set, and c is left alone. False means that the file is there but unreadable or damaged.
bool ReadStoreFile(std::string_view file, LoadStoreContents& c, bool& empty) {
  std::string data;
  empty = false;
  const ReadResult r = ReadDosFile(file, data);
  if (r == ReadResult::kMissing || (r == ReadResult::kOk && data.empty())) {
    empty = true;
    return true;
  }
  if (r != ReadResult::kOk) return false;
  return ParseLoadStore(data, c);
}

template <class F>
std::int32_t WithHandle(std::int32_t handle, F&& f) {
  // f runs with the lock held, so it must not call another function that uses the store table; the
  // mutex is not recursive. References into the store must not outlive f either, since another
  // call may free the handle.
  StoreState& s = storeState();
  std::lock_guard lock(s.mu);
  auto it = s.stores.find(handle);
  if (it == s.stores.end()) return kBadIndex;
  return f(it->second);
}

}  // namespace

// ---- bind files ------------------------------------------------------------

std::int16_t InitBindData(std::string_view bindFile, std::int32_t mode, std::int32_t& count) {
  BindState& s = bindState();
  std::lock_guard lock(s.mu);
  // The old state is dropped before anything is checked, so after a failure the module is idle and
  // the Get and Set calls are refused.
  s.bindings.clear();
  s.serialized = false;
  s.mode = -1;
  s.file = std::string(Trimmed(CutAtNul(bindFile)));
  if (mode == 0) {
    if (count < 0 || count > kMaxBindings) return kBadIndex;
    // The file must be one that can be written: its directory exists.
    const auto path = ResolveDosPath(s.file);
    std::error_code ec;
    // Nothing is written yet. A path that cannot be written is reported here, before the caller
    // fills in its bindings; a path without a directory part is looked up in the current
    // directory.
    if (!path || s.file.empty() || !std::filesystem::is_directory(path->parent_path().empty() ? "." : path->parent_path(), ec))
      return kCannotOpen;
    s.bindings.resize(static_cast<std::size_t>(count));
    s.mode = 0;
    return kOk;
  }
  if (mode != 1) return kBadIndex;
  std::string data;
  const ReadResult r = ReadDosFile(s.file, data);
  if (r != ReadResult::kOk) return kCannotOpen;
  // An empty file is a valid table without bindings.
  if (data.empty()) {
    count = 0;
    s.mode = 1;
    return kOk;
  }
  ByteReader in(data);
  std::string magic;
  std::int32_t n = 0;
  if (!in.text(4, magic) || magic != kBindMagic) return kOldVersion;
  // The length must match exactly, so both a cut file and a trailing byte are refused. As the
  // check comes before the vector is made, a false count cannot ask for more entries than the file
  // holds.
  if (!in.i32(n) || n < 0 || n > kMaxBindings ||
      in.remaining() != static_cast<std::size_t>(n) * kEntrySize)
    return kOldVersion;
  std::vector<Binding> bindings(static_cast<std::size_t>(n));
  for (Binding& b : bindings) {
    std::string rec;
    if (!in.text(kBindRecordSize, rec) || rec.size() != kBindRecordSize || !in.text(kSourceTextSize, b.text))
      return kOldVersion;
    std::copy(rec.begin(), rec.end(), b.record.begin());
  }
  if (!in.ok()) return kOldVersion;
  // Table, mode and count are set only after the whole file has been read; until then count keeps
  // the caller's value.
  s.bindings = std::move(bindings);
  s.mode = 1;
  count = n;
  return kOk;
}

std::int16_t LoadBindSerializeData(std::int32_t mode) {
  BindState& s = bindState();
  std::lock_guard lock(s.mu);
  if (mode == 1) {
    if (s.mode != 1) return kCannotOpen;
    // InitBindData has already read the file, so this step only opens the table to the Get calls.
    s.serialized = true;
    return kOk;
  }
  if (mode != 0 || s.mode != 0) return kCannotOpen;
  std::string data;
  ByteWriter out(data);
  out.bytes(kBindMagic).i32(static_cast<std::int32_t>(s.bindings.size()));
  for (const Binding& b : s.bindings)
    out.bytes(std::string_view(b.record.data(), kBindRecordSize)).text(b.text, kSourceTextSize);
  // The table stays in write mode after this, whether the write worked or not, until LoadBindFree
  // or the next InitBindData.
  return WriteDosFile(s.file, data);
}

std::int16_t GetIBindStructData(std::int32_t index, BindRecord& record) {
  BindState& s = bindState();
  std::lock_guard lock(s.mu);
  if (s.mode != 1 || !s.serialized) return kCannotOpen;
  if (index < 0 || static_cast<std::size_t>(index) >= s.bindings.size()) return kBadIndex;
  record = s.bindings[static_cast<std::size_t>(index)].record;
  return kOk;
}

std::int16_t GetIPathName(std::int32_t index, std::span<char> text) {
  BindState& s = bindState();
  std::lock_guard lock(s.mu);
  if (s.mode != 1 || !s.serialized) return kCannotOpen;
  if (index < 0 || static_cast<std::size_t>(index) >= s.bindings.size()) return kBadIndex;
  PutName(s.bindings[static_cast<std::size_t>(index)].text, text);
  return kOk;
}

std::int16_t SetIBindStructData(std::int32_t index, const BindRecord& record) {
  BindState& s = bindState();
  std::lock_guard lock(s.mu);
  if (s.mode != 0) return kCannotOpen;
  if (index < 0 || static_cast<std::size_t>(index) >= s.bindings.size()) return kBadIndex;
  s.bindings[static_cast<std::size_t>(index)].record = record;
  return kOk;
}

std::int16_t SetIPathName(std::int32_t index, std::string_view text) {
  BindState& s = bindState();
  std::lock_guard lock(s.mu);
  if (s.mode != 0) return kCannotOpen;
  if (index < 0 || static_cast<std::size_t>(index) >= s.bindings.size()) return kBadIndex;
  // Padded with blanks, so that no byte behind a NUL in the caller's buffer gets into the file.
  s.bindings[static_cast<std::size_t>(index)].text = Padded(CutAtNul(text), kSourceTextSize);
  return kOk;
}

void LoadBindFree() {
  BindState& s = bindState();
  std::lock_guard lock(s.mu);
  s.bindings.clear();
  s.bindings.shrink_to_fit();
  s.mode = -1;
  s.serialized = false;
  s.file.clear();
}

// ---- positions -----------------------------------------------------------

std::int32_t Get_Position_File(std::string_view sourcePath, std::span<char> file) {
  std::string dir, name;
  SplitPath(sourcePath, dir, name);
  // Blanked first, so each failing return below leaves a defined field and not the result of an
  // earlier call.
  PutName("", file);
  if (name.empty()) return 0;
  for (const PositionEntry& e : ReadPositions(dir)) {
    // Names are compared with exact case, and the first match in the list decides.
    if (e.name != name) continue;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(e.number % 10000));
    const std::string stem = dir + "dat" + digits;
    // A stem that does not fit is refused, because a cut path would name another file.
    if (stem.size() > file.size()) return 0;
    return PutName(stem, file);
  }
  return 0;
}

std::int32_t Get_Position_Name(std::string_view path, std::span<char> name, std::span<char> code) {
  std::string dir, last;
  SplitPath(path, dir, last);
  PutName("", name);
  PutName("", code);
  if (last.empty()) return 0;
  const std::int32_t number = DataFileNumber(last);
  for (const PositionEntry& e : ReadPositions(dir)) {
    // A last part shaped like a data file is looked up by number, anything else by name:
    // "dat0003.017" finds record 3, "Wand W1" the record of that name. Number 0 means that it was
    // no data-file name.
    if (number ? e.number != number : e.name != last) continue;
    PutName(e.code, code);
    return PutName(e.name, name);
  }
  return 0;
}

std::vector<ProjectPosition> ProjectPositions(std::string_view projectDirectory) {
  std::vector<ProjectPosition> out;
  for (PositionEntry& e : ReadPositions(std::string(Trimmed(CutAtNul(projectDirectory)))))
    out.push_back({e.number, std::move(e.name), std::move(e.code)});
  return out;
}

// ---- load stores ------------------------------------------------------------

std::int16_t CheckLoadStore(const LoadStoreContents& c) {
  if (!NameOk(c.volume, 64) || !NameOk(c.group, 64) || !NameOk(c.project, 38) ||
      !NameOk(c.positionName, 16) || !NameOk(c.inputDate, 25) || c.positionNumber < 1)
    return kBadIndex;
  std::set<std::int32_t> supports, loads;
  for (const StoreSupport& s : c.supports)
    if (s.number < 1 || !NameOk(s.name, 16) || !supports.insert(s.number).second) return kBadIndex;
  for (const StoreLoad& l : c.loads)
    if (l.number < 1 || !NameOk(l.name, 16) || !loads.insert(l.number).second) return kBadIndex;
  std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t>> reactions;
  for (const StoreReaction& r : c.reactions) {
    // Both sets are complete at this point, so a reaction may only refer to a support and a load
    // that the store lists.
    if (r.reaction < 1 || !supports.count(r.support) || !loads.count(r.load)) return kBadIndex;
    if (r.kind < 1 || r.kind > 3 || !std::isfinite(r.value) || !NameOk(r.name, 16)) return kBadIndex;
    if (!reactions.insert({r.support, r.load, r.reaction}).second) return kBadIndex;
  }
  return kOk;
}

// One line for each item: a key, its numbers and the name last, since a name may contain blanks. A
// reaction reads "REACTION 1 1 1 1 12.345678901234567 Auflager": support, load, reaction, kind,
// value, name. The file is UTF-8, while the contents in memory are code page 850.
std::string FormatLoadStore(const LoadStoreContents& c) {
  std::vector<std::string> lines;
  lines.emplace_back(kStoreMagic);
  lines.push_back("VOLUME " + ToUtf8(c.volume));
  lines.push_back("GROUP " + ToUtf8(c.group));
  lines.push_back("PROJECT " + ToUtf8(c.project));
  lines.push_back("POSITION " + std::to_string(c.positionNumber) + " " + ToUtf8(c.positionName));
  lines.push_back("INPUT " + ToUtf8(c.inputDate));
  for (const StoreSupport& s : c.supports) lines.push_back("SUPPORT " + std::to_string(s.number) + " " + ToUtf8(s.name));
  for (const StoreLoad& l : c.loads) lines.push_back("LOAD " + std::to_string(l.number) + " " + ToUtf8(l.name));
  for (const StoreReaction& r : c.reactions)
    lines.push_back("REACTION " + std::to_string(r.support) + " " + std::to_string(r.load) + " " +
                    std::to_string(r.reaction) + " " + std::to_string(r.kind) + " " + Real(r.value) + " " +
                    ToUtf8(r.name));
  return JoinTextLines(lines);
}

bool ParseLoadStore(std::string_view text, LoadStoreContents& out) {
  const std::vector<std::string> lines = SplitTextLines(text);
  if (lines.empty() || lines[0] != kStoreMagic) return false;
  LoadStoreContents c;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    const std::size_t sp = line.find(' ');
    const std::string_view key = line.substr(0, sp);
    // A key without a blank behind it has an empty rest. i moves on from here over the numbers,
    // and what is left is the name.
    const std::size_t at = sp == std::string_view::npos ? line.size() : sp + 1;
    std::size_t i = at;
    bool ok = true;
    if (key == "VOLUME") {
      ok = TakeName(line, at, 64, c.volume);
    } else if (key == "GROUP") {
      ok = TakeName(line, at, 64, c.group);
    } else if (key == "PROJECT") {
      ok = TakeName(line, at, 38, c.project);
    } else if (key == "INPUT") {
      ok = TakeName(line, at, 25, c.inputDate);
    } else if (key == "POSITION") {
      ok = TakeInt(line, i, c.positionNumber) && TakeName(line, i, 16, c.positionName);
    } else if (key == "SUPPORT") {
      StoreSupport s;
      ok = TakeInt(line, i, s.number) && TakeName(line, i, 16, s.name);
      c.supports.push_back(std::move(s));
    } else if (key == "LOAD") {
      StoreLoad l;
      ok = TakeInt(line, i, l.number) && TakeName(line, i, 16, l.name);
      c.loads.push_back(std::move(l));
    } else if (key == "REACTION") {
      StoreReaction r;
      ok = TakeInt(line, i, r.support) && TakeInt(line, i, r.load) && TakeInt(line, i, r.reaction) &&
           TakeInt(line, i, r.kind) && TakeReal(line, i, r.value) && TakeName(line, i, 16, r.name);
      c.reactions.push_back(std::move(r));
    } else {
      // An unknown key fails the whole read, so a new kind of line also needs a new header if
      // older readers are to recognise it.
      ok = false;
    }
    if (!ok) return false;
  }
  // References are checked only after the last line, so a reaction may stand before its support.
  // The caller's object changes only when everything holds.
  if (CheckLoadStore(c) != kOk) return false;
  out = std::move(c);
  return true;
}

std::int16_t WriteLoadStore(std::string_view loadStoreFile, const LoadStoreContents& c) {
  // Refused before the file is opened, which leaves an existing store as it was.
  if (CheckLoadStore(c) != kOk) return kBadIndex;
  return WriteDosFile(loadStoreFile, FormatLoadStore(c));
}

std::int16_t LoadSerializeData(std::int32_t mode, std::string_view loadStoreFile, std::int32_t& handle) {
  // Set first, so that a failure never leaves an old handle in the caller's variable. A missing or
  // empty store returns kOk and keeps this 0; callers have to test both status and handle.
  handle = 0;
  if (mode != 1) return kBadIndex;
  LoadStoreContents c;
  bool empty = false;
  if (!ReadStoreFile(loadStoreFile, c, empty)) return kOldVersion;
  if (empty) return kOk;
  StoreState& s = storeState();
  std::lock_guard lock(s.mu);
  if (s.next < 1) s.next = 1;
  handle = s.next++;
  s.stores.emplace(handle, std::move(c));
  return kOk;
}

void LoadFreeData(std::int32_t handle) {
  StoreState& s = storeState();
  std::lock_guard lock(s.mu);
  // Erasing an unknown handle or 0 does nothing, so callers may free without asking whether the
  // load succeeded.
  s.stores.erase(handle);
}

std::int16_t LoadGetReactionValue(std::int32_t support, std::int32_t load, std::int32_t reaction,
                                  double& value, std::int32_t handle) {
  // value is written only when the reaction is found; for an unknown handle or reaction the
  // caller's number stays.
  return static_cast<std::int16_t>(WithHandle(handle, [&](const LoadStoreContents& c) -> std::int32_t {
    for (const StoreReaction& r : c.reactions)
      if (r.support == support && r.load == load && r.reaction == reaction) {
        value = r.value;
        return kOk;
      }
    return kBadIndex;
  }));
}

namespace {
// Reads and parses the whole file for one name and leaves no handle behind. It returns the length
// of the name, 0 when there is no store, and kOldVersion when it cannot be read.
template <class Pick>
std::int32_t StoreFileName(std::string_view file, std::span<char> name, Pick pick) {
  PutName("", name);
  LoadStoreContents c;
  bool empty = false;
  if (!ReadStoreFile(file, c, empty)) return kOldVersion;
  if (empty) return 0;
  return PutName(pick(c), name);
}
}  // namespace

std::int32_t Get_Volume_Name(std::string_view f, std::span<char> name) {
  return StoreFileName(f, name, [](const LoadStoreContents& c) { return c.volume; });
}
std::int32_t Get_Gruppe_Name(std::string_view f, std::span<char> name) {
  return StoreFileName(f, name, [](const LoadStoreContents& c) { return c.group; });
}
std::int32_t Get_Project_Name(std::string_view f, std::span<char> name) {
  return StoreFileName(f, name, [](const LoadStoreContents& c) { return c.project; });
}

std::int32_t LoadGetSupportName(std::int32_t support, std::span<char> name, std::int32_t handle) {
  PutName("", name);
  return WithHandle(handle, [&](const LoadStoreContents& c) -> std::int32_t {
    for (const StoreSupport& s : c.supports)
      if (s.number == support) return PutName(s.name, name);
    return kBadIndex;
  });
}

std::int32_t LoadGetLoadName(std::int32_t load, std::span<char> name, std::int32_t handle) {
  PutName("", name);
  return WithHandle(handle, [&](const LoadStoreContents& c) -> std::int32_t {
    for (const StoreLoad& l : c.loads)
      if (l.number == load) return PutName(l.name, name);
    return kBadIndex;
  });
}

std::int32_t LoadGetReactionName(std::int32_t support, std::int32_t load, std::int32_t reaction,
                                 std::int32_t& kind, std::span<char> name, std::int32_t handle) {
  PutName("", name);
  return WithHandle(handle, [&](const LoadStoreContents& c) -> std::int32_t {
    for (const StoreReaction& r : c.reactions)
      if (r.support == support && r.load == load && r.reaction == reaction) {
        // kind is set only on a match, whereas the name field has been blanked in any case.
        kind = r.kind;
        return PutName(r.name, name);
      }
    return kBadIndex;
  });
}

std::int32_t LoadGetInputDate(std::int32_t handle, std::span<char> date) {
  PutName("", date);
  return WithHandle(handle, [&](const LoadStoreContents& c) { return PutName(c.inputDate, date); });
}

bool LoadGetContents(std::int32_t handle, LoadStoreContents& out) {
  return WithHandle(handle, [&](const LoadStoreContents& c) {
           // Copied while the lock is held, so the caller's object stays valid after the handle is
           // freed.
           out = c;
           return kOk;
         }) == kOk;
}

// ---- the tree of bindings ----------------------------------------------------

namespace {

// Little-endian, put together from the highest byte down. The cast to unsigned char keeps bytes
// from 0x80 up from spreading their sign over the other bits.
std::int32_t RecordInt(const BindRecord& r, std::size_t at) {
  std::uint32_t u = 0;
  for (int b = 3; b >= 0; --b) u = (u << 8) | static_cast<unsigned char>(r[at + static_cast<std::size_t>(b)]);
  return static_cast<std::int32_t>(u);
}

double RecordReal(const BindRecord& r, std::size_t at) {
  std::uint64_t u = 0;
  for (int b = 7; b >= 0; --b) u = (u << 8) | static_cast<unsigned char>(r[at + static_cast<std::size_t>(b)]);
  double d = 0;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

// DOS names ignore case, so paths are folded before they are compared or remembered; otherwise a
// loop through another spelling would go unnoticed.
std::string Folded(std::string_view s) {
  std::string out(Trimmed(CutAtNul(s)));
  for (char& c : out) c = Lower(c);
  return out;
}

// A source text that stays inside the project directory: a relative name
// without a drive, a leading backslash or a ".." component.
bool InsideProject(std::string_view text) {
  if (text.empty() || text.find(':') != std::string_view::npos || text.front() == '\\' || text.front() == '/')
    return false;
  std::size_t i = 0;
  // The bound includes the end of the text, so the part behind the last separator is tested too.
  // Only a whole component of two dots is refused: "..\other\B" fails, "A..B" passes.
  while (i <= text.size()) {
    const std::size_t e = std::min(text.find_first_of("\\/", i), text.size());
    if (text.substr(i, e - i) == "..") return false;
    i = e + 1;
  }
  return true;
}

// Walks the bindings depth first and stops at the first error. A changed value is no such error:
// it is noted and reported as -13 only when the rest of the tree holds. An object serves one
// check, since stack_ is not unwound after an error.
class TreeWalk {
 public:
  explicit TreeWalk(const ModifyDate& date) : date_(date) {}

  std::int16_t Run(const std::string& bindFile, std::string& s1, std::string& s2) {
    std::int16_t r = Walk(bindFile);
    if (r == 0 && staleFound_) {
      r = -13;
      s1_ = staleS1_;
      s2_ = staleS2_;
    }
    s1 = s1_;
    s2 = s2_;
    return r;
  }

 private:
  std::int16_t Fail(std::int16_t status, std::string s1, std::string s2 = {}) {
    s1_ = std::move(s1);
    s2_ = std::move(s2);
    return status;
  }

  // Reads the bind file itself instead of through InitBindData, so a check leaves the bind table
  // that is currently open undisturbed.
  std::int16_t Walk(const std::string& bind) {
    std::string data;
    const ReadResult read = ReadDosFile(bind, data);
    // A position without a bind file takes nothing over, which ends this branch.
    if (read == ReadResult::kMissing) return 0;
    if (read != ReadResult::kOk) return Fail(kCannotOpen, bind);
    std::vector<Binding> bindings;
    if (!data.empty()) {
      ByteReader in(data);
      std::string magic;
      std::int32_t n = 0;
      if (!in.text(4, magic) || magic != kBindMagic || !in.i32(n) || n < 0 || n > kMaxBindings ||
          in.remaining() != static_cast<std::size_t>(n) * kEntrySize)
        return Fail(kCannotOpen, bind);
      bindings.resize(static_cast<std::size_t>(n));
      for (Binding& b : bindings) {
        std::string rec;
        if (!in.text(kBindRecordSize, rec) || !in.text(kSourceTextSize, b.text)) return Fail(kCannotOpen, bind);
        std::copy(rec.begin(), rec.end(), b.record.begin());
      }
    }
    std::string dir, last;
    SplitPath(bind, dir, last);
    stack_.push_back(Folded(bind));
    for (const Binding& b : bindings) {
      if (RecordInt(b.record, 12) <= 0) continue;  // not taken over
      const std::string text(Trimmed(CutAtNul(b.text)));
      if (!InsideProject(text)) return Fail(kCannotOpen, text);
      char stem[kSourceTextSize + 1] = {};
      // The source is looked up in the directory of the bind file at hand, not in that of the
      // root. One more byte than the field offered keeps stem zero-terminated.
      const std::int32_t n = Get_Position_File(dir + text, std::span<char>(stem, kSourceTextSize));
      if (n <= 0) return Fail(kCannotOpen, dir + text);
      const std::string base(stem, static_cast<std::size_t>(n));
      const std::string input = base + ".001", store = base + ".017", sourceBind = base + ".016";
      // Tested before any file of the source is read, because going down again would never end. If
      // A takes from B, B from C and C from A, the walk meets A here while its bind file is still
      // on the stack.
      for (const std::string& on : stack_)
        if (on == Folded(sourceBind)) return Fail(-10, input);
      std::string bytes;
      if (ReadDosFile(input, bytes) != ReadResult::kOk) return Fail(kCannotOpen, input);
      LoadStoreContents c;
      const ReadResult sr = ReadDosFile(store, bytes);
      if (sr == ReadResult::kMissing || (sr == ReadResult::kOk && bytes.empty())) return Fail(-11, input, bind);
      if (sr != ReadResult::kOk || !ParseLoadStore(bytes, c)) return Fail(kCannotOpen, store);
      // The store must carry the date of the present input; a differing date means that the source
      // has changed since it was calculated. Without a callback no store counts as current.
      if (!date_ || c.inputDate != std::string(Trimmed(date_(input)))) return Fail(-11, input, bind);
      const std::int32_t support = RecordInt(b.record, 16), load = RecordInt(b.record, 20),
                         reaction = RecordInt(b.record, 24);
      const StoreReaction* found = nullptr;
      for (const StoreReaction& r : c.reactions)
        if (r.support == support && r.load == load && r.reaction == reaction) found = &r;
      if (!found) return Fail(-12, store, bind);
      const double held = RecordReal(b.record, 40);
      // Compared bit by bit, without a tolerance; the store text keeps each bit, so an unchanged
      // value matches. Only the first difference is kept, and the walk goes on, as a graver status
      // may follow.
      if (std::memcmp(&held, &found->value, sizeof held) != 0 && !staleFound_) {
        staleFound_ = true;
        staleS1_ = store;
        staleS2_ = bind;
      }
      // A source shared by several positions is walked once. That is enough, because a walk that
      // returned 0 has found no loop or error below it. The bindings to it are still compared each
      // time, above.
      if (done_.insert(Folded(sourceBind)).second) {
        const std::int16_t r = Walk(sourceBind);
        if (r != 0) return r;
      }
    }
    stack_.pop_back();
    return 0;
  }

  // Only a reference, so the callback must outlive the walk; CheckTree uses the object within a
  // single expression.
  const ModifyDate& date_;
  std::vector<std::string> stack_;
  std::set<std::string> done_;
  bool staleFound_ = false;
  std::string staleS1_, staleS2_, s1_, s2_;
};

}  // namespace

std::int16_t CheckTree(std::string_view bindFile, std::string& s1, std::string& s2, const ModifyDate& date) {
  s1.clear();
  s2.clear();
  // Memory that runs out during the walk becomes a status, so that this exception does not reach
  // the caller.
  try {
    return TreeWalk(date).Run(std::string(Trimmed(CutAtNul(bindFile))), s1, s2);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

}  // namespace vx::vexostore
