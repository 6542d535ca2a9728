// The removal of a wall from the input record, in both modes: the walls
// after it move up with their loads and bound-load cells, the freed slot is
// reset with its cells cleared, the wall-system rows follow.
#include "masonry/input/draw/wall_removal.h"
#include "masonry/input/draw/wall_copy.h"

#include <gtest/gtest.h>

#include "project/load_bindings.h"

namespace vx::masonry {
namespace {

// A bound-load table of 10 walls x 20 load rows x 2 values, every record
// knowing its cell.
class WallRemoval : public ::testing::Test {
 protected:
  void SetUp() override {
    project::BoundLoadTable& t = project::boundLoads();
    t = project::BoundLoadTable{};
    t.ni = kWalls;
    t.nj = kLoadRows;
    t.nk = 2;
    t.allocated = true;
    t.records.assign(kWalls * kLoadRows * 2, {});
    t.texts.assign(kWalls * kLoadRows * 2, project::SourceText(""));
    t.kinds.assign(kWalls * kLoadRows * 2, 0);
    for (int w = 1; w <= kWalls; ++w)
      for (int j = 1; j <= kLoadRows; ++j)
        for (int k = 1; k <= 2; ++k) {
          project::BindRecordFields& r = Record(w, j, k);
          r.i = w;
          r.j = j;
          r.k = k;
        }
  }
  void TearDown() override { project::boundLoads() = project::BoundLoadTable{}; }
  static project::BindRecordFields& Record(int w, int j, int k) {
    project::BoundLoadTable& t = project::boundLoads();
    return t.records[static_cast<std::size_t>(t.Cell(w, j, k))];
  }
  static void Bind(int w, int j, int k, int number, const char* source, std::int16_t kind) {
    Record(w, j, k).source = number;
    Record(w, j, k).value = 10.0 * number;
    Record(w, j, k).support = 3;
    project::boundLoads().texts[static_cast<std::size_t>(project::boundLoads().Cell(w, j, k))] =
        project::SourceText(source);
    project::SetCellKind(w, j, k, kind);
  }
  static void ExpectBound(int w, int j, int k, int number, const char* source, std::int16_t kind) {
    SCOPED_TRACE(testing::Message() << "cell " << w << "," << j << "," << k);
    EXPECT_EQ(Record(w, j, k).source, number);
    EXPECT_EQ(Record(w, j, k).i, w);
    EXPECT_EQ(Record(w, j, k).j, j);
    EXPECT_EQ(Record(w, j, k).k, k);
    EXPECT_EQ(std::string(project::boundLoads().texts[static_cast<std::size_t>(project::boundLoads().Cell(w, j, k))]
                              .view()
                              .substr(0, 8)),
              std::string(source).append(8 - std::string(source).size(), ' '));
    EXPECT_EQ(project::CellKind(w, j, k), kind);
    if (number == 0) {
      EXPECT_EQ(Record(w, j, k).support, 0);
      EXPECT_EQ(Record(w, j, k).value, 0.0);
    }
  }
};

Mwein Walls(int mode, int count) {
  Mwein rec;
  rec.InputMode() = mode;
  rec.WallCount() = count;
  for (int w = 1; w <= count; ++w) {
    rec.WallName(w) = Text<11>(std::string("Wand ") + static_cast<char>('A' + w - 1));
    rec.WallLength(w) = static_cast<float>(w);
    rec.LoadCount(w) = 1;
    rec.LoadValue4(1, w) = 10.0f * static_cast<float>(w);
    rec.CrossWallCount(w) = 1;
    rec.CrossWallSide(1, w) = 'R';
    rec.CrossWallRowsRight(1, w) = rec.CrossWallRowsRight(2, w) = 1;
    rec.SupportCount(w) = 2;
    rec.SupportValue7(1, w) = 40 + w;
  }
  return rec;
}

TEST_F(WallRemoval, WallSystemWallTwoOfFour) {
  Mwein rec = Walls(1, 4);
  rec.CurrentWall() = 2;
  rec.SystemRowCount() = 3;
  rec.SystemRowWall(1) = 1;
  rec.SystemRowWall(2) = 3;
  rec.SystemRowWall(3) = 4;
  Bind(2, 1, 1, -1, "", 7);
  Bind(3, 1, 2, 2, "POS12", 5);
  Bind(4, 5, 1, -3, "", 7);
  EXPECT_EQ(Mwloe1Remove(rec), 0);
  EXPECT_EQ(rec.WallCount(), 3);
  EXPECT_EQ(rec.WallName(2), Text<11>("Wand C"));
  EXPECT_EQ(rec.WallName(3), Text<11>("Wand D"));
  EXPECT_FLOAT_EQ(rec.WallLength(2), 3.0f);
  EXPECT_FLOAT_EQ(rec.LoadValue4(1, 3), 40.0f);
  EXPECT_EQ(rec.SupportValue7(1, 2), 43);
  // The bound loads move with their walls, numbers and kinds unchanged.
  ExpectBound(2, 1, 2, 2, "POS12", 5);
  ExpectBound(2, 1, 1, 0, "", 0);
  ExpectBound(3, 5, 1, -3, "", 7);
  // The freed slot is reset with its cells cleared.
  ExpectBound(4, 5, 1, 0, "", 0);
  EXPECT_EQ(rec.WallName(4), Text<11>(""));
  EXPECT_EQ(rec.CrossWallSide(1, 4), 'L');
  EXPECT_EQ(rec.CrossWallRowsRight(1, 4), 0);
  EXPECT_EQ(rec.SupportCodes(1, 1, 4), 'S');
  EXPECT_EQ(rec.SupportValue7(1, 4), 25);
  EXPECT_EQ(rec.LoadCount(4), 0);
  // The wall-system rows name the walls by their new numbers.
  EXPECT_EQ(rec.SystemRowWall(1), 1);
  EXPECT_EQ(rec.SystemRowWall(2), 2);
  EXPECT_EQ(rec.SystemRowWall(3), 3);
}

TEST_F(WallRemoval, WallSystemWallNamedByTheSystemTableStays) {
  Mwein rec = Walls(1, 3);
  rec.CurrentWall() = 2;
  rec.SystemRowCount() = 1;
  rec.SystemRowWall(1) = 2;
  Bind(3, 1, 1, 4, "POS9", 5);
  EXPECT_EQ(Mwloe1Remove(rec), -99);
  EXPECT_EQ(rec.WallCount(), 3);
  EXPECT_EQ(rec.WallName(2), Text<11>("Wand B"));
  ExpectBound(3, 1, 1, 4, "POS9", 5);
}

// Separate walls: the bindings move with the loads (wall 3's binding on load
// 1, value 2 becomes wall 2's), and the freed slot's cells are empty.
TEST_F(WallRemoval, SeparateWallsMoveTheBindingsWithTheLoads) {
  Mwein rec = Walls(0, 3);
  rec.CurrentWall() = 2;
  rec.NeighbourHeight(1, 3) = 2.8f;
  Bind(2, 1, 1, -1, "", 7);
  Bind(3, 1, 2, 2, "POS12", 5);
  Mwloe0Remove(rec);
  EXPECT_EQ(rec.WallCount(), 2);
  EXPECT_EQ(rec.WallName(2), Text<11>("Wand C"));
  EXPECT_FLOAT_EQ(rec.NeighbourHeight(1, 2), 2.8f);
  ExpectBound(2, 1, 2, 2, "POS12", 5);
  ExpectBound(2, 1, 1, 0, "", 0);
  ExpectBound(3, 1, 2, 0, "", 0);
  EXPECT_EQ(rec.NeighbourClass(1, 3), 8);
  EXPECT_EQ(rec.UnitStrengthClass(3), 8);
  // Separate walls keep their tables where they are.
  EXPECT_EQ(rec.CrossWallCount(3), 1);
}

// Copying the loads page in the wall system: each copied binding takes the
// lowest free number of its sign; with no own number free a negative
// binding is left out (its cell cleared) while the values are copied.
TEST_F(WallRemoval, CopiedLoadsTakeNewNumbersOfTheirSign) {
  Mwein rec = Walls(1, 3);
  rec.CurrentWall() = 1;
  rec.CurrentPage() = 6;
  rec.LoadCount(3) = 2;
  rec.LoadValue4(2, 3) = 7.5f;
  Bind(3, 1, 1, -1, "", 7);
  Bind(3, 2, 2, 1, "POS12", 5);
  Bind(1, 1, 2, -2, "", 7);
  EXPECT_EQ(Mwkop1(rec, 3), 0);
  EXPECT_EQ(rec.LoadCount(1), 2);
  EXPECT_FLOAT_EQ(rec.LoadValue4(2, 1), 7.5f);
  ExpectBound(1, 1, 1, -3, "", 7);
  ExpectBound(1, 2, 2, 2, "POS12", 5);
  // The row's other value was not bound in the source: nor is it now.
  ExpectBound(1, 1, 2, 0, "", 0);
  ExpectBound(3, 1, 1, -1, "", 7);

  // Every cell of the table bound to an own value: no own number is left.
  project::BoundLoadTable& t = project::boundLoads();
  for (std::size_t c = 0; c < t.records.size(); ++c) t.records[c].source = -static_cast<int>(c + 1);
  rec.CurrentWall() = 2;
  // The first binding finds no own number; the cell it leaves empty frees
  // the number it held for the ones after it.
  EXPECT_GE(Mwkop1(rec, 3), 1);
  ExpectBound(2, 1, 1, 0, "", 0);
  EXPECT_FLOAT_EQ(rec.LoadValue4(2, 2), 7.5f);
}

TEST_F(WallRemoval, CopiedSupportsOnlyAsFarAsBothWallsHaveRows) {
  Mwein rec = Walls(1, 2);
  rec.CurrentPage() = 7;
  rec.CurrentWall() = 2;
  rec.SupportCount(1) = 3;
  rec.SupportCount(2) = 5;
  for (int j = 1; j <= 5; ++j) {
    rec.SupportValue7(j, 1) = 30 + j;
    rec.SupportValue7(j, 2) = 50 + j;
  }
  Mwkop1(rec, 1);
  EXPECT_EQ(rec.SupportValue7(3, 2), 33);
  EXPECT_EQ(rec.SupportValue7(4, 2), 54);
  EXPECT_EQ(rec.SupportCount(2), 5);
}

// Separate walls, loads page: the current wall's bindings are cleared, the
// source's are not copied.
TEST_F(WallRemoval, SeparateWallsCopyLoadsWithoutBindings) {
  Mwein rec = Walls(0, 2);
  rec.CurrentPage() = 6;
  rec.CurrentWall() = 1;
  Bind(1, 3, 1, -1, "", 7);
  Bind(2, 1, 1, 2, "POS12", 5);
  Mwkop0(rec, 2);
  EXPECT_FLOAT_EQ(rec.LoadValue4(1, 1), 20.0f);
  ExpectBound(1, 3, 1, 0, "", 0);
  ExpectBound(1, 1, 1, 0, "", 0);
  ExpectBound(2, 1, 1, 2, "POS12", 5);
}

}  // namespace
}  // namespace vx::masonry
