// The demo project as the build wrote it into the suite tree: its position
// list names the positions of the text files, each with its input file and
// description, and the wall input files pass the checks of the masonry
// input. The generator refuses a position file it cannot take whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "masonry/input/arb1.h"
#include "masonry/input/tests/test_support.h"
#include "project/position_list.h"
#include "runtime/atomic_file.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "tools/suite-data/demo_positions.h"

namespace vx::suitedata {
namespace {

namespace fs = std::filesystem;

const fs::path kTree = fs::path(VX_BINARY_DIR) / "suite";
const fs::path kProject = kTree / "drive-c" / "vendrix" / "W1" / "D1";

TEST(DemoProject, TheListNamesEachPositionWithItsFiles) {
  std::string plann;
  ASSERT_TRUE(ReadFile(kProject / "PLANN", plann));
  ASSERT_EQ(plann.size() % project::kPositionRecordLength, 0u);
  const struct {
    const char* name;
    const char* code;
    const char* version;
    const char* description;  // its first line
  } want[] = {
      {"GIEBELWAND", "K.734", "4.50a", "Giebelwand Achse A, Wandsystem"},
      {"KELLERWAND NORD", "K.734", "4.50a", "Kelleraußenwand Nord, Einzelwand mit Erddruck:"},
      {"STUETZE S1", "K.461", "4.50c", "Mehrteilige gespreizte Stütze S1"},
  };
  ASSERT_EQ(plann.size() / project::kPositionRecordLength, std::size(want));
  for (std::size_t n = 0; n < std::size(want); ++n) {
    project::PositionRecord r;
    ASSERT_TRUE(project::DecodePositionRecord(
        std::string_view(plann).substr(n * project::kPositionRecordLength, project::kPositionRecordLength), r));
    EXPECT_EQ(r.name.trimmed(), want[n].name);
    EXPECT_EQ(r.code.trimmed(), want[n].code);
    EXPECT_EQ(r.version.trimmed(), want[n].version);
    EXPECT_EQ(r.flags.view(), "10000000000000000000") << want[n].name;
    EXPECT_TRUE(project::IsValidDate(r.created.view()) && project::IsValidDate(r.modified.view()));
    EXPECT_EQ(r.creator.trimmed(), "DEMO");
    EXPECT_FALSE(r.text1.trimmed().empty()) << want[n].name;
    // Nobody holds a demo position.
    EXPECT_TRUE(r.user.view()[0] == '\0' || r.user.view()[0] == ' ') << want[n].name;
    char stem[16];
    std::snprintf(stem, sizeof stem, "dat%04zu", n + 1);
    EXPECT_TRUE(fs::is_regular_file(kProject / (std::string(stem) + ".001"))) << stem;
    std::vector<std::string> description;
    ASSERT_TRUE(ReadTextFile(kProject / (std::string(stem) + ".000"), description).ok());
    ASSERT_EQ(description.size(), 25u);
    EXPECT_EQ(Cp850ToUtf8(description[0]).rfind(want[n].description, 0), 0u) << Cp850ToUtf8(description[0]);
  }
}

// The wall input files read back without a repair and pass the input's
// checks of the wall geometry, the loads and the ceilings.
TEST(DemoProject, TheWallsPassTheChecksOfTheMasonryInput) {
  for (const char* file : {"dat0001.001", "dat0002.001"}) {
    masonry::Mwein rec = masonry::testing::NewRecord();
    const masonry::Arb1ReadResult r = masonry::Mauerl(rec, kProject / file);
    ASSERT_TRUE(r.ok()) << file << ": " << masonry::Arb1ResultText(r);
    EXPECT_TRUE(r.heldValues.empty()) << file;
    masonry::testing::RecordingDisplay display;
    int changed = 0;
    EXPECT_EQ(masonry::M1test(rec, display, {}, changed), 0) << file << ": message " << display.first();
    EXPECT_EQ(masonry::M6test(rec, display, 5, 3, changed), 0) << file << ": message " << display.first();
    for (int w = 1; w <= rec.WallCount(); ++w) {
      int partner = 0;
      EXPECT_EQ(masonry::M7_test(rec, w, partner), 0) << file << " wall " << w;
    }
  }
  masonry::Mwein system = masonry::testing::NewRecord();
  ASSERT_TRUE(masonry::Mauerl(system, kProject / "dat0001.001").ok());
  EXPECT_EQ(system.InputMode(), 1);
  EXPECT_EQ(system.WallCount(), 2);
  EXPECT_EQ(system.OpeningCount(1) + system.OpeningCount(2), 1);
  masonry::Mwein basement = masonry::testing::NewRecord();
  ASSERT_TRUE(masonry::Mauerl(basement, kProject / "dat0002.001").ok());
  EXPECT_EQ(basement.InputMode(), 0);
  EXPECT_EQ(basement.EarthSwitch(1), 1);
}

class GeneratorErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("vx-suite-data-" + std::to_string(rd()));
    fs::create_directories(root_ / "tree");
    fs::copy(kTree / "p1w", root_ / "tree" / "p1w", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name, std::ios::binary) << text;
    return root_ / name;
  }
  fs::path root_;
};

TEST_F(GeneratorErrors, APositionFileThatCannotBeTakenWholeIsRefused) {
  const std::string head = "position=5\nname=W\nprogram=masonry\n";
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
  };
  for (const auto& c : cases) {
    const std::string why = WriteDemoPositions(root_ / "tree", {Write("p.txt", c.text)});
    EXPECT_NE(why.find(c.says), std::string::npos) << c.text << "\n gave: " << why;
    EXPECT_NE(why.find("p.txt"), std::string::npos) << why;
  }
  const fs::path a = Write("a.txt", "position=1\nname=A\nprogram=masonry\n");
  const fs::path b = Write("b.txt", "position=1\nname=B\nprogram=masonry\n");
  EXPECT_NE(WriteDemoPositions(root_ / "tree", {a, b}).find("position 1 is also"), std::string::npos);
  EXPECT_NE(WriteDemoPositions(root_ / "tree", {root_ / "none.txt"}).find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace vx::suitedata
