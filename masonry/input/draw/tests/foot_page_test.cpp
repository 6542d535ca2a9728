// The foot page of the separate walls headless: every item through both
// passes from a prepared record, the items that appear with a span or with
// the wall below, the masonry of the wall below by class or by stone and
// mortar, the page skipped for walls without a foot, and the final check
// over the foot data, the head data and the dimensions.
#include <map>

#include "masonry/input/draw/dimension_pages.h"
#include "masonry/input/draw/input_routines.h"
#include "masonry/input/draw/tests/page_fixture.h"

namespace vx::masonry {
namespace {

using namespace pagetest;

// Two separate walls of type 1 that pass the checks of the pages before.
Mwein TwoWalls() {
  Mwein rec = Prepared(0, 2);
  for (int w = 1; w <= 2; ++w) {
    rec.WallLength(w) = 4;
    rec.WallHeight(w) = 2.5f;
    rec.WallThickness(w) = 0.24f;
    rec.MortarGroup(w) = 3;
    rec.CeilingThickness(1, w) = 0.2f;
  }
  rec.TabRedraw() = 1;
  return rec;
}

class FootPageTest : public PageTest {
 protected:
  void TearDown() override {
    ResetInputRoutines();
    PageTest::TearDown();
  }
  // The checks of the head and foot data record the page they ran for and
  // fail for the pages named.
  void RecordNeighbourChecks(std::vector<int> failing) {
    inputRoutines().NeighbourPageCheck = [this, failing](Mwein& rec, std::int32_t&) -> std::int32_t {
      checks_.push_back(rec.CurrentPage());
      for (int page : failing)
        if (page == rec.CurrentPage()) return 1;
      return 0;
    };
  }
  std::vector<int> checks_;
};

TEST_F(FootPageTest, EveryItemTypedWithTheItemsThatAppear) {
  const std::string script =
      "type 2\nkey Enter\ntype 2.5\nkey Enter\ntype 5\nkey Enter\ntype 5.5\nkey Enter\n"
      "type 4\nkey Enter\ndump span\ntype 4.5\nkey Enter\ntype 0.2\nkey Enter\ntype 2.75\nkey Enter\n"
      "dump below\ntype 12\nkey Enter\ntype III\nkey Enter\ntype 25\nkey Enter\ntype S\nkey Enter\n"
      "type G\nkey Enter\ntype 30\nkey Enter\ndump page\nkey PgDn\n";
  const console::ScriptedResult r = Run(script, [] {
    Mwein rec = TwoWalls();
    std::int32_t code = 1;
    Mwmsk5(rec, code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(rec.PageTabChoice(), 0);
    EXPECT_FLOAT_EQ(rec.NeighbourValue7(2, 1), 2);
    EXPECT_FLOAT_EQ(rec.NeighbourValue4(2, 1), 2.5f);
    EXPECT_FLOAT_EQ(rec.NeighbourValue5(2, 1), 5);
    EXPECT_FLOAT_EQ(rec.NeighbourValue6(2, 1), 5.5f);
    EXPECT_FLOAT_EQ(rec.NeighbourValue8(2, 1), 4);
    EXPECT_FLOAT_EQ(rec.NeighbourValue9(2, 1), 4.5f);
    EXPECT_FLOAT_EQ(rec.CeilingThickness(2, 1), 0.2f);
    EXPECT_FLOAT_EQ(rec.NeighbourHeight(2, 1), 2.75f);
    EXPECT_EQ(rec.NeighbourClass(2, 1), 12);
    EXPECT_EQ(rec.NeighbourGroup(2, 1), 4);  // "III"
    EXPECT_EQ(rec.NeighbourPercent(2, 1), 25);
    EXPECT_EQ(rec.NeighbourCodeA(2, 1), 'S');
    EXPECT_EQ(rec.NeighbourCodeB(2, 1), 'G');
    EXPECT_FLOAT_EQ(rec.NeighbourThickness(2, 1), 0.30f);
    // The head data stay as they were.
    EXPECT_FLOAT_EQ(rec.NeighbourValue7(1, 1), 0);
  });
  EXPECT_EQ(r.beeps, 0);
  // The left support letter appears with the left span; the right one and
  // the items of the wall below are blank while their span and wall are 0.
  EXPECT_EQ(DumpRow(Dump("span"), 16).substr(60, 1), "S");
  EXPECT_EQ(DumpRow(Dump("span"), 17).substr(60, 1), " ");
  EXPECT_EQ(DumpRow(Dump("span"), 19).substr(57, 5), "     ");
  EXPECT_NE(DumpRow(Dump("below"), 7).find("Steinfestigkeit unten:"), std::string::npos) << Dump("below");
  const std::string page = Dump("page");
  EXPECT_EQ(DumpRow(page, 16).substr(60, 1), "S") << page;
  EXPECT_EQ(DumpRow(page, 17).substr(60, 1), "G");
  EXPECT_EQ(DumpRow(page, 7).substr(64, 2), "12");
  EXPECT_NE(DumpRow(page, 7).find("Steinfestigkeit unten:"), std::string::npos);
  EXPECT_NE(DumpRow(page, 9).find("III"), std::string::npos);
  EXPECT_NE(DumpRow(page, 19).find(" 30.0"), std::string::npos);
}

// A wall below that goes away takes its thickness with it.
TEST_F(FootPageTest, NoWallBelowClearsItsThickness) {
  Run("key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 0\nkey Enter\n"
      "dump gone\nkey Esc\n",
      [] {
        Mwein rec = TwoWalls();
        rec.NeighbourHeight(2, 1) = 2.5f;
        rec.NeighbourThickness(2, 1) = 0.24f;
        rec.NeighbourClass(2, 1) = 12;
        std::int32_t code = 1;
        Mwmsk5(rec, code);
        EXPECT_EQ(code, 3);
        EXPECT_FLOAT_EQ(rec.NeighbourHeight(2, 1), 0);
        EXPECT_FLOAT_EQ(rec.NeighbourThickness(2, 1), 0);
      });
  const std::string gone = Dump("gone");
  EXPECT_EQ(DumpRow(gone, 7).substr(64, 2), "  ") << gone;
  EXPECT_EQ(DumpRow(gone, 9).substr(54, 6), "      ");
  EXPECT_EQ(DumpRow(gone, 19).substr(57, 5), "     ");
}

// The stone class of the wall below: only an available entry of its list,
// and only a class its mortar allows (message -30 for type 1, -89 for 2);
// a wall of type 2 given by class takes a class text of its list.
TEST_F(FootPageTest, MasonryOfTheWallBelow) {
  struct Case {
    const char* name;
    int type, classText;
    const char* script;  // from item 9
    std::vector<std::int32_t> messages;
    int beeps;
    int stoneClass;
    const char* text;
  };
  const Case cases[] = {
      {"a class of the list", 1, 0, "type 20\nkey Enter", {}, 0, 20, "M  5 "},
      {"no entry's value, then one", 1, 0, "type 3\nkey Enter\ntype 6\nkey Enter", {}, 1, 6, "M  5 "},
      {"to be dimensioned is not offered", 1, 0, "type 0\nkey Enter\ntype 6\nkey Enter", {}, 0, 6, "M  5 "},
      {"class 8 not for type 2", 2, 0, "type 8\nkey Enter", {}, 0, 12, "M  5 "},
      // The message comes with its beep.
      {"not allowed with mortar III", 1, 0, "type 2\nkey Enter\ntype 4\nkey Enter", {-30}, 1, 4, "M  5 "},
      {"not allowed with mortar III, type 2", 2, 0, "type 2\nkey Enter\ntype 28\nkey Enter", {-89}, 1, 28, "M  5 "},
      {"class text of the list", 2, 1, "type M 11\nkey Enter", {}, 0, 12, "M 11 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    const console::ScriptedResult r = Run(std::string(c.script) + "\nkey Esc\n", [&] {
      Mwein rec = TwoWalls();
      rec.WallType(1) = c.type;
      rec.ClassTextFlag(1) = c.classText;
      rec.NeighbourHeight(2, 1) = 2.5f;
      rec.NeighbourThickness(2, 1) = 0.24f;
      rec.NeighbourClass(2, 1) = 12;
      rec.NeighbourGroup(2, 1) = 4;
      rec.NeighbourClassText(2, 1) = Text<5>("M  5 ");
      rec.ResumeMode() = -1;  // straight to the masonry
      rec.ResumeKeep() = 1;
      std::int32_t code = 1;
      Mwmsk5(rec, code);
      EXPECT_EQ(rec.NeighbourClass(2, 1), c.stoneClass);
      EXPECT_EQ(rec.NeighbourClassText(2, 1).view(), c.text);
    });
    EXPECT_EQ(shown_, c.messages);
    EXPECT_EQ(r.beeps, c.beeps);
  }
}

// Walls without a foot page: forward runs the checks of the pages before,
// every other way passes on at once.
TEST_F(FootPageTest, SkippedForWallsWithoutAFoot) {
  struct Case {
    std::int32_t incoming;
    double thickness2;  // of wall 2: 0.1 fails the dimensions
    std::vector<int> checks;
    int choice, keep;
  };
  const Case cases[] = {
      {1, 0.24, {3}, 0, 0},
      {0, 0.10, {3}, 2, 1},
      {4, 0.10, {}, 0, 0},
      {2, 0.10, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.incoming);
    checks_.clear();
    Run("", [&] {
      RecordNeighbourChecks({});
      Mwein rec = TwoWalls();
      rec.EarthSwitch(1) = 1;
      rec.WallType(2) = -1;
      rec.WallThickness(2) = static_cast<float>(c.thickness2);
      std::int32_t code = c.incoming;
      Mwmsk5(rec, code);
      EXPECT_EQ(code, c.incoming);
      EXPECT_EQ(rec.PageTabChoice(), c.choice);
      EXPECT_EQ(rec.ResumeKeep(), c.keep);
    });
    EXPECT_EQ(checks_, c.checks);
  }
}

// The page left forward: the foot data of all walls, then the head data,
// then the dimensions; the first fault decides where the input goes on.
TEST_F(FootPageTest, FinalCheckChain) {
  struct Case {
    const char* name;
    std::vector<int> failing;  // pages whose check fails
    double thickness2;
    const char* script;
    std::vector<int> checks;
    int choice, keep;
  };
  const Case cases[] = {
      {"all pass", {}, 0.24, "key PgDn\nkey PgDn", {5, 3}, 0, 0},
      {"foot data: the page stays", {5}, 0.24, "key PgDn\nkey PgDn\nkey Esc", {5}, 0, 0},
      {"head data: back to the wall above", {3}, 0.24, "key PgDn\nkey PgDn", {5, 3}, 1, 1},
      {"dimensions: back to step 3", {}, 0.10, "key PgDn\nkey PgDn", {5, 3}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    checks_.clear();
    Run(std::string(c.script) + "\n", [&] {
      RecordNeighbourChecks(c.failing);
      Mwein rec = TwoWalls();
      rec.WallThickness(2) = static_cast<float>(c.thickness2);
      std::int32_t code = 1;
      Mwmsk5(rec, code);
      EXPECT_EQ(rec.PageTabChoice(), c.choice);
      EXPECT_EQ(rec.ResumeKeep(), c.keep);
    });
    EXPECT_EQ(checks_, c.checks);
  }
}

}  // namespace
}  // namespace vx::masonry
