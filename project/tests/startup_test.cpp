// The program start-up over a small suite folder.
#include "project/bconf.h"
#include "project/dispatch.h"
#include "project/handover.h"
#include "project/paths.h"
#include "project/startup.h"
#include "project/tests/fixture.h"
#include "runtime/direct_file.h"
#include "runtime/program_end.h"

namespace vx::project {
namespace {

// The identity the tests start from. fileNames[1] equals name1 of the program name record that
// SetUp writes; with titleSource 2 the tests expect that record's title, with 0 the title given
// here.
ProgramIdentity Masonry() {
  ProgramIdentity id;
  id.programCode = "K.734";
  id.fileNames[0] = "maswin.EXE";
  id.fileNames[1] = "mascal.EXE";
  id.title = "MAUERWERKSNACHWEIS";
  id.version = "4.50a";
  id.date = "17.09.1993";
  for (auto& c : id.programCodes) c = "K.734";
  id.titleSource = 2;
  return id;
}

// SetUp lays out the files a start reads, and each test then changes what it is about. The hooks
// stand in for the window and the menu and keep what the start passes to them.
class Startup : public testing::SuiteFixture {
 protected:
  void SetUp() override {
    SuiteFixture::SetUp();
    WritePathFile("C:\\VENDRIX\\W1\\D1\\");
    MakeProject("drive-c", 1);
    // 700 blank records of 15 characters: 5 for the version, 10 for the date.
    WriteBytes("p1w/versv", std::string(15 * 700, ' '));
    Stapcom s;
    s.positionAction = 0;
    s.positionNumber = 3;
    s.name = "AUS STAPCOM";
    Write("p1w/STAPCOM", StapcomLines(s));
    // The first value, 12, comes back as commal().positionListPages.
    Write("drive-c/VENDRIX/W1/D1/steuern", {"12", "0", "0", "0", "1"});
    // Number and name differ from those in STAPCOM (5 and MAUER5 against 3 and AUS STAPCOM), so a
    // test can tell which file was read.
    Write("drive-c/VENDRIX/W1/D1/LPOSN", {"5", "MAUER5", "Text eins", "Text zwei", "K.734"});
    ProgramNameRecord r;
    r.name1 = "mascal.EXE";
    r.name2 = "MAUER";
    r.title = "MAUERWERK AUS DER DATEI";
    // The 669 blank records before it make this record number 670, the number the tests also use
    // in versv.
    WriteBytes("p1w/work/pronamew", std::string(669 * kProgramNameRecordLength, ' ') + EncodeProgramNameRecord(r));
    auto conf = BlankBconf();
    conf[29] = "  1 5 0 3 4 6 8 0 0 0 ";
    Write("p1w/bconf", conf);
    Ini({"[Bueroname]"});
    StartupHooks h;
    h.openWindow = [this](const std::string& title, std::string_view code) {
      title_ = title;
      code_ = std::string(code);
      // The result decides whether the start goes on: 2 lets it, -1 ends the program.
      return resolution_;
    };
    h.endScreen = [this] { ended_ = true; };
    h.enableMenuCommand = [this](std::int32_t flag, std::int32_t command) {
      // The text has the command before the flag, the reverse of the arguments: flag 0 for command
      // 111 gives "111:0".
      menu_.push_back(std::to_string(command) + ":" + std::to_string(flag));
    };
    SetStartupHooks(h);
  }
  void TearDown() override {
    // The hooks hold this, so they must be taken out before the fixture object is gone.
    SetStartupHooks({});
    SuiteFixture::TearDown();
  }
  void Ini(const std::vector<std::string>& lines) { Write("p1w/vendrxqx.ini", lines); }
  // Records count from 1: record 670 begins at 669 * 15 = 10035. A file shorter than that makes
  // substr throw.
  std::string Versv(int record) { return ReadBytes("p1w/versv").substr(static_cast<std::size_t>(record - 1) * 15, 15); }

  std::string title_, code_;
  std::int32_t resolution_ = 2;
  bool ended_ = false;
  std::vector<std::string> menu_;
};

TEST_F(Startup, VersionLetterIsShownAndStoredOnlyWhenTheEditionSaysSo) {
  Ini({"[Bueroname]", "PrintVersionsBuchstabe=JA"});
  ProgramIdentity id = Masonry();
  Inialr(id);
  EXPECT_EQ(Versv(670), "4.50a17.09.1993");
  EXPECT_EQ(title_, "MAUERWERK AUS DER DATEI  V4.50a");
  EXPECT_EQ(code_, "K.734");
  EXPECT_EQ(commal().title, "MAUERWERKSNACHWEIS");  // the program's own stays in the record
  EXPECT_EQ(id.title, "MAUERWERK AUS DER DATEI");
  EXPECT_FALSE(vdx_pos().locking);
  // The order counts as well as the content.
  EXPECT_EQ(menu_, (std::vector<std::string>{"111:0", "109:0", "110:0"}));

  Ini({"[Bueroname]"});
  // A fresh identity is needed because Inialr writes into the one it gets; its title was replaced
  // above.
  ProgramIdentity again = Masonry();
  menu_.clear();
  Inialr(again);
  // The letter turns into a blank instead of being dropped, so the record keeps its 15 characters.
  EXPECT_EQ(Versv(670), "4.50 17.09.1993");
  EXPECT_EQ(commal().version.str(), "4.50 ");
  EXPECT_EQ(title_, "MAUERWERK AUS DER DATEI  V4.50");
}

// With version and date blank, both come from record 670. Its letter b stays although the ini does
// not ask for letters, and no menu command is sent.
TEST_F(Startup, BlankVersionReadsTheRecordAndSwitchesLockingOn) {
  std::string versv(15 * 700, ' ');
  versv.replace(669 * 15, 15, "4.50b01.02.2003");
  WriteBytes("p1w/versv", versv);
  ProgramIdentity id = Masonry();
  id.version = Text<5>();
  id.date = Text<10>();
  id.titleSource = 0;
  Inialr(id);
  EXPECT_EQ(commal().version, "4.50b");
  EXPECT_EQ(id.date, "01.02.2003");
  EXPECT_EQ(printHeader().version, "4.50b");
  EXPECT_TRUE(vdx_pos().locking);
  EXPECT_TRUE(menu_.empty());
  EXPECT_EQ(title_, "MAUERWERKSNACHWEIS  V4.50b");
}

TEST_F(Startup, LastPositionIsKeptButItsNumberIsCleared) {
  ProgramIdentity id = Masonry();
  Inialr(id);
  EXPECT_EQ(compos().number, 0);
  EXPECT_EQ(compos().name, "MAUER5");
  EXPECT_EQ(compos().text1, "Text eins");
  EXPECT_EQ(compos().programCode, "K.734");
  EXPECT_EQ(commal().positionListPages, 12);
  EXPECT_EQ(vdx_pos().recordCount, 0);

  // Without the file the start makes a new one of five lines, with 1 in the first and a blank
  // name.
  std::filesystem::remove(root_ / "drive-c/VENDRIX/W1/D1/LPOSN");
  ProgramIdentity again = Masonry();
  Inialr(again);
  const auto lines = ReadLines("drive-c/VENDRIX/W1/D1/LPOSN");
  // ASSERT, because the lines below index into the result.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_TRUE(Trimmed(lines[1]).empty());
}

// Both files are removed first, so an attempt to open them as required files would show up as an
// open error, and LPOSN must not be made anew.
TEST_F(Startup, StartFlagTwoReadsTheChainFileOnly) {
  std::filesystem::remove(root_ / "drive-c/VENDRIX/W1/D1/steuern");
  std::filesystem::remove(root_ / "drive-c/VENDRIX/W1/D1/LPOSN");
  ProgramIdentity id = Masonry();
  id.startFlag = 2;
  Inialr(id);
  EXPECT_EQ(compos().number, 3);
  EXPECT_EQ(compos().name, "AUS STAPCOM");
  EXPECT_FALSE(Exists("drive-c/VENDRIX/W1/D1/LPOSN"));
  EXPECT_TRUE(tessera_.calls("Error_Message_Openan").empty());
}

TEST_F(Startup, PrintActionFromTheChainFileAndSettingsFromTheConfiguration) {
  Stapcom s;
  s.positionAction = 5;
  s.settings[2] = 1;
  // 44 occurs nowhere else in the input, so finding it in listWords[0] proves where it came from.
  s.settings[15] = 44;
  Write("p1w/STAPCOM", StapcomLines(s));
  ProgramIdentity id = Masonry();
  Inialr(id);
  EXPECT_TRUE(startState().printAction);
  EXPECT_EQ(comdru().outputMode(), 1);
  EXPECT_EQ(comdru().listWords[0], 44);
  // Line 30: 67 = 1 (becomes 7), 68 = 5 (below 7: 77), 70/71 = 3/4, 72 = 6, 73 = 8.
  EXPECT_EQ(comdru().setting(21), 7);
  EXPECT_EQ(comdru().setting(23), 77);
  EXPECT_EQ(comdru().setting(22), 1);
  EXPECT_EQ(comdru().printCounterA, 3);
  EXPECT_EQ(comdru().printCounterB, 4);
  EXPECT_EQ(comdru().setting(25), 6);
  EXPECT_EQ(comdru().setting(24), 8);
  EXPECT_EQ(comdru().printChannel, 10);
  EXPECT_EQ(comdru().printChannelCopy, 0);
  EXPECT_EQ(comhm().menuFlag, 1);
  // The file groups start out as 1 to 10 in order.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(comfilgr().slot[static_cast<std::size_t>(i)], i + 1);
}

TEST_F(Startup, FootersFromTheEditionIni) {
  Ini({"[Bueroname]", "Fuss1=" + std::string(20, 'F'), "Fuss_N=Ingenieurb\xc3\xbcro Nord"});
  ProgramIdentity id = Masonry();
  Inialr(id);
  // The left margin is (76 - length) / 2, rounded down: 20 characters give 28, and blanks fill the
  // line to 80.
  EXPECT_EQ(footers()[0].str(), std::string(28, ' ') + std::string(20, 'F') + std::string(32, ' '));
  // The ini is UTF-8, the footer CP850. The length counts after the conversion: 18 characters give
  // a margin of 29.
  EXPECT_EQ(footers()[1].trimmed(), std::string(29, ' ') + "Ingenieurb\x81ro Nord");
  EXPECT_TRUE(footers()[2].blank());

  // A text of 80 characters fills the line without a margin. With KUNDE in Fuss_N, lines two and
  // three are those of Fuss2 and Fuss3.
  Ini({"[Bueroname]", "Fuss1=" + std::string(80, 'G'), "Fuss_N=KUNDE", "Fuss2=zwei", "Fuss3=drei"});
  Inialr(id);
  EXPECT_EQ(footers()[0].str(), std::string(80, 'G'));
  EXPECT_EQ(footers()[1].trimmed(), std::string(36, ' ') + "zwei");
  EXPECT_EQ(footers()[2].trimmed(), std::string(36, ' ') + "drei");
  Ini({"[Bueroname]"});
  Inialr(id);
  // Without footer keys a built-in line is used: 29 characters, margin 23.
  EXPECT_EQ(footers()[0].trimmed(), std::string(23, ' ') + "Tarvisco Programmsysteme GmbH");
}

TEST_F(Startup, WindowThatCannotOpenEndsTheProgram) {
  resolution_ = -1;
  ProgramIdentity id = Masonry();
  EXPECT_THROW(Inialr(id), ProgramEnd);
  EXPECT_TRUE(ended_);
}

TEST(StartupHelpers, WindowTitleIsCutToFortyCharacters) {
  // The cut falls on the joined text, so a long title pushes the version out entirely.
  EXPECT_EQ(WindowTitle(std::string(45, 'T'), "4.50a"), std::string(40, 'T'));
  EXPECT_EQ(WindowTitle("HOLZST\x9aTZE", "4.50c"), "HOLZST\xc3\x9cTZE  V4.50c");
  // The explicit length 7 keeps the zero byte inside the string; the word ends there. Below, the
  // given length 5 is the limit.
  EXPECT_EQ(FirstWordLength(10, std::string("abc\0def", 7)), 3u);
  EXPECT_EQ(FirstWordLength(5, "abcdefgh"), 5u);
}

}  // namespace
}  // namespace vx::project
