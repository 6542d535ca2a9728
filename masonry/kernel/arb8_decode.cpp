/*
 * Decodes a binary result file of calculated walls and turns it into text, either a full dump with
 * one field per line or a summary with one line per wall. The header gives each wall's status and
 * block offset; in the block, two counts fix the size of an entry table, whose offsets lead to the
 * cuts, levels, segments and design lists. The counts must therefore be read before the table, and
 * the summary before the segments and lists, which are sized by its number of combinations.
 * Decoders report failure by returning false, and the dump then writes a problem line and goes on
 * where the rest can still be located. The search for non-finite numbers works on the text of the
 * dump, so it depends on the line format.
 */
#include "masonry/kernel/arb8_decode.h"

#include <charconv>
#include <cstdlib>
#include <cstdio>

namespace vx::masonry::arb8 {
namespace {

// The reader sees the file from the offset onwards, so its position counts from there and callers
// add the offset back to get a file position. An offset equal to the file size is accepted and
// gives an empty reader; a negative or larger one clears ok.
ByteReader ReaderAt(std::string_view file, std::int64_t offset, bool& ok) {
  ok = offset >= 0 && static_cast<std::uint64_t>(offset) <= file.size();
  return ByteReader(ok ? file.substr(static_cast<std::size_t>(offset)) : std::string_view{});
}

// Cuts and levels share this layout: a depth, the item count stored twice, then the items. On
// failure out may be partly filled and end is left untouched.
template <class Item, class Rec>
bool DecodeItems(std::string_view file, std::int64_t offset, Rec& out, std::int64_t* end) {
  bool ok = false;
  ByteReader r = ReaderAt(file, offset, ok);
  if (!ok) return false;
  std::int16_t c = 0, again = 0;
  // Both copies of the count must agree: 3 and 3 give three items, 3 and 4 are rejected. The sign
  // is tested before the cast below, which would turn a negative count into a huge size.
  if (!r.f32(out.depth) || !r.i16(c) || !r.i16(again) || c < 0 || c != again) return false;
  out.items.assign(static_cast<std::size_t>(c), Item{});
  for (auto& item : out.items)
    if (!DecodeRecord(r, item)) return false;
  if (end) *end = offset + static_cast<std::int64_t>(r.position());
  return true;
}

// The status record of a wall that ran through (result code 0) with a
// failed check: error group 4 and the check's sub-code.
constexpr std::int16_t kFailedCheckGroup = 4;

// A code without its own text keeps its number, so 2 gives "Nachweis 2".
std::string FailedCheckText(std::int16_t detail) {
  switch (detail) {
    case 1: return "Randspannung";
    case 3: return "Schub";
    case 4: return "Biegezug parallel zur Lagerfuge";
    case 5: return "Spannung unter Einzellast";
    case 6: return "Schub Wandscheibe";
    case 7: return "H-Fall Randspannung";
    case 8: return "H-Fall Schub";
    case 9: return "Teilflaechenpressung";
    default: return "Nachweis " + std::to_string(detail);
  }
}

std::string NotDesignedText(std::int16_t group, std::int16_t detail) {
  if (group == 3 && detail == 1) return "Zugkraft im Wandstreifen";
  return "Meldung " + std::to_string(group) + "/" + std::to_string(detail);
}

// Without a precision, to_chars writes the shortest text that reads back as the same float,
// independent of the locale. It adds no terminating zero, so the string ends at res.ptr. Infinity
// comes out as "inf", which CalculatedWallHoldsNonFinite looks for.
std::string Number(float v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Prints the fields of a record, one per line: "Record[index] Field value".
class Printer {
 public:
  // The text is appended to the caller's string through a reference, so that string must outlive
  // the printer.
  Printer(std::string& out, std::string prefix) : out_(out), prefix_(std::move(prefix)) {}
  void operator()(const char* name, std::int16_t& v) { line(name, std::to_string(v)); }
  void operator()(const char* name, std::int32_t& v) { line(name, std::to_string(v)); }
  void operator()(const char* name, float& v) { line(name, Number(v)); }
  // Each element goes back through the call operator with its index in the name, so an array "a"
  // of two gives "a[0]" and "a[1]", and nested arrays gain one index per level.
  template <class T, std::size_t N>
  void operator()(const char* name, std::array<T, N>& a) {
    for (std::size_t j = 0; j < N; ++j) {
      const std::string indexed = std::string(name) + "[" + std::to_string(j) + "]";
      (*this)(indexed.c_str(), a[j]);
    }
  }

 private:
  // The value comes last, after a space; CalculatedWallHoldsNonFinite splits the line at its last
  // space and needs this order.
  void line(const char* name, const std::string& value) {
    out_ += prefix_;
    out_ += ' ';
    out_ += name;
    out_ += ' ';
    out_ += value;
    out_ += '\n';
  }
  std::string& out_;
  std::string prefix_;
};

// Builds the dotted path of a record; a negative index leaves the brackets out. Name("", "Wall",
// 2) gives "Wall[2]", and with that as parent, "CutRecord" and 0 give "Wall[2].CutRecord[0]".
std::string Name(const std::string& parent, const char* record, std::int64_t index = -1) {
  std::string s = parent.empty() ? std::string(record) : parent + "." + record;
  if (index >= 0) s += "[" + std::to_string(index) + "]";
  return s;
}

// The record is taken by value because the printer's operators bind to mutable references; the
// caller's record stays out of reach.
template <class R>
void Print(std::string& out, const std::string& name, R r) {
  r.fields(Printer(out, name));
}

void Problem(std::string& out, const std::string& name, std::int64_t offset) {
  out += name + " does not decode at byte " + std::to_string(offset) + "\n";
}

// Nothing is printed until the whole record has decoded, so a damaged record leaves one problem
// line and no half list of fields. The return value lets a loop over adjacent records stop.
template <class R>
bool PrintAt(std::string& out, std::string_view file, const std::string& name, std::int64_t at) {
  R r;
  if (!DecodeAt(file, at, r)) {
    Problem(out, name, at);
    return false;
  }
  Print(out, name, r);
  return true;
}

template <class R>
void PrintList(std::string& out, std::string_view file, const std::string& name, std::int64_t at,
               int combinations) {
  std::vector<R> list;
  int items = 0;
  if (!DecodeList(file, at, combinations, list, nullptr, &items)) return Problem(out, name, at);
  out += name + " Count " + std::to_string(items) + "\n";
  for (std::size_t j = 0; j < list.size(); ++j) {
    const std::size_t m = static_cast<std::size_t>(combinations);
    // The list is flat with the combinations running fastest: with 3 combinations, element 7 is
    // item 2, combination 1.
    Print(out, name + "[" + std::to_string(j / m) + "].Combination[" + std::to_string(j % m) + "]", list[j]);
  }
}

// Offsets come from the file: they are widened to 64 bits before anything
// is added to them, and a reader past the file's end decodes nothing.
void DumpBlock(std::string& out, std::string_view file, int wall, std::int64_t b0) {
  const std::string w = Name("", "Wall", wall);
  out += w + " Offset " + std::to_string(b0) + "\n";
  PrintAt<FailureRecord>(out, file, Name(w, "FailureRecord"), b0);
  for (int j = 0; j < kWarningSlots; ++j)
    PrintAt<WarningSlot>(out, file, Name(w, "WarningSlot", j), b0 + WarningOffset(j));
  std::int16_t n = 0, k = 0;
  {
    bool ok = false;
    ByteReader r = ReaderAt(file, b0 + kCountsOffset, ok);
    // Without valid counts neither the table nor anything behind it can be located, so the rest of
    // the block is given up.
    if (!ok || !r.i16(n) || !r.i16(k) || n < 0 || k < 0) {
      Problem(out, Name(w, "SegmentCount"), b0 + kCountsOffset);
      return;
    }
  }
  out += w + " SegmentCount " + std::to_string(n) + "\n";
  out += w + " CutCount " + std::to_string(k) + "\n";
  // The table holds k cuts, 3 levels, n segments and 5 lists, in this order. With k = 1 and n = 2
  // that makes 11 entries: cut 0, levels 1 to 3, segments 4 and 5, lists 6 to 10.
  const int entries = k + 8 + n;
  std::vector<std::int64_t> entry(static_cast<std::size_t>(entries));
  {
    bool ok = false;
    ByteReader r = ReaderAt(file, b0 + EntryOffset(0), ok);
    for (auto& e : entry) {
      std::int32_t v = 0;
      // After the first failed read ok stays false and no further read is tried; the table is then
      // rejected as a whole.
      ok = ok && r.i32(v);
      e = v;
    }
    if (!ok) return Problem(out, Name(w, "EntryTable"), b0 + EntryOffset(0));
  }
  for (int e = 0; e < entries; ++e)
    out += Name(w, "EntryTable", e) + " Offset " + std::to_string(entry[e]) + "\n";
  // K depends on both counts and shifts the summary, the bearing count and the bearings behind it.
  const std::int32_t K = EntryBytes(n, k);
  WallSummary summary;
  if (DecodeAt(file, b0 + kSummaryBase + K, summary))
    Print(out, Name(w, "WallSummary"), summary);
  else
    Problem(out, Name(w, "WallSummary"), b0 + kSummaryBase + K);
  const int combinations = summary.combination_count;

  std::int16_t m = 0, m2 = 0;
  {
    bool ok = false;
    ByteReader r = ReaderAt(file, b0 + kBearingCountBase + K, ok);
    if (!ok || !r.i16(m) || !r.i16(m2) || m < 0 || m != m2) {
      Problem(out, Name(w, "BearingCount"), b0 + kBearingCountBase + K);
      // A bad count only skips the bearings; the records below are found through the entry table
      // and can still be printed.
      m = 0;
    } else {
      out += w + " BearingCount " + std::to_string(m) + "\n";
    }
  }
  // The bearings lie one after another at a fixed size. Stopping at the first failure keeps a file
  // that ends early from giving a problem line for each remaining one.
  for (int j = 0; j < m; ++j)
    if (!PrintAt<SlabBearingRecord>(out, file, Name(w, "SlabBearingRecord", j),
                                    b0 + kFrameBase + K + kBearingSize * j))
      break;

  // The size of a record is the distance to the next entry, so e + 1 must still be in the table.
  // The largest e used is k + 2 + n, the last segment, which is followed by the first list.
  auto extent = [&](int e) { return entry[e + 1] - entry[e]; };
  for (int e = 0; e < k; ++e) {
    const std::string name = Name(w, "CutRecord", e);
    CutRecord cut;
    if (!DecodeCut(file, entry[e], cut)) {
      Problem(out, name, entry[e]);
      continue;
    }
    out += name + " Depth " + Number(cut.depth) + "\n";
    out += name + " Count " + std::to_string(cut.items.size()) + "\n";
    for (std::size_t j = 0; j < cut.items.size(); ++j) Print(out, name + ".Item[" + std::to_string(j) + "]", cut.items[j]);
  }
  for (int l = 0; l < 3; ++l) {
    const std::string name = Name(w, "LevelRecord", l);
    // An absent level takes no space: its entry is not below the next one.
    if (extent(k + l) <= 0) {
      out += name + " absent\n";
      continue;
    }
    LevelRecord level;
    if (!DecodeLevel(file, entry[k + l], level)) {
      Problem(out, name, entry[k + l]);
      continue;
    }
    out += name + " Depth " + Number(level.depth) + "\n";
    out += name + " Count " + std::to_string(level.items.size()) + "\n";
    for (std::size_t j = 0; j < level.items.size(); ++j) Print(out, name + ".Item[" + std::to_string(j) + "]", level.items[j]);
  }
  // The last entry, that of the plate load list, is 0 when the design did not run.
  const bool designed = entry[k + 7 + n] != 0;
  for (int t = 0; t < n; ++t) {
    const std::string name = Name(w, "SegmentRecord", t);
    const std::int64_t at = entry[k + 3 + t];
    std::int64_t size = extent(k + 3 + t);
    // The governing segments sit between the last segment and the first list, so they fall within
    // the last segment's extent and must be taken off before sizes are compared.
    if (t == n - 1 && designed) size -= kGoverningSize;
    // A segment of exactly the head's size has no combination records or strip table, and decoding
    // it as a full segment would read into what follows.
    if (size == kSegmentHeadSize) {
      PrintAt<SegmentHead>(out, file, name + ".Head", at);
      continue;
    }
    SegmentRecord seg;
    std::int64_t end = 0;
    // The decoded length must match the extent exactly. This also catches a number of combinations
    // that does not fit the data, although every single read succeeded.
    if (!DecodeSegment(file, at, combinations, seg, &end) || end - at != size) {
      Problem(out, name, at);
      continue;
    }
    Print(out, name + ".Head", seg.head);
    for (std::size_t c = 0; c < seg.combinations.size(); ++c) {
      // The strips run slowest: with 3 combinations, record 5 is strip 1, combination 2. The test
      // for zero guards the division.
      const std::size_t strip = combinations > 0 ? c / combinations : 0;
      const std::size_t comb = combinations > 0 ? c % combinations : 0;
      Print(out, name + ".Strip[" + std::to_string(strip) + "].CombinationRecord[" + std::to_string(comb) + "]",
            seg.combinations[c]);
    }
    Print(out, name + ".StripTable", seg.strip_table);
  }
  // The governing segments and the lists belong to the design, so their entries are not followed
  // here.
  if (!designed) {
    out += w + " not designed\n";
    return;
  }
  // The governing segments have no entry of their own and are found by stepping back from the
  // first list.
  PrintAt<GoverningSegments>(out, file, Name(w, "GoverningSegments"), entry[k + 3 + n] - kGoverningSize);
  PrintList<BedJointRecord>(out, file, Name(w, "BedJointList"), entry[k + 3 + n], combinations);
  PrintList<PointLoadRecord>(out, file, Name(w, "PointLoadList"), entry[k + 4 + n], combinations);
  PrintList<ShearPanelRecord>(out, file, Name(w, "ShearPanelList"), entry[k + 5 + n], combinations);
  PrintList<IntervalRecord>(out, file, Name(w, "IntervalList"), entry[k + 6 + n], combinations);
  std::vector<PlateLoadGroup> groups;
  const std::string name = Name(w, "PlateLoadList");
  if (!DecodePlateLoadList(file, entry[k + 7 + n], groups)) return Problem(out, name, entry[k + 7 + n]);
  out += name + " Count " + std::to_string(groups.size()) + "\n";
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::string gname = name + ".Group[" + std::to_string(g) + "]";
    out += gname + " Count " + std::to_string(groups[g].size()) + "\n";
    for (std::size_t j = 0; j < groups[g].size(); ++j) Print(out, gname + "[" + std::to_string(j) + "]", groups[g][j]);
  }
}

}  // namespace

bool DecodeCut(std::string_view file, std::int64_t offset, CutRecord& out, std::int64_t* end) {
  return DecodeItems<CutItem>(file, offset, out, end);
}

bool DecodeLevel(std::string_view file, std::int64_t offset, LevelRecord& out, std::int64_t* end) {
  return DecodeItems<LevelItem>(file, offset, out, end);
}

// A segment is a head, one combination record per strip and combination, and a closing strip
// table. The number of combinations is not taken from the segment, so the caller passes the one
// from the wall summary. On failure out may be partly filled and end is not set.
bool DecodeSegment(std::string_view file, std::int64_t offset, int combinations, SegmentRecord& out,
                   std::int64_t* end) {
  bool ok = false;
  ByteReader r = ReaderAt(file, offset, ok);
  if (!ok || !DecodeRecord(r, out.head) || out.head.strip_count < 0 || combinations < 0) return false;
  const std::size_t count = static_cast<std::size_t>(out.head.strip_count) * combinations;
  // The space needed is compared with the bytes left before the vector is sized, so a damaged
  // strip count cannot cause a large allocation. Two strips with 3 combinations need room for 6
  // records.
  if (count * kCombinationSize > r.remaining()) return false;
  out.combinations.assign(count, CombinationRecord{});
  for (auto& c : out.combinations)
    if (!DecodeRecord(r, c)) return false;
  if (!DecodeRecord(r, out.strip_table)) return false;
  if (end) *end = offset + static_cast<std::int64_t>(r.position());
  return true;
}

// The list has two levels: a doubled group count, then for each group its own doubled record count
// and its records. An error in any group fails the whole list, since the next group starts where
// the previous one ends.
bool DecodePlateLoadList(std::string_view file, std::int64_t offset, std::vector<PlateLoadGroup>& out,
                         std::int64_t* end) {
  bool ok = false;
  ByteReader r = ReaderAt(file, offset, ok);
  std::int16_t n = 0, again = 0;
  if (!ok || !r.i16(n) || !r.i16(again) || n < 0 || n != again) return false;
  out.assign(static_cast<std::size_t>(n), PlateLoadGroup{});
  for (auto& g : out) {
    std::int16_t c = 0, c2 = 0;
    if (!r.i16(c) || !r.i16(c2) || c < 0 || c != c2) return false;
    g.assign(static_cast<std::size_t>(c), PlateLoadRecord{});
    for (auto& rec : g)
      if (!DecodeRecord(r, rec)) return false;
  }
  if (end) *end = offset + static_cast<std::int64_t>(r.position());
  return true;
}

std::string DumpArb8(std::string_view file) {
  std::string out;
  out += "File Size " + std::to_string(file.size()) + "\n";
  // A file too short for a header can still be valid: an input error form, recognised by its exact
  // size.
  if (file.size() < static_cast<std::size_t>(kHeaderSize)) {
    InputErrorForm form;
    if (file.size() == static_cast<std::size_t>(kErrorFormSize) && DecodeAt(file, 0, form)) {
      Print(out, "InputError", form);
    } else {
      Problem(out, "Header", 0);
    }
    return out;
  }
  FileHeader header;
  DecodeAt(file, 0, header);
  out += "Header WallCount " + std::to_string(header.wall_count) + "\n";
  out += "Header MaxCombinationCount " + std::to_string(header.max_combination_count) + "\n";
  // All slots are printed, used or not, and before the wall count is tested, so the header can be
  // inspected even when that count is wrong.
  for (int i = 0; i < kMaxWalls; ++i) Print(out, Name("", "WallStatusRecord", i), header.status[i]);
  for (int i = 0; i < kMaxWalls; ++i)
    out += Name("", "WallBlockOffset", i) + " Offset " + std::to_string(header.block_offset[i]) + "\n";
  const int walls = header.wall_count;
  // The count indexes the fixed header arrays below, so a value beyond kMaxWalls would read past
  // them.
  if (walls < 0 || walls > kMaxWalls) {
    Problem(out, "Header.WallCount", 0);
    return out;
  }
  for (int i = 0; i < walls; ++i) {
    const std::int32_t b0 = header.block_offset[i];
    // A later wall whose offset still equals its placeholder has no block to decode. The first
    // wall is exempt from this test and is always dumped.
    if (i > 0 && b0 == PlaceholderOffset(i)) {
      out += Name("", "Wall", i) + " not written (placeholder offset " + std::to_string(b0) + ")\n";
      continue;
    }
    DumpBlock(out, file, i, b0);
  }
  return out;
}

// Unlike the dump, this gives up at once when the wall count is out of range, without showing any
// of the header.
std::string SummarizeArb8(std::string_view file) {
  std::string out;
  FileHeader header;
  if (file.size() < static_cast<std::size_t>(kHeaderSize) || !DecodeAt(file, 0, header) ||
      header.wall_count < 0 || header.wall_count > kMaxWalls) {
    InputErrorForm form;
    if (file.size() == static_cast<std::size_t>(kErrorFormSize) && DecodeAt(file, 0, form)) {
      out += "Eingabefehler\n";
      Print(out, "InputError", form);
    } else {
      out += "Kopf nicht lesbar\n";
    }
    return out;
  }
  // The order matches governing.segment[0] to [3] below.
  static const char* const kGroups[4] = {"Randspannung", "Schub", "H-Fall Randspannung", "H-Fall Schub"};
  for (int i = 0; i < header.wall_count; ++i) {
    const WallStatusRecord& s = header.status[i];
    std::string line = "Wand " + std::to_string(i + 1) + ": ";
    const std::string codes = " (" + std::to_string(s.error_class) + "," + std::to_string(s.error_group) + "," +
                              std::to_string(s.error_detail) + ")";
    const std::int64_t b0 = header.block_offset[i];
    if (i > 0 && b0 == PlaceholderOffset(i)) {
      out += line + "nicht berechnet\n";
      continue;
    }
    std::int16_t n = 0, k = 0;
    bool ok = false;
    ByteReader r = ReaderAt(file, b0 + kCountsOffset, ok);
    const bool block_ok = ok && r.i16(n) && r.i16(k) && n >= 0 && k >= 0;
    // Entry k+7+n is 0 for a wall whose design did not run: its block ends
    // with the segment heads and has no governing segments.
    std::int32_t plate_list = 0;
    ByteReader pe = ReaderAt(file, b0 + EntryOffset(k + 7 + n), ok);
    // block_ok is part of the condition because the entry's position is computed from n and k and
    // means nothing when these could not be read.
    const bool designed = block_ok && ok && pe.i32(plate_list) && plate_list != 0;
    // The order of the tests decides the wording: a result code other than 0 comes first, then a
    // failed check, then a wall without design. Result 0 with class 2, group 4 and detail 3 gives
    // "nicht nachgewiesen: Schub (2,4,3)".
    if (s.result_code != 0) {
      line += "Fehler" + codes;
    } else if (s.error_class != 0 && s.error_group == kFailedCheckGroup) {
      line += "nicht nachgewiesen: " + FailedCheckText(s.error_detail) + codes;
    } else if (s.error_class != 0 || (block_ok && !designed)) {
      line += "nicht bemessen";
      if (s.error_class != 0) line += ": " + NotDesignedText(s.error_group, s.error_detail) + codes;
    } else {
      line += "nachgewiesen";
    }
    if (!block_ok) {
      out += line + "; Block nicht lesbar\n";
      continue;
    }
    WallSummary summary;
    if (DecodeAt(file, b0 + kSummaryBase + EntryBytes(n, k), summary)) {
      line += "; Verfahren " + std::to_string(summary.method) + ", Kombinationen " +
              std::to_string(summary.combination_count) + ", Stein " + std::to_string(summary.stone_index) +
              ", Moertel " + std::to_string(summary.mortar_index) + ", sigma0 " + Number(summary.sigma0);
    }
    std::int32_t lists = 0;
    ByteReader e = ReaderAt(file, b0 + EntryOffset(k + 3 + n), ok);
    GoverningSegments governing;
    // The governing segments take the 8 bytes before the first list; lists > 8 keeps the offset
    // after the subtraction above zero.
    if (designed && n > 0 && ok && e.i32(lists) && lists > 8 && DecodeAt(file, lists - 8, governing)) {
      line += "; massgebend:";
      for (int g = 0; g < 4; ++g) {
        const int t = governing.segment[g];
        // Stored segment numbers start at 0 and are shown from 1. With n = 3, 0 gives "Segment 1",
        // -1 gives "-", and 3 gives "Segment ?".
        line += std::string(g ? "," : "") + " " + kGroups[g] + " " +
                (t < 0 ? std::string("-") : t < n ? "Segment " + std::to_string(t + 1) : "Segment ?");
      }
    }
    out += line + "\n";
  }
  return out;
}

// Only walls with result code 0 count; non-finite numbers in other walls are ignored. A file too
// short for a header gives false.
bool CalculatedWallHoldsNonFinite(std::string_view file) {
  FileHeader header;
  if (file.size() < static_cast<std::size_t>(kHeaderSize) || !DecodeAt(file, 0, header)) return false;
  const std::string dump = DumpArb8(file);
  std::size_t pos = 0;
  while (pos < dump.size()) {
    std::size_t end = dump.find('\n', pos);
    if (end == std::string::npos) end = dump.size();
    const std::string_view line(dump.data() + pos, end - pos);
    pos = end + 1;
    const std::size_t space = line.rfind(' ');
    // The bracket in "Wall[" keeps out the header lines, which begin with "WallStatusRecord[" or
    // "WallBlockOffset[".
    if (space == std::string_view::npos || line.rfind("Wall[", 0) != 0) continue;
    const std::string_view value = line.substr(space + 1);
    if (value != "inf" && value != "-inf" && value != "nan" && value != "-nan") continue;
    // atoi stops at the closing bracket, so "2].WallSummary" gives 2. The range test then protects
    // the access to the status array.
    const int wall = std::atoi(std::string(line.substr(5)).c_str());
    if (wall >= 0 && wall < kMaxWalls && header.status[static_cast<std::size_t>(wall)].result_code == 0) return true;
  }
  return false;
}

}  // namespace vx::masonry::arb8
