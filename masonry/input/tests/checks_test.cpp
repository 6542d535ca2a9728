/*
 * Runs the wall, load, support and dimension checks on small records and compares what they
 * return, display and leave in the record. A helper builds a valid record, a case changes one
 * thing in it, and the check gets the record together with a RecordingDisplay that keeps the
 * messages in call order. Tables hold the expected message and, for wall checks, the row and
 * column the cursor should resume at. Most limits are pinned by a failing and a passing value
 * close together. Some tests call a check again on the same record, so their later expectations
 * depend on the state left by the earlier call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "masonry/input/checks.h"
#include "masonry/input/rules.h"
#include "test_support.h"

namespace vx::masonry {
namespace {

using testing::AddCrossWall;
using testing::AddOpening;
using testing::NewRecord;
using testing::RecordingDisplay;
using testing::SetWall;

// A and B repeat the two values of kColumns so that expected cursor columns can be written as
// offsets. A pier fault at A + 2 is column 4 and a cross wall thickness fault at B + 12 is column
// 52. Change both lines together, or every offset in the tables is wrong.
constexpr TableColumns kColumns{2, 40};
constexpr int A = 2, B = 40;

TEST(ValueTests, MwerrlAndMwerrlNonNegUseTheSignTest) {
  struct Case {
    float value;
    bool positiveFails, negativeFails;
  };
  // The sign test has a dead band around zero: 0.000005 of either sign counts as zero, while
  // 0.00002 counts as a real value. Zero therefore fails Mwerrl but passes MwerrlNonNeg, and
  // -0.00002 fails both.
  const Case cases[] = {{0.000005f, true, false}, {-0.000005f, true, false}, {0.00002f, false, false},
                        {-0.00002f, true, true},  {0.0f, true, false},       {3.0f, false, false}};
  for (const Case& c : cases) {
    RecordingDisplay d;
    EXPECT_EQ(Mwerrl(c.value, -9, d), c.positiveFails) << c.value;
    EXPECT_EQ(MwerrlNonNeg(c.value, -10, d), c.negativeFails) << c.value;
    // Both functions write to the same display, so the order of the calls is checked too: -0.00002
    // must leave -9 first and -10 second, and 3.0 must leave nothing.
    std::vector<int> shown;
    for (const auto& s : d.shown) shown.push_back(s.a);
    std::vector<int> want;
    if (c.positiveFails) want.push_back(-9);
    if (c.negativeFails) want.push_back(-10);
    EXPECT_EQ(shown, want) << c.value;
  }
}

TEST(ValueTests, EinwinCursorInsideARectangle) {
  struct Case {
    int state, row, column, inside;
  };
  // The rectangle starts at row 10, column 20 and its far edges count as inside: rows 10 to 12 and
  // columns 20 to 25. Row 13 or column 26 is outside. State 1 gives 0 even for row 11, column 22,
  // which is inside for state 0.
  const Case cases[] = {{2, 12, 25, 1}, {2, 13, 25, 0}, {2, 10, 20, 1}, {2, 9, 20, 0},
                        {2, 12, 26, 0}, {0, 11, 22, 1}, {1, 12, 25, 0}, {1, 11, 22, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Einwin(10, 20, 2, 5, c.state, c.row, c.column), c.inside)
        << c.state << " " << c.row << " " << c.column;
}

TEST(SupportCodes, Lager_te) {
  struct Case {
    float v1;
    char c1;
    float v2;
    char c2;
    int result;
  };
  // The result tells which of the two values counts, 0 meaning neither. With 1.0 K and 2.0 N both
  // would qualify and the first wins. A nonzero first value with code S blocks the second: 1.0 S
  // with 2.0 K gives 0, but 0 S with 2.0 K gives 2. A value of 0.000005 is treated as zero, so its
  // K has no effect.
  const Case cases[] = {{0, 'N', 0, 'K', 0},     {2.0f, 'K', 0, 'S', 1},   {0, 'S', 1.0f, 'N', 2},
                        {1.0f, 'K', 2.0f, 'N', 1}, {1.0f, 'S', 2.0f, 'K', 0}, {1.5f, 'N', 0, 'S', 1},
                        {0, 'S', 2.0f, 'K', 2},  {0.000005f, 'K', 0, 'S', 0}, {1.0f, 'G', 0, 'K', 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Lager_te(c.v1, c.c1, c.v2, c.c2), c.result)
        << c.v1 << c.c1 << " " << c.v2 << c.c2;
}

// One wall that passes every rule of M1test: 4.0 long, 2.5 high, 0.24 thick.
Mwein GoodWall(int type = 1, char code = 'I') {
  Mwein rec = NewRecord();
  SetWall(rec, 1, 4.0f, 2.5f, 0.24f, type, code);
  return rec;
}

// One table row for RunWallCases: a change to the good wall and the outcome expected of M1test.
// When message is 0 the three fields after it are not compared.
struct WallCase {
  const char* what;
  std::function<void(Mwein&)> change;
  int message;  // 0: passes
  // The second number passed to the display with the message, for example 63 with -64 or 61 with
  // -62; 0 for messages that carry none.
  int second;
  int row;
  int column;
};

// Runs each case on a fresh good wall and a fresh display, so a change in one case cannot reach
// the next. Only the first message is compared, which means a case pins down which rule fires
// first when its change breaks several.
void RunWallCases(const std::vector<WallCase>& cases) {
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.what);
    Mwein rec = GoodWall();
    c.change(rec);
    RecordingDisplay d;
    int changed = -1;
    const int result = M1test(rec, d, kColumns, changed);
    // A passing case must also leave the display empty, so a message shown alongside a result of 0
    // fails the test. The cursor fields are not looked at here.
    if (c.message == 0) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(d.shown.empty()) << d.first();
      continue;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(d.first(), c.message);
    EXPECT_EQ(d.firstSecond(), c.second);
    EXPECT_EQ(rec.ResumeRow(), c.row);
    EXPECT_EQ(rec.ResumeColumn(), c.column);
    EXPECT_EQ(rec.ResumeMode(), 1);
  }
}

TEST(WallCheck, DimensionsCategoryAndCrossSection) {
  // The smallest cross-section is bracketed by 1.5 x 0.026 = 0.039, which fails, and 1.5 x 0.027 =
  // 0.0405, which passes. The same 0.039 on a wall of type -1 gives -5 instead, so the rule for
  // that type comes before the area rule. Piers are held to the area as well: 0.3 x 0.12 = 0.036
  // fails, and in the last case the 0.3 is what remains of the wall, 4.0 - 1.0 - 2.7.
  RunWallCases({
      {"good wall", [](Mwein&) {}, 0, 0, 0, 0},
      {"no length", [](Mwein& r) { r.WallLength(1) = 0; }, -9, 0, 13, 5},
      {"no height", [](Mwein& r) { r.WallHeight(1) = 0.000005f; }, -9, 0, 15, 5},
      {"no thickness", [](Mwein& r) { r.WallThickness(1) = -0.1f; }, -7, 0, 17, 5},
      {"0.039 m2", [](Mwein& r) { r.WallLength(1) = 1.5f; r.WallThickness(1) = 0.026f; }, -122, 0, 13, 5},
      {"0.0405 m2", [](Mwein& r) { r.WallLength(1) = 1.5f; r.WallThickness(1) = 0.027f; }, 0, 0, 0, 0},
      {"simplified wall too thin for its code",
       [](Mwein& r) { r.WallLength(1) = 1.5f; r.WallThickness(1) = 0.026f; r.WallType(1) = -1; },
       -5, 0, 15, 5},
      {"simplified z wall too high",
       [](Mwein& r) { r.WallThickness(1) = 0.175f; r.WallHeight(1) = 2.8f; r.WallType(1) = -1; r.Code(1) = 'z'; },
       -5, 0, 15, 5},
      {"pier of 0.3 x 0.12",
       [](Mwein& r) { r.WallThickness(1) = 0.12f; AddOpening(r, 1, 0.3f, 0, 1.0f, 2.0f); }, -122, 0, 11, A + 2},
      {"last pier of 0.3 x 0.12",
       [](Mwein& r) { r.WallThickness(1) = 0.12f; AddOpening(r, 1, 1.0f, 0, 2.7f, 2.0f); }, -122, 0, 11, A + 2},
  });
}

TEST(WallCheck, CrossWallRows) {
  // The distance of a cross wall counts from the far face of the one before it on the same side:
  // 1.0 + 0.24 + 2.52 + 0.24 = 4.0 puts the second exactly at the wall end, where a value after it
  // is refused. Distance 0 is allowed for the first row of each side but not for a second one. The
  // least thickness grows with the wall: 0.12 passes 0.115 yet fails on a wall of 0.365, where
  // 0.122 is enough.
  RunWallCases({
      {"cross wall 0.10 on 0.24", [](Mwein& r) { AddCrossWall(r, 1, 'L', 1.0f, 0.10f); }, -100, 0, 11, B + 12},
      {"cross wall 0.115 on 0.24", [](Mwein& r) { AddCrossWall(r, 1, 'L', 1.0f, 0.115f); }, 0, 0, 0, 0},
      {"cross wall 0.12 on 0.365",
       [](Mwein& r) { r.WallThickness(1) = 0.365f; AddCrossWall(r, 1, 'L', 1.0f, 0.12f); }, -100, 0, 11, B + 12},
      {"cross wall 0.122 on 0.365",
       [](Mwein& r) { r.WallThickness(1) = 0.365f; AddCrossWall(r, 1, 'L', 1.0f, 0.122f); }, 0, 0, 0, 0},
      {"negative thickness", [](Mwein& r) { AddCrossWall(r, 1, 'R', 1.0f, -0.1f); }, -10, 0, 11, B + 12},
      {"value before a cross wall at the start",
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 0.0f, 0.24f, 1.0f); }, -67, 0, 11, B + 17},
      {"second row of a side without distance",
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 1.0f, 0.24f); AddCrossWall(r, 1, 'L', 0.0f, 0.24f); },
       -9, 0, 12, B + 5},
      {"first row of side R at the start", [](Mwein& r) { AddCrossWall(r, 1, 'L', 1.0f, 0.24f); AddCrossWall(r, 1, 'R', 0.0f, 0.24f); },
       0, 0, 0, 0},
      {"negative first distance", [](Mwein& r) { AddCrossWall(r, 1, 'R', -0.5f, 0.24f); }, -10, 0, 11, B + 5},
      {"value after a cross wall at the wall end",
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 3.76f, 0.24f, 0, 1.0f); }, -68, 0, 11, B + 23},
      {"value after the last of two, at the wall end",
       [](Mwein& r) { AddCrossWall(r, 1, 'R', 1.0f, 0.24f); AddCrossWall(r, 1, 'R', 2.52f, 0.24f, 0, 2.0f); },
       -68, 0, 12, B + 23},
      {"cross wall at the end without value", [](Mwein& r) { AddCrossWall(r, 1, 'L', 3.76f, 0.24f); }, 0, 0, 0, 0},
      {"span before above 6 on a simplified wall",
       [](Mwein& r) { r.WallType(1) = -1; AddCrossWall(r, 1, 'L', 1.0f, 0.24f, 6.5f); }, -95, 0, 11, B + 17},
      {"span after above 6 on a simplified wall",
       [](Mwein& r) { r.WallType(1) = -1; AddCrossWall(r, 1, 'L', 1.0f, 0.24f, 0, 6.5f); }, -95, 0, 11, B + 23},
      {"span after above 6 on a wall of type 1",
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 1.0f, 0.24f, 0, 6.5f); }, 0, 0, 0, 0},
  });
}

// AddOpening takes the pier before the opening, then sill, width and height, and the columns
// follow that order: pier at A + 2, sill at A + 9, width at A + 16, height at A + 22, lintel
// bearing at A + 28.
TEST(WallCheck, OpeningRows) {
  // Positions add up from the wall start: pier 1.0 and width 2.8 leave a last pier of 4.0 - 3.8 =
  // 0.2, which is too short. Tops are sill plus height, so 1.0 + 1.26 = 2.26 and 0.8 + 1.21 = 2.01
  // differ, while 0.8 + 1.21 and 1.0 + 1.01 agree and need no pier between them. For a cross wall
  // on a pier, 0.3 is below a fifth of the opening height 2.0, which is 0.4, and 0.5 is above it.
  RunWallCases({
      {"opening row 1 without pier", [](Mwein& r) { AddOpening(r, 1, 0.0f, 0, 1.0f, 2.0f); }, -64, 63, 11, A + 2},
      {"later opening without pier, tops equal",
       [](Mwein& r) { AddOpening(r, 1, 1.0f, 0, 1.0f, 2.0f); AddOpening(r, 1, 0.0f, 0, 0.5f, 2.0f); }, 0, 0, 0, 0},
      {"adjacent openings with tops 2.26 and 2.01",
       [](Mwein& r) { AddOpening(r, 1, 1.0f, 1.0f, 1.0f, 1.26f); AddOpening(r, 1, 0.0f, 0.8f, 1.0f, 1.21f); },
       -64, 63, 12, A + 9},
      // The other way round the lower lintel ends inside the higher opening.
      {"adjacent openings with tops 2.01 and 2.26",
       [](Mwein& r) { AddOpening(r, 1, 1.0f, 0.8f, 1.0f, 1.21f); AddOpening(r, 1, 0.0f, 1.0f, 1.0f, 1.26f); },
       -88, 0, 11, A + 28},
      {"adjacent openings with equal tops",
       [](Mwein& r) { AddOpening(r, 1, 1.0f, 0.8f, 1.0f, 1.21f); AddOpening(r, 1, 0.0f, 1.0f, 1.0f, 1.01f); },
       0, 0, 0, 0},
      {"pier of 0.2 before a later opening",
       [](Mwein& r) { AddOpening(r, 1, 1.0f, 0, 1.0f, 2.0f); AddOpening(r, 1, 0.2f, 0.5f, 0.5f, 1.0f); }, -64, 63, 12, A + 2},
      {"pier of 0.2 between lintels at one height",
       [](Mwein& r) { AddOpening(r, 1, 1.0f, 0, 1.0f, 2.0f); AddOpening(r, 1, 0.2f, 0, 0.5f, 2.0f); }, -88, 0, 11, A + 28},
      {"negative pier", [](Mwein& r) { AddOpening(r, 1, -1.0f, 0, 1.0f, 2.0f); }, -10, 0, 11, A + 2},
      {"last pier of 0.2", [](Mwein& r) { AddOpening(r, 1, 1.0f, 0, 2.8f, 2.0f); }, -64, 63, 11, A + 2},
      // A last pier of 0 passes the pier rule; its lintel then has no bearing.
      {"last pier of 0", [](Mwein& r) { AddOpening(r, 1, 1.0f, 0, 3.0f, 2.0f); }, -88, 0, 11, A + 28},
      {"opening beyond the wall end", [](Mwein& r) { AddOpening(r, 1, 1.0f, 0, 3.5f, 2.0f); }, -13, 0, 11, A + 2},
      {"sill of 0.10", [](Mwein& r) { AddOpening(r, 1, 1.0f, 0.10f, 1.0f, 2.0f); }, -62, 61, 11, A + 9},
      {"sill of 0", [](Mwein& r) { AddOpening(r, 1, 1.0f, 0.0f, 1.0f, 2.0f); }, 0, 0, 0, 0},
      {"negative sill", [](Mwein& r) { AddOpening(r, 1, 1.0f, -0.5f, 1.0f, 2.0f); }, -10, 0, 11, A + 9},
      {"opening above the wall top", [](Mwein& r) { AddOpening(r, 1, 1.0f, 1.0f, 1.0f, 1.6f); }, -13, 0, 11, A + 9},
      {"no width", [](Mwein& r) { AddOpening(r, 1, 1.0f, 0, 0.0f, 2.0f); }, -9, 0, 11, A + 16},
      {"height of 0.12", [](Mwein& r) { AddOpening(r, 1, 1.0f, 0, 1.0f, 0.12f); }, -9, 0, 11, A + 22},
      {"bearing of 0.11",
       [](Mwein& r) { AddOpening(r, 1, 1.0f, 0, 1.0f, 2.0f); r.LintelBearing(1, 1) = 0.11f; }, -83, 0, 11, A + 28},
      {"opening over a cross wall",
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 1.5f, 0.24f); AddOpening(r, 1, 1.0f, 0, 1.0f, 2.0f); },
       -18, 0, 11, A + 2},
      {"sills 0.05 apart", [](Mwein& r) { AddOpening(r, 1, 0.5f, 0.8f, 1.0f, 1.2f); AddOpening(r, 1, 1.0f, 0.85f, 1.0f, 1.2f); },
       -62, 61, 11, A + 2},
      {"cross wall on a pier shorter than a fifth of its height",
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 0.05f, 0.2f); AddOpening(r, 1, 0.3f, 0, 1.0f, 2.0f); },
       -101, 0, 11, B + 2},
      {"cross wall on a pier long enough",
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 0.05f, 0.2f); AddOpening(r, 1, 0.5f, 0, 1.0f, 2.0f); }, 0, 0, 0, 0},
  });
}

// A "z" wall of type -1, 0.115 thick and 2.50 high with one opening 1.0
// wide after a pier of 1.0, and a pier of the given length after it.
Mwein ThinZWall(float lastPier) {
  Mwein rec = NewRecord();
  // The length is the first pier 1.0 plus the opening 1.0 plus the last pier, so the opening ends
  // at 2.0 whatever lastPier is.
  SetWall(rec, 1, 2.0f + lastPier, 2.5f, 0.115f, -1, 'z');
  AddOpening(rec, 1, 1.0f, 0, 1.0f, 2.0f);
  return rec;
}

// Two rules are tested here: -112 for a free edge at an opening with no cross wall near enough,
// reported in the pier column, and -113 for cross walls too far apart, reported in the distance
// column.
TEST(WallCheck, FreeEdgesAndCrossWallSpacingOfThinZWalls) {
  struct Case {
    const char* what;
    float lastPier;
    std::function<void(Mwein&)> change;
    int message;
    int column;
  };
  // The opening ends at 2.0, so a cross wall at 4.5 is 2.5 away and fails, and one at 3.5 is 1.5
  // away and passes. Spacing is taken between centres: walls starting at 3.0 and at 3.24 + 4.76 =
  // 8.0 have centres 3.12 and 8.12, which are 5.0 apart. The case after it puts the same two
  // positions on different sides and in reverse row order, so the check must order cross walls by
  // position and across sides.
  const Case cases[] = {
      {"only cross wall 2.5 from the opening", 3.0f,
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 4.5f, 0.24f); }, -112, A + 2},
      {"cross wall 1.5 from the opening", 3.0f,
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 3.5f, 0.24f); }, 0, 0},
      {"no cross wall at all", 3.0f, [](Mwein&) {}, -112, A + 2},
      {"no cross wall in the long pier, one elsewhere", 3.0f,
       [](Mwein& r) { r.OpeningPier(1, 1) = 0.5f; r.WallLength(1) = 4.5f; AddCrossWall(r, 1, 'R', 0.1f, 0.24f); }, 0, 0},
      {"centres 5.0 apart, rows in order", 8.0f,
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 3.0f, 0.24f); AddCrossWall(r, 1, 'L', 4.76f, 0.24f); }, -113, B + 5},
      {"centres 5.0 apart, later one in the first row", 8.0f,
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 8.0f, 0.24f); AddCrossWall(r, 1, 'R', 3.0f, 0.24f); }, -113, B + 5},
      {"centres 4.4 apart", 8.0f,
       [](Mwein& r) {
         // The second cross wall starts at 3.24 + 4.16 = 7.4, so the centres are 3.12 and 7.52, or
         // 4.4 apart. The third, on side R, has its centre at 9.12, a further 1.6 on.
         AddCrossWall(r, 1, 'L', 3.0f, 0.24f);
         AddCrossWall(r, 1, 'L', 4.16f, 0.24f);
         AddCrossWall(r, 1, 'R', 9.0f, 0.24f);
       }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mwein rec = ThinZWall(c.lastPier);
    c.change(rec);
    RecordingDisplay d;
    int changed = 0;
    const int result = M1test(rec, d, kColumns, changed);
    EXPECT_EQ(d.first(), c.message);
    EXPECT_EQ(result, c.message ? 1 : 0);
    if (c.message) {
      EXPECT_EQ(rec.ResumeRow(), 11);
      EXPECT_EQ(rec.ResumeColumn(), c.column);
    }
  }
  // The same wall 0.175 thick is not held to these rules.
  Mwein thick = ThinZWall(3.0f);
  // With this last pier and no cross wall, a thickness of 0.115 gave -112 above, so the thickness
  // alone makes the difference.
  thick.WallThickness(1) = 0.175f;
  RecordingDisplay d;
  int changed = 0;
  EXPECT_EQ(M1test(thick, d, kColumns, changed), 0);
}

TEST(WallCheck, WallWithoutOpeningsIsOnePierBothFirstAndLast) {
  Mwein rec = NewRecord();
  SetWall(rec, 1, 4.0f, 2.5f, 0.115f, -1, 'z');
  rec.OpeningHeight(1, 1) = 1.0f;  // stale values of opening row 1 are not used
  rec.OpeningWidth(1, 1) = 3.0f;
  AddCrossWall(rec, 1, 'L', 2.5f, 0.24f);
  EXPECT_EQ(M1_2test(rec, 1), 0);
  const std::vector<Pier> piers = BuildPiers(rec, 1);
  // An ASSERT ends the test on a wrong size, so the element access after it cannot run past the
  // vector.
  ASSERT_EQ(piers.size(), 1u);
  EXPECT_FLOAT_EQ(piers[0].length, 4.0f);
  // Removing the cross wall takes three writes: the count and both row entries of side L.
  // Resetting only some of them would leave the record contradicting itself. Without a cross wall
  // the same pier must fail.
  rec.CrossWallCount(1) = 0;
  rec.CrossWallRowsLeft(1, 1) = rec.CrossWallRowsLeft(2, 1) = 0;
  EXPECT_EQ(M1_2test(rec, 1), 1);
}

TEST(WallCheck, PiersAndTheirHeights) {
  Mwein rec = NewRecord();
  SetWall(rec, 1, 6.0f, 2.5f, 0.24f, 1, 'I');
  AddOpening(rec, 1, 1.0f, 0, 1.0f, 2.0f);
  AddOpening(rec, 1, 0.5f, 0.8f, 1.5f, 1.2f);
  const std::vector<Pier> piers = BuildPiers(rec, 1);
  ASSERT_EQ(piers.size(), 3u);
  // Each row is start, length, height. The first opening runs from 1.0 to 2.0 and the second from
  // 2.5 to 4.0, which leaves piers of 1.0, 0.5 and 2.0 in a wall of 6.0. Heights come from the
  // opening heights, not from their tops: the last pier gets 1.2 although that opening ends at 0.8
  // + 1.2 = 2.0. The middle pier lies between 2.0 and 1.2 and gets 2.0.
  const float want[3][3] = {{0, 1.0f, 2.0f}, {2.0f, 0.5f, 2.0f}, {4.0f, 2.0f, 1.2f}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(piers[static_cast<std::size_t>(k)].start, want[k][0]);
    EXPECT_FLOAT_EQ(piers[static_cast<std::size_t>(k)].length, want[k][1]);
    EXPECT_FLOAT_EQ(piers[static_cast<std::size_t>(k)].height, want[k][2]);
  }
  // FindPier leaves its outputs alone when no pier holds the position, so callers must set them
  // beforehand. The -1 values could not be mistaken for a found pier, and the last lookup at 1.5
  // still shows the results of the lookup at 1.0.
  float length = -1, height = -1;
  FindPier(piers, 2.0f, length, height);  // an end belongs to the first pier holding it
  EXPECT_FLOAT_EQ(length, 0.5f);
  FindPier(piers, 1.0f, length, height);
  EXPECT_FLOAT_EQ(length, 1.0f);
  FindPier(piers, 1.5f, length, height);  // inside the opening: unchanged
  EXPECT_FLOAT_EQ(length, 1.0f);
  EXPECT_FLOAT_EQ(height, 2.0f);
}

TEST(WallCheck, FaultExitMakesTheWallCurrentAndRedrawsThePicturePage) {
  // No wall for the current tab.
  {
    Mwein rec = GoodWall();
    // Only wall 1 has been set up, so the current wall has no data. That is reported with -1, and
    // the current wall stays 2 instead of falling back to wall 1.
    rec.CurrentWall() = 2;
    RecordingDisplay d;
    int changed = 0;
    EXPECT_EQ(M1test(rec, d, kColumns, changed), 1);
    EXPECT_EQ(d.first(), -1);
    EXPECT_EQ(rec.CurrentWall(), 2);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(rec.ResumeRow(), 13);
    EXPECT_EQ(rec.ResumeMode(), 1);
  }
  // A fault on wall 2 while wall 1 is current.
  Mwein rec = GoodWall();
  SetWall(rec, 2, 3.0f, 2.5f, 0.24f, 1, 'I');
  rec.WallThickness(2) = 0;
  RecordingDisplay d;
  int changed = 0;
  EXPECT_EQ(M1test(rec, d, kColumns, changed), 1);
  EXPECT_EQ(d.first(), -7);
  // From here on wall 2 stays current in the record, which the two calls below rely on.
  EXPECT_EQ(rec.CurrentWall(), 2);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(rec.RedrawMode(), 2);
  // The same with wall 2 current and the picture shown: frames drawn anew.
  rec.RedrawMode() = 4;
  // RedrawMode 4 together with FramePending 1 is the state in which a fault returns 2. The call
  // uses it up: FramePending drops to 0 and RedrawMode to 2, and a frames entry with 0 follows the
  // message.
  rec.FramePending() = 1;
  RecordingDisplay d2;
  EXPECT_EQ(M1test(rec, d2, kColumns, changed), 2);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(rec.FramePending(), 0);
  EXPECT_EQ(rec.RedrawMode(), 2);
  ASSERT_EQ(d2.shown.size(), 2u);
  EXPECT_EQ(d2.shown[1].kind, "frames");
  EXPECT_EQ(d2.shown[1].a, 0);
  // A fault of the current wall without the picture leaves the state words.
  rec.RedrawMode() = 4;
  RecordingDisplay d3;
  EXPECT_EQ(M1test(rec, d3, kColumns, changed), 1);
  // The variable held 1 before this call, so the 0 proves that M1test writes it even when the
  // current wall does not change.
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(rec.RedrawMode(), 4);
}

// Wall system, three walls 5.0 long and 2.5 high; each load test puts one
// load on a wall.
Mwein LoadWalls() {
  Mwein rec = NewRecord();
  rec.InputMode() = 1;
  // Walls 2 and 3 exist so that a fault can lie outside the current wall, which decides between a
  // result of 1 and 2.
  for (int w = 1; w <= 3; ++w) SetWall(rec, w, 5.0f, 2.5f, 0.24f, -1, 'I');
  return rec;
}

// Appends a load to wall w. The count is raised first and then used as the index, so rows start at
// 1, and the accessors take the row before the wall.
void PutLoad(Mwein& rec, int w, char kind, const char* code, float x, float depth, float width) {
  const int i = ++rec.LoadCount(w);
  rec.LoadKind(i, w) = kind;
  rec.LoadCode(i, w) = code;
  rec.LoadPosition(i, w) = x;
  rec.LoadDepth(i, w) = depth;
  rec.LoadWidth(i, w) = width;
}

TEST(LoadCheck, RulesOfTheLoadValues) {
  struct Case {
    const char* what;
    char kind;
    const char* code;
    float x, depth, width;
    int message;
  };
  // A point load is centred on its position: 0.30 wide at 0.10 would start at -0.05 and fails, at
  // 0.15 it starts at 0 and passes, and at 4.9 it would end at 5.05 on a wall of 5.0. A line load
  // begins at its position, so 4.5 + 1.0 = 5.5 is too far. For code iL the last value extends
  // downwards from the depth: 2.0 + 1.0 = 3.0 passes the foot at 2.5, while 1.0 + 1.0 = 2.0 stays
  // within the height.
  const Case cases[] = {
      {"point load at 0", 'E', "vG", 0.0f, 0, 0.3f, -26},
      {"line load at 0", 'L', "vG", 0.0f, 0, 1.0f, 0},
      {"point load 0.30 wide at 0.10", 'E', "vG", 0.10f, 0, 0.30f, -26},
      {"point load 0.30 wide at 0.15", 'E', "vG", 0.15f, 0, 0.30f, 0},
      {"point load over the wall end", 'E', "vG", 4.9f, 0, 0.30f, -26},
      {"line load at the wall end", 'L', "vG", 5.0f, 0, 1.0f, -26},
      {"line load beyond the wall end", 'L', "vG", 4.5f, 0, 1.0f, -26},
      {"line load without length", 'L', "vG", 1.0f, 0, 0.0f, -9},
      {"negative position", 'L', "vG", -1.0f, 0, 1.0f, -10},
      {"negative depth", 'L', "vG", 1.0f, -0.5f, 1.0f, -10},
      {"depth below the wall foot", 'L', "vG", 1.0f, 2.6f, 1.0f, -26},
      {"iL load at the wall foot", 'L', "iL", 1.0f, 2.5f, 1.0f, -26},
      {"iL load reaching below the foot", 'L', "iL", 1.0f, 2.0f, 1.0f, -26},
      {"iL load within the height", 'L', "iL", 1.0f, 1.0f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mwein rec = LoadWalls();
    PutLoad(rec, 1, c.kind, c.code, c.x, c.depth, c.width);
    RecordingDisplay d;
    int changed = 0;
    const int result = M6test(rec, d, 11, 4, changed);
    EXPECT_EQ(d.first(), c.message);
    // A fault gives 2 here because the load is on the current wall; the tests below show 1 for a
    // fault on another wall.
    EXPECT_EQ(result, c.message ? 2 : 0);
  }
}

TEST(LoadCheck, PointLoadInAnOpening) {
  Mwein rec = LoadWalls();
  AddOpening(rec, 2, 1.0f, 0.0f, 1.0f, 2.0f);
  PutLoad(rec, 2, 'E', "vG", 1.5f, 1.0f, 0.2f);  // at height 1.5, inside the opening
  RecordingDisplay d;
  int changed = 0;
  EXPECT_EQ(M6test(rec, d, 11, 4, changed), 1);
  EXPECT_EQ(d.first(), -59);
  // Depth counts from the wall top, so 0.5 in a wall of 2.5 is height 2.0. The range 0.8 with
  // width 0.4 ends at 1.0, where the opening begins. Meeting an edge is not a hit in either
  // direction.
  EXPECT_TRUE(LoadHitsOpening(rec, 2, 1, 1.5f, 1.0f, 0.2f));
  EXPECT_FALSE(LoadHitsOpening(rec, 2, 1, 1.5f, 0.5f, 0.2f));  // at 2.0, the opening's top
  EXPECT_FALSE(LoadHitsOpening(rec, 2, 1, 0.8f, 1.0f, 0.4f));  // touches the opening's edge
  rec.LoadCode(1, 2) = "iL";
  EXPECT_FALSE(LoadHitsOpening(rec, 2, 1, 1.5f, 1.0f, 0.2f));
  // The same edge rule on plain numbers: a load from 0.5 to 1.01 reaches into an opening that
  // begins at 1, and one ending at 1.0 does not.
  EXPECT_TRUE(LoadInOpening(1, 2, 0, 2, 0.5f, 1.01f, 1));
  EXPECT_FALSE(LoadInOpening(1, 2, 0, 2, 0.5f, 1.0f, 1));
}

TEST(LoadCheck, FaultOnAnotherWallMakesItCurrentAndShowsTheLoadHelp) {
  Mwein rec = LoadWalls();
  // Wall 1 gets a valid load, so the check has to get past it and past the valid first row of wall
  // 3 before it finds the fault.
  PutLoad(rec, 1, 'L', "vG", 1.0f, 0, 1.0f);
  PutLoad(rec, 3, 'L', "vG", 1.0f, 0, 1.0f);
  PutLoad(rec, 3, 'E', "vG", 0.0f, 0, 0.3f);
  rec.CurrentWall() = 1;
  RecordingDisplay d;
  int changed = 0;
  EXPECT_EQ(M6test(rec, d, 11, 4, changed), 1);
  EXPECT_EQ(rec.CurrentWall(), 3);
  EXPECT_EQ(changed, 1);
  ASSERT_EQ(d.shown.size(), 3u);
  EXPECT_EQ(d.shown[0].a, -26);
  EXPECT_EQ(d.shown[1].kind, "help");
  EXPECT_EQ(d.shown[1].a, -56);
  ASSERT_EQ(d.shown[1].values.size(), 2u);
  // The help text gets the row of the load within its wall, 2, not its place among all three
  // loads, and the wall as a letter, so wall 3 appears as C.
  EXPECT_EQ(d.shown[1].values[0].text, "2");
  EXPECT_EQ(d.shown[1].values[0].column, 49);
  EXPECT_EQ(d.shown[1].values[0].row, 21);
  EXPECT_EQ(d.shown[1].values[1].text, "C");
  EXPECT_EQ(d.shown[1].values[1].column, 57);
  EXPECT_EQ(d.shown[1].values[1].row, 22);
  EXPECT_EQ(d.shown[2].kind, "fill");
  EXPECT_EQ(d.shown[2].a, 11);
  EXPECT_EQ(d.shown[2].b, 6);
  // With wall C current the same fault gives 2 and fills nothing.
  RecordingDisplay d2;
  // The first call left wall 3 current, so there is no change of wall: the message and the help
  // are shown again, but the fill entry is absent.
  EXPECT_EQ(M6test(rec, d2, 11, 4, changed), 2);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(d2.shown.size(), 2u);
}

TEST(LoadCheck, SeparateWallsUseOnlyTheValuesOfTheirMode) {
  Mwein rec = LoadWalls();
  rec.InputMode() = 0;
  // This load would give -26 in input mode 1, where a point load at 0 is refused.
  PutLoad(rec, 1, 'E', "vG", 0.0f, 0, 0.0f);  // no position or width value in this mode
  RecordingDisplay d;
  int changed = 0;
  EXPECT_EQ(M6test(rec, d, 11, 4, changed), 0);
  rec.WallType(1) = 1;
  // Depth 2.0 and width 1.0 add up to 3.0, below the foot at 2.5, so here these two values do
  // count. The earlier load stays in row 1 and must still pass.
  PutLoad(rec, 1, 'F', "sW", 0.0f, 2.0f, 1.0f);  // reaches below the foot
  EXPECT_EQ(M6test(rec, d, 11, 4, changed), 2);
  EXPECT_EQ(d.first(), -26);
}

// Wall 1 of the wall system, 6.0 long, with support rows.
Mwein SupportWall() {
  Mwein rec = NewRecord();
  rec.InputMode() = 1;
  SetWall(rec, 1, 6.0f, 2.5f, 0.24f, -1, 'I');
  return rec;
}

// Appends a support row to wall 1 and returns its number, counted from 1. Only codes 1 and 3 are
// written, because the check reads code 1 for an L row and code 3 for an R row.
int AddSupport(Mwein& rec, char side, float start, float length, float value, char code1,
               char code3 = 'S') {
  const int k = ++rec.SupportCount(1);
  rec.SupportSide(k, 1) = side;
  rec.SupportStart(k, 1) = start;
  rec.SupportLength(k, 1) = length;
  rec.SupportValue6(k, 1) = value;
  rec.SupportCodes(1, k, 1) = code1;
  rec.SupportCodes(3, k, 1) = code3;
  return k;
}

TEST(SupportCheck, OppositeRowsAndFreeEdges) {
  struct Case {
    const char* what;
    std::function<void(Mwein&)> build;
    int row;
    // The opposite row in conflict, or 0 when the conflict is with a free edge. It is 0 without a
    // fault as well, so only the returned row tells these two apart.
    int partner;
  };
  // A side without cross walls is one free edge over the full length, so a single L row with code
  // N is enough to fail. The cases with two rows first add a cross wall on side R with a value
  // after it, which holds that side from 0.24 to 6.0 and leaves the R row as the only possible
  // partner. Rows are numbered as added, hence row 2 with partner 1.
  const Case cases[] = {
      {"no support rows", [](Mwein&) {}, 0, 0},
      {"L row K over an R row of value 0",
       [](Mwein& r) {
         AddCrossWall(r, 1, 'R', 0.0f, 0.24f, 0, 1.0f);
         AddSupport(r, 'R', 0.24f, 5.76f, 0.0f, 'S');
         AddSupport(r, 'L', 0.24f, 5.76f, 2.0f, 'K');
       }, 2, 1},
      {"L row S over an R row of value 0",
       [](Mwein& r) {
         AddCrossWall(r, 1, 'R', 0.0f, 0.24f, 0, 1.0f);
         AddSupport(r, 'R', 0.24f, 5.76f, 0.0f, 'S');
         AddSupport(r, 'L', 0.24f, 5.76f, 2.0f, 'S');
       }, 0, 0},
      {"L row N over a free edge of side R",
       [](Mwein& r) { AddSupport(r, 'L', 1.0f, 2.0f, 1.5f, 'N'); }, 1, 0},
      {"L row N over the same range as a free edge",
       [](Mwein& r) { AddSupport(r, 'L', 0.0f, 6.0f, 1.5f, 'N'); }, 1, 0},
      {"L row N of value 0 over a free edge",
       [](Mwein& r) { AddSupport(r, 'L', 1.0f, 2.0f, 0.0f, 'N'); }, 0, 0},
      {"R row reads its code 3",
       [](Mwein& r) { AddSupport(r, 'R', 1.0f, 2.0f, -1.5f, 'S', 'K'); }, 1, 0},
      {"R row beside the free edge of side L, touching only",
       [](Mwein& r) {
         AddCrossWall(r, 1, 'L', 3.0f, 0.24f, 2.0f, 2.0f);  // side L held from 0 to 6 but for the wall
         AddSupport(r, 'R', 3.0f, 0.24f, -1.5f, 'S', 'K');
       }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mwein rec = SupportWall();
    c.build(rec);
    // Starts at -1 so that the expected 0 proves M7_test sets the partner even when it finds
    // nothing.
    int partner = -1;
    EXPECT_EQ(M7_test(rec, 1, partner), c.row);
    EXPECT_EQ(partner, c.partner);
  }
}

TEST(SupportCheck, FreeEdgesOfOneSide) {
  struct Case {
    const char* what;
    std::function<void(Mwein&)> build;
    std::vector<FreeEdge> edges;
  };
  // A part of the side counts as held when a cross wall bordering it has a value towards it; for
  // the middle part the value after the first cross wall is enough. The other numbers follow from
  // the positions: 1.0 + 0.24 + 2.0 + 0.24 = 3.48, leaving 2.52 of 6.0. A cross wall at the very
  // start produces no edge of length 0 before it.
  const Case cases[] = {
      {"no cross walls", [](Mwein&) {}, {{'L', 0, 6.0f}}},
      {"one cross wall, both parts free", [](Mwein& r) { AddCrossWall(r, 1, 'L', 2.0f, 0.24f); },
       {{'L', 0, 2.0f}, {'L', 2.24f, 3.76f}}},
      {"one cross wall, both parts held", [](Mwein& r) { AddCrossWall(r, 1, 'L', 2.0f, 0.24f, 1.0f, 1.0f); }, {}},
      {"one cross wall at the start", [](Mwein& r) { AddCrossWall(r, 1, 'L', 0.0f, 0.24f); },
       {{'L', 0.24f, 5.76f}}},
      {"two cross walls, the middle part held",
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 1.0f, 0.24f, 0, 2.0f); AddCrossWall(r, 1, 'L', 2.0f, 0.24f); },
       {{'L', 0, 1.0f}, {'L', 3.48f, 2.52f}}},
      {"two cross walls, the middle part free",
       [](Mwein& r) { AddCrossWall(r, 1, 'L', 1.0f, 0.24f, 1.0f); AddCrossWall(r, 1, 'L', 2.0f, 0.24f, 0, 1.0f); },
       {{'L', 1.24f, 2.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mwein rec = SupportWall();
    c.build(rec);
    std::vector<FreeEdge> edges;
    CollectFreeEdges(rec, edges, 'L', 1, rec.CrossWallRowsLeft(1, 1), rec.CrossWallRowsLeft(2, 1));
    ASSERT_EQ(edges.size(), c.edges.size());
    for (std::size_t k = 0; k < edges.size(); ++k) {
      EXPECT_EQ(edges[k].side, c.edges[k].side);
      // Starts and lengths are sums and differences of floats such as 0.24, so they are compared
      // with a tolerance.
      EXPECT_NEAR(edges[k].start, c.edges[k].start, 1e-6);
      EXPECT_NEAR(edges[k].length, c.edges[k].length, 1e-6);
    }
  }
  EXPECT_TRUE(RangesOverlap(0, 1, 0, 1));
  // Ranges that only meet at 1 do not overlap. The R row beside a free edge in the test above
  // passes for this reason.
  EXPECT_FALSE(RangesOverlap(0, 1, 1, 2));
  EXPECT_TRUE(RangesOverlap(0, 2, 1, 3));
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// The closing check of the dimensions page: the thirteen rules in their
// order, each with its message and the field the cursor goes to; a fault in
// another wall makes it current and asks for the page again.
TEST(DimensionsCheck, RulesInOrderWithTheirFields) {
  struct Case {
    const char* name;
    std::function<void(Mwein&)> change;  // applied to wall 2
    int message, row, column;
  };
  // Each case has to get past the rules before its own. A length of -1 alone would give a negative
  // area and stop at -122; with the thickness also -1 the product is 1, so the length rule is
  // reached. A length of 0.16 gives 0.16 x 0.24 = 0.0384, below 0.04. Message -102 serves two
  // rules and only the field separates them: height at row 14, thickness at row 9. With four
  // sides, 3.0 is about 26 times the thickness 0.115 and passes, and 3.5 is about 30 times and
  // fails.
  const Case cases[] = {
      {"all pass", [](Mwein&) {}, 0, 0, 0},
      {"no height", [](Mwein& r) { r.WallHeight(2) = 0.000005f; }, -9, 14, 32},
      {"cross-section below 0.04 m2", [](Mwein& r) { r.WallLength(2) = 0.16f; }, -122, 7, 63},
      {"simplified higher than 20 m", [](Mwein& r) { r.WallType(2) = -1; r.WallHeight(2) = 20.01f; }, -96, 14, 32},
      {"simplified basement higher than 2.6 m",
       [](Mwein& r) { r.WallType(2) = -1; r.EarthSwitch(2) = 1; r.WallHeight(2) = 2.61f; }, -102, 14, 32},
      {"no length (and no cross-section first)", [](Mwein& r) { r.WallLength(2) = -1; r.WallThickness(2) = -1; },
       -9, 7, 63},
      {"thinner than 11.5 cm", [](Mwein& r) { r.WallThickness(2) = 0.1149f; r.WallLength(2) = 4; }, -7, 9, 63},
      {"11.5 cm passes", [](Mwein& r) { r.WallThickness(2) = 0.115f; r.WallLength(2) = 1.5f; }, 0, 0, 0},
      {"simplified basement thinner than 24 cm",
       [](Mwein& r) { r.WallType(2) = -1; r.EarthSwitch(2) = 1; r.WallHeight(2) = 2.5f; r.WallThickness(2) = 0.2f; },
       -102, 9, 63},
      {"simplified outside its category", [](Mwein& r) { r.WallType(2) = -1; r.WallHeight(2) = 2.76f;
                                                          r.WallThickness(2) = 0.115f; r.WallLength(2) = 1.5f; },
       -5, 9, 63},
      {"simplified live load of the right slab at the head",
       [](Mwein& r) { r.WallType(2) = -1; r.Code(2) = 'e'; r.NeighbourValue4(1, 2) = 5.1f; }, -6, 9, 63},
      {"mortar group I below 24 cm", [](Mwein& r) { r.MortarGroup(2) = 1; r.WallThickness(2) = 0.2399f; }, -42, 9, 63},
      {"simplified free-standing", [](Mwein& r) { r.WallType(2) = -1; r.WallWord24(2) = 1; }, -109, 15, 67},
      {"three sides: 3.0 m long, 0.115 m thick",
       [](Mwein& r) { r.WallWord24(2) = 3; r.WallLength(2) = 3; r.WallThickness(2) = 0.115f; }, -107, 7, 63},
      {"four sides: 3.0 m long, 0.115 m thick passes",
       [](Mwein& r) { r.WallWord24(2) = 4; r.WallLength(2) = 3; r.WallThickness(2) = 0.115f; }, 0, 0, 0},
      {"four sides: 3.5 m long, 0.115 m thick",
       [](Mwein& r) { r.WallWord24(2) = 4; r.WallLength(2) = 3.5f; r.WallThickness(2) = 0.115f; }, -108, 9, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mwein rec = testing::NewRecord();
    // Both walls start out valid and only wall 2 is changed, so a fault is found away from the
    // current wall 1 and must move it to 2.
    for (int w = 1; w <= 2; ++w) {
      testing::SetWall(rec, w, 4.0f, 2.5f, 0.24f, 1, 'I');
      rec.WallWord24(w) = 2;
      rec.MortarGroup(w) = 3;
    }
    c.change(rec);
    rec.CurrentWall() = 1;
    // The cursor fields are cleared so that a passing case shows they were left alone.
    rec.ResumeRow() = 0;
    rec.ResumeColumn() = 0;
    testing::RecordingDisplay display;
    // Starts at 2, which a passing check must keep; a fault sets it to 1 to ask for the page
    // again.
    int pageState = 2;
    const int result = StepCheck3(rec, display, pageState);
    EXPECT_EQ(result, c.message == 0 ? 0 : 1);
    EXPECT_EQ(display.first(), c.message);
    EXPECT_EQ(rec.ResumeRow(), c.row);
    EXPECT_EQ(rec.ResumeColumn(), c.column);
    EXPECT_EQ(rec.ResumeMode(), c.message == 0 ? 0 : 1);
    EXPECT_EQ(rec.CurrentWall(), c.message == 0 ? 1 : 2);
    EXPECT_EQ(pageState, c.message == 0 ? 2 : 1);
  }
}

}  // namespace
}  // namespace vx::masonry
