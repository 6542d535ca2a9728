// The chain file, the last position and the control file.
#include "project/handover.h"
#include "project/records.h"
#include "project/units.h"
#include "project/tests/fixture.h"

namespace vx::project {
namespace {

using Handover = testing::SuiteFixture;

// Settings start as 1 to 20 and the first two are then overwritten, so setting 8 holds 8 here.
// That makes its 0 in the chain file a real change by the writer, not a default that happened to
// match. The footer is filled for the same reason, since it has to come back blank.
Stapcom Sample() {
  Stapcom s;
  s.batchWord = 2;
  for (std::size_t i = 0; i < 20; ++i) s.settings[i] = static_cast<std::int32_t>(i) + 1;
  s.settings[0] = -1;
  s.settings[1] = 123456;
  s.positionAction = 5;
  s.batchInteger1 = 7;
  s.batchInteger2 = 8;
  s.positionNumber = 42;
  s.pageState = 3;
  s.batchWordD = 4;
  s.batchWordC = 5;
  s.batchWordE = 6;
  s.flag = 1;
  s.reals = {1.5f, -2.25f, 99.125f};
  s.name = "MAUER3";
  s.programName = "maswin.EXE";
  s.text1 = "Erdgeschoss";
  s.text2 = "Achse B";
  s.footer1 = "footer kept out";
  s.batchWords = {11, 12, 13, 14};
  return s;
}

// Sstapcom and Lstapcom work on a channel the caller has opened and close it themselves, so the
// test has to open it again before reading.
TEST_F(Handover, ChainFileRoundTrip) {
  const Stapcom s = Sample();
  std::int32_t status = 0;
  Openan(1, status, 7, "STAPCOM", kOpenUnknown, kFormatted, kSequential, 0, 1);
  Sstapcom(s, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(UnitOpen(1));
  const auto lines = ReadLines("p1w/STAPCOM");
  // One value takes one line: the batch word is at index 0, the 20 settings at 1 to 20, the three
  // reals from 30 and the name at 33. A field added in between would shift all the later indices.
  ASSERT_EQ(lines.size(), 43u);
  EXPECT_EQ(lines[0], "2");
  EXPECT_EQ(lines[1], "-1");
  EXPECT_EQ(lines[2], "123456");
  EXPECT_EQ(lines[8], "0");  // setting 8 is written as 0
  EXPECT_EQ(lines[30], "  1.500");
  EXPECT_EQ(lines[33], "MAUER3          ");
  EXPECT_EQ(lines[37], std::string(80, ' '));

  // The file was written as STAPCOM and is opened here in lower case, so the channel layer has to
  // find it whatever the case.
  Openan(1, status, 7, "stapcom", kOpenOld, kFormatted, kSequential, 0, 1);
  Stapcom back;
  Lstapcom(back, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(UnitOpen(1));
  EXPECT_EQ(back.settings[0], -1);
  EXPECT_EQ(back.settings[1], 123456);
  EXPECT_EQ(back.settings[7], 0);
  EXPECT_EQ(back.positionNumber, 42);
  EXPECT_FLOAT_EQ(back.reals[1], -2.25f);
  EXPECT_EQ(back.programName, "maswin.EXE");
  EXPECT_TRUE(back.footer1.blank());
  EXPECT_EQ(back.batchWords, s.batchWords);
}

TEST(HandoverParse, AfterTheFirstBadLineTheRestKeepTheirValues) {
  auto lines = StapcomLines(Sample());
  lines[24] = "x12";  // the position number
  Stapcom s;
  s.positionNumber = -7;
  s.name = "OLD";
  // The result is the 1-based number of the first bad line, so index 24 gives 25.
  EXPECT_EQ(ParseStapcom(lines, s), 25);
  EXPECT_EQ(s.positionAction, 5);  // read before the bad line
  EXPECT_EQ(s.positionNumber, -7);
  EXPECT_EQ(s.name, "OLD");
  EXPECT_EQ(s.batchWords[0], 0);
  // Cutting to 30 lines adds a second defect behind the first, and the earlier one still decides
  // the result.
  lines.resize(30);
  Stapcom t;
  EXPECT_EQ(ParseStapcom(lines, t), 25);
  lines = StapcomLines(Sample());
  lines.resize(40);
  Stapcom u;
  EXPECT_EQ(ParseStapcom(lines, u), 41);
  EXPECT_EQ(u.text2, "Achse B");
}

// The values 9 and "X" stand for a position read earlier. They must give way to the defaults, both
// in the variable and in the newly written file.
TEST_F(Handover, MissingLastPositionIsWrittenWithDefaults) {
  std::filesystem::create_directories(root_ / "drive-c/VENDRIX/W1/D1");
  LastPosition p;
  p.number = 9;
  p.name = "X";
  std::int32_t status = 0;
  ReadLastPosition(1, status, p);
  EXPECT_EQ(p.number, 1);
  EXPECT_TRUE(p.name.blank());
  const auto lines = ReadLines("drive-c/VENDRIX/W1/D1/LPOSN");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1], std::string(16, ' '));

  // A file short of its last line reads as the defaults as well.
  Write("drive-c/VENDRIX/W1/D1/LPOSN", {"5", "MAUER5", "t1", "t2"});
  // Four of the five lines are present, yet the readable 5 is dropped too, and the file is
  // rewritten with 1.
  ReadLastPosition(1, status, p);
  EXPECT_EQ(p.number, 1);
  EXPECT_EQ(ReadLines("drive-c/VENDRIX/W1/D1/LPOSN")[0], "1");
}

TEST_F(Handover, LastPositionIsReadAndTheChannelStaysOpen) {
  Write("drive-c/VENDRIX/W1/D1/LPOSN", {"5", "MAUER5", "erster Text", "zweiter", "K.734"});
  LastPosition p;
  std::int32_t status = 0;
  ReadLastPosition(1, status, p);
  EXPECT_EQ(p.number, 5);
  EXPECT_EQ(p.name, "MAUER5");
  EXPECT_EQ(p.text1, "erster Text");
  EXPECT_EQ(p.code, "K.734");
  // After a successful read the channel is still open, so closing it is left to the caller.
  EXPECT_TRUE(UnitOpen(1));
}

TEST_F(Handover, ControlFileLines) {
  Write("drive-c/VENDRIX/W1/D1/steuern", {"12", "0", "0", "0", "3"});
  std::int32_t status = 0;
  Openan(1, status, 7, "steuern", kOpenOld, kFormatted, kSequential, 0, 2);
  std::int32_t pages = 10, counter = 1;
  std::array<std::int32_t, 3> values{};
  // Lsteun reads from the open channel in the order pages, three values, counter, and replaces the
  // starting 10 and 1. SteuernLines builds the same five lines in that order.
  Lsteun(pages, values, counter, 1);
  CloseUnit(1, status);
  EXPECT_EQ(pages, 12);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(SteuernLines(12, values, 3), (std::vector<std::string>{"12", "0", "0", "0", "3"}));
}

}  // namespace
}  // namespace vx::project
