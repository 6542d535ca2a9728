/*
 * Checks how the wall input record is stored in the ARB1 file and read back. The helpers build
 * files in memory from a version word and raw records, so that tests can feed the reader older
 * versions, wrong lengths and wrong record counts as well as the output of EncodeArb1. The tests
 * go from byte offsets and block framing through round trips, repairs and version conversion to
 * damaged files and values outside their tables. Results are mostly compared through the record's
 * accessors, or by encoding the record again and comparing bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "masonry/input/arb1.h"
#include "runtime/le.h"
#include "runtime/seqfile.h"
#include "test_support.h"

namespace vx::masonry {
namespace {

using testing::NewRecord;

// Body of record 1: the version as four little-endian bytes, without framing.
std::string VersionWord(int v) {
  std::string s;
  ByteWriter(s).i32(v);
  return s;
}

// Frames any list of records, including lists that EncodeArb1 would not produce. EXPECT is used
// because ASSERT cannot return from a function with a result.
std::string File(const std::vector<std::string>& records) {
  SeqFileWriter w;
  for (const std::string& r : records) EXPECT_TRUE(w.write(r).ok());
  return w.bytes();
}

// The result npos means that the version does not store the field; the layout cases use it as
// their expected value for absent fields.
std::size_t OffsetOf(int version, int record, const std::string& name) {
  for (const Arb1Field& f : Arb1Layout(version, record))
    if (name == f.name) return f.offset;
  return std::string::npos;
}

TEST(WallInputLayout, RecordLengthsAndOffsetsOfTheThreeVersions) {
  struct Case {
    int version, record;
    std::size_t length;
    std::vector<std::pair<const char*, std::size_t>> offsets;
  };
  // The offsets show what each version lacks. Version 1 has no MasonryClassText, which takes 90
  // bytes, so EarthAngle moves from 900 to 810 and LoadCode from 1260 to 1170. Record 3 of version
  // 2 is 9430 - 9270 = 160 bytes shorter: four elements of ten 4-byte rows.
  const Case cases[] = {
      {3, 2, 7500, {{"ExtraWords", 200}, {"WallType", 410}, {"MasonryClassText", 810},
                    {"EarthAngle", 900}, {"EarthSwitch", 980}, {"WallWord24", 1220},
                    {"LoadCode", 1260}, {"LoadCount", 1860}, {"LoadValue7", 6700}}},
      {3, 3, 9430, {{"CrossWallCount", 90}, {"CrossWallRowsLeft", 1570}, {"LintelBearing", 3210},
                    {"SupportCodes", 3780}, {"SupportValue7", 7180}, {"SystemRowName", 7660},
                    {"NeighbourClass", 7970}, {"NeighbourGroup", 8050},
                    {"NeighbourValue14", 9010}, {"LoadOffset", 9090},
                    {"NeighbourClassText", 9170}, {"SystemRowValue8", 9390}}},
      {2, 2, 7500, {{"EarthAngle", 900}}},
      {2, 3, 9270, {{"NeighbourClassText", 9170}, {"SystemRowValue5", std::string::npos}}},
      {1, 2, 7410, {{"EarthAngle", 810}, {"LoadCode", 1170}, {"MasonryClassText", std::string::npos}}},
      {1, 3, 8720, {{"OpeningHeight", 2850}, {"SupportSide", 3210},
                    {"NeighbourClassText", std::string::npos}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "version " << c.version << " record " << c.record);
    EXPECT_EQ(Arb1RecordLength(c.version, c.record), c.length);
    for (auto [name, offset] : c.offsets) EXPECT_EQ(OffsetOf(c.version, c.record, name), offset) << name;
  }
}

// The values sit at unequal indices, so a swapped index order or a wrong row count would put them
// at another offset.
TEST(WallInputLayout, FieldsAreLittleEndianWithTheRowIndexFastest) {
  Mwein rec = NewRecord();
  rec.WallLength(2) = 3.5f;
  rec.LoadCount(4) = 0x01020304;
  rec.SupportCodes(2, 3, 4) = 'Q';
  rec.OpeningPier(5, 2) = -1.25f;
  rec.WallName(3) = "Wand C";
  const std::string r2 = EncodeArb1Record(rec, 3, 2);
  const std::string r3 = EncodeArb1Record(rec, 3, 3);
  EXPECT_EQ(DecodeF32(r2.data() + 450 + 4), 3.5f);
  EXPECT_EQ(std::string(r2.data() + 1860 + 12, 4), std::string("\x04\x03\x02\x01", 4));
  // Index (2, 3, 4) follows three walls of 12 rows and two more rows, each of 4 codes, plus one
  // code: 38 * 4 + 1 = 153 bytes into the field.
  EXPECT_EQ(r3[3780 + ((3 * 12 + 2) * 4 + 1)], 'Q');
  EXPECT_EQ(DecodeF32(r3.data() + 1770 + (9 + 4) * 4), -1.25f);
  EXPECT_EQ(std::string(r2.data() + 300 + 22, 11), "Wand C     ");
}

// Each block holds up to 128 data bytes between two equal marker bytes. A full block that is
// continued is marked 129, the last one with its own length. Record 2 therefore splits as 7500 =
// 58 * 128 + 76.
TEST(WallInputFile, Version3FramesRecord2In59Blocks) {
  const std::string file = EncodeArb1(NewRecord());
  ASSERT_EQ(static_cast<unsigned char>(file[0]), 75);
  // Record 1: one block of the 4-byte version word 3.
  EXPECT_EQ(file.substr(1, 6), std::string("\x04\x03\x00\x00\x00\x04", 6));
  // Record 2 starts after the opening byte and the six bytes of record 1. Each full block takes
  // 128 + 2 = 130 bytes.
  std::size_t at = 7;
  for (int k = 0; k < 58; ++k, at += 130) {
    ASSERT_EQ(static_cast<unsigned char>(file[at]), 129) << "block " << k;
    ASSERT_EQ(static_cast<unsigned char>(file[at + 129]), 129) << "block " << k;
  }
  EXPECT_EQ(static_cast<unsigned char>(file[at]), 76);
  EXPECT_EQ(static_cast<unsigned char>(file[at + 77]), 76);
  // The short block takes 76 + 2 bytes. Record 3 then needs 74 blocks, with two marker bytes each,
  // and the closing byte ends the file.
  const std::size_t record3 = at + 78;
  const std::size_t blocks3 = (9430 + 127) / 128;
  EXPECT_EQ(file.size(), record3 + 9430 + 2 * blocks3 + 1);
  EXPECT_EQ(static_cast<unsigned char>(file.back()), 130);
}

// A record whose every stored byte comes from a seeded generator and that
// the reader's repairs and limits then leave alone.
Mwein ScrambledRecord(unsigned seed) {
  std::mt19937 gen(seed);
  std::string r2(7500, '\0'), r3(9430, '\0');
  for (char& c : r2) c = static_cast<char>(gen());
  for (char& c : r3) c = static_cast<char>(gen());
  // The read result is dropped on purpose: random counts and indices lie outside their tables, so
  // the reader may report held values although it fills the record.
  Mwein rec;
  (void)Mauerl(rec, std::string_view(File({VersionWord(3), r2, r3})));
  return rec;
}

// The first read has already repaired the random record, so a second write and read must change
// nothing. Comparing the encoded bytes covers each stored element without naming it.
TEST(WallInputFile, Version3RoundTripGivesBackEveryElement) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const Mwein rec = ScrambledRecord(seed);
    const std::string first = EncodeArb1(rec);
    Mwein back = NewRecord();
    const Arb1ReadResult r = Mauerl(back, std::string_view(first));
    EXPECT_TRUE(r.ok()) << Arb1ResultText(r);
    EXPECT_EQ(r.version, 3);
    EXPECT_EQ(EncodeArb1(back), first);
  }
  // And a record as the input pages leave it, element by element.
  Mwein rec = NewRecord();
  testing::SetWall(rec, 1, 4.0f, 2.5f, 0.24f, 1, 'e');
  testing::AddOpening(rec, 1, 1.0f, 0.8f, 1.01f, 1.26f);
  testing::AddCrossWall(rec, 1, 'R', 2.0f, 0.115f, 0, 3.5f);
  // The last index of each dimension is used here and in the next line, to catch tables that are
  // cut short.
  rec.SupportCodes(4, 12, 10) = 'G';
  rec.SystemRowValue8(10) = -0.25f;
  rec.NeighbourClassText(2, 3) = "M 2.5";
  Mwein back;
  ASSERT_TRUE(Mauerl(back, std::string_view(EncodeArb1(rec))).ok());
  EXPECT_EQ(back.Code(1), 'e');
  EXPECT_EQ(back.WallCount(), 1);
  EXPECT_FLOAT_EQ(back.OpeningWidth(1, 1), 1.01f);
  EXPECT_EQ(back.CrossWallRowsRight(2, 1), 1);
  EXPECT_EQ(back.SupportCodes(4, 12, 10), 'G');
  EXPECT_EQ(back.SystemRowValue8(10), -0.25f);
  EXPECT_EQ(back.NeighbourClassText(2, 3).str(), "M 2.5");
  EXPECT_EQ(back.inputTexts.Page11(1), std::string(5, ' '));  // not stored
}

TEST(WallInputFile, RepairsAfterReading) {
  struct Case {
    float stored;
    float read;
  };
  // Angles from 0.09 to 40 are kept and others become 30. The value 40.000004 is the next float
  // above 40 and must still pass, while 0.0899 must not.
  const Case angles[] = {{0.05f, 30.0f}, {45.0f, 30.0f},       {0.09f, 0.09f}, {40.0f, 40.0f},
                         {0.0899f, 30.0f}, {40.000004f, 40.000004f}, {-1.0f, 30.0f}};
  // Codes other than I, e and z become I; the small letter i is among them.
  const std::pair<char, char> codes[] = {{'x', 'I'}, {' ', 'I'}, {'i', 'I'}, {'e', 'e'}, {'z', 'z'}};
  Mwein rec = NewRecord();
  for (int w = 1; w <= 7; ++w) rec.EarthAngle(w) = angles[w - 1].stored;
  for (int w = 1; w <= 5; ++w) rec.Code(w) = codes[w - 1].first;
  // K is turned into N in the support codes, from the first element to the last, but the same
  // letter in NeighbourCodeA has to stay.
  rec.SupportCodes(1, 1, 1) = 'K';
  rec.SupportCodes(4, 12, 10) = 'K';
  rec.NeighbourCodeA(1, 1) = 'K';
  // Walls 1 and 2 differ just in their type, which shows that group -1 is replaced by 3 for type 2
  // with class text and kept for type 1.
  rec.WallType(1) = 2;
  rec.ClassTextFlag(1) = 1;
  rec.MortarGroup(1) = -1;
  rec.WallType(2) = 1;
  rec.ClassTextFlag(2) = 1;
  rec.MortarGroup(2) = -1;
  Mwein back;
  ASSERT_TRUE(Mauerl(back, std::string_view(EncodeArb1(rec))).ok());
  for (int w = 1; w <= 7; ++w) EXPECT_EQ(back.EarthAngle(w), angles[w - 1].read) << "wall " << w;
  for (int w = 1; w <= 5; ++w) EXPECT_EQ(back.Code(w), codes[w - 1].second) << "wall " << w;
  EXPECT_EQ(back.SupportCodes(1, 1, 1), 'N');
  EXPECT_EQ(back.SupportCodes(4, 12, 10), 'N');
  EXPECT_EQ(back.NeighbourCodeA(1, 1), 'K');
  EXPECT_EQ(back.MortarGroup(1), 3);
  EXPECT_EQ(back.MortarGroup(2), -1);
  // The next write stores "N".
  const std::string again = EncodeArb1Record(back, 3, 3);
  EXPECT_EQ(again[3780], 'N');
}

// A version-1 or version-2 file of a record, as older programs wrote it.
std::string OlderFile(const Mwein& rec, int version) { return EncodeArb1AsVersion(rec, version); }

// Version 1 stores class indices, so index 5 must read as class 12 and index 10 as 60, while 11
// and -1 give 0. Support codes 1 and 3 are exchanged for side L, so "abcd" comes back as "cbad";
// side R keeps its order.
TEST(WallInputFile, Version1ClassIndicesAndExchangedSupportCodes) {
  Mwein old = NewRecord();
  old.UnitStrengthClass(1) = 5;
  old.UnitStrengthClass(2) = 0;
  old.UnitStrengthClass(3) = 10;
  old.UnitStrengthClass(4) = 11;  // outside the table
  old.UnitStrengthClass(5) = -1;
  old.NeighbourClass(1, 1) = 4;
  old.NeighbourClass(2, 1) = 9;
  old.EarthAngle(1) = 22.5f;
  old.SupportSide(1, 1) = 'L';
  old.SupportSide(2, 1) = 'R';
  for (int k = 1; k <= 2; ++k) {
    old.SupportCodes(1, k, 1) = 'a';
    old.SupportCodes(2, k, 1) = 'b';
    old.SupportCodes(3, k, 1) = 'c';
    old.SupportCodes(4, k, 1) = 'd';
  }
  // Percentages outside 0 to 100 are read as 0; 100 is the last value kept.
  old.WallPercentPair(1) = static_cast<char>(-5);
  old.WallPercentPair(2) = 100;
  old.WallPercentPair(3) = 101;
  old.WallPercentPair(21) = static_cast<char>(-5);  // beyond the 20 bytes in use
  old.LintelBearing(1, 1) = 0.5f;                   // not in version 1
  old.SetPrintOption(14, 1);

  // The target is filled beforehand with values unlike the defaults. This tells apart the fields
  // that keep their old value when the version lacks them, such as LintelBearing, from those that
  // are set to defaults, such as the system row elements.
  Mwein rec = NewRecord();
  rec.LintelBearing(1, 1) = 0.3f;
  rec.SystemRowValue5(4) = 0.9f;
  rec.SystemRowInt6(4) = 3;
  const Arb1ReadResult r = Mauerl(rec, std::string_view(OlderFile(old, 1)));
  ASSERT_TRUE(r.ok()) << Arb1ResultText(r);
  EXPECT_EQ(r.version, 1);
  const int classes[] = {12, 0, 60, 0, 0};
  for (int w = 1; w <= 5; ++w) EXPECT_EQ(rec.UnitStrengthClass(w), classes[w - 1]) << w;
  EXPECT_EQ(rec.UnitStrengthClass(6), 36);  // the default 8 read as an index
  EXPECT_EQ(rec.NeighbourClass(1, 1), 8);
  EXPECT_EQ(rec.NeighbourClass(2, 1), 48);
  EXPECT_FLOAT_EQ(rec.EarthAngle(1), 22.5f);
  EXPECT_EQ(std::string({rec.SupportCodes(1, 1, 1), rec.SupportCodes(2, 1, 1),
                         rec.SupportCodes(3, 1, 1), rec.SupportCodes(4, 1, 1)}),
            "cbad");
  EXPECT_EQ(std::string({rec.SupportCodes(1, 2, 1), rec.SupportCodes(3, 2, 1)}), "ac");
  EXPECT_EQ(rec.WallPercentPair(1), 0);
  EXPECT_EQ(rec.WallPercentPair(2), 100);
  EXPECT_EQ(rec.WallPercentPair(3), 0);
  EXPECT_EQ(rec.WallPercentPair(21), static_cast<char>(-5));
  EXPECT_FLOAT_EQ(rec.LintelBearing(1, 1), 0.3f);
  EXPECT_FLOAT_EQ(rec.SystemRowValue5(4), 0.5f);
  EXPECT_EQ(rec.SystemRowInt6(4), 0);
  // Option 14 was set in the source record and still has to come back as 0.
  EXPECT_EQ(rec.PrintOption(14), 0);
  EXPECT_EQ(rec.PrintOption(13), 2);
}

TEST(WallInputFile, Version2LacksTheLastFourSystemRowElements) {
  Mwein old = NewRecord();
  // Class 5 is not in the class table, so it would not survive a conversion from an index.
  old.UnitStrengthClass(1) = 5;  // a class, not an index, from version 2 on
  old.LintelBearing(2, 3) = 0.2f;
  old.NeighbourClassText(1, 1) = "M 11 ";
  old.SetPrintOption(14, 1);
  Mwein rec = NewRecord();
  // Each row starts with values other than the defaults, so a row that the reader skipped would
  // show up below.
  for (int r = 1; r <= kSystemRows; ++r) {
    rec.SystemRowValue5(r) = 2.0f;
    rec.SystemRowInt6(r) = rec.SystemRowInt7(r) = 4;
    rec.SystemRowValue8(r) = 1.0f;
  }
  ASSERT_TRUE(Mauerl(rec, std::string_view(OlderFile(old, 2))).ok());
  EXPECT_EQ(rec.UnitStrengthClass(1), 5);
  EXPECT_FLOAT_EQ(rec.LintelBearing(2, 3), 0.2f);
  EXPECT_EQ(rec.NeighbourClassText(1, 1).str(), "M 11 ");
  for (int r = 1; r <= kSystemRows; ++r) {
    EXPECT_FLOAT_EQ(rec.SystemRowValue5(r), 0.5f);
    EXPECT_EQ(rec.SystemRowInt6(r) + rec.SystemRowInt7(r), 0);
    EXPECT_EQ(rec.SystemRowValue8(r), 0.0f);
  }
  EXPECT_EQ(rec.PrintOption(14), 0);
}

TEST(WallInputFile, FixturesOfTheOlderVersions) {
  // The test needs both fixture files in the binary directory before it runs.
  const std::filesystem::path dir = std::filesystem::path(VX_BINARY_DIR) / "masonry/input/fixtures";
  Mwein v1 = NewRecord(), v2 = NewRecord();
  ASSERT_TRUE(Mauerl(v1, dir / "ARB1.v1").ok());
  ASSERT_TRUE(Mauerl(v2, dir / "ARB1.v2").ok());
  // The fixture tool writes the same wall in both: class index 5 in version 1
  // and class 12 in version 2, support codes of side "L" exchanged in version 1.
  for (Mwein* rec : {&v1, &v2}) {
    EXPECT_EQ(rec->WallCount(), 2);
    EXPECT_EQ(rec->UnitStrengthClass(1), 12);
    EXPECT_EQ(rec->SupportCodes(1, 1, 1), 'N');
    EXPECT_EQ(rec->SupportCodes(3, 1, 1), 'S');
    EXPECT_FLOAT_EQ(rec->WallLength(2), 3.65f);
    EXPECT_FLOAT_EQ(rec->SystemRowValue5(1), 0.5f);
  }
  // Version 1 does not store the bearing, so 0.12 is the value NewRecord had set; 0.175 comes from
  // the version 2 file.
  EXPECT_FLOAT_EQ(v1.LintelBearing(1, 1), 0.12f);
  EXPECT_FLOAT_EQ(v2.LintelBearing(1, 1), 0.175f);
}

// With word 7 the stored length 9.0 must not arrive, yet the angle 45 is still repaired to 30.
TEST(WallInputFile, UnknownVersionChangesNothingButTheRepairs) {
  Mwein rec = NewRecord();
  rec.WallLength(1) = 4.0f;
  rec.EarthAngle(1) = 45.0f;
  rec.SystemRowValue5(1) = 0.7f;
  Mwein file = NewRecord();
  file.WallLength(1) = 9.0f;
  const std::string r2 = EncodeArb1Record(file, 3, 2), r3 = EncodeArb1Record(file, 3, 3);

  Mwein seven = rec;
  Arb1ReadResult r = Mauerl(seven, std::string_view(File({VersionWord(7), r2, r3})));
  EXPECT_EQ(r.status, Arb1Status::kUnknownVersion);
  EXPECT_FALSE(r.recordRead);
  EXPECT_FLOAT_EQ(seven.WallLength(1), 4.0f);
  EXPECT_FLOAT_EQ(seven.EarthAngle(1), 30.0f);
  EXPECT_FLOAT_EQ(seven.SystemRowValue5(1), 0.7f);

  Mwein zero = rec;
  // A version word alone is enough for kUnknownVersion: the version is judged before missing
  // records count as damage.
  r = Mauerl(zero, std::string_view(File({VersionWord(0)})));
  EXPECT_EQ(r.status, Arb1Status::kUnknownVersion);
  EXPECT_FLOAT_EQ(zero.WallLength(1), 4.0f);
  EXPECT_FLOAT_EQ(zero.SystemRowValue5(1), 0.5f);  // a word below 3 brings the defaults
}

// Reading is all or nothing when the file's structure is wrong. The record is compared byte for
// byte with its state before the call.
TEST(WallInputFile, DamagedFileLeavesTheRecordUnchanged) {
  Mwein src = NewRecord();
  src.WallLength(1) = 9.0f;
  const std::string good = EncodeArb1(src);
  const std::string r2 = EncodeArb1Record(src, 3, 2), r3 = EncodeArb1Record(src, 3, 3);
  std::string badStart = good;
  badStart[0] = 76;
  std::string badLength = good;
  // The closing marker of the same block, at offset 136, keeps 129, so the two no longer agree.
  badLength[7] = 127;  // first block of record 2 claims 127 bytes
  // The first seven cases break the framing or cut the file. The last five are framed correctly
  // and fail by the length or number of their records.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"first byte", badStart},
      {"cut after record 2", good.substr(0, 7 + 58 * 130 + 78)},
      {"cut inside record 3", good.substr(0, good.size() - 200)},
      {"no end byte", good.substr(0, good.size() - 1)},
      {"byte after the end", good + "x"},
      {"block length bytes differ", badLength},
      {"record 3 of version 2 length", File({VersionWord(3), r2, r3.substr(0, 9270)})},
      {"record 2 one byte long", File({VersionWord(3), r2 + "x", r3})},
      {"a fourth record", File({VersionWord(3), r2, r3, "x"})},
      {"two records", File({VersionWord(3), r2})},
      {"short version word", File({std::string("\x03\x00\x00", 3), r2, r3})},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    Mwein rec = NewRecord();
    // An angle of 45 would become 30 if the repairs ran, so an unchanged record proves that they
    // did not.
    rec.EarthAngle(1) = 45.0f;  // not repaired either
    const std::string before = EncodeArb1(rec);
    const Arb1ReadResult r = Mauerl(rec, std::string_view(bytes));
    EXPECT_EQ(r.status, Arb1Status::kDamaged);
    EXPECT_FALSE(r.recordRead);
    EXPECT_FALSE(r.reason.empty());
    EXPECT_NE(Arb1ResultText(r).find("ARB1"), std::string::npos);
    EXPECT_EQ(EncodeArb1(rec), before);
  }
}

// Values beyond a table are limited and reported, while the rest of the record is still taken
// over.
TEST(WallInputFile, CountsAndIndicesAreHeldToTheirTables) {
  Mwein src = NewRecord();
  src.WallCount() = 12;
  src.CurrentWall() = 0;
  src.SystemRowCount() = -2;
  src.LoadCount(3) = 25;
  src.LoadCount(2) = 20;  // inside: kept
  src.OpeningCount(1) = 10;
  src.SupportCount(4) = 13;
  // An unknown unit type falls back to 1 instead of the nearest limit; 18 is the highest type
  // kept.
  src.UnitType(5) = 19;
  src.UnitType(6) = 18;
  // Wall 7 has a left block that ends at row 5 of 4, so that block is cleared and the right one
  // stays. In wall 8 both blocks claim row 3, so both are cleared. Wall 9 has adjoining blocks
  // without a shared row and is left as it is.
  src.CrossWallCount(7) = 4;
  src.CrossWallRowsLeft(1, 7) = 1;
  src.CrossWallRowsLeft(2, 7) = 5;  // beyond the count
  src.CrossWallRowsRight(1, 7) = 3;
  src.CrossWallRowsRight(2, 7) = 4;
  src.CrossWallCount(8) = 4;
  src.CrossWallRowsLeft(1, 8) = 1;
  src.CrossWallRowsLeft(2, 8) = 3;
  src.CrossWallRowsRight(1, 8) = 3;  // overlaps the left block
  src.CrossWallRowsRight(2, 8) = 4;
  src.CrossWallCount(9) = 4;
  src.CrossWallRowsLeft(1, 9) = 1;
  src.CrossWallRowsLeft(2, 9) = 2;
  src.CrossWallRowsRight(1, 9) = 3;
  src.CrossWallRowsRight(2, 9) = 4;
  src.SystemRowWall(2) = 11;
  src.WallLength(1) = 5.0f;

  Mwein rec = NewRecord();
  const Arb1ReadResult r = Mauerl(rec, std::string_view(EncodeArb1(src)));
  EXPECT_EQ(r.status, Arb1Status::kDamaged);
  // The status is kDamaged as for a broken file; recordRead is what tells the caller that the
  // record was filled.
  EXPECT_TRUE(r.recordRead);
  // The two blocks of wall 8 count as one entry, and so does each of the nine other values that
  // were changed.
  EXPECT_EQ(r.heldValues.size(), 10u) << Arb1ResultText(r);
  EXPECT_EQ(rec.WallCount(), 10);
  EXPECT_EQ(rec.CurrentWall(), 1);
  EXPECT_EQ(rec.SystemRowCount(), 0);
  EXPECT_EQ(rec.LoadCount(3), 20);
  EXPECT_EQ(rec.LoadCount(2), 20);
  EXPECT_EQ(rec.OpeningCount(1), 9);
  EXPECT_EQ(rec.SupportCount(4), 12);
  EXPECT_EQ(rec.UnitType(5), 1);
  EXPECT_EQ(rec.UnitType(6), 18);
  EXPECT_EQ(rec.CrossWallRowsLeft(2, 7), 0);
  EXPECT_EQ(rec.CrossWallRowsRight(1, 7), 3);
  EXPECT_EQ(rec.CrossWallRowsLeft(1, 8) + rec.CrossWallRowsRight(2, 8), 0);
  EXPECT_EQ(rec.CrossWallRowsLeft(2, 9), 2);
  EXPECT_EQ(rec.CrossWallRowsRight(2, 9), 4);
  EXPECT_EQ(rec.SystemRowWall(2), 10);
  EXPECT_FLOAT_EQ(rec.WallLength(1), 5.0f);
}

TEST(WallInputFile, WrittenToDiskAndReadBack) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("mwin-arb1-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // The directory has to exist before the write, since Mauers fails for a missing one, as checked
  // further down.
  std::filesystem::create_directories(dir);
  Mwein rec = NewRecord();
  rec.WallLength(3) = 2.25f;
  ASSERT_TRUE(Mauers(rec, dir / "ARB1").ok());
  Mwein back;
  EXPECT_TRUE(Mauerl(back, dir / "ARB1").ok());
  EXPECT_FLOAT_EQ(back.WallLength(3), 2.25f);
  // A file that does not exist is reported like a damaged one, with a reason text.
  const Arb1ReadResult missing = Mauerl(back, dir / "nothing");
  EXPECT_EQ(missing.status, Arb1Status::kDamaged);
  EXPECT_FALSE(missing.reason.empty());
  EXPECT_FALSE(Mauers(rec, dir / "no-such-dir" / "ARB1").ok());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vx::masonry
