/*
 * Saves and loads the files of a plan and the program's state record. A save (Mattwr) writes the
 * plan record, then builds ARB1 from a fixed header, the storage rows and the list rows, taking
 * the rows from the two work files. A load (Matiln) reads the header, then copies the rows back
 * into the work files or hands the open source on to the caller for Matl. Plan rows are read
 * through PlanSource, which hides whether the file has framed records or is a plain stream. Rows
 * carry no length, so readers and writers must agree on order and column rule.
 */
#include "mesh/files/position_files.h"

#include <cmath>
#include <cstring>

#include "platform/tessera/tessera.h"
#include "project/paths.h"
#include "project/records.h"
#include "runtime/direct_file.h"
#include "runtime/dospath.h"
#include "runtime/le.h"

namespace vx::mesh {

namespace {

// Handed out by reference through DataFileError. Mattwr and Rundlo clear it when they start;
// Matiln, Matl and the row copies only set it, so a caller who wants to test it after those has to
// clear it first.
int g_dataError = 0;

constexpr std::string_view kArb1 = "ARB1";
constexpr std::string_view kArb2 = "arb2";
constexpr std::string_view kStorageWork = "arbL.dat";
constexpr std::string_view kListWork = "arbZ.dat";

void Report(std::string_view fullName, std::string_view what) {
  std::string text = "Datei ";
  text += fullName;
  text += ": ";
  text += what;
  tessera::Error_Message(text);
}

// The row kind of a plan row (column 3, a real in the file): its nearest
// whole number without the sign, or -1 for a value that is no kind at all
// (not finite, or beyond any kind), which is never converted to an integer.
int RowKind(float x) {
  // Casting a float that does not fit an int is undefined, hence the range test before it.
  // std::round takes halves away from zero: -3.6 gives 4 and 4.5 gives 5.
  if (!std::isfinite(x) || std::fabs(x) > 1000.0f) return -1;
  return std::abs(static_cast<int>(std::round(x)));
}

// Position of (row, col) in a table of rowDim rows held column by column.
std::size_t Cell(int rowDim, int row, int col) {
  // Rows and columns count from 1 and neither may be 0. With rowDim 200, row 3 of column 2 lies at
  // 1 * 200 + 2 = 202.
  return static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(rowDim) + static_cast<std::size_t>(row - 1);
}

// One value or designation of a row from the plan source.
bool ReadItem(PlanSource& s, void* target, std::size_t n) {
  // Form 1 takes the next n bytes of the stream. The older form has one framed record per item, of
  // which the first n bytes count and further ones are ignored.
  if (s.form == 1) {
    if (lfbsrd(s.file.get(), target, static_cast<std::int32_t>(n), 1) != 0) {
      g_dataError = lferr("");
      return false;
    }
    return true;
  }
  std::string rec;
  if (!s.older || !s.older->read(rec).ok() || rec.size() < n) {
    g_dataError = 1;
    WriteErrorOutput("Datei " + s.fullName + ": Satz fehlt oder ist zu kurz\n");
    return false;
  }
  std::memcpy(target, rec.data(), n);
  return true;
}

// Reports a fault but leaves g_dataError alone, so that the caller can choose the word, as Mattwr
// does for each of its steps.
bool WriteItem(RecordFile* f, const void* source, std::size_t n) {
  if (lfbswr(f, source, static_cast<std::int32_t>(n), 1) != 0) {
    lferr("");
    return false;
  }
  return true;
}

// Exactly one of fromPlan and fromWork is set. Values pass through as raw 4-byte items; only
// column 3 is decoded, because it decides how many values follow. A failed read ends the copy at
// once, as the source no longer stands at a known item, while a failed write only turns the result
// to false. After false the target holds a partial copy, so the caller must abandon it instead of
// closing it.
bool CopyRows(PlanSource* fromPlan, RecordFile* fromWork, RecordFile* target, int count, int columns) {
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    float type = 0.0f;
    for (int c = 1; c <= columns; ++c) {
      if (columns >= kListColumns) {
        // The type is still 0 while columns 1 to 3 are fetched, so a bad one is noticed at column
        // 4, when three values of that row are already in the target.
        const int t = RowKind(type);
        if (t < 0) {
          g_dataError = 1;
          WriteErrorOutput(std::string("Datei ") + (fromPlan ? fromPlan->fullName : std::string()) +
                           ": Zeilenart ist keine Zahl\n");
          return false;
        }
        // Leaving the loop at column 22 gives 21 values, leaving it at 24 gives 23, and the
        // designation follows directly. A row of type 3 passes the first test and stops at 24; one
        // of type 5 runs to 25.
        if ((c == 22 || c == 23) && t <= 2) break;
        if ((c == 24 || c == 25) && t <= 4) break;
      }
      char v[4];
      bool got = false;
      if (fromPlan) {
        got = ReadItem(*fromPlan, v, 4);
      } else if (lfbsrd(fromWork, v, 4, 1) == 0) {
        got = true;
      } else {
        lferr("");
      }
      if (!got) return false;
      if (c == 3) type = DecodeF32(v);
      // The write stands left of the && so that it is still carried out after an earlier write has
      // failed.
      ok = WriteItem(target, v, 4) && ok;
    }
    char name[kNameWidth];
    bool got = false;
    if (fromPlan) {
      got = ReadItem(*fromPlan, name, kNameWidth);
    } else if (lfbsrd(fromWork, name, kNameWidth, 1) == 0) {
      got = true;
    } else {
      lferr("");
    }
    if (!got) return false;
    ok = WriteItem(target, name, kNameWidth) && ok;
  }
  return ok;
}

}  // namespace

int& DataFileError() { return g_dataError; }

// Nothing is put between the two parts, so the slot's path has to end with its own separator.
std::string SlotFileName(int slot, std::string_view name) { return project::SlotPath(slot) + std::string(name); }

// The arrays are filled only after the record was read, so a failed call leaves them as they were.
// The ten names take bytes 0 to 159 and the twenty values bytes 160 to 199.
void Zstala(int slot, int record, int& status, std::array<Name, 10>& names, std::array<std::int32_t, 20>& values) {
  const std::string full = SlotFileName(slot, "ZSTASTA.DAT");
  const auto path = ResolveDosPath(full);
  DirectFile f;
  IoStatus st = path ? f.open(*path, kStateRecordLength, OpenStatus::kOld, RecordForm::kUnformatted,
                              FileAccess::kReadOnly)
                     : IoStatus::Fail(IoCode::kBadPath);
  std::string rec;
  if (st.ok()) st = f.read(record, rec);
  (void)f.close();
  if (!st.ok()) {
    status = static_cast<int>(st.code);
    Report(full, st.message());
    return;
  }
  for (std::size_t i = 0; i < 10; ++i) names[i].assign(std::string_view(rec).substr(i * 16, 16));
  for (std::size_t i = 0; i < 20; ++i) values[i] = DecodeI16(rec.data() + 160 + 2 * i);
  status = 0;
}

// Each value is cut to its low 16 bits: 40000 is stored as -25536. Values meant to survive a save
// must therefore lie within -32768 to 32767.
void Zstawa(int slot, int record, int& status, const std::array<Name, 10>& names,
            const std::array<std::int32_t, 20>& values) {
  std::string rec(kStateRecordLength, '\0');
  for (std::size_t i = 0; i < 10; ++i) EncodeText(rec.data() + i * 16, names[i].view(), 16);
  for (std::size_t i = 0; i < 20; ++i)
    EncodeI16(rec.data() + 160 + 2 * i, static_cast<std::int16_t>(static_cast<std::uint16_t>(values[i] & 0xFFFF)));
  const std::string full = SlotFileName(slot, "ZSTASTA.DAT");
  const auto path = ResolveDosPath(full);
  DirectFile f;
  IoStatus st = path ? f.open(*path, kStateRecordLength, OpenStatus::kUnknown, RecordForm::kUnformatted,
                              FileAccess::kReadWrite)
                     : IoStatus::Fail(IoCode::kBadPath);
  if (st.ok()) st = f.write(record, rec);
  // The close is made in every case, but its result counts only when the open and the write went
  // well, so the first fault is the one shown.
  const IoStatus closed = f.close();
  if (st.ok()) st = closed;
  status = st.ok() ? 0 : static_cast<int>(st.code);
  if (!st.ok()) Report(full, st.message());
}

void TakeStateValues(StateWords& state, const std::array<std::int32_t, 20>& values) {
  for (int i = 1; i <= 20; ++i) {
    std::int32_t v = values[static_cast<std::size_t>(i - 1)];
    // Elements 19 and 20 pass unchanged, negative ones too. A value above its upper limit goes
    // back to 1 and not to the limit, so a steel grade of 11 becomes 1.
    if (i <= 18 && v < 1) v = 1;
    if (i == kStateSteelGrade && v > 10) v = 1;
    if ((i == kStateStorageSeries || i == kStateListSeries) && v > 9) v = 1;
    state[i] = v;
  }
}

// The order of the calls below is the file layout, without padding: 50 bytes of text, 3 * 16 = 48
// for the names and 2 + 8 + 2 + 8 + 8 + 2 + 2 + 4 = 36 for the numbers make 134. The long form
// adds 2 + 4 * 8 = 34 and reaches 168. DecodePlanRecord walks the same order, so both must change
// together.
std::string EncodePlanRecord(const PlanRecord& p, bool longRecord) {
  std::string b(longRecord ? kPlanRecordLong : kPlanRecordShort, '\0');
  char* q = b.data();
  auto i16 = [&](std::int32_t v) {
    EncodeI16(q, static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)));
    q += 2;
  };
  auto f64 = [&](double v) {
    EncodeF64(q, v);
    q += 8;
  };
  EncodeText(q, p.prstr.view(), 50);
  q += 50;
  for (const auto& s : p.str) {
    EncodeText(q, s.view(), 16);
    q += 16;
  }
  i16(p.ianz);
  f64(p.gew1);
  i16(p.qr);
  f64(p.gew2);
  f64(p.gew3);
  i16(p.li);
  i16(p.fm);
  EncodeF32(q, p.ausf);
  q += 4;
  if (longRecord) {
    i16(p.i5);
    f64(p.d4);
    f64(p.d5);
    f64(p.d6);
    f64(p.d7);
  }
  return b;
}

bool DecodePlanRecord(std::string_view b, int mode, PlanRecord& p) {
  int l = std::abs(mode);
  if (l > 10) l -= 10;
  const bool prstrOnly = mode == 6 || mode == 7;
  const bool longRecord = mode >= 11;
  const std::size_t need = prstrOnly ? 50 : longRecord ? kPlanRecordLong : kPlanRecordShort;
  if (b.size() < need) return false;
  // The copy starts from p so that fields outside the mode keep their present values: mode 6
  // changes prstr alone, and a short read leaves i5 and d4 to d7 as they were.
  PlanRecord r = p;
  const char* q = b.data();
  r.prstr.assign(b.substr(0, 50));
  if (!prstrOnly) {
    q += 50;
    for (auto& s : r.str) {
      s.assign(std::string_view(q, 16));
      q += 16;
    }
    auto i16 = [&] {
      const std::int32_t v = DecodeI16(q);
      q += 2;
      return v;
    };
    auto f64 = [&] {
      const double v = DecodeF64(q);
      q += 8;
      return v;
    };
    r.ianz = i16();
    r.gew1 = f64();
    r.qr = i16();
    r.gew2 = f64();
    r.gew3 = f64();
    r.li = i16();
    r.fm = i16();
    r.ausf = DecodeF32(q);
    q += 4;
    if (longRecord) {
      r.i5 = i16();
      r.d4 = f64();
      r.d5 = f64();
      r.d6 = f64();
      r.d7 = f64();
    }
  }
  p = r;
  return true;
}

// Mode -10 still writes the short record and -11 is the first to write the long one, mirroring 10
// and 11 for reading. When a read fails, p keeps its old contents.
void Plansl(int mode, int& status, PlanRecord& p) {
  status = 0;
  if (mode == 0) return;
  const std::string full = SlotFileName(kWorkSlot, kArb2);
  const auto path = ResolveDosPath(full);
  if (!path) {
    status = static_cast<int>(IoCode::kBadPath);
    Report(full, IoMessage(IoCode::kBadPath));
    return;
  }
  if (mode < 0) {
    SeqFileWriter w;
    IoStatus st = w.write(EncodePlanRecord(p, mode < -10));
    if (st.ok()) st = w.save(*path);
    if (!st.ok()) {
      status = static_cast<int>(st.code);
      Report(full, st.message());
    }
    return;
  }
  SeqFileReader rd = SeqFileReader::Open(*path);
  std::string rec;
  IoStatus st = rd.read(rec);
  if (st.ok() && !DecodePlanRecord(rec, mode, p)) st = IoStatus::Fail(IoCode::kDamaged, "Satz zu kurz");
  if (!st.ok()) {
    status = static_cast<int>(st.code);
    Report(full, st.message());
  }
}

// A type of 2 gives 21 values, -3 and 4 give 23, and 5 gives 25. A NaN fails both comparisons and
// gives 21; Matl then reads on to the end of that row before RowKind rejects it.
int PresentColumns(float type, int columns) {
  if (columns < kListColumns) return columns;
  const float t = std::fabs(type);
  if (t >= 4.4f) return 25;
  if (t > 2.0f) return 23;
  return 21;
}

void Matts(RecordFile* file, int count, int rowDim, int columns, const float* table, const Name* names) {
  for (int i = 1; i <= count && i <= rowDim; ++i) {
    float row[kListColumns] = {};
    for (int c = 1; c <= columns && c <= kListColumns; ++c) row[c - 1] = table[Cell(rowDim, i, c)];
    const int n = PresentColumns(columns >= 3 ? row[2] : 0.0f, columns);
    if (columns >= kListColumns && RowKind(row[2]) == 4) {
      // A type-4 row is written with 23 values, so columns 24 and 25 would be cut off. They take
      // the places of 22 and 23, whose own values are not saved; Matl moves them back. The
      // exchange is made in the local row, not in the caller's table.
      row[21] = row[23];
      row[22] = row[24];
    }
    for (int c = 0; c < n; ++c) {
      char v[4];
      EncodeF32(v, row[c]);
      WriteItem(file, v, 4);
    }
    WriteItem(file, names[i - 1].data(), kNameWidth);
  }
}

// Clearing covers nameRows rows, not just count, so that nothing of a longer earlier plan stays
// behind. Each row is gathered locally and stored only when its values, designation and type are
// good. Reading stops at the first bad row, and the rows before it stay in the table.
bool Matl(PlanSource& source, int count, int rowDim, int nameRows, int columns, float* table, Name* names) {
  for (int i = 1; i <= nameRows && i <= rowDim; ++i) {
    for (int c = 1; c <= columns; ++c) table[Cell(rowDim, i, c)] = 0.0f;
    names[i - 1] = Name();
  }
  bool ok = true;
  for (int i = 1; i <= count && i <= rowDim && i <= nameRows; ++i) {
    float row[kListColumns] = {};
    int n = columns;
    bool rowOk = true;
    for (int c = 1; c <= n; ++c) {
      char v[4];
      if (!ReadItem(source, v, 4)) {
        rowOk = false;
        break;
      }
      row[c - 1] = DecodeF32(v);
      // The loop bound changes in mid-row: a type of 3 lowers n from 25 to 23. Columns that are
      // not read keep the 0 of the initialiser.
      if (c == 3) n = PresentColumns(row[2], columns);
    }
    char name[kNameWidth];
    if (!rowOk || !ReadItem(source, name, kNameWidth)) {
      ok = false;  // nothing of a short row is used
      break;
    }
    if (columns >= kListColumns && RowKind(row[2]) < 0) {
      g_dataError = 1;
      WriteErrorOutput("Datei " + source.fullName + ": Zeilenart ist keine Zahl\n");
      ok = false;  // nothing of the row is used
      break;
    }
    if (columns >= kListColumns && RowKind(row[2]) == 4) {
      // Undoes the move made by Matts. Columns 22 and 23 end as 0 because the file does not hold
      // them for this type.
      row[23] = row[21];
      row[24] = row[22];
      row[21] = row[22] = 0.0f;
    }
    for (int c = 1; c <= columns; ++c) table[Cell(rowDim, i, c)] = row[c - 1];
    names[i - 1].assign(std::string_view(name, kNameWidth));
  }
  return ok;
}

// No columns are moved here, so a type-4 row reaches the work file in the same coding it has in
// ARB1.
bool CopyMatRows(PlanSource& source, RecordFile* target, int count, int columns) {
  return CopyRows(&source, nullptr, target, count, columns);
}

bool CopyMatRows(RecordFile* source, RecordFile* target, int count, int columns) {
  return CopyRows(nullptr, source, target, count, columns);
}

bool Matis(RecordFile* file, const SchneideFlags& flags, const PlanHeader& h) {
  // Thirteen 4-byte words and 50 bytes of text, 102 in all. Word w lies at 4 * (w - 1): word 3 at
  // 8, and word 12, the only one stored as a float, at 44.
  char b[13 * 4 + 50];
  EncodeI32(b, flags.sketch);
  EncodeI32(b + 4, flags.specialLength);
  for (int w = 3; w <= 13; ++w) {
    if (w == 12)
      EncodeF32(b + 44, h.startNo);
    else
      EncodeI32(b + 4 * (w - 1), h[w]);
  }
  EncodeText(b + 52, h.text2.view(), 50);
  return WriteItem(file, b, sizeof b);
}

int Matil(SeqFileReader& reader, PlanHeader& h) {
  std::string rec;
  // Returns 1 with h untouched when there is no framed record of at least 80 bytes; Matiln takes
  // that as the sign to try the plain stream.
  if (!reader.read(rec).ok() || rec.size() < 80) return 1;
  // Words 3 to 8 take two bytes each from 0, words 9 to 11 four bytes each from 12, then come the
  // float at 24, word 13 at 28 and the text at 30 to 79. Words 1 and 2 are not in this record, so
  // Matiln keeps the caller's flags.
  for (int w = 3; w <= 8; ++w) h[w] = DecodeI16(rec.data() + 2 * (w - 3));
  h[9] = DecodeI32(rec.data() + 12);
  h[10] = DecodeI32(rec.data() + 16);
  h[11] = DecodeI32(rec.data() + 20);
  h.startNo = DecodeF32(rec.data() + 24);
  h[12] = 0;
  h[13] = DecodeI16(rec.data() + 28);
  h.text2.assign(std::string_view(rec).substr(30, 50));
  return 0;
}

int Mattwr(Stahlco& r, int storageSeries, int listSeries, float startNo, std::array<double, 7> sums) {
  g_dataError = 0;
  RecordHandle arb1 = lfbsop(kWorkSlot, static_cast<int>(kArb1.size()), kArb1, kModeWrite);
  if (!arb1) return g_dataError = 2;
  const bool hasStorage = r.StorageCount > 0;
  const bool hasList = r.ListCount > 0;
  // The array is a copy, so the caller's sums stay as they are. Only entries 0 and 3 are cleared
  // for a table without rows; the others are stored as given.
  if (!hasStorage) sums[0] = 0.0;
  if (!hasList) sums[3] = 0.0;
  PlanRecord p;
  p.prstr = project::compos().text1;
  p.str = r.SavedGradeTexts;
  p.gew1 = sums[0];
  p.qr = storageSeries;
  p.gew2 = sums[3];
  p.gew3 = sums[6];
  p.li = listSeries;
  p.ausf = r.SavedExecutions;
  p.d4 = sums[1];
  p.d5 = sums[2];
  p.d6 = sums[4];
  p.d7 = sums[5];
  int status = 0;
  Plansl(-11, status, p);
  // Every exit between the opening and the closing of ARB1 has to come through here, since a plain
  // close would put the unfinished file in place of the old one.
  auto fail = [&](int word) {
    AbandonRecordFile(arb1);
    return g_dataError = word;
  };
  if (status != 0) return fail(3);
  PlanHeader h;
  h[3] = r.StorageCount;
  h[4] = r.ListCount;
  // The word can be 1 with a count of 0, when the table is wanted but empty. Matiln then opens the
  // work file but copies no rows into it.
  h[6] = (hasStorage || r.StorageWanted == 1.0f) ? 1 : 0;
  h[7] = (hasList || r.ListWanted == 1.0f) ? 1 : 0;
  h[9] = storageSeries;
  h[10] = listSeries;
  h.startNo = startNo;
  h[13] = r.SavedAutoNumbering;
  h.text2.assign(r.workLines[1].view());
  if (!Matis(arb1.get(), r.schneide, h)) return fail(2);
  struct Part { bool present; std::string_view name; int count; int columns; int word; };
  // Storage rows come before list rows. Nothing in the file marks where one table ends; Matiln
  // finds the border from the counts in words 3 and 4, using this same order.
  const Part parts[] = {{hasStorage, kStorageWork, r.StorageCount, kStorageColumns, 4},
                        {hasList, kListWork, r.ListCount, kListColumns, 5}};
  for (const auto& part : parts) {
    if (!part.present) continue;
    RecordHandle work = lfbsop(kWorkSlot, static_cast<int>(part.name.size()), part.name, kModeRead);
    if (!work) return fail(part.word);
    const bool ok = CopyMatRows(work.get(), arb1.get(), part.count, part.columns);
    lfbscl(work);
    if (!ok) return fail(part.word);
  }
  if (lfbscl(arb1) != 0) return g_dataError = 2;
  return 0;
}

// The source is renewed at the start in every mode. Header and flags are set once the counts have
// been accepted: status 1 and 4 leave them as they were, while 2 and 3 arise after they have been
// set.
void Matiln(int mode, int& status, PlanSource& source, PlanHeader& header, SchneideFlags& flags) {
  status = 0;
  source = PlanSource();
  source.fullName = SlotFileName(kWorkSlot, "arb1");
  const auto path = ResolveDosPath(source.fullName);
  PlanHeader h;
  SchneideFlags fl = flags;
  bool older = false;
  if (path) {
    SeqFileReader rd = SeqFileReader::Open(*path);
    // The framed form is tried first because its frame and length can be checked, whereas the
    // plain stream would accept any 102 bytes as a header.
    if (Matil(rd, h) == 0) {
      older = true;
      source.form = 2;
      // The reader moves on into the source standing behind the header, so ReadItem continues with
      // the first row.
      source.older.emplace(std::move(rd));
    }
  }
  if (!older) {
    source.form = 1;
    source.file = lfbsop(kWorkSlot, 4, "arb1", kModeRead);
    if (!source.file) {
      status = 1;
      return;
    }
    char b[13 * 4 + 50];
    if (lfbsrd(source.file.get(), b, sizeof b, 1) != 0) {
      g_dataError = lferr("");
      lfbscl(source.file);
      status = 1;
      Report(source.fullName, "Kopf fehlt oder ist zu kurz");
      return;
    }
    fl.sketch = DecodeI32(b);
    fl.specialLength = DecodeI32(b + 4);
    // Word 12 passes through this loop as raw float bits, so it is decoded again as startNo and
    // its integer place is set to 0.
    for (int w = 3; w <= 13; ++w) h[w] = DecodeI32(b + 4 * (w - 1));
    h.startNo = DecodeF32(b + 44);
    h[12] = 0;
    h.text2.assign(std::string_view(b + 52, 50));
  }
  if (h[3] < 0 || h[3] > kMaxRows || h[4] < 0 || h[4] > kMaxRows) {
    Report(source.fullName, "Anzahl der Matten ausserhalb 0 bis 200");
    if (source.file) lfbscl(source.file);
    source = PlanSource();
    status = 4;
    return;
  }
  header = h;
  flags = fl;
  if (mode == 1) {
    struct Part { int word; std::string_view name; int count; int columns; int failStatus; };
    const Part parts[] = {{6, kStorageWork, h[3], kStorageColumns, 2}, {7, kListWork, h[4], kListColumns, 3}};
    // Both parts follow each other in ARB1, so a fault in the first ends the loop: the source
    // would not stand at the first list row. When the second part fails, a storage work file
    // copied before it has already been closed and stays in place.
    for (const auto& part : parts) {
      if (h[part.word] != 1) continue;
      RecordHandle work = lfbsop(kWorkSlot, static_cast<int>(part.name.size()), part.name, kModeUpdateOrNew);
      if (!work) {
        status = part.failStatus;
        break;
      }
      if (!CopyMatRows(source, work.get(), part.count, part.columns)) {
        AbandonRecordFile(work);  // a damaged plan does not overwrite the work file
        status = part.failStatus;
        break;
      }
      if (lfbscl(work) != 0) {
        status = part.failStatus;
        break;
      }
    }
  }
  // In mode 2 the open source passes to the caller, who has to close it and must read the storage
  // rows before the list rows.
  if (mode != 2) {
    if (source.file) lfbscl(source.file);
    source.older.reset();
  }
}

void Sortpm(int count, int rowDim, int columns, float* table, Name* names) {
  if (count > rowDim) count = rowDim;
  // Sorts upwards, but neighbours with equal keys are exchanged too, so the number of passes
  // decides their final order. With keys 5a, 5b, 9 the three passes give 5b 5a, 5a 5b, 5b 5a.
  // Stopping when a pass makes no exchange would not work here, and fewer passes could change the
  // result.
  for (int pass = 0; pass < count; ++pass)
    for (int j = 1; j <= count - 1; ++j)
      if (!(table[Cell(rowDim, j + 1, 1)] > table[Cell(rowDim, j, 1)])) {
        for (int c = 1; c <= columns; ++c) std::swap(table[Cell(rowDim, j, c)], table[Cell(rowDim, j + 1, c)]);
        std::swap(names[j - 1], names[j]);
      }
}

void Rundlo(int& status, float& extra, int& count, int rowDim, float* table, Text<12>* names, Text<50>& text) {
  g_dataError = 0;
  status = 0;
  const std::string full = SlotFileName(kWorkSlot, "arb1");
  if (count <= 0) count = 1;
  if (count > kMaxRoundBars || count > rowDim) {
    Report(full, "Anzahl der Rundstaehle ausserhalb 1 bis 200");
    status = 4;
    return;
  }
  const auto path = ResolveDosPath(full);
  if (!path || !std::filesystem::exists(*path)) {
    status = static_cast<int>(IoCode::kNotFound);
    Report(full, IoMessage(IoCode::kNotFound));
    return;
  }
  // Older form first: one record per bar (7 values, designation, one more value).
  std::vector<float> values(static_cast<std::size_t>(count) * 7);
  std::vector<Text<12>> got(static_cast<std::size_t>(count));
  Text<50> t;
  float further = extra;
  {
    // This attempt fills only local variables. If a bar or the text record is missing or too
    // short, the word set at its end sends the call to the plain stream, which overwrites all bars
    // again.
    SeqFileReader rd = SeqFileReader::Open(*path);
    std::string rec;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
      ok = rd.read(rec).ok() && rec.size() >= 44;
      if (!ok) break;
      for (int c = 0; c < 7; ++c) values[static_cast<std::size_t>(i) * 7 + c] = DecodeF32(rec.data() + 4 * c);
      got[static_cast<std::size_t>(i)].assign(std::string_view(rec).substr(28, 12));
      // Each bar's record brings this value and the last bar's one is kept.
      further = DecodeF32(rec.data() + 40);
    }
    if (ok && rd.read(rec).ok() && rec.size() >= 50) {
      t.assign(std::string_view(rec).substr(0, 50));
    } else {
      ok = false;
    }
    if (!ok) g_dataError = 1;
  }
  if (g_dataError != 0) {
    g_dataError = 0;
    RecordHandle f = lfbsop(kWorkSlot, 4, "arb1", kModeRead);
    if (!f) {
      status = 1;
      return;
    }
    // The plain stream has 40 bytes per bar and then 50 bytes of text, so three bars need 3 * 40 +
    // 50 = 170 bytes.
    for (int i = 0; i < count && g_dataError == 0; ++i) {
      char b[40];
      if (lfbsrd(f.get(), b, 40, 1) != 0) {
        g_dataError = lferr("");
        break;
      }
      for (int c = 0; c < 7; ++c) values[static_cast<std::size_t>(i) * 7 + c] = DecodeF32(b + 4 * c);
      got[static_cast<std::size_t>(i)].assign(std::string_view(b + 28, 12));
    }
    if (g_dataError == 0) {
      char b[50];
      if (lfbsrd(f.get(), b, 50, 1) != 0)
        g_dataError = lferr("");
      else
        t.assign(std::string_view(b, 50));
    }
    const int closed = lfbscl(f);
    if (g_dataError == 0) g_dataError = closed;
    if (g_dataError != 0) {
      status = g_dataError;
      Report(full, "Rundstahlsaetze fehlen oder sind zu kurz");
      return;
    }
    // This form has no further value, so whatever the first attempt picked up is replaced by the
    // caller's own.
    further = extra;
  }
  for (int i = 0; i < count; ++i) {
    // The values lie bar by bar in the buffer but column by column in the table: column 3 of the
    // second bar moves from index 9 to 2 * rowDim + 1.
    for (int c = 1; c <= 7; ++c) table[Cell(rowDim, i + 1, c)] = values[static_cast<std::size_t>(i) * 7 + c - 1];
    names[i] = got[static_cast<std::size_t>(i)];
  }
  text = t;
  extra = further;
}

}  // namespace vx::mesh
