// The description editor driven through the scripted front end on the shared
// mask file: lines typed, taken from the line above with Tab, paged and
// left with Esc; the 25 lines and the last page code are checked.
#include "input/draw/description_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "input/draw/table_editor.h"
#include "input/draw/tests/suite_folder_test.h"
#include "project/records.h"

namespace vx::input {
namespace {

using testing::CellText;

// The suite folder one level above the program's folder, with the shared
// mask file in it.
class DescriptionEditorTest : public testing::SuiteFolderTest {
 protected:
  void SetUp() override {
    SuiteFolderTest::SetUp();
    std::filesystem::create_directories(dir_ / "w");
    for (const char* f : {"bconf", "vendrix.ini"}) std::filesystem::copy_file(dir_ / f, dir_ / "w" / f);
    std::filesystem::copy_file(std::filesystem::path(VX_SOURCE_DIR) / "suite" / "hoqx.msk", dir_ / "hoqx.msk");
    std::filesystem::current_path(dir_ / "w");
    project::compos() = project::Compos{};
    project::compos().name.assign("Pos. 12 Wand");
    project::commal().inputReturnCode = -7;
    for (std::size_t i = 2; i < text_.size(); ++i) text_[i].assign("alt " + std::to_string(i + 1));
  }
  console::ScriptedResult Edit(const std::string& script) {
    return Run(script, [this] {
      InstallTableEditor();
      EditDescription(text_);
    });
  }
  std::string Line(int n) const { return std::string(text_[static_cast<std::size_t>(n - 1)].trimmed()); }

  project::Description text_;
};

TEST_F(DescriptionEditorTest, TypedLinesTabTakesTheLineAboveEscEnds) {
  const auto r = Edit(
      "type Wand aus Kalksandstein\nkey enter\n"
      "key tab\n"
      "key enter\n"
      "type verworfen\nkey esc\n");
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(Line(1), "Wand aus Kalksandstein");
  EXPECT_EQ(Line(2), "Wand aus Kalksandstein");  // Tab: the line above
  EXPECT_EQ(Line(3), "alt 3");                   // Enter keeps the line
  EXPECT_EQ(Line(4), "alt 4");                   // Esc drops what was typed
  for (int n = 5; n <= 25; ++n) EXPECT_EQ(Line(n), "alt " + std::to_string(n)) << n;
  EXPECT_EQ(project::commal().inputReturnCode, 3);
}

}  // namespace
}  // namespace vx::input
