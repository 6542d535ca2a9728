// The fixture of the mascal tests: a suite project opened for each test.
#pragma once

#include <gtest/gtest.h>

#include "programs/mascal/tests/suite_project.h"

namespace vx::mascal::testing {

// Opens a fresh suite copy before the test body and closes it afterwards, so no files carry over
// between tests.
class MascalRun : public ::testing::Test, public SuiteProject {
 protected:
  void SetUp() override { ASSERT_EQ(Open(fs::path(VX_BINARY_DIR) / "suite"), ""); }
  void TearDown() override { Close(); }
  void AddPosition(int number, const std::string& name, const masonry::Mwein& rec, bool withoutInput = false,
                   const std::string& code = "K.734") {
    // A fatal failure leaves only this wrapper, so the test body still goes on after it.
    ASSERT_EQ(SuiteProject::AddPosition(number, name, rec, withoutInput, code), "");
  }
  void HandOver(int number) { ASSERT_EQ(SuiteProject::HandOver(number), ""); }
  void SetOutputMode(int mode) { ASSERT_EQ(SuiteProject::SetOutputMode(mode), ""); }
};

}  // namespace vx::mascal::testing
