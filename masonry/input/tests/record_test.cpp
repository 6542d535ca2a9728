/*
 * Checks how a position record is set up and how its helpers treat it afterwards. Mw_dat fills the
 * record with defaults and takes the input texts from a page source, which is either the in-memory
 * FixedPages or MaskFilePages reading the suite's mask file. Tests that need contents in place
 * beforehand, or an altered page source, call Mw_dat themselves; the others start from NewRecord.
 * Row clearing, the blank test for wall names and the index limits are covered on the same record
 * type.
 */
#include <gtest/gtest.h>

#include "masonry/input/mask_pages.h"
#include "masonry/input/mwein.h"
#include "test_support.h"

namespace vx::masonry {
namespace {

using testing::FixedPages;
using testing::NewRecord;
using testing::SamplePages;

TEST(NewPosition, EveryWallSlotGetsItsDefaults) {
  Mwein rec = NewRecord();
  EXPECT_EQ(rec.WallCount(), 0);
  EXPECT_EQ(rec.CurrentWall(), 1);
  // The wall count is 0, yet all kWalls slots must hold defaults, so a wall added later starts
  // from valid values.
  for (int w = 1; w <= kWalls; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(rec.WallType(w), -1);
    EXPECT_EQ(rec.Code(w), 'I');
    EXPECT_EQ(rec.UnitStrengthClass(w), 8);
    EXPECT_EQ(rec.MortarGroup(w), 2);
    EXPECT_EQ(rec.UnitType(w), 1);
    EXPECT_EQ(rec.SpreadAngle(w), 60);
    EXPECT_EQ(rec.MasonryClassText(w).str(), "M  5 ");
    EXPECT_EQ(rec.LoadCount(w) + rec.OpeningCount(w) + rec.CrossWallCount(w) + rec.SupportCount(w), 0);
    EXPECT_EQ(rec.WallPercent(w), 25);
    EXPECT_FLOAT_EQ(rec.EarthAngle(w), 30.0f);
    EXPECT_EQ(rec.WallWord24(w), 2);
    for (int i = 1; i <= kLoadRows; ++i) {
      EXPECT_EQ(rec.LoadKind(i, w), 'L');
      EXPECT_EQ(rec.LoadCode(i, w).str(), "vG");
      // The fields are accessor objects inside the record, so a list of their addresses lets one
      // loop test all seven load values.
      for (auto* g : {&rec.LoadPosition, &rec.LoadDepth, &rec.LoadWidth, &rec.LoadValue4,
                      &rec.LoadValue5, &rec.LoadValue6, &rec.LoadValue7})
        EXPECT_EQ((*g)(i, w), 0.0f);
    }
    for (int r = 1; r <= kOpeningRows; ++r) {
      EXPECT_FLOAT_EQ(rec.LintelBearing(r, w), 0.12f);
      EXPECT_EQ(rec.OpeningCode(r, w), 'J');
    }
    for (int r = 1; r <= kSupportRows; ++r) {
      EXPECT_EQ(rec.SupportValue7(r, w), 25);
      // The indices are code 1 to 4, support row, wall.
      for (int m = 1; m <= 4; ++m) EXPECT_EQ(rec.SupportCodes(m, r, w), 'S');
    }
    for (int k = 1; k <= 2; ++k) {
      EXPECT_EQ(rec.NeighbourClass(k, w), 8);
      EXPECT_EQ(rec.NeighbourPercent(k, w), 25);
      EXPECT_EQ(rec.NeighbourClassText(k, w).str(), "M  5 ");
      EXPECT_EQ(rec.NeighbourCodeA(k, w), 'S');
    }
  }
  // System rows belong to the whole position and have no wall index, hence the separate loop.
  for (int r = 1; r <= kSystemRows; ++r) {
    EXPECT_FLOAT_EQ(rec.SystemRowValue5(r), 0.5f);
    EXPECT_EQ(rec.SystemRowFlag1(r), 1);
  }
  EXPECT_FLOAT_EQ(rec.ExtraReal(), 2.1f);
  EXPECT_TRUE(rec.ScratchLine.blank());
}

TEST(NewPosition, HeaderWordsAndPrintOptions) {
  Mwein rec = NewRecord();
  // Pairs of word number and expected value; words missing from the list are not tested here.
  const int fixed[][2] = {{13, 1}, {14, 2}, {15, 0}, {16, 3}, {17, 4}, {21, 5}, {22, 6}, {23, 7},
                          {5, 23}, {6, 1},  {10, 1}, {25, 1}, {26, 1}};
  for (auto [word, value] : fixed) EXPECT_EQ(rec.HeaderWords(word), value) << "word " << word;
  // The array counts from 0 and PrintOption from 1, hence k - 1 below.
  const int flags[17] = {1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0};
  for (int k = 1; k <= 17; ++k) EXPECT_EQ(rec.PrintOption(k), flags[k - 1]) << "flag " << k;
  // The flags are the bytes of words 41 to 45, the first byte lowest.
  EXPECT_EQ(rec.HeaderWords(41), 1);
  // Word 42 holds flags 5 to 8, which are 0, 0, 0, 1. Flag 8 is its highest byte, giving
  // 0x01000000; word 43 holds flags 9 to 12, all 1.
  EXPECT_EQ(rec.HeaderWords(42), 0x01000000);
  EXPECT_EQ(rec.HeaderWords(43), 0x01010101);
  EXPECT_EQ(rec.HeaderWords(44), 2);
}

TEST(NewPosition, CarriedBytesAndUnnamedWordsKeepTheirContents) {
  // A bare record is used because the marks must be in place before Mw_dat runs.
  Mwein rec;
  rec.HeaderWords(12) = 77;
  rec.HeaderWords(40) = -3;
  rec.WallCode(11) = 'q';
  rec.WallSpare(1) = 'k';
  // Entry 21 must survive while entry 3 is reset to 0, so Mw_dat clears only part of this table.
  rec.WallPercentPair(21) = 9;
  rec.WallPercentPair(3) = 50;
  FixedPages pages = SamplePages();
  ASSERT_TRUE(Mw_dat(rec, pages));
  EXPECT_EQ(rec.HeaderWords(12), 77);
  EXPECT_EQ(rec.HeaderWords(40), -3);
  EXPECT_EQ(rec.WallCode(11), 'q');
  EXPECT_EQ(rec.WallSpare(1), 'k');
  EXPECT_EQ(rec.WallPercentPair(21), 9);
  EXPECT_EQ(rec.WallPercentPair(3), 0);
}

TEST(NewPosition, InputTextsTakeTheirWidthsFromPages11And7) {
  Mwein rec = NewRecord();
  EXPECT_EQ(rec.inputTexts.Page11(1), "11.1x");
  EXPECT_EQ(rec.inputTexts.Page11(22), "11.22" + std::string(24, 'x'));
  EXPECT_EQ(rec.inputTexts.Page7(4).size(), 72u);
  EXPECT_EQ(rec.inputTexts.Page7(5), "7.5" + std::string(32, 'x'));
  // A short line is padded to its width.
  FixedPages pages = SamplePages();
  pages.pages[11][0] = "Kop";
  ASSERT_TRUE(Mw_dat(rec, pages));
  EXPECT_EQ(rec.inputTexts.Page11(1), "Kop  ");
}

TEST(NewPosition, MissingMaskPageIsReportedAndTheDefaultsStillHold) {
  FixedPages pages = SamplePages();
  // Page 11 stays available, so its texts must still arrive although the call returns false.
  pages.pages.erase(7);
  Mwein rec;
  std::string reason;
  EXPECT_FALSE(Mw_dat(rec, pages, &reason));
  EXPECT_NE(reason.find("mwein.msk"), std::string::npos);
  EXPECT_EQ(rec.inputTexts.Page11(2), "11.2x");
  // A text whose page is missing is blank at its full width of 13, not empty.
  EXPECT_EQ(rec.inputTexts.Page7(1), std::string(13, ' '));
  EXPECT_EQ(rec.CurrentWall(), 1);
  EXPECT_EQ(rec.WallType(10), -1);
}

TEST(LoadRows, ClearLoadRowKeepsWidthAndValuesInMode1) {
  Mwein rec = NewRecord();
  rec.LoadKind(3, 2) = 'E';
  rec.LoadCode(3, 2) = "sW";
  rec.LoadPosition(3, 2) = 1;
  rec.LoadDepth(3, 2) = 2;
  rec.LoadWidth(3, 2) = 3;
  rec.LoadValue7(3, 2) = 7;
  // Mode 1 resets kind, code, position and depth, but leaves the width 3 and value 7 standing.
  ClearLoadRow(rec, 3, 2, 1);
  EXPECT_EQ(rec.LoadKind(3, 2), 'L');
  EXPECT_EQ(rec.LoadCode(3, 2).str(), "vG");
  EXPECT_EQ(rec.LoadPosition(3, 2), 0.0f);
  EXPECT_EQ(rec.LoadDepth(3, 2), 0.0f);
  EXPECT_EQ(rec.LoadWidth(3, 2), 3.0f);
  EXPECT_EQ(rec.LoadValue7(3, 2), 7.0f);
  // Mode 0 on the same row also clears what mode 1 had kept.
  ClearLoadRow(rec, 3, 2, 0);
  EXPECT_EQ(rec.LoadWidth(3, 2), 0.0f);
  EXPECT_EQ(rec.LoadValue7(3, 2), 0.0f);
}

TEST(WallNames, BlankTestLooksAtTheFirstTenCharactersOfTheCurrentWall) {
  Mwein rec = NewRecord();
  rec.CurrentWall() = 2;
  EXPECT_TRUE(WallNameBlank(rec));
  rec.WallName(2)[10] = 'x';  // the eleventh character is not part of the name
  EXPECT_TRUE(WallNameBlank(rec));
  rec.WallName(2) = "Wand A";
  EXPECT_FALSE(WallNameBlank(rec));
  // Wall 2 keeps its name; the answer changes because the test follows the current wall.
  rec.CurrentWall() = 1;
  EXPECT_TRUE(WallNameBlank(rec));
}

TEST(RecordIndices, OutsideTheTableThrowsInsteadOfTouchingOtherElements) {
  Mwein rec;
  // The four calls break a load row, a wall number above the table, a code number and a wall
  // number of 0, since indices start at 1.
  EXPECT_THROW(rec.LoadPosition(21, 1), std::out_of_range);
  EXPECT_THROW(rec.OpeningPier(1, 11), std::out_of_range);
  EXPECT_THROW(rec.SupportCodes(5, 1, 1), std::out_of_range);
  EXPECT_THROW(rec.WallLength(0), std::out_of_range);
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

TEST(MaskFile, NewPositionTakesItsTextsFromTheSuiteMaskFile) {
  // The path is built from the source directory, so the test does not depend on where it is
  // started.
  MaskFilePages pages(std::filesystem::path(VX_SOURCE_DIR) / "suite/p1w/mwein.msk");
  Mwein rec;
  std::string reason;
  ASSERT_TRUE(Mw_dat(rec, pages, &reason)) << reason;
  // Widths and the characters at the hot-key positions that the pages use.
  const InputTexts& t = rec.inputTexts;
  EXPECT_EQ(t.Page11(12), "Einzellast ");
  EXPECT_EQ(t.Page11(13), "Linienlast ");
  EXPECT_EQ(t.Page11(15), "Ja  ");
  EXPECT_EQ(t.Page11(10), " Einfg.");
  EXPECT_EQ(t.Page11(11), " Entf.");
  EXPECT_EQ(t.Page7(4).substr(0, 24), "Innenwand               ");
  EXPECT_EQ(t.Page7(4).substr(24, 24), "einschalige Aussenwand  ");
  EXPECT_EQ(t.Page7(4).substr(48, 24), "zweischalige Aussenwand ");
  EXPECT_EQ(t.Page7(5).substr(25, 3), " 25");
  // Line and position count from 1. For {11, 10, 4} the text is " Einfg." and position 4 is index
  // 3, the 'n'; a blank there would leave the hot key without a character.
  struct Hot {
    int page, line, position;
  };
  const Hot hot[] = {{11, 1, 4},  {11, 2, 2},  {11, 7, 2},  {11, 7, 4}, {11, 9, 3}, {11, 10, 4},
                     {11, 11, 4}, {11, 23, 8}, {11, 20, 6}, {11, 21, 6}, {7, 1, 9}, {7, 2, 11},
                     {7, 5, 13}};
  for (const Hot& h : hot) {
    const std::string& text = h.page == 11 ? t.Page11(h.line) : t.Page7(h.line);
    EXPECT_NE(text[static_cast<std::size_t>(h.position - 1)], ' ')
        << "page " << h.page << " line " << h.line;
  }
  // Page 23 keeps the two value formats.
  auto page23 = pages.Lines(23, &reason);
  ASSERT_TRUE(page23);
  EXPECT_EQ(Trimmed((*page23)[2]), "(F5.2)");
  EXPECT_EQ(Trimmed((*page23)[4]), "(F6.3)");
}

TEST(MaskFile, MissingFileOrPageIsReportedByName) {
  // Construction succeeds even without the file; the failure appears when pages are requested.
  MaskFilePages none("/nonexistent/mwein.msk");
  std::string reason;
  EXPECT_FALSE(none.Lines(11, &reason));
  EXPECT_NE(reason.find("mwein.msk"), std::string::npos);
  MaskFilePages pages(std::filesystem::path(VX_SOURCE_DIR) / "suite/p1w/mwein.msk");
  // Here the file exists and only the page is absent, and the reason must still name the file.
  EXPECT_FALSE(pages.Lines(4999, &reason));
  EXPECT_NE(reason.find("mwein.msk"), std::string::npos);
}

}  // namespace
}  // namespace vx::masonry
