// The entry into the menu after an input and the ways out of it: the end of
// the program with and without a write-protected project, the batch page
// and the mat program's masks and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "project/load_bindings.h"
#include "project/menu/batch_request.h"
#include "project/menu/tests/menu_fixture.h"
#include "project/records.h"
#include "project/save_position.h"
#include "runtime/file_faults.h"

namespace vx::menu {
namespace {

class LeaveMenu : public testing::MenuFixture {};

TEST_F(LeaveMenu, EscapeWritesTheChainFilesAndEnds) {
  const auto r = Once("key Esc\n");
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(r.reason, "ENDE");
  EXPECT_TRUE(passes_.empty());
  EXPECT_TRUE(Exists("p1w/stapcom"));
  EXPECT_EQ(ReadLines(ProjectFile("LPOSN")).size(), 5u);
}

// A chain file or last position that cannot be written when the menu is
// left (the disk full) is reported by its name and keeps its old content;
// the program does not end but waits in the menu again. The writes fail
// through the test seam of the file layer.
TEST_F(LeaveMenu, EscapeWhoseChainFilesCannotBeWrittenStaysInTheMenu) {
  for (const char* name : {"STAPCOM", "LPOSN"}) {
    SCOPED_TRACE(name);
    Write("p1w/stapcom", project::StapcomLines(project::Stapcom{}));
    Write(ProjectFile("LPOSN"), project::LastPositionLines(project::LastPosition{}));
    const std::string file = name == std::string("LPOSN") ? ProjectFile("LPOSN") : "p1w/stapcom";
    const std::string before = ReadBytes(file);
    take_.Clear();
    vx::InjectFileFault(name, vx::FileStep::kWrite, 1, ENOSPC);
    const auto r = Once("key Esc\ndump again\n");  // then the menu waits for input
    vx::ClearFileFaults();
    EXPECT_NE(r.reason, "ENDE");
    EXPECT_NE(DumpRow("again", 1).find("POSITIONSMENUE"), std::string::npos);
    const auto errors = Errors();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [&](const std::string& e) {
                              return e.find(std::string(name) + " kann nicht geschrieben werden") != std::string::npos;
                            }),
              1)
        << ::testing::PrintToString(errors);
    EXPECT_EQ(ReadBytes(file), before);
  }
}

// While the project is write-protected the menu takes no choice, and
// leaving it writes neither the chain file nor the last position.
TEST_F(LeaveMenu, WriteProtectedProjectTakesNoChoiceAndWritesNothing) {
  take_.Script("Is_Projekt_Schreibgeschuzt", 1);  // the choice of item 2
  take_.Script("Is_Projekt_Schreibgeschuzt", 1);  // the end
  const auto r = Once("type 2\nkey Enter\ndump refused\nkey Esc\n");
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(r.reason, "ENDE");
  EXPECT_TRUE(passes_.empty());
  EXPECT_NE(DumpRow("refused", 1).find("POSITIONSMENUE"), std::string::npos);
  EXPECT_FALSE(Exists("p1w/stapcom"));
  EXPECT_FALSE(Exists(ProjectFile("LPOSN")));
  const auto tested = Args("Is_Projekt_Schreibgeschuzt");
  ASSERT_EQ(tested.size(), 2u);
  for (const auto& path : tested) EXPECT_NE(path.find("C:\\VENDRIX\\W1\\D1\\plann"), std::string::npos) << path;
}

// An input left without saving (code 3) is ended before the menu opens:
// the question only once the input got to step 1, the save hook on yes, the
// bindings written only when its save succeeded (position 2 belongs to
// another user: its save is refused and said so).
TEST_F(LeaveMenu, InputLeftWithoutSavingIsEndedFirst) {
  struct Case {
    std::int32_t number;
    std::int16_t step;
    const char* answer;
    std::size_t questions;
    int hookRuns;
    bool bound;  // the bindings written into the position's bind file
    std::size_t errors;
  };
  const Case cases[] = {
      {1, 2, "yes", 1, 1, true, 0}, {1, 2, "no", 1, 0, false, 0}, {1, 0, "yes", 0, 0, false, 0},
      {2, 2, "yes", 1, 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + std::to_string(c.step) + c.answer);
    take_.Clear();
    hookRuns_ = 0;
    const std::string bindFile = ProjectFile("dat000" + std::to_string(c.number) + ".016");
    const std::vector<std::string> before{"Bindungen " + std::to_string(c.number)};
    Write(bindFile, before);
    InstallSaveHook();
    Choose(c.number);
    project::SaveHookInputStep() = c.step;
    project::commal().inputReturnCode = 3;
    project::commal().positionAction = 3;
    const auto r = Once(std::string("answer 112 ") + c.answer + "\nkey Esc\n");
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(Count("TemporarySpeichernDlg"), c.questions);
    EXPECT_EQ(hookRuns_, c.hookRuns);
    EXPECT_EQ(Count("UnLockPosition"), 1u);
    EXPECT_FALSE(project::boundLoads().allocated);
    EXPECT_EQ(ReadLines(bindFile) != before, c.bound);
    const auto errors = Errors();
    EXPECT_EQ(errors.size(), c.errors);
    if (c.errors != 0 && !errors.empty()) {
      EXPECT_NE(errors.back().find("nicht gespeichert"), std::string::npos) << errors.back();
    }
  }
}

// The batch page left with Escape comes back to the menu.
TEST_F(LeaveMenu, BatchPageLeftReturnsToTheMenu) {
  const auto r = Once("type 3\nkey Enter\ndump batch\nkey Esc\ndump menu\nkey Esc\n");
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(r.reason, "ENDE");
  EXPECT_EQ(DumpRow("batch", 1).find("POSITIONSMENUE"), std::string::npos);
  EXPECT_NE(DumpRow("menu", 1).find("POSITIONSMENUE"), std::string::npos);
}

// A program's own batch routine that returns with code 0 and status 0 hands
// over to the chained program: chain file, last position, its start.
TEST_F(LeaveMenu, OwnBatchRoutineReturningDoneChainsTheChainedProgram) {
  int runs = 0;
  SetBatchRequest([&](std::int32_t& status) {
    ++runs;
    project::commal().chainedProgram = "mascal.EXE";
    project::commal().inputReturnCode = 0;
    status = 0;
  });
  const auto r = Once("type 3\nkey Enter\n");
  SetBatchRequest({});
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(Args("Run_Next_Program"), std::vector<std::string>{"mascal.EXE"});
  for (const int n : {16, 17, 18}) EXPECT_EQ(project::comdru().setting(n), 1) << n;
  EXPECT_TRUE(Exists("p1w/stapcom"));
  EXPECT_EQ(ReadLines(ProjectFile("LPOSN")).size(), 5u);
}

// The mat program: masks 200 higher, messages 2000 lower (the shared mask
// file holds the mat program's menu, choose page and name frame).
TEST_F(LeaveMenu, MatProgramUsesItsOwnMasksAndMessages) {
  project::vdx_pos().matProgram = true;
  const auto r = Once("dump menu\ntype 2\nkey Enter\ntype WAND 9\nkey Enter\n");
  project::vdx_pos().matProgram = false;
  EXPECT_NE(DumpRow("menu", 1).find("PLANMENUE"), std::string::npos) << DumpRow("menu", 1);
  const auto boxes = Boxes(r);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Trimmed(boxes[0]), "Der Plan ist im Projekt nicht vorhanden.");
  EXPECT_NE(DumpRow("final", 3).find("PLAN BEARBEITEN"), std::string::npos) << DumpRow("final", 3);
}

}  // namespace
}  // namespace vx::menu
