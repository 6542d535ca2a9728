// The record writer of the cutting sketch's drawing files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/output/drawing_records.h"

namespace vx::mesh {
namespace {

// Collects the lines of the record writer in memory instead of a file. Plmetaa starts a drawing
// and resets the writer's state, which outlives a single test. The sink captures this, so it must
// be removed before the fixture is destroyed.
class DrawingRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDrawingLineSink([this](std::string_view l) {
      lines_.emplace_back(l);
      return true;
    });
    Plmetaa(13, 0);
  }
  void TearDown() override { SetDrawingLineSink(nullptr); }
  // Empties the buffer as it returns it, so each expectation sees only the lines written since the
  // previous one.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }
  std::vector<std::string> lines_;
};

using Lines = std::vector<std::string>;

// A record is a line with its code and, where it has values, a line with those. The same PlDraw
// gives code 4 while drawing is invisible and code 6 once it is visible.
TEST_F(DrawingRecords, FirstPenIsWrittenLaterOnesMakeDrawingInvisible) {
  PlPen(3);
  EXPECT_EQ(Take(), (Lines{"13", "3"}));
  EXPECT_EQ(PLOTT().lastCode, 13);
  PlPen(3);
  EXPECT_EQ(Take(), Lines{});
  // Invisible: the draw becomes a move.
  PlDraw(1.0f, 2.0f);
  EXPECT_EQ(Take(), (Lines{"4", "1.0 2.0"}));
  EXPECT_EQ(PLOTT().x, 1.0f);
  // A text makes drawing visible again, even one too long to be written.
  PlText(255, std::string(255, 'x'));
  EXPECT_EQ(Take(), Lines{});
  PlDraw(3.5f, 0.25f);
  EXPECT_EQ(Take(), (Lines{"6", "3.5 0.25"}));
  // A second file writes its first pen again.
  Plmetaa(14, 0);
  PlPen(3);
  EXPECT_EQ(Take(), (Lines{"13", "3"}));
}

TEST_F(DrawingRecords, UnchangedStateWritesNothing) {
  PlCharacterSize(0.2f, 0.3f, 90.0f);
  EXPECT_EQ(Take(), (Lines{"9", "0.2 0.3 90.0"}));
  PlCharacterSize(0.2f, 0.3f, 90.0f);
  // A turn of 0.005 degrees counts as unchanged, while 0.05 more height writes the code and value
  // lines again.
  PlCharacterSize(0.2f, 0.3f, 90.005f);
  EXPECT_EQ(Take(), Lines{});
  PlCharacterSize(0.2f, 0.35f, 90.0f);
  EXPECT_EQ(Take().size(), 2u);
  PlRelativeDraw(0, 0);
  PlRelativeMove(0, 0);
  EXPECT_EQ(Take(), Lines{});
  // Type 0 is already in force after Plmetaa, so asking for it writes nothing.
  PlLineType(0);
  EXPECT_EQ(Take(), Lines{});
  PlLineType(2);
  EXPECT_EQ(Take(), (Lines{"14", "2"}));
}

TEST_F(DrawingRecords, RecordsOfThePage) {
  PlPage(11.5f, 8.0f);
  PlWindow(0, 100, 0, 50);
  PlMove(10, 20);
  PlText(5, "POS.1");
  EXPECT_EQ(Take(), (Lines{"1", "11.5 8.0", "2", "0.0 100.0 0.0 50.0", "4", "10.0 20.0", "8", "5", "POS.1"}));
  // Moving the origin by (5, 5) shifts the stored position with it: 10 + 5 = 15 and 20 + 5 = 25.
  PlOrigin(5, 5);
  EXPECT_EQ(PLOTT().x, 15.0f);
  EXPECT_EQ(PLOTT().y, 25.0f);
  Take();
  PlCode17(1);
  PlCode17(1);
  EXPECT_EQ(Take(), (Lines{"17", "1"}));
}

TEST_F(DrawingRecords, FailedWritesAreCounted) {
  SetDrawingLineSink([](std::string_view) { return false; });
  PlMove(1, 1);
  // One move is two lines, the code and the coordinates, and each refused line counts. Plmetaa
  // sets the count back to 0.
  EXPECT_EQ(DrawingWriteFailures(), 2);
  Plmetaa(13, 0);
  EXPECT_EQ(DrawingWriteFailures(), 0);
}

TEST(PositionDataFileName, FourDigitsAndNul) {
  Text<13> name;
  Posns(12, name);
  // The explicit length 13 keeps the closing NUL in the expected string; without it the literal
  // would end after 12 characters.
  EXPECT_EQ(std::string(name.view()), std::string("DATE0012.DAT\0", 13));
  Posns(9999, name);
  EXPECT_EQ(std::string(name.view()).substr(0, 12), "DATE9999.DAT");
}

}  // namespace
}  // namespace vx::mesh
