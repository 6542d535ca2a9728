// The build's demo project comes calculated: each of its positions has its
// list, and the calculated positions are marked as their programs mark them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/demo-lists/program_run.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(DemoLists, EachDemoPositionHasItsList) {
  const fs::path project = fs::path(VX_BINARY_DIR) / "suite/drive-c/vendrix/W1/D1";
  const auto records = programrun::ReadPositionList(project / "PLANN");
  ASSERT_FALSE(records.empty());
  const struct {
    const char* code;
    int flag;   // the flag the program sets (the list file's), -1 none
    int state;  // the state mark it sets (calculated), -1 none
  } marks[] = {{"K.734", 2, -1}, {"K.461", -1, 0}, {"K.513", -1, -1}};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    SCOPED_TRACE(std::string(r.name.trimmed()));
    char list[16];
    std::snprintf(list, sizeof list, "dat%04d.003", static_cast<int>(i + 1));
    std::error_code ec;
    EXPECT_GT(fs::file_size(project / list, ec), 0u) << list;
    bool known = false;
    for (const auto& m : marks) {
      if (r.code.trimmed() != m.code) continue;
      known = true;
      if (m.flag >= 0) {
        EXPECT_EQ(r.flags[static_cast<std::size_t>(m.flag)], '1');
      }
      if (m.state >= 0) {
        EXPECT_EQ(r.state[static_cast<std::size_t>(m.state)], '1');
      }
    }
    EXPECT_TRUE(known) << r.code.view();
  }
  // The hand-over to the list viewer stays with the copy the programs ran on.
  EXPECT_FALSE(fs::exists(project / "LPOSN"));
}

}  // namespace
}  // namespace vx
