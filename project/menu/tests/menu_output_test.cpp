// The output page of the menu: a position with a list chains the list
// viewer, one without a list becomes the input report, one saved last by the
// save hook and one whose input cannot be copied are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/handover.h"
#include "project/menu/tests/menu_fixture.h"
#include "project/position_list.h"
#include "project/records.h"
#include "runtime/text.h"

namespace vx::menu {
namespace {

class OutputPosition : public testing::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    WriteProgramNames();
    // WAND 1 has a list, WAND 2 none, MÜLLERWAND was saved last by the
    // save hook (input step 3, mark 1).
    auto list = ReadList();
    list[0].flags = "10100000000000000000";
    list[1].user = Text<50>();
    list[2].values[13] = 3;
    list[2].values[14] = 1;
    WriteList(list);
  }
  // Menu item 4, the name, Enter and the page end taken.
  static std::string Output(const std::string& name) { return "type 4\nkey Enter\ntype " + name + "\nkey Enter\n"; }
};

TEST_F(OutputPosition, PositionWithAListChainsTheListViewer) {
  const auto r = Once(Output("WAND 1"));
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(r.reason, "AUSG");
  EXPECT_TRUE(passes_.empty());
  EXPECT_EQ(Count("Run_Next_Windows_Program_Argv"), 1u);
  project::Stapcom s;
  ASSERT_TRUE(ReadStapcom(s));
  EXPECT_EQ(s.positionAction, 7);
  EXPECT_EQ(s.name, "WAND 1");
  EXPECT_EQ(s.positionNumber, 1);
  for (const int n : {3, 16, 17, 18, 19}) EXPECT_EQ(s.settings[static_cast<std::size_t>(n - 1)], 1) << n;
  EXPECT_EQ(s.batchWordD, 0);
  EXPECT_EQ(s.batchInteger1, 1);
  EXPECT_EQ(s.batchInteger2, 1);
  const auto last = ReadLines(ProjectFile("LPOSN"));
  ASSERT_EQ(last.size(), 5u);
  EXPECT_EQ(Trimmed(last[1]), "WAND 1");
  // The title of the position's program from the program-name file.
  EXPECT_EQ(project::commal().title.trimmed(), "Mauerwerk nach Eurocode");
  EXPECT_EQ(ReadLines(Work("arb1")), std::vector<std::string>{"Eingabe 1"});
}

TEST_F(OutputPosition, PositionWithoutAListBecomesTheInputReport) {
  const auto r = Once(Output("WAND 2"));
  ASSERT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(passes_.size(), 1u);
  EXPECT_EQ(passes_[0].action, 5);
  EXPECT_FALSE(passes_[0].saveEnabled);
  EXPECT_EQ(project::compos().number, 2);
  EXPECT_EQ(ReadLines(Work("arb1")), std::vector<std::string>{"Eingabe 2"});
  EXPECT_EQ(ReadLines(Work("arbi")).at(3), "    2");
  project::Stapcom s;
  ASSERT_TRUE(ReadStapcom(s));
  EXPECT_EQ(s.positionAction, 5);
  EXPECT_FALSE(project::vdx_pos().loaded);
}

// Refused: the position saved by the save hook (the temporary-save
// message), one whose input cannot be copied (the message naming the file)
// and a name the list does not hold (message -100); the name field again.
TEST_F(OutputPosition, RefusedPositionsReturnToTheNameField) {
  struct Case {
    const char* name;
    const char* failCopyTo;
    std::size_t temporary, errors, boxes;
  };
  const Case cases[] = {
      {"M\xc3\x9cLLERWAND", "", 1, 0, 0},  // typed in UTF-8
      {"WAND 2", "arb1", 0, 1, 0},
      {"WAND 9", "", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    take_.Clear();
    take_.failCopyTo = c.failCopyTo;
    const auto r = Once(Output(c.name));
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(passes_.empty());
    EXPECT_EQ(Count("Message_Temporary_Speichern"), c.temporary);
    EXPECT_EQ(Errors().size(), c.errors);
    EXPECT_EQ(Boxes(r).size(), c.boxes);
    EXPECT_FALSE(Exists("p1w/stapcom"));
    EXPECT_NE(DumpRow("final", 3).find("LISTE AUSGEBEN"), std::string::npos);
    project::ReleasePositionList(project::kListReader);
  }
}

}  // namespace
}  // namespace vx::menu
