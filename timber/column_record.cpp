/*
 * Holds the path of a column record between its fixed byte image, the work file and memory,
 * together with the rules its words must meet. Loading decodes into a local record, tests the
 * ranges, and only then copies to the caller's record, renumbers old grades and sets the labels;
 * later steps use words as indices, so the test has to come first. Encoding and decoding walk the
 * ten arrays in the same order and must be changed together. New positions and converted records
 * take their material values through one helper, which reads the grade and numbering words already
 * set in the record.
 */
#include "timber/column_record.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "runtime/atomic_file.h"
#include "runtime/fformat.h"
#include "runtime/le.h"
#include "runtime/seqfile.h"
#include "timber/connector_table.h"

namespace vx::timber {

void ColumnRecord::SetC(int i, int j, std::string_view s) {
  // Positions count from 1 and j is included: SetC(183, 186, s) fills 4 characters from offset
  // 182. Neither i nor j is checked against the 200 characters of the array.
  EncodeText(c.data() + (i - 1), s, static_cast<std::size_t>(j - i + 1));
}

// The order of the loops is the file layout. The bytes add up as 400 + 200 + 200 + 192 for n, r, c
// and z, then 250 + 200 + 20 for the H group and again for the Z group, 1932 in all.
std::string EncodeRecordData(const ColumnRecord& rec) {
  std::string out;
  out.reserve(kRecordBytes);
  ByteWriter w(out);
  for (auto v : rec.n) w.i32(v);
  for (auto v : rec.r) w.f32(v);
  w.bytes(std::string_view(rec.c.data(), rec.c.size()));
  for (auto v : rec.z) w.f32(v);
  for (const auto& t : rec.namH) w.text(t);
  for (auto v : rec.h) w.f32(v);
  for (auto v : rec.sh) w.f32(v);
  for (const auto& t : rec.namZ) w.text(t);
  for (auto v : rec.hz) w.f32(v);
  for (auto v : rec.sz) w.f32(v);
  return out;
}

bool DecodeRecordData(std::string_view data, ColumnRecord& rec) {
  if (data.size() != kRecordBytes) return false;
  // Fields go into a temporary record, so a failure halfway leaves the caller's record untouched.
  ColumnRecord t;
  ByteReader rd(data);
  for (auto& v : t.n) rd.i32(v);
  for (auto& v : t.r) rd.f32(v);
  std::string chars;
  rd.text(t.c.size(), chars);
  // The copy takes all 200 characters from chars, so it waits for a read that succeeded.
  if (rd.ok()) std::memcpy(t.c.data(), chars.data(), t.c.size());
  for (auto& v : t.z) rd.f32(v);
  for (auto& x : t.namH) rd.text(x);
  for (auto& v : t.h) rd.f32(v);
  for (auto& v : t.sh) rd.f32(v);
  for (auto& x : t.namZ) rd.text(x);
  for (auto& v : t.hz) rd.f32(v);
  for (auto& v : t.sz) rd.f32(v);
  // Both tests tie the field list to kRecordBytes: a longer list runs out of data, a shorter one
  // leaves bytes unread.
  if (!rd.ok() || !rd.atEnd()) return false;
  rec = t;
  return true;
}

bool SameRecord(const ColumnRecord& a, const ColumnRecord& b) {
  // Comparing the images makes 0.0 and -0.0 differ, while a NaN equals another NaN with the same
  // bits. A plain comparison of floats would do the opposite.
  return EncodeRecordData(a) == EncodeRecordData(b);
}

// ---- the work file ARB1 -------------------------------------------------------

std::string EncodeArb1(const ColumnRecord& rec) {
  SeqFileWriter w;
  // A record of 1932 bytes is never refused by the writer.
  static_cast<void>(w.write(EncodeRecordData(rec)));
  return w.bytes();
}

const char* RecordStatusText(RecordStatus s) {
  switch (s) {
    case RecordStatus::Ok: return "ok";
    case RecordStatus::Empty: return "empty";
    case RecordStatus::Damaged: return "damaged";
    case RecordStatus::WriteFailed: return "write failed";
  }
  // Without a default label a compiler can warn when a new status is left out above; this line
  // answers a value that is no enumerator.
  return "?";
}

RecordStatus DecodeArb1(std::string_view file, ColumnRecord& rec, std::string* reason) {
  if (file.empty()) {
    if (reason) *reason = "file is empty";
    return RecordStatus::Empty;
  }
  SeqFileReader reader{std::string(file)};
  std::string data;
  const IoStatus st = reader.read(data);
  if (!st) {
    // A file that has bytes but yields no record counts as Damaged; Empty is kept for a file of
    // length zero.
    if (reason) *reason = st.code == IoCode::kPastEnd ? std::string("file holds no record") : st.message();
    return RecordStatus::Damaged;
  }
  // DecodeRecordData would refuse this size too, but only here can the reason give the actual byte
  // count.
  if (data.size() != kRecordBytes) {
    if (reason) *reason = "record holds " + std::to_string(data.size()) + " bytes, not 1932";
    return RecordStatus::Damaged;
  }
  if (!DecodeRecordData(data, rec)) {
    if (reason) *reason = "record cannot be decoded";
    return RecordStatus::Damaged;
  }
  return RecordStatus::Ok;
}

// ---- record check ------------------------------------------------------------

int GradeGroup(int grade) {
  // No grade is a group of its own, 4, which leaves 0 free to mean a number outside 0 to 14.
  if (grade == 0) return 4;
  if (grade >= 1 && grade <= 7) return 1;
  if (grade >= 8 && grade <= 11) return 2;
  if (grade >= 12 && grade <= 14) return 3;
  return 0;
}

int FastenerKindOf(char type) {
  if (type == 'A' || type == 'B') return 4;
  if (type == 'E') return 2;
  // C, D, F, G and H end here, but so does a letter outside A to H, so the type has to be checked
  // before this result is relied on.
  return 1;
}

namespace {

std::string Word(char array, int i) { return std::string(1, array) + "(" + std::to_string(i) + ")"; }
std::string Word(char array, int i, int k) {
  return std::string(1, array) + "(" + std::to_string(i) + "," + std::to_string(k) + ")";
}

}  // namespace

// The damaged level runs first because the second level builds on it: the type letter chooses the
// tests, and the grades and counts are known to be in range. The first failure ends the check.
CheckResult CheckColumnRecord(const ColumnRecord& rec, bool calculable) {
  CheckResult res;
  auto fail = [&](CheckLevel level, std::string word, std::string reason) {
    res.level = level;
    res.word = std::move(word);
    res.reason = std::move(reason);
    return res;
  };
  const CheckLevel D = CheckLevel::Damaged;
  const char type = rec.C(83);
  if (type < 'A' || type > 'H') return fail(D, "C(83)", "type letter is not A to H");
  if (rec.N(3) < 2 || rec.N(3) > 4) return fail(D, "N(3)", "number of single parts is not 2 to 4");
  // The limit depends on the numbering: N(35) = 0 marks the old grades 0 to 8, any other value the
  // grades up to 14. A record must therefore be checked before its grades are renumbered, or with
  // N(35) already changed.
  const int maxGrade = rec.N(35) == 0 ? 8 : 14;
  for (int w : {1, 2})
    if (rec.N(w) < 0 || rec.N(w) > maxGrade)
      return fail(D, Word('N', w), "grade number is not 0 to " + std::to_string(maxGrade));
  if (rec.N(7) != 0 && rec.N(7) != 1) return fail(D, "N(7)", "HZ switch is not 0 or 1");
  for (int w : {8, 9})
    if (rec.N(w) < 0 || rec.N(w) > 10) return fail(D, Word('N', w), "number of load rows is not 0 to 10");
  if (rec.N(23) < 1 || rec.N(23) > 3) return fail(D, "N(23)", "nail button is not 1 to 3");
  const char conn = rec.C(94);
  if (conn < 'A' || conn > 'E') return fail(D, "C(94)", "connector letter is not A to E");
  // The letter and the index state the same choice twice: 'C' gives 2 + 1 = 3, the pair that
  // Rup_dat sets.
  if (rec.N(25) != conn - 'A' + 1) return fail(D, "N(25)", "connector index does not match C(94)");
  // The fastener counts are entered in two-digit fields; the calculation
  // multiplies them and counts up to them.
  for (int w : {6, 11, 12})
    if (rec.N(w) < 0 || rec.N(w) > kMaxFastenerCount)
      return fail(D, Word('N', w), "number of fasteners or rows is not 0 to " + std::to_string(kMaxFastenerCount));
  // Loading stops here, so a half-filled input can still be read back and completed.
  if (!calculable) return res;

  const CheckLevel X = CheckLevel::NotCalculable;
  // The letter is known to be A to H by now, so this means F, G or H.
  const bool lattice = type >= 'F';
  auto positive = [&](int w, const char* what) { return rec.R(w) > 0 ? std::string() : std::string(what); };
  const std::pair<int, const char*> dims[] = {
      {27, "width of a single part must be above 0"},
      {24, "thickness of a single part must be above 0"},
      {23, "gap between the single parts must be above 0"},
      {26, "length of the connecting member must be above 0"},
  };
  for (const auto& [w, what] : dims) {
    if (w == 27 && type == 'H') continue;  // type H: the width is twice the chord width
    // Written as "not above 0" so that a NaN fails as well; "<= 0" would let it pass. The other
    // tests of reals below keep the same form.
    if (!(rec.R(w) > 0)) return fail(X, Word('R', w), what);
  }
  if ((type == 'B' || type == 'D' || lattice) && !(rec.R(28) > 0))
    return fail(X, "R(28)", "thickness of the connecting member must be above 0");
  if (type == 'H' && !(rec.R(25) > 0)) return fail(X, "R(25)", "chord width must be above 0");
  if (lattice && !(rec.R(20) >= 30 && rec.R(20) <= 90))
    return fail(X, "R(20)", "angle of the diagonals must be 30 to 90 degrees");
  // These are the values MaterialOfKind fills for the first grade: R(2) is E parallel and R(18)
  // the G value used.
  for (int w : {2, 18})
    if (auto why = positive(w, "modulus must be above 0"); !why.empty()) return fail(X, Word('R', w), why);
  // Column 2 of Z holds the stresses of the first grade, column 3 those of the second. For the
  // second grade the lattice types need row 4 only, the others rows 1 and 7.
  for (int row : {1, 4})
    if (!(rec.Z(row, 2) > 0)) return fail(X, Word('Z', row, 2), "permissible stress must be above 0");
  if (!lattice) {
    for (int row : {1, 7})
      if (!(rec.Z(row, 3) > 0)) return fail(X, Word('Z', row, 3), "permissible stress must be above 0");
  } else if (!(rec.Z(4, 3) > 0)) {
    return fail(X, "Z(4,3)", "permissible stress must be above 0");
  }
  // The second grade N(2) may stay 0, which then requires group 4 in N(30).
  if (rec.N(1) < 1) return fail(X, "N(1)", "the single parts need a grade");
  const int kind = FastenerKindOf(type);
  if (rec.N(5) != kind)
    return fail(X, "N(5)", "fastener kind does not match type " + std::string(1, type));
  if (rec.N(29) != GradeGroup(rec.N(1))) return fail(X, "N(29)", "grade group does not match N(1)");
  if (rec.N(30) != GradeGroup(rec.N(2))) return fail(X, "N(30)", "grade group does not match N(2)");
  if (rec.N(12) < 1) return fail(X, "N(12)", "number of fasteners per connection must be at least 1");
  if ((type == 'C' || type == 'D' || type == 'E') && rec.N(6) < 1)
    return fail(X, "N(6)", "number of fastener rows must be at least 1");
  // N(6) is at least 1 for type D after the test above, so the division cannot be by zero. It
  // drops the remainder: 5 fasteners in 3 rows give 1 and are refused, 6 in 3 give 2 and pass.
  if (type == 'D' && rec.N(12) / rec.N(6) < 2)
    return fail(X, "N(12)", "type D needs at least two fasteners per row");
  if (rec.N(11) < 0) return fail(X, "N(11)", "number of fasteners at a post must not be negative");
  if (type == 'G' && rec.N(11) < 1) return fail(X, "N(11)", "type G needs at least one fastener at a post");
  if (kind == 1) {
    if (!(rec.R(36) > 0)) return fail(X, "R(36)", "nail diameter must be above 0");
    if (!(rec.R(37) > 0)) return fail(X, "R(37)", "nail length must be above 0");
  }
  // Letter and size must name a row of the connector table together, since the lookup returns -1
  // for a size that exists only under another letter.
  if (kind == 2 && FindConnectorRow(conn, rec.R(39)) < 0)
    return fail(X, "R(39)", "connector " + std::string(1, conn) + " has no size " +
                                std::to_string(static_cast<int>(std::lround(rec.R(39)))));
  for (int w : {8, 9})
    if (!(rec.R(w) > 0)) return fail(X, Word('R', w), "length must be above 0");
  return res;
}

// ---- defaults ------------------------------------------------------------------

bool SetButtonLabels(ColumnRecord& rec, MaskLines& masks, std::string* reason) {
  auto lines = masks.Lines(kInputMaskFile, 1, reason);
  if (!lines) return false;
  // Each line is cut to the width of its label: 6, 7 and 13 characters.
  rec.SetC(106, 111, std::string_view((*lines)[0]).substr(0, 6));
  rec.SetC(112, 118, std::string_view((*lines)[1]).substr(0, 7));
  rec.SetC(119, 131, std::string_view((*lines)[2]).substr(0, 13));
  return true;
}

namespace {

// Kind 1 works on N(1), R(5), R(18), R(2), R(21) and column 2 of Z, kind 2 on the neighbouring
// words and column 3. Both share the factor R(1) and its switch N(10). Pimmat returns an error
// before it writes anything, so after a failure the old values remain.
GradeStatus MaterialOfKind(ColumnRecord& rec, int kind, const GradeFile& grades) {
  float allow[8];
  const int col = kind == 1 ? 2 : 3;
  for (int i = 0; i < 8; ++i) allow[i] = rec.Z(i + 1, col);
  const GradeStatus s =
      kind == 1 ? Pimmat(rec.N(1), rec.R(5), rec.R(18), rec.R(2), rec.R(21), allow, rec.N(10), rec.R(1),
                         rec.N(35), grades)
                : Pimmat(rec.N(2), rec.R(6), rec.R(19), rec.R(3), rec.R(22), allow, rec.N(10), rec.R(1),
                         rec.N(35), grades);
  if (s == GradeStatus::Ok)
    for (int i = 0; i < 8; ++i) rec.Z(i + 1, col) = allow[i];
  return s;
}

}  // namespace

DefaultsResult Rup_dat(ColumnRecord& rec, const RecordContext& ctx) {
  DefaultsResult res;
  rec = ColumnRecord();
  rec.N(1) = 3;
  rec.N(2) = 3;
  rec.N(3) = 2;
  rec.N(6) = 1;
  rec.N(10) = 0;
  rec.N(11) = 1;
  rec.N(12) = 1;
  rec.N(23) = 1;
  rec.N(24) = 0;
  rec.N(25) = 3;
  // Has to be set before the materials are fetched, because it makes Pimmat use the grade file and
  // not the built-in table.
  rec.N(35) = 1;
  rec.R(1) = 1.0f;
  rec.R(20) = 60.0f;
  rec.R(39) = 48.0f;
  // The format takes "18", skips " x " and takes " 35", giving 18 and 35. If the text does not fit
  // the format, R(36) and R(37) stay 0 and the check refuses the nailed types.
  rec.SetC(84, 93, "18 x  35  ");
  // Diameter and length of the default nail from its text.
  std::int32_t diameter = 0, length = 0;
  if (fmt::Read("(i2,3x,i3)", rec.C(84, 93), {&diameter, &length})) {
    rec.R(36) = static_cast<float>(diameter);
    rec.R(37) = static_cast<float>(length);
  }
  rec.C(83) = 'A';
  rec.C(94) = 'C';
  rec.SetC(183, 186, "S10 ");
  rec.SetC(187, 190, "S10 ");
  // A failure in one of these three steps does not stop the others; each has its own status in the
  // result. The finished defaults pass the damaged level but are not calculable until the
  // dimensions are entered, R(27) being the first word named.
  res.labelsRead = SetButtonLabels(rec, ctx.masks, &res.reason);
  res.grade1 = MaterialOfKind(rec, 1, ctx.grades);
  res.grade2 = MaterialOfKind(rec, 2, ctx.grades);
  return res;
}

// ---- old records ----------------------------------------------------------------

HsNormResult Hs_norm(ColumnRecord& rec, int positionAction, OldRecordNotice& notice,
                     const RecordContext& ctx) {
  HsNormResult res;
  if (rec.N(35) != 0 || positionAction == 5) return res;
  res.converted = true;
  // Marks the record as converted, which keeps a second call from renumbering again: old grade 1
  // becomes 5, and 5 taken as an old number would become 8. It also sends the material fetch below
  // to the grade file.
  rec.N(35) = 1;
  for (int w : {1, 2})
    if (const int now = NewGradeNumber(rec.N(w)); now >= 0) rec.N(w) = now;
  // The grade groups follow the new numbers, as page 1 sets them: a group
  // left from the old record would make the converted column refused as
  // not calculable, or calculated with the rules of another group.
  for (int w : {1, 2})
    if (const int group = GradeGroup(rec.N(w)); group != 0) rec.N(28 + w) = group;
  res.grade1 = MaterialOfKind(rec, 1, ctx.grades);
  res.grade2 = MaterialOfKind(rec, 2, ctx.grades);
  std::string why;
  auto lines = ctx.masks.Lines(kInputMaskFile, 260, &why);
  for (int kind : {1, 2}) {
    const int grade = rec.N(kind);
    if (grade > 11) {
      // Grades 12 to 14 have no mask line here and get a letter in C(81) or C(82): 12 + 53 = 65 is
      // 'A', 14 gives 'C'.
      rec.C(80 + kind) = static_cast<char>(grade + 53);
    } else if (grade >= 1 && lines) {
      const std::string& line = (*lines)[static_cast<std::size_t>(grade - 1)];
      // Both kinds write to C(1..80), so the line of the second grade replaces that of the first.
      // The four-character names go to separate places and both survive.
      rec.SetC(1, 80, std::string_view(line).substr(0, 56));
      if (kind == 1) rec.SetC(183, 186, std::string_view(line).substr(31, 4));
      else rec.SetC(187, 190, std::string_view(line).substr(31, 4));
    }
  }
  if (!lines) res.reason = why;
  // Shown after the record has been changed; the key code is only passed on, and no key undoes the
  // conversion.
  res.keyCode = notice.Show();
  return res;
}

// ---- reading and writing ---------------------------------------------------------

LoadResult Kolb_l(std::string_view file, ColumnRecord& rec, int positionAction,
                  OldRecordNotice& notice, const RecordContext& ctx) {
  LoadResult res;
  ColumnRecord read;
  res.status = DecodeArb1(file, read, &res.reason);
  if (res.status != RecordStatus::Ok) return res;
  // Runs on the record as stored, so old grades are held to 0 to 8 before they index anything in
  // the conversion.
  const CheckResult check = CheckColumnRecord(read, false);
  if (!check) {
    res.status = RecordStatus::Damaged;
    res.reason = check.word + ": " + check.reason;
    return res;
  }
  rec = read;
  res.conversion = Hs_norm(rec, positionAction, notice, ctx);
  std::string why;
  res.labelsRead = SetButtonLabels(rec, ctx.masks, &why);
  // The status stays Ok without the labels, so a reason can accompany a record that was loaded.
  if (!res.labelsRead) res.reason = why;
  return res;
}

LoadResult Kolb_l(const std::filesystem::path& arb1, ColumnRecord& rec, int positionAction,
                  OldRecordNotice& notice, const RecordContext& ctx) {
  // ARB1 holds one record of 1966 bytes; a larger file is not one (and a
  // pipe or a device is not read at all).
  constexpr std::size_t kMaxArb1 = 64 * 1024;
  std::string text, why;
  if (!ReadFile(arb1, text, &why, kMaxArb1)) {
    // errno must be read straight after ReadFile, before another library call can change it. Only
    // a file that does not exist counts as Empty.
    const bool missing = errno == ENOENT;
    LoadResult res;
    res.status = missing ? RecordStatus::Empty : RecordStatus::Damaged;
    res.reason = arb1.string() + (missing ? ": file not found" : ": cannot be read: " + why);
    return res;
  }
  // The cast picks the overload for a file image; a plain std::string converts to a path as well,
  // and the call would be ambiguous.
  LoadResult res = Kolb_l(std::string_view(text), rec, positionAction, notice, ctx);
  if (res.status != RecordStatus::Ok) res.reason = arb1.string() + ": " + res.reason;
  return res;
}

RecordStatus Kolb_s(const std::filesystem::path& arb1, const ColumnRecord& rec, std::string* reason) {
  SeqFileWriter w;
  IoStatus st = w.write(EncodeRecordData(rec));
  // Nothing is saved unless the record was accepted by the writer, and st then carries the first
  // error to the reason below.
  if (st) st = w.save(arb1);
  if (st) return RecordStatus::Ok;
  if (reason) *reason = arb1.string() + ": " + st.message();
  return RecordStatus::WriteFailed;
}

}  // namespace vx::timber
