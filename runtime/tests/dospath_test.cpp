// DOS paths of the programs resolved against a drive directory that holds
// names in other cases than the programs spell them.
#include "runtime/dospath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/atomic_file.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::string data;
  return vx::ReadFile(p, data) ? data : "(nicht lesbar)";
}

void Spit(const fs::path& p, const std::string& data) {
  ASSERT_EQ(vx::WriteFileAtomic(p, data), "") << p;
}

// Drive C with a project folder as an old installation has it (upper-case
// names from DOS), and a suite folder with its shared files beside it.
class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vx-dospath-XXXXXX").string();
    top_ = ::mkdtemp(tmpl.data());
    driveC_ = top_ / "drive-c";
    suite_ = top_ / "p1w";
    fs::create_directories(driveC_ / "vendrix/w1/d1");
    fs::create_directories(suite_);
    Spit(driveC_ / "vendrix/w1/d1/PLANN", "plan");
    Spit(driveC_ / "vendrix/w1/d1/ARB16", "alt");
    Spit(suite_ / "vendrix.ini", "ini");
    Spit(top_ / "PMASKE.MSK", "maske");
    map_.drives['C'] = driveC_;
    map_.suiteFolder = suite_;
    oldCwd_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    std::error_code ec;
    fs::remove_all(top_, ec);
  }

  std::optional<fs::path> Resolve(std::string_view dos) const { return vx::ResolveDosPath(dos, map_); }

  fs::path top_, driveC_, suite_, oldCwd_;
  vx::DriveMap map_;
};

TEST_F(DosPathTest, ExistingNamesAreFoundWithoutRegardToCase) {
  const fs::path plann = driveC_ / "vendrix/w1/d1/PLANN";
  const char* const paths[] = {
      "C:\\VENDRIX\\W1\\D1\\plann",
      "c:/vendrix/w1/d1/PLANN",
      "\\Vendrix\\W1\\d1\\Plann",             // no drive: the current drive C
      "C:\\vendrix\\w1\\d1\\..\\D1\\.\\plann",
      "C:\\..\\..\\vendrix\\w1\\d1\\plann",   // ".." stays at the drive's root
      "C:\\vendrix\\\\w1\\d1\\plann",
      "C:\\vendrix\\w1\\d1\\plann   ",        // blank-padded as in a text field
      "C:\\vendrix\\w1\\d1\\plann.",
  };
  for (const char* dos : paths) {
    const auto p = Resolve(dos);
    ASSERT_TRUE(p) << dos;
    EXPECT_EQ(*p, plann) << dos;
    EXPECT_EQ(Slurp(*p), "plan") << dos;
  }
}

TEST_F(DosPathTest, SuiteFolderAndRelativePaths) {
  EXPECT_EQ(Resolve("\\vendrix\\p1w\\VENDRIX.INI"), suite_ / "vendrix.ini");
  EXPECT_EQ(Resolve("C:\\VENDRIX\\P1W\\vendrix.ini"), suite_ / "vendrix.ini");
  EXPECT_EQ(Resolve("c:\\vendrix\\p1w"), suite_);

  // The programs run in the suite folder and open the shared files as "..\name".
  fs::current_path(suite_);
  EXPECT_EQ(Resolve("..\\pmaske.msk"), top_ / "PMASKE.MSK");
  EXPECT_EQ(Resolve("Vendrix.ini"), suite_ / "vendrix.ini");
  EXPECT_EQ(Resolve("C:vendrix.ini"), suite_ / "vendrix.ini");
  EXPECT_EQ(Resolve(".\\fehlt\\..\\vendrix.ini"), suite_ / "vendrix.ini");
}

TEST_F(DosPathTest, PathsThatNameNoFileFail) {
  const char* const bad[] = {
      "",         "    ",           "D:\\vendrix\\x",     // no drive D
      "1:\\x",    "\\\\server\\share\\x",
  };
  for (const char* dos : bad) EXPECT_EQ(Resolve(dos), std::nullopt) << '"' << dos << '"';
  // A NUL inside the name would make the system open a shorter name.
  EXPECT_EQ(Resolve(std::string_view("C:\\vendrix\\w1\\d1\\PLANN\0X", 24)), std::nullopt);
}

TEST_F(DosPathTest, NewNamesTakeTheSpellingOfAnExistingName) {
  // Writing "Arb16" where "ARB16" exists writes "ARB16", never a second file.
  const auto arb = Resolve("C:\\vendrix\\w1\\d1\\Arb16");
  ASSERT_TRUE(arb);
  Spit(*arb, "neu");
  EXPECT_EQ(Slurp(driveC_ / "vendrix/w1/d1/ARB16"), "neu");
  EXPECT_FALSE(fs::exists(driveC_ / "vendrix/w1/d1/Arb16"));

  // Missing names keep their own spelling, also below a missing folder.
  EXPECT_EQ(Resolve("C:\\vendrix\\w1\\d1\\Neu"), driveC_ / "vendrix/w1/d1/Neu");
  EXPECT_EQ(Resolve("C:\\VENDRIX\\W2\\Pos1"), driveC_ / "vendrix/W2/Pos1");
}

TEST_F(DosPathTest, ExactSpellingIsPreferredAmongCaseVariants) {
  const fs::path d1 = driveC_ / "vendrix/w1/d1";
  Spit(d1 / "Plan", "a");
  Spit(d1 / "PLAN", "b");
  EXPECT_EQ(Resolve("C:\\vendrix\\w1\\d1\\Plan"), d1 / "Plan");
  EXPECT_EQ(Resolve("C:\\vendrix\\w1\\d1\\PLAN"), d1 / "PLAN");
  // Neither spelled so: always the same one of them.
  EXPECT_EQ(Resolve("C:\\vendrix\\w1\\d1\\plan"), d1 / "PLAN");
}

TEST_F(DosPathTest, CodePage850NamesBecomeUtf8) {
  const fs::path d1 = driveC_ / "vendrix/w1/d1";
  Spit(d1 / "ÜBUNG", "x");
  // 0x81 is "ü", 0x9A "Ü", 0xE1 "ß" in code page 850.
  EXPECT_EQ(Resolve("C:\\vendrix\\w1\\d1\\\x81" "bung"), d1 / "ÜBUNG");
  EXPECT_EQ(Resolve("C:\\vendrix\\w1\\d1\\Ma\xE1"), d1 / "Maß");
  EXPECT_EQ(Resolve("C:\\vendrix\\w1\\d1\\\x9A" "BUNG"), d1 / "ÜBUNG");
}

TEST_F(DosPathTest, LongNamesAreNeverCut) {
  // A path of 120 characters (8.3 names would have cut it long ago).
  const std::string name(120 - std::string("C:\\vendrix\\w1\\d1\\").size(), 'L');
  const std::string dos = "C:\\vendrix\\w1\\d1\\" + name;
  ASSERT_EQ(dos.size(), 120u);
  Spit(driveC_ / "vendrix/w1/d1" / name, "lang");
  const auto p = Resolve(dos);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->filename().string(), name);
  EXPECT_EQ(Slurp(*p), "lang");

  // A name longer than Linux allows fails to open; the file with the cut
  // name beside it is never taken instead.
  const std::string tooLong(300, 'L');
  std::ofstream(driveC_ / "vendrix/w1/d1" / tooLong.substr(0, 255)) << "falsch";
  ASSERT_TRUE(fs::exists(driveC_ / "vendrix/w1/d1" / tooLong.substr(0, 255)));
  const auto q = Resolve("C:\\vendrix\\w1\\d1\\" + tooLong);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->filename().string(), tooLong);
  std::string data;
  EXPECT_FALSE(vx::ReadFile(*q, data));
}

TEST(SameNameNoCase, FoldsAsciiAndCodePage850Letters) {
  EXPECT_TRUE(vx::SameNameNoCase("Arb16", "ARB16"));
  EXPECT_TRUE(vx::SameNameNoCase("Grüße", "GRÜßE"));
  EXPECT_TRUE(vx::SameNameNoCase("çà", "ÇÀ"));
  EXPECT_FALSE(vx::SameNameNoCase("Arb16", "Arb1"));
  EXPECT_FALSE(vx::SameNameNoCase("Grüße", "Grusse"));
  EXPECT_FALSE(vx::SameNameNoCase("a×", "a÷"));  // "×" and "÷" are no letters
  // Bytes that are not UTF-8 match only themselves.
  EXPECT_TRUE(vx::SameNameNoCase("a\x81", "A\x81"));
  EXPECT_FALSE(vx::SameNameNoCase("a\x81", "a\x82"));
}

}  // namespace
