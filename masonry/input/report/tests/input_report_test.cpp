// The input report of the masonry programs headless: fixture records written
// into a print list and compared with the expected lists beside this test,
// the columns of single report lines (load references, blanked values, the
// drawing records), and every format line of "mwaus.msk" against the columns
// its values must take.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "input/draw/mask_screen.h"
#include "input/draw/tests/suite_folder_test.h"
#include "input/mask_file.h"
#include "masonry/input/report/input_report.h"
#include "masonry/input/rules.h"
#include "platform/console/run.h"
#include "project/load_bindings.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/tests/position_fixture.h"
#include "project/units.h"
#include "runtime/fformat.h"
#include "runtime/textfile.h"
#include "screen/metafile_records.h"
#include "screen/screen_records.h"
#include "masonry/input/report/sketches.h"
#include "masonry/input/report/system_drawing.h"
#include "screen/drawing.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"

namespace vx::masonry {
namespace {

namespace fs = std::filesystem;
using project::testing::PositionFixture;

constexpr std::int32_t kListChannel = 10;

// Finds the mask by its layout: a line "#", the line with the mask number, one line that is
// skipped, a line whose third number is the line count, then the mask lines. An unreadable file or
// count, or an unknown number, gives an empty list, so callers check the size before they index.
std::vector<std::string> MaskLines(const fs::path& file, int number) {
  std::vector<std::string> all, mask;
  if (!ReadTextFile(file, all).ok()) return mask;
  // The bound keeps n + 3, the first mask line, inside the file for the reads below.
  for (std::size_t n = 1; n + 3 < all.size(); ++n) {
    int m = 0;
    if (all[n - 1] != "#" || std::sscanf(all[n].c_str(), "%d", &m) != 1 || m != number) continue;
    int count = 0;
    if (std::sscanf(all[n + 2].c_str(), "%*d %*d %d", &count) != 1) return mask;
    // A count larger than the rest of the file ends at the last line.
    for (int k = 0; k < count && n + 3 + static_cast<std::size_t>(k) < all.size(); ++k)
      mask.push_back(all[n + 3 + static_cast<std::size_t>(k)]);
  }
  return mask;
}

// Gives each test a project with one position, the report's masks and configuration, and the hooks
// the report calls. List is the core: it starts the mask system in a scripted console, runs the
// given logic with the print list open and hands back the lines written. Report does this with the
// whole input report, and WriteBindings has to be called before either when loads are to show
// references.
class InputReport : public PositionFixture {
 protected:
  // The base has to run first, since it supplies the project folder into which the masks and files
  // are put.
  void SetUp() override {
    PositionFixture::SetUp();
    const fs::path suite = fs::path(VX_SOURCE_DIR) / "suite";
    fs::copy_file(suite / "p1w" / "mwaus.msk", root_ / "p1w" / "mwaus.msk");
    fs::copy_file(suite / "p1w" / "mwein.msk", root_ / "p1w" / "mwein.msk");
    WriteBytes("p1w/bconf", input::testing::SuiteBconf("1 2 3 4 25 80"));
    WriteBytes("p1w/vendrix.ini", "[Graphic]\r\nRes=0\r\nxpixels=640\r\nypixels=350\r\nx=640\r\ny=350\r\n");
    WriteList({Record("Wand W1", "M.101", "10000010000000000000")});
    // The current position has to agree with the list record above and with the dat0001 files that
    // the tests write and read.
    project::compos().number = 1;
    project::compos().name = "Wand W1";
    // The text of 18 characters is filled with 48 blanks to a record of 66.
    std::string description = "Giebelwand Achse 1" + std::string(48, ' ') + "\r\n";
    WriteBytes(ProjectFile("dat0001.000"), description);
    // The hooks the program shell installs.
    project::SetMaskTextSource([](std::int32_t n) { return std::string(input::msktxt(n).view()); });
    const std::vector<std::string> bindMask = MaskLines(suite / "druqx.msk", 100);
    // A failed check here ends SetUp, and the test body is then not run; TearDown still is.
    ASSERT_GE(bindMask.size(), 19u);
    // The lines are captured by value because the hook is called long after SetUp has returned.
    project::SetBindReportMask([bindMask](std::vector<std::string>& lines) {
      lines = bindMask;
      return true;
    });
  }
  // Bound loads and hooks are global, so they are cleared here to keep them from reaching the next
  // test.
  void TearDown() override {
    project::FreeBoundLoads();
    project::SetBindReportMask(nullptr);
    project::SetMaskTextSource(nullptr);
    PositionFixture::TearDown();
  }

  // The bind file of the position: the cells (wall, load, value, source).
  void WriteBindings(const std::vector<std::array<std::int32_t, 4>>& cells) {
    // The dimensions come first: the cell index of wall, load and value depends on them.
    project::SetBoundLoadDimensions(kWalls, kLoadRows, 2);
    project::Loadbind(1, "C:\\VENDRIX\\W1\\D1\\none.016");
    project::BoundLoadTable& t = project::boundLoads();
    for (const auto& c : cells) {
      const auto at = t.Cell(c[0], c[1], c[2]);
      // A negative index would reach outside the records, so the helper stops at it.
      ASSERT_GE(at, 0);
      t.records[static_cast<std::size_t>(at)].source = c[3];
      // Value and factor are the same in all cells; the tests tell the cells apart by their source
      // alone.
      t.records[static_cast<std::size_t>(at)].value = 12.5;
      t.records[static_cast<std::size_t>(at)].factor = 1.0;
    }
    project::WriteBoundLoads(1);
  }

  // Runs the logic headless after the mask system's start, with the print
  // list open on "dat0001.003", and returns the list's lines.
  std::vector<std::string> List(const std::function<void()>& logic) {
    // The lambda is the whole program run: it builds up the screen state, starts the masks, opens
    // the list, runs the logic and closes the list. The list is read only after the run has ended.
    const auto r = console::RunScripted("", [&] {
      using vx::testing::kClasses;
      console::Console& con = console::Current();
      EXPECT_TRUE(con.setChildSize(640, 350));
      Qwmeta& q = qwmeta();
      // Class, size and fonts belong together and match the 640 x 350 of the vendrix.ini that
      // SetUp writes.
      q.resolutionClass = 0;
      q.childWidth = 640;
      q.childHeight = 350;
      q.font.assign(kClasses[0].font);
      q.font2.assign(kClasses[0].font);
      q.font3.assign(kClasses[0].font);
      con.surface().setFont(kClasses[0].font);
      // The mask state is global and would otherwise carry over from an earlier run in the same
      // process.
      maske() = Maske{};
      mpull() = Mpull{};
      mskcom() = Mskcom{};
      vx::testing::InstallProcedures();
      std::vector<std::string> lines;
      (void)ReadTextFile("bconf", lines);
      // The configuration written by SetUp is read in before Inimsk starts the mask system.
      project::ParseBconf(lines, project::bconf());
      input::Inimsk(0);
      project::comdru().printChannel = kListChannel;
      // This r only takes the answer of Zeilzn; the r outside the lambda is the result of the run.
      std::int32_t status = 0, r = 0;
      project::Openan(kListChannel, status, 11, "dat0001.003", project::kOpenUnknown, project::kFormatted,
                      project::kSequential, 0, 2);
      project::Zeilzn(12, 1, r, 1, " ");
      // The drawing layer keeps the last pen and line type from drawing to
      // drawing: every case starts from a fresh state.
      metcom() = Metcom{};
      // The logic has to run between opening and closing, because the report writes to the print
      // channel set above.
      logic();
      project::CloseUnit(kListChannel, status);
      return 0;
    });
    EXPECT_EQ(r.status, 0) << r.reason;
    // Rebuilt after each run with one line per caption and text, so that a test can search it for
    // a message.
    dialogs_log_.clear();
    for (const auto& d : dialogs_.dialogs()) {
      dialogs_log_ += d.caption + "\n";
      for (const auto& t : d.texts) dialogs_log_ += t + "\n";
    }
    return ReadLines(ProjectFile("dat0001.003"));
  }

  // The tests judge the report by its lines and dialogs; the status of Mw_i1 is not passed on.
  std::vector<std::string> Report(Mwein& rec) {
    return List([&] {
      std::int32_t status = 0;
      Mw_i1(rec, status, 1);
    });
  }

  // Compares line by line with a file of the tests folder. With VX_WRITE_EXPECTED set, the list is
  // first written as the new expected file and then read back, so such a run renews the files and
  // proves nothing about the content. A failed ASSERT leaves only this helper, and the calling
  // test goes on.
  static void CompareWithExpected(const std::vector<std::string>& list, const std::string& name) {
    const fs::path file = fs::path(VX_TEST_DATA) / "tests" / name;
    if (std::getenv("VX_WRITE_EXPECTED")) {
      std::ofstream out(file, std::ios::binary);
      for (const auto& l : list) out << l << "\r\n";
    }
    std::vector<std::string> expected;
    ASSERT_TRUE(ReadTextFile(file, expected).ok()) << file;
    // The sizes have to agree before the loop, which indexes both lists with the same n.
    ASSERT_EQ(list.size(), expected.size()) << name;
    for (std::size_t n = 0; n < list.size(); ++n) EXPECT_EQ(list[n], expected[n]) << name << " line " << n + 1;
  }

  std::string dialogs_log_;
};

// The first line of the list that contains the text, or "".
std::string LineWith(const std::vector<std::string>& list, const std::string& text) {
  for (const auto& l : list)
    if (l.find(text) != std::string::npos) return l;
  return std::string();
}

// Columns count from 1 and both ends belong to the range: 55 to 56 takes two characters from index
// 54. Padding to 80 makes a short line answer with blanks instead of running past its end.
std::string Columns(const std::string& line, int first, int last) {
  std::string padded = Padded(line, 80);
  return padded.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// A separate wall with walls above and below, a point load and a line load;
// wall 2 stands alone (variant 1).
Mwein SeparateWalls() {
  // Returned by value, so a test can change its copy without touching the other tests.
  Mwein rec;
  rec.InputMode() = 0;
  rec.WallCount() = 2;
  // Values both walls share; the earth side value of wall 2 is replaced further down.
  for (int w = 1; w <= 2; ++w) {
    rec.UnitType(w) = 8;
    rec.UnitStrengthClass(w) = 12;
    rec.MortarGroup(w) = 3;
    rec.MasonryClassText(w) = Text<5>("M  5 ");
    rec.SpreadAngle(w) = 60;
    rec.WallWord22(w) = 18.0f;
    rec.EarthAngle(w) = 30.0f;
    rec.EarthSideValue(w) = 19.0f;
    rec.GroundLoad(w) = 5.0f;
  }
  rec.WallName(1) = Text<11>("Achse 1");
  rec.WallType(1) = 1;
  rec.WallLength(1) = 4.5f;
  rec.WallHeight(1) = 2.75f;
  rec.WallThickness(1) = 0.24f;
  // The variant of the wall: with 2 the report has the neighbour columns and a section sketch,
  // with 1, as for wall 2, it has neither.
  rec.WallWord24(1) = 2;
  rec.WallPercentPair(1) = 40;
  rec.WallPercentPair(2) = 60;
  // The two entries are the walls above and below. They are alike except for one edge code and the
  // values set after the loop, so a mix-up of the two shows in the list.
  for (int k = 1; k <= 2; ++k) {
    rec.NeighbourThickness(k, 1) = 0.175f;
    rec.NeighbourHeight(k, 1) = 2.5f;
    rec.CeilingThickness(k, 1) = 0.18f;
    rec.NeighbourClass(k, 1) = 8;
    rec.NeighbourGroup(k, 1) = 2;
    rec.NeighbourPercent(k, 1) = 25;
    rec.NeighbourClassText(k, 1) = Text<5>("M  5 ");
    rec.NeighbourCodeA(k, 1) = 'S';
    // The second entry takes "N", for which EdgeCodeColumn answers 0, so the list also covers an
    // edge without a mark.
    rec.NeighbourCodeB(k, 1) = k == 1 ? 'G' : 'N';
  }
  rec.NeighbourValue8(1, 1) = 4.0f;
  rec.NeighbourValue9(1, 1) = 4.5f;
  rec.NeighbourValue8(2, 1) = 3.0f;
  rec.NeighbourValue7(1, 1) = 2.0f;
  rec.NeighbourValue4(1, 1) = 2.5f;
  rec.NeighbourValue5(1, 1) = 5.5f;
  rec.NeighbourValue13(1, 1) = 10.0f;
  rec.NeighbourValue14(1, 1) = 5.0f;
  rec.LoadOffset(1, 1) = 0.02f;
  rec.LoadCount(1) = 2;
  rec.LoadKind(1, 1) = 'E';
  rec.LoadCode(1, 1) = Text<2>("vG");
  rec.LoadPosition(1, 1) = 1.25f;
  rec.LoadWidth(1, 1) = 0.6f;
  rec.LoadValue4(1, 1) = 20.0f;
  rec.LoadValue6(1, 1) = 8.0f;
  rec.LoadKind(2, 1) = 'L';
  rec.LoadCode(2, 1) = Text<2>("iL");
  rec.LoadPosition(2, 1) = 0.5f;
  rec.LoadWidth(2, 1) = 2.0f;
  rec.LoadValue4(2, 1) = 3.5f;
  rec.LoadValue6(2, 1) = 1.5f;

  rec.WallName(2) = Text<11>("Achse 2");
  // The value -1 marks the simplified wall, so the fixture holds both types.
  rec.WallType(2) = -1;
  rec.Code(2) = 'e';
  rec.WallLength(2) = 3.0f;
  rec.WallHeight(2) = 2.5f;
  rec.WallThickness(2) = 0.3f;
  rec.WallWord24(2) = 1;
  rec.EarthSwitch(2) = 1;
  // A negative value in place of the 19 from the loop, to have a sign in the column.
  rec.EarthSideValue(2) = -12.0f;
  rec.FillHeight(2) = 1.5f;
  return rec;
}

// A wall system of two walls: cross walls, openings, supports and loads on
// wall 1, and a table of three rows (the third names no wall).
Mwein WallSystem() {
  // The numbers are chosen so that the drawing is easy to check by hand: wall 1 takes 2.75 + 0.3,
  // wall 2 takes 2.75 + 0.2, together 6.0 high. The table rows start at 0, -0.5 and -0.25, which
  // makes the whole 6.5 wide.
  Mwein rec;
  rec.InputMode() = 1;
  rec.WallCount() = 2;
  for (int w = 1; w <= 2; ++w) {
    rec.WallType(w) = w == 1 ? 1 : -1;
    rec.Code(w) = 'I';
    rec.UnitType(w) = 1;
    rec.UnitStrengthClass(w) = 12;
    rec.MortarGroup(w) = 2;
    rec.MasonryClassText(w) = Text<5>("M  5 ");
    rec.SpreadAngle(w) = 60;
    rec.WallWord22(w) = 18.0f;
    rec.WallLength(w) = w == 1 ? 6.0f : 5.0f;
    rec.WallHeight(w) = 2.75f;
    rec.WallThickness(w) = 0.24f;
  }
  rec.WallName(1) = Text<11>("EG");
  rec.WallName(2) = Text<11>("OG");
  rec.CrossWallCount(1) = 3;
  // The left cross walls come first, then the right one. The row ranges 1 to 2 and 3 to 3 below
  // rest on this order and have to follow any change of it.
  const char sides[3] = {'L', 'L', 'R'};
  for (int j = 1; j <= 3; ++j) {
    rec.CrossWallSide(j, 1) = sides[j - 1];
    // The second cross wall has no distance and touches the first: strips from 1.5 to 1.615 and
    // from there to 1.73. This also puts a zero segment into the data.
    rec.CrossWallDistance(j, 1) = j == 2 ? 0.0f : 1.5f;
    rec.CrossWallThickness(j, 1) = 0.115f;
    rec.CrossWallBefore(j, 1) = 0.5f;
    rec.CrossWallAfter(j, 1) = j == 3 ? 0.0f : 0.75f;
  }
  rec.CrossWallRowsLeft(1, 1) = 1;
  rec.CrossWallRowsLeft(2, 1) = 2;
  rec.CrossWallRowsRight(1, 1) = 3;
  rec.CrossWallRowsRight(2, 1) = 3;
  rec.OpeningCount(1) = 1;
  rec.OpeningPier(1, 1) = 1.0f;
  rec.OpeningWidth(1, 1) = 1.01f;
  rec.OpeningHeight(1, 1) = 2.01f;
  rec.LintelBearing(1, 1) = 0.175f;
  rec.SupportCount(1) = 1;
  rec.SupportValue1(1, 1) = 1.5f;
  rec.SupportValue3(1, 1) = 0.3f;
  rec.SupportValue7(1, 1) = 25;
  // One support takes all four edge codes, one in each place.
  for (int m = 1; m <= 4; ++m) rec.SupportCodes(m, 1, 1) = "SGKN"[m - 1];
  rec.SupportCount(2) = 1;
  rec.SupportValue2(1, 2) = 0.8f;
  rec.SupportValue3(1, 2) = 0.2f;
  rec.SupportValue7(1, 2) = 30;
  rec.LoadCount(1) = 2;
  rec.LoadKind(1, 1) = 'E';
  rec.LoadCode(1, 1) = Text<2>("sW");
  rec.LoadPosition(1, 1) = 2.0f;
  rec.LoadDepth(1, 1) = 0.1f;
  rec.LoadValue4(1, 1) = 15.0f;
  rec.LoadValue5(1, 1) = 4.0f;
  rec.LoadKind(2, 1) = 'L';
  rec.LoadCode(2, 1) = Text<2>("vG");
  rec.LoadWidth(2, 1) = 0.3f;
  rec.LoadValue4(2, 1) = 9.0f;
  rec.SetWallPercent(1, 40);
  rec.SystemRowCount() = 3;
  const char* names[3] = {"Keller", "EG", "Dach"};
  for (int r = 1; r <= 3; ++r) {
    rec.SystemRowName(r) = Text<11>(names[r - 1]);
    // Row 3 names wall 3 while the position has only two, so it stands for a row without a wall.
    rec.SystemRowWall(r) = r;
    rec.SystemRowValue5(r) = 0.5f;
    rec.SystemRowValue8(r) = 0.2f;
    rec.SystemRowInt6(r) = r;
    rec.SystemRowInt7(r) = 0;
  }
  // One offset of each sign, because the drawing places their dimensions differently.
  rec.SystemRowValue4(2) = 0.5f;
  rec.SystemRowValue4(3) = -0.25f;
  // Rows 1 to 3 in storage order: entries (1,1), (2,1), (1,2).
  rec.NeighbourValue13(1, 1) = 11.0f;
  rec.NeighbourValue13(2, 1) = 22.0f;
  rec.NeighbourValue13(1, 2) = 33.0f;
  return rec;
}

TEST_F(InputReport, ListsOfTheFixturesLineByLine) {
  // Two values of the same load are bound, one to a reference that shows and one to 100000, which
  // shows no label.
  WriteBindings({{1, 1, 2, 7}, {1, 1, 1, 100000}});
  {
    Mwein rec = SeparateWalls();
    const auto list = Report(rec);
    CompareWithExpected(list, "separate_walls.lst");
    // No dialog may report something as missing, which would mean that the setup is incomplete.
    EXPECT_EQ(dialogs_log_.find("fehlt"), std::string::npos) << dialogs_log_;
  }
  {
    Mwein rec = WallSystem();
    CompareWithExpected(Report(rec), "wall_system.lst");
  }
  {
    Mwein rec = WallSystem();
    // The table rows stay while the walls are gone, so that every row of the table names no wall.
    rec.WallCount() = 0;
    CompareWithExpected(Report(rec), "no_walls.lst");
  }
}

// The description block, record 26 and, for a wall system with rows, the
// wall-system table alone; nothing of a wall.
TEST_F(InputReport, PositionWithoutWalls) {
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Mwein rec = WallSystem();
    rec.InputMode() = mode;
    rec.WallCount() = 0;
    const auto list = Report(rec);
    EXPECT_NE(LineWith(list, "Giebelwand Achse 1"), "");
    EXPECT_NE(LineWith(list, "\\  26   0"), "");
    EXPECT_EQ(LineWith(list, "Wand  1:"), "");
    // Both sides are truth values: the heading has to be there in mode 1 and has to be absent in
    // mode 0.
    EXPECT_EQ(LineWith(list, "\\  30   0  13Wandsystem") != "", mode == 1);
  }
}

TEST_F(InputReport, LoadReferencesAndBlankedValues) {
  // The third cell binds value 1 of load 2 to a negative reference, which is shown with another
  // leading character than "V".
  WriteBindings({{1, 1, 2, 7}, {1, 1, 1, 100000}, {1, 2, 1, -12}});
  Mwein rec = SeparateWalls();
  // Load 2 gets the kind and code of load 1, so both lines hold the same search text. LineWith
  // finds the first, and the loop below takes the one that differs from it.
  rec.LoadKind(2, 1) = 'E';
  rec.LoadCode(2, 1) = Text<2>("vG");
  const auto list = Report(rec);
  // Load 1: value 2 bound to reference 7, value 1 to 100000 (no label).
  const std::string first = LineWith(list, "  E  vG");
  ASSERT_NE(first, "");
  // The label V7 ends at column 56, and the number it replaces must leave no digit in front of it.
  EXPECT_EQ(Columns(first, 49, 54), "      ");
  EXPECT_EQ(Columns(first, 55, 56), "V7");
  EXPECT_EQ(Columns(first, 31, 38), "        ");
  // Load 2: reference -12 in value 1 ends at column 38.
  std::string second;
  for (const auto& l : list)
    if (l.find("  E  vG") != std::string::npos && l != first) second = l;
  ASSERT_NE(second, "");
  // The literal is split because "\x9a12" would be read as one longer hexadecimal escape.
  EXPECT_EQ(Columns(second, 36, 38), "\x9a" "12");
  EXPECT_EQ(Columns(second, 31, 35), "     ");
}

TEST_F(InputReport, WallsAloneAndHighSimplifiedWalls) {
  {
    // Variant 1: no neighbour columns, no page 30.
    Mwein rec = SeparateWalls();
    rec.WallWord24(1) = 1;
    // Wall 2 is dropped so that a line found in the list can only come from wall 1.
    rec.WallCount() = 1;
    const auto list = Report(rec);
    EXPECT_EQ(LineWith(list, "Normalkr"), "");
    EXPECT_EQ(LineWith(list, "Einspanngrad"), "");
    const std::string height = LineWith(list, "he [m]:");
    ASSERT_NE(height, "");
    // The outer two of the three value fields belong to the neighbours and stay blank; the wall's
    // own value stands between them.
    EXPECT_EQ(Columns(height, 25, 31), "       ");
    EXPECT_EQ(Columns(height, 60, 66), "       ");
  }
  {
    // A simplified wall higher than 3.5 m of variant 3: no lines 5 to 9 of
    // page 30, no record 9, 5; the forces are there.
    Mwein rec = SeparateWalls();
    rec.WallCount() = 1;
    rec.WallType(1) = -1;
    // Just above the limit of 3.5 m, so the height alone makes the lines disappear.
    rec.WallHeight(1) = 3.6f;
    rec.WallWord24(1) = 3;
    const auto list = Report(rec);
    EXPECT_EQ(LineWith(list, "Einspanngrad"), "");
    EXPECT_EQ(LineWith(list, "\\   9   5"), "");
    EXPECT_NE(LineWith(list, "Nmax, Nmin"), "");
  }
}

TEST_F(InputReport, HeadingsAndDrawingRecords) {
  const auto list = List([] {
    std::int32_t status = 0;
    WriteWallHeading(status, 3, Padded("Lasten", 80));
    Mw_zeilz(16, Text<14>("dat0001.102   "));
    // The text holds 14 characters, but the record names 11: the three behind the file name must
    // not reach the list.
    Mw_zeilz(23, Text<14>("dat0001.103XYZ"));
  });
  const std::vector<std::string> expected = {
      "\\  30   0  15Wand  3: Lasten",
      "\\  27  15  1180 6 8 16 0", "\\  27   5  151 16 79 1 25 80", "\\  27  99   1 ", "\\  24  16   1 ",
      "\\  25   0  11dat0001.102",
      "\\  27  15  1180 6 8 23 0", "\\  27   5  151 23 79 1 25 80", "\\  27  99   1 ", "\\  24  23   1 ",
      "\\  25   0  11dat0001.103"};
  // Only the start of the list is compared, and the size check keeps the iterator range valid.
  ASSERT_GE(list.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
}

TEST(InputReportColumns, BlankZeroColumnsAndEdgeCodes) {
  const std::string full(80, 'x');
  struct Case {
    float v[4];
    int layout;
    std::vector<std::pair<int, int>> blanked;
  };
  // Each case gives four values, the layout and the column ranges that must turn blank. Layout 4
  // has fields of eight columns and layout 0 fields of six. The value 0.000009 counts as zero,
  // while -0.5 stays, so the test is on the size and not on the sign.
  const Case cases[] = {
      {{1, 0, 1, 1}, 4, {{41, 48}}},
      {{0, 1, 1, 0}, 4, {{32, 39}, {59, 66}}},
      {{1, 1, 0, 0.000009f}, 0, {{53, 58}, {61, 66}}},
      {{0, 1, 1, 1}, 0, {{38, 43}}},
      {{1, 1, 1, -0.5f}, 0, {}},
  };
  for (const Case& c : cases) {
    // A line full of "x" also shows when a column next to the field is blanked.
    std::string line = full;
    BlankZeroColumns(line, c.v[0], c.v[1], c.v[2], c.v[3], c.layout);
    std::string expected = full;
    for (const auto& [a, b] : c.blanked)
      for (int k = a; k <= b; ++k) expected[static_cast<std::size_t>(k - 1)] = ' ';
    EXPECT_EQ(line, expected);
  }
  // The marks stand eight columns apart; 0 means that the code has none.
  EXPECT_EQ(EdgeCodeColumn('S'), 1);
  EXPECT_EQ(EdgeCodeColumn('G'), 9);
  EXPECT_EQ(EdgeCodeColumn('K'), 17);
  EXPECT_EQ(EdgeCodeColumn('N'), 0);
}

// Every format line of the report's pages: each value, alone nonzero,
// changes the line only inside its columns.
TEST(InputReportFormats, EveryFormatLinePutsItsValuesIntoTheirColumns) {
  // One value of a format line: what is written for "empty", what fills the field, and the first
  // and last column it may touch, counted from 1.
  struct Field {
    fmt::Value zero, sample;
    int first, last;
  };
  // Samples that fill their whole field: a number too large for it shows
  // as asterisks over its width, a long text fills an A field.
  static const std::string kLongText(80, 'L');
  const auto R = [](int a, int b) { return Field{0.0f, 1e30f, a, b}; };
  const auto I = [](int a, int b) { return Field{std::int32_t{0}, std::int32_t{2000000000}, a, b}; };
  const auto A = [](int a, int b) { return Field{" ", kLongText, a, b}; };
  struct Case {
    int page, line;
    std::vector<Field> fields;
  };
  // Page and line count from 1. Table lines have narrow ranges that would show a shifted column; a
  // range such as 1 to 66 is loose and mainly checks that the value appears at all. Values with
  // the same range may stand anywhere inside it.
  const Case cases[] = {
      {19, 1, {A(1, 80)}},
      {20, 1, {I(1, 66)}}, {20, 2, {R(1, 66)}}, {20, 3, {R(1, 66)}},
      {25, 3, {R(1, 66)}},
      {25, 4, {R(25, 31), R(32, 59), R(60, 66)}},
      {25, 5, {R(25, 31), R(32, 59), R(60, 66)}},
      {25, 6, {R(1, 66)}}, {25, 7, {R(1, 66)}}, {25, 8, {I(1, 66)}}, {25, 9, {I(1, 66)}}, {25, 10, {I(1, 66)}},
      {30, 6, {I(32, 48), I(50, 66)}},
      {30, 7, {R(32, 48), R(50, 66)}},
      {30, 8, {R(32, 39), R(41, 48), R(50, 57), R(59, 66)}},
      {30, 9, {A(32, 39), A(41, 48), A(50, 57), A(59, 66)}},
      {30, 13, {R(38, 43), R(46, 51), R(53, 58), R(61, 66)}},
      {30, 14, {R(42, 47), R(58, 63)}},
      {30, 15, {R(38, 43), R(46, 51), R(53, 58), R(61, 66)}},
      {30, 16, {R(38, 43), R(46, 51), R(53, 58), R(61, 66)}},
      {40, 12, {A(1, 8), A(1, 8), R(9, 15), R(16, 22), R(23, 29), R(30, 38), R(39, 47), R(48, 56), R(57, 65)}},
      {40, 15, {I(1, 66)}},
      {45, 5, {R(1, 59), R(1, 59), R(1, 59), R(1, 59)}},
      {50, 2, {R(1, 66), R(1, 66), R(1, 66)}},
      {50, 6, {I(1, 3), A(4, 13), R(14, 23), R(24, 35), R(36, 47), R(48, 59)}},
      {50, 11, {I(1, 2), R(3, 13), R(14, 24), R(25, 35), R(36, 46), R(47, 66)}},
      {50, 17, {I(1, 2), R(3, 12), R(13, 22), A(23, 38), A(23, 38), A(23, 38), A(23, 38), R(39, 66), I(39, 66)}},
      {50, 23, {I(1, 2), R(3, 12), R(14, 80), I(14, 80)}},
      {60, 8, {I(1, 5), A(6, 16), R(17, 24), R(25, 40), R(41, 48), R(49, 56), I(57, 66), I(57, 66)}},
  };
  const auto lines = [](int page) {
    return MaskLines(fs::path(VX_SOURCE_DIR) / "suite" / "p1w" / "mwaus.msk", page);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + " line " + std::to_string(c.line));
    const auto page = lines(c.page);
    ASSERT_GE(static_cast<int>(page.size()), c.line);
    const std::string format(Trimmed(page[static_cast<std::size_t>(c.line - 1)]));
    std::vector<fmt::Value> zeros;
    for (const Field& f : c.fields) zeros.push_back(f.zero);
    // The line with all values zero is the base against which the others are compared; it has to
    // be a single record of at most 80 columns.
    const fmt::Written base = fmt::Write(format, zeros);
    ASSERT_TRUE(base.status.ok()) << format << ": " << base.status.message();
    ASSERT_EQ(base.records.size(), 1u) << format;
    const std::string zeroLine = Padded(base.records.front(), 80);
    EXPECT_LE(base.records.front().size(), 80u);
    // Only one value is filled at a time, so any column that differs from the base belongs to it.
    for (std::size_t k = 0; k < c.fields.size(); ++k) {
      std::vector<fmt::Value> values = zeros;
      values[k] = c.fields[k].sample;
      const fmt::Written w = fmt::Write(format, values);
      ASSERT_TRUE(w.status.ok());
      const std::string line = Padded(w.records.front(), 80);
      bool changed = false;
      for (int col = 1; col <= 80; ++col) {
        if (line[static_cast<std::size_t>(col - 1)] == zeroLine[static_cast<std::size_t>(col - 1)]) continue;
        changed = true;
        EXPECT_TRUE(col >= c.fields[k].first && col <= c.fields[k].last) << "value " << k + 1 << " at column " << col
                                                                          << "\n" << line;
      }
      // Without this check a format that drops the value would pass, since no column would lie
      // outside its range.
      EXPECT_TRUE(changed) << "value " << k + 1 << " does not show";
    }
  }
  // Every comma list of page 19 ends with a comma; the 18 unit types are
  // those of the input's list.
  const auto p19 = lines(19);
  ASSERT_GE(p19.size(), 21u);
  for (const int n : {9, 10, 11, 19, 21}) EXPECT_EQ(Trimmed(p19[static_cast<std::size_t>(n - 1)]).back(), ',') << n;
  int length = 0;
  EXPECT_EQ(CommaField(p19[8], 18, length).trimmed(), "Hbn");
  EXPECT_EQ(CommaField(p19[9], 13, length).trimmed(), "12");
  EXPECT_EQ(CommaField(p19[10], 5, length).trimmed(), "IIa");
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// With print option 14 every wall carries its sketch: a metafile in the
// project directory that the list's drawing records name, 16 lines for the
// section of a separate wall, 23 for the elevation of a wall-system wall.
TEST_F(InputReport, SketchesArePlacedIntoTheList) {
  // The record, the start of the list record ahead of each file name, the number of drawings
  // expected and the first part of the expected files' names.
  struct Case {
    Mwein rec;
    const char* lines;
    std::size_t drawings;
    std::string golden;
  };
  // Wall 2 of the separate walls stands alone: no section of it.
  Case cases[] = {{SeparateWalls(), "\\  24  16", 1, "section_"}, {WallSystem(), "\\  24  23", 2, "elevation_"}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.lines);
    c.rec.SetPrintOption(14, 1);
    // Set to 0 before each case, as the files of both cases are expected to count from
    // dat0001.101.
    project::compos().values[0] = 0;
    const auto list = Report(c.rec);
    std::vector<std::string> names;
    for (std::size_t n = 0; n < list.size(); ++n) {
      // The prefix has 13 characters, so the file name starts at index 13.
      if (list[n].rfind("\\  25   0  11", 0) != 0) continue;
      names.push_back(list[n].substr(13));
      // Four records stand ahead of each name; the last of them holds the number of lines checked
      // here.
      ASSERT_GE(n, 4u);
      EXPECT_EQ(list[n - 1].substr(0, 9), c.lines);
    }
    ASSERT_EQ(names.size(), c.drawings);
    for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(names[k], "dat0001.10" + std::to_string(k + 1));
    for (const auto& name : names) {
      const auto lines = ReadLines(ProjectFile(name));
      ASSERT_FALSE(lines.empty()) << name;
      EXPECT_EQ(lines.front(), "ANFANG METAFILE") << name;
      // The part after "dat0001." is the number, which gives names such as "section_101.met".
      CompareWithExpected(lines, c.golden + name.substr(8) + ".met");
      // The marked areas of the elevation are numbered in drawing order.
      MetafileReader reader(lines, MetaDialect::kWindow);
      ASSERT_TRUE(reader.header());
      // A marker is the text right after its 6 x 6 box (the box's last side
      // a relative draw of (0, -6); a size and a move may come between).
      std::string markers;
      bool afterBox = false;
      MetaRecord r;
      while (reader.next(r)) {
        // The text is tested before afterBox is set anew, and a text then clears it, so one box
        // yields at most one marker.
        if (r.code == 8 && afterBox) markers += std::string(Trimmed(r.text)) + " ";
        if (r.code == 5) afterBox = std::fabs(r.v[0]) < 1e-3f && std::fabs(r.v[1] + 6.0f) < 1e-3f;
        else if (r.code != 9 && r.code != 4) afterBox = false;
      }
      // Only wall 1 has cross walls and an opening in this fixture, so the numbering is checked on
      // the first drawing alone.
      if (c.golden == "elevation_" && name.ends_with("101")) {
        EXPECT_EQ(markers, "1 2 3 4 ");
      }
    }
  }
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// A chain whose segments are all zero draws nothing; the zero segments of a
// chain are dropped and the rest scaled to plot units.
TEST_F(InputReport, ChainsDropTheirZeroSegments) {
  // The segments in world units and the number that must remain once the zeros are gone.
  struct Case {
    std::vector<float> segments;
    int pieces;
  };
  const Case cases[] = {{{0, 0, 0}, 0}, {{0, 2, 0, 1}, 2}};
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    (void)List([&] {
      Metini(21, "chain.met", 9, 0, 0, 0, 0);
      // A world of 10 x 10 over the whole drawing area; the scale sx that results is the factor
      // the segments are checked with.
      Mwscal(0, 10, 0, 10, metcom().x1, metcom().x2, metcom().y1, metcom().y2, 0);
      const std::size_t before = 0;
      (void)before;
      metcom().segmentCount = 0;
      for (float v : c.segments) metcom().segments[static_cast<std::size_t>(metcom().segmentCount++)] = v;
      Masli1(1, 1, 0, 0, 0);
      // Masli1 works on the list in place. From 0, 2, 0, 1 the first two places must hold 2 and 1
      // times sx, in the old order, and the count must be 2.
      EXPECT_EQ(metcom().segmentCount, c.pieces);
      for (int k = 0; k < c.pieces; ++k)
        EXPECT_FLOAT_EQ(metcom().segments[static_cast<std::size_t>(k)], (k == 0 ? 2.0f : 1.0f) * metcom().sx);
      Metend();
    });
    const auto file = ReadLines("p1w/chain.met");
    MetafileReader reader(file, MetaDialect::kWindow);
    ASSERT_TRUE(reader.header());
    int draws = 0;
    MetaRecord r;
    while (reader.next(r))
      if (r.code == 5 || r.code == 6 || r.code == 8) ++draws;
    // Draws and texts are counted together, so an empty chain may leave neither a line nor a
    // number.
    EXPECT_EQ(draws > 0, c.pieces > 0);
  }
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// The drawing's records: how many draws (relative and absolute) and where the
// title stands.
struct DrawingSummary {
  int draws = 0;
  // The start value -1 stays when no title is found and then fails the comparison with the
  // expected place.
  float titleX = -1, titleY = -1;
};

// The text record holds no position of its own here, so the last absolute move before it is taken
// as the place of the title. A drawing without a readable header gives zero draws and no title.
DrawingSummary Summarize(const std::vector<std::string>& lines) {
  DrawingSummary s;
  MetafileReader reader(lines, MetaDialect::kWindow);
  if (!reader.header()) return s;
  MetaRecord r, lastMove;
  while (reader.next(r)) {
    if (r.code == 5 || r.code == 6) ++s.draws;
    if (r.code == 4) lastMove = r;
    // Only the start is compared, because the title is written padded with blanks to 68
    // characters.
    if (r.code == 8 && r.text.rfind("Wandsystem", 0) == 0) {
      s.titleX = lastMove.v[0];
      s.titleY = lastMove.v[1];
    }
  }
  return s;
}

// The wall-system drawing into the list (mode 2): the table's walls, a
// single row, and a table without rows (the title alone).
TEST_F(InputReport, WallSystemDrawingIntoTheList) {
  // With no row the extent is zero, so walls, chains and ground line are left out and the title is
  // drawn alone.
  struct Case {
    const char* what;
    int rows;
    bool draws;
  };
  const Case cases[] = {{"three rows", 3, true}, {"one row", 1, true}, {"no row", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mwein rec = WallSystem();
    rec.SystemRowCount() = c.rows;
    project::compos().values[0] = 0;
    const auto list = List([&] { Mw_az2(rec, 2); });
    // The records are addressed from the end of the list, and an unsigned size below 6 would wrap
    // round in the subtraction.
    ASSERT_GE(list.size(), 6u);
    EXPECT_EQ(list[list.size() - 6], " ");  // the blank line ahead of the records
    EXPECT_EQ(list[list.size() - 2], "\\  24  24   1 ");
    EXPECT_EQ(list.back(), "\\  25   0  11dat0001.101");
    const auto drawing = ReadLines(ProjectFile("dat0001.101"));
    if (c.rows == 3) CompareWithExpected(drawing, "system_drawing.met");
    const DrawingSummary s = Summarize(drawing);
    EXPECT_EQ(s.draws > 0, c.draws);
    EXPECT_FLOAT_EQ(s.titleX, 10.0f);
    // Mode 2 puts the title at 169; the shift of 6 for each step of the mode below 2 is zero here.
    EXPECT_FLOAT_EQ(s.titleY, 169.0f);
  }
}

}  // namespace
}  // namespace vx::masonry
