/*
 * Writes series tables, special lengths and the series index into a temporary folder, then checks
 * the bytes on disk and what the readers make of them. The fixture maps drive C to that folder, so
 * the DOS path in slot 6 leads there, and puts the global drive map and hooks back afterwards. Two
 * channels are watched: the Error_Message calls recorded by tess_ and the message numbers that
 * reach the hook. Status and count are passed by reference and carry over from call to call, so
 * their order within a test matters.
 */
#include "mesh/files/series_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mesh/files/lfby.h"
#include "mesh/files/position_files.h"
#include "platform/tessera/recording_tessera.h"
#include "project/paths.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/le.h"
#include "runtime/seqfile.h"

namespace vx::mesh {
namespace {

namespace fs = std::filesystem;

// The suite folder (slot 6) in a temporary drive C.
class SeriesFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel out of each other's
    // folder.
    root_ = fs::temp_directory_path() / ("mesh-series-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // SpecialLengths expects an empty suite folder, so leftovers under the same name must go
    // first.
    fs::remove_all(root_);
    fs::create_directories(root_ / "P1W");
    saved_ = CurrentDriveMap();
    CurrentDriveMap().drives['C'] = root_;
    project::SetPathSlot(6, 7, "C:\\P1W\\");
    SetErrorSink([](std::string_view) {});
    tessera::SetTessera(&tess_);
    SetMessageHook([this](int n) { shown_.push_back(n); });
  }
  void TearDown() override {
    // The hook captures this and the library holds a pointer to tess_; both are detached before
    // the fixture is destroyed.
    SetMessageHook({});
    tessera::SetTessera(nullptr);
    SetErrorSink({});
    CurrentDriveMap() = saved_;
    fs::remove_all(root_);
  }
  // A file of the suite folder, its name matched without regard to case.
  fs::path suite(const std::string& n) const { return *ResolveDosPath("C:\\P1W\\" + n); }
  std::string get(const fs::path& p) const {
    std::string d;
    EXPECT_TRUE(ReadFile(p, d)) << p;
    return d;
  }
  // Counts Error_Message calls since the start of the test, not since the last check; numbers sent
  // through the hook go to shown_ instead.
  std::size_t messages() const { return tess_.calls("Error_Message").size(); }
  // An index of 20 empty records.
  void EmptyIndex() { ASSERT_EQ(WriteFileAtomic(suite("INFM.DAT"), std::string(20 * 44, '\0')), ""); }

  fs::path root_;
  DriveMap saved_;
  tessera::RecordingTessera tess_;
  std::vector<int> shown_;
};

// Five storage mats, the third without designation.
SeriesTableData FiveStorageRows() {
  SeriesTableData t;
  for (int r = 1; r <= 5; ++r) {
    Name n;
    SetStorageRowDefaults(t.values, n, r);
    // Each value names its origin, row 4 column 12 being 412, so a shifted row or column shows up
    // in the comparison.
    for (int c = 1; c <= 13; ++c) t.values.at(r, c) = static_cast<float>(r * 100 + c);
    t.names[r].assign(r == 3 ? "" : "Q" + std::to_string(r));
  }
  return t;
}

TEST_F(SeriesFilesTest, StorageTableInBothFormsAndBothLayouts) {
  for (int form : {1, 2}) {
    SCOPED_TRACE(form);
    SeriesTableData t = FiveStorageRows();
    SeriesFormFlag() = form;
    int count = 5, status = -1;
    // The writer drops the row without designation and lowers count from 5 to 4, so Q4 moves up to
    // row 3 in the file.
    Tabms(6, 4, count, status, t);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(count, 4);
    const std::string bytes = get(suite("TABM4.DAT"));
    // A record is 68 bytes, of which the 13 reals take 52 and leave 16 for the designation. Form 1
    // adds 2 bytes per record and 2 for the file, giving 282; form 2 is the bare 272.
    EXPECT_EQ(bytes.size(), form == 1 ? 2u + 4u * (68u + 2u) : 4u * 68u);
    if (form == 2) {
      EXPECT_EQ(bytes.substr(0, 2), "Q1");
    }

    SeriesTableData back;
    Tabml(6, 4, 4, 0, status, back);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(SeriesFormFlag(), form);
    EXPECT_EQ(back.names[3], "Q4");
    for (int c = 1; c <= 13; ++c) EXPECT_EQ(back.values.at(3, c), 400.0f + c) << c;

    // The last argument 7 asks for the position layout, which puts file columns 1, 2, 3 and 5 into
    // columns 11, 1, 10 and 3.
    SeriesTableData pos;
    pos.values.at(2, 12) = 77;  // not filled by the position reader
    Tabml(6, 4, 4, 7, status, pos);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(pos.values.at(1, 11), 101.0f);  // short number
    EXPECT_EQ(pos.values.at(1, 1), 102.0f);   // "Matte"
    EXPECT_EQ(pos.values.at(1, 3), 105.0f);   // weight
    EXPECT_EQ(pos.values.at(1, 10), 103.0f);  // group
    EXPECT_EQ(pos.values.at(2, 12), 77.0f);
    // The second form must start without the file of the first.
    fs::remove(suite("TABM4.DAT"));
  }
}

TEST_F(SeriesFilesTest, ShortSegmentedTableClearsTheRowsItLacks) {
  SeriesTableData t = FiveStorageRows();
  // Without a name the third row would be dropped on writing and the file would hold two rows
  // instead of three.
  t.names[3] = "Q3";
  SeriesFormFlag() = 1;
  int count = 3, status = 0;
  Tabms(6, 2, count, status, t);
  ASSERT_EQ(status, 0);
  // The target starts with five filled rows; after asking for 5 of a file of 3, rows 4 and 5 must
  // be empty, not left over.
  SeriesTableData back = FiveStorageRows();  // another series' rows
  Tabml(6, 2, 5, 0, status, back);
  EXPECT_LT(status, 0);
  EXPECT_EQ(SeriesFormFlag(), 1);
  EXPECT_EQ(back.names[3], "Q3");
  EXPECT_TRUE(back.names[4].blank());
  EXPECT_EQ(back.values.at(5, 1), 0.0f);
  EXPECT_EQ(messages(), 1u);

  // A record-file table whose first designation begins with "K" (byte 75).
  SeriesFormFlag() = 2;
  // The flag must still be 2 after reading: this first byte alone may not make the reader take the
  // file for form 1.
  t.names[1] = "K131";
  count = 3;
  Tabms(6, 3, count, status, t);
  Tabml(6, 3, 3, 0, status, back);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(SeriesFormFlag(), 2);
  EXPECT_EQ(back.names[1], "K131");
}

TEST_F(SeriesFilesTest, ListTableKeepsItsWordsAndHoldsMetres) {
  SeriesTableData t;
  for (int r = 1; r <= 2; ++r) {
    SetListRowDefaults(t.values, t.names[r], r);
    t.names[r].assign("LM" + std::to_string(r));
    t.values.at(r, lm::kType) = 2;
  }
  ListOverlapsToFile(t.values, 2);  // editor 300 mm -> 0.3 m
  // An existing file of one record with kept words.
  std::string old(160, '\0');
  // These four words are not part of the table. Rewriting must keep them in record 1, which
  // existed, and leave them 0 in record 2, which is appended.
  for (std::size_t off : {16u, 48u, 52u, 60u}) EncodeI32(old.data() + off, 4711);
  ASSERT_EQ(WriteFileAtomic(suite("TABL5.DAT"), old), "");
  int status = -1;
  Tabls(6, 5, 2, status, t);
  ASSERT_EQ(status, 0);
  const std::string b = get(suite("TABL5.DAT"));
  ASSERT_EQ(b.size(), 320u);
  for (std::size_t off : {16u, 48u, 52u, 60u}) {
    EXPECT_EQ(DecodeI32(b.data() + off), 4711) << off;
    EXPECT_EQ(DecodeI32(b.data() + 160 + off), 0) << off;
  }
  EXPECT_FLOAT_EQ(DecodeF32(b.data() + 20), 2.0f);            // type first
  EXPECT_FLOAT_EQ(DecodeF32(b.data() + 32), 0.3f);            // ueDL in m
  EXPECT_FLOAT_EQ(DecodeF32(b.data() + 64), 150.0f);          // aL
  SeriesTableData back;
  Tabll(6, 5, 2, status, back);
  ASSERT_EQ(status, 0);
  ListOverlapsToEditor(back.values, 2);
  EXPECT_FLOAT_EQ(back.values.at(2, lm::kUeDL), 300.0f);
  EXPECT_EQ(back.names[2], "LM2");
  // A new series under a number without a file.
  Tabls(6, 6, 1, status, t);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fs::file_size(suite("TABL6.DAT")), 160u);
  // Reading more rows than the file holds: status, rows cleared, message.
  back.names[2] = "stale";
  // The file holds one record of 160 bytes, so row 2 has nothing to read and its stale name must
  // go.
  Tabll(6, 6, 2, status, back);
  EXPECT_NE(status, 0);
  EXPECT_TRUE(back.names[2].blank());
}

TEST_F(SeriesFilesTest, SpecialLengths) {
  SeriesTableData t;
  t.names[1] = "Q188A";
  t.values.at(1, sm::kMatFlag) = 1;
  t.values.at(1, sm::kLength) = 6;
  t.values.at(1, sm::kWidth) = 2.3f;
  t.values.at(1, sm::kSpecialLength) = 5.125f;
  t.values.at(1, sm::kSpecialWidth) = 2.0f;
  int status = -1;
  // Series numbers 0 and 10 are refused with status 1, and no file may appear for them.
  for (int n : {0, 10}) {
    Sondms(6, n, 1, status, t);
    EXPECT_EQ(status, 1);
  }
  EXPECT_TRUE(fs::is_empty(root_ / "P1W"));
  Sondms(6, 1, 1, status, t);
  ASSERT_EQ(status, 0);
  // The file is text: the row count, then for each row the designation and its five values on
  // lines of their own, with three decimals.
  EXPECT_EQ(get(suite("SOND1")), "   1\r\nQ188A           \r\n  1.000\r\n  6.000\r\n  2.300\r\n  5.125\r\n  2.000\r\n");
  SeriesTableData back;
  int count = 0;
  Sondml(6, 1, count, status, back);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(count, 1);
  EXPECT_FLOAT_EQ(back.values.at(1, sm::kSpecialLength), 5.125f);
  Sondml(6, 2, count, status, back);
  EXPECT_EQ(status, 1);  // no file: no special lengths
  // A leading count of 121 is refused: status is not 0 and count stays at 1. The one message
  // counted below covers the whole test.
  ASSERT_EQ(WriteFileAtomic(suite("SOND1"), " 121\r\n"), "");
  Sondml(6, 1, count, status, back);
  EXPECT_NE(status, 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(messages(), 1u);
}

TEST_F(SeriesFilesTest, SpecialLengthFileRemovedOrReported) {
  SeriesTableData t;
  t.names[1] = "Q188A";
  int status = -1;
  // A row with a designation but no values is enough to create the file.
  Sondms(6, 1, 1, status, t);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(SpecialLengthExists(6, 1));
  EXPECT_FALSE(SpecialLengthExists(6, 2));
  DeleteSpecialLength(6, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(SpecialLengthExists(6, 1));
  EXPECT_EQ(messages(), 0u);
  // A removal that fails (here a directory that is not empty under the
  // file's name) is reported with the file's name and is no success.
  fs::create_directories(root_ / "P1W" / "SOND2" / "x");
  DeleteSpecialLength(6, 2, status);
  EXPECT_NE(status, 0);
  ASSERT_EQ(messages(), 1u);
  EXPECT_NE(tess_.calls("Error_Message")[0].args[0].find("SOND2"), std::string::npos);
  EXPECT_TRUE(fs::exists(root_ / "P1W" / "SOND2"));
}

TEST_F(SeriesFilesTest, IndexLoaderChecksKeysAndCounts) {
  EmptyIndex();
  std::array<Name, 10> grades;
  grades[0] = "B500A";
  grades[1] = "B500B";
  std::array<std::int32_t, 20> state{};
  state[7] = 2;
  state[15] = 1;
  state[16] = 3;
  int status = -1;
  // Stores the grades and state words that Init reads back below, where B500B becomes the default
  // grade.
  Zstawa(6, 1, status, grades, state);
  ASSERT_EQ(status, 0);
  // The last argument is the index record: storage series n lies in record n + 1, list series n in
  // record n + 11, so list series 3 goes to 14.
  Infms(status, {SeriesKey(SeriesKind::kStorage, 1), "Lagermatten Q/R", 11, 1}, 2);
  ASSERT_EQ(status, 0);
  Infms(status, {SeriesKey(SeriesKind::kStorage, 2), "leer", 0, 2}, 3);
  // A name of sixteen x marks a deleted series; its count of 4 does not bring it back.
  Infms(status, {SeriesKey(SeriesKind::kList, 3), "xxxxxxxxxxxxxxxx", 4, 13}, 14);
  // Record 4 (storage series 3) carries the key of list series 7.
  Infms(status, {SeriesKey(SeriesKind::kList, 7), "fremd", 5, 17}, 4);
  EXPECT_EQ(messages(), 0u);
  // A count of 121 is refused on writing with a message, so record 5 stays empty and series 4 does
  // not appear in the occupancy.
  Infms(status, {SeriesKey(SeriesKind::kStorage, 4), "zu gross", 121, 4}, 5);
  EXPECT_NE(status, 0);
  EXPECT_EQ(messages(), 1u);

  Stahlco r;
  Init(r, status);
  EXPECT_EQ(r.seriesIndex.storageNames[1], "Lagermatten Q/R");
  EXPECT_EQ(r.seriesIndex.storageCount, 11);
  EXPECT_TRUE(r.seriesIndex.storageNames[2].blank());  // count 0
  EXPECT_TRUE(r.seriesIndex.storageNames[3].blank());  // damaged index record
  EXPECT_TRUE(r.seriesIndex.listNames[3].blank());     // deleted
  EXPECT_EQ(r.DefaultGradeTexts[0], "B500B");
  EXPECT_EQ(shown_, std::vector<int>{76});             // active list series 3 is deleted
  // One message came from the refused count above, the second from Init for the record with the
  // foreign key.
  ASSERT_EQ(messages(), 2u);
  EXPECT_NE(tess_.calls("Error_Message")[1].args[0].find("INFM.DAT"), std::string::npos);
  // Only storage series 1 is left: 2 has count 0, 3 has the wrong key and 4 was never written.
  EXPECT_EQ(SeriesOccupancy(r.seriesIndex), "100000000");
}

}  // namespace
}  // namespace vx::mesh
