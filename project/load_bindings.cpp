/*
 * Keeps the loads bound to the cells (i, j, k) of an input table, moves them between memory and a
 * bind file, works out their values and prints them as a report. The sign of a cell's source
 * decides everything else: 0 is unbound, a negative number is a load with its value in the record,
 * a positive one is read from the load store of another position. The table is one shared object,
 * so the dimensions have to be set before Loadbind reads into it, and it is gone after a write
 * with mode 0. Source texts become paths through SourcePath, relative to the project directory.
 */
#include "project/load_bindings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <new>

#include "platform/tessera/dialog_host.h"
#include "project/load_transfer.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/printlist.h"
#include "project/records.h"
#include "runtime/dospath.h"
#include "runtime/fformat.h"
#include "runtime/le.h"
#include "runtime/program_end.h"

namespace vx::project {

namespace vs = vexostore;

namespace {

// A table of the suite never has more cells than this; larger dimensions
// count as a failed allocation.
constexpr std::int64_t kMaxCells = 1 << 20;

// Dimensions waiting for the next Loadbind with mode 1. They are kept apart from the table so that
// setting them does not disturb the cells in use.
struct Pending {
  std::int32_t ni = 0, nj = 0, nk = 0;
};
Pending& pending() {
  static Pending p;
  return p;
}

BindReportMask& reportMask() {
  static BindReportMask m;
  return m;
}

// Status 0 shows nothing, so a caller may pass on a status without testing it first.
void WarningBox(std::string_view caption, std::string_view message, std::int32_t status) {
  if (status == 0) return;
  tessera::MessageBoxRequest r;
  r.caption = std::string(caption);
  r.text = std::string(message) + "\n\r" + StoreStatusText(status);
  r.buttons = tessera::Buttons::kOk;
  r.icon = tessera::Icon::kWarning;
  tessera::CurrentDialogHost().MessageBox(r);
}

// The code tells which step of Loadbind failed: "1-1" to "1-3" are the allocations, "2" to "4" the
// reading, "5" to "8" the writing.
void BindError(std::string_view code, std::int32_t status) {
  BindErrorText("Error \"" + std::string(code) + "\"", status);
}

// The path cut after its last non-blank character.
std::string CutPath(std::string_view path) {
  // Cuts at the first NUL before trimming, since bytes after the terminator of a fixed buffer are
  // not part of the path.
  const std::size_t nul = path.find('\0');
  if (nul != std::string_view::npos) path = path.substr(0, nul);
  return std::string(Trimmed(path));
}

void FreeTable() {
  BoundLoadTable& t = boundLoads();
  t = BoundLoadTable{};
}


// Whether the table holds the cell and it is bound.
bool Bound(const BoundLoadTable& t, std::ptrdiff_t c) { return c >= 0 && t.records[c].source != 0; }

// The load store of a source text: handle (0: no data) and the status.
std::int16_t OpenStore(std::string_view sourcePath, std::int32_t& handle) {
  handle = 0;
  if (sourcePath.empty()) return 0;
  std::array<char, 260> stem{};
  const std::int32_t n = vs::Get_Position_File(sourcePath, stem);
  // Status 0 together with handle 0 means there is no position file to look in, so callers have to
  // test the handle as well as the status.
  if (n <= 0) return 0;
  return vs::LoadSerializeData(1, std::string(stem.data(), static_cast<std::size_t>(n)) + ".017", handle);
}

// Builds the same ".017" name as OpenStore, but hands it out, because the report needs it for the
// volume, group and project names as well as for opening the store.
std::string StoreFileOf(std::string_view sourcePath) {
  std::array<char, 260> stem{};
  const std::int32_t n = sourcePath.empty() ? 0 : vs::Get_Position_File(sourcePath, stem);
  return n <= 0 ? std::string() : std::string(stem.data(), static_cast<std::size_t>(n)) + ".017";
}

// The length comes from a lookup and is held between 0 and the size of the array: a negative
// result gives blanks only, and 20 for a 17-character array takes 17. The result is padded to the
// array's size.
std::string Name(std::span<const char> s, std::int32_t length) {
  const std::size_t n = std::clamp<std::int32_t>(length, 0, static_cast<std::int32_t>(s.size()));
  return Padded(std::string_view(s.data(), n), s.size());
}

}  // namespace

// Fixes the byte layout of a bind record: 4-byte integers, two 8-byte reals at 32 and 40, the last
// field ending at byte 64. DecodeBindRecord has to use the same offsets.
vs::BindRecord EncodeBindRecord(const BindRecordFields& f) {
  vs::BindRecord r{};
  char* p = r.data();
  EncodeI32(p + 0, f.i);
  EncodeI32(p + 4, f.j);
  EncodeI32(p + 8, f.k);
  EncodeI32(p + 12, f.source);
  EncodeI32(p + 16, f.support);
  EncodeI32(p + 20, f.load);
  EncodeI32(p + 24, f.reaction);
  EncodeI32(p + 28, f.unused28);
  EncodeF64(p + 32, f.factor);
  EncodeF64(p + 40, f.value);
  EncodeI32(p + 48, f.unused48);
  EncodeI32(p + 52, f.option1);
  // The options are not stored in numerical order: the third lies at 56, before the second at 60.
  EncodeI32(p + 56, f.option3);
  EncodeI32(p + 60, f.option2);
  return r;
}

// The two unused fields are carried along too, so a record that is read and written again keeps
// their content.
BindRecordFields DecodeBindRecord(const vs::BindRecord& r) {
  const char* p = r.data();
  BindRecordFields f;
  f.i = DecodeI32(p + 0);
  f.j = DecodeI32(p + 4);
  f.k = DecodeI32(p + 8);
  f.source = DecodeI32(p + 12);
  f.support = DecodeI32(p + 16);
  f.load = DecodeI32(p + 20);
  f.reaction = DecodeI32(p + 24);
  f.unused28 = DecodeI32(p + 28);
  f.factor = DecodeF64(p + 32);
  f.value = DecodeF64(p + 40);
  f.unused48 = DecodeI32(p + 48);
  f.option1 = DecodeI32(p + 52);
  f.option3 = DecodeI32(p + 56);
  f.option2 = DecodeI32(p + 60);
  return f;
}

// Flat index of a cell counted from 1, with k running fastest, or -1 outside the table or before
// it is allocated. With nj = 3 and nk = 4, cell (2, 3, 1) lies at (1 * 3 + 2) * 4 + 0 = 20.
// Callers must test for -1 before indexing.
std::ptrdiff_t BoundLoadTable::Cell(std::int32_t i, std::int32_t j, std::int32_t k) const {
  if (!allocated || i < 1 || j < 1 || k < 1 || i > ni || j > nj || k > nk) return -1;
  return ((static_cast<std::ptrdiff_t>(i) - 1) * nj + (j - 1)) * nk + (k - 1);
}

BoundLoadTable& boundLoads() {
  static BoundLoadTable t;
  return t;
}

void SetBoundLoadDimensions(std::int32_t i, std::int32_t j, std::int32_t k) { pending() = {i, j, k}; }

// Kinds live in memory only: Loadbind sets them to 0 when it reads and does not write them, so
// they have to be set after the table is loaded. A cell outside the table is ignored.
void SetCellKind(std::int32_t i, std::int32_t j, std::int32_t k, std::int16_t word) {
  BoundLoadTable& t = boundLoads();
  const std::ptrdiff_t c = t.Cell(i, j, k);
  if (c >= 0) t.kinds[c] = word;
}

std::int16_t CellKind(std::int32_t i, std::int32_t j, std::int32_t k) {
  const BoundLoadTable& t = boundLoads();
  const std::ptrdiff_t c = t.Cell(i, j, k);
  return c >= 0 ? t.kinds[c] : 0;
}

// An empty result means there is no current position or its file name could not be found; callers
// then leave the bind file alone.
std::string PositionBindFile() {
  if (compos().number <= 0) return {};
  Text<14> name;
  std::int32_t status = 0;
  Posnsr(compos().number, 16, name, status);
  if (status != 0) return {};
  return SlotPath(2) + std::string(name.trimmed());
}

// Accepts only a text that stays below the project directory and returns it with that directory in
// front. A drive colon, a leading slash of either kind or a ".." part gives an empty path, which
// callers treat as no source. "SUB\DAT0001" passes, "SUB\..\DAT0001" does not, and a name such as
// "A..B" passes because the whole part has to be "..".
std::string SourcePath(std::string_view sourceText) {
  const std::string text(Trimmed(sourceText.substr(0, std::min(sourceText.find('\0'), sourceText.size()))));
  if (text.empty() || text.find(':') != std::string::npos || text[0] == '\\' || text[0] == '/') return {};
  std::size_t start = 0;
  // The limit includes the text's length: after a trailing separator, start equals the size, the
  // last part is empty, and the search for a further separator ends the loop.
  while (start <= text.size()) {
    const std::size_t end = text.find_first_of("\\/", start);
    const std::string_view part =
        std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Trimmed before the comparison, so that ".." with blanks around it is refused too.
    if (Trimmed(part) == "..") return {};
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return SlotPath(2) + text;
}

// Mode 1 replaces the table by the content of the file, 2 frees it, 0 writes and then frees it,
// and 3 writes and keeps it; other modes do nothing. Each way out that has used the bind store
// releases it with LoadBindFree.
void Loadbind(std::int32_t mode, std::string_view path) {
  BoundLoadTable& t = boundLoads();
  const std::string file = CutPath(path);
  if (mode == 1) {
    FreeTable();
    const Pending d = pending();
    // A negative dimension counts as 0 and gives an empty table. The product is formed in 64 bits,
    // so 2000 by 2000 by 2000 yields 8000000000 and fails the limit instead of wrapping round a
    // 32-bit integer.
    const std::int64_t cells = static_cast<std::int64_t>(std::max(d.ni, 0)) * std::max(d.nj, 0) * std::max(d.nk, 0);
    const char* part = "1-1";
    try {
      // An oversized table takes the same way out as a real allocation failure: the parts already
      // allocated are released, the message names the part, and the program ends.
      if (cells > kMaxCells) throw std::bad_alloc();
      t.records.assign(static_cast<std::size_t>(cells), BindRecordFields{});
      part = "1-2";
      t.texts.assign(static_cast<std::size_t>(cells), SourceText());
      part = "1-3";
      t.kinds.assign(static_cast<std::size_t>(cells), 0);
    } catch (const std::bad_alloc&) {
      FreeTable();
      BindError(part, vs::kNoMemory);
      throw ProgramEnd(1, "no memory for the load bindings");
    }
    t.ni = d.ni;
    t.nj = d.nj;
    t.nk = d.nk;
    // Set only after all three arrays have their full size, because Cell relies on it and the
    // other functions index the arrays with its result.
    t.allocated = true;
    std::int32_t count = 0;
    // No file or no bindings is an ordinary case without a message; the blank table of the
    // requested size stays ready for use.
    if (vs::InitBindData(file, 1, count) != vs::kOk || count <= 0) {
      vs::LoadBindFree();
      return;
    }
    std::int16_t s = vs::LoadBindSerializeData(1);
    if (s != vs::kOk) {
      BindError("2", s);
      vs::LoadBindFree();
      return;
    }
    bool unsafe = false;
    // An error ends the loop but not the table: cells filled up to then keep their bindings.
    for (std::int32_t n = 0; n < count; ++n) {
      vs::BindRecord rec{};
      s = vs::GetIBindStructData(n, rec);
      if (s != vs::kOk) {
        BindError("3", s);
        break;
      }
      const BindRecordFields f = DecodeBindRecord(rec);
      const std::ptrdiff_t c = t.Cell(f.i, f.j, f.k);
      std::array<char, 260> text{};
      s = vs::GetIPathName(n, text);
      if (s != vs::kOk) {
        BindError("4", s);
        break;
      }
      // A record for a cell outside the current dimensions is dropped, and reading goes on with
      // the next.
      if (c < 0) continue;
      t.records[c] = f;
      t.texts[c] = SourceText(std::string_view(text.data(), text.size()));
      // Only a positive source refers to another position, so only there is the text checked. The
      // binding stays in the table, and a single message follows after the loop however many are
      // affected.
      if (f.source > 0 && SourcePath(t.texts[c].view()).empty()) unsafe = true;
    }
    vs::LoadBindFree();
    if (unsafe)
      tessera::CurrentDialogHost().MessageBox(
          {nullptr, "Error by Operation with Bind Data",
           "Die Lastbindungen in " + file +
               " nennen eine Quelle au\xe1" "erhalb des Projektverzeichnisses; sie wird nicht gelesen.",
           tessera::Buttons::kOk, tessera::Icon::kWarning});
    return;
  }
  if (mode == 2) {
    FreeTable();
    return;
  }
  if (mode != 0 && mode != 3) return;
  // Without a table there is nothing to save, and the bind file is not touched.
  if (!t.allocated) {
    vs::LoadBindFree();
    return;
  }
  // Step 1: the bind file exists afterwards, even with no binding.
  if (auto p = ResolveDosPath(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(*p, ec)) std::ofstream(*p, std::ios::binary | std::ios::app);
  }
  // The store is told the number of records before it receives them, so the bound cells are
  // counted first with the same test that the writing loop uses.
  std::int32_t count = 0;
  for (const BindRecordFields& r : t.records)
    if (r.source != 0) ++count;
  std::int16_t s = vs::InitBindData(file, 0, count);
  bool failed = false;
  if (s != vs::kOk) {
    BindError("5", s);
    failed = true;
  }
  std::int32_t n = 0;
  // Every loop tests the failure flag, since a break leaves only the innermost one. The record
  // number n rises only for bound cells, so the records are numbered from 0 without gaps.
  for (std::int32_t i = 1; !failed && i <= t.ni; ++i)
    for (std::int32_t j = 1; !failed && j <= t.nj; ++j)
      for (std::int32_t k = 1; !failed && k <= t.nk; ++k) {
        const std::ptrdiff_t c = t.Cell(i, j, k);
        if (t.records[c].source == 0) continue;
        s = vs::SetIPathName(n, t.texts[c].trimmed());
        if (s != vs::kOk) {
          BindError("6", s);
          failed = true;
          break;
        }
        BindRecordFields f = t.records[c];
        // The indices are taken from the cell and not from the record, because CopyBoundLoad
        // copies a record whole. A binding copied from (1, 1, 1) to (1, 2, 1) still carries 1, 1,
        // 1 until this point.
        f.i = i;
        f.j = j;
        f.k = k;
        t.records[c] = f;
        s = vs::SetIBindStructData(n, EncodeBindRecord(f));
        if (s != vs::kOk) {
          BindError("7", s);
          failed = true;
          break;
        }
        ++n;
      }
  // The last step is left out after any failure, so an incomplete set of records is not passed on.
  if (!failed) {
    s = vs::LoadBindSerializeData(0);
    if (s != vs::kOk) BindError("8", s);
  }
  // Mode 0 gives up the table even when the write failed; mode 3 still has it afterwards.
  if (mode == 0) FreeTable();
  vs::LoadBindFree();
}

void BindPositionLoads(std::int32_t mode) {
  if (compos().number == 0) return;
  const std::string file = PositionBindFile();
  if (!file.empty()) Loadbind(mode, file);
}

// Starts from cleared field load values and a table of the given size, read from the work file or,
// if fromPosition is not 0, from the bind file of the current position.
void ReadBoundLoads(std::int32_t fromPosition, std::int32_t i, std::int32_t j, std::int32_t k) {
  if (i <= 0 || j <= 0 || k <= 0) return;
  SetBoundLoadDimensions(i, j, k);
  ResetFieldLoadValues();
  if (fromPosition == 0) {
    Loadbind(1, WorkFilePath(kBindWorkKind));
  } else {
    const std::string file = PositionBindFile();
    if (file.empty()) return;
    Loadbind(1, file);
  }
  BoundLoadTable& t = boundLoads();
  for (std::size_t c = 0; c < t.records.size(); ++c) {
    if (t.records[c].source == 0) continue;
    std::array<char, 17> name{};
    std::array<char, 5> code{};
    const std::string path = SourcePath(t.texts[c].view());
    if (path.empty()) continue;
    // The position's name replaces the text that came from the file. If the lookup gives none, the
    // text stays as it was.
    if (vs::Get_Position_Name(path, name, code) > 0) t.texts[c] = SourceText(std::string_view(name.data(), 17));
  }
}

// Uses mode 0, so the table is gone after the write. If the position has no bind file name,
// nothing is written and the table stays.
void WriteBoundLoads(std::int32_t toPosition) {
  if (toPosition == 0) {
    Loadbind(0, WorkFilePath(kBindWorkKind));
    return;
  }
  const std::string file = PositionBindFile();
  if (!file.empty()) Loadbind(0, file);
}

void FreeBoundLoads() { Loadbind(2, ""); }

std::int32_t GetBoundLoad(std::int32_t i, std::int32_t j, std::int32_t k) {
  const BoundLoadTable& t = boundLoads();
  const std::ptrdiff_t c = t.Cell(i, j, k);
  return c >= 0 ? t.records[c].source : 0;
}

// The kind of the target cell is not copied, and both cells have the same source number
// afterwards; RenumberBoundLoad gives the copy one of its own.
void CopyBoundLoad(std::int32_t i1, std::int32_t j1, std::int32_t k1, std::int32_t i2, std::int32_t j2,
                   std::int32_t k2) {
  BoundLoadTable& t = boundLoads();
  const std::ptrdiff_t a = t.Cell(i1, j1, k1), b = t.Cell(i2, j2, k2);
  if (a < 0 || b < 0) return;
  t.records[b] = t.records[a];
  t.texts[b] = t.texts[a];
}

// Finds the smallest free number of each sort, counting the two sorts separately. Four cells with
// the sources -1, 2, -3 and 0 give own = 2 and taken = 1. A result stays 0 when the table is empty
// or all numbers up to the cell count are in use.
void FreeLoadNumbers(std::int32_t& own, std::int32_t& taken) {
  own = 0;
  taken = 0;
  const BoundLoadTable& t = boundLoads();
  const std::size_t n = t.records.size();
  std::vector<bool> usedOwn(n + 1), usedTaken(n + 1);
  for (const BindRecordFields& r : t.records) {
    // Widened to 64 bits so that the smallest 32-bit integer can be negated. Numbers above the
    // cell count are passed over, as they cannot occupy one of the candidates.
    const std::int64_t s = r.source;
    if (s < 0 && -s <= static_cast<std::int64_t>(n)) usedOwn[static_cast<std::size_t>(-s)] = true;
    if (s > 0 && s <= static_cast<std::int64_t>(n)) usedTaken[static_cast<std::size_t>(s)] = true;
  }
  for (std::size_t m = 1; m <= n && own == 0; ++m)
    if (!usedOwn[m]) own = static_cast<std::int32_t>(m);
  for (std::size_t m = 1; m <= n && taken == 0; ++m)
    if (!usedTaken[m]) taken = static_cast<std::int32_t>(m);
}

void RenumberBoundLoad(std::int32_t i, std::int32_t j, std::int32_t k) {
  BoundLoadTable& t = boundLoads();
  const std::ptrdiff_t c = t.Cell(i, j, k);
  if (!Bound(t, c)) return;
  std::int32_t own = 0, taken = 0;
  FreeLoadNumbers(own, taken);
  // The cell's present number still counts as used, so the new one differs from it: a copy of -1
  // becomes -2 if no other cell has that. The sign, and with it the sort of load, is kept, and
  // without a free number the cell stays as it is.
  const std::int32_t next = t.records[c].source < 0 ? -own : taken;
  if (next != 0) t.records[c].source = next;
}

// Source 0 alone makes the cell unbound; the factor, the options and the kind remain in it.
void ClearBoundLoad(std::int32_t i, std::int32_t j, std::int32_t k) {
  BoundLoadTable& t = boundLoads();
  const std::ptrdiff_t c = t.Cell(i, j, k);
  if (c < 0) return;
  t.records[c].source = 0;
  t.texts[c] = SourceText();
}

// The result is the load times its factor, so 12.5 with factor 2 gives 25. An unbound cell returns
// 0 and leaves value unchanged, so the caller has to know beforehand that there is a binding. A
// store error is shown here and returned, also without touching value.
std::int16_t GetBoundLoadValue(double& value, std::int32_t i, std::int32_t j, std::int32_t k) {
  const BoundLoadTable& t = boundLoads();
  const std::ptrdiff_t c = t.Cell(i, j, k);
  if (!Bound(t, c)) return 0;
  const BindRecordFields& r = t.records[c];
  if (r.source < 0) {
    value = r.value * r.factor;
    return 0;
  }
  std::int32_t handle = 0;
  std::int16_t s = OpenStore(SourcePath(t.texts[c].view()), handle);
  if (s != 0) {
    LoadStoreErrorText("LoadSerializeData", s);
  } else if (handle == 0) {
    // No store, or no such position: no value, and the caller is told so.
    value = kNoLoadValue;
    s = kNoLoadData;
  } else {
    double v = 0;
    s = vs::LoadGetReactionValue(r.support, r.load, r.reaction, v, handle);
    if (s != 0) LoadStoreErrorText("LoadGetReactionValue", s);
    else value = v * r.factor;
  }
  vs::LoadFreeData(handle);
  return s;
}

void ReportMissingLoad(std::int32_t i, std::int32_t j, std::int32_t k) {
  const BoundLoadTable& t = boundLoads();
  const std::ptrdiff_t c = t.Cell(i, j, k);
  if (!Bound(t, c) || t.records[c].source < 0) return;
  tessera::MessageBoxRequest r;
  r.caption = "Last\x81" "bernahme";
  r.text = "Die Last V" + std::to_string(t.records[c].source) + " der Position \"" +
           std::string(t.texts[c].trimmed()) +
           "\" ist nicht vorhanden:\ndie Position hat keine gespeicherten Lasten. Sie wird nicht \x81" "bernommen.";
  r.icon = tessera::Icon::kWarning;
  tessera::CurrentDialogHost().MessageBox(r);
}

// Writes the reference right-aligned to end at endColumn: source 12 with column 10 puts "V12" in
// columns 8 to 10. An unbound cell leaves the text alone, while a number above 99999 leaves it
// blank. Characters that would fall outside the text are dropped.
void FormatLoadReference(std::span<char> text, std::int32_t endColumn, std::int32_t i, std::int32_t j,
                         std::int32_t k) {
  const std::int32_t source = GetBoundLoad(i, j, k);
  if (source == 0) return;
  std::fill(text.begin(), text.end(), ' ');
  const std::int64_t m = std::abs(static_cast<std::int64_t>(source));
  if (m > 99999) return;
  const std::string ref = (source < 0 ? std::string(1, '\x9a') : std::string("V")) + std::to_string(m);
  const std::int64_t end = std::min<std::int64_t>(endColumn, static_cast<std::int64_t>(text.size()));
  const std::int64_t start = end - static_cast<std::int64_t>(ref.size());
  for (std::size_t n = 0; n < ref.size(); ++n) {
    const std::int64_t at = start + static_cast<std::int64_t>(n);
    if (at >= 0 && at < static_cast<std::int64_t>(text.size())) text[static_cast<std::size_t>(at)] = ref[n];
  }
}

// Gives the value times the factor in eight columns, then the unit and a NUL: 12.5 with factor 2
// and kind 1 reads "   25.00 [kN]". Other kinds than 1 to 3 get no unit.
void DescribeBoundLoad(const LoadReferenceValues& v, Text<64>& text) {
  text = Text<64>();
  double value = v.value;
  if (v.source > 0) {
    std::int32_t handle = 0;
    bool have = false;
    // The values hold the whole path: the project directory and the text.
    const std::string dir = SlotPath(2);
    // SourcePath refuses a full path, so the project directory is taken off first. If the path
    // begins otherwise, only the part after its last backslash is kept and looked up in the
    // project directory.
    std::string_view rest = v.sourcePath;
    if (rest.substr(0, dir.size()) == dir) rest.remove_prefix(dir.size());
    else if (const std::size_t b = rest.find_last_of('\\'); b != std::string_view::npos) rest.remove_prefix(b + 1);
    const std::string path = SourcePath(rest);
    if (OpenStore(path, handle) == 0 && handle != 0 &&
        vs::LoadGetReactionValue(v.support, v.load, v.reaction, value, handle) == 0)
      have = true;
    vs::LoadFreeData(handle);
    if (!have) {
      // The length of 16 takes in the NUL after the 15 visible characters, which a plain literal
      // conversion would leave out.
      text.assign(std::string_view("nicht vorhanden\0", 16));
      return;
    }
  }
  const auto w = fmt::Write("(F8.2,A1)", {value * v.factor, std::string_view("\0", 1)});
  std::string line = w.records.empty() ? std::string() : w.records.front();
  // Cut or filled to exactly eight characters, so the unit starts in the same column even when the
  // formatter returned nothing.
  line.resize(8, ' ');
  switch (v.kind) {
    case 1: line += " [kN]"; break;
    case 2: line += " [kNm]"; break;
    case 3: line += " [kNm2]"; break;
    default: break;
  }
  line += '\0';
  text.assign(line);
}

void SetBindReportMask(BindReportMask source) { reportMask() = std::move(source); }

namespace {

// One text line of the report, cut at its last non-blank character.
void PrintReportLine(std::string_view line) {
  // The length is held between 1 and 80, and an empty line goes out as a single blank.
  const std::size_t n = std::min<std::size_t>(Trimmed(line).size(), 80);
  Fnwz7(static_cast<std::int32_t>(std::max<std::size_t>(n, 1)), n ? line : std::string_view(" "));
}

void Control(std::int32_t code, std::int32_t value) {
  std::int32_t r = 0;
  Zeilzn(code, value, r, 1, " ");
}
void Zeilzn15() { Control(15, 0); }

// Overwrites the line from a column counted from 1 up to column 80. For column 58 the text is
// padded to 23 characters, which also wipes what stood to the right of it.
std::string Put(std::string line, std::string_view text, std::size_t column) {
  line = Padded(line, 80);
  const std::string t = Padded(text, 80 - (column - 1));
  line.replace(column - 1, t.size(), t);
  return line;
}

}  // namespace

// With n = 0 all i are printed, otherwise only that one. The counter starts again for each printed
// i, so at the end it holds the number of bindings of the last one.
void lw_ausg(std::int32_t& counter, std::int32_t n) {
  std::vector<std::string> mask;
  if (!reportMask() || !reportMask()(mask)) {
    tessera::CurrentDialogHost().MessageBox({nullptr, "Error by Loadtransfer",
                                             "Maske 100 der Datei ..\\druqx.msk fehlt.", tessera::Buttons::kOk,
                                             tessera::Icon::kWarning});
    return;
  }
  // Mask lines are addressed from 1 up to 19 below, so a shorter mask is filled with empty lines
  // to keep the access in range.
  mask.resize(std::max<std::size_t>(mask.size(), 19));
  auto maskLine = [&](std::size_t m) { return std::string(Trimmed(mask[m - 1])); };
  std::string volume, group, project;
  const BoundLoadTable& t = boundLoads();
  for (std::int32_t i = 1; i <= t.ni; ++i) {
    if (n != 0 && i != n) continue;
    counter = 0;
    for (std::int32_t j = 1; j <= t.nj; ++j)
      for (std::int32_t k = 1; k <= t.nk; ++k) {
        const std::ptrdiff_t c = t.Cell(i, j, k);
        const BindRecordFields& r = t.records[c];
        if (r.source == 0) continue;
        ++counter;
        const std::int64_t m = std::abs(static_cast<std::int64_t>(r.source));
        const std::size_t d = std::clamp<std::size_t>(std::to_string(m).size(), 1, 5);
        const std::string path = SourcePath(t.texts[c].view());
        const std::string storeFile = StoreFileOf(path);
        std::int32_t handle = 0;
        // A store that fails to load counts as absent; the binding is still listed, with the
        // replacement texts of the mask.
        if (!storeFile.empty() && vs::LoadSerializeData(1, storeFile, handle) != 0) handle = 0;
        std::array<char, 64> vol{}, grp{};
        std::array<char, 38> prj{};
        std::array<char, 17> pos{}, load{}, support{}, reaction{};
        std::array<char, 5> code{};
        const std::int32_t lv = storeFile.empty() ? 0 : vs::Get_Volume_Name(storeFile, vol);
        const std::int32_t lg = storeFile.empty() ? 0 : vs::Get_Gruppe_Name(storeFile, grp);
        const std::int32_t lp = storeFile.empty() ? 0 : vs::Get_Project_Name(storeFile, prj);
        const std::int32_t ln = path.empty() ? 0 : vs::Get_Position_Name(path, pos, code);
        const std::int32_t ls = vs::LoadGetSupportName(r.support, support, handle);
        const std::int32_t ll = vs::LoadGetLoadName(r.load, load, handle);
        std::int32_t kind = 0;
        const std::int32_t lr = vs::LoadGetReactionName(r.support, r.load, r.reaction, kind, reaction, handle);
        const std::string v = std::string(Trimmed(Name(vol, lv))), g = std::string(Trimmed(Name(grp, lg))),
                          p = std::string(Trimmed(Name(prj, lp)));
        // A new heading is printed only when the volume, group or project changes. The last one is
        // remembered across i, so neighbouring bindings from the same project share it.
        if (v != volume || g != group || p != project) {
          if (!volume.empty()) Zeilzn15();
          PrintReportLine(" ");
          Control(9, 8);
          PrintReportLine(v + " - " + g + " - " + p);
          PrintReportLine(" ");
          volume = v;
          group = g;
          project = p;
          Control(13, 0);
          PrintReportLine(maskLine(18));
          PrintReportLine(maskLine(19));
          PrintReportLine(maskLine(13));
          Control(14, 0);
        }
        double value = r.value;
        bool have = true;
        if (r.source > 0) {
          have = handle != 0 && vs::LoadGetReactionValue(r.support, r.load, r.reaction, value, handle) == 0;
          if (!have) value = 0;
        }
        const std::string format = maskLine(r.source < 0 ? d + 5 : d);
        const auto first = fmt::Write(format, {static_cast<std::int32_t>(m), Name(pos, ln), Name(load, ll),
                                               Name(support, ls), Name(reaction, lr), value});
        std::string line1 = first.records.empty() ? std::string() : first.records.front();
        if (!have) line1 = Put(line1, maskLine(11), 58);
        PrintReportLine(line1);
        const auto second = fmt::Write(maskLine(10), {r.factor, value * r.factor});
        std::string line2 = second.records.empty() ? std::string() : second.records.front();
        if (!have) line2 = Put(line2, maskLine(12), 58);
        PrintReportLine(line2);
        // Each binding opens its own store, so it is released here before the next one, after the
        // last use of the handle.
        vs::LoadFreeData(handle);
      }
    if (counter > 0) Zeilzn15();
  }
}

std::string StoreStatusText(std::int32_t status) {
  switch (status) {
    case -4: return "File cannot be open!";
    case -3: return "Old version of file!";
    case -2: return "Index is out of range!";
    case -1: return "No enough available memory or disk space!";
    default: return "Unknown error " + std::to_string(status);
  }
}

void BindErrorText(std::string_view message, std::int32_t status) {
  WarningBox("Error by Operation with Bind Data", message, status);
}

void LoadStoreErrorText(std::string_view message, std::int32_t status) {
  WarningBox("Error by Loadtransfer", message, status);
}

}  // namespace vx::project
