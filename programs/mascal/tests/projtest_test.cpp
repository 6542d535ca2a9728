// The load-transfer test before a calculation run in process against a
// store that answers as the test says: every status, the work list, the
// refresh, the sibling kernel, the guards of the loops and the paths.
#include <gtest/gtest.h>

#include "platform/console/run.h"
#include "platform/tessera/tessera.h"
#include "platform/vexostore/vexostore.h"
#include "programs/mascal/tests/mascal_run.h"
#include "programs/shell/shell.h"
#include "project/arbi.h"
#include "project/dispatch.h"
#include "project/load_bindings.h"
#include "project/paths.h"
#include "project/projtest.h"
#include "project/records.h"
#include "runtime/atomic_file.h"
#include "runtime/program_end.h"
#include "runtime/textfile.h"

namespace vx::mascal::testing {
namespace {

struct Answer {
  std::int16_t status;
  std::string s1, s2;
};

constexpr const char* kDir = "C:\\VENDRIX\\W1\\D1\\";

class Projtest : public MascalRun {
 protected:
  void SetUp() override {
    MascalRun::SetUp();
    masonry::Mwein none;
    AddPosition(101, "A_WAND", none);
    AddPosition(102, "B_WAND", none);
    AddPosition(103, "SIBLING", none, false, "C.100");  // of the sibling family
    // The sibling's kernel program in the program-name file.
    std::string names = Bytes(Work("pronamew"));
    project::ProgramNameRecord r{Text<12>("SOLVAKRN.EXE"), Text<12>("SOLVAWIN.EXE"), Text<30>("Solvatic")};
    const std::string rec = project::EncodeProgramNameRecord(r);
    if (names.size() < 36 * rec.size()) names.resize(36 * rec.size(), ' ');
    names.replace(35 * rec.size(), rec.size(), rec);
    ASSERT_EQ(WriteFileAtomic(Work("pronamew"), names), "");
  }
  void TearDown() override {
    project::SetTreeCheck({});
    MascalRun::TearDown();
  }

  // Runs the test for position 101 with the store's answers (the last one
  // repeats); the boxes are answered by the script.
  console::ScriptedResult Run(std::vector<Answer> answers, const std::string& script = "") {
    calls_ = 0;
    project::SetTreeCheck([this, answers](std::string_view, std::string& s1, std::string& s2) {
      const Answer& a = answers.at(std::min<std::size_t>(calls_++, answers.size() - 1));
      s1 = a.s1;
      s2 = a.s2;
      return a.status;
    });
    return console::RunScripted(script, [this] {
      shell::InstallSharedServices();
      // The program start knows the programs of the program-name file.
      tessera::RegisterKnownProgram("mascal");
      std::int32_t s = 0;
      project::LoadPathTable(project::kGeneralChannel, s, 7, "RECHNEN");
      project::compos().number = 101;
      project::compos().name = Text<16>("A_WAND");
      project::Projtest("mascal.exe");
      return 0;
    });
  }
  static std::string File(int number, int kind) {
    char b[16];
    std::snprintf(b, sizeof b, "dat%04d.%03d", number, kind);
    return std::string(kDir) + b;
  }
  void WorkList(const std::string& name) {
    ASSERT_TRUE(WriteTextFile(Work("Arb_LW"), std::vector<std::string>{Padded(name, 17)}).ok());
  }
  static std::vector<std::string> Captions(const console::ScriptedResult& r) {
    std::vector<std::string> out;
    for (const auto& d : r.dialogs) out.push_back(d.caption);
    return out;
  }
  std::size_t calls_ = 0;
};

TEST_F(Projtest, StatusZeroAndTheWorkList) {
  WorkList("A_WAND");
  auto r = Run({{0, "", ""}});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_FALSE(fs::exists(Work("Arb_LW")));
  WorkList("B_WAND");
  r = Run({{0, "", ""}});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_TRUE(fs::exists(Work("Arb_LW")));
  // A status the table does not list: the calculation goes on, silently.
  r = Run({{-1, "", ""}});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_TRUE(r.dialogs.empty());
  EXPECT_EQ(calls_, 1u);
}

TEST_F(Projtest, TheSiblingKernelRunsAndTheTestRepeats) {
  auto r = Run({{-11, File(103, 1), File(101, 16)}, {0, "", ""}}, "answer box yes\n");
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(calls_, 2u);
  ASSERT_EQ(r.dialogs.size(), 1u);
  EXPECT_EQ(r.dialogs[0].caption, "Lastabtrag");
  const auto calls = tessera_.calls("Run_Solvatic_Rechenkern");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args.at(0), "SOLVAKRN.EXE /n /c C:||SIBLING");
  // The chain it started came back to A at status 0.
  EXPECT_FALSE(fs::exists(Work("Arb_LW")));
}

TEST_F(Projtest, StaleCellsOfTheOwnBindFileAreRefreshed) {
  // A takes from B (two cells) and from C (one cell).
  vexostore::LoadStoreContents c;
  c.supports = {{1, "W1"}};
  c.loads = {{3, "gesamt"}};
  c.reactions = {{1, 3, 1, 1, 40.0, "Last"}};
  c.positionName = "B_WAND";
  ASSERT_EQ(vexostore::WriteLoadStore(File(102, 17), c), 0);
  c.reactions[0].value = 99.0;
  c.positionName = "C_WAND";
  ASSERT_EQ(vexostore::WriteLoadStore(File(103, 17), c), 0);
  std::int32_t count = 3;
  ASSERT_EQ(vexostore::InitBindData(File(101, 16), 0, count), 0);
  const char* sources[3] = {"B_WAND", "SIBLING", "B_WAND"};
  for (int i = 0; i < 3; ++i) {
    project::BindRecordFields f;
    f.i = 1;
    f.j = i + 1;
    f.k = 1;
    f.source = 1;
    f.support = 1;
    f.load = 3;
    f.reaction = 1;
    f.factor = 0.5;
    f.value = 1.0;
    ASSERT_EQ(vexostore::SetIBindStructData(i, project::EncodeBindRecord(f)), 0);
    ASSERT_EQ(vexostore::SetIPathName(i, sources[i]), 0);
  }
  ASSERT_EQ(vexostore::LoadBindSerializeData(0), 0);
  vexostore::LoadBindFree();

  auto r = Run({{-13, File(102, 17), File(101, 16)}, {0, "", ""}});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(calls_, 2u);
  ASSERT_EQ(vexostore::InitBindData(File(101, 16), 1, count), 0);
  ASSERT_EQ(count, 3);
  ASSERT_EQ(vexostore::LoadBindSerializeData(1), 0);
  const double want[3] = {40.0, 1.0, 40.0};
  for (int i = 0; i < 3; ++i) {
    vexostore::BindRecord rec{};
    ASSERT_EQ(vexostore::GetIBindStructData(i, rec), 0);
    EXPECT_EQ(project::DecodeBindRecord(rec).value, want[i]) << i;
    EXPECT_EQ(project::DecodeBindRecord(rec).factor, 0.5);
  }
  vexostore::LoadBindFree();

  // A store that answers -13 for ever ends in an error end.
  r = Run({{-13, File(102, 17), File(101, 16)}});
  EXPECT_NE(r.status, 0);
  EXPECT_LE(calls_, 5u);
  ASSERT_FALSE(r.dialogs.empty());
  EXPECT_EQ(r.dialogs.back().caption, "Error by Test of Loadtransfer");
  EXPECT_TRUE(tessera_.calls("LockPosition").empty());
}

TEST_F(Projtest, WarningsAndErrorEnds) {
  // -12: the warning with both names.
  auto r = Run({{-12, File(102, 17), File(101, 16)}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.reason, "ENDE");
  ASSERT_EQ(Captions(r), (std::vector<std::string>{"Warnung"}));
  EXPECT_NE(r.dialogs[0].texts.at(0).find("B_WAND liefert"), std::string::npos) << r.dialogs[0].texts[0];
  EXPECT_NE(r.dialogs[0].texts.at(0).find("A_WAND"), std::string::npos);
  // -10 names the asking position second.
  r = Run({{-10, File(102, 1), ""}});
  ASSERT_EQ(Captions(r), (std::vector<std::string>{"Warnung"}));
  EXPECT_NE(r.dialogs[0].texts.at(0).find("B_WAND gibt"), std::string::npos) << r.dialogs[0].texts[0];
  EXPECT_NE(r.dialogs[0].texts.at(0).find("Position A_WAND zur"), std::string::npos) << r.dialogs[0].texts[0];
  // A supporting position outside the project directories: nothing is
  // written anywhere, no question is asked.
  r = Run({{-11, "C:\\ELSEWHERE\\dat0102.001", File(101, 16)}}, "answer box yes\n");
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(Captions(r), (std::vector<std::string>{"Error by Test of Loadtransfer"}));
  EXPECT_NE(r.dialogs[0].texts.at(0).find("File cannot be open!"), std::string::npos);
  EXPECT_FALSE(fs::exists(Work("Arb_LW")));
  for (const char* f : {"dat0102.030", "dat0102.031"}) EXPECT_FALSE(fs::exists(Project(f))) << f;
  // The answer No: nothing written.
  r = Run({{-11, File(102, 1), File(101, 16)}}, "answer box no\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(Work("Arb_LW")));
  for (const char* f : {"dat0102.030", "dat0102.031"}) EXPECT_FALSE(fs::exists(Project(f))) << f;
  // Without the message library: the warning about it, then the box.
  fs::remove(suite_->suiteFolder() / "Vexomsg.deu");
  r = Run({{-4, File(102, 1), ""}});
  ASSERT_EQ(Captions(r), (std::vector<std::string>{"Warning", "Warnung"}));
  EXPECT_EQ(r.dialogs[0].texts.at(0), "Dynamic link library \"Vexomsg.deu\" was not found !");
}

TEST_F(Projtest, ASupportingPositionOfTheSuiteGetsTheHandOverAndTheReturnFile) {
  auto r = Run({{-11, File(102, 1), File(101, 16)}}, "answer box yes\n");
  EXPECT_EQ(r.reason, "mascal.EXE");
  const auto started = tessera_.calls("Run_Next_Program");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].args.at(0), "mascal.EXE");
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFile(Project("dat0102.031"), lines).ok());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Padded(File(101, 1), 260));
  EXPECT_EQ(std::string(Trimmed(lines[1])), "mascal.exe");
  EXPECT_TRUE(fs::exists(Project("dat0102.030")));
  ASSERT_TRUE(ReadTextFile(Work("Arb_LW"), lines).ok());
  EXPECT_EQ(lines.at(0), Padded("A_WAND", 17));
  project::Handover h;
  ASSERT_TRUE(ReadTextFile(Work("arbi"), lines).ok());
  ASSERT_TRUE(project::ParseHandover(lines, h));
  EXPECT_EQ(h.number, 102);
  EXPECT_EQ(h.name.trimmed(), "B_WAND");
}

}  // namespace
}  // namespace vx::mascal::testing
