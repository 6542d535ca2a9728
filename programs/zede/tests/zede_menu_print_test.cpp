// The output entry of the position menu on a saved plan: a plan whose list
// is in the project goes to the list viewer as it is; one without a list
// gets its list printed by zede, which then hands over to the viewer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "project/position_list.h"
#include "programs/zede/tests/zede_page_fixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class ZedeMenuPrint : public zede_testing::PageFixture {};

TEST_F(ZedeMenuPrint, OutputEntryPrintsAPlanWithoutAListAndHandsOverToTheViewer) {
  const std::string stapcom = Bytes(suite_->suiteFolder() / "STAPCOM");
  const auto made = Start(zede_testing::DumpedScript(zede_testing::NewStoragePlanActions("PDRUCK")), {"zede"});
  ASSERT_EQ(made.reason, "ENDE") << made.reason;
  ASSERT_TRUE(fs::exists(PlanFile(3)));
  const fs::path plann = Project() / "PLANN";
  const std::size_t at = static_cast<std::size_t>(PlanEntry() - 1) * 400 + project::record::kFlags;
  ASSERT_EQ(Bytes(plann).substr(at, 3), "111");

  struct Case {
    const char* name;
    char listFlag;  // the plan record's mark of a list file
    bool printed;   // the list written anew by zede
  };
  for (const Case c : {Case{"with its list", '1', false}, Case{"without a list", '0', true}}) {
    SCOPED_TRACE(c.name);
    std::ofstream(suite_->suiteFolder() / "STAPCOM", std::ios::binary) << stapcom;
    std::string record = Bytes(plann);
    record[at + 2] = c.listFlag;
    std::ofstream(plann, std::ios::binary) << record;
    std::ofstream(PlanFile(3), std::ios::binary) << "alte Liste\r\n";
    Reset();
    // Menu entry 4 "Ausgabe", the plan's name.
    const auto r = Start(zede_testing::DumpedScript({"type 4", "key Enter", "type PDRUCK", "key Enter", "key Enter"}),
                         {"zede"});
    EXPECT_EQ(r.reason, "AUSG") << r.reason << "\n" << Texts(r);
    const std::string list = Bytes(PlanFile(3));
    if (c.printed) {
      // The mat list of the plan, with its row of two Q188A.
      EXPECT_NE(list.find("Mattenliste"), std::string::npos) << list;
      EXPECT_NE(list.find("   1        2  Q188A              6.000  2.300   41.67       83.35"), std::string::npos)
          << list;
    } else {
      EXPECT_EQ(list, "alte Liste\r\n");
    }
    // The output saves nothing: the plan's input file is as it was, and its
    // record keeps its marks (the next output finds the list mark as before).
    EXPECT_TRUE(fs::exists(PlanFile(1)));
    EXPECT_EQ(Bytes(plann).substr(at, 3), std::string("11") + c.listFlag);
  }
}

// The demo project's mat plan printed from the menu as a first user does:
// its mat list with the plan's stock and list mats.
TEST_F(ZedeMenuPrint, TheDemoPlanIsPrinted) {
  const fs::path list = Project() / "dat0004.003";
  ASSERT_TRUE(fs::exists(Project() / "dat0004.001"));
  const auto r = Start(
      zede_testing::DumpedScript({"type 4", "key Enter", "type DECKE UEBER EG", "key Enter", "key Enter"}), {"zede"});
  EXPECT_EQ(r.reason, "AUSG") << r.reason << "\n" << Texts(r);
  const std::string text = Bytes(list);
  for (const char* row : {"Mattenliste", "Q188A", "R257A", "FL10-150/8-250"})
    EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
}

}  // namespace
}  // namespace vx
