/*
 * Checks the splitting of file content in memory and then reading and writing on a real disk. The
 * disk tests share a fixture that gives each test its own empty directory and a raw byte reader,
 * so that written line ends are checked without the reader under test.
 */
#include "runtime/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vx {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST(TextFile, SplitsLines) {
  struct Case {
    std::string data;
    Lines lines;
  };
  // An empty line between two line ends counts: "a", CR LF, CR LF, CR LF gives three lines, the
  // last two empty.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},  // the last line without its end
      {"a\nb\r", {"a", "b"}},
      {"a\r\n\r\n\r\n", {"a", "", ""}},
      {"", {}},
      {"a\r\nb\r\n\x1A", {"a", "b"}},
      {"a\r\n\x1A\r\n", {"a"}},
      {"\x1A", {}},
      {"\x1A\r\nb\r\n", {"\x1A", "b"}},  // only a last line is the end mark
      {"a\rb\r\n", {"a\rb"}},            // a lone CR is no line end
      {"  12  \r\n\xE1\x9A\r\n", {"  12  ", "\xE1\x9A"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitTextLines(c.data), c.lines) << c.data;
}

class TextFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs that happen at the same time out of each
    // other's directory.
    dir_ = fs::temp_directory_path() /
           ("vx_textfile_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // A directory without write permission would keep its entries from being removed, so the
    // owner's rights come back first.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string bytes(const fs::path& p) {
    // Binary mode keeps the bytes as they are on disk.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
};

TEST_F(TextFileOnDisk, WritesCrLfAndReadsBack) {
  const fs::path p = dir_ / "steuern";
  // An empty line, a byte above 0x7F and trailing blanks must all survive the round trip.
  const Lines lines = {"3", "", "W\xE1nd  "};
  ASSERT_TRUE(WriteTextFile(p, lines).ok());
  EXPECT_EQ(bytes(p), "3\r\n\r\nW\xE1nd  \r\n");
  Lines back;
  ASSERT_TRUE(ReadTextFile(p, back).ok());
  EXPECT_EQ(back, lines);
}

TEST_F(TextFileOnDisk, FailuresAreReported) {
  // The old content shows that a failed read empties the list.
  Lines lines = {"stale"};
  const IoStatus missing = ReadTextFile(dir_ / "none", lines);
  EXPECT_EQ(missing.code, IoCode::kNotFound);
  EXPECT_TRUE(lines.empty());

  EXPECT_EQ(WriteTextFile(dir_ / "no" / "dir", Lines{"x"}).code, IoCode::kNotFound);
  EXPECT_EQ(ReadTextFile(dir_, lines).code, IoCode::kIsDirectory);

  if (::geteuid() != 0) {  // root may write anywhere
    const fs::path p = dir_ / "keep";
    ASSERT_TRUE(WriteTextFile(p, Lines{"old"}).ok());
    // Write permission is taken from the directory, not from the file, so the failure comes from
    // replacing the entry.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    const IoStatus st = WriteTextFile(p, Lines{"new"});
    // Restored before the checks, so that a failing check cannot leave the directory locked.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(st.code, IoCode::kNoPermission);
    EXPECT_FALSE(st.reason.empty());
    EXPECT_EQ(bytes(p), "old\r\n");  // the old file is left as it was
  }
}

}  // namespace
}  // namespace vx
