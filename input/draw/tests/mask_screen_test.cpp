// The mask system headless: its start from a fixture configuration, masks
// of every element kind drawn from a fixture mask file, the message boxes of
// a negative mask number, the two messages of a failed read, and the lists
// that pull-down definitions give.
#include "input/draw/mask_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/draw/page_end.h"
#include "platform/console/run.h"
#include "project/bconf.h"
#include "project/records.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"
#include "screen/text_grid.h"

namespace vx::input {
namespace {

namespace fs = std::filesystem;
using namespace vx::testing;

// Palette indices of the 19 slots in the fixture configuration (line 19);
// slot 19 is written as 21 and is taken as 15.
constexpr std::int32_t kSlots[19] = {0, 7, 2, 5, 6, 12, 13, 10, 8, 15, 4, 9, 11, 1, 5, 6, 14, 3, 15};

// With `screen`, lines 2 and 3 describe the 640 x 350 window (64 x 35 cm)
// and line 5 the 25 x 80 text grid, as the metafile display needs them.
std::string BconfText(bool screen = false) {
  std::ostringstream s;
  for (int n = 1; n <= 35; ++n) {
    if (screen && n == 2) s << "64.0 35.0\r\n";
    else if (screen && n == 3) s << "0 349 639 0\r\n";
    else if (n == 5) s << (screen ? "0 0 0 0 25 80\r\n" : "0 0 0 0 0 0\r\n");
    else if (n == 19) s << "0 7 2 5 6 12 13 10 8 15 4 9 11 1 5 6 14 3 21\r\n";
    else if (n == 20) s << "   0\r\n";
    else if (n == 32) s << "320 175\r\n";
    else s << "0\r\n";
  }
  return s.str();
}

// Mask 3 is skipped on the way to mask 7 (every kind), mask 8 has two
// framed boxes, a box record and a definition; mask 9 breaks in its
// second element.
constexpr std::string_view kMasks =
    "Fixture masks of the mask-system tests\r\n"
    "#\r\n"
    "    3\r\n"
    "    1\r\n"
    "1 1 1 20\r\n"
    "not to be drawn\r\n"
    "#\r\n"
    "    7\r\n"
    "    1\r\n"
    "3 5 2 20\r\n"
    "Wanddicke\r\n"
    "Hoehe\r\n"
    "-\r\n"
    "    2*\r\n"
    "10 30 2 12 0 0\r\n"
    "Kasten eins\r\n"
    "Kasten zwei\r\n"
    "-\r\n"
    "    4\r\n"
    "1 2 2\r\n"
    "header line, not a box\r\n"
    "20 2 22 20 0 0 0 0 11 2\r\n"
    "-\r\n"
    "    3\r\n"
    "0 0 1 9 0 12 40 20 70\r\n"
    "plan.wmfXYZ\r\n"
    "-\r\n"
    "    5\r\n"
    "5 50 3 10 1 1203 0\r\n"
    "Beton      12\r\n"
    "Stahl      7\r\n"
    "Holz       99\r\n"
    "-\r\n"
    "    6\r\n"
    "4 4 0 30\r\n"
    "-\r\n"
    "   99\r\n"
    "0 0 0\r\n"
    "#\r\n"
    "    8\r\n"
    "    2\r\n"
    "5 10 1 14 3 4\r\n"
    "Erster Fehler, cut here\r\n"
    "-\r\n"
    "    1\r\n"
    "2 2 1 10\r\n"
    "Nie gezeigt\r\n"
    "-\r\n"
    "    4\r\n"
    "0 0 1\r\n"
    "20 2 22 20 0 0 0 0 11 0\r\n"
    "-\r\n"
    "    2\r\n"
    "7 10 1 16\r\n"
    "Zweiter Fehler\r\n"
    "#\r\n"
    "    9\r\n"
    "    1\r\n"
    "2 2 1 10\r\n"
    "Zeile\r\n"
    "-\r\n"
    "  one\r\n"
    "#\r\n"
    "   10\r\n"
    "    3\r\n"
    "0 0 1 8 0 12 40 20 70\r\n"
    "plan.met\r\n"
    "#\r\n";

std::string Row(const std::string& dump, int row) {
  std::istringstream in(dump);
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
  }
  return line;
}

std::string CellText(int row, int column, int length) {
  std::string s;
  for (int c = column; c < column + length; ++c) s += static_cast<char>(CellAt(row, c).ch);
  return s;
}

// The window of resolution class 0 (640 x 350) on the run's console.
void Window640() {
  console::Console& con = console::Current();
  ASSERT_TRUE(con.setChildSize(640, 350));
  Qwmeta& q = qwmeta();
  q.resolutionClass = 0;
  q.childWidth = 640;
  q.childHeight = 350;
  q.font.assign(kClasses[0].font);
  q.font2.assign(kClasses[0].font);
  q.font3.assign(kClasses[0].font);
  con.surface().setFont(kClasses[0].font);
  maske() = Maske{};
  mpull() = Mpull{};
  mskcom() = Mskcom{};
}

class MaskScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mask_screen_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("bconf", BconfText());
    Write("vendrix.ini", "[Graphic]\r\nRes=0\r\nxpixels=640\r\nypixels=350\r\nx=640\r\ny=350\r\n");
    Write("masks.msk", std::string(kMasks));
    old_ = fs::current_path();
    fs::current_path(dir_);
    project::vdx_pos().matProgram = false;
    maske()[kMouseButtonState] = 0;
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
    SetShowMetafileHook({});
    SetTableFrameHook({});
    project::vdx_pos().matProgram = false;
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Runs the logic on a 640 x 350 window after the mask system's start.
  console::ScriptedResult Run(const std::string& script, const std::function<void()>& logic) {
    console::ScriptedOptions o;
    o.dumpDir = dir_;
    return console::RunScripted(
        script,
        [&] {
          Window640();
          InstallProcedures();
          project::bconf() = project::Bconf{};
          std::vector<std::string> lines;
          (void)ReadTextFile("bconf", lines);
          project::ParseBconf(lines, project::bconf());
          Inimsk(0);
          logic();
          return 0;
        },
        o);
  }

  fs::path dir_, old_;
};

TEST_F(MaskScreenTest, StartReadsTheConfigurationAndDrawsTheStatusLine) {
  std::int32_t stateAfterStart = 0;
  std::string rowAfterSecond;
  const auto r = Run("", [&] {
    stateAfterStart = maske()[kMouseButtonState];
    Fnw(1, 3, 5, "stale");
    Eas();
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  const Maske& m = maske();
  for (int s = 1; s <= 19; ++s) EXPECT_EQ(m[s], kSlots[s - 1]) << "slot " << s;
  EXPECT_EQ(m[kMouseFlag], 1);
  EXPECT_EQ(m[kMouseX], 320);
  EXPECT_EQ(m[kMouseY], 175);
  EXPECT_EQ(m[kInputState], 1);
  EXPECT_EQ(m[kBottomRow], 25);
  EXPECT_EQ(m[kTakeOverMask1 + 3], 255);
  EXPECT_EQ(stateAfterStart, 0);
  EXPECT_EQ(m[kGridWidth], 639);
  EXPECT_EQ(textGrid().fontNumber, 2);

  EXPECT_EQ(CellText(25, 14, 12), " Position : ");
  EXPECT_EQ(CellText(25, 71, 5), " [\xae] ");
  EXPECT_EQ(CellText(25, 76, 5), " [\xaf] ");
  // The second Eas cleared the page area, the status line stays.
  EXPECT_EQ(CellText(3, 1, 5), "     ");
  std::int32_t x1, x2, y1, y2;
  Lmxypi(1, 1, x1, x2, 1, y1, y2);
  EXPECT_EQ(Px(x1 + 3, y1 + 3), kSlots[1]);
  // The face and the buttons are raised: light edge at the top left,
  // outline around.
  Lmxypi(71, 5, x1, x2, 25, y1, y2);
  EXPECT_EQ(Px(x1, y1), kSlots[10]);
  EXPECT_EQ(Px(x1 + 1, y1 + 3), kSlots[9]);
  EXPECT_EQ(Px(x2 - 1, y2 - 3), kSlots[8]);
  // The clock's face is the flat face of a raised button (slot 8).
  Lmxypi(2, 10, x1, x2, 25, y1, y2);
  EXPECT_EQ(Px(x1, y1 + 2), kSlots[7]);
  EXPECT_EQ(Px(x2 + 2, y2 - 3), kSlots[7]);
}

TEST_F(MaskScreenTest, MatProgramLabel) {
  project::vdx_pos().matProgram = true;
  const auto r = Run("", [] {});
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(CellText(25, 14, 12), " Plan Nr. : ");
}

TEST_F(MaskScreenTest, MissingConfigurationEndsTheProgramNamingTheFile) {
  fs::remove(dir_ / "bconf");
  const auto missing = Run("", [] {});
  EXPECT_NE(missing.status, 0);
  Write("bconf", "0\r\n0\r\n");
  const auto shortFile = Run("", [] {});
  EXPECT_NE(shortFile.status, 0);
  ASSERT_FALSE(shortFile.dialogs.empty());
  EXPECT_NE(shortFile.dialogs.back().texts.at(0).find("BCONF"), std::string::npos)
      << shortFile.dialogs.back().texts.at(0);
}

TEST(MaskGeometry, FromTheIniValues) {
  const MaskGeometry g = GeometryFromIni(800, 600, 640, 480);
  EXPECT_EQ(g.leftMargin, 80);
  EXPECT_EQ(g.topMargin, 60);
  EXPECT_EQ(g.cellWidth, 8);
  EXPECT_EQ(g.cellHeight, 19);
  EXPECT_EQ(g.gridLeft, 80);
  EXPECT_EQ(g.gridWidth, 639);
  EXPECT_EQ(g.gridHeight, 479);
  const MaskGeometry odd = GeometryFromIni(641, 351, 640, 350);
  EXPECT_EQ(odd.leftMargin, 0);
  EXPECT_EQ(odd.cellHeight, 14);
}

TEST_F(MaskScreenTest, MaskOfEveryKindIsDrawn) {
  struct Picture {
    std::string name;
    std::int32_t left, bottom, right, top;
  };
  std::vector<Picture> pictures;
  std::vector<std::int32_t> tables;
  SetShowMetafileHook([&](std::string_view name, std::int32_t l, std::int32_t b, std::int32_t rr, std::int32_t t) {
    pictures.push_back({std::string(name), l, b, rr, t});
  });
  SetTableFrameHook([&](const MaskElement& e) { tables.push_back(e.params[3]); });
  std::int32_t listCount = -1;
  const auto r = Run("", [&] {
    rdmsk("MASKS.MSK", 7);
    rdpull(1);
    listCount = mpull().count;
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_TRUE(r.dialogs.empty());
  // Text lines through the cell writer in slots 1 on 2.
  EXPECT_EQ(CellText(3, 5, 9), "Wanddicke");
  EXPECT_EQ(CellText(4, 5, 5), "Hoehe");
  EXPECT_EQ(CellAt(3, 5).fg, kSlots[0]);
  EXPECT_EQ(CellAt(3, 5).bg, kSlots[1]);
  EXPECT_EQ(CellText(1, 1, 15), std::string(15, ' '));  // mask 3 skipped
  // The framed box: texts in slots 17 on 18, a raised frame around.
  EXPECT_EQ(CellText(10, 30, 11), "Kasten eins");
  EXPECT_EQ(CellText(11, 30, 11), "Kasten zwei");
  EXPECT_EQ(CellAt(10, 30).fg, kSlots[16]);
  EXPECT_EQ(CellAt(10, 30).bg, kSlots[17]);
  std::int32_t x1, x2, y1, y2, unused;
  Lmxypi(30, 12, x1, x2, 10, y1, unused);
  Lmxypi(30, 12, x1, x2, 11, unused, y2);
  EXPECT_EQ(Px(x1, y1), kSlots[9]);  // light edge
  EXPECT_EQ(Px(x2, y2), kSlots[8]);  // dark edge
  // The box record of the kind-4 element: an outline (mode 2) in slot 11 through
  // the centres of cells (20, 2) and (22, 20).
  std::int32_t cx1, cy1, cx2, cy2;
  console::Current().surface().cellCentre(20, 2, cx1, cy1);
  console::Current().surface().cellCentre(22, 20, cx2, cy2);
  EXPECT_GT(CountOf(static_cast<std::uint8_t>(kSlots[10]), cx1, cx2, cy1 - 1, cy1 + 1), (cx2 - cx1) / 2);
  // The picture: configuration values 6-9, written back, and its rectangle.
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].name, "plan.wmfX");
  EXPECT_EQ(pictures[0].left, 41);
  EXPECT_EQ(pictures[0].bottom, 21);
  EXPECT_EQ(pictures[0].right, 70);
  EXPECT_EQ(pictures[0].top, 13);
  EXPECT_EQ(project::BconfValue(6), 41);
  EXPECT_EQ(project::BconfValue(9), 13);
  EXPECT_EQ(Row(Read("bconf"), 5).substr(0, 11), "41 21 70 13");
  // The table frame and the stored parameters: the marked box's.
  EXPECT_EQ(tables, (std::vector<std::int32_t>{30}));
  EXPECT_EQ(mskpar(1), 10);
  EXPECT_EQ(mskpar(4), 12);
  EXPECT_EQ(msktxt(2), "Kasten zwei");
  // The definition became the list of the next field.
  EXPECT_EQ(listCount, 3);
  EXPECT_EQ(mpull().listRow, 5);
  EXPECT_FLOAT_EQ(mpull().values[2], 99);
}

// Mask 10 holds one picture over columns 41-70 and rows 13-21; the player
// is the metafile display, which draws the file's two diagonals there.
TEST_F(MaskScreenTest, PictureDrawsItsMetafileIntoTheRectangleOfValues6To9) {
  const fs::path font = VX_BINARY_DIR "/suite/p1w/ZGRA.DAT";
  ASSERT_TRUE(fs::exists(font)) << "the generated vector font is missing: " << font;
  fs::copy_file(font, dir_ / "zgra.dat");
  Write("bconf", BconfText(true));
  Write("plan.met", "ANFANG METAFILE\r\n0 0\r\n 1\r\n10. 10.\r\n 2\r\n0 100. 0 100.\r\n"
                    " 4\r\n0 0\r\n 6\r\n100. 100.\r\n 4\r\n0 100.\r\n 6\r\n100. 0\r\n");
  Snapshot before, after;
  const auto r = Run("", [&] {
    before = Take();
    rdmsk("masks.msk", 10);
    after = Take();
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_TRUE(r.dialogs.empty());
  EXPECT_EQ(Row(Read("bconf"), 5).substr(0, 17), "41 21 70 13 25 80");
  // Cells of 8 x 14 pixels: columns 41-70 are x 320-559, rows 13-21 y 168-293.
  ASSERT_EQ(before.image.size(), after.image.size());
  int inside = 0, outside = 0;
  for (int y = 0; y < after.image.height(); ++y)
    for (int x = 0; x < after.image.width(); ++x) {
      if (before.image.pixel(x, y) == after.image.pixel(x, y)) continue;
      (x >= 320 && x <= 559 && y >= 168 && y <= 293 ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 2 * 120);  // two diagonals over the rectangle's height
  EXPECT_EQ(outside, 0);
}

TEST_F(MaskScreenTest, NegativeNumberShowsTheBoxTextsAndDrawsTheRest) {
  Snapshot before, after;
  const auto r = Run("", [&] {
    before = Take();
    rdmsk("masks.msk", -8);
    after = Take();
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(r.dialogs.size(), 2u);
  EXPECT_EQ(r.dialogs[0].caption, "Fehler");
  EXPECT_EQ(r.dialogs[0].texts.at(0), "Erster Fehler,");
  EXPECT_EQ(r.dialogs[1].caption, "Fehler");
  EXPECT_EQ(r.dialogs[1].texts.at(0), "Zweiter Fehler  ");
  // No cell changed: kinds 1 and 2 drew nothing. The box record drew its
  // filled box.
  EXPECT_EQ(before.cells.size(), after.cells.size());
  for (std::size_t i = 0; i < before.cells.size(); ++i) EXPECT_EQ(before.cells[i].ch, after.cells[i].ch) << i;
  EXPECT_NE(before.image, after.image);
  std::int32_t cx, cy;
  console::Current().surface().cellCentre(21, 10, cx, cy);
  EXPECT_EQ(Px(cx, cy), kSlots[10]);
}

TEST_F(MaskScreenTest, FailedReadsShowTheirMessageOverRow15AndReturn) {
  struct Case {
    const char* name;
    std::int32_t number;
    const char* text;
  };
  const Case cases[] = {
      {"missing", 12, "    Maskennummer  12 in masks.msk    nicht gefunden!    "},
      {"broken", 9, " Lesefehler in masks.msk    Nr.:   9/  4 - ERROR=     9 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Snapshot before, after;
    bool returned = false;
    const auto r = Run("dump shown\nkey a\n", [&] {
      Fnw(1, 14, 4, "Feld");
      before = Take();
      rdmsk("masks.msk", c.number);
      returned = true;
      after = Take();
    });
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_TRUE(returned);
    const std::string shown = Read("shown.txt");
    EXPECT_EQ(Row(shown, 15).substr(12, 56), c.text);
    if (std::string(c.name) == "missing") {
      EXPECT_TRUE(before == after);  // the window was given back
    } else {
      // What the mask drew before the failure stays.
      EXPECT_EQ(CellText(2, 2, 5), "Zeile");
    }
  }
}

TEST_F(MaskScreenTest, PullDownNumberAboveTenIsAnErrorAndKeepsTheList) {
  // Mask 7's picture has no file here; its player is left out.
  SetShowMetafileHook([](std::string_view, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {});
  const auto r = Run("", [&] {
    rdmsk("masks.msk", 7);
    rdpull(1);
    rdpull(11);
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(r.dialogs.size(), 1u);
  EXPECT_EQ(r.dialogs[0].texts.at(0), Cp850ToUtf8(Trimmed(kPullNumberText)));
  EXPECT_EQ(mpull().count, 3);
  EXPECT_EQ(mpull().entryTexts[0], "Beton      12");
}

}  // namespace
}  // namespace vx::input
