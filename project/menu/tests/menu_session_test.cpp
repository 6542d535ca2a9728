// One session of the menu as the engineer works through it, with a stub for
// the program's input: a new position, chosen again, copied, its input
// report asked for, and the batch list that chains the calculation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/batch_list.h"
#include "project/menu/tests/menu_fixture.h"
#include "project/records.h"
#include "project/save_position.h"
#include "runtime/text.h"

namespace vx::menu {
namespace {

class MenuSession : public testing::MenuFixture {};

TEST_F(MenuSession, NewChooseCopyReportAndBatch) {
  project::commal().fileNames[1] = "mascal.EXE";
  Write("drive-c/VENDRIX/W1/$.NAM", {"Wohnhaus Meier"});
  Write("p1w/stapcom", project::StapcomLines(project::Stapcom{}));
  const std::string description = "key PgDn\nkey PgDn\nkey PgDn\n";
  const std::string script =
      // 1: new position WAND 4 with a description line.
      "dump menu\nkey Enter\ntype WAND 4\nkey Enter\nkey Enter\ntype Neue Wand\nkey Enter\n" + description +
      // 2: item 2; the name is prefilled with WAND 4; no copy.
      "dump back\ntype 2\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n" + description +
      // 3: the field holds 2 now; the copy WAND 5 with a description line.
      "key Enter\nkey Enter\ntype 1\nkey Enter\ntype WAND 5\nkey Enter\nkey Enter\ntype Kopie\nkey Enter\n" +
      description +
      // 4: the output of WAND 5, which has no list yet: the input report.
      "type 4\nkey Enter\nkey Enter\n"
      // 5: the batch list for WAND 4.
      "type 3\nkey Enter\ntype WAND 4\nkey Enter\nkey Enter\nkey Enter\n";
  std::vector<std::string> inputs;
  const auto r = MainLoop(script, [&](const Pass& p) {
    project::Commal& c = project::commal();
    c.inputReturnCode = 0;
    if (p.action == 5) return true;  // the report is printed
    // The input of the position, saved.
    const std::string input = "Eingabe " + std::string(project::compos().name.trimmed());
    inputs.push_back(input);
    Write(Work("arb1"), {input});
    std::int32_t s = -1;
    project::Pabspr(s);
    EXPECT_EQ(s, 0);
    return true;
  });
  EXPECT_EQ(r.status, 0) << r.reason;
  std::vector<std::int32_t> actions;
  for (const Pass& p : passes_) actions.push_back(p.action);
  EXPECT_EQ(actions, (std::vector<std::int32_t>{1, 3, 3, 5}));

  // The menu's heading: drive and project name.
  EXPECT_EQ(DumpRow("menu", 3).substr(12, 5), "C:   ");
  EXPECT_EQ(DumpRow("menu", 3).substr(33, 14), "Wohnhaus Meier");
  EXPECT_NE(DumpRow("back", 7).find("Neue Position"), std::string::npos);

  // The list: the new position and its copy, saved.
  const auto list = ReadList();
  ASSERT_GE(list.size(), 5u);
  EXPECT_EQ(list[3].name, "WAND 4");
  EXPECT_EQ(list[4].name, "WAND 5");
  EXPECT_EQ(list[4].code, "K.734");
  EXPECT_EQ(ReadLines(ProjectFile("dat0004.001")), std::vector<std::string>{"Eingabe WAND 4"});
  EXPECT_EQ(ReadLines(ProjectFile("dat0005.001")), std::vector<std::string>{"Eingabe WAND 5"});
  EXPECT_EQ(Trimmed(ReadLines(ProjectFile("dat0004.000")).at(0)), "Neue Wand");
  EXPECT_EQ(Trimmed(ReadLines(ProjectFile("dat0005.000")).at(0)), "Kopie");
  EXPECT_EQ(Trimmed(ReadLines(Work("arb0")).at(0)), "Kopie");

  // The batch list holds WAND 4, handed over to the calculation program,
  // and the chain and last-position files name it.
  const auto last = ReadLines(ProjectFile("LPOSN"));
  ASSERT_EQ(last.size(), 5u);
  EXPECT_EQ(Trimmed(last[1]), "WAND 4");
  project::Stapcom chain;
  ASSERT_TRUE(ReadStapcom(chain));
  EXPECT_EQ(chain.name, "WAND 4");
  EXPECT_EQ(ReadBytes("p1w/work/STAP").substr(0, 16), Padded("WAND 4", 16));
  EXPECT_EQ(ReadLines(Work("arbi")).at(8), Padded("WAND 4", 16));
  EXPECT_EQ(Args("Run_Next_Program"), std::vector<std::string>{"mascal.EXE"});
}

}  // namespace
}  // namespace vx::menu
