// The user's name, file dates and copies, write protection, page numbering,
// the decimal separator and the messages.
#include <gtest/gtest.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>

#include "platform/tessera/linux_tessera.h"
#include "runtime/atomic_file.h"
#include "runtime/file_faults.h"
#include "runtime/io_error.h"
#include "tessera_test_dir.h"

// Checks the smaller services of LinuxTessera against real files, environment variables and a host
// that keeps messages and takes scripted dialog answers. Paths go in as C:\PROJ names and are
// compared with the files under the test directory, which shows that letter case is matched to
// what exists. Failure tests look at the value handed back, the message shown, or both. Tests that
// change TZ or the locale variables put them back, as the environment belongs to the whole
// process.
extern char** environ;

namespace fs = std::filesystem;
using vx::tessera::Button;
using vx::tessera::LinuxTessera;
using vx::tessera::LinuxTesseraOptions;

namespace {

void WriteText(const fs::path& p, const std::string& s) {
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next line; binary mode keeps \r\n as given.
  std::ofstream(p, std::ios::binary) << s;
}

std::string ReadText(const fs::path& p) {
  std::string s;
  vx::ReadFile(p, s);
  return s;
}

TEST_F(TesseraTest, GetNameIsTheLauncherNameElseTheLoginNameBlankPadded) {
  LinuxTessera t;
  vx::Text<50> name;

  vx::tessera::SetLauncherUserName("M\x81LLER\0garbage");  // "MÜLLER" in code page 850
  t.get_name(name);
  EXPECT_EQ(name.str(), std::string("M\x81LLER") + std::string(44, ' '));

  vx::tessera::SetLauncherUserName(std::string(60, 'X'));
  t.get_name(name);
  EXPECT_EQ(name.str(), std::string(50, 'X'));

  vx::tessera::SetLauncherUserName("");
  t.get_name(name);
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(name.str(), vx::Padded(pw->pw_name, 50));
}

TEST_F(TesseraTest, ModifyDateHasSlashesAsThirdAndSixthCharacter) {
  const char* oldTz = std::getenv("TZ");
  // A copy, as the pointer from getenv may not survive setenv.
  const std::string savedTz = oldTz ? oldTz : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();

  WriteText(dir_ / "PROJ" / "dat0003.001", "x");
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 11;
  tm.tm_mday = 21;
  tm.tm_hour = 18;
  tm.tm_min = 43;
  tm.tm_sec = 44;
  // modify_date shows local time; with TZ at UTC the value made by timegm comes out as 18:43:44.
  const utimbuf times{::timegm(&tm), ::timegm(&tm)};
  ASSERT_EQ(::utime((dir_ / "PROJ" / "dat0003.001").c_str(), &times), 0);

  LinuxTessera t;
  vx::Text<25> date("old");
  t.modify_date("C:\\PROJ\\DAT0003.001", date);
  // The date takes 19 characters, and 6 blanks fill the field of 25.
  EXPECT_EQ(date.str(), "21/12/2026 18:43:44      ");
  EXPECT_EQ(date[2], '/');
  EXPECT_EQ(date[5], '/');

  // A file that does not exist gives blanks, not the date left from the call before.
  t.modify_date("C:\\PROJ\\dat9999.001", date);
  EXPECT_EQ(date.str(), std::string(25, ' '));

  if (oldTz) ::setenv("TZ", savedTz.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();
}

TEST_F(TesseraTest, CopyfCopiesTheWholeFile) {
  std::string data(70000, '\0');
  // 7 is odd, so the pattern runs through all 256 byte values before it repeats; NUL, CR and LF
  // must pass unchanged.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  WriteText(dir_ / "PROJ" / "dat0001.001", data);
  WriteText(dir_ / "PROJ" / "ARB1", "old");

  LinuxTessera t;
  std::int32_t status = -1;
  t.copyf("C:\\PROJ\\dat0001.001", "C:\\PROJ\\arb1", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadText(dir_ / "PROJ" / "ARB1"), data);
  EXPECT_FALSE(fs::exists(dir_ / "PROJ" / "arb1"));  // the existing spelling is kept
  EXPECT_TRUE(host_.messages().empty());
}

TEST_F(TesseraTest, CopyfFailureGivesStatusAndMessageAndKeepsTheTarget) {
  WriteText(dir_ / "PROJ" / "dat0001.001", "new content");
  WriteText(dir_ / "PROJ" / "ARB1", "old");
  fs::create_directories(dir_ / "PROJ" / "SUB");

  struct Case {
    const char* source;
    const char* target;
    vx::IoCode code;
  };
  // In order: no source, no target folder, a folder as target, and a drive that leads nowhere. The
  // status is the number of the IoCode.
  const Case cases[] = {
      {"C:\\PROJ\\dat0002.001", "C:\\PROJ\\ARB1", vx::IoCode::kNotFound},
      {"C:\\PROJ\\dat0001.001", "C:\\PROJ\\NODIR\\ARB1", vx::IoCode::kNotFound},
      {"C:\\PROJ\\dat0001.001", "C:\\PROJ\\SUB", vx::IoCode::kIsDirectory},
      {"C:\\PROJ\\dat0001.001", "Q:\\ARB1", vx::IoCode::kBadPath},
  };
  LinuxTessera t;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
    host_.Clear();
    std::int32_t status = 0;
    t.copyf(c.source, c.target, status);
    EXPECT_EQ(status, static_cast<std::int32_t>(c.code));
    ASSERT_EQ(host_.messages().size(), 1u);
    EXPECT_NE(LastMessage().find(c.target), std::string::npos) << LastMessage();
  }
  EXPECT_EQ(ReadText(dir_ / "PROJ" / "ARB1"), "old");
}

TEST_F(TesseraTest, WriteProtectionOfTheProject) {
  WriteText(dir_ / "PROJ" / "plann", "");
  LinuxTessera t;
  EXPECT_EQ(t.Is_Projekt_Schreibgeschuzt("C:\\PROJ\\PLANN"), 0);
  EXPECT_EQ(t.Is_Projekt_Schreibgeschuzt("C:\\PROJ\\plann1"), 0);  // may be made
  EXPECT_NE(t.Is_Projekt_Schreibgeschuzt("C:\\NODIR\\plann"), 0);
  EXPECT_NE(t.Is_Projekt_Schreibgeschuzt("Q:\\PROJ\\plann"), 0);
  // The list or the folder that may not be written, through the test seam
  // (file modes do not bind the super-user, as whom CI runs) ...
  for (const char* name : {"plann", "PROJ"}) {
    SCOPED_TRACE(name);
    // The fault hits either the list or its folder; each alone must count as write protected.
    vx::InjectFileFault(name, vx::FileStep::kOpen, 1, EACCES);
    EXPECT_NE(t.Is_Projekt_Schreibgeschuzt("C:\\PROJ\\plann"), 0);
    vx::ClearFileFaults();
    EXPECT_EQ(t.Is_Projekt_Schreibgeschuzt("C:\\PROJ\\plann"), 0);
  }
  // ... and through the file modes themselves for any other user.
  if (::geteuid() != 0) {
    fs::permissions(dir_ / "PROJ" / "plann", fs::perms::owner_read);
    EXPECT_NE(t.Is_Projekt_Schreibgeschuzt("C:\\PROJ\\plann"), 0);
    fs::permissions(dir_ / "PROJ" / "plann", fs::perms::owner_all);
    // Read and execute keep the folder searchable, and the list is writable again, so only the
    // folder can cause this refusal.
    fs::permissions(dir_ / "PROJ", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_NE(t.Is_Projekt_Schreibgeschuzt("C:\\PROJ\\plann"), 0);
    fs::permissions(dir_ / "PROJ", fs::perms::owner_all);
  }
}

TEST_F(TesseraTest, PageNumberingValuesAreKeptInTheirFile) {
  const fs::path file = dir_ / "seitnum.dat";
  LinuxTessera t(LinuxTesseraOptions{.pageFile = file});
  std::int32_t a = 5, b = 6;
  // 1 as first argument reads, 0 writes; a file not yet there counts as zeros and gives no
  // message.
  t.RW_Page_dbs(1, a, b);  // nothing stored yet
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);

  a = 1;
  b = 1234;
  t.RW_Page_dbs(0, a, b);
  EXPECT_EQ(ReadText(file), "1\r\n1234\r\n");
  a = b = 0;
  // A second object reads the values, so they come from the file and not from the memory of t.
  LinuxTessera(LinuxTesseraOptions{.pageFile = file}).RW_Page_dbs(1, a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1234);
  EXPECT_TRUE(host_.messages().empty());

  // One number too few, a letter among the digits, an empty file, and a number above the
  // 2147483647 of an int32: each is reported and gives two zeros.
  for (const char* bad : {"1\r\n", "1\r\n12x4\r\n", "", "99999999999\n1\n"}) {
    SCOPED_TRACE(bad);
    WriteText(file, bad);
    host_.Clear();
    a = b = 7;
    t.RW_Page_dbs(1, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(host_.messages().size(), 1u);
  }
}

TEST_F(TesseraTest, PageNumberingWriteFailureIsReported) {
  LinuxTessera t(LinuxTesseraOptions{.pageFile = dir_ / "NODIR" / "seitnum.dat"});
  std::int32_t a = 1, b = 2;
  t.RW_Page_dbs(0, a, b);
  EXPECT_EQ(host_.messages().size(), 1u);
}

// Sets environment variables for one test and restores them afterwards.
class ScopedEnv {
 public:
  void Set(const char* name, const char* value) {
    // Only the first Set of a name saves its value; a later one would save the test's own value.
    // LC_ALL is set once per case, yet goes back to what it was before the test. nullopt stands
    // for a variable that was not set.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1); else ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(TesseraTest, DecimalSeparatorOfTheUsersLocale) {
  EXPECT_EQ(vx::tessera::DecimalSeparatorOfLocale("C"), '.');
  EXPECT_EQ(vx::tessera::DecimalSeparatorOfLocale("xx_NOWHERE.UTF-8"), '.');

  // A German locale of our own, so that the test does not depend on the
  // locales installed.
  const fs::path locales = dir_ / "locales";
  fs::create_directories(locales);
  // The C library looks below LOCPATH for a folder with the locale's name, so the target is named
  // de_DE.UTF-8.
  const std::string target = (locales / "de_DE.UTF-8").string();
  const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
  pid_t pid = 0;
  // Stays -1 when the program cannot be started, so that the test is skipped in that case too.
  int status = -1;
  if (::posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
    ::waitpid(pid, &status, 0);
  if (status != 0 || !fs::exists(target)) GTEST_SKIP() << "localedef cannot make de_DE";

  ScopedEnv env;
  env.Set("LOCPATH", locales.c_str());
  EXPECT_EQ(vx::tessera::DecimalSeparatorOfLocale("de_DE.UTF-8"), ',');

  struct Case {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    char separator;
  };
  // LC_ALL goes before LC_NUMERIC and LC_NUMERIC before LANG: with LC_ALL=C the two German
  // settings do not count and the separator is a point. With none set it is a point as well.
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", ','},
      {nullptr, "de_DE.UTF-8", "C", ','},
      {nullptr, "C", "de_DE.UTF-8", '.'},
      {"C", "de_DE.UTF-8", "de_DE.UTF-8", '.'},
      {"de_DE.UTF-8", "C", "C", ','},
      {nullptr, nullptr, nullptr, '.'},
  };
  // The same t serves all cases, so the variables must be read at each call and not once at
  // construction.
  LinuxTessera t;
  for (const Case& c : cases) {
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_NUMERIC", c.lcNumeric);
    env.Set("LANG", c.lang);
    char text[4] = {'a', 'b', 'c', 'd'};
    t.punkt_line(text);
    EXPECT_EQ(text[0], c.separator) << (c.lcAll ? c.lcAll : "-") << " " << (c.lcNumeric ? c.lcNumeric : "-")
                                    << " " << (c.lang ? c.lang : "-");
    EXPECT_EQ(std::string(text + 1, 3), "   ");
  }
}

TEST_F(TesseraTest, OpenErrorMessageNamesFileReasonAndCode) {
  LinuxTessera t;
  // Length 17 includes a NUL and xyz; the text up to the NUL, 13 characters, is the name in the
  // message.
  t.Error_Message_Openan(std::string("C:\\PROJ\\VERSV\0xyz", 17), 3, "Permission denied");
  const std::string m = LastMessage();
  EXPECT_NE(m.find("C:\\PROJ\\VERSV\n"), std::string::npos) << m;
  EXPECT_NE(m.find(vx::Utf8ToCp850(vx::IoMessage(vx::IoCode::kNoPermission))), std::string::npos) << m;
  EXPECT_NE(m.find("Permission denied"), std::string::npos) << m;
  EXPECT_NE(m.find("(Code 3)"), std::string::npos) << m;

  t.Error_Message_Openan("C:\\PROJ\\STEUERN", 0);
  EXPECT_NE(LastMessage().find(vx::Utf8ToCp850(vx::IoMessage(vx::IoCode::kNotFound))),
            std::string::npos)
      << LastMessage();
}

TEST_F(TesseraTest, TemporarySaveDialogKeepsTheInputOnlyWhenAsked) {
  const std::pair<Button, std::int32_t> cases[] = {
      {Button::kYes, 1}, {Button::kOk, 1}, {Button::kNo, 0}, {Button::kCancel, 0}};
  LinuxTessera t;
  for (const auto& [button, keep] : cases) {
    host_.ScriptDialogAnswer({button, {}});
    EXPECT_EQ(t.TemporarySpeichernDlg(nullptr), keep) << static_cast<int>(button);
  }
  ASSERT_EQ(host_.dialogs().size(), 4u);
  EXPECT_EQ(host_.dialogs()[0].resource, vx::tessera::kTemporarySaveDialog);
}

TEST_F(TesseraTest, MessagesShowTheCallersTextUpToItsNul) {
  LinuxTessera t;
  // Of the 57 characters the last is the NUL; the 12 blanks before it are dropped and the 11
  // leading ones stay.
  t.Error_Message(std::string("           PullDownNummer > 10 ist unzul\x84\xe1ig            \0", 57));
  t.mesbox("W12 POSITION NICHT VORHANDEN   ");
  const auto m = host_.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].text, "           PullDownNummer > 10 ist unzul\x84\xe1ig");
  EXPECT_EQ(m[0].icon, vx::tessera::Icon::kStop);
  EXPECT_EQ(m[1].text, "W12 POSITION NICHT VORHANDEN");
}

}  // namespace
