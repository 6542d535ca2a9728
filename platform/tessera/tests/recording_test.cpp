// The stand-in that tests of the programs install.
#include <gtest/gtest.h>

#include "platform/tessera/recording_tessera.h"

namespace {

using vx::tessera::RecordingTessera;

// Installs a RecordingTessera behind the free functions and checks both of its sides: the answers
// it gives and the calls it notes. Scripted results are handed out per function in the order
// given, and the call list keeps the order across functions. The fake is a local object, so it is
// taken out again before the test ends.
TEST(RecordingTessera, RecordsCallsThroughTheFreeFunctionsAndAnswersInOrder) {
  RecordingTessera fake;
  vx::tessera::SetTessera(&fake);
  fake.Script("IsPositionLocked", 1);
  fake.Script("LockPosition", 1);
  fake.Script("LockPosition", 0);
  fake.SetUserName("ANNA");

  std::int32_t locked = 0;
  vx::tessera::IsPositionLocked(3, locked, std::string("C:\\W1\\D1\\\0junk", 14));
  EXPECT_EQ(locked, 1);
  vx::tessera::IsPositionLocked(3, locked, "C:\\W1\\D1\\");
  EXPECT_EQ(locked, 0);  // script used up
  EXPECT_EQ(vx::tessera::LockPosition(3, "ANNA", "C:\\W1\\D1\\"), 1);
  EXPECT_EQ(vx::tessera::LockPosition(3, "ANNA", "C:\\W1\\D1\\"), 0);
  vx::Text<50> name;
  vx::tessera::get_name(name);
  EXPECT_EQ(name.str(), vx::Padded("ANNA", 50));
  std::int32_t page = 1, number = 17;
  vx::tessera::RW_Page_dbs(0, page, number);
  page = number = 0;
  // Page numbers written with 0 as first argument come back on a read with 1.
  vx::tessera::RW_Page_dbs(1, page, number);
  EXPECT_EQ(number, 17);
  vx::tessera::Run_Next_Program("STAPEL                        ");
  vx::tessera::SetTessera(nullptr);

  const auto locks = fake.calls("IsPositionLocked");
  ASSERT_EQ(locks.size(), 2u);
  // Arguments are noted up to a NUL, so the junk behind the project path is gone.
  EXPECT_EQ(locks[0].args, (std::vector<std::string>{"3", "C:\\W1\\D1\\"}));
  const auto runs = fake.calls("Run_Next_Program");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args, std::vector<std::string>{"STAPEL"});
  std::vector<std::string> order;
  for (const auto& c : fake.calls()) order.push_back(c.operation);
  EXPECT_EQ(order, (std::vector<std::string>{"IsPositionLocked", "IsPositionLocked", "LockPosition",
                                             "LockPosition", "get_name", "RW_Page_dbs",
                                             "RW_Page_dbs", "Run_Next_Program"}));
}

}  // namespace
