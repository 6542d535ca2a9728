/*
 * Checks the plan files through the program's own writers and readers: the plan ARB1 with its work
 * files arbL.dat and arbZ.dat, round-bar plans and the state file ZSTASTA.DAT. Matts codes table
 * rows into a file, Mattwr builds ARB1 from a header and the rows of the work files, and Matiln
 * opens ARB1 again and hands a PlanSource to Matl, which decodes the rows. Matiln and Matl accept
 * a record-file and an older segmented form. Bad counts, short files and missing work files must
 * leave existing files as they were. Errors arrive by two ways, the error sink and the recorded
 * messages.
 */
#include "mesh/files/position_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/tessera/recording_tessera.h"
#include "project/paths.h"
#include "project/records.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/le.h"

namespace vx::mesh {
namespace {

namespace fs = std::filesystem;

// Drive C in a temporary directory: slot 4 "C:\WORK\", slot 6 "C:\P1W\".
class PlanFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process number and test name together keep tests that run at the same time out of each
    // other's directory.
    root_ = fs::temp_directory_path() / ("mesh-plan-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "WORK");
    fs::create_directories(root_ / "P1W");
    saved_ = CurrentDriveMap();
    CurrentDriveMap().drives['C'] = root_;
    project::SetPathSlot(4, 8, "C:\\WORK\\");
    project::SetPathSlot(6, 7, "C:\\P1W\\");
    SetErrorSink([this](std::string_view t) { errors_ += t; });
    tessera::SetTessera(&tess_);
  }
  void TearDown() override {
    // The global pointer refers to a member of this fixture and must be cleared before that member
    // is destroyed.
    tessera::SetTessera(nullptr);
    SetErrorSink({});
    CurrentDriveMap() = saved_;
    fs::remove_all(root_);
  }
  fs::path work(const char* n) const { return root_ / "WORK" / n; }
  std::string get(const fs::path& p) const {
    std::string d;
    EXPECT_TRUE(ReadFile(p, d)) << p;
    return d;
  }
  // Writes rows of a table to a work file through the row coding.
  void WriteWork(const char* name, int count, int columns, const MatRowTable& t, const NameTable<kMaxRows>& n) {
    auto f = lfbsop(kWorkSlot, static_cast<int>(std::strlen(name)), name, kModeWrite);
    ASSERT_NE(f, nullptr);
    // Matts gets the row dimension kMaxRows apart from the count, because the table is sized for
    // all rows while only the first count rows are written.
    Matts(f.get(), count, kMaxRows, columns, t.v.data(), n.n.data());
    ASSERT_EQ(lfbscl(f), 0);
  }
  std::size_t messages() const { return tess_.calls("Error_Message").size(); }

  fs::path root_;
  DriveMap saved_;
  std::string errors_;
  tessera::RecordingTessera tess_;
};

// A plan with two storage rows and list rows of types 2, 3, -4 and 5.
void FixturePlan(Stahlco& r) {
  r = Stahlco();
  r.StorageCount = 2;
  r.ListCount = 4;
  for (int i = 1; i <= 2; ++i) {
    // Each cell gets its own value, so a swapped row or column shows: row 2, column 3 holds 20.3.
    for (int c = 1; c <= kStorageColumns; ++c) r.KeptStorageRows.at(i, c) = static_cast<float>(i * 100 + c) / 10.0f;
    r.KeptStorageNames[i] = i == 1 ? "Q257A" : "R188A";
  }
  const float types[4] = {2, 3, -4, 5};
  for (int i = 1; i <= 4; ++i) {
    for (int c = 1; c <= kListColumns; ++c) r.KeptListRows.at(i, c) = static_cast<float>(i * 1000 + c) / 100.0f;
    // The type goes in after the filling, since column 3 decides how many columns of a row are
    // stored.
    r.KeptListRows.at(i, 3) = types[i - 1];
    r.KeptListNames[i].assign("LM" + std::to_string(i));
  }
  // A type-4 row has no core length; its 22 and 23 read back as 0.
  r.KeptListRows.at(3, 22) = 0;
  r.KeptListRows.at(3, 23) = 0;
  r.SavedGradeTexts[0] = "B500A";
  r.SavedExecutions = 3.0f;
  r.SavedAutoNumbering = 0;
  r.schneide.sketch = 1;
  r.workLines[1] = "Decke ueber EG";
}

// The length of a stored list row depends on its type. With a 16-byte name and 4 bytes per value,
// type 2 stores 21 values (100 bytes), types 3 and 4 store 23 (108) and type 5 stores 25 (116). A
// type-4 row has no use for columns 22 and 23 and carries columns 24 and 25 in their places.
TEST_F(PlanFilesTest, RowCodingLengthsAndTheTypeFourSwap) {
  MatRowTable t;
  NameTable<kMaxRows> n;
  const float types[] = {2, 3, 5, -4};
  for (int i = 1; i <= 4; ++i) {
    t.at(i, 3) = types[i - 1];
    n[i] = "X";
  }
  t.at(4, 24) = 0.3f;
  t.at(4, 25) = 0.4f;
  WriteWork("rows", 4, kListColumns, t, n);
  const std::string b = get(work("rows"));
  ASSERT_EQ(b.size(), 100u + 108u + 116u + 108u);
  // Row 4: 0.3 and 0.4 in the places of columns 22 and 23.
  EXPECT_FLOAT_EQ(DecodeF32(b.data() + 324 + 21 * 4), 0.3f);
  EXPECT_FLOAT_EQ(DecodeF32(b.data() + 324 + 22 * 4), 0.4f);

  PlanSource src;
  src.form = 1;
  src.file = lfbsop(kWorkSlot, 4, "rows", kModeRead);
  MatRowTable back;
  // The filling of 9 makes the zeros below proof that Matl cleared the cells and did not just
  // leave them.
  back.fill(9.0f);
  NameTable<kMaxRows> bn;
  ASSERT_TRUE(Matl(src, 4, kMaxRows, kMaxRows, kListColumns, back.v.data(), bn.n.data()));
  EXPECT_FLOAT_EQ(back.at(4, 24), 0.3f);
  EXPECT_FLOAT_EQ(back.at(4, 25), 0.4f);
  EXPECT_EQ(back.at(4, 22), 0.0f);
  EXPECT_EQ(back.at(1, 22), 0.0f);   // absent in a type-2 row
  EXPECT_EQ(back.at(200, 1), 0.0f);  // cleared beyond the count
  EXPECT_EQ(bn[4], "X");
}

TEST_F(PlanFilesTest, PlanRoundTripsThroughMattwrAndMatiln) {
  Stahlco r;
  FixturePlan(r);
  project::compos().text1 = "Pos 12 Bewehrung";
  {
    // arbL.dat holds the kept storage rows (10 columns out of a 200 x 10 table).
    auto f = lfbsop(kWorkSlot, 8, "arbL.dat", kModeWrite);
    // The work files must exist before Mattwr runs, because it takes the rows from them.
    Matts(f.get(), 2, kMaxRows, kStorageColumns, r.KeptStorageRows.v.data(), r.KeptStorageNames.n.data());
    ASSERT_EQ(lfbscl(f), 0);
    auto g = lfbsop(kWorkSlot, 8, "arbZ.dat", kModeWrite);
    Matts(g.get(), 4, kMaxRows, kListColumns, r.KeptListRows.v.data(), r.KeptListNames.n.data());
    ASSERT_EQ(lfbscl(g), 0);
  }
  // Three of the seven sums come back from the plan: places 0, 3 and 6 as gew1, gew2 and gew3.
  const std::array<double, 7> sums = {120.5, 0, 0, 340.25, 0, 0, 7.0};
  ASSERT_EQ(Mattwr(r, 2, 3, 11.0f, sums), 0);
  // A header of 102 bytes, two storage rows of 10 values and a name (56 each), then the list rows
  // of types 2, 3, -4 and 5.
  ASSERT_EQ(fs::file_size(work("ARB1")), 102u + 2 * (40 + 16) + 100 + 108 + 108 + 116);

  PlanRecord p;
  int status = -1;
  Plansl(11, status, p);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(p.prstr, "Pos 12 Bewehrung");
  EXPECT_EQ(p.str[0], "B500A");
  EXPECT_EQ(p.qr, 2);
  EXPECT_EQ(p.li, 3);
  EXPECT_DOUBLE_EQ(p.gew1, 120.5);
  EXPECT_DOUBLE_EQ(p.gew2, 340.25);
  EXPECT_DOUBLE_EQ(p.gew3, 7.0);
  EXPECT_FLOAT_EQ(p.ausf, 3.0f);

  PlanSource src;
  PlanHeader h;
  SchneideFlags fl;
  // Mode 2 leaves src open behind the header for Matl to read from, so the caller has to close it.
  Matiln(2, status, src, h, fl);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(src.form, 1);
  EXPECT_EQ(fl.sketch, 1);
  // Words 3 and 4 are the storage and list row counts; they are the counts passed to Matl below.
  EXPECT_EQ(h[3], 2);
  EXPECT_EQ(h[4], 4);
  EXPECT_EQ(h[6], 1);
  EXPECT_EQ(h[7], 1);
  EXPECT_EQ(h[9], 2);
  EXPECT_EQ(h[10], 3);
  EXPECT_FLOAT_EQ(h.startNo, 11.0f);
  EXPECT_EQ(h[13], 0);
  EXPECT_EQ(h.text2, "Decke ueber EG");
  MatRowTable rows;
  NameTable<kMaxRows> names;
  // The rows lie one after another in ARB1 and src keeps its position, so the storage rows have to
  // be read before the list rows.
  ASSERT_TRUE(Matl(src, h[3], kMaxRows, kMaxRows, kStorageColumns, rows.v.data(), names.n.data()));
  for (int i = 1; i <= 2; ++i) {
    for (int c = 1; c <= kStorageColumns; ++c) EXPECT_EQ(rows.at(i, c), r.KeptStorageRows.at(i, c)) << i << "," << c;
    EXPECT_EQ(names[i], r.KeptStorageNames[i]);
  }
  ASSERT_TRUE(Matl(src, h[4], kMaxRows, kMaxRows, kListColumns, rows.v.data(), names.n.data()));
  for (int i = 1; i <= 4; ++i) {
    const int n = PresentColumns(r.KeptListRows.at(i, 3), kListColumns);
    for (int c = 1; c <= kListColumns; ++c) {
      // Columns past the stored ones read back as 0, so a type-2 row is compared up to column 21
      // only. Type 4 is the exception: columns 24 and 25 survive because they travelled in the
      // places of 22 and 23.
      const bool kept = c <= n || (std::abs(r.KeptListRows.at(i, 3)) == 4 && c >= 24);
      EXPECT_EQ(rows.at(i, c), kept ? r.KeptListRows.at(i, c) : 0.0f) << i << "," << c;
    }
    EXPECT_EQ(names[i], r.KeptListNames[i]);
  }
  lfbscl(src.file);

  // Mode 1 copies ARB1's rows into fresh work files, byte for byte.
  const std::string listBytes = get(work("arbZ.dat"));
  // With both work files gone, what is compared below can only have been written by Matiln.
  fs::remove(work("arbL.dat"));
  fs::remove(work("arbZ.dat"));
  Matiln(1, status, src, h, fl);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(get(work("arbZ.dat")), listBytes);
  EXPECT_EQ(fs::file_size(work("arbL.dat")), 2u * 56u);
}

TEST_F(PlanFilesTest, OlderSegmentedPlanReadsToTheSameRows) {
  Stahlco r;
  FixturePlan(r);
  SeqFileWriter w;
  std::string head(80, '\0');
  // Six 16-bit words fill bytes 0 to 11 of the head; the first is the storage row count 2, which
  // comes back as h[3].
  const std::int16_t words38[] = {2, 0, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i) EncodeI16(head.data() + 2 * i, words38[i]);
  EncodeI32(head.data() + 12, 4);
  EncodeI32(head.data() + 16, 5);
  EncodeF32(head.data() + 24, 7.0f);
  EncodeI16(head.data() + 28, 1);
  // The text takes bytes 30 to 79 and so ends the 80-byte head exactly.
  EncodeText(head.data() + 30, "Alt", 50);
  ASSERT_TRUE(w.write(head).ok());
  for (int i = 1; i <= 2; ++i) {
    for (int c = 1; c <= kStorageColumns; ++c) {
      char v[4];
      EncodeF32(v, r.KeptStorageRows.at(i, c));
      // In this form every value and every name is a write of its own, where the record-file form
      // has whole coded rows.
      ASSERT_TRUE(w.write(std::string_view(v, 4)).ok());
    }
    ASSERT_TRUE(w.write(r.KeptStorageNames[i].view()).ok());
  }
  ASSERT_TRUE(w.save(work("ARB1")).ok());

  PlanSource src;
  PlanHeader h;
  SchneideFlags fl;
  int status = -1;
  Matiln(2, status, src, h, fl);
  ASSERT_EQ(status, 0);
  // Form 2 marks the segmented plan; Matl chooses its decoding by it, so callers use the same call
  // for both forms.
  EXPECT_EQ(src.form, 2);
  EXPECT_EQ(h[3], 2);
  EXPECT_EQ(h[9], 4);
  EXPECT_FLOAT_EQ(h.startNo, 7.0f);
  EXPECT_EQ(h.text2, "Alt");
  MatRowTable rows;
  NameTable<kMaxRows> names;
  ASSERT_TRUE(Matl(src, 2, kMaxRows, kMaxRows, kStorageColumns, rows.v.data(), names.n.data()));
  for (int c = 1; c <= kStorageColumns; ++c) EXPECT_EQ(rows.at(2, c), r.KeptStorageRows.at(2, c));
  EXPECT_EQ(names[2], "R188A");
}

TEST_F(PlanFilesTest, EmptyListPartAndFailedSaves) {
  Stahlco r;
  r.StorageCount = 0;
  r.ListCount = 0;
  r.StorageWanted = 0.0f;
  r.ListWanted = 1.0f;
  ASSERT_EQ(Mattwr(r, 1, 1, 1.0f, {}), 0);
  // With no rows the plan is the bare header of 102 bytes.
  EXPECT_EQ(fs::file_size(work("ARB1")), 102u);
  // Loading it copies nothing into arbz.dat and leaves its bytes.
  ASSERT_EQ(WriteFileAtomic(work("arbZ.dat"), "keep these bytes"), "");
  PlanSource src;
  PlanHeader h;
  SchneideFlags fl;
  int status = -1;
  Matiln(1, status, src, h, fl);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(h[7], 1);
  EXPECT_EQ(h[4], 0);
  EXPECT_EQ(get(work("arbZ.dat")), "keep these bytes");

  // A plan with rows whose work file is missing: error 4, the old ARB1 stays.
  const std::string before = get(work("ARB1"));
  // Three rows are now counted, but the file they should come from is removed next; the count
  // alone must not produce a plan.
  r.StorageCount = 3;
  fs::remove(work("arbL.dat"));
  EXPECT_EQ(Mattwr(r, 1, 1, 1.0f, {}), 4);
  EXPECT_EQ(get(work("ARB1")), before);
  // A work file with fewer rows than counted is no plan either.
  ASSERT_EQ(WriteFileAtomic(work("arbL.dat"), std::string(56, '\0')), "");
  EXPECT_EQ(Mattwr(r, 1, 1, 1.0f, {}), 4);
  EXPECT_EQ(get(work("ARB1")), before);
}

TEST_F(PlanFilesTest, CountsBeyondTheirBoundsAreRefused) {
  std::string b(102, '\0');
  // Bytes 8 to 11 of the record-file header hold the storage row count; 250 is more than the 200
  // rows a table takes.
  EncodeI32(b.data() + 8, 250);  // 250 storage rows
  EncodeI32(b.data() + 20, 1);
  ASSERT_EQ(WriteFileAtomic(work("ARB1"), b), "");
  ASSERT_EQ(WriteFileAtomic(work("arbL.dat"), "old rows"), "");
  PlanSource src;
  PlanHeader h;
  // A marker value: it must survive, since a refused plan may not change the caller's header.
  h[3] = 17;
  SchneideFlags fl;
  int status = 0;
  Matiln(1, status, src, h, fl);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(h[3], 17);  // not loaded
  EXPECT_EQ(get(work("arbL.dat")), "old rows");
  ASSERT_EQ(messages(), 1u);
  // The message has to name the file, here with its name in lower case.
  EXPECT_NE(tess_.calls("Error_Message")[0].args[0].find("C:\\WORK\\arb1"), std::string::npos);

  float bars[7 * 200] = {};
  Text<12> names[200];
  Text<50> text;
  float extra = 0;
  // One more than the 200 bars the arrays hold, so Rundlo must refuse before it reads into them.
  int count = 201;
  Rundlo(status, extra, count, 200, bars, names, text);
  EXPECT_NE(status, 0);
  EXPECT_EQ(messages(), 2u);
}

TEST_F(PlanFilesTest, RoundBarsInBothForms) {
  // Record-file form: one bar and the text; count 0 reads one bar.
  std::string b(40 + 50, ' ');
  for (int c = 0; c < 7; ++c) EncodeF32(b.data() + 4 * c, static_cast<float>(c + 1));
  EncodeText(b.data() + 28, "BSt 12", 12);
  EncodeText(b.data() + 40, "Rundstahl", 50);
  ASSERT_EQ(WriteFileAtomic(work("ARB1"), b), "");
  float bars[7 * 200] = {};
  Text<12> names[200];
  Text<50> text;
  float extra = 0;
  int count = 0;
  int status = -1;
  Rundlo(status, extra, count, 200, bars, names, text);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(count, 1);
  // Bars are stored column by column with 200 places each, so value 7 of the first bar lies at 6 *
  // 200.
  EXPECT_EQ(bars[6 * 200], 7.0f);
  EXPECT_EQ(names[0], "BSt 12");
  EXPECT_EQ(text, "Rundstahl");

  SeqFileWriter w;
  // The segmented bar record is 4 bytes longer: a further value at byte 40, which Rundlo returns
  // through extra.
  std::string rec(44, '\0');
  EncodeF32(rec.data(), 2.5f);
  EncodeText(rec.data() + 28, "alt", 12);
  EncodeF32(rec.data() + 40, 9.0f);
  ASSERT_TRUE(w.write(rec).ok());
  ASSERT_TRUE(w.write(std::string(50, 'T')).ok());
  ASSERT_TRUE(w.save(work("ARB1")).ok());
  count = 1;
  Rundlo(status, extra, count, 200, bars, names, text);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(bars[0], 2.5f);
  EXPECT_EQ(extra, 9.0f);
  EXPECT_EQ(names[0], "alt");
}

TEST_F(PlanFilesTest, StateFileAndSort) {
  std::array<Name, 10> names;
  names[0] = "B500A";
  names[1] = "B500B";
  std::array<std::int32_t, 20> v{};
  v[7] = 2;
  v[15] = 3;
  v[16] = 70000;  // narrowed to 16 bits on the way out
  v[19] = -5;
  int status = -1;
  Zstawa(6, 1, status, names, v);
  ASSERT_EQ(status, 0);
  // Ten names of 16 bytes and twenty 16-bit values: 160 + 40 = 200.
  ASSERT_EQ(fs::file_size(root_ / "P1W" / "ZSTASTA.DAT"), 200u);
  std::array<Name, 10> n2;
  std::array<std::int32_t, 20> v2{};
  Zstala(6, 1, status, n2, v2);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(n2[1], "B500B");
  EXPECT_EQ(v2[7], 2);
  // 70000 does not fit into 16 bits and wraps to 4464, without an error from the writer.
  EXPECT_EQ(v2[16], 70000 - 65536);
  EXPECT_EQ(v2[19], -5);
  StateWords st;
  // The state words count from 1 and the values from 0, so v2[7] becomes st[8]. Out-of-range words
  // are corrected here, after the read, while Zstala returns them as stored.
  TakeStateValues(st, v2);
  EXPECT_EQ(st[1], 1);   // raised
  EXPECT_EQ(st[8], 2);
  EXPECT_EQ(st[16], 3);
  EXPECT_EQ(st[17], 1);   // 70000 narrowed to 4464: out of range
  EXPECT_EQ(st[20], -5);  // carried as read

  // A file cut below its 200 bytes must be refused with one message, not read in part.
  fs::resize_file(root_ / "P1W" / "ZSTASTA.DAT", 150);
  Zstala(6, 1, status, n2, v2);
  EXPECT_NE(status, 0);
  EXPECT_EQ(messages(), 1u);

  struct Case { float keys[3]; const char* want; };
  // Ascending by the first column: keys 3, 1, 2 for A, B, C give B, C, A. Three equal keys must
  // keep their order, so the sort has to be stable.
  const Case cases[] = {{{5, 5, 5}, "ABC"}, {{3, 1, 2}, "BCA"}, {{1, 2, 3}, "ABC"}};
  for (const auto& c : cases) {
    // The table is stored by column: three keys first, then the three values of column 2. Sortpm
    // moves the names along with their rows.
    float t[6] = {c.keys[0], c.keys[1], c.keys[2], 10, 20, 30};
    Name nm[3] = {"A", "B", "C"};
    Sortpm(3, 3, 2, t, nm);
    std::string got;
    for (auto& x : nm) got += x.trimmed();
    EXPECT_EQ(got, c.want);
  }
}


// A list row whose kind (column 3) is no number (the fuzzers' NaN): the row
// is refused with a message naming the file, never converted to an integer.
TEST_F(PlanFilesTest, RowKindThatIsNoNumberIsRefused) {
  std::string bytes;
  ASSERT_TRUE(ReadFile(VX_SOURCE_DIR "/mesh/files/fuzz/corpus/arb1/nan_row_kind", bytes));
  ASSERT_EQ(WriteFileAtomic(work("arb1"), bytes), "");
  PlanSource src;
  PlanHeader h;
  SchneideFlags fl;
  int status = -1;
  Matiln(2, status, src, h, fl);
  // The header is sound, so Matiln succeeds; the bad row kind is not met until Matl decodes the
  // row.
  ASSERT_EQ(status, 0);
  ASSERT_EQ(h[4], 1);
  MatRowTable rows;
  NameTable<kMaxRows> names;
  EXPECT_FALSE(Matl(src, h[4], kMaxRows, kMaxRows, kListColumns, rows.v.data(), names.n.data()));
  // This refusal goes to the error sink, and the caller learns of it from the false result of
  // Matl.
  EXPECT_NE(errors_.find("arb1: Zeilenart ist keine Zahl"), std::string::npos) << errors_;
  // The name of the refused row must not reach the caller's table.
  EXPECT_TRUE(names[1].blank());
}

}  // namespace
}  // namespace vx::mesh
