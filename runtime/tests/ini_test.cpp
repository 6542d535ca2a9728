// Ini files: case-blind lookup, defaults, integer reads, and writes that
// leave every other byte of the file alone.
#include "runtime/ini.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// A fresh temporary directory, removed at the end of the test.
struct TempDir {
  fs::path dir;
  // The constructor makes the directory on disk, so a test only has to declare a TempDir before it
  // writes below dir.
  TempDir() {
    // mkdtemp replaces the six X's in place, so the template has to be a writable string; the path
    // is copied into dir before tmpl goes out of scope.
    std::string tmpl = (fs::temp_directory_path() / "vx-ini-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
  }
  // The error_code overload reports a failed removal through ec instead of throwing, since an
  // exception leaving a destructor would end the whole test program.
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// A failed read yields a marker text, so the comparison in the calling test fails and shows the
// marker in its message.
std::string Slurp(const fs::path& p) {
  std::string data;
  return vx::ReadFile(p, data) ? data : "(nicht lesbar)";
}

// Returns void because ASSERT_EQ needs it. A failed assertion leaves only this helper, and the
// calling test runs on. WriteFileAtomic returns an error text, empty on success.
void Spit(const fs::path& p, const std::string& data) {
  ASSERT_EQ(vx::WriteFileAtomic(p, data), "") << p;
}

// A suite ini as an engineer's installation has it: a comment header, blank
// lines between sections, blanks around "=", CR LF.
const std::string kSuiteIni =
    "; Vendrix Einstellungen\r\n"
    "\r\n"
    "[GRAPHIC]\r\n"
    "res=1024\r\n"
    "Farbe = 7 \r\n"
    "Leer=\r\n"
    "\r\n"
    "; Laufwerke\r\n"
    "[Drives]\r\n"
    "C=/home/ing/projekte\r\n";

TEST(IniRead, FindsSectionsAndKeysWithoutRegardToCase) {
  const auto ini = vx::IniFile::FromText(kSuiteIni);
  EXPECT_EQ(ini.get("Graphic", "Res"), "1024");
  EXPECT_EQ(ini.get("graphic", "FARBE"), "7");
  EXPECT_EQ(ini.get("DRIVES", "c"), "/home/ing/projekte");
  EXPECT_TRUE(ini.hasSection("drives"));
  // Lists come back in file order and in the file's own spelling, not folded: "GRAPHIC" stays in
  // capitals although lookups ignore case.
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"GRAPHIC", "Drives"}));
  EXPECT_EQ(ini.keys("Graphic"), (std::vector<std::string>{"res", "Farbe", "Leer"}));

  // Umlauts fold too; a different letter does not match.
  const auto de = vx::IniFile::FromText("[Größe]\nÖffnung=3\n");
  EXPECT_EQ(de.get("GRÖßE", "öffnung"), "3");
  // Folding changes case only: "ö" is not taken for "o", nor "ß" for "ss".
  EXPECT_EQ(de.get("Grosse", "öffnung"), std::nullopt);
}

TEST(IniRead, MissingKeyGivesDefaultAndEmptyKeyGivesEmpty) {
  const auto ini = vx::IniFile::FromText(kSuiteIni);
  // get returns an optional, so a key with an empty value ("") stays distinct from a missing one
  // (nullopt). getString falls back to its default only in the second case.
  EXPECT_EQ(ini.get("Graphic", "Leer"), "");
  EXPECT_EQ(ini.getString("Graphic", "Leer", "vorgabe"), "");
  EXPECT_EQ(ini.get("Graphic", "Fehlt"), std::nullopt);
  EXPECT_EQ(ini.getString("Graphic", "Fehlt", "vorgabe"), "vorgabe");
  EXPECT_EQ(ini.getString("Keine", "Res", "vorgabe"), "vorgabe");
  // A key of another section is not found in this one.
  EXPECT_EQ(ini.getString("Graphic", "C", "vorgabe"), "vorgabe");
}

// Each row is parsed on its own and asked for one key; nullopt in want means the key must not be
// found. Equal keys and repeated sections act together: a lookup goes on into a later section of
// the same name, but the first matching key wins.
TEST(IniRead, LineRules) {
  struct Case {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"LF line ends", "[A]\nk=v\n", "A", "k", "v"},
      {"last line without end", "[A]\r\nk=v", "A", "k", "v"},
      {"stray carriage return at the end", "[A]\nk=v\r", "A", "k", "v"},
      {"enclosing quotes removed", "[A]\nk=\"  v \"\n", "A", "k", "  v "},
      {"one quote kept", "[A]\nk=\"v\n", "A", "k", "\"v"},
      {"blanks around the section name", "  [ A ]  \nk=v\n", "A", "k", "v"},
      {"first of two equal keys", "[A]\nk=1\nK=2\n", "A", "k", "1"},
      {"section given twice", "[A]\nx=1\n[B]\n[a]\nk=2\n", "A", "k", "2"},
      {"comment is no key", "[A]\n;k=v\n", "A", ";k", std::nullopt},
      {"line without = is no key", "[A]\nk\n", "A", "k", std::nullopt},
      {"key before any section", "k=v\n[A]\n", "A", "k", std::nullopt},
      {"value keeps inner '='", "[A]\nk=a=b\n", "A", "k", "a=b"},
      {"byte-order mark", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
      {"DOS end-of-file line ignored", "[A]\r\nk=v\r\n\x1A", "A", "k", "v"},
      {"nothing after end-of-file read", "[A]\r\n\x1A\r\nk=v\r\n", "A", "k", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vx::IniFile::FromText(c.text).get(c.section, c.key), c.want) << c.what;
  }
}

TEST(IniRead, IntegerReadsTakeTheLeadingNumberElseTheDefault) {
  // The default passed below is -1, so a row expecting -1 holds no usable number. A number outside
  // 32 bits counts as unusable too: 2147483648, one above the maximum, gives the default and is
  // neither clamped nor wrapped. The minimum is written as -2147483647 - 1 because the literal
  // 2147483648 does not fit an int.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"12", 12},         {"-7", -7},          {"+3", 3},           {"12abc", 12},
      {" 42 ", 42},       {"abc", -1},         {"", -1},            {"-", -1},
      {"2147483647", 2147483647},              {"-2147483648", -2147483647 - 1},
      {"2147483648", -1}, {"99999999999999999999", -1},             {"1.5", 1},
  };
  for (const auto& [value, want] : cases) {
    const auto ini = vx::IniFile::FromText(std::string("[A]\nk=") + value + "\n");
    EXPECT_EQ(ini.getInt("A", "k", -1), want) << "value \"" << value << "\"";
  }
  EXPECT_EQ(vx::IniFile::FromText("[A]\n").getInt("A", "k", 800), 800);
}

TEST(IniRead, ValueIsCutToTheCallersLength) {
  const auto ini = vx::IniFile::FromText("[A]\nk=abcdef\nu=Grüße\n");
  EXPECT_EQ(ini.getString("A", "k", "", 3), "abc");
  // A length of 0 means no limit, not an empty result.
  EXPECT_EQ(ini.getString("A", "k", "", 0), "abcdef");
  EXPECT_EQ(ini.getString("A", "k", "", 99), "abcdef");
  // The default is cut like a value from the file: "vorgabe" to three bytes is "vor".
  EXPECT_EQ(ini.getString("A", "x", "vorgabe", 3), "vor");
  // "ü" takes bytes 3 and 4: a cut after byte 3 leaves no half of it.
  EXPECT_EQ(ini.getString("A", "u", "", 3), "Gr");
  // The length counts bytes, not letters: G, r and the two bytes of "ü" make exactly 4.
  EXPECT_EQ(ini.getString("A", "u", "", 4), "Grü");
}

TEST(IniWrite, ChangingOneKeyKeepsEveryOtherByte) {
  auto ini = vx::IniFile::FromText(kSuiteIni);
  ini.set("graphic", "FARBE", "12");
  std::string want = kSuiteIni;
  // Both texts are 10 bytes long. The key's spelling and the blanks around "=" stay; the blank
  // after the old value goes with it, as the new value replaces everything up to the line end.
  want.replace(want.find("Farbe = 7 "), 10, "Farbe = 12");
  EXPECT_EQ(ini.text(), want);

  ini.set("Graphic", "Leer", "x");
  want.replace(want.find("Leer="), 5, "Leer=x");
  EXPECT_EQ(ini.text(), want);
}

TEST(IniWrite, NewKeyGoesAfterTheLastKeyOfItsSection) {
  auto ini = vx::IniFile::FromText(kSuiteIni);
  ini.set("Graphic", "Neu", "1");
  std::string want = kSuiteIni;
  // "Leer=\r\n" is 7 bytes, so the new line lands before the blank line that separates the
  // sections, and it takes the file's CR LF.
  want.insert(want.find("Leer=\r\n") + 7, "Neu=1\r\n");
  EXPECT_EQ(ini.text(), want);

  // A section without keys: right after its header.
  auto empty = vx::IniFile::FromText("[A]\n\n[B]\n");
  empty.set("a", "k", "v");
  EXPECT_EQ(empty.text(), "[A]\nk=v\n\n[B]\n");
}

TEST(IniWrite, NewSectionGoesAtTheEndBeforeTheEndOfFileLine) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  // The new section takes over the file's line ends, with CR LF for an empty text. An unfinished
  // last line is ended first, and one blank line goes before the header unless one is there
  // already or the file is empty.
  const Case cases[] = {
      {"CR LF file", "[A]\r\nx=1\r\n", "[A]\r\nx=1\r\n\r\n[Neu]\r\nk=v\r\n"},
      {"LF file keeps LF", "[A]\nx=1\n", "[A]\nx=1\n\n[Neu]\nk=v\n"},
      {"last line without end", "[A]\r\nx=1", "[A]\r\nx=1\r\n\r\n[Neu]\r\nk=v\r\n"},
      {"blank line already there", "[A]\r\n\r\n", "[A]\r\n\r\n[Neu]\r\nk=v\r\n"},
      {"empty file", "", "[Neu]\r\nk=v\r\n"},
      {"end-of-file line stays last", "[A]\r\n\x1A", "[A]\r\n\r\n[Neu]\r\nk=v\r\n\x1A"},
  };
  for (const auto& c : cases) {
    auto ini = vx::IniFile::FromText(c.before);
    ini.set("Neu", "k", "v");
    EXPECT_EQ(ini.text(), c.after) << c.what;
    // Reading the result back matters most for the end-of-file row: a section placed after the
    // \x1A byte would be in the text but never found.
    EXPECT_EQ(vx::IniFile::FromText(ini.text()).get("NEU", "K"), "v") << c.what;
  }
}

TEST(IniWrite, ValueWithLineEndsCannotForgeLines) {
  auto ini = vx::IniFile::FromText("[A]\r\nk=1\r\n");
  // Each CR and each LF becomes one blank, so every CR LF leaves two blanks in the value read back
  // and the whole text stays on the line of k.
  ini.set("A", "k", "x\r\n[Drives]\r\nC=/");
  const auto back = vx::IniFile::FromText(ini.text());
  EXPECT_FALSE(back.hasSection("Drives"));
  EXPECT_EQ(back.get("A", "k"), "x  [Drives]  C=/");
}

TEST(IniWrite, RemoveKeyAndSection) {
  auto ini = vx::IniFile::FromText(kSuiteIni);
  ini.removeKey("Graphic", "FARBE");
  std::string want = kSuiteIni;
  // 10 bytes of text and the CR LF: the line goes together with its end, leaving no blank line
  // behind.
  want.erase(want.find("Farbe = 7 \r\n"), 12);
  EXPECT_EQ(ini.text(), want);

  ini.removeSection("graphic");
  // A section reaches up to the next header, so the comment "; Laufwerke" above [Drives] is
  // removed with GRAPHIC. The comment above the first header belongs to no section and stays.
  EXPECT_EQ(ini.text(), "; Vendrix Einstellungen\r\n\r\n[Drives]\r\nC=/home/ing/projekte\r\n");
}

TEST(IniFileOnDisk, WriteKeepsCommentAndOtherSectionsByteForByte) {
  TempDir t;
  const fs::path file = t.dir / "vendrix.ini";
  Spit(file, kSuiteIni);
  ASSERT_EQ(vx::IniWriteString(file, "Graphic", "Res", "800"), "");
  std::string want = kSuiteIni;
  want.replace(want.find("res=1024"), 8, "res=800");
  EXPECT_EQ(Slurp(file), want);
  EXPECT_EQ(vx::IniReadInt(file, "GRAPHIC", "RES", 0), 800);
  EXPECT_EQ(vx::IniReadString(file, "drives", "C", ""), "/home/ing/projekte");
  // Nothing but the ini is left in the directory (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(t.dir), fs::directory_iterator()), 1);
}

TEST(IniFileOnDisk, MissingFileReadsDefaultsAndIsCreatedByAWrite) {
  TempDir t;
  const fs::path file = t.dir / "neu.ini";
  const auto ini = vx::IniFile::Load(file);
  EXPECT_FALSE(ini.exists());
  // A missing file is no load error; exists() is what tells it from a file that was read.
  EXPECT_EQ(ini.loadError(), "");
  EXPECT_EQ(vx::IniReadString(file, "A", "k", "vorgabe"), "vorgabe");
  EXPECT_EQ(vx::IniReadInt(file, "A", "k", 5), 5);
  ASSERT_EQ(vx::IniWriteString(file, "A", "k", "v"), "");
  // The created file begins with the header, without a blank line before it, and uses CR LF like
  // the "empty file" row above.
  EXPECT_EQ(Slurp(file), "[A]\r\nk=v\r\n");
}

TEST(IniFileOnDisk, UnreadableFileIsNeverReplaced) {
  TempDir t;
  // A directory by the ini's name: there, but not readable as a file.
  const fs::path file = t.dir / "vendrix.ini";
  fs::create_directory(file);
  // The entry inside shows at the end that the failed writes did not touch the directory's
  // contents.
  Spit(file / "inhalt", "x");
  auto ini = vx::IniFile::Load(file);
  EXPECT_TRUE(ini.exists());
  EXPECT_NE(ini.loadError(), "");
  EXPECT_EQ(ini.getString("A", "k", "vorgabe"), "vorgabe");
  // The change in memory is accepted; the refusal comes at save. Since the old content could not
  // be read, writing this text would replace it with nothing but the new key.
  ini.set("A", "k", "v");
  EXPECT_NE(ini.save(), "");
  EXPECT_NE(vx::IniWriteString(file, "A", "k", "v"), "");
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(Slurp(file / "inhalt"), "x");
}

TEST(IniFileOnDisk, FailedSaveIsReported) {
  TempDir t;
  const auto ini = vx::IniFile::FromText("[A]\r\nk=v\r\n");
  // The parent directory does not exist; save reports that and does not create it.
  EXPECT_NE(ini.save(t.dir / "fehlt" / "x.ini"), "");
  EXPECT_NE(ini.save(), "");  // no file name
}

}  // namespace
