// A headless start of the masonry input program in a copy of the suite.
#include <gtest/gtest.h>

#include "platform/console/run.h"
#include "platform/console/testing.h"
#include "platform/tessera/recording_tessera.h"
#include "programs/maswin/maswin.h"
#include "programs/shell/shell.h"
#include "project/records.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class MaswinStart : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_ = std::make_unique<console::TempSuite>(fs::path(VX_BINARY_DIR) / "suite");
    ASSERT_TRUE(suite_->ok()) << suite_->error();
    tessera::SetTessera(&tessera_);
    shell::ResetSharedState();
  }
  void TearDown() override {
    tessera::SetTessera(nullptr);
    suite_.reset();
  }
  std::string Bytes(const fs::path& relative) {
    std::string data;
    ReadFile(suite_->root() / relative, data);
    return data;
  }
  console::ScriptedResult Start(std::vector<std::string> args, std::string script = "key Esc\n") {
    return console::RunScripted(script, [args]() mutable {
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      return maswin::Run(static_cast<int>(argv.size()), argv.data());
    });
  }

  std::unique_ptr<console::TempSuite> suite_;
  tessera::RecordingTessera tessera_;
};

TEST_F(MaswinStart, StartsReadsItsFilesAndEndsWithStartFromTheMenu) {
  const auto r = Start({"maswin"});
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(r.frame.windowTitle, "MAUERWERKSNACHWEIS  V4.50");
  for (int command : {111, 109, 110}) EXPECT_TRUE(console::Current().store().commandGrey(command)) << command;
  // The mask system started and drew the status line in row 25.
  const std::string status = console::Current().surface().rowText(25);
  EXPECT_NE(status.find(" Position : "), std::string::npos) << status;
  EXPECT_NE(status.find("[«]"), std::string::npos) << status;
  EXPECT_EQ(tessera_.calls("SetForeground_VendrixQXManager").size(), 1u);
  EXPECT_TRUE(tessera_.calls("Error_Message_Openan").empty());
  EXPECT_TRUE(tessera_.calls("Error_Message").empty());
  // The defaults of a new position were set from the wall input's mask pages.
  EXPECT_EQ(maswin::InputRecord().CurrentWall(), 1);
  EXPECT_EQ(maswin::InputRecord().WallCount(), 0);

  // The version record of program 734, without its letter.
  EXPECT_EQ(Bytes("p1w/versv").substr(669 * 15, 15), "4.50 17.09.1993");
  // "LPOSN" was missing in the demo project: written at the start.
  std::vector<std::string> lposn;
  ASSERT_TRUE(ReadTextFile(suite_->root() / "drive-c/vendrix/W1/D1/LPOSN", lposn).ok());
  ASSERT_EQ(lposn.size(), 5u);
  EXPECT_EQ(project::compos().number, 0);
  EXPECT_EQ(project::commal().positionListPages, 10);
  EXPECT_EQ(project::comzus(), (std::vector<std::int32_t>{16, 17}));
  EXPECT_EQ(project::comdru().setting(21), 7);
  EXPECT_EQ(project::footers()[1].trimmed(), std::string(29, ' ') + "Demo-Ingenieurb\x81ro");
}

}  // namespace
}  // namespace vx
