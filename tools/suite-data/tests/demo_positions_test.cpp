// The demo project as the build wrote it into the suite tree: its position
// list names the positions of the text files, each with its input file and
// description, the wall input files pass the checks of the masonry input,
// and the mat plan reads back through the mat program and shows in it. The
// generator refuses a position file it cannot take whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <random>

#include "masonry/input/arb1.h"
#include "masonry/input/tests/test_support.h"
#include "mesh/files/lfby.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "mesh/list_rows.h"
#include "mesh/record.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "runtime/dospath.h"
#include "project/position_list.h"
#include "runtime/atomic_file.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "tools/suite-data/demo_positions.h"

namespace vx::suitedata {
namespace {

namespace fs = std::filesystem;

// The tests read what the build generated here, so the suite data must have been written before
// they run. VX_BINARY_DIR comes from the build.
const fs::path kTree = fs::path(VX_BINARY_DIR) / "suite";
const fs::path kProject = kTree / "drive-c" / "vendrix" / "W1" / "D1";

TEST(DemoProject, TheListNamesEachPositionWithItsFiles) {
  std::string plann;
  ASSERT_TRUE(ReadFile(kProject / "PLANN", plann));
  // A file cut off inside a record fails here; the division below would round such a size down and
  // hide the loss.
  ASSERT_EQ(plann.size() % project::kPositionRecordLength, 0u);
  // The order matters: entry n is compared with record n + 1 of the list and with the files
  // numbered n + 1.
  const struct {
    const char* name;
    const char* code;
    const char* version;
    const char* description;  // its first line
    const char* flags;        // the position's files: input, and the mat plan's record (the
                              // calculation at build time adds those of the list and results)
  } want[] = {
      {"GIEBELWAND", "K.734", "4.50a", "Giebelwand Achse A, Wandsystem", "10"},
      {"KELLERWAND NORD", "K.734", "4.50a", "Kelleraußenwand Nord, Einzelwand mit Erddruck:",
       "10"},
      {"STUETZE S1", "K.461", "4.50c", "Mehrteilige gespreizte Stütze S1", "10"},
      {"DECKE UEBER EG", "K.513", "4.50g", "Mattenplan Decke über EG", "11"},
  };
  // This has to stop the test, because the loop cuts one record out of plann for each entry of
  // want and a shorter list would put substr out of range.
  ASSERT_EQ(plann.size() / project::kPositionRecordLength, std::size(want));
  for (std::size_t n = 0; n < std::size(want); ++n) {
    project::PositionRecord r;
    ASSERT_TRUE(project::DecodePositionRecord(
        std::string_view(plann).substr(n * project::kPositionRecordLength, project::kPositionRecordLength), r));
    EXPECT_EQ(r.name.trimmed(), want[n].name);
    EXPECT_EQ(r.code.trimmed(), want[n].code);
    EXPECT_EQ(r.version.trimmed(), want[n].version);
    // Two characters are compared and the rest left open, since a calculation adds further flags
    // behind them.
    EXPECT_EQ(r.flags.view().substr(0, 2), want[n].flags) << want[n].name;
    EXPECT_TRUE(project::IsValidDate(r.created.view()) && project::IsValidDate(r.modified.view()));
    EXPECT_EQ(r.creator.trimmed(), "DEMO");
    EXPECT_FALSE(r.text1.trimmed().empty()) << want[n].name;
    // Nobody holds a demo position.
    EXPECT_TRUE(r.user.view()[0] == '\0' || r.user.view()[0] == ' ') << want[n].name;
    char stem[16];
    // Record and file number agree: n = 0 gives dat0001, whose .001 is the input file and whose
    // .000 is the description.
    std::snprintf(stem, sizeof stem, "dat%04zu", n + 1);
    EXPECT_TRUE(fs::is_regular_file(kProject / (std::string(stem) + ".001"))) << stem;
    std::vector<std::string> description;
    ASSERT_TRUE(ReadTextFile(kProject / (std::string(stem) + ".000"), description).ok());
    // The description file has 25 lines even where the text gives fewer. The stop also guards the
    // access to description[0].
    ASSERT_EQ(description.size(), 25u);
    // The file is in code page 850 and the expected text in UTF-8, so the line is converted first.
    // rfind with start 0 yields 0 just when the line begins with the expected text, which may
    // therefore be shorter than the line.
    EXPECT_EQ(Cp850ToUtf8(description[0]).rfind(want[n].description, 0), 0u) << Cp850ToUtf8(description[0]);
  }
}

// The wall input files read back without a repair and pass the input's
// checks of the wall geometry, the loads and the ceilings.
TEST(DemoProject, TheWallsPassTheChecksOfTheMasonryInput) {
  // The two masonry positions are the first two of the list, hence these file numbers.
  for (const char* file : {"dat0001.001", "dat0002.001"}) {
    // A new record for each file keeps values of the first wall file from filling gaps in the
    // second.
    masonry::Mwein rec = masonry::testing::NewRecord();
    const masonry::Arb1ReadResult r = masonry::Mauerl(rec, kProject / file);
    ASSERT_TRUE(r.ok()) << file << ": " << masonry::Arb1ResultText(r);
    EXPECT_TRUE(r.heldValues.empty()) << file;
    masonry::testing::RecordingDisplay display;
    // The checks take changed by reference, but the test judges by their return value, where 0
    // means no message.
    int changed = 0;
    EXPECT_EQ(masonry::M1test(rec, display, {}, changed), 0) << file << ": message " << display.first();
    EXPECT_EQ(masonry::M6test(rec, display, 5, 3, changed), 0) << file << ": message " << display.first();
    // Walls count from 1, and the record's own wall count ends the loop, so unused wall slots are
    // left out.
    for (int w = 1; w <= rec.WallCount(); ++w) {
      int partner = 0;
      EXPECT_EQ(masonry::M7_test(rec, w, partner), 0) << file << " wall " << w;
    }
  }
  // Passing the checks does not prove that the right data arrived. The gable must come back as a
  // wall system of two walls; its one opening is summed over both, so either wall may carry it.
  masonry::Mwein system = masonry::testing::NewRecord();
  ASSERT_TRUE(masonry::Mauerl(system, kProject / "dat0001.001").ok());
  EXPECT_EQ(system.InputMode(), 1);
  EXPECT_EQ(system.WallCount(), 2);
  EXPECT_EQ(system.OpeningCount(1) + system.OpeningCount(2), 1);
  // The basement differs in just the points that matter to it: input mode 0 for the single wall,
  // and earth pressure switched on for wall 1.
  masonry::Mwein basement = masonry::testing::NewRecord();
  ASSERT_TRUE(masonry::Mauerl(basement, kProject / "dat0002.001").ok());
  EXPECT_EQ(basement.InputMode(), 0);
  EXPECT_EQ(basement.EarthSwitch(1), 1);
}

// The mat plan read back as the mat program opens a plan: the position's
// files copied to the work files, the plan record, the header of ARB1 and
// the rows of both kinds, which fit the series of the suite's catalogue
// (the check the program makes before it shows a plan).
TEST(DemoProject, TheMatPlanReadsBackThroughTheMatProgram) {
  std::random_device rd;
  // The random number keeps test runs at the same time out of each other's work folder.
  const fs::path work = fs::temp_directory_path() / ("vx-demo-plan-" + std::to_string(rd()));
  fs::create_directories(work);
  // The map is held by reference, so these settings reach the file calls below. It comes before
  // the path slots because their DOS paths get a real folder through it: C is the generated tree,
  // W the temporary folder.
  DriveMap& map = CurrentDriveMap();
  map.drives = {{'C', kTree / "drive-c"}, {'W', work}};
  map.suiteFolder = kTree / "p1w";
  // Slot 2 is the project, 4 the work folder and 6 the suite folder, as in the generated path file
  // except that slot 4 points to W, which sends the work files to the temporary folder. The length
  // goes along with the text, e.g. 3 for W:\.
  for (auto [slot, path] : {std::pair{2, "C:\\VENDRIX\\W1\\D1\\"}, {4, "W:\\"}, {6, "\\vendrix\\p1w\\"}})
    project::SetPathSlot(slot, static_cast<std::int32_t>(std::string_view(path).size()), path);
  // The mat plan is position 4 of the list. Both kinds must be copied before Plansl and Matiln
  // read the work files.
  for (std::int32_t kind : {1, 2}) {
    std::int32_t s = 0;
    project::Datu(4, kind, 1, s);
    ASSERT_EQ(s, 0) << kind;
  }
  mesh::Stahlco& r = mesh::SharedRecord();
  // The record is shared, so it is reset before Init to drop anything an earlier user left in it.
  r = mesh::Stahlco();
  int s = 0;
  mesh::Init(r, s);
  ASSERT_EQ(s, 0);

  mesh::PlanRecord plan;
  mesh::Plansl(11, s, plan);
  ASSERT_EQ(s, 0);
  EXPECT_EQ(Cp850ToUtf8(std::string(plan.prstr.trimmed())), "Bewehrung Decke über EG, untere Lage");
  EXPECT_EQ(plan.str[0].trimmed(), "B500A");
  EXPECT_EQ(plan.qr, 1);
  EXPECT_EQ(plan.li, 1);
  EXPECT_EQ(plan.ausf, 1.0f);
  // The weights of the storage mats: pieces x length x width x kg/m2.
  const double storageWeight[] = {6 * 6.0 * 2.3 * 3.02, 4 * 6.0 * 2.3 * 2.99, 2 * 3.5 * 2.3 * 3.02};
  // In numbers 250.056 + 165.048 + 48.622 = 463.726. The tolerance leaves each of the three rows
  // 0.01 for rounding.
  EXPECT_NEAR(plan.gew1, storageWeight[0] + storageWeight[1] + storageWeight[2], 0.03);
  EXPECT_GT(plan.gew2, 0.0);

  mesh::PlanSource source;
  mesh::PlanHeader h;
  mesh::Matiln(1, s, source, h, r.schneide);
  ASSERT_EQ(s, 0);
  // These two counts must match the count of the two kinds below, which say how many rows are read
  // from each work file.
  EXPECT_EQ(h[3], 3);  // storage rows
  EXPECT_EQ(h[4], 1);  // list rows
  EXPECT_EQ(h[6], 1);
  EXPECT_EQ(h[7], 1);
  EXPECT_EQ(h[9], 1);
  EXPECT_EQ(h[10], 1);
  EXPECT_EQ(h[13], 1);  // automatic numbering
  EXPECT_EQ(r.schneide.sketch, 0);

  // One entry per row kind, with the work file, the columns of its table and the expected cells.
  // The row numbers run on across the kinds: the storage rows are 1 to 3, so the list row carries
  // 4 although it is the first row of its own file.
  struct Kind {
    const char* work;
    bool storage;
    int count, columns;
    std::vector<std::string> names;
    std::vector<float> numbers, quantities, lengths;
  } kinds[] = {
      {"arbL.dat", true, 3, mesh::kStorageColumns, {"Q188A", "R257A", "Q188A"}, {1, 2, 3}, {6, 4, 2}, {6, 6, 3.5f}},
      {"arbZ.dat", false, 1, mesh::kListColumns, {"FL10-150/8-250"}, {4}, {2}, {12}},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.work);
    mesh::IndexRecord index;
    // The index record is 2 for the storage mats and 12 for the list mats. It is read first
    // because its count tells the next call how many series entries to load.
    mesh::Infml(s, index, k.storage ? 2 : 12);
    ASSERT_EQ(s, 0);
    // Both calls fill the same SeriesTable, so it holds one kind at a time and the series check
    // must come before the next pass replaces it.
    if (k.storage) mesh::Tabml(mesh::kSuiteSlot, 1, index.count, 7, s, r.SeriesTable);
    else mesh::Tabll(mesh::kSuiteSlot, 1, index.count, s, r.SeriesTable);
    ASSERT_EQ(s, 0);
    mesh::PlanSource rows;
    rows.form = 1;
    rows.file = mesh::lfbsop(mesh::kWorkSlot, static_cast<std::int32_t>(std::string_view(k.work).size()), k.work,
                             mesh::kModeRead);
    ASSERT_TRUE(rows.file);
    // The rows land at the start of the shared tables in both passes, so the list row replaces
    // storage row 1 and has to be compared within its own pass.
    ASSERT_TRUE(mesh::Matl(rows, k.count, mesh::kMaxRows, mesh::kMaxRows, k.columns, r.MatRows.v.data(),
                           r.MatRowNames.n.data()));
    mesh::lfbscl(rows.file);
    // The tables count from 1 and the expected vectors from 0, hence i and n.
    for (int i = 1; i <= k.count; ++i) {
      const auto n = static_cast<std::size_t>(i - 1);
      EXPECT_EQ(r.MatRowNames[i].trimmed(), k.names[n]);
      EXPECT_EQ(r.MatRows.at(i, 1), k.numbers[n]);
      EXPECT_EQ(r.MatRows.at(i, 2), k.quantities[n]);
      EXPECT_FLOAT_EQ(r.MatRows.at(i, 4), k.lengths[n]);
      if (k.storage) EXPECT_NEAR(r.MatRows.at(i, 6), storageWeight[n], 0.011) << i;
      else EXPECT_GT(r.MatRows.at(i, 6), 0.0f);
    }
    // The start value is not 0, so a check that leaves its result unset cannot pass as a success.
    int check = -9;
    mesh::RowSeriesCheck(r, k.storage ? 'M' : 'L', static_cast<int>(mesh::kNameWidth), k.count, index.count, check);
    EXPECT_EQ(check, 0);
  }
  fs::remove_all(work);
}

// zede started on the demo plan by its name, as the launcher's project
// starts it: the storage-mat page and the list-mat page show the plan's
// rows. The run leaves each page without saving.
TEST(DemoProject, ZedeShowsTheMatPlan) {
  const fs::path zede = fs::path(VX_BINARY_DIR) / "bin" / "zede";
  if (!fs::exists(zede)) GTEST_SKIP() << "zede is not built";
  std::random_device rd;
  const fs::path root = fs::temp_directory_path() / ("vx-demo-zede-" + std::to_string(rd()));
  fs::create_directories(root / "run");
  // Qt expects the runtime directory to be open to its owner alone; replace sets exactly these
  // rights whatever the umask gave.
  fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
  // The program runs on a full copy, so whatever it writes stays out of the build's tree.
  fs::copy(kTree, root / "suite", fs::copy_options::recursive);
  // The text typed to reach a page, and pieces of the lines expected there. The blanks count, so a
  // shifted column fails as well as a wrong value.
  const struct {
    const char* page;
    std::vector<std::string> rows;
  } pages[] = {
      {"2",
       {"  1          6  Q188A                6.000   2.300       250.06",
        "  2          4  R257A                6.000   2.300       165.05",
        "  3          2  Q188A                3.500   2.300        48.62"}},
      {"3", {"    4       2 FL10-150/8-250   12.000", "                       FeMa-L   2.500"}},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    // A dump folder for each page, so that the second page cannot pass on the dump of the first.
    const fs::path dumps = root / ("dumps" + std::string(p.page));
    fs::create_directories(dumps);
    // The script is replaced for each page. The unnamed stream closes at the end of the statement,
    // so the file is complete before zede starts.
    std::ofstream(root / "script.txt") << "type " << p.page
                                       << "\nkey Enter\nkey PgDn\ndump page\nkey Esc\nanswer 112 no\n";
    // The paths stand in quotes in case they hold blanks. The offscreen platform needs no display,
    // and timeout ends a hanging run with a status other than 0, which the next check reports.
    const std::string command = "cd '" + (root / "suite" / "p1w").string() + "' && VENDRIX_SUITE='" +
                                (root / "suite" / "p1w").string() + "' VENDRIX_SCRIPT='" +
                                (root / "script.txt").string() + "' VENDRIX_DUMP_DIR='" + dumps.string() +
                                "' XDG_RUNTIME_DIR='" + (root / "run").string() +
                                "' QT_QPA_PLATFORM=offscreen timeout 60 '" + zede.string() +
                                "' 'DECKE UEBER EG' > '" + (root / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string page, out;
    ReadFile(dumps / "page.txt", page);
    ReadFile(root / "out.txt", out);
    // The program's own output is printed with the page, so a failed start shows its cause.
    for (const std::string& row : p.rows) EXPECT_NE(page.find(row), std::string::npos) << row << "\n" << page << out;
  }
  fs::remove_all(root);
}

// Gives each test its own tree holding a copy of the suite folder, from which the generator takes
// its masks, grades and mat series. The build's tree stays untouched by the refused files.
class GeneratorErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("vx-suite-data-" + std::to_string(rd()));
    fs::create_directories(root_ / "tree");
    fs::copy(kTree / "p1w", root_ / "tree" / "p1w", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }
  // Returns the path so that it can go straight into the generator call. A second file of the same
  // name replaces the first, and binary mode keeps the line ends as given.
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name, std::ios::binary) << text;
    return root_ / name;
  }
  fs::path root_;
};

TEST_F(GeneratorErrors, APositionFileThatCannotBeTakenWholeIsRefused) {
  const std::string head = "position=5\nname=W\nprogram=masonry\n";
  // Each text breaks one rule, mostly by the smallest step, such as index 11 where 10 is the last.
  // In the cut of 7 by 2 the length alone is too large: the Q188A is 6.0 m long and 2.3 m wide.
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {head + "WallLenght(1)=3\n", "line 4: WallLenght(1): not an element"},
      {head + "WallLength(11)=3\n", "outside 1 to 10"},
      {head + "OpeningPier(1,11)=1\n", "outside 1 to 10"},
      {head + "WallLength(1)=drei\n", "not a number"},
      {head + "WallName(1)=Sehr langer Name\n", "longer than its 11"},
      {head + "LoadCount(1)=25\n", "outside their tables: LoadCount(1)=25"},
      {"position=100\nname=W\nprogram=masonry\n", "1 to 99"},
      {"position=5\nname=W\nprogram=beton\n", "no program beton"},
      {"position=5\nprogram=timber\n", "position, name and program"},
      {"position=5\nname=S\nprogram=timber\nN(101)=1\n", "N(101)"},
      {"position=5\nname=S\nprogram=timber\n", "not calculable"},
      {"position=5\nname=P\nprogram=mat\n", "needs a StorageMat or a ListMat"},
      {"position=5\nname=P\nprogram=mat\nStorageMat=zwei Q188A\n", "line 4: StorageMat: not \"QUANTITY"},
      {"position=5\nname=P\nprogram=mat\nListMat=1 FL10-150/8-250 6 2\n", "not \"QUANTITY DESIGNATION\""},
      {"position=5\nname=P\nprogram=mat\nStorageMat=2 X999\n", "no mat X999 in storage-mat series 1"},
      {"position=5\nname=P\nprogram=mat\nStorageMat=2 Q188A 7 2\n", "the cut is larger than the mat"},
      {"position=5\nname=P\nprogram=mat\nListSeries=10\n", "numbered 1 to 9"},
  };
  for (const auto& c : cases) {
    // The cases share one file name, so each message can be checked for the file as well as for
    // the reason.
    const std::string why = WriteDemoPositions(root_ / "tree", {Write("p.txt", c.text)});
    EXPECT_NE(why.find(c.says), std::string::npos) << c.text << "\n gave: " << why;
    EXPECT_NE(why.find("p.txt"), std::string::npos) << why;
  }
  // Two files that claim the same number; the clash shows just when both go into one call.
  const fs::path a = Write("a.txt", "position=1\nname=A\nprogram=masonry\n");
  const fs::path b = Write("b.txt", "position=1\nname=B\nprogram=masonry\n");
  EXPECT_NE(WriteDemoPositions(root_ / "tree", {a, b}).find("position 1 is also"), std::string::npos);
  EXPECT_NE(WriteDemoPositions(root_ / "tree", {root_ / "none.txt"}).find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace vx::suitedata
