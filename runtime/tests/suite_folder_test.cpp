// The suite folder at a program's start: the per-user copy of the installed
// tree, its completion on later starts, the drive map and the current
// directory.
#include "runtime/suite_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/file_faults.h"

namespace fs = std::filesystem;

namespace {

// A failed read gives a marker text, which then shows up in the failed comparison.
std::string Slurp(const fs::path& p) {
  std::string data;
  return vx::ReadFile(p, data) ? data : "(nicht lesbar)";
}

// Makes the parent directories first, so tests can name a file in a folder that does not exist
// yet. A failed assertion ends only this helper, not the calling test.
void Spit(const fs::path& p, const std::string& data) {
  fs::create_directories(p.parent_path());
  ASSERT_EQ(vx::WriteFileAtomic(p, data), "") << p;
}

// Sets (or with nullopt unsets) an environment variable for one test.
class ScopedEnv {
 public:
  // The old value is copied before the change, because setenv and unsetenv may invalidate the
  // pointer that getenv returned.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name has to outlive the object; the tests pass string
  // literals.
  const char* name_;
  // Empty optional: the variable was not set before and is unset again at the end, which differs
  // from setting it to an empty text.
  std::optional<std::string> old_;
};

// A temporary installed suite tree and a place for the user's data; the
// current directory and the drive map are restored afterwards.
class SuiteFolderTest : public ::testing::Test {
 protected:
  // Lays out a small installed tree: p1w becomes the suite folder, while PMASKE.MSK and drive-c
  // lie beside it in the shared folder. The current directory and drive map are saved here, before
  // any test calls SetupSuiteFolder, which changes both for the whole process.
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vx-suite-XXXXXX").string();
    top_ = ::mkdtemp(tmpl.data());
    installed_ = top_ / "suite";
    Spit(installed_ / "p1w/vendrix.ini", "; Vendrix\r\n");
    Spit(installed_ / "p1w/MASCAL.MSK", "maske");
    Spit(installed_ / "PMASKE.MSK", "positionen");
    Spit(installed_ / "drive-c/vendrix/README.txt", "Beispielprojekt");
    oldCwd_ = fs::current_path();
    oldMap_ = vx::CurrentDriveMap();
  }
  void TearDown() override {
    // Goes back first, since a successful setup leaves the process standing inside the tree that
    // is deleted below.
    fs::current_path(oldCwd_);
    vx::CurrentDriveMap() = oldMap_;
    std::error_code ec;
    fs::remove_all(top_, ec);
  }

  fs::path top_, installed_, oldCwd_;
  vx::DriveMap oldMap_;
};

TEST_F(SuiteFolderTest, FirstStartCopiesLaterStartsOnlyAddMissingFiles) {
  // With VENDRIX_SUITE unset, setup uses the per-user copy. Pointing XDG_DATA_HOME into the
  // temporary tree keeps the test away from the real user's data.
  ScopedEnv suite("VENDRIX_SUITE", std::nullopt);
  ScopedEnv data("XDG_DATA_HOME", (top_ / "data").string());
  const fs::path copy = top_ / "data/vendrix";

  const auto first = vx::SetupSuiteFolder(installed_);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_TRUE(first.warnings.empty());
  EXPECT_EQ(first.suiteFolder, copy / "p1w");
  EXPECT_EQ(first.sharedFolder, copy);
  EXPECT_EQ(fs::current_path(), copy / "p1w");
  EXPECT_EQ(Slurp(copy / "p1w/vendrix.ini"), "; Vendrix\r\n");
  EXPECT_EQ(Slurp(copy / "p1w/MASCAL.MSK"), "maske");
  EXPECT_EQ(Slurp(copy / "PMASKE.MSK"), "positionen");
  EXPECT_EQ(Slurp(copy / "drive-c/vendrix/README.txt"), "Beispielprojekt");

  // The engineer changes the ini and loses a mask; a newer installation
  // brings a new file and a changed ini, and spells a file in another case.
  Spit(copy / "p1w/vendrix.ini", "; meine Einstellungen\r\n");
  fs::remove(copy / "p1w/MASCAL.MSK");
  // The renamed file still counts as present: completion compares names without regard to case,
  // otherwise it would add PMASKE.MSK a second time.
  fs::rename(copy / "PMASKE.MSK", copy / "pmaske.msk");
  Spit(installed_ / "p1w/vendrix.ini", "; Vendrix 2\r\n");
  Spit(installed_ / "p1w/HILFE.TXT", "hilfe");

  const auto second = vx::SetupSuiteFolder(installed_);
  ASSERT_TRUE(second.ok) << second.error;
  // An existing file is never overwritten on a later start, even though the installed ini has
  // changed meanwhile.
  EXPECT_EQ(Slurp(copy / "p1w/vendrix.ini"), "; meine Einstellungen\r\n");
  EXPECT_EQ(Slurp(copy / "p1w/MASCAL.MSK"), "maske");
  EXPECT_EQ(Slurp(copy / "p1w/HILFE.TXT"), "hilfe");
  // Never a second name that differs only in case.
  EXPECT_FALSE(fs::exists(copy / "PMASKE.MSK"));
  EXPECT_EQ(Slurp(copy / "pmaske.msk"), "positionen");
}

TEST_F(SuiteFolderTest, UserCopyInsideTheInstalledTreeIsNotCopiedIntoItself) {
  ScopedEnv suite("VENDRIX_SUITE", std::nullopt);
  ScopedEnv data("XDG_DATA_HOME", (installed_ / "daten").string());
  // The target lies below the source, so a plain recursive copy would walk into its own output.
  // Two starts are needed because on the second one the target is already full when the copying
  // begins.
  for (int start = 0; start < 2; ++start) {
    const auto r = vx::SetupSuiteFolder(installed_);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.warnings.empty());
  }
  EXPECT_EQ(Slurp(installed_ / "daten/vendrix/p1w/MASCAL.MSK"), "maske");
  EXPECT_FALSE(fs::exists(installed_ / "daten/vendrix/daten/vendrix"));
}

TEST_F(SuiteFolderTest, WithoutDrivesSectionDriveCIsBesideTheSuiteFolder) {
  ScopedEnv suite("VENDRIX_SUITE", std::nullopt);
  ScopedEnv data("XDG_DATA_HOME", (top_ / "data").string());
  const auto r = vx::SetupSuiteFolder(installed_);
  ASSERT_TRUE(r.ok) << r.error;
  const vx::DriveMap& map = vx::CurrentDriveMap();
  EXPECT_EQ(map.drives.size(), 1u);
  EXPECT_EQ(map.drives.at('C'), top_ / "data/vendrix/drive-c");
  EXPECT_EQ(map.suiteFolder, r.suiteFolder);
  // The path is matched without regard to case and comes back in the spelling found on disk.
  EXPECT_EQ(vx::ResolveDosPath("C:\\VENDRIX\\readme.txt"),
            top_ / "data/vendrix/drive-c/vendrix/README.txt");
  // A path without a drive letter that starts with \VENDRIX\P1W leads to the suite folder itself,
  // not to a place below drive-c.
  EXPECT_EQ(vx::ResolveDosPath("\\VENDRIX\\P1W\\mascal.msk"), r.suiteFolder / "MASCAL.MSK");
  // Relative paths start at the suite folder, so ".." reaches the shared folder.
  EXPECT_EQ(vx::ResolveDosPath("..\\pmaske.msk"), r.sharedFolder / "PMASKE.MSK");
}

TEST_F(SuiteFolderTest, DataHomeDefaultsToLocalShare) {
  ScopedEnv suite("VENDRIX_SUITE", std::nullopt);
  // HOME points into the temporary tree, so the fallback ~/.local/share lands there as well.
  ScopedEnv home("HOME", (top_ / "home").string());
  // Unset, and relative (which is to be ignored): both mean ~/.local/share.
  for (const std::optional<std::string>& xdg : {std::optional<std::string>{},
                                                std::optional<std::string>{"relativ/data"}}) {
    ScopedEnv data("XDG_DATA_HOME", xdg);
    const auto r = vx::SetupSuiteFolder(installed_);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.suiteFolder, top_ / "home/.local/share/vendrix/p1w");
  }
}

TEST_F(SuiteFolderTest, NamedSuiteFolderAndItsDriveMap) {
  struct Case {
    const char* what;
    std::string ini;
    std::map<char, fs::path> drives;  // relative ones below top_
  };
  const Case cases[] = {
      {"relative and absolute directories, letters in any case",
       "; Laufwerke\r\n[drives]\r\nc=projekte\r\nD=/mnt/daten\r\n", {{'C', "projekte"}, {'D', "/mnt/daten"}}},
      {"drive C not named: drive-c", "[Drives]\r\nE=../archiv/\r\n",
       {{'C', "drive-c"}, {'E', top_ / "archiv"}}},
      {"no ini at all", "", {{'C', "drive-c"}}},
  };
  ScopedEnv data("XDG_DATA_HOME", (top_ / "data").string());
  for (const auto& c : cases) {
    const fs::path folder = top_ / "eigene/p1w";
    // Each row starts from an empty folder, so no ini of the row before is left over. From the
    // second row on, the process still stands in the folder removed here, which Linux permits; the
    // setup call moves it to the new one.
    fs::remove_all(top_ / "eigene");
    fs::create_directories(folder);
    if (!c.ini.empty()) Spit(folder / "vendrix.ini", c.ini);
    // The added slash must not show in the result: suiteFolder is compared with the path without
    // it.
    ScopedEnv suite("VENDRIX_SUITE", folder.string() + "/");
    const auto r = vx::SetupSuiteFolder(installed_);
    ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
    EXPECT_EQ(r.suiteFolder, folder) << c.what;
    EXPECT_EQ(r.sharedFolder, top_ / "eigene") << c.what;
    EXPECT_EQ(fs::current_path(), folder) << c.what;
    std::map<char, fs::path> want;
    // Relative directories count from the parent of the suite folder, not from the suite folder
    // itself.
    for (const auto& [d, p] : c.drives) want[d] = p.is_absolute() ? p : top_ / "eigene" / p;
    EXPECT_EQ(vx::CurrentDriveMap().drives, want) << c.what;
    // A named suite folder is used as it is: nothing is copied.
    EXPECT_FALSE(fs::exists(folder / "MASCAL.MSK")) << c.what;
    EXPECT_FALSE(fs::exists(top_ / "data")) << c.what;
  }
}

TEST_F(SuiteFolderTest, BadDriveLinesAreReportedAndSkipped) {
  const fs::path folder = top_ / "eigene/p1w";
  // Three lines are bad: a name of two letters, a name that is no letter, and a drive without a
  // directory. The good line after them still counts, and C gets its default because no line names
  // it.
  Spit(folder / "vendrix.ini", "[Drives]\r\nCD=/x\r\n1=/y\r\nD=\r\nE=/z\r\n");
  ScopedEnv suite("VENDRIX_SUITE", folder.string());
  const auto r = vx::SetupSuiteFolder(installed_);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.warnings.size(), 3u);
  EXPECT_EQ(vx::CurrentDriveMap().drives,
            (std::map<char, fs::path>{{'C', top_ / "eigene/drive-c"}, {'E', "/z"}}));
}

// A save killed in the work folder leaves its temporary file; the next start
// removes it (its writer is gone) and keeps every other file.
TEST_F(SuiteFolderTest, StartRemovesTemporaryFilesOfKilledSaves) {
  const fs::path folder = top_ / "eigene/p1w";
  fs::create_directories(folder / "work");
  Spit(folder / "work/arb0", "alt\r\n");
  // This name also begins with ".arb0.", so the cleanup has to tell temporary files from others by
  // more than that prefix.
  Spit(folder / "work/.arb0.notes", "bleibt");
  // The child stops itself at the pause point, after the temporary file is written but before it
  // replaces arb0. That gives the kill below a fixed moment instead of a race.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    vx::SetPausePoint("arb0", "written");
    vx::WriteFileAtomic(folder / "work/arb0", "neu\r\n");
    ::_exit(0);
  }
  int status = 0;
  // WUNTRACED makes waitpid return for a stopped child too. Had the save run through, the child
  // would have exited and the WIFSTOPPED check would fail instead of the test hanging.
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  ::kill(pid, SIGKILL);
  // Collects the killed child; until then it would remain as a zombie and its process id would
  // still be taken.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // arb0, the notes file and the temporary file; after the start one fewer.
  ASSERT_EQ(std::distance(fs::directory_iterator(folder / "work"), {}), 3);

  ScopedEnv suite("VENDRIX_SUITE", folder.string());
  const auto r = vx::SetupSuiteFolder(installed_);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "work"), {}), 2);
  EXPECT_TRUE(fs::exists(folder / "work/.arb0.notes"));
  std::string kept;
  ASSERT_TRUE(vx::ReadFile(folder / "work/arb0", kept));
  // The interrupted save never reached arb0, so the old content is still whole.
  EXPECT_EQ(kept, "alt\r\n");
}

TEST_F(SuiteFolderTest, StartFailsWithAMessageWhenThereIsNoSuiteFolder) {
  {
    ScopedEnv suite("VENDRIX_SUITE", (top_ / "fehlt").string());
    const auto r = vx::SetupSuiteFolder(installed_);
    EXPECT_FALSE(r.ok);
    // The message has to name the folder that was looked for, so the user can see which setting is
    // wrong.
    EXPECT_NE(r.error.find((top_ / "fehlt").string()), std::string::npos) << r.error;
  }
  {
    ScopedEnv suite("VENDRIX_SUITE", std::nullopt);
    ScopedEnv data("XDG_DATA_HOME", (top_ / "data").string());
    const auto r = vx::SetupSuiteFolder(top_ / "nicht-installiert");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("nicht-installiert"), std::string::npos) << r.error;
  }
  // Neither failed start has changed the current directory.
  EXPECT_EQ(fs::current_path(), oldCwd_);
}

TEST(InstalledSuiteTree, LiesBesideTheProgramDirectory) {
  const fs::path dir = vx::ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  // /proc/self/exe links to the running program, so its file name must exist in the directory
  // reported.
  EXPECT_TRUE(fs::exists(dir / fs::read_symlink("/proc/self/exe").filename()));
  EXPECT_EQ(vx::InstalledSuiteTree(), (dir.parent_path() / "suite"));
}

}  // namespace
