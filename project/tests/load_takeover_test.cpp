// The take-over of a load value from another position's load list.
#include "project/load_takeover.h"

#include "project/tests/fixture.h"

namespace vx::project {
namespace {

// Builds a small project on disk and calls Lmlast the way an input field would, counting the
// closes and beeps it asks for. The take-over state outlives a call, because choosing a load takes
// several calls, so it is reset before each test.
class TakeOver : public testing::SuiteFixture {
 protected:
  static constexpr const char* kProject = "drive-c/VENDRIX/W1/D1/";
  void SetUp() override {
    SuiteFixture::SetUp();
    takeOverState() = TakeOverState{};
    SetTakeOverHooks({[this] { ++closes_; }, [this] { ++beeps_; }});
    Write("p1w/nampr.txt", {"C:\\VENDRIX\\W1\\D1\\$.NAM"});
  }
  void TearDown() override {
    // The hooks count in members of this fixture and must not outlast it.
    SetTakeOverHooks({});
    SuiteFixture::TearDown();
  }
  // n positions on two pages of POSITN; those in `withList` have a load
  // list (PLANN character 7 "1"), slot `freeSlot` is free.
  void Project(int n, const std::vector<int>& withList, int freeSlot = 0, unsigned char group = 1) {
    // A page holds 20 positions, rounded up: 25 positions give 44 / 20 = 2 pages.
    const int pages = (n + 19) / 20;
    Write(std::string(kProject) + "steuern", {std::string(3, ' ') + std::to_string(pages)});
    // A page of POSITN has 600 bytes, 30 for each position with the name in the first 16. Unused
    // slots on the last page stay blank.
    std::string positn(static_cast<std::size_t>(pages) * 600, ' '), plann;
    for (int p = 1; p <= n; ++p) {
      std::string name = p == freeSlot ? std::string(16, 'x') : Padded("Pos " + std::to_string(p), 16);
      positn.replace(static_cast<std::size_t>(p - 1) * 30, 16, name);
      std::string rec(400, '0');
      rec[6] = std::find(withList.begin(), withList.end(), p) != withList.end() ? '1' : '0';
      // The group is stored as four raw bytes, not as digits, so 1 means the byte value 1.
      rec.replace(366, 4, std::string(4, static_cast<char>(group)));
      plann += rec;
    }
    WriteBytes(std::string(kProject) + "POSITN", positn);
    WriteBytes(std::string(kProject) + "PLANN", plann);
  }
  // The result starts at -1, so a call that sets nothing would show. The field content after the
  // call is kept in `text_`.
  std::int32_t Call(const std::string& text, TakeOverList& list, TakeOverField field = {5, 10, 19}) {
    std::string buf = Padded(text, 10);
    std::int32_t result = -1;
    Lmlast(buf, list, field, result);
    text_ = buf;
    return result;
  }
  int closes_ = 0, beeps_ = 0;
  std::string text_;
};

TEST_F(TakeOver, PositionsWithALoadListAreOfferedTenAtATime) {
  std::vector<int> with;
  for (int p = 1; p <= 25; p += 2) with.push_back(p);  // 13 positions ...
  Project(25, with, 25);                                 // ... of which 25 is a free slot
  TakeOverList list;
  EXPECT_EQ(Call("l", list), 1);
  EXPECT_EQ(list.total, 12);
  EXPECT_EQ(list.count, 10);
  EXPECT_EQ(list.width, 18);
  EXPECT_EQ(list.entries[0], " Pos 1");
  // The value of an entry is its position number; the tenth odd number is 19.
  EXPECT_EQ(list.values[9], 19.0f);
  EXPECT_EQ((std::pair{list.row, list.column}), (std::pair{7, 10}));
  EXPECT_EQ(text_, std::string(10, ' '));
  EXPECT_EQ(takeOverState().word.view(), "L  ");
  // The list file has one 12-byte record for each of the 25 positions, not just for the 12 on
  // offer.
  EXPECT_EQ(ReadBytes("p1w/work/pos_lst").size(), 12u * 25);

  // Scrolling refills the window from the new first entry.
  list.scrolling = true;
  // From entry 11 on only two of the 12 are left, positions 21 and 23.
  list.first = 11;
  EXPECT_EQ(Call("", list), 1);
  EXPECT_EQ(list.count, 2);
  EXPECT_EQ(list.entries[1], " Pos 23");
  EXPECT_EQ(beeps_, 0);
}

TEST_F(TakeOver, PositionsOutsideTheGroupFilterAreNotCounted) {
  // All three positions have a load list but belong to group 2, so the filter for group 1 leaves
  // nothing to offer.
  Project(3, {1, 2, 3}, 0, 2);
  takeOverState().groupFilter = {1, 1, 1, 1};
  TakeOverList list;
  EXPECT_EQ(Call("L", list), 2);
  EXPECT_EQ(beeps_, 1);
}

TEST_F(TakeOver, AChosenPositionOffersItsFilteredLoads) {
  Project(3, {2});
  Write(std::string(kProject) + "DAT0002.007",
        {"Eigengewicht   Av    12.500", "Schnee         Sv     3.250", "Wind           Av   -1.125",
         "Kaputt         Av   abc"});
  // Three lines match the filter, but "Kaputt" holds no number and is left out, which gives a
  // total of 2.
  takeOverState().filter = "Av ";
  TakeOverList list;
  ASSERT_EQ(Call("L", list), 1);
  // The cursor picks the first entry, position 2. This second call moves the word from "L" to "LL"
  // and the list from positions to loads.
  list.cursor = 1;
  EXPECT_EQ(Call("", list), 1);
  EXPECT_EQ(takeOverState().word.view(), "LL ");
  EXPECT_EQ(takeOverState().chosen, 2);
  EXPECT_EQ(list.total, 2);
  EXPECT_EQ(list.width, 28);
  EXPECT_EQ(list.entries[0].str().substr(0, 28), " Eigengewicht    =   12.500 ");
  EXPECT_EQ(list.entries[1].str().substr(0, 28), " Wind            =  -1.125  ");
  EXPECT_EQ(list.values[1], -1.125f);
  EXPECT_EQ(list.words[0], kLoadEntryWord);
  EXPECT_EQ(list.values[0], 12.5f);
  // One warning names the file and the line that holds no number.
  const auto warnings = tessera_.calls("Error_Message");
  ASSERT_EQ(warnings.size(), 1u);
  // The line number counts the lines of the file, including the one the filter drops.
  EXPECT_NE(warnings[0].args.at(0).find("DAT0002.007, Zeile 4"), std::string::npos);
}

TEST_F(TakeOver, ListsMoveAwayFromTheBottomAndTheRightEdge) {
  std::vector<int> all;
  for (int p = 1; p <= 12; ++p) all.push_back(p);
  Project(12, all);
  // The list needs 18 + 3 = 21 columns. A field in row 5 gets it two rows lower; for row 20 it
  // moves up to row 14 and beside the field, at 19 + 2 = 21. Near the right edge it goes to the
  // left: 65 - 21 - 1 = 43.
  struct Case {
    TakeOverField field;
    std::int32_t row, column;
  };
  // 10 rows of 12, so 3 columns for the scroll bar.
  const Case cases[] = {{{5, 10, 19}, 7, 10}, {{20, 10, 19}, 14, 21}, {{5, 65, 74}, 7, 43}, {{20, 60, 70}, 14, 38}};
  for (const Case& c : cases) {
    // Without the reset the word "L" of the round before would still be in the state.
    takeOverState() = TakeOverState{};
    TakeOverList list;
    ASSERT_EQ(Call("L", list, c.field), 1);
    EXPECT_EQ((std::pair{list.row, list.column}), (std::pair{c.row, c.column})) << c.field.row << "," << c.field.column;
  }
}

TEST_F(TakeOver, MissingFilesEndWithResultTwoAndOneBeep) {
  Project(3, {1});
  std::filesystem::remove(root_ / kProject / "POSITN");
  TakeOverList list;
  // These values must survive, as a failed call leaves the caller's list unchanged.
  list.total = 4;
  list.first = 2;
  EXPECT_EQ(Call("L", list), 2);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(list.total, 4);
  EXPECT_EQ(list.first, 2);
  // With the word cleared, an "x" is ordinary input: result 0 and no further beep.
  takeOverState().word = Text<3>();
  EXPECT_EQ(Call("x", list), 0);  // not a take-over
  EXPECT_EQ(beeps_, 1);
}

}  // namespace
}  // namespace vx::project
