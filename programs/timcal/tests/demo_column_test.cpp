// The demo project's timber column calculated by the built timcal, as an
// engineer does after opening it: its list holds the input listing and the
// results and no exceeded check, the position is marked calculated and its
// support reactions are stored for load transfer.
#include <gtest/gtest.h>

#include <algorithm>

#include "programs/mascal/tests/suite_project.h"
#include "runtime/textfile.h"

namespace vx::mascal::testing {
namespace {

class DemoColumn : public ::testing::Test, public SuiteProject {
 protected:
  void SetUp() override { ASSERT_EQ(Open(fs::path(VX_BINARY_DIR) / "suite", true), ""); }
  void TearDown() override { Close(); }
};

TEST_F(DemoColumn, TheColumnIsCalculated) {
  ASSERT_EQ(HandOver(3), "");
  ASSERT_EQ(RunProgram("timcal"), 0) << stderrText();
  std::vector<std::string> list;
  ASSERT_TRUE(ReadTextFile(Project("dat0003.003"), list).ok());
  auto at = [&](std::string_view text) {
    return std::find_if(list.begin(), list.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_NE(at("QUERSCHNITT UND BAUSTOFF"), list.end());
  EXPECT_NE(at("KNICKSPANNUNGSNACHWEIS"), list.end());
  // The demo column carries its load: no check of the list is exceeded.
  EXPECT_EQ(at("BERSCHR."), list.end()) << *at("BERSCHR.");
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back().substr(0, 13), "\\   2   0   1");
  EXPECT_EQ(Record(3).state[0], '1');
  EXPECT_TRUE(fs::exists(Project("dat0003.017")));
}

}  // namespace
}  // namespace vx::mascal::testing
