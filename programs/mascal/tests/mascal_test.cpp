// mascal run in process against the recording common services: the next
// program it names, the viewer's arguments, its messages, and the save hook.
#include <gtest/gtest.h>

#include "input/field_services.h"
#include "masonry/calc/tests/fixtures/positions.h"
#include "platform/console/run.h"
#include "programs/mascal/mascal.h"
#include "programs/mascal/tests/mascal_run.h"
#include "project/batch_list.h"
#include "project/records.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"
#include "masonry/kernel/arb8_file.h"

namespace vx::mascal::testing {
namespace {

// A result file that cannot be created.
class ClosedArb8 : public masonry::Arb8File {
 public:
  using Arb8File::Arb8File;

 protected:
  // Returning EACCES instead of opening anything is what later puts "Permission denied" into the
  // kernel's message.
  int sys_open(bool, int&) override { return EACCES; }
};

class MascalInProcess : public MascalRun {
 protected:
  // The kernel hook outlives the fixture object, so it is emptied here; otherwise a hook set by
  // one test would still act on the next one in the same process.
  void TearDown() override {
    SetKernelHook({});
    MascalRun::TearDown();
  }
  // Calls mascal's entry point inside the test process with nothing but the program name as
  // argument. The position to calculate therefore has to come from the files, and HandOver must
  // have been called before.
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
  // Turns each recorded message into a failure with its own text, so that a broken run shows why
  // it ended and not just that the reason differs.
  for (const auto& c : tessera_.calls("Error_Message")) ADD_FAILURE() << c.args.at(0);
  EXPECT_EQ(r.reason, "AUSG");
  const auto viewer = tessera_.calls("Run_Next_Windows_Program_Argv");
  ASSERT_EQ(viewer.size(), 1u);
  const std::vector<std::string>& a = viewer[0].args;
  // The checks below count back from the end, and with fewer than four arguments the unsigned
  // subtraction would wrap. Seven leaves room for the two leading arguments, at least one between,
  // and the four trailing ones.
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

  // The viewer call of the first run is still recorded; without clearing it, the check that batch
  // mode starts no viewer would fail.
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
  // The order of the cases matters. Both use position 101 in the same project, and withoutInput
  // only skips writing the input file without deleting an old one. With "damaged" first, its file
  // would still be there for "missing".
  for (const Case& c : cases) {
    tessera_.Clear();
    AddPosition(101, "WAENDE", masonry::fixtures::SeparateWalls(), c.withoutInput);
    if (!c.bytes.empty()) {
      // AddPosition has just written a valid input file, so the damaged bytes must go over it
      // afterwards.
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
  // The value is far too large for its field, and the message must lead the user to it by naming
  // both "KW 1" and "OB".
  rec.NeighbourValue13(1, 2) = 5.0e9f;
  AddPosition(101, "WAENDE", rec);
  HandOver(101);
  const auto r = Start();
  EXPECT_EQ(r.reason, "ENDE");
  const auto messages = tessera_.calls("Error_Message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].args.at(0).find("KW 1"), std::string::npos) << messages[0].args.at(0);
  EXPECT_NE(messages[0].args.at(0).find("OB"), std::string::npos) << messages[0].args.at(0);
  // The kernel's result file in the work folder is absent, which shows that the run stopped before
  // the kernel opened it.
  EXPECT_FALSE(fs::exists(Work("arb8")));
  EXPECT_FALSE(fs::exists(Project("dat0101.008")));
}

TEST_F(MascalInProcess, ResultsThatCannotBeSavedAreReportedAndNotFlagged) {
  AddPosition(101, "WAENDE", masonry::fixtures::SeparateWalls());
  HandOver(101);
  // A directory under the target's name blocks the copy whatever rights the test user has, which a
  // write-protected file would not do for root.
  fs::create_directories(Project("dat0101.008"));  // the copy of the results fails
  const auto r = Start();
  EXPECT_EQ(r.reason, "AUSG");
  const auto messages = tessera_.calls("Error_Message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].args.at(0).find("dat0101.008"), std::string::npos) << messages[0].args.at(0);
  const project::PositionRecord rec = Record(101);
  // The flag at index n belongs to the file with the ending n + 1: index 2 to .003, 7 to .008 and
  // 16 to .017. AddPosition sets only index 0, so a '1' here was written by the run itself.
  EXPECT_EQ(rec.flags[2], '1');  // the list was written
  EXPECT_EQ(rec.flags[7], '0');
  EXPECT_TRUE(fs::exists(Project("dat0101.003")));
}

TEST_F(MascalInProcess, APositionHeldByAnotherUserIsMarkedNotCalculatedInTheBatch) {
  // The batch driver has started the position ("   0"); another user holds
  // it: the lock message, nothing calculated, the entry marked skipped so
  // that the batch does not count it as done, and the batch goes on.
  AddPosition(101, "WAENDE", masonry::fixtures::SeparateWalls());
  std::string stap;
  // The batch list is written at its full length of kBatchListEntries; only the first entry is
  // filled and the others keep their defaults.
  for (int n = 0; n < project::kBatchListEntries; ++n) {
    project::BatchEntry e;
    if (n == 0) {
      e.name = Text<16>("WAENDE");
      e.code = Text<5>("K.734");
      e.number = 101;
      e.status = Text<4>(project::kBatchStarted);
    }
    stap += project::EncodeBatchEntry(e);
  }
  ASSERT_EQ(WriteFileAtomic(Work("STAP"), stap), "");
  SetOutputMode(2);
  HandOver(101);
  // The scripted answer 1 makes the lock attempt report the position as held, so no second process
  // is needed.
  tessera_.Script("LockPosition", 1);
  const auto r = Start();
  EXPECT_EQ(r.reason, "STAPEL");
  EXPECT_EQ(tessera_.calls("Message_LockPosition").size(), 1u);
  EXPECT_FALSE(fs::exists(Project("dat0101.003")));
  // The status of the first entry starts at byte 25: 16 characters of name and 5 of code end at
  // 21, and the number takes the 4 before the status.
  EXPECT_EQ(Bytes(Work("STAP")).substr(25, 4), std::string(project::kBatchSkipped));
}

TEST_F(MascalInProcess, TheKernelsOwnFailuresEndTheRoadAsUsual) {
  // The result file cannot be created: a message naming it, no results and
  // no store; the list and the chain go on.
  AddPosition(101, "WAENDE", masonry::fixtures::SeparateWalls());
  HandOver(101);
  // The hook changes the kernel run that mascal sets up itself, so it must be in place before
  // Start. Only the opening of the result file is replaced; the calculation steps stay real.
  SetKernelHook([](masonry::KernelRun& run) {
    run.open_result_file = [](const fs::path& p) { return std::make_unique<ClosedArb8>(p); };
  });
  auto r = Start();
  EXPECT_EQ(r.reason, "AUSG");
  auto messages = tessera_.calls("Error_Message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].args.at(0).find("arb8"), std::string::npos) << messages[0].args.at(0);
  EXPECT_NE(messages[0].args.at(0).find("Permission denied"), std::string::npos) << messages[0].args.at(0);
  EXPECT_FALSE(fs::exists(Project("dat0101.008")));
  EXPECT_FALSE(fs::exists(Project("dat0101.017")));
  project::PositionRecord rec = Record(101);
  EXPECT_EQ(rec.flags[2], '1');
  EXPECT_EQ(rec.flags[7], '0');
  std::vector<std::string> list;
  ASSERT_TRUE(ReadTextFile(Project("dat0101.003"), list).ok());
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back(), "\\   2   0   0");

  // A wall system whose design never settles: the pass limit is listed
  // before the walls, and no store is written.
  tessera_.Clear();
  AddPosition(102, "SYSTEM", masonry::fixtures::WallSystem());
  HandOver(102);
  // Takes the place of the hook above, so the result file can be created again. The step returns
  // 0, meaning no error of its own, but leaves every wall it is given in state 2, so the passes go
  // on until their limit stops them.
  SetKernelHook([](masonry::KernelRun& run) {
    run.steps.dimension_wall = [](masonry::WallModel& m, masonry::ErrorRecord&, masonry::WallLoadWork&, int i,
                                  masonry::Arb8File&) -> std::int16_t {
      m.work[static_cast<std::size_t>(i)].design_state = 2;
      return 0;
    };
  });
  r = Start();
  EXPECT_EQ(r.reason, "AUSG");
  EXPECT_TRUE(tessera_.calls("Error_Message").empty());
  ASSERT_TRUE(ReadTextFile(Project("dat0102.003"), list).ok());
  bool limit = false;
  // The whole line must match, blanks included, but it may stand anywhere in the list.
  for (const auto& l : list) limit = limit || l == " Wand  0: Fehler der Berechnung (   -1, 1001,    9,    4)";
  EXPECT_TRUE(limit);
  EXPECT_TRUE(fs::exists(Project("dat0102.008")));
  EXPECT_FALSE(fs::exists(Project("dat0102.017")));
  rec = Record(102);
  // Unlike the failed opening above, the results are kept and flagged here; only the store is held
  // back.
  EXPECT_EQ(rec.flags[7], '1');
  EXPECT_EQ(rec.flags[16], '0');
}

}  // namespace
}  // namespace vx::mascal::testing
