// Control records, text lines and the description block of the print list.
#include "project/printlist.h"

#include <cerrno>

#include "runtime/file_faults.h"
#include "project/records.h"
#include "project/units.h"
#include "project/tests/fixture.h"

namespace vx::project {
namespace {

// Opens the list of position 7 on channel 10 and starts a print, so each test begins with an empty
// list and a clear status. Lines closes the channel before reading, so a test calls it after its
// last printed line.
class PrintList : public testing::SuiteFixture {
 protected:
  void SetUp() override {
    SuiteFixture::SetUp();
    std::filesystem::create_directories(root_ / "drive-c/VENDRIX/W1/D1");
    comdru().printChannel = 10;
    std::int32_t status = 0;
    Openan(10, status, 11, "dat0007.003", kOpenUnknown, kFormatted, kSequential, 0, 2);
    std::int32_t r = 0;
    Zeilzn(12, 1, r, 0, "");
  }
  std::vector<std::string> Lines() {
    std::int32_t status = 0;
    CloseUnit(10, status);
    return ReadLines("drive-c/VENDRIX/W1/D1/dat0007.003");
  }
};

TEST_F(PrintList, ControlCodesAndStates) {
  EXPECT_EQ(comdru().outputChannel, 10);
  EXPECT_EQ(comdru().printChannelCopy, 10);
  EXPECT_EQ(comdru().pageState, 0);
  EXPECT_EQ(comdru().printStarted, 1);
  std::int32_t r = 0;
  // After the backslash each number takes four columns, and the third is the length of the text,
  // 21 for the heading. Only 9/8, 12/3 and 30/0 leave a record here; the other codes change or
  // report state.
  Zeilzn(9, 8, r, 0, "");
  Zeilzn(12, 3, r, 0, "");
  Zeilzn(30, 0, r, 21, "POSITIONSBESCHREIBUNG");
  Zeilzn(12, 0, r, 0, "");
  Zeilzn(12, 7, r, 0, "");
  // A second argument of -1 asks instead of sets, and the answer comes back in r: here channel 10,
  // further down the output mode 2.
  Zeilzn(5, -1, r, 0, "");
  EXPECT_EQ(r, 10);
  Zeilzn(6, 2, r, 0, "");
  EXPECT_EQ(comdru().outputMode(), 2);
  Zeilzn(6, -1, r, 0, "");
  EXPECT_EQ(r, 2);
  Zeilzn(6, -3, r, 0, "");
  EXPECT_EQ(comdru().controlSwitch, 1);
  Zeilzn(12, -1, r, 0, "");
  EXPECT_EQ(r, 0);
  // A line is cut at 66 columns, so the 14 letters b are lost.
  Wprint(std::string(66, 'a') + std::string(14, 'b'));
  Fnwz7(3, "abcdef");
  Txtsch(0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\\   9   8   0", "\\  12   3   0",
                                               "\\  30   0  21POSITIONSBESCHREIBUNG", std::string(66, 'a'),
                                               "abc", " "}));
}

// A line that does not reach the list is missing from it and sets the print
// status, which the lines after it do not clear; the next print starts clean.
TEST_F(PrintList, AFailedLineIsMissingAndKeptInTheStatus) {
  EXPECT_EQ(PrintListStatus(), 0);
  // The fault hits the second write, "zwei"; the control record after it succeeds and still must
  // not reset the status.
  InjectFileFault("dat0007.003", FileStep::kWrite, 2, ENOSPC);
  Wprint("eins");
  Wprint("zwei");
  std::int32_t r = 0;
  Zeilzn(2, 0, r, 1, " ");
  EXPECT_EQ(PrintListStatus(), static_cast<std::int32_t>(IoCodeFromErrno(ENOSPC)));
  EXPECT_NE(PrintListStatus(), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"eins", "\\   2   0   1 "}));
  ClearFileFaults();
  Zeilzn(12, 1, r, 0, "");
  EXPECT_EQ(PrintListStatus(), 0);
}

TEST_F(PrintList, DescriptionBlockOfAMasonryPosition) {
  compos().number = 7;
  compos().name = "MAUER7";
  compos().programCode = "K.734";
  // The explicit length keeps the embedded null in the string; it is printed as a blank. The two
  // empty lines at the end come out as a single blank line.
  Write("drive-c/VENDRIX/W1/D1/dat0007.000", {"Erste Zeile   ", std::string("Zwei\0te", 7), "", "  "});
  std::int32_t status = 0;
  Potxa(status, 0, 1, 18, "MAUERWERKSNACHWEIS");
  const auto lines = Lines();
  const std::string heading = Padded("POS.: MAUER7   MAUERWERKSNACHWEIS", 65);
  EXPECT_EQ(lines, (std::vector<std::string>{"\\   1   0   1 ", "\\  30   0  21POSITIONSBESCHREIBUNG", " ", " ",
                                             heading, " ", " ", "\\  23   1   1 ", "Erste Zeile", "Zwei te",
                                             " "}));
}

TEST_F(PrintList, MatPositionGetsNoDescriptionAndMissingFileIsNotCreated) {
  vdx_pos().matProgram = true;
  compos().number = 8;
  compos().name = "P1";
  compos().programCode = "K.513";
  Write("drive-c/VENDRIX/W1/D1/dat0008.000", {"text"});
  std::int32_t status = 0;
  Potxa(status, 0, 1, 5, "MATTE");
  const auto lines = Lines();
  // The masonry position gives eleven lines, with two of description and a closing blank; here it
  // stays at eight.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[4].substr(0, 18), "PLAN: P1   MATTE  ");

  Description d;
  Dat0(8, "dat0009.000", d, status);
  // A missing description is no error: the status is 0 and the lines are blank.
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(d[0].blank());
  EXPECT_FALSE(Exists("drive-c/VENDRIX/W1/D1/dat0009.000"));
}

TEST(PositionNames, DataFileNamesAndTheirLimits) {
  Text<14> name;
  std::int32_t status = -1;
  Posnsr(7, 16, name, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(name.str(), "dat0007.016   ");
  Posnsr(9999, 999, name, status);
  EXPECT_EQ(name, "dat9999.999");
  // Numbers run from 1 to 9999 and kinds from 0 to 999. Outside of that the status is 1 and the
  // caller's name stays untouched.
  for (auto [n, k] : {std::pair{10000, 1}, std::pair{1, 1000}, std::pair{-1, 0}, std::pair{0, 1}}) {
    name = "keep";
    Posnsr(n, k, name, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(name, "keep");
  }
}

}  // namespace
}  // namespace vx::project
