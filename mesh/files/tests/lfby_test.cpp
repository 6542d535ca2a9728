/*
 * Checks the record-file layer on real files: opening by path slot and name, sequential and direct
 * transfers, and what a close leaves on disk. Sequential files go through lfbsop, lfbsrd, lfbswr
 * and lfbscl, direct ones through lfbdop, lfbdrd, lfbdwr and lfbdcl. Written data reaches its file
 * at the close, so the tests look at the file afterwards. The error word LayerError and the error
 * sink are shared by the calls, and several tests reset the word between steps to show which call
 * set it.
 */
#include "mesh/files/lfby.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "project/paths.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"

namespace vx::mesh {
namespace {

namespace fs = std::filesystem;

// A drive C in a temporary directory and path slot 4 at "C:\WORK\".
class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process number and test name together keep tests that run at the same time out of each
    // other's directory.
    root_ = fs::temp_directory_path() / ("mesh-lfby-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "WORK");
    saved_ = CurrentDriveMap();
    CurrentDriveMap().drives['C'] = root_;
    project::SetPathSlot(4, 8, "C:\\WORK\\");
    // The sink captures this fixture, so TearDown has to take it out before errors_ is gone.
    SetErrorSink([this](std::string_view t) { errors_ += t; });
    LayerError() = 0;
  }
  void TearDown() override {
    SetErrorSink({});
    SetCommitWriter({});
    CurrentDriveMap() = saved_;
    fs::remove_all(root_);
  }
  fs::path file(const char* name) const { return root_ / "WORK" / name; }
  void put(const char* name, const std::string& bytes) { ASSERT_EQ(WriteFileAtomic(file(name), bytes), ""); }
  std::string get(const char* name) const {
    std::string d;
    EXPECT_TRUE(ReadFile(file(name), d));
    return d;
  }

  fs::path root_;
  DriveMap saved_;
  std::string errors_;
};

TEST_F(RecordFileTest, FullNamesAndOpenArguments) {
  std::int16_t len = 0;
  Text<80> full;
  ASSERT_EQ(lffnam(4, 4, "ARB1", len, full), 0);
  // The full name is the 8 characters of the slot path plus the 4 of the name; characters after
  // that are not compared.
  EXPECT_EQ(len, 12);
  EXPECT_EQ(full.view().substr(0, 12), "C:\\WORK\\ARB1");
  EXPECT_EQ(lffnam(0, 4, "ARB1", len, full), -1);
  EXPECT_EQ(lffnam(11, 4, "ARB1", len, full), -1);

  struct Case { int nameLength; int access; int recordLength; int mode; };
  // Each row breaks one open argument: a name of 13 or 0 characters, record lengths 6 and 0 with
  // access 1, length 0 with access 2, and mode 4.
  const Case bad[] = {{13, 0, 0, 0}, {0, 0, 0, 0}, {4, 1, 6, 0}, {4, 1, 0, 0}, {4, 2, 0, 0}, {4, 0, 0, 4}};
  for (const auto& c : bad) {
    LayerError() = 0;
    auto f = lfbyop(4, c.nameLength, "ARB1xxxxxxxxx", c.access, c.recordLength, c.mode);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(LayerError(), kLfInvalid) << c.nameLength << " " << c.recordLength << " " << c.mode;
  }
  // A missing file opened for reading gives none and leaves the error word 0.
  LayerError() = 22;
  EXPECT_EQ(lfbsop(4, 4, "NONE", kModeRead), nullptr);
  EXPECT_EQ(LayerError(), 0);
  EXPECT_EQ(lferr(""), 0);
  EXPECT_EQ(errors_, "");
}

TEST_F(RecordFileTest, SequentialReadAfterWriteIsRefusedWriteAfterReadIsNot) {
  put("seq", "ABCDEFGH");
  auto f = lfbsop(4, 3, "SEQ", kModeUpdate);  // the resolver finds "seq"
  ASSERT_NE(f, nullptr);
  char buf[4] = {};
  ASSERT_EQ(lfbsrd(f.get(), buf, 1, 4), 0);
  EXPECT_EQ(std::string(buf, 4), "ABCD");
  // Writing goes on where the read stopped: after "ABCD" the "xy" lands at bytes 4 and 5, and the
  // old "EFGH" is lost at the close.
  ASSERT_EQ(lfbswr(f.get(), "xy", 1, 2), 0);
  EXPECT_EQ(lfbsrd(f.get(), buf, 1, 1), -1);
  EXPECT_EQ(LayerError(), kLfInvalid);
  EXPECT_EQ(errors_, "lfby: p->last\n");
  // Count or size 0: -2, error word as it was.
  EXPECT_EQ(lfbswr(f.get(), "z", 1, 0), -2);
  EXPECT_EQ(lfbsrd(f.get(), buf, 0, 1), -2);
  EXPECT_EQ(LayerError(), kLfInvalid);
  LayerError() = 0;
  ASSERT_EQ(lfbscl(f), 0);
  EXPECT_EQ(get("seq"), "ABCDxy");  // cut where the last write ended
  EXPECT_FALSE(fs::exists(file("SEQ")));  // one file per name
  EXPECT_EQ(lfbsrd(nullptr, buf, 1, 1), -1);
  EXPECT_EQ(LayerError(), kLfNoFile);
}

TEST_F(RecordFileTest, RewriteCutsTheFileAndAnUnwrittenUpdateLeavesIt) {
  put("BIG", std::string(100, 'a'));
  auto f = lfbsop(4, 3, "BIG", kModeUpdate);
  ASSERT_NE(f, nullptr);
  const std::string forty(40, 'b');
  // Item size 4 times count 10 makes 40 bytes, so the 100-byte file has to shrink.
  ASSERT_EQ(lfbswr(f.get(), forty.data(), 4, 10), 0);
  ASSERT_EQ(lfbscl(f), 0);
  EXPECT_EQ(get("BIG"), forty);

  // The time stamp tells an untouched file from one rewritten with the same bytes.
  const auto before = fs::last_write_time(file("BIG"));
  auto g = lfbsop(4, 3, "BIG", kModeUpdate);
  char c;
  ASSERT_EQ(lfbsrd(g.get(), &c, 1, 1), 0);
  ASSERT_EQ(lfbscl(g), 0);
  EXPECT_EQ(get("BIG"), forty);
  EXPECT_EQ(fs::last_write_time(file("BIG")), before);

  // A short read: error 5, nothing of the short item used.
  auto h = lfbsop(4, 3, "BIG", kModeRead);
  char buf[64];
  std::fill(std::begin(buf), std::end(buf), 'q');
  // One byte more than the 40 in the file is asked for; the 'q' filling shows that the buffer
  // stays as it was.
  EXPECT_EQ(lfbsrd(h.get(), buf, 1, 41), -1);
  EXPECT_EQ(LayerError(), kLfIoError);
  EXPECT_EQ(buf[0], 'q');
  EXPECT_EQ(lferr("T"), kLfIoError);
  // Only the start is compared, as the text after the last colon is left open.
  EXPECT_EQ(errors_.rfind("T: ERRNO=5 \n\t: ", 0), 0u) << errors_;
  EXPECT_EQ(lfbscl(h), 0);
}

TEST_F(RecordFileTest, MissingWorkFileStartsNewOnlyWhenAskedFor) {
  // Plain update needs an existing file; kModeUpdateOrNew is the mode that may start one.
  EXPECT_EQ(lfbsop(4, 8, "arbL.dat", kModeUpdate), nullptr);
  auto f = lfbsop(4, 8, "arbL.dat", kModeUpdateOrNew);
  ASSERT_NE(f, nullptr);
  const std::int32_t n = 3;
  ASSERT_EQ(lfbswr(f.get(), &n, 4, 1), 0);
  ASSERT_EQ(lfbscl(f), 0);
  // The length 4 is given because the literal holds zero bytes, which would otherwise end the
  // string after the first byte.
  EXPECT_EQ(get("arbL.dat"), std::string("\x03\0\0\0", 4));
  // A "wb" file never written is created empty.
  auto g = lfbsop(4, 4, "ARB1", kModeWrite);
  ASSERT_EQ(lfbscl(g), 0);
  EXPECT_EQ(get("ARB1"), "");
}

TEST_F(RecordFileTest, FailedSaveLeavesTheOldFile) {
  put("ARB1", "old plan");
  // The disk refuses the new file.
  SetCommitWriter([](const fs::path&, std::string_view) { return std::string("No space left on device"); });
  auto f = lfbsop(4, 4, "ARB1", kModeWrite);
  // The write itself succeeds, since the replaced commit writer is not asked until the close.
  ASSERT_EQ(lfbswr(f.get(), "new plan, longer", 1, 16), 0);
  EXPECT_EQ(lfbscl(f), -1);
  EXPECT_EQ(LayerError(), kLfIoError);
  EXPECT_EQ(get("ARB1"), "old plan");
  SetCommitWriter({});
  // A transfer that failed: the close does not replace the file either.
  auto g = lfbdop(4, 4, "ARB1", kModeWrite, 4);
  ASSERT_EQ(lfbdwr(g.get(), "abc", 1, 3), 0);
  EXPECT_EQ(lfbdwr(g.get(), "defg", 1, 4), -1);  // 1 byte of room
  EXPECT_EQ(LayerError(), kLfInvalid);
  EXPECT_EQ(lfbdcl(g), -1);
  EXPECT_EQ(get("ARB1"), "old plan");
}

TEST_F(RecordFileTest, DirectRecord) {
  auto w = lfbdop(4, 3, "DIR", kModeWrite, 8);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(lfbdwr(w.get(), "ABCD", 2, 2), 0);
  // The null buffer is harmless here because the read is refused before any transfer.
  EXPECT_EQ(lfbdrd(w.get(), nullptr, 1, 1), -1);
  EXPECT_EQ(errors_, "lfby: p->last\n");
  EXPECT_EQ(lfbswr(w.get(), "x", 1, 1), -1);
  EXPECT_EQ(errors_, "lfby: p->last\nlfby: p->access\n");
  // Clearing the shared word does not undo the refusal: the close still gives -1, so the open file
  // keeps its own record of it.
  LayerError() = 0;
  ASSERT_EQ(lfbdcl(w), -1);  // the refused transfer keeps the file from being made
  EXPECT_FALSE(fs::exists(file("DIR")));

  put("DIR", std::string("ABCDEFGH12345678", 16));
  auto r = lfbdop(4, 3, "DIR", kModeRead, 8);
  char buf[8];
  ASSERT_EQ(lfbdrd(r.get(), buf, 1, 5), 0);
  EXPECT_EQ(std::string(buf, 5), "ABCDE");
  EXPECT_EQ(lfbdrd(r.get(), buf, 1, 4), -1);  // only the first record, 3 bytes left
  EXPECT_EQ(LayerError(), kLfInvalid);
  // The refused read of 4 did not move the position, so the 3 bytes after "ABCDE" are still there
  // to read.
  ASSERT_EQ(lfbdrd(r.get(), buf, 3, 1), 0);
  EXPECT_EQ(std::string(buf, 3), "FGH");
  char s;
  EXPECT_EQ(lfbsrd(r.get(), &s, 1, 1), -1);
  EXPECT_NE(errors_.find("lfby: p->access lfbsrd\n"), std::string::npos);
  EXPECT_EQ(lfbdcl(r), 0);
}

TEST_F(RecordFileTest, ErrorOutputIsKeptInTheWorkDirectory) {
  // With no sink set, messages go to zede.err in the directory of path slot 4.
  SetErrorSink({});  // the program's own error output
  auto f = lfbsop(4, 3, "NEW", kModeWrite);
  ASSERT_EQ(lfbswr(f.get(), "ab", 1, 2), 0);
  char c;
  EXPECT_EQ(lfbsrd(f.get(), &c, 1, 1), -1);
  EXPECT_EQ(lferr(""), kLfInvalid);
  // Unlike the direct file above, a sequential file still closes well after a refused read.
  EXPECT_EQ(lfbscl(f), 0);
  const std::string log = get("zede.err");
  EXPECT_EQ(log.rfind("lfby: p->last\n: ERRNO=22 \n\t: ", 0), 0u) << log;
}

}  // namespace
}  // namespace vx::mesh
