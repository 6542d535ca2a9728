/*
 * Turns the masonry input record into the bytes of the wall input file and back. VisitRecord fixes
 * the element order per version, and three visitors run through it to compute the layout, encode
 * and decode, so lengths and offsets come from the same list as the data. Reading splits the file
 * into records, takes the version word, compares record lengths with the layout, decodes into a
 * copy, converts version 1 values, then repairs and limits the copy. The caller's record is
 * assigned at the very end, so an earlier return leaves it as it was. Writing builds the version
 * word and two data records, then saves them.
 */
#include "masonry/input/arb1.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "input/numpic.h"
#include "masonry/input/rules.h"
#include "runtime/atomic_file.h"
#include "runtime/le.h"
#include "runtime/seqfile.h"

namespace vx::masonry {

namespace {

// Calls v.field(name, array) for every element of record 2 or 3 of the
// version, in file order. R is Mwein or const Mwein.
template <class R, class V>
void VisitRecord(R& rec, int version, int record, V& v) {
  // The order of these calls is the file format: moving one shifts the offsets of what follows.
  // Any record number other than 2 falls through to the elements of record 3.
  if (record == 2) {
    v.field("HeaderWords", rec.HeaderWords.v);
    v.field("ExtraWords", rec.ExtraWords.v);
    v.field("WallName", rec.WallName.v);
    v.field("WallType", rec.WallType.v);
    v.field("WallLength", rec.WallLength.v);
    v.field("WallHeight", rec.WallHeight.v);
    v.field("WallThickness", rec.WallThickness.v);
    v.field("UnitStrengthClass", rec.UnitStrengthClass.v);
    v.field("MortarGroup", rec.MortarGroup.v);
    v.field("UnitType", rec.UnitType.v);
    v.field("SpreadAngle", rec.SpreadAngle.v);
    v.field("WallCode", rec.WallCode.v);
    v.field("WallSpare", rec.WallSpare.v);
    // Version 1 has neither element. A version 1 read does not visit them, so they keep what the
    // caller's record held.
    if (version >= 2) {
      v.field("MasonryClassText", rec.MasonryClassText.v);
      v.field("ClassTextFlag", rec.ClassTextFlag.v);
    }
    v.field("EarthAngle", rec.EarthAngle.v);
    v.field("WallPercentPair", rec.WallPercentPair.v);
    v.field("EarthSwitch", rec.EarthSwitch.v);
    v.field("EarthSideValue", rec.EarthSideValue.v);
    v.field("GroundLoad", rec.GroundLoad.v);
    v.field("FillHeight", rec.FillHeight.v);
    v.field("WallWord22", rec.WallWord22.v);
    v.field("WallWord23", rec.WallWord23.v);
    v.field("WallWord24", rec.WallWord24.v);
    v.field("LoadCode", rec.LoadCode.v);
    v.field("LoadKind", rec.LoadKind.v);
    v.field("LoadCount", rec.LoadCount.v);
    v.field("LoadPosition", rec.LoadPosition.v);
    v.field("LoadDepth", rec.LoadDepth.v);
    v.field("LoadWidth", rec.LoadWidth.v);
    v.field("LoadValue4", rec.LoadValue4.v);
    v.field("LoadValue5", rec.LoadValue5.v);
    v.field("LoadValue6", rec.LoadValue6.v);
    v.field("LoadValue7", rec.LoadValue7.v);
    return;
  }
  v.field("CrossWallSide", rec.CrossWallSide.v);
  v.field("CrossWallCount", rec.CrossWallCount.v);
  v.field("CrossWallDistance", rec.CrossWallDistance.v);
  v.field("CrossWallThickness", rec.CrossWallThickness.v);
  v.field("CrossWallAfter", rec.CrossWallAfter.v);
  v.field("CrossWallBefore", rec.CrossWallBefore.v);
  v.field("CrossWallRowsLeft", rec.CrossWallRowsLeft.v);
  v.field("CrossWallRowsRight", rec.CrossWallRowsRight.v);
  v.field("OpeningCount", rec.OpeningCount.v);
  v.field("OpeningPier", rec.OpeningPier.v);
  v.field("OpeningSill", rec.OpeningSill.v);
  v.field("OpeningWidth", rec.OpeningWidth.v);
  v.field("OpeningHeight", rec.OpeningHeight.v);
  if (version >= 2) {
    v.field("LintelBearing", rec.LintelBearing.v);
    v.field("OpeningCode", rec.OpeningCode.v);
  }
  v.field("SupportSide", rec.SupportSide.v);
  v.field("SupportCodes", rec.SupportCodes.v);
  v.field("SupportCount", rec.SupportCount.v);
  v.field("SupportValue1", rec.SupportValue1.v);
  v.field("SupportValue2", rec.SupportValue2.v);
  v.field("SupportValue3", rec.SupportValue3.v);
  v.field("SupportStart", rec.SupportStart.v);
  v.field("SupportLength", rec.SupportLength.v);
  v.field("SupportValue6", rec.SupportValue6.v);
  v.field("SupportValue7", rec.SupportValue7.v);
  v.field("SystemRowName", rec.SystemRowName.v);
  v.field("SystemRowWall", rec.SystemRowWall.v);
  v.field("SystemRowFlag1", rec.SystemRowFlag1.v);
  v.field("SystemRowFlag2", rec.SystemRowFlag2.v);
  v.field("SystemRowValue4", rec.SystemRowValue4.v);
  v.field("NeighbourCodeA", rec.NeighbourCodeA.v);
  v.field("NeighbourCodeB", rec.NeighbourCodeB.v);
  v.field("NeighbourClass", rec.NeighbourClass.v);
  v.field("NeighbourGroup", rec.NeighbourGroup.v);
  v.field("NeighbourPercent", rec.NeighbourPercent.v);
  v.field("NeighbourValue4", rec.NeighbourValue4.v);
  v.field("NeighbourValue5", rec.NeighbourValue5.v);
  v.field("NeighbourValue6", rec.NeighbourValue6.v);
  v.field("NeighbourValue7", rec.NeighbourValue7.v);
  v.field("NeighbourValue8", rec.NeighbourValue8.v);
  v.field("NeighbourValue9", rec.NeighbourValue9.v);
  v.field("NeighbourHeight", rec.NeighbourHeight.v);
  v.field("CeilingThickness", rec.CeilingThickness.v);
  v.field("NeighbourThickness", rec.NeighbourThickness.v);
  v.field("NeighbourValue13", rec.NeighbourValue13.v);
  v.field("NeighbourValue14", rec.NeighbourValue14.v);
  v.field("LoadOffset", rec.LoadOffset.v);
  if (version >= 2) v.field("NeighbourClassText", rec.NeighbourClassText.v);
  // These come last, so versions 2 and 3 agree on the offsets of everything before them. Repair
  // supplies their values when an older version is read.
  if (version >= 3) {
    v.field("SystemRowValue5", rec.SystemRowValue5.v);
    v.field("SystemRowInt6", rec.SystemRowInt6.v);
    v.field("SystemRowInt7", rec.SystemRowInt7.v);
    v.field("SystemRowValue8", rec.SystemRowValue8.v);
  }
}

// Bytes one array item takes in the file. A type other than char, int32 and float must offer a
// static constexpr size().
template <class T>
constexpr std::size_t ItemBytes() {
  if constexpr (std::is_same_v<T, char>) return 1;
  else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, float>) return 4;
  else return T::size();  // Text<N>
}

// Adds up the offsets from the array types alone. The array contents are not looked at: 20 floats
// take 20 * 4 = 80 bytes, so the next element starts 80 further on.
struct LayoutVisitor {
  std::vector<Arb1Field> fields;
  std::size_t offset = 0;
  template <class T, std::size_t N>
  void field(const char* name, const std::array<T, N>& a) {
    (void)a;
    // Stays kBytes for char and for the text types, which have no number kind.
    Arb1Field::Kind kind = Arb1Field::kBytes;
    if constexpr (std::is_same_v<T, std::int32_t>) kind = Arb1Field::kInt;
    if constexpr (std::is_same_v<T, float>) kind = Arb1Field::kReal;
    const std::size_t len = N * ItemBytes<T>();
    fields.push_back({name, kind, offset, len});
    offset += len;
  }
};

// Writes the items without separators or counts. What is written per item has to agree with
// ItemBytes, because the reader compares the record length with the sum of those sizes.
struct EncodeVisitor {
  ByteWriter& out;
  template <class T, std::size_t N>
  void field(const char*, const std::array<T, N>& a) {
    for (const T& x : a) {
      if constexpr (std::is_same_v<T, char>) out.bytes(std::string_view(&x, 1));
      else if constexpr (std::is_same_v<T, std::int32_t>) out.i32(x);
      else if constexpr (std::is_same_v<T, float>) out.f32(x);
      else out.text(x);
    }
  }
};

// Fills the arrays in place. Results of single reads are not passed on; Mauerl asks the reader
// once, after the whole record, whether it stayed ok and reached the end.
struct DecodeVisitor {
  ByteReader& in;
  template <class T, std::size_t N>
  void field(const char*, std::array<T, N>& a) {
    for (T& x : a) {
      if constexpr (std::is_same_v<T, char>) {
        std::string s;
        // The string is indexed only after a successful read, since it may still be empty
        // otherwise.
        if (in.text(1, s)) x = s[0];
      } else if constexpr (std::is_same_v<T, std::int32_t>) {
        in.i32(x);
      } else if constexpr (std::is_same_v<T, float>) {
        in.f32(x);
      } else {
        in.text(x);
      }
    }
  }
};

// Mauerl decodes records 2 and 3 only for these versions; VisitRecord itself would accept any
// number and pick some layout for it.
bool KnownVersion(int version) { return version >= 1 && version <= 3; }

// Step 5 of the reader and, for a version word below 3, the defaults of the
// elements that the older layouts lack.
void Repair(Mwein& rec, int version) {
  for (int w = 1; w <= kWalls; ++w) {
    const float a = rec.EarthAngle(w);
    // Angles below 0.09 or above 40 become 30, so 45 turns into 30. The test a != a is true only
    // for NaN, which the range tests cannot be relied on to catch.
    if (input::Ird(a - 0.09f) == -1 || input::Ird(a - 40.0f) == 1 || a != a) rec.EarthAngle(w) = 30.0f;
    const char c = rec.Code(w);
    if (c != 'I' && c != 'e' && c != 'z') rec.Code(w) = 'I';
    // Covers the whole table, not just the rows in use. CeilingsCheck looks for 'N' alone, so a
    // 'K' left here would slip past it, although Lager_te treats both letters alike.
    for (int k = 1; k <= kSupportRows; ++k)
      for (int m = 1; m <= 4; ++m)
        if (rec.SupportCodes(m, k, w) == 'K') rec.SupportCodes(m, k, w) = 'N';
    if (rec.WallType(w) == 2 && rec.ClassTextFlag(w) == 1 && rec.MortarGroup(w) == -1)
      rec.MortarGroup(w) = 3;
  }
  // Also taken for an unknown version word below 3, such as 0, although no record was decoded
  // then.
  if (version < 3) {
    for (int r = 1; r <= kSystemRows; ++r) {
      rec.SystemRowValue8(r) = 0;
      rec.SystemRowValue5(r) = 0.5f;
      rec.SystemRowInt6(r) = 0;
      rec.SystemRowInt7(r) = 0;
    }
    for (int b = 1; b <= 20; ++b) {
      // The byte is judged as signed, so one from 128 up counts as negative: 200 reads as -56 and
      // is set to 0, while 100 stays.
      const auto v = static_cast<signed char>(rec.WallPercentPair(b));
      if (v < 0 || v > 100) rec.WallPercentPair(b) = 0;
    }
    // Options 1 and 8 to 12 get 1, option 13 gets 2 and the remaining ones up to 17 get 0,
    // whatever the record held before.
    for (int k = 1; k <= 17; ++k) {
      int flag = 0;
      if (k == 1 || (k >= 8 && k <= 12)) flag = 1;
      if (k == 13) flag = 2;
      rec.SetPrintOption(k, flag);
    }
  }
}

// Counts and indices that the tables bound; a value outside is held to its
// table and noted.
void HoldToLimits(Mwein& rec, std::vector<std::string>& notes) {
  // The note is made before the value is overwritten, so it shows what the file held. The fallback
  // must itself lie within lo to hi.
  auto hold = [&](std::int32_t& v, int lo, int hi, const std::string& name, int fallback) {
    if (v >= lo && v <= hi) return;
    notes.push_back(name + "=" + std::to_string(v));
    v = fallback;
  };
  auto clampTo = [](std::int32_t v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); };
  hold(rec.WallCount(), 0, kWalls, "WallCount", clampTo(rec.WallCount(), 0, kWalls));
  // Held to the table size, not to WallCount, so a current wall beyond the last used one can
  // remain; M1test reports that case.
  hold(rec.CurrentWall(), 1, kWalls, "CurrentWall", clampTo(rec.CurrentWall(), 1, kWalls));
  hold(rec.SystemRowCount(), 0, kSystemRows, "SystemRowCount",
       clampTo(rec.SystemRowCount(), 0, kSystemRows));
  for (int w = 1; w <= kWalls; ++w) {
    const std::string at = "(" + std::to_string(w) + ")";
    hold(rec.LoadCount(w), 0, kLoadRows, "LoadCount" + at, clampTo(rec.LoadCount(w), 0, kLoadRows));
    hold(rec.CrossWallCount(w), 0, kCrossWallRows, "CrossWallCount" + at,
         clampTo(rec.CrossWallCount(w), 0, kCrossWallRows));
    hold(rec.OpeningCount(w), 0, kOpeningRows, "OpeningCount" + at,
         clampTo(rec.OpeningCount(w), 0, kOpeningRows));
    hold(rec.SupportCount(w), 0, kSupportRows, "SupportCount" + at,
         clampTo(rec.SupportCount(w), 0, kSupportRows));
    // An unlisted type falls back to 1 instead of the nearest end: 25 becomes 1, not 18.
    hold(rec.UnitType(w), 1, 18, "UnitType" + at, 1);

    // Read after CrossWallCount has been held, so the row pairs below are tested against a count
    // that fits the table.
    const int n = rec.CrossWallCount(w);
    // A pair is either 0,0 for no block or an ascending range within the n rows. With n = 4, (2,4)
    // passes while (0,2), (3,2) and (2,5) do not.
    auto valid = [n](int f, int l) { return (f == 0 && l == 0) || (f >= 1 && f <= l && l <= n); };
    std::int32_t& lf = rec.CrossWallRowsLeft(1, w);
    std::int32_t& ll = rec.CrossWallRowsLeft(2, w);
    std::int32_t& rf = rec.CrossWallRowsRight(1, w);
    std::int32_t& rl = rec.CrossWallRowsRight(2, w);
    // A bad pair is cleared as a whole, since half a range has no meaning; the other side keeps
    // its rows.
    if (!valid(lf, ll)) {
      notes.push_back("CrossWallRowsLeft" + at + "=" + std::to_string(lf) + "," + std::to_string(ll));
      lf = ll = 0;
    }
    if (!valid(rf, rl)) {
      notes.push_back("CrossWallRowsRight" + at + "=" + std::to_string(rf) + "," + std::to_string(rl));
      rf = rl = 0;
    }
    // Both pairs are valid or 0,0 by now. Left 1 to 3 and right 3 to 4 share row 3, and as neither
    // side can be preferred both are cleared; 1 to 2 and 3 to 4 pass.
    if (lf > 0 && rf > 0 && !(ll < rf || rl < lf)) {
      notes.push_back("CrossWallRows" + at + " overlap");
      lf = ll = rf = rl = 0;
    }
  }
  for (int r = 1; r <= kSystemRows; ++r)
    hold(rec.SystemRowWall(r), 0, kWalls, "SystemRowWall(" + std::to_string(r) + ")",
         clampTo(rec.SystemRowWall(r), 0, kWalls));
}

// Starts from a fresh result, so version is 0 and recordRead false even where the version word had
// already been read.
Arb1ReadResult Damaged(std::string why) {
  Arb1ReadResult r;
  r.status = Arb1Status::kDamaged;
  r.reason = std::move(why);
  return r;
}

}  // namespace

// The static record only lends its array types and is built once. The version is not checked:
// numbers above 3 give the layout of 3, numbers below 1 that of 1. The names point at string
// literals, so they outlive the call.
std::vector<Arb1Field> Arb1Layout(int version, int record) {
  static const Mwein shape;
  LayoutVisitor v;
  VisitRecord(shape, version, record, v);
  return v.fields;
}

std::size_t Arb1RecordLength(int version, int record) {
  std::size_t n = 0;
  for (const Arb1Field& f : Arb1Layout(version, record)) n += f.length;
  return n;
}

// The writer appends to out by reference, so out has to stay in place until the visit is done.
std::string EncodeArb1Record(const Mwein& rec, int version, int record) {
  std::string out;
  ByteWriter w(out);
  EncodeVisitor v{w};
  VisitRecord(rec, version, record, v);
  return out;
}

// The version word is a record of its own holding 4 bytes, the size Mauerl insists on. The number
// is written as given, without a check against the known versions.
std::string EncodeArb1AsVersion(const Mwein& rec, int version) {
  SeqFileWriter file;
  std::string word;
  ByteWriter(word).i32(version);
  (void)file.write(word);
  (void)file.write(EncodeArb1Record(rec, version, 2));
  (void)file.write(EncodeArb1Record(rec, version, 3));
  return file.bytes();
}

std::string EncodeArb1(const Mwein& rec) { return EncodeArb1AsVersion(rec, kArb1Version); }

// The path is used by the last call alone, so a record that cannot be added returns before the
// target is touched.
IoStatus Mauers(const Mwein& rec, const std::filesystem::path& path) {
  SeqFileWriter file;
  std::string word;
  ByteWriter(word).i32(kArb1Version);
  if (IoStatus st = file.write(word); !st) return st;
  if (IoStatus st = file.write(EncodeArb1Record(rec, kArb1Version, 2)); !st) return st;
  if (IoStatus st = file.write(EncodeArb1Record(rec, kArb1Version, 3)); !st) return st;
  return file.save(path);
}

Arb1ReadResult Mauerl(Mwein& rec, std::string_view data) {
  std::vector<std::string> records;
  if (IoStatus st = DecodeSeqFile(data, records); !st)
    return Damaged(st.reason.empty() ? st.message() : st.reason);
  // The size test has to come before DecodeI32, which needs four bytes to read.
  if (records.empty() || records[0].size() != 4)
    return Damaged("the first record is not a version word");
  const int version = DecodeI32(records[0].data());

  Arb1ReadResult result;
  result.version = version;
  // Working on a copy gives two things: a damaged file changes nothing, and elements missing from
  // an older version keep the caller's values.
  Mwein tmp = rec;
  if (KnownVersion(version)) {
    // The count must match exactly; a surplus record is damage just like a missing one.
    if (records.size() != 3)
      return Damaged("version " + std::to_string(version) + " has 3 records, the file " +
                     std::to_string(records.size()));
    for (int r = 2; r <= 3; ++r) {
      const std::size_t want = Arb1RecordLength(version, r);
      // Record numbers start at 1 and the vector at 0, so record 2 is records[1].
      const std::string& data_r = records[static_cast<std::size_t>(r - 1)];
      if (data_r.size() != want)
        return Damaged("record " + std::to_string(r) + " holds " + std::to_string(data_r.size()) +
                       " bytes, version " + std::to_string(version) + " has " +
                       std::to_string(want));
      ByteReader in(data_r);
      DecodeVisitor v{in};
      VisitRecord(tmp, version, r, v);
      if (!in.ok() || !in.atEnd()) return Damaged("record " + std::to_string(r) + " is short");
    }
    // Version 1 holds class indices where later versions hold the classes, and has codes 1 and 3
    // of 'L' rows exchanged. EncodeArb1Record does not do the reverse. Unused rows are converted
    // too.
    if (version == 1) {
      for (int w = 1; w <= kWalls; ++w) {
        tmp.UnitStrengthClass(w) = StrengthClassOfIndex(tmp.UnitStrengthClass(w));
        for (int k = 1; k <= 2; ++k)
          tmp.NeighbourClass(k, w) = StrengthClassOfIndex(tmp.NeighbourClass(k, w));
        for (int k = 1; k <= kSupportRows; ++k)
          if (tmp.SupportSide(k, w) == 'L') std::swap(tmp.SupportCodes(1, k, w), tmp.SupportCodes(3, k, w));
      }
    }
    result.recordRead = true;
  } else {
    // No return here: the repairs below still run and their result still reaches the caller's
    // record.
    result.status = Arb1Status::kUnknownVersion;
    result.reason = "unknown version " + std::to_string(version);
  }
  Repair(tmp, version);
  if (result.recordRead) {
    HoldToLimits(tmp, result.heldValues);
    // Held values make the status damaged although the data was taken over. A caller has to look
    // at recordRead to tell this from a file that was refused.
    if (!result.heldValues.empty()) {
      result.status = Arb1Status::kDamaged;
      result.reason = "values outside their tables:";
      for (const std::string& s : result.heldValues) result.reason += " " + s;
    }
  }
  rec = tmp;
  return result;
}

// A read failure ends here with the system's reason, or a fixed text if there is none, so the
// message is not left blank.
Arb1ReadResult Mauerl(Mwein& rec, const std::filesystem::path& path) {
  std::string bytes, why;
  if (!ReadFile(path, bytes, &why)) return Damaged(why.empty() ? "the file cannot be read" : why);
  return Mauerl(rec, std::string_view(bytes));
}

std::string Arb1ResultText(const Arb1ReadResult& r) {
  switch (r.status) {
    case Arb1Status::kOk:
      return std::string(kWallInputFile) + ": version " + std::to_string(r.version);
    case Arb1Status::kDamaged:
      return std::string(kWallInputFile) + " damaged: " + r.reason;
    case Arb1Status::kUnknownVersion:
      return std::string(kWallInputFile) + ": " + r.reason;
  }
  // Reached only by a status outside the enumerators.
  return {};
}

}  // namespace vx::masonry
