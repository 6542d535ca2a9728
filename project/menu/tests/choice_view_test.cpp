// The position choice list on the screen, headless: which positions it
// offers, where and how many rows, choosing one by keys and by the mouse,
// marking several with the marks written back into "pos_dum", and a second
// call with the same pattern that does not search the list again.
#include <gtest/gtest.h>

#include <string>

#include "input/numpic.h"
#include "project/menu/choice_view.h"
#include "project/menu/tests/choice_fixture.h"
#include "project/position_choice.h"
#include "project/position_list.h"
#include "project/records.h"
#include "project/save_position.h"
#include "project/units.h"

namespace vx::menu {
namespace {

using testing::MenuPageFixture;

class ChoiceView : public MenuPageFixture {
 protected:
  struct Choice {
    std::int32_t count = -1, number = -1, code = -1;
    Text<16> name;
  };
  // ChoosePositions in the edit action with the list held by the caller.
  Choice Choose(const std::string& script, const char* pattern, bool& built, std::int32_t mode = 1,
                std::int32_t count = 0, console::ScriptedResult* result = nullptr) {
    Choice c;
    c.count = count;
    c.name = pattern;
    const auto r = Run(script, [&] {
      project::LoadPositionList(project::kListWriter);
      ChoosePositions(c.count, c.name, c.number, built, mode, Text<5>("K.734"));
      c.code = project::commal().inputReturnCode;
      project::ReleasePositionList(project::kListWriter);
    });
    EXPECT_EQ(r.status, 0) << r.reason;
    if (result) *result = r;
    return c;
  }
  std::string Row(const std::string& dump, int row, int column) const { return DumpCells(dump, row, column, 18); }
};

// Pattern "*" in the edit action: every position of the program's code that
// has an input file, or every one of the code when the program keeps none.
TEST_F(ChoiceView, EditActionOffersThePositionsOfTheProgramWithAnInput) {
  struct Case {
    bool keepsNoInputFile;
    std::vector<const char*> listed;
  } cases[] = {
      {false, {" WAND 1", " WAND 3"}},
      {true, {" WAND 1", " WAND 2", " WAND 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keepsNoInputFile);
    WritePositions({Record("WAND 1", "K.734", kWithInput), Record("WAND 2", "K.734", kWithoutInput),
                    Record("DECKE", "K.735", kWithInput), Record("WAND 3", "K.734", kWithInput)});
    project::ProgramKeepsNoInputFile() = c.keepsNoInputFile;
    bool built = false;
    const Choice got = Choose("dump shown\nkey Esc", "*", built);
    ASSERT_EQ(got.count, static_cast<std::int32_t>(c.listed.size()));
    EXPECT_EQ(got.code, 3);
    for (std::size_t k = 0; k < c.listed.size(); ++k)
      EXPECT_EQ(Row("shown", 8 + static_cast<int>(k), 59), Padded(c.listed[k], 18)) << k;
    EXPECT_EQ(Row("shown", 8 + static_cast<int>(c.listed.size()), 59), std::string(18, ' '));
    // The list area is cleared when the view ends.
    for (int row = 6; row <= 24; ++row) EXPECT_EQ(Cells(row, 57, 22), std::string(22, ' ')) << row;
    EXPECT_EQ(ReadBytes("p1w/work/pos_dum").size(), 36u * c.listed.size());
    EXPECT_FALSE(project::UnitOpen(project::kChoiceChannel));
  }
}

// Sixteen matches scroll in a window of 15 rows at column 58; fifteen are
// shown at column 59 without a scroll bar.
TEST_F(ChoiceView, FifteenRowsAtMostAndTheWindowScrolls) {
  WritePositions(Numbered(16));
  bool built = false;
  const Choice sixteen =
      Choose("dump first\nclick 76 22\ndump scrolled\nclick 60 22", "*", built);
  EXPECT_EQ(sixteen.count, 16);
  EXPECT_EQ(Row("first", 8, 58), Padded(" POS 1", 18));
  EXPECT_EQ(Row("first", 22, 58), Padded(" POS 15", 18));
  EXPECT_EQ(Row("first", 23, 58), std::string(18, ' '));
  EXPECT_EQ(Row("scrolled", 8, 58), Padded(" POS 2", 18));
  EXPECT_EQ(Row("scrolled", 22, 58), Padded(" POS 16", 18));
  EXPECT_EQ(sixteen.name, "POS 16");
  EXPECT_EQ(sixteen.number, 16);

  WritePositions(Numbered(15));
  built = false;
  const Choice fifteen = Choose("dump first\nkey Esc", "*", built);
  EXPECT_EQ(fifteen.count, 15);
  EXPECT_EQ(Row("first", 8, 59), Padded(" POS 1", 18));
  EXPECT_EQ(Row("first", 22, 59), Padded(" POS 15", 18));
  EXPECT_EQ(DumpCells("first", 8, 58, 1), " ");
}

// One entry chosen by its number, by the cursor keys or by a click; Escape
// leaves the view; Enter without a choice hands back no position.
TEST_F(ChoiceView, SingleChoiceByKeysAndMouse) {
  struct Case {
    const char* script;
    std::int32_t code, number;
    const char* name;
  } cases[] = {
      {"type 2\nkey Enter", 0, 2, "POS 2"},
      {"click 60 10", 0, 3, "POS 3"},
      {"key Down\nkey Down\nkey Enter", 0, 2, "POS 2"},
      {"key Enter", 1, 0, ""},
      {"click 10 3\nclick 60 9", 0, 2, "POS 2"},  // a click beside the list shows it again
      {"key Esc", 3, -1, "POS*"},  // left: nothing handed back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    WritePositions(Numbered(4));
    bool built = false;
    const Choice got = Choose(c.script, "POS*", built);
    EXPECT_EQ(got.count, 4);
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.number, c.number);
    EXPECT_EQ(got.name, c.name);
  }
}

// The same pattern with the flag set shows the file as it is; another
// pattern builds it again from the list.
TEST_F(ChoiceView, SecondCallWithTheSamePatternDoesNotSearchAgain) {
  WritePositions(Numbered(3));
  bool built = false;
  const Choice first = Choose("key Esc", "*", built);
  ASSERT_EQ(first.count, 3);
  ASSERT_TRUE(built);

  // The project's list changes under the file.
  WritePositions({Record("NEU 1", "K.734", kWithInput), Record("NEU 2", "K.734", kWithInput)});
  const Choice again = Choose("click 60 9", "*", built, 1, first.count);
  EXPECT_EQ(again.count, 3);
  EXPECT_EQ(again.name, "POS 2");

  const Choice other = Choose("click 60 9", "NEU*", built);
  EXPECT_EQ(other.count, 2);
  EXPECT_EQ(other.name, "NEU 2");
}

// Marking: the marks the file holds are shown pressed; clicks toggle them;
// the marks of every entry are written back.
TEST_F(ChoiceView, MarksAreWrittenBackIntoTheChoiceFile) {
  WritePositions(Numbered(3));
  bool built = false;
  Choice got;
  const auto r = Run("dump marked\nclick 60 9\nclick 60 11\nkey Esc", [&] {
    project::LoadPositionList(project::kListWriter);
    std::int32_t count = 0;
    Text<16> name("*");
    project::Posss(Text<5>("K.734"), name, built, count,
                   [](std::string_view n, std::string_view p) { return input::wildcard(16, n, p); });
    Text<5> code;
    Text<16> entry;
    Text<8> text;
    std::int32_t mark = 0, number = 0;
    project::ReadChoiceEntry(3, code, entry, mark, number, text);
    project::WriteChoiceEntry(3, code, entry, 1, number, text);
    ShowPositionChoice(count, got.name, got.number, 2);
    got.code = project::commal().inputReturnCode;
    got.count = count;
    project::ReleasePositionList(project::kListWriter);
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(Row("marked", 9, 59), Padded(" POS 1", 18));
  const std::string bytes = ReadBytes("p1w/work/pos_dum");
  ASSERT_EQ(bytes.size(), 3u * 36u);
  const std::int32_t expected[] = {1, 0, 0};
  for (std::size_t n = 0; n < 3; ++n) {
    const project::ChoiceEntry e = project::DecodeChoiceEntry(std::string_view(bytes).substr(n * 36, 36));
    EXPECT_EQ(e.name, "POS " + std::to_string(n + 1));
    EXPECT_EQ(e.number, static_cast<std::int32_t>(n + 1));
    EXPECT_EQ(e.mark, expected[n]) << n;
  }
}

TEST_F(ChoiceView, NoMatchShowsNothing) {
  WritePositions(Numbered(2));
  bool built = false;
  const Choice got = Choose("", "X*", built);
  EXPECT_EQ(got.count, 0);
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.name, "X*");
}

}  // namespace
}  // namespace vx::menu
