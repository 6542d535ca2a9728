// mascal run in process against the recording common services: the next
// program it names, the viewer's arguments, its messages, and the save hook.
#include <gtest/gtest.h>

#include "input/field_services.h"
#include "masonry/calc/tests/fixtures/positions.h"
#include "platform/console/run.h"
#include "programs/mascal/mascal.h"
#include "programs/mascal/tests/mascal_run.h"
#include "project/records.h"
#include "runtime/atomic_file.h"

namespace vx::mascal::testing {
namespace {

class MascalInProcess : public MascalRun {
 protected:
  console::ScriptedResult Start(const std::string& script = "") {
    return console::RunScripted(script, [] {
      std::string name = "mascal";
      std::vector<char*> argv{name.data()};
      return mascal::Run(1, argv.data());
    });
  }
};

TEST_F(MascalInProcess, TheNextProgramByTheOutputMode) {
  AddPosition(101, "WAENDE", masonry::fixtures::SeparateWalls());
  HandOver(101);
  auto r = Start();
  EXPECT_EQ(r.status, 0) << r.reason;
  for (const auto& c : tessera_.calls("Error_Message")) ADD_FAILURE() << c.args.at(0);
  EXPECT_EQ(r.reason, "AUSG");
  const auto viewer = tessera_.calls("Run_Next_Windows_Program_Argv");
  ASSERT_EQ(viewer.size(), 1u);
  const std::vector<std::string>& a = viewer[0].args;
  ASSERT_GE(a.size(), 7u);
  EXPECT_EQ(a.front(), "lister32");
  EXPECT_EQ(a.at(1), "/p");
  EXPECT_EQ(a.at(a.size() - 4), "/prj");
  EXPECT_EQ(a.at(a.size() - 3), "C:\\DEMOPROJEKT");  // the catalogue name of the project
  EXPECT_EQ(a.at(a.size() - 2), "/pos");
  EXPECT_EQ(a.back(), "WAENDE");
  EXPECT_TRUE(tessera_.calls("Error_Message").empty());

  // A save request after the run copies nothing over the input.
  const std::string input = Bytes(Project("dat0101.001"));
  input::Ippa();
  EXPECT_NE(input::saveStatus(), 0);
  EXPECT_EQ(project::vdx_mqw().saving, 0);
  EXPECT_EQ(Bytes(Project("dat0101.001")), input);
  EXPECT_TRUE(fs::exists(Project("dat0101.003")));

  tessera_.Clear();
  SetOutputMode(2);
  HandOver(101);
  r = Start();
  EXPECT_EQ(r.reason, "STAPEL");
  EXPECT_TRUE(tessera_.calls("Run_Next_Windows_Program_Argv").empty());
  ASSERT_EQ(tessera_.calls("Run_Next_Program").size(), 1u);
}

TEST_F(MascalInProcess, AnInputThatCannotBeCalculatedEndsWithItsMessage) {
  struct Case {
    const char* what;
    bool withoutInput;
    std::string bytes;  // written over the input file when not empty
    const char* message;
  } cases[] = {
      {"missing", true, "", "dat0101.001"},
      {"damaged", false, "kein ARB1", "ARB1"},
  };
  for (const Case& c : cases) {
    tessera_.Clear();
    AddPosition(101, "WAENDE", masonry::fixtures::SeparateWalls(), c.withoutInput);
    if (!c.bytes.empty()) {
      ASSERT_EQ(WriteFileAtomic(Project("dat0101.001"), c.bytes), "");
    }
    HandOver(101);
    const auto r = Start();
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.reason, "ENDE") << c.what;
    const auto messages = tessera_.calls("Error_Message");
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_NE(messages[0].args.at(0).find(c.message), std::string::npos) << messages[0].args.at(0);
    EXPECT_FALSE(fs::exists(Project("dat0101.003"))) << c.what;
    EXPECT_FALSE(fs::exists(Project("dat0101.008"))) << c.what;
  }
}

TEST_F(MascalInProcess, ALoadThatDoesNotFitItsFieldStopsBeforeTheKernel) {
  masonry::Mwein rec = masonry::fixtures::SeparateWalls();
  rec.NeighbourValue13(1, 2) = 5.0e9f;
  AddPosition(101, "WAENDE", rec);
  HandOver(101);
  const auto r = Start();
  EXPECT_EQ(r.reason, "ENDE");
  const auto messages = tessera_.calls("Error_Message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].args.at(0).find("KW 1"), std::string::npos) << messages[0].args.at(0);
  EXPECT_NE(messages[0].args.at(0).find("OB"), std::string::npos) << messages[0].args.at(0);
  EXPECT_FALSE(fs::exists(Work("arb8")));
  EXPECT_FALSE(fs::exists(Project("dat0101.008")));
}

}  // namespace
}  // namespace vx::mascal::testing
