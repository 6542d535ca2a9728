// The new-position page of the menu: the name test, the search for a free
// entry and the taking of the new position with its description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/menu/menu_pages.h"
#include "project/menu/tests/menu_fixture.h"
#include "project/position_list.h"
#include "project/records.h"
#include "runtime/text.h"

namespace vx::menu {
namespace {

class NewPosition : public testing::MenuFixture {
 protected:
  // Menu item 1 (the field's start value), the name and Enter.
  static std::string Named(const std::string& name) { return "key Enter\ntype " + name + "\nkey Enter\n"; }
  // The page end taken, a description line typed and the editor paged to
  // its end.
  static constexpr const char* kTakeWithDescription =
      "key Enter\ntype Neue Wand im Keller\nkey Enter\nkey PgDn\nkey PgDn\nkey PgDn\n";
};

TEST_F(NewPosition, TakenPositionHasItsHandoverAndDescription) {
  const auto r = Once(Named("WAND 4") + kTakeWithDescription);
  ASSERT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(passes_.size(), 1u);
  EXPECT_EQ(passes_[0].action, 1);
  EXPECT_TRUE(passes_[0].saveEnabled);
  EXPECT_TRUE(Boxes(r).empty());

  const project::Compos& p = project::compos();
  EXPECT_EQ(p.number, 4);  // the first free entry
  EXPECT_EQ(p.name, "WAND 4");
  EXPECT_EQ(p.programCode, "K.734");
  EXPECT_EQ(p.fileKindFlags.str(), "10000000000000000000");
  EXPECT_EQ(p.dataFileName, "dat0004.001");
  // The list is left to the save.
  EXPECT_FALSE(project::vdx_pos().user2);

  const auto arbi = ReadLines(Work("arbi"));
  ASSERT_GE(arbi.size(), 11u);
  EXPECT_EQ(arbi[3], "    4");
  EXPECT_EQ(arbi[8], Padded("WAND 4", 16));
  EXPECT_EQ(arbi[9], Padded("dat0004.001", 14));
  EXPECT_EQ(arbi[10], "K.734");
  const auto arb0 = ReadLines(Work("arb0"));
  ASSERT_EQ(arb0.size(), 25u);
  EXPECT_EQ(Trimmed(arb0[0]), "Neue Wand im Keller");
  EXPECT_EQ(Trimmed(arb0[1]), "");
  // Nothing of the position chosen before is taken over.
  EXPECT_FALSE(Exists(Work("arb16")));
  EXPECT_FALSE(Exists(Work("arb17")));
}

// A name the page does not take: back to the name field, with message -101
// for a name in use or a list without a free entry.
TEST_F(NewPosition, RefusedNamesReturnToTheNameField) {
  struct Case {
    const char* name;
    bool fullList;
    bool message;
  };
  const Case cases[] = {
      {"WAND?", false, false}, {"W*", false, false}, {"WAND 1", false, true}, {"WAND 9", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fullList) {
      std::vector<project::PositionRecord> all;
      for (int n = 1; n <= 200; ++n) all.push_back(Record("P" + std::to_string(n), "K.734", "10000000000000000000"));
      WriteList(all);
    }
    const auto r = Once(Named(c.name));
    EXPECT_NE(r.status, 0);  // still on the page when the script ends
    EXPECT_TRUE(passes_.empty());
    const auto boxes = Boxes(r);
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(Trimmed(boxes[0]), "Der Name ist schon vergeben, oder die Positionsliste ist voll.");
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_NE(DumpRow("final", 3).find("NEUE POSITION"), std::string::npos);
    EXPECT_FALSE(Exists(Work("arbi")));
  }
}

// Escape in the name field and at the page end goes back to the menu,
// which then ends the program on Escape.
TEST_F(NewPosition, EscapeGoesBackToTheMenu) {
  for (const char* way : {"key Esc\n", "type WAND 4\nkey Enter\nkey Esc\n"}) {
    SCOPED_TRACE(way);
    const auto r = Once(std::string("key Enter\n") + way + "dump menu\nkey Esc\n");
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_TRUE(passes_.empty());
    EXPECT_NE(DumpRow("menu", 1).find("POSITIONSMENUE"), std::string::npos);
    EXPECT_FALSE(Exists(Work("arbi")));
    EXPECT_FALSE(project::vdx_pos().user2);
  }
}

// With the menu flag 2 the page asks which of the program's codes the new
// position gets.
TEST_F(NewPosition, ProgramChoiceGivesTheCodeOfTheNewPosition) {
  project::comhm().menuFlag = 2;
  const auto r = Once(Named("WAND 4") + "dump choice\ntype 2\nkey Enter\n" + kTakeWithDescription);
  ASSERT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(passes_.size(), 1u);
  EXPECT_EQ(passes_[0].action, 1);
  EXPECT_NE(DumpRow("choice", 12).find("Programm (1 oder 2)"), std::string::npos);
  EXPECT_EQ(project::compos().programCode, "K.735");
  EXPECT_EQ(project::commal().programIndex, 2);
  EXPECT_EQ(ReadLines(Work("arbi")).at(10), "K.735");
}

// Back from the first input page (code 5): the description of the new
// position again, which is taken once more.
TEST_F(NewPosition, BackFromTheInputReturnsToTheDescription) {
  const std::string again = "type Zweiter Versuch\nkey Enter\nkey PgDn\nkey PgDn\nkey PgDn\n";
  const auto r = MainLoop(Named("WAND 4") + kTakeWithDescription + again,
                          [](const Pass&) {
                            project::commal().inputReturnCode = 5;
                            return true;
                          },
                          2);
  ASSERT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(passes_.size(), 2u);
  EXPECT_EQ(passes_[1].action, 1);
  EXPECT_EQ(project::compos().number, 4);
  EXPECT_EQ(Trimmed(ReadLines(Work("arb0")).at(0)), "Zweiter Versuch");
}

}  // namespace
}  // namespace vx::menu
