// The closing checks of the ceilings and of the wall stack of the wall
// system: which fault is found first, on which wall or entry, with which
// numbers in the message.
#include <gtest/gtest.h>

#include "masonry/input/checks.h"
#include "masonry/input/tests/test_support.h"

namespace vx::masonry {
namespace {

using testing::NewRecord;
using testing::RecordingDisplay;

// Two walls of type 1 with two sound ceilings each.
Mwein TwoWallsWithCeilings() {
  Mwein rec = NewRecord();
  rec.InputMode() = 1;
  rec.WallCount() = 2;
  rec.CurrentWall() = 1;
  for (int w = 1; w <= 2; ++w) {
    rec.WallType(w) = 1;
    rec.WallLength(w) = 5.0f;
    rec.WallHeight(w) = 2.75f;
    rec.WallThickness(w) = 0.24f;
    rec.SupportCount(w) = 2;
    for (int k = 1; k <= 2; ++k) {
      rec.SupportSide(k, w) = 'L';
      // Ceiling 1 covers 0 to 2.5 m and ceiling 2 covers 2.5 to 5.0 m, so the two fill the 5 m
      // wall without gap or overlap.
      rec.SupportStart(k, w) = 2.5f * static_cast<float>(k - 1);
      rec.SupportLength(k, w) = 2.5f;
      rec.SupportValue3(k, w) = 0.18f;
      // With 'G' in all four codes, a single 'N' set by a case is the one deviation to be found.
      for (int c = 1; c <= 4; ++c) rec.SupportCodes(c, k, w) = 'G';
    }
  }
  return rec;
}

// Every case spoils a fresh record, so its result comes from that one change. The result is the
// number of the faulty ceiling, and the current wall moves to the wall that holds it; on a sound
// record it stays at 1. The rejected edge depends on the side: code 3 for 'L', code 1 for 'R'.
TEST(CeilingsCheck, FirstFaultWithItsCeilingAndWall) {
  struct Case {
    const char* what;
    void (*spoil)(Mwein&);
    int result, message, current;
    std::string number, letter;
  };
  const Case cases[] = {
      {"sound", [](Mwein&) {}, 0, 0, 1, "", ""},
      {"free edge at the wall, side L", [](Mwein& r) { r.SupportCodes(3, 2, 1) = 'N'; }, 2, -86, 1, "2", "A"},
      {"free edge at the wall, side R",
       [](Mwein& r) {
         r.SupportSide(1, 2) = 'R';
         r.SupportCodes(1, 1, 2) = 'N';
       },
       1, -86, 2, "1", "B"},
      {"free edge 3 of side R is allowed",
       [](Mwein& r) {
         r.SupportSide(1, 2) = 'R';
         r.SupportCodes(3, 1, 2) = 'N';
       },
       0, 0, 1, "", ""},
      {"no thickness on wall B", [](Mwein& r) { r.SupportValue3(2, 2) = 0; }, 1, -57, 2, "2", "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mwein rec = TwoWallsWithCeilings();
    c.spoil(rec);
    RecordingDisplay display;
    EXPECT_EQ(CeilingsCheck(rec, display), c.result);
    EXPECT_EQ(rec.CurrentWall(), c.current);
    if (c.message == 0) {
      EXPECT_TRUE(display.shown.empty());
      continue;
    }
    // The assertion ends the test when the count differs, because the lines below index shown[0]
    // and its values. Two values also show that the entry came through Help, since the display
    // stores none for a message.
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0].a, c.message);
    ASSERT_EQ(display.shown[0].values.size(), 2u);
    EXPECT_EQ(display.shown[0].values[0].text, c.number);
    EXPECT_EQ(display.shown[0].values[1].text, c.letter);
  }
}

// A stack of walls A (entry 1) and B (entry 2).
Mwein TwoEntryStack() {
  Mwein rec = TwoWallsWithCeilings();
  rec.SystemRowCount() = 2;
  for (int e = 1; e <= 2; ++e) {
    rec.SystemRowWall(e) = e;
    rec.SystemRowName(e) = Text<11>(e == 1 ? "A" : "B");
    rec.SystemRowValue5(e) = 0.3f;
  }
  rec.SpreadAngle(1) = 60;
  rec.SpreadAngle(2) = 60;
  return rec;
}

// The limits follow from the base record: wall B ends 5.0 - 3.0 = 2.0 m short against a spread of
// 1.588 m, an eccentricity of 0.081 exceeds 0.24 / 3 = 0.08, and an overhang of 5.5 exceeds the
// length of 5.0.
TEST(StackCheck, FirstFaultWithItsEntryAndColumn) {
  struct Case {
    const char* what;
    void (*spoil)(Mwein&);
    int result, entry, column;
  };
  const Case cases[] = {
      {"sound", [](Mwein&) {}, 0, 1, 2},
      {"empty", [](Mwein& r) { r.SystemRowCount() = 0; }, -73, 1, 2},
      {"a name of no wall", [](Mwein& r) { r.SystemRowWall(2) = 0; }, -84, 2, 2},
      // The spread of A is 2.75 / tan 60 = 1.588 m.
      {"offset within the spread", [](Mwein& r) { r.SystemRowValue4(2) = -1.5f; }, 0, 1, 2},
      {"offset beyond the spread", [](Mwein& r) { r.SystemRowValue4(2) = -1.6f; }, -120, 2, 39},
      {"wall B ends short beyond the spread",
       [](Mwein& r) { r.WallLength(2) = 3.0f; }, -121, 2, 39},
      {"eccentricity above a third of the thickness",
       [](Mwein& r) { r.SystemRowValue8(2) = 0.081f; }, -116, 2, 33},
      {"overhang longer than the wall", [](Mwein& r) { StackOverhang(r, 2) = 5.5f; }, -132, 2, 46},
      {"basement wall above a wall without earth",
       [](Mwein& r) { r.EarthSwitch(1) = 1; }, -74, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mwein rec = TwoEntryStack();
    c.spoil(rec);
    RecordingDisplay display;
    // Starting from 0 proves that the check sets both outputs itself, even for a sound stack,
    // where 1 and 2 are expected.
    int entry = 0, column = 0;
    EXPECT_EQ(StackCheck(rec, display, entry, column), c.result);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(display.shown.size(), c.result == 0 ? 0u : 1u);
  }
}

// The first index of the element runs fastest: number 3 lands in (1, 2), after (1, 1) and (2, 1).
// The overhang of entry 2 in the stack check is therefore the element (2, 1).
TEST(StackOverhang, RealsOfTheElementInStorageOrder) {
  Mwein rec;
  StackOverhang(rec, 1) = 1.0f;
  StackOverhang(rec, 2) = 2.0f;
  StackOverhang(rec, 3) = 3.0f;
  EXPECT_EQ(rec.NeighbourValue13(1, 1), 1.0f);
  EXPECT_EQ(rec.NeighbourValue13(2, 1), 2.0f);
  EXPECT_EQ(rec.NeighbourValue13(1, 2), 3.0f);
}

}  // namespace
}  // namespace vx::masonry
