#include <gtest/gtest.h>

#include "masonry/input/rules.h"
#include "test_support.h"

namespace vx::masonry {
namespace {

using testing::AddCrossWall;
using testing::AddOpening;
using testing::NewRecord;
using testing::SetWall;

TEST(CategoryLimits, Test1vByCodeThicknessAndHeight) {
  struct Case {
    char code;
    float d, h;
    int result;
  };
  const Case cases[] = {
      {'I', 0.1149f, 2.5f, 1},    {'I', 0.115f, 2.5f, 0},     {'I', 0.115f, 2.75f, 0},
      {'I', 0.115f, 2.76f, 2},    {'I', 0.20f, 2.75f, 0},     {'I', 0.20f, 2.750005f, 0},
      {'I', 0.20f, 2.76f, 2},     {'I', 0.24f, 20.0f, 0},     {'I', 0.239995f, 3.0f, 0},
      {'e', 0.17f, 2.0f, 3},      {'e', 0.175f, 2.76f, 4},    {'e', 0.24f, 2.88f, 0},
      {'e', 0.24f, 2.89f, 5},     {'z', 0.11f, 2.0f, 6},      {'z', 0.115f, 2.8f, 7},
      {'z', 0.30f, 3.6f, 0},      {'z', 0.30f, 3.61f, 8},     {'x', 0.05f, 9.0f, 0},
      {' ', 0.0f, 0.0f, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Test1v(c.code, c.d, c.h), c.result) << c.code << " " << c.d << " " << c.h;
}

TEST(CategoryLimits, LiveLoadLimitTest) {
  struct Case {
    char code;
    float d, p;
    int result;
  };
  const Case cases[] = {
      {'z', 0.12f, 3.2f, 1}, {'z', 0.15f, 3.5f, 1}, {'z', 0.15f, 6.0f, 1}, {'z', 0.15f, 3.0f, 0},
      {'z', 0.0f, 4.0f, 0},  {'z', 0.0f, 5.5f, 2},  {'z', 0.175f, 3.5f, 0}, {'z', 0.175f, 5.5f, 2},
      {'x', 0.3f, 6.0f, 3},  {'I', 0.3f, 5.0f, 0},  {'e', 0.1f, 5.000005f, 0}, {'e', 0.1f, 5.00002f, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LiveLoadLimitTest(c.code, c.d, c.p), c.result) << c.code << " " << c.d << " " << c.p;
}

TEST(ClassesAndGroups, ClassTableBothWays) {
  const int table[] = {0, 2, 4, 6, 8, 12, 20, 28, 36, 48, 60};
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(StrengthClassOfIndex(i), table[i]);
    EXPECT_EQ(Mwimsfk(table[i]), i);
  }
  EXPECT_EQ(Mwimsfk(10), 0);
  EXPECT_EQ(Mwimsfk(61), 0);
  EXPECT_EQ(StrengthClassOfIndex(11), 0);
  EXPECT_EQ(StrengthClassOfIndex(-1), 0);
}

TEST(ClassesAndGroups, MortarGroupRules) {
  struct Matte {
    int g, c, t;
    bool refused;
  };
  const Matte matte[] = {
      {1, 20, -1, false}, {1, 28, -1, true}, {4, 2, 1, true},   {4, 4, 1, false},
      {2, 36, 1, true},   {2, 28, 2, false}, {3, 28, 1, false}, {5, 8, 1, true},
      {5, 12, 2, false},  {6, 28, 1, false}, {6, 36, 1, true},  {2, 28, 0, false},
      {2, 36, 0, false},  {0, 36, 1, false}, {2, 0, 1, false},
  };
  for (const Matte& m : matte)
    EXPECT_EQ(Mw_matte(m.g, m.c, m.t), m.refused) << m.g << " " << m.c << " " << m.t;

  struct Rule {
    int c, g, result;
  };
  const Rule rules[] = {{36, 3, -1}, {28, 3, 0}, {8, 4, -1}, {12, 4, 0},
                        {12, 5, -1}, {20, 5, 0}, {36, 2, 0}};
  for (const Rule& r : rules) EXPECT_EQ(MortarClassRule(r.c, r.g), r.result) << r.c << " " << r.g;

  struct Type {
    int c, u;
    bool warn;
  };
  const Type types[] = {{4, 6, true},   {6, 6, false},  {0, 1, false},  {2, 12, true},
                        {4, 12, false}, {9, 13, true},  {8, 15, false}, {13, 16, true},
                        {12, 18, false}};
  for (const Type& t : types) EXPECT_EQ(UnitTypeClassRule(t.c, t.u), t.warn) << t.c << " " << t.u;
}

TEST(TallWalls, Mw_2ddNeedsTheValueAbove3point5ForVariants3And4) {
  EXPECT_FALSE(Mw_2dd(3.5f, 3, 0.0f));
  EXPECT_FALSE(Mw_2dd(3.500005f, 4, 0.0f));
  EXPECT_TRUE(Mw_2dd(3.51f, 3, 0.0f));
  EXPECT_TRUE(Mw_2dd(3.51f, 4, 0.000005f));
  EXPECT_FALSE(Mw_2dd(3.51f, 4, 0.1f));
  EXPECT_FALSE(Mw_2dd(4.0f, 2, 0.0f));
}

TEST(LoadValues, Mw_6dxlTableOfBothModes) {
  // Columns: values 1..7 that apply.
  struct Case {
    int mode;
    char kind;
    const char* code;
    int type;
    const char* applies;
  };
  const Case cases[] = {
      {0, 'L', "vG", -1, "0001111"}, {0, 'F', "sW", 1, "0111111"},  {0, 'F', "sW", -1, "0000010"},
      {0, 'E', "vG", 1, "0000010"},  {1, 'E', "vG", -1, "1111010"}, {1, 'L', "vG", -1, "1111111"},
      {1, 'L', "iL", -1, "0111111"}, {1, 'L', "wI", -1, "0000010"}, {1, 'L', "wI", 2, "0110010"},
      {1, 'E', "sW", 1, "0100010"},  {1, 'F', "sW", 1, "0111111"},  {1, 'E', "iL", 1, "0101010"},
      {2, 'L', "vG", -1, "1111111"}, {1, 'x', "??", 1, "0000010"},
  };
  for (const Case& c : cases) {
    std::string got;
    for (int f = 1; f <= 7; ++f) got += Mw_6dxl(f, c.mode, c.kind, c.code, c.type) ? '1' : '0';
    EXPECT_EQ(got, c.applies) << c.mode << " " << c.kind << " " << c.code << " " << c.type;
    EXPECT_FALSE(Mw_6dxl(0, c.mode, c.kind, c.code, c.type));
    EXPECT_FALSE(Mw_6dxl(8, c.mode, c.kind, c.code, c.type));
  }
}

TEST(RunSums, OpeningAndRowRunSumsByMode) {
  Mwein rec = NewRecord();
  SetWall(rec, 2, 10.0f, 2.5f, 0.24f, 1, 'I');
  AddOpening(rec, 2, 1.0f, 0, 0.5f, 1.0f);
  AddOpening(rec, 2, 2.0f, 0, 0.25f, 1.0f);
  AddOpening(rec, 2, 0.5f, 0, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(OpeningRunSum(rec, 2, 0, 2), 1.5f);
  EXPECT_FLOAT_EQ(OpeningRunSum(rec, 2, 1, 2), 3.0f);
  EXPECT_FLOAT_EQ(OpeningRunSum(rec, 2, 2, 2), 5.25f);
  EXPECT_FLOAT_EQ(OpeningRunSum(rec, 1, 0, 2), 0.0f);
  rec.OpeningPier(4, 2) = 100.0f;  // a row beyond the count is not summed
  EXPECT_FLOAT_EQ(OpeningRunSum(rec, 0, 2, 2), 5.25f);

  AddCrossWall(rec, 2, 'L', 1.0f, 0.24f);
  AddCrossWall(rec, 2, 'L', 2.0f, 0.24f);
  AddCrossWall(rec, 2, 'R', 3.0f, 0.115f);
  AddCrossWall(rec, 2, 'R', 1.0f, 0.115f);
  EXPECT_FLOAT_EQ(RowRunSum(rec, 2, 0, 2), 1.24f);
  EXPECT_FLOAT_EQ(RowRunSum(rec, 1, 1, 2), 2.24f);
  EXPECT_FLOAT_EQ(RowRunSum(rec, 1, 2, 2), 3.48f);
  EXPECT_FLOAT_EQ(RowRunSum(rec, 3, 0, 2), 0.0f);
  EXPECT_FLOAT_EQ(RowRunSum(rec, 4, 0, 2), 3.115f);
  EXPECT_FLOAT_EQ(RowRunSum(rec, 4, 2, 2), 4.23f);
}

TEST(Geometry, LineDistanceAndInterval) {
  EXPECT_FLOAT_EQ(LineDistance(0, 1, 4, 1, 2, 3), 2.0f);
  EXPECT_FLOAT_EQ(LineDistance(0, 1, 4, 1, 2, 0), -1.0f);
  EXPECT_FLOAT_EQ(LineDistance(2, 0, 2, 5, 0.5f, 1), 1.5f);
  EXPECT_NEAR(LineDistance(0, 0, 1, 1, 1, 0), -0.70710678f, 1e-6);

  struct Case {
    float a1, a2, b1, b2;
    bool overlap;
  };
  const Case cases[] = {{0, 1, 0, 1, false},    {0, 1, 1, 2, false}, {0, 2, 1, 3, true},
                        {1, 3, 0, 2, true},     {0, 4, 1, 2, true},  {1, 2, 0, 4, true},
                        {0, 1, 0.999995f, 2, false}, {0, 1, 0.9999f, 2, true}};
  for (const Case& c : cases)
    EXPECT_EQ(Interval(c.a1, c.a2, c.b1, c.b2), c.overlap) << c.a1 << " " << c.a2 << " " << c.b1 << " " << c.b2;
}

TEST(Lintels, Mw_apunkAtTheWallEndsAndBetweenOpenings) {
  Mwein rec = NewRecord();
  SetWall(rec, 1, 6.0f, 2.5f, 0.24f, 1, 'I');
  AddOpening(rec, 1, 0.1f, 0.8f, 1.0f, 1.2f);  // pier before shorter than the bearing
  EXPECT_TRUE(Mw_apunk(rec, 0.12f, 1, 1));
  rec.OpeningPier(1, 1) = 0.12f;
  EXPECT_FALSE(Mw_apunk(rec, 0.12f, 1, 1));
  // Last opening: the rest of the wall after it is shorter than the bearing.
  rec.OpeningPier(1, 1) = 4.9f;  // 4.9 + 1.0 leaves 0.1
  EXPECT_TRUE(Mw_apunk(rec, 0.12f, 1, 1));

  // Two openings with their tops at one height: the pier between them must
  // hold both bearings.
  Mwein two = NewRecord();
  SetWall(two, 1, 6.0f, 2.5f, 0.24f, 1, 'I');
  AddOpening(two, 1, 1.0f, 0.8f, 1.0f, 1.2f);
  AddOpening(two, 1, 0.2f, 0.8f, 1.0f, 1.2f);
  EXPECT_TRUE(Mw_apunk(two, 0.12f, 1, 1));
  EXPECT_TRUE(Mw_apunk(two, 0.12f, 2, 1));
  two.OpeningPier(2, 1) = 0.24f;
  EXPECT_FALSE(Mw_apunk(two, 0.12f, 1, 1));
  EXPECT_FALSE(Mw_apunk(two, 0.12f, 2, 1));
  // Tops at different heights: no shared pier rule; a bearing that reaches
  // over the neighbour opening at the lintel's height fails.
  two.OpeningPier(2, 1) = 0.1f;
  two.OpeningHeight(2, 1) = 1.5f;  // opening 2 spans 0.8..2.3, lintel 1 at 2.0
  EXPECT_TRUE(Mw_apunk(two, 0.12f, 1, 1));
  two.OpeningSill(2, 1) = 2.1f;  // opening 2 now entirely above lintel 1
  two.OpeningHeight(2, 1) = 0.3f;
  EXPECT_FALSE(Mw_apunk(two, 0.12f, 1, 1));
  EXPECT_FALSE(Mw_apunk(two, 0.12f, 3, 1));  // no such opening
}

TEST(Loads, LargestLoadValueOfTheCurrentWallLeavesPointLoadsOut) {
  Mwein rec = NewRecord();
  rec.CurrentWall() = 2;
  EXPECT_EQ(LargestLoadValue(rec), 0.0f);
  rec.LoadCount(2) = 2;
  rec.LoadKind(1, 2) = 'E';
  rec.LoadValue4(1, 2) = 99.0f;
  rec.LoadKind(2, 2) = 'F';
  rec.LoadValue5(2, 2) = -7.5f;
  rec.LoadValue7(2, 2) = 3.0f;
  rec.LoadValue6(3, 2) = 50.0f;  // beyond the count
  EXPECT_FLOAT_EQ(LargestLoadValue(rec), 7.5f);
}

TEST(Texts, CommaFieldAndCompactClassText) {
  const std::string text = Padded("a,bb,,c", 80);
  struct Case {
    int n;
    std::string field;
    int length;
  };
  const Case cases[] = {{1, "a", 1}, {2, "bb", 2}, {3, "", 0}, {4, "c", 74}, {9, "c", 74}, {0, "a", 1}};
  for (const Case& c : cases) {
    int len = -1;
    const Text<80> f = CommaField(text, c.n, len);
    EXPECT_EQ(f.trimmed(), c.field) << c.n;
    EXPECT_EQ(len, c.length) << c.n;
  }
  int len = -1;
  EXPECT_EQ(CommaField(Padded("ohne Komma", 80), 3, len).trimmed(), "ohne Komma");
  EXPECT_EQ(len, 80);
  EXPECT_EQ(CompactClassText("M  5 ", len).str(), "M5   ");
  EXPECT_EQ(len, 2);
  EXPECT_EQ(CompactClassText("     ", len).str(), "     ");
  EXPECT_EQ(len, 0);
}

TEST(Texts, Mw_typMaterialLine) {
  // The lists end with a comma: a field after the last comma reaches to the
  // end of the 80 characters and would carry its blanks into the line.
  std::vector<std::string> lines(20, "");
  lines[8] = "Vollziegel,Lochziegel,Kalksandstein,";  // line 9: unit types
  lines[9] = "0,2,4,6,8,12,";                          // line 10: classes, offset 1
  lines[10] = "-1,0,I,II,IIa,";                        // line 11: groups from g + 2
  lines[12] = "RM Rezeptmauerwerk";                   // line 13
  lines[13] = "EM Eignungspruefung";                  // line 14
  lines[18] = "ohne,2,4,6,8,12,";                      // line 19: classes, offset 0
  Mwein rec = NewRecord();
  int len = 0;
  // Mode 0: unit type 2, class index 4 (field 5 of line 10), group 2 (field 4).
  Text<80> line = Mw_typ(rec, lines, 2, "M  5 ", 2, 4, 1, 0, len);
  EXPECT_EQ(line.trimmed(), "Lochziegel 8/II");
  EXPECT_EQ(len, 16);
  // Mode 1 with a class text on a wall of type 2: the compacted text.
  rec.WallType(1) = 2;
  rec.ClassTextFlag(1) = 1;
  line = Mw_typ(rec, lines, 2, "M  5 ", 3, 4, 1, 1, len);
  // Mode 1 has no unit name: the line begins with the blank before the class.
  EXPECT_EQ(line.trimmed(), " M5/IIa");
  EXPECT_EQ(len, 8);
  // Mode 2 on a type-2 wall named by class text: the class from line 19
  // without offset, the text in parentheses and the first three characters
  // of line 14, the last of which ends the length.
  line = Mw_typ(rec, lines, 1, "M 2.5", 2, 1, 1, 2, len);
  EXPECT_EQ(line.trimmed(), "Vollziegel ohne/II (M2.5) EM");
  EXPECT_EQ(len, 29);
  // Mode 0 on a type-2 wall without class text: line 13.
  rec.ClassTextFlag(1) = 0;
  line = Mw_typ(rec, lines, 3, "M  5 ", 2, 5, 1, 0, len);
  EXPECT_EQ(line.trimmed(), "Kalksandstein 12/II RM");
}

TEST(SupportRows, PresetSupportsFromTheCrossWallsOfSideL) {
  Mwein rec = NewRecord();
  SetWall(rec, 1, 6.0f, 2.5f, 0.24f, -1, 'I');
  AddCrossWall(rec, 1, 'L', 1.0f, 0.24f, 1.5f, 0.0f);
  AddCrossWall(rec, 1, 'L', 2.0f, 0.24f, 0.0f, 3.0f);
  rec.CurrentWall() = 1;
  ASSERT_EQ(rec.SupportRowsPending(), 1);
  PresetSupports(rec);
  ASSERT_EQ(rec.SupportCount(1), 2);
  EXPECT_EQ(rec.SupportSide(1, 1), 'L');
  EXPECT_FLOAT_EQ(rec.SupportStart(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(rec.SupportLength(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(rec.SupportValue6(1, 1), 1.5f);
  EXPECT_EQ(std::string({rec.SupportCodes(1, 1, 1), rec.SupportCodes(2, 1, 1), rec.SupportCodes(3, 1, 1),
                         rec.SupportCodes(4, 1, 1)}),
            "SNSS");
  EXPECT_FLOAT_EQ(rec.SupportStart(2, 1), 3.48f);
  EXPECT_FLOAT_EQ(rec.SupportLength(2, 1), 2.52f);
  EXPECT_FLOAT_EQ(rec.SupportValue6(2, 1), 3.0f);
  EXPECT_EQ(rec.SupportCodes(4, 2, 1), 'N');
  EXPECT_EQ(rec.SupportCodes(2, 2, 1), 'S');
  EXPECT_EQ(rec.SupportRowsPending(), 0);
  EXPECT_EQ(rec.CurrentWall(), 1);

  // A second run keeps the codes the engineer set meanwhile.
  rec.SupportCodes(2, 1, 1) = 'S';
  rec.SupportValue1(2, 1) = 4.5f;
  PresetSupports(rec);
  EXPECT_EQ(rec.SupportCount(1), 2);
  EXPECT_EQ(rec.SupportCodes(2, 1, 1), 'S');
  EXPECT_FLOAT_EQ(rec.SupportValue1(2, 1), 4.5f);
}

TEST(SupportRows, SideRRowsAreNegativeAndRowsBetweenCrossWallsFollowThem) {
  Mwein rec = NewRecord();
  SetWall(rec, 1, 8.0f, 2.5f, 0.24f, 1, 'I');
  AddCrossWall(rec, 1, 'R', 1.0f, 0.2f, 0.0f, 2.5f);
  AddCrossWall(rec, 1, 'R', 3.0f, 0.2f, 0.0f, 0.0f);
  PresetSupports(rec);
  ASSERT_EQ(rec.SupportCount(1), 1);
  EXPECT_EQ(rec.SupportSide(1, 1), 'R');
  EXPECT_FLOAT_EQ(rec.SupportStart(1, 1), 1.2f);
  EXPECT_FLOAT_EQ(rec.SupportLength(1, 1), 3.0f);
  EXPECT_FLOAT_EQ(rec.SupportValue6(1, 1), -2.5f);
  EXPECT_EQ(rec.SupportCodes(2, 1, 1), 'S');  // only the parts at the wall ends get "N"
}

TEST(SupportRows, AppendingStopsAtTheTwelveRowsOfTheTable) {
  Mwein rec = NewRecord();
  SetWall(rec, 1, 20.0f, 2.5f, 0.24f, 1, 'I');
  for (int r = 1; r <= 9; ++r) {
    const bool left = r <= 5;
    rec.CrossWallSide(r, 1) = left ? 'L' : 'R';
    rec.CrossWallDistance(r, 1) = 1.0f;
    rec.CrossWallThickness(r, 1) = 0.2f;
    rec.CrossWallBefore(r, 1) = 1.0f;
    rec.CrossWallAfter(r, 1) = 1.0f;
  }
  rec.CrossWallCount(1) = 9;
  // Overlapping blocks as a damaged file might hold them: every row twice.
  rec.CrossWallRowsLeft(1, 1) = 1;
  rec.CrossWallRowsLeft(2, 1) = 9;
  rec.CrossWallRowsRight(1, 1) = 1;
  rec.CrossWallRowsRight(2, 1) = 9;
  PresetSupports(rec);
  EXPECT_EQ(rec.SupportCount(1), 12);
}

}  // namespace
}  // namespace vx::masonry
