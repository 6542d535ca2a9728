// The metafile display in the program window.
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "screen/help_dialog.h"
#include "screen/metafile_view.h"
#include "screen/tests/drawing_fixture.h"
#include "screen/tests/grid_fixture.h"

namespace vx::testing {
namespace {

// Palette index of the background. SetUp fills the surface with it, and Ink counts whatever
// differs from it.
constexpr std::uint8_t kWhite = 15;

// Writes the screen description and a small metafile to disk, runs ShowMetafile on them and then
// reads back the fitted scale from metaViewer() and the pixels from the surface.
class MetafileViewTest : public DrawingTest {
 protected:
  // The base class comes first, since the following lines change its bconf and draw on its
  // surface. The white fill gives every test a known background.
  // FailuresShowTheirBoxAndTheProgramGoesOn calls this a second time itself.
  void SetUp() override {
    DrawingTest::SetUp();
    UseClass(2);  // 800 x 600
    eboxf(0, 0, 799, 599, kWhite);
    // 64 cm on 640 pixels and 50 cm on 500 pixels make 10 pixels per centimetre both ways, which
    // keeps the expected values easy to follow.
    Screen(64.0f, 50.0f, 639, 499);
    Rectangle(1, 25, 80, 1, 25, 80);
  }
  // Sets the screen size in centimetres and the last pixel of each axis. In the file ymax stands
  // before xmax, the reverse of the parameter order.
  void Screen(float pw, float ph, int xmax, int ymax, int yref = 0) {
    SetBconfLine(2, std::to_string(pw) + " " + std::to_string(ph));
    SetBconfLine(3, "0 " + std::to_string(ymax) + " " + std::to_string(xmax) + " " + std::to_string(yref));
  }
  // Places the picture in a text grid: columns c1 to c2 and rows r1 to r2 of a grid of rows by
  // columns. The lower row r2 comes before the upper row r1, as in the file.
  void Rectangle(int c1, int r2, int c2, int r1, int rows, int columns) {
    SetBconfLine(5, std::to_string(c1) + " " + std::to_string(r2) + " " + std::to_string(c2) + " " +
                        std::to_string(r1) + " " + std::to_string(rows) + " " + std::to_string(columns));
  }
  // Puts the two header lines in front of the records. A record is a line with its code followed
  // by a line with its data.
  void Meta(const std::string& name, const std::vector<std::string>& records) {
    std::vector<std::string> lines = {"ANFANG METAFILE", "0 0"};
    lines.insert(lines.end(), records.begin(), records.end());
    ASSERT_TRUE(WriteTextFile(name, lines).ok());
  }
  // Counts the pixels that are not white; both corners belong to the rectangle.
  int Ink(int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += Px(x, y) != kWhite;
    return n;
  }
};

TEST(RoundScaleStep, RoundsUpToTheNextStep) {
  EXPECT_NEAR(RoundScaleStep(0.085f), 11.8f, 1e-5f);
  EXPECT_NEAR(RoundScaleStep(1.0f), 1.05f, 1e-6f);
  EXPECT_NEAR(RoundScaleStep(0.3f), 3.35f, 1e-5f);
}

TEST_F(MetafileViewTest, PictureIsFittedAndCentred) {
  // A page that fills the whole screen rectangle.
  Meta("FULL.MET", {" 1", "25.15709 19.64528", " 2", "0 63.899 0 49.899"});
  // The leading blank in the name must not keep the file from being found.
  ShowMetafile(" FULL.MET");
  EXPECT_EQ(metaViewer().gx, 0);
  EXPECT_EQ(metaViewer().gy, 0);
  // Record 1 gives the page in inches: 25.15709 x 2.54 = 63.899 cm, the extent in record 2. At 10
  // pixels per centimetre that fills the 640 pixels.
  EXPECT_NEAR(metaViewer().sx, 10.0f, 1e-3f);
  // Half as wide: centred horizontally.
  Meta("HALF.MET", {" 1", "12.57854 19.64528", " 2", "0 31.9495 0 49.899"});
  ShowMetafile("HALF.MET");
  // 31.9495 cm take about 319 of the 639 pixels, and half of the remaining 320 is the left margin;
  // the tolerance of 1 absorbs the rounding.
  EXPECT_NEAR(metaViewer().gx, 159, 1);
  EXPECT_EQ(metaViewer().gy, 0);
  EXPECT_TRUE(host_.messages().empty());
}

TEST_F(MetafileViewTest, PensColoursAndFlip) {
  Screen(24.0f, 18.0f, 639, 479, 0);
  Rectangle(1, 25, 80, 1, 25, 80);
  // Pen 4 on a screen of 24 cm and 640 pixels: 0.5 mm / 0.375 mm + 1 = 2 lines.
  Meta("PEN.MET", {" 1", "9.448819 7.086614", " 2", "0 24. 0 18.", "13", " 4", "140", "   7", " 4", "2. 9.", " 6",
                   "20. 9.", "13", " 1", "140", "   4", " 4", "12. 2.", " 5", "0 5."});
  ShowMetafile("PEN.MET");
  const MetaViewer& v = metaViewer();
  // The pixel rows below are computed from the bottom edge as 479 minus y, which only holds for a
  // flipped picture.
  ASSERT_TRUE(v.flip);
  const int y = 479 - static_cast<int>(9 * v.sy + v.oy + 0.5f);
  // x = 10 lies well inside the stroke from 2 to 20, away from its ends.
  const int x = static_cast<int>(10 * v.sx + v.ox + 0.5f);
  EXPECT_EQ(Px(x, y), 0);  // colour 7 draws black
  // The second line of the pen lies above the computed row; the rows beyond on both sides must
  // stay white.
  EXPECT_EQ(Px(x, y - 1), 0);
  EXPECT_EQ(Px(x, y + 1), kWhite);
  EXPECT_EQ(Px(x, y - 2), kWhite);
  // Pen 1 in colour 4, a vertical line one pixel wide.
  const int x2 = static_cast<int>(12 * v.sx + v.ox + 0.5f);
  // Record 5 is relative: from 12, 2 it goes up by 5, so y = 4 is on the line.
  const int y2 = 479 - static_cast<int>(4 * v.sy + v.oy + 0.5f);
  EXPECT_EQ(Px(x2, y2), 4);
  EXPECT_EQ(Px(x2 + 1, y2), kWhite);
  EXPECT_EQ(Px(x2 - 1, y2), kWhite);
}

TEST_F(MetafileViewTest, FaultyRecordsAreSkipped) {
  // Mixes sound records with a window of no width, a point that is no number, a nan, a value
  // beyond the float range (1e39) and a code that is no number. Only the sound ones may leave a
  // trace.
  Meta("BAD.MET", {" 1", "25.15709 19.64528", " 2", "0 0 0 49.899", " 2", "0 63.899 0 49.899", " 4", "abc", " 4",
                   "nan 3", " 6", "1e39 2", "15", "0 5. 5. 1. 1. 0 6.2 0", " 4", "10. 10.", "  x", "1", " 6", "30. 10.",
                   " 7", "1", " 6", "30. 20."});
  ShowMetafile("BAD.MET");
  const MetaViewer& v = metaViewer();
  const int y = 499 - static_cast<int>(10 * v.sy + v.oy + 0.5f);
  // The row at y = 10 must hold exactly the stroke from 10 to 30, both ends included: 20 x 10 + 1
  // = 201 pixels at 10 pixels per centimetre. A stroke on to 30, 20 shares the pixel at x = 30 and
  // does not change the count.
  EXPECT_EQ(Ink(0, y, 799, y), static_cast<int>(20 * v.sx) + 1);
  EXPECT_TRUE(host_.messages().empty());
}

TEST_F(MetafileViewTest, FileThatEndsAfterItsHeaderDrawsNothing) {
  Meta("EMPTY.MET", {});
  ShowMetafile("EMPTY.MET");
  EXPECT_EQ(Ink(0, 0, 799, 599), 0);
  EXPECT_TRUE(host_.messages().empty());
}

TEST_F(MetafileViewTest, FailuresShowTheirBoxAndTheProgramGoesOn) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* text;
  } cases[] = {
      {"no metafile", [] {}, "Fehler beim Oeffnen von Metafile!"},
      {"no bconf", [] { std::filesystem::remove("bconf"); }, "Initialisierungsfile BCONF kann nicht geoeffnet werden!"},
      {"no font", [] { std::filesystem::remove("ZGRA.DAT"); }, "Characterfile kann nicht geoeffnet werden!"},
      {"damaged font",
       [] {
         std::string b = ReadAll("ZGRA.DAT");
         b[1] = 5;
         ASSERT_TRUE(WriteFileAtomic("ZGRA.DAT", b).empty());
       },
       "Lesefehler in ZGRA.DAT"},
  };
  for (const Case& c : cases) {
    // Rebuilds the files that the previous case removed or damaged. The calls stay paired, as the
    // framework has already run SetUp once and runs TearDown after the last case.
    DrawingTest::TearDown();
    SetUp();
    host_.Clear();
    c.spoil();
    // Only "no metafile" has an m at index 3, so only that case asks for MISSING.MET. The other
    // cases expect the message about bconf or the font.
    ShowMetafile(c.what[0] == 'n' && c.what[3] == 'm' ? "MISSING.MET" : "NONE.MET");
    ASSERT_EQ(host_.messages().size(), 1u) << c.what;
    const tessera::MessageBoxRequest m = host_.messages()[0];
    EXPECT_EQ(m.caption, "BSAUS");
    EXPECT_EQ(m.icon, tessera::Icon::kStop);
    // The text is centred in 80 characters: the 33 characters of "Fehler beim Oeffnen von
    // Metafile!" begin at (80 - 33) / 2 = 23.
    ASSERT_EQ(m.text.size(), 80u);
    const std::size_t n = std::strlen(c.text);
    EXPECT_EQ(m.text.substr((80 - n) / 2, n), c.text) << c.what;
    EXPECT_EQ(m.text.find_first_not_of(' '), (80 - n) / 2);
    // The resource library is kept: a help dialog still appears.
    SetHelpLine("Hilfe", 0);
    ShowHelpDialog(1, 1, 20, 1, 0, 0, 0, 0, "", 1);
    EXPECT_EQ(host_.dialogs().size(), 1u) << c.what;
  }
}

TEST_F(MetafileViewTest, FixtureDrawingInAGridRectangle) {
  Screen(28.5f, 21.4f, 799, 599, 0);
  // The right half of the upper half of the grid; the words are decimal
  // whatever zeros lead them.
  SetBconfLine(5, "  041 012 080 001 025 080");
  std::filesystem::copy_file(VX_TEST_DATA "/tests/data/drawing_fixture.met", "FIXTURE.MET");
  ShowMetafile("FIXTURE.MET");
  EXPECT_TRUE(host_.messages().empty());
  ASSERT_TRUE(console::Current().surface().dump(VX_BINARY_DIR "/tests/metafile_view"));
  const MetaViewer& v = metaViewer();
  // Cells are 10 x 24 pixels on 800 x 600. Column 41 starts at 40 x 10 = 400, and row 12 ends at
  // 12 x 24 - 1 = 287.
  EXPECT_EQ(v.left, 400);
  EXPECT_EQ(v.right, 799);
  EXPECT_EQ(v.top, 0);
  EXPECT_EQ(v.bottom, 287);
  // The left half in full height and the right half below row 287 together cover everything
  // outside the rectangle, so nothing may be drawn past its edges.
  EXPECT_EQ(Ink(0, 0, 399, 599) + Ink(400, 288, 799, 599), 0);
  EXPECT_GT(Ink(400, 0, 799, 287), 1000);
  // The texts' strokes: something drawn where "Wand 1" begins.
  const int x = static_cast<int>(20 * v.sx + v.ox), y = 599 - static_cast<int>(150 * v.sy + v.oy);
  EXPECT_GT(Ink(x, y - 12, x + 60, y + 1), 20);
}

}  // namespace
}  // namespace vx::testing
