// The help and picture dialog: its line store, placement, the metafile in
// its picture box, and its faults.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/console/run.h"
#include "screen/help_dialog.h"
#include "screen/metafile_view.h"
#include "screen/tests/drawing_fixture.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"

namespace vx::testing {
namespace {

// Drives the dialog in two ways: through ShowHelpDialog with the recording host, and through
// HelpDialogProc directly on a state of its own.
class HelpDialogTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    App();
    // With 80 columns and 25 rows this gives cells of 8 x 19 pixels, the numbers behind the pixel
    // checks below.
    UseClass(1);  // 640 x 475
    // The line store is shared by the whole process, so lines of an earlier test would otherwise
    // show up in this one.
    for (int k = 0; k < kHelpLines; ++k) SetHelpLine("", k);
  }
  // Records are given as pairs of lines, a code and then its values: " 4" with "3. 3." moves to
  // the point 3, 3.
  void Meta(const std::string& name, const std::vector<std::string>& records) {
    std::vector<std::string> lines = {"ANFANG METAFILE", "0 0"};
    lines.insert(lines.end(), records.begin(), records.end());
    ASSERT_TRUE(WriteTextFile(name, lines).ok());
  }
  // The client area the dialog painted, as the responder saw it.
  static HelpDialogState Paint(const HelpRequest& r) {
    // Init has to come before paint. The request counts rows and columns from 0, while
    // ShowHelpDialog takes them from 1.
    HelpDialogState s;
    s.request = r;
    HelpDialogProc(s, HelpMessage::kInit);
    HelpDialogProc(s, HelpMessage::kPaint);
    return s;
  }
};

TEST(HelpLines, SlotsOfEightyCharacters) {
  SetHelpLine(std::string(90, 'x'), 0);
  EXPECT_EQ(std::string(helpLines()[0].data()), std::string(80, 'x'));
  SetHelpLine("kurz", 0);
  EXPECT_EQ(std::string(helpLines()[0].data()), "kurz");
  // Index 4 holds the terminator that ends "kurz" as a C string, so the blanks are checked from
  // index 5.
  EXPECT_EQ(helpLines()[0][5], ' ');  // the rest of the slot is blank
  // Nothing is asserted about these two calls; they only have to return.
  SetHelpLine("x", 24);               // no slot 24
  SetHelpLine("x", -1);
  SetHelpLine("letzte", 23);
  EXPECT_EQ(std::string(helpLines()[23].data()), "letzte");
}

// The cell size comes from the client size over 80 columns and 25 rows. In the first case 640 / 80
// = 8 and 400 / 25 = 16, so 20 x 3 cells take 160 x 48 pixels from the origin 100, 50. The height
// gets 34 pixels more, and both extents get 1.
TEST(HelpPlacement, OverTheGridBox) {
  struct Case {
    HelpRequest r;
    int cw, ch, ox, oy;
    int left, top, right, bottom;
  } cases[] = {
      {{0, 0, 20, 3, 0, 0, 0, 0, "", 1}, 640, 400, 100, 50, 100, 50, 100 + 160 + 1, 50 + 48 + 34 + 1},
      {{9, 4, 30, 10, 0, 0, 0, 0, "", 1}, 800, 600, 0, 0, 90, 96, 90 + 300 + 1, 96 + 240 + 34 + 1},
  };
  for (const Case& c : cases) {
    const HelpPlacement p = PlaceHelpDialog(c.r, c.cw, c.ch, c.ox, c.oy);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.right, c.right);
    EXPECT_EQ(p.bottom, c.bottom);
    // The button position is relative to the dialog's own corner, hence the differences and not
    // the screen coordinates.
    EXPECT_EQ(p.buttonX, (p.right - p.left - kButtonWidth) / 2);
    EXPECT_EQ(p.buttonY, p.bottom - p.top - kButtonHeight * 5 / 2);
  }
}

TEST_F(HelpDialogTest, TextAloneShowsTheLines) {
  SetHelpLine("\xC9\xCD\xCD Wandlasten \xCD\xCD\xBB", 0);
  SetHelpLine("\xBA Eigengewicht   \xBA", 1);
  ShowHelpDialog(1, 1, 20, 2, 0, 0, 0, 0, "", 1);
  EXPECT_TRUE(host_.messages().empty());
  ASSERT_EQ(host_.dialogs().size(), 1u);
  const tessera::DialogRequest d = host_.dialogs()[0];
  EXPECT_EQ(d.resource, kHelpTextDialog);
  ASSERT_EQ(d.texts.size(), 2u);
  // The recording host gets the code page bytes as they were stored; the log of a scripted run
  // holds Unicode instead.
  EXPECT_EQ(d.texts[1], "\xBA Eigengewicht   \xBA");
  // Painted: the button face, the lines in black.
  const HelpDialogState s = Paint({0, 0, 20, 2, 0, 0, 0, 0, "", 1});
  EXPECT_FALSE(s.fault);
  EXPECT_EQ(s.client.width(), 8 * 20 + 1);
  // The one pixel column beyond the 20 cells can hold no character, so it shows the plain face.
  EXPECT_EQ(s.client.pixel(s.client.width() - 1, 20), qRgb(192, 192, 192));
  int ink = 0;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 160; ++x) ink += s.client.pixel(x, y) == qRgb(0, 0, 0);
  // A loose lower bound: it proves that text was drawn without tying the test to the exact glyphs.
  EXPECT_GT(ink, 100);
}

TEST_F(HelpDialogTest, PictureIsSqueezedAndCentredInItsBox) {
  // A window of 234 x 174 in a box of 40 x 8 cells of 8 x 19 pixels: 320 x 152.
  Meta("BILD.MET", {" 1", "92.12598 68.50394", " 2", "3. 237. 3. 177.", " 4", "3. 3.", " 5", "234. 0", " 5", "0 174.",
                    " 5", "-234. 0", " 5", "0 -174."});
  const HelpRequest r{0, 0, 70, 10, 20, 1, 40, 8, "BILD.MET", 2};
  const HelpDialogState s = Paint(r);
  ASSERT_FALSE(s.fault);
  s.client.save(VX_BINARY_DIR "/tests/help_picture.png");
  // The limits start inside out, so x2 stays -1 when no black pixel is found and the assertion
  // after the loops reports it.
  int x1 = 10000, x2 = -1, y1 = 10000, y2 = -1;
  // The box starts at column 20 and row 1, counted from 0: pixel 160, 19.
  const int bx = 8 * 20, by = 19 * 1;
  for (int y = by; y < by + 152; ++y)
    for (int x = bx; x < bx + 320; ++x)
      if (s.client.pixel(x, y) == qRgb(0, 0, 0)) {
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
      }
  ASSERT_GE(x2, 0);
  // Squeezed: narrower than the box, centred in it; the lower edge on the box's.
  EXPECT_LT(x2 - x1, 300);
  // The drawn rectangle runs along the window's edge, so its ink gives the picture's size. At
  // equal scales 174 units on 152 pixels make 234 units about 204 pixels wide, just inside these
  // bounds.
  EXPECT_GT(x2 - x1, 200);
  // Compares the left and right margins; bx + 319 is the last pixel column of the box.
  EXPECT_NEAR((x1 - bx), (bx + 319 - x2), 6);
  // The scan ends at row 170, one above by + 152 = 171, so the tolerance accepts 169 or 170.
  EXPECT_NEAR(y2, by + 152, 2);
}

TEST_F(HelpDialogTest, FaultyPictureClosesTheDialogWithABox) {
  struct Case {
    const char* what;
    std::vector<std::string> records;
  } cases[] = {
      {"colour 0", {"140", "   0"}},
      {"pen 0", {"13", " 0"}},
      {"count 0", {" 8", " 0", "x"}},
      {"missing value line", {" 4"}},
      {"window of no width", {" 1", "92.1 68.5", " 2", "3. 3.5 3. 177."}},
      {"short value line", {" 4", "3."}},
  };
  for (const Case& c : cases) {
    // Clears the record of the previous case, since the checks below count messages from zero.
    host_.Clear();
    Meta("BAD.MET", c.records);
    ShowHelpDialog(1, 1, 70, 10, 21, 2, 40, 8, "BAD.MET", 2);
    EXPECT_TRUE(host_.dialogs().empty()) << c.what;
    ASSERT_EQ(host_.messages().size(), 1u) << c.what;
    // The literal is split because the f after \x99 is a hex digit and would be read as part of
    // the escape. In code page 850 the byte is a capital O with umlaut.
    EXPECT_EQ(host_.messages()[0].text, "Fehler beim \x99" "ffnen von Metafile!");
    EXPECT_EQ(host_.messages()[0].caption, "Fehler:");
    EXPECT_EQ(host_.messages()[0].icon, tessera::Icon::kStop);
  }
  // A missing file is a fault too; an empty name in a picture dialog is none.
  host_.Clear();
  ShowHelpDialog(1, 1, 70, 10, 21, 2, 40, 8, "NICHTDA.MET", 2);
  EXPECT_EQ(host_.messages().size(), 1u);
  host_.Clear();
  ShowHelpDialog(1, 1, 70, 10, 21, 2, 40, 8, "", 2);
  EXPECT_TRUE(host_.messages().empty());
  EXPECT_EQ(host_.dialogs().size(), 1u);
}

TEST_F(HelpDialogTest, CommandsCloseTheDialog) {
  HelpDialogState s;
  EXPECT_FALSE(HelpDialogProc(s, HelpMessage::kCommand, 1));
  EXPECT_FALSE(s.closed);
  EXPECT_TRUE(HelpDialogProc(s, HelpMessage::kCommand, kHelpCloseButton));
  EXPECT_TRUE(s.closed);
  // A fresh state, because s is already closed and could not show that command 2 closes the dialog
  // too.
  HelpDialogState t;
  EXPECT_TRUE(HelpDialogProc(t, HelpMessage::kCommand, 2));
  EXPECT_TRUE(t.closed);
}

TEST_F(HelpDialogTest, ScriptedRunRecordsLinesAndPicture) {
  // An absolute path inside the temporary suite, which is the current directory here.
  const std::string met = (std::filesystem::current_path() / "FIXTURE.MET").string();
  std::filesystem::copy_file(VX_TEST_DATA "/tests/data/drawing_fixture.met", met);
  const console::ScriptedResult r = console::RunScripted("screen 640 475\nanswer 116 1\n", [&] {
    InstallProcedures();
    qwmeta().childWidth = 640;
    qwmeta().childHeight = 475;
    SetHelpLine("Wand mit Bemessungslasten", 0);
    SetHelpLine("\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4", 1);
    ShowHelpDialog(1, 1, 80, 12, 31, 3, 50, 9, "FIXTURE.MET", 2);
    return 0;
  });
  EXPECT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(r.dialogs.size(), 1u);
  const console::DialogLogEntry& e = r.dialogs[0];
  EXPECT_EQ(e.resource, kHelpPictureDialog);
  // Twelve lines are asked for but only two were filled, so the test sets a lower bound and checks
  // just those two.
  ASSERT_GE(e.texts.size(), 2u);
  EXPECT_EQ(e.texts[0], "Wand mit Bemessungslasten");
  // The log has turned each byte 0xC4 into the line character U+2500.
  EXPECT_EQ(e.texts[1], "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500");
  ASSERT_FALSE(e.picture.isNull());
  // 80 columns of 8 pixels and the one extra column.
  EXPECT_EQ(e.picture.width(), 641);
  e.picture.save(VX_BINARY_DIR "/tests/help_dialog.png");
  int ink = 0;
  // The picture box given as 31, 3 with 50 x 9 cells: columns 30 to 79 and rows 2 to 10, counted
  // from 0.
  for (int y = 2 * 19; y < 11 * 19; ++y)
    for (int x = 30 * 8; x < 80 * 8; ++x) ink += e.picture.pixel(x, y) != qRgb(192, 192, 192);
  // Any pixel that differs from the grey face counts, because the fixture drawing uses more than
  // one colour.
  EXPECT_GT(ink, 500);
}

}  // namespace
}  // namespace vx::testing

namespace vx::testing {
namespace {

// ShowMetafile reports the missing file in a box with its own wording and caption, and then
// returns. The script answers that box first and the help dialog second.
TEST_F(HelpDialogTest, ErrorBoxOfAMissingPictureInTheLogAndTheProgramGoesOn) {
  const console::ScriptedResult r = console::RunScripted("screen 640 475\nanswer box ok\nanswer 109 1\n", [&] {
    InstallProcedures();
    ShowMetafile("FEHLT.MET");
    SetHelpLine("weiter", 0);
    ShowHelpDialog(1, 1, 20, 1, 0, 0, 0, 0, "", 1);
    return 7;
  });
  // 7 is the return value of the body, so it also proves that the calls after the error box were
  // reached.
  EXPECT_EQ(r.status, 7) << r.reason;
  ASSERT_EQ(r.dialogs.size(), 2u);
  // A message box is logged with resource 0, which tells it from a dialog.
  EXPECT_EQ(r.dialogs[0].resource, 0);
  EXPECT_EQ(r.dialogs[0].caption, "BSAUS");
  EXPECT_NE(r.dialogs[0].texts[0].find("Fehler beim Oeffnen von Metafile!"), std::string::npos);
  EXPECT_EQ(r.dialogs[1].resource, kHelpTextDialog);
  EXPECT_EQ(r.dialogs[1].texts, std::vector<std::string>{"weiter"});
}

}  // namespace
}  // namespace vx::testing
