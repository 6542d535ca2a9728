// The help routine and the message calls headless, on a fixture help set in
// a temporary suite folder: what the help dialog is asked to show, the text
// boxes on the grid, the numbered windows that wait for one key, and the
// picture's rewrite of the configuration file.
#include "input/draw/help_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/draw/field_editors.h"
#include "input/field_services.h"
#include "platform/console/run.h"
#include "runtime/text.h"
#include "screen/help_dialog.h"
#include "screen/screen_records.h"
#include "input/draw/tests/suite_folder_test.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"
#include "screen/text_grid.h"

namespace vx::input {
namespace {

namespace fs = std::filesystem;
using namespace vx::testing;
using testing::CellText;

// Builds one record of the index file. The record carries no number of its own: the place it takes
// in the joined string is the number that message and picture numbers refer to.
std::string Rec(int first, int last, std::string_view pic, int c, int r, int w, int h) {
  HelpIndexRecord rec;
  rec.first = first;
  rec.last = last;
  rec.picture = pic;
  rec.box = {c, r, w, h};
  return FormatHelpIndexRecord(rec);
}

// Records: 1 picture, 2 last before first, 3 of 25 lines, 5 lines 40-42
// in a box at (5, 4) 30 wide.
std::string FixtureIndex() {
  // The 28 blanks stand in for record 4, which keeps the last record at number 5 and gives the
  // error cases an unused record to ask for. Adding or dropping an entry renumbers all those
  // behind it.
  return Rec(0, 0, "BILD1.VMF", 41, 3, 38, 18) + Rec(9, 8, "", 1, 1, 10, 3) + Rec(1, 25, "", 1, 1, 10, 25) +
         std::string(28, ' ') + Rec(40, 42, "", 5, 4, 30, 3);
}

std::string FixtureText() {
  std::string s;
  for (int k = 1; k <= 42; ++k) s += Padded("Hilfezeile " + std::to_string(k), 78);
  return s;
}

// Takes a zero-based index. The string ends at the first NUL in the buffer, so a line that starts
// with NUL compares equal to "".
std::string HelpLine(int k) { return std::string(helpLines()[static_cast<std::size_t>(k)].data()); }

// Replaces the dialog and the picture drawer with recorders, so the tests can check what would
// have been shown without opening a window.
class HelpMessagesTest : public testing::SuiteFolderTest {
 protected:
  void SetUp() override {
    SuiteFolderTest::SetUp();
    Write("fix.num", FixtureIndex());
    Write("fix.hlp", FixtureText());
    // mpull() is shared state that outlives a test; resetting it keeps numbers and modes of an
    // earlier test out of this one.
    mpull() = Mpull{};
    mpull().HelpKey = "fix";
    // The help lines are copied during the call, because helpLines() is shared and the next help
    // request may overwrite it.
    SetHelpDialogShower([this](const HelpDialogCall& c) {
      calls_.push_back(c);
      std::vector<std::string> lines;
      for (int k = 0; k < kHelpLines; ++k) lines.push_back(HelpLine(k));
      shownLines_.push_back(lines);
    });
    SetMetafileDrawer([this](std::string_view name) { metafiles_.emplace_back(name); });
  }
  // Both recorders capture this, so they must be taken out before the fixture object is destroyed.
  void TearDown() override {
    SetHelpDialogShower({});
    SetMetafileDrawer({});
    SuiteFolderTest::TearDown();
  }
  void Prepare() override { mpull().HelpKey = "fix"; }

  std::vector<HelpDialogCall> calls_;
  // Runs parallel to calls_: entry i holds the kHelpLines lines as they stood when call i arrived.
  std::vector<std::vector<std::string>> shownLines_;
  std::vector<std::string> metafiles_;
};

TEST_F(HelpMessagesTest, TheDialogShowsTheTextInTheBandOrInItsBox) {
  struct Case {
    const char* what;
    // The sign of the message number picks the place, its absolute value the record: 5 and -5 both
    // read record 5, but 5 goes to the band at row 21 and -5 to the record's own box. Mode -1
    // changes the kind to 1, not the place.
    std::int32_t mode, message;
    HelpBox box;
    std::int32_t kind;
  };
  const Case cases[] = {
      {"help text in the band", 0, 5, {2, 21, 78, 3}, 0},
      {"field help by F1", -1, 5, {2, 21, 78, 3}, 1},
      {"message in its box", 0, -5, {5, 4, 30, 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_.clear();
    shownLines_.clear();
    mpull().MessageNumber = c.message;
    ShowNumberedHelp(c.mode);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].text, c.box);
    EXPECT_EQ(calls_[0].kind, c.kind);
    EXPECT_TRUE(calls_[0].metafile.empty());
    const auto& l = shownLines_[0];
    // Lines are fitted to the width of the box: the 13 characters of "Hilfezeile 40" get 17 blanks
    // in the 30 wide box and 65 in the band.
    EXPECT_EQ(l[0], Padded("Hilfezeile 40", static_cast<std::size_t>(c.box.width)));
    EXPECT_EQ(l[2], Padded("Hilfezeile 42", static_cast<std::size_t>(c.box.width)));
    // Record 5 spans three lines, 40 to 42, so the fourth must be blank.
    EXPECT_EQ(Trimmed(l[3]), "");
  }
  // Nothing to show: no dialog.
  calls_.clear();
  mpull().MessageNumber = 0;
  mpull().HelpPictureNumber = 0;
  ShowNumberedHelp(0);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(HelpMessagesTest, MissingFilesAndBadRecordsShowTheErrorText) {
  struct Case {
    const char* what;
    const char* key;
    std::int32_t message, picture;
    // The number is set right-justified in four places and the file name is filled up to 14
    // characters, which makes both kinds of error text 42 characters long. A bad picture number is
    // reported under the message number, hence 0 in the case with picture 9 and no text.
    std::string error;
  };
  const Case cases[] = {
      {"beyond the end of the index", "fix", -34, 0, "HILFENR. -34 FALSCH BZW. NICHT BESCHRIEBEN"},
      {"last line before first", "fix", -2, 0, "HILFENR.  -2 FALSCH BZW. NICHT BESCHRIEBEN"},
      {"25 lines", "fix", -3, 0, "HILFENR.  -3 FALSCH BZW. NICHT BESCHRIEBEN"},
      {"unused record", "fix", 4, 0, "HILFENR.   4 FALSCH BZW. NICHT BESCHRIEBEN"},
      {"picture beyond the index", "fix", 0, 9, "HILFENR.   0 FALSCH BZW. NICHT BESCHRIEBEN"},
      {"picture beyond the index, with a text", "fix", -5, 9, "HILFENR.  -5 FALSCH BZW. NICHT BESCHRIEBEN"},
      {"no index file", "none", -5, 0, "HILFEFILE \"none.num      \" NICHT VORHANDEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_.clear();
    shownLines_.clear();
    mpull().HelpKey = c.key;
    mpull().MessageNumber = c.message;
    mpull().HelpPictureNumber = c.picture;
    ShowNumberedHelp(0);
    ASSERT_EQ(calls_.size(), 1u);
    // Errors use this fixed box whatever the record says, even with message -5, whose own box is
    // valid. The text sits in the middle of its three rows.
    EXPECT_EQ(calls_[0].text, (HelpBox{10, 18, 44, 3}));
    EXPECT_TRUE(calls_[0].metafile.empty());
    EXPECT_EQ(shownLines_[0][0], "");
    EXPECT_EQ(shownLines_[0][1], c.error);
    EXPECT_EQ(shownLines_[0][2], "");
  }
  // The text file alone missing names it.
  fs::remove(dir_ / "fix.hlp");
  calls_.clear();
  shownLines_.clear();
  mpull().HelpKey = "fix";
  mpull().MessageNumber = -5;
  mpull().HelpPictureNumber = 0;
  ShowNumberedHelp(0);
  ASSERT_EQ(calls_.size(), 1u);
  // The index is still there, so the search gets as far as the text file and the error names that
  // one.
  EXPECT_EQ(shownLines_[0][1], "HILFEFILE \"fix.hlp       \" NICHT VORHANDEN");
}

TEST_F(HelpMessagesTest, APictureRewritesLineFiveAndShowsItsBox) {
  // Taken before the call, since showing a picture changes this file on disk.
  const std::string before = Read("bconf");
  mpull().MessageNumber = 0;
  mpull().HelpPictureNumber = 1;
  ShowNumberedHelp(0);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].picture, (HelpBox{41, 3, 38, 18}));
  EXPECT_EQ(calls_[0].text, calls_[0].picture);  // no text: the picture box
  // The name arrives filled with blanks to 12 characters.
  EXPECT_EQ(calls_[0].metafile, "BILD1.VMF   ");
  for (int k = 0; k < kHelpLines; ++k) EXPECT_EQ(HelpLine(k), "");
  EXPECT_TRUE(metafiles_.empty());  // the dialog draws it

  std::istringstream a(before), b(Read("bconf"));
  std::string la, lb;
  for (int n = 1; n <= 35; ++n) {
    ASSERT_TRUE(std::getline(a, la) && std::getline(b, lb));
    // The box {41, 3, 38, 18} becomes left column 41, bottom row 3 + 18 - 1 = 20, right column 41
    // + 38 - 1 = 78 and top row 3. The \r is part of the expected text because getline strips just
    // the \n.
    if (n == 5) EXPECT_EQ(lb, "41 20 78 3 25 80\r");
    else EXPECT_EQ(lb, la) << "line " << n;
  }
  EXPECT_FALSE(std::getline(b, lb));
}

TEST_F(HelpMessagesTest, AMissingConfigurationLeavesThePictureOutWithAMessage) {
  fs::remove(dir_ / "bconf");
  tessera::RecordingDialogHost host;
  // The host is a local object, so it has to be unset again before the test returns.
  tessera::SetDialogHost(&host);
  mpull().MessageNumber = -5;
  mpull().HelpPictureNumber = 1;
  ShowNumberedHelp(0);
  tessera::SetDialogHost(nullptr);
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_NE(host.messages()[0].text.find("bconf"), std::string::npos);
  // Losing the picture does not cost the text: the dialog still comes, with the message's box and
  // no metafile name.
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].text, (HelpBox{5, 4, 30, 3}));
  EXPECT_TRUE(calls_[0].metafile.empty());
  EXPECT_EQ(shownLines_[0][0], Padded("Hilfezeile 40", 30));
  EXPECT_FALSE(fs::exists(dir_ / "bconf"));
}

TEST_F(HelpMessagesTest, ModeOneWritesTheTextOnTheGridAndDrawsThePicture) {
  std::string rows[3];
  const auto r = Run("", [&] {
    mpull().MessageNumber = 5;
    mpull().HelpPictureNumber = 1;
    // A value other than the default makes a missing restore visible.
    mpull().workingKind = 3;
    ShowNumberedHelp(1);
    // The cells are copied inside the run, while the grid still holds the help text.
    for (int k = 0; k < 3; ++k) rows[k] = CellText(21 + k, 2, 78);
    EXPECT_EQ(mpull().workingKind, 3);  // restored after the cell writer
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(rows[k], Padded("Hilfezeile " + std::to_string(40 + k), 78));
  EXPECT_TRUE(calls_.empty());
  ASSERT_EQ(metafiles_.size(), 1u);
  EXPECT_EQ(metafiles_[0], "BILD1.VMF   ");
}

TEST_F(HelpMessagesTest, PomocBeepsAndShowsItsMessageInTheRecordsBox) {
  const auto r = Run("", [&] {
    // Number 0 brings no dialog, so the two calls together give two beeps but one recorded dialog.
    Pomoc(0);
    Pomoc(-5);
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(r.beeps, 2);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].text, (HelpBox{5, 4, 30, 3}));
  EXPECT_EQ(calls_[0].kind, 0);
  EXPECT_EQ(mpull().MessageNumber, 0);
}

TEST_F(HelpMessagesTest, NumberedWindowsWriteTheirNumbersAndGiveTheScreenBack) {
  bool same2 = false, same3 = false;
  // Each window waits for one key: the dump records the cells during that wait, and the space then
  // lets the call return.
  const auto r = Run("dump help2\nkey space\ndump help3\nkey space\n", [&] {
    // Puts text on the grid first, so that the snapshots compare more than an empty screen.
    Fnw(1, 5, 20, "unter dem Fenster   ");
    const Snapshot before = Take();
    Help2(-5, 5, 10, 1234, 6, 12, 'x');
    same2 = Take() == before;
    help3(-5, 4, 6, 7, 0, 0, 'y', 6, 20, -12);
    same3 = Take() == before;
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(r.beeps, 2);
  EXPECT_TRUE(same2);
  EXPECT_TRUE(same3);
  // The cells while each window waited: row n of the dump is grid row n.
  const auto row = [&](const std::string& dump, int n) { return DumpRow(dump, n); };
  // Numbers get three cells. 1234 does not fit and turns into asterisks, while 7 is
  // right-justified and -12 fills the field exactly. Columns count from 1, so column 10 is offset
  // 9 in the dump row.
  EXPECT_EQ(row("help2", 5).substr(9, 3), "***");
  EXPECT_EQ(row("help2", 6).substr(11, 1), "x");
  EXPECT_EQ(row("help2", 4).substr(4, 13), "Hilfezeile 40");
  EXPECT_EQ(row("help3", 4).substr(5, 3), "  7");
  EXPECT_EQ(row("help3", 6).substr(19, 3), "-12");
}

TEST_F(HelpMessagesTest, F1OnAFieldShowsItsFieldHelp) {
  InstallHelpMessages();
  std::int32_t code = -9;
  float result = 0;
  const auto r = Run("key F1\nkey enter\n", [&] {
    // The number is set before the field opens; F1 then shows that message as field help, kind 1,
    // and the negative sign selects the record's box.
    mpull().MessageNumber = -5;
    Numein(10, 5, 4, "F6.3", 2, 0, code, 0, result, -1e30f, 1e30f);
  });
  // The hook is global, so it is cleared here to keep later tests from reaching these help
  // routines through F1.
  SetHelpHook({});
  ASSERT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].kind, 1);
  EXPECT_EQ(calls_[0].text, (HelpBox{5, 4, 30, 3}));
  EXPECT_EQ(shownLines_[0][1], Padded("Hilfezeile 41", 30));
}

}  // namespace
}  // namespace vx::input
