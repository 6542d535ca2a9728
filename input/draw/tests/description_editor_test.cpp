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

// PgDn on line 1 pages the 19 rows of the table on: line 7 comes into the
// first row and is the one edited next.
TEST_F(DescriptionEditorTest, PgDnPagesToTheLineInTheSameRow) {
  const auto r = Edit("key pgdn\ntype Seite zwei\nkey enter\nkey esc\n");
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(Line(1), "");
  EXPECT_EQ(Line(7), "Seite zwei");
  for (int n = 8; n <= 25; ++n) EXPECT_EQ(Line(n), "alt " + std::to_string(n)) << n;
  EXPECT_EQ(project::commal().inputReturnCode, 3);
  // The first table row (row 5) shows line 7 from column 7; line 25 is in
  // the last row.
  EXPECT_EQ(CellText(5, 7, 10), "Seite zwei");
  EXPECT_EQ(CellText(23, 7, 6), "alt 25");
}

// The labels of mask 301 and the position name in the status line.
TEST_F(DescriptionEditorTest, LabelsAndPositionNameAreShown) {
  const auto r = Edit("key esc\n");
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(CellText(1, 3, 22), " Positionsbeschreibung");
  EXPECT_EQ(CellText(1, 46, 20), " Tab: Zeile darueber");
  EXPECT_EQ(CellText(25, 27, 13), " Pos. 12 Wand");
  EXPECT_EQ(CellText(7, 7, 5), "alt 3");
  for (int n = 3; n <= 25; ++n) EXPECT_EQ(Line(n), "alt " + std::to_string(n)) << n;
  EXPECT_EQ(project::commal().inputReturnCode, 3);
}

}  // namespace
}  // namespace vx::input
