#include "runtime/seqfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// A record whose bytes run through all values, so that a misplaced block
// boundary shows in the data.
std::string Pattern(std::size_t n, unsigned seed = 0) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + seed) & 0xFF);
  return s;
}

unsigned At(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

std::string Encode(const std::vector<std::string>& records) {
  vx::SeqFileWriter w;
  for (const auto& r : records) EXPECT_TRUE(w.write(r).ok());
  return w.bytes();
}

// The three records of a wall input file: version, the input record, a third.
std::vector<std::string> WallFileRecords() {
  return {std::string("\x03\0\0\0", 4), Pattern(510, 1), Pattern(130, 2)};
}

// A 510-byte record becomes blocks of 128, 128, 128 and 126 bytes, the first
// three framed with 129, the last with its length; the file starts with 75
// and ends with 130.
TEST(SeqFile, RecordOf510BytesIsFramedInFourBlocks) {
  const std::string rec = Pattern(510);
  const std::string f = Encode({rec});
  ASSERT_EQ(f.size(), 1u + 3 * 130 + 128 + 1);
  EXPECT_EQ(At(f, 0), 75u);
  EXPECT_EQ(At(f, f.size() - 1), 130u);
  const std::size_t starts[] = {1, 131, 261, 391};
  const unsigned marks[] = {129, 129, 129, 126};
  const std::size_t lengths[] = {128, 128, 128, 126};
  std::size_t offset = 0;
  for (int b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(At(f, starts[b]), marks[b]);
    EXPECT_EQ(At(f, starts[b] + lengths[b] + 1), marks[b]);
    EXPECT_EQ(f.substr(starts[b] + 1, lengths[b]), rec.substr(offset, lengths[b]));
    offset += lengths[b];
  }

  std::vector<std::string> back;
  ASSERT_TRUE(vx::DecodeSeqFile(f, back).ok());
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0], rec);
}

// Records at and around the block size: the length bytes of every block.
TEST(SeqFile, BlockMarksAtBlockBoundaries) {
  struct Case {
    std::size_t size;
    std::vector<unsigned> marks;
  };
  const Case cases[] = {
      {1, {1}},
      {4, {4}},
      {127, {127}},
      {128, {128}},
      {129, {129, 1}},
      {256, {129, 128}},
      {257, {129, 129, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string rec = Pattern(c.size);
    const std::string f = Encode({rec});
    std::size_t pos = 1;
    for (unsigned m : c.marks) {
      ASSERT_LT(pos, f.size());
      EXPECT_EQ(At(f, pos), m);
      const std::size_t n = m == 129 ? 128 : m;
      ASSERT_LT(pos + n + 1, f.size());
      EXPECT_EQ(At(f, pos + n + 1), m);
      pos += n + 2;
    }
    EXPECT_EQ(pos, f.size() - 1);
    std::vector<std::string> back;
    ASSERT_TRUE(vx::DecodeSeqFile(f, back).ok());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], rec);
  }
}

TEST(SeqFile, RecordsComeBackInOrderThenEnd) {
  const auto records = WallFileRecords();
  vx::SeqFileReader r(Encode(records));
  std::string rec;
  for (const auto& expected : records) {
    ASSERT_TRUE(r.read(rec).ok());
    EXPECT_EQ(rec, expected);
  }
  EXPECT_EQ(r.read(rec).code, vx::IoCode::kPastEnd);
  EXPECT_EQ(rec, "");
  EXPECT_EQ(r.read(rec).code, vx::IoCode::kPastEnd);
  EXPECT_TRUE(r.status().ok());
  EXPECT_EQ(r.recordsRead(), 3);

  // A file of no records at all.
  vx::SeqFileReader none(std::string("\x4b\x82"));
  EXPECT_EQ(none.read(rec).code, vx::IoCode::kPastEnd);
  EXPECT_TRUE(none.status().ok());
}

// Changing any one length byte of the file, in any way, makes the reader
// report the file as damaged, and no record read from that point on is
// handed out.
TEST(SeqFile, AnyChangedLengthByteIsReportedAsDamage) {
  const auto records = WallFileRecords();
  const std::string good = Encode(records);
  // Positions of all length bytes.
  std::vector<std::size_t> markPositions;
  for (std::size_t pos = 1; pos + 1 < good.size();) {
    const unsigned m = At(good, pos);
    const std::size_t n = m == 129 ? 128 : m;
    markPositions.push_back(pos);
    markPositions.push_back(pos + n + 1);
    pos += n + 2;
  }
  ASSERT_EQ(markPositions.size(), 2u * (1 + 4 + 2));

  const unsigned replacements[] = {0, 1, 4, 126, 127, 128, 129, 130, 200, 255};
  for (std::size_t pos : markPositions) {
    for (unsigned v : replacements) {
      if (v == At(good, pos)) continue;
      SCOPED_TRACE("byte " + std::to_string(pos) + " -> " + std::to_string(v));
      std::string bad = good;
      bad[pos] = static_cast<char>(v);
      std::vector<std::string> back;
      const vx::IoStatus st = vx::DecodeSeqFile(bad, back);
      EXPECT_EQ(st.code, vx::IoCode::kDamaged);
      EXPECT_TRUE(back.empty());
      EXPECT_FALSE(st.message().empty());

      // Streaming: records before the damaged one are intact; the damaged
      // one and all after it fail.
      vx::SeqFileReader r(bad);
      std::string rec;
      std::size_t i = 0;
      vx::IoStatus s;
      while ((s = r.read(rec)).ok()) {
        ASSERT_LT(i, records.size());
        EXPECT_EQ(rec, records[i]);
        ++i;
      }
      EXPECT_EQ(s.code, vx::IoCode::kDamaged);
      EXPECT_EQ(rec, "");
      EXPECT_EQ(r.read(rec).code, vx::IoCode::kDamaged);
    }
  }
}

// A file cut short at any byte is damaged, never a shorter valid file; and
// a file with bytes after the end byte is damaged too.
TEST(SeqFile, ShortOrOverlongFileIsDamaged) {
  const std::string good = Encode(WallFileRecords());
  for (std::size_t n = 0; n < good.size(); ++n) {
    std::vector<std::string> back;
    EXPECT_EQ(vx::DecodeSeqFile(good.substr(0, n), back).code, vx::IoCode::kDamaged) << n;
    EXPECT_TRUE(back.empty());
  }
  const std::string bad[] = {
      good + '\x82',
      good + std::string("\x1a"),
      std::string("\x4c") + good.substr(1),  // wrong start byte
      good.substr(1),                        // start byte missing
  };
  for (const std::string& f : bad) {
    std::vector<std::string> back;
    EXPECT_EQ(vx::DecodeSeqFile(f, back).code, vx::IoCode::kDamaged);
  }
}

TEST(SeqFile, EmptyRecordIsRefusedAndFileStaysAsItWas) {
  vx::SeqFileWriter w;
  ASSERT_TRUE(w.write("ab").ok());
  const std::string before = w.bytes();
  EXPECT_EQ(w.write("").code, vx::IoCode::kBadArgument);
  EXPECT_EQ(w.bytes(), before);
}

class SeqFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("vx_seqfile_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(SeqFileOnDisk, SaveAndOpenRoundTrip) {
  vx::SeqFileWriter w;
  for (const auto& r : WallFileRecords()) ASSERT_TRUE(w.write(r).ok());
  const fs::path f = dir_ / "ARB1";
  ASSERT_TRUE(w.save(f).ok());
  std::string raw;
  ASSERT_TRUE(vx::ReadFile(f, raw));
  EXPECT_EQ(raw, w.bytes());

  vx::SeqFileReader r = vx::SeqFileReader::Open(f);
  std::string rec;
  ASSERT_TRUE(r.read(rec).ok());
  EXPECT_EQ(rec, WallFileRecords()[0]);
}

TEST_F(SeqFileOnDisk, MissingFileAndUnwritablePlaceAreReported) {
  vx::SeqFileReader r = vx::SeqFileReader::Open(dir_ / "missing");
  std::string rec = "stale";
  const vx::IoStatus st = r.read(rec);
  EXPECT_EQ(st.code, vx::IoCode::kNotFound);
  EXPECT_EQ(st.reason, "No such file or directory");
  EXPECT_EQ(rec, "");

  vx::SeqFileWriter w;
  ASSERT_TRUE(w.write("x").ok());
  EXPECT_EQ(w.save(dir_ / "nodir" / "ARB1").code, vx::IoCode::kNotFound);
  fs::create_directory(dir_ / "ARB1");
  EXPECT_EQ(w.save(dir_ / "ARB1").code, vx::IoCode::kIsDirectory);
}

}  // namespace
