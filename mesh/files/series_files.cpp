/*
 * Loads and saves the mat series: their index, the storage and list tables and the text files of
 * special lengths. Init reads the state record first, because its active series numbers decide
 * which counts are taken and which empty series are announced, and then walks the index. Storage
 * tables come in two forms; Tabml finds out which one it has and leaves it in a shared flag, and
 * Tabms writes the form the flag names. Index and list tables are direct files, where the record
 * number alone identifies a series or a row.
 */
#include "mesh/files/series_files.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "mesh/files/lfby.h"
#include "mesh/files/position_files.h"
#include "platform/tessera/tessera.h"
#include "project/paths.h"
#include "runtime/direct_file.h"
#include "runtime/dospath.h"
#include "runtime/fformat.h"
#include "runtime/le.h"
#include "runtime/seqfile.h"
#include "runtime/textfile.h"

namespace vx::mesh {

namespace {

// 0 means no form found, 1 framed records, 2 the plain stream; Tabms treats 0 like 2. One flag
// serves all series, so a save follows the table that Tabml read last, whichever number it had,
// unless the flag was set through SeriesFormFlag in between.
int g_form = 0;

// The file's columns of a storage-mat record, in their order.
constexpr int kFileColumns[13] = {1, 2, 6, 7, 8, 9, 10, 11, 12, 4, 5, 3, 13};

void Report(std::string_view fullName, std::string_view what) {
  std::string text = "Datei ";
  text += fullName;
  text += ": ";
  text += what;
  tessera::Error_Message(text);
}

void Message(int number) { ShowMeshMessage(number); }

std::string EncodeStorageRow(const SeriesTableData& t, int r) {
  std::string b(kStorageRecordLength, '\0');
  EncodeText(b.data(), t.names[r].view(), kNameWidth);
  // Entry i goes to byte 16 + 4 * i: the third entry, table column 6, lies at 24, and the last one
  // ends at byte 68.
  for (int i = 0; i < 13; ++i) EncodeF32(b.data() + 16 + 4 * i, t.values.at(r, kFileColumns[i]));
  return b;
}

void DecodeStorageRow(std::string_view b, int layout, SeriesTableData& t, int r) {
  t.names[r].assign(b.substr(0, kNameWidth));
  for (int i = 0; i < 13; ++i) {
    const int seriesColumn = kFileColumns[i];
    const float v = DecodeF32(b.data() + 16 + 4 * i);
    if (layout != 7) {
      t.values.at(r, seriesColumn) = v;
      continue;
    }
    // Layout 7 has 11 columns of its own. The search runs backwards, from the value in hand to the
    // columns that take it, so a value no column asks for is dropped and one asked for twice is
    // stored twice.
    for (int c = 1; c <= 11; ++c)
      if (PositionLayoutSource(c) == seriesColumn) t.values.at(r, c) = v;
  }
}

// Clears what a read put in place of a row the file did not hold.
void ClearStorageRow(SeriesTableData& t, int r, int layout) {
  t.names[r] = Name();
  const int last = layout == 7 ? 11 : 13;
  for (int c = 1; c <= last; ++c) t.values.at(r, c) = 0.0f;
}

std::optional<std::filesystem::path> Resolve(const std::string& full) { return ResolveDosPath(full); }

IoStatus OpenIndex(DirectFile& f, FileAccess access, std::string& full) {
  // The name is set before anything can fail, because callers use it in their messages even when
  // the open did not succeed.
  full = SlotFileName(kSuiteSlot, "INFM.DAT");
  const auto path = Resolve(full);
  if (!path) return IoStatus::Fail(IoCode::kBadPath);
  return f.open(*path, kIndexRecordLength, OpenStatus::kOld, RecordForm::kUnformatted, access);
}

bool CountOk(std::int32_t n) { return n >= 0 && n <= kSeriesRows; }

}  // namespace

int& SeriesFormFlag() { return g_form; }

std::string TableFileName(SeriesKind kind, int n) {
  return std::string(SeriesKey(kind, n).view().substr(0, 5)) + ".DAT";
}

void Infms(int& status, const IndexRecord& rec, int record) {
  std::string full;
  // Reading applies the same limit, so a greater count written here would come back as a damaged
  // record. The name is built separately for this message because OpenIndex has not run yet.
  if (!CountOk(rec.count)) {
    status = static_cast<int>(IoCode::kBadArgument);
    Report(SlotFileName(kSuiteSlot, "INFM.DAT"), "Anzahl der Matten ausserhalb 0 bis 120");
    return;
  }
  DirectFile f;
  IoStatus st = OpenIndex(f, FileAccess::kReadWrite, full);
  if (st.ok()) {
    // The key takes bytes 0 to 7, the name 8 to 23, the count 24 to 27 and the selector 28 to 31.
    // ReadIndexRecord relies on the same places.
    std::string b(32, '\0');
    EncodeText(b.data(), rec.key.view(), 8);
    EncodeText(b.data() + 8, rec.name.view(), kNameWidth);
    EncodeI32(b.data() + 24, rec.count);
    EncodeI32(b.data() + 28, rec.selector);
    std::string old;
    // The unused bytes of an existing record stay as they are.
    if (f.read(record, old).ok()) b += old.substr(32);
    st = f.write(record, b);
  }
  const IoStatus closed = f.close();
  if (st.ok()) st = closed;
  status = st.ok() ? 0 : static_cast<int>(st.code);
  if (!st.ok()) Report(full, st.message());
}

namespace {

// Record `record` of the index open in f (named full).
void ReadIndexRecord(DirectFile& f, IoStatus st, const std::string& full, int& status, IndexRecord& rec,
                     int record) {
  std::string b;
  // The status passed in is the result of the open, so a file that could not be opened is reported
  // the same way as an unreadable record. The caller's rec changes only when the record is good.
  if (st.ok()) st = f.read(record, b);
  if (!st.ok()) {
    status = static_cast<int>(st.code);
    Report(full, st.message());
    return;
  }
  IndexRecord r;
  r.key.assign(std::string_view(b).substr(0, 8));
  r.name.assign(std::string_view(b).substr(8, kNameWidth));
  r.count = DecodeI32(b.data() + 24);
  r.selector = DecodeI32(b.data() + 28);
  if (!CountOk(r.count)) {
    status = static_cast<int>(IoCode::kDamaged);
    Report(full, "Satz " + std::to_string(record) + ": Anzahl der Matten ausserhalb 0 bis 120");
    return;
  }
  rec = r;
  status = 0;
}

}  // namespace

void Infml(int& status, IndexRecord& rec, int record) {
  std::string full;
  DirectFile f;
  const IoStatus st = OpenIndex(f, FileAccess::kReadOnly, full);
  ReadIndexRecord(f, st, full, status, rec, record);
  (void)f.close();
}

void Init(Stahlco& r, int& status) {
  r.ProgramRecordNo = 449;
  std::array<std::int32_t, 20> values{};
  Zstala(kSuiteSlot, 1, status, r.GradeNames, values);
  // Without the state record neither the active series nor the grade is known, so the index is not
  // read and status keeps the code from Zstala.
  if (status != 0) return;
  TakeStateValues(r.ISTAC, values);
  // TakeStateValues has brought the grade into 1 to 10, so the index stays within 0 to 9.
  r.DefaultGradeTexts[0] = r.GradeNames[static_cast<std::size_t>(r.ISTAC[kStateSteelGrade] - 1)];
  struct Kind { SeriesKind kind; NameTable<kSeriesPerKind>* names; std::int32_t* activeCount; int active; int message; };
  Kind kinds[] = {{SeriesKind::kStorage, &r.seriesIndex.storageNames, &r.seriesIndex.storageCount,
                   r.ISTAC[kStateStorageSeries], 75},
                  {SeriesKind::kList, &r.seriesIndex.listNames, &r.seriesIndex.listCount, r.ISTAC[kStateListSeries], 76}};
  // The index is opened once for all its records (a failed open fails each
  // record as before, with its message).
  std::string full;
  DirectFile index;
  const IoStatus opened = OpenIndex(index, FileAccess::kReadOnly, full);
  for (auto& k : kinds) {
    for (int n = 1; n <= kSeriesPerKind; ++n) {
      const int itab = Itab(k.kind, n);
      IndexRecord rec;
      int st = 0;
      ReadIndexRecord(index, opened, full, st, rec, IndexRecordOf(itab));
      if (st == 0 && rec.key.blank()) {
        rec = IndexRecord();  // a record never written: no such series
      } else if (st == 0 && !(rec.key == SeriesKey(k.kind, n))) {
        Report(full, "Satz " + std::to_string(IndexRecordOf(itab)) + " beschaedigt: Schluessel " +
                         std::string(rec.key.trimmed()));
        st = static_cast<int>(IoCode::kDamaged);
      }
      // A bad record counts as an empty series and the loop goes on, so one damaged entry does not
      // hide the others. When several are bad, status holds the code of the last.
      if (st != 0) {
        rec = IndexRecord();
        status = st;
      }
      (*k.names)[n] = rec.name;
      if (n == k.active) *k.activeCount = rec.count;
      // An empty or deleted series shows as a blank name in the table. The message appears only if
      // the state record names that series as the active one.
      if (rec.count == 0 || rec.name == kDeletedSeriesName) {
        (*k.names)[n] = Name();
        if (n == k.active) Message(k.message);
      }
    }
  }
  (void)index.close();
}

// Rows without a name are left out, so the rows in the file close up: with rows 1 and 3 named and
// row 2 blank, two records are written and count comes back as 2. The table in memory is not
// closed up, so its row numbers may then differ from those in the file.
void Tabms(int slot, int n, int& count, int& status, const SeriesTableData& table) {
  const std::string full = SlotFileName(slot, TableFileName(SeriesKind::kStorage, n));
  status = 0;
  int written = 0;
  const int rows = std::min(count, kSeriesRows);
  if (g_form == 1) {
    const auto path = Resolve(full);
    SeqFileWriter w;
    for (int r = 1; r <= rows; ++r) {
      if (table.names[r].blank()) continue;
      (void)w.write(EncodeStorageRow(table, r));
      ++written;
    }
    // The framed file is saved in one go after all rows were gathered, and count changes only when
    // that succeeded.
    const IoStatus st = path ? w.save(*path) : IoStatus::Fail(IoCode::kBadPath);
    if (!st.ok()) {
      status = static_cast<int>(st.code);
      Report(full, st.message());
      return;
    }
    count = written;
    return;
  }
  const std::string name = "TABM" + std::to_string(n) + ".dat";
  RecordHandle f = lfbsop(slot, static_cast<int>(name.size()), name, kModeUpdate);
  // Update mode needs an existing file, so a new series falls through to write mode. Update mode
  // also keeps the bytes behind the last row written: 40 rows saved over 50 leave ten old ones at
  // the end, and only the count tells where the table stops.
  if (!f) f = lfbsop(slot, static_cast<int>(name.size()), name, kModeWrite);
  if (!f) {
    lferr(name);
    status = 1;
    return;
  }
  for (int r = 1; r <= rows; ++r) {
    if (table.names[r].blank()) continue;
    const std::string b = EncodeStorageRow(table, r);
    if (lfbswr(f.get(), b.data(), 1, static_cast<int>(b.size())) != 0) lferr("");
    ++written;
  }
  count = written;
  status = lfbscl(f);
  if (status != 0) Report(full, "nicht geschrieben");
}

void Tabml(int slot, int n, int count, int layout, int& status, SeriesTableData& table) {
  g_form = 0;
  const std::string full = SlotFileName(slot, TableFileName(SeriesKind::kStorage, n));
  if (count < 0 || count > kSeriesRows) {
    status = static_cast<int>(IoCode::kBadArgument);
    Report(full, "Anzahl der Matten ausserhalb 0 bis 120");
    return;
  }
  const auto path = Resolve(full);
  if (!path || !std::filesystem::exists(*path)) {
    status = static_cast<int>(IoCode::kNotFound);
    Report(full, IoMessage(IoCode::kNotFound));
    return;
  }
  // Segmented form: every record framed and 68 bytes long.
  {
    SeqFileReader rd = SeqFileReader::Open(*path);
    // Records are gathered before the table is touched, so a file that turns out halfway not to be
    // framed leaves no decoded rows behind for the second attempt.
    std::vector<std::string> recs;
    bool fault = false;
    bool ended = false;
    for (int r = 1; r <= count; ++r) {
      std::string rec;
      const IoStatus st = rd.read(rec);
      // Running out of records does not speak against the framed form. With count 5 and three good
      // records the form is 1, rows 4 and 5 are cleared and status is -1. With count 0 nothing is
      // read and the form is 1 as well.
      if (st.code == IoCode::kPastEnd) {
        ended = true;
        break;
      }
      // A broken frame or a record of another length means the file is not in this form, and the
      // plain stream is tried from the start.
      if (!st.ok() || rec.size() != kStorageRecordLength) {
        fault = true;
        break;
      }
      recs.push_back(std::move(rec));
    }
    if (!fault) {
      g_form = 1;
      for (int r = 1; r <= count; ++r) {
        if (r <= static_cast<int>(recs.size()))
          DecodeStorageRow(recs[static_cast<std::size_t>(r - 1)], layout, table, r);
        else
          ClearStorageRow(table, r, layout);
      }
      status = 0;
      if (ended) {
        status = -1;
        Report(full, "enthaelt nur " + std::to_string(recs.size()) + " von " + std::to_string(count) + " Matten");
      }
      return;
    }
  }
  // Stands as the result if the open below fails; otherwise the close replaces it.
  status = 1;
  const std::string name = "TABM" + std::to_string(n) + ".dat";
  RecordHandle f = lfbsop(slot, static_cast<int>(name.size()), name, kModeRead);
  if (!f) {
    lferr(name);
    return;
  }
  g_form = 2;
  bool shortFile = false;
  for (int r = 1; r <= count; ++r) {
    char b[kStorageRecordLength];
    if (lfbsrd(f.get(), b, 1, static_cast<int>(kStorageRecordLength)) != 0) {
      lferr("");
      shortFile = true;
      // The loop goes on after a failed read so that each remaining row that cannot be read is
      // cleared too, instead of keeping values from an earlier table.
      ClearStorageRow(table, r, layout);
      continue;
    }
    DecodeStorageRow(std::string_view(b, kStorageRecordLength), layout, table, r);
  }
  status = lfbscl(f);
  // This replaces the result of the close and matches the framed form: -1 tells the caller that
  // there are fewer rows than asked for.
  if (shortFile) {
    status = -1;
    Report(full, "enthaelt weniger als " + std::to_string(count) + " Matten");
  }
}

namespace {

IoStatus OpenList(DirectFile& f, int slot, int n, OpenStatus how, FileAccess access, std::string& full) {
  full = SlotFileName(slot, TableFileName(SeriesKind::kList, n));
  const auto path = Resolve(full);
  if (!path) return IoStatus::Fail(IoCode::kBadPath);
  return f.open(*path, kListRecordLength, how, RecordForm::kUnformatted, access);
}

// File offset of list column c (1 to 30).
std::size_t ListOffset(int c) {
  // Columns 1 to 22 lie in one run from byte 64, so column 22 is at 64 + 4 * 21 = 148. The
  // argument must lie within 1 to 30, since any other number would end at the place of column 29.
  if (c >= 1 && c <= 22) return 64 + 4 * static_cast<std::size_t>(c - 1);
  // The position in this list gives the place from byte 20 on: column 30 at 20, column 23 at 32
  // and column 28 at 44.
  static constexpr int kOrder[7] = {30, 25, 26, 23, 24, 27, 28};
  for (int i = 0; i < 7; ++i)
    if (kOrder[i] == c) return 20 + 4 * static_cast<std::size_t>(i);
  return 56;  // column 29
}

}  // namespace

void Tabls(int slot, int n, int count, int& status, const SeriesTableData& table) {
  DirectFile f;
  std::string full;
  // Existing or new: a new list-mat series under a number without a file.
  IoStatus st = OpenList(f, slot, n, OpenStatus::kUnknown, FileAccess::kReadWrite, full);
  // Turns false at the first old record that cannot be read, as in a new file or past the end of a
  // shorter one. No later record is tried then, and the bytes without a column stay 0 in those
  // rows.
  bool readable = true;
  // Rows without a name are written too, unlike in Tabms, because record r has to remain row r.
  // Rows past kSeriesRows are left out without a message.
  for (int r = 1; st.ok() && r <= count && r <= kSeriesRows; ++r) {
    std::string b(kListRecordLength, '\0');
    if (readable) {
      std::string old;
      if (f.read(r, old).ok()) {
        // These places, and the eight bytes from 152, are the ones ListOffset gives to no column.
        // They are carried over from the old record so that a save does not wipe them; a new
        // column put there must also be taken out of this list.
        for (std::size_t off : {16u, 48u, 52u, 60u}) std::memcpy(b.data() + off, old.data() + off, 4);
        std::memcpy(b.data() + 152, old.data() + 152, 8);
      } else {
        readable = false;
      }
    }
    EncodeText(b.data(), table.names[r].view(), kNameWidth);
    for (int c = 1; c <= kSeriesColumns; ++c) EncodeF32(b.data() + ListOffset(c), table.values.at(r, c));
    st = f.write(r, b);
  }
  const IoStatus closed = f.close();
  if (st.ok()) st = closed;
  status = st.ok() ? 0 : static_cast<int>(st.code);
  if (!st.ok()) Report(full, st.message());
}

// When the file fails at some row, the rows before it keep what was read and the rest up to count
// is cleared; a failed open clears all of them. A count out of range returns before the table is
// touched.
void Tabll(int slot, int n, int count, int& status, SeriesTableData& table) {
  DirectFile f;
  std::string full;
  if (count < 0 || count > kSeriesRows) {
    status = static_cast<int>(IoCode::kBadArgument);
    Report(SlotFileName(slot, TableFileName(SeriesKind::kList, n)), "Anzahl der Matten ausserhalb 0 bis 120");
    return;
  }
  IoStatus st = OpenList(f, slot, n, OpenStatus::kOld, FileAccess::kReadOnly, full);
  int r = 1;
  for (; st.ok() && r <= count; ++r) {
    std::string b;
    st = f.read(r, b);
    // Leaves r at the row that failed. Going round the loop once more would raise r first, and the
    // clearing below would miss that row.
    if (!st.ok()) break;
    table.names[r].assign(std::string_view(b).substr(0, kNameWidth));
    for (int c = 1; c <= kSeriesColumns; ++c) table.values.at(r, c) = DecodeF32(b.data() + ListOffset(c));
  }
  (void)f.close();
  status = st.ok() ? 0 : static_cast<int>(st.code);
  if (!st.ok()) {
    for (; r <= count; ++r) {
      table.values.clearRow(r);
      table.names[r] = Name();
    }
    Report(full, st.message());
  }
}

namespace {
// The order of the five value lines behind each name. Sondms and Sondml both follow it, so
// changing it changes the file format.
constexpr int kSondColumns[5] = {sm::kMatFlag, sm::kLength, sm::kWidth, sm::kSpecialLength, sm::kSpecialWidth};
}

// Writes the count on the first line and then six lines per mat, the name and five values, so two
// mats give 13 lines. A bad number or count sets status 1 without a message.
void Sondms(int slot, int n, int count, int& status, const SeriesTableData& table) {
  if (n < 1 || n > 9 || count < 0 || count > kSeriesRows) {
    status = 1;
    return;
  }
  const std::string full = SlotFileName(slot, std::string(SpecialLengthKey(n).trimmed()));
  std::vector<std::string> lines;
  lines.push_back(fmt::Write("(I4)", {count}).records.at(0));
  for (int r = 1; r <= count; ++r) {
    lines.push_back(std::string(table.names[r].view()));
    // Three decimals are kept: 2.15 is written as 2.150, and finer digits are lost on the next
    // load.
    for (int c : kSondColumns) lines.push_back(fmt::Write("(F7.3)", {table.values.at(r, c)}).records.at(0));
  }
  const auto path = Resolve(full);
  const IoStatus st = path ? WriteTextFile(*path, lines) : IoStatus::Fail(IoCode::kBadPath);
  status = st.ok() ? 0 : static_cast<int>(st.code);
  if (!st.ok()) Report(full, st.message());
}

void Sondml(int slot, int n, int& count, int& status, SeriesTableData& table) {
  if (n < 1 || n > 9) {
    status = 1;
    return;
  }
  const std::string full = SlotFileName(slot, std::string(SpecialLengthKey(n).trimmed()));
  const auto path = Resolve(full);
  std::vector<std::string> lines;
  // Having no file is normal for a series, so status is 1 but no message is shown, and count and
  // table stay as they are.
  if (!path || !std::filesystem::exists(*path)) {
    status = 1;  // optional: no special lengths for this series
    return;
  }
  const IoStatus st = ReadTextFile(*path, lines);
  if (!st.ok()) {
    status = static_cast<int>(st.code);
    Report(full, st.message());
    return;
  }
  std::int32_t k = 0;
  if (lines.empty() || !fmt::Read("(I4)", lines[0], {&k}).ok() || k < 0 || k > kSeriesRows) {
    status = static_cast<int>(IoCode::kDamaged);
    Report(full, "Anzahl der Matten fehlt oder liegt ausserhalb 0 bis 120");
    return;
  }
  // Makes sure that every line index used below exists: the last one is 6 * k. Lines beyond that
  // are ignored.
  if (lines.size() < 1 + 6 * static_cast<std::size_t>(k)) {
    status = static_cast<int>(IoCode::kDamaged);
    Report(full, "Datei zu kurz");
    return;
  }
  // Decoding goes into a copy, so a bad number in any line leaves the caller's table and count
  // unchanged. Rows past k and columns outside kSondColumns keep their values.
  SeriesTableData t = table;
  for (int r = 1; r <= k; ++r) {
    const std::size_t base = 1 + 6 * static_cast<std::size_t>(r - 1);
    t.names[r].assign(lines[base]);
    for (int i = 0; i < 5; ++i) {
      float v = 0.0f;
      if (!fmt::Read("(F7.3)", lines[base + 1 + static_cast<std::size_t>(i)], {&v}).ok()) {
        status = static_cast<int>(IoCode::kDamaged);
        Report(full, "Zeile " + std::to_string(base + 2 + static_cast<std::size_t>(i)) + ": keine Zahl");
        return;
      }
      t.values.at(r, kSondColumns[i]) = v;
    }
  }
  table = t;
  count = k;
  status = 0;
}

bool SpecialLengthExists(int slot, int n) {
  if (n < 1 || n > 9) return false;
  const auto path = Resolve(SlotFileName(slot, std::string(SpecialLengthKey(n).trimmed())));
  std::error_code ec;
  // The error code form does not throw, so a path that cannot be examined counts as having no
  // special lengths.
  return path && std::filesystem::is_regular_file(*path, ec);
}

// A file that is not there counts as deleted and gives status 0, so the call can be repeated.
void DeleteSpecialLength(int slot, int n, int& status) {
  status = 0;
  if (n < 1 || n > 9) {
    status = 1;
    return;
  }
  const std::string full = SlotFileName(slot, std::string(SpecialLengthKey(n).trimmed()));
  const auto path = Resolve(full);
  if (!path) return;  // no such file: nothing to remove
  std::error_code ec;
  std::filesystem::remove(*path, ec);
  // std::filesystem::remove reports no error for a missing file, so the second test asks whether
  // anything is still there. If so and no error was given, EACCES stands in as the reason.
  if (ec || std::filesystem::exists(*path)) {
    status = static_cast<int>(IoCodeFromErrno(ec ? ec.value() : EACCES));
    // Keeps a failed removal from looking like a success when the error number maps to code 0.
    if (status == 0) status = 1;
    Report(full, IoMessage(static_cast<IoCode>(status)));
  }
}

}  // namespace vx::mesh
