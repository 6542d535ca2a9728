// The dimensions page of the separate walls headless: both passes of every
// field from a prepared record by a script of keys, the refused values with
// their messages, the fields that do not apply, the closing check that sends
// the cursor to the faulty field of another wall, and the ways out.
#include "masonry/input/draw/dimension_pages.h"

#include "masonry/input/draw/input_routines.h"
#include "masonry/input/draw/tests/page_fixture.h"

namespace vx::masonry {
namespace {

using namespace pagetest;
using DimensionsPageTest = PageTest;

// Two separate walls that pass every check of the page.
Mwein TwoWalls() {
  Mwein rec = Prepared(0, 2);
  for (int w = 1; w <= 2; ++w) {
    rec.WallLength(w) = 4;
    rec.WallHeight(w) = 2.5f;
    rec.WallThickness(w) = 0.24f;
    rec.MortarGroup(w) = 3;
    rec.Code(w) = 'I';
  }
  rec.TabRedraw() = 1;
  return rec;
}

const char* const kAllFields =
    "type 2,75\nkey Enter\ntype 4,5\nkey Enter\ntype 24\nkey Enter\ntype 18\nkey Enter\n"
    "type 0,5\nkey Enter\ntype 40\nkey Enter\ntype 60\nkey Enter\n";

TEST_F(DimensionsPageTest, EveryFieldTypedAndTheWallsChecked) {
  Run(std::string(kAllFields) + "dump page\nkey PgDn\n", [] {
    Mwein rec = TwoWalls();
    std::int32_t code = 1;
    Mwmsk4(rec, code);
    EXPECT_EQ(code, 1);
    EXPECT_FLOAT_EQ(rec.WallHeight(1), 2.75f);
    EXPECT_FLOAT_EQ(rec.WallLength(1), 4.5f);
    EXPECT_FLOAT_EQ(rec.WallThickness(1), 0.24f);
    EXPECT_FLOAT_EQ(rec.WallWord22(1), 18.0f);
    EXPECT_FLOAT_EQ(rec.WallWord23(1), 0.5f);
    EXPECT_EQ(rec.WallPercentPair(1), 40);
    EXPECT_EQ(rec.WallPercentPair(2), 60);
    EXPECT_EQ(rec.WallPercentPair(3), 0);
    EXPECT_EQ(rec.CurrentPage(), 4);
    EXPECT_EQ(rec.RedrawMode(), 4);
  });
  const std::string page = Dump("page");
  EXPECT_NE(DumpRow(page, 14).find(" 2.750"), std::string::npos) << page;
  EXPECT_NE(DumpRow(page, 9).find(" 24.0"), std::string::npos);
  EXPECT_NE(DumpRow(page, 19).find(" 60"), std::string::npos);
  EXPECT_NE(DumpRow(page, 23).find("Wand A"), std::string::npos);
}

// Each refused value shows its message and the field is edited again; the
// value typed next is taken.
TEST_F(DimensionsPageTest, RefusedValuesAreEditedAgain) {
  struct Case {
    const char* name;
    std::function<void(Mwein&)> prepare;  // wall 1
    const char* script;                   // from the height field
    std::vector<std::int32_t> messages;
    std::function<void(const Mwein&)> check;
  };
  const Case cases[] = {
      {"height 0", {}, "type 0\nkey Enter\ntype 3\nkey Enter", {-9},
       [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallHeight(1), 3); }},
      {"basement lower than its fill", [](Mwein& r) { r.EarthSwitch(1) = 1; r.FillHeight(1) = 2.2f; },
       "type 2,1\nkey Enter\ntype 2,2\nkey Enter", {-25}, [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallHeight(1), 2.2f); }},
      {"simplified higher than 20 m", [](Mwein& r) { r.WallType(1) = -1; r.WallThickness(1) = 0.3f; },
       "type 21\nkey Enter\ntype 3\nkey Enter", {-96}, [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallHeight(1), 3); }},
      {"simplified outside its category", [](Mwein& r) { r.WallType(1) = -1; r.WallThickness(1) = 0.115f; },
       "type 2,8\nkey Enter\ntype 2,75\nkey Enter", {-5},
       [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallHeight(1), 2.75f); }},
      {"simplified basement higher than 2.6 m",
       [](Mwein& r) { r.WallType(1) = -1; r.EarthSwitch(1) = 1; r.WallThickness(1) = 0.3f; },
       "type 2,7\nkey Enter\ntype 2,6\nkey Enter", {-102}, [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallHeight(1), 2.6f); }},
      {"length 0", {}, "key Enter\ntype 0\nkey Enter\ntype 6\nkey Enter", {-9},
       [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallLength(1), 6); }},
      {"11.4 cm refused, 11.5 cm taken", {}, "key Enter\nkey Enter\ntype 11,4\nkey Enter\ntype 11,5\nkey Enter",
       {-7}, [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallThickness(1), 0.115f); }},
      {"simplified basement thinner than 24 cm",
       [](Mwein& r) { r.WallType(1) = -1; r.EarthSwitch(1) = 1; r.Code(1) = 'e'; },
       "key Enter\nkey Enter\ntype 17,5\nkey Enter\ntype 30\nkey Enter", {-102},
       [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallThickness(1), 0.3f); }},
      {"negative self-weight", {}, "key Enter\nkey Enter\nkey Enter\ntype -1\nkey Enter\ntype 19\nkey Enter",
       {-10}, [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallWord22(1), 19); }},
      {"fixity above 100 %", {},
       "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 101\nkey Enter\ntype 100\nkey Enter",
       {-24}, [](const Mwein& r) { EXPECT_EQ(r.WallPercentPair(1), 100); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    Run(std::string(c.script) + "\nkey Esc\n", [&] {
      Mwein rec = TwoWalls();
      if (c.prepare) c.prepare(rec);
      std::int32_t code = 1;
      Mwmsk4(rec, code);
      EXPECT_EQ(code, 3);
      c.check(rec);
    });
    EXPECT_EQ(shown_, c.messages);
  }
}

// A simplified or free-standing wall has no fixity fields: their area is
// cleared and the key bar follows the second self-weight value.
TEST_F(DimensionsPageTest, NoFixitiesForSimplifiedWalls) {
  Run("key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ndump keybar\nkey PgDn\n", [] {
    Mwein rec = TwoWalls();
    rec.WallType(1) = -1;
    rec.WallPercentPair(1) = 33;
    std::int32_t code = 1;
    Mwmsk4(rec, code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(rec.WallPercentPair(1), 33);
  });
  const std::string page = Dump("keybar");
  EXPECT_EQ(DumpRow(page, 18).substr(41, 35), std::string(35, ' ')) << page;
  EXPECT_EQ(DumpRow(page, 19).substr(41, 35), std::string(35, ' '));
}

// A fault of wall B found when wall A is left forward: B becomes current, the
// page shows it and the cursor stands on B's faulty field.
TEST_F(DimensionsPageTest, ClosingCheckSendsTheCursorToTheFaultOfAnotherWall) {
  Run("key PgDn\nkey PgDn\ndump fault\ntype 30\nkey Enter\nkey PgDn\nkey PgDn\n", [&] {
    Mwein rec = TwoWalls();
    rec.WallThickness(2) = 0.10f;
    std::int32_t code = 1;
    Mwmsk4(rec, code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(rec.CurrentWall(), 2);
    EXPECT_FLOAT_EQ(rec.WallThickness(2), 0.30f);
    EXPECT_FLOAT_EQ(rec.WallThickness(1), 0.24f);
    EXPECT_EQ(rec.ResumeMode(), 0);
  });
  EXPECT_EQ(shown_, std::vector<std::int32_t>{-7});
  EXPECT_NE(DumpRow(Dump("fault"), 23).find("Wand B"), std::string::npos) << Dump("fault");
}

// Leaving: Esc from a field or the key bar gives 3, page up from the height
// gives 5, a page button the page it names.
TEST_F(DimensionsPageTest, WaysOutOfThePage) {
  struct Case {
    const char* script;
    std::int32_t code, choice;
  };
  const Case cases[] = {
      {"key Esc", 3, 0},
      {"key PgUp", 5, 0},
      {"key Alt+u", 4, 3},
      {"click 23 23", 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Run(std::string(c.script) + "\n", [&] {
      Mwein rec = TwoWalls();
      std::int32_t code = 1;
      Mwmsk4(rec, code);
      EXPECT_EQ(code, c.code);
      EXPECT_EQ(rec.PageTabChoice(), c.choice);
    });
  }
}

// The table of the program holds the page.
TEST(DimensionsPageRoutine, IsTheDefaultOfItsEntry) {
  Mwein rec;
  EXPECT_NE(DefaultInputRoutines().Mwmsk4.target<void (*)(Mwein&, std::int32_t&)>(), nullptr);
}

}  // namespace
}  // namespace vx::masonry
