// The wall picture headless: the percentage popup by scripted keys, the
// picture of a wall and of a wall without extent on the screen, and the
// two-digit support numbers in a drawing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "input/draw/help_messages.h"
#include "input/draw/tests/suite_folder_test.h"
#include "masonry/input/draw/wall_picture.h"
#include "masonry/input/report/system_drawing.h"
#include "runtime/textfile.h"
#include "screen/drawing.h"
#include "screen/metafile_records.h"

namespace vx::masonry {
namespace {

namespace fs = std::filesystem;

class WallPicture : public input::testing::SuiteFolderTest {
 protected:
  void SetUp() override {
    SuiteFolderTest::SetUp();
    fs::copy_file(fs::path(VX_SOURCE_DIR) / "suite" / "p1w" / "mwein.msk", dir_ / "mwein.msk");
    // The drawing area of the screen over the whole 640 x 350 window.
    std::string bconf = input::testing::SuiteBconf("1 2 3 4 25 80");
    bconf.replace(bconf.find("\r\n3\r\n"), 5, "\r\n0 349 639 0\r\n");
    Write("bconf", bconf);
    input::SetHelpDialogShower([this](const input::HelpDialogCall&) { messages_.push_back(mpull().MessageNumber); });
  }
  void TearDown() override {
    input::SetHelpDialogShower({});
    SuiteFolderTest::TearDown();
  }
  std::vector<std::int32_t> messages_;
};

// The value entered becomes a whole percent, halves away from zero: 100.4
// is 100, 100.5 is refused, -0.4 is 0.
TEST(WallPercent, WholePercentsFrom0To100) {
  const std::pair<float, int> cases[] = {{100.4f, 100}, {100.5f, -1}, {-0.4f, 0}, {-0.5f, -1}, {49.5f, 50}};
  for (const auto& [value, expected] : cases) {
    int percent = -7;
    EXPECT_EQ(PercentOfInput(value, percent), expected >= 0) << value;
    if (expected >= 0) {
      EXPECT_EQ(percent, expected) << value;
    }
  }
}

// The popup by keys: a value is stored, 101 is refused with -133 and the
// field edited again, Esc leaves the value.
TEST_F(WallPicture, PercentagePopupByKeys) {
  struct Case {
    const char* keys;
    int stored;
    bool refused;
  };
  const Case cases[] = {
      {"type 100\nkey Enter\n", 100, false},
      {"type 101\nkey Enter\nkey Space\ntype 40\nkey Enter\n", 40, true},
      {"type 77\nkey Esc\n", 25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    messages_.clear();
    Mwein rec;
    rec.WallCount() = 1;
    rec.CurrentWall() = 1;
    rec.SetWallPercent(1, 25);
    const auto r = Run(c.keys, [&] { Mwhlst(rec); });
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(rec.WallPercent(1), c.stored);
    EXPECT_EQ(std::count(messages_.begin(), messages_.end(), -133), c.refused ? 1 : 0);
  }
}

// A wall draws its picture into the window; a wall of length 0 draws only
// the window of mask 98 (its world window would be empty).
TEST_F(WallPicture, PictureOfAWallAndOfAWallWithoutLength) {
  std::map<float, int> background;
  for (const float length : {4.0f, 0.0f}) {
    SCOPED_TRACE(length);
    Mwein rec;
    rec.WallCount() = 1;
    rec.CurrentWall() = 1;
    rec.CurrentPage() = 1;
    rec.WallLength(1) = length;
    rec.WallHeight(1) = 2.5f;
    rec.WallThickness(1) = 0.24f;
    const auto r = Run("", [&] {
      const std::uint8_t ground = vx::testing::Px(320, 175);
      Mwgrafik(rec);
      background[length] = vx::testing::CountOf(ground, 0, 639, 40, 300);
    });
    EXPECT_EQ(r.status, 0) << r.reason;
  }
  // The outline, plan and chains of the wall take pixels of the window.
  EXPECT_LT(background[4.0f] + 200, background[0.0f]);
}

// Support numbers 10 to 12 are two characters from the shifted start.
TEST_F(WallPicture, SupportNumbersOfTwoDigits) {
  for (const int k : {9, 11}) {
    SCOPED_TRACE(k);
    const auto r = Run("", [&] {
      Metini(21, "support.met", 11, 0, 0, 0, 0);
      Mwscal(0, 10, 0, 10, metcom().x1, metcom().x2, metcom().y1, metcom().y2, 0);
      DrawSupportSymbol(k, 5, 5, 1, 2);
      Metend();
    });
    EXPECT_EQ(r.status, 0) << r.reason;
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextFile(dir_ / "support.met", lines).ok());
    MetafileReader reader(lines, MetaDialect::kWindow);
    ASSERT_TRUE(reader.header());
    MetaRecord rec, move;
    std::string text;
    float px = 0, py = 0;
    while (reader.next(rec)) {
      if (rec.code == 4) move = rec;
      if (rec.code == 8 && text.empty()) {
        text = rec.text.substr(0, k < 10 ? 1 : 2);
        px = move.v[0];
        py = move.v[1];
      }
    }
    EXPECT_EQ(text, std::to_string(k));
    // The centre (5, 5) of the world window 0..10 is the middle of the page.
    EXPECT_NEAR(px, 120.0f + (k < 10 ? -1.0f : -2.9f), 0.05f);
    EXPECT_NEAR(py, 90.0f - 1.6f, 0.05f);
  }
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// The draws of the loads of a wall into a drawing file: point loads by their
// code, other loads only with a largest value, nothing above the wall top.
TEST_F(WallPicture, LoadsOfTheLoadsPage) {
  struct Load {
    char kind;
    const char* code;
    float depth, width;
  };
  struct Case {
    const char* what;
    std::vector<Load> loads;
    float largest;
    int draws;  // relative draws of the loads
  };
  const Case cases[] = {
      {"point loads vG and iL draw arrows, sW none", {{'E', "vG", 0, 0}, {'E', "iL", 0, 0}, {'E', "sW", 0, 0}}, 0, 6},
      {"a line load without a largest value draws nothing", {{'L', "vG", 0, 1}}, 0, 0},
      {"a load above the wall top draws nothing", {{'E', "vG", -0.5f, 0}}, 0, 0},
      {"a line load of width 0 draws its second block only", {{'L', "vG", 0, 0}}, 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mwein rec;
    rec.WallCount() = 1;
    rec.CurrentWall() = 1;
    rec.WallLength(1) = 4;
    rec.WallHeight(1) = 2.5f;
    rec.WallThickness(1) = 0.24f;
    rec.LoadCount(1) = static_cast<int>(c.loads.size());
    for (int i = 1; i <= rec.LoadCount(1); ++i) {
      const Load& l = c.loads[static_cast<std::size_t>(i - 1)];
      rec.LoadKind(i, 1) = l.kind;
      rec.LoadCode(i, 1) = Text<2>(l.code);
      rec.LoadDepth(i, 1) = l.depth;
      rec.LoadWidth(i, 1) = l.width;
      rec.LoadPosition(i, 1) = 1;
      for (float* v : {&rec.LoadValue4(i, 1), &rec.LoadValue5(i, 1), &rec.LoadValue6(i, 1), &rec.LoadValue7(i, 1)})
        *v = 5;
    }
    int draws = -1;
    const auto r = Run("", [&] {
      Metini(21, "loads.met", 9, 0, 0, 0, 0);
      Mwscal(0, 10, 0, 10, metcom().x1, metcom().x2, metcom().y1, metcom().y2, 0);
      Mwlastm(rec, 1, 5, c.largest, 6, 5);
      Metend();
      std::vector<std::string> lines;
      ASSERT_TRUE(ReadTextFile(dir_ / "loads.met", lines).ok());
      MetafileReader reader(lines, MetaDialect::kWindow);
      ASSERT_TRUE(reader.header());
      MetaRecord m;
      draws = 0;
      while (reader.next(m)) draws += m.code == 5;
    });
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(draws, c.draws);
  }
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// The wall-system drawing on the screen (mode 1): the walls of the table,
// and without rows the title alone.
TEST_F(WallPicture, WallSystemDrawingOnTheScreen) {
  std::map<int, int> background;
  for (const int rows : {2, 0}) {
    Mwein rec;
    rec.WallCount() = 2;
    for (int w = 1; w <= 2; ++w) {
      rec.WallLength(w) = 5.0f - static_cast<float>(w);
      rec.WallHeight(w) = 2.75f;
      rec.WallThickness(w) = 0.24f;
      rec.SystemRowWall(w) = w;
      rec.SystemRowName(w) = Text<11>(w == 1 ? "OG" : "EG");
    }
    rec.SystemRowValue4(2) = 0.5f;
    rec.SystemRowCount() = rows;
    const auto r = Run("", [&] {
      const std::uint8_t ground = vx::testing::Px(320, 175);
      Mw_az2(rec, 1);
      background[rows] = vx::testing::CountOf(ground, 0, 639, 0, 330);
    });
    EXPECT_EQ(r.status, 0) << r.reason;
  }
  EXPECT_LT(background[2] + 500, background[0]);
}

}  // namespace
}  // namespace vx::masonry
