// The walls page of the wall system headless: the length, height, thickness
// and wall code of the current wall by a script of keys, the refused values
// with their messages, the ways PgDn takes, the picture button and the
// check of all walls when the page is left forward.
#include "masonry/input/draw/system_walls.h"

#include "masonry/input/draw/input_routines.h"
#include "masonry/input/draw/tests/page_fixture.h"

namespace vx::masonry {
namespace {

using namespace pagetest;
using SystemWallsPageTest = PageTest;

// Two walls of a wall system that pass the check of all walls.
Mwein TwoWalls() {
  Mwein rec = Prepared(1, 2);
  for (int w = 1; w <= 2; ++w) {
    rec.WallLength(w) = 4;
    rec.WallHeight(w) = 2.5f;
    rec.WallThickness(w) = 0.24f;
    rec.Code(w) = 'I';
  }
  rec.TabRedraw() = 1;
  return rec;
}

// Wall 1 with two openings: piers and widths 0.5 + 1.5 and 0.7 + 1.5 (4.2 in
// all), the higher ending at 1.8.
void WithOpenings(Mwein& rec) {
  rec.WallLength(1) = 5;
  rec.OpeningCount(1) = 2;
  rec.OpeningPier(1, 1) = 0.5f;
  rec.OpeningWidth(1, 1) = 1.5f;
  rec.OpeningSill(1, 1) = 0.8f;
  rec.OpeningHeight(1, 1) = 1.0f;
  rec.OpeningPier(2, 1) = 0.7f;
  rec.OpeningWidth(2, 1) = 1.5f;
  rec.OpeningSill(2, 1) = 0.0f;
  rec.OpeningHeight(2, 1) = 1.8f;
}

TEST_F(SystemWallsPageTest, TypedValuesAreStoredAndTheWallsChecked) {
  Run("type 6,25\nkey Enter\ntype 2,75\nkey Enter\ntype 30\nkey Enter\ndump page\nkey PgDn\nkey PgDn\nkey PgDn\n",
      [] {
    Mwein rec = TwoWalls();
    std::int32_t code = 1;
    Mwmsk1(rec, code);
    EXPECT_EQ(code, 1);
    EXPECT_FLOAT_EQ(rec.WallLength(1), 6.25f);
    EXPECT_FLOAT_EQ(rec.WallHeight(1), 2.75f);
    EXPECT_FLOAT_EQ(rec.WallThickness(1), 0.30f);
    EXPECT_FLOAT_EQ(rec.WallLength(2), 4.0f);
    EXPECT_EQ(rec.CurrentPage(), 1);
  });
  const std::string page = Dump("page");
  EXPECT_NE(DumpRow(page, 13).find(" 6.250"), std::string::npos) << page;
  EXPECT_NE(DumpRow(page, 15).find(" 2.750"), std::string::npos) << page;
  EXPECT_NE(DumpRow(page, 17).find(" 30.0"), std::string::npos) << page;
  EXPECT_NE(page.find("Laenge m"), std::string::npos) << page;
}

// Each refused value shows its message and the field is edited again; the
// value typed next is taken.
TEST_F(SystemWallsPageTest, RefusedValuesAreEditedAgain) {
  struct Case {
    const char* name;
    std::function<void(Mwein&)> prepare;  // wall 1
    const char* script;                   // from the length field
    std::vector<std::int32_t> messages;
    std::function<void(const Mwein&)> check;
  };
  const Case cases[] = {
      {"length 0", {}, "type 0\nkey Enter\ntype 3\nkey Enter", {-9},
       [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallLength(1), 3); }},
      {"shorter than the openings", WithOpenings, "type 4\nkey Enter\ntype 4,2\nkey Enter", {-4},
       [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallLength(1), 4.2f); }},
      {"longer never checks the tables", [](Mwein& r) { WithOpenings(r); r.WallLength(1) = 3; },
       "type 4\nkey Enter", {}, [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallLength(1), 4); }},
      {"shorter than the left cross walls",
       [](Mwein& r) {
         r.CrossWallRowsLeft(1, 1) = 1;
         r.CrossWallRowsLeft(2, 1) = 1;
         r.CrossWallSide(1, 1) = 'L';
         r.CrossWallDistance(1, 1) = 3.0f;
         r.CrossWallThickness(1, 1) = 0.24f;
       },
       "type 3\nkey Enter\ntype 3,24\nkey Enter", {-2},
       [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallLength(1), 3.24f); }},
      {"lower than an opening needs", WithOpenings, "key Enter\ntype 1,9\nkey Enter\ntype 1,925\nkey Enter",
       {-65}, [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallHeight(1), 1.925f); }},
      {"higher never checks the openings", [](Mwein& r) { WithOpenings(r); r.WallHeight(1) = 1.0f; },
       "key Enter\ntype 1,2\nkey Enter", {}, [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallHeight(1), 1.2f); }},
      {"simplified wall outside its category",
       [](Mwein& r) { r.WallType(1) = -1; r.WallThickness(1) = 0.115f; },
       "key Enter\ntype 2,8\nkey Enter\ntype 2,5\nkey Enter", {-5},
       [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallHeight(1), 2.5f); }},
      {"11.4 cm refused, 11.5 cm taken", {}, "key Enter\nkey Enter\ntype 11,4\nkey Enter\ntype 11,5\nkey Enter",
       {-7}, [](const Mwein& r) { EXPECT_FLOAT_EQ(r.WallThickness(1), 0.115f); }},
      {"wall code of a simplified wall", [](Mwein& r) { r.WallType(1) = -1; },
       "key Enter\nkey Enter\nkey Enter\ntype e\nkey Enter", {},
       [](const Mwein& r) { EXPECT_EQ(r.Code(1), 'e'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    Run(std::string(c.script) + "\nkey Esc\n", [&] {
      Mwein rec = TwoWalls();
      if (c.prepare) c.prepare(rec);
      std::int32_t code = 1;
      Mwmsk1(rec, code);
      EXPECT_EQ(code, 3);
      c.check(rec);
    });
    EXPECT_EQ(shown_, c.messages);
  }
}

// PgDn in the length field goes to the page end, in the height and
// thickness fields to the cross walls and through the tables to the end;
// back from the page end comes through the tables and the fields.
TEST_F(SystemWallsPageTest, PageDownAndBack) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"from the length", "key PgDn\ndump end\n"},
      {"from the height", "key Enter\nkey PgDn\nkey PgDn\nkey PgDn\ndump end\n"},
      {"from the thickness", "key Enter\nkey Enter\nkey PgDn\nkey PgDn\nkey PgDn\ndump end\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back from the page end goes through the empty rows of the tables and
    // the wall code (cleared for a wall of type 1) to the thickness; PgDn
    // in a table goes on to the next table, then to the page end.
    Run(std::string(c.script) + "key Up\nkey Up\nkey Up\ntype 36,5\nkey Enter\nkey PgDn\nkey PgDn\nkey PgDn\n", [] {
      Mwein rec = TwoWalls();
      std::int32_t code = 1;
      Mwmsk1(rec, code);
      EXPECT_EQ(code, 1);
      EXPECT_FLOAT_EQ(rec.WallThickness(1), 0.365f);
      EXPECT_FLOAT_EQ(rec.WallLength(1), 4);
      EXPECT_FLOAT_EQ(rec.WallHeight(1), 2.5f);
    });
    EXPECT_EQ(DumpRow(Dump("end"), 13).find("6.250"), std::string::npos);
  }
}

// Leaving forward with no wall counted shows -8 and keeps the page; the
// picture button on a new wall not yet counted shows -1.
TEST_F(SystemWallsPageTest, NoWallAndThePictureOfANewWall) {
  Run("key PgDn\nkey PgDn\nclick 74 23\nkey Esc\n", [] {
    Mwein rec = TwoWalls();
    rec.WallCount() = 0;
    std::int32_t code = 1;
    Mwmsk1(rec, code);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(rec.FramePending(), 0);
  });
  EXPECT_EQ(shown_, (std::vector<std::int32_t>{-8, -1}));
}

// The picture button shows the wall's picture in place of the fields and
// brings them back; a fault of wall B found by the check makes B current
// and the page runs again on it.
TEST_F(SystemWallsPageTest, PictureAndTheCheckOfAllWalls) {
  int pictures = 0;
  inputRoutines().Mwgrafik = [&](Mwein&) { ++pictures; };
  Run("click 74 23\ndump picture\nclick 74 23\nkey PgDn\nkey PgDn\ntype 30\nkey Enter\nkey PgDn\nkey PgDn\nkey PgDn\nkey PgDn\n",
      [&] {
    Mwein rec = TwoWalls();
    rec.WallThickness(2) = 0;
    std::int32_t code = 1;
    Mwmsk1(rec, code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(rec.FramePending(), 0);
    EXPECT_EQ(rec.CurrentWall(), 2);
    EXPECT_FLOAT_EQ(rec.WallThickness(2), 0.30f);
  });
  ResetInputRoutines();
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(DumpRow(Dump("picture"), 13).find(" 4.000"), std::string::npos);
}

// The copy button: with no other wall -11; with three walls and wall 2
// current the window offers A and C, and C's page is copied into B.
TEST_F(SystemWallsPageTest, CopyButtonCopiesThePageFromAnotherWall) {
  Run("click 5 23\nkey Esc\n", [] {
    Mwein rec = TwoWalls();
    rec.WallCount() = 1;
    std::int32_t code = 1;
    Mwmsk1(rec, code);
  });
  EXPECT_EQ(shown_, std::vector<std::int32_t>{-11});
  shown_.clear();
  Run("click 5 23\ndump window\nclick 42 14\ndump copied\nkey Esc\n", [] {
    Mwein rec = TwoWalls();
    rec.WallCount() = 3;
    rec.WallName(3) = Text<11>("Wand C");
    rec.WallLength(3) = 7;
    rec.OpeningCount(3) = 1;
    rec.OpeningPier(1, 3) = 0.5f;
    rec.CurrentWall() = 2;
    std::int32_t code = 1;
    Mwmsk1(rec, code);
    EXPECT_FLOAT_EQ(rec.WallLength(2), 7.0f);
    EXPECT_EQ(rec.OpeningCount(2), 1);
    EXPECT_FLOAT_EQ(rec.OpeningPier(1, 2), 0.5f);
    EXPECT_EQ(rec.WallName(2), Text<11>("Wand B"));
  });
  EXPECT_TRUE(shown_.empty());
  const std::string row14 = DumpRow(Dump("window"), 14);
  EXPECT_EQ(row14.substr(35, 3), " A ") << Dump("window");
  EXPECT_EQ(row14.substr(40, 3), " C ") << row14;
  EXPECT_NE(DumpRow(Dump("window"), 12).find("Wand kopieren von Wand:"), std::string::npos);
  EXPECT_NE(DumpRow(Dump("copied"), 13).find(" 7.000"), std::string::npos) << Dump("copied");
}

// The delete button of the walls page removes the current wall after its
// window is confirmed; cancelled, or for a wall of the wall-system table,
// nothing changes.
TEST_F(SystemWallsPageTest, DeleteButtonRemovesTheCurrentWall) {
  struct Case {
    const char* name;
    int systemRowWall;
    const char* script;
    int walls;
    std::vector<std::int32_t> messages;
  };
  const Case cases[] = {
      {"confirmed", 0, "click 10 23\ndump window\nclick 31 14\n", 2, {}},
      {"cancelled", 0, "click 10 23\nclick 45 14\n", 3, {}},
      {"named by the wall-system table", 2, "click 10 23\n", 3, {-99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    Run(std::string(c.script) + "key Esc\n", [&] {
      Mwein rec = TwoWalls();
      rec.WallCount() = 3;
      rec.WallName(3) = Text<11>("Wand C");
      rec.WallLength(3) = 7;
      rec.CurrentWall() = 2;
      rec.SystemRowCount() = c.systemRowWall != 0 ? 1 : 0;
      rec.SystemRowWall(1) = c.systemRowWall;
      std::int32_t code = 1;
      Mwmsk1(rec, code);
      EXPECT_EQ(code, 3);
      EXPECT_EQ(rec.WallCount(), c.walls);
      if (c.walls == 2) {
        EXPECT_EQ(rec.WallName(2), Text<11>("Wand C"));
        EXPECT_FLOAT_EQ(rec.WallLength(2), 7.0f);
        EXPECT_EQ(rec.WallName(3), Text<11>(""));
      } else {
        EXPECT_EQ(rec.WallName(2), Text<11>("Wand B"));
      }
    });
    EXPECT_EQ(shown_, c.messages);
  }
  EXPECT_NE(DumpRow(Dump("window"), 12).find("Wand loeschen:"), std::string::npos) << Dump("window");
  EXPECT_NE(DumpRow(Dump("window"), 12).find("B    Wand B"), std::string::npos) << Dump("window");
}

}  // namespace
}  // namespace vx::masonry
