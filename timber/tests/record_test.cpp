// The column input record: defaults, the work file ARB1 byte for byte, the
// statuses of a missing, empty or damaged file, old records and the check.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "timber/column_record.h"

namespace vx::timber {
namespace {

// Checks the path of a column record from its defaults through the ARB1 bytes and back. Rup_dat
// fills a record, EncodeArb1 or Kolb_s writes it, and DecodeArb1 or Kolb_l reads it again; Kolb_l
// also refreshes the labels and converts old grade numbers. A read that fails must leave the
// caller's record untouched, which the tests prove by comparing whole records. The last part takes
// a calculable column, spoils it in one respect at a time and expects CheckColumnRecord to name
// the word at fault.
const std::filesystem::path kSuite = std::filesystem::path(VX_SOURCE_DIR) / "suite" / "p1w";

// Takes the place of the on-screen notice: it counts how often it is shown and answers with a key
// the test can choose, so a conversion runs without a user.
struct CountingNotice : OldRecordNotice {
  int shown = 0;
  int key = 1;
  int Show() override {
    ++shown;
    return key;
  }
};

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override { grades.LoadOnce(kSuite); }
  MaskFileLines masks{kSuite};
  GradeFile grades;
  // Declared after the two members it is built from, because members are initialised in order of
  // declaration. The grades are loaded later, in SetUp, so the context has to refer to the member
  // and not hold a copy.
  RecordContext ctx{masks, grades};
  CountingNotice notice;
};

TEST_F(RecordTest, DefaultsFileLayout) {
  ColumnRecord rec;
  const DefaultsResult d = Rup_dat(rec, ctx);
  EXPECT_TRUE(d.labelsRead) << d.reason;
  EXPECT_EQ(d.grade1, GradeStatus::Ok);
  const std::string file = EncodeArb1(rec);
  ASSERT_EQ(file.size(), kArb1Bytes);
  // The file is a Fortran unformatted one: byte 75, then segments of up to 128 data bytes between
  // two length bytes, then byte 130. A length of 129 marks a full segment with more to follow.
  EXPECT_EQ(static_cast<unsigned char>(file[0]), 75);
  EXPECT_EQ(static_cast<unsigned char>(file[1]), 129);
  // The first word holds 3 with its low byte first. The explicit length is needed because the
  // literal contains zero bytes.
  EXPECT_EQ(file.substr(2, 4), std::string("\x03\x00\x00\x00", 4));
  EXPECT_EQ(static_cast<unsigned char>(file.back()), 130);
  // The last segment holds 12 bytes.
  EXPECT_EQ(static_cast<unsigned char>(file[1 + 15 * 130]), 12);
  // Grade 3 from the suite's grade file, labels from mask 1.
  EXPECT_EQ(rec.R(2), 10000.0f);
  EXPECT_EQ(rec.Z(1, 2), 10.0f);
  EXPECT_EQ(rec.Z(1, 3), 10.0f);
  EXPECT_EQ(rec.C(106, 131), std::string("Entf. Einfg. HZ ein/aus   "));
  // The text and the two numbers R(36) and R(37) describe the same size and have to agree.
  EXPECT_EQ(rec.C(84, 93), "18 x  35  ");
  EXPECT_EQ(rec.R(36), 18.0f);
  EXPECT_EQ(rec.R(37), 35.0f);
}

TEST_F(RecordTest, ArbFieldBytesAndRoundTrip) {
  ColumnRecord rec;
  Rup_dat(rec, ctx);
  rec.R(8) = 4.0f;
  rec.NamH(1) = "Eigengewicht";
  rec.SZ(5) = 2.5f;
  const std::string file = EncodeArb1(rec);
  // 15 full segments of 130 bytes, one of 12 + 2 bytes, and the first and last byte: 1950 + 14 + 2
  // = 1966.
  ASSERT_EQ(file.size(), 1966u);
  // 4.0 is hexadecimal 40800000, stored low byte first. File offset 436 is data offset 428, since
  // the opening byte and the length bytes of the segments before it count too: 436 - 1 - 3 x 2 -
  // 1.
  EXPECT_EQ(file.substr(436, 4), std::string("\x00\x00\x80\x40", 4));
  // Names are padded with blanks to 25 characters.
  EXPECT_EQ(file.substr(1008, 25), "Eigengewicht             ");
  // SZ(5) is the last word of the record. Only the closing length byte and byte 130 follow it.
  EXPECT_EQ(file.substr(1960, 4), std::string("\x00\x00\x20\x40", 4));
  ColumnRecord back;
  std::string why;
  ASSERT_EQ(DecodeArb1(file, back, &why), RecordStatus::Ok) << why;
  EXPECT_TRUE(SameRecord(rec, back));

  // Through the files on disk.
  const auto dir = std::filesystem::path(::testing::TempDir()) / "timber_record_rt";
  std::filesystem::create_directories(dir);
  ASSERT_EQ(Kolb_s(dir / "ARB1", rec, &why), RecordStatus::Ok) << why;
  EXPECT_EQ(std::filesystem::file_size(dir / "ARB1"), 1966u);
  ColumnRecord read;
  const LoadResult lr = Kolb_l(dir / "ARB1", read, 0, notice, ctx);
  EXPECT_EQ(lr.status, RecordStatus::Ok) << lr.reason;
  EXPECT_TRUE(SameRecord(rec, read));
  // A record made from the defaults already counts as newly numbered, so reading it shows no
  // notice.
  EXPECT_EQ(notice.shown, 0);
}

TEST_F(RecordTest, DamagedOrEmptyFileLeavesRecord) {
  ColumnRecord rec;
  Rup_dat(rec, ctx);
  rec.R(8) = 4.0f;
  const std::string good = EncodeArb1(rec);
  ColumnRecord keep;
  Rup_dat(keep, ctx);
  // Differs from the 4.0 in the file, so even a partly copied record would show in the comparison
  // with `before`.
  keep.R(8) = 7.5f;
  const ColumnRecord before = keep;

  std::vector<std::pair<std::string, std::string>> cases;
  for (int seg = 0; seg < 16; ++seg) {
    std::string bad = good;
    // Position of the closing length byte: 130 for segment 0, and 1 + 1950 + 13 = 1964 for the
    // short last one.
    const std::size_t trailing = seg < 15 ? 1 + 130 * seg + 129 : 1 + 130 * 15 + 13;
    // Flipping the lowest bit turns 129 into 128, or 12 into 13. The data stay intact, so only a
    // comparison of both length bytes can notice it.
    bad[trailing] = static_cast<char>(bad[trailing] ^ 0x01);
    cases.emplace_back("segment " + std::to_string(seg), bad);
  }
  cases.emplace_back("cut to 1000 bytes", good.substr(0, 1000));
  cases.emplace_back("bad first byte", "\x4c" + good.substr(1));
  for (const auto& [name, bytes] : cases) {
    // The view picks the overload that reads bytes. A std::string would also convert to a path,
    // and the call would be ambiguous.
    const LoadResult r = Kolb_l(std::string_view(bytes), keep, 0, notice, ctx);
    EXPECT_EQ(r.status, RecordStatus::Damaged) << name;
    EXPECT_TRUE(SameRecord(keep, before)) << name;
  }
  // No bytes and no file give the same status, distinct from damage, so a caller can treat them as
  // no input yet.
  EXPECT_EQ(Kolb_l(std::string_view(), keep, 0, notice, ctx).status, RecordStatus::Empty);
  EXPECT_EQ(Kolb_l(std::filesystem::path(::testing::TempDir()) / "no-such-ARB1", keep, 0, notice, ctx).status,
            RecordStatus::Empty);
  EXPECT_TRUE(SameRecord(keep, before));

  // A word outside its range is damaged too, and nothing is converted.
  ColumnRecord wrong = rec;
  wrong.N(35) = 0;
  // N(35) = 0 marks an old record, and old grades end at 8. The range check has to come before the
  // conversion, or 9 would be looked up in the old table and the notice shown.
  wrong.N(1) = 9;
  const LoadResult r = Kolb_l(std::string_view(EncodeArb1(wrong)), keep, 0, notice, ctx);
  EXPECT_EQ(r.status, RecordStatus::Damaged);
  EXPECT_NE(r.reason.find("N(1)"), std::string::npos) << r.reason;
  EXPECT_TRUE(SameRecord(keep, before));
  EXPECT_EQ(notice.shown, 0);
}

TEST_F(RecordTest, StoredLabelsAreReplacedOnRead) {
  ColumnRecord a;
  Rup_dat(a, ctx);
  ColumnRecord b = a;
  // Two records that differ only in their stored labels must read back equal, because the labels
  // come from the mask and not from the file.
  a.SetC(106, 131, "xxxxxxxxxxxxxxxxxxxxxxxxxx");
  b.SetC(106, 131, "12345678901234567890123456");
  ColumnRecord ra, rb;
  ASSERT_EQ(Kolb_l(std::string_view(EncodeArb1(a)), ra, 0, notice, ctx).status, RecordStatus::Ok);
  ASSERT_EQ(Kolb_l(std::string_view(EncodeArb1(b)), rb, 0, notice, ctx).status, RecordStatus::Ok);
  EXPECT_TRUE(SameRecord(ra, rb));
  EXPECT_EQ(ra.C(106, 111), "Entf. ");
}

TEST_F(RecordTest, NewPositionInheritsNothing) {
  ColumnRecord rec;
  Rup_dat(rec, ctx);
  for (int w : {5, 7, 8, 9, 17, 18, 29, 30, 50}) rec.N(w) = 1;
  rec.C(81) = rec.C(82) = 'B';
  rec.R(35) = 3.0f;
  rec.C(150) = 'x';
  // Rup_dat runs a second time on a used record and has to clear what the previous position left
  // behind, not merely set the words that have defaults.
  Rup_dat(rec, ctx);
  for (int w : {5, 7, 8, 9, 17, 18, 29, 30, 50}) EXPECT_EQ(rec.N(w), 0) << w;
  EXPECT_EQ(rec.C(81), ' ');
  EXPECT_EQ(rec.C(82), ' ');
  EXPECT_EQ(rec.C(150), ' ');
  EXPECT_EQ(rec.R(35), 0.0f);
}

TEST_F(RecordTest, OldRecordIsConvertedOnce) {
  ColumnRecord rec;
  Rup_dat(rec, ctx);
  rec.N(35) = 0;
  rec.N(1) = 2;
  rec.N(2) = 6;
  const std::string file = EncodeArb1(rec);

  // Printing keeps the old numbering.
  ColumnRecord printed;
  // Position action 5 is printing: the record comes back with its old grade numbers and without a
  // notice.
  ASSERT_EQ(Kolb_l(std::string_view(file), printed, 5, notice, ctx).status, RecordStatus::Ok);
  EXPECT_EQ(printed.N(1), 2);
  EXPECT_EQ(printed.N(35), 0);
  EXPECT_EQ(notice.shown, 0);

  ColumnRecord read;
  // An unusual key, to prove that keyCode passes on the answer of the notice and not a fixed
  // value.
  notice.key = 3;
  const LoadResult r = Kolb_l(std::string_view(file), read, 0, notice, ctx);
  ASSERT_EQ(r.status, RecordStatus::Ok);
  EXPECT_TRUE(r.conversion.converted);
  EXPECT_EQ(r.conversion.keyCode, 3);
  EXPECT_EQ(notice.shown, 1);
  // Old grade 2 becomes 3 and old grade 6 becomes 12. N(35) = 1 then records that this is done, so
  // the numbers are not mapped a second time.
  EXPECT_EQ(read.N(1), 3);
  EXPECT_EQ(read.N(2), 12);
  EXPECT_EQ(read.N(35), 1);
  // The texts follow the new numbers: letter A belongs to grade 12 and the name S10 to grade 3.
  EXPECT_EQ(read.C(82), 'A');
  EXPECT_EQ(read.C(183, 186), "S10 ");
  // The grade groups of the new numbers: softwood and hardwood.
  EXPECT_EQ(read.N(29), 1);
  EXPECT_EQ(read.N(30), 3);
  EXPECT_EQ(read.Z(1, 3), 11.0f);  // hardwood group A from the grade file
  EXPECT_EQ(read.R(3), 12500.0f);

  // Stored again, it reads without a second notice.
  ColumnRecord again;
  ASSERT_EQ(Kolb_l(std::string_view(EncodeArb1(read)), again, 0, notice, ctx).status, RecordStatus::Ok);
  // The count is still 1 from the first read.
  EXPECT_EQ(notice.shown, 1);
  EXPECT_EQ(again.N(2), 12);
}

TEST_F(RecordTest, FailedWriteIsReported) {
  ColumnRecord rec;
  Rup_dat(rec, ctx);
  std::string why;
  // The directory does not exist, so the file cannot be opened. The caller gets a status and a
  // reason.
  EXPECT_EQ(Kolb_s(std::filesystem::path(::testing::TempDir()) / "no-such-dir" / "ARB1", rec, &why),
            RecordStatus::WriteFailed);
  EXPECT_FALSE(why.empty());
}

// A calculable column of type C (nailed packs) built on the defaults.
ColumnRecord NailedColumn(const RecordContext& ctx) {
  ColumnRecord rec;
  // The defaults come first because Rup_dat resets the record and would wipe out the values set
  // below.
  Rup_dat(rec, ctx);
  rec.C(83) = 'C';
  rec.N(5) = 1;
  rec.N(29) = 1;
  rec.N(30) = 1;
  rec.R(8) = 4;
  rec.R(9) = 1;
  rec.R(14) = rec.R(15) = rec.R(16) = 4;
  rec.R(23) = 6;
  rec.R(24) = 8;
  rec.R(26) = 20;
  rec.R(27) = 12;
  rec.R(28) = 12;
  return rec;
}

TEST_F(RecordTest, CheckNamesTheFirstFailingWord) {
  // The unchanged column has to pass, otherwise the cases below could report a fault of the base
  // and not their own.
  ASSERT_TRUE(CheckColumnRecord(NailedColumn(ctx))) << CheckColumnRecord(NailedColumn(ctx)).reason;
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(ColumnRecord&);
    CheckLevel level;
    const char* word;
  };
  // The damaged cases hold values that no stored record may have. The others lie within the
  // storage ranges but cannot be calculated with.
  const Case cases[] = {
      {"type letter", [](ColumnRecord& r) { r.C(83) = 'J'; }, CheckLevel::Damaged, "C(83)"},
      {"seven single parts", [](ColumnRecord& r) { r.N(3) = 7; }, CheckLevel::Damaged, "N(3)"},
      {"eleven load cases", [](ColumnRecord& r) { r.N(8) = 11; }, CheckLevel::Damaged, "N(8)"},
      {"grade 15", [](ColumnRecord& r) { r.N(2) = 15; }, CheckLevel::Damaged, "N(2)"},
      {"connector index", [](ColumnRecord& r) { r.N(25) = 2; }, CheckLevel::Damaged, "N(25)"},
      {"nail count past two digits", [](ColumnRecord& r) { r.N(12) = 1278935044; }, CheckLevel::Damaged, "N(12)"},
      {"negative post fasteners", [](ColumnRecord& r) { r.N(11) = -1; }, CheckLevel::Damaged, "N(11)"},
      {"a hundred rows", [](ColumnRecord& r) { r.N(6) = 100; }, CheckLevel::Damaged, "N(6)"},
      {"modulus 0", [](ColumnRecord& r) { r.R(2) = 0; }, CheckLevel::NotCalculable, "R(2)"},
      {"member length 0", [](ColumnRecord& r) { r.R(8) = 0; }, CheckLevel::NotCalculable, "R(8)"},
      {"kind of another type", [](ColumnRecord& r) { r.N(5) = 4; }, CheckLevel::NotCalculable, "N(5)"},
      {"type D with one nail per row",
       [](ColumnRecord& r) {
         r.C(83) = 'D';
         // Three nails in two rows leave one per row in whole numbers (3 / 2 = 1).
         r.N(12) = 3;
         r.N(6) = 2;
       },
       CheckLevel::NotCalculable, "N(12)"},
      {"type G without post fasteners",
       [](ColumnRecord& r) {
         r.C(83) = 'G';
         // Filled in so that the missing post fasteners are the first thing the check finds.
         r.Z(4, 3) = 8;
         r.N(11) = 0;
       },
       CheckLevel::NotCalculable, "N(11)"},
      {"connector C 70",
       [](ColumnRecord& r) {
         r.C(83) = 'E';
         // N(5) changes together with the type, so that the connector size is the word reported.
         r.N(5) = 2;
         r.R(39) = 70;
       },
       CheckLevel::NotCalculable, "R(39)"},
      {"lattice angle", [](ColumnRecord& r) {
         r.C(83) = 'F';
         r.Z(4, 3) = 8;
         r.R(20) = 20;
       },
       CheckLevel::NotCalculable, "R(20)"},
  };
  for (const Case& c : cases) {
    // A fresh column for every case keeps the changes from adding up.
    ColumnRecord rec = NailedColumn(ctx);
    c.change(rec);
    const CheckResult r = CheckColumnRecord(rec);
    EXPECT_EQ(r.level, c.level) << c.name;
    EXPECT_EQ(r.word, c.word) << c.name << ": " << r.reason;
  }
}

}  // namespace
}  // namespace vx::timber
