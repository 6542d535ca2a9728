// The choose page of the menu: a position taken for editing (the user test,
// its work copies, its description), a copy under a new name, the work copy
// that cannot be made, and the way back into the description after the
// first input page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "input/draw/tests/suite_folder_test.h"
#include "project/menu/tests/menu_fixture.h"
#include "project/position_list.h"
#include "project/records.h"
#include "runtime/text.h"

namespace vx::menu {
namespace {

class ChoosePosition : public testing::MenuFixture {
 protected:
  // Menu item 2, the name and Enter.
  static std::string Chosen(const std::string& name) { return "type 2\nkey Enter\ntype " + name + "\nkey Enter\n"; }
  // The copy field left at 0, the page end taken and the description paged
  // to its end.
  static constexpr const char* kEdit = "key Enter\nkey Enter\nkey PgDn\nkey PgDn\nkey PgDn\n";
};

TEST_F(ChoosePosition, ChosenPositionIsPreparedForItsInput) {
  const auto r = Once(Chosen("WAND 1") + kEdit);
  ASSERT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(passes_.size(), 1u);
  EXPECT_EQ(passes_[0].action, 3);
  EXPECT_TRUE(passes_[0].saveEnabled);
  EXPECT_EQ(Count("Message_LockPosition"), 0u);

  const project::Compos& p = project::compos();
  EXPECT_EQ(p.number, 1);
  EXPECT_EQ(p.name, "WAND 1");
  EXPECT_EQ(p.programCode, "K.734");
  EXPECT_EQ(p.text1, "Erdgeschoss");  // the position keeps its texts
  EXPECT_EQ(p.text2, "Achse B");
  EXPECT_EQ(p.fileKindFlags.str(), "10000000000000011000");
  EXPECT_EQ(ReadLines(Work("arb1")), std::vector<std::string>{"Eingabe 1"});
  EXPECT_EQ(ReadLines(Work("arb16")), std::vector<std::string>{"Bindungen 1"});
  EXPECT_FALSE(Exists(Work("arb17")));
  const auto arb0 = ReadLines(Work("arb0"));
  ASSERT_EQ(arb0.size(), 25u);
  EXPECT_EQ(Trimmed(arb0[0]), "Beschreibung 1");
  const auto arbi = ReadLines(Work("arbi"));
  ASSERT_GE(arbi.size(), 11u);
  EXPECT_EQ(arbi[3], "    1");
  EXPECT_EQ(arbi[8], Padded("WAND 1", 16));
  // The list released by both users: the user's name is in the file.
  EXPECT_FALSE(project::vdx_pos().loaded);
  EXPECT_EQ(UserOf(1), Text<50>("MEIER").str());
}

// Another user's position: the lock message, and the position is opened
// anyway (its save will be refused); the user text stays the other user's.
TEST_F(ChoosePosition, PositionOfAnotherUserShowsTheLockMessageAndOpens) {
  const auto r = Once(Chosen("WAND 2") + kEdit);
  ASSERT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(passes_.size(), 1u);
  EXPECT_EQ(passes_[0].action, 3);
  EXPECT_EQ(Count("Message_LockPosition"), 1u);
  EXPECT_EQ(project::compos().number, 2);
  EXPECT_EQ(ReadLines(Work("arb1")), std::vector<std::string>{"Eingabe 2"});
  EXPECT_EQ(UserOf(2), Text<50>("SCHULZ").str());
}

// A pattern, or the " * " button beside the name field, opens the choice
// list; the entry clicked, or the one the cursor keys lead to and Enter
// takes, is the position taken, and its name stands in the name field.
TEST_F(ChoosePosition, ChoiceListGivesTheName) {
  struct Case {
    const char* way;
    const char* choice;
    std::int32_t number;
    const char* name;  // as the name field shows it
  };
  const Case cases[] = {
      {"type WAND*\nkey Enter\n", "click 60 9\n", 2, "WAND 2"},
      // The same pattern once more, on a page opened again: the list is
      // offered again, not an empty one.
      {"type WAND*\nkey Enter\n", "click 60 9\n", 2, "WAND 2"},
      {"click 35 8\n", "click 60 10\n", 3, "M\xC3\x9CLLERWAND"},
      {"type WAND*\nkey Enter\n", "key Down\nkey Down\nkey Enter\n", 2, "WAND 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way + std::string(c.choice));
    const auto r =
        Once(std::string("type 2\nkey Enter\n") + c.way + "dump list\n" + c.choice + "dump named\nkey Enter\n" + kEdit);
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(DumpRow("list", 8).substr(58, 7), " WAND 1");  // the list at column 59
    EXPECT_NE(DumpRow("named", 8).find(std::string("Position  :  ") + c.name + " "), std::string::npos)
        << DumpRow("named", 8);
    ASSERT_EQ(passes_.size(), 1u);
    EXPECT_EQ(passes_[0].action, 3);
    EXPECT_EQ(project::compos().number, c.number);
    EXPECT_EQ(ReadLines(Work("arb1")), std::vector<std::string>{"Eingabe " + std::to_string(c.number)});
  }
}

// A name the list does not hold: message -100 and the page again.
TEST_F(ChoosePosition, UnknownNameShowsMessage100) {
  const auto r = Once(Chosen("WAND 9"));
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(passes_.empty());
  const auto boxes = Boxes(r);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("nicht vorhanden"), std::string::npos) << boxes[0];
  EXPECT_NE(DumpRow("final", 3).find("POSITION BEARBEITEN"), std::string::npos);
}

// The input file that cannot be copied: the message names it and the
// position is not taken, so nothing of another position is edited under
// its name; it stays free.
TEST_F(ChoosePosition, FailedInputCopyIsReportedAndThePositionIsNotTaken) {
  take_.failCopyTo = "arb1";
  const auto r = Once(Chosen("WAND 1") + "key Enter\nkey Enter\n");
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(passes_.empty());
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("C:\\VENDRIX\\W1\\D1\\dat0001.001"), std::string::npos) << errors[0];
  EXPECT_FALSE(Exists(Work("arbi")));
  EXPECT_NE(DumpRow("final", 3).find("POSITION BEARBEITEN"), std::string::npos);
  project::ReleasePositionList(project::kListReader);
  project::ReleasePositionList(project::kListWriter);
  EXPECT_EQ(UserOf(1), std::string(50, ' '));
}

// A hand-over file that cannot be written ends the program: the list file
// still has the position free for other users.
TEST_F(ChoosePosition, FailedHandoverLeavesThePositionFree) {
  std::filesystem::create_directories(root_ / Work("arbi"));
  const auto r = Once(Chosen("WAND 1") + "key Enter\nkey Enter\n");
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(passes_.empty());
  EXPECT_EQ(UserOf(1), std::string(50, ' '));
  project::FreePositionList();
}

// The description left with Escape goes back to the menu; the position is
// not taken and is free again for other users.
TEST_F(ChoosePosition, DescriptionLeftToTheMenuSetsThePositionFree) {
  const auto r = Once(Chosen("WAND 1") + "key Enter\nkey Enter\nkey Esc\ndump menu\nkey Esc\n");
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(r.reason, "ENDE");
  EXPECT_TRUE(passes_.empty());
  EXPECT_NE(DumpRow("menu", 1).find("POSITIONSMENUE"), std::string::npos);
  EXPECT_EQ(UserOf(1), std::string(50, ' '));
}

TEST_F(ChoosePosition, CopyTakesTheFirstFreeEntryUnderTheNewName) {
  const auto r = Once(Chosen("WAND 1") + "type 1\nkey Enter\ndump copy\ntype WAND 1 NEU\nkey Enter\n" +
                      "key Enter\nkey PgDn\nkey PgDn\nkey PgDn\n");
  ASSERT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(passes_.size(), 1u);
  EXPECT_EQ(passes_[0].action, 3);
  // The box of the copy page: the title in the rule, the label and the name.
  EXPECT_EQ(DumpRow("copy", 11).substr(4, 33), " -----------KOPIEREN-------------");
  EXPECT_EQ(DumpRow("copy", 12).substr(4, 27), Padded(" Position: WAND 1", 27));

  const project::Compos& p = project::compos();
  EXPECT_EQ(p.number, 4);
  EXPECT_EQ(p.name, "WAND 1 NEU");
  EXPECT_TRUE(p.text1.blank());
  EXPECT_EQ(p.fileKindFlags[0], '1');
  EXPECT_EQ(p.dataFileName, "dat0004.001");
  // The input of the copied position, the description too.
  EXPECT_EQ(ReadLines(Work("arb1")), std::vector<std::string>{"Eingabe 1"});
  EXPECT_EQ(Trimmed(ReadLines(Work("arb0")).at(0)), "Beschreibung 1");
  EXPECT_EQ(ReadLines(Work("arbi")).at(3), "    4");
  // The list stays with user 1 until the save; the original keeps its user.
  EXPECT_TRUE(project::vdx_pos().user1);
  EXPECT_FALSE(project::vdx_pos().user2);
  EXPECT_EQ(Count("Message_LockPosition"), 0u);
  project::ReleasePositionList(project::kListWriter);
  EXPECT_EQ(UserOf(1), std::string(50, ' '));
}

TEST_F(ChoosePosition, CopyUnderANameInUseShowsMessage104) {
  const auto r = Once(Chosen("WAND 1") + "type 1\nkey Enter\ntype WAND 2\nkey Enter\nkey Enter\n");
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(passes_.empty());
  const auto boxes = Boxes(r);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Trimmed(boxes[0]), "Der neue Name ist ungueltig oder vergeben, oder die Liste ist voll.");
  EXPECT_FALSE(Exists(Work("arbi")));
}

// Back from the first input page (code 5): the description of the position
// again, without the menu.
TEST_F(ChoosePosition, BackFromTheInputReturnsToTheDescription) {
  const auto r = MainLoop(Chosen("WAND 1") + kEdit + "type Neue erste Zeile\nkey Enter\nkey PgDn\nkey PgDn\nkey PgDn\n",
                          [](const Pass&) {
                            project::commal().inputReturnCode = 5;
                            return true;
                          },
                          2);
  ASSERT_EQ(r.status, 0) << r.reason;
  ASSERT_EQ(passes_.size(), 2u);
  EXPECT_EQ(passes_[1].action, 3);
  EXPECT_EQ(project::compos().number, 1);
  EXPECT_EQ(Trimmed(ReadLines(Work("arb0")).at(0)), "Neue erste Zeile");
}

}  // namespace
}  // namespace vx::menu
