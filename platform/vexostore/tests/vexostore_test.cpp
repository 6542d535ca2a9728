/*
 * Exercises bind files and load stores through their public calls on real files in a temporary
 * directory, to which drive P: is mapped. A fixture builds and removes that directory for each
 * test, and helpers lay out binary records, a store with two walls and a position list. The tests
 * on single files cover round trips, damaged input, refused contents and failed writes. A derived
 * fixture then links several positions through bind files and stores, and one long test changes
 * these step by step to bring out the statuses of the tree check.
 */
#include "platform/vexostore/vexostore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/file_faults.h"
#include "runtime/le.h"

namespace vx::vexostore {
namespace {

namespace fs = std::filesystem;

// A project directory on drive P: with a position list of the given names.
class StoreDir : public ::testing::Test {
 protected:
  // The drive map is process-wide, so it is saved here and put back in TearDown. Process id and
  // test name keep the directories of tests running side by side apart, and a left-over directory
  // is removed first so that no earlier file answers for a missing one.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vexostore_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "proj");
    saved_ = CurrentDriveMap();
    CurrentDriveMap().drives['P'] = root_;
  }
  void TearDown() override {
    CurrentDriveMap() = saved_;
    // A test may have stopped while the directory was write-protected; its entries could not be
    // removed then.
    fs::permissions(root_ / "proj", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }
  // Lays out one blank-filled record of 400 bytes for each pair, with the name at 345 and the code
  // at 361, where ReadPositions looks for them. The place in the list is the number: the third
  // pair becomes position 3 with the files dat0003.*, and a pair of empty texts uses up a number
  // without being a position.
  void WritePositions(const std::vector<std::pair<std::string, std::string>>& names) {
    std::string data;
    for (const auto& [name, code] : names) {
      std::string rec(400, ' ');
      rec.replace(345, name.size(), name);
      rec.replace(361, code.size(), code);
      data += rec;
    }
    ASSERT_EQ(WriteFileAtomic(root_ / "proj" / "PLANN", data), "");
  }
  // A failed read marks the test as failed but does not stop it.
  std::string Bytes(const std::string& name) {
    std::string data;
    EXPECT_TRUE(ReadFile(root_ / "proj" / name, data));
    return data;
  }
  fs::path root_;
  DriveMap saved_;
};

// Names are code page 850 bytes, so \x84 and \x81 count as one byte each in the lengths expected
// below: the first load name has 7 bytes here and 8 in the UTF-8 file. Both reactions refer to
// listed supports and loads, as CheckLoadStore demands; tests that need bad contents start from
// this store and spoil one thing.
LoadStoreContents TwoWalls() {
  LoadStoreContents c;
  c.volume = "Haus 1";
  c.group = "Erdgeschoss";
  c.project = "M\x81hlenweg";  // "ü"
  c.positionNumber = 3;
  c.positionName = "Decke D1";
  c.inputDate = "21.12.2026 10:15:00";
  c.supports = {{1, "Wand A"}, {2, "Wand B"}};
  c.loads = {{1, "st\x84ndig"}, {2, "gesamt"}};
  c.reactions = {{1, 1, 1, 1, 12.345678901234567, "Auflager"}, {2, 2, 1, 1, -0.1, "Querkraft"}};
  return c;
}

// The pattern at offset 28 fills a slot that no other value of this record covers, so the
// comparisons of whole records would notice if it were lost on the way.
BindRecord Record(std::int32_t i, std::int32_t j, std::int32_t k, std::int32_t source, double factor) {
  BindRecord r{};
  EncodeI32(r.data(), i);
  EncodeI32(r.data() + 4, j);
  EncodeI32(r.data() + 8, k);
  EncodeI32(r.data() + 12, source);
  EncodeF64(r.data() + 32, factor);
  EncodeI32(r.data() + 28, 0x5A5A5A5A);
  return r;
}

// Follows the order of calls the module needs. Writing: InitBindData with mode 0, the Set calls,
// LoadBindSerializeData(0). Reading: InitBindData with mode 1, LoadBindSerializeData(1), the Get
// calls.
TEST_F(StoreDir, BindFileRoundTripsBitForBit) {
  const std::string file = "P:\\proj\\dat0001.016";
  std::int32_t count = 2;
  ASSERT_EQ(InitBindData(file, 0, count), kOk);
  const BindRecord a = Record(1, 2, 1, -1, 0.8), b = Record(10, 20, 2, 3, 1.0 / 3.0);
  EXPECT_EQ(SetIBindStructData(0, a), kOk);
  // The view holds 16 bytes: 8 of the name, the NUL and 7 behind it. Nothing from the NUL on may
  // reach the file, which the 252 blanks expected below confirm.
  EXPECT_EQ(SetIPathName(0, std::string_view("Decke D1\0garbage", 16)), kOk);
  EXPECT_EQ(SetIBindStructData(1, b), kOk);
  EXPECT_EQ(SetIPathName(1, "Pos \x84"), kOk);
  EXPECT_EQ(SetIBindStructData(2, b), kBadIndex);
  ASSERT_EQ(LoadBindSerializeData(0), kOk);
  LoadBindFree();

  const std::string bytes = Bytes("dat0001.016");
  // The header takes 8 bytes (magic and count) and each binding 64 + 260 = 324. The first record
  // therefore starts at 8 and its source text at 72.
  ASSERT_EQ(bytes.size(), 8u + 2 * 324);
  EXPECT_EQ(bytes.substr(0, 4), "VXB1");
  EXPECT_EQ(DecodeI32(bytes.data() + 4), 2);
  EXPECT_EQ(bytes.substr(8, 64), std::string(a.data(), 64));
  EXPECT_EQ(bytes.substr(72, 260), std::string("Decke D1") + std::string(252, ' '));

  count = -1;
  ASSERT_EQ(InitBindData(file, 1, count), kOk);
  ASSERT_EQ(count, 2);
  ASSERT_EQ(LoadBindSerializeData(1), kOk);
  BindRecord got{};
  std::array<char, 260> text{};
  ASSERT_EQ(GetIBindStructData(1, got), kOk);
  EXPECT_EQ(got, b);
  ASSERT_EQ(GetIPathName(1, text), kOk);
  EXPECT_EQ(std::string(text.data(), 6), "Pos \x84 ");
  EXPECT_EQ(GetIBindStructData(2, got), kBadIndex);
  EXPECT_EQ(GetIBindStructData(-1, got), kBadIndex);
  LoadBindFree();
}

TEST_F(StoreDir, BindFileStatusesOfMissingEmptyAndDamagedFiles) {
  struct Case {
    const char* what;
    std::string bytes;  // "-" : no file
    std::int16_t status;
    std::int32_t count;
  };
  std::string good = "VXB1";
  // The explicit length keeps the three NUL bytes of the little-endian count 1, at which a plain
  // literal would end. With the magic and one entry the file has 4 + 4 + 324 = 332 bytes, and the
  // damaged rows are derived from it.
  good += std::string("\1\0\0\0", 4) + std::string(324, ' ');
  const Case cases[] = {
      {"missing", "-", kCannotOpen, -7},
      {"empty", "", kOk, 0},
      {"one binding", good, kOk, 1},
      {"other magic", "VXB2" + good.substr(4), kOldVersion, -7},
      {"short", good.substr(0, good.size() - 1), kOldVersion, -7},
      {"trailing byte", good + "x", kOldVersion, -7},
      {"negative count", "VXB1" + std::string("\xff\xff\xff\xff", 4), kOldVersion, -7},
      {"only magic", "VXB1", kOldVersion, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(root_ / "proj" / "b.016");
    if (c.bytes != "-") {
      ASSERT_EQ(WriteFileAtomic(root_ / "proj" / "b.016", c.bytes), "");
    }
    // The preset -7 shows that a refused file leaves count alone, whereas an empty file succeeds
    // and sets it to 0.
    std::int32_t count = -7;
    EXPECT_EQ(InitBindData("P:\\proj\\b.016", 1, count), c.status);
    EXPECT_EQ(count, c.count);
    BindRecord r{};
    if (c.status != kOk) {
      // A refused file leaves the module idle, so neither the serialize step nor a Get call may
      // succeed after it.
      EXPECT_NE(LoadBindSerializeData(1), kOk);
      EXPECT_NE(GetIBindStructData(0, r), kOk);
    }
    LoadBindFree();
  }
}

TEST_F(StoreDir, LoadStoreRoundTripsEveryValueAndName) {
  const std::string file = "P:\\proj\\dat0003.017";
  ASSERT_EQ(WriteLoadStore(file, TwoWalls()), kOk);
  const std::string text = Bytes("dat0003.017");
  EXPECT_EQ(text.substr(0, 6), "VXL1\r\n");
  EXPECT_NE(text.find("LOAD 1 st\xc3\xa4ndig\r\n"), std::string::npos);  // UTF-8 in the file
  EXPECT_NE(text.find("REACTION 1 1 1 1 12.345678901234567 Auflager\r\n"), std::string::npos);

  std::int32_t h = 0;
  ASSERT_EQ(LoadSerializeData(1, file, h), kOk);
  ASSERT_NE(h, 0);
  double v = 0;
  ASSERT_EQ(LoadGetReactionValue(1, 1, 1, v, h), kOk);
  // Compared as bit patterns, since the text form in the file has to give back the identical
  // double and not just a close one.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(12.345678901234567));
  ASSERT_EQ(LoadGetReactionValue(2, 2, 1, v, h), kOk);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(-0.1));
  // Support 1 and load 2 both exist, but no reaction joins them.
  EXPECT_EQ(LoadGetReactionValue(1, 2, 1, v, h), kBadIndex);

  std::array<char, 17> name{};
  EXPECT_EQ(LoadGetLoadName(1, name, h), 7);
  // 7 bytes of name and 10 blanks fill the field of 17; the returned length leaves the padding
  // out.
  EXPECT_EQ(std::string(name.data(), 17), "st\x84ndig" + std::string(10, ' '));
  EXPECT_EQ(LoadGetSupportName(2, name, h), 6);
  EXPECT_EQ(std::string(name.data(), 6), "Wand B");
  EXPECT_EQ(LoadGetSupportName(3, name, h), kBadIndex);
  std::int32_t kind = 0;
  EXPECT_EQ(LoadGetReactionName(2, 2, 1, kind, name, h), 9);
  EXPECT_EQ(kind, 1);
  std::array<char, 25> date{};
  EXPECT_EQ(LoadGetInputDate(h, date), 19);
  EXPECT_EQ(std::string(date.data(), 19), "21.12.2026 10:15:00");
  LoadFreeData(h);
  // A freed handle is refused like one that was never given out.
  EXPECT_EQ(LoadGetReactionValue(1, 1, 1, v, h), kBadIndex);

  // These three take the path of the store instead of a handle, so they work after the handle has
  // been freed.
  std::array<char, 64> big{};
  EXPECT_EQ(Get_Volume_Name(file, big), 6);
  EXPECT_EQ(Get_Gruppe_Name(file, big), 11);
  std::array<char, 38> project{};
  EXPECT_EQ(Get_Project_Name(file, project), 9);
  EXPECT_EQ(std::string(project.data(), 9), "M\x81hlenweg");
}

// The values include both zeros, the smallest denormal and numbers without a finite binary form.
// Each is stored as its own reaction number, 1 to 8, under the same support and load, which also
// shows that the number alone tells reactions apart.
TEST_F(StoreDir, ValuesKeepEveryBitWhateverTheirSize) {
  LoadStoreContents c = TwoWalls();
  const double values[] = {0.0, -0.0, 1e300, -1e-300, 5e-324, 1.0 / 3.0, 123456789.123456789, -2.5e17};
  c.reactions.clear();
  for (std::size_t i = 0; i < std::size(values); ++i)
    c.reactions.push_back({1, 1, static_cast<std::int32_t>(i + 1), 2, values[i], ""});
  ASSERT_EQ(WriteLoadStore("P:\\proj\\v.017", c), kOk);
  std::int32_t h = 0;
  ASSERT_EQ(LoadSerializeData(1, "P:\\proj\\v.017", h), kOk);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    // Preset to a value that is not in the list, so that a call that leaves v untouched cannot
    // pass.
    double v = 7;
    ASSERT_EQ(LoadGetReactionValue(1, 1, static_cast<std::int32_t>(i + 1), v, h), kOk);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(values[i])) << i;
  }
  LoadFreeData(h);
}

// Each row spoils one rule of otherwise good contents. The refusal has to come before the file is
// touched, which is why the bytes are compared with the earlier store after each attempt.
TEST_F(StoreDir, ContentsThatWouldNotReadBackAreRefusedAndTheOldStoreStays) {
  const std::string file = "P:\\proj\\dat0003.017";
  ASSERT_EQ(WriteLoadStore(file, TwoWalls()), kOk);
  const std::string before = Bytes("dat0003.017");
  struct Case {
    const char* what;
    void (*spoil)(LoadStoreContents&);
  };
  const Case cases[] = {
      {"reaction of an unlisted support", [](LoadStoreContents& c) { c.reactions.push_back({3, 1, 1, 1, 1, "x"}); }},
      {"reaction of an unlisted load", [](LoadStoreContents& c) { c.reactions.push_back({1, 5, 1, 1, 1, "x"}); }},
      {"two equal reactions", [](LoadStoreContents& c) { c.reactions.push_back(c.reactions[0]); }},
      {"two equal supports", [](LoadStoreContents& c) { c.supports.push_back({1, "again"}); }},
      {"two equal loads", [](LoadStoreContents& c) { c.loads.push_back({2, "again"}); }},
      {"support number 0", [](LoadStoreContents& c) { c.supports[0].number = 0; }},
      {"reaction number 0", [](LoadStoreContents& c) { c.reactions[0].reaction = 0; }},
      {"kind 4", [](LoadStoreContents& c) { c.reactions[0].kind = 4; }},
      {"kind 0", [](LoadStoreContents& c) { c.reactions[0].kind = 0; }},
      {"infinite value", [](LoadStoreContents& c) { c.reactions[0].value = 1e308 * 10; }},
      {"NaN value", [](LoadStoreContents& c) { c.reactions[0].value = std::nan(""); }},
      {"control character", [](LoadStoreContents& c) { c.loads[0].name = "a\nb"; }},
      {"name of 17 bytes", [](LoadStoreContents& c) { c.supports[0].name = std::string(17, 'a'); }},
      {"position number 0", [](LoadStoreContents& c) { c.positionNumber = 0; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    LoadStoreContents c = TwoWalls();
    k.spoil(c);
    EXPECT_EQ(WriteLoadStore(file, c), kBadIndex);
    EXPECT_EQ(Bytes("dat0003.017"), before);
  }
}

TEST_F(StoreDir, AWriteThatFailsReturnsMinus4AndKeepsThePreviousStore) {
  EXPECT_EQ(WriteLoadStore("P:\\no such dir\\dat0003.017", TwoWalls()), kCannotOpen);
  EXPECT_EQ(WriteLoadStore("Q:\\proj\\dat0003.017", TwoWalls()), kCannotOpen);  // unknown drive
  std::int32_t count = 0;
  EXPECT_EQ(InitBindData("P:\\no such dir\\dat0003.016", 0, count), kCannotOpen);
  EXPECT_NE(LoadBindSerializeData(0), kOk);
  LoadBindFree();
  const std::string file = "P:\\proj\\dat0003.017";
  ASSERT_EQ(WriteLoadStore(file, TwoWalls()), kOk);
  const std::string before = Bytes("dat0003.017");
  LoadStoreContents c = TwoWalls();
  // A changed value makes the new store differ from the old one; otherwise the comparisons could
  // not tell a kept file from a replaced one.
  c.reactions[0].value = 99;
  // Failures of the open and of the write, through the test seam (file
  // modes do not bind the super-user, as whom CI runs); a full disk is told
  // apart as missing memory.
  struct Case {
    FileStep step;
    int err;
    std::int16_t status;
  };
  const Case cases[] = {
      {FileStep::kOpen, EACCES, kCannotOpen},
      {FileStep::kOpen, EROFS, kCannotOpen},
      {FileStep::kWrite, EIO, kCannotOpen},
      {FileStep::kWrite, ENOSPC, kNoMemory},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.err);
    // The fault is cleared before the bytes are read back, so that it cannot disturb the reading
    // as well.
    InjectFileFault("DAT0003.017", k.step, 1, k.err);
    EXPECT_EQ(WriteLoadStore(file, c), k.status);
    ClearFileFaults();
    EXPECT_EQ(Bytes("dat0003.017"), before);
  }
  // The same through the file modes for any other user.
  if (geteuid() != 0) {
    // Only the directory loses its write permission, not the file: the atomic write has to fail
    // without access to the directory. The permission is given back before the next steps.
    fs::permissions(root_ / "proj", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(WriteLoadStore(file, c), kCannotOpen);
    fs::permissions(root_ / "proj", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(Bytes("dat0003.017"), before);
  }
  // Once the fault is gone the new store is written.
  EXPECT_EQ(WriteLoadStore(file, c), kOk);
  EXPECT_NE(Bytes("dat0003.017"), before);
}

// A missing or empty load store counts as success without a handle, unlike a missing bind file,
// which cannot be opened. Anything present but unreadable as a store gives kOldVersion.
TEST_F(StoreDir, ReadingGivesHandleZeroForNoStoreAndMinus3ForDamage) {
  struct Case {
    const char* what;
    std::string text;  // "-": no file
    std::int16_t status;
    bool handle;
  };
  const Case cases[] = {
      {"missing", "-", kOk, false},
      {"empty", "", kOk, false},
      {"header only", "VXL1\r\n", kOk, true},
      {"other header", "VXL2\r\n", kOldVersion, false},
      {"unknown item", "VXL1\r\nWALL 1 a\r\n", kOldVersion, false},
      {"value not a number", "VXL1\r\nSUPPORT 1 a\r\nLOAD 1 b\r\nREACTION 1 1 1 1 x1 c\r\n", kOldVersion, false},
      {"value with a comma", "VXL1\r\nSUPPORT 1 a\r\nLOAD 1 b\r\nREACTION 1 1 1 1 1,5 c\r\n", kOldVersion, false},
      {"reaction without support", "VXL1\r\nLOAD 1 b\r\nREACTION 1 1 1 1 1.5 c\r\n", kOldVersion, false},
      {"good, LF only", "VXL1\nSUPPORT 1 a\nLOAD 1 b\nREACTION 1 1 1 3 1.5 c\n", kOk, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(root_ / "proj" / "s.017");
    if (c.text != "-") {
      ASSERT_EQ(WriteFileAtomic(root_ / "proj" / "s.017", c.text), "");
    }
    // The preset -5 shows that the handle is reset to 0 even when the call fails.
    std::int32_t h = -5;
    EXPECT_EQ(LoadSerializeData(1, "P:\\proj\\s.017", h), c.status);
    EXPECT_EQ(h != 0, c.handle);
    LoadFreeData(h);
  }
}

TEST_F(StoreDir, PositionsAreFoundThroughThePositionList) {
  WritePositions({{"Wand W1", "K.734"}, {"", ""}, {"Decke D1", "M.101"}});
  std::array<char, 260> file{};
  // The trailing blanks of a fixed-width path are ignored. Record 3 holds the name, so the result
  // is the 8 bytes of the directory and the 7 of dat0003.
  EXPECT_EQ(Get_Position_File("P:\\proj\\Decke D1      ", file), 15);
  EXPECT_EQ(std::string(file.data(), 15), "P:\\proj\\dat0003");
  EXPECT_EQ(Get_Position_File("P:\\proj\\Decke D2", file), 0);
  EXPECT_EQ(Get_Position_File("P:\\other\\Decke D1", file), 0);

  std::array<char, 17> name{};
  std::array<char, 5> code{};
  EXPECT_EQ(Get_Position_Name("P:\\proj\\dat0003.017", name, code), 8);
  EXPECT_EQ(std::string(name.data(), 17), "Decke D1" + std::string(9, ' '));
  EXPECT_EQ(std::string(code.data(), 5), "M.101");
  EXPECT_EQ(Get_Position_Name("P:\\proj\\Wand W1", name, code), 7);
  EXPECT_EQ(std::string(code.data(), 5), "K.734");
  // Record 2 has an empty name and record 9 does not exist; both give 0.
  EXPECT_EQ(Get_Position_Name("P:\\proj\\dat0002.016", name, code), 0);
  EXPECT_EQ(Get_Position_Name("P:\\proj\\dat0009", name, code), 0);
}


// ---- the tree of bindings ------------------------------------------------------

namespace tree {

// A binding of cell (1, j, 1) to reaction (support, load, 1) of the named
// source position, holding value.
BindRecord Record(std::int32_t source, std::int32_t j, std::int32_t support, std::int32_t load, double value) {
  // Writes the bytes by shifts instead of using the helpers of le.h, so the offsets and the byte
  // order that the tree check reads are tested independently: 12 source, 16 support, 20 load, 24
  // reaction, 32 factor, 40 held value.
  BindRecord r{};
  auto put32 = [&](std::size_t at, std::int32_t v) {
    for (int b = 0; b < 4; ++b) r[at + b] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * b)) & 0xff);
  };
  put32(0, 1);
  put32(4, j);
  put32(8, 1);
  put32(12, source);
  put32(16, support);
  put32(20, load);
  put32(24, 1);
  const std::uint64_t u = std::bit_cast<std::uint64_t>(0.5);
  const std::uint64_t w = std::bit_cast<std::uint64_t>(value);
  for (int b = 0; b < 8; ++b) {
    r[32 + b] = static_cast<char>((u >> (8 * b)) & 0xff);
    r[40 + b] = static_cast<char>((w >> (8 * b)) & 0xff);
  }
  return r;
}

struct Binding {
  std::string source;
  BindRecord record;
};

}  // namespace tree

// Adds positions that can take loads from each other. For position number n, dat000n.001 is the
// input, .016 the bind file and .017 the load store.
class TreeDir : public StoreDir {
 protected:
  void SetUp() override {
    StoreDir::SetUp();
    // 1 A, 2 B, 3 C, 4 OHNE (no input file).
    WritePositions({{"A", "K.734"}, {"B", "K.734"}, {"C", "K.734"}, {"OHNE", "K.734"}});
    for (const char* n : {"1", "2", "3"}) ASSERT_EQ(WriteFileAtomic(root_ / "proj" / (std::string("dat000") + n + ".001"), n), "");
  }
  static std::string File(int number, int kind) {
    char b[40];
    std::snprintf(b, sizeof b, "P:\\proj\\dat%04d.%03d", number, kind);
    return b;
  }
  // Replaces the whole bind file of the position, so each call in a test drops the bindings of the
  // call before.
  void Bind(int number, const std::vector<tree::Binding>& bindings) {
    std::int32_t count = static_cast<std::int32_t>(bindings.size());
    ASSERT_EQ(InitBindData(File(number, 16), 0, count), 0);
    for (std::size_t i = 0; i < bindings.size(); ++i) {
      ASSERT_EQ(SetIBindStructData(static_cast<std::int32_t>(i), bindings[i].record), 0);
      ASSERT_EQ(SetIPathName(static_cast<std::int32_t>(i), bindings[i].source), 0);
    }
    ASSERT_EQ(LoadBindSerializeData(0), 0);
    LoadBindFree();
  }
  // A store of position number with reaction (1, 3, 1) = value and the
  // input date of its input file.
  void Store(int number, double value, std::string date = "") {
    // The reaction sits at support 1, load 3, so a binding made with tree::Record(1, 1, 1, 3, v)
    // finds it, and one that asks for support 2 does not.
    LoadStoreContents c;
    c.positionNumber = number;
    c.positionName = "P";
    c.inputDate = date.empty() ? Date(File(number, 1)) : date;
    c.supports = {{1, "W1"}};
    c.loads = {{1, "g"}, {2, "p"}, {3, "gesamt"}};
    c.reactions = {{1, 3, 1, 1, value, "Last"}};
    ASSERT_EQ(WriteLoadStore(File(number, 17), c), 0);
  }
  // Stands for the file date: the last 11 characters of the path make "am dat0002.001" for
  // position 2, so a store is current exactly when it carries that text.
  static std::string Date(std::string_view path) { return "am " + std::string(path.substr(path.size() - 11)); }
  std::int16_t Check(std::string& s1, std::string& s2) {
    return CheckTree(File(1, 16), s1, s2, [](std::string_view p) { return Date(p); });
  }
};

// The steps build on each other: files written for one status stay in place for the next, so their
// order matters.
TEST_F(TreeDir, StatusesOfTheTree) {
  std::string s1, s2;
  // No bind file: nothing to check.
  EXPECT_EQ(Check(s1, s2), 0);
  // A takes from B, which has no store yet.
  Bind(1, {{"B", tree::Record(1, 1, 1, 3, 40.0)}});
  // The first text names the input of the source that has to be calculated again, the second the
  // bind file that takes from it.
  EXPECT_EQ(Check(s1, s2), -11);
  EXPECT_EQ(s1, File(2, 1));
  EXPECT_EQ(s2, File(1, 16));
  // B's store from an older input.
  Store(2, 40.0, "yesterday");
  EXPECT_EQ(Check(s1, s2), -11);
  Store(2, 40.0);
  EXPECT_EQ(Check(s1, s2), 0);
  // B's value changed.
  Store(2, 41.5);
  // The binding still holds 40.0 while the store now offers 41.5.
  EXPECT_EQ(Check(s1, s2), -13);
  EXPECT_EQ(s1, File(2, 17));
  EXPECT_EQ(s2, File(1, 16));
  // A reaction that B no longer offers.
  Bind(1, {{"B", tree::Record(1, 1, 2, 3, 41.5)}});
  EXPECT_EQ(Check(s1, s2), -12);
  EXPECT_EQ(s1, File(2, 17));
  // Sources that cannot be read.
  for (const char* bad : {"..\\other\\B", "C:B", "\\proj\\B", "UNBEKANNT", "OHNE"}) {
    Bind(1, {{bad, tree::Record(1, 1, 1, 3, 41.5)}});
    // The first three leave the project directory or name a drive, UNBEKANNT is not in the
    // position list, and OHNE is listed but has no input file.
    EXPECT_EQ(Check(s1, s2), -4) << bad;
  }
  // B takes from C, and C from A: the loop comes back.
  Bind(1, {{"B", tree::Record(1, 1, 1, 3, 41.5)}});
  Bind(2, {{"C", tree::Record(1, 1, 1, 3, 7.0)}});
  Store(3, 7.0);
  EXPECT_EQ(Check(s1, s2), 0);
  // Deeper: C's value changed for B.
  Store(3, 8.0);
  EXPECT_EQ(Check(s1, s2), -13);
  // A itself agrees with B; the difference lies one level down, so the bind file of B is named.
  EXPECT_EQ(s2, File(2, 16));
  Bind(3, {{"A", tree::Record(1, 1, 1, 3, 1.0)}});
  Store(1, 1.0);
  // The changed value of C is still there, but a loop is an error that ends the walk and so wins
  // over -13. The loop is noticed at A, whose input is named.
  EXPECT_EQ(Check(s1, s2), -10);
  EXPECT_EQ(s1, File(1, 1));
  // Own values offered (negative sources) are not taken over.
  Bind(1, {{"", tree::Record(-1, 1, 1, 3, 1.0)}});
  // Source -1 marks an own value, so the binding is passed over and its empty source text does not
  // matter.
  EXPECT_EQ(Check(s1, s2), 0);
  // A damaged bind file.
  ASSERT_EQ(WriteFileAtomic(root_ / "proj" / "dat0001.016", "VXB1xx"), "");
  EXPECT_EQ(Check(s1, s2), -4);
}

}  // namespace
}  // namespace vx::vexostore
