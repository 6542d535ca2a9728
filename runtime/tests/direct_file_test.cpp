#include "runtime/direct_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <limits>
#include <string>

#include "runtime/atomic_file.h"
#include "runtime/file_faults.h"

namespace fs = std::filesystem;
using vx::DirectFile;
using vx::FileAccess;
using vx::IoCode;
using vx::OpenStatus;
using vx::RecordForm;

namespace {

class DirectFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) /
           ("vx_direct_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Content(const fs::path& p) {
    std::string s;
    EXPECT_TRUE(vx::ReadFile(p, s));
    return s;
  }
  fs::path dir_;
};

std::string Rec(char c, std::size_t n = 36) { return std::string(n, c); }

// Record n lies at (n - 1) x length; a record is rewritten in place without
// touching its neighbours; a record beyond the end extends the file, the gap
// reading as NUL bytes; everything is in the file after close.
TEST_F(DirectFileTest, RecordsLieAtTheirOffsetsAndAreRewrittenInPlace) {
  const fs::path f = dir_ / "STAP";
  DirectFile d;
  ASSERT_TRUE(d.open(f, 36, OpenStatus::kUnknown, RecordForm::kUnformatted, FileAccess::kReadWrite).ok());
  ASSERT_TRUE(d.write(1, Rec('a')).ok());
  ASSERT_TRUE(d.write(3, Rec('c')).ok());
  EXPECT_EQ(d.recordCount(), 3);
  ASSERT_TRUE(d.write(1, Rec('A')).ok());
  ASSERT_TRUE(d.close().ok());
  EXPECT_EQ(Content(f), Rec('A') + Rec('\0') + Rec('c'));

  ASSERT_TRUE(d.open(f, 36, OpenStatus::kOld, RecordForm::kUnformatted, FileAccess::kReadOnly).ok());
  std::string r;
  ASSERT_TRUE(d.read(3, r).ok());
  EXPECT_EQ(r, Rec('c'));
  ASSERT_TRUE(d.read(2, r).ok());
  EXPECT_EQ(r, Rec('\0'));
  ASSERT_TRUE(d.close().ok());

  // The whole file as one record (record length = file size).
  ASSERT_TRUE(d.open(f, 108, OpenStatus::kOld, RecordForm::kUnformatted, FileAccess::kReadOnly).ok());
  ASSERT_TRUE(d.read(1, r).ok());
  EXPECT_EQ(r, Content(f));
}

// A short record is filled with blanks (text) or NUL bytes (binary); a record
// longer than the record length is refused and the file keeps what it had.
TEST_F(DirectFileTest, ShortRecordsAreFilledAndLongOnesRefused) {
  struct Case {
    RecordForm form;
    std::string filled;
  };
  const Case cases[] = {
      {RecordForm::kFormatted, std::string("W1") + std::string(6, ' ')},
      {RecordForm::kUnformatted, std::string("W1") + std::string(6, '\0')},
  };
  for (const Case& c : cases) {
    const fs::path f = dir_ / (c.form == RecordForm::kFormatted ? "mauer.hlp" : "pos_dum");
    DirectFile d;
    ASSERT_TRUE(d.open(f, 8, OpenStatus::kNew, c.form, FileAccess::kReadWrite).ok());
    ASSERT_TRUE(d.write(1, "W1").ok());
    EXPECT_EQ(d.write(1, "123456789").code, IoCode::kBadArgument);
    std::string r;
    ASSERT_TRUE(d.read(1, r).ok());
    EXPECT_EQ(r, c.filled);
    ASSERT_TRUE(d.close().ok());
    EXPECT_EQ(Content(f), c.filled);
  }
}

// Reading a record the file does not wholly hold is a status, never data:
// past the end, a partial last record, and record numbers out of range.
TEST_F(DirectFileTest, RecordsOutsideTheFileAreReported) {
  const fs::path f = dir_ / "plann";
  ASSERT_EQ(vx::WriteFileAtomic(f, Rec('p', 400) + Rec('q', 399)), "");
  DirectFile d;
  ASSERT_TRUE(d.open(f, 400, OpenStatus::kOld, RecordForm::kUnformatted, FileAccess::kReadWrite).ok());
  EXPECT_EQ(d.recordCount(), 1);
  struct Case {
    std::int64_t n;
    IoCode code;
  };
  const Case cases[] = {
      {1, IoCode::kOk},
      {2, IoCode::kPastEnd},  // 399 of 400 bytes
      {3, IoCode::kPastEnd},
      {0, IoCode::kBadArgument},
      {-1, IoCode::kBadArgument},
      {std::numeric_limits<std::int64_t>::max(), IoCode::kBadArgument},
  };
  for (const Case& c : cases) {
    std::string r = "stale";
    EXPECT_EQ(d.read(c.n, r).code, c.code) << c.n;
    if (c.code != IoCode::kOk) {
      EXPECT_EQ(r, "") << c.n;
    }
  }
  EXPECT_EQ(d.write(0, "x").code, IoCode::kBadArgument);
  EXPECT_EQ(d.write(std::numeric_limits<std::int64_t>::max() / 100, "x").code,
            IoCode::kBadArgument);
  ASSERT_TRUE(d.close().ok());
  EXPECT_EQ(Content(f), Rec('p', 400) + Rec('q', 399));
}

TEST_F(DirectFileTest, OpenModes) {
  const fs::path existing = dir_ / "versv";
  const fs::path missing = dir_ / "missing";
  ASSERT_EQ(vx::WriteFileAtomic(existing, "K.734 01.01.2026"), "");
  fs::create_directory(dir_ / "sub");
  struct Case {
    const char* what;
    fs::path path;
    OpenStatus status;
    FileAccess access;
    std::size_t length;
    IoCode code;
  };
  const Case cases[] = {
      {"old, exists", existing, OpenStatus::kOld, FileAccess::kReadWrite, 15, IoCode::kOk},
      {"old, missing", missing, OpenStatus::kOld, FileAccess::kReadOnly, 15, IoCode::kNotFound},
      {"new, exists", existing, OpenStatus::kNew, FileAccess::kReadWrite, 15, IoCode::kExists},
      {"unknown, exists", existing, OpenStatus::kUnknown, FileAccess::kReadWrite, 15, IoCode::kOk},
      {"old, directory", dir_ / "sub", OpenStatus::kOld, FileAccess::kReadOnly, 15,
       IoCode::kIsDirectory},
      {"old, path through a file", existing / "x", OpenStatus::kOld, FileAccess::kReadOnly, 15,
       IoCode::kBadPath},
      {"unknown, missing directory", dir_ / "no" / "x", OpenStatus::kUnknown,
       FileAccess::kReadWrite, 15, IoCode::kNotFound},
      {"record length 0", existing, OpenStatus::kOld, FileAccess::kReadOnly, 0,
       IoCode::kBadArgument},
  };
  for (const Case& c : cases) {
    DirectFile d;
    const vx::IoStatus st = d.open(c.path, c.length, c.status, RecordForm::kUnformatted, c.access);
    EXPECT_EQ(st.code, c.code) << c.what << ": " << st.message();
    EXPECT_EQ(d.isOpen(), c.code == IoCode::kOk) << c.what;
    EXPECT_TRUE(d.close().ok());
  }
  // Nothing above changed the existing file or created the missing one.
  EXPECT_EQ(Content(existing), "K.734 01.01.2026");
  EXPECT_FALSE(fs::exists(missing));

  DirectFile created;
  ASSERT_TRUE(created.open(missing, 15, OpenStatus::kNew, RecordForm::kUnformatted,
                           FileAccess::kReadWrite).ok());
  EXPECT_TRUE(fs::exists(missing));
  EXPECT_EQ(created.recordCount(), 0);
}

TEST_F(DirectFileTest, ReadOnlyFileRefusesWritesAndClosedFileRefusesAll) {
  const fs::path f = dir_ / "RECHNEN";
  ASSERT_EQ(vx::WriteFileAtomic(f, Rec('r', 52)), "");
  DirectFile d;
  ASSERT_TRUE(d.open(f, 52, OpenStatus::kOld, RecordForm::kUnformatted, FileAccess::kReadOnly).ok());
  EXPECT_EQ(d.write(1, "x").code, IoCode::kReadOnly);
  ASSERT_TRUE(d.close().ok());
  EXPECT_EQ(Content(f), Rec('r', 52));

  std::string r;
  EXPECT_EQ(d.read(1, r).code, IoCode::kNotOpen);
  EXPECT_EQ(d.write(1, "x").code, IoCode::kNotOpen);
  EXPECT_EQ(d.recordCount(), -1);
}

TEST_F(DirectFileTest, ScratchFileLeavesNothingBehind) {
  DirectFile d;
  ASSERT_TRUE(d.open(dir_, 4, OpenStatus::kScratch, RecordForm::kUnformatted, FileAccess::kReadWrite).ok());
  ASSERT_TRUE(d.write(2, "abcd").ok());
  std::string r;
  ASSERT_TRUE(d.read(2, r).ok());
  EXPECT_EQ(r, "abcd");
  EXPECT_TRUE(fs::is_empty(dir_));
  ASSERT_TRUE(d.close().ok());
  EXPECT_TRUE(fs::is_empty(dir_));
}

// A write the file system refuses (here the file size limit, as on a full
// disk) is reported with the reason; the records written before stay.
TEST_F(DirectFileTest, FailedWriteIsReported) {
  const fs::path f = dir_ / "ARB8";
  DirectFile d;
  ASSERT_TRUE(d.open(f, 100, OpenStatus::kNew, RecordForm::kUnformatted, FileAccess::kReadWrite).ok());
  ASSERT_TRUE(d.write(1, Rec('1', 100)).ok());

  rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const vx::IoStatus st = d.write(20, Rec('x', 100));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(st.code, IoCode::kDiskFull);
  EXPECT_EQ(st.reason, "File too large");
  EXPECT_EQ(st.message(), "Datenträger voll (File too large)");
  EXPECT_TRUE(d.close().ok());
  EXPECT_EQ(Content(f).substr(0, 100), Rec('1', 100));
}


// The file layer's test seam on record files: an open for writing, an open
// for reading and the n-th record write fail as armed, each with its code.
TEST_F(DirectFileTest, InjectedFaultsReachOpensAndRecordWrites) {
  const fs::path f = dir_ / "STAP";
  vx::InjectFileFault("stap", vx::FileStep::kOpen, 1, EACCES);
  vx::InjectFileFault("stap", vx::FileStep::kRead, 1, EIO);
  vx::InjectFileFault("stap", vx::FileStep::kWrite, 2, ENOSPC);
  DirectFile d;
  EXPECT_EQ(d.open(f, 36, OpenStatus::kUnknown, RecordForm::kFormatted, FileAccess::kReadWrite).code,
            IoCode::kNoPermission);
  EXPECT_FALSE(fs::exists(f));
  ASSERT_TRUE(d.open(f, 36, OpenStatus::kUnknown, RecordForm::kFormatted, FileAccess::kReadWrite).ok());
  EXPECT_TRUE(d.write(1, Rec('a')).ok());
  EXPECT_EQ(d.write(2, Rec('b')).code, IoCode::kDiskFull);
  EXPECT_TRUE(d.write(2, Rec('c')).ok());
  ASSERT_TRUE(d.close().ok());
  DirectFile r;
  EXPECT_EQ(r.open(f, 36, OpenStatus::kOld, RecordForm::kFormatted, FileAccess::kReadOnly).reason,
            "Input/output error");
  vx::ClearFileFaults();
  EXPECT_TRUE(r.open(f, 36, OpenStatus::kOld, RecordForm::kFormatted, FileAccess::kReadOnly).ok());
  EXPECT_EQ(Content(f), Rec('a') + Rec('c'));
}

}  // namespace
