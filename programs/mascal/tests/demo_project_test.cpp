// The demo project's wall positions calculated by the built mascal, as an
// engineer does after opening them: each gets its result list and is marked
// as calculated, and its walls are designed.
#include <gtest/gtest.h>

#include <algorithm>

#include "programs/mascal/tests/suite_project.h"
#include "runtime/textfile.h"

namespace vx::mascal::testing {
namespace {

class DemoProject : public ::testing::Test, public SuiteProject {
 protected:
  void SetUp() override { ASSERT_EQ(Open(fs::path(VX_BINARY_DIR) / "suite", true), ""); }
  void TearDown() override { Close(); }
};

TEST_F(DemoProject, TheWallPositionsAreCalculated) {
  const struct {
    int number;
    const char* list;
  } cases[] = {{1, "dat0001.003"}, {2, "dat0002.003"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    ASSERT_EQ(HandOver(c.number), "");
    ASSERT_EQ(RunProgram("mascal"), 0) << stderrText();
    std::vector<std::string> list;
    ASSERT_TRUE(ReadTextFile(Project(c.list), list).ok());
    const auto results = std::find(list.begin(), list.end(), "\\  23   2   0");
    ASSERT_NE(results, list.end());
    EXPECT_EQ(list.back(), "\\   2   0   0");
    int designed = 0;
    for (auto l = results; l != list.end(); ++l) {
      EXPECT_EQ(l->find("nicht nachgewiesen"), std::string::npos) << *l;
      EXPECT_EQ(l->find("nicht bemessen"), std::string::npos) << *l;
      EXPECT_EQ(l->find("fehlerhaft"), std::string::npos) << *l;
      if (l->find("nachgewiesen") != std::string::npos) ++designed;
    }
    EXPECT_GE(designed, 1);
    EXPECT_EQ(Record(c.number).flags[2], '1');
  }
}

}  // namespace
}  // namespace vx::mascal::testing
